// Edge snapping of dragged windows: where a window's edges catch on the placement lines, how long
// they hold, where they land when they let go, and the wall pixels that go with each place.
//
// The wall of the mouse fixture: placement lines every 200 view pixels across (x 40, 240, ...,
// 1240) and every 112 down (y 175, 287, 399, 511, 623); screens of 400 x 224 view pixels and
// 1920 x 1080 wall pixels, so line k lies at 960 k and 540 k wall pixels, eight view pixels are
// 38 wall pixels both ways, and a free edge at x lies at (x - 40) * 4.8 wall pixels.

#include "MouseFixture.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace walltest {
namespace {

// One drag step: a move by (a, b), or an edge or corner of zone 1..8 carried to the point (a, b).
struct Step {
    // Zones 1 to 4 are the top, left, bottom and right edges; 5 is top left, 6 bottom left, 7 top
    // right and 8 bottom right. Apply and the view must agree on this numbering.
    int zone;
    int a;
    int b;
};
// The simulated-matrix test also stores this value in view.nHitZone, so it has to be the number
// the view itself uses for a move.
constexpr int kMove = 9;

Step M(int dx, int dy)
{
    return {kMove, dx, dy};
}
// A zone that drags only one edge ignores the other coordinate, so y may be left out for left and
// right edges and x is given as 0 for the bottom.
Step Z(int zone, int x, int y = 0)
{
    return {zone, x, y};
}
// The list is taken by value, so the named step lists can be extended again and again without
// changing.
std::vector<Step> Repeat(std::vector<Step> steps, const Step& step, int times)
{
    steps.insert(steps.end(), times, step);
    return steps;
}

// Drives the view's snapping directly, without mouse events except in one place. UseGrid lays out
// the placement lines, Window makes a window with its wall pixels, and Apply turns each step into
// the arguments the view expects. What happens at a step depends on earlier ones, through the snap
// state kept in the window and the hold counts kept in the view, so a sequence must run in order
// on one window and start with the counts at zero.
class snap : public MouseFixture {
protected:
    void UseGrid(int type, int gapV, int sub)
    {
        // The wall has 3 by 2 screens with sub placement cells per screen each way. The lines come
        // from the configuration, so the grid is rebuilt only after both the processor type and
        // the configuration are in place.
        context.nProcessorType = type;
        tagPanelConfig cfg = PlainConfig(3, 2, sub);
        cfg.nGapV = gapV;
        context.panelConfig[0] = cfg;
        view.m_wall.RebuildGrid(0);
    }

    // One step as the mouse handlers make it: a move shifts the window by the pointer's
    // movement; a handle puts its edges where the pointer is.
    void Apply(tagWallWindow& w, const Step& s, int sub)
    {
        if (s.zone == kMove) {
            const CRect& r = w.rcWindow;
            // The rectangle starts from where the window is now, not from where the drag began. A
            // held window therefore gets the same small push again with each step.
            view.MoveWithSnap(w, {r.left + s.a, r.top + s.b, r.right + s.a, r.bottom + s.b}, s.a, s.b, s.a, s.b);
            return;
        }
        // Edges the zone does not drag keep their present place, so their differences below come
        // out as 0.
        CRect rc = w.rcWindow;
        const int z = s.zone;
        if (z == 1 || z == 5 || z == 7)
            rc.top = s.b;
        if (z == 2 || z == 5 || z == 6)
            rc.left = s.a;
        if (z == 3 || z == 6 || z == 8)
            rc.bottom = s.b;
        if (z == 4 || z == 7 || z == 8)
            rc.right = s.a;
        const CRect& r = w.rcWindow;
        // The differences are taken against the window as the last step left it: with the right
        // edge held at 840 and the pointer at 843, the right difference is 3. The sub-cell count
        // must be the one the grid was built with.
        view.ResizeWithSnap(w, rc, rc.left - r.left, rc.top - r.top, rc.right - r.right, rc.bottom - r.bottom, z,
                            sub);
    }

