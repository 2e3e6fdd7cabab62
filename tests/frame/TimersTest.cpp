// The frame's timers: timed screen power checked every 20 s with each group's own protocol, the
// scene polling timer armed again with the interval valid when it expires, and the one-shot reset
// of the wall's windows.
#include "link/ConnectFixture.h"

#include "display/ScreenCtrlSettings.h"
#include "frame/FrameMessages.h"
#include "scenes/SceneStore.h"

#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// Gives each test an empty table of timed power entries and a clock it can set, and puts the
// shared state back afterwards. The table, the group protocols and the time source outlive a
// single test, so anything left changed would reach the next one.
class timers : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        // The copy has to come before the loop below, which overwrites every entry.
        std::copy(std::begin(g_TimedPower), std::end(g_TimedPower), std::begin(m_saved));
        for (tagTimedPower& entry : g_TimedPower)
            entry = tagTimedPower();
        CMainFrame::SetTimeOfDaySource([this] { return m_now; });
    }

    void TearDown() override
    {
        // The time source installed in SetUp captures this fixture, so it is removed before the
        // fixture is destroyed.
        CMainFrame::SetTimeOfDaySource({});
        std::copy(std::begin(m_saved), std::end(m_saved), std::begin(g_TimedPower));
        for (int g = 0; g < 4; ++g)
            CScreenCtrlSettings::GetInstance()->SetGroupProtocol(g, m_protocols[g]);
        // Polling is stopped before the base class tears down its part.
        m_frame->KillAllScenePolling();
        g_nPanel = 0;
        ConnectViewTest::TearDown();
    }

    static tagTimedPower Entry(int onHour, int onMinute, int offHour, int offMinute)
    {
        tagTimedPower entry;
        entry.nEnable = 1;
        entry.stPowerOn.wHour = static_cast<quint16>(onHour);
        entry.stPowerOn.wMinute = static_cast<quint16>(onMinute);
        entry.stPowerOff.wHour = static_cast<quint16>(offHour);
        entry.stPowerOff.wMinute = static_cast<quint16>(offMinute);
        return entry;
    }

    // The switches the display walls were asked for, in order, as the log tells them (no wall
    // answers here, so each one is logged as failed with its group and protocol).
    QStringList Switches() const
    {
        // Each kept line is cut at the group's marker, which drops whatever the log puts in front.
        // The tests can then compare from the group number on.
        QStringList switches;
        for (const QString& line : LogText().split(u'\n')) {
            const qsizetype at = line.indexOf(QStringLiteral("屏组"));
            if (at >= 0 && (line.contains(QStringLiteral("开屏失败")) || line.contains(QStringLiteral("关屏失败"))))
                switches << line.mid(at).trimmed();
        }
        return switches;
    }

    // The frame reads this as the time of day, so a test sets it before each CheckTimedPower
    // instead of waiting.
    QTime m_now{7, 0};

private:
    tagTimedPower m_saved[kTimedPowerGroups];
    // Read while the fixture is constructed, before a test body can change a protocol.
    int m_protocols[4] = {CScreenCtrlSettings::GetInstance()->GetGroupProtocol(0),
                          CScreenCtrlSettings::GetInstance()->GetGroupProtocol(1),
                          CScreenCtrlSettings::GetInstance()->GetGroupProtocol(2),
                          CScreenCtrlSettings::GetInstance()->GetGroupProtocol(3)};
};

}  // namespace

