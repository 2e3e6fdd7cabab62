// The scrolling base of the SDI matrix's port panels: page and line steps from the content's size,
// bars only for content that does not fit, scroll requests by code, scrolling by program held
// within the limits, and the wheel by lines or by a page, never with Shift or Ctrl.
#include "matrix/sdi/InputPanelWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A window that counts its paintings.
class CountingWindow : public CInputPanelWindow {
public:
    void OnDraw(QPainter&) override { ++draws; }
    int draws = 0;
};

class scrollPanelBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nSavedLines = QApplication::wheelScrollLines();
        UseWheelLines(3);
        window.resize(200, 150);
        window.show();
        window.SetScrollSizes({488, 830});
    }
    void TearDown() override { UseWheelLines(m_nSavedLines); }

    static void UseWheelLines(int lines)
    {
        QApplication::setWheelScrollLines(lines);
        CInputPanelWindow::ForgetWheelScrollLines();
    }

    // The client as the bars leave it.
    QSize Client() const
    {
        const CSize bars = window.ScrollBarSizes();
        const QSize full = window.maximumViewportSize();
        return {full.width() - (window.HasVertBar() ? bars.cx : 0), full.height() - (window.HasHorzBar() ? bars.cy : 0)};
    }

    // A wheel event as the platform delivers it; whether the window took it.
    bool Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(20, 20);
        QWheelEvent event(at, window.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.viewport(), &event);
        return event.isAccepted();
    }

    CountingWindow window;
    int m_nSavedLines = 3;
};

TEST_F(scrollPanelBase, ZeroStepsAreTenthsAndContentThatFitsHasNoBars)
{
    EXPECT_EQ(window.GetPageSize(), (CSize{48, 83}));
    EXPECT_EQ(window.GetLineSize(), (CSize{4, 8}));
    // Steps given stay as given.
    window.SetScrollSizes({488, 830}, {100, 0}, {0, 5});
    EXPECT_EQ(window.GetPageSize(), (CSize{100, 83}));
    EXPECT_EQ(window.GetLineSize(), (CSize{10, 5}));

    // Larger than the client both ways: two bars whose range is the content less the client
    // they leave, a page the client.
    ASSERT_TRUE(window.HasHorzBar());
    ASSERT_TRUE(window.HasVertBar());
    EXPECT_EQ(window.verticalScrollBar()->maximum(), 830 - Client().height());
    EXPECT_EQ(window.horizontalScrollBar()->maximum(), 488 - Client().width());
    EXPECT_EQ(window.verticalScrollBar()->pageStep(), Client().height());
    window.ScrollToPosition({100, 300});
    EXPECT_EQ(window.GetScrollPosition(), (CPoint{100, 300}));

    struct Case {
        const char* what;
        CSize total;
        bool horz;
        bool vert;
    };
    const Case cases[] = {
        {"fits both ways", {100, 100}, false, false},
        {"too high only", {100, 830}, false, true},
        {"nothing to show", {0, 0}, false, false},
        {"a size below nothing", {-5, -40}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.SetScrollSizes({488, 830});
        window.ScrollToPosition({100, 300});
        window.SetScrollSizes(c.total);
        EXPECT_EQ(window.HasHorzBar(), c.horz);
        EXPECT_EQ(window.HasVertBar(), c.vert);
        EXPECT_EQ(window.horizontalScrollBar()->isVisible(), c.horz);
        EXPECT_EQ(window.GetScrollPosition().x, 0) << "a direction without a bar is back at 0";
        if (!c.vert) {
            EXPECT_EQ(window.GetScrollPosition().y, 0);
        }
    }
    EXPECT_EQ(window.GetTotalSize(), (CSize{0, 0}));

    // A client no larger than a bar shows none.
    window.SetScrollSizes({488, 830});
    window.resize(window.ScrollBarSizes().cx + 2, 150);
    EXPECT_FALSE(window.HasHorzBar());
    EXPECT_FALSE(window.HasVertBar());
}

TEST_F(scrollPanelBase, ScrollRequestsByCode)
{
    const CSize limit = window.GetScrollLimit();
    ASSERT_GT(limit.cx, 48);
    ASSERT_GT(limit.cy, 183);
    constexpr unsigned kNone = CInputPanelWindow::kNoRequest;
    const auto horz = [](unsigned request) { return request | (kNone << 8); };
    const auto vert = [](unsigned request) { return kNone | (request << 8); };
    struct Case {
        const char* what;
        unsigned code;
        CPoint from;
        CPoint to;
        bool scrolled;
    };
    const Case cases[] = {
        {"a line down", vert(1), {0, 0}, {0, 8}, true},
        {"a line up at the top", vert(0), {0, 0}, {0, 0}, false},
        {"a page down", vert(3), {0, 100}, {0, 183}, true},
        {"a page up", vert(2), {0, 100}, {0, 17}, true},
        {"a line right", horz(1), {0, 0}, {4, 0}, true},
        {"a page left, held at 0", horz(2), {40, 0}, {0, 0}, true},
        {"to the bottom", vert(7), {0, 10}, {0, limit.cy}, true},
        {"to the top", vert(6), {0, 10}, {0, 0}, true},
        {"both at once", 1u | (3u << 8), {0, 0}, {4, 83}, true},
        {"thumb position and end of scroll move nothing", 4u | (8u << 8), {10, 10}, {10, 10}, false},
        {"no request either way", kNone | (kNone << 8), {10, 10}, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.ScrollToPosition(c.from);
        EXPECT_EQ(window.OnScroll(c.code, 0), c.scrolled);
        EXPECT_EQ(window.GetScrollPosition(), c.to);
    }

    // The thumb's request takes the bar's tracking position, not the one handed in.
    QScrollBar* bar = window.verticalScrollBar();
    window.ScrollToPosition({0, 0});
    bar->setTracking(false);
    bar->setSliderPosition(300);
    EXPECT_TRUE(window.OnScroll(vert(5), 7));
    bar->setTracking(true);
    EXPECT_EQ(window.GetScrollPosition().y, 300);

    // Without doScroll the answer comes, the window stays.
    EXPECT_TRUE(window.OnScroll(vert(1), 0, false));
    EXPECT_EQ(window.GetScrollPosition().y, 300);

    // The bar's own steps are the window's: its line and page, not the bar's page of a client.
    window.ScrollToPosition({0, 0});
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window.GetScrollPosition().y, 8);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window.GetScrollPosition().y, 91);
}

