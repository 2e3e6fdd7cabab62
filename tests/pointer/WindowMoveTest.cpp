// A wall window under the operator's hand: grabbed anywhere on its body or caption outside its
// handles and caption buttons, it follows the pointer in every direction at any speed, on the
// wall and on the processor; its handles resize it. The wall has a layout of its own: window 2
// (input 1) on top in the middle, over part of window 1 (input 3), and window 0 (the decoder
// card) filling screen 4 in the wall's bottom-left corner.
#include "ProgramFixture.h"
#include "wall/editing/HitZones.h"

#include <QJsonDocument>

#include <cstdlib>
#include <initializer_list>

namespace pointertest {
namespace {

// Window numbers, bottom-most first.
constexpr int kCornered = 0;
constexpr int kBelow = 1;
constexpr int kCarried = 2;

// How close to a placement line an edge catches it: moved and resized.
constexpr int kMoveReach = 3;
constexpr int kResizeReach = 8;

const QPoint kRight(1, 0);
const QPoint kDown(0, 1);
const QPoint kLeft(-1, 0);
const QPoint kUp(0, -1);

CRect Moved(const CRect& rc, const QPoint& by)
{
    return {rc.left + by.x(), rc.top + by.y(), rc.right + by.x(), rc.bottom + by.y()};
}

bool MovesLeft(int zone)
{
    return zone == kZoneLeft || zone == kZoneTopLeft || zone == kZoneBottomLeft;
}
bool MovesRight(int zone)
{
    return zone == kZoneRight || zone == kZoneTopRight || zone == kZoneBottomRight;
}
bool MovesTop(int zone)
{
    return zone == kZoneTop || zone == kZoneTopLeft || zone == kZoneTopRight;
}
bool MovesBottom(int zone)
{
    return zone == kZoneBottom || zone == kZoneBottomLeft || zone == kZoneBottomRight;
}

// The rectangle with the edges a handle of that zone moves carried by `by`.
CRect Resized(const CRect& rc, int zone, const QPoint& by)
{
    CRect r = rc;
    r.left += MovesLeft(zone) ? by.x() : 0;
    r.right += MovesRight(zone) ? by.x() : 0;
    r.top += MovesTop(zone) ? by.y() : 0;
    r.bottom += MovesBottom(zone) ? by.y() : 0;
    return r;
}

// The point of a handle: the corner itself, or the middle of the edge.
CPoint HandleAt(const CRect& r, int zone)
{
    const int x = MovesLeft(zone) ? r.left : MovesRight(zone) ? r.right : (r.left + r.right) / 2;
    const int y = MovesTop(zone) ? r.top : MovesBottom(zone) ? r.bottom : (r.top + r.bottom) / 2;
    return {x, y};
}

class windowMove : public ProgramFixture {
protected:
    QString Scenario() override
    {
        return WallScenarioWithWindows(QJsonArray{SimWindowJson(kCornered, 6, {0, 1080, 1919, 2159}),
                                                  SimWindowJson(kBelow, 3, {1300, 400, 3000, 1500}),
                                                  SimWindowJson(kCarried, 1, {2100, 700, 3700, 1600})});
    }

    const tagWallWindow& Window(int pos) const
    {
        const tagWallWindow* w = Wall().m_wall.FindWindow(pos, 0);
        EXPECT_NE(w, nullptr) << "no window " << pos;
        static const tagWallWindow none;
        return w ? *w : none;
    }
    CRect ViewRect(int pos) const { return Window(pos).rcWindow; }
    QJsonArray SimRect(int pos) { return m_sim.Window(pos)[QStringLiteral("rect")].toArray(); }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }

    // Wall pixels of one view pixel across and down the wall.
    double Scale(bool down) const
    {
        const CRect& wall = Wall().m_wall.geometry[0].rcWall;
        return down ? 2160.0 / wall.Height() : 5760.0 / wall.Width();
    }

    // Whether the edges lie inside the first and last placement lines of their direction and
    // further than `reach` from each of them, so that no edge catches a line.
    bool Clear(std::initializer_list<int> edges, bool rows, int reach) const
    {
        const tagPanelGrid& grid = Wall().m_wall.geometry[0].gridPlacement;
        const auto& lines = rows ? grid.vecHorz : grid.vecVert;
        if (lines.size() < 2)
            return false;
        const auto at = [rows](const tagGridLine& line) { return rows ? line.y1 : line.x1; };
        for (int edge : edges) {
            if (edge < at(lines.front()) || edge > at(lines.back()))
                return false;
            for (const tagGridLine& line : lines) {
                if (std::abs(edge - at(line)) <= reach)
                    return false;
            }
        }
        return true;
    }
    bool MoveClear(const CRect& rc, bool rows) const
    {
        return rows ? Clear({rc.top, rc.bottom}, true, kMoveReach) : Clear({rc.left, rc.right}, false, kMoveReach);
    }

