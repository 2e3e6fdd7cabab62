// Schemes of a scene on the upper platform: saved and called through the network SDK against the
// simulated platform, and the platform's decoder cards read anew after every call.
#include "devices/clientsdk/ClientSDK.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Saves and calls schemes through CSceneTransfer and compares the simulated platform's windows
// with what the context recorded. SetUp initialises the SDK, starts the simulator and logs in, in
// that order, and the login handle reaches the transfer through m_context. The tests empty a wall
// between saving and calling, so that windows seen afterwards can only come from the scheme.
class platformSchemes : public ::testing::Test {
protected:
    using Calls = std::vector<std::pair<std::string, int>>;

    void SetUp() override
    {
        ClientSDK::client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
        m_context.bUpperPlatform = true;
        m_context.nSdkHandle = ClientSDK::client_login("127.0.0.1", m_sim.Port(), "op", "secret");
        // Handle 0 is a valid login; only a negative one is a failure.
        ASSERT_GE(m_context.nSdkHandle, 0);
        m_context.strProcessorId = "P-001";
    }
    void TearDown() override { ClientSDK::client_uninit(); }

    QJsonArray Windows(int wall) { return m_sim.PlatformWindows(QStringLiteral("P-001"), wall); }
    int CloseAll(int wall) { return ClientSDK::client_close_allwin(m_context.nSdkHandle, "P-001", wall); }

    testsupport::SimProcess m_sim;
    CSceneDeviceContext m_context;
    // Declared after m_context, which it is built on. The tests change the context later and the
    // transfer follows.
    CSceneTransfer m_transfer{m_context};
};

}  // namespace

TEST_F(platformSchemes, ASchemeSavedAndCalledBringsItsWindowsBack)
{
    m_context.nPanel = 0;
    const QJsonArray before = Windows(0);
    // An empty wall at the start would make the comparison after the call meaningless.
    ASSERT_FALSE(before.isEmpty());

    int scheme = -1;
    // The last argument is 1 for a new scheme and 0 for an update of the one named.
    ASSERT_EQ(m_transfer.SaveSchemeToDevice(7, 0, QStringLiteral("早班"), &scheme, 1), 1);
    EXPECT_EQ(scheme, 6) << "a new scheme is proposed scene - 1";
    ASSERT_EQ(CloseAll(0), 0);
    ASSERT_TRUE(Windows(0).isEmpty());

    EXPECT_EQ(m_transfer.CallScheme(0, 7, scheme), 1);
    EXPECT_EQ(Windows(0), before);
    EXPECT_EQ(m_context.vecCalls, (Calls{{"platform cards refresh", 0}}));

    // An update takes the wall as it is now; the out value names the scheme updated.
    ASSERT_EQ(CloseAll(0), 0);
    int updated = -1;
    ASSERT_EQ(m_transfer.SaveSchemeToDevice(7, scheme, QStringLiteral("empty"), &updated, 0), 1);
    EXPECT_EQ(updated, scheme);
    // Had the update not been stored, this call would bring the original windows back.
    ASSERT_EQ(m_transfer.CallScheme(0, 7, scheme), 1);
    EXPECT_TRUE(Windows(0).isEmpty());
    // One result for each of the two saves; the calls of the scheme add none.
    EXPECT_EQ(m_context.vecSdkResults, (std::vector<int>{0, 0}));
}

TEST_F(platformSchemes, ARefusalStoresNothingAndDirectModeHasNoSchemes)
{
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_save_scheme 403")));
    int scheme = -1;
    EXPECT_EQ(m_transfer.SaveSchemeToDevice(7, 0, QStringLiteral("x"), &scheme, 1), 0);
    // On a refusal the out value keeps what the caller put there.
    EXPECT_EQ(scheme, -1);
    EXPECT_EQ(m_context.vecSdkResults, std::vector<int>{403}) << "the operator is told";
    EXPECT_FALSE(m_sim.Platform().value(QStringLiteral("devices")).toArray()[0].toObject().contains(QStringLiteral("schemes")));
    EXPECT_EQ(m_transfer.CallScheme(0, 7, 6), 0) << "a scheme the platform lacks";
    EXPECT_EQ(m_context.vecCalls, (Calls{{"platform cards refresh", 0}})) << "the cards are read all the same";

    m_context.vecCalls.clear();
    m_context.bUpperPlatform = false;
    EXPECT_EQ(m_transfer.SaveSchemeToDevice(7, 0, QStringLiteral("x"), &scheme, 1), 0);
    EXPECT_EQ(m_transfer.CallScheme(0, 7, 6), 0);
    // The single entry comes from CallScheme, which refreshes the cards in direct mode too; the
    // save adds nothing.
    EXPECT_EQ(m_context.vecCalls, (Calls{{"platform cards refresh", 0}}));
    EXPECT_EQ(m_context.vecSdkResults, std::vector<int>{403}) << "no SDK call in direct mode";
}
