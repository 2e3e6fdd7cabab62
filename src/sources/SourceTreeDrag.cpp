// Inputs of the signal-source tree put on the wall: dragged onto the wall view, or double-clicked
// into the window selected there; on the mixed matrix both switch the matrix's output instead.
#include "sources/SignalSourceTree.h"

#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/OperatorNotice.h"
#include "sources/SourceWall.h"
#include "wall/editing/HitZones.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kUsersType = 1;  // operators who may look but not change the wall


int MixIdOf(uint32_t data)
{
    return static_cast<int>(data & 0x3FF);
}

int MixTypeOf(uint32_t data)
{
    return static_cast<int>((data >> 10) & 0x3F);
}

CPoint Centre(const CRect& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The picture a drag of the other processors shows for an input of that type.
int DragImageOf(int type, bool bHasParent, bool bPicture)
{
    int image = 1;
    switch (type) {
    case 1: image = 2; break;
    case 2: image = 1; break;
    case 3: image = 5; break;
    case 7: image = 0; break;
    case 8: image = bHasParent ? 4 : 3; break;
    default: break;
    }
    return bPicture ? image : image + 7;
}

}  // namespace

const tagSourceRecord* CSignalSourceTree::FindSource(int index, int channel) const
{
    const std::vector<tagSourceRecord>* list = m_context->SourceList(index);
    if (!list)
        return nullptr;
    for (const tagSourceRecord& r : *list) {
        if (r.nSlotId == channel)
            return &r;
    }
    return nullptr;
}

// ---- The gesture ---------------------------------------------------------------------------

void CSignalSourceTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (IsDragging()) {
        OnDragMove(global);
        return;
    }
    // A press moved far enough is a drag of the pressed node; the selection stays where the
    // press put it, since the drop takes the selected node.
    if (event->buttons() & Qt::LeftButton) {
        if (m_pressed.isValid() &&
            (event->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
            QTreeWidgetItem* item = itemFromIndex(m_pressed);
            m_pressed = QPersistentModelIndex();
            OnBeginDrag(item, viewport()->mapToGlobal(m_ptPress));
        }
        return;
    }
    unsetCursor();
    CTreeOptionsCtrl::mouseMoveEvent(event);
}

void CSignalSourceTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && IsDragging()) {
        OnLButtonUp(event->globalPosition().toPoint());
        return;
    }
    CTreeOptionsCtrl::mouseReleaseEvent(event);
}

void CSignalSourceTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double-click is the tree's own: it opens and closes no node.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

bool CSignalSourceTree::OnBeginDrag(QTreeWidgetItem* item, const QPoint& global)
{
    if (!IsDragSource() || !item)
        return false;
    const uint32_t data = ItemData(item);
    const int type = m_context->ProcessorType();
    // A card that puts no picture on a wall (an audio card) is dragged all the same: its drop
    // tells the operator why it opens nothing (DropOutcome::NeverPlaced).
    if (IsSplicingProcessorType(type) || type == kMixMatrixProcessorType) {
        if (IsRootData(data) || IsGroupData(data))
            return false;
    } else {
        LookUpDraggedInput(item);
        return false;
    }
    StartDragImage(item, global);
    return true;
}

void CSignalSourceTree::LookUpDraggedInput(QTreeWidgetItem* item)
{
    // A mode's input is its parent, and its own id is then the mode; an input's parent is the
    // root, which names no input.
    QTreeWidgetItem* parent = item->parent();
    if (parent && IsRootData(ItemData(parent)))
        parent = nullptr;
    const uint32_t key = parent ? ItemData(parent) : ItemData(item);
    m_drag = tagDragInput();
    m_drag.nImage = 0;
    if (const tagSourceRecord* record = FindSource(0, static_cast<int>((key >> 8) & 0xFF))) {
        m_drag.nChannel = record->nSlotId;
        m_drag.nType = record->nCardType;
        if (item->childCount())
            m_drag.nMode = 0;
        else
            m_drag.nMode = parent ? static_cast<int>(ItemData(item)) : record->bySubChannelMask;
        m_drag.nImage = DragImageOf(record->nCardType, parent != nullptr, record->nValid != 0);
    }
    m_bDragStarted = true;
}

void CSignalSourceTree::StartDragImage(QTreeWidgetItem* item, const QPoint& global)
{
    m_bDragCaptured = m_capture.Begin(viewport(), {[this](const QPoint& at) { OnDragMove(at); },
                                                   [this](const QPoint& at) { OnLButtonUp(at); }, [this] { EndDrag(); }});
    m_dragPicture.Begin(*this, item, global);
}

void CSignalSourceTree::OnDragMove(const QPoint& global)
{
    m_dragPicture.Move(*this, global, [this](const QModelIndex& dragged) { MarkDropTarget(itemFromIndex(dragged)); });
    setCursor(Qt::ArrowCursor);
}

