// Disconnect, Connect and the close while a worker's read waits on the processor, held far longer
// than any of them may take: the unread group's retry, the connection watcher's poll and an alarm
// scene call's read-back. Each ends the read at once: the caption turns (the connect ends, the
// window closes) while the processor still holds the read, the window paints while they wait for
// the worker, nothing the read brings is taken, and no call and no connection reaches the
// processor after. The hold ends, if nothing else ends it, by the test dropping the simulator's
// links from a thread of its own. Against the simulated processor, with the whole frame.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/DeviceWaitHook.h"
#include "devices/contrl/ContrlConnection.h"
#include "link/ConnectionWatcher.h"
#include "platform/DeviceWait.h"
#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "support/SimHoldRelease.h"
#include "support/WaitPaintProbe.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <thread>

namespace stopwithreadinflighttest {

constexpr int kWaitMs = 20000;
// The processor's hold of the read: past the end of the test.
constexpr int kHoldMs = 120000;
// What the test waits before it ends the hold itself; the library's time-out lies beyond it.
constexpr unsigned kReleaseAfterMs = 10000;
constexpr int kReceiveMs = 30000;
// How long the test looks for a call that should not come.
constexpr int kQuietMs = 600;

enum class HeldRead { Retry, Watcher, AlarmReadBack };
enum class Action { Disconnect, Connect, Close };

// Paints made by any probe while the user-interface thread waited as a device call waits.
std::atomic<int> g_nWaitPaints{0};
// Set as the operator's action begins: the first worker that lets a link go after it (the one
// whose read the action ends) then stays there until the window has painted while the action
// waited for it (or a limit passes), so that the wait outlasts its first slices however soon the
// stop ends the call.
std::atomic<bool> g_bHoldNextWorker{false};

void HoldWorkerUntilAWaitPainted()
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread() || !g_bHoldNextWorker.exchange(false))
        return;
    testsupport::WaitUntil([] { return g_nWaitPaints.load() > 0; }, 3000);
}

// The program's wait hook, counting its turns.
class CountingWaitHook : public CDeviceWaitHook {
public:
    void Waiting(const char* device, int waitedMs) override
    {
        ++nTurns;
        CDeviceWaitHook::Waiting(device, waitedMs);
    }
    int nTurns = 0;
};

