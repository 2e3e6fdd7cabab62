/*
 * Defines the process-wide values together with what they hold until start-up, a connect or the
 * operator changes them. Readers may run before any of that, so each default has to be usable by
 * itself. Nothing here loads or checks a value; that is left to the code that writes them.
 */
#include "app/Globals.h"

int g_nProcessorType = 0;
int g_nModeScreenCount = 4;
int g_nOstrelCount = 0;
std::atomic<long> g_lDeviceHandle{0};
std::atomic<int> g_bStopConnectThread{0};
int g_bPlatformDeviceChosen = 0;
int g_nPanel = 0;
int g_nNavPageKind = 0;
int g_nWallCount = 4;
int g_bDecoderUseI2C = 0;
int g_bCallMatrixScene = 0;
int g_bCallDecoderScene = 1;
int g_nPreviewFrameTimeout = 3000;
int g_nClientSdkHandle = -1;
int g_nPlatformRefreshTime = 30;
int g_nTransmitDelay = 100;
int g_nAlarmLinkProtocol = 1;
int g_nMixInputCount = 10;
int g_nMixOutputCount = 10;

// As a missing power_on_off.txt gives them, so a reader before the load sees the usual values.
int g_nPowerOffState = 0;
int g_nPowerOffUsed = 0;
int g_nPowerOffMode = 0;
int g_nPowerLockTime = 60;
int g_bLockedForOneClick = 1;
int g_nPowerOffFontSize = 60;
int g_bPowerOffAlignLeft = 1;
std::uint32_t g_crPowerOffColor = 0xFF0000;
int g_nHdmiOutputState = 0;

tagTimedPower g_TimedPower[kTimedPowerGroups];

int g_nPanelMode[4] = {};
int g_nScreenDelayTimer[4] = {10, 10, 10, 10};

int g_bScenePolling = 0;

int g_b4KMode = 1;
int g_bShowScreenName[4] = {1, 1, 1, 1};

int g_nGroupResolution[4][2] = {};
tagRESOLUTION_TIMING g_CurOutputTiming[4] = {};
std::map<int, int> g_PreviewChannelsLow;
std::map<int, int> g_PreviewChannelsHigh;
// Starts at 1 so that the periodic refresh is not held back before the first mouse press.
std::atomic<int> g_bWindowRefreshAllowed{1};
int g_bQuickTop = 0;
int g_bPreviewRunning = 0;