    static tagWallWindow Window(const CRect& rc, const CRect& wall)
    {
        tagWallWindow w;
        w.nPos = 0;
        w.rcWindow = rc;
        w.rcWall = wall;
        // The caption is worked out from rcWindow, so this comes after the rectangle is set.
        w.UpdateCaptionRects();
        return w;
    }
};

TEST_F(snap, StepSequencesEndWithTheWindowAndItsWallPixelsWhereTheEdgesLetThem)
{
    // Windows off the lines, with the wall pixels an open of them gives.
    const CRect a{300, 200, 497, 350};
    // The left is (300 - 40) * 4.8 = 1248. The width of 197 view pixels makes 945.6, rounded to
    // 946, so the last pixel is 1248 + 946 - 1 = 2193.
    const CRect aWall{1248, 120, 2193, 842};
    const CRect b{300, 200, 490, 350};
    const CRect bWall{1248, 120, 2159, 842};
    const CRect c{300, 300, 490, 450};
    const CRect cWall{1248, 602, 2159, 1324};
    const CRect e{300, 200, 500, 350};
    const CRect eWall{1248, 120, 2207, 842};
    // The left edge goes from 300 to 242, two pixels right of the line at 240.
    const std::vector<Step> leftOnLine{M(-58, 0)};
    // The top edge goes from 200 to 177, two pixels below the line at 175.
    const std::vector<Step> topOnLine{M(0, -23)};
    // The right edge goes from 500 to 834, six pixels short of the line at 840.
    const std::vector<Step> rightOnLine{Z(4, 834, 0)};
    // Each of these lies 1 to 7 pixels past 840. None is far enough to free the edge by distance,
    // so the release at the end can come only from the number of pushes, which is eight.
    const std::vector<Step> pushes{Z(4, 841), Z(4, 843), Z(4, 845), Z(4, 847),
                                   Z(4, 846), Z(4, 844), Z(4, 842), Z(4, 845)};
    // The same pushes made with the bottom right corner, whose bottom edge stays at 350
    // throughout.
    std::vector<Step> cornerPushes{Z(8, 834, 350)};
    for (const Step& s : pushes)
        cornerPushes.push_back(Z(8, s.a, 350));

    // The fill and maximum columns are the flags expected after the last step. Both are judged in
    // wall pixels, which is why the filled cases may start from a wall rectangle that does not
    // belong to the view rectangle: 403 to 2322 is 1920 pixels, two cells of 960, and 77 to 616 is
    // 540, one cell.
    struct Case {
        const char* name;
        int type;
        int gapV;
        int sub;
        CRect window;
        CRect wall;
        std::vector<Step> steps;
        CRect endWindow;
        CRect endWall;
        int fill;
        int maximum;
    };
    // A move releases a left or top edge pushed forward at 3 view pixels past its line, but the
    // wall edge goes on by 38: 960 becomes 998. Pushed back, an edge lands 8 pixels before the
    // line, 640 giving 632. With 40 sub-cells the lines are 10 pixels apart, so an edge at 57 is
    // within reach of both 50 and 60 and takes 50, the first found, although 60 is nearer.
    const Case cases[] = {
        // Moves.
        {"a left edge 2 pixels right of a line snaps onto it; the right edge, 1 pixel from a line, is not looked at",
         4, 0, 2, a, aWall, leftOnLine, {240, 200, 437, 350}, {960, 120, 1905, 842}, 0, 0},
        {"three pushes on the held left edge leave the window on the line", 4, 0, 2, a, aWall,
         Repeat(leftOnLine, M(1, 0), 3), {240, 200, 437, 350}, {960, 120, 1905, 842}, 0, 0},
        {"the fourth lets it go 3 pixels past the line and 8 view pixels' worth in the wall", 4, 0, 2, a, aWall,
         Repeat(leftOnLine, M(1, 0), 4), {243, 200, 440, 350}, {998, 120, 1943, 842}, 0, 0},
        {"a jump away from the held left edge lets it go at once and the window follows the pointer", 4, 0, 2, a,
         aWall, {M(-58, 0), M(-10, 0)}, {230, 200, 427, 350}, {912, 120, 1857, 842}, 0, 0},
        {"four pushes down on the held top edge leave it on the line", 4, 0, 2, a, aWall,
         Repeat(topOnLine, M(0, 1), 4), {300, 175, 497, 325}, {1248, 0, 2193, 722}, 0, 0},
        {"the fifth lets it go 3 pixels below", 4, 0, 2, a, aWall, Repeat(topOnLine, M(0, 1), 5),
         {300, 178, 497, 328}, {1248, 38, 2193, 760}, 0, 0},
        {"the right edge snaps with its wall edge on the pixel before the line", 4, 0, 2, b, bWall, {M(148, 0)},
         {450, 200, 640, 350}, {1968, 120, 2879, 842}, 0, 0},
        {"the right edge pushed back lets go 8 pixels before its line", 4, 0, 2, b, bWall,
         Repeat({M(148, 0)}, M(-1, 0), 4), {442, 200, 632, 350}, {1931, 120, 2842, 842}, 0, 0},
        {"the top edge pushed back lets go 8 pixels before its line", 4, 0, 2, c, cWall,
         Repeat({M(0, -11)}, M(0, -1), 4), {300, 279, 490, 429}, {1248, 502, 2159, 1224}, 0, 0},
        {"a move that would carry the window past the last line is not made", 4, 0, 2, {1000, 200, 1190, 350},
         {4608, 120, 5519, 842}, {M(55, 0)}, {1000, 200, 1190, 350}, {4608, 120, 5519, 842}, 0, 0},
        {"the bottom edge snaps with its wall edge on the pixel before the line, gaps left out", 4, 60, 2, a, aWall,
         {M(0, 47)}, {300, 249, 497, 399}, {1248, 357, 2193, 1079}, 0, 0},
        {"processor type 0 measures that edge in screens net of their gaps", 0, 60, 2, a, aWall, {M(0, 47)},
         {300, 249, 497, 399}, {1248, 327, 2193, 1049}, 0, 0},
        // Resizes.
        {"a resized edge snaps to a line within 8 pixels", 4, 0, 2, e, eWall, rightOnLine, {300, 200, 840, 350},
         {1248, 120, 3839, 842}, 0, 0},
        {"the held edge lets go 8 pixels past the line on the eighth push", 4, 0, 2, e, eWall,
         [&] {
             std::vector<Step> s = rightOnLine;
             s.insert(s.end(), pushes.begin(), pushes.end());
             return s;
         }(),
         {300, 200, 848, 350}, {1248, 120, 3878, 842}, 0, 0},
        {"a corner's held edge does not let go however often it is pushed", 4, 0, 2, e, eWall, cornerPushes,
         {300, 200, 840, 350}, {1248, 120, 3839, 843}, 0, 0},
        {"a jump of more than 8 pixels lets it go", 4, 0, 2, e, eWall,
         [&] {
             // 850 is 10 pixels from the held line, beyond the reach of 8, yet the edge lands at
             // 848, line plus 8, and not under the pointer.
             std::vector<Step> s = cornerPushes;
             s.push_back(Z(8, 850, 350));
             return s;
         }(),
         {300, 200, 848, 350}, {1248, 120, 3877, 843}, 0, 0},
        {"the first line within reach wins over a nearer one", 4, 0, 40, e, eWall, {Z(2, 57)},
         {50, 200, 500, 350}, {48, 120, 2207, 842}, 0, 0},
        {"a resize to 47 pixels wide is refused", 4, 0, 2, e, eWall, {Z(4, 347)}, e, eWall, 0, 0},
        {"48 pixels wide is not", 4, 0, 2, e, eWall, {Z(4, 348)}, {300, 200, 348, 350}, {1248, 120, 1477, 842}, 0,
         0},
        {"a resize to 39 pixels high is refused", 4, 0, 2, e, eWall, {Z(3, 0, 239)}, e, eWall, 0, 0},
        {"40 pixels high is not", 4, 0, 2, e, eWall, {Z(3, 0, 240)}, {300, 200, 500, 240}, {1248, 120, 2207, 313},
         0, 0},
        {"two placement cells wide and one high off the lines is filled", 4, 0, 2, e, {403, 77, 1300, 616},
         {Z(4, 524)}, {300, 200, 524, 350}, {403, 77, 2322, 616}, 1, 0},
        {"a pixel wider is not", 4, 0, 2, e, {403, 77, 1300, 616}, {Z(4, 525)}, {300, 200, 525, 350},
         {403, 77, 2327, 616}, 0, 0},
        {"the whole wall is full screen", 4, 0, 2, {40, 175, 1000, 623}, {0, 0, 4607, 2159}, {Z(4, 1236)},
         {40, 175, 1240, 623}, {0, 0, 5759, 2159}, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UseGrid(k.type, k.gapV, k.sub);
        // The counts live in the view and outlast a window, so pushes left over from one case
        // would make the next let go too early.
        std::fill(std::begin(view.nSnapHold), std::end(view.nSnapHold), 0);
        tagWallWindow w = Window(k.window, k.wall);
        for (const Step& s : k.steps)
            Apply(w, s, k.sub);
        EXPECT_EQ(w.rcWindow, k.endWindow);
        EXPECT_EQ(w.rcWall, k.endWall);
        EXPECT_EQ(w.bFillGridFlag, k.fill);
        EXPECT_EQ(w.bMaximumFlag, k.maximum);
        // The caption follows the window.
        EXPECT_EQ(w.rcBtnClose, (CRect{k.endWindow.right - 14, k.endWindow.top, k.endWindow.right,
                                       k.endWindow.top + tagWallWindow::kCaptionHeight}));
    }
}

TEST_F(snap, TheHoldCountsAreTheViewsAndStartAgainOnEverySnapAndEveryRelease)
{
    UseGrid(4, 0, 2);
    // Two pushes on one window's held left edge, then another window's left edge snaps: the
    // first window's hold starts again.
    tagWallWindow first = Window({300, 200, 497, 350}, {1248, 120, 2193, 842});
    tagWallWindow second = Window({600, 400, 797, 500}, {2688, 1084, 3633, 1562});
    for (const Step& s : {M(-58, 0), M(1, 0), M(1, 0)})
        Apply(first, s, 2);
    EXPECT_EQ(view.nSnapHold[0], 2);
    // The left edge arrives at 442, snaps to 440, and in doing so sets the shared left count back
    // to 0.
    Apply(second, M(-158, 0), 2);
    EXPECT_EQ(second.rcWindow.left, 440);
    EXPECT_EQ(view.nSnapHold[0], 0);
    // Had the two earlier pushes still counted, the second of these would have been the fourth and
    // the edge would have let go. It takes a full four again.
    for (int i = 0; i < 3; ++i)
        Apply(first, M(1, 0), 2);
    EXPECT_EQ(first.rcWindow.left, 240);
    Apply(first, M(1, 0), 2);
    EXPECT_EQ(first.rcWindow.left, 243);
    // After the release the left edge is tied to no line, which the pair 0 and -1 stands for.
    EXPECT_EQ(first.snap[0], (tagEdgeSnap{0, -1}));

    // The button's release ends every hold.
    Windows().clear();
    PutWindow({300, 200, 497, 350}, 1).rcWall = {1248, 120, 2193, 842};
    QWidget* vp = view.viewport();
    // The press is 100 pixels right of the window's left edge, so during the drag the left edge
    // asked for is the pointer's x less 100.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {400, 300});
    // The pointer asks for the left edge at 239 (it snaps to 240), then at 240 and 241: two pushes.
    QTest::mouseMove(vp, {339, 300});
    QTest::mouseMove(vp, {340, 300});
    QTest::mouseMove(vp, {341, 300});
    EXPECT_EQ(Windows()[0].rcWindow.left, 240);
    // The second move asks for 240, where the edge already is, and still counts as a push because
    // the pointer moved.
    EXPECT_EQ(view.nSnapHold[0], 2);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {341, 300});
    EXPECT_EQ(view.nSnapHold[0], 0);
}

TEST_F(snap, ASimulatedMatrixWindowStaysOnTheWallWithItsSizeAndAboveTheLeastSize)
{
    context.nProcessorType = 2;
    const CRect start{300, 200, 500, 350};
    struct Case {
        const char* name;
        int zone;
        CRect asked;  // left, top, right, bottom
        CRect result;
    };
    // A move past the wall is shifted back whole: 1100 to 1300 overshoots 1240 by 60 and becomes
    // 1040 to 1240. The lower limit is 625, slightly below the last placement line at 623. The
    // least size of 40 by 30 applies to resizes only, so a 20 by 10 window can still be moved.
    const Case cases[] = {
        {"moved past the left edge it lands on the edge", kMove, {20, 200, 220, 350}, {40, 200, 240, 350}},
        {"past the right edge", kMove, {1100, 200, 1300, 350}, {1040, 200, 1240, 350}},
        {"above the top", kMove, {300, 150, 500, 300}, {300, 175, 500, 325}},
        {"below the bottom", kMove, {300, 500, 500, 700}, {300, 425, 500, 625}},
        {"a resize to 39 pixels wide is refused", 4, {300, 200, 339, 350}, start},
        {"a resize to 29 pixels high is refused", 3, {300, 200, 500, 229}, start},
        {"40 by 30 is not", 8, {300, 200, 340, 230}, {300, 200, 340, 230}},
        {"a move keeps a small window", kMove, {300, 200, 320, 210}, {300, 200, 320, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        tagWallWindow& w = PutWindow(start, 1);
        // SnapWindowEdges finds its window by this number. The values set below are markers that
        // show which fields the call writes and which it leaves.
        w.nPos = 7;
        w.nBtnMaxState = 1;
        w.bFillGridFlag = 1;
        w.rcWall = {1, 2, 3, 4};
        // The view reads the zone from here to tell a move, which is shifted back onto the wall,
        // from a resize, which may be refused.
        view.nHitZone = c.zone;
        // The arguments go left, right, top, bottom, not in the order of a CRect.
        view.SnapWindowEdges(7, c.asked.left, c.asked.right, c.asked.top, c.asked.bottom);
        const tagWallWindow& after = Windows()[0];
        EXPECT_EQ(after.rcWindow, c.result);
        EXPECT_EQ(after.rcWall, (CRect{1, 2, 3, 4}));
        EXPECT_EQ(after.nBtnMaxState, 1);
        // A refused resize changes nothing, so there is no new caption to check.
        if (c.result == start)
            continue;
        // The buttons are 14 pixels square and run leftwards from the right edge: with the right
        // at 240, close starts at 226, full at 212, maximise at 198 and restore at 184. The
        // caption itself is one pixel higher than they are.
        const int r = c.result.right;
        const int t = c.result.top;
        EXPECT_EQ(after.bFillGridFlag, 0);
        EXPECT_EQ(after.rcCaption, (CRect{c.result.left, t, r, t + 15}));
        EXPECT_EQ(after.rcBtnClose, (CRect{r - 14, t, r, t + 14}));
        EXPECT_EQ(after.rcBtnFull, (CRect{r - 28, t, r - 14, t + 14}));
        EXPECT_EQ(after.rcBtnMax, (CRect{r - 42, t, r - 28, t + 14}));
        EXPECT_EQ(after.rcBtnRestore, (CRect{r - 56, t, r - 42, t + 14}));
    }
}

}  // namespace
}  // namespace walltest
