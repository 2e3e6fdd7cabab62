#pragma once
// Process-wide values that many subsystems read and write (set at start-up, after a connect,
// or by the operator's choices). Only the user-interface thread writes them unless noted.

#include "app/ResolutionTiming.h"
#include "app/StartupRecords.h"

#include <atomic>
#include <cstdint>
#include <map>

// Processor type of the current controller: 0 unset, 1 and 3 output-channel processors,
// 2 simulated matrix, 4 splicing processors (and every upper-platform processor),
// 5 mixed matrix (one wall), 6 SDI matrix.
extern int g_nProcessorType;
// Screens per splicing module of the connected processor (4, 2 or 1), from its hardware type.
extern int g_nModeScreenCount;
// The number of Ostrel modules the processor's hardware type names (0 when it names none).
extern int g_nOstrelCount;
// The processor library's handle of the link to the current controller (0 before the first
// connect). A connect worker stores it, so it is atomic; the library calls take it as a long.
extern std::atomic<long> g_lDeviceHandle;
// 1 asks the connection watcher to leave its loop.
extern std::atomic<int> g_bStopConnectThread;
// 1 once the operator picked a processor of the upper platform.
extern int g_bPlatformDeviceChosen;
// Current panel (screen group) 0..3.
extern int g_nPanel;
// Kind of the navigation bar's active page: 2 the monitor tree, 3 the local camera tree, 0 any
// other. The navigation bar writes it when it changes page.
extern int g_nNavPageKind;
// Number of walls of the current controller: 1 for type 5, else 4.
extern int g_nWallCount;
// Decoder cards take their stream addresses over I2C instead of from this client: non-zero skips
// reading and sending the cards' URLs. Start-up leaves it 0.
extern int g_bDecoderUseI2C;
// Calling a scene also calls the matrix layout of the same id.
extern int g_bCallMatrixScene;
// Calling a scene also calls the scenes of the decoder cards ([CALL_DECODER_SCENE] of setting.ini).
extern int g_bCallDecoderScene;
// Milliseconds after which the input-preview frame cache drops a frame (1000..10000, from
// version.txt; 3000 otherwise).
extern int g_nPreviewFrameTimeout;
// Login handle of the network SDK; -1 while nobody is logged in to the upper platform.
extern int g_nClientSdkHandle;
// Seconds between refreshes of the platform's window lists (Config\TopPlant.ini).
extern int g_nPlatformRefreshTime;
// Delay between two commands sent to the controller, ms (0..1000).
extern int g_nTransmitDelay;
// Alarm linkage protocol 1..4.
extern int g_nAlarmLinkProtocol;
// Inputs and outputs of the mixed matrix.
extern int g_nMixInputCount;
extern int g_nMixOutputCount;

// ---- Screen power (Controllers/Config/power_on_off.txt, read at start-up) ----
// 1 while the power-off lock runs after the screens were switched off; start-up clears it.
extern int g_nPowerOffState;
// Non-zero: switching the screens off starts the power-off lock at all.
extern int g_nPowerOffUsed;
// 1: the lock counts down in its own window; otherwise on the ribbon.
extern int g_nPowerOffMode;
// Seconds the power-off lock lasts.
extern int g_nPowerLockTime;
// 1: switching off again while the lock runs does not restart it.
extern int g_bLockedForOneClick;
// The ribbon countdown's font size (never 0 or less) and alignment.
extern int g_nPowerOffFontSize;
extern int g_bPowerOffAlignLeft;
// The countdown's colour as 0xRRGGBB (QColor::fromRgb), not a COLORREF: red is 0xFF0000.
extern std::uint32_t g_crPowerOffColor;
// The last HDMI output state (1 on) the single splicing processor accepted; 0 at start.
extern int g_nHdmiOutputState;

// Timed screen power of screen groups 0..3 (\Controllers\Config\TimedScreenPower.ini).
extern tagTimedPower g_TimedPower[kTimedPowerGroups];

// Mode of each screen group 0..3: 0 window mode, 1 pass-through, 2 cascade, 4 design (the wall
// is edited without device calls).
extern int g_nPanelMode[4];
// Delay of the screen-control commands of each screen group, as the display-wall plug-in takes it.
extern int g_nScreenDelayTimer[4];

// Scene polling runs (set by the polling dialog, cleared by a disconnect); the scene buttons call
// nothing meanwhile.
extern int g_bScenePolling;

// The 4K working mode ([RunStatus] 4kmode of setting.ini, read when the frame is made).
extern int g_b4KMode;
// Whether each panel's windows show their names ([RunStatus] ShowName_0..3).
extern int g_bShowScreenName[4];

// ---- What a connect reads of each screen group (user-interface thread) ----
// Output width and height of each group's screens.
extern int g_nGroupResolution[4][2];
// Each group's output timing as the processor reported it (nId holds the group).
extern tagRESOLUTION_TIMING g_CurOutputTiming[4];
// The two input preview strips: running number from 1 -> input slot id (up to 64 in the first,
// above in the second).
extern std::map<int, int> g_PreviewChannelsLow;
extern std::map<int, int> g_PreviewChannelsHigh;
// 0 while the left button is held on the wall: the periodic platform window-list refresh waits.
extern std::atomic<int> g_bWindowRefreshAllowed;
// Quick-top mode: a press on a window raises it first.
extern int g_bQuickTop;
// The input-preview strip is receiving: a drag step does not repaint the wall.
extern int g_bPreviewRunning;