TEST_F(timers, TimedPowerSwitchesInItsMinuteWithTheGroupsOwnProtocol)
{
    // Groups 0 and 2 get different protocols, so a logged 9 shows that the switched group's own
    // setting was used. The log counts groups from one: index 2 appears as 3.
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(2, 9);
    g_nPanel = 0;
    g_TimedPower[2] = Entry(7, 30, 19, 0);
    // Every 20 s from any start within the period: two or three checks fall in 07:30.
    for (const int offset : {0, 7, 19}) {
        int switches = 0;
        // The log keeps growing over the three offsets, so only the difference counts. With offset
        // 19 the checks at 07:30:19, 07:30:39 and 07:30:59 fall in the minute, and each one asks
        // for the switch again.
        const int before = static_cast<int>(Switches().size());
        for (QTime t = QTime(7, 29, 0).addSecs(offset); t < QTime(7, 32); t = t.addSecs(20)) {
            m_now = t;
            m_frame->CheckTimedPower();
        }
        switches = static_cast<int>(Switches().size()) - before;
        EXPECT_GE(switches, 2) << offset;
        EXPECT_LE(switches, 3) << offset;
    }
    EXPECT_TRUE(Switches().first().startsWith(QStringLiteral("屏组3开屏失败, 协议9")));

    // On and off in one minute: both, on first.
    g_TimedPower[2] = Entry(12, 0, 12, 0);
    const qsizetype before = Switches().size();
    m_now = QTime(12, 0, 30);
    m_frame->CheckTimedPower();
    EXPECT_EQ(Switches().mid(before),
              (QStringList{QStringLiteral("屏组3开屏失败, 协议9"), QStringLiteral("屏组3关屏失败, 协议9")}));
    // The window is the whole minute, from its first second up to but not including the next
    // minute.
    EXPECT_TRUE(CMainFrame::IsTimeInWindow(QTime(12, 0, 59), 12, 0));
    EXPECT_FALSE(CMainFrame::IsTimeInWindow(QTime(12, 1, 0), 12, 0));
}

TEST_F(timers, AnEntryEnabledAfterTheStartArmsTheTimedPowerCheck)
{
    // The save below goes through theApp and is not handed the frame, so the frame is made the
    // main window first.
    SetMainWindow(m_frame.get());
    EXPECT_FALSE(m_frame->IsTimerSet(CMainFrame::kTimedPowerTimer));
    ASSERT_TRUE(theApp.SaveTimedScreenPower(1, Entry(8, 0, 20, 0)));
    EXPECT_EQ(TimerPeriod(CMainFrame::kTimedPowerTimer), 20000);
    tagTimedPower off = Entry(8, 0, 20, 0);
    // SetUp cleared the table, so this was the only enabled entry, and saving it disabled leaves
    // the timer nothing to check.
    off.nEnable = 0;
    ASSERT_TRUE(theApp.SaveTimedScreenPower(1, off));
    EXPECT_FALSE(m_frame->IsTimerSet(CMainFrame::kTimedPowerTimer));
}

TEST_F(timers, ThePollingTimerTakesTheIntervalValidWhenItExpires)
{
    tagScenePoll poll;
    poll.vecItems = {{0, 1}, {0, 2}};
    poll.interval = 10;
    CSceneStore::GetInstance()->SetPollSettings(1, &poll);
    m_frame->StartScenePolling(1);
    // The interval is given in seconds and the timer's period in milliseconds, so 10 becomes
    // 10000.
    EXPECT_EQ(TimerPeriod(2023), 10000);
    poll.interval = 30;
    CSceneStore::GetInstance()->SetPollSettings(1, &poll);
    EXPECT_EQ(TimerPeriod(2023), 10000) << "until the next step";
    // The message stands in for the timer expiring, which spares the test a wait of ten seconds.
    // Handling it arms the timer again with the new 30.
    m_frame->SendMessage(WM_TIMER, 2023);
    EXPECT_EQ(TimerPeriod(2023), 30000);
}

TEST_F(timers, TheResetTimerResetsTheWallOnce)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    // Calls made while connecting are forgotten, so the count below holds only those of the reset.
    m_sim.ResetCalls();
    m_frame->SetTimer(CMainFrame::kResetWindowsTimer, 10);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_frame->IsTimerSet(CMainFrame::kResetWindowsTimer); }, 2000));
    // Ten more periods of 10 ms pass, so a timer that kept running would push the count above one
    // call for each of the four walls.
    QTest::qWait(100);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ResetAllWindows")), 4) << "each wall once";
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
}
