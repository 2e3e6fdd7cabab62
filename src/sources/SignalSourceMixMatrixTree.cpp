#include "controls/TreeDragGesture.h"
#include "sources/SignalSourceMixMatrixTree.h"

#include "app/ConfigFileRecords.h"
#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "sources/MonitorTree.h"
#include "sources/SourceInputCommands.h"
#include "sources/SourceTreeContext.h"
#include "sources/SourceWall.h"
#include "ui/ImageStrip.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>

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

// The source types whose EDID the source tree's menu offers to update.
constexpr int kMixListEdidTypes[] = {1, 2, 4, 5, 6, 15, 17};
constexpr int kMixListVideoParameterProcessor = 5;
constexpr QSize kMixListPictureSize{32, 16};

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
    if (GetImageList().IsEmpty())
        SetImageList(CImageStrip(DrawMonitorTreeBitmap(), kMixListPictureSize));
    show();
    FillTree(0);
    return 1;
}

void CSignalSourceMixMatrixTree::FillTree(int list)
{
    ISourceTreeContext& context = Context();
    if (context.ProcessorType() != 0)
        list = 0;
    const std::vector<tagSourceRecord>* sources = list >= 0 && list <= 3 ? context.SourceList(list) : nullptr;
    if (!sources) {
        clear();
        return;
    }
    // The names are the current controller's: the input list is always that controller's.
    const int controller = context.ControllerIndex();
    const int language = context.LanguageIndex();
    tagSourceTreeContent content;
    content.sources = *sources;
    content.pModes = context.CutModes(0);
    content.nProcessorType = context.ProcessorType();
    content.nameOf = [&context, controller, language](int channel, QString* name) {
        return context.SourceName(controller, language, channel, name);
    };
    FillInputs(content);
}

void CSignalSourceMixMatrixTree::FillFromCardCount()
{
    ClearState();
    clear();
    const QString file = theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini");
    int count = platform::GetPrivateProfileInt(QStringLiteral("MEDIACARDS"), QStringLiteral("COUNT"),
                                               kDefaultCardInputs, file);
    // A damaged count must not keep the interface busy making items no channel can name.
    if (count > kMaxCardInputs) {
        WriteLog(GetLogDir(), 0, "[MEDIACARDS] COUNT %d is above %d inputs; %d are listed", count, kMaxCardInputs,
                 kMaxCardInputs);
        count = kMaxCardInputs;
    }
    const QString label = Context().ResourceString(kCardInputString);
    for (int n = 1; n <= count; ++n)
        AddGroupItem(QStringLiteral("%1 %2").arg(label).arg(n), static_cast<quint32>(n), 0);
}

void CSignalSourceMixMatrixTree::RelabelInputs(int language)
{
    ISourceTreeContext& context = Context();
    const int controller = context.ControllerIndex();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* input = topLevelItem(i);
        QString name;
        if (context.SourceName(controller, language, static_cast<int>(GetItemData(input)), &name))
            input->setText(0, name);
    }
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

void CSignalSourceMixMatrixTree::AddModeItemsLimited(QTreeWidgetItem* input, const tagSourceRecord& record,
                                                     int startMode, const tagSourceTreeContent& content)
{
    if (content.nProcessorType == 2 || content.nProcessorType == 3)
        AddModeItems(input, record, startMode, content, kLimitedModes);
}

