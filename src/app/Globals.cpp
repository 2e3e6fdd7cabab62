#include "app/Globals.h"

int g_nProcessorType = 0;
int g_nPanel = 0;
int g_nWallCount = 4;
int g_bDecoderUseI2C = 0;
int g_bCallMatrixScene = 0;
int g_nClientSdkHandle = -1;
int g_nPlatformRefreshTime = 30;
int g_nTransmitDelay = 100;
int g_nAlarmLinkProtocol = 1;
int g_nMixInputCount = 10;
int g_nMixOutputCount = 10;
