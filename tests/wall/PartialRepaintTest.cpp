// The repaint of a drag step: after every step of a drag or a resize the wall shows, pixel for
// pixel, what a full repaint shows; a move that changes nothing repaints nothing.

#include "MouseFixture.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

#include <functional>

namespace walltest {
namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    // Returning false passes the event on, so the viewport still paints while it is watched; true
    // would swallow the paint event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class partialRepaint : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        view.SetPaintContext(&paint);
        view.m_bInitialised = 1;
        view.viewport()->installEventFilter(&painted);
    }
    void TearDown() override
    {
        // The context and the counter belong to this class and are destroyed before the members of
        // MouseFixture, so the view gives both up here, ahead of the base's own teardown.
        view.viewport()->removeEventFilter(&painted);
        view.SetPaintContext(nullptr);
        MouseFixture::TearDown();
    }

    // Windows of `cols` x `rows` cells over the wall, each of its own colour, named.
    void Tile(int cols, int rows)
    {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // Right and bottom edges use the same formula as the left and top of the next
                // cell, so rounding leaves no gap or overlap: a width of 100 over 6 columns gives
                // edges at 0, 16, 33, 50, 66, 83 and 100.
                const int l = kWall.left + c * kWall.Width() / cols;
                const int t = kWall.top + r * kWall.Height() / rows;
                tagWallWindow& w =
                    PutWindow({l, t, kWall.left + (c + 1) * kWall.Width() / cols, kWall.top + (r + 1) * kWall.Height() / rows});
                // The step is odd, so the low 24 bits differ for all 1,024 windows of the largest
                // grid; window 1 gets 0x00213345. Pixels left over from a neighbour then show in
                // the comparison.
                w.clrFill = 0x00203040u + static_cast<unsigned>(r * cols + c) * 0x010305u;
                w.SetName(QStringLiteral("W%1").arg(r * cols + c));
            }
        }
    }
    void FullRepaint()
    {
        view.PaintWall(QRegion(view.viewport()->rect()));
        QApplication::processEvents();
    }

    CWallPaintContext paint;
    PaintCounter painted;
};

TEST_F(partialRepaint, EveryStepOfADragOrResizeShowsWhatAFullRepaintShows)
{
    struct Case {
        const char* name;
        std::function<void()> lay;
        CPoint grab;                // where the top-most window is pressed
        int selectFirst;            // select the top-most window before the press (its handles)
        std::vector<CPoint> steps;  // the pointer's way after the press
    };
    // Each lay puts the window to be moved last, since the test takes it from the back of the
    // list. The last step must leave it changed: the top edge, pressed at y 300, ends at 340.
    const Case cases[] = {
        {"a body drag across screen borders among 1,024 windows, off the wall and back",
         [this] {
             Tile(32, 32);
             PutWindow({380, 330, 560, 450}).SetName(QStringLiteral("carried"));
         },
         {470, 390}, 0,
         {{476, 396}, {500, 400}, {560, 420}, {700, 380}, {850, 300}, {1250, 300}, {1300, 700}, {900, 500}, {420, 420}}},
        {"a body drag over and under overlapping windows",
         [this] {
             PutWindow({300, 250, 700, 500}).bLocked = 1;
             PutWindow({500, 300, 900, 560});
             PutWindow({200, 200, 450, 380});
         },
         {300, 300}, 0, {{312, 305}, {420, 330}, {620, 420}, {640, 430}, {700, 480}}},
        {"a corner pulled out, in to the smallest size and beyond",
         [this] {
             Tile(6, 4);
             PutWindow({440, 300, 700, 500});
         },
         {700, 500}, 1, {{706, 506}, {760, 540}, {720, 520}, {600, 400}, {490, 341}, {450, 320}, {480, 336}}},
        {"the top edge pulled up off the wall and back",
         [this] { PutWindow({440, 300, 700, 500}); },
         {570, 300}, 1, {{570, 288}, {570, 240}, {570, 100}, {570, 200}, {570, 340}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        c.lay();
        // Set after the windows are laid and before the full repaint, so the selection is already
        // in the picture that the press meets.
        Windows().back().bSelected = c.selectFirst;
        FullRepaint();
        QWidget* vp = view.viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {c.grab.x, c.grab.y});
        QApplication::processEvents();
        const CRect start = Windows().back().rcWindow;
        for (const CPoint& p : c.steps) {
            SCOPED_TRACE(::testing::Message() << "step to " << p.x << "," << p.y);
            QTest::mouseMove(vp, {p.x, p.y});
            QApplication::processEvents();
            // The step's picture is set aside before FullRepaint draws over the buffer; read
            // afterwards, the full repaint would be compared with itself. That repaint also gives
            // the next step a full picture to start from.
            const QImage afterStep = view.BackBuffer().copy();
            FullRepaint();
            ASSERT_TRUE(afterStep == view.BackBuffer());
        }
        // Without this check the comparisons above would also pass for a drag that never took
        // hold.
        EXPECT_NE(Windows().back().rcWindow, start);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {c.steps.back().x, c.steps.back().y});
        QApplication::processEvents();
    }
}

TEST_F(partialRepaint, AMoveThatChangesNothingRepaintsNothing)
{
    Tile(6, 4);
    PutWindow({440, 300, 700, 500});
    FullRepaint();
    QWidget* vp = view.viewport();
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The order matters: the third case presses the button, and the fourth goes on with that same
    // press, which ends only after the loop. The shake from (570, 400) to (572, 401) is 2 pixels
    // across and 1 down.
    const Case cases[] = {
        {"hovering the wall", [vp] { QTest::mouseMove(vp, {300, 300}); }},
        {"hovering off the wall", [vp] { QTest::mouseMove(vp, {20, 700}); }},
        {"a press shaken less than the drag distance", [vp] { QTest::mouseMove(vp, {572, 401}); }},
        {"the carried window held on the wall's edge by the pointer running on past it", [vp] {
             QTest::mouseMove(vp, {1280, 400});
             QApplication::processEvents();
             QTest::mouseMove(vp, {1300, 400});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The press itself repaints the window it selects, and the step that carries the window
        // onto the wall's edge repaints it there.
        if (c.name == cases[2].name)
            QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {570, 400});
        if (c.name == cases[3].name)
            QTest::mouseMove(vp, {1270, 400});
        QApplication::processEvents();
        // What the preparation caused is painted before the count restarts. The events are
        // processed again after the act because a requested repaint can arrive as a later event,
        // which the count would otherwise miss.
        painted.count = 0;
        c.act();
        QApplication::processEvents();
        const int after = painted.count;
        EXPECT_EQ(after, 0);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {1300, 400});
}

}  // namespace
}  // namespace walltest
