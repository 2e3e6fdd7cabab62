// The source tree's context menu: which entries each kind of node is offered by processor type,
// who gets a menu at all, the groups it adds, renames, deletes and moves inputs between, the
// names it sets, the prompts of commands on the wrong kind of input, the EDID written to a
// simulated processor, the key-panel program's start, and the cut modes added, edited, renamed
// and deleted in the tree and the cut-mode file.
#include "SourceTreeFixture.h"

#include "app/ChangeSignalName.h"
#include "app/Language.h"
#include "app/ModifyControlName.h"
#include "app/SignalSourceStore.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Programs.h"
#include "settings/FontOverlap.h"
#include "sources/IPNetworkCardProp.h"
#include "sources/OpenWinMode.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/PopupMenu.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <set>

using namespace sourcetest;
using testsupport::ModalScript;

namespace {

using Tree = CSignalSourceTree;
// Stands in the expected sets for the whole move-to-group submenu, so the cases name it once
// instead of one id for each group.
constexpr int P = CSignalSourceTree::kMovePopup;

// A tree of a splicing processor (type 4) over a group store in a scratch folder: input 1 VGA,
// 2 an audio card, 3 a four-picture card with its quarters and mode 5, 4 a network card with
// mode 5, 6 a DVI input; the popup menus answer menuChoice and keep what they showed.
class SourceTreeMenuTest : public SourceTreeTest {
protected:
    // The base set-up builds the tree window and empties the input list, so it runs first. The
    // records, modes and names go into the context after that, and the Refill at the end puts them
    // in the tree.
    void SetUp() override
    {
        SourceTreeTest::SetUp();
        store.Load(folder.File("Group_SIGNAL.txt"));
        ctx.pGroupStore = &store;
        ctx.sources[0] = {Record(1, 1), Record(2, 13), Record(3, 9), Record(4, 11), Record(6, 2)};
        NameAll({1, 2, 3, 4, 6});
        // Modes 1 to 4 are the quarters of input 3 and mode 5 is one added after them. Only the
        // ids tell them apart, as they share the name Q.
        for (int id = 1; id <= 5; ++id)
            ctx.cutModes[0][3].vecModes.push_back(Mode(id, u"Q"));
        // Input 4 gets a list whose single entry has id 5, so an id must not be taken for a
        // position in the list.
        ctx.cutModes[0][4].vecModes.push_back(Mode(5, u"Left"));
        ctx.strings[1030] = LoadResourceString(1030);
        ctx.strings[1031] = LoadResourceString(1031);
        ctx.strings[1034] = LoadResourceString(1034);
        // Takes the place of a menu on the screen, which would wait for a user. The value it
        // returns is taken as the chosen command. menuTexts is cleared first and so holds the last
        // menu only, while menusOpened goes on counting.
        previousMenu = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            menuTexts.clear();
            Flatten(menu);
            return menuChoice;
        });
        tree.Refill();
    }
    // The handler captures this fixture, so the earlier one goes back before anything of the
    // fixture is taken down.
    void TearDown() override
    {
        SetPopupMenuHandler(previousMenu);
        SourceTreeTest::TearDown();
    }

    // Walks the menu depth first: a submenu's title comes directly before its own entries, and
    // separators are left out. The tests can then compare a whole menu, submenus included, with
    // one flat list.
    void Flatten(const QMenu& menu)
    {
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            menuTexts.push_back(action->text());
            if (action->menu())
                Flatten(*action->menu());
        }
    }
    // Searches depth first from the given item, or from the root when none is given, and returns
    // null when no node has the packed id. The tests look a node up again after a command rather
    // than keep its pointer.
    QTreeWidgetItem* Find(uint32_t data, QTreeWidgetItem* from = nullptr)
    {
        QTreeWidgetItem* at = from ? from : Root();
        if (Tree::ItemData(at) == data)
            return at;
        for (int i = 0; i < at->childCount(); ++i) {
            if (QTreeWidgetItem* found = Find(data, at->child(i)))
                return found;
        }
        return nullptr;
    }
    // Takes the operator's way in: a real mouse click that selects the node, opens its menu and
    // runs the choice. The row is scrolled into view first because a click needs a point inside
    // the viewport. A failed assertion leaves only this helper, and the calling test goes on.
    void RightPress(uint32_t data)
    {
        QTreeWidgetItem* item = Find(data);
        ASSERT_NE(item, nullptr) << std::hex << data;
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, tree.visualItemRect(item).center());
    }
    // Selects the node and sends the command directly, without opening a menu. A test can
    // therefore send a command that the menu would not offer for that kind of node, as the
    // wrong-kind test does.
    void Command(uint32_t data, int id)
    {
        ASSERT_TRUE(tree.SelectItemByData(data)) << std::hex << data;
        tree.OnCommand(id);
    }
    // The name edits of the two name dialogs.
    static QLineEdit* NameEdit(CModifyControlName* d) { return d->findChild<QLineEdit*>("id1872"); }
    // Answer picks the overload by its dialog type, so one template serves both dialogs although
    // their edits have different ids.
    static QLineEdit* NameEdit(CChangeSignalName* d) { return d->findChild<QLineEdit*>("id1292"); }
    // The name the next name dialog of that kind is given, or a cancel.
    template <class Dialog>
    static void Answer(ModalScript& script, const char* name)
    {
        // The handler runs later, when the dialog opens, and keeps only the pointer to the name.
        // The text must live until then, as the string literals passed here do.
        script.Then<Dialog>([name](Dialog* d) {
            if (!name) {
                d->reject();
                return;
            }
            NameEdit(d)->setText(QString::fromUtf8(name));
            d->accept();
        });
    }
    // The groups as the file has them, read afresh.
    std::map<int, tagSourceGroup> StoredGroups() const
    {
        // Reading through a second store shows what reached the file. The fixture's own store
        // would also show a change that was made in memory and not written.
        CSourceGroupStore fresh;
        fresh.Load(folder.File("Group_SIGNAL.txt"));
        std::map<int, tagSourceGroup> groups;
        fresh.GetGroups(groups);
        return groups;
    }

    // Declared before the store that loads from it, so the folder is destroyed after the store.
    testsupport::TempFolder folder;
    CSourceGroupStore store;
    // Prompts are answered with yes unless a test calls SetAnswer(false), and their texts are kept
    // in order.
    testsupport::PromptRecorder prompts{true};
    PopupMenuHandler previousMenu;
    int menusOpened = 0;
    // The command id that the next menu returns. It stays in force for later menus too, so a test
    // that only wants to look at a menu sets it back to 0.
    int menuChoice = 0;
    std::vector<QString> menuTexts;
};

