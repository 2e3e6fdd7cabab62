// The source tree's context menu: which commands a node is offered, by the processor type and
// the node's kind, and what each command does to the groups, the names, the input's card and
// the wall.
#include "sources/SignalSourceTree.h"

#include "app/ChangeSignalName.h"
#include "app/DialogResult.h"
#include "app/FixedText.h"
#include "app/MixMatrixStore.h"
#include "app/ModifyControlName.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioMatrixSwitchDlgEx.h"
#include "platform/Paths.h"
#include "platform/Programs.h"
#include "scenes/SignalModeFile.h"
#include "sources/HDMIImageConfig.h"
#include "sources/IPNetworkCardProp.h"
#include "sources/OpenWinMode.h"
#include "sources/SourceInputCommands.h"
#include "sources/SourceWall.h"
#include "ui/PopupMenu.h"

#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kUserType = 1;  // Users may not change the sources
constexpr int kVgaType = 1;
constexpr int kAudioCardType = 13;
constexpr int kNameChars = 60;
constexpr int kQuadCardType = 9;
// Cut modes above the four quarters; a four-picture card lists its quarters as modes too.
constexpr int kFirstOwnMode = 5;
constexpr unsigned kNotNetworkCardString = 1030;
constexpr unsigned kNotVgaString = 1031;

// One row of the menu table. The id becomes the action's data and comes back as the command for
// OnCommand; the texts are UTF-8 and Text() picks one.
struct tagMenuRow {
    int id;  // 0: a separator
    const char* simplified;
    const char* traditional;  // the same in Traditional characters
    const char* english;
};

// The menu in its order; what a node is not offered is left out, separators always stay.
constexpr tagMenuRow kSourceMenu[] = {
    {CSignalSourceTree::kMovePopup, "移动到分组", "移動到分組", "Move To Group"},
    {CSignalSourceTree::ID_ADD_GROUP, "增加分组", "增加分組", "Add Group"},
    {CSignalSourceTree::ID_DELETE_GROUP, "删除分组", "刪除分組", "Delete Group"},
    {CSignalSourceTree::ID_RENAME_GROUP, "更改名称", "更改名稱", "Rename"},
    {0, nullptr, nullptr, nullptr},
    {CSignalSourceTree::ID_BATCH_SWITCH, "视频批量切换", "視頻批量切換", "Batch Video Switch"},
    {CSignalSourceTree::ID_INPUT_PROPERTIES, "信号源输入属性", "信號源輸入屬性", "Input Properties"},
    {CSignalSourceTree::ID_CHARACTER_OVERLAY, "字符叠加", "字符疊加", "Character Overlay"},
    {CSignalSourceTree::ID_EDID_UPDATE, "EDID更新", "EDID更新", "EDID Update"},
    {CSignalSourceTree::ID_VGA_TO_YPBPR, "VGA转换YPBPR", "VGA轉換YPBPR", "VGA To YPbPr"},
    {CSignalSourceTree::ID_VIDEO_PARAMETERS, "调整视频参数", "調整視頻參數", "Adjust Video Parameters"},
    {CSignalSourceTree::ID_IP_CARD_PROPERTIES, "解码卡属性", "解碼卡屬性", "Decoder Card Properties"},
    {CSignalSourceTree::ID_AUDIO_CARD_PROPERTIES, "音频输入卡属性", "音頻輸入卡屬性", "Audio Input Card Properties"},
    {CSignalSourceTree::ID_SELECT_MATRIX_INPUT, "选择矩阵输入", "選擇矩陣輸入", "Select Matrix Input"},
    {CSignalSourceTree::ID_ONE_TO_ONE, "一对一切换", "一對一切換", "One To One Switch"},
    {CSignalSourceTree::ID_ONE_TO_ALL, "一切换至所有", "一切換至所有", "One To All Switch"},
    {CSignalSourceTree::ID_FULL_SCREEN_TOP, "全屏置顶", "全屏置頂", "Full Screen On Top"},
    {0, nullptr, nullptr, nullptr},
    {CSignalSourceTree::ID_CHANGE_TYPE, "更改类型", "更改類型", "Change Type"},
    {CSignalSourceTree::ID_RENAME, "更改名称", "更改名稱", "Rename"},
    {CSignalSourceTree::ID_ADD_MODE, "增加模式", "增加模式", "Add Mode"},
    {CSignalSourceTree::ID_EDIT_MODE, "编辑模式", "編輯模式", "Edit Mode"},
    {CSignalSourceTree::ID_DELETE_MODE, "删除模式", "刪除模式", "Delete Mode"},
};


bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Nodes of the splicing processors' tree: an input carries only its channel byte, a cut mode
// its channel and mode bytes (and its group's byte above them).
bool IsInputData(uint32_t data)
{
    // Requires everything above the channel byte to be zero: 0x0300 is input 3, while 0x0302 is a
    // mode and 0x020300 fails because of its group byte.
    return (data >> 8) >= 1 && (data & 0xFF) == 0 && (data >> 16) == 0;
}
bool IsModeData(uint32_t data)
{
    // Ignores the group byte, so 0x0305 and 0x020305 are both mode 5 of channel 3.
    return ((data >> 8) & 0xFF) != 0 && (data & 0xFF) != 0;
}

// Mixed-matrix nodes: the processor input, the source type and the mix id.
int MixInput(uint32_t data)
{
    // The three fields share one word: input in bits 16 to 23, type in bits 10 to 15, mix id in
    // bits 0 to 9. 0x53425 is input 5, type 13, mix id 37.
    return static_cast<int>((data >> 16) & 0xFF);
}
int MixType(uint32_t data)
{
    return static_cast<int>((data >> 10) & 0x3F);
}
int MixId(uint32_t data)
{
    return static_cast<int>(data & 0x3FF);
}

}  // namespace

QString CSignalSourceTree::Text(const char* simplified, const char* traditional, const char* english) const
{
    const int language = m_context->LanguageIndex();
    // Index 1 is Traditional, anything above it English, and 0 or less Simplified.
    return QString::fromUtf8(language > 1 ? english : language == 1 ? traditional : simplified);
}

// Picks the set of command ids for a node's key. The order of the tests matters: root and group
// keys are sorted out before the key is read as a mixed-matrix or channel key, since the same bits
// mean different things in each.
std::set<int> CSignalSourceTree::MenuEntriesFor(uint32_t data) const
{
    std::set<int> all;
    for (const tagMenuRow& row : kSourceMenu) {
        // This id is held back here and no branch below adds it, so no node is offered that row.
        if (row.id && row.id != ID_FULL_SCREEN_TOP)
            all.insert(row.id);
    }
    const int processor = m_context->ProcessorType();
    std::set<int> keep;
    // For a processor of neither family the key is not interpreted at all and the whole set is
    // offered.
    if (processor != kMixMatrixProcessorType && !IsSplicingProcessorType(processor)) {
        keep = all;
    } else if (IsRootData(data)) {
        // Root and groups use different rename ids under the same label: OnRename handles the root
        // and ignores groups, which go to OnRenameGroup.
        keep = {ID_ADD_GROUP, ID_RENAME};
    } else if (IsGroupData(data)) {
        keep = {ID_DELETE_GROUP, ID_RENAME_GROUP};
    } else if (processor == kMixMatrixProcessorType) {
        const int type = MixType(data);
        if (type == kAudioCardType) {
            keep = {ID_AUDIO_CARD_PROPERTIES, ID_RENAME};
        } else {
            // A network card gets its decoder properties in place of the EDID update; the other
            // types in this branch get the reverse.
            const bool bNetworkCard = OneOf(type, {11, 14});
            keep = {kMovePopup, ID_CHARACTER_OVERLAY, ID_ONE_TO_ONE, ID_ONE_TO_ALL, ID_RENAME};
            if (!bNetworkCard)
                keep.insert(ID_EDID_UPDATE);
            if (type == kVgaType)
                keep.insert({ID_INPUT_PROPERTIES, ID_VGA_TO_YPBPR});
            if (bNetworkCard)
                keep.insert(ID_IP_CARD_PROPERTIES);
            if (OneOf(type, {7, 8, 9, 10}))
                keep.insert(ID_VIDEO_PARAMETERS);
            if (OneOf(type, {4, 17}))
                keep.insert(ID_CHANGE_TYPE);
        }
    } else {
        const int channel = static_cast<int>((data >> 8) & 0xFF);
        const tagSourceRecord* record = FindSource(m_context->SourceListIndex(), channel);
        // -1 matches none of the card types tested below, so a mode without a record falls through
        // to the tests on its number.
        const int type = record ? record->nCardType : -1;
        const int mode = static_cast<int>(data & 0xFF);
        // Without a record the card type is unknown, so the commands of the various input types
        // are offered together and the handlers do the checking. OnIPCardProperties, for one, then
        // answers with a prompt.
        if (IsInputData(data) && !record) {
            keep = {kMovePopup,   ID_BATCH_SWITCH,       ID_INPUT_PROPERTIES,      ID_CHARACTER_OVERLAY,
                    ID_EDID_UPDATE, ID_VGA_TO_YPBPR,     ID_VIDEO_PARAMETERS,      ID_IP_CARD_PROPERTIES,
                    ID_AUDIO_CARD_PROPERTIES, ID_SELECT_MATRIX_INPUT, ID_CHANGE_TYPE, ID_RENAME, ID_ADD_MODE};
        } else if (IsInputData(data) && type == kAudioCardType) {
            keep = {kMovePopup, ID_AUDIO_CARD_PROPERTIES, ID_RENAME};
        } else if (IsInputData(data)) {
            // The commands shared by the remaining inputs; the tests below add those that depend
            // on the card type.
            keep = {kMovePopup, ID_BATCH_SWITCH, ID_RENAME, ID_ADD_MODE};
            if (type == kVgaType)
                keep.insert({ID_INPUT_PROPERTIES, ID_VGA_TO_YPBPR});
            // Type 9 is offered the overlay on its modes instead, in the mode branch below.
            if (type != 9)
                keep.insert(ID_CHARACTER_OVERLAY);
            if (OneOf(type, {1, 2, 4, 5, 6, 15, 17}))
                keep.insert(ID_EDID_UPDATE);
            if (OneOf(type, {11, 14}))
                keep.insert(ID_IP_CARD_PROPERTIES);
            if (OneOf(type, {9, 10}))
                keep.insert(ID_VIDEO_PARAMETERS);
            if (OneOf(type, {4, 17}))
                keep.insert(ID_CHANGE_TYPE);
        } else if (IsModeData(data) && OneOf(type, {8, 9})) {
            keep = {ID_CHARACTER_OVERLAY, ID_AUDIO_CARD_PROPERTIES, ID_EDIT_MODE};
            // Modes 1 to 4 are the quarters and cannot be deleted; from 5 on they are the input's
            // own.
            if (mode > 4)
                keep.insert(ID_DELETE_MODE);
        } else if (IsModeData(data) && mode >= 5) {
            keep = {ID_EDIT_MODE, ID_DELETE_MODE};
            if (OneOf(type, {11, 14}))
                keep.insert(ID_IP_CARD_PROPERTIES);
        } else {
            // Reached by keys that fit no case above, such as mode 3 of a card that is neither
            // type 8 nor 9. The two switches removed here work on the mixed matrix only.
            keep = all;
            keep.erase(ID_ONE_TO_ONE);
            keep.erase(ID_ONE_TO_ALL);
        }
    }
    // The overlay travels only over a network link.
    if (m_context->IsSerialController())
        keep.erase(ID_CHARACTER_OVERLAY);
    return keep;
}

