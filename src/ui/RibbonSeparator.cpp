/*
 * Paints a dark line with a half-transparent white one beside it, as high as a large element, and
 * has id 0 so that searches by id pass it over.
 */
#include "ui/RibbonSeparator.h"

#include "ui/UiPalette.h"

#include <QPainter>

CRibbonSeparator::CRibbonSeparator() : CRibbonElement(0, QString())
{
    setAttribute(Qt::WA_Hover, false);
}

QSize CRibbonSeparator::GetLayoutSize(bool) const
{
    return QSize(7, LargeHeight(fontMetrics()));
}

QSize CRibbonSeparator::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor line = CUiPalette::Current().clrPanelBorder;
    painter.setPen(line);
    painter.drawLine(3, 4, 3, height() - 5);
    painter.setPen(QColor(255, 255, 255, 160));
    painter.drawLine(4, 4, 4, height() - 5);
}
