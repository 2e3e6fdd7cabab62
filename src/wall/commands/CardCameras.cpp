#include "wall/commands/CardCameras.h"

#include "app/CameraTreeIndex.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"

#include <map>

namespace {

// A decoder card shows at most nine pictures; a key naming a tenth is not a picture of a card.
constexpr int kCardCameraPictures = 9;

int CardInputOfKey(int key) { return key >> 16; }
int CardPictureOfKey(int key) { return key & 0xFFFF; }

}  // namespace

CardCameraPlatform CardCameraPlatformOf(bool upperPlatform, bool outsidePlatform)
{
    if (upperPlatform)
        return CardCameraPlatform::Upper;
    return outsidePlatform ? CardCameraPlatform::Outside : CardCameraPlatform::Local;
}

std::vector<tagCardCamera> UpperCardCameras(const CCameraTreeIndex& index, int processor, int input)
{
    std::vector<tagCardCamera> out;
    // Positions outside the four mapped processors answer with an empty copy.
    for (const auto& [key, number] : index.CopyChannelMap(processor)) {
        const int picture = CardPictureOfKey(key);
        if (CardInputOfKey(key) != input || picture >= kCardCameraPictures)
            continue;
        // A number a new login no longer knows, or a name gone from the tree, is no camera.
        std::string name;
        tagCameraNodeInfo leaf;
        if (!index.GetNameById(number, &name) || !index.FindLeafByName(name, &leaf))
            continue;
        out.push_back({input, picture, number});
    }
    return out;
}

std::vector<tagCardCamera> OutsideCardCameras(CMingSoftPlatform& platform, int input)
{
    std::vector<tagCardCamera> out;
    const std::map<int, int> map = platform.mapChannelCamera;
    for (const auto& [key, value] : map) {
        const int picture = CardPictureOfKey(key);
        if (CardInputOfKey(key) != input || picture >= kCardCameraPictures)
            continue;
        tagPlatformCamera camera;
        if (platform.FindCamera(value >> 16, value & 0xFFFF, &camera, nullptr, nullptr))
            out.push_back({input, picture, camera.nId});
    }
    return out;
}

std::vector<tagCardCamera> LocalCardCameras(const CLocalPlatform& platform, int input)
{
    std::vector<tagCardCamera> out;
    for (int picture = 0; picture < kCardCameraPictures; ++picture) {
        tagCameraInfo camera;
        if (platform.GetChannelCamera(input, picture, camera))
            out.push_back({input, picture, camera.nCameraId});
    }
    return out;
}
