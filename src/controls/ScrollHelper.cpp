/*
 * Scrolls the contents of a scroll area by pixels and keeps its bars in step. m_ptPos holds the
 * position, m_sizePage the visible part and m_sizeDisplay the whole content; a page of 0 marks an
 * axis where everything fits. Changes of content or window size go through UpdateScrollInfo, which
 * recomputes both axes, while bar and wheel input ends in Scroll. Both then shift the viewport by
 * the difference and write the position back to the bar.
 */
#include "controls/ScrollHelper.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

// Without a window the size is only stored, and a later UpdateScrollInfo applies it.
void CScrollHelper::SetDisplaySize(int cx, int cy)
{
    m_sizeDisplay = QSize(cx, cy);
    if (m_pWnd)
        UpdateScrollInfo();
}

QScrollBar* CScrollHelper::Bar(bool bHorizontal) const
{
    if (!m_pWnd)
        return nullptr;
    return bHorizontal ? m_pWnd->horizontalScrollBar() : m_pWnd->verticalScrollBar();
}

// Positive values move the contents right and down, so callers pass the opposite of a change in
// position.
void CScrollHelper::ScrollContent(int dx, int dy)
{
    // Scrolling the viewport moves its child widgets with the pixels.
    if (m_pWnd && (dx != 0 || dy != 0))
        m_pWnd->viewport()->scroll(dx, dy);
}

void CScrollHelper::ScrollToOrigin(bool bHorizontal, bool bVertical)
{
    if (!m_pWnd)
        return;
    if (bHorizontal && m_sizeDisplay.width() > 0 && m_sizePage.width() > 0 && m_ptPos.x() > 0) {
        const int p = m_ptPos.x();
        // Cleared before setValue, which emits valueChanged at once, so a slot that reads the
        // position finds the new one. From position 40 the contents move 40 pixels back.
        m_ptPos.setX(0);
        Bar(true)->setValue(0);
        ScrollContent(p, 0);
    }
    if (bVertical && m_sizeDisplay.height() > 0 && m_sizePage.height() > 0 && m_ptPos.y() > 0) {
        const int p = m_ptPos.y();
        m_ptPos.setY(0);
        Bar(false)->setValue(0);
        ScrollContent(0, p);
    }
}

void CScrollHelper::OnHScroll(int nSBCode, int /*nPos*/, QScrollBar* pScrollBar)
{
    Scroll(true, nSBCode, pScrollBar);
}

void CScrollHelper::OnVScroll(int nSBCode, int /*nPos*/, QScrollBar* pScrollBar)
{
    Scroll(false, nSBCode, pScrollBar);
}

void CScrollHelper::Scroll(bool bHorizontal, int nSBCode, QScrollBar* pScrollBar)
{
    if (!m_pWnd)
        return;
    QScrollBar* bar = pScrollBar ? pScrollBar : Bar(bHorizontal);
    // A reference into m_ptPos, so adding delta below changes the stored position itself.
    int& position = bHorizontal ? m_ptPos.rx() : m_ptPos.ry();
    const int page = bHorizontal ? m_sizePage.width() : m_sizePage.height();
    const int display = bHorizontal ? m_sizeDisplay.width() : m_sizeDisplay.height();
    int delta = 0;
    switch (nSBCode) {
    case SB_LINEUP: delta = -kLine; break;
    case SB_LINEDOWN: delta = kLine; break;
    case SB_PAGEUP: delta = -page; break;
    case SB_PAGEDOWN: delta = page; break;
    case SB_THUMBPOSITION:
    // During a slider action sliderPosition() already holds the new place while value() still has
    // the old one.
    case SB_THUMBTRACK: delta = bar->sliderPosition() - position; break;
    default: break;
    }
    // Shortens the step so the view stays within the content. With display 500, page 200 and
    // position 250, a page down wants 200 more, but 450 passes the limit of 300, so delta becomes
    // 50.
    if (position + delta < 0)
        delta = -position;
    else if (position + delta > display - page)
        delta = display - page - position;
    if (delta != 0) {
        position += delta;
        if (bHorizontal)
            ScrollContent(-delta, 0);
        else
            ScrollContent(0, -delta);
    }
    // Inside a bar's action this is what the action ends with.
    bar->setValue(position);
}

