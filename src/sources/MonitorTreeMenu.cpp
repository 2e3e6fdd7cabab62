// The monitor tree's context menu and its commands: groups added, deleted and renamed, inputs
// renamed and moved between groups, the nodes' open states kept, and the matrix scene call.
#include "sources/MonitorTree.h"

#include "app/Helpers.h"
#include "app/ModifyControlName.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "controls/TreeRowKeys.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSceneCall.h"
#include "matrix/ModifyMatrixChannelProp.h"
#include "app/DialogResult.h"
#include "sources/SourceGroupStore.h"
#include "ui/PopupMenu.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kAdministrator = 0;

// What a node's 32-bit key stands for. The menu, rename, delete and move code all branch on this
// kind and take the numbers they need from the key's bytes.
enum class NodeKind { Root, IndependGroup, IndependMember, Matrix, MatrixGroup, MatrixInput, Other };

// The order of the tests matters. The root key comes first, so it stays Root even if it also
// passes the group test, and 0xA0000000 is turned to Other before the matrix tests can claim it.
// Other means no context menu.
NodeKind KindOf(uint32_t data)
{
    if (data == CMonitorTree::kRootData)
        return NodeKind::Root;
    if (IsGroupTreeId(data))
        return IsGroupTreeIdLevel1(data) ? NodeKind::IndependGroup : NodeKind::IndependMember;
    if (data == 0xA0000000u)
        return NodeKind::Other;
    if (IsMatrixTreeLevel1(data))
        return NodeKind::Matrix;
    if (IsMatrixTreeLevel2(data))
        return NodeKind::MatrixGroup;
    // An input byte of 0 names no input, the same rule the drop and the double-click go by, so
    // such a key falls through to Other.
    if (IsMatrixTreeId(data) && MatrixTreeIdByte0(data) != 0)
        return NodeKind::MatrixInput;
    return NodeKind::Other;
}

int Byte2(uint32_t data)
{
    return static_cast<int>(MatrixTreeIdByte2(data));
}
int Byte1(uint32_t data)
{
    return static_cast<int>(MatrixTreeIdByte1(data));
}
int Byte0(uint32_t data)
{
    return static_cast<int>(MatrixTreeIdByte0(data));
}

QAction* AddEntry(QMenu& menu, const QString& text, int command)
{
    QAction* action = menu.addAction(text);
    action->setData(command);
    return action;
}

}  // namespace

// Index 1 gives traditional, anything above 1 English, and everything else, a negative index
// included, simplified. The literals are read as UTF-8.
QString CMonitorTree::Text(const char* simplified, const char* traditional, const char* english) const
{
    const int language = m_context->LanguageIndex();
    return QString::fromUtf8(language > 1 ? english : language == 1 ? traditional : simplified);
}

// The order of this list is a contract with OnMoveToGroup, which gets back only a position in it.
// A matrix input is offered its matrix's groups first and then the independent groups, each in
// ascending id. With two matrix groups and three independent ones, positions 0 and 1 are matrix
// groups and position 2 is the first independent group.
std::vector<QString> CMonitorTree::MoveTargets(uint32_t data) const
{
    std::vector<QString> targets;
    CSourceGroupStore& store = m_context->GroupStore();
    const NodeKind kind = KindOf(data);
    if (kind == NodeKind::MatrixInput) {
        std::map<int, tagSourceGroup> groups;
        store.GetMatrixGroups(groups, Byte2(data));
        for (const auto& [g, group] : groups)
            targets.push_back(group.Name);
    }
    if (kind == NodeKind::MatrixInput || kind == NodeKind::IndependMember) {
        std::map<int, tagIndependGroup> groups;
        store.GetIndependGroups(groups);
        for (const auto& [id, group] : groups) {
            // A member is not offered the group it is already in. OnMoveToGroup has to leave out
            // the same group when it counts, or the positions would shift by one.
            if (kind == NodeKind::MatrixInput || id != Byte1(data))
                targets.push_back(group.Name);
        }
    }
    return targets;
}

