/*
 * Implements the behaviour shared by the outside platforms' camera trees: items, pictures,
 * dragging, blinking and text search. A left press is remembered, a later move may turn it into a
 * drag, and the release ends the drag and passes the screen point to the derived tree's
 * DropSelected. Clicks and double clicks likewise end in virtual methods of the derived tree. The
 * PTZ pad and the wall view are reached through m_context, which must be set before those paths
 * run.
 */
#include "cameras/CameraTreeBlink.h"
#include "cameras/OutsideCameraTree.h"
#include "controls/TreeDragGesture.h"

#include "app/ControlId.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/PTZDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

const QSize kImageSize(32, 24);

// The item offset places away under the same parent, or among the top-level items. Qt returns null
// for an index outside the range, which is how a walk over siblings ends.
QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    if (parent)
        return parent->child(parent->indexOfChild(item) + offset);
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(item) + offset) : nullptr;
}

}  // namespace

COutsideCameraTree::COutsideCameraTree()
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIconSize(kImageSize);
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetImageList(CImageStrip(DrawOutsideTreeBitmap(), kImageSize));
}

COutsideCameraTree::~COutsideCameraTree() = default;

void COutsideCameraTree::SetDefaultContext(std::unique_ptr<ILocalCameraTreeContext> context)
{
    // Must run before the move below: it compares with the old default, which the move destroys,
    // and it needs context before that is emptied. A context given through SetContext stays in
    // use.
    if (!m_context || m_context == m_ownContext.get())
        m_context = context.get();
    m_ownContext = std::move(context);
}

void COutsideCameraTree::SetContext(ILocalCameraTreeContext* context)
{
    m_context = context ? context : m_ownContext.get();
}

int COutsideCameraTree::Create(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, static_cast<int>(id));
    // Until this is set, GetSelectedCameraId answers 0 whatever is selected.
    m_bCreated = true;
    return 1;
}

QImage COutsideCameraTree::DrawOutsideTreeBitmap()
{
    // The local tree's pictures of the same meaning, placed where these trees look for them.
    const QImage local = CLocalCameraPlatformTree::DrawCameraTreeBitmap();
    const int w = kImageSize.width();
    // The strip is 31 * 32 = 992 pixels wide, and picture n starts at x = 32 * n. Numbers not
    // copied below stay transparent.
    QImage strip(kImageCount * w, kImageSize.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    const auto copy = [&](int to, int from) {
        p.drawImage(QPoint(to * w, 0), local, QRect(from * w, 0, w, kImageSize.height()));
    };
    copy(kImageGroup, CLocalCameraPlatformTree::kImageGroup);
    copy(kImageBullet, CLocalCameraPlatformTree::kImageFixedOnline);
    copy(kImageDome, CLocalCameraPlatformTree::kImagePtzOnline);
    // These four use one number for both strips, so they rely on the local tree's strip holding
    // the same pictures at the same places. The other copies name both positions.
    for (const int image : {kImageFixedOnline, kImageFixedOffline, kImagePtzOnline, kImagePtzOffline})
        copy(image, image);
    copy(kImageRoot, CLocalCameraPlatformTree::kImageRoot);
    return strip;
}

// ---- Root items -----------------------------------------------------------------------------

QTreeWidgetItem* COutsideCameraTree::FindRootItem(const QString& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->text(0) == text)
            return topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem* COutsideCameraTree::InsertRootItem(const QString& text, quint32 data, bool bExpand)
{
    // The text is the key by which root items are found and deleted, so a second item with the
    // same text is refused.
    if (FindRootItem(text))
        return nullptr;
    QTreeWidgetItem* item = AddGroupItem(text, data, kImageGroup);
    item->setExpanded(bExpand);
    return item;
}

bool COutsideCameraTree::DeleteRootItem(const QString& text)
{
    if (text.isEmpty())
        return false;
    QTreeWidgetItem* item = FindRootItem(text);
    if (!item)
        return false;
    // Deleting the item also takes it out of the tree and deletes its children; pointers to any of
    // them are invalid afterwards.
    delete item;
    return true;
}

// ---- Cameras --------------------------------------------------------------------------------

QTreeWidgetItem* COutsideCameraTree::InsertCameraItem(QTreeWidgetItem* parent, const QString& text, quint32 data,
                                                      int image, int cameraId, int groupId)
{
    QTreeWidgetItem* item = NewCameraItem(text, data, image, cameraId, groupId);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// The item belongs to the caller until it is put into a tree. Setting the camera id role is also
// what marks it as a camera for IsGroupItem, even when the id is 0.
QTreeWidgetItem* COutsideCameraTree::NewCameraItem(const QString& text, quint32 data, int image, int cameraId,
                                                   int groupId) const
{
    QTreeWidgetItem* item = NewItem(text, data, image);
    item->setData(0, kCameraIdRole, cameraId);
    item->setData(0, kGroupIdRole, groupId);
    return item;
}

int COutsideCameraTree::CameraIdOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kCameraIdRole).toInt() : 0;
}