TEST_F(scrollPanelBase, ProgramScrollsStopAtTheLimitWithoutARepaint)
{
    const CSize limit = window.GetScrollLimit();
    window.ScrollToPosition({-50, limit.cy + 500});
    EXPECT_EQ(window.GetScrollPosition(), (CPoint{0, limit.cy}));

    EXPECT_TRUE(window.OnScrollBy({0, -20}));
    EXPECT_EQ(window.GetScrollPosition().y, limit.cy - 20);
    EXPECT_TRUE(window.OnScrollBy({0, 1000}));
    EXPECT_EQ(window.GetScrollPosition().y, limit.cy);

    QApplication::processEvents();
    window.draws = 0;
    EXPECT_FALSE(window.OnScrollBy({0, 40}));
    EXPECT_FALSE(window.OnScroll(CInputPanelWindow::kNoRequest | (CInputPanelWindow::kBottom << 8), 0));
    EXPECT_FALSE(window.OnMouseWheel(Qt::NoModifier, -120));
    QApplication::processEvents();
    EXPECT_EQ(window.draws, 0);

    // A direction without a bar does not move.
    window.SetScrollSizes({100, 830});
    EXPECT_FALSE(window.OnScrollBy({30, 0}));
}

TEST_F(scrollPanelBase, TheWheelScrollsLinesOrAPageButNotWithShiftOrCtrl)
{
    // A notch down, 3 lines of 8 pixels.
    EXPECT_TRUE(Wheel(-120));
    EXPECT_EQ(window.GetScrollPosition().y, 24);
    // Two notches at once, still no more than a page.
    EXPECT_TRUE(Wheel(-240));
    EXPECT_EQ(window.GetScrollPosition().y, 72);
    UseWheelLines(20);
    EXPECT_TRUE(Wheel(-120));
    EXPECT_EQ(window.GetScrollPosition().y, 72 + 83);

    // One line a notch: a notch up counts -1, which scrolls a whole page.
    UseWheelLines(1);
    window.ScrollToPosition({0, 200});
    EXPECT_TRUE(Wheel(120));
    EXPECT_EQ(window.GetScrollPosition().y, 117);

    UseWheelLines(3);
    for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::ShiftModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        EXPECT_FALSE(Wheel(-120, held));
        EXPECT_EQ(window.GetScrollPosition().y, 117);
    }
    EXPECT_FALSE(window.OnMouseWheel(Qt::NoModifier, 0));

    // Parts of a notch (a touchpad) add up to whole lines.
    EXPECT_TRUE(Wheel(-20));
    EXPECT_EQ(window.GetScrollPosition().y, 117);
    EXPECT_TRUE(Wheel(-20));
    EXPECT_EQ(window.GetScrollPosition().y, 125);

    // Without a vertical bar the wheel scrolls the horizontal one; without bars not at all.
    window.SetScrollSizes({900, 100});
    ASSERT_FALSE(window.HasVertBar());
    EXPECT_TRUE(Wheel(-120));
    EXPECT_EQ(window.GetScrollPosition(), (CPoint{27, 0}));
    window.SetScrollSizes({100, 100});
    EXPECT_FALSE(Wheel(-120));
}

}  // namespace
