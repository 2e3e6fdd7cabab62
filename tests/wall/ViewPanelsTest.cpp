// The operations the main frame calls on the wall view: the first layout, panel selection,
// default zoom and refresh; the operator areas and the screen finders.
#include "ViewFixture.h"

#include <QCoreApplication>

using namespace walltest;

namespace {

using viewPanels = ViewFixture;

// Starts each test with panel 0 laid out, since the finders and the areas work on its grid lines.
// OnScreen gives rectangles in wall pixels and Cell gives them in view pixels, so a test places
// windows with the first and checks results with the second.
class viewFinders : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        view.BuildGroupGeometry(0, 1);
    }

    // Screen s (from 1) of the 3 x 2 wall in wall pixels, as a window exactly on it has it.
    static CRect OnScreen(int s, int unitWidth = 1920)
    {
        // Screens are numbered row by row: screen 5 gives c = 1 and r = 1, hence {1920, 1080,
        // 3839, 2159}. Right and bottom are the last pixels inside the screen.
        const int c = (s - 1) % 3;
        const int r = (s - 1) / 3;
        return {unitWidth * c, 1080 * r, unitWidth * (c + 1) - 1, 1080 * (r + 1) - 1};
    }

    CRect Cell(int s) const
    {
        const auto& grid = view.m_wall.geometry[0].gridScreens;
        const int c = (s - 1) % 3;
        const int r = (s - 1) / 3;
        return {grid.vecVert[c].x1, grid.vecHorz[r].y1, grid.vecVert[c + 1].x1, grid.vecHorz[r + 1].y1};
    }

    // Replaces the windows of panel 0, so cases in a loop do not add up. Positions count from 0 in
    // list order.
    void AddWindows(const std::vector<CRect>& rects)
    {
        view.m_wall.windows[0].clear();
        int nPos = 0;
        for (const CRect& rc : rects) {
            tagWallWindow w;
            w.nPos = nPos++;
            w.rcWall = rc;
            view.m_wall.windows[0].push_back(w);
        }
    }
};

using viewAreas = viewFinders;

TEST_F(viewPanels, FirstLayoutCoversEveryPanelAndLeavesTheCurrentOneInView)
{
    // Panels of different shapes get different walls, so the scroll size checked below tells which
    // panel was handled last. The current panel is 2 rather than 3, so plain index order would not
    // pass.
    context.panelConfig[1] = PlainConfig(1, 2);
    context.panelConfig[2] = PlainConfig(2, 2);
    context.nPanel = 2;
    EXPECT_EQ(0, view.m_bInitialised);

    view.OnInitialUpdate();

    for (int panel = 0; panel < 4; ++panel) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(ExpectedWall(panel), Wall(panel));
        EXPECT_FALSE(view.m_layout.zoomPlain[panel].steps.empty());
    }
    // The current panel was laid out last and then centred: the scroll size is its own.
    EXPECT_EQ((CSize{Wall(2).right, Wall(2).bottom}), view.GetTotalSize());
    EXPECT_EQ(1, view.m_bInitialised);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(0, view.m_outputChannels.crosspoints[k].nState) << k;
    // Of the first six crosspoints just the last starts in state 2, with input 6, one more than
    // its index.
    EXPECT_EQ(2, view.m_outputChannels.crosspoints[5].nState);
    EXPECT_EQ(6, view.m_outputChannels.crosspoints[5].nInput);
    EXPECT_TRUE(view.m_dlgCameraSceneLoop.IsCreated());
    EXPECT_TRUE(view.m_dlgSchemeLoop.IsCreated());
    EXPECT_EQ(&view, view.m_dlgSchemeLoop.parentWidget());
    // Pending events are handled first, so that a dialog about to appear would be visible by the
    // time of the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.m_dlgCameraSceneLoop.isVisible());
    EXPECT_FALSE(view.m_dlgSchemeLoop.isVisible());
}

// Type 3 gets no panel wall from the first layout, so there is nothing to centre and the view
// stays at (0, 0).
TEST_F(viewPanels, OutputChannelProcessorStartsAtTheOrigin)
{
    context.nProcessorType = 3;
    view.OnInitialUpdate();
    // No routing grid yet: the scroll size is the margin alone.
    EXPECT_EQ((CSize{100, 100}), view.GetTotalSize());
    EXPECT_EQ((CPoint{0, 0}), view.GetScrollPosition());

    // A refresh lays out no wall for it.
    view.m_wall.geometry[1].rcWall = {1, 2, 3, 4};
    view.RefreshPanel(1);
    EXPECT_EQ((CRect{1, 2, 3, 4}), Wall(1));
}

