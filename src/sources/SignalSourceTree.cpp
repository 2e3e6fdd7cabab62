#include "sources/SignalSourceTree.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "sources/SourceTreeImages.h"
#include "ui/BarFonts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>
#include <set>
#include <unordered_set>

uint32_t g_nLastSourceId = 0;

namespace {

constexpr int kQuadCardType = 9;
constexpr int kMixType8Image = 3;
constexpr int kNeverPlacedImage = 60;
constexpr int kLanguages = 6;
// A root caption shorter than this is a placeholder, not the controller's name.
constexpr int kMinNameLength = 2;


uint32_t MixSourceId(int mixId, int type, int channel)
{
    return static_cast<uint32_t>(mixId & 0x3FF) | static_cast<uint32_t>(type & 0x3F) << 10 |
           static_cast<uint32_t>(channel & 0xFF) << 16;
}

}  // namespace

CSignalSourceTree::CSignalSourceTree()
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    // The node the operator picks is kept, so a refill after a connect shows it picked again.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_bFilling)
            return;
        if (const QTreeWidgetItem* item = SelectedItem())
            g_nLastSourceId = ItemData(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

CSignalSourceTree::~CSignalSourceTree() = default;

void CSignalSourceTree::SetDefaultContext(std::unique_ptr<ISourceTreeContext> context)
{
    if (!m_context || m_context == m_ownContext.get())
        m_context = context.get();
    m_ownContext = std::move(context);
}

void CSignalSourceTree::SetContext(ISourceTreeContext* context)
{
    m_context = context ? context : m_ownContext.get();
}

int CSignalSourceTree::CreateTree(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, id);
    if (GetImageList().IsEmpty())
        SetImageList(CImageStrip(DrawSourceTreeBitmap(), kSourceTreeImageSize));
    setRootIsDecorated(true);
    m_bCreated = true;
    // The bar's tree shows inputs before any connect; a tree that only picks waits for its owner.
    if (IsDragSource()) {
        SeedDefaultInputs();
        Refill();
    }
    m_fontTimer.start(kFontTimerMs, this);
    return 1;
}

void CSignalSourceTree::SeedDefaultInputs()
{
    std::vector<tagSourceRecord>* list = m_context->SourceList(0);
    if (!list)
        return;
    const bool bMix = m_context->ProcessorType() == kMixMatrixProcessorType;
    for (int channel = 1; channel <= kDefaultInputs; ++channel) {
        tagSourceRecord record;
        record.nSlotId = channel;
        record.nValid = 1;
        record.bySubChannelMask = 0;
        if (channel <= 10)
            record.nCardType = 4;
        else if (bMix && channel > 18)
            record.nCardType = kNeverPlacedCardType;
        else
            record.nCardType = 2;
        list->push_back(record);
    }
}

void CSignalSourceTree::FillStartInputs()
{
    if (std::vector<tagSourceRecord>* list = m_context->SourceList(0))
        list->clear();
    SeedDefaultInputs();
    Refill();
}

void CSignalSourceTree::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_fontTimer.timerId()) {
        CTreeOptionsCtrl::timerEvent(event);
        return;
    }
    m_fontTimer.stop();
    RefreshFont();
}

void CSignalSourceTree::RefreshFont()
{
    m_font = GetBarsRegularFont();
    setFont(m_font);
    viewport()->update();
}

void CSignalSourceTree::Refill()
{
    if (m_context->ProcessorType() == kMixMatrixProcessorType)
        FillTreeMixMatrix();
    else
        FillTreeInputs();
}

QString CSignalSourceTree::ControllerName(int nLanguage) const
{
    const QString name = m_context->ControllerName(m_context->ControllerIndex(), nLanguage);
    return name.size() >= kMinNameLength ? name : QString();
}

QString CSignalSourceTree::RootCaption(int nLanguage) const
{
    const QString name = ControllerName(nLanguage);
    return name.isEmpty() ? m_context->ResourceString(kRootCaptionString) : name;
}

void CSignalSourceTree::BeginFill()
{
    // The watcher's read and a connect refill the tree under the operator's hands: the view
    // keeps its place and its selection.
    m_fillPlace.emplace(*this);
    m_bFilling = true;
    ClearState();
    clear();
}

