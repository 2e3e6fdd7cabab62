// Pressing, dragging and releasing the left button on the wall, with a device that only records:
// which drags open a window, which presses the operator may make, and what quick-top raises.

#include "MouseFixture.h"
#include "SendDropFixture.h"
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "support/ContrlFake.h"

#include <QApplication>
#include <QImage>
#include <QRegion>

namespace walltest {
namespace {

class mouse : public MouseFixture {
protected:
    // The handle is opened after HT_Initialize, and TearDown goes the other way round, clearing
    // the global handle before HT_Uninitialize.
    void SetUp() override
    {
        MouseFixture::SetUp();
        UseDevice(&device);
        // A processor that takes every move: the gestures are the subject here, and a move the
        // processor does not take would put the window back.
        HT_Initialize();
        g_lDeviceHandle = m_processor.OpenHandle();
    }
    void TearDown() override
    {
        // Quick-top is a global, so a test that turns it on would otherwise change how presses act
        // in the tests after it.
        g_bQuickTop = 0;
        MouseFixture::TearDown();
        g_lDeviceHandle = 0;
        HT_Uninitialize();
    }

    // Counts only the "open" calls, so other calls the device records do not disturb the result.
    int Opens() const { return static_cast<int>(std::count(device.calls.begin(), device.calls.end(), "open")); }

