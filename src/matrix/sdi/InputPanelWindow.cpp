/*
 * Scrolls content larger than the viewport, with the scroll bars' values as the record of the
 * position. Bar actions become request codes that pass through OnScroll to OnScrollBy, and the
 * wheel reaches OnScrollBy through OnMouseWheel; the move is held within the limits there. New
 * sizes and resizes go to UpdateBars, which decides the bars and their ranges, and m_bHasBar then
 * tells the scrolling code which directions may move. Painting shifts the painter by the position
 * before it calls OnDraw.
 */
#include "matrix/sdi/InputPanelWindow.h"

#include "controls/ScrollHelper.h"
#include "matrix/sdi/SystemInformation.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kPanelHorz = 0;
constexpr int kPanelVert = 1;
// A mark outside the useful values is needed, because -1 already means a page a notch.
constexpr int kPanelWheelLinesUnread = INT_MIN;

// Shared by all windows of this class, so a style or theme change seen by one makes the next wheel
// turn in any of them read the setting again.
int g_nPanelWheelLines = kPanelWheelLinesUnread;

// The bars' action codes are the scroll requests.
static_assert(int{CInputPanelWindow::kLineUp} == int{CScrollHelper::SB_LINEUP}
              && int{CInputPanelWindow::kLineDown} == int{CScrollHelper::SB_LINEDOWN}
              && int{CInputPanelWindow::kPageUp} == int{CScrollHelper::SB_PAGEUP}
              && int{CInputPanelWindow::kPageDown} == int{CScrollHelper::SB_PAGEDOWN}
              && int{CInputPanelWindow::kThumbTrack} == int{CScrollHelper::SB_THUMBTRACK}
              && int{CInputPanelWindow::kTop} == int{CScrollHelper::SB_TOP}
              && int{CInputPanelWindow::kBottom} == int{CScrollHelper::SB_BOTTOM});