// Turns the set from MenuEntriesFor into a menu in table order. Each action carries its command id
// as data, and the caller owns the menu.
std::unique_ptr<QMenu> CSignalSourceTree::BuildContextMenu(uint32_t data) const
{
    auto menu = std::make_unique<QMenu>();
    const std::set<int> keep = MenuEntriesFor(data);
    for (const tagMenuRow& row : kSourceMenu) {
        if (!row.id) {
            // Added even when no neighbouring entry is kept; QMenu by default collapses separators
            // that follow each other or stand at an edge.
            menu->addSeparator();
            continue;
        }
        if (!keep.count(row.id))
            continue;
        if (row.id != kMovePopup) {
            menu->addAction(Text(row.simplified, row.traditional, row.english))->setData(row.id);
            continue;
        }
        QMenu* popup = menu->addMenu(Text(row.simplified, row.traditional, row.english));
        popup->addAction(Text("未分组", "未分組", "Ungrouped"))->setData(static_cast<int>(ID_UNGROUP));
        // The groups in number order, as far as the commands reach; further groups are not offered.
        std::map<int, tagSourceGroup> groups;
        m_context->GroupStore().GetGroups(groups);
        // A move command encodes a position in the sorted map, not a group number: the third group
        // gets ID_MOVE_FIRST + 2, and OnMoveToGroup asks the store for position 2. Both sides must
        // therefore count the groups in the same order.
        int command = ID_MOVE_FIRST;
        for (const auto& [id, group] : groups) {
            if (command > ID_MOVE_LAST)
                break;
            popup->addAction(group.Name)->setData(command++);
        }
    }
    return menu;
}

void CSignalSourceTree::mousePressEvent(QMouseEvent* event)
{
    // A right press is handled here alone and not passed on to the base class.
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->position().toPoint());
        event->accept();
        return;
    }
    CTreeOptionsCtrl::mousePressEvent(event);
}

void CSignalSourceTree::OnRButtonDown(const QPoint& point)
{
    if (!IsDragSource() || m_context->LoginUserType() == kUserType)
        return;
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return;
    // The commands act on the selected node: select the one the menu is made for.
    setCurrentItem(item);
    // The key is copied out because the item pointer may no longer be valid once the menu closes.
    const uint32_t data = ItemData(item);
    const std::unique_ptr<QMenu> menu = BuildContextMenu(data);
    const int command = TrackPopupMenu(*menu, viewport()->mapToGlobal(point));
    // A refill while the menu was open (the watcher's read, a connect) deleted the node: the
    // command is for the node of that key, and for none when the tree no longer has it.
    QTreeWidgetItem* again = command ? FindTreeRowByKey(*this, data) : nullptr;
    if (!again)
        return;
    // The handlers take no node and look at the selection themselves, so the node found again must
    // be current before the command runs.
    setCurrentItem(again);
    OnCommand(command);
}