// The three fixtures add nothing. They only give the tests separate suite names over the same
// set-up.
class sourceTreeMenu : public SourceTreeMenuTest {};
class sourceTreeGroups : public SourceTreeMenuTest {};
class sourceTreeCommands : public SourceTreeMenuTest {};

}  // namespace

// ---- What each node is offered ---------------------------------------------------------------

TEST_F(sourceTreeMenu, EntriesByProcessorTypeAndKindOfNode)
{
    // The full set of entries, which the window processor cases expect whatever the node is.
    std::set<int> all;
    for (int id : {P, 33175, 33177, 33178, 33157, 33010, 33028, 33029, 33067, 33120, 33096, 33126, 33099, 33153,
                   33154, 33174, 33021, 33064, 33065, 33066})
        all.insert(id);
    // 33153 and 33154 turn up in the table for sources of processor type 5 and for the window
    // processors, but for no node of a splicing processor.
    std::set<int> splicingOther = all;
    splicingOther.erase(33153);
    splicingOther.erase(33154);
    // Packs a mixed-matrix source: the mix id from bit 0, the card type from bit 10 and the input
    // from bit 16. For example mix(3, 13, 2) is 3 + 0x3400 + 0x20000 = 0x23403.
    auto mix = [](int mixId, int type, int input) {
        return static_cast<uint32_t>(mixId | type << 10 | input << 16);
    };
    // These two records go into the context without a Refill, so the tree has no nodes for them.
    // MenuEntriesFor is given a packed id and needs no item.
    ctx.sources[0].push_back(Record(5, 17));
    ctx.sources[0].push_back(Record(8, 8));

    // For processor types 2 and 4 an input is its channel shifted left by 8, with a quarter or
    // mode in the low byte: 0x302 is quarter 2 of input 3. Input 7 has no record on purpose, and
    // the row for it shows what is offered when the card type is unknown.
    const struct {
        const char* name;
        int processor;
        uint32_t data;
        std::set<int> entries;
    } cases[] = {
        {"root", 4, 0x01000001u, {33175, 33021}},
        {"group", 2, 0xA0000001u, {33177, 33178}},
        {"audio card input", 4, 0x200, {P, 33126, 33021}},
        {"VGA input", 4, 0x100, {P, 33157, 33010, 33067, 33028, 33029, 33021, 33064}},
        {"four-picture input", 4, 0x300, {P, 33157, 33120, 33021, 33064}},
        {"network card input", 2, 0x400, {P, 33157, 33028, 33096, 33021, 33064}},
        {"type-17 input", 4, 0x500, {P, 33157, 33028, 33029, 33174, 33021, 33064}},
        {"DVI input", 4, 0x600, {P, 33157, 33028, 33029, 33021, 33064}},
        {"input without a record", 4, 0x700,
         {P, 33157, 33010, 33028, 33029, 33067, 33120, 33096, 33126, 33099, 33174, 33021, 33064}},
        {"quarter of a four-picture input", 4, 0x302, {33028, 33126, 33065}},
        {"mode 5 of a four-picture input", 4, 0x10305, {33028, 33126, 33065, 33066}},
        {"mode 3 of a type-8 input", 4, 0x803, {33028, 33126, 33065}},
        {"mode 5 of a network card", 4, 0x405, {33065, 33066, 33096}},
        {"mode 5 of a VGA input", 4, 0x105, {33065, 33066}},
        {"quarter of a VGA input", 4, 0x101, splicingOther},
        {"mix root", 5, 0x01000001u, {33175, 33021}},
        {"mix group", 5, 0xA0000002u, {33177, 33178}},
        {"mix audio card", 5, mix(3, 13, 2), {33126, 33021}},
        {"mix VGA", 5, mix(1, 1, 1), {P, 33028, 33029, 33010, 33067, 33153, 33154, 33021}},
        {"mix network card", 5, mix(4, 14, 4), {P, 33028, 33096, 33153, 33154, 33021}},
        {"mix type 7", 5, mix(5, 7, 5), {P, 33028, 33029, 33120, 33153, 33154, 33021}},
        {"mix type 4", 5, mix(6, 4, 6), {P, 33028, 33029, 33174, 33153, 33154, 33021}},
        {"window processor root", 1, 0x01000001u, all},
        {"window processor input", 3, 0x100, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.nProcessorType = c.processor;
        EXPECT_EQ(tree.MenuEntriesFor(c.data), c.entries);
        // Over a serial line the overlay is never offered.
        ctx.bSerialController = true;
        std::set<int> serial = c.entries;
        // Erasing an id that is not in the set changes nothing, so rows without the overlay must
        // give the same entries on both kinds of line.
        serial.erase(33028);
        EXPECT_EQ(tree.MenuEntriesFor(c.data), serial);
        // The context is shared by all rows, so the flag is cleared before the next one.
        ctx.bSerialController = false;
    }
}

// Follows one click through selection, menu and command, then repeats it with another language and
// other user types. menusOpened runs on through the test, so each expected count includes the
// menus before it.
TEST_F(sourceTreeMenu, ARightClickSelectsItsNodeAndShowsItsMenuToAllButUsers)
{
    // With -1 the store picks the id itself: Lobby becomes group 1 and Stage group 2, the number
    // used below to look it up.
    store.AddGroup(-1, "Lobby");
    store.AddGroup(-1, "Stage");
    tree.Refill();
    // Selects a different node first, so that the click has to change the selection for the check
    // below to hold.
    ASSERT_TRUE(tree.SelectItemByData(0x100));
    RightPress(0x200);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(menuTexts, (std::vector<QString>{"移动到分组", "未分组", "Lobby", "Stage", "音频输入卡属性", "更改名称"}));
    EXPECT_EQ(Tree::ItemData(tree.SelectedItem()), 0x200u);

    // The chosen command acts on the clicked node, not on the one selected before.
    ASSERT_TRUE(tree.SelectItemByData(0x100));
    // The move commands count groups from zero, so ID_MOVE_FIRST + 1 means the second group,
    // Stage.
    menuChoice = CSignalSourceTree::ID_MOVE_FIRST + 1;
    RightPress(0x200);
    // StoredGroups returns a map, and indexing a missing group in it gives an empty one. A move
    // that did not reach the file thus shows as a failed comparison, not as a crash.
    EXPECT_EQ(StoredGroups()[2].Channels, std::vector<int>{2});
    menuChoice = 0;

    ctx.nLanguage = 2;
    RightPress(0x01000001u);
    EXPECT_EQ(menuTexts, (std::vector<QString>{"Add Group", "Rename"}));

    ctx.nLoginUserType = 1;
    RightPress(0x100);
    // Still 3, after two clicks on input 2 and one on the root: user type 1 got no menu. Type 2
    // gets one, which makes 4.
    EXPECT_EQ(menusOpened, 3);
    ctx.nLoginUserType = 2;
    RightPress(0x100);
    EXPECT_EQ(menusOpened, 4);
}

// The twenty groups are put straight into the store, which takes more than the sixteen that the
// add command allows. The tree is not refilled before the click.
TEST_F(sourceTreeMenu, TheMovePopupOffersNineteenGroupsAtMost)
{
    for (int k = 1; k <= 20; ++k)
        store.AddGroup(-1, QStringLiteral("G%1").arg(k));
    RightPress(0x100);
    // "移动到分组", "未分组", 19 groups, then the input's own entries.
    ASSERT_GT(menuTexts.size(), 21u);
    // The submenu's title is at index 0 and the ungrouped entry at 1, so group k is at k + 1 and
    // G19 at index 20. The size check above keeps these indexes in range.
    EXPECT_EQ(menuTexts[1], "未分组");
    EXPECT_EQ(menuTexts[20], "G19");
    EXPECT_EQ(std::count(menuTexts.begin(), menuTexts.end(), "G20"), 0);
}

// ---- Groups --------------------------------------------------------------------------------

TEST_F(sourceTreeGroups, AddedRenamedMovedAndDeletedGroupsReachTheFileAndTheTree)
{
    {
        ModalScript script;
        script.Then<CModifyControlName>([](CModifyControlName* d) {
            EXPECT_EQ(NameEdit(d)->text(), "新组");
            NameEdit(d)->setText("Lobby");
            d->accept();
        });
        Command(0x01000001u, Tree::ID_ADD_GROUP);
        EXPECT_EQ(script.Done(), 1);
    }
    ASSERT_EQ(StoredGroups().size(), 1u);
    EXPECT_EQ(StoredGroups()[1].Name, "Lobby");
    ASSERT_NE(Find(0xA0000001u), nullptr);

    // Group 1 is the first in the popup, hence ID_MOVE_FIRST without an offset. The file lists the
    // channels as 3 and then 6.
    Command(0x300, Tree::ID_MOVE_FIRST);
    Command(0x600, Tree::ID_MOVE_FIRST);
    EXPECT_EQ(StoredGroups()[1].Channels, (std::vector<int>{3, 6}));
    EXPECT_EQ(Children(Find(0xA0000001u)).size(), 2u);
    EXPECT_EQ(Find(0x600)->parent(), Find(0xA0000001u));
    Command(0x600, Tree::ID_UNGROUP);
    EXPECT_EQ(StoredGroups()[1].Channels, std::vector<int>{3});
    EXPECT_EQ(Find(0x600)->parent(), Root());
    // A move to a group beyond the last one changes nothing.
    Command(0x300, Tree::ID_MOVE_FIRST + 1);
    EXPECT_EQ(StoredGroups()[1].Channels, std::vector<int>{3});

    {
        ModalScript script;
        // Answers are used up in the order they are queued: the first rename is cancelled and the
        // second gives Hall. A command returns only when its dialog has closed, so the check
        // between the two sees the cancelled state.
        Answer<CModifyControlName>(script, nullptr);
        Answer<CModifyControlName>(script, "Hall");
        Command(0xA0000001u, Tree::ID_RENAME_GROUP);
        EXPECT_EQ(StoredGroups()[1].Name, "Lobby");
        Command(0xA0000001u, Tree::ID_RENAME_GROUP);
        EXPECT_EQ(script.Done(), 2);
    }
    EXPECT_EQ(StoredGroups()[1].Name, "Hall");
    EXPECT_EQ(Find(0xA0000001u)->text(0), "Hall");

    // A refused prompt must leave the group in the file. The second try is accepted, and the same
    // question is therefore recorded twice.
    prompts.SetAnswer(false);
    Command(0xA0000001u, Tree::ID_DELETE_GROUP);
    EXPECT_EQ(StoredGroups().size(), 1u);
    prompts.SetAnswer(true);
    Command(0xA0000001u, Tree::ID_DELETE_GROUP);
    EXPECT_EQ(prompts.Texts(), (QStringList{"删除 :Hall", "删除 :Hall"}));
    EXPECT_TRUE(StoredGroups().empty());
    EXPECT_EQ(Find(0xA0000001u), nullptr);
    // Deleting a group does not take its inputs along: input 3 goes back under the root.
    EXPECT_EQ(Find(0x300)->parent(), Root());
}

// The answer is queued only to show that it is not used. Done counts the dialogs that were
// answered, so 0 means none opened.
TEST_F(sourceTreeGroups, ASeventeenthGroupIsRefusedWithoutADialog)
{
    for (int k = 1; k <= 16; ++k)
        store.AddGroup(-1, QStringLiteral("G%1").arg(k));
    ModalScript script;
    Answer<CModifyControlName>(script, "More");
    Command(0x01000001u, Tree::ID_ADD_GROUP);
    EXPECT_EQ(script.Done(), 0);
    std::map<int, tagSourceGroup> groups;
    store.GetGroups(groups);
    EXPECT_EQ(groups.size(), 16u);
}

// ---- Names and the input's card -------------------------------------------------------------

TEST_F(sourceTreeCommands, RenamesReachTheNamesOfTheControllerTheInputAndTheMixSource)
{
    // Ten characters over the sixty that are kept, to show that the name is cut both in the names
    // and on the node.
    const QString longName(70, u'x');
    {
        ModalScript script;
        Answer<CModifyControlName>(script, "East wall");
        script.Then<CChangeSignalName>([&](CChangeSignalName* d) {
            // The dialog takes the input in the upper 16 bits, 6 << 16 = 0x60000, while the tree's
            // node for the same input is 6 << 8 = 0x600.
            EXPECT_EQ(d->m_nId, 6 << 16);
            NameEdit(d)->setText(longName);
            d->accept();
        });
        Answer<CChangeSignalName>(script, nullptr);
        Command(0x01000001u, Tree::ID_RENAME);
        Command(0x600, Tree::ID_RENAME);
        Command(0x100, Tree::ID_RENAME);
        EXPECT_EQ(script.Done(), 3);
    }
    EXPECT_EQ(ctx.controllerNames[1], "East wall");
    EXPECT_EQ(Root()->text(0), "East wall");
    EXPECT_EQ(ctx.sourceNames[6], longName.left(60));
    EXPECT_EQ(Find(0x600)->text(0), longName.left(60));
    EXPECT_EQ(ctx.sourceNames[1], "In 1");

    // The mixed matrix names the source by its mix id.
    ctx.nProcessorType = 5;
    ctx.mixRecords = {Mix(7, 6)};
    ctx.mixNames[7] = "Mix 7";
    tree.Refill();
    // The type in the packed id is that of the physical input's record: input 6 is of type 2, so
    // the source is 7 + 0x800 + 0x60000 = 0x60807.
    const uint32_t source = 7 | 2 << 10 | 6 << 16;
    ModalScript script;
    Answer<CChangeSignalName>(script, "Camera");
    Command(source, Tree::ID_RENAME);
    EXPECT_EQ(ctx.mixNames[7], "Camera");
    EXPECT_EQ(Find(source)->text(0), "Camera");
}

TEST_F(sourceTreeCommands, TheFramesContextKeepsARenamedControllerInTheNamesStore)
{
    // The store needs an existing names file to load, and an empty root element is enough for it
    // to return 1.
    ASSERT_TRUE(folder.Write("SpM_Name.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n</ROOT>\n"));
    CSignalSourceStore& names = CSignalSourceStore::GetInstance();
    ASSERT_EQ(names.LoadSourceNames(folder.File("SpM_Name.xml")), 1);
    MakeFrameSourceTreeContext(nullptr)->SetControllerName(2, QStringLiteral("北厅"));
    std::string stored;
    EXPECT_EQ(names.GetControllerName(2, &stored), 1);
    // Decoding the stored bytes as UTF-8 gives the Chinese name back, so the store holds UTF-8.
    EXPECT_EQ(QString::fromStdString(stored), "北厅");
    // The store is a single instance that outlives this test and its scratch folder, so it is
    // given another path before the folder goes.
    names.LoadSourceNames(QString());
}

TEST_F(sourceTreeCommands, CommandsOnTheWrongKindOfInputPromptOrDoNothing)
{
    // The menus of these inputs do not offer these commands, so they are sent directly. Each must
    // stop at its prompt, with no call made on the context.
    Command(0x600, Tree::ID_INPUT_PROPERTIES);
    Command(0x600, Tree::ID_VGA_TO_YPBPR);
    Command(0x100, Tree::ID_IP_CARD_PROPERTIES);
    EXPECT_EQ(prompts.Texts(),
              (QStringList{"当前通道不是VGA信号源!!", "当前通道不是VGA信号源!!", "当前通道不是网络卡信号源!!"}));
    EXPECT_TRUE(ctx.calls.empty());

    // The right kinds open their dialogs; the network card's repaints the wall afterwards.
    ModalScript script;
    script.Then<CIPNetworkCardProp>([](CIPNetworkCardProp* d) { d->reject(); });
    Command(0x400, Tree::ID_IP_CARD_PROPERTIES);
    EXPECT_EQ(script.Done(), 1);
    // The repaint comes even though the dialog was cancelled.
    EXPECT_EQ(ctx.calls, std::vector<QString>{"Repaint"});

    // The batch switch starts at the input on splicing processors only.
    ctx.calls.clear();
    // Three tries leave a single call: the root is no input, and processor type 1 is not a
    // splicing one. Only the try on input 3 with type 4 passes its channel on.
    Command(0x300, Tree::ID_BATCH_SWITCH);
    Command(0x01000001u, Tree::ID_BATCH_SWITCH);
    ctx.nProcessorType = 1;
    Command(0x300, Tree::ID_BATCH_SWITCH);
    EXPECT_EQ(ctx.calls, std::vector<QString>{"SwitchGroup 3"});
}

TEST_F(sourceTreeCommands, TheOverlayPausesScenePollingWhileItsDialogRuns)
{
    std::vector<QString> during;
    ModalScript script;
    script.Then<CFontOverlap>([&](CFontOverlap* d) {
        // The calls are copied while the dialog is open. Looked at afterwards, the list could not
        // show that polling had stopped before the dialog ran.
        during = ctx.calls;
        d->reject();
    });
    Command(0x600, Tree::ID_CHARACTER_OVERLAY);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(during, std::vector<QString>{"StopPolling"});
    EXPECT_EQ(ctx.calls, (std::vector<QString>{"StopPolling", "StartPolling 1"}));
}

TEST_F(sourceTreeCommands, TheKeyPanelProgramStartsWithItsArgumentsOnlyForProtocol28)
{
    std::vector<std::pair<QString, QStringList>> started;
    // The replacement only notes the program and its arguments and reports success, so no process
    // is started.
    const platform::ProgramStarter previous = platform::SetProgramStarter([&](const QString& p, const QStringList& a) {
        started.emplace_back(p, a);
        return true;
    });
    ctx.nScreenProtocol = 27;
    Command(0x100, Tree::ID_SELECT_MATRIX_INPUT);
    EXPECT_TRUE(started.empty());
    ctx.nScreenProtocol = 28;
    Command(0x100, Tree::ID_SELECT_MATRIX_INPUT);
    // Put back before the assertion below, which would leave the test on failure, because the
    // replacement refers to a local variable of this test.
    platform::SetProgramStarter(previous);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, platform::AppDir() + "HoneywellKeyPanel");
    EXPECT_EQ(started[0].second, (QStringList{"1", "1"}));
}

