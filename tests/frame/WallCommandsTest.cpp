// The frame's wall commands against the simulated processor: new windows from the source tree
// under the rate limit, the screen groups and their working modes, the monitor banks, the
// operator areas and the splicing and card dialogs.
#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "frame/FrameDialogs.h"
#include "frame/WallCommandRules.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "sources/SignalSourceTree.h"
#include "support/FrameDialogFakes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QByteArray kNames = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
    <Controller id="1" name="Hall A">
        <SignalSourceListName>
            <channel id="1"><main>Desk PC</main></channel>
            <channel id="13"><main>Spare</main></channel>
        </SignalSourceListName>
    </Controller>
</ROOT>
)";

constexpr uint kNavigationBarId = 32975;
constexpr uint kNewWindow = 33206;
// The input number sits in the high byte of the source id: input 1 is 0x0100 and input 13 is
// 0x0D00, matching channels 1 and 13 in the names above.
constexpr uint kInput1 = 0x0100;
constexpr uint kInput13 = 0x0D00;

// A connected frame whose wall view is laid out and whose navigation bar lists the processor's
// inputs; the frame's clock is the test's.
class WallCommandsTest : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        // The clock reads m_time at each call, so a later At() takes effect without installing the
        // source again. It captures this fixture, which is why TearDown has to remove it.
        CMainFrame::SetTimeOfDaySource([this] { return m_time; });
        theApp.g_nLoginUserType = 0;
        g_fLastNewWindowTime = 0;
        g_nPanel = 0;
        std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 0);
        // The names must be on disk before the next line loads them, and the navigation bar is
        // created after that so that it can list them.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), kNames));
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        ASSERT_TRUE(m_frame->m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), m_frame.get(),
                                                       QRect(0, 0, 280, 280), kNavigationBarId));
        g_nLastSourceId = 0;
    }

    void TearDown() override
    {
        // An empty function takes the test's clock away before the fixture it points to is
        // destroyed.
        CMainFrame::SetTimeOfDaySource({});
        g_fLastNewWindowTime = 0;
        g_bDesignApplied = 0;
        g_bQuickTop = 0;
        g_nPanel = 0;
        std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 0);
        g_nLastSourceId = 0;
        // The base TearDown comes last, after the globals are back, mirroring SetUp, where the
        // base runs first.
        theApp.g_nLoginUserType = m_userType;
        ConnectViewTest::TearDown();
    }

    // Connected to the basic processor with the wall laid out as the program does it.
    void ConnectWithWall()
    {
        UseSimController(4);
        // The settings tests read their files back below Controllers/1, so the frame is pointed at
        // controller 1's folder before it connects.
        m_frame->m_strControllerDir = CMainFrame::ControllerDir(1);
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_NE(Tree().RootItem(), nullptr);
    }

    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }
    // True means that the router ran the command, not that the command changed anything: a new
    // window refused by the rate limit still gives true.
    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }
    // Milliseconds after 10:00, so At(10300) is 10:00:10.3.
    void At(int ms) { m_time = QTime(10, 0).addMSecs(ms); }

    // The dialog is a stand-in that sees the command's record and ends with result.
    void FakeDialog(const QString& name, int result, std::function<void(tagFrameDialogIo*)> onRun = {})
    {
        m_dialogs.Fake(name, result, std::move(onRun));
    }

    QTime m_time{10, 0};
    testsupport::FrameDialogFakes m_dialogs;

private:
    // Initialised when the fixture is constructed, before SetUp overwrites the user type with 0,
    // so it holds the value to restore.
    int m_userType = theApp.g_nLoginUserType;
};

class wallcmds : public WallCommandsTest {};
class groupModes : public WallCommandsTest {};

}  // namespace

// ---- New windows ---------------------------------------------------------------------------------

