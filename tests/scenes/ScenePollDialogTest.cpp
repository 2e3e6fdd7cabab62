// The scene polling dialog and what the polling command does with its result.
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "frame/scenes/SceneDialogCommands.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/SpinButtonCtrl.h"

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Covers the scene polling dialog in two ways. Tests that build a CScenePollDlgSetting hand it
// m_store, which SetUp fills with small scenes in a temporary folder, and read the result back as
// text rows. Tests of OnScenePollSettings put a fake in the dialog's place and work on the
// program-wide store from Store(), because the command reads its state from globals. Those globals
// outlive a test, so TearDown resets them along with the dialog registration.
class scenePollDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scene files go into this folder, so it has to exist before the first AddScene.
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        m_store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        // 50 lies above the processor's 40 scene ids: the client alone keeps it.
        for (const int id : {3, 5, 7, 9, 50})
            AddScene(id, 0);
        // Stored in group 1 only, so a dialog opened for group 0 has a scene of another group to
        // leave out.
        AddScene(11, 1);
    }

    // Saves a scene without windows, named after its id: 9 becomes "S9". A failed ASSERT here ends
    // only this helper, not its caller, but a fatal failure during SetUp keeps the test body from
    // running.
    void AddScene(int id, int group)
    {
        tagSceneGroup header;
        header.no = id;
        header.name = QStringLiteral("S%1").arg(id);
        header.valid = 1;
        ASSERT_TRUE(m_store.SaveSceneGroup(4, group, header, {}));
    }

    // Keeps the order of the ids and leaves each flag 0, since order is what the dialog has to
    // preserve.
    static std::vector<tagScenePollItem> Items(std::initializer_list<int> ids)
    {
        std::vector<tagScenePollItem> items;
        for (const int id : ids)
            items.push_back({0, id});
        return items;
    }

    // Each row as "<number> <id> <name> <x when checked>", with its item data checked against its id.
    static QStringList Rows(const CScenePollDlgSetting& dialog)
    {
        QStringList rows;
        const QTableWidget* list = dialog.List();
        for (int row = 0; row < list->rowCount(); ++row) {
            EXPECT_EQ(QString::number(dialog.RowSceneId(row)), list->item(row, 1)->text());
            // The check mark brings its own leading space, so an unchecked row ends right after
            // the name: "1 9 S9 x" against "4 5 S5". The tests filter on " x" to find checked
            // rows.
            rows << QStringLiteral("%1 %2 %3%4")
                        .arg(list->item(row, 0)->text(), list->item(row, 1)->text(), list->item(row, 2)->text(),
                             dialog.IsRowChecked(row) ? QStringLiteral(" x") : QString());
        }
        return rows;
    }

    // Flags are appended to the caller's vector without clearing it, so pass an empty one.
    static std::vector<int> Ids(const std::vector<tagScenePollItem>& items, std::vector<int>* flags = nullptr)
    {
        std::vector<int> ids;
        for (const tagScenePollItem& item : items) {
            ids.push_back(item.sceneId);
            if (flags)
                flags->push_back(item.flag);
        }
        return ids;
    }


    // The polling command's state is the program's own: put back after each test.
    void TearDown() override
    {
        // The fake's lambda holds a pointer to this fixture and must not outlive it. Registration
        // comes second so that the program's own dialog is what stays in place.
        SetFrameDialog(QStringLiteral("CScenePollDlgSetting"), {});
        RegisterFrameDialogs();
        // A default-made poll overwrites the settings of each of the four groups, whichever group
        // the test used.
        for (int g = 0; g < 4; ++g) {
            tagScenePoll none;
            Store().SetPollSettings(g, &none);
        }
        Store().SetDeviceVersion(0, 0x130501);
        g_bScenePolling = 0;
        g_nPanel = 0;
        theApp.g_PlatformLogin.nEnable = 0;
    }

    // The instance the polling command works on. It is not m_store, so scenes added by SetUp are
    // not put here.
    static CSceneStore& Store() { return *CSceneStore::GetInstance(); }

    // The polling command's dialog becomes a stand-in that ends with the result given and, for
    // Start, hands back the list given.
    void FakeDialog(int result, std::vector<int> ids, int interval)
    {
        // The list, result and interval are captured by value because the fake runs after
        // FakeDialog has returned. The fixture itself is captured by pointer, to record the
        // request and count the runs.
        SetFrameDialog(QStringLiteral("CScenePollDlgSetting"), [this, result, ids, interval](CMainFrame*) {
            tagFrameDialogIo* io = CurrentFrameDialogIo();
            // The cast throws if the command passes another type as input, so a changed input type
            // fails the test at this point.
            m_request = std::any_cast<tagScenePollDialogIo>(io->input);
            ++m_runs;
            tagScenePollDialogIo out{m_request.group, {}, interval};
            // Each flag is set to the scene id, a value the command must not keep: scene 3 arrives
            // with flag 3 and has to be stored with flag 1.
            for (const int id : ids)
                out.list.push_back({id, id});
            io->output = out;
            return result;
        });
    }

    // Prepares the settings the command should find for a group. The enabled field is not touched
    // and keeps its default.
    void Poll(int group, std::vector<int> ids, int interval)
    {
        tagScenePoll poll;
        for (const int id : ids)
            poll.vecItems.push_back({0, id});
        poll.interval = interval;
        Store().SetPollSettings(group, &poll);
    }

    // Declared before the store, so it is destroyed after it and the folder outlives its user.
    testsupport::TempFolder m_folder;
    CSceneStore m_store;
    testsupport::PromptRecorder m_prompts;
    CMainFrame m_frame;
    tagScenePollDialogIo m_request;
    int m_runs = 0;
};

}  // namespace

