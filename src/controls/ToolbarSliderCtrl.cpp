/*
 * Lets QSlider handle each mouse or key event first, then passes the resulting value to the
 * button. Moves and keys do so only when the value differs from the one read beforehand.
 */
#include "controls/ToolbarSliderCtrl.h"

#include "controls/BCGPSliderButton.h"
#include "ui/UiPalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CToolbarSliderCtrl::CToolbarSliderCtrl(CBCGPSliderButton& button, QWidget* parent) : QSlider(parent), m_button(button)
{
}

QWidget* CToolbarSliderCtrl::GetOwner() const
{
    // The QPointer turns null once the owner is destroyed, so the parent then takes its place.
    return m_pOwner ? m_pOwner.data() : parentWidget();
}

void CToolbarSliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const int before = value();
    QSlider::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && value() != before)
        m_button.SetValue(value(), true);
}

void CToolbarSliderCtrl::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    QSlider::keyPressEvent(event);
    if (value() != before)
        m_button.SetValue(value(), true);
}

void CToolbarSliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // No comparison with an earlier value: moves may already have reported this position. A slider
    // hidden by now reports nothing.
    if (event->button() == Qt::LeftButton && isVisible())
        m_button.SetValue(value(), true);
}

void CToolbarSliderCtrl::paintEvent(QPaintEvent* event)
{
    if (m_bVisualManagerStyle) {
        // The toolbar's own background shows behind the track.
        const CUiPalette& colours = CUiPalette::Current();
        QPainter painter(this);
        CUiPalette::FillVertical(painter, rect(), colours.clrBarTop, colours.clrBarBottom);
    }
    QSlider::paintEvent(event);
}
