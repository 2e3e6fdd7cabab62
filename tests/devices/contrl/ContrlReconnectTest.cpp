// The reconnect worker: after the link dropped, it reopens it behind the same handle.
#include "ContrlFixture.h"

#include <chrono>
#include <thread>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// CountProgress makes no use of its context pointer, so the count lives in a global that the test
// resets before it installs the callback.
int g_progressCalls = 0;

void CountProgress(int, int, void*)
{
    ++g_progressCalls;
}

// Waits (generously) for the condition; the worker's pace is not what is tested.
template <class Condition>
bool Eventually(Condition condition)
{
    // The condition is tried before the first sleep, so one that already holds costs nothing. With
    // 1000 rounds of 20 ms the sleeps alone give a worker about 20 s, and the time spent inside
    // the condition comes on top.
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Probes the link with one real call for group 0. Only the return value counts; the status read
// into enabled is dropped.
bool EnableWorks(long handle)
{
    int enabled = 0;
    return HT_GetScreenWallEnableStatus(handle, 0, &enabled) != 0;
}

class reconnect : public ContrlTest {
protected:
    // What the connection watcher does after a failed poll.
    static void CloseAndReconnect(long handle)
    {
        // Closing must come first because it also ends a running worker; switched on before the
        // close, the worker would be gone again.
        EXPECT_NE(HT_CloseConnection(handle), 0);
        EXPECT_NE(HT_EnableReconnectThread(handle, 1), 0);
    }

    SimProcess m_sim;
};

}  // namespace

TEST_F(reconnect, OldHandleWorksAgainAfterTheSimulatorRestartsOnItsPort)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    g_progressCalls = 0;
    HT_SetProcessCallBackEx(nullptr, CountProgress);
    const long handle = ConnectTcp(m_sim);
    ASSERT_NE(handle, -1);
    // Connecting may report progress itself, so the baseline is taken after it; anything above it
    // later counts against the worker.
    const int progressOfConnect = g_progressCalls;

    const int port = m_sim.Port();
    m_sim.Kill();
    EXPECT_FALSE(EnableWorks(handle));
    CloseAndReconnect(handle);
    ASSERT_TRUE(m_sim.Restart());
    ASSERT_EQ(m_sim.Port(), port);
    EXPECT_TRUE(Eventually([&] { return EnableWorks(handle); }));
    EXPECT_EQ(g_progressCalls, progressOfConnect) << "the worker must not call client code";

    EXPECT_NE(HT_EnableReconnectThread(handle, 0), 0);
    // Read without waiting: the worker has to be finished by the time the switch-off call returns.
    EXPECT_EQ(contrl::RunningWorkerCount(), 0);
    EXPECT_TRUE(EnableWorks(handle)) << "switching the worker off keeps the link it opened";
}

TEST_F(reconnect, SerialLineIsReopenedUnderItsComNumber)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json"), {.pty = true}));
    const long handle = ConnectSerial(m_sim);
    ASSERT_NE(handle, -1);
    m_sim.Kill();
    EXPECT_FALSE(EnableWorks(handle));
    // The worker starts while COM 7 has no live simulator behind it, so early tries may fail and
    // it has to keep trying until the new line is mapped.
    CloseAndReconnect(handle);
    // The new simulator's line has another device path; COM 7 is mapped to it.
    ASSERT_TRUE(m_sim.Restart());
    ASSERT_TRUE(m_sim.MapComPort(kCom));
    EXPECT_TRUE(Eventually([&] { return EnableWorks(handle); }));
}

TEST_F(reconnect, WorkerWaitsOutASilentProcessor)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    const long handle = ConnectTcp(m_sim);
    ASSERT_NE(handle, -1);
    // No close here: the worker is switched on while the link is still up and has to act when the
    // link fails later.
    ASSERT_NE(HT_EnableReconnectThread(handle, 1), 0);
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_FALSE(EnableWorks(handle));
    ASSERT_TRUE(m_sim.Resume());
    EXPECT_TRUE(Eventually([&] { return EnableWorks(handle); }));
}

TEST_F(reconnect, DroppedConnectionIsReopened)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    const long handle = ConnectTcp(m_sim);
    ASSERT_NE(handle, -1);
    ASSERT_NE(HT_EnableReconnectThread(handle, 1), 0);
    ASSERT_TRUE(m_sim.Drop());
    EXPECT_TRUE(Eventually([&] { return EnableWorks(handle); }));
    // One HT_Connect came from ConnectTcp and at least one more from the worker; the exact number
    // depends on how often it had to try.
    EXPECT_GE(m_sim.CallCount(QStringLiteral("HT_Connect")), 2);
}

TEST_F(reconnect, ClosedHandleStaysClosedUntilTheWorkerIsSwitchedOn)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    const long handle = ConnectTcp(m_sim);
    ASSERT_NE(handle, -1);
    ASSERT_NE(HT_EnableReconnectThread(handle, 1), 0);
    EXPECT_EQ(contrl::RunningWorkerCount(), 1);
    // Closing releases the line for good: it also ends the worker.
    ASSERT_NE(HT_CloseConnection(handle), 0);
    EXPECT_EQ(contrl::RunningWorkerCount(), 0);
    // Emptying the call record first lets the check after the probe show that a closed handle
    // fails without sending anything to the processor.
    ASSERT_TRUE(m_sim.ResetCalls());
    EXPECT_FALSE(EnableWorks(handle));
    EXPECT_TRUE(m_sim.CallOrder().isEmpty());
    ASSERT_NE(HT_EnableReconnectThread(handle, 1), 0);
    EXPECT_TRUE(Eventually([&] { return EnableWorks(handle); }));
}

TEST_F(reconnect, UninitialiseEndsEveryWorker)
{
    ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    const long first = ConnectTcp(m_sim);
    const long second = ConnectTcp(m_sim);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    // Workers that are busy trying a silent processor.
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_FALSE(EnableWorks(first));
    EXPECT_FALSE(EnableWorks(second));
    CloseAndReconnect(first);
    CloseAndReconnect(second);
    EXPECT_EQ(contrl::RunningWorkerCount(), 2);
    HT_Uninitialize();
    EXPECT_EQ(contrl::RunningWorkerCount(), 0);
    EXPECT_FALSE(EnableWorks(first));
}