TEST_F(scenePollDialog, PolledScenesComeCheckedInOrderThenTheOtherDeviceScenes)
{
    CScenePollDlgSetting dialog(&m_store, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("轮巡设置"));
    EXPECT_EQ(dialog.List()->horizontalHeaderItem(2)->text(), QStringLiteral("预案名称"));
    EXPECT_EQ(dialog.List()->columnWidth(0), 60);
    // 12 is no longer stored, 11 belongs to another group.
    dialog.SetPollData(Items({9, 50, 12, 3, 11}), 135);
    // Scenes 9, 50 and 3 keep the order of the poll list. 12 and 11 drop out without leaving a gap
    // in the numbering, and the unpolled 5 and 7 follow by id.
    EXPECT_EQ(Rows(dialog), QStringList({"1 9 S9 x", "2 50 S50 x", "3 3 S3 x", "4 5 S5", "5 7 S7"}));
    // 135 seconds split into 2 * 60 + 15.
    EXPECT_EQ(dialog.MinutesEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.SecondsEdit()->text(), QStringLiteral("15"));

    dialog.SetPollData({}, 600);
    EXPECT_EQ(Rows(dialog), QStringList({"1 3 S3", "2 5 S5", "3 7 S7", "4 9 S9"})) << "a PC scene only when polled already";
    EXPECT_EQ(dialog.MinutesEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.SecondsEdit()->text(), QStringLiteral("0"));
}

TEST_F(scenePollDialog, UpAndDownMoveTheSceneAndItsCheckButNotTheNumber)
{
    CScenePollDlgSetting dialog(&m_store, 0);
    dialog.SetPollData({}, 60);
    dialog.SetRowChecked(1, true);
    dialog.OnUp();
    EXPECT_EQ(Rows(dialog)[0], QStringLiteral("1 3 S3")) << "nothing selected, nothing moves";

    dialog.SelectRow(1);
    dialog.OnUp();
    // The row number belongs to the position, while id, name and check travel together: checked
    // scene 5 moves from number 2 to number 1.
    EXPECT_EQ(Rows(dialog), QStringList({"1 5 S5 x", "2 3 S3", "3 7 S7", "4 9 S9"}));
    EXPECT_EQ(dialog.List()->currentRow(), 0) << "the selection follows the scene";
    dialog.OnUp();
    EXPECT_EQ(Rows(dialog)[0], QStringLiteral("1 5 S5 x")) << "the first row stays";

    dialog.SelectRow(3);
    dialog.OnDown();
    EXPECT_EQ(Rows(dialog)[3], QStringLiteral("4 9 S9")) << "the last row stays";
    dialog.SelectRow(0);
    dialog.OnDown();
    EXPECT_EQ(Rows(dialog), QStringList({"1 3 S3", "2 5 S5 x", "3 7 S7", "4 9 S9"}));

    dialog.OnSelectAll();
    EXPECT_EQ(Rows(dialog).filter(QStringLiteral(" x")).size(), 4);
    dialog.OnSelectNone();
    EXPECT_TRUE(Rows(dialog).filter(QStringLiteral(" x")).isEmpty());
}

TEST_F(scenePollDialog, ATypedValueAbove59BecomesZero)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"75", "0"}, {"59", "59"}, {"60", "0"}};
    for (const auto& c : cases) {
        // A new dialog for each case, so that no value from an earlier case is left in the fields.
        CScenePollDlgSetting dialog(&m_store, 0);
        for (QLineEdit* edit : {dialog.MinutesEdit(), dialog.SecondsEdit()}) {
            edit->clear();
            // The keys arrive one by one: "75" first stands as 7, which is allowed, and only the
            // second digit takes it above 59.
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        }
    }
}

