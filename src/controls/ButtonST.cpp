#include "controls/ButtonST.h"

#include "controls/ControlResources.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) {}

bool CButtonST::SetBitmapsById(uint nBitmapIn, COLORREF crTransIn, uint nBitmapOut, COLORREF crTransOut)
{
    SetBitmaps(QPixmap::fromImage(LoadBitmapResource(nBitmapIn)), crTransIn,
               QPixmap::fromImage(LoadBitmapResource(nBitmapOut)), crTransOut);
    return true;
}

void CButtonST::SetBitmaps(const QPixmap& in, COLORREF crTransIn, const QPixmap& out, COLORREF crTransOut)
{
    m_bmIn = Masked(in, crTransIn);
    m_bmOut = Masked(out, crTransOut);
    update();
}

QPixmap CButtonST::CurrentBitmap() const
{
    return m_bHover || m_bmOut.isNull() ? m_bmIn : m_bmOut;
}

QPixmap CButtonST::Masked(const QPixmap& picture, COLORREF crTrans)
{
    if (picture.isNull())
        return picture;
    const QColor key = ColorrefToQColor(crTrans);
    QPixmap masked = picture;
    masked.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    return masked;
}

void CButtonST::paintEvent(QPaintEvent* event)
{
    const QPixmap picture = CurrentBitmap();
    if (picture.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QSize size = picture.size().scaled(rect().adjusted(3, 3, -3, -3).size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    if (isDown())
        target.translate(1, 1);
    painter.drawPixmap(target, picture);
}

void CButtonST::enterEvent(QEnterEvent* event)
{
    m_bHover = true;
    update();
    QPushButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}