// Sends a command id to its handler. Handlers read the selection afresh and test their own
// preconditions, so an id that does not suit the selected node ends in a return or a prompt there.
void CSignalSourceTree::OnCommand(int id)
{
    switch (id) {
    case ID_ADD_GROUP: OnAddGroup(); return;
    case ID_DELETE_GROUP: OnDeleteGroup(); return;
    case ID_RENAME_GROUP: OnRenameGroup(); return;
    case ID_BATCH_SWITCH:
        // SelectedInput fills channel within the condition, and only after the processor test has
        // passed, so the call below has a valid channel.
        if (int channel = 0, type = 0; IsSplicingProcessorType(m_context->ProcessorType()) &&
                                        SelectedInput(&channel, &type, nullptr))
            m_context->SwitchGroupWindowsToInput(channel);
        return;
    case ID_INPUT_PROPERTIES:
    case ID_VGA_TO_YPBPR: OnVgaCommand(id); return;
    case ID_IP_CARD_PROPERTIES: OnIPCardProperties(); return;
    case ID_VIDEO_PARAMETERS: OnVideoParameters(); return;
    case ID_AUDIO_CARD_PROPERTIES: OnAudioCardProperties(); return;
    case ID_CHARACTER_OVERLAY: OnCharacterOverlay(); return;
    case ID_EDID_UPDATE: OnEdidUpdate(); return;
    case ID_CHANGE_TYPE: OnChangeType(); return;
    case ID_RENAME: OnRename(); return;
    case ID_SELECT_MATRIX_INPUT: OnSelectMatrixInput(); return;
    case ID_ADD_MODE: OnAddMode(); return;
    case ID_EDIT_MODE: OnEditMode(); return;
    case ID_DELETE_MODE: OnDeleteMode(); return;
    case ID_ONE_TO_ONE: OnOneToOne(); return;
    case ID_ONE_TO_ALL: OnOneToAll(); return;
    default:
        // Ungroup and the numbered moves form one id range, which OnMoveToGroup splits again;
        // other unknown ids do nothing.
        if (id >= ID_UNGROUP && id <= ID_MOVE_LAST)
            OnMoveToGroup(id);
        return;
    }
}

// Reads the selected node's channel and card type, and its raw key when data is not null. False
// for no selection, the root or a group, with the outputs left untouched. A cut mode counts as its
// input: 0x020305 gives channel 3. On the mixed matrix channel is the processor input, so callers
// needing the mix id must take it from data.
bool CSignalSourceTree::SelectedInput(int* channel, int* type, uint32_t* data) const
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return false;
    const uint32_t value = ItemData(item);
    if (IsRootData(value) || IsGroupData(value))
        return false;
    if (m_context->ProcessorType() == kMixMatrixProcessorType) {
        *channel = MixInput(value);
        *type = MixType(value);
    } else {
        *channel = static_cast<int>((value >> 8) & 0xFF);
        const tagSourceRecord* record = FindSource(m_context->SourceListIndex(), *channel);
        *type = record ? record->nCardType : 0;
    }
    if (data)
        *data = value;
    return true;
}

// ---- Groups --------------------------------------------------------------------------------

void CSignalSourceTree::OnAddGroup()
{
    CSourceGroupStore& store = m_context->GroupStore();
    std::map<int, tagSourceGroup> groups;
    store.GetGroups(groups);
    // At the limit the command ends silently, before a dialog opens.
    if (static_cast<int>(groups.size()) >= kMaxGroups)
        return;
    // The group is added as OK is chosen; a name the store refuses is told with the dialog open.
    CModifyControlName dialog(this);
    dialog.SetIdAndName(1, Text("新组", "新組", "New Group"));
    // Runs while the dialog is still open. The number -1 asks for a new group, the file is saved
    // only if the store accepted the name, and the returned text carries the refusal.
    dialog.m_fnTake = [&store](const QString& typed) {
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        if (store.AddGroup(-1, typed, &fault))
            store.Save();
        return StoreValueRefusalText(fault);
    };
    if (dialog.DoModal() != IDOK)
        return;
    Refill();
}

void CSignalSourceTree::OnDeleteGroup()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item || !IsGroupData(ItemData(item)))
        return;
    // Taken before the prompt opens, since a refill during it would delete the node. Number 0 is
    // refused below and never reaches the store.
    const int group = static_cast<int>(ItemData(item) & 0xFFFF);
    if (!group || !ShowPrompt(Text("删除 :", "刪除 :", "Delete :") + item->text(0), PromptKind::Confirm))
        return;
    CSourceGroupStore& store = m_context->GroupStore();
    store.DeleteGroup(group);
    store.Save();
    Refill();
}

