#pragma once
// The framing of a serial line as device records store it.

// Records that describe a serial line (a matrix switcher's, for one) embed this one. The
// stored order is data bits, stop bits, parity; hand it to the channel as
// OpenSerialEx(com, baud, nParity, nDataBits, nStopBits), which takes parity first.
struct tagCOMFraming {
    int nDataBits = 8;  // 5 to 8
    int nStopBits = 1;  // 1 one, 2 two, anything else one and a half
    int nParity = 0;    // 0 none, 1 odd, 2 even
};
static_assert(sizeof(tagCOMFraming) == 3 * sizeof(int));