void CSignalSourceTree::EndFill()
{
    // The selection follows the operator's pick (g_nLastSourceId), picked again by each fill.
    if (m_fillPlace)
        m_fillPlace->RestoreTopRow(*this);
    m_fillPlace.reset();
    m_bFilling = false;
}

QTreeWidgetItem* CSignalSourceTree::AddNode(QTreeWidgetItem* parent, const QString& text, uint32_t data, int image)
{
    // Nodes are built apart from the tree and put in at once: one insertion instead of one per node.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    item->setText(0, text);
    SetItemData(item, data);
    SetItemImage(item, image);
    return item;
}

int CSignalSourceTree::BaseImage(const tagSourceRecord& record, bool bMix) const
{
    switch (record.nCardType) {
    case 1: return 16;
    case 2: return 12;
    case 3: return 24;
    case 4: return m_context->SignalTypeImage(record.nSlotId, 4);
    case 5:
    case 6: return 28;
    case 7:
    case 10: return 0;
    case 8: return bMix ? kMixType8Image : 8;
    case 9: return 4;
    case 11: return 36;
    case 12: return 48;
    case 13: return bMix ? -1 : kNeverPlacedImage;
    case 14: return 40;
    case 15: return 44;
    case 16: return bMix ? 56 : 48;
    case 17: return bMix ? m_context->SignalTypeImage(record.nSlotId, 17) : 52;
    default: return -1;
    }
}

int CSignalSourceTree::FillTreeInputs()
{
    if (!m_bCreated)
        return 0;
    BeginFill();
    const int language = m_context->LanguageIndex();
    QTreeWidgetItem* root = AddNode(nullptr, RootCaption(language), kRootBase + 1, kImageRootAndGroups);
    const std::map<int, tagSourceGroup> groups = m_context->Groups();
    // In upper-platform mode the inputs are the current processor's of the platform.
    const std::vector<tagSourceRecord>* list = m_context->SourceList(m_context->SourceListIndex());
    const std::vector<tagSourceRecord> sources = list ? *list : std::vector<tagSourceRecord>{};

    std::vector<bool> grouped(sources.size(), false);
    std::vector<std::pair<QTreeWidgetItem*, bool>> groupNodes;
    for (const auto& [id, group] : groups) {
        QTreeWidgetItem* node = AddNode(root, group.Name, kGroupBase + static_cast<uint32_t>(id), kImageRootAndGroups);
        const std::unordered_set<int> members(group.Channels.begin(), group.Channels.end());
        for (size_t i = 0; i < sources.size(); ++i) {
            if (!members.count(sources[i].nSlotId))
                continue;
            grouped[i] = true;
            AddInputWithModes(node, sources[i], id);
        }
        groupNodes.emplace_back(node, group.Status == 1);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!grouped[i])
            AddInputWithModes(root, sources[i], 0);
    }

    addTopLevelItem(root);
    root->setExpanded(true);
    for (const auto& [node, bExpanded] : groupNodes)
        node->setExpanded(bExpanded);
    if (root->childCount())
        setCurrentItem(root->child(0));
    SelectItemByData(g_nLastSourceId);
    EndFill();
    return 1;
}

void CSignalSourceTree::AddInputWithModes(QTreeWidgetItem* parent, const tagSourceRecord& record, int group)
{
    QString name;
    if (!m_context->SourceName(m_context->ControllerIndex(), m_context->LanguageIndex(), record.nSlotId, &name))
        return;
    const int base = BaseImage(record, false);
    if (base < 0)
        return;
    const int channel = record.nSlotId & 0xFF;
    const int image = base + PictureOffset(record.nValid != 0, m_context->IsAudioBound(record.nSlotId));
    QTreeWidgetItem* input = AddNode(parent, name, static_cast<uint32_t>(channel) << 8, image);
    if (record.nCardType != kNeverPlacedCardType)
        AddModeItems(input, record, group, record.nCardType == kQuadCardType ? 1 : 5);
}