TEST_F(wallcmds, NewWindowCommandsCloserThanTheLinksLimitOpenOneWindow)
{
    ConnectWithWall();
    ASSERT_TRUE(Tree().SelectItemByData(kInput1));
    struct Case {
        const char* what;
        int netMode;
        int gapMs;
        int opened;
    };
    // The gaps lie on both sides of each limit: a network link refuses at 0.3 s and accepts at 0.6
    // s, a serial link still refuses at 1.0 s and accepts at 1.3 s.
    const Case cases[] = {
        {"network, 0.3 s", 1, 300, 1},
        {"network, 0.6 s", 1, 600, 2},
        {"serial, 1.0 s", 0, 1000, 1},
        {"serial, 1.3 s", 0, 1300, 2},
    };
    int start = 0;
    for (const Case& c : cases) {
        CDeviceList::GetInstance().EditDevice(1).nNetMode = c.netMode;
        const int before = m_sim.Windows(0).size();
        // Ten seconds between cases keep the last window of one case from blocking the first of
        // the next. The third case sends at 30.0 s and 31.0 s, long after the second case ended at
        // 20.6 s.
        start += 10000;
        At(start);
        EXPECT_TRUE(Send(kNewWindow)) << c.what;
        At(start + c.gapMs);
        EXPECT_TRUE(Send(kNewWindow)) << c.what;
        // Counted as a difference, because the group already holds windows and each case adds
        // more.
        EXPECT_EQ(m_sim.Windows(0).size() - before, c.opened) << c.what;
    }
    // Each window is a window of input 1 on one screen of the group.
    const QJsonObject last = m_sim.Windows(0).last().toObject();
    EXPECT_EQ(last.value("card").toInt(), 1);
}

TEST_F(wallcmds, NothingSelectedInAnEmptyTreeOrAnInputNeverPlacedOpensNothing)
{
    ConnectWithWall();
    const int before = m_sim.Windows(0).size();
    // The view is counted as well as the processor, so a window drawn only on the wall would also
    // fail the test.
    const size_t shown = m_view->m_wall.windows[0].size();
    At(10000);
    ASSERT_TRUE(Tree().SelectItemByData(kInput13));
    EXPECT_TRUE(Send(kNewWindow));
    // Ten seconds after the first attempt, so that the rate limit cannot be what stops the second
    // one.
    At(20000);
    Tree().clear();
    EXPECT_TRUE(Send(kNewWindow));
    EXPECT_EQ(m_sim.Windows(0).size(), before);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), shown);
}

TEST_F(wallcmds, TheRateLimitCountsEitherWayRoundTheLastWindow)
{
    // Set back or past midnight, the distance counts, not its sign.
    EXPECT_FALSE(wallrules::AcceptNewWindow(100.0, 100.4, true));
    // The last argument chooses the link: true takes the shorter network limit, false the serial
    // one. Here the times are 0.6 s apart, which is enough for the network.
    EXPECT_TRUE(wallrules::AcceptNewWindow(100.0, 100.6, true));
    // The times now run the other way, 1.1 s apart. A signed difference would misjudge one of the
    // two directions; the distance is still too short for a serial link.
    EXPECT_FALSE(wallrules::AcceptNewWindow(101.1, 100.0, false));
    EXPECT_TRUE(wallrules::AcceptNewWindow(101.3, 100.0, false));
}

// ---- Window commands -----------------------------------------------------------------------------

