#pragma once
// Scrolls the content of a window that holds more than its client area shows, with the window's
// own two scroll bars. The owner attaches its window, gives the size of the whole content (the
// display size) and forwards its scroll-bar actions, wheel and resizes; the helper keeps ranges,
// pages and positions consistent with the window's size and moves the content (the viewport's
// child widgets with it) by scrolling the viewport.
//
// The page of an axis is the client size without scroll bars (the contents rectangle), 0 when the
// axis needs no scrolling. Ranges are counted as the helper keeps them: 0 to display size - 1
// while the axis scrolls. The Qt bars get 0 to display - page with the page as their page step.
//
// The window's scrollContentsBy must leave the content alone: the helper moves it itself.
// User-interface thread only.

#include <QPoint>
#include <QPointer>
#include <QSize>

class QAbstractScrollArea;
class QScrollBar;

class CScrollHelper {
public:
    // The scroll codes of the owner's forwarded scroll actions.
    enum ScrollCode {
        SB_LINEUP = 0,  // line left on the horizontal axis
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    // One line, in pixels.
    static constexpr int kLine = 60;

    CScrollHelper() = default;
    ~CScrollHelper() = default;
    CScrollHelper(const CScrollHelper&) = delete;
    CScrollHelper& operator=(const CScrollHelper&) = delete;

    // The owner's teardown: forgets the window.
    void Reset() { DetachWnd(); }
    void AttachWnd(QAbstractScrollArea* wnd) { m_pWnd = wnd; }
    void DetachWnd() { m_pWnd = nullptr; }
    QAbstractScrollArea* GetWnd() const { return m_pWnd; }

    // Stores the size of the whole content; with a window, the bars follow at once.
    void SetDisplaySize(int cx, int cy);
    QSize GetDisplaySize() const { return m_sizeDisplay; }
    QPoint GetScrollPos() const { return m_ptPos; }
    QSize GetPageSize() const { return m_sizePage; }
    // The range of an axis as the helper counts it: 0 to display - 1 while it scrolls, else 0 to 0.
    int GetRangeMax(bool bHorizontal) const { return bHorizontal ? m_nRangeMaxH : m_nRangeMaxV; }

    // Moves the requested axes back to position 0.
    void ScrollToOrigin(bool bHorizontal, bool bVertical);

    // A scroll action of the horizontal or vertical bar. Thumb codes read the bar's track position
    // (the given bar, else the window's own). The bar's position is set to the result in every
    // case, so a bar action the helper does not take leaves the bar where the helper is.
    void OnHScroll(int nSBCode, int nPos, QScrollBar* pScrollBar);
    void OnVScroll(int nSBCode, int nPos, QScrollBar* pScrollBar);
    // A wheel turn (delta in eighths of a degree, 120 a notch): FALSE (0) when the vertical axis
    // does not scroll; TRUE (1) when the system scrolls a page per notch; else the number of lines.
    int OnMouseWheel(unsigned nFlags, int zDelta, const QPoint& pt);
    void OnSize(unsigned nType, int cx, int cy);
    void UpdateScrollInfo();

    // The scroll code of a Qt scroll-bar action (QAbstractSlider::SliderAction); -1 for none.
    static int CodeFromSliderAction(int action);

private:
    void Scroll(bool bHorizontal, int nSBCode, QScrollBar* pScrollBar);
    QScrollBar* Bar(bool bHorizontal) const;
    // Range, page and position of one axis from the window's size; the content's move.
    int UpdateScrollBar(bool bHorizontal, int windowSize, int displaySize, int& pageSize, int& position);
    static void SetBar(QScrollBar* bar, int rangeMax, int page, int position);
    void ScrollContent(int dx, int dy);

    QPointer<QAbstractScrollArea> m_pWnd;
    QSize m_sizePage{0, 0};
    QSize m_sizeDisplay{0, 0};
    QPoint m_ptPos{0, 0};
    int m_nRangeMaxH = 0;
    int m_nRangeMaxV = 0;
};
