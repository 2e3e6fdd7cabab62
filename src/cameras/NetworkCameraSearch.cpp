/*
 * Finds cameras by a piece of their name on whichever platform is in use.
 * ProgramCameraSearchSources gathers the switches and the platform objects, and FindNetworkCameras
 * works only on what it is handed, so a caller can pass other sources. Exactly one platform is
 * asked: the first one switched on answers alone, even when it has no hits.
 */
#include "cameras/NetworkCameraSearch.h"

#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"

namespace {

// Expects text already lower-cased, since only the camera's name is lowered here. All levels of
// the recursion append to the same out, so its size is the next row number across groups: a
// sub-group with two hits takes 0 and 1, and its parent's own first hit takes 2.
void AddUpperPlatformCameras(const tagClientDevList& group, const QString& text, std::vector<tagFoundCamera>& out)
{
    // The order the cameras are numbered in.
    for (const tagClientDevList& child : group.children)
        AddUpperPlatformCameras(child, text, out);
    for (const tagCameraNodeInfo& camera : group.cameras) {
        const QString name = AnsiToWide(camera.strDisplayName.c_str());
        if (text.isEmpty() || name.toLower().contains(text))
            out.push_back({name, AnsiToWide(camera.strNodeName.c_str()), static_cast<int>(out.size())});
    }
}

}  // namespace

tagCameraSearchSources ProgramCameraSearchSources()
{
    // The switches are copied as they stand now, while the device tree and platforms are passed as
    // pointers to the live objects. Call this again for a new search so that changed switches
    // count.
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    tagCameraSearchSources sources;
    sources.bUpperPlatform = login.nEnable != 0;
    sources.pDeviceTree = &CCameraTreeIndex::GetInstance()->m_DevList;
    sources.n3PartyPlatformEnable = login.n3PartyPlatformEnable;
    sources.n3PartyPlatformKind = login.n3PartyPlatformKind;
    sources.pMingSoft = CMingSoftPlatform::GetInstance();
    sources.pMebell = CWindowRegistry::GetInstance();
    sources.pLocal = CLocalPlatform::GetInstance();
    return sources;
}

std::vector<tagFoundCamera> FindNetworkCameras(const QString& typed, const tagCameraSearchSources& sources)
{
    const QString text = typed.toLower();
    std::vector<tagFoundCamera> found;
    if (sources.bUpperPlatform) {
        if (sources.pDeviceTree)
            AddUpperPlatformCameras(*sources.pDeviceTree, text, found);
        return found;
    }
    // Once this switch is on, a kind other than 2 or 3, or a null source, gives an empty list; the
    // local platform is not tried instead.
    if (sources.n3PartyPlatformEnable) {
        if (sources.n3PartyPlatformKind == 2 && sources.pMingSoft) {
            std::vector<tagPlatformCamera> cameras;
            sources.pMingSoft->FindCamerasByText(text, &cameras);
            for (const tagPlatformCamera& camera : cameras) {
                const QString name = AnsiToWide(camera.strName.c_str());
                found.push_back({name, name, static_cast<int>(found.size())});
            }
        } else if (sources.n3PartyPlatformKind == 3 && sources.pMebell) {
            std::vector<tgaViewCamera> cameras;
            sources.pMebell->FindMebellCamerasByText(WideToAnsi(text), &cameras);
            for (const tgaViewCamera& camera : cameras)
                found.push_back({AnsiToWide(camera.szName), AnsiToWide(camera.szCode), static_cast<int>(found.size())});
        }
        return found;
    }
    if (sources.pLocal) {
        // The map keeps its keys in ascending order, which gives the rows their order by camera
        // id.
        std::map<int, tagCameraInfo> cameras;
        sources.pLocal->CopyCameraMap(cameras);
        for (const auto& [id, camera] : cameras) {
            const QString name = QString::fromStdWString(camera.strName);
            if (text.isEmpty() || name.toLower().contains(text))
                found.push_back({name, QString::fromStdWString(camera.strUrl), id});
        }
    }
    return found;
}