// The EDID written to the simulated processor: the result prompts, one file at a time.
TEST_F(sourceTreeCommands, TheEdidUpdateWritesTheChosenFileToTheSimulatedProcessor)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-basic.json")));
    testsupport::ProcessorLink link(sim.TcpPort("processor"));
    ASSERT_TRUE(link.Connected());
    const QByteArray row = "00 | 00 FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00\n";
    QByteArray text = "EDID BYTES:\n0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n------------\n";
    // Sixteen rows of sixteen bytes make 256 bytes under the column heading. The rows may all be
    // the same, since the test looks only at whether the file is accepted.
    for (int i = 0; i < 16; ++i)
        text += row;
    ASSERT_TRUE(folder.Write("edid/good.dat", text));
    ASSERT_TRUE(folder.Write("edid/bad.dat", "no edid here\n"));

    // Input 1 is on the processor, input 6 is not; a cancelled file dialog writes nothing.
    const struct {
        uint32_t node;
        const char* file;
    } cases[] = {{0x100, "good.dat"}, {0x100, "bad.dat"}, {0x600, "good.dat"}, {0x100, nullptr}};
    for (const auto& c : cases) {
        ModalScript script;
        script.Then<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
            if (!c.file) {
                d->reject();
                return;
            }
            d->selectFile(folder.File(QStringLiteral("edid/") + c.file));
            // QFileDialog makes accept protected, so the call goes through QDialog, where it is
            // public. It is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        Command(c.node, Tree::ID_EDID_UPDATE);
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(prompts.Texts(),
              (QStringList{"更新通道的EDIT信息成功!!", "无效的EDID 文件 !", "更新#6通道的EDIT信息失败!!"}));
    // The invalid file and the cancel send nothing.
    EXPECT_EQ(sim.CallCount(QStringLiteral("HT_SetChanenlEdid")), 2);
}

