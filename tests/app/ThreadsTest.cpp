/*
 * Runs real worker threads against short clock times: each test starts one through
 * CWorkerThread::Start and ends it with StopThread or by destroying its handle. A thread that
 * outlasts StopThread's timeout loses its handle and is counted by StragglerThreadCount until
 * JoinStragglerThreads deals with it. That count is not kept per test, so a test that leaves a
 * straggler has to clear it, or the zero counts expected elsewhere fail.
 */
#include "app/Log.h"
#include "app/Threads.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using namespace std::chrono;

class helpers_threads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetLogDir(folder.Path() + "Log")); }
    QByteArray TodaysLog() const
    {
        const QStringList files = QDir(folder.Path() + "Log").entryList({"*.log"});
        return files.isEmpty() ? QByteArray() : folder.Read("Log/" + files.first());
    }
    testsupport::TempFolder folder;
};

TEST_F(helpers_threads, CooperativeThreadIsJoinedWithinTheTimeout)
{
    std::atomic<int> loops{0};
    ThreadHandle h = CWorkerThread::Start("poller", [&](std::stop_token stop) {
        // SleepFor gives true after a full sleep and false once a stop is asked for, which ends
        // the loop.
        while (SleepFor(stop, 10))
            ++loops;
    });
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_EQ(1, StopThread(&h, 2000));
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ(0, StragglerThreadCount());
    EXPECT_EQ(0, StopThread(&h, 10));  // a null handle: nothing to do
}

TEST_F(helpers_threads, ThreadIgnoringItsStopFlagIsReportedAndJoinedAtExit)
{
    // The thread outlives the test: it must not read the test's stack after the test returned.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    ThreadHandle h = CWorkerThread::Start("stubborn", [release](std::stop_token) {
        while (!*release)
            std::this_thread::sleep_for(milliseconds(5));
    });
    // The token is never looked at, so the 50 ms run out. The result is 1 just as for a joined
    // thread; only the straggler count tells the two apart.
    EXPECT_EQ(1, StopThread(&h, 50));
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ(1, StragglerThreadCount());
    EXPECT_TRUE(TodaysLog().contains("stubborn"));

    // Still running at the exit deadline: logged and left to the end of the process.
    EXPECT_EQ(1, JoinStragglerThreads(20));
    EXPECT_EQ(0, StragglerThreadCount());
    *release = true;
}

TEST_F(helpers_threads, ThreadFinishingLateIsJoinedAtExit)
{
    std::atomic<bool> release{false};
    ThreadHandle h = CWorkerThread::Start("late", [&](std::stop_token) {
        while (!release)
            std::this_thread::sleep_for(milliseconds(5));
    });
    // With release still false the 20 ms run out and the thread becomes a straggler. The join
    // below must succeed, because the thread reads release on this test's stack.
    StopThread(&h, 20);
    release = true;
    EXPECT_EQ(0, JoinStragglerThreads(5000));
}

TEST_F(helpers_threads, SleepForWakesOnStop)
{
    std::atomic<bool> result{true};
    // If the stop did not cut the 60 s short, StopThread would give up after 5 s and leave a
    // straggler.
    ThreadHandle h = CWorkerThread::Start("sleeper", [&](std::stop_token stop) { result = SleepFor(stop, 60000); });
    std::this_thread::sleep_for(milliseconds(20));
    StopThread(&h, 5000);
    EXPECT_FALSE(result);
    EXPECT_EQ(0, StragglerThreadCount());
}

TEST_F(helpers_threads, DestroyingARunningHandleStopsTheThread)
{
    std::atomic<bool> stopped{false};
    {
        ThreadHandle h = CWorkerThread::Start("scoped", [&](std::stop_token stop) {
            while (SleepFor(stop, 10)) {
            }
            stopped = true;
        });
    }
    EXPECT_TRUE(stopped);
}

}  // namespace
