// The network-camera library: the documented exchange and its calls against the simulated cameras.
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/devnet/DevNetSDK.h"
#include "platform/RuntimeLibrary.h"
#include "support/SimProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace ClientSDK;

// FrameJson writes the object as compact JSON with its length and a colon in front and a comma
// behind. The 94 counts from the opening to the closing brace, without the prefix or the comma.
// QJsonObject keeps its keys sorted, so the order in which the request is filled here does not
// show in the text.
TEST(wire, TheWorkedExampleOfTheDocumentation)
{
    const QJsonObject request{{QStringLiteral("seq"), 4},    {QStringLiteral("call"), QLatin1String(devnet::wire::kPtz)},
                              {QStringLiteral("handle"), 1}, {QStringLiteral("channel"), 2},
                              {QStringLiteral("command"), 3}, {QStringLiteral("speed"), 4},
                              {QStringLiteral("param"), 0},  {QStringLiteral("stop"), 0}};
    EXPECT_EQ(clientsdk::wire::FrameJson(request),
              "94:{\"call\":\"dev_net_ptz\",\"channel\":2,\"command\":3,\"handle\":1,\"param\":0,\"seq\":4,\"speed\":4,"
              "\"stop\":0},");
}

class library : public ::testing::Test {
protected:
    // The folder must be set before Load, and Load must succeed before Resolve. When an ASSERT
    // fails here GoogleTest skips the test body, so the bodies call the three pointers without
    // checking them.
    void SetUp() override
    {
        platform::SetLibraryFolder(QStringLiteral(TESSALY_BINARY_DIR "/src"));
        ASSERT_TRUE(m_library.Load(QString::fromLatin1(devnet::kLibraryFile)));
        m_library.Resolve<PFN_dev_net_settimeouts>("dev_net_settimeouts")(1000, 500);
        login = m_library.Resolve<PFN_dev_net_login>("dev_net_login");
        logout = m_library.Resolve<PFN_dev_net_logout>("dev_net_logout");
        ptz = m_library.Resolve<PFN_dev_net_ptz>("dev_net_ptz");
        ASSERT_TRUE(login && logout && ptz);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("local-platform.json"))));
    }
    void TearDown() override { platform::SetLibraryFolder(QString()); }

    // Each simulated camera is looked up by its address and has a port entry of its own, so a
    // login must take address and port from the same camera.
    int Port(const char* address) { return m_sim.TcpPort(QStringLiteral("networkCameras/") + QLatin1String(address)); }

    platform::CRuntimeLibrary m_library;
    testsupport::SimProcess m_sim;
    PFN_dev_net_login login = nullptr;
    PFN_dev_net_logout logout = nullptr;
    PFN_dev_net_ptz ptz = nullptr;
};

TEST_F(library, ALoginGivesAHandleOnWhichCommandsGoUntilTheLogout)
{
    const int first = login(0, "127.0.0.6", Port("127.0.0.6"), "admin", "cam-6");
    const int second = login(1, "127.0.0.5", Port("127.0.0.5"), "admin", "cam-5");
    // Handles are positive because 0 is what a failed login returns.
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(ptz(first, 2, 7, 3, 0, 0), CLIENT_SUCCESS);
    EXPECT_EQ(ptz(first, 3, 7, 3, 0, 0), CLIENT_BAD_ARGUMENT);  // the camera has channels 1 and 2
    EXPECT_EQ(ptz(second, 1, 7, 3, 0, 1), CLIENT_SUCCESS);
    logout(first);
    EXPECT_EQ(ptz(first, 2, 7, 3, 0, 1), CLIENT_NOT_LOGGED_IN);
    logout(first);  // twice: nothing more

    // The camera's own record shows what reached it. One entry under logouts means the second
    // logout sent nothing. Two entries under ptz are the accepted call and the one for channel 3;
    // the call after the logout never arrived, and the one on the second handle went to the other
    // camera.
    const QJsonObject camera =
        m_sim.Control(QStringLiteral("networkcamera 127.0.0.6")).value(QStringLiteral("camera")).toObject();
    EXPECT_EQ(camera.value(QStringLiteral("logouts")).toArray(), QJsonArray{1});
    EXPECT_EQ(camera.value(QStringLiteral("ptz")).toArray().size(), 2);
    logout(second);
}

TEST_F(library, FailedLoginsGiveNoHandle)
{
    // The last two cases use a good account, so only the refused call can make them fail: one
    // during the login exchange, one when the handle is asked for.
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        const char* refuse;  // a call the camera refuses, or null
    } const cases[] = {
        {"wrong password", "admin", "nope", nullptr},
        {"unknown user", "ghost", "cam-6", nullptr},
        {"account without the right", "guest", "g", nullptr},
        {"login exchange refused", "admin", "cam-6", "client_login_proof"},
        {"handle refused", "admin", "cam-6", "dev_net_login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refuse) {
            ASSERT_TRUE(m_sim.Refuse(QLatin1String(c.refuse)));
        }
        EXPECT_EQ(login(0, "127.0.0.6", Port("127.0.0.6"), c.user, c.password), 0);
        // Lifts the refusal, so that the next case fails for its own reason.
        m_sim.Clear();
    }
    EXPECT_EQ(login(0, "127.0.0.6", 0, "admin", "cam-6"), 0);
    EXPECT_EQ(login(0, nullptr, Port("127.0.0.6"), "admin", "cam-6"), 0);
    // Silence stays last because nothing in this test ends it. The login then returns 0 through
    // the time-outs set in SetUp.
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_EQ(login(0, "127.0.0.6", Port("127.0.0.6"), "admin", "cam-6"), 0);
}