void CSignalSourceTree::AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int group, int firstMode)
{
    // Only splicing processors cut their inputs into modes.
    if (!IsSplicingProcessorType(m_context->ProcessorType()))
        return;
    const tagSourceRegions* regions = RegionsOf(0, record.nSlotId);
    if (!regions)
        return;
    const int channel = record.nSlotId & 0xFF;
    for (const tagSignalMode& mode : regions->vecModes) {
        if (mode.id < firstMode || mode.id > 0xFF)
            continue;
        bool bFirstLook = false;
        if (mode.id > 4) {
            // Modes beyond the quarters only open windows, which a tree that only picks never does.
            if (!IsDragSource())
                continue;
            bFirstLook = record.nValid != 0;
        } else {
            bFirstLook = ((record.bySubChannelMask >> (mode.id - 1)) & 1) == 0;
        }
        const uint32_t data = static_cast<uint32_t>(group & 0xFF) << 16 | static_cast<uint32_t>(channel) << 8 |
                              static_cast<uint32_t>(mode.id);
        AddNode(input, FixedText(mode.name), data, bFirstLook ? kImageRadioFirstLook : kImageRadioSecondLook);
    }
}

int CSignalSourceTree::FillTreeMixMatrix()
{
    BeginFill();
    if (m_context->ProcessorType() != kMixMatrixProcessorType) {
        EndFill();
        return 0;
    }
    const int controller = m_context->ControllerIndex();
    const int language = m_context->LanguageIndex();
    // Here a name of one letter leaves the root without caption.
    const QString name = m_context->ControllerName(controller, language);
    QTreeWidgetItem* root = AddNode(nullptr, name.size() > 1 ? name : QString(),
                                    kRootBase + static_cast<uint32_t>(controller & 0xFFFFFF), kImageRootAndGroups);
    const std::map<int, tagSourceGroup> groups = m_context->Groups();
    const std::vector<tagSourceRecord>* list = m_context->SourceList(0);
    const std::vector<tagSourceRecord> sources = list ? *list : std::vector<tagSourceRecord>{};
    const std::vector<tagMixOutput> mixes = m_context->MixRecords();
    const auto addMix = [&](QTreeWidgetItem* parent, const tagMixOutput& mix) {
        const auto record = std::find_if(sources.begin(), sources.end(),
                                         [&](const tagSourceRecord& r) { return r.nSlotId == mix.nPhysical; });
        if (record != sources.end())
            AddMixInput(parent, mix, *record);
    };

    std::set<int> grouped;
    std::vector<std::pair<QTreeWidgetItem*, bool>> groupNodes;
    for (const auto& [id, group] : groups) {
        QTreeWidgetItem* node = AddNode(root, group.Name, kGroupBase + static_cast<uint32_t>(id), kImageRootAndGroups);
        for (const tagMixOutput& mix : mixes) {
            if (std::find(group.Channels.begin(), group.Channels.end(), mix.nLogical) == group.Channels.end())
                continue;
            grouped.insert(mix.nLogical);
            addMix(node, mix);
        }
        groupNodes.emplace_back(node, group.Status == 1);
    }
    for (const tagMixOutput& mix : mixes) {
        if (!grouped.count(mix.nLogical))
            addMix(root, mix);
    }

    // Sources that are never placed take running numbers after the highest mix id, named or not.
    int highest = 0;
    for (const tagMixOutput& mix : mixes)
        highest = std::max(highest, mix.nLogical);
    int running = std::max(1, highest) + 1;
    for (const tagSourceRecord& record : sources) {
        if (record.nCardType != kNeverPlacedCardType)
            continue;
        QString text;
        if (m_context->MixSourceText(controller, running, language, &text))
            AddNode(root, text, MixSourceId(running, kNeverPlacedCardType, record.nSlotId),
                    kNeverPlacedImage + PictureOffset(true, m_context->IsAudioBound(running)));
        ++running;
    }

    addTopLevelItem(root);
    root->setExpanded(true);
    for (const auto& [node, bExpanded] : groupNodes)
        node->setExpanded(bExpanded);
    if (root->childCount())
        setCurrentItem(root->child(0));
    // The watcher's read refills the tree under the operator's hands: the pick stays picked.
    SelectItemByData(g_nLastSourceId);
    EndFill();
    return 1;
}

