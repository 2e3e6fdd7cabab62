// Which screen a point of the wall is on, where the logged-in operator may act, the rights
// check on whole windows, and the operator's screen area.
#include "HitTestFixture.h"
#include "frame/wall/FrameWallView.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContext.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace walltest;

namespace {

using hittestScreen = HitTestFixture;
using hittestRights = HitTestFixture;
using hittestArea = HitTestFixture;

// The login and panel modes the program's own context reads, put back when a test ends.
class hittestFrameContext : public ::testing::Test {
protected:
    // The user type, wall and current panel are saved by the member initialisers below, which run
    // before this body; only the arrays need copying here. All of it happens before the test body
    // changes a global.
    hittestFrameContext()
    {
        std::copy(std::begin(theApp.g_szLoginUserName), std::end(theApp.g_szLoginUserName), m_szUser);
        std::copy(std::begin(g_nPanelMode), std::end(g_nPanelMode), m_nPanelMode);
    }
    ~hittestFrameContext() override
    {
        // The frame is a local of the test body and already destroyed by now, so the global
        // pointer to it must not outlive the test.
        SetMainWindow(nullptr);
        std::copy(std::begin(m_szUser), std::end(m_szUser), theApp.g_szLoginUserName);
        std::copy(std::begin(m_nPanelMode), std::end(m_nPanelMode), g_nPanelMode);
        theApp.g_nLoginUserType = m_nType;
        theApp.g_nLoginUserWall = m_nWall;
        g_nPanel = m_nPanel;
        // The rights store is emptied, not put back: entries made before the test are gone as
        // well.
        CUserRights::GetInstance().Clear();
    }

