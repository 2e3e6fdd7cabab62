// The frame's screen power commands against the simulator's display wall and processor: every
// screen of the current group on or off with the group's protocol and grid, the power-off lock
// in its two countdowns, the input of the screens and the HDMI output.
#include "support/QuickDeviceEx.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "display/PowerOffLock.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/FrameDialogs.h"

#include <cstring>

namespace {

constexpr uint kScreensOn = 33331;
constexpr uint kScreensOff = 33332;
constexpr int kLockTime = 30;

// Adds to ConnectTest a view whose group 0 is a wall of six screens. The private members take the
// current settings while the fixture is constructed, before SetUp changes them, and TearDown
// writes them back.
class screenpower : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        testsupport::UseQuickDeviceEx();
        SetMainWindow(m_frame.get());
        m_view = std::make_unique<CFrameWallView>();
        m_frame->SetActiveView(m_view.get());
        // Group 0 is a display wall of 3 x 2 screens, all off.
        m_frame->m_PanelConfig[0].nCols = 3;
        m_frame->m_PanelConfig[0].nRows = 2;
        m_frame->m_vecScreenColors[0].clear();
        // Each screen, numbered from 1, gets one entry in the view's layout and one in the frame's
        // states. The tests compare both lists with six values, so they have to stay the same
        // length.
        for (int screen = 1; screen <= 6; ++screen) {
            tagDisplayScreen entry;
            entry.nNumber = screen;
            m_view->m_layout.displayScreens[0].push_back(entry);
            tagScreenColorEntry state;
            state.nScreen = screen;
            m_frame->m_vecScreenColors[0].push_back(state);
        }
        g_nPanel = 0;
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
        CScreenCtrlSettings::GetInstance()->GetPowerLink(0).Link_control_send = 0;
        // The starting point for the tests: the lock is in use, counts on the ribbon (mode 0), is
        // not restarted by a second click and is not running.
        g_nPowerOffUsed = 1;
        g_nPowerOffMode = 0;
        g_nPowerLockTime = kLockTime;
        g_bLockedForOneClick = 1;
        g_nPowerOffState = 0;
        g_nHdmiOutputState = 0;
        theApp.g_nLoginUserType = 0;
    }

    void TearDown() override
    {
        // The frame holds a plain pointer to the view, so it lets go of it before the view is
        // destroyed.
        m_frame->SetActiveView(nullptr);
        m_view.reset();
        SetMainWindow(nullptr);
        // Only the test that joined the platform has to leave it.
        if (m_bPlatform)
            LeavePlatform();
        theApp.g_strControlIID.clear();
        ConnectTest::TearDown();
        DeviceExSetDevPath(m_controller);
        deviceex::SetTimeouts(deviceex::Timeouts());
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, m_protocol);
        CScreenCtrlSettings::GetInstance()->GetPowerLink(0) = m_link;
        g_nPanel = m_nPanel;
        g_nPowerOffUsed = m_used;
        g_nPowerOffMode = m_mode;
        g_nPowerLockTime = m_lockTime;
        g_bLockedForOneClick = m_oneClick;
        // The lock state and the HDMI state are not saved by the fixture; they simply go back to
        // 0.
        g_nPowerOffState = 0;
        g_nHdmiOutputState = 0;
        theApp.g_nLoginUserType = m_userType;
    }

    // The simulator's display wall as group 0's, over TCP, and its processor connected.
    void StartWall()
    {
        // The simulator must be running before its ports can be asked for, as it is the one that
        // tells them.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("screen-power.json"))));
        tagScreenDeviceConfig s;
        s.nLinkKind = 2;
        std::strcpy(s.szIP, "127.0.0.1");
        s.nPort = m_sim.TcpPort(QStringLiteral("screenWall/1"));
        // Walls count from 1 and groups from 0, so wall 1 serves group 0. The tests therefore ask
        // the simulator for screen calls and values of 1.
        ASSERT_EQ(SCREENWALL_Modify(1, s), 1);
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = -1;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        // The handle becomes the global one only after the connect succeeded, since a failed
        // ASSERT returns before this line.
        g_lDeviceHandle = handle;
    }

    // True means that the command was enabled and handled, not that the device obeyed: a wall that
    // refuses still gives true, while a disabled command gives false.
    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }
    bool Enabled(uint id) { return m_frame->GetCommandRouter()->QueryState(id).m_bEnabled; }

    // The power the view shows for each screen, and the frame's state of each.
    QList<int> ViewPower() const
    {
        QList<int> power;
        for (const tagDisplayScreen& s : m_view->m_layout.displayScreens[0])
            power << s.nPower;
        return power;
    }
    QList<int> FramePower() const
    {
        QList<int> power;
        // The sixth value of an entry is the one that follows the screen's power.
        for (const tagScreenColorEntry& e : m_frame->m_vecScreenColors[0])
            power << e.nValues[5];
        return power;
    }
    int RibbonCountdown() const { return m_frame->m_wndRibbonBar.GetCountdown(); }
    // Calls the timer handler directly, so the countdown moves by one step without real time
    // passing.
    void TickRibbon() { m_frame->m_wndRibbonBar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer); }

    std::unique_ptr<CExampleView> m_view;
    bool m_bPlatform = false;

