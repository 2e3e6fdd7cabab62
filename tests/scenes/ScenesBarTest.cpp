// The scene list of the navigation bar: its rows for the processor's scene count and the screen
// group, its menu for the operator and the scene, and its commands (call, save over, rename,
// delete), with the devices answered by the test and, for a save and a call, by the simulator.
#include "ScenesBarFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives one scene list through a recording context and checks what the operator would see and
// what the devices would be asked to do. A case sets the context's fields and scene store, reloads
// the rows, then acts by a click, a header signal or a command. It then compares the rows, the
// recorded calls in their order, and the prompts. Selecting comes after the reload, because the
// commands act on the selected row. The last case works through the simulator instead and compares
// its windows before and after.
class scenesBarRows : public ScenesBarTest {};
class scenesBarMenu : public ScenesBarTest {};
class scenesBarCommands : public ScenesBarTest {};

}  // namespace

TEST_F(scenesBarRows, ProcessorScenesThenTheClientsOwnUpTo128)
{
    // The list is as long as the larger of the processor's scene count and 128. A count of 23 is
    // filled up to 128, while eight banks of 23 make 184, which is past 128 and gets no further
    // rows.
    const struct {
        unsigned version;
        int deviceScenes;
        int rows;
    } cases[] = {
        {0x0000, 40, 128},   // one bank of 40
        {0x0010, 320, 320},  // eight banks of 40: no id of the client's own is listed
        {0x0400, 23, 128},
        {0x0410, 184, 184},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        context.store.SetDeviceVersion(c.version, kGroupScenesDate);
        ASSERT_EQ(bar.ReloadScenes(0), 1);
        ASSERT_EQ(bar.RowCount(), c.rows);
        // Ids start at 1, so a row holds its index plus one. With 40 device scenes, row 39 (id 40)
        // is the last with the device image and row 40 (id 41) the first with the client's. The
        // asserts end the test at the first wrong row instead of reporting hundreds.
        for (int row = 0; row < c.rows; ++row) {
            ASSERT_EQ(bar.RowSceneId(row), row + 1);
            ASSERT_EQ(bar.topLevelItem(row)->text(0), QString::number(row + 1));
            ASSERT_EQ(bar.RowImage(row), row < c.deviceScenes ? CScenesBar::kImageDeviceScene
                                                               : CScenesBar::kImageClientScene)
                << "row " << row;
        }
    }

    // This bar has a context but was never created as a control, so both reloads must return 0 and
    // add no row.
    CScenesBar uncreated;
    uncreated.SetContext(&context);
    EXPECT_EQ(uncreated.ReloadScenes(0), 0);
    EXPECT_EQ(uncreated.ReloadSdiScenes(), 0);
    EXPECT_EQ(uncreated.RowCount(), 0);
}

TEST_F(scenesBarRows, NamesComeFromTheGroupOnlyWhenTheProcessorKeepsGroupScenes)
{
    // Each name sits in one group only, so a row's name tells which group it was read from. Scene
    // 9 is stored and then removed, to show that a removed group no longer gives its name.
    StoreScene(5, 2, "北门");
    StoreScene(7, 0, "大厅");
    StoreScene(9, 0, "已删除");
    context.store.RemoveGroup(9, 0);

    // The date decides whether the asked group counts. In the last case group 2 is asked for with
    // date 0, so scene 5 loses its group 2 name and scene 7 shows its group 0 name.
    const struct {
        unsigned date;
        int group;
        const char* name5;
        const char* name7;
    } cases[] = {
        {kGroupScenesDate, 2, "北门", ""},
        {kGroupScenesDate, 0, "", "大厅"},
        {0, 2, "", "大厅"},  // group 0's names whatever the group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "date " << c.date << " group " << c.group);
        context.store.SetDeviceVersion(0, c.date);
        ASSERT_EQ(bar.ReloadScenes(c.group), 1);
        EXPECT_EQ(NameOf(5), QString::fromUtf8(c.name5));
        EXPECT_EQ(NameOf(7), QString::fromUtf8(c.name7));
        EXPECT_EQ(NameOf(9), QString()) << "a deleted scene has no name";
    }

    // The SDI matrix names its own scenes; only the processor's ids are listed.
    context.sdiScenes = {{3, QStringLiteral("SDI 三号")}, {60, QStringLiteral("not listed")}};
    ASSERT_EQ(bar.ReloadSdiScenes(), 1);
    // The last case left version 0, which means 40 device scenes. This list is not filled up to
    // 128, so id 60 has no row to show its name in.
    ASSERT_EQ(bar.RowCount(), 40);
    EXPECT_EQ(bar.RowImage(39), CScenesBar::kImageDeviceScene);
    EXPECT_EQ(NameOf(3), QStringLiteral("SDI 三号"));
    // Scene 7 still has a name in the store, but the SDI list takes names from sdiScenes alone.
    EXPECT_EQ(NameOf(7), QString());
}