TEST_F(wallcmds, LockingTheSelectionGreysLayeringAndQuickTopWaitsForTheOperator)
{
    ConnectWithWall();
    // A reference to the view's own list, so the checks below see what the commands did to it,
    // including a new order.
    std::vector<tagWallWindow>& list = m_view->m_wall.windows[0];
    ASSERT_GE(list.size(), 2u);
    list.front().bSelected = 1;
    // Copied now, to be compared with the lock table's record after the command.
    const int key = list.front().nPos;

    ASSERT_TRUE(Send(33235));
    EXPECT_EQ(list.front().bLocked, 1);
    EXPECT_EQ(m_frame->GetCommandRouter()->QueryState(33235).m_nCheck, 1);
    // A locked window may not change its layer, so both layering commands are greyed while the
    // selection is locked.
    EXPECT_FALSE(m_frame->GetCommandRouter()->QueryState(33237).m_bEnabled);
    EXPECT_FALSE(m_frame->GetCommandRouter()->QueryState(33238).m_bEnabled);
    LockPair pair;
    ASSERT_TRUE(theApp.m_LockWinTable.GetAt(ScreenGroup::Numbered(0), 0, &pair));
    EXPECT_EQ(std::make_pair(pair.nWindowKey, pair.nStatus), std::make_pair(key, 1));
    // The same command toggles: the window is still selected and now locked, so it is unlocked.
    // This also enables the lowering command needed below.
    ASSERT_TRUE(Send(33235));
    EXPECT_EQ(list.front().bLocked, 0);

    // Lowering the last window puts it first on the processor and in the list.
    for (tagWallWindow& w : list)
        w.bSelected = 0;
    list.back().bSelected = 1;
    // Taken before the command, since afterwards back() is a different window.
    const int lowered = list.back().nPos;
    ASSERT_TRUE(Send(33238));
    EXPECT_EQ(list.front().nPos, lowered);
    EXPECT_EQ(m_sim.Windows(0).first().toObject().value("id").toInt(), lowered);

    // Quick-top goes on only with the operator's OK; off at once.
    m_prompts.SetAnswer(false);
    ASSERT_TRUE(Send(33239));
    EXPECT_EQ(g_bQuickTop, 0);
    // value(0) gives an empty string when no prompt appeared, so a missing question fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(m_prompts.Texts().value(0), QStringLiteral("快速置顶:点击窗口即置顶"));
    m_prompts.SetAnswer(true);
    ASSERT_TRUE(Send(33239));
    EXPECT_EQ(g_bQuickTop, 1);
    EXPECT_EQ(m_frame->GetCommandRouter()->QueryState(33239).m_nCheck, 1);
    // Drops the two questions asked so far, so that the last check sees only what switching off
    // would ask.
    m_prompts.Forget();
    ASSERT_TRUE(Send(33239));
    EXPECT_EQ(g_bQuickTop, 0);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(wallcmds, CloseAllEmptiesTheGroupOnTheProcessorAndInTheView)
{
    ConnectWithWall();
    // Without a window to begin with, the checks after the command would pass even if it did
    // nothing.
    ASSERT_FALSE(m_view->m_wall.windows[0].empty());
    ASSERT_TRUE(Send(33230));
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
    EXPECT_TRUE(m_view->m_wall.windows[0].empty());
}

// ---- Dialogs -------------------------------------------------------------------------------------

TEST_F(wallcmds, TheDialogsTakeAndGiveTheirRecords)
{
    ConnectWithWall();
    // The card panel learns that the processor is a dual one.
    int dual = -1;
    // The cast throws if the command hands over anything but an int, so the type of the record is
    // tested along with its value.
    FakeDialog("CContrlPanel", IDOK, [&dual](tagFrameDialogIo* io) { dual = std::any_cast<int>(io->input); });
    ASSERT_TRUE(Send(33224));
    EXPECT_EQ(dual, 1);
    EXPECT_EQ(m_frame->GetOutputCardType(2), 10) << "the cards were read first";

    // The splicing settings ask for the windows to be reset: the frame does it on its timer.
    FakeDialog("CPingJieSettings", IDOK, [](tagFrameDialogIo* io) { io->output = 1; });
    ASSERT_TRUE(Send(33201));
    // The command only starts the timer; the windows are still on the processor when it returns.
    EXPECT_TRUE(m_frame->IsTimerSet(CMainFrame::kResetWindowsTimer));
    EXPECT_FALSE(m_sim.Windows(0).isEmpty());
    // Waiting runs the event loop, without which the timer could not fire. It ends as soon as the
    // timer is gone, or after two seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_frame->IsTimerSet(CMainFrame::kResetWindowsTimer); }, 2000));
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
    EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty());

    // The operator areas come back from the dialog and are kept in the controller's file.
    tagUserRegion area;
    area.nRowFrom = 1;
    area.nRowTo = 2;
    area.nColFrom = 1;
    area.nColTo = 3;
    area.nColor = 255;
    area.strUserName = QStringLiteral("张三");
    // With the areas enabled, the view is expected to switch to area mode once the dialog has
    // returned them.
    m_frame->m_bUserAreasEnabled = 1;
    std::vector<tagUserRegion> given;
    FakeDialog("CCombGroupCtrl", IDOK, [&](tagFrameDialogIo* io) {
        given = std::any_cast<std::vector<tagUserRegion>>(io->input);
        io->output = std::vector<tagUserRegion>{area};
    });
    m_frame->m_vecUserAreas.clear();
    ASSERT_TRUE(Send(33208));
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(m_frame->m_vecUserAreas, std::vector<tagUserRegion>{area});
    EXPECT_EQ(m_view->UserAreaMode(), 1);
    // Emptied first, so that the areas found after LoadSettings can only have come from the file.
    m_frame->m_vecUserAreas.clear();
    m_frame->LoadSettings(1);
    EXPECT_EQ(m_frame->m_vecUserAreas, std::vector<tagUserRegion>{area}) << "read back from the file";
}