// Chooses the entries by the kind of node alone and gives null where there is nothing to offer,
// which OnRButtonDown takes as no menu. The operator's type is not looked at here; the caller does
// that first.
std::unique_ptr<QMenu> CMonitorTree::BuildContextMenu(uint32_t data) const
{
    bool add = false, remove = false, rename = false, move = false;
    switch (KindOf(data)) {
    case NodeKind::Root: add = rename = true; break;
    case NodeKind::IndependGroup: remove = rename = true; break;
    case NodeKind::IndependMember: rename = move = true; break;
    case NodeKind::Matrix: add = true; break;
    case NodeKind::MatrixGroup: remove = rename = true; break;
    case NodeKind::MatrixInput: rename = move = true; break;
    case NodeKind::Other: return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    if (add)
        AddEntry(*menu, Text("增加分组", "增加分組", "Add Group"), ID_ADD_GROUP);
    if (remove)
        AddEntry(*menu, Text("删除分组", "刪除分組", "Delete Group"), ID_DELETE_GROUP);
    if (rename)
        AddEntry(*menu, Text("更改名称", "更改名稱", "Rename"), ID_RENAME);
    if (move) {
        QMenu* popup = menu->addMenu(Text("移动到分组", "移動到分組", "Move To Group"));
        AddEntry(*popup, Text("未分组", "未分組", "Ungrouped"), ID_UNGROUP);
        int command = ID_MOVE_FIRST;
        // The commands run to ID_MOVE_LAST; further groups are not offered.
        for (const QString& target : MoveTargets(data)) {
            if (command > ID_MOVE_LAST)
                break;
            // The command number carries the position: the third target gets ID_MOVE_FIRST + 2,
            // and OnMoveToGroup subtracts ID_MOVE_FIRST to get 2 again.
            AddEntry(*popup, target, command++);
        }
    }
    return menu;
}

// mousePressEvent returns straight after this call and does not pass the right press to the base
// view, so the press itself does not move the selection.
void CMonitorTree::OnRButtonDown(const QPoint& point)
{
    if (m_context->LoginUserType() != kAdministrator)
        return;
    // The node under the cursor must exist, but the menu is the selected node's.
    if (!itemAt(point))
        return;
    const QTreeWidgetItem* selected = SelectedItem();
    if (!selected)
        return;
    // The key is copied before the menu opens, because the item pointer may no longer be valid
    // once the menu closes. Only the key is used from there on.
    const uint32_t data = ItemData(selected);
    const std::unique_ptr<QMenu> menu = BuildContextMenu(data);
    if (!menu)
        return;
    const int command = TrackPopupMenu(*menu, viewport()->mapToGlobal(point));
    // A refill while the menu was open (a connect's) made the nodes anew: the command is for the
    // node of that key, and for none when the tree no longer has it.
    QTreeWidgetItem* again = command ? FindTreeRowByKey(*this, data) : nullptr;
    if (!again)
        return;
    // The command handlers take no node and work on SelectedItem, so the node found again has to
    // be selected before OnCommand runs.
    setCurrentItem(again);
    again->setSelected(true);
    OnCommand(command);
}

// The move commands are taken as one range, so ID_UNGROUP through ID_MOVE_LAST must stay free of
// other commands.
void CMonitorTree::OnCommand(int id)
{
    if (id == ID_ADD_GROUP)
        OnAddGroup();
    else if (id == ID_DELETE_GROUP)
        OnDeleteGroup();
    else if (id == ID_RENAME)
        OnRename();
    else if (id >= ID_UNGROUP && id <= ID_MOVE_LAST)
        OnMoveToGroup(id);
    else if (id == ID_MATRIX_SCENE_CALL)
        OnMatrixSceneCall();
}

// Runs the name dialog with take as its storing step: an empty answer means the name was stored,
// any other text says why not. True comes back only after OK, when the storing is already done, so
// callers just have to refresh what is shown.
bool CMonitorTree::EditName(int id, const QString& name, std::function<QString(const QString&)> take)
{
    CModifyControlName dialog(this);
    dialog.SetIdAndName(id, name);
    dialog.m_fnTake = std::move(take);
    return dialog.DoModal() == IDOK;
}

void CMonitorTree::OnAddGroup()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    // The key decides which kind of group is added: a group key adds an independent group, a
    // matrix key adds a group to the matrix in byte 2. Either limit is checked before the dialog
    // opens, so at the limit no name is asked for.
    const uint32_t data = ItemData(item);
    CSourceGroupStore& store = m_context->GroupStore();
    // The group is added as OK is chosen; a name the store refuses is told with the dialog open.
    std::function<QString(const QString&)> take;
    if (IsGroupTreeId(data)) {
        if (store.GetIndependGroupCount() >= kMaxIndependGroups)
            return;
        // The id -1 asks for a new group, while OnRename passes an existing id to the same call.
        // The file is saved only when the store took the name.
        take = [&store](const QString& typed) {
            XmlStoreValueFault fault = XmlStoreValueFault::None;
            if (store.AddIndependGroup(-1, typed, &fault))
                store.SaveIndependent();
            return StoreValueRefusalText(fault);
        };
    } else if (IsMatrixTreeId(data)) {
        const int m = Byte2(data);
        std::map<int, tagSourceGroup> groups;
        store.GetMatrixGroups(groups, m);
        if (static_cast<int>(groups.size()) >= kMaxMatrixGroups)
            return;
        // m is captured by value because the lambda outlives this block and runs later, inside
        // EditName.
        take = [&store, m](const QString& typed) {
            XmlStoreValueFault fault = XmlStoreValueFault::None;
            if (store.AddMatrixGroup(m, -1, typed, &fault))
                store.SaveMatrix(m);
            return StoreValueRefusalText(fault);
        };
    } else {
        return;
    }
    if (!EditName(0, Text("新组", "新組", "New Group"), std::move(take)))
        return;
    RefreshKeepSelection(m_context->LanguageIndex());
}

