#pragma once
// One output timing: the unit of the timing tables and of each wall's current timing.

struct tagRESOLUTION_TIMING {
    int nId = 0;
    int nHFrontPorch = 0;
    int nVFrontPorch = 0;
    int nDeLength = 0;     // active pixels per line
    int nDeHeight = 0;     // active lines
    int nDeTop = 0;
    int nDeLeft = 0;
    int nPixelRate = 0;    // horizontal total
    int nLineRate = 0;     // vertical total
    int nVSyncWidth = 0;
    int nHSyncWidth = 0;
    int nHPolarity = 0;
    int nVPolarity = 0;
    int nRefreshRate = 0;
    int nDefault = 0;
    int nDisFreqH = 0;
    int nDisFreqL = 0;
    int bInterlace = 0;
    int nInterlaceV = 0;
    int nInterlaceH = 0;
};
static_assert(sizeof(tagRESOLUTION_TIMING) == 20 * 4);
