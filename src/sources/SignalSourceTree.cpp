#include "sources/SignalSourceTree.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "frame/FrameConfigFiles.h"
#include "frame/MainFrame.h"

#include <QHeaderView>

uint32_t g_nLastSourceId = 0;

namespace {

constexpr int kQuadCardType = 9;
constexpr int kMixMatrixType = 5;

// Source types the tree lists; the processor reports others that no operator can place.
bool IsListedType(int type)
{
    return type >= 1 && type <= 17;
}

// A root caption shorter than this is a placeholder, not the controller's name.
constexpr int kMinNameLength = 2;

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
}

CSignalSourceTree::~CSignalSourceTree() = default;

int CSignalSourceTree::CreateTree(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, id);
    m_bCreated = true;
    Refill();
    return 1;
}

void CSignalSourceTree::Refill()
{
    if (g_nProcessorType == kMixMatrixType)
        FillTreeMixMatrix();
    else
        FillTreeInputs(0);
}

CMainFrame* CSignalSourceTree::Frame() const
{
    return m_pFrame ? m_pFrame : GetMainFrame();
}

QString CSignalSourceTree::ControllerName(int nLanguage) const
{
    const CMainFrame* frame = Frame();
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    if (!frame || controller < 1 || controller > 10 || nLanguage < 0 || nLanguage >= 6)
        return {};
    const QString name = FixedText(frame->m_ProcessorNames[controller - 1].szNames[nLanguage]);
    return name.size() >= kMinNameLength ? name : QString();
}

QString CSignalSourceTree::RootCaption(int nLanguage) const
{
    const QString name = ControllerName(nLanguage);
    return name.isEmpty() ? LoadResourceString(kRootCaptionString) : name;
}

int CSignalSourceTree::FillTreeInputs(int)
{
    CMainFrame* frame = Frame();
    if (!m_bCreated || !frame)
        return 0;
    const int language = GetLanguageIndex();
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    tagSourceTreeContent content;
    content.strRootCaption = RootCaption(language);
    content.sources = frame->m_vecSources[0];
    content.pModes = &frame->m_mapInputCards[0];
    content.nProcessorType = g_nProcessorType;
    content.nameOf = [controller, language](int channel, QString* name) {
        return CSignalSourceStore::GetInstance().GetSourceName(controller, language, channel, name) != 0;
    };
    FillInputs(content);
    return 1;
}

void CSignalSourceTree::FillInputs(const tagSourceTreeContent& content)
{
    m_bFilling = true;
    ClearState();
    clear();
    QTreeWidgetItem* root = AddNode(nullptr, content.strRootCaption, kRootBase + 1);
    addTopLevelItem(root);
    // No source groups are kept yet: every input hangs directly under the root.
    for (const tagSourceRecord& record : content.sources)
        AddInput(root, record, 0, content);
    root->setExpanded(true);
    if (root->childCount())
        setCurrentItem(root->child(0));
    SelectItemByData(g_nLastSourceId);
    m_bFilling = false;
}

void CSignalSourceTree::AddInput(QTreeWidgetItem* parent, const tagSourceRecord& record, int group,
                                 const tagSourceTreeContent& content)
{
    QString name;
    if (!content.nameOf || !content.nameOf(record.nSlotId, &name) || !IsListedType(record.nCardType))
        return;
    const int channel = record.nSlotId & 0xFF;
    QTreeWidgetItem* input = AddNode(parent, name, static_cast<uint32_t>(channel) << 8);
    if (record.nCardType == kNeverPlacedCardType || !content.pModes)
        return;
    // Only splicing processors cut their inputs into modes.
    if (content.nProcessorType != 2 && content.nProcessorType != 4)
        return;
    const auto entry = content.pModes->find(record.nSlotId);
    if (entry == content.pModes->end())
        return;
    // Modes 1..4 are the quarters, which only a quad card's inputs have.
    const int firstMode = record.nCardType == kQuadCardType ? 1 : 5;
    for (const tagSignalMode& mode : entry->second.vecModes) {
        if (mode.id < firstMode || mode.id > 0xFF)
            continue;
        const uint32_t data = static_cast<uint32_t>(group & 0xFF) << 16 | static_cast<uint32_t>(channel) << 8
                              | static_cast<uint32_t>(mode.id);
        AddNode(input, FixedText(mode.name), data);
    }
}

QTreeWidgetItem* CSignalSourceTree::AddNode(QTreeWidgetItem* parent, const QString& text, uint32_t data)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    item->setText(0, text);
    SetItemData(item, data);
    return item;
}

int CSignalSourceTree::FillTreeMixMatrix()
{
    m_bFilling = true;
    ClearState();
    clear();
    m_bFilling = false;
    if (g_nProcessorType != kMixMatrixType)
        return 0;
    // The mixed-matrix inputs are not kept by the program yet: the tree is the root alone, with
    // the controller's name or no caption.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    QTreeWidgetItem* root = AddNode(nullptr, ControllerName(GetLanguageIndex()), kRootBase + static_cast<uint32_t>(controller & 0xFF));
    addTopLevelItem(root);
    root->setExpanded(true);
    return 1;
}

int CSignalSourceTree::ApplyLanguage(int nLanguage)
{
    QTreeWidgetItem* root = RootItem();
    if (!root || g_nProcessorType == kMixMatrixType)
        return 1;
    root->setText(0, RootCaption(nLanguage));
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* child = root->child(i);
        const uint32_t data = ItemData(child);
        if (IsGroupData(data))
            continue;
        QString name;
        if (CSignalSourceStore::GetInstance().GetSourceName(controller, nLanguage, (data >> 8) & 0xFF, &name))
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

bool CSignalSourceTree::SelectItemByData(uint32_t data)
{
    QTreeWidgetItem* root = RootItem();
    if (!root)
        return false;
    if (ItemData(root) == data) {
        setCurrentItem(root);
        return true;
    }
    // An input listed in two places is found at the last.
    QTreeWidgetItem* found = nullptr;
    std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (ItemData(child) == data)
                found = child;
            visit(child);
        }
    };
    visit(root);
    if (!found)
        return false;
    for (QTreeWidgetItem* up = found->parent(); up; up = up->parent())
        up->setExpanded(true);
    setCurrentItem(found);
    scrollToItem(found);
    return true;
}
