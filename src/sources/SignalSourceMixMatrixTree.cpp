#include "controls/TreeDragGesture.h"
#include "sources/SignalSourceMixMatrixTree.h"

#include "app/ConfigFileRecords.h"
#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "sources/SourceTreeContext.h"
#include "sources/SourceWall.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace {

// How an input of a source type is shown: its picture with and without signal, and the first
// cut mode listed under it (0: none).
struct SourceLook {
    int nType;
    int nWithSignal;
    int nWithoutSignal;
    int nStartMode;
};

constexpr SourceLook kLooks[] = {
    {1, 2, 12, 5},  {2, 1, 11, 0},  {3, 5, 15, 5},   {4, 8, 18, 5},   {5, 6, 16, 0},   {6, 6, 16, 0},
    {7, 0, 10, 5},  {8, 3, 3, 0},   {9, 7, 7, 1},    {10, 0, 10, 5},  {11, 9, 19, 0},  {12, 4, 14, 5},
    {13, 41, 41, 0}, {14, 37, 38, 0}, {15, 39, 40, 0}, {16, 59, 60, 5},
};

const SourceLook* LookOf(int type)
{
    for (const SourceLook& look : kLooks) {
        if (look.nType == type)
            return &look;
    }
    return nullptr;
}

}  // namespace

CSignalSourceMixMatrixTree::CSignalSourceMixMatrixTree(QWidget* parent) : CTreeOptionsCtrl(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

CSignalSourceMixMatrixTree::~CSignalSourceMixMatrixTree() = default;

int CSignalSourceMixMatrixTree::CreateTree(QWidget* parent, int id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, id);
    const QRect client = parent->contentsRect();
    setGeometry(client.left(), client.top(), qMin(client.width(), kMaxWidth), client.height());
    FillTree(0);
    return 1;
}

void CSignalSourceMixMatrixTree::FillTree(int list)
{
    if (g_nProcessorType != 0)
        list = 0;
    const ISourceTreeContext& context = Context();
    const std::vector<tagSourceRecord>* sources = list >= 0 && list <= 3 ? Context().SourceList(list) : nullptr;
    if (!sources) {
        clear();
        return;
    }
    // The names are the current controller's: the input list is always that controller's.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    const int language = GetLanguageIndex();
    tagSourceTreeContent content;
    content.sources = *sources;
    content.pModes = context.CutModes(0);
    content.nProcessorType = g_nProcessorType;
    content.nameOf = [controller, language](int channel, QString* name) {
        return CSignalSourceStore::GetInstance().GetSourceName(controller, language, channel, name) != 0;
    };
    FillInputs(content);
}

void CSignalSourceMixMatrixTree::FillInputs(const tagSourceTreeContent& content)
{
    ClearState();
    clear();
    for (const tagSourceRecord& record : content.sources) {
        const SourceLook* look = LookOf(record.nCardType);
        if (!look)
            continue;
        const bool signal = record.nValid != 0;
        // Only the odd channel of a type-5 input is an input of its own, and a type-8 input
        // without signal is none.
        if ((record.nCardType == 5 && record.nSlotId % 2 == 0) || (record.nCardType == 8 && !signal))
            continue;
        QString name;
        if (!content.nameOf || !content.nameOf(record.nSlotId, &name))
            continue;
        QTreeWidgetItem* input =
            AddGroupItem(name, static_cast<quint32>(record.nSlotId), signal ? look->nWithSignal : look->nWithoutSignal);
        if (look->nStartMode > 0)
            AddModeItems(input, record, look->nStartMode, content);
    }
}

void CSignalSourceMixMatrixTree::AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                                              const tagSourceTreeContent& content)
{
    if (!content.pModes)
        return;
    const auto entry = content.pModes->find(record.nSlotId);
    if (entry == content.pModes->end())
        return;
    for (const tagSignalMode& mode : entry->second.vecModes) {
        if (mode.id < startMode)
            continue;
        // Quarter modes whose bit is set in the input's mask, and every mode above them, take
        // the second look.
        const bool firstLook = mode.id <= 4 && (record.bySubChannelMask & (1u << (mode.id - 1))) == 0;
        QTreeWidgetItem* item = AddRadioItem(FixedText(mode.name), input, false, firstLook);
        SetItemData(item, static_cast<quint32>(record.nSlotId) * 256 + static_cast<quint32>(mode.id));
    }
}

