#pragma once
// How the rectangle of a window the processor lists becomes the rectangle the frame keeps:
// wall pixels without the gaps between screens, or, on the simulated matrix, whole screens.

#include "app/PanelConfig.h"
#include "app/Rect.h"

// Why a listed window is not taken.
enum class DeviceRectFault {
    None,
    Inverted,     // left above right or top above bottom
    OffTheWall,   // nothing of it lies on the wall
    NoWall,       // the group's record gives no wall to place on
};

// Device pixels (in which the gaps between screens count) into wall pixels (right and bottom
// inclusive), the part of the window on the wall kept. rc is untouched unless None comes back.
DeviceRectFault DeviceRectToWall(const tagPanelConfig& record, CRect& rc);

// Pixels of the group's screens without gaps (the simulated matrix's listing) into whole
// screens: first column, first row, last column, last row, within the grid.
DeviceRectFault DeviceRectToScreens(const tagPanelConfig& record, CRect& rc);

// Whole screens back into wall pixels: the first screen's first pixel to the last's last.
CRect ScreensToWallRect(const tagPanelConfig& record, const CRect& screens);

// Text of a fault for the daily log.
const char* DeviceRectFaultText(DeviceRectFault fault);