void CSignalSourceMixMatrixTree::AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                                              const tagSourceTreeContent& content, int limit)
{
    if (!content.pModes)
        return;
    const auto entry = content.pModes->find(record.nSlotId);
    if (entry == content.pModes->end())
        return;
    int added = 0;
    for (const tagSignalMode& mode : entry->second.vecModes) {
        if (limit >= 0 && added >= limit)
            return;
        if (mode.id < startMode)
            continue;
        ++added;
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
    return OnBeginDrag(item, QCursor::pos());
}

bool CSignalSourceMixMatrixTree::OnBeginDrag(QTreeWidgetItem* item, const QPoint& global)
{
    const int type = Context().ProcessorType();
    if (!item || (type != 0 && type != 2 && type != 4 && type != 5))
        return false;
    setCurrentItem(item);
    m_bDragging = m_capture.Begin(viewport(),
                                  {[this](const QPoint& at) { OnDragMove(at); },
                                   [this](const QPoint& at) { OnLButtonUp(at); }, [this] { EndDrag(); }},
                                  QCursor(Qt::DragMoveCursor));
    if (m_bDragging)
        m_dragPicture.Begin(*this, item, global);
    return m_bDragging;
}

void CSignalSourceMixMatrixTree::OnDragMove(const QPoint& global)
{
    m_dragPicture.Move(*this, global,
                       [this](const QModelIndex& dragged) { ShowAsDropTarget(*this, m_dropTarget, dragged); });
}

void CSignalSourceMixMatrixTree::EndDrag()
{
    m_bDragging = false;
    m_capture.End();
    if (m_dragPicture.End())
        ShowAsDropTarget(*this, m_dropTarget, QModelIndex());
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
}

void CSignalSourceMixMatrixTree::OnLButtonUp(const QPoint& global)
{
    const bool bDragged = m_bDragging;
    EndDrag();
    if (bDragged && currentItem() && Context().Wall())
        NotifyDropOutcome(DropAt(global));
}

DropOutcome CSignalSourceMixMatrixTree::DropAt(const QPoint& global)
{
    QTreeWidgetItem* item = currentItem();
    ISourceWall* wall = Context().Wall();
    // A release over the wall view or over this tree, which the dialog may hold over the view,
    // puts the input there; one over the rest of the program or another program's window does not.
    if (!rect().contains(mapFromGlobal(global)) && !wall->IsOnViewport(global))
        return DropOutcome::OffTheWall;
    const int type = Context().ProcessorType();
    // The mixed matrix's release only finds the screen under the point, and changes nothing.
    if (type == kMixMatrixProcessorType) {
        int screen = 0;
        HitTestWallScreen(global, wall->CurrentPanel(), &screen, nullptr);
        return DropOutcome::NotByDrop;
    }
    if (!IsSplicingProcessorType(type))
        return DropOutcome::NotByDrop;
    const quint32 data = GetItemData(item);
    if (const QTreeWidgetItem* parent = item->parent()) {
        if ((data >> 8) != GetItemData(parent))
            return DropOutcome::NoInput;
        return DropInputOnWall(static_cast<int>(GetItemData(parent)), static_cast<int>(data & 0xFF), global)
                   ? DropOutcome::Dropped
                   : DropOutcome::NoInput;
    }
    const int channel = static_cast<int>(data);
    if (item->childCount() != 0 && !FindSource(std::max(ListIndex(), 0), channel))
        return DropOutcome::NoInput;
    return DropInputOnWall(channel, 0, global) ? DropOutcome::Dropped : DropOutcome::NoInput;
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

int CSignalSourceMixMatrixTree::HitTestWallScreen(const QPoint& global, int panel, int* screen, int* second)
{
    const ISourceWall* wall = Context().Wall();
    return wall ? HitTestSourceWallScreen(*wall, global, panel, screen, second) : 0;
}

// ---- Commands ----------------------------------------------------------------------------------

bool CSignalSourceMixMatrixTree::SelectedInput(int* channel, int* mode, const tagSourceRecord** record)
{
    const QTreeWidgetItem* item = currentItem();
    if (!item)
        return false;
    const QTreeWidgetItem* parent = item->parent();
    *channel = static_cast<int>(GetItemData(parent ? parent : item));
    *mode = parent ? static_cast<int>(GetItemData(item) & 0xFF) : 0;
    *record = FindSource(std::max(ListIndex(), 0), *channel);
    return *record != nullptr;
}

void CSignalSourceMixMatrixTree::OnCommand(int id)
{
    int channel = 0;
    int mode = 0;
    const tagSourceRecord* record = nullptr;
    if (id == ID_RENAME || !SelectedInput(&channel, &mode, &record))
        return;
    ISourceTreeContext& context = Context();
    const int processor = context.ProcessorType();
    const tagSourceInputTarget input{channel, record->nCardType, -1,
                                     processor == kMixMatrixProcessorType ? 1 : mode};
    switch (id) {
    case ID_INPUT_PROPERTIES:
    case ID_VGA_TO_YPBPR: RunVgaInputCommand(this, context, id == ID_VGA_TO_YPBPR, input); return;
    case ID_CHARACTER_OVERLAY: RunCharacterOverlayCommand(this, context, input); return;
    case ID_EDID_UPDATE:
        if (std::find(std::begin(kMixListEdidTypes), std::end(kMixListEdidTypes), input.nSourceType) ==
            std::end(kMixListEdidTypes)) {
            ShowPrompt(context.ResourceString(kNotDviString));
            return;
        }
        RunEdidUpdateCommand(this, context, input, true);
        return;
    case ID_VIDEO_PARAMETERS:
        if (processor == kMixListVideoParameterProcessor)
            RunVideoParameterCommand(this, context, input);
        return;
    default: return;
    }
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
    const QPoint global = event->globalPosition().toPoint();
    if (m_bDragging) {
        OnDragMove(global);
        return;
    }
    if (QTreeWidgetItem* item = treedrag::DragStart(*this, event, m_pressed, m_ptPress);
        item && OnBeginDrag(item, global))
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
