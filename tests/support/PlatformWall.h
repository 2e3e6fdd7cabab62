#pragma once
// The wall of the simulated platform's processor P-001 (platform-basic.json) as the frame's first
// screen group: the platform's windows are laid out on it.

#include "app/PanelConfig.h"

namespace testsupport {

// Wall 0 of P-001: 3 x 2 screens of 1920 x 1080, enabled.
inline void UsePlatformHallWall(tagPanelConfig& wall)
{
    wall.nCols = 3;
    wall.nRows = 2;
    wall.nUnitWidth = 1920;
    wall.nUnitHeight = 1080;
    wall.bEnabled = 1;
}

}  // namespace testsupport
