#pragma once
// The wall view's contexts in the running program, over the main frame and the program's stores.
// The frame's wall view (CFrameWallView) is given them; each is made here, where the frame is in
// reach.

#include <memory>

class CMainFrame;
class ISceneCallContext;
class IScreenCommandContext;
class IWallCommandContext;
class IWallMenuContext;
class IWindowListContext;
class IWindowMenuContext;

// The connected device, the main frame's tables and the program's stores.
std::unique_ptr<IWallCommandContext> MakeFrameCommandContext();
// g_bPreviewRunning, g_bWindowEcho, the platform login block, the main frame's source lists and
// output cards, CAudioVideoSyncMap, CMixMatrixStore, CModuleConfig, CScreenCtrlSettings for the
// current controller, GetLanguageText and the string table.
std::unique_ptr<IWallMenuContext> MakeFrameMenuContext();
// CSignalSourceStore's window names and wall-channel records, the interface texts of the current
// controller and the main frame's ribbon and card regions.
// The window menu's audio management window runs modally over the frame.
std::unique_ptr<IWindowMenuContext> MakeFrameWindowMenuContext();
// g_PlatformLogin, g_nClientSdkHandle and g_strControlIID, the current controller's folder, the
// main frame's link (HT_CloseConnection on g_lDeviceHandle), the adjustment dialogs' sender and
// the dialogs themselves.
std::unique_ptr<IScreenCommandContext> MakeFrameScreenCommandContext();
// The scene calls over a main frame (which must outlive it): its scene call, panel records,
// timings, window lists and window placement, and the program's scene store.
std::unique_ptr<ISceneCallContext> MakeFrameSceneCallContext(CMainFrame& frame);
// The window records of a main frame (which must outlive it) and its rebuild of the wall.
std::unique_ptr<IWindowListContext> MakeFrameWindowListContext(CMainFrame& frame);
