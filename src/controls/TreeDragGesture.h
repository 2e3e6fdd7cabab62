#pragma once
// The start of a drag in a tree: where the left button went down, and the item under it once the
// mouse has moved the platform's drag distance with the button held (CDragCapture runs the drag).

#include <QPersistentModelIndex>
#include <QPoint>

class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace treedrag {

// Notes a left press: the item under it (if any) and the point.
void NotePress(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed, QPoint& at);
// The pressed item once the left button has moved the drag distance away from the press, which
// is then forgotten; null before that or without a press on an item.
QTreeWidgetItem* DragStart(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed,
                           const QPoint& at);

}  // namespace treedrag
