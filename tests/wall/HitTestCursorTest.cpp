// The cursor the wall view shows while the pointer hovers without a button: window corners and
// edges, the caption buttons, the operator's area, panel modes, and the simulated matrix's drag.
#include "HitTestFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>

using namespace walltest;

namespace {

// A selected window in the middle of panel 0, over screens 2, 3, 6 and 7.
constexpr CRect kWindow{300, 150, 700, 350};

// Expected cursors are compared against a seed the caller picks, so leaving the cursor alone and
// choosing a new one are told apart. Nearly all tests seed kCursorMove; the drag test, where
// kCursorMove is a real answer, seeds kCursorSizeWE.
class hittestCursor : public HitTestFixture {
protected:
    // The cursor after hovering at `pt`, starting from a cursor no rule chooses there.
    WallCursor HoverFrom(WallCursor before, const CPoint& pt, int* result = nullptr)
    {
        // Where a case expects the seed itself, such as kCursorMove just outside the operator's
        // area, it states that hovering leaves the cursor unchanged.
        view.SetWallCursor(before);
        const int r = view.OnSetCursor(pt);
        if (result)
            *result = r;
        return view.CurrentCursor();
    }
};

// Corners leave their number, 5 to 8, in nHitZone, while plain edges change the cursor and leave
// 0. Processor type 2 shows NESW at two corners but no NWSE at the others, and leaves 0 at every
// point here.
TEST_F(hittestCursor, CornersAndEdgesOfASelectedWindow)
{
    struct Case {
        const char* what;
        CPoint pt;
        WallCursor editing;  // processor types 0 and 4
        int zone;            // nHitZone they leave
        WallCursor simMatrix;  // processor type 2
    };
    // The window spans x 300 to 700 and y 150 to 350. A corner reaches 9 pixels out: 300 - 9 = 291
    // still counts, 290 does not. On the top edge the caption buttons win for the editing types,
    // so x = 650 gives the arrow while 644 gives the edge cursor; type 2 shows the edge at both.
    const Case cases[] = {
        {"9 left of the top-left corner", {291, 150}, kCursorSizeNWSE, 5, kCursorArrow},
        {"10 left of the top-left corner", {290, 150}, kCursorArrow, 0, kCursorArrow},
        {"7 below the bottom-left corner", {300, 357}, kCursorSizeNESW, 6, kCursorSizeNESW},
        {"7 right of the top-right corner", {707, 150}, kCursorSizeNESW, 7, kCursorSizeNESW},
        {"5 right and 5 below the bottom-right corner", {705, 355}, kCursorSizeNWSE, 8, kCursorArrow},
        {"just above the top edge", {500, 147}, kCursorSizeNS, 0, kCursorSizeNS},
        {"top edge under the caption buttons", {650, 150}, kCursorArrow, 0, kCursorSizeNS},
        {"top edge just left of the caption buttons", {644, 150}, kCursorSizeNS, 0, kCursorSizeNS},
        {"bottom edge", {500, 353}, kCursorSizeNS, 0, kCursorSizeNS},
        {"left edge", {297, 250}, kCursorSizeWE, 0, kCursorSizeWE},
        {"right edge", {703, 250}, kCursorSizeWE, 0, kCursorSizeWE},
        {"5 inside the right edge", {695, 250}, kCursorArrow, 0, kCursorArrow},
        {"body", {500, 250}, kCursorArrow, 0, kCursorArrow},
        {"off the wall", {50, 30}, kCursorArrow, 0, kCursorArrow},
    };
    AddWindow(kWindow);
    for (int type : {0, 4, 2}) {
        context.nProcessorType = type;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "processor type " << type << ": " << c.what);
            // Cleared for each point, since a corner number left by the case before would
            // otherwise fail the cases that expect 0.
            view.nHitZone = 0;
            int result = 0;
            EXPECT_EQ(type == 2 ? c.simMatrix : c.editing, HoverFrom(kCursorMove, c.pt, &result));
            EXPECT_EQ(type == 2 ? 0 : c.zone, view.nHitZone);
            EXPECT_EQ(1, result);
        }
    }
}

// All cases hover at the same spot, 7 pixels below the bottom-left corner, so only the state of
// the window can change the answer. A held close button hides the handles from processor type 4
// but not from type 2.
TEST_F(hittestCursor, OnlySelectedFreeWindowsShowHandles)
{
    struct Case {
        const char* what;
        std::function<void(tagWallWindow&)> change;
        WallCursor editing;
        WallCursor simMatrix;
    };
    const Case cases[] = {
        {"selected", [](tagWallWindow&) {}, kCursorSizeNESW, kCursorSizeNESW},
        {"not selected", [](tagWallWindow& w) { w.bSelected = 0; }, kCursorArrow, kCursorArrow},
        {"locked", [](tagWallWindow& w) { w.bLocked = 1; }, kCursorArrow, kCursorArrow},
        {"close button held", [](tagWallWindow& w) { w.nBtnCloseState = 1; }, kCursorArrow, kCursorSizeNESW},
    };
    for (int type : {4, 2}) {
        context.nProcessorType = type;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "processor type " << type << ": " << c.what);
            // Without this the selected window of an earlier case would still be there and answer
            // for the same corner.
            view.m_wall.windows[0].clear();
            // AddWindow returns a reference to the stored window, so the change reaches the window
            // the view tests and not a copy.
            c.change(AddWindow(kWindow));
            EXPECT_EQ(type == 2 ? c.simMatrix : c.editing, HoverFrom(kCursorMove, {300, 357}));
        }
    }
}

