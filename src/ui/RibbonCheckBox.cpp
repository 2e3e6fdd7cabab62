/*
 * Paints a box and its label in one row and sends the id when a left click is completed inside the
 * widget. The click does not change the tick: paintEvent draws whatever IsChecked reports. The
 * mouse handlers only keep m_bPressed and m_bHot, which colour the box, and queue a repaint.
 */
#include "ui/RibbonCheckBox.h"

#include "ui/UiPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBox = 13;
}

CRibbonCheckBox::CRibbonCheckBox(uint id, const QString& text) : CRibbonElement(id, text)
{
}

QSize CRibbonCheckBox::GetLayoutSize(bool) const
{
    // A text 60 wide gives 3 + 13 + 5 + 60 + 5 = 86, the same on a compact page.
    return QSize(3 + kBox + 5 + fontMetrics().horizontalAdvance(DisplayText()) + 5, kRowHeight);
}

QSize CRibbonCheckBox::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonCheckBox::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // The outline runs through pixel centres, so sides of 12 cover 13 pixels. In a height of 22
    // the top lies at 4 + 0.5.
    const QRectF box(3.5, (height() - kBox) / 2 + 0.5, kBox - 1, kBox - 1);
    painter.setPen(enabled ? (m_bHot ? colours.clrHotBorder : colours.clrPanelBorder.darker(130))
                           : colours.clrTextDisabled);
    painter.setBrush(m_bPressed && enabled ? colours.clrPressedFill
                                           : (m_bHot && enabled ? colours.clrHotFill : QColor(Qt::white)));
    painter.drawRect(box);
    if (IsChecked()) {
        QPen tick(enabled ? colours.clrText : colours.clrTextDisabled, 1.8);
        tick.setCapStyle(Qt::RoundCap);
        painter.setPen(tick);
        // The tick's points are offsets from the box's corner and fit its 12 units; another kBox
        // needs other points.
        painter.drawPolyline(QPolygonF({box.topLeft() + QPointF(2.5, 6), box.topLeft() + QPointF(5, 9),
                                        box.topLeft() + QPointF(9.5, 3)}));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(enabled ? colours.clrText : colours.clrTextDisabled);
    // This repeats the left part of the sum in GetLayoutSize, so both have to change together.
    const int x = 3 + kBox + 5;
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, DisplayText());
}

void CRibbonCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        update();
    }
}

void CRibbonCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a press on this box.
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return;
    m_bPressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        NotifyCommand(GetID());
}

void CRibbonCheckBox::enterEvent(QEnterEvent* event)
{
    m_bHot = true;
    update();
    CRibbonElement::enterEvent(event);
}

void CRibbonCheckBox::leaveEvent(QEvent* event)
{
    // m_bPressed is kept, so a press may leave the box and come back before the release.
    m_bHot = false;
    update();
    CRibbonElement::leaveEvent(event);
}
