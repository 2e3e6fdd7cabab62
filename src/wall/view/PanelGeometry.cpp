/*
 * Cuts the wall rectangle into equal cells and makes one numbered monitor for each.
 */
#include "wall/view/PanelGeometry.h"

#include "wall/view/MonitorBank.h"

void tagPanelGeometry::BuildWallMonitors()
{
    monitors.clear();
    if (nCols < 1 || nRows < 1)
        return;
    // Integer division drops the remainder: 1000 pixels over 3 columns give 333 each, leaving one
    // pixel uncovered at the right.
    const int cw = rcWall.Width() / nCols;
    const int ch = rcWall.Height() / nRows;
    for (int i = 0; i < nRows; ++i) {
        for (int k = 0; k < nCols; ++k) {
            const int left = rcWall.left + k * cw;
            const int top = rcWall.top + i * ch;
            monitors.push_back(NumberedMonitor(i * nCols + k + 1, QString::asprintf("M.%d-%d", i + 1, k + 1),
                                               {left, top, left + cw, top + ch}));
        }
    }
}