void CSignalSourceTree::EndDrag()
{
    m_capture.End();
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
    if (m_dragPicture.End())
        MarkDropTarget(nullptr);
    m_bDragCaptured = false;
    m_bDragStarted = false;
}

// ---- Dropping ------------------------------------------------------------------------------

void CSignalSourceTree::OnLButtonUp(const QPoint& global)
{
    const bool bDropping = m_bDragCaptured;
    EndDrag();
    if (!bDropping || !IsDragSource())
        return;
    // Every road of the drop ends here, and the operator hears why one opened nothing.
    NotifyDropOutcome(DropAt(global));
}

DropOutcome CSignalSourceTree::DropAt(const QPoint& global)
{
    // A release over the tree, on whatever node, drops nothing.
    if (rect().contains(mapFromGlobal(global)))
        return DropOutcome::OffTheWall;
    ISourceWall* wall = m_context->Wall();
    // Off the wall view's visible part the point would name a place of the wall nobody sees.
    if (!wall || !wall->IsOnViewport(global))
        return DropOutcome::OffTheWall;
    const int type = m_context->ProcessorType();
    if (IsSplicingProcessorType(type))
        return DropSelectedInput(*wall, global);
    if (type == kMixMatrixProcessorType)
        return DropSelectedMixSource(*wall, global);
    // The other processors start no drag to the wall.
    return DropOutcome::OffTheWall;
}

DropOutcome CSignalSourceTree::DropSelectedInput(ISourceWall& /*wall*/, const QPoint& global)
{
    if (m_context->LoginUserType() == kUsersType)
        return DropOutcome::ViewOnly;
    int channel = 0;
    int mode = 0;
    if (!GetSelectedChannelAndMode(&channel, &mode) || channel == 0)
        return DropOutcome::NoInput;
    return PlaceInputOnWall(channel, mode, global);
}

DropOutcome CSignalSourceTree::DropSelectedMixSource(ISourceWall& wall, const QPoint& global)
{
    if (m_context->LoginUserType() == kUsersType)
        return DropOutcome::ViewOnly;
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return DropOutcome::NoInput;
    const uint32_t data = ItemData(item);
    if (MixTypeOf(data) == kNeverPlacedCardType)
        return DropOutcome::NeverPlaced;
    int screen = 0;
    int second = 0;
    if (!HitTestWallScreen(global, wall.CurrentPanel(), &screen, &second))
        return DropOutcome::NoScreen;
    return SwitchMixInput(m_context->ControllerIndex(), MixIdOf(data), screen, 0, global.x(), global.y());
}

int CSignalSourceTree::DropInputOnWall(int channel, int mode, const QPoint& global)
{
    return PlaceInputOnWall(channel, mode, global) == DropOutcome::Dropped ? 1 : 0;
}

DropOutcome CSignalSourceTree::PlaceInputOnWall(int channel, int mode, const QPoint& global)
{
    ISourceWall* wall = m_context->Wall();
    const int index = m_context->SourceListIndex();
    if (!wall)
        return DropOutcome::OffTheWall;
    if (index < 0)
        return DropOutcome::NoInput;
    if (mode >= 0 && mode <= 254)
        SetCurrentModeOfInput(index, channel, mode);
    const tagSourceRecord* record = FindSource(index, channel);
    if (!record)
        return DropOutcome::NoInput;
    if (record->nCardType == kNeverPlacedCardType)
        return DropOutcome::NeverPlaced;
    // Beside the wall's screens (the view's grey margin) no window opens, nor one changes.
    if (!HitTestWallScreen(global, wall->CurrentPanel(), nullptr, nullptr))
        return DropOutcome::OffTheScreens;
    tagDropRequest request;
    request.nChannel = record->nSlotId;
    request.nSourceType = record->nCardType;
    m_context->FillSourceName(channel, mode, &request.strSourceName, &request.strModeName);
    request.bShowModeName = 0;
    request.nMode = mode;
    wall->DropSourceOnWall(request, wall->ViewPointFromGlobal(global));
    wall->InvalidateView();
    return DropOutcome::Dropped;
}

int CSignalSourceTree::HitTestWallScreen(const QPoint& global, int panel, int* screen, int* second) const
{
    const ISourceWall* wall = m_context->Wall();
    return wall ? HitTestSourceWallScreen(*wall, global, panel, screen, second) : 0;
}

bool CSignalSourceTree::HasMixRecord(int mixId) const
{
    const std::vector<tagMixOutput> mixes = m_context->MixRecords();
    return std::any_of(mixes.begin(), mixes.end(), [mixId](const tagMixOutput& m) { return m.nLogical == mixId; });
}

int CSignalSourceTree::SwitchMixInputToScreen(int controller, int mixId, int screen, int flag, int x, int y)
{
    return SwitchMixInput(controller, mixId, screen, flag, x, y) == DropOutcome::Dropped ? 1 : 0;
}