void CSignalSourceTree::OnRenameGroup()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item || !IsGroupData(ItemData(item)))
        return;
    const int group = static_cast<int>(ItemData(item) & 0xFFFF);
    CSourceGroupStore& store = m_context->GroupStore();
    CModifyControlName dialog(this);
    dialog.SetIdAndName(group, item->text(0));
    // Passing the group's own number, where OnAddGroup passes -1, makes the same store call rename
    // the existing group.
    dialog.m_fnTake = [&store, group](const QString& typed) {
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        if (store.AddGroup(group, typed, &fault))
            store.Save();
        return StoreValueRefusalText(fault);
    };
    if (dialog.DoModal() != IDOK)
        return;
    Refill();
}

// Handles ungrouping and moving alike. Cut modes are accepted too, but what moves is their whole
// input, because groups hold channels.
void CSignalSourceTree::OnMoveToGroup(int id)
{
    int channel = 0;
    int type = 0;
    uint32_t data = 0;
    if (!SelectedInput(&channel, &type, &data))
        return;
    // The mixed matrix groups its sources by mix id.
    if (m_context->ProcessorType() == kMixMatrixProcessorType)
        channel = MixId(data);
    CSourceGroupStore& store = m_context->GroupStore();
    if (id == ID_UNGROUP) {
        store.RemoveChannel(channel);
    } else {
        const int group = store.GetGroupIdAt(id - ID_MOVE_FIRST);
        // 0 means there is no group at that position any more, for example after the groups
        // changed while the menu was open.
        if (!group)
            return;
        store.MoveChannelToGroup(group, channel);
    }
    store.Save();
    // The node changes its parent, so the tree is built anew instead of being patched.
    Refill();
}

// ---- The input's card ------------------------------------------------------------------------

void CSignalSourceTree::OnVgaCommand(int id)
{
    int channel = 0;
    int type = 0;
    uint32_t data = 0;
    if (!SelectedInput(&channel, &type, &data)) {
        ShowPrompt(m_context->ResourceString(kNotVgaString));
        return;
    }
    const bool bMix = m_context->ProcessorType() == kMixMatrixProcessorType;
    // The third value is the mix id, or -1 on the other processors, where the channel alone names
    // the input.
    RunVgaInputCommand(this, *m_context, id == ID_VGA_TO_YPBPR, {channel, type, bMix ? MixId(data) : -1, 0});
}

void CSignalSourceTree::OnIPCardProperties()
{
    int channel = 0;
    int type = 0;
    // Stricter than the menu: an input without a record is offered this command, SelectedInput
    // then reports type 0, and the prompt appears instead of the dialog.
    if (!SelectedInput(&channel, &type, nullptr) || !OneOf(type, {11, 14})) {
        ShowPrompt(m_context->ResourceString(kNotNetworkCardString));
        return;
    }
    CIPNetworkCardProp dialog(this, m_context->MakeIPCardPropContext());
    dialog.SetCard(channel, type);
    dialog.exec();
    // Done however the dialog was closed, as its result is not looked at.
    m_context->RepaintWall();
}

void CSignalSourceTree::OnVideoParameters()
{
    const int processor = m_context->ProcessorType();
    int channel = 0;
    int type = 0;
    // The processor test comes first, so the selected key is decoded only for a family whose
    // layout is known here.
    if ((processor != kMixMatrixProcessorType && !IsSplicingProcessorType(processor)) ||
        !SelectedInput(&channel, &type, nullptr))
        return;
    RunVideoParameterCommand(this, *m_context, {channel, type, -1, 0});
}

void CSignalSourceTree::OnAudioCardProperties()
{
    int channel = 0;
    int type = 0;
    if (!SelectedInput(&channel, &type, nullptr))
        return;
    // The layout is one shared instance, so it is made to read this input's channel before the
    // dialog for that channel opens.
    CAudioCardLayout::GetInstance().ReadChannelMap(channel);
    CAudioMatrixSwitchDlgEx dialog(this);
    dialog.SetChannel(channel);
    dialog.exec();
}

void CSignalSourceTree::OnCharacterOverlay()
{
    int channel = 0;
    int type = 0;
    uint32_t data = 0;
    if (!SelectedInput(&channel, &type, &data))
        return;
    const bool bMix = m_context->ProcessorType() == kMixMatrixProcessorType;
    // The last value is the mode the overlay is for: key 0x0302 gives channel 3, mode 2, and a
    // plain input gives 0. A mixed-matrix key has no mode byte, its low bits being the mix id, so
    // 1 is passed.
    RunCharacterOverlayCommand(this, *m_context,
                               {channel, type, bMix ? MixId(data) : -1, bMix ? 1 : static_cast<int>(data & 0xFF)});
}

void CSignalSourceTree::OnEdidUpdate()
{
    int channel = 0;
    int type = 0;
    if (!SelectedInput(&channel, &type, nullptr))
        return;
    // The mixed matrix writes only to an input the processor lists.
    const bool bKnown = m_context->ProcessorType() != kMixMatrixProcessorType ||
                        FindSource(m_context->SourceListIndex(), channel) != nullptr;
    RunEdidUpdateCommand(this, *m_context, {channel, type, -1, 0}, bKnown);
}

