/*
 * Keeps two pictures and paints the one bShowSecond selects, scaled to the control's rectangle
 * without keeping its proportions. SetBitmaps loads resources and passes them on to SetImages.
 */
#include "controls/ImageStatic.h"

#include "controls/ControlResources.h"

#include <QPainter>

CImageStatic::CImageStatic(QWidget* parent) : QWidget(parent)
{
    // The picture covers the whole control; nothing is erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CImageStatic::SetBitmaps(int first, int second)
{
    SetImages(QPixmap::fromImage(LoadBitmapResource(static_cast<unsigned>(first))),
              QPixmap::fromImage(LoadBitmapResource(static_cast<unsigned>(second))));
}

void CImageStatic::SetImages(const QPixmap& first, const QPixmap& second)
{
    bmFirst = first;
    bmSecond = second;
    // Draws at once, while ShowSecond waits for the next pass of the event loop.
    repaint();
}

void CImageStatic::ShowSecond(bool show)
{
    bShowSecond = show;
    update();
}

void CImageStatic::paintEvent(QPaintEvent*)
{
    const QPixmap& shown = bShowSecond ? bmSecond : bmFirst;
    if (shown.isNull())
        return;
    QPainter(this).drawPixmap(rect(), shown);
}