void CSignalSourceTree::AddMixInput(QTreeWidgetItem* parent, const tagMixOutput& mix, const tagSourceRecord& record)
{
    const int mixId = mix.nLogical;
    QString name;
    if (!m_context->MixSourceText(m_context->ControllerIndex(), mixId, m_context->LanguageIndex(), &name))
        return;
    const int type = record.nCardType;
    const bool bAudio = m_context->IsAudioBound(mixId);
    const uint32_t data = MixSourceId(mixId, type, record.nSlotId);
    if (type == 8) {
        if (record.nValid)
            AddNode(parent, name, static_cast<uint32_t>(mixId) << 8, kMixType8Image);
        return;
    }
    if (type == kQuadCardType) {
        // A quarter has a picture unless its bit of the mask says otherwise; the whole input
        // only lacks one when every quarter does and the input reports none.
        const int mask = record.bySubChannelMask;
        if (mask > 15)
            return;
        const int quarter = mix.nValue & 0xFF;
        bool bPicture = true;
        if (quarter == 0)
            bPicture = mask == 15 ? record.nValid != 0 : true;
        else if (quarter <= 4)
            bPicture = ((mask >> (quarter - 1)) & 1) == 0;
        AddNode(parent, name, data, BaseImage(record, true) + PictureOffset(bPicture, bAudio));
        return;
    }
    const int base = BaseImage(record, true);
    if (base < 0)
        return;
    AddNode(parent, name, data, base + PictureOffset(record.nValid != 0, bAudio));
}

int CSignalSourceTree::RelabelForLanguage(int nLanguage)
{
    if (nLanguage < 0 || nLanguage >= kLanguages)
        return 0;
    QTreeWidgetItem* root = RootItem();
    if (!root || m_context->ProcessorType() == kMixMatrixProcessorType)
        return 1;
    root->setText(0, RootCaption(nLanguage));
    const int controller = m_context->ControllerIndex();
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* child = root->child(i);
        const uint32_t data = ItemData(child);
        if (IsGroupData(data))
            continue;
        QString name;
        if (m_context->SourceName(controller, nLanguage, static_cast<int>(data >> 8), &name))
            child->setText(0, name);
    }
    return 1;
}

uint32_t CSignalSourceTree::ItemData(const QTreeWidgetItem* item)
{
    return GetItemData(item);
}

QTreeWidgetItem* CSignalSourceTree::SelectedItem() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

bool CSignalSourceTree::DecodeSelectable(uint32_t data, int* channel, int* mode)
{
    if (IsRootData(data) || IsGroupData(data))
        return false;
    if (channel)
        *channel = static_cast<int>((data >> 8) & 0xFF);
    if (mode)
        *mode = static_cast<int>(data & 0xFF);
    return true;
}

int CSignalSourceTree::GetSelectedChannelAndMode(int* channel, int* mode) const
{
    const QTreeWidgetItem* item = SelectedItem();
    return item && DecodeSelectable(ItemData(item), channel, mode) ? 1 : 0;
}

int CSignalSourceTree::GetSelectedOrFirstChannelAndMode(int* channel, int* mode) const
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        const QTreeWidgetItem* root = RootItem();
        item = root && root->childCount() ? root->child(0) : nullptr;
    }
    return item && DecodeSelectable(ItemData(item), channel, mode) ? 1 : 0;
}

int CSignalSourceTree::GetSelectedSourceIndex(int* out) const
{
    const QTreeWidgetItem* root = RootItem();
    if (!root)
        return 0;
    const QTreeWidgetItem* item = SelectedItem();
    const uint32_t value = item ? (ItemData(item) >> 16) & 0xFF : (ItemData(root) >> 8) & 0xFF;
    if (out)
        *out = static_cast<int>(value);
    return 1;
}

void CSignalSourceTree::HighlightTreeItemById(int channel)
{
    QTreeWidgetItem* root = RootItem();
    if (!root)
        return;
    QTreeWidgetItem* target = nullptr;
    if (channel == -1) {
        QTreeWidgetItem* selected = SelectedItem();
        QTreeWidgetItem* parent = selected ? selected->parent() : nullptr;
        if (parent) {
            const int at = parent->indexOfChild(selected);
            target = at + 1 < parent->childCount() ? parent->child(at + 1) : nullptr;
        }
    } else {
        for (int i = 0; i < root->childCount() && !target; ++i) {
            if (static_cast<int>(ItemData(root->child(i)) >> 8) == channel)
                target = root->child(i);
        }
    }
    if (!target)
        return;
    setCurrentItem(target);
    MarkDropTarget(target);
}