TEST_F(scenesBarRows, SortsIdsAsNumbersAndNamesAsText)
{
    StoreScene(2, 0, "b");
    StoreScene(10, 0, "a");
    StoreScene(9, 0, "c");
    bar.ReloadScenes(0);
    auto firstIds = [this](int n) {
        std::vector<int> ids;
        for (int row = 0; row < n; ++row)
            ids.push_back(bar.RowSceneId(row));
        return ids;
    };

    // Column 1 holds the names. Empty names sort before any text, so the three named scenes end up
    // in the last three rows, from "a" (id 10) to "c" (id 9).
    emit bar.header()->sectionClicked(1);
    EXPECT_EQ(bar.RowName(bar.RowCount() - 3), QStringLiteral("a"));
    EXPECT_EQ(bar.RowName(bar.RowCount() - 1), QStringLiteral("c"));
    emit bar.header()->sectionClicked(0);
    // Eleven rows are needed to tell the two orders apart: sorted as text, 10 and 100 would come
    // straight after 1.
    EXPECT_EQ(firstIds(11), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    emit bar.header()->sectionClicked(0);
    EXPECT_EQ(firstIds(3), (std::vector<int>{128, 127, 126})) << "a second click turns the order round";
}

TEST_F(scenesBarRows, SelectSceneSelectsAndShowsTheRowOfTheId)
{
    // The page is shown first so that the viewport has a laid-out height to measure the row
    // against.
    page.show();
    bar.ReloadScenes(0);
    // Id 120 is near the end of the 128 rows, so the list has to scroll to show it.
    EXPECT_EQ(bar.SelectScene(120, 0), 1);
    ASSERT_GE(bar.SelectedRow(), 0);
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 120);
    const QRect shown = bar.visualItemRect(bar.topLevelItem(bar.SelectedRow()));
    EXPECT_GE(shown.top(), 0) << "the row is scrolled fully into view";
    EXPECT_LT(shown.bottom(), bar.viewport()->height());

    EXPECT_EQ(bar.SelectScene(200, 0), 0);
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 120) << "an id without a row changes nothing";
}

