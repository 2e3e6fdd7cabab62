#pragma once
// Arithmetic the wall and its neighbours share: gaps between screens in processor coordinates,
// monitor-bank sizes, byte tables of screen protocols and the pixel clock of a custom timing.

#include <QString>

#include <cstdint>

// Wall pixels count screens without gaps; the processor counts them with the gaps. One axis at
// a time: the unit width with the horizontal gap, or the unit height with the vertical gap.
// Overlaps (gap <= 0) need no conversion. A coordinate inside a gap is not restored.
int AddGapsToCoord(int unit, int gap, int coord);
int RemoveGapsFromCoord(int unit, int gap, int coord);

// Height of one monitor when `count` monitors and count - 1 gaps of a quarter monitor fill
// `size`; 0 for no monitor.
int BankLabelWidth(int size, int count);
// Width of `cols` monitor columns of a bank of `size` height and `count` rows.
int BankWidth(int size, int cols, int count);
// b * d * a / (c * e); 0 when c * e is 0.
int ScaleBankSize(int a, int b, int c, int d, int e);

// Blank-separated two-digit hexadecimal bytes into `out`, at most `capacity` of them; returns
// how many were stored.
int ParseHexBytes(const QString& text, std::uint8_t* out, int capacity);

// The remaining blanking and the pixel clock of a timing (totals, refresh rate, active and
// other sizes). The clock is halved for active widths above 2559; true when both rests are
// non-negative and the clock lies within 1..165 MHz. The fraction is the part below 1 MHz in
// 1/65536.
bool CheckTimingClock(int hTotal, int vTotal, int refresh, int hActive, int vActive, int hOther, int vOther,
                      int& hRest, int& vRest, int& clockMHz, int& clockFraction);
