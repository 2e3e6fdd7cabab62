// The connection watcher against the simulator: a dropped link noticed, reopened behind the same
// handle and shown; the wall read back after it came back; the card list reloaded when the cards
// change; the switch and the cooperative stop.
#include "ConnectFixture.h"

#include "frame/sources/FrameSourceTreeContext.h"

#include "app/Threads.h"
#include "link/ConnectionWatcher.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <mutex>

using testsupport::SimScenario;

namespace {

// These are whole window titles, so the tests compare for equality instead of searching the title.
const QString kOffline = QStringLiteral("[未连接]");
const QString kOnline = QStringLiteral("[已连接]");
// An upper limit only: a wait ends as soon as its condition holds, and events are processed
// meanwhile.
constexpr int kWaitMs = 20000;

// One of the interval's seconds in the tests: PollTime 12 polls every 120 ms.
constexpr unsigned kTestSecondMs = 10;

// Runs the watcher at a shortened second and counts its waits, so tests can measure in polls
// instead of clock time.
class watcher : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CConnectionWatcher::SetSecondForTests(kTestSecondMs);
        // Takes the place of the watcher's own sleep but still honours the stop token. The count
        // rises after the sleep, so it tells finished waits, not started ones.
        CConnectionWatcher::SetTimerForTests([this](std::stop_token stop, unsigned ms) {
            const bool slept = SleepFor(stop, ms);
            ++m_waits;
            return slept;
        });
        UseSimController(4);
        // Starting and stopping the watcher both do nothing while this switch is 0.
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        m_frame->CreateOnlineMessageWnd();
    }

    void TearDown() override
    {
        // The watcher has to end before its timer is taken away: the timer's lambda uses this
        // fixture and may still be sleeping.
        m_frame->StopConnectThread();
        CConnectionWatcher::SetTimerForTests(nullptr);
        CConnectionWatcher::SetSecondForTests(0);
        ConnectViewTest::TearDown();
    }

    // The notice as an idle pass of the disconnect button shows it.
    QString Notice()
    {
        // The state query is what brings the text up to date; the message read without it would be
        // that of an earlier pass.
        m_frame->GetCommandRouter()->QueryState(33221);
        return m_frame->m_wndOnlineMessage.GetMessage();
    }

    // Looks through the calls recorded since the list was last forgotten, so a test that wants to
    // prove a call was not sent empties the list first.
    static bool Sent(const char* call)
    {
        const std::vector<std::string> sent = contrl::SentCalls();
        return std::find(sent.begin(), sent.end(), call) != sent.end();
    }

    // Atomic because the timer raises it on the watcher's thread while the test reads it on its
    // own.
    std::atomic<int> m_waits {0};
};

// Adds a source tree to the frame, so that a reload of the card list can be observed as a reset of
// the tree's model.
class watcherReload : public watcher {
protected:
    void SetUp() override
    {
        watcher::SetUp();
        // The context is given before the tree is created, so it is already there for the first
        // build.
        Tree().SetDefaultContext(MakeFrameSourceTreeContext(m_frame.get()));
        Tree().CreateTree(&m_treeParent, 1);
    }

    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }

    // Lets a few polls pass, so that a rebuild made twice would show.
    void LetPollsPass(int polls = 3)
    {
        // Counted from the moment of the call, so polls finished earlier do not shorten the wait.
        const int until = m_waits + polls;
        QTest::qWaitFor([&] { return m_waits >= until; }, kWaitMs);
    }

    QWidget m_treeParent;
};

}  // namespace

TEST_F(watcher, PollTimeFiveGivesATwelveSecondPeriod)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/setting.ini"),
                               "[AUTOCHECKSOURCELIST]\r\nFLAG=1\r\nPollTime=5\r\n"));
    // Both fields are cleared first, so the values checked below can only come from loading the
    // settings. The file's 5 is raised to 12.
    m_frame->m_bAutoCheckSourceList = 0;
    m_frame->m_nPollTime = 0;
    m_frame->LoadSettings(1);
    EXPECT_EQ(m_frame->m_bAutoCheckSourceList, 1);
    EXPECT_EQ(m_frame->m_nPollTime, 12);
    std::vector<unsigned> waits;
    std::mutex lock;
    // Replaces the fixture's timer to record the length of each wait; m_waits stands still in this
    // test.
    CConnectionWatcher::SetTimerForTests([&](std::stop_token stop, unsigned ms) {
        {
            std::lock_guard<std::mutex> guard(lock);
            waits.push_back(ms);
        }
        return SleepFor(stop, ms);
    });
    ASSERT_EQ(Connect(), 1);
    ASSERT_TRUE(m_frame->m_hConnectThread);
    // The connect itself reads the card list once, so three queries mean two polls and at least
    // two finished waits before them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList")) >= 3; },
                                kWaitMs));
    // Stopped before the waits are examined, so the list no longer grows and the watcher is done
    // with these local variables.
    m_frame->StopConnectThread();
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_GE(waits.size(), 2u);
    // 12 shortened seconds of 10 ms give 120 ms for each wait.
    for (unsigned ms : waits)
        EXPECT_EQ(ms, 12 * kTestSecondMs);
}

