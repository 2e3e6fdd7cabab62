#pragma once
// Scene 3 of group 0 as the program keeps it, held by the simulated processor too (its index 2):
// one window of input 3 on the lower left screen. With it in the store the program calls group
// scenes (HT_CallSceneByScrGroupID) and reads back only the called group.

#include "scenes/SceneStore.h"

namespace testsupport {

constexpr int kSharedScene = 3;

// The header of scene `no` on a wall of 3 x 2 full-HD screens.
inline tagSceneGroup WallSceneHeader(int no)
{
    tagSceneGroup header;
    header.no = no;
    header.columncount = 3;
    header.rowcount = 2;
    header.HResolute = 1920;
    header.VResolute = 1080;
    return header;
}

// False when the store did not take it.
inline bool SaveSharedScene()
{
    const tagSceneGroup header = WallSceneHeader(kSharedScene);
    tagSceneWindow w;
    w.nPos = 1;
    w.signalsource = 3;
    w.mediatype = 9;
    w.RealDataTop = 1080;
    w.RealDataRight = 1919;
    w.RealDataBottom = 2159;
    return CSceneStore::GetInstance()->SaveSceneGroup(4, 0, header, {w}) != 0;
}

// Scene 1 of group 0 on a wall of 3 x 2 full-HD screens, as the program keeps it once saved there:
// one window of input 2 filling the screen at `position`. False when the store did not take it.
inline bool SaveSceneOne(CSceneStore& store, int processorType, int position)
{
    const tagSceneGroup header = WallSceneHeader(1);
    tagSceneWindow window;
    window.nPos = position;
    window.signalsource = 2;
    window.RealDataRight = 1919;
    window.RealDataBottom = 1079;
    return store.SaveSceneGroup(processorType, 0, header, {window}) != 0;
}

}  // namespace testsupport