// Returns the number of steps sent, or 0 when there is no window or the content fits in height.
int CScrollHelper::OnMouseWheel(unsigned /*nFlags*/, int zDelta, const QPoint& /*pt*/)
{
    if (!m_pWnd || m_nRangeMaxV == 0)
        return 0;
    const int notches = std::abs(zDelta) / 120;
    const int lines = QApplication::wheelScrollLines();
    // A setting of -1 scrolls one page per call, however many notches came in.
    if (lines == -1) {
        OnVScroll(zDelta <= 0 ? SB_PAGEDOWN : SB_PAGEUP, 0, nullptr);
        return 1;
    }
    // One notch is 120. Two notches at 3 lines give 2 steps, one notch at 6 lines also 2; a delta
    // of 40 counts as no notch but still gives one step.
    int count = notches * lines / 3;
    if (count < 2)
        count = 1;
    for (int i = 0; i < count; ++i)
        OnVScroll(zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return count;
}

void CScrollHelper::OnSize(unsigned /*nType*/, int /*cx*/, int /*cy*/)
{
    UpdateScrollInfo();
}

void CScrollHelper::UpdateScrollInfo()
{
    if (!m_pWnd)
        return;
    // The client area as it would be without scroll bars.
    const QSize client = m_pWnd->contentsRect().size();
    // Both axes are worked out first, so the viewport moves once, diagonally if need be.
    const int dx = UpdateScrollBar(true, client.width(), m_sizeDisplay.width(), m_sizePage.rwidth(), m_ptPos.rx());
    const int dy = UpdateScrollBar(false, client.height(), m_sizeDisplay.height(), m_sizePage.rheight(), m_ptPos.ry());
    ScrollContent(dx, dy);
}

int CScrollHelper::UpdateScrollBar(bool bHorizontal, int windowSize, int displaySize, int& pageSize, int& position)
{
    QScrollBar* bar = Bar(bHorizontal);
    // Read before SetBar changes it: it tells where the pixels now stand, and the returned delta
    // is measured from there.
    const int barPosition = bar->value();
    int& rangeMax = bHorizontal ? m_nRangeMaxH : m_nRangeMaxV;
    int delta = 0;
    if (windowSize < displaySize) {
        rangeMax = displaySize - 1;
        // The view keeps its relative place when the window changes size.
        if (pageSize > 0 && position > 0)
            position = static_cast<int>(position * (static_cast<double>(windowSize) / pageSize));
        pageSize = windowSize;
        position = std::min(position, displaySize - windowSize - 1);
        delta = barPosition - position;
    } else {
        pageSize = 0;
        position = 0;
        rangeMax = 0;
        delta = barPosition;
    }
    SetBar(bar, rangeMax, pageSize, position);
    return delta;
}

// The range has to be set before the value, since setValue clamps to it. A rangeMax of 999 with
// page 400 gives a maximum of 600; a rangeMax of 0 leaves the bar nowhere to go.
void CScrollHelper::SetBar(QScrollBar* bar, int rangeMax, int page, int position)
{
    // A Qt bar's maximum is the last position, the page already taken off.
    bar->setRange(0, rangeMax > 0 ? rangeMax + 1 - page : 0);
    bar->setPageStep(std::max(page, 1));
    bar->setSingleStep(kLine);
    bar->setValue(position);
}

// Translates a QAbstractSlider action into a scroll code; -1 means there is none for it.
// SliderMove becomes SB_THUMBTRACK, for which Scroll reads the thumb's place from the bar.
int CScrollHelper::CodeFromSliderAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}
