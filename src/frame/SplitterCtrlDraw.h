#pragma once
// How a grid splitter paints: one pass draws the bars between DrawBegin and DrawEnd in client
// coordinates; the border is drawn in widget coordinates (the widget's rectangle at 0, 0); the
// trackers of a bar drag are drawn in widget coordinates over the panes. Every step does
// nothing by default.

#include "app/Rect.h"

class QPainter;

class SplitterCtrlDraw {
public:
    virtual ~SplitterCtrlDraw() = default;

    virtual void DrawBegin(QPainter* /*pDC*/) {}
    // bRowBar: the bar below row index; otherwise the bar right of column index.
    virtual void DrawBar(QPainter* /*pDC*/, bool /*bRowBar*/, int /*index*/, const CRect& /*rect*/) {}
    // The tracker of a dragged bar at rect; last is where it was drawn before, to be erased
    // unless bFirst. An empty rect only erases.
    virtual void DrawDragTracker(QPainter* /*pDC*/, bool /*bRowBar*/, bool /*bFirst*/, const CRect& /*last*/,
                                 const CRect& /*rect*/)
    {
    }
    virtual void DrawBorder(QPainter* /*pDC*/, const CRect& /*rect*/) {}
    virtual void DrawEnd(QPainter* /*pDC*/) {}
};
