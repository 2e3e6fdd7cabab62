/*
 * Keeps a toolbar button in step with its child trackbar, and buttons of one command id in step
 * with each other. The button's own fields are the lasting state; OnChangeParentWnd builds a
 * trackbar from them for each new toolbar window. SetRange and SetValue go through ApplyRange and
 * ApplyValue, which touch a single button, and find the others through SliderButtonsOf. Range is
 * set before position, because a QSlider clamps its value to its range.
 */
#include "controls/BCGPSliderButton.h"

#include "controls/ToolbarSliderCtrl.h"
#include "ui/CommandRouter.h"
#include "ui/ToolBar.h"

#include <QDataStream>

namespace {

// Saved layouts give slider buttons back as slider buttons.
const bool g_bSliderButtonClassRegistered = [] {
    // The constant exists to run this registration during static initialisation.
    CToolbarButton::RegisterClass(QStringLiteral("CBCGPSliderButton"), CBCGPSliderButton::kSchema,
                                  [] { return new CBCGPSliderButton; });
    return true;
}();

// Other kinds of button may carry the same command id; the cast leaves them out.
QList<CBCGPSliderButton*> SliderButtonsOf(uint id)
{
    QList<CBCGPSliderButton*> sliders;
    for (CToolbarButton* button : CToolBar::GetCommandButtons(id)) {
        if (auto* slider = dynamic_cast<CBCGPSliderButton*>(button))
            sliders.push_back(slider);
    }
    return sliders;
}

}  // namespace

CBCGPSliderButton::CBCGPSliderButton() = default;

CBCGPSliderButton::CBCGPSliderButton(uint id, int image, quint32 style, int width)
    : CToolbarButton(id, image), nWidth(width == 0 ? kDefaultWidth : width),
      dwStyle(style | WS_CHILD | WS_VISIBLE | TBS_NOTICKS)
{
}

CBCGPSliderButton::~CBCGPSliderButton()
{
    // The trackbar is a child of the toolbar window, not of the button, so it would outlive the
    // button if it were not deleted here.
    DestroySlider();
}

void CBCGPSliderButton::Serialize(QDataStream& ar, bool bStoring)
{
    CToolbarButton::Serialize(ar, bStoring);
    if (bStoring) {
        // The read below relies on exactly this order and on these fixed widths.
        ar << qint32(nWidth) << quint32(dwStyle) << qint32(nMin) << qint32(nMax) << qint32(nSliderPos);
        return;
    }
    qint32 width = 0, minimum = 0, maximum = 0, position = 0;
    quint32 style = 0;
    ar >> width >> style >> minimum >> maximum >> position;
    // The values are read into locals first, so a record that ends early leaves the fields
    // unchanged.
    if (ar.status() != QDataStream::Ok)
        return;
    nWidth = width;
    dwStyle = style;
    // Goes through the shared setters, so loading one button also updates the others of its id.
    // The position is set without notifying, so loading sends no command.
    SetRange(minimum, maximum);
    SetValue(position, false);
}

void CBCGPSliderButton::CopyFrom(const CToolbarButton& src)
{
    CToolbarButton::CopyFrom(src);
    // Only plain values are copied; the trackbar stays with the source, and the copy gets its own
    // in OnChangeParentWnd.
    if (const auto* slider = dynamic_cast<const CBCGPSliderButton*>(&src)) {
        dwStyle = slider->dwStyle;
        nWidth = slider->nWidth;
        nMin = slider->nMin;
        nMax = slider->nMax;
        nSliderPos = slider->nSliderPos;
    }
}

void CBCGPSliderButton::OnDraw(QPainter*, const QRect&, bool) {}