// ---- Screen groups and their modes ---------------------------------------------------------------

TEST_F(groupModes, SelectingTheCurrentGroupReloadsNoSceneList)
{
    ConnectWithWall();
    RecordingScenesBar scenes;
    m_frame->SetScenesBar(&scenes);
    // The group commands are numbered in order: 33321 is group 0, the current one here, and 33323
    // is group 2.
    ASSERT_TRUE(Send(33321));
    EXPECT_TRUE(scenes.calls.isEmpty());
    EXPECT_EQ(g_nPanel, 0);
    ASSERT_TRUE(Send(33323));
    EXPECT_EQ(g_nPanel, 2);
    EXPECT_EQ(scenes.calls, QStringList{QStringLiteral("reload 2")});
    // The recording bar is a local and the frame outlives it, so the frame must let go of it
    // before the test returns.
    m_frame->SetScenesBar(nullptr);
}

TEST_F(groupModes, WindowAndPassThroughModeAreKeptInTheControllersFile)
{
    ConnectWithWall();
    const QString file = m_folder.File(QStringLiteral("Controllers/1/Config/UserCustom.ini"));
    // Groups count from 0 in memory and from 1 in the file: group 1 is stored as Scr_group_2_mode.
    g_nPanel = 1;
    ASSERT_TRUE(Send(33330));
    // The default of -1 tells a key that was never written from a stored mode, which matters for
    // window mode, stored as 0.
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("ScreenFactory"), QStringLiteral("Scr_group_2_mode"), -1,
                                             file),
              1);
    ASSERT_TRUE(Send(33343));
    // Cascade is mode 2 in memory, while the file keeps the 1 written for pass-through mode.
    EXPECT_EQ(g_nPanelMode[1], 2);
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("ScreenFactory"), QStringLiteral("Scr_group_2_mode"), -1,
                                             file),
              1)
        << "cascade mode is not kept";
    ASSERT_TRUE(Send(33329));
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("ScreenFactory"), QStringLiteral("Scr_group_2_mode"), -1,
                                             file),
              0);
}

TEST_F(groupModes, ADesignLeftWithoutApplyingGivesTheWindowsBack)
{
    ConnectWithWall();
    std::vector<tagWallWindow>& list = m_view->m_wall.windows[0];
    const size_t before = list.size();
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(Send(33346));
    EXPECT_EQ(g_nPanelMode[0], 4);
    // Stands for an operator who removed every window while designing. Leaving without applying
    // must bring them all back into this same list.
    list.clear();
    ASSERT_TRUE(Send(33329));
    EXPECT_EQ(list.size(), before);
    EXPECT_EQ(g_nPanelMode[0], 0);
}

