// The monitor tree: its pictures, its filling from the group store and the matrix manager, and
// finding and selecting its nodes.
#include "sources/MonitorTree.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "controls/TreeOptionsCtrl.h"
#include "controls/TreeRowKeys.h"
#include "matrix/MatrixManager.h"
#include "sources/SourceGroupStore.h"
#include "sources/SourceTreeImages.h"
#include "ui/BarFonts.h"
#include "ui/WholeItemTips.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr QSize kCell{32, 16};

// The mixed-matrix list's input pictures in bitmap 316, each drawn as bitmap 320 draws that
// kind of input: index, bitmap 320's base of the kind, with picture.
struct MixListPicture {
    int index;
    int base320;
    bool bPicture;
};

// Cells 0 to 9 and 10 to 19 go through the same ten bases, first with and then without the
// picture: cells 3 and 13 both use base 8. The remaining kinds sit at scattered cells, and 41 has
// no counterpart without a picture.
constexpr MixListPicture kMixListPictures[] = {
    {0, 0, true},    {1, 12, true},   {2, 16, true},   {3, 8, true},    {4, 48, true},   {5, 24, true},
    {6, 28, true},   {7, 4, true},    {8, 32, true},   {9, 36, true},   {10, 0, false},  {11, 12, false},
    {12, 16, false}, {13, 8, false},  {14, 48, false}, {15, 24, false}, {16, 28, false}, {17, 4, false},
    {18, 32, false}, {19, 36, false}, {37, 40, true},  {38, 40, false}, {39, 44, true},  {40, 44, false},
    {41, 60, true},  {59, 56, true},  {60, 56, false},
};

QString KindName(const tagMatrixKindInfo& kind)
{
    return FixedText(kind.szName);
}

QString ChannelName(const tagMatrixKindInfo& kind, int input, int nLanguage)
{
    // Looks the name up without inserting. An input with no entry gives an empty string, so its
    // node is still made but shows no text.
    const auto it = kind.mapChannelNames.find(input);
    return it == kind.mapChannelNames.end() ? QString() : it->second.Text(nLanguage);
}

void DrawFolder(QPainter& p, const QColor& colour)
{
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    // Coordinates are relative to one cell; the caller moves the painter to the cell first.
    QPainterPath path;
    path.moveTo(9, 3);
    path.lineTo(15, 3);
    path.lineTo(17, 5);
    path.lineTo(24, 5);
    path.lineTo(24, 13);
    path.lineTo(9, 13);
    path.closeSubpath();
    p.drawPath(path);
}

// A small monitor: the matrix node's and an input's picture.
void DrawMonitor(QPainter& p, const QColor& screen)
{
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(200, 200, 200));
    // The half coordinates put one-pixel lines on pixel centres, which keeps them sharp under
    // antialiasing.
    p.drawRect(QRectF(8.5, 2.5, 16, 10));
    p.fillRect(QRectF(10, 4, 13, 7), screen);
    p.drawLine(QPointF(16.5, 12.5), QPointF(16.5, 14.5));
    p.drawLine(QPointF(12.5, 14.5), QPointF(20.5, 14.5));
}

}  // namespace

