// The dialog scroll helper on a window of 600 x 400: pages and ranges from the display size, line,
// page and wheel steps with their limits, and the position kept in proportion on a resize.
#include "controls/ScrollHelper.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using H = CScrollHelper;

// A window that hands its resizes to the helper and leaves the moving of its content to it.
class Window : public QAbstractScrollArea {
public:
    explicit Window(CScrollHelper& helper) : m_helper(helper)
    {
        // A frame would take its width off the viewport, and the pages checked below are the full
        // 600 x 400.
        setFrameShape(QFrame::NoFrame);
        content = new QWidget(viewport());
        content->setGeometry(0, 0, 800, 1200);
        resize(600, 400);
        helper.AttachWnd(this);
    }
    QWidget* content;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // In a QAbstractScrollArea this event carries the viewport's size, so the helper is given
        // the visible area, not the outer window.
        m_helper.OnSize(0, event->size().width(), event->size().height());
    }
    // Qt calls this when a bar's value changes. With nothing done here, a changed content->pos()
    // in a test is the helper's own work.
    void scrollContentsBy(int, int) override {}

private:
    CScrollHelper& m_helper;
};

class scrollHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        helper.SetDisplaySize(800, 1200);
    }
    // The wheel setting belongs to the whole application, so a test that changes it must not pass
    // it on to the next.
    void TearDown() override { QApplication::setWheelScrollLines(3); }
    int ContentY() const { return window.content->y(); }

    // Declared before the window, which attaches itself to it while being built and is destroyed
    // first.
    CScrollHelper helper;
    Window window{helper};
};

// The helper's range ends at the last display pixel, 800 - 1 = 799, while the Qt bar ends at the
// furthest position, 800 - 600 = 200. Downwards that is 1199 against 1200 - 400 = 800.
TEST_F(scrollHelper, PagesAndRangesFollowTheDisplaySize)
{
    EXPECT_EQ(helper.GetPageSize(), QSize(600, 400));
    EXPECT_EQ(helper.GetRangeMax(true), 799);
    EXPECT_EQ(helper.GetRangeMax(false), 1199);
    EXPECT_EQ(window.horizontalScrollBar()->maximum(), 200);
    EXPECT_EQ(window.horizontalScrollBar()->pageStep(), 600);
    EXPECT_EQ(window.verticalScrollBar()->maximum(), 800);
    EXPECT_EQ(window.verticalScrollBar()->pageStep(), 400);

    // One line is 60 pixels in both directions, so two down and one to the right give (60, 120).
    // The content sits at the negative of the position.
    helper.OnVScroll(H::SB_LINEDOWN, 0, nullptr);
    helper.OnVScroll(H::SB_LINEDOWN, 0, nullptr);
    helper.OnHScroll(H::SB_LINEDOWN, 0, nullptr);
    ASSERT_EQ(helper.GetScrollPos(), QPoint(60, 120));
    EXPECT_EQ(window.content->pos(), QPoint(-60, -120));
    EXPECT_EQ(window.verticalScrollBar()->value(), 120);

    // A display that fits needs no scrolling: the content moves back.
    helper.SetDisplaySize(600, 400);
    EXPECT_EQ(helper.GetPageSize(), QSize(0, 0));
    EXPECT_EQ(helper.GetScrollPos(), QPoint(0, 0));
    EXPECT_EQ(helper.GetRangeMax(false), 0);
    EXPECT_EQ(window.content->pos(), QPoint(0, 0));
    EXPECT_EQ(helper.OnMouseWheel(0, -120, {}), 0) << "nothing to scroll";
}