TEST_F(groupModes, AnAppliedDesignReachesTheProcessorAndARefusedOneIsTold)
{
    ConnectWithWall();
    // Outside design mode there is nothing to apply.
    ASSERT_TRUE(Send(33347));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    ASSERT_TRUE(Send(33346));
    std::vector<tagWallWindow>& list = m_view->m_wall.windows[0];
    // The design keeps only the first window. The processor still holds its three until the design
    // is applied.
    list.erase(list.begin() + 1, list.end());
    const int kept = list.front().nPos;

    // The refusal covers one call: the second apply below succeeds without anything being reset.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ResetAllWindows")));
    ASSERT_TRUE(Send(33347));
    // The operator is first asked whether to apply and is then told of the failure. The applied
    // flag stays 0, so the design can be applied again.
    EXPECT_EQ(m_prompts.Texts(), (QStringList{QStringLiteral("是否应用当前的设计模式?"), QStringLiteral("操作失败!")}));
    EXPECT_EQ(g_bDesignApplied, 0);
    EXPECT_EQ(m_sim.Windows(0).size(), 3) << "the processor keeps its windows";

    m_prompts.Forget();
    ASSERT_TRUE(Send(33347));
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("是否应用当前的设计模式?")});
    EXPECT_EQ(g_bDesignApplied, 1);
    const QJsonArray windows = m_sim.Windows(0);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().toObject().value("id").toInt(), kept);
    EXPECT_TRUE(m_sim.Scene(30, 0).value("present").toBool()) << "the group kept before the apply";
    // The restore point is this client's scene 31, holding the applied group.
    tagSceneGroup header;
    // The scene number goes in through the header, and the call fills the windows of that scene
    // for group 0.
    header.no = 31;
    std::vector<tagSceneWindow> restorePoint;
    ASSERT_TRUE(CSceneStore::GetInstance()->GetSceneGroup(0, &header, &restorePoint)) << "the restore point";
    ASSERT_EQ(restorePoint.size(), 1u);
    EXPECT_EQ(restorePoint[0].nPos, kept);

    // Applied, window mode keeps the design.
    ASSERT_TRUE(Send(33329));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(groupModes, MonitorBanksToggledOnOneGroupFollowOnAllFour)
{
    ConnectWithWall();
    for (tagPanelConfig& panel : m_frame->m_PanelConfig) {
        panel.bBank1 = 0;
        panel.bBank2 = 0;
    }
    // Group 2 has a left bank of 1 x 2 monitors.
    m_frame->m_PanelConfig[2].nBank[0] = 1;
    m_frame->m_PanelConfig[2].nBank[1] = 2;
    // The toggle is decided by the current group, and only this one has a bank. The other three
    // must follow it although they have none.
    g_nPanel = 2;
    const QString file = m_folder.File(QStringLiteral("Controllers/1/Config/setting.ini"));
    ASSERT_TRUE(Send(33227));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::make_pair(m_frame->m_PanelConfig[k].bBank1, m_frame->m_PanelConfig[k].bBank2),
                  std::make_pair(1, 1))
            << k;
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("Dev_1_OutComb"), QStringLiteral("LeftMonitorEnable"), -1,
                                             file),
              1);
    ASSERT_TRUE(Send(33227));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m_frame->m_PanelConfig[k].bBank1 + m_frame->m_PanelConfig[k].bBank2, 0) << k;
    // Reads the right bank's key after checking the left one when switched on, so both keys and
    // both values are covered.
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("Dev_1_OutComb"), QStringLiteral("RightMonitorEnable"), -1,
                                             file),
              0);
}
