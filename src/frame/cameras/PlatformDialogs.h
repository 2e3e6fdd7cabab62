#pragma once
// The camera platforms' dialogs the communication settings open, in the running program.

#include "link/CommunicateSetting.h"

// The outside platform's login (CMonitorTopPlantDlg) and the MEbell server (CMebellServerConfig).
CCommunicateSetting::tagPlatformDialogs MakePlatformDialogs();