private:
    int m_controller = DeviceExGetDevPath();
    int m_protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(0);
    tagScreenPowerLink m_link = CScreenCtrlSettings::GetInstance()->GetPowerLink(0);
    int m_nPanel = g_nPanel;
    int m_used = g_nPowerOffUsed;
    int m_mode = g_nPowerOffMode;
    int m_lockTime = g_nPowerLockTime;
    int m_oneClick = g_bLockedForOneClick;
    int m_userType = theApp.g_nLoginUserType;
};

using Power = QList<int>;

}  // namespace

TEST_F(screenpower, ScreensOnSwitchesTheGroupsWallWithItsProtocolAndGrid)
{
    StartWall();
    ASSERT_TRUE(Send(kScreensOn));
    // The call is made up of protocol 7 from SetUp, then 2 rows and 3 columns, rows first.
    EXPECT_EQ(m_sim.ScreenCalls(1), QStringList{QStringLiteral("POWER 7 ON 02 03")});
    // Power(6, 1) with round brackets is a list of six ones; with braces it would be the two
    // values 6 and 1.
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Power(6, 1));
    EXPECT_EQ(ViewPower(), Power(6, 1));
    EXPECT_EQ(FramePower(), Power(6, 1));
    EXPECT_EQ(g_nPowerOffState, 0) << "switching on starts no lock";
    EXPECT_TRUE(LogText().contains(QStringLiteral("通过COM发送屏幕开关机")));
}

TEST_F(screenpower, TheLogLineFollowsThePowerLinksLoopFlag)
{
    StartWall();
    // SetUp leaves this flag at 0, for which the log names COM; at 1 the line names the network
    // port and the loop instead.
    CScreenCtrlSettings::GetInstance()->GetPowerLink(0).Link_control_send = 1;
    ASSERT_TRUE(Send(kScreensOn));
    EXPECT_TRUE(LogText().contains(QStringLiteral("通过网口发送屏幕开关机,环通")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("通过COM发送屏幕开关机")));
}

TEST_F(screenpower, ASecondScreensOffDuringTheLockRestartsTheRibbonCountdownOnlyWithoutOneClick)
{
    StartWall();
    for (int oneClick : {1, 0}) {
        SCOPED_TRACE(oneClick);
        g_bLockedForOneClick = oneClick;
        // Ends the lock left by the round before, so that each round begins with a first click.
        ClearPowerOffLock(nullptr);
        ASSERT_TRUE(Send(kScreensOff));
        EXPECT_EQ(g_nPowerOffState, 1);
        EXPECT_EQ(RibbonCountdown(), kLockTime);
        TickRibbon();
        ASSERT_TRUE(Send(kScreensOff));
        // The tick took the countdown from 30 to 29. With one-click locking the second command
        // leaves it at 29, without it the count starts again at 30.
        EXPECT_EQ(RibbonCountdown(), oneClick ? kLockTime - 1 : kLockTime);
        EXPECT_EQ(ViewPower(), Power(6, 0));
    }
    // Two rounds of two commands make 4 calls, so the second click reaches the wall even where it
    // does not restart the countdown.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_ControlPowerAll")), 4) << "every click switches off";
    EXPECT_EQ(m_frame->GetTicketTimer(), nullptr) << "mode 0 counts on the ribbon";
}

