// The place of a thread's last answered call among every answer: a call that waited for its turn
// behind another thread's call on the link comes after it, and a refused call changes nothing.
#include "ContrlFixture.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace contrlanswerordertest {

class answerOrder : public ContrlBasicTest {
protected:
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        contrl::Timeouts t = ShortTimeouts();
        t.nReceiveMs = 10000;  // the held answer comes within it
        contrl::SetTimeouts(t);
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
        int enabled = -1;
        EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
        held = contrl::LastAnsweredOrder();
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_sim.CallCount(call) > asked; }, 10000));
    int enabled = -1;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 1);
    const uint64_t mine = contrl::LastAnsweredOrder();
    worker.join();
    EXPECT_GT(held.load(), before);
    EXPECT_GT(mine, held.load()) << "answered after the held call, numbered before it";

    ASSERT_TRUE(m_sim.Refuse(call));
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
    EXPECT_EQ(contrl::LastAnsweredOrder(), mine);
}

}  // namespace contrlanswerordertest