TEST_F(hittestCursor, UpperWindowDecidesWhereSelectedWindowsOverlap)
{
    AddWindow(kWindow);
    // Added later, so it lies on top: AddWindow appends, and a higher place in the list means
    // nearer to the viewer.
    AddWindow({250, 100, 500, 300});
    // The lower window's top-left corner lies in the upper one's body.
    EXPECT_EQ(kCursorArrow, HoverFrom(kCursorMove, {300, 150}));
    // The upper window's bottom-right corner lies in the lower one's body.
    EXPECT_EQ(kCursorSizeNWSE, HoverFrom(kCursorMove, {500, 300}));
    // Zone 8 is the bottom-right corner, here of the upper window.
    EXPECT_EQ(8, view.nHitZone);
}

// The margin widens the area by 5 pixels with the right side exclusive, giving x from 295 up to
// but not including 505. So 295 and 504 leave the cursor as it was, 505 is forbidden, and a point
// off the wall gets the arrow instead of the forbidden sign.
TEST_F(hittestCursor, ForbiddenBeyondTheOperatorsAreaWithItsMargin)
{
    struct Case {
        const char* what;
        CPoint pt;
        WallCursor cursor;
    };
    // A System User with screen 2 only: the area (300, 50, 500, 250).
    const Case cases[] = {
        {"on the operator's screen", Centre(2), kCursorArrow},
        {"on another screen", Centre(7), kCursorForbidden},
        {"4 right of the area", {504, 150}, kCursorMove},
        {"5 right of the area", {505, 150}, kCursorForbidden},
        {"5 left of the area", {295, 150}, kCursorMove},
        {"off the wall", {50, 30}, kCursorArrow},
    };
    // The window covers the whole grid, and the listed points are well away from its edges. The
    // same answers are expected with and without it, so a selected window's body does not override
    // the limits of the operator's area.
    for (bool withWindow : {false, true}) {
        view.m_wall.windows[0].clear();
        if (withWindow)
            AddWindow({100, 50, 900, 450});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (withWindow ? "under a selected window: " : "") << c.what);
            LogIn(3, 0, {{2}});
            EXPECT_EQ(c.cursor, HoverFrom(kCursorMove, c.pt));
        }
    }
}

// While bHandleHit is set, nHitZone names what is dragged: 1 top, 2 left, 3 bottom, 4 right, 9 the
// whole window. The edge cursor then holds even at (500, 250), in the body, where hovering would
// give the arrow. A corner under the pointer and the operator's limits both take precedence over
// it.
TEST_F(hittestCursor, EdgeBeingDraggedKeepsItsCursor)
{
    struct Case {
        const char* what;
        int type;
        int zone;
        CPoint pt;
        WallCursor cursor;
    };
    const Case cases[] = {
        {"top edge", 0, 1, {500, 250}, kCursorSizeNS},
        {"bottom edge", 0, 3, {500, 250}, kCursorSizeNS},
        {"left edge", 0, 2, {500, 250}, kCursorSizeWE},
        {"right edge", 0, 4, {500, 250}, kCursorSizeWE},
        {"a body move is no edge", 0, 9, {500, 250}, kCursorArrow},
        {"a corner still shows its own cursor", 0, 1, {291, 150}, kCursorSizeNWSE},
        // Without the margin of a hovering pointer.
        {"System User 3 beyond the area", 3, 1, {503, 200}, kCursorForbidden},
        {"System User in the area", 3, 1, {450, 200}, kCursorSizeNS},
    };
    AddWindow(kWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list goes to type 0 too, yet the edge cursor is expected at (500, 250), outside
        // screen 2's cell: an Admin is not held to a list.
        LogIn(c.type, 0, {{2}});
        view.bHandleHit = 1;
        // No button press is simulated, so the zone a press would have left is set by hand.
        view.nHitZone = c.zone;
        EXPECT_EQ(c.cursor, HoverFrom(kCursorMove, c.pt));
    }
    // Hovering there without a drag waits for the margin.
    view.bHandleHit = 0;
    // The last case's System User is still logged in and nHitZone is still 1, so only the cleared
    // bHandleHit differs. x = 503 is past the area's edge at 500 but below 505, hence the seed
    // stays.
    EXPECT_EQ(kCursorMove, HoverFrom(kCursorMove, {503, 200}));
}