int COutsideCameraTree::GroupIdOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kGroupIdRole).toInt() : 0;
}

bool COutsideCameraTree::IsGroupItem(const QTreeWidgetItem* item)
{
    // No item counts as a group, so callers that refuse groups refuse null as well. An item
    // without the camera id role is a group even if its data lacks kGroupBit.
    return !item || (GetItemData(item) & kGroupBit) != 0 || !item->data(0, kCameraIdRole).isValid();
}

int COutsideCameraTree::GetSelectedCameraId() const
{
    if (!m_bCreated)
        return 0;
    const QTreeWidgetItem* item = currentItem();
    // Qt can keep a current item that is no longer selected, so being current is not enough.
    if (!item || !item->isSelected() || IsGroupItem(item))
        return 0;
    return CameraIdOf(item);
}

// ---- Gestures -------------------------------------------------------------------------------

int COutsideCameraTree::HitTestRow(const QPoint& point) const
{
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return -1;
    QRect row = GetLabelRect(item);
    // Stretches the label to the viewport's right edge; the space to the left of the label still
    // counts as a miss.
    row.setRight(viewport()->rect().right());
    return row.contains(point) ? 1 : -1;
}

bool COutsideCameraTree::OnBeginDrag(QTreeWidgetItem* item)
{
    if (!item || IsGroupItem(item))
        return false;
    // Selected first because the drop works on the selected camera, not on an item carried along
    // with the drag.
    setCurrentItem(item);
    m_bDragging = m_capture.Begin(viewport(), {{}, [this](const QPoint& at) { OnLButtonUp(at); }, [this] { EndDrag(); }},
                                  QCursor(Qt::DragMoveCursor));
    return m_bDragging;
}

void COutsideCameraTree::EndDrag()
{
    // Cleared before the capture ends, so a release reported from within End() would not drop the
    // camera a second time.
    m_bDragging = false;
    m_capture.End();
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
}

void COutsideCameraTree::OnLButtonUp(const QPoint& global)
{
    // Every release ends the drag, wherever it happens.
    const bool bDragged = m_bDragging;
    // EndDrag clears m_bDragging, hence the copy above. The drop comes after it, so DropSelected
    // runs with the mouse capture already given up.
    EndDrag();
    if (bDragged)
        DropSelected(global);
}

void COutsideCameraTree::OnLButtonDown(QMouseEvent* event)
{
    CTreeOptionsCtrl::OnLButtonDown(event);
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    // A click beside the items leaves the current item and the highlight alone, and the derived
    // tree hears nothing.
    if (!item)
        return;
    setCurrentItem(item);
    SetDropHighlight(item);
    OnItemClicked(item);
}

void COutsideCameraTree::TellPtzPad(bool bEnable)
{
    if (CPTZDialog* pad = m_context->PtzPad())
        pad->EnablePtz(bEnable ? 1 : 0);
}

void COutsideCameraTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;  // these trees offer no menu
    // The press is noted before the base class handles it; mouseMoveEvent later passes the item
    // and the point to DragStart.
    treedrag::NotePress(*this, event, m_pressed, m_ptPress);
    CTreeOptionsCtrl::mousePressEvent(event);
}

void COutsideCameraTree::mouseMoveEvent(QMouseEvent* event)
{
    // Moves during a drag are kept from the view, which would otherwise treat them as its own
    // mouse handling.
    if (m_bDragging)
        return;
    // OnBeginDrag refuses a group, and the move then goes to the base class like any other.
    if (QTreeWidgetItem* item = treedrag::DragStart(*this, event, m_pressed, m_ptPress); item && OnBeginDrag(item))
        return;
    CTreeOptionsCtrl::mouseMoveEvent(event);
}

void COutsideCameraTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = QPersistentModelIndex();
    // A release can arrive here or through the capture's callback. Both lead to OnLButtonUp, and
    // the first one clears m_bDragging, so a drag drops its camera once.
    if (event->button() == Qt::LeftButton && m_bDragging) {
        OnLButtonUp(event->globalPosition().toPoint());
        return;
    }
    CTreeOptionsCtrl::mouseReleaseEvent(event);
}

void COutsideCameraTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The derived tree acts before the base class can open or close the item.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
    if (m_bDefaultDoubleClick)
        CTreeOptionsCtrl::mouseDoubleClickEvent(event);
}

// ---- Blink ----------------------------------------------------------------------------------

void COutsideCameraTree::ShowLocated(QTreeWidgetItem* item)
{
    scrollToItem(item, QAbstractItemView::PositionAtTop);
    setCurrentItem(item);
    // The full count is set again on each call and start() restarts a running timer, so locating
    // another camera during a blink begins a new one.
    m_nBlinkCount = kBlinkSteps;
    m_blinkTimer.start(kBlinkMs, this);
}

bool COutsideCameraTree::IsBold(const QTreeWidgetItem* item)
{
    return cameratree::IsBold(item);
}

void COutsideCameraTree::SetBold(QTreeWidgetItem* item, bool bBold)
{
    cameratree::SetBold(item, bBold);
}

QTreeWidgetItem* COutsideCameraTree::DropHighlight() const
{
    return cameratree::HighlightedItem(*this, m_dropHighlight);
}

void COutsideCameraTree::SetDropHighlight(QTreeWidgetItem* item)
{
    cameratree::MoveHighlight(*this, m_dropHighlight, item);
}

void COutsideCameraTree::OnTimer(int id)
{
    // BlinkStep works directly on the timer, the count and the highlight passed to it. Focus goes
    // to the wall view only when it returns true; other timer ids do nothing.
    if (id == kBlinkTimerId && cameratree::BlinkStep(*this, m_blinkTimer, m_nBlinkCount, m_dropHighlight))
        m_context->FocusWallView();
}

void COutsideCameraTree::timerEvent(QTimerEvent* event)
{
    // Qt picks the timer's real id at run time; it is translated to the fixed kBlinkTimerId so
    // that OnTimer can also be called directly with a known number.
    if (event->timerId() == m_blinkTimer.timerId())
        OnTimer(kBlinkTimerId);
    else
        CTreeOptionsCtrl::timerEvent(event);
}

// ---- Search ---------------------------------------------------------------------------------

QTreeWidgetItem* FindCameraItemByText(QTreeWidgetItem* start, const QString& text)
{
    // Siblings before start are not looked at, so pass the first item of a level to search all of
    // it. A null start gives null.
    for (QTreeWidgetItem* item = start; item; item = Sibling(item, 1)) {
        if (item->text(0) == text)
            return item;
    }
    for (QTreeWidgetItem* item = start; item; item = Sibling(item, 1)) {
        if (item->childCount() == 0)
            continue;
        // Each branch is searched to its full depth before the next sibling's. With "Gate" two
        // levels below the first item and one level below the second, the deeper one under the
        // first is returned.
        if (QTreeWidgetItem* found = FindCameraItemByText(item->child(0), text))
            return found;
    }
    return nullptr;
}
