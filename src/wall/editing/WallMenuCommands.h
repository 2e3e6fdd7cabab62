#pragma once
// The command ids of the wall view's four context menus (the window menu, the mixed-matrix
// output menu, the panel menu and the screen menu of a display-panel wall), and the input codes
// of display screens with the screen-menu command and text of each. The ids go to the view's own
// command map: 33100 to 33105 are also the frame's ribbon-category commands, so they must never
// reach the frame from a wall menu.

#include <QString>

namespace wallmenu {

// Window menu (229).
constexpr unsigned kIpCardMode1 = 33130;
constexpr unsigned kIpCardMode2 = 33132;
constexpr unsigned kIpCardMode4 = 33131;
constexpr unsigned kIpCardMode9 = 33158;
constexpr unsigned kStopIpCardStream = 33155;
constexpr unsigned kWindowTop = 33027;
constexpr unsigned kWindowBottom = 33000;
constexpr unsigned kEchoOff = 33159;
constexpr unsigned kEchoOn = 33160;
constexpr unsigned kWindowProperties = 33004;
constexpr unsigned kWindowName = 33182;
constexpr unsigned kFullScreen = 33015;
constexpr unsigned kMaximizeInUnit = 33016;
constexpr unsigned kRestoreWindow = 33018;
constexpr unsigned kCloseWindow = 33003;
constexpr unsigned kWindowLock = 33122;
constexpr unsigned kCloseAllWindows = 33009;
constexpr unsigned kCloseCamera = 33228;
// The audio management window, run for the wall of the selected window; the id is ours.
constexpr unsigned kOpenAudioChannels = 33240;
// The string id of the window menu's decoder-card mode submenu title.
constexpr unsigned kIpCardModeMenuText = 229;

// Mixed-matrix output menu (131).
constexpr unsigned kSetOutputResolution = 33062;
constexpr unsigned kSetPhysicalChannel = 33080;
constexpr unsigned kCropBlackEdge = 33172;
constexpr unsigned kOpenOutputAudio = 33169;
constexpr unsigned kCloseOutputAudio = 33168;

// Panel menu (385).
constexpr unsigned kSyncMode = 33161;
constexpr unsigned kSetScreenName = 33142;
constexpr unsigned kSetWallName = 33144;

// Screen menu (379), besides the inputs.
constexpr unsigned kSaveChannelState = 33229;
constexpr unsigned kAdjustChannelProp = 33209;
constexpr unsigned kCallSaveScenes = 33147;
constexpr unsigned kPassThrough = 33100;
constexpr unsigned kScreenPowerOn = 33097;
constexpr unsigned kScreenPowerOff = 33098;
// The windows of an outside display-wall controller (screen protocol 28). "调整窗口" keeps the
// design's id; "开窗口" and "关窗口" have ids of their own (33147 is protocol 31's scenes).
constexpr unsigned kOpenOutsideWindow = 33245;
constexpr unsigned kAdjustOutsideWindow = 33149;
constexpr unsigned kCloseOutsideWindow = 33246;

// The screen-menu item of an input code; the texts are the same in every language.
struct tagScreenInputItem {
    int nCode;
    unsigned nCommand;
    const char* szText;
};
constexpr int kScreenInputCodes = 22;  // codes 0..21
extern const tagScreenInputItem kScreenInputItems[kScreenInputCodes];

// The item of an input code; null for a code outside 0..21.
const tagScreenInputItem* ScreenInputItem(int code);
// The input code a screen-menu command switches to; -1 for a command of no input.
int ScreenInputCodeOfCommand(unsigned command);
// Which of a screen's four pass-through route values an input code uses, by its route class
// (composite inputs the first, digital the second, RGB the third, VGA the fourth); -1 for a
// code of no class.
int ScreenRouteIndex(int code);

}  // namespace wallmenu