QImage DrawMonitorTreeBitmap()
{
    QImage strip(kMonitorTreeBitmapImages * kCell.width(), kCell.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the cells that nothing is drawn into have to be
    // cleared here to be blank.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws in a cell's own coordinates: index 28 moves the origin to x = 28 * 32 = 896. The save
    // and restore keep one cell's offset, pen and brush from reaching the next.
    auto at = [&](int index, auto draw) {
        p.save();
        p.translate(index * kCell.width(), 0);
        draw();
        p.restore();
    };
    at(CMonitorTree::kImageGroup, [&] { DrawFolder(p, QColor(240, 200, 90)); });
    at(CMonitorTree::kImageMatrix, [&] { DrawMonitor(p, QColor(40, 90, 160)); });
    at(CMonitorTree::kImageInput, [&] { DrawMonitor(p, QColor(70, 170, 90)); });
    at(CMonitorTree::kImageRoot, [&] { DrawFolder(p, QColor(120, 150, 210)); });
    for (const MixListPicture& picture : kMixListPictures)
        at(picture.index, [&] { DrawSourceInputPicture(p, picture.base320, picture.bPicture); });
    // The option tree's radio looks, centred in their cells.
    const int side = kCell.height();
    // The option strip has square cells of 16 and uses the same indexes as this one. Look 93 is
    // read at x = 93 * 16 = 1488 and drawn 8 pixels into its cell, at 93 * 32 + 8 = 2984.
    const QImage options = CTreeOptionsCtrl::DrawOptionImages(side);
    for (int index = CTreeOptionsCtrl::kImageRadioFirstLook; index <= CTreeOptionsCtrl::kImageRadioSecondLook + 1;
         ++index)
        at(index, [&] { p.drawImage(QPointF((kCell.width() - side) / 2.0, 0), options, QRectF(index * side, 0, side, side)); });
    return strip;
}

CMonitorTree::CMonitorTree(QWidget* parent) : QTreeWidget(parent)
{
    ShowWholeItemTips(this);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(kCell);
    // The operator's opening and closing of nodes is kept; the tree's own (a refill) is not.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

CMonitorTree::~CMonitorTree() = default;

void CMonitorTree::SetDefaultContext(std::unique_ptr<IMonitorTreeContext> context)
{
    // Only a tree with no context, or one still on the old default, moves to the new default; a
    // context given through SetContext stays in force. The comparison has to come before the
    // assignment below, which destroys the old default and empties the parameter.
    if (!m_context || m_context == m_frameContext.get())
        m_context = context.get();
    m_frameContext = std::move(context);
}

void CMonitorTree::SetContext(IMonitorTreeContext* context)
{
    m_context = context ? context : m_frameContext.get();
}

int CMonitorTree::CreateTree(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, id);
    // The strip must exist before the fill, since InsertNode cuts each icon out of it and gives
    // none while it is null. It is drawn once and kept for later refills.
    if (m_bitmap.isNull())
        m_bitmap = DrawMonitorTreeBitmap();
    // Has to be set before Reload, which returns at once while it is false.
    m_bCreated = true;
    Reload(m_context->LanguageIndex());
    return 1;
}

void CMonitorTree::Reload(int nLanguage)
{
    if (!m_bCreated)
        return;
    setFont(GetBarsRegularFont());
    FillTree(nLanguage);
}

void CMonitorTree::ReloadCurrentLanguage()
{
    Reload(m_context->LanguageIndex());
}

void CMonitorTree::RefreshKeepSelection(int nLanguage)
{
    const QTreeWidgetItem* selected = SelectedItem();
    // Keeps the node's data and not its pointer, because the refill deletes every item.
    m_nRememberedData = selected ? ItemData(selected) : 0;
    FillTree(nLanguage);
    // Runs after FillTree has restored the view, so this selection has the last word. If the node
    // is gone, nothing new is selected.
    SelectItemByData(RootItem(), m_nRememberedData);
}

void CMonitorTree::FillTree(int nLanguage)
{
    // A connect refills the tree under the operator's hands: the view keeps its place and its
    // selection.
    const CTreeRowsPlace place(*this);
    // Expanding and collapsing in code emits the same signals as the operator's clicks. The flag
    // stays up from the clear to the end of Restore to tell the two apart.
    m_bFilling = true;
    clear();
    const QString stored = m_context->GroupStore().GetIndependGroupName();
    // A stored name is used from two characters up; an empty or one-character name gives way to
    // the resource string.
    const QString rootName = stored.size() > 1 ? stored : LoadResourceString(kRootNameString);
    QTreeWidgetItem* root = InsertNode(nullptr, rootName, kRootData, 1, kImageRoot);
    const int count = m_context->MatrixManager().GetMatrixCount();
    for (int index = 0; index < count; ++index)
        FillMatrix(root, index, nLanguage);
    FillIndependGroups(root, nLanguage);
    // Comes after the fill because every InsertChild collapses its parent, and before Restore so
    // that the kept view is applied last.
    SetExpanded(root, true);
    place.Restore(*this);
    m_bFilling = false;
}

void CMonitorTree::FillMatrix(QTreeWidgetItem* root, int index, int nLanguage)
{
    tagMatrixInfo info;
    tagMatrixKindInfo kind;
    // An index the manager cannot deliver gets no node; the other matrices are still filled.
    if (!m_context->MatrixManager().GetMatrixAt(index, &info, &kind))
        return;
    CSourceGroupStore& store = m_context->GroupStore();
    const int m = kind.nMatrixId;
    const int n = info.nInputCount;
    QTreeWidgetItem* matrixNode = InsertNode(root, KindName(kind), MakeMatrixTreeId(m, 0, 0), 0, kImageMatrix);
    // One flag per input, indexed by the input number itself, so slot 0 is unused. The max keeps a
    // negative input count from becoming a huge size: -1 gives one slot, and both loops below then
    // insert no input.
    std::vector<bool> grouped(static_cast<size_t>(std::max(n, 0)) + 1, false);
    // The map is ordered by key, so the group nodes appear by ascending group id whatever order
    // the store fills them in.
    std::map<int, tagSourceGroup> groups;
    store.GetMatrixGroups(groups, m);
    for (const auto& [g, group] : groups) {
        QTreeWidgetItem* groupNode = InsertNode(matrixNode, group.Name, MakeMatrixTreeId(m, g, 0), 0, kImageMatrix);
        for (int c : group.Channels) {
            // A group may list inputs the matrix does not have (its input count was lowered).
            if (c < 1 || c > n)
                continue;
            // Only keeps the input out of the ungrouped list below. An input listed in groups 1
            // and 3 gets a node under each, told apart by the group id in its data.
            grouped[static_cast<size_t>(c)] = true;
            InsertChild(groupNode, ChannelName(kind, c, nLanguage), MakeMatrixTreeId(m, g, c));
        }
        // Must follow the inputs, because each InsertChild collapses the group node again. Only a
        // status of exactly 1 opens it.
        SetExpanded(groupNode, group.Status == 1);
    }
    // The inputs no group claimed follow the group nodes in ascending order. With 4 inputs and a
    // group holding 2 and 3, this adds 1 and 4.
    for (int i = 1; i <= n; ++i) {
        if (!grouped[static_cast<size_t>(i)])
            InsertChild(matrixNode, ChannelName(kind, i, nLanguage), MakeMatrixTreeId(m, 0, i));
    }
    // Here any status other than 0 opens the node, unlike the groups, which need 1.
    SetExpanded(matrixNode, store.GetMatrixNodeStatus(m) != 0);
}

void CMonitorTree::FillIndependGroups(QTreeWidgetItem* root, int nLanguage)
{
    CSourceGroupStore& store = m_context->GroupStore();
    CMatrixManager& manager = m_context->MatrixManager();
    for (int index = 0; index < store.GetIndependGroupCount(); ++index) {
        tagIndependGroup group;
        if (!store.GetIndependGroupAt(index, &group))
            continue;
        // Group nodes carry matrix 0 in their data; the members below carry their own matrix,
        // since one group may mix several.
        QTreeWidgetItem* node =
            InsertNode(root, group.Name, MakeGroupTreeId(0, group.Id, 0), group.Status != 0, kImageGroup);
        for (const auto& [m, i] : group.Members) {
            // Members of a matrix the manager does not know stay in the file, unseen.
            tagMatrixKindInfo kind;
            if (!manager.GetKindInfo(m, &kind))
                continue;
            InsertChild(node, ChannelName(kind, i, nLanguage), MakeGroupTreeId(m, group.Id, i));
        }
        // Sets the final state. Whatever InsertNode set above is lost as soon as the first member
        // is inserted.
        SetExpanded(node, group.Status == 1);
    }
}

void CMonitorTree::SetExpanded(QTreeWidgetItem* item, bool bExpand)
{
    // Puts the earlier value back instead of clearing the flag, because this also runs inside
    // FillTree, where the flag has to stay up until the whole refill is done.
    const bool filling = m_bFilling;
    m_bFilling = true;
    item->setExpanded(bExpand);
    m_bFilling = filling;
}

QTreeWidgetItem* CMonitorTree::InsertNode(QTreeWidgetItem* parent, const QString& text, uint32_t data, int bExpand,
                                          int image)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    // Cuts one cell out of the strip: image 50 starts at x = 1600. A picture number outside 0 to
    // 96 leaves the node without an icon, not without its text or data.
    if (!m_bitmap.isNull() && image >= 0 && image < kMonitorTreeBitmapImages)
        item->setIcon(0, QIcon(QPixmap::fromImage(m_bitmap.copy(image * kCell.width(), 0, kCell.width(), kCell.height()))));
    SetExpanded(item, bExpand != 0);
    return item;
}