TEST_F(scenesBarMenu, EntriesFollowTheOperatorAndTheScenesValidityInTheGroup)
{
    // nPanel is the group the menu checks: scene 4 is valid in group 1, scene 6 only in group 0,
    // and scene 50 is stored nowhere.
    context.nPanel = 1;
    StoreScene(4, 1, "valid");
    StoreScene(6, 0, "other group");
    // For user types 0, 2 and 3 the scene decides: a valid one offers the four commands, an
    // invalid one only the save. Types 1 and 4 get Open alone, and type 1 gets it even for scene
    // 6, which group 1 does not hold.
    const struct {
        int userType;
        int sceneId;
        std::vector<int> entries;
    } cases[] = {
        {0, 4, {kOpen, kSave, kEdit, kDelete}},
        {0, 6, {kSave}},
        {0, 50, {kSave}},
        {2, 4, {kOpen, kSave, kEdit, kDelete}},
        {3, 6, {kSave}},
        {1, 4, {kOpen}},
        {1, 6, {kOpen}},
        {4, 4, {kOpen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "user type " << c.userType << " scene " << c.sceneId);
        context.nLoginUserType = c.userType;
        const std::unique_ptr<QMenu> menu = bar.BuildContextMenu(c.sceneId);
        EXPECT_EQ(Commands(*menu), c.entries) << "the polling settings entry never shows";
    }
    context.nLanguage = 2;
    context.nLoginUserType = 1;
    EXPECT_EQ(bar.BuildContextMenu(4)->actions().value(0)->text(), QStringLiteral("Open"));
}

TEST_F(scenesBarMenu, TheRightClickedRowIsTheOneTheCommandActsOn)
{
    page.show();
    menuChoice = kOpen;
    // No rows are loaded yet, so the click cannot hit one and the prepared choice must stay
    // unused.
    bar.OnRButtonDown(QPoint(10, 10));
    EXPECT_TRUE(menuCommands.empty()) << "no menu off the rows";

    bar.ReloadScenes(0);
    // Stored after the reload, yet the full menu is expected below: validity is read from the
    // store when the menu is built, not from the rows.
    StoreScene(6, 0, "six");
    // Another row is selected first, so the command reaches scene 6 only if the right click moves
    // the selection before the menu runs.
    bar.SelectScene(3, 0);
    QTest::mouseClick(bar.viewport(), Qt::RightButton, {}, RowPoint(6));
    EXPECT_EQ(menuCommands, (std::vector<int>{kOpen, kSave, kEdit, kDelete}));
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 6);
    EXPECT_EQ(context.calls, (QStringList{"wall 6 0", "caption 6"}));
}

TEST_F(scenesBarMenu, WhilePollingRunsClicksCallAndShowNothing)
{
    page.show();
    bar.ReloadScenes(0);
    context.bScenePolling = true;
    menuChoice = kOpen;
    QTest::mouseClick(bar.viewport(), Qt::RightButton, {}, RowPoint(5));
    QTest::mouseDClick(bar.viewport(), Qt::LeftButton, {}, RowPoint(5));
    EXPECT_TRUE(menuCommands.empty());
    EXPECT_TRUE(context.calls.isEmpty()) << context.calls.join(", ").toStdString();

    // The same double click now calls the scene, which shows that the point does hit a row and
    // that only the polling flag held the clicks back above.
    context.bScenePolling = false;
    QTest::mouseDClick(bar.viewport(), Qt::LeftButton, {}, RowPoint(5));
    EXPECT_EQ(context.calls, (QStringList{"wall 5 0", "caption 5"}));
}

