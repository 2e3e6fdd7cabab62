// The monitor tree: how it lists the matrices' inputs by groups, its administrator's menu and
// the moves and renames it makes in the group store, and where a dragged input goes.
#include "MonitorTreeFixture.h"

#include "app/Helpers.h"
#include "app/ModifyControlName.h"
#include "matrix/ModifyMatrixChannelProp.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"

#include <QLineEdit>
#include <QPushButton>

// A named namespace, not an anonymous one: the fixture names it brings in stay out of the other
// test files compiled in one unity group with this one.
namespace monitortreetest {

using namespace monitortest;
using testsupport::ModalScript;

constexpr uint32_t kMatrix1 = 0xA0010000u;
constexpr uint32_t kNorth = 0xA0010100u;
constexpr uint32_t kSouth = 0xA0010200u;
constexpr uint32_t kLobby = 0xC0000100u;
constexpr uint32_t kStage = 0xC0000200u;

using monitorTreeFill = MonitorTreeTest;
using monitorTreeMenu = MonitorTreeTest;
using monitorTreeDrag = MonitorTreeTest;

std::vector<QString> Members(const CSourceGroupStore& store, int id)
{
    tagIndependGroup g;
    std::vector<QString> out;
    if (store.GetIndependGroupById(id, &g)) {
        for (const auto& [m, i] : g.Members)
            out.push_back(QStringLiteral("%1:%2").arg(m).arg(i));
    }
    return out;
}

std::vector<int> Channels(const CSourceGroupStore& store, int matrix, int group)
{
    std::map<int, tagSourceGroup> groups;
    store.GetMatrixGroups(groups, matrix);
    return groups.count(group) ? groups[group].Channels : std::vector<int>{-1};
}

TEST_F(monitorTreeFill, MatricesListTheirGroupsThenTheirOtherInputsAndIndependentGroupsShowKnownMembers)
{
    QTreeWidgetItem* root = tree.RootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "监视器输入列表");
    EXPECT_EQ(CMonitorTree::ItemData(root), 0xC0000000u);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Children(root), (std::vector<Node>{{"DVI-A", kMatrix1}, {"VGA-B", 0xA0020000u},
                                                  {"Lobby", kLobby}, {"Stage", kStage}}));
    // Input 9 of North is beyond the matrix's 8 inputs: shown nowhere. Input 3 is in both groups.
    const QTreeWidgetItem* matrix = Find(kMatrix1);
    EXPECT_EQ(Children(matrix), (std::vector<Node>{{"North", kNorth}, {"South", kSouth}, {Input(2), 0xA0010002u},
                                                    {Input(4), 0xA0010004u}, {Input(5), 0xA0010005u},
                                                    {Input(6), 0xA0010006u}, {Input(7), 0xA0010007u},
                                                    {Input(8), 0xA0010008u}}));
    EXPECT_EQ(Children(Find(kNorth)), (std::vector<Node>{{Input(3), 0xA0010103u}, {Input(1), 0xA0010101u}}));
    EXPECT_EQ(Children(Find(kSouth)), (std::vector<Node>{{Input(3), 0xA0010203u}}));
    EXPECT_EQ(Find(0xA0010009u), nullptr);
    EXPECT_TRUE(Find(kNorth)->isExpanded());
    EXPECT_FALSE(Find(kSouth)->isExpanded());
    // The member of matrix 7, which the manager does not know, stays in the store unseen.
    EXPECT_EQ(Children(Find(kLobby)), (std::vector<Node>{{Input(3), 0xC0010103u}, {Input(2), 0xC0010102u}}));
    EXPECT_EQ(Members(store, 1), (std::vector<QString>{"1:3", "1:2", "7:1"}));
    EXPECT_TRUE(Find(kLobby)->isExpanded());
    EXPECT_FALSE(Find(kStage)->isExpanded());
}

