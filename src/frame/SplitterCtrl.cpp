/*
 * Supplies the sizes and the drawing for the grid splitter it derives from. The constructor
 * registers the object with its own base as both size rules and draw object, so layout and
 * painting in the base come back here through those two interfaces. Bars are filled first, then
 * the lines along the panes are drawn over them, all in colours taken from the widget's palette.
 * The colour getters are virtual, so a subclass can recolour without drawing anew.
 */
#include "frame/SplitterCtrl.h"

#include <QPainter>
#include <QPalette>

namespace {

QRect ToQRect(const CRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

// The drag rectangle of the desktop: a halftone inverted onto what lies below, so that drawing
// it twice at one place leaves the picture as it was.
void DrawHalftone(QPainter* pDC, const CRect& rc, bool bRowBar)
{
    // Tested before the widening below, which would turn an empty row bar into a strip two pixels
    // high.
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    QRect r = ToQRect(rc);
    r = bRowBar ? r.adjusted(0, -1, 0, 1) : r.adjusted(-1, 0, 1, 0);
    pDC->save();
    // XOR with white inverts a pixel, and the dense pattern touches only part of the pixels, which
    // gives the halftone.
    pDC->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    pDC->fillRect(r, QBrush(Qt::white, Qt::Dense4Pattern));
    pDC->restore();
}

}  // namespace

SplitterCtrl::SplitterCtrl(QWidget* parent) : SplitterCtrlBase(parent)
{
    SetRecalcManager(this);
    SetDrawManager(this);
}

int SplitterCtrl::GetColumnBarWidth(const ISplitterCtrlRecalc* base) const
{
    // Builds on the value of the rules passed in: the default 4 becomes 6.
    return base->GetColumnBarWidth(base) + 2;
}

int SplitterCtrl::GetRowBarHeight(const ISplitterCtrlRecalc* base) const
{
    return base->GetRowBarHeight(base) + 2;
}

int SplitterCtrl::GetBorderWidth(const ISplitterCtrlRecalc* base) const
{
    return base->GetBorderWidth(base);
}

QColor SplitterCtrl::GetBarColor() const
{
    return palette().color(QPalette::Base);
}

QColor SplitterCtrl::GetLineColor() const
{
    return palette().color(QPalette::Dark);
}

QColor SplitterCtrl::GetBorderColor() const
{
    return palette().color(QPalette::Dark);
}

void SplitterCtrl::DrawBegin(QPainter*)
{
}

void SplitterCtrl::DrawBar(QPainter* pDC, bool, int, const CRect& rect)
{
    pDC->fillRect(ToQRect(rect), GetBarColor());
}

void SplitterCtrl::DrawDragTracker(QPainter* pDC, bool bRowBar, bool bFirst, const CRect& last, const CRect& rect)
{
    // Inverting the last place again removes the old tracker; on a first call there is nothing to
    // remove.
    if (!bFirst)
        DrawHalftone(pDC, last, bRowBar);
    DrawHalftone(pDC, rect, bRowBar);
}

void SplitterCtrl::DrawBorder(QPainter* pDC, const CRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    pDC->save();
    pDC->setPen(QPen(GetBorderColor(), 0));
    pDC->setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel beyond the rectangle, so 100 pixels of
    // width need 99 here to stay inside.
    pDC->drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
    pDC->restore();
}

void SplitterCtrl::DrawEnd(QPainter* pDC)
{
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    pDC->save();
    pDC->setPen(QPen(GetLineColor(), 0));
    // One line just outside each cell edge that faces another cell; rectangles are half-open,
    // so the bottom and right edges are themselves outside.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const CRect& rc = GetCell(i, j)->geo.rc;
            if (rc.Width() <= 0 || rc.Height() <= 0)
                continue;
            // These lines lie in the bar, not in the pane: with rows 0 to 100 and 106 to 206, the
            // bar gets lines at y 100 and 105.
            if (i > 0)
                pDC->drawLine(rc.left, rc.top - 1, rc.right - 1, rc.top - 1);
            if (i + 1 < rows)
                pDC->drawLine(rc.left, rc.bottom, rc.right - 1, rc.bottom);
            if (j > 0)
                pDC->drawLine(rc.left - 1, rc.top, rc.left - 1, rc.bottom - 1);
            if (j + 1 < cols)
                pDC->drawLine(rc.right, rc.top, rc.right, rc.bottom - 1);
        }
    }
    pDC->restore();
}
