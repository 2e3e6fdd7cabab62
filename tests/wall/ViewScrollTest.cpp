// The view as a widget: thumb-only scrolling, the wheel that zooms, the layout rectangle, resizes,
// and inputs dropped from the preview thumbnails.
#include "ViewFixture.h"

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

using namespace walltest;

namespace {

using viewScroll = ViewFixture;
using viewDrop = ViewFixture;

// Sends a vertical turn straight to the target. sendEvent returns after the event has been
// handled, so the zoom can be checked at once. Qt counts 120 for one notch of a common wheel.
void Wheel(QObject* target, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Tries seven slider actions on both bars and expects the position to stay, then drags the
// horizontal thumb and expects the view to follow.
TEST_F(viewScroll, OnlyDraggingAThumbMovesTheView)
{
    view.SetScrollSizes({3000, 2000});
    view.ScrollToPosition({100, 50});
    QCoreApplication::processEvents();
    QScrollBar* bars[] = {view.horizontalScrollBar(), view.verticalScrollBar()};
    const QAbstractSlider::SliderAction actions[] = {
        QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
        QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
        QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum,
        QAbstractSlider::SliderMove,
    };
    for (QScrollBar* bar : bars) {
        for (QAbstractSlider::SliderAction action : actions) {
            SCOPED_TRACE(action);
            // SliderMove takes over the position the slider already has, so without this shift the
            // action would have nothing to move to.
            if (action == QAbstractSlider::SliderMove)
                bar->setSliderPosition(bar->value() + 300);  // a move without the thumb held
            bar->triggerAction(action);
        }
    }
    EXPECT_EQ((CPoint{100, 50}), view.GetScrollPosition());

    QScrollBar* h = view.horizontalScrollBar();
    // Marking the slider as down is what makes the next position change count as a drag.
    h->setSliderDown(true);
    h->setSliderPosition(700);
    h->setSliderDown(false);
    EXPECT_EQ((CPoint{700, 50}), view.GetScrollPosition());
    // The ratio is the position divided by the scroll range, which is the total width less the
    // viewport. The vertical ratio is still 0.5 although the view was scrolled to 50 by code, so
    // only the dragged direction is updated.
    EXPECT_FLOAT_EQ(700.0f / static_cast<float>(3000 - view.viewport()->width()), view.m_layout.fScrollRatioH);
    EXPECT_FLOAT_EQ(0.5f, view.m_layout.fScrollRatioV);
    // The position from before the drag is kept here.
    EXPECT_EQ((CPoint{100, 50}), view.m_layout.ptLastScroll);
}

TEST_F(viewScroll, WheelZoomsOverTheWallAndOverTheBars)
{
    view.OnInitialUpdate();
    const tagZoomSteps& set = view.m_layout.zoomPlain[0];
    view.bUserAreaValid = 1;

    // Four turns of 30 add up to 120, so together they give one zoom step and not four.
    for (int i = 0; i < 4; ++i)
        Wheel(view.viewport(), 30);
    EXPECT_EQ(set.nBase + 1, set.nCurrent);
    EXPECT_EQ(0, view.bUserAreaValid);

    // The bars must pass the wheel on to the zoom instead of scrolling. A full notch back returns
    // to the base step and its wall.
    Wheel(view.verticalScrollBar(), -120);
    EXPECT_EQ(set.nBase, set.nCurrent);
    EXPECT_EQ(set.steps[set.nBase].rcWall, Wall());
}

TEST_F(viewScroll, LayoutRectangleIsTheSameWithOrWithoutBars)
{
    // The bar width depends on the style, so it is asked for instead of being written as a number.
    const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    view.SetScrollSizes({10, 10});
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.verticalScrollBar()->isVisible());
    const CRect without = view.LayoutClientRect();
    // Room for both bars is left out even while they are hidden, so a layout that makes them
    // appear does not change the rectangle it was computed from.
    EXPECT_EQ((CRect{0, 0, 1000 - extent, 700 - extent}), without);

    view.SetScrollSizes({5000, 5000});
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(without, view.LayoutClientRect());
}

TEST_F(viewScroll, ResizeKeepsTheLayout)
{
    view.OnInitialUpdate();
    // Wall() returns a reference into the geometry, so the rectangle is copied to have the old one
    // for comparison after the refresh.
    const CRect wall = Wall();
    view.bUserAreaValid = 1;
    view.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(wall, Wall());
    EXPECT_EQ(0, view.bUserAreaValid);
    // The next layout takes the new size.
    view.RefreshPanel(0);
    EXPECT_EQ(ExpectedWall(0), Wall());
    EXPECT_NE(wall, Wall());
}

TEST_F(viewDrop, InputDroppedOnTheWallOfTheCurrentPanel)
{
    // Channel 7 is listed twice. The drop must carry type 3 and the name "Camera 7" from the first
    // of the two records.
    context.sources = {{5, 11, "Decoder"}, {7, 3, "Camera 7"}, {7, 4, "Second record"}};
    view.OnInitialUpdate();
    const CRect wall = Wall();
    struct Case {
        const char* what;
        int channel;
        CPoint pt;
        bool dropped;
    };
    // Left and top belong to the wall, right and bottom do not: a point at wall.right misses, one
    // at wall.right - 1 hits.
    const Case cases[] = {
        {"on the wall", 7, {wall.left, wall.top}, true},
        {"a channel the input list lacks", 9, {wall.left + 5, wall.top + 5}, false},
        {"left of the wall", 7, {wall.left - 1, wall.top + 5}, false},
        {"on the wall's right edge", 7, {wall.right, wall.top + 5}, false},
        {"last pixel of the wall", 7, {wall.right - 1, wall.bottom - 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.drops.clear();
        // The message returns 1 whether or not something was dropped, so the recorded drops are
        // what tells the cases apart.
        EXPECT_EQ(1, view.OnSourceDropMessage(c.channel, c.pt));
        ASSERT_EQ(c.dropped ? 1u : 0u, view.drops.size());
        if (!c.dropped)
            continue;
        const tagDropRequest& r = view.drops[0];
        EXPECT_EQ(7, r.nChannel);
        EXPECT_EQ(3, r.nSourceType);
        EXPECT_EQ("Camera 7", r.strSourceName);
        EXPECT_EQ(0, r.bShowModeName);
        EXPECT_TRUE(r.strModeName.isEmpty());
        EXPECT_EQ(0, r.nMode);
    }

    // Another panel's wall is not where the operator works.
    context.nPanel = 1;
    view.m_wall.geometry[1].rcWall = {};
    view.drops.clear();
    view.OnSourceDropMessage(7, {wall.left, wall.top});
    EXPECT_TRUE(view.drops.empty());
}

}  // namespace
