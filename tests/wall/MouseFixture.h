#pragma once
// A wall view shown offscreen whose current panel is a splicing processor's wall of 3 x 2 screens
// of 1920 x 1080 with two placement cells per screen, laid out at (40, 175, 1240, 625) in the
// view (screens of 400 x 225 view pixels), and input 2 selected in the source tree. The mouse
// reaches it through QTest events on the viewport; the operator is set per test.

#include "HitTestFixture.h"
#include "WallFixture.h"
#include "frame/wall/FrameWallView.h"
#include "wall/commands/WallCommandContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace walltest {

class MouseFixture : public ::testing::Test {
protected:
    static constexpr int kInput = 2;
    static inline const CRect kWall{40, 175, 1240, 625};

    void SetUp() override
    {
        context.nProcessorType = 4;
        for (int panel = 0; panel < 4; ++panel) {
            context.panelConfig[panel] = PlainConfig(3, 2, 2);
            tagPanelGeometry& geo = view.m_wall.geometry[panel];
            geo.nCols = 3;
            geo.nRows = 2;
            geo.rcWall = kWall;
            view.m_wall.RebuildGrid(panel);
        }
        LogIn(0);
        tagSourceRecord r;
        r.nSlotId = kInput;
        r.nCardType = 2;
        commands.sources[0].push_back(r);
        commands.sourceModes[kInput] = {};
        commands.nSelectedChannel = kInput;
        // A processor of one group, as the frame hands it over once its connect has read it.
        view.SetGroupsTheProcessorHas(1);
        view.resize(1300, 840);
        view.show();
    }

    void TearDown() override { view.SetCommandContext(nullptr); }

    void UseDevice(IWindowDevice* device)
    {
        commands.pDevice = device;
        view.SetCommandContext(&commands);
    }

    // The logged-in operator of wall 0, with `screens` on panel 0 (see LogInOperator).
    void LogIn(int type, std::vector<int> screens = {})
    {
        std::vector<std::vector<int>> lists;
        if (!screens.empty())
            lists.push_back(screens);
        LogInOperator(context, view, type, 0, lists);
    }

    // The left button pressed at `from`, carried through the points of `via` and released at `to`
    // (client coordinates of the viewport; the view is not scrolled).
    void Drag(const CPoint& from, const CPoint& to, const std::vector<CPoint>& via = {})
    {
        QWidget* vp = view.viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {from.x, from.y});
        for (const CPoint& p : via)
            QTest::mouseMove(vp, {p.x, p.y});
        QTest::mouseMove(vp, {to.x, to.y});
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {to.x, to.y});
    }
    void Click(const CPoint& at) { Drag(at, at); }

    std::vector<tagWallWindow>& Windows() { return view.m_wall.windows[0]; }

    // A window on top of panel 0's list, numbered by its place, with its caption buttons laid out.
    tagWallWindow& PutWindow(const CRect& rc, int selected = 0)
    {
        tagWallWindow w;
        w.nPos = static_cast<int>(Windows().size());
        w.rcWindow = rc;
        w.bSelected = selected;
        w.UpdateCaptionRects();
        Windows().push_back(w);
        return Windows().back();
    }

    CWallViewContext context;
    CWallCommandContext commands;
    CFrameWallView view{nullptr, &context};
};

}  // namespace walltest
