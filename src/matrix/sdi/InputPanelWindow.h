#pragma once
// A child window whose content scrolls the way a scroll view's does in pixel units, without being
// a view: the base owns the content's size, the page and line steps, the scroll bars, scrolling
// by bar, by wheel and by program, and the painting origin. The SDI matrix's port panels derive
// from it and only draw their content and handle the mouse.
//
// Content coordinates are a point of the viewport plus GetScrollPosition(); OnDraw paints in them.
// The bars follow the rules of that scroll view, not Qt's own: both are decided here from the
// content's size and the true client size, and shown or hidden by policy.
//
// User-interface thread only.

#include "app/Rect.h"

#include <QAbstractScrollArea>

class QPainter;

class CInputPanelWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Requests of OnScroll: the low byte of its code asks for the horizontal direction, the high
    // byte for the vertical one.
    enum ScrollRequest : unsigned {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kNoRequest = 0xFF,
    };
    // A wheel notch.
    static constexpr int kWheelDelta = 120;

    explicit CInputPanelWindow(QWidget* parent = nullptr);

    // Stores the content's size and the page and line steps. A page dimension of 0 becomes a
    // tenth of the content, then a line dimension of 0 a tenth of the page. A content size below
    // 0 counts as 0. The bars follow at once.
    void SetScrollSizes(CSize total, CSize page = {}, CSize line = {});
    CSize GetTotalSize() const { return m_totalDev; }
    CSize GetPageSize() const { return m_pageDev; }
    CSize GetLineSize() const { return m_lineDev; }

    CPoint GetScrollPosition() const;
    // Scrolls to the point, each coordinate held within 0 .. its scroll limit.
    void ScrollToPosition(CPoint pt);
    // The largest position of each direction (0 without a bar).
    CSize GetScrollLimit() const;
    bool HasHorzBar() const { return m_bHasBar[0]; }
    bool HasVertBar() const { return m_bHasBar[1]; }

    // A scroll request per direction (see ScrollRequest; any other value leaves that direction).
    // A thumb request takes the bar's tracking position; `pos` is not read. True when the window
    // scrolled; with doScroll it is repainted at once.
    virtual bool OnScroll(unsigned code, unsigned pos, bool doScroll = true);
    // Moves by delta, each direction held within 0 .. its limit; a direction without a bar does
    // not move. False when neither position changes; without doScroll nothing moves.
    virtual bool OnScrollBy(CSize delta, bool doScroll = true);
    // Sets the painting origin so that OnDraw paints in content coordinates.
    virtual void OnPrepareDC(QPainter& painter);
    // Paints the content; nothing in the base.
    virtual void OnDraw(QPainter& painter);

    // The wheel as the window takes it: with Shift or Ctrl held it is not taken (false); it
    // scrolls vertically when there is a vertical bar, else horizontally when there is a
    // horizontal one. `delta` counts kWheelDelta a notch, upwards positive. True when it scrolled.
    bool OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta);

    // Lines a wheel notch scrolls, read once from the platform and kept until the style or
    // theme changes; -1 would mean a page a notch.
    static int WheelScrollLines();
    static void ForgetWheelScrollLines();

    // What a bar takes of the client: the style's scroll-bar extent, one more for the new look,
    // one less when the window has the border style. cx is the vertical bar's width, cy the
    // horizontal bar's height.
    CSize ScrollBarSizes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A window with a plain line around it has the border style; a sunken edge is not one.
    virtual bool HasBorderStyle() const;
    // Decides the bars from the content and the client size (not re-entered while it runs).
    void UpdateBars();

private:
    void OnBarAction(Qt::Orientation orientation, int action);
    void ShowBar(Qt::Orientation orientation, bool shown, int range, int page, int line);

    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    bool m_bInsideUpdate = false;
    bool m_bHasBar[2] = {false, false};
    // Parts of a notch not scrolled yet, in 1/kWheelDelta lines (touchpads send them).
    long long m_nWheelRest = 0;
    // The last wheel event went into that rest without scrolling.
    bool m_bWheelHeld = false;
};
