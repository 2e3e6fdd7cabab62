// The place of a thread's last answered call among every answer: a call that waited for its turn
// behind another thread's call on the link comes after it, even when that thread goes on only
// after the later call was answered, and a refused call changes nothing.
#include "ContrlFixture.h"

#include "devices/contrl/ContrlConnection.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace contrlanswerordertest {

// The held call's thread stops where it has let the link go, until the call that waited behind
// it has been answered: a place given after the link was let go would come after that call's.
thread_local bool t_bHeldCaller = false;
std::atomic<bool> g_bWaiterAnswered{false};

void HoldTheHeldCallerOnceItLetsGo()
{
    if (!t_bHeldCaller)
        return;
    t_bHeldCaller = false;
    testsupport::WaitUntil([] { return g_bWaiterAnswered.load(); }, 10000);
}

class answerOrder : public ContrlBasicTest {
protected:
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        contrl::Timeouts t = ShortTimeouts();
        t.nReceiveMs = 10000;  // the held answer comes within it
        contrl::SetTimeouts(t);
        g_bWaiterAnswered = false;
        CContrlTurn::SetEndHookForTests(HoldTheHeldCallerOnceItLetsGo);
    }

    void TearDown() override
    {
        CContrlTurn::SetEndHookForTests(nullptr);
        ContrlBasicTest::TearDown();
    }
};

TEST_F(answerOrder, ACallAnsweredAfterAnotherThreadsCallHasTheLaterPlace)
{
    const QString call = QStringLiteral("HT_GetScreenWallEnableStatus");
    ASSERT_TRUE(m_sim.Delay(call, 1000));
    const uint64_t before = contrl::LastAnsweredOrder();
    const int asked = m_sim.CallCount(call);
    std::atomic<uint64_t> held{0};
    std::thread worker([&] {
        t_bHeldCaller = true;
        int enabled = -1;
        EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
        held = contrl::LastAnsweredOrder();
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_sim.CallCount(call) > asked; }, 10000));
    int enabled = -1;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
    const uint64_t mine = contrl::LastAnsweredOrder();
    g_bWaiterAnswered = true;
    worker.join();
    EXPECT_GT(held.load(), before);
    EXPECT_GT(mine, held.load()) << "answered after the held call, numbered before it";

    ASSERT_TRUE(m_sim.Refuse(call));
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
    EXPECT_EQ(contrl::LastAnsweredOrder(), mine);
}

}  // namespace contrlanswerordertest