QSize CBCGPSliderButton::OnCalculateSize(QPainter*, const QSize&, bool bHorz)
{
    if (!IsVisible()) {
        if (wndSlider)
            wndSlider->hide();
        return QSize(0, 0);
    }
    if (wndSlider && !IsHidden()) {
        wndSlider->setOrientation(bHorz ? Qt::Horizontal : Qt::Vertical);
        wndSlider->show();
    }
    // nWidth is the length along the toolbar: the default button takes 100 by 25 when horizontal
    // and 25 by 100 when vertical.
    return bHorz ? QSize(nWidth, kThickness) : QSize(kThickness, nWidth);
}

void CBCGPSliderButton::OnMove()
{
    if (wndSlider && !wndSlider->isHidden())
        wndSlider->setGeometry(m_rect.adjusted(1, 1, -1, -1));
}

void CBCGPSliderButton::OnSize(int iSize)
{
    nWidth = iSize;
    // QRect's right edge is inclusive: left 10 and size 100 give right 109.
    m_rect.setRight(m_rect.left() + iSize - 1);
    OnMove();
}

void CBCGPSliderButton::DestroySlider()
{
    // If the toolbar window has already deleted its child, the QPointer is null and the delete
    // does nothing.
    delete wndSlider.data();
    wndSlider = nullptr;
}

void CBCGPSliderButton::OnChangeParentWnd(QWidget* pWndParent)
{
    CToolbarButton::OnChangeParentWnd(pWndParent);
    if (wndSlider && wndSlider->parentWidget() == pWndParent)
        return;
    DestroySlider();
    // Without a parent the button keeps its range and position in its fields, ready for the next
    // toolbar window.
    if (!pWndParent)
        return;
    auto* slider = new CToolbarSliderCtrl(*this, pWndParent);
    slider->setAttribute(Qt::WA_ShowWithoutActivating);
    slider->setOrientation((dwStyle & TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    slider->setTickPosition((dwStyle & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    slider->SetControlId(GetID());
    slider->setGeometry(m_rect);
    slider->setRange(nMin, nMax);
    slider->setValue(nSliderPos);
    slider->SetOwner(pWndParent->window());
    slider->setVisible((dwStyle & WS_VISIBLE) != 0);
    wndSlider = slider;
}

QWidget* CBCGPSliderButton::GetHwnd()
{
    return wndSlider;
}

void CBCGPSliderButton::OnShow(bool bShow)
{
    if (!wndSlider)
        return;
    if (bShow) {
        wndSlider->show();
        // Comes after show because OnMove skips a hidden trackbar, which may have missed moves in
        // the meantime.
        OnMove();
    } else {
        wndSlider->hide();
    }
}

void CBCGPSliderButton::ApplyRange(int iMin, int iMax)
{
    nMin = iMin;
    nMax = iMax;
    if (wndSlider)
        wndSlider->setRange(iMin, iMax);
}

void CBCGPSliderButton::ApplyValue(int iValue)
{
    nSliderPos = iValue;
    if (wndSlider)
        wndSlider->setValue(iValue);
}

void CBCGPSliderButton::SetRange(int iMin, int iMax)
{
    ApplyRange(iMin, iMax);
    for (CBCGPSliderButton* other : SliderButtonsOf(GetID())) {
        // Calls ApplyRange and not SetRange on the others; otherwise the buttons would call each
        // other without end.
        if (other != this)
            other->ApplyRange(iMin, iMax);
    }
}

void CBCGPSliderButton::SetValue(int iValue, bool bNotify)
{
    ApplyValue(iValue);
    for (CBCGPSliderButton* other : SliderButtonsOf(GetID())) {
        if (other != this)
            other->ApplyValue(iValue);
    }
    if (!bNotify || !wndSlider)
        return;
    if (CCommandRouter* router = CCommandRouter::ForWidget(wndSlider->GetOwner()))
        router->SendCommand(GetID());
}

int CBCGPSliderButton::GetPos(uint id)
{
    for (CBCGPSliderButton* slider : SliderButtonsOf(id)) {
        // Reads the live trackbar, not nSliderPos; buttons without one are skipped.
        if (slider->wndSlider)
            return slider->wndSlider->value();
    }
    return -1;
}