TEST_F(watcher, AStoppedProcessorIsNoticedAndReachedAgainOnTheSameHandle)
{
    ASSERT_EQ(Connect(), 1);
    ASSERT_TRUE(m_frame->m_hConnectThread);
    // Kept to show later that the link returns behind the same handle, so code that holds the
    // handle need not fetch a new one.
    const long handle = g_lDeviceHandle;
    EXPECT_EQ(Notice(), QString());  // the first connect shows nothing

    m_sim.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 0; }, kWaitMs));
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    EXPECT_EQ(Notice(), QStringLiteral("设备掉线！\r\n"));
    // Waited for separately, as the title may follow the online flag a little later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle() == kOffline; }, kWaitMs));
    // The poll closed the link and switched the library's reconnect on.
    EXPECT_TRUE(QTest::qWaitFor([] { return contrl::RunningWorkerCount() == 1; }, kWaitMs));
    // A call meanwhile fails at once: nothing goes on the closed link.
    contrl::ForgetSentCalls();
    char text[256] = {};
    EXPECT_EQ(HT_GetHarewareType(handle, text, sizeof(text)), 0);
    // The result 0 alone could also come from a call that went out and failed; the record shows it
    // was never sent.
    EXPECT_FALSE(Sent("HT_GetHarewareType"));

    ASSERT_TRUE(m_sim.Restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 1; }, kWaitMs));
    EXPECT_EQ(m_frame->m_bLinkUp, 1);
    EXPECT_EQ(g_lDeviceHandle, handle);
    // No connect ran: the library's worker greeted the processor, the watcher polled it.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetHarewareVersion")), 0);
    // The library's reconnect worker ends once the link is back, so none is left running beside
    // the watcher.
    EXPECT_TRUE(QTest::qWaitFor([] { return contrl::RunningWorkerCount() == 0; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle() == kOnline; }, kWaitMs));
    EXPECT_EQ(Notice(), QStringLiteral("设备连接成功！\r\n"));
    // The same call on the same handle that failed while the link was closed now gets an answer.
    EXPECT_NE(HT_GetHarewareType(handle, text, sizeof(text)), 0);
}

TEST_F(watcher, AKilledProcessorShowsWithinAPeriodAndTheWallIsReadBack)
{
    ASSERT_EQ(Connect(), 1);
    // A reference to the view's own list, so the size and contents checked later are those after
    // the watcher's read.
    std::vector<tagWallWindow>& windows = m_view->m_wall.windows[0];
    ASSERT_EQ(windows.size(), 3u);
    // The window's position is noted now because its entry is erased below, and it is the only way
    // to recognise it when it returns.
    const int closed = windows[2].nPos;

    m_sim.Kill();
    // Read right after the kill, as the start for counting how many waits the watcher needs to
    // notice it.
    const int waitsAtKill = m_waits;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle() == kOffline; }, kWaitMs));
    // The wait under way when the processor went, then the failed poll: no more than one period.
    EXPECT_LE(m_waits - waitsAtKill, 1);

    // The operator closes a window while the link is down: the processor never hears of it.
    m_view->CloseWindowOnDevice(2);
    // The view now holds two windows while the processor still has three, so a size of three later
    // can only come from reading the wall back.
    windows.erase(windows.begin() + 2);

    ASSERT_TRUE(m_sim.Restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 1; }, kWaitMs));
    // Being online does not yet mean that the windows have been read, hence a second wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.size() == 3u; }, kWaitMs));
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [&](const tagWallWindow& w) { return w.nPos == closed; }))
        << "the window the processor still holds is shown again";
    char text[256] = {};
    EXPECT_NE(HT_GetHarewareType(g_lDeviceHandle, text, sizeof(text)), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetHarewareType")), 1);
}

TEST_F(watcher, TheSwitchOffLeavesStartAndStopWithoutEffect)
{
    // No connect is made here: the start and the stop are called directly, so the switch is the
    // only thing that varies.
    m_frame->m_bAutoCheckSourceList = 0;
    m_frame->StartConnectThread();
    EXPECT_FALSE(m_frame->m_hConnectThread);

    m_frame->m_bAutoCheckSourceList = 1;
    m_frame->StartConnectThread();
    ASSERT_TRUE(m_frame->m_hConnectThread);
    m_frame->m_bAutoCheckSourceList = 0;
    // With the switch off, a stop leaves the running watcher alone and its handle set.
    m_frame->StopConnectThread();
    EXPECT_TRUE(m_frame->m_hConnectThread);

    // The switch must be on again for the stop to work; otherwise the watcher would outlive the
    // test.
    m_frame->m_bAutoCheckSourceList = 1;
    m_frame->StopConnectThread();
    EXPECT_FALSE(m_frame->m_hConnectThread);
}

