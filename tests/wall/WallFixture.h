#pragma once
// A wall model on a plain panel of 3 x 2 screens of 1920 x 1080 with two placement sub-cells
// per screen; the panel's wall rectangle is 600 x 400 view pixels, so the placement lines lie
// every 100 pixels and the screen lines every 200.

#include "wall/view/WallPanels.h"

#include <gtest/gtest.h>

namespace walltest {

inline tagPanelConfig PlainConfig(int cols = 3, int rows = 2, int sub = 2)
{
    tagPanelConfig cfg;
    cfg.nCols = cols;
    cfg.nRows = rows;
    cfg.nUnitWidth = 1920;
    cfg.nUnitHeight = 1080;
    cfg.nLogSub = sub;
    return cfg;
}

// A wall given by its total size in logical columns and rows.
inline void GivenBySize(tagPanelConfig& cfg, int width, int height, int logH, int logV)
{
    cfg.nWallType = 1;
    cfg.nWallWidth = width;
    cfg.nWallHeight = height;
    cfg.nLogHNum = logH;
    cfg.nLogVNum = logV;
}

inline tagWallWindow MakeWindow(int nPos, const tagCellSpan& span, float l, float r, float t, float b)
{
    tagWallWindow w;
    w.nPos = nPos;
    w.span = span;
    w.fFrac[0] = l;
    w.fFrac[1] = r;
    w.fFrac[2] = t;
    w.fFrac[3] = b;
    return w;
}

class WallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.nProcessorType = 4;
        context.panelConfig[0] = PlainConfig();
        LayOut(0, {0, 0, 600, 400});
    }

    // What the panel layout does before the grids are rebuilt: counts and wall rectangle.
    void LayOut(int panel, const CRect& wall)
    {
        tagPanelConfig cfg = context.PanelConfig(panel);
        if (cfg.nWallType == 1)
            cfg = PanelConfigFromWallSize(cfg);
        panels.geometry[panel].nCols = cfg.nCols;
        panels.geometry[panel].nRows = cfg.nRows;
        panels.geometry[panel].rcWall = wall;
        panels.RebuildGrid(panel);
    }

    tagWallWindow& Add(const tagWallWindow& w, int panel = 0)
    {
        panels.windows[panel].push_back(w);
        return panels.windows[panel].back();
    }

    CWallContext context;
    CWallPanels panels{&context};
};

inline std::vector<int> Xs(const std::vector<tagGridLine>& lines)
{
    std::vector<int> xs;
    for (const tagGridLine& l : lines)
        xs.push_back(l.x1);
    return xs;
}

inline std::vector<int> Ys(const std::vector<tagGridLine>& lines)
{
    std::vector<int> ys;
    for (const tagGridLine& l : lines)
        ys.push_back(l.y1);
    return ys;
}

}  // namespace walltest

inline std::ostream& operator<<(std::ostream& os, const CRect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline std::ostream& operator<<(std::ostream& os, const tagCellSpan& s)
{
    return os << "{" << s.nLeftLine << ", " << s.nRightLine << ", " << s.nTopLine << ", " << s.nBottomLine << "}";
}