TEST_F(viewPanels, SelectingTheCurrentPanelNeedsForce)
{
    view.OnInitialUpdate();
    const CRect sentinel{1, 2, 3, 4};
    // A rectangle no layout would give: if it is still there after SelectPanel, no layout ran. The
    // mouse state below is set for the same purpose, as a real selection resets it.
    view.m_wall.geometry[0].rcWall = sentinel;
    view.bMouseDown = 1;
    view.bNoWindowGrabbed = 1;
    view.nHitZone = 9;

    view.SelectPanel(0, 0);
    EXPECT_EQ(sentinel, Wall(0));
    EXPECT_EQ(1, view.bMouseDown);
    EXPECT_EQ(1, view.bNoWindowGrabbed);
    EXPECT_EQ(9, view.nHitZone);

    // The second argument forces the selection, so the panel is laid out again and the grab state
    // cleared although the panel number stays the same.
    view.SelectPanel(0, 1);
    EXPECT_EQ(ExpectedWall(0), Wall(0));
    EXPECT_EQ(0, view.bMouseDown);
    EXPECT_EQ(0, view.bNoWindowGrabbed);
    EXPECT_EQ(0, view.nHitZone);
}

TEST_F(viewPanels, OnlyProcessorsThatOpenWindowsSelectPanels)
{
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        const bool selects = type == 0 || type == 2 || type == 4 || type == 5;
        context.nProcessorType = type;
        context.nPanel = 0;
        // The context and the wall model each hold a current panel. Both go back to 0, and wall 3
        // is emptied, so that the result of one type cannot pass for that of the next.
        view.m_wall.nCurPanel = 0;
        view.m_wall.geometry[3].rcWall = {};
        view.SelectPanel(3, 0);
        EXPECT_EQ(selects ? 3 : 0, context.nPanel);
        EXPECT_EQ(selects ? 3 : 0, view.m_wall.nCurPanel);
        EXPECT_EQ((selects ? ExpectedWall(3) : CRect{}), Wall(3));
    }
    // A panel the wall does not have is refused.
    context.nProcessorType = 4;
    // Both calls force the selection, so the refusal comes from the range 0 to 3 and not from an
    // unchanged panel. The loop ended with type 6, which left the current panel at 0.
    view.SelectPanel(4, 1);
    view.SelectPanel(-1, 1);
    EXPECT_EQ(0, context.nPanel);
}

TEST_F(viewPanels, DefaultZoomOfTheMixedMatrixShowsPanelZero)
{
    struct Case {
        int type;
        int current;
    };
    // Type 5 makes panel 0 current in the context, type 4 the panel asked for. Starting from panel
    // 1 makes either result a visible change, while the wall model goes to panel 2 in both cases.
    const Case cases[] = {{5, 0}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        context.nProcessorType = c.type;
        context.nPanel = 1;
        // This wall is 600 x 400, and a margin of 100 in each direction gives the 700 x 500
        // expected below.
        view.m_wall.geometry[2].rcWall = {10, 20, 610, 420};
        // Ratios away from the middle show that the default zoom sets both back to 0.5.
        view.m_layout.fScrollRatioH = 0.2f;
        view.m_layout.fScrollRatioV = 0.3f;
        view.SetPanelDefaultZoom(2);
        EXPECT_EQ(c.current, context.nPanel);
        EXPECT_EQ(2, view.m_wall.nCurPanel);
        EXPECT_FLOAT_EQ(0.5f, view.m_layout.fScrollRatioH);
        EXPECT_FLOAT_EQ(0.5f, view.m_layout.fScrollRatioV);
        // The size is panel 2's wall with a margin, whichever panel became current.
        EXPECT_EQ((CSize{700, 500}), view.GetTotalSize());
    }
}

