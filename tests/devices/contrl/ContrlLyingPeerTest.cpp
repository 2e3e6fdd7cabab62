// A processor that keeps sending what the call did not ask for: the call still ends at its
// time-out, and the link counts as dead.
#include "ContrlFixture.h"

#include <chrono>
#include <future>

namespace {

// Far beyond the 1,000 ms receive time-out; only a call that runs on for as long as the peer
// sends gets near it.
constexpr auto kGenerous = std::chrono::seconds(20);

class lyingPeer : public ContrlTest {
protected:
    testsupport::SimProcess m_sim;
};

int ReadCombMode(long handle)
{
    tagSCREEN_COMB_MODE mode;
    mode.nGroup = 0;
    return HT_GetCombMode(handle, &mode);
}

}  // namespace

TEST_F(lyingPeer, AFloodingOrTricklingProcessorCostsTheCallItsTimeOut)
{
    struct Case {
        const char* fault;
        bool serial;
    } const cases[] = {
        {"flood", false},
        {"flood", true},
        {"trickle", false},
        // A serial line grants a reply the time its bytes take: a header announcing 1 MiB must
        // not buy the trickle that time.
        {"trickle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.serial ? " over the serial line" : " over TCP"));
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json"), {.pty = c.serial}));
        const long handle = c.serial ? ConnectSerial(m_sim) : ConnectTcp(m_sim);
        ASSERT_NE(handle, -1);
        ASSERT_EQ(ReadCombMode(handle), 1);

        ASSERT_TRUE(m_sim.Command(QStringLiteral("fault %1 HT_GetCombMode").arg(QLatin1String(c.fault))));
        auto call = std::async(std::launch::async, [handle] { return ReadCombMode(handle); });
        const bool ended = call.wait_for(kGenerous) == std::future_status::ready;
        // Ends the fault either way, so that a call that ran on ends too.
        EXPECT_TRUE(m_sim.Clear());
        ASSERT_TRUE(ended) << "the call ran on while the processor kept sending";
        EXPECT_EQ(call.get(), 0);

        // The link counts as dead: the next call fails at once, sending nothing.
        contrl::ForgetSentCalls();
        EXPECT_EQ(ReadCombMode(handle), 0);
        EXPECT_TRUE(contrl::SentCalls().empty());
        HT_CloseConnection(handle);
        m_sim.Stop();
    }
}