class stopWithReadInFlight : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetCallTimeouts(kReceiveMs);
        CUnreadRetry::SetSecondForTests(20);
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);

        // Scene 10 (held by the processor only) on group 0, and an alarm box whose input 1 calls it.
        QJsonObject scenario = QJsonDocument::fromJson(wallreads::BasicWorld()).object();
        scenario.insert(QStringLiteral("alarmbox"),
                        QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        const QString name = QStringLiteral("stop-scenario.json");
        ASSERT_TRUE(m_folder.Write(name, QJsonDocument(scenario).toJson()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(name), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        ASSERT_NO_FATAL_FAILURE(wallreads::LoadAlarmBox(m_folder, "count=1\n1=0,9,1\n"));

        // The watcher runs, polling only when the test lets it.
        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, false));
        m_probe.resize(120, 80);
        m_probe.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_probe));
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(ViewWindows(), m_sim.WindowsById(0));
        platform::SetDeviceWaitHook(&m_hook);
    }

    void TearDown() override
    {
        platform::SetDeviceWaitHook(nullptr);
        wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    wallreads::WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    bool WallEmpty() const { return wallreads::WallEmpty(*m_view); }
    // Every call the processor has received (the alarm box's are not its).
    int ProcessorCalls()
    {
        int calls = 0;
        for (const QString& call : m_sim.CallOrder())
            calls += call.startsWith(QLatin1String("HT_")) ? 1 : 0;
        return calls;
    }

    // The read the worker makes, held by the processor once it has come.
    void HoldRead(HeldRead read)
    {
        const QString list = QStringLiteral("HT_QueryWindowList/0");
        const QString cards = QStringLiteral("HT_QueryAllSlotCardList");
        const QString held = read == HeldRead::Watcher ? cards : list;
        const int before = m_sim.CallCount(held);
        ASSERT_TRUE(m_sim.Delay(held, kHoldMs));
        switch (read) {
        case HeldRead::Retry: {
            // Group 0 left unread: the retry reads it 2 of its seconds later.
            tagUnreadGroup unread;
            unread.nPanel = unread.nGroup = 0;
            wallcmd::MarkGroupUnread(unread);
            CWallChanges::Get().WantRetry(0);
            break;
        }
        case HeldRead::Watcher:
            ASSERT_TRUE(m_polls.PollUntil([&] { return m_sim.CallCount(cards) > before; }, kWaitMs));
            break;
        case HeldRead::AlarmReadBack:
            // Scene 10 is read back after the alarm box's call; the box goes quiet once it called.
            ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 1")));
            m_clockSeconds += 10;
            ASSERT_EQ(m_frame->StartAlarmThread(), 1);
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(held) > before; }, kWaitMs));
        if (read == HeldRead::AlarmReadBack) {
            ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0")));
        }
    }

    // The operator's action while the read is held, and everything it must and must not do.
    void StopWhileHeld(HeldRead read, Action action)
    {
        ASSERT_NO_FATAL_FAILURE(HoldRead(read));
        const QString caption = m_frame->windowTitle();
        const wallreads::WallList shown = ViewWindows();
        const int connects = m_sim.CallCount(QStringLiteral("HT_Connect"));
        const QString logBefore = LogText();

        const int stragglers = StragglerThreadCount();
        testsupport::SimHoldRelease release(m_sim.ControlPort(), kReleaseAfterMs);
        // The action waits for the worker whose read it ends; a connect does not wait for an
        // alarm thread, whose read ends as the connect's worker closes the old link.
        const bool bWaitsForWorker = !(action == Action::Connect && read == HeldRead::AlarmReadBack);
        m_hook.nTurns = 0;
        m_probe.Start();
        g_nWaitPaints = 0;
        g_bHoldNextWorker = bWaitsForWorker;
        CContrlTurn::SetEndHookForTests(HoldWorkerUntilAWaitPainted);
        bool bEnded = false;
        switch (action) {
        case Action::Disconnect:
            m_frame->Disconnect();
            bEnded = m_frame->windowTitle() != caption && m_frame->m_bOnline == 0;
            break;
        case Action::Connect:
            bEnded = Connect() == 1;
            break;
        case Action::Close:
            bEnded = m_frame->close() && !m_frame->isVisible();
            break;
        }
        const bool bReleased = release.Released();
        g_bHoldNextWorker = false;
        CContrlTurn::SetEndHookForTests(nullptr);
        m_probe.Stop();
        release.Cancel();

        EXPECT_TRUE(bEnded);
        EXPECT_FALSE(bReleased) << "it waited for the held read to end";
        EXPECT_EQ(StragglerThreadCount(), stragglers) << "a worker it stopped did not end while it waited";
        // The wait for the worker took the hook's turns, and the window painted in them.
        if (bWaitsForWorker) {
            EXPECT_GT(m_hook.nTurns, 0) << "the wait for the worker took no turns";
            EXPECT_GT(m_probe.PaintsDuringWait(), 0) << "the window did not paint while it waited";
        }

        const int calls = ProcessorCalls();
        QTest::qWait(kQuietMs);
        EXPECT_EQ(ProcessorCalls(), calls) << "a call reached the processor after it";
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), connects + (action == Action::Connect ? 1 : 0));
        EXPECT_EQ(contrl::RunningWorkerCount(), 0) << "the library's reconnect was switched on";
        const QString log = LogText().mid(logBefore.size());
        EXPECT_FALSE(log.contains(QStringLiteral("处理器连接中断"))) << log.toStdString();
        // What the read would bring is not taken.
        switch (action) {
        case Action::Disconnect:
            EXPECT_TRUE(WallEmpty());
            // Nothing of the read: only, where the alarm box was polled, that it is watched no
            // more until the alarm configuration's OK.
            EXPECT_EQ(m_frame->GetOperatorNotice(),
                      read == HeldRead::AlarmReadBack
                          ? DeviceFailureText({DeviceFailure::AlarmBoxesNotWatched, {}}, GetLanguageIndex())
                          : QString());
            break;
        case Action::Connect:
            EXPECT_EQ(ViewWindows(), m_sim.WindowsById(0));
            EXPECT_EQ(m_frame->m_bOnline, 1);
            EXPECT_EQ(m_frame->GetOperatorNotice(), QString());
            break;
        case Action::Close:
            EXPECT_EQ(ViewWindows(), shown);
            break;
        }
    }

    std::unique_ptr<CExampleView> m_view;
    wallreads::CWatcherPollGate m_polls;
    CountingWaitHook m_hook;
    testsupport::WaitPaintProbe m_probe{g_nWaitPaints};
    std::atomic<qint64> m_clockSeconds{0};
};

TEST_F(stopWithReadInFlight, DisconnectEndsTheRetrysRead)
{
    StopWhileHeld(HeldRead::Retry, Action::Disconnect);
}

TEST_F(stopWithReadInFlight, DisconnectEndsTheWatchersPoll)
{
    StopWhileHeld(HeldRead::Watcher, Action::Disconnect);
}

TEST_F(stopWithReadInFlight, DisconnectEndsAnAlarmScenesReadBack)
{
    StopWhileHeld(HeldRead::AlarmReadBack, Action::Disconnect);
}

TEST_F(stopWithReadInFlight, ConnectEndsTheRetrysRead)
{
    StopWhileHeld(HeldRead::Retry, Action::Connect);
}

