// The panel the wall benchmarks lay out: 8 x 8 screens of 1920 x 1080, two placement cells each
// way.
#pragma once

#include "app/PanelConfig.h"

inline void MakeBusyPanel(tagPanelConfig& cfg)
{
    cfg.nCols = 8;
    cfg.nRows = 8;
    cfg.nUnitWidth = 1920;
    cfg.nUnitHeight = 1080;
    cfg.nLogSub = 2;
}
