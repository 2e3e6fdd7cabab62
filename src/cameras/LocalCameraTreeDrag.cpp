/*
 * Turns mouse events on the camera tree's viewport into drops on the wall. The filter remembers
 * the item under a left press and, once the pointer has moved far enough, hands it to OnBeginDrag,
 * which makes it current and captures the mouse. OnLButtonUp ends the drag and takes the camera
 * from the tree's selection. A release can reach it through the filter or the capture's callback;
 * m_bDragging lets only the first one drop.
 */
#include "cameras/LocalCameraTreeDrag.h"

#include "cameras/CameraWall.h"
#include "cameras/LocalCameraPlatformTree.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

bool IsGroup(quint32 data)
{
    return (data & CLocalCameraPlatformTree::kGroupBit) != 0;
}

}  // namespace

CLocalCameraTreeDrag::CLocalCameraTreeDrag(CLocalCameraPlatformTree* tree)
    : QObject(tree), m_tree(tree), m_viewport(tree->viewport())
{
    m_viewport->installEventFilter(this);
}

bool CLocalCameraTreeDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // A persistent index follows its row and turns invalid when the row is removed, so a
            // tree rebuilt between press and move leaves no dangling item. A press on empty space
            // gives an invalid index and starts no drag.
            m_pressed = QPersistentModelIndex(m_tree->indexAt(e->position().toPoint()));
            m_ptPress = e->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_bDragging)
            return true;
        if ((e->buttons() & Qt::LeftButton) && m_pressed.isValid() &&
            (e->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
            QTreeWidgetItem* item = m_tree->itemFromIndex(m_pressed);
            // Forgotten before the drag is tried, so a refused group is not tried again on each
            // further move.
            m_pressed = QPersistentModelIndex();
            return OnBeginDrag(item);
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        m_pressed = QPersistentModelIndex();
        if (e->button() != Qt::LeftButton || !m_bDragging)
            return false;
        OnLButtonUp(e->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLButtonDblClk();
        return false;
    default:
        return false;
    }
}

void CLocalCameraTreeDrag::OnLButtonDblClk()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // An item can stay current without being selected.
    if (!item || !item->isSelected())
        return;
    const quint32 data = CTreeOptionsCtrl::GetItemData(item);
    ILocalCameraTreeContext& context = m_tree->Context();
    ICameraWall* wall = context.Wall();
    if (IsGroup(data) || !wall)
        return;
    if (wall->PutCameraOnSelectedWindow(static_cast<int>(data)))
        context.RepaintWallView();
}

bool CLocalCameraTreeDrag::OnBeginDrag(QTreeWidgetItem* item)
{
    if (!item || IsGroup(CTreeOptionsCtrl::GetItemData(item)))
        return false;
    // The drop asks the tree for its selected camera, so the dragged item must become the current
    // one first.
    m_tree->setCurrentItem(item);
    m_bDragging = m_capture.Begin(m_viewport,
                                  {{}, [this](const QPoint& at) { OnLButtonUp(at); }, [this] { m_bDragging = false; }},
                                  QCursor(Qt::DragMoveCursor));
    return m_bDragging;
}

void CLocalCameraTreeDrag::OnLButtonUp(const QPoint& global)
{
    if (!m_bDragging)
        return;
    // Cleared before the capture ends, so a second call for the same release returns at the check
    // above.
    m_bDragging = false;
    m_capture.End();
    const int cameraId = m_tree->GetSelectedCameraId();
    ILocalCameraTreeContext& context = m_tree->Context();
    ICameraWall* wall = context.Wall();
    if (!wall || !wall->IsOnViewport(global))
        return;
    // Every road of the drop ends here, and the operator hears why one opened nothing.
    const DropOutcome outcome =
        cameraId == 0 ? DropOutcome::NoCamera : wall->DropCameraAt(cameraId, CPoint(global.x(), global.y()));
    NotifyDropOutcome(outcome);
    if (outcome == DropOutcome::Dropped)
        context.RepaintWallView();
}
