#pragma once
// The panel layout without a widget: a wall model, a context filled per test and a host that
// records what the layout asks of the view. The window is 1280 x 800 unless a test says so.

#include "WallFixture.h"
#include "wall/view/WallLayout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace walltest {

class RecordingHost : public IWallLayoutHost {
public:
    CSize total;
    CPoint pos;
    int invalidations = 0;
    int scrollCalls = 0;
    std::vector<std::pair<int, int>> labels;  // (panel, bank)

    void SetScrollSizes(const CSize& size) override { total = size; }
    void ScrollToPosition(const CPoint& pt) override
    {
        pos = pt;
        ++scrollCalls;
    }
    CPoint GetScrollPosition() const override { return pos; }
    void InvalidateView() override { ++invalidations; }
    void LoadChannelLabels(int panel, int bank) override { labels.emplace_back(panel, bank); }
};

// A left bank of `cols` x `rows` monitors and/or a right one, as the frame's loader sets them.
inline void AddBanks(tagPanelConfig& cfg, int leftCols, int leftRows, int rightCols, int rightRows)
{
    cfg.nBank1Cols() = leftCols;
    cfg.nBank1Rows() = leftRows;
    cfg.nBank2Cols() = rightCols;
    cfg.nBank2Rows() = rightRows;
    cfg.bBank1 = leftCols && leftRows ? 1 : 0;
    cfg.bBank2 = rightCols && rightRows ? 1 : 0;
}

class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.nProcessorType = 4;
        context.panelConfig[0] = PlainConfig();
    }

    tagZoomSteps& Plain(int panel = 0) { return layout.zoomPlain[panel]; }
    const CRect& Wall(int panel = 0) const { return panels.geometry[panel].rcWall; }

    CWallViewContext context;
    CWallPanels panels{&context};
    RecordingHost host;
    CWallLayout layout{panels, context, host};
    CRect client{0, 0, 1280, 800};
};

}  // namespace walltest