QTreeWidgetItem* CMonitorTree::InsertChild(QTreeWidgetItem* parent, const QString& text, uint32_t data, int image)
{
    QTreeWidgetItem* item = InsertNode(parent, text, data, 0, image);
    // A caller that wants the parent open has to expand it after its last child.
    if (parent)
        SetExpanded(parent, false);
    return item;
}

QTreeWidgetItem* CMonitorTree::FindRootItemByText(const QString& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // The comparison is exact and case-sensitive, and nodes below the top level are not looked
        // at.
        if (topLevelItem(i)->text(0) == text)
            return topLevelItem(i);
    }
    return nullptr;
}

int CMonitorTree::DeleteRootItemByText(const QString& text)
{
    // An empty text is turned away before the search, as it would otherwise match a top-level node
    // that has no name.
    QTreeWidgetItem* item = text.isEmpty() ? nullptr : FindRootItemByText(text);
    if (!item)
        return 0;
    // Deleting the item detaches it from the tree and deletes its children with it.
    delete item;
    return 1;
}

QTreeWidgetItem* CMonitorTree::AddRootItem(const QString& text, uint32_t data, int bExpand, int image)
{
    // The existing node comes back unchanged: the data, expansion and picture passed in are then
    // ignored.
    if (QTreeWidgetItem* existing = FindRootItemByText(text))
        return existing;
    return InsertNode(nullptr, text, data, bExpand, image);
}