    // The travel nearest `wanted` (at least `least`) along `dir` after whose last steps, made in
    // `steps` even steps, `clear` holds: the window ends where the pointer put it, not on a line
    // it caught on the way.
    template <typename Clear>
    int Travel(const QPoint& dir, int wanted, int least, int steps, Clear clear) const
    {
        for (int off = 0; off < 600; ++off) {
            for (int t : {wanted - off, wanted + off}) {
                if (t < least)
                    continue;
                bool ok = true;
                for (int s = t - t / steps - 2; s <= t && ok; ++s)
                    ok = clear(dir * s);
                if (ok)
                    return t;
            }
        }
        ADD_FAILURE() << "no travel clear of the lines";
        return wanted;
    }

    // The carried window is where the pointer took it on the wall, and the processor has it
    // there, moved by as many wall pixels as the pointer's travel spans.
    void ExpectCarried(const CRect& start, const QJsonArray& simStart, const QPoint& by, int movesBefore)
    {
        EXPECT_EQ(ViewRect(kCarried), Moved(start, by));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == movesBefore + 1; }, kWaitMs)) << "no move sent";
        const QJsonArray sim = SimRect(kCarried);
        ASSERT_EQ(sim.size(), 4);
        const double dx = by.x() * Scale(false);
        const double dy = by.y() * Scale(true);
        const double slackX = Scale(false) + 2;
        const double slackY = Scale(true) + 2;
        for (int i = 0; i < 4; ++i) {
            const double expected = simStart[i].toInt() + (i % 2 == 0 ? dx : dy);
            EXPECT_NEAR(sim[i].toInt(), expected, i % 2 == 0 ? slackX : slackY) << "processor edge " << i;
        }
    }

    void ExpectOthersStay()
    {
        EXPECT_EQ(ViewRect(kBelow), m_below);
        EXPECT_EQ(ViewRect(kCornered), m_cornered);
        EXPECT_EQ(SimRect(kBelow), m_simBelow);
        EXPECT_EQ(SimRect(kCornered), m_simCornered);
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_start = ViewRect(kCarried);
        m_below = ViewRect(kBelow);
        m_cornered = ViewRect(kCornered);
        m_simBelow = SimRect(kBelow);
        m_simCornered = SimRect(kCornered);
        ASSERT_EQ(Wall().m_wall.windows[0].back().nPos, kCarried) << "the carried window is not the top-most";
        // The test's own assumption: the carried window starts clear of every line.
        ASSERT_TRUE(MoveClear(m_start, false) && MoveClear(m_start, true)) << "the window starts on a line";
    }

    CRect m_start;
    CRect m_below;
    CRect m_cornered;
    QJsonArray m_simBelow;
    QJsonArray m_simCornered;
};