void CSignalSourceTree::OnChangeType()
{
    int channel = 0;
    int type = 0;
    uint32_t data = 0;
    if (!SelectedInput(&channel, &type, &data))
        return;
    CHDMIImageConfig dialog(this);
    // The dialog is keyed by mix id on the mixed matrix and by channel elsewhere, so the processor
    // input from SelectedInput would be the wrong number there.
    dialog.SetChannel(m_context->ProcessorType() == kMixMatrixProcessorType ? MixId(data) : channel);
    // The input's picture follows its new signal type.
    if (dialog.exec() == IDOK)
        Refill();
}

// ---- Names ---------------------------------------------------------------------------------

void CSignalSourceTree::OnRename()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const uint32_t data = ItemData(item);
    // Read before any dialog opens, so the name is stored for the controller that was current when
    // the command was chosen.
    const int controller = m_context->ControllerIndex();
    QString name = item->text(0);
    // Each dialog stores the name as OK is chosen, and stays open with the store's refusal. A
    // refill while it is open deletes the node: the name goes to the node of that key, if any.
    if (IsRootData(data)) {
        CModifyControlName dialog(this);
        dialog.SetIdAndName(0, name);
        dialog.m_fnTake = [this, controller](const QString& typed) {
            return m_context->SetControllerName(controller, CutWholeCharacters(typed, kNameChars));
        };
        // The typed name comes back through name. It is cut below by the same rule as in the store
        // callback, so the tree shows what was stored.
        if (!dialog.Ask(&name))
            return;
        if (QTreeWidgetItem* root = FindTreeRowByKey(*this, data))
            root->setText(0, CutWholeCharacters(name, kNameChars));
        return;
    }
    if (IsGroupData(data))
        return;
    const bool bMix = m_context->ProcessorType() == kMixMatrixProcessorType;
    const int channel = bMix ? MixInput(data) : static_cast<int>((data >> 8) & 0xFF);
    // Only the splicing layout has a mode in the low byte. On the mixed matrix those bits belong
    // to the mix id, hence the test on bMix.
    if (!bMix && (data & 0xFF) != 0) {
        RenameMode(data, name);
        return;
    }
    // Looked up by processor input even on the mixed matrix, although the name itself is stored
    // there by mix id.
    const tagSourceRecord* record = FindSource(m_context->SourceListIndex(), channel);
    CChangeSignalName dialog(this);
    // Outside the mixed matrix the channel sits above 16 bits and the mode number below: input 3
    // is 0x30000, while RenameMode passes 0x30005 for its mode 5.
    dialog.SetSignal(bMix ? static_cast<int>(data) : channel << 16, name,
                     record ? AnsiFieldText(record->szName) : QString(), 0);
    dialog.m_fnTake = [this, bMix, data, controller, channel](const QString& typed) {
        const QString stored = CutWholeCharacters(typed, kNameChars);
        return bMix ? m_context->SetMixSourceName(controller, MixId(data), stored)
                    : m_context->SetSourceName(controller, channel, stored);
    };
    if (!dialog.Ask(&name))
        return;
    if (QTreeWidgetItem* again = FindTreeRowByKey(*this, data))
        again->setText(0, CutWholeCharacters(name, kNameChars));
    // The wall's labels read the source's name when they are drawn: they show the new one at once.
    m_context->RepaintWall();
}

// ---- The key panel ---------------------------------------------------------------------------

void CSignalSourceTree::OnSelectMatrixInput()
{
    if (m_context->ScreenProtocol() != kKeyPanelProtocol)
        return;
    platform::StartProgram(platform::AppDir() + QLatin1String(kKeyPanelProgram),
                           {QStringLiteral("1"), QStringLiteral("1")});
}

// ---- Cut modes -----------------------------------------------------------------------------

namespace {

// A mode name as the tree shows it and the cut-mode file keeps it.
QString ModeName(const QString& typed)
{
    // Both the store calls and the tree texts go through this one function; a name changed by
    // trimming or by StorableName would otherwise differ between tree and file.
    return CSignalModeFile::StorableName(typed.trimmed());
}

}  // namespace