void CSignalSourceTree::MarkDropTarget(QTreeWidgetItem* item)
{
    ShowAsDropTarget(*this, m_dropTarget, item ? indexFromItem(item) : QModelIndex());
}

QTreeWidgetItem* CSignalSourceTree::DropTargetItem() const
{
    return m_dropTarget.isValid() ? itemFromIndex(m_dropTarget) : nullptr;
}

bool CSignalSourceTree::SelectItemByData(uint32_t data)
{
    QTreeWidgetItem* root = RootItem();
    if (!root)
        return false;
    if (ItemData(root) == data) {
        setCurrentItem(root);
        return true;
    }
    bool bFound = false;
    SearchLevel(root, data, true, &bFound);
    return bFound;
}

bool CSignalSourceTree::SearchLevel(QTreeWidgetItem* parent, uint32_t data, bool bUnderRoot, bool* pFound)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (ItemData(child) == data) {
            setCurrentItem(child);
            *pFound = true;
            if (bUnderRoot)
                return true;
            // Deeper down the match is shown at the top, and the search goes on after its parent.
            scrollToItem(child, QAbstractItemView::PositionAtTop);
            return false;
        }
        if (child->childCount() && SearchLevel(child, data, false, pFound))
            return true;
    }
    return false;
}

const tagSourceRegions* CSignalSourceTree::RegionsOf(int index, int channel) const
{
    const std::map<int, tagSourceRegions>* modes = m_context->CutModes(index);
    if (!modes)
        return nullptr;
    const auto entry = modes->find(channel);
    return entry == modes->end() ? nullptr : &entry->second;
}

void CSignalSourceTree::SetCurrentModeOfInput(int index, int channel, int mode)
{
    const tagSourceRegions* regions = RegionsOf(index, channel);
    if (regions && !regions->vecModes.empty())
        m_context->SetCurrentMode(index, channel, mode);
}

void CSignalSourceTree::OnLButtonDown(QMouseEvent* event)
{
    // A drag, if one follows, takes the node pressed here.
    m_ptPress = event->position().toPoint();
    QTreeWidgetItem* pressed = itemAt(m_ptPress);
    m_pressed = pressed ? QPersistentModelIndex(indexFromItem(pressed)) : QPersistentModelIndex();
    CTreeOptionsCtrl::OnLButtonDown(event);
    if (!IsSplicingProcessorType(m_context->ProcessorType()))
        return;
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    if (!item)
        return;
    setCurrentItem(item);
    const uint32_t data = ItemData(item);
    g_nLastSourceId = data;
    const int channel = static_cast<int>((data >> 8) & 0xFF);
    const int mode = static_cast<int>(data & 0xFF);
    if (!channel || IsRootData(data) || IsGroupData(data))
        return;
    // A cut mode becomes its input's current one; a press on the input itself means the whole
    // picture.
    int current = 0;
    const tagSourceRegions* regions = RegionsOf(kClickListIndex, channel);
    if (mode && regions && regions->FindMode(mode))
        current = mode;
    SetCurrentModeOfInput(kClickListIndex, channel, current);
}

void CSignalSourceTree::OnItemExpanded(QTreeWidgetItem* item, bool bExpanded)
{
    if (m_bFilling || !item)
        return;
    const uint32_t data = ItemData(item);
    if (IsGroupData(data)) {
        m_context->SetGroupStatus(static_cast<int>(data & 0xFFFF), bExpanded ? 1 : 0);
        return;
    }
    const int index = m_context->SourceListIndex();
    if (index < 0)
        return;
    int mode = 0;
    QTreeWidgetItem* chosen = nullptr;
    int at = 0;
    if (bExpanded && GetCheckedRadio(item, &at, &chosen) && chosen)
        mode = static_cast<int>(ItemData(chosen) & 0xFF);
    SetCurrentModeOfInput(index, static_cast<int>((data >> 8) & 0xFF), mode);
}