// The key and kind are read before the confirmation, and the item is not touched after it. A
// refill while the prompt is open therefore cannot change which group is deleted.
void CMonitorTree::OnDeleteGroup()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const uint32_t data = ItemData(item);
    const NodeKind kind = KindOf(data);
    // The independent group with id 0 is never deleted here. Matrix groups have no such exception.
    if (!(kind == NodeKind::IndependGroup && Byte1(data) != 0) && kind != NodeKind::MatrixGroup)
        return;
    if (!ShowPrompt(Text("删除 :", "刪除 :", "Delete :") + item->text(0), PromptKind::Confirm))
        return;
    CSourceGroupStore& store = m_context->GroupStore();
    if (kind == NodeKind::IndependGroup) {
        store.DeleteIndependGroup(Byte1(data));
        store.SaveIndependent();
    } else {
        store.DeleteMatrixGroup(Byte2(data), Byte1(data));
        store.SaveMatrix(Byte2(data));
    }
    RefreshKeepSelection(m_context->LanguageIndex());
}

void CMonitorTree::OnRename()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const uint32_t data = ItemData(item);
    CSourceGroupStore& store = m_context->GroupStore();
    // Starts as the node's text and is what each dialog opens with; the channel dialog later
    // writes its final name back into it.
    QString name = item->text(0);
    // A refill while a dialog is open makes the nodes anew: a name goes to the node of that key.
    const auto showName = [this, data](const QString& text) {
        if (QTreeWidgetItem* again = FindTreeRowByKey(*this, data))
            again->setText(0, text);
    };
    switch (KindOf(data)) {
    // Each name is stored as OK is chosen; a name the store refuses is told with the dialog open.
    case NodeKind::Root:
        if (!EditName(0, name, [&store](const QString& typed) {
                return StoreValueRefusalText(store.SetIndependGroupName(typed));
            }))
            return;
        // The name is read back from the store, so the node shows what was kept and not what was
        // typed.
        showName(store.GetIndependGroupName());
        return;
    case NodeKind::IndependGroup: {
        const int id = Byte1(data);
        // Adding under an id that is already in use gives that group the new name.
        if (!EditName(id, name, [&store, id](const QString& typed) {
                XmlStoreValueFault fault = XmlStoreValueFault::None;
                if (store.AddIndependGroup(id, typed, &fault))
                    store.SaveIndependent();
                return StoreValueRefusalText(fault);
            }))
            return;
        RefreshKeepSelection(m_context->LanguageIndex());
        return;
    }
    case NodeKind::MatrixGroup: {
        // Only the node's text changes: the tree keeps its open nodes and selection.
        const int m = Byte2(data);
        const int g = Byte1(data);
        if (!EditName(g, name, [&store, m, g](const QString& typed) {
                XmlStoreValueFault fault = XmlStoreValueFault::None;
                if (store.AddMatrixGroup(m, g, typed, &fault))
                    store.SaveMatrix(m);
                return StoreValueRefusalText(fault);
            }))
            return;
        std::map<int, tagSourceGroup> groups;
        store.GetMatrixGroups(groups, m);
        showName(groups[g].Name);
        return;
    }
    case NodeKind::IndependMember:
    // An independent member's key holds a matrix and an input just as a matrix input's does, so
    // both kinds rename the same channel of the matrix manager and share this branch.
    case NodeKind::MatrixInput: {
        const int m = Byte2(data);
        const int i = Byte0(data);
        CMatrixManager& manager = m_context->MatrixManager();
        CModifyMatrixChannelProp dialog(this);
        dialog.SetChannel(i, manager.LogicalToPhysical(m, i), name);
        // OK stores the name; one the route file would not keep leaves the dialog open with why.
        dialog.SetTake([&manager, m, i](int physical, const QString& typed) {
            XmlStoreValueFault fault = XmlStoreValueFault::None;
            manager.SetChannelInfo(m, i, physical, typed, &fault);
            return StoreValueRefusalText(fault);
        });
        if (dialog.DoModal() != IDOK)
            return;
        int physical = 0;
        dialog.GetChannel(&physical, name);
        showName(name);
        // showName changes one node only. The same input can also stand in its matrix and in
        // independent groups, and the refill brings the new name to those nodes.
        RefreshKeepSelection(m_context->LanguageIndex());
        m_context->MatrixInputRenamed();
        return;
    }
    default:
        return;
    }
}

