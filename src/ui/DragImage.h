#pragma once
// The picture that follows the cursor while an item is dragged inside the program: a frameless
// window that takes neither input nor focus, so the window under the cursor can still be found
// and the drag's owner keeps the mouse.

#include <QLabel>
#include <QPixmap>
#include <QPoint>

#include <memory>

// Shows the picture with its top left corner at a global point; move it with move().
std::unique_ptr<QLabel> ShowDragImage(const QPixmap& picture, const QPoint& topLeft);
