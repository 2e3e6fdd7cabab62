/*
 * Sends a camera's stream to a decoder picture and keeps the record of which channel shows which
 * camera. SetDecoderSlotCamera records only after a successful send, while RecordChannelCamera
 * sends nothing and just picks the map to update.
 */
#include "cameras/DecoderSlotCamera.h"

#include "app/CameraTreeIndex.h"

#include "platform/CodePage.h"

int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera, CLocalPlatform& platform)
{
    if (cardType != kIpDecoderCardType)
        return 0;
    // A sub-stream URL shorter than two characters counts as absent. Any channel count other than
    // 1, even 0, prefers the sub-stream.
    const std::wstring& chosen =
        platform.GetChannelCount(card) != 1 && camera.strSubUrl.size() >= 2 ? camera.strSubUrl : camera.strUrl;
    const int result =
        platform.SendChannelUrls(card, {{picture, platform::ToAnsi(QString::fromStdWString(chosen))}});
    if (result) {
        platform.SetChannelCamera(card, picture, camera.nCameraId);
        // The main URL is recorded also when the sub-stream went out, so the camera is found
        // on its card by the URL it is known by.
        platform.SetChannelUrlText(card, picture, QString::fromStdWString(camera.strUrl));
    }
    return result;
}

int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera)
{
    return SetDecoderSlotCamera(card, cardType, picture, camera, *CLocalPlatform::GetInstance());
}

void RecordChannelCamera(int key, int camera, bool upperPlatform, int device, int outsideEnabled, int outsideKind,
                         CLocalPlatform& platform)
{
    // Key 0x00030002 splits into card 3, picture 2.
    const int card = key >> 16;
    const int picture = key & 0xFFFF;
    if (upperPlatform) {
        CCameraTreeIndex::GetInstance()->SetChannelCamera(device, card, picture, camera);
        return;
    }
    // The kind matters only while an outside platform is enabled; when disabled, the local map is
    // updated whatever the kind.
    if (outsideEnabled && outsideKind != 2)
        return;
    platform.ReplaceChannelCamera(card, picture, camera);
}
