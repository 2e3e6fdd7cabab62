/*
 * Paints the popup's surface and card, and lets a press anywhere on it start a drag; the subclass
 * supplies the connectors through Connectors().
 */
#include "sources/CardPopup.h"

#include <QMouseEvent>
#include <QPainter>

CCardPopup::CCardPopup(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Background());
    setPalette(palette);
    setAutoFillBackground(true);
}

void CCardPopup::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.drawImage(20, 20, cardpanel::Picture(CardPicture::SmallCardBody));
    int y = 110;
    // Connectors stack downwards 80 pixels apart: a second one lands at 190. An empty list leaves
    // the bare card.
    for (CardPicture connector : Connectors()) {
        p.drawImage(22, y, cardpanel::Picture(connector));
        y += 80;
    }
}

void CCardPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_ptGrab = event->position().toPoint();
    QDialog::mousePressEvent(event);
}

void CCardPopup::mouseMoveEvent(QMouseEvent* event)
{
    // The whole surface is the caption: the window follows the pointer.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_ptGrab);
    QDialog::mouseMoveEvent(event);
}