TEST_F(monitorTreeFill, TheRootShowsTheStoredNameOnlyWhenLongerThanOneCharacter)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"", "监视器输入列表"}, {"M", "监视器输入列表"}, {"Wall monitors", "Wall monitors"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetIndependGroupName(QString::fromUtf8(c.stored));
        tree.ReloadCurrentLanguage();
        EXPECT_EQ(tree.RootItem()->text(0), QString::fromUtf8(c.shown));
    }
}

TEST_F(monitorTreeFill, ARefillKeepsTheSelectionAndTheOperatorsOpenNodesReachTheStore)
{
    Select(0xA0010203u);
    tree.RefreshKeepSelection(0);
    ASSERT_NE(tree.SelectedItem(), nullptr);
    EXPECT_EQ(CMonitorTree::ItemData(tree.SelectedItem()), 0xA0010203u);
    int m = 0, i = 0;
    EXPECT_EQ(tree.GetSelectedMatrixInput(&m, &i), 1);
    EXPECT_EQ(std::pair(m, i), std::pair(1, 3));
    Select(kNorth);
    EXPECT_EQ(tree.GetSelectedMatrixInput(&m, &i), 0);

    Find(kMatrix1)->setExpanded(true);
    Find(kSouth)->setExpanded(true);
    Find(kLobby)->setExpanded(false);
    EXPECT_EQ(store.GetMatrixNodeStatus(1), 1);
    tree.ReloadCurrentLanguage();
    EXPECT_TRUE(Find(kMatrix1)->isExpanded());
    EXPECT_TRUE(Find(kSouth)->isExpanded());
    EXPECT_FALSE(Find(kLobby)->isExpanded());
}