DropOutcome CSignalSourceTree::SwitchMixInput(int controller, int mixId, int screen, int flag, int x, int y)
{
    if (m_context->ProcessorType() != kMixMatrixProcessorType)
        return DropOutcome::OffTheWall;
    if (!HasMixRecord(mixId))
        return DropOutcome::NoInput;
    // A screen without a configured output has nothing to switch: an output of 0 would ask the
    // processor for an output that does not exist.
    tagMixOutput logical;
    if (!m_context->FindLogicalOutput(screen, &logical)) {
        WriteLog(GetLogDir(), 0, "Mix input %d not switched to screen %d: the screen has no output configured", mixId,
                 screen);
        return DropOutcome::NoOutput;
    }
    tagSWITCH_CHANNEL channel;
    channel.nOutput = logical.nPhysical;
    channel.nInput = mixId;
    if (!CMixMatrixStore::GetInstance().SwitchOutput(m_context->DeviceHandle(), channel))
        return DropOutcome::NotSwitched;
    QString name;
    m_context->MixSourceText(controller, mixId, m_context->LanguageIndex(), &name);
    if (ISourceWall* wall = m_context->Wall()) {
        wall->ShowMixSignalAtPoint(0, mixId, name, screen, flag, x, y);
        wall->SwitchFollowAudio(channel.nInput, 0, channel.nOutput);
    }
    return DropOutcome::Dropped;
}

// ---- Double-click --------------------------------------------------------------------------

int CSignalSourceTree::HitTestLabel(const QPoint& point) const
{
    QTreeWidgetItem* item = itemAt(point);
    return item && GetLabelRect(item).contains(point) ? 1 : -1;
}

void CSignalSourceTree::OnLButtonDblClk(const QPoint& point)
{
    if (!IsDragSource())
        return;
    ISourceWall* wall = m_context->Wall();
    if (!wall)
        return;
    // The operator's right is asked where the change lands: at the window selected on the wall.
    CPoint where(point.x(), point.y());
    const int panel = wall->CurrentPanel();
    if (CWallPanels::IsPanel(panel)) {
        for (const tagWallWindow& w : wall->Panels().windows[panel]) {
            if (w.bSelected) {
                where = Centre(w.rcWindow);
                break;
            }
        }
    }
    if (!wall->CanOperateAt(where.x, where.y))
        return;
    QTreeWidgetItem* item = SelectedItem();
    if (HitTestLabel(point) == 1 && item) {
        g_nLastSourceId = ItemData(item);
        const int type = m_context->ProcessorType();
        if (IsSplicingProcessorType(type))
            ChangeSelectedWindowSource(*wall, item);
        else if (type == kMixMatrixProcessorType)
            SwitchMixSourceToSelectedWindow(*wall, item);
    }
    wall->InvalidateView();
}

void CSignalSourceTree::ChangeSelectedWindowSource(ISourceWall& wall, QTreeWidgetItem* item)
{
    const uint32_t data = ItemData(item);
    const QTreeWidgetItem* parent = item->parent();
    const QTreeWidgetItem* grandparent = parent ? parent->parent() : nullptr;
    const auto isRoot = [](const QTreeWidgetItem* node) { return node && (ItemData(node) >> 24) == 1; };
    int channel = 0;
    int mode = 0;
    tagDropRequest request;
    if (isRoot(parent)) {
        // An input under the root: the whole picture.
        channel = static_cast<int>(data >> 8);
        request.strSourceName = item->text(0);
        if (item->childCount())
            SetCurrentModeOfInput(kClickListIndex, channel, 0);
    } else if (isRoot(grandparent)) {
        // A mode of an input under the root, or an input of a group (mode 0, no names).
        channel = static_cast<int>(data >> 8);
        mode = static_cast<int>(data & 0xFF);
        if (mode > 4) {
            request.strSourceName = parent->text(0);
            SetCurrentModeOfInput(kClickListIndex, channel, mode);
        } else if (mode >= 1) {
            request.strSourceName = parent->text(0);
            request.strModeName = item->text(0);
        }
    } else {
        return;
    }
    const tagSourceRecord* record = FindSource(0, channel);
    if (!record || record->nCardType == kNeverPlacedCardType)
        return;
    request.nChannel = record->nSlotId;
    request.nSourceType = record->nCardType;
    request.bShowModeName = mode;
    request.nMode = mode;
    wall.ChangeWindowSource(request);
}

void CSignalSourceTree::SwitchMixSourceToSelectedWindow(ISourceWall& wall, QTreeWidgetItem* item)
{
    const uint32_t data = ItemData(item);
    if (IsRootData(data) || IsGroupData(data) || MixTypeOf(data) == kNeverPlacedCardType)
        return;
    const int panel = wall.CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    for (const tagWallWindow& w : wall.Panels().windows[panel]) {
        if (!w.bSelected)
            continue;
        SwitchMixInputToScreen(m_context->ControllerIndex(), MixIdOf(data), wall.ScreenUnderCentre(w), 1, 0, 0);
        return;
    }
}