// ---- Cut modes -----------------------------------------------------------------------------

namespace {

// The cut modes also in Config/SignalMode.ini of the scratch folder; input 6 has only its
// quarters, input 4 modes 5 to 7 after its quarters.
class sourceTreeCutModes : public SourceTreeMenuTest {
protected:
    // Runs after the common set-up and replaces the mode list it gave input 4. The file starts
    // empty and the modes go only into the context, so a key found in it later was written by the
    // command under test.
    void SetUp() override
    {
        SourceTreeMenuTest::SetUp();
        ASSERT_TRUE(folder.Write("Config/SignalMode.ini", ""));
        ctx.strSignalModePath = folder.File("Config/SignalMode.ini");
        ctx.cutModes[0][6].vecModes = Quarters();
        ctx.cutModes[0][4].vecModes = Quarters();
        for (const char16_t* name : {u"Left", u"Middle", u"Right"})
            ctx.cutModes[0][4].vecModes.push_back(Region(static_cast<int>(ctx.cutModes[0][4].vecModes.size()) + 1, name,
                                                         0, 0, 960, 1080));
        tree.Refill();
    }
    static tagSignalMode Region(int id, const char16_t* name, int x, int y, int w, int h)
    {
        tagSignalMode m = Mode(id, name);
        m.hstart = x;
        m.vstart = y;
        m.hsize = w;
        m.vsize = h;
        return m;
    }
    // The four share one rectangle, because the tests rely on their number and ids and not on
    // where they lie.
    static std::vector<tagSignalMode> Quarters()
    {
        std::vector<tagSignalMode> modes;
        for (int id = 1; id <= 4; ++id)
            modes.push_back(Region(id, u"Q", 0, 0, 960, 540));
        return modes;
    }
    // The section is the channel and the key is the mode; a missing key gives an empty string. The
    // cache is dropped first so that the value comes from the file. A value holds name, x, width,
    // y, height, in that order and not as Region takes them.
    QString Stored(int channel, int mode) const
    {
        platform::DropProfileCache();
        return platform::GetPrivateProfileString(QString::number(channel), QString::number(mode), QString(),
                                                 ctx.strSignalModePath);
    }
    // The mode dialog's answer: a name and a rectangle, then OK.
    static void Fill(ModalScript& script, const char* name, std::array<int, 4> xywh, QString* shownName = nullptr)
    {
        // Captures by copy, as the handler runs after Fill has returned. shownName is copied as a
        // pointer, so the string it points to must still exist when the dialog opens.
        script.Then<COpenWinMode>([=](COpenWinMode* d) {
            if (shownName)
                *shownName = d->findChild<QLineEdit*>("id1287")->text();
            d->findChild<QLineEdit*>("id1287")->setText(QString::fromUtf8(name));
            // The edits in the order x, y, width, height to match xywh; their ids do not run in
            // that order.
            const char* edits[] = {"id1282", "id1284", "id1283", "id1285"};
            for (int i = 0; i < 4; ++i)
                d->findChild<QLineEdit*>(edits[i])->setText(QString::number(xywh[i]));
            // Clicks the button instead of accepting the dialog, so the dialog's own OK handling
            // runs, and a disabled button would do nothing.
            d->findChild<QPushButton*>("id1")->click();
        });
    }
};

}  // namespace

