/*
 * Paints a slider from two track pictures and a child thumb window, while QSlider below keeps the
 * value and the handle's position. ThumbWindowRect turns the style's handle into the thumb's
 * place, and both the track's split and the thumb's geometry come from it. A mouse move first
 * repaints the old track synchronously, then lets QSlider move the handle. Until both strips and a
 * thumb are set, painting falls through to QSlider.
 */
#include "controls/BitSlider.h"

#include "controls/BitWnd.h"
#include "controls/BitmapStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

CBitSlider::CBitSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // The track pictures cover the whole slider: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBitSlider::~CBitSlider()
{
    DeleteOwnStrips();
}

void CBitSlider::DeleteOwnStrips()
{
    // Only strips made from resource ids are deleted. A caller's strips are merely forgotten,
    // which is why the pointers are cleared in both cases.
    if (bOwnStrips) {
        delete pStripLead;
        delete pStripTail;
    }
    pStripLead = pStripTail = nullptr;
    bOwnStrips = false;
}

void CBitSlider::SetBitmaps(uint tailId, uint leadId)
{
    DeleteOwnStrips();
    pStripTail = new CBitmapStrip(tailId);
    pStripLead = new CBitmapStrip(leadId);
    bOwnStrips = true;
    // A picture that did not load has an empty size; the slider then keeps the size it has.
    if (!pStripLead->BitmapSize().isEmpty())
        resize(pStripLead->BitmapSize());
    update();
}

void CBitSlider::SetBitmaps(CBitmapStrip* tail, CBitmapStrip* lead)
{
    if (!tail || !lead)
        return;
    DeleteOwnStrips();
    pStripTail = tail;
    pStripLead = lead;
    if (!lead->CellSize().isEmpty())
        resize(lead->CellSize());
    update();
}

void CBitSlider::MakeThumb(CBitmapStrip* strip, bool bOwn)
{
    // The slider is the thumb's parent, so Qt deletes the thumb with it.
    m_pThumb = new CBitWnd(this);
    m_pThumb->SetControlId(0);
    m_pThumb->SetStrip(strip, bOwn);
    m_pThumb->bForwardMouse = true;
    m_pThumb->show();
    update();
}

void CBitSlider::SetThumb(uint id, int cellWidth, int cellHeight)
{
    if (m_pThumb || id == 0)
        return;
    MakeThumb(new CBitmapStrip(id, cellWidth, cellHeight), true);
}

void CBitSlider::SetThumb(CBitmapStrip* strip)
{
    if (m_pThumb || !strip)
        return;
    MakeThumb(strip, false);
}

bool CBitSlider::CanPaintPictures() const
{
    return m_pThumb && pStripLead && pStripTail;
}

QRect CBitSlider::ThumbWindowRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QSize size = m_pThumb ? m_pThumb->size() : QSize();
    // The thumb may be wider or narrower than the handle; both share a centre. With a handle 10
    // wide at 40 and a thumb 20 wide, left is 40 + (10 - 20) / 2 = 35.
    if (orientation() == Qt::Horizontal)
        return QRect(handle.left() + (handle.width() - size.width()) / 2, m_nThumbCrossOffset, size.width(),
                     size.height());
    return QRect(m_nThumbCrossOffset, handle.top() + (handle.height() - size.height()) / 2, size.width(),
                 size.height());
}

void CBitSlider::PaintTrack(QPainter& painter, bool bDuringMove) const
{
    const QRect thumb = ThumbWindowRect();
    const QRect client = rect();
    if (orientation() == Qt::Horizontal) {
        // QRect::right() is the last pixel inside, so 1 is added to get the first one past the
        // thumb: a thumb at 35, 20 wide, splits at 55, or at 35 during a move. The tail is read
        // from the same offset it is drawn at, so its picture stays fixed while the split travels.
        const int split = bDuringMove ? thumb.left() : thumb.right() + 1;
        pStripLead->Draw(&painter, 0, 0, split, client.height());
        if (client.width() > split)
            pStripTail->Draw(&painter, split, 0, client.width() - split, client.height(), split, 0);
        return;
    }
    const int split = bDuringMove ? thumb.top() : thumb.bottom() + 1;
    pStripLead->Draw(&painter, 0, 0, client.width(), split);
    if (client.height() > split)
        pStripTail->Draw(&painter, 0, split, client.width(), client.height() - split, 0, split);
}

void CBitSlider::paintEvent(QPaintEvent* event)
{
    if (!CanPaintPictures()) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintTrack(painter, m_bMovePaint);
    if (!m_bMovePaint)
        m_pThumb->setGeometry(ThumbWindowRect());
}

void CBitSlider::mouseMoveEvent(QMouseEvent* event)
{
    // The track first, as it lies before the handle moves.
    if (CanPaintPictures()) {
        // repaint() paints before it returns, so the flag holds for exactly that painting. With
        // update() the painting would come later and find the flag already cleared.
        m_bMovePaint = true;
        repaint();
        m_bMovePaint = false;
    }
    QSlider::mouseMoveEvent(event);
}

void CBitSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        update();
    QSlider::mouseReleaseEvent(event);
}

void CBitSlider::wheelEvent(QWheelEvent* event)
{
    // Accepting the event without passing it to QSlider keeps the value unchanged and also stops
    // the wheel from reaching the parent.
    event->accept();
}