TEST_F(viewFinders, EmptiestScreenCountsOnlyWindowsFittedToOneScreen)
{
    struct Case {
        const char* what;
        std::vector<CRect> windows;
        int screen;
    };
    const std::vector<CRect> others = {OnScreen(2), OnScreen(3), OnScreen(4), OnScreen(5), OnScreen(6)};
    // Puts the given windows in front of one window on each of screens 2 to 6, so the result
    // depends on how many of the given ones count for screen 1. With two counted there, screen 2
    // is the first with the fewest; with none, screen 1 wins.
    auto with = [&others](std::vector<CRect> first) {
        first.insert(first.end(), others.begin(), others.end());
        return first;
    };
    const Case cases[] = {
        {"one window on every screen", with({OnScreen(1)}), 1},
        {"screen 5 free", {OnScreen(1), OnScreen(2), OnScreen(3), OnScreen(4), OnScreen(6)}, 5},
        {"two on the first screen", with({OnScreen(1), OnScreen(1)}), 2},
        {"a window over two screens counts for none", with({{0, 0, 3839, 1079}}), 1},
        {"part of a screen counts for none", with({{0, 0, 959, 1079}}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddWindows(c.windows);
        CRect rect;
        EXPECT_EQ(1, view.FindEmptiestScreen(rect, 0));
        EXPECT_EQ(Cell(c.screen), rect);
    }
}

TEST_F(viewFinders, OverlappingScreensAreCountedAtTheirVisibleWidth)
{
    // Two overlaps of 60 pixels over three columns leave (3 x 1920 - 2 x 60) / 3 = 1880 pixels for
    // each screen. The window of screen 1 keeps the full 1920, so that screen counts as empty.
    context.panelConfig[0].nGapH = -60;
    // Each screen shows 1880 pixels of the wall; a window of a whole output counts for none.
    AddWindows({OnScreen(1), OnScreen(2, 1880), OnScreen(3, 1880), OnScreen(4, 1880), OnScreen(5, 1880),
                OnScreen(6, 1880)});
    CRect rect;
    EXPECT_EQ(1, view.FindEmptiestScreen(rect, 0));
    EXPECT_EQ(Cell(1), rect);
}

TEST_F(viewFinders, OperatorsScreensInTheirListsOrder)
{
    struct Case {
        const char* what;
        bool found;
        std::vector<int> screens;
        std::vector<CRect> windows;
        int screen;  // 0: none
    };
    // For the list 5, 2, 4 the first two screens hold one window each and screen 4 holds none, so
    // 4 wins although it is listed last. Screens outside the list are not offered, even when
    // empty.
    const Case cases[] = {
        {"operator without rights", false, {1, 2}, {}, 0},
        {"no screen of this wall", true, {}, {}, 0},
        {"fewest windows", true, {5, 2, 4}, {OnScreen(5), OnScreen(2)}, 4},
        {"a tie goes to the first listed", true, {6, 3}, {}, 6},
        {"a number the wall does not have", true, {9}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.bUserFound = c.found;
        context.user.vecScreens[0] = c.screens;
        AddWindows(c.windows);
        // The odd start value shows that the rectangle is left alone when no screen is found.
        CRect rect{7, 7, 7, 7};
        EXPECT_EQ(c.screen ? 1 : 0, view.FindEmptiestUserScreen(rect, 0));
        EXPECT_EQ((c.screen ? Cell(c.screen) : CRect{7, 7, 7, 7}), rect);
    }
}

TEST_F(viewFinders, CellInRectIsTheFirstWhoseCentreLiesOnTheWall)
{
    CRect rect;
    EXPECT_EQ(1, view.FindCellInRect(rect, 0));
    EXPECT_EQ(Cell(1), rect);

    // A wall starting right of the first column's centres.
    view.m_wall.geometry[0].rcWall.left = (Cell(1).left + Cell(1).right) / 2 + 1;
    EXPECT_EQ(1, view.FindCellInRect(rect, 0));
    EXPECT_EQ(Cell(2), rect);

    CRect untouched{7, 7, 7, 7};
    // SetUp lays out panel 0 alone, so panel 3 has no cell to offer and the rectangle keeps its
    // value.
    EXPECT_EQ(0, view.FindCellInRect(untouched, 3));
    EXPECT_EQ((CRect{7, 7, 7, 7}), untouched);
}

TEST_F(viewAreas, AreasSpanTheScreenGridLinesTheyName)
{
    tagUserRegion first;
    first.nRowFrom = 0;
    first.nRowTo = 1;
    first.nColFrom = 1;
    first.nColTo = 3;
    first.nColor = 0x0000FF;
    first.strUserName = "Operator";
    tagUserRegion damaged;
    damaged.nRowFrom = 1;
    damaged.nRowTo = 9;
    damaged.nColFrom = 0;
    damaged.nColTo = 1;
    context.userAreas = {first, damaged};
    // Five old entries must give way to the two loaded ones instead of staying in front of them or
    // behind them.
    view.m_wall.geometry[0].areas.resize(5);

    view.LoadUserAreas();

    const auto& areas = view.m_wall.geometry[0].areas;
    ASSERT_EQ(2u, areas.size());
    EXPECT_EQ(1, areas[0].nId);
    EXPECT_EQ((CRect{Cell(2).left, Cell(2).top, Cell(3).right, Cell(3).bottom}), areas[0].rc);
    EXPECT_EQ(0x0000FFu, areas[0].clr);
    EXPECT_EQ("Operator", areas[0].strUser);
    // A line the grid does not have leaves that side at 0.
    EXPECT_EQ(2, areas[1].nId);
    EXPECT_EQ((CRect{Cell(4).left, Cell(4).top, Cell(4).right, 0}), areas[1].rc);
}

}  // namespace
