// A call ended by its thread's stop or by the close of its link, while the processor holds its
// reply: it fails at once as on a closed link, not as an unanswered one; a stopped call keeps the
// link (the late reply is put aside), and one made once the stop came is not sent.
#include "ContrlFixture.h"

#include "app/Threads.h"
#include "support/SimHoldRelease.h"

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace contrlcallstoptest {

constexpr int kHeldLongMs = 120000;
constexpr unsigned kReleaseAfterMs = 10000;

// One call of the enable state on a thread of its own, its thread's calls ending on `stop`; what
// it returned and whether it went unanswered.
class CallOnWorker {
public:
    CallOnWorker(long handle, std::stop_token stop)
        : m_thread([this, handle, stop] {
              contrl::SetThreadCallStop(stop);
              int enabled = 0;
              m_nResult = HT_GetScreenWallEnableStatus(handle, 0, &enabled);
              m_bUnanswered = contrl::LastCallUnanswered(handle);
              m_bDone = true;
          })
    {
    }
    ~CallOnWorker() { m_thread.join(); }
    bool Done() const { return m_bDone.load(); }
    int Result() const { return m_nResult.load(); }
    bool Unanswered() const { return m_bUnanswered.load(); }

private:
    std::atomic<int> m_nResult{-1};
    std::atomic<bool> m_bUnanswered{false};
    std::atomic<bool> m_bDone{false};
    std::thread m_thread;
};

class callStop : public ContrlBasicTest {
protected:
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        contrl::Timeouts t = ShortTimeouts();
        t.nReceiveMs = 60000;
        contrl::SetTimeouts(t);
    }

    int Asked() { return m_sim.CallCount(QStringLiteral("HT_GetScreenWallEnableStatus")); }
    bool WaitForAsked(int before)
    {
        return testsupport::WaitUntil([&] { return Asked() > before; }, 10000);
    }
};

TEST_F(callStop, AStopEndsAHeldCallAsAClosedLinkWouldAndKeepsTheLink)
{
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_GetScreenWallEnableStatus"), 1500));
    std::stop_source stop;
    const int before = Asked();
    {
        testsupport::SimHoldRelease release(m_sim.ControlPort(), kReleaseAfterMs);
        CallOnWorker call(m_handle, stop.get_token());
        ASSERT_TRUE(WaitForAsked(before));
        stop.request_stop();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return call.Done(); }, 20000));
        EXPECT_FALSE(release.Released()) << "the call waited for its reply";
        EXPECT_EQ(call.Result(), 0);
        EXPECT_FALSE(call.Unanswered());
    }
    // The link stays: the next call skips the late reply and takes its own.
    int enabled = -1;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
    EXPECT_EQ(Asked(), before + 2);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
}

TEST_F(callStop, ACallMadeOnceTheStopCameIsNotSent)
{
    std::stop_source stop;
    stop.request_stop();
    const int before = Asked();
    {
        CallOnWorker call(m_handle, stop.get_token());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return call.Done(); }, 20000));
        EXPECT_EQ(call.Result(), 0);
        EXPECT_FALSE(call.Unanswered());
    }
    EXPECT_EQ(Asked(), before);
    int enabled = -1;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
}

TEST_F(callStop, TheCloseEndsTheCallInFlightOnItsLink)
{
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_GetScreenWallEnableStatus"), kHeldLongMs));
    const int before = Asked();
    testsupport::SimHoldRelease release(m_sim.ControlPort(), kReleaseAfterMs);
    // A caller that does not stop by itself.
    CallOnWorker call(m_handle, {});
    ASSERT_TRUE(WaitForAsked(before));
    EXPECT_EQ(HT_CloseConnection(m_handle), 1);
    EXPECT_FALSE(release.Released()) << "the close waited for the held reply";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return call.Done(); }, 20000));
    EXPECT_EQ(call.Result(), 0);
    EXPECT_FALSE(call.Unanswered());
    EXPECT_EQ(contrl::RunningWorkerCount(), 0);
}

}  // namespace contrlcallstoptest
