// Matrix inputs of the monitor tree put on the wall: dragged onto a monitor, a window or a free
// screen, or double-clicked into the highlighted monitor or the selected window.
#include "sources/MonitorTree.h"

#include "app/Helpers.h"
#include "matrix/MatrixManager.h"
#include "ui/DragImage.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Where the cursor holds the drag image.
const QPoint kDragHotSpot(4, 4);
// The operators who may look at the wall but not change it.
constexpr int kMonitorTreeLookOnlyUser = 1;

}  // namespace

void CMonitorTree::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(point);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The pressed node is the one a drag takes and a double-click puts on the wall.
        if (QTreeWidgetItem* item = itemAt(point)) {
            setCurrentItem(item);
            item->setSelected(true);
            m_pressed = QPersistentModelIndex(indexFromItem(item));
            m_ptPress = point;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CMonitorTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_bDragging) {
        OnDragMove(global);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_pressed.isValid() &&
        (event->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = itemFromIndex(m_pressed);
        m_pressed = QPersistentModelIndex();
        if (OnBeginDrag(item, viewport()->mapToGlobal(m_ptPress)))
            return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CMonitorTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && m_bDragging) {
        OnLButtonUp(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CMonitorTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk();
    QTreeWidget::mouseDoubleClickEvent(event);
}

bool CMonitorTree::OnBeginDrag(QTreeWidgetItem* item, const QPoint& global)
{
    if (!item)
        return false;
    const uint32_t data = ItemData(item);
    // Nodes that hold inputs are not put on the wall.
    if (IsMatrixTreeLevel1(data) || data == kRootData || (IsGroupTreeId(data) && IsGroupTreeIdLevel1(data)) ||
        data == 0xA0000000u)
        return false;
    const QRect cell = visualItemRect(item);
    const QPixmap picture = viewport()->grab(cell);
    if (picture.isNull())
        return false;
    m_dragged = QPersistentModelIndex(indexFromItem(item));
    m_pDragImage = ShowDragImage(picture, global - kDragHotSpot);
    m_bDragging = m_capture.Begin(viewport(), {[this](const QPoint& at) { OnDragMove(at); },
                                               [this](const QPoint& at) { OnLButtonUp(at); }, [this] { CancelDrag(); }});
    return true;
}

void CMonitorTree::OnDragMove(const QPoint& global)
{
    if (m_pDragImage)
        m_pDragImage->move(global - kDragHotSpot);
    // Over the tree the dragged node shows as the drop target.
    QTreeWidgetItem* dragged = m_dragged.isValid() ? itemFromIndex(m_dragged) : nullptr;
    if (dragged && itemAt(viewport()->mapFromGlobal(global))) {
        if (m_pDragImage)
            m_pDragImage->hide();
        setCurrentItem(dragged);
        if (m_pDragImage)
            m_pDragImage->show();
    }
}

void CMonitorTree::EndDrag()
{
    m_bDragging = false;
    m_dragged = QPersistentModelIndex();
    m_capture.End();
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
}

void CMonitorTree::CancelDrag()
{
    EndDrag();
    m_pDragImage.reset();
}

void CMonitorTree::OnLButtonUp(const QPoint& global)
{
    EndDrag();
    if (!m_pDragImage)
        return;
    m_pDragImage.reset();
    // Every road of the drop ends here, and the operator hears why one put nothing anywhere.
    NotifyDropOutcome(DropAt(global));
}

DropOutcome CMonitorTree::DropAt(const QPoint& global)
{
    // A release over the tree itself puts nothing anywhere.
    if (rect().contains(mapFromGlobal(global)))
        return DropOutcome::OffTheWall;
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return DropOutcome::OffTheWall;
    const uint32_t data = ItemData(item);
    const int m = static_cast<int>(MatrixTreeIdByte2(data));
    const int i = static_cast<int>(MatrixTreeIdByte0(data));
    // A group node names no input: there is nothing to switch.
    if (i == 0)
        return DropOutcome::OffTheWall;
    IMonitorTreeContext& context = *m_context;
    // An operator who may only look switches no monitor and changes no window: told, as the
    // source tree's drops tell it.
    if (context.LoginUserType() == kMonitorTreeLookOnlyUser)
        return DropOutcome::ViewOnly;
    int output = 0;
    if (context.DropMatrixInputOnMonitor(global, i, m, &output)) {
        context.MatrixManager().SwitchChannel(m, i, output);
        return DropOutcome::Dropped;
    }
    int source = 0, subInput = 0, window = -1;
    if (context.GetWindowSourceAtPoint(global, &source, &subInput, &window)) {
        context.DropMatrixInput(m, i, window, source, subInput);
        return DropOutcome::Dropped;
    }
    return context.OpenMatrixInputOnScreen(i, m, global);
}

void CMonitorTree::OnLButtonDblClk()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const uint32_t data = ItemData(item);
    if (IsMatrixTreeLevel2(data))
        return;
    const int m = static_cast<int>(MatrixTreeIdByte2(data));
    const int i = static_cast<int>(MatrixTreeIdByte0(data));
    if (i == 0)
        return;
    IMonitorTreeContext& context = *m_context;
    int output = 0;
    if (context.SwitchHighlightedMonitor(i, m, &output)) {
        context.MatrixManager().SwitchChannel(m, i, output);
        return;
    }
    int source = 0, subInput = 0, window = -1;
    if (context.GetSelectedWindowSource(&source, &subInput, &window)) {
        context.DropMatrixInput(m, i, window, source, subInput);
        context.RepaintWall();
    }
}