void CSignalSourceTree::OnAddMode()
{
    const QTreeWidgetItem* input = SelectedItem();
    // Only an input node will do, since the new mode becomes its child; a selected cut mode ends
    // the command.
    if (!IsSplicingProcessorType(m_context->ProcessorType()) || !input || !IsInputData(ItemData(input)))
        return;
    const uint32_t inputData = ItemData(input);
    const int channel = static_cast<int>((inputData >> 8) & 0xFF);
    // The input's modes are its children in number order; the quarters are always there.
    const int count = input->childCount();
    // Relies on the children being sorted, so the last one has the highest number. Last child 7
    // gives 8; no children count as 4, giving 5, the first number above the quarters.
    const int highest = count ? static_cast<int>(ItemData(input->child(count - 1)) & 0xFF) : kFirstOwnMode - 1;
    const int number = highest + 1;
    tagCutMode mode;
    mode.nId = number;
    COpenWinMode dialog(this);
    dialog.SetMode(mode, Text("新建模式", "新建模式", "New Mode"));
    // With the numbers used up the dialog still opens but cannot save; the same test after exec
    // keeps a node from being added whatever the dialog returns.
    if (number > CSignalModeFile::kMaxModes)
        dialog.DisallowSave();
    // The mode is stored as OK is chosen; one its file does not take leaves the dialog open.
    dialog.m_fnTake = [this, &dialog, channel] {
        // Read at the moment of OK, so it holds what the user has set. Capturing the dialog by
        // reference works because exec returns before the dialog goes out of scope.
        const tagCutMode& cut = dialog.GetMode();
        return m_context->AddSignalMode(channel, cut.nX, cut.nY, cut.nWidth, cut.nHeight, ModeName(dialog.GetName()));
    };
    if (dialog.exec() != IDOK || number > CSignalModeFile::kMaxModes)
        return;
    const QString name = ModeName(dialog.GetName());
    // The input's node as the tree has it now: a refill while the dialog was open made it anew.
    QTreeWidgetItem* inputNow = FindTreeRowByKey(*this, inputData);
    if (!inputNow)
        return;
    const tagSourceRecord* record = FindSource(m_context->SourceListIndex(), channel);
    // The key is the channel byte above the mode byte: channel 3 and number 6 give 0x0306. The
    // radio picture depends on whether the input has a record marked valid.
    AddNode(inputNow, name, static_cast<uint32_t>(channel << 8 | number),
            record && record->nValid ? kImageRadioFirstLook : kImageRadioSecondLook);
    viewport()->update();
}

void CSignalSourceTree::OnEditMode()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!IsSplicingProcessorType(m_context->ProcessorType()) || !item || !IsModeData(ItemData(item)))
        return;
    const uint32_t data = ItemData(item);
    const int channel = static_cast<int>((data >> 8) & 0xFF);
    const int number = static_cast<int>(data & 0xFF);
    const tagSourceRegions* regions = RegionsOf(m_context->SourceListIndex(), channel);
    // Both the channel's regions and the mode in them may be absent; the command then ends without
    // a dialog.
    const tagSignalMode* found = regions ? regions->FindMode(number) : nullptr;
    if (!found)
        return;
    // The cut is copied into the dialog's own structure, so nothing below depends on found, which
    // points into a list that may change while the dialog is open.
    tagCutMode mode;
    mode.nId = number;
    mode.nX = found->hstart;
    mode.nY = found->vstart;
    mode.nWidth = found->hsize;
    mode.nHeight = found->vsize;
    COpenWinMode dialog(this);
    dialog.SetMode(mode, FixedText(found->name));
    dialog.m_fnTake = [this, &dialog, channel, number] {
        const tagCutMode& cut = dialog.GetMode();
        return m_context->UpdateSignalMode(channel, number, cut.nX, cut.nY, cut.nWidth, cut.nHeight,
                                           ModeName(dialog.GetName()));
    };
    if (dialog.exec() != IDOK)
        return;
    // Only the text changes. The mode keeps its number, so the old key still finds the node, and
    // without one the stored change simply stands.
    if (QTreeWidgetItem* again = FindTreeRowByKey(*this, data))
        again->setText(0, ModeName(dialog.GetName()));
    viewport()->update();
    // A window cut by the mode names it on the wall.
    m_context->RepaintWall();
}

// Renames a cut mode for OnRename, which passes the key and the text the tree shows. The store has
// one call for name and cut together, so the present cut is sent back with the new name.
void CSignalSourceTree::RenameMode(uint32_t data, const QString& shown)
{
    const int channel = static_cast<int>((data >> 8) & 0xFF);
    const int number = static_cast<int>(data & 0xFF);
    const tagSourceRegions* regions = RegionsOf(m_context->SourceListIndex(), channel);
    const tagSignalMode* found = regions ? regions->FindMode(number) : nullptr;
    if (!found)
        return;
    // A copy, not the pointer: the callback runs while the dialog is open, when the list behind
    // found may already have been replaced.
    const tagSignalMode mode = *found;
    QString name = shown;
    CChangeSignalName dialog(this);
    dialog.SetSignal(channel << 16 | number, name, QString(), 0);
    dialog.m_fnTake = [this, channel, number, mode](const QString& typed) {
        return m_context->UpdateSignalMode(channel, number, mode.hstart, mode.vstart, mode.hsize, mode.vsize,
                                           ModeName(CutWholeCharacters(typed, kNameChars)));
    };
    if (!dialog.Ask(&name))
        return;
    if (QTreeWidgetItem* again = FindTreeRowByKey(*this, data))
        again->setText(0, ModeName(CutWholeCharacters(name, kNameChars)));
    // A window cut by the mode names it on the wall.
    m_context->RepaintWall();
}

