#pragma once
// Records of the processor library that the rest of the program builds or reads.

#include <cstdint>

// The wall (screen group) output timing as the processor library reports and takes it.
struct tagSCREEN_RESOLUTIONEX {
    int nGroup = 0;        // screen group (wall) index
    int nLineRate = 0;     // vertical total
    int nPixelRate = 0;    // horizontal total
    int nRefreshRate = 0;  // frame rate; kept by callers as the group's resolution parameter
    int nHFrontPorch = 0;
    int nVFrontPorch = 0;
    int nDeHeight = 0;     // active lines
    int nDeLength = 0;     // active pixels per line
    int nHSyncWidth = 0;
    int nVSyncWidth = 0;
    int nHPolarity = 0;
    int nVPolarity = 0;
};
static_assert(sizeof(tagSCREEN_RESOLUTIONEX) == 12 * 4);

// One output channel's timing on the output-channel processors.
struct tagOUTPUT_CHANNL_RESOLUTION {
    int nChannel = 0;  // output number, 1-based
    int nLineRate = 0;
    int nPixelRate = 0;
    int nRefreshRate = 0;
    int nHFrontPorch = 0;
    int nVFrontPorch = 0;
    int nDeHeight = 0;
    int nDeLength = 0;
    int nHSyncWidth = 0;
    int nVSyncWidth = 0;
    int nHPolarity = 0;
    int nVPolarity = 0;
    int nInterlaceV = 0;
    int nInterlaceH = 0;
};
static_assert(sizeof(tagOUTPUT_CHANNL_RESOLUTION) == 14 * 4);