TEST_F(scenesBarCommands, OpenCallsTheSceneTheWayOfTheProcessorType)
{
    context.nPanel = 1;
    context.bCallMatrixScene = true;
    context.sdiScenes = {{3, QStringLiteral("sdi")}};
    // Types 2, 4 and 5 call the wall with the group from nPanel, and types 2 and 4 add the matrix
    // layout. Types 1 and 3 send the scene's file. Type 6 calls with group 0 although nPanel is 1,
    // and reads the routes only after a call that succeeded. Type 0 calls nothing.
    const struct {
        int type;
        int sceneId;
        int result;
        QStringList calls;
    } cases[] = {
        {4, 3, 1, {"wall 3 1", "layout load 3", "layout thread", "caption 3"}},
        {2, 3, 1, {"wall 3 1", "layout load 3", "layout thread", "caption 3"}},
        {5, 3, 1, {"wall 3 1", "caption 3"}},
        {1, 3, 1, {"file 3", "caption 3"}},
        {3, 3, 1, {"file 3", "caption 3"}},
        {6, 3, 1, {"call 3 0", "sdi map"}},  // no caption button for the SDI matrix
        {6, 4, 1, {}},                       // a scene the SDI matrix does not hold
        {6, 3, 0, {"call 3 0"}},
        {0, 3, 1, {}},
        {4, 3, 0, {"wall 3 1", "layout load 3", "layout thread"}},  // a failed call marks nothing
        {1, 3, 0, {"file 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " scene " << c.sceneId << " result " << c.result);
        context.nProcessorType = c.type;
        context.nCallResult = c.result;
        context.calls.clear();
        // Type and group decide what the list holds, so each case loads the rows again and selects
        // its scene anew.
        bar.ReloadScenes(1);
        bar.SelectScene(c.sceneId, 0);
        bar.OnOpenScene();
        EXPECT_EQ(context.calls, c.calls);
        EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), c.sceneId);
    }
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取矩阵场景 ID =3"))) << Logs().toStdString();
    // No case above may open a prompt, not even those whose call failed.
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // Without matrix scenes, and without a selected row.
    context.nProcessorType = 4;
    // The last case left the result at 0, and a failed call would record no caption.
    context.nCallResult = 1;
    context.bCallMatrixScene = false;
    context.calls.clear();
    bar.OnOpenScene();
    EXPECT_EQ(context.calls, (QStringList{"wall 3 1", "caption 3"}));
    bar.clearSelection();
    context.calls.clear();
    // With no row selected each command must return before it calls a device or opens a prompt.
    for (const int command : {kOpen, kSave, kEdit, kDelete})
        bar.OnCommand(command);
    EXPECT_TRUE(context.calls.isEmpty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(scenesBarCommands, SavingOverASceneStoresItTheWayOfTheProcessorType)
{
    context.nPanel = 2;
    // The list holds what follows the device save. Types 4 and 5 store the group's scene and then
    // the matrix layout with its name; types 3 and 6 each make one store call of their own.
    const struct {
        int type;
        QStringList after;
    } cases[] = {
        {4, {"group save 2 3 新名称", "layout save 3", "layout name 3 新名称", "matrix panels"}},
        {5, {"group save 2 3 新名称", "layout save 3", "layout name 3 新名称", "matrix panels"}},
        {3, {"channel save 3 新名称"}},
        {6, {"sdi save 3 新名称"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        context.nProcessorType = c.type;
        context.calls.clear();
        // Prompts add up over the cases, so they are dropped here to compare exactly one per save.
        prompts.Forget();
        bar.ReloadScenes(2);
        SaveFromBar(3, "新名称");
        EXPECT_EQ(context.calls, QStringList{"device save 3 新名称"} + c.after);
        EXPECT_EQ(prompts.Texts(), QStringList{"覆盖预案文件成功!"});
        // The row must show the new name without a reload by the test.
        EXPECT_EQ(NameOf(3), QStringLiteral("新名称"));
    }

    // The operator cancels the dialog: nothing is saved.
    context.calls.clear();
    prompts.Forget();
    // The answer is prepared before OnSaveScene, because that call does not return until the
    // dialog is closed.
    testsupport::ModalScript script;
    AnswerNameDialog(script, "x", false);
    bar.OnSaveScene();
    EXPECT_TRUE(context.calls.isEmpty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(scenesBarCommands, ARefusedSaveIsReportedAndStoresNothing)
{
    // Id 50 is the client's own with 40 device scenes; the devices refuse the save.
    context.nDeviceSaveResult = 0;
    bar.ReloadScenes(0);
    SaveFromBar(50, "拒绝");
    EXPECT_EQ(prompts.Texts(), QStringList{"覆盖预案失败!"});
    // The device save is the first step, and its refusal ends the save: no group, layout or panel
    // call follows.
    EXPECT_EQ(context.calls, QStringList{"device save 50 拒绝"});
    EXPECT_EQ(NameOf(50), QString());
}

// The SDI matrix's scene store refuses the scene (its file is another's): the save is told as failed
// and the scene's row keeps its name.
TEST_F(scenesBarCommands, AnSdiSceneTheStoreCannotKeepIsToldAsNotSaved)
{
    context.nProcessorType = 6;
    context.nSdiSaveResult = 0;
    bar.ReloadScenes(0);
    SaveFromBar(3, "拒绝");
    EXPECT_EQ(prompts.Texts(), QStringList{"覆盖预案失败!"});
    // Here the devices take the scene and the second step fails, so both calls are recorded and
    // the prompt is still the one for a failed save.
    EXPECT_EQ(context.calls, (QStringList{"device save 3 拒绝", "sdi save 3 拒绝"}));
    EXPECT_EQ(NameOf(3), QString());
}

TEST_F(scenesBarCommands, RenameAndDeleteChangeTheStoreOnlyForTheStoreGroup)
{
    StoreScene(8, 1, "旧");
    context.nPanel = 1;
    bar.ReloadScenes(1);
    bar.SelectScene(8, 0);
    {
        testsupport::ModalScript script;
        AnswerNameDialog(script, "新");
        bar.OnEditScene();
    }
    EXPECT_EQ(NameOf(8), QStringLiteral("新"));
    EXPECT_EQ(StoredName(8, 1), QStringLiteral("新"));
    // A rename sends nothing to a device; the matrix layout of the scene's number takes the name,
    // as a Save gives it, and the matrix page lists it anew.
    EXPECT_EQ(context.calls, (QStringList{"layout name 8 新", "matrix panels"}));
    // A second store reads the same folder, so the new name is proved to be in the file and not
    // only in the memory of the first store.
    CSceneStore reread;
    reread.SetFolder(context.store.GetFolder());
    reread.LoadAll();
    EXPECT_EQ(reread.GetScenes()[8].groups[1].name, QStringLiteral("新"));

    // Refused, then confirmed.
    prompts.SetAnswer(false);
    bar.OnDeleteScene();
    EXPECT_TRUE(context.store.IsGroupValid(8, 1));
    prompts.SetAnswer(true);
    bar.OnDeleteScene();
    // Both questions are recorded, the refused one too, so a refusal is seen to have been asked
    // and then obeyed.
    EXPECT_EQ(prompts.Texts(), (QStringList{"要覆删除该场景?", "要覆删除该场景?"}));
    EXPECT_FALSE(context.store.IsGroupValid(8, 1));
    // The reader still holds the state from after the rename and must load again to see the
    // deletion.
    reread.LoadAll();
    EXPECT_FALSE(reread.IsGroupValid(8, 1)) << "the file keeps the scene, its group marked invalid";
    EXPECT_EQ(reread.GetScenes().count(8), 1u);
    EXPECT_EQ(NameOf(8), QString()) << "the rows were reloaded";
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 8) << "the reload keeps the operator's row chosen";
}

TEST_F(scenesBarCommands, SavingOverSceneThreeBringsTheSimulatorsWindowsBack)
{
    SimulatedProcessor processor;
    // A fatal failure inside a helper only leaves the helper, so this macro is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(StartProcessor(processor));
    testsupport::ProcessorLink& link = *processor.link;
    CSceneDeviceContext& device = processor.device;
    SimContext& simContext = *processor.context;
    auto windows = [&processor] { return processor.Windows(); };
    const QStringList before = windows();
    // Three windows must be there at the start, or the comparison at the end could pass on two
    // empty lists.
    ASSERT_EQ(before.size(), 3);
    bar.ReloadScenes(0);
    SaveFromBar(3, "会议");
    EXPECT_EQ(prompts.Texts(), QStringList{"覆盖预案文件成功!"});
    EXPECT_TRUE(device.store.IsGroupValid(3, 0));

    // The wall is emptied, so the windows found later can only come from opening the saved scene.
    ASSERT_NE(HT_ResetAllWindows(link.Handle(), 0), 0);
    ASSERT_TRUE(windows().isEmpty());
    bar.ReloadScenes(0);
    EXPECT_EQ(NameOf(3), QStringLiteral("会议"));
    bar.SelectScene(3, 0);
    bar.OnOpenScene();
    EXPECT_EQ(windows(), before);
    EXPECT_TRUE(simContext.calls.contains(QStringLiteral("caption 3"))) << simContext.calls.join(", ").toStdString();
    // The processor and its context are locals of this test, so the bar goes back to the fixture's
    // context before they are destroyed.
    bar.SetContext(&context);
}
