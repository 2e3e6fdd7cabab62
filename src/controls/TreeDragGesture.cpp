#include "controls/TreeDragGesture.h"

#include <QApplication>
#include <QKeyEvent>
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
    pressed = QPersistentModelIndex();
    return item;
}

void CancelWatch::Arm(std::function<void()> onCancel)
{
    if (!m_onCancel && qApp)
        qApp->installEventFilter(this);
    m_onCancel = std::move(onCancel);
}

void CancelWatch::Disarm()
{
    if (m_onCancel && qApp)
        qApp->removeEventFilter(this);
    m_onCancel = nullptr;
}

bool CancelWatch::eventFilter(QObject* watched, QEvent* event)
{
    bool cancel = false;
    bool swallow = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        cancel = swallow = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        break;
    case QEvent::ApplicationStateChange:
        cancel = static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive;
        break;
    case QEvent::ApplicationDeactivate: cancel = true; break;
    default: break;
    }
    if (cancel && m_onCancel) {
        const std::function<void()> onCancel = m_onCancel;
        Disarm();
        onCancel();
    }
    return swallow || QObject::eventFilter(watched, event);
}

}  // namespace treedrag
