/*
 * Builds a tooltip-type label around the picture and hands its ownership to the caller, so the
 * picture disappears when the returned pointer is reset or destroyed.
 */
#include "ui/DragImage.h"

std::unique_ptr<QLabel> ShowDragImage(const QPixmap& picture, const QPoint& topLeft)
{
    auto image = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setAttribute(Qt::WA_ShowWithoutActivating);
    image->setPixmap(picture);
    image->resize(picture.size());
    image->move(topLeft);
    image->show();
    return image;
}