// In the file a comma parts the fields, so the comma in a,b becomes an underscore. Spaces at the
// ends are dropped and an inner one becomes an underscore.
TEST_F(sourceTreeCutModes, AddedModesFollowTheLastOneWithNamesTheFileCanHold)
{
    QString shown;
    {
        ModalScript script;
        Fill(script, " big left ", {10, 20, 300, 200}, &shown);
        Fill(script, "a,b", {0, 0, 64, 48});
        Command(0x600, Tree::ID_ADD_MODE);
        Command(0x600, Tree::ID_ADD_MODE);
        EXPECT_EQ(script.Done(), 2);
    }
    EXPECT_EQ(shown, "新建模式");
    // Input 6 has four quarters, which it does not list as nodes, so the new modes get ids 5 and 6
    // and are its only children.
    EXPECT_EQ(Children(Find(0x600)), (std::vector<Node>{{"big_left", 0x605}, {"a_b", 0x606}}));
    // Typed as x 10, y 20, width 300, height 200 and stored as x, width, y, height: 10,300,20,200.
    EXPECT_EQ(Stored(6, 5), "big_left ,10,300,20,200");
    EXPECT_EQ(Stored(6, 6), "a_b ,0,64,0,48");

    // A cancelled dialog adds nothing.
    ModalScript cancel;
    cancel.Then<COpenWinMode>([](COpenWinMode* d) { d->reject(); });
    Command(0x600, Tree::ID_ADD_MODE);
    EXPECT_EQ(cancel.Done(), 1);
    EXPECT_EQ(Find(0x600)->childCount(), 2);
    EXPECT_EQ(Stored(6, 7), "");
}