// a * b / c rounded to the nearest whole number, halves away from zero; -1 for c = 0.
int PanelMulDiv(long long a, long long b, long long c)
{
    if (c == 0)
        return -1;
    const long long product = a * b;
    const bool negative = (product < 0) != (c < 0);
    // Adding half the divisor before the truncating division rounds to nearest, and working on
    // magnitudes treats both signs alike: 60 * 1 / 120 gives (60 + 60) / 120 = 1, and -60 gives
    // -1.
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int PanelClampToInt(long long value, int low, int high)
{
    // Callers add and subtract in 64 bits and narrow here, so a sum beyond the int range is cut to
    // the bounds instead of overflowing.
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

}  // namespace

CInputPanelWindow::CInputPanelWindow(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Both bars start hidden with an empty range, which matches m_bHasBar; UpdateBars brings them
    // in later.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    // This signal comes when the slider position has moved but the value has not followed yet, so
    // OnBarAction can still put the window's own step in its place. Calls of setValue do not raise
    // it, so scrolling from code does not come back here.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Vertical, action); });
}

void CInputPanelWindow::SetScrollSizes(CSize total, CSize page, CSize line)
{
    m_totalDev = {std::max(total.cx, 0), std::max(total.cy, 0)};
    m_pageDev = page;
    m_lineDev = line;
    // The page is filled in before the line, which is derived from it: a content width of 1500
    // with nothing else given makes a page of 150 and a line of 15.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

CPoint CInputPanelWindow::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

CSize CInputPanelWindow::GetScrollLimit() const
{
    return {m_bHasBar[kPanelHorz] ? horizontalScrollBar()->maximum() : 0,
            m_bHasBar[kPanelVert] ? verticalScrollBar()->maximum() : 0};
}

void CInputPanelWindow::ScrollToPosition(CPoint pt)
{
    const CSize limit = GetScrollLimit();
    // ShowBar keeps the maximum at 0 or more, so the bounds are in the order std::clamp requires.
    horizontalScrollBar()->setValue(std::clamp(pt.x, 0, limit.cx));
    verticalScrollBar()->setValue(std::clamp(pt.y, 0, limit.cy));
}

bool CInputPanelWindow::OnScroll(unsigned code, unsigned, bool doScroll)
{
    const CPoint from = GetScrollPosition();
    CPoint to = from;
    const auto follow = [](unsigned request, int& value, int line, int page, const QScrollBar* bar) {
        long long next = value;
        switch (request) {
        case kLineUp: next -= line; break;
        case kLineDown: next += line; break;
        case kPageUp: next -= page; break;
        case kPageDown: next += page; break;
        // While the thumb is dragged the slider position can be ahead of the value, and the
        // difference between them becomes the move.
        case kThumbTrack: next = bar->sliderPosition(); break;
        case kTop: next = 0; break;
        // No limit is looked up here; OnScrollBy cuts the move down to the end of the range.
        case kBottom: next = INT_MAX; break;
        default: return;
        }
        value = PanelClampToInt(next, INT_MIN, INT_MAX);
    };
    // One byte serves each direction: 0xFF01 is a line down for the horizontal bar and, with 0xFF
    // in the high byte, no request for the vertical one.
    follow(code & 0xFF, to.x, m_lineDev.cx, m_pageDev.cx, horizontalScrollBar());
    follow((code >> 8) & 0xFF, to.y, m_lineDev.cy, m_pageDev.cy, verticalScrollBar());
    const CSize delta{PanelClampToInt(static_cast<long long>(to.x) - from.x, INT_MIN, INT_MAX),
                      PanelClampToInt(static_cast<long long>(to.y) - from.y, INT_MIN, INT_MAX)};
    const bool scrolled = OnScrollBy(delta, doScroll);
    // repaint draws at once rather than waiting for the event loop, so the content keeps up with
    // the bar.
    if (scrolled && doScroll)
        viewport()->repaint();
    return scrolled;
}

bool CInputPanelWindow::OnScrollBy(CSize delta, bool doScroll)
{
    if (!m_bHasBar[kPanelHorz])
        delta.cx = 0;
    if (!m_bHasBar[kPanelVert])
        delta.cy = 0;
    const CPoint from = GetScrollPosition();
    const CSize limit = GetScrollLimit();
    // Added in 64 bits because a request for the bottom brings a huge delta: from 300 with a limit
    // of 500, the sum is INT_MAX and the result 500.
    const int x = PanelClampToInt(static_cast<long long>(from.x) + delta.cx, 0, limit.cx);
    const int y = PanelClampToInt(static_cast<long long>(from.y) + delta.cy, 0, limit.cy);
    if (x == from.x && y == from.y)
        return false;
    if (doScroll) {
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(y);
    }
    return true;
}

void CInputPanelWindow::OnPrepareDC(QPainter& painter)
{
    const CPoint pos = GetScrollPosition();
    // The content moves against the position: at position 400, content row 400 is painted at the
    // top of the viewport.
    painter.translate(-pos.x, -pos.y);
}

void CInputPanelWindow::OnDraw(QPainter&)
{
}

int CInputPanelWindow::WheelScrollLines()
{
    if (g_nPanelWheelLines == kPanelWheelLinesUnread)
        g_nPanelWheelLines = QApplication::wheelScrollLines();
    return g_nPanelWheelLines;
}

void CInputPanelWindow::ForgetWheelScrollLines()
{
    g_nPanelWheelLines = kPanelWheelLinesUnread;
}

bool CInputPanelWindow::OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta)
{
    // Cleared before the early returns, since wheelEvent reads the flag after each call and must
    // not see that of an earlier turn.
    m_bWheelHeld = false;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    const bool vertical = m_bHasBar[kPanelVert];
    if (!vertical && !m_bHasBar[kPanelHorz])
        return false;
    if (delta == 0)
        return false;
    const int lines = WheelScrollLines();
    const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    int count = 0;
    bool byPage = lines == -1;
    if (delta % kWheelDelta == 0) {
        // Whole notches need no remainder, so parts saved from earlier turns are dropped.
        m_nWheelRest = 0;
        // Turning up is positive for the wheel but lowers the position, hence the minus: a delta
        // of 120 at 3 lines gives -3, and with a line of 20 that is a move of -60, or -50 if a
        // page is only 50.
        count = PanelMulDiv(-static_cast<long long>(delta), lines, kWheelDelta);
        byPage = byPage || count == -1;
    } else {
        // Parts of a notch add up to whole lines (whole pages when a notch is a page); a turn
        // the other way drops what was left of the last one.
        if (m_nWheelRest != 0 && (m_nWheelRest < 0) != (delta > 0))
            m_nWheelRest = 0;
        // At 3 lines a notch, a delta of -30 adds 90, which is no whole line and is held; a second
        // one makes 180, which scrolls 1 line and leaves 60.
        m_nWheelRest += -static_cast<long long>(delta) * (byPage ? 1 : lines);
        count = static_cast<int>(m_nWheelRest / kWheelDelta);
        m_nWheelRest %= kWheelDelta;
        if (count == 0) {
            // Nothing scrolled, yet the turn was used; the flag makes wheelEvent accept it so that
            // the parent does not scroll as well.
            m_bWheelHeld = true;
            return false;
        }
    }
    // A page, upwards when the wheel turns up; else the lines, at most a page.
    const int moved = byPage ? (delta > 0 ? -page : page)
                             : PanelClampToInt(std::clamp<long long>(static_cast<long long>(count) * line, -page, page),
                                          INT_MIN, INT_MAX);
    const bool scrolled = OnScrollBy(vertical ? CSize{0, moved} : CSize{moved, 0}, true);
    if (scrolled)
        viewport()->repaint();
    return scrolled;
}

CSize CInputPanelWindow::ScrollBarSizes() const
{
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (System::CSystemInformation::IsNewLook())
        ++extent;
    if (HasBorderStyle())
        --extent;
    return {extent, extent};
}

bool CInputPanelWindow::HasBorderStyle() const
{
    return frameShape() != QFrame::NoFrame && frameShadow() == QFrame::Plain;
}

void CInputPanelWindow::UpdateBars()
{
    // Changing a bar's policy lays the area out again, which can send a resize event and lead back
    // here; the nested call returns at once and the outer one finishes its decision.
    if (m_bInsideUpdate)
        return;
    m_bInsideUpdate = true;
    // The true client: what the window holds inside its frame with no bar shown.
    const QSize full = maximumViewportSize();
    CSize client{full.width(), full.height()};
    const CSize bar = ScrollBarSizes();
    if (client.cx <= bar.cx || client.cy <= bar.cy) {
        // A client without any area leaves the bars and the position as they were. One that is
        // merely too small loses both bars, and the empty ranges take the position back to 0.
        if (client.cx > 0 && client.cy > 0) {
            ShowBar(Qt::Horizontal, false, 0, 0, 0);
            ShowBar(Qt::Vertical, false, 0, 0, 0);
        }
        m_bInsideUpdate = false;
        return;
    }
    CSize range{m_totalDev.cx - client.cx, m_totalDev.cy - client.cy};
    bool needH = range.cx > 0;
    if (needH)
        range.cy += bar.cy;
    const bool needV = range.cy > 0;
    if (needV)
        range.cx += bar.cx;
    // The vertical bar's own width can make the horizontal one necessary. With a client of 400 by
    // 300, bars of 16 and content of 395 by 500, the ranges start at -5 and 200; the vertical bar
    // raises the first to 11, so both bars show and the second becomes 216.
    if (needV && !needH && range.cx > 0) {
        needH = true;
        range.cy += bar.cy;
    }
    // Read before ShowBar changes the ranges, because setRange forces the value into the new range
    // at once.
    CPoint pos = GetScrollPosition();
    pos.x = needH ? std::clamp(pos.x, 0, range.cx) : 0;
    pos.y = needV ? std::clamp(pos.y, 0, range.cy) : 0;
    // Each bar takes its thickness from the other direction, and what is left becomes that
    // direction's page step.
    if (needH)
        client.cy -= bar.cy;
    if (needV)
        client.cx -= bar.cx;
    ShowBar(Qt::Horizontal, needH, range.cx, client.cx, m_lineDev.cx);
    ShowBar(Qt::Vertical, needV, range.cy, client.cy, m_lineDev.cy);
    ScrollToPosition(pos);
    m_bInsideUpdate = false;
}

void CInputPanelWindow::ShowBar(Qt::Orientation orientation, bool shown, int range, int page, int line)
{
    const int index = orientation == Qt::Horizontal ? kPanelHorz : kPanelVert;
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The scrolling code tests this flag, so a hidden bar blocks its direction although the bar
    // object still exists.
    m_bHasBar[index] = shown;
    bar->setRange(0, shown ? std::max(range, 0) : 0);
    if (shown) {
        // The page step gives the thumb its length; the distance a request scrolls comes from
        // m_pageDev and m_lineDev instead.
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(std::max(line, 1));
    }
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // An unchanged policy is not set again, which spares a visible window another layout.
    if (orientation == Qt::Horizontal && horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
    else if (orientation == Qt::Vertical && verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

void CInputPanelWindow::OnBarAction(Qt::Orientation orientation, int action)
{
    const int barCode = CScrollHelper::CodeFromSliderAction(action);
    // A negative code marks a slider action without a matching request.
    if (barCode < 0)
        return;
    const auto request = static_cast<unsigned>(barCode);
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The bar has moved its thumb by its own steps; the window's steps decide instead. A thumb
    // being dragged keeps its tracking position, which the request reads.
    if (request != kThumbTrack)
        bar->setSliderPosition(bar->value());
    // The other direction's byte is kNoRequest, so a page down on the vertical bar becomes 0x03FF.
    const unsigned code = orientation == Qt::Horizontal ? (request | (kNoRequest << 8)) : (kNoRequest | (request << 8));
    OnScroll(code, static_cast<unsigned>(bar->sliderPosition()), true);
}

void CInputPanelWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The region is in viewport coordinates, so the clip is set before OnPrepareDC moves the
    // origin; set later, it would move with the content.
    painter.setClipRegion(event->region());
    OnPrepareDC(painter);
    OnDraw(painter);
}

void CInputPanelWindow::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void CInputPanelWindow::wheelEvent(QWheelEvent* event)
{
    // Only the vertical angle is read, so a purely sideways wheel movement gives 0 and goes on to
    // the parent.
    const bool scrolled = OnMouseWheel(event->modifiers(), event->angleDelta().y());
    // Parts of a notch held for later belong to this window too; an unused wheel goes on to the
    // parent, as a window that does not take it lets it.
    event->setAccepted(scrolled || m_bWheelHeld);
}

void CInputPanelWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ThemeChange)
        ForgetWheelScrollLines();
    QAbstractScrollArea::changeEvent(event);
}