TEST_F(screenpower, TheCountdownWindowIsMadeOnceAndEndsTheLock)
{
    StartWall();
    // Mode 1 counts in a window of its own instead of on the ribbon.
    g_nPowerOffMode = 1;
    g_bLockedForOneClick = 0;
    ASSERT_TRUE(Send(kScreensOff));
    CTicketTimerDlg* window = m_frame->GetTicketTimer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), m_frame.get());
    EXPECT_TRUE(window->IsCounting());
    // One tick takes the count below the full time, so finding the full time after the second
    // command proves a restart.
    window->OnTimer(CTicketTimerDlg::kTimerId);
    ASSERT_TRUE(Send(kScreensOff));
    EXPECT_EQ(m_frame->GetTicketTimer(), window);
    EXPECT_EQ(window->GetSecondsLeft(), kLockTime) << "restarted";
    EXPECT_FALSE(m_frame->m_wndRibbonBar.IsCountdownRunning());

    // The lock time is read again by StartCountdown. At 1 a single tick reaches the end, which
    // clears the lock and hides the window.
    g_nPowerLockTime = 1;
    window->StartCountdown();
    window->OnTimer(CTicketTimerDlg::kTimerId);
    EXPECT_EQ(g_nPowerOffState, 0);
    EXPECT_FALSE(window->IsCounting());
    EXPECT_TRUE(window->isHidden());
}

TEST_F(screenpower, ScreensOnIsDisabledDuringTheLockAndAlwaysForUsers)
{
    StartWall();
    struct Case {
        int userType;
        int lock;
        bool enabled;
    };
    // User type 1 finds the command disabled with or without the lock. Types 0 and 3 have it while
    // no lock runs, and the lock takes it from types 0 and 2.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {2, 1, false}, {3, 0, true}, {1, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        theApp.g_nLoginUserType = c.userType;
        g_nPowerOffState = c.lock;
        EXPECT_EQ(Enabled(kScreensOn), c.enabled) << c.userType << " lock " << c.lock;
    }
    theApp.g_nLoginUserType = 0;
    g_nPowerOffState = 1;
    // Sending a disabled command returns false and must not reach the wall at all.
    EXPECT_FALSE(Send(kScreensOn));
    EXPECT_TRUE(m_sim.ScreenCalls(1).isEmpty());
}

TEST_F(screenpower, WithoutTheLockInUseSwitchingOffStartsNone)
{
    StartWall();
    g_nPowerOffUsed = 0;
    // Both modes are tried because each would show its countdown in a different place.
    for (int mode : {0, 1}) {
        g_nPowerOffMode = mode;
        ASSERT_TRUE(Send(kScreensOff));
    }
    EXPECT_EQ(g_nPowerOffState, 0);
    EXPECT_FALSE(m_frame->m_wndRibbonBar.IsCountdownRunning());
    EXPECT_EQ(m_frame->GetTicketTimer(), nullptr);
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Power(6, 0));
}

TEST_F(screenpower, ARefusedOrUnreachableWallLeavesTheViewAndIsLogged)
{
    StartWall();
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 12);  // the wall speaks 7 and 9
    ASSERT_TRUE(Send(kScreensOn));
    EXPECT_EQ(ViewPower(), Power(6, 0));
    EXPECT_TRUE(LogText().contains(QStringLiteral("屏组1开屏失败, 协议12")));

    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
    // The protocol is back at 7, which the wall accepts, so the failure that follows comes from
    // the wall being gone and not from a refusal.
    m_sim.Kill();
    ASSERT_TRUE(Send(kScreensOn));
    EXPECT_EQ(ViewPower(), Power(6, 0));
    EXPECT_EQ(FramePower(), Power(6, 0));
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << "a direct failure is logged, not shown";
}