TEST_F(sourceTreeCutModes, PastThirtyTwoModesTheDialogRefusesToSave)
{
    // Fills input 4 up to 32 modes: four quarters, the three from the set-up and these 25. The
    // last node is therefore 0x400 + 32 = 0x420.
    for (int id = 8; id <= 32; ++id)
        ctx.cutModes[0][4].vecModes.push_back(Region(id, u"M", 0, 0, 8, 8));
    tree.Refill();
    ASSERT_EQ(Tree::ItemData(Find(0x400)->child(Find(0x400)->childCount() - 1)), 0x420u);
    // Starts as true, so the check fails if the handler did not run.
    bool okEnabled = true;
    ModalScript script;
    script.Then<COpenWinMode>([&](COpenWinMode* d) {
        okEnabled = d->findChild<QPushButton*>("id1")->isEnabled();
        // Accepts past the disabled button, to show that even then no mode 33 gets into the tree
        // or the file.
        d->accept();
    });
    Command(0x400, Tree::ID_ADD_MODE);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_FALSE(okEnabled);
    // 32 modes less the four quarters, which a network card does not show as nodes.
    EXPECT_EQ(Find(0x400)->childCount(), 28);
    EXPECT_EQ(Stored(4, 33), "");
}

TEST_F(sourceTreeCutModes, AnEditAndARenameRewriteTheModesKeyOnly)
{
    ModalScript script;
    Fill(script, "Right half", {960, 0, 960, 1080});
    Answer<CChangeSignalName>(script, "Wide");
    Command(0x405, Tree::ID_EDIT_MODE);
    Command(0x406, Tree::ID_RENAME);
    EXPECT_EQ(script.Done(), 2);
    EXPECT_EQ(Find(0x405)->text(0), "Right_half");
    // x and width are both 960 here, so the key reads 960,960 and then 0,1080 for y and height.
    EXPECT_EQ(Stored(4, 5), "Right_half ,960,960,0,1080");
    // The rename keeps the rectangle and leaves the names store alone.
    EXPECT_EQ(Find(0x406)->text(0), "Wide");
    EXPECT_EQ(Stored(4, 6), "Wide ,0,960,0,1080");
    EXPECT_EQ(ctx.sourceNames[4], "In 4");
    // Uses count, because indexing the map would create the very entry that must be missing.
    EXPECT_EQ(ctx.sourceNames.count(4 << 8), 0u);

    // A mode the input's list does not have edits nothing.
    ctx.cutModes[0][4].vecModes.pop_back();
    ModalScript none;
    none.Then<COpenWinMode>([](COpenWinMode* d) { d->accept(); });
    Command(0x407, Tree::ID_EDIT_MODE);
    EXPECT_EQ(none.Done(), 0);
}

TEST_F(sourceTreeCutModes, ADeleteAsksInTheOperatorsLanguageAndRenumbersTheRest)
{
    // Cancelled in each language: nothing goes.
    prompts.SetAnswer(false);
    for (int language : {0, 1, 2}) {
        ctx.nLanguage = language;
        Command(0x406, Tree::ID_DELETE_MODE);
    }
    // One language after the other: simplified Chinese for 0, traditional Chinese for 1 and
    // English for 2.
    EXPECT_EQ(prompts.Texts(), (QStringList{"删除模式 ?", "刪除模式 ?", "Delete Mode  ?"}));
    EXPECT_EQ(Find(0x400)->childCount(), 3);

    // Another type renumbers from 5, in the tree and in the file.
    prompts.SetAnswer(true);
    Command(0x406, Tree::ID_DELETE_MODE);
    EXPECT_EQ(Children(Find(0x400)), (std::vector<Node>{{"Left", 0x405}, {"Right", 0x406}}));
    // Middle was mode 6. Right moves from 7 to 6 and takes its rectangle with it, and the old key
    // 7 must go, or the file would list Right twice.
    EXPECT_EQ(Stored(4, 6), "Right ,0,960,0,1080");
    EXPECT_EQ(Stored(4, 7), "");

    // A four-picture card lists its quarters as modes 1 to 4 and renumbers from 1.
    ctx.cutModes[0][3].vecModes.clear();
    int id = 1;
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"})
        ctx.cutModes[0][3].vecModes.push_back(Region(id++, name, 0, 0, 960, 540));
    tree.Refill();
    // Removes B, so C, D and E move from 3, 4 and 5 to 2, 3 and 4, and A stays at 1.
    Command(0x302, Tree::ID_DELETE_MODE);
    EXPECT_EQ(Children(Find(0x300)),
              (std::vector<Node>{{"A", 0x301}, {"C", 0x302}, {"D", 0x303}, {"E", 0x304}}));
    EXPECT_EQ(Stored(3, 2), "C ,0,960,0,540");
    EXPECT_EQ(Stored(3, 4), "E ,0,960,0,540");
}

