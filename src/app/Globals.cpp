#include "app/Globals.h"

int g_nProcessorType = 0;
int g_nPanel = 0;
int g_nWallCount = 4;