// Turns the menu command back into a position in MoveTargets' list and moves the selected input
// there. The position has no meaning for ID_UNGROUP, so each branch tests for that command first.
void CMonitorTree::OnMoveToGroup(int id)
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const uint32_t data = ItemData(item);
    const int k = id - ID_MOVE_FIRST;
    const int m = Byte2(data);
    const int i = Byte0(data);
    CSourceGroupStore& store = m_context->GroupStore();
    switch (KindOf(data)) {
    case NodeKind::IndependMember: {
        const int group = Byte1(data);
        if (id == ID_UNGROUP) {
            store.RemoveIndependMember(group, m, i);
            store.SaveIndependent();
            // Deleting the item takes it out of the tree, so no refill is needed. The item must
            // not be used after this, hence the return.
            delete item;
            return;
        }
        // The position is counted without the member's own group, as in the menu. With groups 1, 2
        // and 3 and a member in group 2, the menu lists 1 and 3, so position 1 means group 3.
        const int target = store.GetIndependGroupIdAtExcept(group, k);
        // The target is checked before anything is removed, so a position that matches no group
        // leaves the member where it is. It is added only if the removal worked.
        if (target > 0 && store.RemoveIndependMember(group, m, i))
            store.AddIndependMember(target, m, i);
        store.SaveIndependent();
        break;
    }
    case NodeKind::MatrixInput:
        if (id == ID_UNGROUP) {
            // Out of the matrix's groups only: independent groups keep the input.
            store.RemoveMatrixInput(m, i);
            store.SaveMatrix(m);
        } else if (const int g = store.GetMatrixGroupAt(m, k); g >= 1) {
            store.MoveMatrixInput(m, g, i);
            store.SaveMatrix(m);
        } else {
            // Into an independent group the input also stays in its matrix group.
            const int target = store.GetMoveTargetGroup(m, k);
            if (target < 1 || !store.AddIndependMember(target, m, i))
                return;
        }
        break;
    default:
        return;
    }
    RefreshKeepSelection(m_context->LanguageIndex());
}

void CMonitorTree::OnItemExpanded(QTreeWidgetItem* item, bool bExpanded)
{
    // While the tree is being filled, nodes open and close by program. Those changes must not
    // overwrite the states kept in the store.
    if (m_bFilling || !item)
        return;
    const uint32_t data = ItemData(item);
    const int status = bExpanded ? 1 : 0;
    CSourceGroupStore& store = m_context->GroupStore();
    if (IsGroupTreeId(data))
        store.SetIndependGroupStatus(Byte1(data), status);
    else if (IsMatrixTreeLevel1(data) || IsMatrixTreeLevel2(data))
        store.SetMatrixGroupStatus(Byte2(data), Byte1(data), status);
}

void CMonitorTree::OnMatrixSceneCall()
{
    // The mode has to reach the dialog before exec, which returns only when the dialog is closed.
    m_nSceneDialogMode = 1;
    CMatrixSceneCall dialog(m_context->MatrixManager(), this);
    dialog.SetMode(m_nSceneDialogMode);
    dialog.exec();
}