TEST_F(screenpower, APlatformErrorIsReportedLeavesTheViewAndTheLockRuns)
{
    JoinPlatform();
    // Set right after joining, so that TearDown leaves the platform even if a later ASSERT ends
    // the test.
    m_bPlatform = true;
    theApp.g_PlatformLogin.nEnable = 1;
    // This processor of the platform has walls 0 and 3: wall 1 is refused.
    theApp.g_strControlIID = "P-003";
    g_nPanel = 1;
    // Group 1 is about to be the current group but has no screens in the layout yet, so it borrows
    // those of group 0.
    for (tagDisplayScreen& s : m_view->m_layout.displayScreens[0])
        m_view->m_layout.displayScreens[1].push_back(s);
    ASSERT_TRUE(Send(kScreensOff));
    // The lock starts although the switch-off failed: it follows the command and not the answer.
    EXPECT_EQ(g_nPowerOffState, 1);
    EXPECT_TRUE(m_frame->m_wndRibbonBar.IsCountdownRunning());
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts().first().startsWith(QStringLiteral("用户操作失败")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("屏组2关屏失败")));

    // The views' states stay: switch on what the platform accepts, then fail the switch-off.
    for (tagDisplayScreen& s : m_view->m_layout.displayScreens[1])
        s.nPower = 1;
    // All the screens of group 1 are shown as on now, so a failed switch-off that still changed
    // the view would be seen.
    ASSERT_TRUE(Send(kScreensOff));
    for (const tagDisplayScreen& s : m_view->m_layout.displayScreens[1])
        EXPECT_EQ(s.nPower, 1);

    g_nPanel = 0;
    // Screens on is disabled while the lock runs, so the lock has to end before the command can be
    // sent.
    ClearPowerOffLock(nullptr);
    ASSERT_TRUE(Send(kScreensOn));
    EXPECT_EQ(ViewPower(), Power(6, 1));
}

TEST_F(screenpower, InputTwoSelectsInputTwoOnTheGroupsWall)
{
    StartWall();
    ASSERT_TRUE(Send(33188));
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), Power(6, 2));
    ASSERT_TRUE(Send(33187));
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), Power(6, 1));
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 12);
    // Input 1 was selected last, so a command that got through would show as 2; the refused one
    // leaves 1.
    ASSERT_TRUE(Send(33188));
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), Power(6, 1));
    EXPECT_TRUE(LogText().contains(QStringLiteral("INPUT-2失败")));
}

TEST_F(screenpower, TheHdmiToggleFlipsOnlyWhenTheProcessorTakesIt)
{
    StartWall();
    ASSERT_TRUE(Send(33244));
    EXPECT_EQ(g_nHdmiOutputState, 1);
    EXPECT_EQ(m_frame->GetCommandRouter()->QueryState(33244).m_nCheck, 1);
    // The refusal is expected to hold for the next call only. The state goes from 0 to 1, stays at
    // 1 when refused, and goes back to 0 with the third command, the check mark following each
    // time.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SplitOne_HDMIStatus")));
    ASSERT_TRUE(Send(33244));
    EXPECT_EQ(g_nHdmiOutputState, 1);
    EXPECT_EQ(m_frame->GetCommandRouter()->QueryState(33244).m_nCheck, 1);
    ASSERT_TRUE(Send(33244));
    EXPECT_EQ(g_nHdmiOutputState, 0);
    EXPECT_EQ(m_frame->GetCommandRouter()->QueryState(33244).m_nCheck, 0);
}

TEST_F(screenpower, TheScreenControlParametersAreSavedForTheCurrentControllerOnOk)
{
    // The second controller is the current one, which is why the file is looked for under
    // Controllers/2.
    UseControllers({{.nId = 1}, {.nId = 2}}, 2);
    // Cancel comes first, while the file cannot hold the new value yet; after an OK it would
    // already be there.
    for (int result : {IDCANCEL, IDOK}) {
        SetFrameDialog(QStringLiteral("CMultiScrControl"), [result](CMainFrame*) {
            // The setting changes in memory in both rounds, so only the file shows whether the
            // result of the dialog was respected.
            CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 9);
            return result;
        });
        ASSERT_TRUE(Send(33401));
        EXPECT_EQ(m_folder.Read(QStringLiteral("Controllers/2/Config/ScreenCtrlParam.ini")).contains("Scr_group_1_select=9"),
                  result == IDOK);
    }
    SetFrameDialog(QStringLiteral("CMultiScrControl"), {});
    // The dialog was removed just before, so the program's own dialogs are registered again for
    // the tests that follow.
    RegisterFrameDialogs();
}
