#pragma once
// The rules the wall output page and the splicing dialog share about one wall's values: which
// grids a wall may have, how its monitor banks are kept, which timing entry a wall's record
// names, and how an entry is labelled.

#include "app/PanelConfig.h"
#include "app/ResolutionTiming.h"

#include <QString>

// The most screen rows, columns and screens a wall may have.
constexpr int kMaxWallRows = 20;
constexpr int kMaxWallCols = 50;
constexpr int kMaxWallScreens = 144;

// 1 <= columns <= 50, 1 <= rows <= 20 and rows x columns <= 144.
bool WallGridFits(int rows, int cols);

// A bank holding a value of 10 or more is cleared (both its values 0).
void ClearOversizedBanks(tagPanelConfig& record);
// A bank is there only when both its values are above 0: its flag says so, and a bank that is not
// there keeps both values 0.
void SetBankFlags(tagPanelConfig& record);

// The id of the entry of the type's custom table that a wall of this unit size and refresh rate
// shows: the first entry of that size and rate in table order; else the last of that size; else 0.
int FindWallTimingId(int type, int width, int height, int refresh);

// "%d*%dP@%d" (or with 'I' for an interlaced entry) of the entry's width, height and refresh
// rate; the tooltips of the trackbars separate with 'x'.
QString TimingLabel(const tagRESOLUTION_TIMING& entry, bool bInterlaced, QChar separator = QLatin1Char('*'));