TEST_F(monitorTreeMenu, EachKindOfNodeGetsItsEntriesAndOnlyAnAdministratorAMenu)
{
    const struct {
        const char* name;
        uint32_t data;
        std::vector<QString> entries;
    } cases[] = {
        {"root", 0xC0000000u, {"增加分组", "更改名称"}},
        {"independent group", kLobby, {"删除分组", "更改名称"}},
        {"member", 0xC0010102u, {"更改名称", "移动到分组", "未分组", "Stage"}},
        {"matrix", kMatrix1, {"增加分组"}},
        {"matrix group", kNorth, {"删除分组", "更改名称"}},
        {"matrix input", 0xA0010101u, {"更改名称", "移动到分组", "未分组", "North", "South", "Lobby", "Stage"}},
        {"ungrouped input", 0xA0020003u, {"更改名称", "移动到分组", "未分组", "Lobby", "Stage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.data);
        RightPressOnSelected();
        EXPECT_EQ(menuTexts, c.entries);
    }
    EXPECT_EQ(menusOpened, 7);
    context.nLoginUserType = 2;
    Select(kNorth);
    RightPressOnSelected();
    EXPECT_EQ(menusOpened, 7);
}

TEST_F(monitorTreeMenu, GroupsAreAddedUpToTheirLimitsAndDeletedAfterTheQuestion)
{
    testsupport::PromptRecorder prompts(true);
    {
        ModalScript script;
        script.Then<CModifyControlName>([](CModifyControlName* d) {
            d->findChild<QLineEdit*>("id1872")->setText("East");
            d->accept();
        });
        Select(kMatrix1);
        tree.OnCommand(CMonitorTree::ID_ADD_GROUP);
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(Children(Find(kMatrix1))[2], (Node{"East", 0xA0010300u}));
    EXPECT_EQ(CMonitorTree::ItemData(tree.SelectedItem()), kMatrix1);

    Select(kNorth);
    tree.OnCommand(CMonitorTree::ID_DELETE_GROUP);
    EXPECT_EQ(prompts.Texts(), QStringList{"删除 :North"});
    // Input 1 was only in North: it is listed under its matrix again.
    EXPECT_NE(Find(0xA0010001u), nullptr);
    EXPECT_EQ(Find(kNorth), nullptr);

    // Fifteen independent groups: "增加分组" at the root opens nothing and adds nothing.
    for (int k = 0; k < 13; ++k)
        store.AddIndependGroup(-1, QStringLiteral("G%1").arg(k));
    ASSERT_EQ(store.GetIndependGroupCount(), 15);
    ModalScript untouched;
    untouched.Then<CModifyControlName>([](CModifyControlName* d) { d->accept(); });
    Select(0xC0000000u);
    tree.OnCommand(CMonitorTree::ID_ADD_GROUP);
    EXPECT_EQ(untouched.Done(), 0);
    EXPECT_EQ(store.GetIndependGroupCount(), 15);
}

TEST_F(monitorTreeMenu, RenamingAMatrixGroupKeepsTheTreeWhileAnIndependentGroupOrAnInputRefillsIt)
{
    const int kMark = Qt::UserRole + 7;
    auto rename = [&](uint32_t data, const char* name) {
        tree.RootItem()->setData(0, kMark, true);
        ModalScript script;
        script.Then<CModifyControlName>([name](CModifyControlName* d) {
            d->findChild<QLineEdit*>("id1872")->setText(name);
            d->accept();
        });
        Select(data);
        tree.OnCommand(CMonitorTree::ID_RENAME);
        EXPECT_EQ(script.Done(), 1);
        return tree.RootItem()->data(0, kMark).toBool();
    };
    EXPECT_TRUE(rename(kNorth, "Upper")) << "a matrix group's rename refilled the tree";
    EXPECT_EQ(Find(kNorth)->text(0), "Upper");
    EXPECT_EQ(Channels(store, 1, 1), (std::vector<int>{3, 9, 1}));
    EXPECT_FALSE(rename(kLobby, "Hall")) << "an independent group's rename did not refill";
    EXPECT_EQ(Find(kLobby)->text(0), "Hall");

    // An input: its name and physical channel through the channel dialog into the manager.
    ModalScript script;
    script.Then<CModifyMatrixChannelProp>([](CModifyMatrixChannelProp* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("id2115")->text(), "2");
        EXPECT_FALSE(d->findChild<QLineEdit*>("id2115")->isEnabled());
        d->findChild<QLineEdit*>("id2076")->setText("12");
        d->findChild<QLineEdit*>("id2075")->setText("Door");
        d->accept();
    });
    Select(0xC0010102u);
    tree.OnCommand(CMonitorTree::ID_RENAME);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(manager.LogicalToPhysical(1, 2), 12);
    EXPECT_EQ(Find(0xA0010002u)->text(0), "Door");
    EXPECT_EQ(Find(0xC0010102u)->text(0), "Door");
}

// An input's name the route file refuses (it holds another root) is told in the channel dialog,
// which stays open; the tree, the manager and the file keep what they held.
TEST_F(monitorTreeMenu, AnInputNameTheRouteFileRefusesIsToldWithTheDialogOpen)
{
    // The route file holds a document of another root: the program keeps it as it is.
    const QByteArray other = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>\r\n    <keep id=\"1\" />\r\n</OTHER>\r\n";
    ASSERT_TRUE(folder.Write("program/Controllers/1/Config/Matrix-Route.xml", other));
    manager.Reload();
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    AddMatrix(1, "DVI-A", 8);
    AddMatrix(2, "VGA-B", 4);
    tree.RefreshKeepSelection(2);
    testsupport::PromptRecorder prompts;
    const QString before = Find(0xA0010002u)->text(0);
    ModalScript script;
    script.Then<CModifyMatrixChannelProp>([&](CModifyMatrixChannelProp* d) {
        d->findChild<QLineEdit*>("id2075")->setText(QStringLiteral("Door"));
        d->accept();
        EXPECT_EQ(d->result(), QDialog::Rejected) << "a refused name leaves the dialog open";
        EXPECT_EQ(prompts.Texts().size(), 1) << "the refusal is told";
        tagMatrixKindInfo kind;
        manager.GetKindInfo(1, &kind);
        EXPECT_EQ(kind.mapChannelNames.count(2) ? kind.mapChannelNames[2].Text(2) : before, before);
        d->reject();
    });
    Select(0xC0010102u);
    tree.OnCommand(CMonitorTree::ID_RENAME);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(prompts.Texts().size(), 1);
    EXPECT_EQ(Find(0xA0010002u)->text(0), before);
    EXPECT_EQ(folder.Read("program/Controllers/1/Config/Matrix-Route.xml"), other) << "the file byte for byte";
}

TEST_F(monitorTreeMenu, MovesFollowTheirRules)
{
    // Input 3 of North into Stage (entries: North, South, Lobby, Stage): it stays in North.
    Select(0xA0010103u);
    tree.OnCommand(CMonitorTree::ID_MOVE_FIRST + 3);
    EXPECT_EQ(Members(store, 2), (std::vector<QString>{"1:3"}));
    EXPECT_EQ(Channels(store, 1, 1), (std::vector<int>{3, 9, 1}));

    // Into South of the same matrix: out of North.
    Select(0xA0010101u);
    tree.OnCommand(CMonitorTree::ID_MOVE_FIRST + 1);
    EXPECT_EQ(Channels(store, 1, 1), (std::vector<int>{3, 9}));
    EXPECT_EQ(Channels(store, 1, 2), (std::vector<int>{3, 1}));

    // "未分组": out of every group of its matrix, not out of the independent groups.
    Select(0xA0010203u);
    tree.OnCommand(CMonitorTree::ID_UNGROUP);
    EXPECT_EQ(Channels(store, 1, 1), (std::vector<int>{9}));
    EXPECT_EQ(Channels(store, 1, 2), (std::vector<int>{1}));
    EXPECT_EQ(Members(store, 1), (std::vector<QString>{"1:3", "1:2", "7:1"}));
    EXPECT_NE(Find(0xA0010003u), nullptr);

    // A member moves between independent groups; "未分组" drops it from its group.
    Select(0xC0010102u);
    tree.OnCommand(CMonitorTree::ID_MOVE_FIRST);  // Stage, the only other one
    EXPECT_EQ(Members(store, 1), (std::vector<QString>{"1:3", "7:1"}));
    EXPECT_EQ(Members(store, 2), (std::vector<QString>{"1:2", "1:3"}));
    Select(0xC0010203u);  // input 3 of matrix 1 in Stage
    tree.OnCommand(CMonitorTree::ID_UNGROUP);
    EXPECT_EQ(Members(store, 2), (std::vector<QString>{"1:2"}));
    EXPECT_EQ(Find(0xC0010203u), nullptr);

    // What was saved is what a second store reads.
    CSourceGroupStore again;
    again.Load(store.GetPath());
    EXPECT_EQ(Members(again, 2), (std::vector<QString>{"1:2"}));
    EXPECT_EQ(Channels(again, 1, 2), (std::vector<int>{1}));
}

TEST_F(monitorTreeDrag, ADropTriesTheMonitorThenTheWindowThenTheScreen)
{
    const uint32_t input = 0xA0010103u;  // matrix 1, input 3
    auto drag = [&] {
        Select(input);
        const QPoint at = GlobalOf(input);
        ASSERT_TRUE(tree.OnBeginDrag(tree.SelectedItem(), at));
        ASSERT_TRUE(tree.IsDragging());
        tree.OnDragMove(at + QPoint(400, 0));
        tree.OnLButtonUp(at + QPoint(400, 0));
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_EQ(tree.DragImage(), nullptr);
    };
    context.monitorAt = [](const QPoint&, int matrix) { return matrix == 1 ? 5 : 0; };
    context.windowAt = [](const QPoint&, CMonitorTreeContext::Window* w) {
        *w = {2, 0, 7};
        return true;
    };
    drag();
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 3, 5}}));
    context.monitorAt = nullptr;
    drag();
    context.windowAt = nullptr;
    drag();
    EXPECT_EQ(context.calls, (std::vector<QString>{"OnMonitor 1 3 5", "DropMatrixInput 1 3 7 2 0", "OnScreen 1 3"}));
    EXPECT_EQ(driver.Switches().size(), 1u);

    // Nodes that hold inputs do not start a drag.
    for (uint32_t node : {0xC0000000u, kMatrix1, kLobby}) {
        Select(node);
        EXPECT_FALSE(tree.OnBeginDrag(tree.SelectedItem(), GlobalOf(node))) << std::hex << node;
    }
}

