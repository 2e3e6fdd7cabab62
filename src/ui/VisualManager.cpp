/*
 * Paints menu check marks in the colours of the current CUiPalette, fetched again for each
 * drawing. Neither function keeps state; a null painter or an empty rectangle draws nothing, and
 * save and restore give the caller its own pen, brush and hints back.
 */
#include "ui/VisualManager.h"

#include "ui/UiPalette.h"

#include <QPainter>
#include <QPainterPath>

void CUiVisualManager::OnDrawRibbonMenuCheckFrame(QPainter* dc, const CRibbonButton*, const QRect& rect)
{
    if (!dc || rect.isEmpty())
        return;
    const CUiPalette& colours = CUiPalette::Current();
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing);
    dc->setPen(colours.clrCheckedBorder);
    dc->setBrush(colours.clrCheckedFill);
    // Half a pixel in from each side centres the one-pixel border on whole pixels: a rectangle 20
    // wide at 0 is outlined from 0.5 to 19.5.
    dc->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    dc->restore();
}

void CUiVisualManager::OnDrawMenuCheck(QPainter* dc, const QRect& rect, bool bHighlight, bool bIsRadio)
{
    if (!dc || rect.isEmpty())
        return;
    const CUiPalette& colours = CUiPalette::Current();
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing);
    const QColor ink = bHighlight ? colours.clrHighlight.darker(140) : colours.clrText;
    const QPointF centre = QRectF(rect).center();
    if (bIsRadio) {
        dc->setPen(Qt::NoPen);
        dc->setBrush(ink);
        dc->drawEllipse(centre, 3, 3);
    } else {
        // The offsets do not scale with the rectangle, and y grows downwards, so +3 is the tick's
        // low point.
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-4, 0));
        tick.lineTo(centre + QPointF(-1, 3));
        tick.lineTo(centre + QPointF(4, -3));
        dc->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        dc->setBrush(Qt::NoBrush);
        dc->drawPath(tick);
    }
    dc->restore();
}