TEST_F(windowMove, AWindowGrabbedAnywhereOutsideItsHandlesFollowsThePointerEveryWay)
{
    struct Grab {
        const char* name;
        CPoint (*at)(const CRect&);
    };
    // 5, 10 and 18 pixels inside each edge, clear of the 4-pixel handle bands and the corners;
    // on the caption left of its buttons; at the centre.
    const Grab grabs[] = {
        {"5 inside the left edge", [](const CRect& r) { return CPoint{r.left + 5, (r.top + r.bottom) / 2}; }},
        {"10 inside the left edge", [](const CRect& r) { return CPoint{r.left + 10, (r.top + r.bottom) / 2}; }},
        {"18 inside the left edge", [](const CRect& r) { return CPoint{r.left + 18, (r.top + r.bottom) / 2}; }},
        {"5 inside the right edge", [](const CRect& r) { return CPoint{r.right - 5, (r.top + r.bottom) / 2}; }},
        {"10 inside the right edge", [](const CRect& r) { return CPoint{r.right - 10, (r.top + r.bottom) / 2}; }},
        {"18 inside the right edge", [](const CRect& r) { return CPoint{r.right - 18, (r.top + r.bottom) / 2}; }},
        {"5 inside the top edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.top + 5}; }},
        {"10 inside the top edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.top + 10}; }},
        {"18 inside the top edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.top + 18}; }},
        {"5 inside the bottom edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.bottom - 5}; }},
        {"10 inside the bottom edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.bottom - 10}; }},
        {"18 inside the bottom edge", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, r.bottom - 18}; }},
        {"caption", [](const CRect& r) { return CPoint{r.left + 30, r.top + 7}; }},
        {"centre", [](const CRect& r) { return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }},
    };
    // Each way and back: a slow hand, an operator's pace and a flick.
    const int speeds[] = {12, 6, 2};
    int n = 0;
    for (const Grab& g : grabs) {
        for (const QPoint& dir : {kRight, kLeft, kDown, kUp}) {
            SCOPED_TRACE(::testing::Message() << g.name << ", direction " << dir.x() << "," << dir.y());
            const int steps = speeds[n++ % 3];
            const CRect start = ViewRect(kCarried);
            const bool rows = dir.y() != 0;
            // Out 70 pixels or so, then back to where the window began.
            const int back = rows ? std::abs(start.top - m_start.top) : std::abs(start.left - m_start.left);
            const int wanted = back > 0 ? back : 70;
            const int travel = Travel(dir, wanted, 20, steps, [&](const QPoint& by) { return MoveClear(Moved(start, by), rows); });
            const QJsonArray simStart = SimRect(kCarried);
            const int moves = Moves();
            const CPoint grab = g.at(start);
            SCOPED_TRACE(::testing::Message() << "travel " << travel << " in " << steps << " steps from " << grab.x << ","
                                              << grab.y);
            m_pointer.Drag(WallGlobal(grab), WallGlobal(grab) + dir * travel, steps);
            ExpectCarried(start, simStart, dir * travel, moves);
            ExpectOthersStay();
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        }
    }
}

TEST_F(windowMove, AHandleMovesOnlyItsEdgesAndNeverOutOfTheWall)
{
    struct Handle {
        const char* name;
        int zone;
        QPoint out;
    };
    const Handle handles[] = {
        {"top edge", kZoneTop, kUp},
        {"left edge", kZoneLeft, kLeft},
        {"bottom edge", kZoneBottom, kDown},
        {"right edge", kZoneRight, kRight},
        {"top-left corner", kZoneTopLeft, kUp + kLeft},
        {"bottom-left corner", kZoneBottomLeft, kDown + kLeft},
        {"top-right corner", kZoneTopRight, kUp + kRight},
        {"bottom-right corner", kZoneBottomRight, kDown + kRight},
    };
    // The window is selected: its handles are live.
    m_pointer.Click(WallGlobal({(m_start.left + m_start.right) / 2, (m_start.top + m_start.bottom) / 2}));
    ASSERT_EQ(Window(kCarried).bSelected, 1);
    for (const Handle& h : handles) {
        int travel = 0;
        for (const int sign : {1, -1}) {
            SCOPED_TRACE(::testing::Message() << h.name << (sign > 0 ? ", outwards" : ", back"));
            const CRect start = ViewRect(kCarried);
            const QPoint dir = h.out * sign;
            const auto clear = [&](const QPoint& by) {
                const CPoint edge = HandleAt(Resized(start, h.zone, by), h.zone);
                const bool across = MovesLeft(h.zone) || MovesRight(h.zone);
                const bool down = MovesTop(h.zone) || MovesBottom(h.zone);
                return (!across || Clear({edge.x}, false, kResizeReach)) && (!down || Clear({edge.y}, true, kResizeReach));
            };
            // Out 50 pixels or so each way the handle moves, then back as far.
            travel = Travel(dir, sign > 0 ? 50 : travel, 20, 8, clear);
            const int moves = Moves();
            const CPoint at = HandleAt(start, h.zone);
            m_pointer.Drag(WallGlobal(at), WallGlobal(at) + dir * travel, 8);
            EXPECT_EQ(ViewRect(kCarried), Resized(start, h.zone, dir * travel));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no resize sent";
            ExpectOthersStay();
        }
    }

    // The cornered window's bottom-left corner pushed off the wall, out of the program, and
    // released there: the edges stay on the wall's edges and nothing is sent.
    const int moves = Moves();
    m_pointer.Click(WallGlobal({(m_cornered.left + m_cornered.right) / 2, (m_cornered.top + m_cornered.bottom) / 2}));
    const QPoint corner = WallGlobal({m_cornered.left, m_cornered.bottom});
    m_pointer.MoveTo(corner, 4);
    m_pointer.Press();
    m_pointer.MoveTo(corner + QPoint(-30, 30), 6);
    m_pointer.MoveTo(QPoint(0, kScreenHeight - 1), 6);
    EXPECT_EQ(ViewRect(kCornered), m_cornered);
    m_pointer.Release();
    EXPECT_EQ(ViewRect(kCornered), m_cornered);
    QTest::qWait(200);
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(SimRect(kCornered), m_simCornered);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(windowMove, ShortLongAndRunawayDragsKeepTheWindowOnTheWall)
{
    const CPoint centre{(m_start.left + m_start.right) / 2, (m_start.top + m_start.bottom) / 2};
    const CRect& wall = Wall().m_wall.geometry[0].rcWall;

    // Just past the drag distance: the window moves by the whole travel.
    {
        SCOPED_TRACE("11 pixels");
        const int travel = Travel(kRight, 11, 11, 4, [&](const QPoint& by) { return MoveClear(Moved(m_start, by), false); });
        const QJsonArray simStart = SimRect(kCarried);
        const int moves = Moves();
        m_pointer.Drag(WallGlobal(centre), WallGlobal(centre) + kRight * travel, 4);
        ExpectCarried(m_start, simStart, kRight * travel, moves);
    }
    // Four thousand pixels left, far past the wall and the screen, and back onto the wall: the
    // window never leaves the wall and ends where the pointer came back to.
    {
        SCOPED_TRACE("off the wall and back");
        const CRect start = ViewRect(kCarried);
        const CPoint grab{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
        const int travel = Travel(kLeft, 60, 20, 3, [&](const QPoint& by) { return MoveClear(Moved(start, by), false); });
        const QJsonArray simStart = SimRect(kCarried);
        const int moves = Moves();
        m_pointer.MoveTo(WallGlobal(grab), 4);
        m_pointer.Press();
        m_pointer.MoveTo(WallGlobal(grab) + kLeft * 4000, 3);
        const CRect away = ViewRect(kCarried);
        EXPECT_GE(away.left, wall.left);
        m_pointer.MoveTo(WallGlobal(grab) + kLeft * travel, 3);
        m_pointer.Release();
        ExpectCarried(start, simStart, kLeft * travel, moves);
    }
    // Four thousand pixels right and let go there, off the program's window: the window stays
    // on the wall, where the last step on the wall left it, and the processor has it there.
    {
        SCOPED_TRACE("released off the program");
        const CRect start = ViewRect(kCarried);
        const CPoint grab{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
        const int moves = Moves();
        m_pointer.Drag(WallGlobal(grab), WallGlobal(grab) + kRight * 4000, 4);
        const CRect after = ViewRect(kCarried);
        EXPECT_GE(after.left, start.left);
        EXPECT_LE(after.right, wall.right);
        EXPECT_EQ(after.Width(), start.Width());
        EXPECT_EQ(after.top, start.top);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        if (after != start) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs));
        }
    }
    ExpectOthersStay();

    // The window in the wall's corner goes nowhere further left or down, and up and right by
    // the pointer's travel.
    {
        SCOPED_TRACE("window in the wall's corner");
        const CPoint grab{(m_cornered.left + m_cornered.right) / 2, (m_cornered.top + m_cornered.bottom) / 2};
        const int moves = Moves();
        m_pointer.Drag(WallGlobal(grab), WallGlobal(grab) + QPoint(-60, 40), 6);
        EXPECT_EQ(ViewRect(kCornered), m_cornered);
        QTest::qWait(200);
        EXPECT_EQ(Moves(), moves);
        const int travel = Travel(kUp, 60, 20, 6, [&](const QPoint& by) { return MoveClear(Moved(m_cornered, by), true); });
        m_pointer.Drag(WallGlobal(grab), WallGlobal(grab) + kUp * travel, 6);
        EXPECT_EQ(ViewRect(kCornered), Moved(m_cornered, kUp * travel));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs));
    }
}

// A window carried past the wall's edge stays on the edge and follows the pointer along it, at
// any speed and with a shaky hand, and follows it again when it comes back onto the wall; the
// drag ends at the release, wherever that is. First the carried window, taken into the wall's top
// row by its caption and carried along the top edge; then the window of the left column.
TEST_F(windowMove, WindowsCarriedPastTheWallFollowThePointerAlongItsEdgeAndBack)
{
    const CRect wall = Wall().m_wall.geometry[0].rcWall;
    // Where a single step lands (not the way there) is clear of the lines.
    const auto landing = [this](const CRect& rc, const QPoint& dir, int wanted, bool rows) {
        return Travel(dir, wanted, 20, 1000, [&](const QPoint& by) { return MoveClear(Moved(rc, by), rows); });
    };
    const auto atTop = [&wall](const CRect& rc, int left) {
        return CRect{left, wall.top, left + rc.Width(), wall.top + rc.Height()};
    };
    // The processor has the window `by` view pixels from where it had `simStart`, its left or top
    // edge on the wall's edge when told.
    const auto expectOnProcessor = [this](int pos, const QJsonArray& simStart, const QPoint& by, bool left, bool top) {
        const QJsonArray sim = SimRect(pos);
        ASSERT_EQ(sim.size(), 4);
        const double slackX = Scale(false) + 2;
        const double slackY = Scale(true) + 2;
        for (int i = 0; i < 4; ++i) {
            const double expected = simStart[i].toInt() + (i % 2 == 0 ? by.x() * Scale(false) : by.y() * Scale(true));
            EXPECT_NEAR(sim[i].toInt(), expected, i % 2 == 0 ? slackX : slackY) << "processor edge " << i;
        }
        if (left)
            EXPECT_EQ(sim[0].toInt(), 0);
        if (top)
            EXPECT_EQ(sim[1].toInt(), 0);
    };

    // Grabbed by its caption and thrown up and left in one step of 2,000 pixels: it lands on the
    // wall's top edge. Then left along it with a shaky hand above the wall, and let go there.
    {
        SCOPED_TRACE("carried window, up past the top edge and along it");
        const CRect start = ViewRect(kCarried);
        const QJsonArray simStart = SimRect(kCarried);
        const int moves = Moves();
        const CPoint grab{start.left + 30, start.top + 7};
        const int thrown = landing(start, kLeft, 40, false);
        m_pointer.MoveTo(WallGlobal(grab), 4);
        m_pointer.Press();
        m_pointer.MoveTo(WallGlobal(grab) + QPoint(-thrown, -2000), 1);
        EXPECT_EQ(ViewRect(kCarried), atTop(start, start.left - thrown));
        const int travel = Travel(kLeft, thrown + 160, thrown + 80, 8,
                                  [&](const QPoint& by) { return MoveClear(Moved(start, by), false); });
        for (int i = 1; i <= 8; ++i) {
            const int x = grab.x - thrown - (travel - thrown) * i / 8;
            m_pointer.MoveTo(WallGlobal({x, wall.top - 14 + (i % 2 == 0 ? 7 : -7)}), 1);
        }
        EXPECT_EQ(ViewRect(kCarried), atTop(start, start.left - travel));
        m_pointer.Release();
        EXPECT_EQ(ViewRect(kCarried), atTop(start, start.left - travel));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no move sent";
        expectOnProcessor(kCarried, simStart, {-travel, wall.top - start.top}, false, true);
    }

    // Now in the top row, its caption 7 pixels below the wall's top edge: carried up and left it
    // goes left along the edge, and back down onto the wall it follows the pointer down again.
    {
        SCOPED_TRACE("top-row window, up and left along the top edge, then back down");
        const CRect start = ViewRect(kCarried);
        const QJsonArray simStart = SimRect(kCarried);
        const int moves = Moves();
        const CPoint grab{start.left + 30, start.top + 7};
        const int left = Travel(kLeft, 60, 20, 3, [&](const QPoint& by) { return MoveClear(Moved(start, by), false); });
        m_pointer.MoveTo(WallGlobal(grab), 4);
        m_pointer.Press();
        m_pointer.MoveTo(WallGlobal(grab) + QPoint(-left, -40), 3);
        EXPECT_EQ(ViewRect(kCarried), Moved(start, kLeft * left));
        m_pointer.MoveTo(WallGlobal(grab) + kLeft * left, 4);
        const int down = Travel(kDown, 80, 40, 10,
                                [&](const QPoint& by) { return MoveClear(Moved(start, by + kLeft * left), true); });
        m_pointer.MoveTo(WallGlobal(grab) + kLeft * left + kDown * down, 10);
        m_pointer.Release();
        ExpectCarried(start, simStart, kLeft * left + kDown * down, moves);
    }

    // The window of the left column, on the wall's left and bottom edges, thrown left in one step
    // of 2,000 pixels: it goes nowhere. Up along the left edge with a shaky hand, it follows; back
    // onto the wall, it follows right; thrown off the program and let go over another program's
    // window, it ends on the left edge where the pointer last took it.
    {
        SCOPED_TRACE("left-column window, along the left edge and back");
        const CPoint grab{(m_cornered.left + m_cornered.right) / 2, (m_cornered.top + m_cornered.bottom) / 2};
        const int moves = Moves();
        m_pointer.MoveTo(WallGlobal(grab), 4);
        m_pointer.Press();
        m_pointer.MoveTo(WallGlobal(grab) + QPoint(-2000, 0), 1);
        EXPECT_EQ(ViewRect(kCornered), m_cornered);
        const int up =
            Travel(kUp, 100, 40, 8, [&](const QPoint& by) { return MoveClear(Moved(m_cornered, by), true); });
        for (int i = 1; i <= 8; ++i)
            m_pointer.MoveTo(WallGlobal({wall.left - 14 + (i % 2 == 0 ? 7 : -7), grab.y - up * i / 8}), 1);
        EXPECT_EQ(ViewRect(kCornered), Moved(m_cornered, kUp * up));
        const int right = Travel(kRight, 80, 40, 8, [&](const QPoint& by) {
            return MoveClear(Moved(m_cornered, by + kUp * up), false);
        });
        m_pointer.MoveTo(WallGlobal(grab) + kUp * up + kRight * right, 8);
        EXPECT_EQ(ViewRect(kCornered), Moved(m_cornered, kUp * up + kRight * right));
        // The program fills the screen: off it is over another program's window at its left.
        const QPoint off(0, WallGlobal(grab).y() - up);
        const unsigned long other = m_pointer.OpenForeignWindow(QRect(off - QPoint(0, 30), QSize(40, 60)));
        m_pointer.MoveTo(WallGlobal(grab) + kUp * up + QPoint(-2000, 0), 1);
        ASSERT_TRUE(m_pointer.WindowOnScreen(other).contains(m_pointer.Position())) << "not over the other window";
        m_pointer.Release();
        EXPECT_EQ(ViewRect(kCornered), Moved(m_cornered, kUp * up));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no move sent";
        expectOnProcessor(kCornered, m_simCornered, kUp * up, true, false);
    }
    EXPECT_EQ(SimRect(kBelow), m_simBelow);
}

// A corner dragged up past the wall's top edge leaves the top edge on it and goes on following the
// pointer left; back onto the wall, the top edge follows down again.
TEST_F(windowMove, AHandleDraggedPastTheWallStopsItsEdgeThereAndFollowsAlongTheOtherWay)
{
    const CRect wall = Wall().m_wall.geometry[0].rcWall;
    m_pointer.Click(WallGlobal({(m_start.left + m_start.right) / 2, (m_start.top + m_start.bottom) / 2}));
    ASSERT_EQ(Window(kCarried).bSelected, 1);
    const QJsonArray simStart = SimRect(kCarried);
    const int moves = Moves();
    const CPoint corner{m_start.left, m_start.top};
    const int left =
        Travel(kLeft, 50, 20, 6, [&](const QPoint& by) { return Clear({m_start.left + by.x()}, false, kResizeReach); });
    const int down =
        Travel(kDown, 60, 20, 6, [&](const QPoint& by) { return Clear({wall.top + by.y()}, true, kResizeReach); });
    m_pointer.MoveTo(WallGlobal(corner), 4);
    m_pointer.Press();
    m_pointer.MoveTo(WallGlobal({corner.x - left, wall.top - 30}), 6);
    EXPECT_EQ(ViewRect(kCarried), (CRect{m_start.left - left, wall.top, m_start.right, m_start.bottom}));
    m_pointer.MoveTo(WallGlobal({corner.x - left, wall.top}), 2);
    m_pointer.MoveTo(WallGlobal({corner.x - left, wall.top + down}), 6);
    m_pointer.Release();
    EXPECT_EQ(ViewRect(kCarried), (CRect{m_start.left - left, wall.top + down, m_start.right, m_start.bottom}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no resize sent";
    const QJsonArray sim = SimRect(kCarried);
    ASSERT_EQ(sim.size(), 4);
    const int by[4] = {-left, wall.top + down - m_start.top, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const double scale = Scale(i % 2 == 1);
        EXPECT_NEAR(sim[i].toInt(), simStart[i].toInt() + by[i] * scale, scale + 2) << "processor edge " << i;
    }
    ExpectOthersStay();
}

}  // namespace
}  // namespace pointertest