TEST_F(monitorTreeDrag, ADoubleClickFillsTheHighlightedMonitorElseTheSelectedWindow)
{
    context.nHighlightedMatrix = 2;
    context.nHighlightedOutput = 9;
    context.bWindowSelected = true;
    context.selectedWindow = {4, 1, 11};
    Select(0xA0020004u);
    tree.OnLButtonDblClk();
    Select(0xC0010102u);
    tree.OnLButtonDblClk();
    Select(kNorth);
    tree.OnLButtonDblClk();
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{2, 4, 9}}));
    EXPECT_EQ(context.calls,
              (std::vector<QString>{"OnHighlightedMonitor 2 4 9", "DropMatrixInput 1 2 11 4 1", "Repaint"}));
}

// A connect refills the tree while the operator has a menu or a rename dialog of a node open: the
// name goes to the node of that key, in the tree as in the stores, and the view keeps its place.
TEST_F(monitorTreeMenu, ARenameActsOnItsNodeWhenAConnectRefillsTheTreeUnderIt)
{
    struct Row {
        const char* what;
        uint32_t node;
        bool bInMenu;  // the refill lands while the menu is open, else while the dialog is
    };
    const Row rows[] = {
        {"the root", CMonitorTree::kRootData, false},
        {"a matrix group", kNorth, false},
        {"an independent group", kLobby, false},
        {"a matrix input", 0xA0010002u, false},
        {"a matrix input chosen after a refill", 0xA0010004u, true},
    };
    int refills = 0;
    const auto connectRefill = [&] {
        tree.ReloadCurrentLanguage();
        ++refills;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("Name %1").arg(row.node, 0, 16);
        refills = 0;
        menuChoice = CMonitorTree::ID_RENAME;
        const PopupMenuHandler plain = SetPopupMenuHandler([&](QMenu&, const QPoint&) {
            if (row.bInMenu)
                connectRefill();
            return menuChoice;
        });
        ModalScript script;
        script.Then<QDialog>([&](QDialog* d) {
            if (!row.bInMenu)
                connectRefill();
            for (const char* edit : {"id1872", "id2075"}) {
                if (auto* line = d->findChild<QLineEdit*>(edit))
                    line->setText(name);
            }
            d->accept();
        });
        Select(row.node);
        RightPressOnSelected();
        EXPECT_EQ(script.Done(), 1);
        SetPopupMenuHandler(plain);
        EXPECT_EQ(refills, 1);
        ASSERT_NE(Find(row.node), nullptr);
        EXPECT_EQ(Find(row.node)->text(0), name);
        ASSERT_NE(tree.SelectedItem(), nullptr);
        EXPECT_EQ(CMonitorTree::ItemData(tree.SelectedItem()), row.node);
    }
    // The stores hold the same names: a tree filled from them again shows them.
    connectRefill();
    for (const Row& row : rows)
        EXPECT_EQ(Find(row.node)->text(0), QStringLiteral("Name %1").arg(row.node, 0, 16)) << row.what;

    // The refill keeps the row at the top of the view and the selected row.
    tree.resize(300, 120);
    tree.show();
    Find(kMatrix1)->setExpanded(true);
    tree.scrollToItem(Find(0xA0010008u), QAbstractItemView::PositionAtTop);
    Select(0xA0010007u);
    const uint32_t top = CMonitorTree::ItemData(tree.itemAt(0, 0));
    ASSERT_NE(top, CMonitorTree::kRootData);
    connectRefill();
    EXPECT_EQ(CMonitorTree::ItemData(tree.itemAt(0, 0)), top);
    EXPECT_EQ(CMonitorTree::ItemData(tree.SelectedItem()), 0xA0010007u);
}

}  // namespace monitortreetest
