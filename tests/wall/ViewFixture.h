#pragma once
// A wall view shown offscreen at 1000 x 700 over a context of four plain 3 x 2 panels of a
// processor that opens windows; drops are recorded instead of sent.

#include "LayoutFixture.h"
#include "frame/wall/FrameWallView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace walltest {

class RecordingView : public CFrameWallView {
public:
    using CFrameWallView::CFrameWallView;
    std::vector<tagDropRequest> drops;

    int DropSourceOnWall(tagDropRequest request, const CPoint&) override
    {
        drops.push_back(request);
        return 0;
    }
};

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.nProcessorType = 4;
        for (tagPanelConfig& cfg : context.panelConfig)
            cfg = PlainConfig();
        view.resize(1000, 700);
        view.show();
        QCoreApplication::processEvents();
    }

    // What a layout of the panel in the view's present layout rectangle gives.
    CRect ExpectedWall(int panel)
    {
        CWallPanels model{&context};
        RecordingHost rec;
        CWallLayout lay{model, context, rec};
        lay.BuildGroupGeometry(panel, 1, view.LayoutClientRect());
        return model.geometry[panel].rcWall;
    }

    const CRect& Wall(int panel = 0) const { return view.m_wall.geometry[panel].rcWall; }

    CWallViewContext context;
    RecordingView view{nullptr, &context};
};

}  // namespace walltest