TEST_F(scenePollDialog, StartTakesTheCheckedScenesTopToBottomAboveFiveSeconds)
{
    CScenePollDlgSetting dialog(&m_store, 0);
    dialog.SetPollData({}, 5);
    // Rows 0, 1 and 3 hold scenes 3, 5 and 9. Scene 7 stays unchecked and must be missing from the
    // list that Start returns.
    for (const int row : {0, 1, 3})
        dialog.SetRowChecked(row, true);
    // 3, 5, 7, 9 with 9 moved up twice: 3, 9, 5, 7.
    dialog.SelectRow(3);
    dialog.OnUp();
    dialog.OnUp();

    dialog.OnStart();
    EXPECT_EQ(dialog.result(), 0) << "0 min 5 s keeps the dialog open";
    EXPECT_EQ(m_prompts.Texts(), QStringList({QStringLiteral("轮巡的最小时间为>5秒")}));

    // The limit is exclusive: 5 seconds was refused above, 6 is the first value accepted.
    dialog.SecondsSpin()->SetPos32(6);
    dialog.OnStart();
    EXPECT_EQ(dialog.result(), CScenePollDlgSetting::kStart);
    EXPECT_EQ(Ids(dialog.GetPollList()), std::vector<int>({3, 9, 5}));
    EXPECT_EQ(dialog.GetInterval(), 6);

    // The command stores it with the flag on the first scene.
    ASSERT_EQ(StoreScenePollList(m_store, 0, dialog.GetPollList(), dialog.GetInterval()), 1);
    tagScenePoll stored;
    m_store.GetPollSettings(&stored, 0);
    std::vector<int> flags;
    EXPECT_EQ(Ids(stored.vecItems, &flags), std::vector<int>({3, 9, 5}));
    EXPECT_EQ(flags, std::vector<int>({1, 0, 0}));
    EXPECT_EQ(stored.enabled, 1);
    EXPECT_EQ(stored.interval, 6);

    // One scene: the old list goes and polling stays off.
    ASSERT_EQ(StoreScenePollList(m_store, 0, Items({7}), 10), 0);
    m_store.GetPollSettings(&stored, 0);
    EXPECT_TRUE(stored.vecItems.empty());
    EXPECT_EQ(stored.enabled, 0);
}

TEST_F(scenePollDialog, StopAndCloseEndWithTheirOwnResults)
{
    CScenePollDlgSetting dialog(&m_store, 0);
    dialog.OnStop();
    EXPECT_EQ(dialog.result(), CScenePollDlgSetting::kStop);
    CScenePollDlgSetting closed(&m_store, 0);
    // DoModal blocks in its own event loop, so the close is queued beforehand and runs inside that
    // loop. Without it the call would not return.
    QTimer::singleShot(0, &closed, [&closed] { closed.close(); });
    EXPECT_EQ(closed.DoModal(), CScenePollDlgSetting::kClosed);
}


TEST_F(scenePollDialog, StartStoresTheGroupsListAndStopStopsTheGroup)
{
    g_nPanel = 2;
    Poll(2, {4, 6}, 30);
    FakeDialog(CScenePollDlgSetting::kStart, {3, 9, 5}, 10);
    OnScenePollSettings(m_frame);
    EXPECT_EQ(m_request.group, 2);
    EXPECT_EQ(m_request.list.size(), 2u);
    EXPECT_EQ(m_request.interval, 30);
    tagScenePoll stored;
    Store().GetPollSettings(&stored, 2);
    ASSERT_EQ(stored.vecItems.size(), 3u);
    EXPECT_EQ(stored.vecItems[0].sceneId, 3);
    EXPECT_EQ(stored.vecItems[0].flag, 1);
    EXPECT_EQ(stored.interval, 10);
    EXPECT_EQ(g_bScenePolling, 1);
    // Each group has its own timer, whose id is the base plus the group number.
    EXPECT_TRUE(m_frame.IsTimerSet(CMainFrame::kScenePollTimer + 2)) << "the group steps again";

    FakeDialog(CScenePollDlgSetting::kStop, {}, 0);
    OnScenePollSettings(m_frame);
    Store().GetPollSettings(&stored, 2);
    EXPECT_EQ(stored.enabled, 0);
    EXPECT_EQ(g_bScenePolling, 0);
    EXPECT_FALSE(m_frame.IsTimerSet(CMainFrame::kScenePollTimer + 2));
}

TEST_F(scenePollDialog, GroupZeroWithoutGroupScenesAndNothingOnThePlatform)
{
    g_nPanel = 1;
    Store().SetDeviceVersion(0, 0x130430);  // keeps scenes for all groups together
    // The closed result stores nothing of interest here; the run only shows which group was asked
    // for. Panel 1 is current, yet the request names group 0.
    FakeDialog(CScenePollDlgSetting::kClosed, {}, 0);
    OnScenePollSettings(m_frame);
    EXPECT_EQ(m_request.group, 0);

    theApp.g_PlatformLogin.nEnable = 1;
    OnScenePollSettings(m_frame);
    // The count is still 1 from the first call, so the second one returned before opening the
    // dialog.
    EXPECT_EQ(m_runs, 1) << "no dialog in upper-platform mode";
}