QTreeWidgetItem* CMonitorTree::AddMatrixRootItem(const QString& text, uint32_t data, int bExpand)
{
    return AddRootItem(text, data, bExpand, kImageMatrix);
}

QTreeWidgetItem* CMonitorTree::AddListRootItem(const QString& text, uint32_t data, int bExpand)
{
    return AddRootItem(text, data, bExpand, kImageRoot);
}

uint32_t CMonitorTree::ItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

QTreeWidgetItem* CMonitorTree::SelectedItem() const
{
    QTreeWidgetItem* item = currentItem();
    // In Qt the current item can be unselected, for instance after a Ctrl+click on it. That counts
    // as no selection here.
    return item && item->isSelected() ? item : nullptr;
}

QTreeWidgetItem* CMonitorTree::FindUnder(QTreeWidgetItem* item, uint32_t data) const
{
    // First pass: compares this level only, from the given item onwards; earlier siblings are not
    // visited. A match here wins over one nested under an earlier sibling.
    for (QTreeWidgetItem* it = item; it;) {
        if (ItemData(it) == data)
            return it;
        QTreeWidgetItem* parent = it->parent();
        // The index after the last sibling makes child or topLevelItem return null, which ends the
        // loop.
        const int next = (parent ? parent->indexOfChild(it) : indexOfTopLevelItem(it)) + 1;
        it = parent ? parent->child(next) : topLevelItem(next);
    }
    // Second pass: searches each sibling's whole subtree before going on to the next. With
    // siblings A and B, a match two levels under A is found before one directly under B.
    for (QTreeWidgetItem* it = item; it;) {
        if (it->childCount()) {
            if (QTreeWidgetItem* found = FindUnder(it->child(0), data))
                return found;
        }
        QTreeWidgetItem* parent = it->parent();
        const int next = (parent ? parent->indexOfChild(it) : indexOfTopLevelItem(it)) + 1;
        it = parent ? parent->child(next) : topLevelItem(next);
    }
    return nullptr;
}

int CMonitorTree::SelectItemByData(QTreeWidgetItem* start, uint32_t data)
{
    // A null start, as RootItem gives for an empty tree, counts as not found and leaves the
    // selection alone.
    QTreeWidgetItem* found = start ? FindUnder(start, data) : nullptr;
    if (!found)
        return 0;
    setCurrentItem(found);
    found->setSelected(true);
    return 1;
}

// The outputs are written only when the result is 1. Inputs in a matrix group, in no group and in
// an independent group are all read through the same two bytes, so both kinds of tree id must keep
// matrix and input there.
int CMonitorTree::GetSelectedMatrixInput(int* matrix, int* input) const
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return 0;
    const uint32_t data = ItemData(item);
    // Nodes (the root, matrices and groups) name no input: a window drawn for one would switch
    // input 0 onto a matrix output.
    if (IsMatrixTreeLevel2(data) || MatrixTreeIdByte0(data) == 0)
        return 0;
    *matrix = static_cast<int>(MatrixTreeIdByte2(data));
    *input = static_cast<int>(MatrixTreeIdByte0(data));
    return 1;
}