    // Must be at least as long as the login name array, because the whole array is copied here and
    // not just the text up to its end.
    char16_t m_szUser[kUserNameChars] = {};
    int m_nPanelMode[4] = {};
    int m_nType = theApp.g_nLoginUserType;
    int m_nWall = theApp.g_nLoginUserWall;
    int m_nPanel = g_nPanel;
};

// Cells include their left and top lines and exclude their right and bottom ones. x = 300 gives
// (300 - 100) / 200 = 1, so column 2, while x = 900 is past column 4. Rows and columns count from
// 1, and the screen is (row - 1) * 4 + column: row 2, column 3 is 7.
TEST_F(hittestScreen, PointsOnTheGridGiveRowColumnAndScreen)
{
    struct Case {
        const char* what;
        CPoint pt;
        int found;
        int row;
        int col;
        int screen;
    };
    const Case cases[] = {
        {"row 2, column 3", Centre(7), 1, 2, 3, 7},
        {"top-left corner of the grid", {100, 50}, 1, 1, 1, 1},
        {"a line belongs to the cell right of it", {300, 60}, 1, 1, 2, 2},
        {"a line belongs to the cell below it", {120, 250}, 1, 2, 1, 5},
        {"last pixel of the last screen", {899, 449}, 1, 2, 4, 8},
        {"right edge of the last column", {900, 100}, 0, 0, 0, 0},
        {"bottom edge of the last row", {150, 450}, 0, 0, 0, 0},
        {"left of the grid", {99, 100}, 0, 0, 0, 0},
        {"above the grid", {150, 49}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No hit can give -1, so a miss that wrote to an output would show.
        int row = -1;
        int col = -1;
        int screen = -1;
        EXPECT_EQ(c.found, view.HitTestScreen(c.pt.x, c.pt.y, row, col, screen));
        if (c.found) {
            EXPECT_EQ(c.row, row);
            EXPECT_EQ(c.col, col);
            EXPECT_EQ(c.screen, screen);
        } else {
            // A miss leaves the outputs as they were.
            EXPECT_EQ(-1, row);
            EXPECT_EQ(-1, col);
            EXPECT_EQ(-1, screen);
        }
    }
}

// One point is asked on each panel. On panel 2, (550, 350) lies in column 3, row 2 of three
// columns: 3 + 3 = 6. On panel 0 it is also column 3, row 2, but of four columns: 4 + 3 = 7. Panel
// 7 does not exist and misses, leaving the zeros set before the call.
TEST_F(hittestScreen, TheCurrentPanelsGridAndColumnsCount)
{
    // Panel 2 has 3 x 2 screens on a grid of its own.
    context.panelConfig[2] = PlainConfig(3, 2, 1);
    tagPanelGeometry& geo = view.m_wall.geometry[2];
    geo.nCols = 3;
    geo.rcWall = {0, 0, 600, 400};
    // SetUp built this panel's grid for four columns at another place; the new geometry takes
    // effect through a rebuild. The two rows are kept from SetUp.
    view.m_wall.RebuildGrid(2);
    struct Case {
        int panel;
        int found;
        int col;
        int screen;
    };
    const Case cases[] = {{2, 1, 3, 6}, {0, 1, 3, 7}, {7, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        context.nPanel = c.panel;
        int row = 0;
        int col = 0;
        int screen = 0;
        EXPECT_EQ(c.found, view.HitTestScreen(550, 350, row, col, screen));
        EXPECT_EQ(c.col, col);
        EXPECT_EQ(c.screen, screen);
    }
}

// The digits run through the three points on panel 0, then on panel 1. For "010100" the operator
// may act on screen 5 of panel 0 and screen 2 of panel 1. Walls count from 1 and panels from 0, so
// wall 1 opens panel 0, and like an Admin that operator is also allowed off the screens.
TEST_F(hittestRights, UserTypesByPanelsByPoints)
{
    struct Case {
        const char* what;
        int type;
        int wall;
        std::vector<std::vector<int>> screens;
        // One digit per panel 0, 1 and point: screen 2, screen 5, off the screens.
        const char* allowed;
    };
    const Case cases[] = {
        {"Admin", 0, 0, {}, "111111"},
        {"Users", 1, 0, {}, "000000"},
        {"Advanced User of wall 1", 2, 1, {}, "111000"},
        {"Advanced User of wall 2", 2, 2, {}, "000111"},
        {"Advanced User without a wall", 2, 0, {}, "000000"},
        {"System User with screen 5 of panel 0, 2 and 3 of panel 1", 3, 0, {{5}, {3, 2}}, "010100"},
        {"System User the rights store does not list", 3, 0, {}, "000000"},
        {"Debugger", 1949, 0, {}, "000000"},
    };
    const CPoint points[] = {Centre(2), Centre(5), {50, 30}};
    for (const Case& c : cases) {
        LogIn(c.type, c.wall, c.screens);
        std::string got;
        for (int panel = 0; panel < 2; ++panel) {
            // The panel changes without a new login or cache reset in between, so the answer has
            // to follow the panel shown at the time of the call.
            context.nPanel = panel;
            for (const CPoint& pt : points)
                got += view.CanOperateAt(pt.x, pt.y) ? '1' : '0';
        }
        EXPECT_EQ(c.allowed, got) << c.what;
    }
}

// A System User needs each screen under the window listed for the window's panel, and a window
// over no screen is refused.
TEST_F(hittestRights, WindowNeedsEveryScreenItCovers)
{
    struct Case {
        const char* what;
        int type;
        int wall;
        CRect rc;
        int allowed;
    };
    const CRect onScreen2 = Cell(2);
    const CRect overScreens2And3{350, 100, 650, 200};
    const CRect overScreens3And4{550, 100, 750, 200};
    const CRect overScreens2And6{350, 200, 450, 300};
    const CRect offTheWall{920, 10, 990, 40};
    // The window (300, 50, 500, 250) is exactly screen 2. Its right and bottom lines belong to the
    // neighbours, among them the unlisted screen 6, and must not count as covered. The empty
    // window at (400, 100) covers no pixel but is judged by the screen it lies on.
    const Case cases[] = {
        {"Admin anywhere", 0, 0, overScreens3And4, 1},
        {"Users nowhere", 1, 0, onScreen2, 0},
        {"Advanced User of wall 1 on panel 1", 2, 1, onScreen2, 0},
        {"Advanced User of wall 2 on panel 1", 2, 2, overScreens3And4, 1},
        {"System User on a listed screen", 3, 0, onScreen2, 1},
        {"System User over two listed screens", 3, 0, overScreens2And3, 1},
        {"System User over a listed and an unlisted screen", 3, 0, overScreens3And4, 0},
        {"System User over a screen listed on another panel only", 3, 0, overScreens2And6, 0},
        {"System User, window off the screens", 3, 0, offTheWall, 0},
        {"System User, window ending on a screen line", 3, 0, {300, 50, 500, 250}, 1},
        {"System User, empty window on a listed screen", 3, 0, {400, 100, 400, 100}, 1},
        {"Debugger", 1949, 0, onScreen2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everyone gets the same lists: screen 6 on panel 0, screens 2 and 3 on panel 1. Other
        // user types show that lists change nothing for them, and screen 6 that a list holds only
        // for its own panel.
        LogIn(c.type, c.wall, {{6}, {2, 3}});
        // The window's own panel decides, not the one shown.
        context.nPanel = 0;
        // This ends the life of the window the previous case referred to, so the reference is
        // taken afresh from AddWindow below.
        view.m_wall.windows[1].clear();
        const tagWallWindow& w = AddWindow(c.rc, 1);
        EXPECT_EQ(c.allowed, view.CanOperateOnWindow(w, 1));
    }
    LogIn(0);
    // Panels run from 0 to 3. Panel 4 is refused even to an Admin, who may act on any window
    // otherwise.
    EXPECT_EQ(0, view.CanOperateOnWindow(view.m_wall.windows[1].front(), 4));
}

// Having no screens of the panel is no failure: the call returns 1 with the full wall in pixels
// and the full grid in view coordinates. bUserAreaValid stays 0, so a return of 1 does not imply a
// cached area.
TEST_F(hittestArea, OperatorsWithoutScreensGetTheWholeWallUncached)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> screens;
    };
    const Case cases[] = {
        {"not in the rights store", {}},
        {"no screens of the panel", {{}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogIn(3, 0, c.screens);
        // Values neither result contains, so both rectangles must really be written.
        CRect wall{1, 1, 1, 1};
        CRect area{1, 1, 1, 1};
        EXPECT_EQ(1, view.GetUserScreenArea(wall, area));
        EXPECT_EQ((CRect{0, 0, 4 * 1920, 2 * 1080}), wall);
        EXPECT_EQ((CRect{100, 50, 900, 450}), area);
        EXPECT_EQ(0, view.bUserAreaValid);
    }
}

TEST_F(hittestArea, AreaSpansTheFirstAndLastListedScreens)
{
    struct Case {
        const char* what;
        std::vector<int> screens;
        int ok;
        CRect wall;
        CRect area;  // view coordinates
    };
    // When a screen is not on the grid the call returns 0 and the view area falls back to the
    // whole grid. The wall rectangle need not: for {2, 9} it is three rows high, since screen 9
    // would start a third row.
    const Case cases[] = {
        {"screens 2 and 7: lines 1..3 and 0..2", {2, 7}, 1, {1920, 0, 3 * 1920, 2 * 1080}, {300, 50, 700, 450}},
        {"screens between are not examined", {2, 8, 1, 7}, 1, {1920, 0, 3 * 1920, 2 * 1080}, {300, 50, 700, 450}},
        {"first screen right of the last", {4, 5}, 1, {0, 0, 4 * 1920, 2 * 1080}, {100, 50, 900, 450}},
        {"last screen above the first", {7, 2}, 1, {1920, 0, 3 * 1920, 2 * 1080}, {300, 50, 700, 450}},
        {"one screen", {6}, 1, {1920, 1080, 2 * 1920, 2 * 1080}, {300, 250, 500, 450}},
        {"last screen below the grid", {2, 9}, 0, {0, 0, 2 * 1920, 3 * 1080}, {100, 50, 900, 450}},
        {"screen number 0", {0, 2}, 0, {0, 0, 4 * 1920, 2 * 1080}, {100, 50, 900, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LogIn also resets the cached area; without that, a case would be answered with the area
        // found by the one before.
        LogIn(3, 0, {c.screens});
        CRect wall;
        CRect area;
        EXPECT_EQ(c.ok, view.GetUserScreenArea(wall, area));
        EXPECT_EQ(c.wall, wall);
        EXPECT_EQ(c.area, area);
        EXPECT_EQ(c.ok, view.bUserAreaValid);
    }
}

TEST_F(hittestArea, FoundAreaIsKeptUntilTheCacheIsReset)
{
    LogIn(3, 0, {{2, 7}});
    CRect wall;
    CRect area;
    ASSERT_EQ(1, view.GetUserScreenArea(wall, area));
    // Changed directly and not through LogIn, which would reset the cache. The next call must
    // still give the area of screens 2 and 7, so whoever changes an operator's screens has to
    // reset the cache.
    context.user.vecScreens[0] = {1};
    EXPECT_EQ(1, view.GetUserScreenArea(wall, area));
    EXPECT_EQ((CRect{300, 50, 700, 450}), area);
    view.ResetUserAreaCache();
    EXPECT_EQ(1, view.GetUserScreenArea(wall, area));
    EXPECT_EQ(Cell(1), area);
    EXPECT_EQ((CRect{0, 0, 1920, 1080}), wall);
}

// Runs against the real globals and the shared rights store in place of the test context, first
// through the context alone and then through a view built on it.
TEST_F(hittestFrameContext, LoginAndPanelModesComeFromTheProgram)
{
    SetFixedText(theApp.g_szLoginUserName, QStringLiteral("值班员"));
    theApp.g_nLoginUserType = 3;
    theApp.g_nLoginUserWall = 2;
    g_nPanelMode[2] = 1;
    // The store takes the name in its narrow form while the program holds it as UTF-16, so a name
    // outside ASCII checks that both sides convert alike. The entry lists screen 4 on panel 1.
    CUserRights::GetInstance().SetUserScreens(WideToAnsi(QStringLiteral("值班员")), 3, 1, {4});

    CFrameWallContext ctx;
    EXPECT_EQ(3, ctx.LoginUserType());
    EXPECT_EQ(2, ctx.LoginUserWall());
    EXPECT_EQ(1, ctx.PanelMode(2));
    // There are four panel modes, 0 to 3; an index past them reads as 0.
    EXPECT_EQ(0, ctx.PanelMode(4));
    EXPECT_EQ(1, ctx.CanControl(1, 4, 3));
    EXPECT_EQ(0, ctx.CanControl(1, 5, 3));
    EXPECT_EQ(0, ctx.CanControl(0, 4, 3));

    // A view over the program's context asks the same store with the panel shown.
    CMainFrame frame;
    frame.m_PanelConfig[1] = PlainConfig(4, 2, 1);
    SetMainWindow(&frame);
    CFrameWallView view;
    tagPanelGeometry& geo = view.m_wall.geometry[1];
    geo.nCols = 4;
    geo.nRows = 2;
    // Cells are 200 x 200 from the origin, so (700, 100) is on screen 4, which is listed, and
    // (700, 300) on screen 8, which is not.
    geo.rcWall = {0, 0, 800, 400};
    view.m_wall.RebuildGrid(1);
    g_nPanel = 1;
    EXPECT_EQ(1, view.CanOperateAt(700, 100));
    EXPECT_EQ(0, view.CanOperateAt(700, 300));
    SetFixedText(theApp.g_szLoginUserName, QStringLiteral("访客"));
    // The type is still 3 and nothing was reset; the new name alone, absent from the store, takes
    // the right away. The login name is therefore looked up at each call.
    EXPECT_EQ(0, view.CanOperateAt(700, 100));
}

}  // namespace