// A type-8 input lists its modes from 5 and keeps that numbering after a delete.
TEST_F(sourceTreeCutModes, ATypeEightInputRenumbersFromFive)
{
    ctx.sources[0].push_back(Record(8, 8));
    NameAll({8});
    ctx.cutModes[0][8].vecModes = Quarters();
    for (int id = 5; id <= 7; ++id)
        ctx.cutModes[0][8].vecModes.push_back(Region(id, u"M", 0, 0, 8, 8));
    tree.Refill();
    Command(0x805, Tree::ID_DELETE_MODE);
    // Both remaining modes are called M, so the ids carry the check: the old 6 and 7 are now 5 and
    // 6.
    EXPECT_EQ(Children(Find(0x800)), (std::vector<Node>{{"M", 0x805}, {"M", 0x806}}));
}

namespace {

class deviceTextCodePage : public SourceTreeMenuTest {};

}  // namespace

// The processor names its cards in its own code page (GBK): the rename dialog shows the card's
// Chinese name whole, as far as the record's 15 bytes hold it.
TEST_F(deviceTextCodePage, TheRenameDialogShowsTheProcessorsCardName)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-basic.json")));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    tagINPUTSOURCE_LIST* list = nullptr;
    ASSERT_TRUE(HT_QueryAllSlotCardList(link.Handle(), &list));
    for (int i = 0; i < list->nCount; ++i) {
        // Input 3 is the third record of the fixture's list, hence index 2. The simulated
        // processor's card takes its place there.
        if (list->pItems[i].nSlotId == 3)
            ctx.sources[0][2] = tagSourceRecord::FromSlotCard(list->pItems[i]);
    }
    // The query hands over a list that the caller must release, and the loop has taken what it
    // needs by now.
    HT_DestroySlotCardList(&list);
    ASSERT_EQ(ctx.sources[0][2].nSlotId, 3);
    tree.Refill();

    QString shown;
    ModalScript script;
    script.Then<CChangeSignalName>([&](CChangeSignalName* d) {
        shown = d->m_strType;
        d->reject();
    });
    Command(0x300, Tree::ID_RENAME);
    EXPECT_EQ(script.Done(), 1);
    // Seven characters at two bytes each in GBK make 14 bytes, so the name fits in the 15 and is
    // not cut.
    EXPECT_EQ(shown, QStringLiteral("四画面卡输入源"));
}

// ---- A refill under a menu or a dialog ---------------------------------------------------------

namespace {

// The watcher's read refills the tree while the operator has a menu or a dialog of a node open:
// here input 1 loses its picture, as a read that finds a card changed brings it.
class sourceTreeRefilledUnderADialog : public sourceTreeCutModes {
protected:
    // Flips the valid flag of input 1, so a second call in the same test brings the picture back.
    // It calls the fill method for the processor type directly, and the counter lets a test check
    // that the refill really happened.
    void WatcherRefill()
    {
        ctx.sources[0][0].nValid ^= 1;
        if (ctx.nProcessorType == 5)
            tree.FillTreeMixMatrix();
        else
            tree.FillTreeInputs();
        ++refills;
    }
    // The name dialogs and the mode dialog: the refill lands (with bRefill), then the name (and a
    // mode's rectangle) is typed and OK chosen.
    void RefillThenName(ModalScript& script, const QString& name, bool bRefill)
    {
        // Written for the base class, so it answers whichever dialog the command opens. It fills
        // in the edits it finds and skips those the dialog does not have.
        script.Then<QDialog>([this, name, bRefill](QDialog* d) {
            if (bRefill)
                WatcherRefill();
            for (const char* edit : {"id1292", "id1872", "id1287"}) {
                if (auto* line = d->findChild<QLineEdit*>(edit))
                    line->setText(name);
            }
            const std::pair<const char*, int> rectangle[] = {{"id1282", 0}, {"id1284", 0}, {"id1283", 960}, {"id1285", 1080}};
            for (const auto& [edit, value] : rectangle) {
                if (auto* line = d->findChild<QLineEdit*>(edit))
                    line->setText(QString::number(value));
            }
            // Presses OK where the dialog has that button and accepts the dialog directly where it
            // has none.
            if (auto* ok = d->findChild<QPushButton*>("id1"))
                ok->click();
            else
                d->accept();
        });
    }
    int refills = 0;
};

}  // namespace

