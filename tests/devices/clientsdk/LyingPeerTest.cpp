// A platform server that keeps sending what the call did not ask for: the call still ends at its
// time-out, and the login's link counts as dead.
#include "ClientSdkFixture.h"

#include <chrono>
#include <future>

using namespace ClientSDK;

namespace {

// Far beyond the 1,000 ms reply time-out; only a call that runs on for as long as the server
// sends gets near it.
constexpr auto kGenerous = std::chrono::seconds(20);

class lyingPeer : public ClientSdkTest {
protected:
    static int ReadCards(int handle)
    {
        std::list<_card_info_> cards;
        return client_get_cardlist(handle, "P-001", cards);
    }
};

}  // namespace

TEST_F(lyingPeer, AFloodingOrTricklingServerCostsTheCallItsTimeOut)
{
    for (const char* fault : {"flood", "trickle"}) {
        SCOPED_TRACE(fault);
        const int handle = Handle();
        ASSERT_EQ(ReadCards(handle), CLIENT_SUCCESS);
        ASSERT_TRUE(m_sim.Command(QStringLiteral("fault %1 client_get_cardlist").arg(QLatin1String(fault))));
        auto call = std::async(std::launch::async, [handle] { return ReadCards(handle); });
        const bool ended = call.wait_for(kGenerous) == std::future_status::ready;
        // Ends the fault either way, so that a call that ran on ends too.
        EXPECT_TRUE(m_sim.Clear());
        ASSERT_TRUE(ended) << "the call ran on while the server kept sending";
        EXPECT_EQ(call.get(), CLIENT_NETWORK_ERROR);

        // The next call fails at once: the server hears nothing more of this login.
        const int heard = m_sim.CallCount(QStringLiteral("client_get_cardlist"));
        EXPECT_EQ(ReadCards(handle), CLIENT_NETWORK_ERROR);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_get_cardlist")), heard);
        client_logout(handle);
    }
}