TEST_F(stopWithReadInFlight, ConnectEndsTheWatchersPoll)
{
    StopWhileHeld(HeldRead::Watcher, Action::Connect);
}

TEST_F(stopWithReadInFlight, ConnectEndsAnAlarmScenesReadBack)
{
    StopWhileHeld(HeldRead::AlarmReadBack, Action::Connect);
}

TEST_F(stopWithReadInFlight, CloseEndsTheRetrysRead)
{
    StopWhileHeld(HeldRead::Retry, Action::Close);
}

TEST_F(stopWithReadInFlight, CloseEndsTheWatchersPoll)
{
    StopWhileHeld(HeldRead::Watcher, Action::Close);
}

TEST_F(stopWithReadInFlight, CloseEndsAnAlarmScenesReadBack)
{
    StopWhileHeld(HeldRead::AlarmReadBack, Action::Close);
}

// The wait for a worker the frame stops, on its own: a worker that ends late is waited for with
// the window painting and the busy cursor, and one that does not end is left to the exit once the
// limit has passed.
TEST(workerStopWait, AWorkerEndingLateIsWaitedForPaintingOnlyAndAtMostItsLimit)
{
    testsupport::WaitPaintProbe probe(g_nWaitPaints);
    probe.resize(120, 80);
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    struct BusyHook : CountingWaitHook {
        void Waiting(const char* device, int waitedMs) override
        {
            CountingWaitHook::Waiting(device, waitedMs);
            bBusySeen = bBusySeen || ShowsBusy();
        }
        bool bBusySeen = false;
    } hook;
    platform::SetDeviceWaitHook(&hook);

    ThreadHandle late = CWorkerThread::Start("late", [](std::stop_token stop) {
        while (SleepFor(stop, 1000)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    probe.Start();
    EXPECT_EQ(StopThreadWhileWaiting(&late, 20000, ""), 1);
    probe.Stop();
    EXPECT_FALSE(late);
    EXPECT_GT(probe.PaintsDuringWait(), 0);
    EXPECT_TRUE(hook.bBusySeen);

    std::atomic<bool> bLetGo{false};
    ThreadHandle stuck = CWorkerThread::Start("stuck", [&bLetGo](std::stop_token) {
        while (!bLetGo.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const int stragglers = StragglerThreadCount();
    EXPECT_EQ(StopThreadWhileWaiting(&stuck, 300, ""), 1);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(StragglerThreadCount(), stragglers + 1);
    bLetGo = true;
    EXPECT_EQ(JoinStragglerThreads(kWaitMs), 0);
    platform::SetDeviceWaitHook(nullptr);
}

// What the retry hands over, counted.
class CountingRetryContext : public IUnreadRetryContext {
public:
    void TakeRetriedReads(std::vector<tagGroupReadBack>&) override { ++nTaken; }
    void RetryStopped(const std::vector<tagUnreadGroup>&, bool) override { ++nStopped; }
    int nTaken = 0;
    int nStopped = 0;
};

// The retry goes while its worker's read waits on the receiver's queue: the post is dropped, not
// run on the retry that is gone (a sanitizer run sees any touch of it).
TEST(unreadRetryPosts, AReadPostedWhenTheRetryGoesIsDropped)
{
    contrl::Timeouts t;
    t.nReceiveMs = 5000;
    contrl::SetTimeouts(t);
    HT_Initialize();
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
    tagIPPort at;
    std::strcpy(at.szIP, "127.0.0.1");
    at.nPort = sim.Port();
    long handle = 0;
    ASSERT_TRUE(HT_Connect(&at, &handle, 1));
    CUnreadRetry::SetSecondForTests(20);
    CWallChanges::Get().NewLink();
    const CWallChanges::RetryHook hookBefore = CWallChanges::Get().SetRetryHook(nullptr);

    QObject receiver;
    CountingRetryContext context;
    auto retry = std::make_unique<CUnreadRetry>(&receiver, context);
    tagUnreadGroup unread;
    unread.nPanel = unread.nGroup = 0;
    wallcmd::MarkGroupUnread(unread);
    CWallChanges::Get().WantRetry(0);
    retry->Want(handle);
    // The read made and handed over: the worker hands each read over before it makes the next,
    // which comes while the group is still unread. This thread runs no events meanwhile.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sim.CallCount(QStringLiteral("HT_QueryWindowList/0")) >= 2; }));
    retry.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(context.nTaken, 0);
    EXPECT_EQ(context.nStopped, 0);

    CWallChanges::Get().SetRetryHook(hookBefore);
    CWallChanges::Get().NewLink();
    CUnreadRetry::SetSecondForTests(0);
    HT_Uninitialize();
    contrl::SetTimeouts(contrl::Timeouts());
}

}  // namespace stopwithreadinflighttest
