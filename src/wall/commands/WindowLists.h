#pragma once
// The arithmetic of the wall view's window-list operations for callers outside the wall: the grid
// of window records a panel is laid out as, and the cut a window shows after its input's picture
// size changed. No widget, no device.

#include "app/DeviceRecords.h"
#include "app/PanelConfig.h"
#include "devices/contrl/ContrlTypes.h"

#include <vector>

namespace wallcmd {

// Rows and columns of a grid pattern: 1 gives 1 x 1, 4 gives 2 x 2, 8 gives 2 x 4, any other
// value 1 x 1.
void GridOfPattern(int pattern, int* rows, int* cols);

// The frame window records of a panel laid out as the grid of the pattern over the unit of the
// panel record `raw`, row by row: record n is window n, shows the n-th source (the last one when
// there are fewer; input 0 without any) and covers its cell in wall pixels without the gaps.
std::vector<tagDeviceWindow> MakeGridRecords(int pattern, const tagPanelConfig& raw,
                                             const std::vector<tagSourceRecord>& sources);

// The cut of cut mode 0..4 of a picture of that size into the source change: the whole picture,
// then its quarters from the top left, row by row. False, the change untouched, for any other
// mode.
bool CutOfMode(int mode, int width, int height, tagSIGNAL_INNER_DEPA& change);

}  // namespace wallcmd