    RecordingDevice device;
    testsupport::ContrlFake m_processor;
};

TEST_F(mouse, OnlyABandDrawnDownAndRightOnTheWallOpensAWindow)
{
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        int opened;
    };
    // The wall spans 40 to 1240 across and 175 to 625 down. The short band measures 20 x 15 and
    // the narrow one 10 x 200, so one long side is not enough. The last two go past the wall, to
    // 1260 across and 700 down.
    const Case cases[] = {
        {"down and right", {200, 200}, {400, 350}, 1},
        {"backwards", {400, 350}, {200, 200}, 0},
        {"up and right", {200, 350}, {400, 200}, 0},
        {"too short", {200, 200}, {220, 215}, 0},
        {"too narrow", {200, 200}, {210, 400}, 0},
        {"ending right of the wall", {1000, 300}, {1260, 400}, 0},
        {"ending below the wall", {200, 500}, {400, 700}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        device.calls.clear();
        Drag(c.from, c.to, {{(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2}});
        EXPECT_EQ(Opens(), c.opened);
        ASSERT_EQ(static_cast<int>(Windows().size()), c.opened);
        if (c.opened) {
            EXPECT_EQ(Windows()[0].nSource, kInput);
            // The window takes the band's two corners as they are; it is not widened to whole
            // screens.
            EXPECT_EQ(Windows()[0].rcWindow, (CRect{c.from.x, c.from.y, c.to.x, c.to.y}));
        }
        // The gesture's state must be cleared whether or not a window was opened, or the next
        // press would start from a half-finished drag. The refresh flag must likewise be back at
        // 1.
        EXPECT_EQ(view.bMouseDown, 0);
        EXPECT_EQ(view.bRubberBand, 0);
        EXPECT_EQ(g_bWindowRefreshAllowed.load(), 1);
    }
}

TEST_F(mouse, NoSelectionOrANeverPlacedSourceOpensNothing)
{
    commands.nSelectedChannel = -1;
    Drag({200, 200}, {400, 350});
    commands.nSelectedChannel = kInput;
    // The first record is input 2, the selected one, so this drag differs from a successful one by
    // the card type alone.
    commands.sources[0][0].nCardType = 13;
    Drag({200, 200}, {400, 350});
    EXPECT_EQ(Opens(), 0);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(mouse, AReleaseOutsideTheWallWithoutAGrabSendsNothing)
{
    // The first drag stays left of and above the wall from start to end; the second starts on it
    // and ends beyond its right and bottom edges.
    Drag({20, 100}, {30, 120});
    Drag({200, 200}, {1270, 700});
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(Windows().empty());
}

TEST_F(mouse, APressTheOperatorMayNotMakeIsIgnoredSaveAtTheEdgesOfASystemUsersArea)
{
    // Screen 1 lies at (40, 175, 440, 400).
    struct Case {
        const char* name;
        int type;
        std::vector<int> screens;
        CPoint at;
        int tracked;
    };
    // Screen 1 ends at x 440. A press at 444 is 4 pixels out and is accepted; 446 is 6 pixels out
    // and is ignored. Type 1 is refused even with screen 1 in its list, so the list helps only
    // type 3 here.
    const Case cases[] = {
        {"admin anywhere", 0, {}, {900, 500}, 1},
        {"system user on the own screen", 3, {1}, {200, 300}, 1},
        {"system user within 5 pixels of the area", 3, {1}, {444, 300}, 1},
        {"system user beyond the tolerance", 3, {1}, {446, 300}, 0},
        {"system user without screens", 3, {}, {200, 300}, 0},
        {"user", 1, {}, {200, 300}, 0},
        {"user with a rights entry", 1, {1}, {200, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.type, c.screens);
        // Cleared by hand so that an ignored press shows as both values staying 0; what an earlier
        // case left behind could pass for a result.
        view.bMouseDown = 0;
        view.nHitZone = 0;
        view.OnLButtonDown(0, c.at);
        EXPECT_EQ(view.bMouseDown, c.tracked);
        // Zone 11 is what a press on the bare wall gives, as there are no windows in this test.
        EXPECT_EQ(view.nHitZone, c.tracked ? 11 : 0);
        view.OnLButtonUp(0, c.at);
    }
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(mouse, QuickTopRaisesOnlyWindowsTheOperatorMayOperate)
{
    g_bQuickTop = 1;
    struct Case {
        const char* name;
        int type;
        std::vector<int> screens;
        int raised;
    };
    // The lower window covers screens 1, 2, 4 and 5; the press lands on its part of screen 1.
    const Case cases[] = {
        {"admin", 0, {}, 1},
        {"system user of screen 1 only", 3, {1}, 0},
        {"system user of its screens", 3, {1, 2, 4, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        // The list runs from bottom to top, so the second window lies above the first. It starts
        // at (300, 300), which leaves the press at (150, 250) to the lower window alone.
        PutWindow({100, 200, 500, 500});
        PutWindow({300, 300, 700, 600}, 1);
        LogIn(c.type, c.screens);
        Click({150, 250});
        // nPos was given when the window was put in and is used here to tell the two apart: 0 at
        // the end of the list means the lower window was raised, 1 that the order stayed.
        EXPECT_EQ(Windows().back().nPos, c.raised ? 0 : 1);
        // The press selects the window under it either way.
        EXPECT_EQ(Windows()[c.raised ? 1 : 0].bSelected, 1);
    }
}

TEST_F(mouse, ABodyDragMovesTheWindowOnlyWhileTheButtonIsTracked)
{
    PutWindow({200, 200, 400, 350}, 1);
    // The bottom edge catches the line at y 399 on the way and lets go 3 pixels below it when
    // the pointer jumps on.
    Drag({300, 300}, {420, 380}, {{330, 320}, {380, 350}});
    // Across, the window takes the pointer's full 120 pixels, from 200 to 320. Down, it moves 52
    // of the 80, since the line held it for part of the way; its size stays 200 x 150.
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{320, 252, 520, 402}));

    // Moves after the release, whatever buttons the event reports, change nothing.
    QTest::mouseMove(view.viewport(), {500, 500});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{320, 252, 520, 402}));
}

TEST_F(mouse, AHandleFollowsThePointerButNeverOutOfTheWall)
{
    struct Case {
        const char* name;
        CPoint from;
        std::vector<CPoint> via;
        CRect result;
    };
    // Only the edges belonging to the handle move: the left edge ignores the pointer's 20 pixels
    // down. In the case past the left edge, x stops at 40 while y still follows to 250, so each
    // direction is limited on its own.
    const Case cases[] = {
        {"bottom-right corner", {400, 350}, {{500, 450}}, {200, 200, 500, 450}},
        {"top-left corner", {200, 200}, {{150, 190}}, {150, 190, 400, 350}},
        {"left edge", {200, 280}, {{100, 300}}, {100, 200, 400, 350}},
        // The last placement line lies 2 pixels above the wall's bottom edge here.
        {"bottom edge below the wall stops on the wall's last line", {300, 350}, {{300, 600}, {300, 700}},
         {200, 200, 400, 623}},
        {"top-left corner past the wall's left edge goes on following the pointer down", {200, 200},
         {{-50, 190}, {-50, 250}}, {40, 250, 400, 350}},
        // The edge does not hold on the wall's edge: one step back takes it to the pointer.
        {"right edge past the wall and back in one step", {400, 280}, {{1400, 280}, {700, 300}}, {200, 200, 700, 350}},
        {"top edge above the wall and back onto the wall's top line", {300, 200}, {{300, 100}, {300, 180}},
         {200, 175, 400, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        PutWindow({200, 200, 400, 350}, 1);
        // The last point is where the button goes up, reached in one step.
        Drag(c.from, c.via.back(), {c.via.begin(), c.via.end() - 1});
        EXPECT_EQ(Windows()[0].rcWindow, c.result);
    }
}

TEST_F(mouse, AWindowCarriedPastTheWallStaysOnItsEdgeFollowingThePointerAlongIt)
{
    struct Case {
        const char* name;
        CRect window;
        CPoint grab;
        std::vector<CPoint> via;  // the last point is where the button goes up
        CRect result;
    };
    // The window keeps its size and its distance from the pointer. In the first case the grab is
    // 100 pixels right of and 75 below its corner, so the pointer at (150, 100) asks for (50, 25),
    // and the top is held at 175. In the second the left edge would reach 2200 and stops at 1240 -
    // 200 = 1040.
    const Case cases[] = {
        {"up past the top edge, then left along it", {200, 200, 400, 350}, {300, 275}, {{300, 100}, {150, 100}},
         {50, 175, 250, 325}},
        {"right in one step of 2,000 pixels", {200, 200, 400, 350}, {300, 275}, {{2300, 275}}, {1040, 200, 1240, 350}},
        {"past the left edge, down along it, and back onto the wall", {200, 200, 400, 350}, {300, 275},
         {{-100, 300}, {-90, 250}, {-110, 320}, {250, 300}}, {150, 225, 350, 375}},
        // The window does not hold on the wall's edge: one step back takes it to the pointer.
        {"past the right edge and back in one step", {200, 200, 390, 350}, {300, 275}, {{2300, 275}, {700, 275}},
         {600, 200, 790, 350}},
        {"past the bottom edge and back in one step", {200, 200, 400, 340}, {300, 270}, {{300, 900}, {300, 300}},
         {200, 230, 400, 370}},
        {"already touching the wall's bottom-left corner, pushed further", {40, 399, 240, 623}, {140, 500},
         {{100, 650}, {60, 700}}, {40, 399, 240, 623}},
        {"as large as the wall", {40, 175, 1240, 625}, {640, 400}, {{600, 300}, {500, 100}}, {40, 175, 1240, 625}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        PutWindow(c.window);
        // The last point is passed both in the path and as the end, so the pointer is already
        // there when the button goes up and the release adds no movement.
        Drag(c.grab, c.via.back(), c.via);
        EXPECT_EQ(Windows()[0].rcWindow, c.result);
        EXPECT_EQ(view.bMouseDown, 0);
    }
}

TEST_F(mouse, ALockedWindowStartsABandAndItsHandlesMoveNothing)
{
    tagWallWindow& w = PutWindow({200, 200, 400, 350}, 1);
    w.bLocked = 1;
    view.OnLButtonDown(0, {300, 300});
    // The same zone as on bare wall: the locked window is passed over and the press begins a
    // rubber band instead of grabbing it.
    EXPECT_EQ(view.nHitZone, 11);
    EXPECT_EQ(view.bRubberBand, 1);
    view.OnLButtonUp(0, {300, 300});
    // Starts on the bottom-right corner, where a handle would resize an unlocked window to (500,
    // 450).
    Drag({400, 350}, {500, 450});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{200, 200, 400, 350}));
}

TEST_F(mouse, TheCloseButtonActsOnlyWhenPressedAndReleasedOnIt)
{
    PutWindow({200, 200, 400, 350}, 1);
    // Pressed on the body, released on the button: the window stays.
    Drag({300, 300}, {393, 207});
    ASSERT_EQ(Windows().size(), 1u);
    // The press on the body must not arm the button, and passing over it or letting go there must
    // not leave it looking pressed.
    EXPECT_EQ(Windows()[0].nBtnCloseState, 0);
}

TEST_F(mouse, ADragStepRepaintsWhatAFullPassWouldShow)
{
    CWallPaintContext paint;
    view.SetPaintContext(&paint);
    view.m_bInitialised = 1;
    // Four columns 290 pixels apart and three rows 140 apart, each window 240 x 130. The gaps are
    // small, so the moved window soon covers its neighbours, and the differing fills make leftover
    // pixels show up.
    for (int i = 0; i < 12; ++i) {
        tagWallWindow& w = PutWindow({60 + (i % 4) * 290, 190 + (i / 4) * 140, 300 + (i % 4) * 290, 320 + (i / 4) * 140});
        w.clrFill = 0x00406080u + static_cast<unsigned>(i) * 0x101010u;
    }
    // Taken once all twelve windows are in, since a later push_back could leave the reference
    // dangling. Index 5 is the second column of the second row, with neighbours on every side.
    tagWallWindow& grabbed = Windows()[5];
    grabbed.bSelected = 1;
    const CRect start = grabbed.rcWindow;
    const QRegion all(view.viewport()->rect());
    // Fills the back buffer completely first, because the drag steps repaint only parts of it and
    // rely on the rest being right.
    view.PaintWall(all);
    QApplication::processEvents();

    QWidget* vp = view.viewport();
    const QPoint grab{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, grab);
    for (const QPoint step : {QPoint(20, 10), QPoint(60, 30), QPoint(90, 70)}) {
        QTest::mouseMove(vp, grab + step);
        // Lets each step paint by itself. Without it Qt could merge the pending updates into one
        // larger region and hide a step that repaints too little.
        QApplication::processEvents();
    }
    // Had the window not moved, the comparison below would hold without proving anything.
    ASSERT_NE(Windows()[5].rcWindow, start);
    // A deep copy, so the full pass that follows cannot change the picture it is compared with.
    const QImage afterSteps = view.BackBuffer().copy();
    view.PaintWall(all);
    EXPECT_TRUE(afterSteps == view.BackBuffer());
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, grab + QPoint(90, 70));
    // The paint context lives in this test while the view belongs to the fixture and outlives it,
    // so the view has to let go of it here.
    view.SetPaintContext(nullptr);
}

TEST_F(mouse, APressInAMonitorBankHighlightsOneMonitorOfBothBanksAndAMoveHovers)
{
    for (tagPanelConfig& cfg : context.panelConfig) {
        cfg.bBank1 = 1;
        cfg.bBank2 = 1;
    }
    tagMonitorBank& left = view.m_wall.bank1[0];
    left.rcBank = {0, 175, 40, 400};
    left.monitors = {NumberedMonitor(1, "L.1-1", {0, 175, 40, 280}), NumberedMonitor(2, "L.2-1", {0, 280, 40, 400})};
    tagMonitorBank& right = view.m_wall.bank2[0];
    right.rcBank = {1240, 175, 1280, 400};
    right.monitors = {NumberedMonitor(3, "R.1-1", {1240, 175, 1280, 400})};
    // One monitor is lit in each bank beforehand, so the click has to put out a light in its own
    // bank and one in the other.
    right.monitors[0].bHighlight = 1;
    left.monitors[0].bHighlight = 1;

    Click({20, 300});
    EXPECT_EQ(left.monitors[0].bHighlight, 0);
    EXPECT_EQ(left.monitors[1].bHighlight, 1);
    EXPECT_EQ(right.monitors[0].bHighlight, 0);

    QTest::mouseMove(view.viewport(), {20, 200});
    EXPECT_EQ(left.monitors[0].bHover, 1);
    EXPECT_EQ(left.monitors[1].bHover, 0);
    // Moving straight to the other bank must also end the hover in the bank just left.
    QTest::mouseMove(view.viewport(), {1260, 200});
    EXPECT_EQ(left.monitors[0].bHover, 0);
    EXPECT_EQ(right.monitors[0].bHover, 1);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(mouse, ADisplayPanelDragSelectsScreensAndKeepsItsEndInsideTheWall)
{
    context.panelMode[0] = 1;
    auto& screens = view.m_layout.displayScreens[0];
    // Lays out the top row only, three screens of 400 x 225 starting at x 40, the same places as
    // on the wall.
    for (int c = 0; c < 3; ++c) {
        tagDisplayScreen s;
        s.nRow = 1;
        s.nCol = c + 1;
        s.rcScreen = {40 + c * 400, 175, 440 + c * 400, 400};
        screens.push_back(s);
    }
    // Steps through the list with std::next, which does not need a container that can be indexed.
    const auto screen = [&screens](int i) -> tagDisplayScreen& { return *std::next(screens.begin(), i); };
    QWidget* vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {100, 200});
    EXPECT_EQ(screen(0).bSelected, 1);
    // The drag now spans from the first screen into the second, which ends at x 840, so the third
    // is not reached yet.
    QTest::mouseMove(vp, {600, 300});
    EXPECT_EQ(view.ptDragEnd, (CPoint{600, 300}));
    EXPECT_EQ(screen(1).bSelected2, 1);
    EXPECT_EQ(screen(2).bSelected2, 0);
    // Out past the wall's right and bottom edges: the end stays 2 pixels inside.
    QTest::mouseMove(vp, {1270, 700});
    EXPECT_EQ(view.ptDragEnd, (CPoint{1238, 623}));
    // The held end lies below the top row, yet the third screen is selected: what counts is the
    // area drawn from the press, not the screen under the pointer.
    EXPECT_EQ(screen(2).bSelected2, 1);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {900, 300});
    EXPECT_EQ(view.bMouseDown, 0);
    // The pressed screen carries bSelected and those reached by the drag bSelected2, so a sum of 3
    // means that all three are still marked after the release.
    EXPECT_EQ(screen(0).bSelected + screen(1).bSelected2 + screen(2).bSelected2, 3);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(mouse, ASystemUsersWindowReleasedOffTheScreensIsStillFinished)
{
    LogIn(3, {1});
    PutWindow({200, 200, 400, 350}, 1);
    // Carried up and left, released above the wall: the window stops on the wall's top edge,
    // still on screen 1 only, the operator's.
    Drag({300, 300}, {250, 170}, {{250, 250}});
    // The grab is 100 pixels right of and below the corner, so the release at (250, 170) asks for
    // (150, 70), and the top is held at 175.
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{150, 175, 350, 325}));
    // The release point is above the wall, at y 170, but the grab must still be ended there.
    EXPECT_EQ(view.bWindowGrabbed, 0);
    EXPECT_NE(Windows()[0].rcWall, CRect{});  // worked out for the send
}

using mouse_grid = MouseFixture;

TEST_F(mouse_grid, APressOnACrosspointCellRoutesItsRowToItsColumnButNotOnTheLabels)
{
    context.nProcessorType = 3;
    auto& grid = view.m_outputChannels;
    // Marks every 60 pixels; the first row and column (centre 80) are the labels.
    for (int i = 0; i < 4; ++i) {
        tagChannelLine row;
        row.nId = i + 1;
        row.x1 = 0;
        row.x2 = 400;
        // The centres are 80, 140, 200 and 260. Ids count from 1, so the mark at 80 has id 1 and
        // the one at 200 has id 3; the same holds for the columns below.
        row.y1 = row.y2 = static_cast<float>(80 + 60 * i);
        grid.inputRows.push_back(row);
        tagChannelLine col;
        col.nId = i + 1;
        col.y1 = 0;
        col.y2 = 400;
        col.x1 = col.x2 = static_cast<float>(80 + 60 * i);
        grid.outputColumns.push_back(col);
    }
    struct Case {
        const char* name;
        CPoint at;
        int output;  // 0: no crosspoint changes
        int input;
    };
    // Cells reach 19 pixels from a mark's centre.
    const Case cases[] = {
        {"cell of row 3, column 2", {140, 200}, 2, 3},
        {"edge of the cell", {159, 219}, 2, 3},
        {"between cells", {170, 200}, 0, 0},
        {"label row", {200, 80}, 0, 0},
        {"label column", {80, 200}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts each crosspoint back to its default, so a route from the case before is not
        // mistaken for this one's.
        for (tagCrosspoint& x : grid.crosspoints)
            x = {};
        Click(c.at);
        for (int o = 1; o <= 4; ++o) {
            // Outputs count from 1 and the entries from 0, so output 2 is found at index 1.
            const tagCrosspoint& x = grid.crosspoints[o - 1];
            if (o == c.output) {
                EXPECT_EQ(x.nInput, c.input);
                EXPECT_EQ(x.nOutput, o);
                EXPECT_EQ(x.nState, 0);
            } else {
                // State 2 marks an entry no press has routed, while a routed one reads 0; checking
                // the other outputs as well shows that one press changes a single crosspoint.
                EXPECT_EQ(x.nState, 2) << "output " << o;
            }
        }
    }
}

}  // namespace
}  // namespace walltest
