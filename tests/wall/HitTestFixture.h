#pragma once
// A wall view, not shown, over four panels of 4 x 2 screens of 1920 x 1080 whose screen grid
// runs from (100, 50) to (900, 450) in view coordinates: every screen cell is 200 x 200, screen
// s (from 1) lies at column (s - 1) % 4, row (s - 1) / 4. The logged-in operator is set per test.

#include "WallFixture.h"
#include "frame/wall/FrameWallView.h"

#include <gtest/gtest.h>

#include <vector>

namespace walltest {

// The logged-in operator of `view`; `screens` are the rights-store lists of panels 0..3, and an
// operator without lists has no entry in the store.
inline void LogInOperator(CWallViewContext& context, CExampleView& view, int type, int wall,
                          const std::vector<std::vector<int>>& screens)
{
    context.nLoginUserType = type;
    context.nLoginUserWall = wall;
    context.bUserFound = !screens.empty();
    context.user = {};
    context.user.strName = "op";
    context.user.nPower = 3;
    for (std::size_t p = 0; p < screens.size() && p < 4; ++p)
        context.user.vecScreens[p] = screens[p];
    view.ResetUserAreaCache();
}

class HitTestFixture : public ::testing::Test {
protected:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 50;
    static constexpr int kCell = 200;

    void SetUp() override
    {
        context.nProcessorType = 4;
        for (int panel = 0; panel < 4; ++panel) {
            context.panelConfig[panel] = PlainConfig(4, 2, 1);
            tagPanelGeometry& geo = view.m_wall.geometry[panel];
            geo.nCols = 4;
            geo.nRows = 2;
            geo.rcWall = {kLeft, kTop, kLeft + 4 * kCell, kTop + 2 * kCell};
            view.m_wall.RebuildGrid(panel);
        }
    }

    // The logged-in operator (see LogInOperator).
    void LogIn(int type, int wall = 0, std::vector<std::vector<int>> screens = {})
    {
        LogInOperator(context, view, type, wall, screens);
    }

    static CRect Cell(int screen)
    {
        const int c = (screen - 1) % 4;
        const int r = (screen - 1) / 4;
        return {kLeft + c * kCell, kTop + r * kCell, kLeft + (c + 1) * kCell, kTop + (r + 1) * kCell};
    }

    static CPoint Centre(int screen)
    {
        const CRect rc = Cell(screen);
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    // Screens 1..8 of panel 0 as the screens of a display-panel wall, one a cell; with an input
    // code (0 or more) each also gets a status record showing that input.
    void FillDisplayScreens(int input = -1)
    {
        view.m_layout.displayScreens[0].clear();
        context.screens[0].clear();
        for (int s = 1; s <= 8; ++s) {
            tagDisplayScreen screen;
            screen.nRow = (s - 1) / 4 + 1;
            screen.nCol = (s - 1) % 4 + 1;
            screen.nNumber = s;
            screen.rcScreen = Cell(s);
            view.m_layout.displayScreens[0].push_back(screen);
            if (input >= 0) {
                tagScreenStatus status;
                status.nScreen = s;
                status.nInput = input;
                context.screens[0].push_back(status);
            }
        }
    }

    // A window on `panel` with that view rectangle.
    tagWallWindow& AddWindow(const CRect& rc, int panel = 0, int selected = 1)
    {
        tagWallWindow w;
        w.nPos = static_cast<int>(view.m_wall.windows[panel].size());
        w.rcWindow = rc;
        w.bSelected = selected;
        view.m_wall.windows[panel].push_back(w);
        return view.m_wall.windows[panel].back();
    }

    CWallViewContext context;
    CFrameWallView view{nullptr, &context};
};

}  // namespace walltest
