/*
 * Tells a drag from a click in two steps: NotePress stores the index and point of a left press,
 * and DragStart measures later moves against them.
 */
#include "controls/TreeDragGesture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace treedrag {

void NotePress(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed, QPoint& at)
{
    if (event->button() != Qt::LeftButton)
        return;
    at = event->position().toPoint();
    pressed = QPersistentModelIndex(tree.indexAt(at));
}

QTreeWidgetItem* DragStart(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed,
                           const QPoint& at)
{
    if (!(event->buttons() & Qt::LeftButton) || !pressed.isValid() ||
        (event->position().toPoint() - at).manhattanLength() < QApplication::startDragDistance())
        return nullptr;
    QTreeWidgetItem* item = tree.itemFromIndex(pressed);
    // Clearing the index makes further moves of this press return null, so one press starts one
    // drag.
    pressed = QPersistentModelIndex();
    return item;
}

}  // namespace treedrag