// The point is the window's top-left corner throughout, so NWSE means that editing is on. Panel
// modes 1 and 2 give the arrow, mode 3 and processor types 1 and 5 keep the seed, and type 3 alone
// returns 0.
TEST_F(hittestCursor, PanelModesAndProcessorTypes)
{
    struct Case {
        int type;
        int mode;
        WallCursor cursor;
        int result;
    };
    const Case cases[] = {
        {4, 0, kCursorSizeNWSE, 1}, {0, 4, kCursorSizeNWSE, 1}, {4, 1, kCursorArrow, 1}, {2, 2, kCursorArrow, 1},
        {4, 3, kCursorMove, 1},     {3, 0, kCursorArrow, 0},    {5, 0, kCursorMove, 1},  {1, 0, kCursorMove, 1},
    };
    AddWindow(kWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "processor type " << c.type << ", panel mode " << c.mode);
        context.nProcessorType = c.type;
        context.panelMode[0] = c.mode;
        int result = -1;
        EXPECT_EQ(c.cursor, HoverFrom(kCursorMove, {291, 150}, &result));
        EXPECT_EQ(c.result, result);
    }
}

// A drop is offered only when the probes around the pointer stay inside the window, and the cursor
// is clipped just then. At x = 349 the left probe is at 299, outside 300; at 350 it is at 300,
// inside. At y = 326 the lower probe is at 351, past 350. Off the wall the seed stays.
TEST_F(hittestCursor, SimulatedMatrixDragShowsMoveOrDrop)
{
    struct Case {
        const char* what;
        CPoint pt;
        WallCursor cursor;
        int clipped;
    };
    // The window is 400 x 200: the pointer's probes lie 50 and 25 pixels around it.
    const Case cases[] = {
        {"well inside the window", {500, 250}, kCursorNewWindow, 1},
        {"within an eighth of its left edge", {349, 250}, kCursorMove, 0},
        {"an eighth from its left edge", {350, 250}, kCursorNewWindow, 1},
        {"within an eighth of its bottom edge", {500, 326}, kCursorMove, 0},
        {"outside the window", {800, 250}, kCursorMove, 0},
        {"off the wall", {50, 30}, kCursorSizeWE, 0},
    };
    context.nProcessorType = 2;
    // A locked window is not carried: the first selected free one decides.
    AddWindow({100, 50, 300, 250}).bLocked = 1;
    AddWindow(kWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.bSimDragging = 1;
        // Cleared per case, because a case that clips would otherwise leave its 1 for the next one
        // that expects 0.
        view.bCursorClipped = 0;
        EXPECT_EQ(c.cursor, HoverFrom(kCursorSizeWE, c.pt));
        EXPECT_EQ(c.clipped, view.bCursorClipped);
    }
    // An eighth of a screen cell in from the grid's edges, the top one pixel more.
    EXPECT_EQ((CRect{125, 76, 875, 425}), view.rcCursorClip);
}

TEST_F(hittestCursor, PointerMovesWithoutAButtonChooseTheCursor)
{
    AddWindow(kWindow);
    // Qt delivers move events without a pressed button only to widgets that track the mouse.
    // Events sent directly below would arrive either way, so tracking is checked on its own.
    EXPECT_TRUE(view.viewport()->hasMouseTracking());
    view.SetScrollSizes({3000, 2000});
    view.ScrollToPosition({40, 30});
    const CPoint scroll = view.GetScrollPosition();
    // The lambda below subtracts 40 and 30 as constants, so the test must stop here if the view
    // scrolled elsewhere.
    ASSERT_EQ((CPoint{40, 30}), scroll);
    auto move = [this](const CPoint& viewPt, Qt::MouseButtons buttons) {
        // Mouse events carry viewport coordinates. The view point (291, 150) is sent as (251, 120)
        // and is a corner again only if the view adds its scroll position back.
        const QPointF client(viewPt.x - 40, viewPt.y - 30);
        QMouseEvent event(QEvent::MouseMove, client, client, Qt::NoButton, buttons, Qt::NoModifier);
        // sendEvent handles the event before it returns and does not take ownership, so a local
        // event is enough and the cursor can be read straight after.
        QCoreApplication::sendEvent(view.viewport(), &event);
    };

    move({291, 150}, Qt::NoButton);
    EXPECT_EQ(kCursorSizeNWSE, view.CurrentCursor());
    EXPECT_EQ(Qt::SizeFDiagCursor, view.viewport()->cursor().shape());
    // With the button held the mouse handlers own the cursor.
    move({500, 250}, Qt::LeftButton);
    // Hovering at this point gives the arrow, as the next move shows; the old corner cursor proves
    // that no choice was made.
    EXPECT_EQ(kCursorSizeNWSE, view.CurrentCursor());
    move({500, 250}, Qt::NoButton);
    EXPECT_EQ(kCursorArrow, view.CurrentCursor());
    EXPECT_EQ(Qt::ArrowCursor, view.viewport()->cursor().shape());
}

}  // namespace
