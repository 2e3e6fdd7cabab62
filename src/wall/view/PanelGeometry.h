#pragma once
// The geometry of one panel in view coordinates: its wall rectangle, its two grids, its
// operator areas and the monitor records of its own screens.

#include "app/MonitorProp.h"
#include "app/Rect.h"
#include "wall/view/WallRecords.h"

#include <vector>

struct tagPanelGeometry {
    int nCols = 0;
    int nRows = 0;
    CRect rcWall;
    tagPanelGrid gridPlacement;  // nLogSub x nLogSub sub-cells per screen
    tagPanelGrid gridScreens;    // one cell per screen; cell (r, c) is screen nCols * r + c + 1
    std::vector<tagOperatorArea> areas;
    std::vector<tagMonitorProp> monitors;

    // One monitor per screen, labelled "M.row-column"; nothing for a panel without screens.
    void BuildWallMonitors();
};