// Runs each row through a real right click, with one refill between the click and the use of the
// typed name. The rows share a fixture, so the changes of earlier rows stay and are checked
// together at the end.
TEST_F(sourceTreeRefilledUnderADialog, EachDialogOfANodeNamesTheNodeItWasOpenedFor)
{
    struct Row {
        const char* what;
        uint32_t node;      // right-clicked
        int command;        // chosen in its menu
        bool bInMenu;       // the refill lands while the menu is open, else while the dialog is
        // Differs from the clicked node only for the added mode: input 4 already has modes up to
        // 7, so the new one appears as 0x408.
        uint32_t shows;     // the node that shows the name typed
    };
    const Row rows[] = {
        {"an input's rename", 0x600, Tree::ID_RENAME, false, 0x600},
        {"the controller's rename", 0x01000001u, Tree::ID_RENAME, false, 0x01000001u},
        {"a cut mode's rename", 0x406, Tree::ID_RENAME, false, 0x406},
        {"a cut mode's edit", 0x405, Tree::ID_EDIT_MODE, false, 0x405},
        {"a cut mode added", 0x400, Tree::ID_ADD_MODE, false, 0x408},
        {"an input's rename chosen after a refill", 0x100, Tree::ID_RENAME, true, 0x100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The node's id in hexadecimal makes each name different, so a name that lands on the
        // wrong node is noticed: 0x600 gives Renamed_600.
        const QString name = QStringLiteral("Renamed_%1").arg(row.node, 0, 16);
        refills = 0;
        menuChoice = row.command;
        // Stands in for the fixture's handler for this row only. It refers to the row, so the
        // fixture's handler is put back before the next one.
        const PopupMenuHandler plain = SetPopupMenuHandler([&](QMenu&, const QPoint&) {
            if (row.bInMenu)
                WatcherRefill();
            return menuChoice;
        });
        {
            ModalScript script;
            // The flag is the reverse of bInMenu, so the refill comes either under the menu or
            // under the dialog and not in both, which the count of 1 confirms.
            RefillThenName(script, name, !row.bInMenu);
            RightPress(row.node);
            EXPECT_EQ(script.Done(), 1);
        }
        SetPopupMenuHandler(plain);
        EXPECT_EQ(refills, 1);
        const QTreeWidgetItem* shown = Find(row.shows);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(0), name);
        // The refill must leave the clicked node selected. For the added mode that is still the
        // input, not the new mode.
        EXPECT_EQ(Tree::ItemData(tree.SelectedItem()), row.node);
    }
    // What the stores hold follows the same nodes.
    EXPECT_EQ(ctx.sourceNames[6], "Renamed_600");
    EXPECT_EQ(ctx.sourceNames[1], "Renamed_100");
    EXPECT_EQ(ctx.controllerNames[1], "Renamed_1000001");
    EXPECT_EQ(Stored(4, 5), "Renamed_405 ,0,960,0,1080");
    EXPECT_EQ(Stored(4, 6), "Renamed_406 ,0,960,0,1080");
    EXPECT_EQ(Stored(4, 8), "Renamed_400 ,0,960,0,1080");
}

TEST_F(sourceTreeRefilledUnderADialog, ADeleteConfirmedAfterARefillTakesItsModeOnly)
{
    // Replaces the fixture's recorder with a prompt that refills the tree while the question is
    // open and then answers yes. The recorder is put back after the click.
    const PromptHandler recorder = SetPromptHandler([this](const QString&, PromptKind) {
        WatcherRefill();
        return true;
    });
    menuChoice = Tree::ID_DELETE_MODE;
    RightPress(0x406);
    SetPromptHandler(recorder);
    EXPECT_EQ(refills, 1);
    // Middle alone is gone. A delete that lost its node in the refill would take another mode or
    // none.
    EXPECT_EQ(Children(Find(0x400)), (std::vector<Node>{{"Left", 0x405}, {"Right", 0x406}}));
    EXPECT_EQ(Stored(4, 6), "Right ,0,960,0,1080");
    EXPECT_EQ(Stored(4, 7), "");
}

// On the mixed matrix a refill selected the first source, and the menu's command then renamed it.
TEST_F(sourceTreeRefilledUnderADialog, TheMixedMatrixsMenuRenamesTheSourceItWasOpenedOn)
{
    ctx.nProcessorType = 5;
    ctx.mixRecords = {Mix(7, 6), Mix(8, 1)};
    ctx.mixNames[7] = "Mix 7";
    ctx.mixNames[8] = "Mix 8";
    tree.Refill();
    // 8 + 0x400 + 0x10000 = 0x10408: mix id 8 on input 1, which is of type 1. The valid flag that
    // the refill flips is not part of the id, so the node can be found again afterwards.
    const uint32_t second = 8 | 1 << 10 | 1 << 16;
    ASSERT_NE(Find(second), nullptr);
    menuChoice = Tree::ID_RENAME;
    // The handler before this one need not be kept, because TearDown sets the one that was there
    // before the fixture.
    SetPopupMenuHandler([this](QMenu&, const QPoint&) {
        WatcherRefill();
        return menuChoice;
    });
    ModalScript script;
    Answer<CChangeSignalName>(script, "Camera");
    RightPress(second);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(ctx.mixNames[8], "Camera");
    EXPECT_EQ(ctx.mixNames[7], "Mix 7");
    EXPECT_EQ(Find(second)->text(0), "Camera");
}

// A refill the operator did not ask for leaves the view where it was: the same node at the top
// and the same node selected, on both kinds of tree.
TEST_F(sourceTreeRefilledUnderADialog, ARefillKeepsTheRowAtTheTopAndTheSelection)
{
    // Sixty more inputs in a view 200 pixels high give the tree enough rows to scroll.
    for (int channel = 10; channel < 70; ++channel) {
        ctx.sources[0].push_back(Record(channel, 2));
        ctx.sourceNames[channel] = QStringLiteral("In %1").arg(channel);
    }
    tree.resize(320, 200);
    for (const int processor : {4, 5}) {
        SCOPED_TRACE(processor);
        ctx.nProcessorType = processor;
        if (processor == 5) {
            ctx.mixRecords.clear();
            for (int channel = 10; channel < 70; ++channel) {
                ctx.mixRecords.push_back(Mix(channel, channel));
                ctx.mixNames[channel] = QStringLiteral("Mix %1").arg(channel);
            }
        }
        tree.Refill();
        const QTreeWidgetItem* last = Root()->child(Root()->childCount() - 1);
        tree.scrollToItem(last);
        // Selects a node near the end but not the last one, so it is visible when the view is
        // scrolled to the bottom.
        Click(Root()->child(Root()->childCount() - 3));
        // The top row and the selection are kept as packed ids and not as item pointers, so they
        // can be compared after the refill.
        const uint32_t top = Tree::ItemData(tree.itemAt(0, 0));
        const uint32_t selected = Tree::ItemData(tree.SelectedItem());
        // With the root at the top the view would not have scrolled, and a refill that jumps back
        // to the start would go unnoticed.
        ASSERT_NE(top, Tree::ItemData(Root()));
        WatcherRefill();
        EXPECT_EQ(Tree::ItemData(tree.itemAt(0, 0)), top);
        EXPECT_EQ(Tree::ItemData(tree.SelectedItem()), selected);
    }
}