// ---- Gestures --------------------------------------------------------------------------------

void CSignalSourceMixMatrixTree::SetDefaultContext(std::unique_ptr<ISourceTreeContext> context)
{
    m_ownContext = std::move(context);
}

void CSignalSourceMixMatrixTree::SetContext(ISourceTreeContext* context)
{
    m_pContext = context;
}

ISourceTreeContext& CSignalSourceMixMatrixTree::Context()
{
    if (m_pContext)
        return *m_pContext;
    return *m_ownContext;
}

int CSignalSourceMixMatrixTree::ListIndex()
{
    const int index = Context().SourceListIndex();
    return index >= 0 && index < 4 ? index : -1;
}

void CSignalSourceMixMatrixTree::SetModeIfListed(int channel, int mode)
{
    const int index = ListIndex();
    const std::map<int, tagSourceRegions>* modes = index < 0 ? nullptr : Context().CutModes(index);
    if (!modes)
        return;
    const auto entry = modes->find(channel);
    if (entry == modes->end() || entry->second.vecModes.empty())
        return;
    if (mode == 0 || entry->second.FindMode(mode))
        Context().SetCurrentMode(index, channel, mode);
}

const tagSourceRecord* CSignalSourceMixMatrixTree::FindSource(int index, int channel)
{
    const std::vector<tagSourceRecord>* list = Context().SourceList(index);
    if (!list)
        return nullptr;
    for (const tagSourceRecord& r : *list) {
        if (r.nSlotId == channel)
            return &r;
    }
    return nullptr;
}

void CSignalSourceMixMatrixTree::OnLButtonDown(QMouseEvent* event)
{
    CTreeOptionsCtrl::OnLButtonDown(event);
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    if (!item)
        return;
    setCurrentItem(item);
    if (!IsSplicingProcessorType(Context().ProcessorType()))
        return;
    int group = 0, value = 0;
    GetLastRadioSelection(&group, &value);
    if (item->parent()) {
        if (value == 0)
            value = static_cast<int>(GetItemData(item) & 0xFF);
        if (group > 0 && value >= 0)
            SetModeIfListed(group, value);
    } else if (group > 0 && value >= 0) {
        SetModeIfListed(group, 0);
    }
}

void CSignalSourceMixMatrixTree::OnItemExpanded(QTreeWidgetItem* item, bool bExpanded)
{
    if (!item || item->parent())
        return;
    int mode = 0;
    int index = 0;
    QTreeWidgetItem* radio = nullptr;
    if (bExpanded && GetCheckedRadio(item, &index, &radio) && radio)
        mode = static_cast<int>(GetItemData(radio) & 0xFF);
    SetModeIfListed(static_cast<int>(GetItemData(item)), mode);
}

bool CSignalSourceMixMatrixTree::OnBeginDrag(QTreeWidgetItem* item)
{
    const int type = Context().ProcessorType();
    if (!item || (type != 0 && type != 2 && type != 4 && type != 5))
        return false;
    setCurrentItem(item);
    m_bDragging = m_capture.Begin(viewport(), {{}, [this](const QPoint& at) { OnLButtonUp(at); }, [this] { EndDrag(); }},
                                  QCursor(Qt::DragMoveCursor));
    return m_bDragging;
}

void CSignalSourceMixMatrixTree::EndDrag()
{
    m_bDragging = false;
    m_capture.End();
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
}