TEST_F(watcher, AStopDuringTheSleepEndsTheWatcherWithoutAStraggler)
{
    // Real seconds: the watcher sleeps 12 s before its first poll.
    CConnectionWatcher::SetSecondForTests(0);
    // Compared as a difference, so threads that earlier tests may have left do not count against
    // this one.
    const int stragglers = StragglerThreadCount();
    ASSERT_EQ(Connect(), 1);
    ASSERT_TRUE(m_frame->m_hConnectThread);

    m_frame->StopConnectThread();
    EXPECT_FALSE(m_frame->m_hConnectThread);
    // The stop woke the sleeping watcher and it ended by itself, so no thread had to be given up
    // as a straggler.
    EXPECT_EQ(StragglerThreadCount(), stragglers);
    EXPECT_EQ(g_bStopConnectThread, 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList")), 1) << "only the connect's read";
}

TEST_F(watcherReload, ACardTurningInvalidRebuildsTheTreeOnce)
{
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_frame->m_vecSources[0].at(0).nValid, 1);
    // Attached after the connect, so the tree built by the connect is not counted as a rebuild.
    QSignalSpy rebuilds(Tree().model(), &QAbstractItemModel::modelReset);

    ASSERT_TRUE(m_sim.Command(QStringLiteral("card 1 valid 0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("Id=1,Valid=0")); }, kWaitMs));
    // The card stays invalid in the polls that follow. They must compare with the list just taken
    // and find no new change.
    LetPollsPass();

    EXPECT_EQ(rebuilds.size(), 1);
    EXPECT_EQ(m_frame->m_vecSources[0].at(0).nValid, 0);
    EXPECT_EQ(LogText().count(QStringLiteral("重新加载信号源列表")), 1);

    // A new mask is a change too.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("card 3 mask 7")));
    // The log line gives the valid value, not the mask, so Valid=1 for card 3 is what announces
    // the change; the mask itself is checked in the record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("Id=3,Valid=1")); }, kWaitMs));
    EXPECT_EQ(m_frame->m_vecSources[0].at(2).bySubChannelMask, 7);
}

TEST_F(watcherReload, ARemovedCardIsACountChangeAndAnEmptyListKeepsTheRecords)
{
    ASSERT_EQ(Connect(), 1);
    QSignalSpy rebuilds(Tree().model(), &QAbstractItemModel::modelReset);

    ASSERT_TRUE(m_sim.Command(QStringLiteral("card 2 remove")));
    // The log text says that the number of cards changed, which is reported apart from changes to
    // single cards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("数量变化")); }, kWaitMs));
    EXPECT_EQ(m_frame->m_vecSources[0].size(), 5u);
    EXPECT_EQ(rebuilds.size(), 1);
    // When the count differs, no single card is named, so the log holds no card lines.
    EXPECT_FALSE(LogText().contains(QStringLiteral("Id=")));

    // The processor lists no card at all: still online, and the cards kept.
    LoadScenario(R"({"processor": {"machine": "dual_mode", "inputCards": []}})");
    // Taken after the new scenario is loaded, so a higher count later proves that the watcher has
    // asked for the list again and got the empty one.
    const int polls = m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList"));
    LetPollsPass();
    EXPECT_GT(m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList")), polls);
    EXPECT_EQ(m_frame->m_bOnline, 1);
    // An empty answer is not taken as the removal of every card: the five records stay and the
    // tree is not rebuilt.
    EXPECT_EQ(m_frame->m_vecSources[0].size(), 5u);
    EXPECT_EQ(rebuilds.size(), 1);
}

TEST(watcherCompare, TheComparisonGoesBySlotValidValueAndMask)
{
    // Sets just the three fields the comparison looks at; the rest is the same in every record.
    const auto card = [](int slot, int valid, int mask) {
        tagSourceRecord r;
        r.nSlotId = slot;
        r.nValid = valid;
        r.bySubChannelMask = static_cast<uint8_t>(mask);
        return r;
    };
    // The list held before the poll. Each case below differs from it in one respect.
    const std::vector<tagSourceRecord> kept{card(1, 1, 1), card(3, 1, 15)};
    struct Case {
        const char* what;
        std::vector<tagSourceRecord> fresh;
        bool changed, countChanged;
        // Pairs of slot and new valid value, taken from the fresh list: when slot 3 gives way to
        // slot 4, the pair is {4, 1} and slot 3 is not named. A changed count leaves the list
        // empty.
        std::vector<std::pair<int, int>> cards;
    } const cases[] = {
        {"the same cards in another order", {card(3, 1, 15), card(1, 1, 1)}, false, false, {}},
        {"a valid value", {card(1, 0, 1), card(3, 1, 15)}, true, false, {{1, 0}}},
        {"a mask", {card(1, 1, 1), card(3, 1, 7)}, true, false, {{3, 1}}},
        {"a card in another slot", {card(1, 1, 1), card(4, 1, 15)}, true, false, {{4, 1}}},
        {"one card fewer", {card(1, 1, 1)}, true, true, {}},
    };
    for (const Case& c : cases) {
        // The kept list goes first and the fresh one second; swapped, the pairs would carry the
        // old valid values.
        const tagSourceListChange change = CompareSourceLists(kept, c.fresh);
        EXPECT_EQ(change.bChanged, c.changed) << c.what;
        EXPECT_EQ(change.bCountChanged, c.countChanged) << c.what;
        EXPECT_EQ(change.vecChangedCards, c.cards) << c.what;
    }
}
