#pragma once
// The processor library's calls that set a preview encoder's network address and read and set its
// output mode (the encoder list and the address read are in Contrl.h). Conventions as there: the
// connection handle first, nonzero on success.

#include "devices/contrl/ContrlTypes.h"

// The text buffer of HT_GetJPGEncoderMode.
constexpr int kEncoderModeTextSize = 256;

// The encoder of nChannel takes the record's addresses.
int HT_SetJPGEncoderIP(long lHandle, const tagIPSLOTCARD_IP* pEncoder);
// The text naming the encoder's output mode ("1280*720@60p", "1920*1080@30p") into a buffer of
// kEncoderModeTextSize bytes, cut and terminated there.
int HT_GetJPGEncoderMode(long lHandle, int nEncoderId, char* pszText);
// Output mode 0 ("1280*720@60p") or 1 ("1920*1080@30p").
int HT_SetJPGEncoderMode(long lHandle, int nEncoderId, int nMode);