void CSignalSourceMixMatrixTree::OnLButtonUp(const QPoint& global)
{
    const bool bDragged = m_bDragging;
    EndDrag();
    QTreeWidgetItem* item = currentItem();
    // Only a release over the wall view puts anything there: not one over this tree, the rest
    // of the program or another program's window.
    if (!bDragged || !item || !Context().Wall() || !Context().Wall()->IsOnViewport(global))
        return;
    // The processor type 5 drop only finds the screen under the point, and changes nothing.
    if (!IsSplicingProcessorType(Context().ProcessorType()))
        return;
    const quint32 data = GetItemData(item);
    if (const QTreeWidgetItem* parent = item->parent()) {
        if ((data >> 8) == GetItemData(parent))
            DropInputOnWall(static_cast<int>(GetItemData(parent)), static_cast<int>(data & 0xFF), global);
        return;
    }
    const int channel = static_cast<int>(data);
    if (item->childCount() == 0 || FindSource(std::max(ListIndex(), 0), channel))
        DropInputOnWall(channel, 0, global);
}

int CSignalSourceMixMatrixTree::DropInputOnWall(int channel, int mode, const QPoint& global)
{
    const int type = Context().ProcessorType();
    ISourceWall* wall = Context().Wall();
    if (!wall || (!IsSplicingProcessorType(type) && type != 5))
        return 0;
    if (mode >= 0 && mode <= 254)
        SetModeIfListed(channel, mode);
    const tagSourceRecord* record = FindSource(std::max(ListIndex(), 0), channel);
    if (!record)
        return 0;
    tagDropRequest request;
    request.nChannel = record->nSlotId;
    request.nSourceType = record->nCardType;
    Context().FillSourceName(channel, mode >= 1 && mode <= 255 ? mode : 0, &request.strSourceName,
                             &request.strModeName);
    request.bShowModeName = 0;
    request.nMode = mode;
    wall->DropSourceOnWall(request, wall->ViewPointFromGlobal(global));
    wall->InvalidateView();
    return 1;
}

void CSignalSourceMixMatrixTree::OnLButtonDblClk(const QPoint&)
{
    const int type = Context().ProcessorType();
    ISourceWall* wall = Context().Wall();
    QTreeWidgetItem* item = currentItem();
    if (!wall || !item || (!IsSplicingProcessorType(type) && type != 0))
        return;
    // The operator's right is asked where the change lands: at the window selected on the wall.
    const int panel = wall->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const auto& windows = wall->Panels().windows[panel];
    const auto selected =
        std::find_if(windows.begin(), windows.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    if (selected == windows.end())
        return;
    const CRect& rc = selected->rcWindow;
    if (!wall->CanOperateAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2))
        return;
    const quint32 data = GetItemData(item);
    tagDropRequest request;
    int channel = 0;
    if (const QTreeWidgetItem* parent = item->parent()) {
        if ((data >> 8) != GetItemData(parent))
            return;
        channel = static_cast<int>(GetItemData(parent));
        request.strSourceName = parent->text(0);
        request.bShowModeName = static_cast<int>(data);
        request.nMode = static_cast<int>(data & 0xFF);
        // A quarter becomes the input's current mode; a mode of its own does not.
        if (request.nMode >= 1 && request.nMode <= 4)
            SetModeIfListed(channel, request.nMode);
    } else {
        channel = static_cast<int>(data);
        request.strSourceName = item->text(0);
        if (item->childCount())
            SetModeIfListed(channel, 0);
    }
    // Processor type 0 looks the input up in the list of the panel shown.
    const tagSourceRecord* record = FindSource(type == 0 ? panel : std::max(ListIndex(), 0), channel);
    if (!record)
        return;
    request.nChannel = record->nSlotId;
    request.nSourceType = record->nCardType;
    wall->ChangeWindowSource(request);
}

void CSignalSourceMixMatrixTree::mousePressEvent(QMouseEvent* event)
{
    treedrag::NotePress(*this, event, m_pressed, m_ptPress);
    CTreeOptionsCtrl::mousePressEvent(event);
}

void CSignalSourceMixMatrixTree::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        return;
    if (QTreeWidgetItem* item = treedrag::DragStart(*this, event, m_pressed, m_ptPress); item && OnBeginDrag(item))
        return;
    CTreeOptionsCtrl::mouseMoveEvent(event);
}

void CSignalSourceMixMatrixTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && m_bDragging) {
        OnLButtonUp(event->globalPosition().toPoint());
        return;
    }
    CTreeOptionsCtrl::mouseReleaseEvent(event);
}

void CSignalSourceMixMatrixTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}