TEST_F(scrollHelper, StepsStopAtTheEnds)
{
    struct Step {
        int code;
        int y;
    };
    // The steps run on from one another. Downwards the stop is 1200 - 400 = 800, so the third page
    // adds nothing; upwards 340 - 400 is cut to 0. SB_TOP leaves the position at 740.
    const Step steps[] = {
        {H::SB_LINEUP, 0},     {H::SB_PAGEDOWN, 400}, {H::SB_PAGEDOWN, 800}, {H::SB_PAGEDOWN, 800},
        {H::SB_LINEDOWN, 800}, {H::SB_LINEUP, 740},   {H::SB_TOP, 740},      {H::SB_PAGEUP, 340},
        {H::SB_PAGEUP, 0},
    };
    for (const Step& step : steps) {
        helper.OnVScroll(step.code, 0, nullptr);
        EXPECT_EQ(helper.GetScrollPos().y(), step.y) << step.code;
        EXPECT_EQ(ContentY(), -step.y) << step.code;
        EXPECT_EQ(window.verticalScrollBar()->value(), step.y) << step.code;
    }
    // The thumb: wherever the bar's track is.
    window.verticalScrollBar()->setSliderPosition(250);
    helper.OnVScroll(H::SB_THUMBTRACK, 250, nullptr);
    EXPECT_EQ(ContentY(), -250);
}

TEST_F(scrollHelper, AWheelNotchScrollsAThirdOfItsLines)
{
    // The result is the number of 60-pixel line steps, positive in both directions: 3 lines give 1
    // step a notch, 9 lines give 3. A delta of -360 is three notches, so the content goes from 60
    // to 60 + 180 = 240.
    QApplication::setWheelScrollLines(3);
    EXPECT_EQ(helper.OnMouseWheel(0, -120, {}), 1);
    EXPECT_EQ(ContentY(), -60);
    EXPECT_EQ(helper.OnMouseWheel(0, -360, {}), 3);
    EXPECT_EQ(ContentY(), -240);
    EXPECT_EQ(helper.OnMouseWheel(0, 120, {}), 1);
    EXPECT_EQ(ContentY(), -180);
    QApplication::setWheelScrollLines(9);
    EXPECT_EQ(helper.OnMouseWheel(0, -120, {}), 3);
    EXPECT_EQ(ContentY(), -360);
}

TEST_F(scrollHelper, AResizeKeepsThePlaceInProportion)
{
    window.verticalScrollBar()->setSliderPosition(200);
    helper.OnVScroll(H::SB_THUMBTRACK, 200, nullptr);
    ASSERT_EQ(helper.GetScrollPos().y(), 200);
    window.resize(600, 800);
    EXPECT_EQ(helper.GetPageSize().height(), 800);
    EXPECT_EQ(helper.GetScrollPos().y(), 399) << "200 x 800 / 400, limited to 1200 - 800 - 1";
    EXPECT_EQ(ContentY(), -399);

    helper.OnHScroll(H::SB_PAGEDOWN, 0, nullptr);
    helper.ScrollToOrigin(true, true);
    EXPECT_EQ(helper.GetScrollPos(), QPoint(0, 0));
    EXPECT_EQ(window.content->pos(), QPoint(0, 0));
}

TEST_F(scrollHelper, WithoutAWindowNothingScrolls)
{
    CScrollHelper alone;
    alone.SetDisplaySize(800, 1200);
    alone.OnVScroll(H::SB_PAGEDOWN, 0, nullptr);
    alone.OnHScroll(H::SB_LINEDOWN, 0, nullptr);
    alone.ScrollToOrigin(true, true);
    alone.UpdateScrollInfo();
    EXPECT_EQ(alone.OnMouseWheel(0, -120, {}), 0);
    EXPECT_EQ(alone.GetScrollPos(), QPoint(0, 0));
    EXPECT_EQ(alone.GetDisplaySize(), QSize(800, 1200));

    helper.OnVScroll(H::SB_LINEDOWN, 0, nullptr);
    helper.DetachWnd();
    // After DetachWnd this line step is dropped: the content stays at the -60 of the first step
    // instead of going to -120.
    helper.OnVScroll(H::SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(ContentY(), -60);
}

}  // namespace