void CSignalSourceTree::OnDeleteMode()
{
    const QTreeWidgetItem* selected = SelectedItem();
    // The parent is required because the remaining modes under it are renumbered after the
    // deletion.
    if (!IsSplicingProcessorType(m_context->ProcessorType()) || !selected || !selected->parent() ||
        !IsModeData(ItemData(selected)))
        return;
    const uint32_t data = ItemData(selected);
    const int language = m_context->LanguageIndex();
    const QString question = language == 0   ? QStringLiteral("删除模式 ?")
                             : language == 1 ? QStringLiteral("刪除模式 ?")
                                             : QStringLiteral("Delete Mode  ?");
    if (!ShowPrompt(question, PromptKind::Confirm))
        return;
    const int channel = static_cast<int>((data >> 8) & 0xFF);
    const int number = static_cast<int>(data & 0xFF);
    // A mode its file does not let go stays, in the tree as in the input's list.
    const QString why = m_context->RemoveSignalMode(channel, number);
    if (!why.isEmpty()) {
        ShowPrompt(why);
        return;
    }
    // The mode's node as the tree has it now: a refill while the prompt was open made it anew,
    // and one that left the input out shows its modes at the next.
    QTreeWidgetItem* item = FindTreeRowByKey(*this, data);
    QTreeWidgetItem* input = item ? item->parent() : nullptr;
    if (!input)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its parent, so the loop below counts only
    // the modes that remain.
    delete item;
    // The file numbers the input's modes afresh; the children follow from the first one listed,
    // the quarters of a four-picture card, else the first mode above them.
    const tagSourceRecord* record = FindSource(m_context->SourceListIndex(), channel);
    // With modes 5, 6 and 7, deleting 5 leaves two children that become 5 and 6. A four-picture
    // card starts at 1: with 1 to 7 listed, deleting 6 turns 7 into 6, since it now has index 5.
    const int first = record && record->nCardType == kQuadCardType ? 1 : kFirstOwnMode;
    for (int i = 0; i < input->childCount(); ++i) {
        QTreeWidgetItem* child = input->child(i);
        const uint32_t group = (ItemData(child) >> 16) & 0xFF;
        // The group byte is carried over and only the number changes: 0x020307 becomes 0x020306.
        // Keys left as they were would point later edits at the wrong mode of the file.
        SetItemData(child, group << 16 | static_cast<uint32_t>(channel) << 8 | static_cast<uint32_t>(first + i));
    }
    viewport()->update();
}

// ---- Mixed-matrix switches -------------------------------------------------------------------

void CSignalSourceTree::OnOneToOne()
{
    if (m_context->ProcessorType() != kMixMatrixProcessorType)
        return;
    // Pairs each output with the input of the same logical number. Results are not checked, so a
    // refused switch does not stop the ones after it.
    for (const tagMixOutput& mix : m_context->MixRecords())
        SwitchMixInputToOutput(mix.nLogical, mix.nLogical);
}

void CSignalSourceTree::OnOneToAll()
{
    int channel = 0;
    int type = 0;
    uint32_t data = 0;
    if (m_context->ProcessorType() != kMixMatrixProcessorType || !SelectedInput(&channel, &type, &data))
        return;
    // Output 0 stands for all outputs. Many windows may change at once, so they are reloaded and
    // the wall repainted, beyond the single update made inside the call.
    SwitchMixInputToOutput(MixId(data), 0);
    m_context->ReloadGroupWindows();
    m_context->RepaintWall();
}

// Switches mix input n to logical output o and shows the signal on the wall. Returns 1 once the
// store has switched, and 0 for another processor, an input without a mix record or a failed
// switch; the wall is not told in those cases.
int CSignalSourceTree::SwitchMixInputToOutput(int n, int o)
{
    if (m_context->ProcessorType() != kMixMatrixProcessorType || !HasMixRecord(n))
        return 0;
    tagMixOutput logical;
    tagSWITCH_CHANNEL channel;
    // The switch wants the physical output. A record with logical 3 and physical 7 sends 7;
    // without a record o goes through unchanged, which is how the 0 from OnOneToAll can pass.
    channel.nOutput = m_context->FindLogicalOutput(o, &logical) ? logical.nPhysical : o;
    channel.nInput = n;
    if (!CMixMatrixStore::GetInstance().SwitchOutput(m_context->DeviceHandle(), channel))
        return 0;
    QString name;
    m_context->MixSourceText(m_context->ControllerIndex(), n, m_context->LanguageIndex(), &name);
    // There may be no wall, and the switch still counts as done. The wall is given the logical
    // number o, not the physical one sent to the device.
    if (ISourceWall* wall = m_context->Wall())
        wall->ShowMixSignalOnWindow(0, n, name, o);
    return 1;
}
