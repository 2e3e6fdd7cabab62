#pragma once
// The camera search of the find-camera pad: the cameras of the platform in use whose name holds a
// piece of text. The upper platform's device tree when it is switched on, else the outside
// platform (MingSoft or MEbell) when one is, else the local camera platform.

#include "app/CameraTreeIndex.h"

#include <QString>

#include <vector>

class CLocalPlatform;
class CMingSoftPlatform;
class CWindowRegistry;

// One hit: what the list shows and the number it keeps for the row.
struct tagFoundCamera {
    QString strName;
    QString strGuid;  // resource id (upper platform), camera code (outside platforms) or stream URL (local)
    int nItemData = 0;
};

// Where the search looks; a null source has no cameras.
struct tagCameraSearchSources {
    bool bUpperPlatform = false;
    const tagClientDevList* pDeviceTree = nullptr;
    int n3PartyPlatformEnable = 0;
    int n3PartyPlatformKind = 0;  // 2 MingSoft, 3 MEbell
    CMingSoftPlatform* pMingSoft = nullptr;
    const CWindowRegistry* pMebell = nullptr;
    const CLocalPlatform* pLocal = nullptr;
};

// The program's platforms and switches.
tagCameraSearchSources ProgramCameraSearchSources();

// The hits for text (an empty text: every camera), in the order the list shows them:
// - upper platform: sub-groups before a group's own cameras; names compared lower-cased on both
//   sides; item data the row's index;
// - MingSoft and MEbell: the platform's own search with the lower-cased text (case counts there);
//   item data the row's index;
// - local platform: ascending camera id, names compared lower-cased on both sides; item data the
//   camera id.
std::vector<tagFoundCamera> FindNetworkCameras(const QString& text, const tagCameraSearchSources& sources);
