#include "ui/RibbonStatusPane.h"

#include "ui/UiPalette.h"

#include <QMouseEvent>
#include <QPainter>

CRibbonStatusPane::CRibbonStatusPane(uint id, const QString& text, bool bIsStatic, const QString& almostLargeText)
    : CRibbonElement(id, text), m_strAlmostLarge(almostLargeText), m_bIsStatic(bIsStatic)
{
}

void CRibbonStatusPane::SetAlmostLargeText(const QString& text)
{
    m_strAlmostLarge = text;
    RequestLayout();
}

QSize CRibbonStatusPane::GetLayoutSize(bool) const
{
    const QFontMetrics fm = fontMetrics();
    const int text = qMax(fm.horizontalAdvance(DisplayText()), fm.horizontalAdvance(m_strAlmostLarge));
    return QSize(text + 12, kRowHeight);
}

QSize CRibbonStatusPane::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonStatusPane::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.setPen(isEnabled() ? colours.clrStatusText : colours.clrTextDisabled);
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, DisplayText());
}

void CRibbonStatusPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bIsStatic && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        NotifyCommand(GetID());
    else
        CRibbonElement::mouseReleaseEvent(event);
}
