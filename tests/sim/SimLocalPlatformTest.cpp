// The local platform service and network camera roles: their scenario sections, their state and
// their control commands (what the libraries make of them is tested with the libraries).
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// Loads each case as a scenario: refused, naming the place, and the world unchanged.
void ExpectRefused(SimProcess& sim, const std::vector<std::pair<QString, const char*>>& cases)
{
    testsupport::TempFolder folder;
    // The whole state is taken once before the loop, so the last check covers all cases together:
    // it shows that some case changed the world, but not which one.
    const QJsonObject before = sim.State();
    int n = 0;
    for (const auto& [content, expected] : cases) {
        const QString name = QStringLiteral("case%1.json").arg(n++);
        // A failed ASSERT returns from this helper and not from the test that called it, so the
        // remaining cases and the final state check are skipped while the caller goes on.
        ASSERT_TRUE(folder.Write(name, content.toUtf8()));
        const QJsonObject reply = sim.Control(QStringLiteral("load ") + folder.File(name));
        EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool()) << expected;
        // Part of the message is enough, so an expected text may leave out its start, as "at most
        // 64 levels" does. A reply with neither "ok" nor "error" passes the check above, since a
        // missing value reads as false, but fails here.
        EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String(expected)))
            << expected << " / " << reply.value(QStringLiteral("error")).toString().toStdString();
    }
    EXPECT_EQ(sim.State(), before);
}

}  // namespace

// GoogleTest builds a new fixture for each test, so commands sent in one test do not reach the
// simulator of another. A failed start is fatal in SetUp, and the test body is then not run.
class local_platform : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("local-platform.json")))); }
    SimProcess m_sim;
};

// Inherits the start and its scenario, so local-platform.json has to list the cameras used below
// as well. The separate class gives these tests a suite of their own, which lets
// BadSectionsAreRefusedNamingThePlace exist twice.
class network_cameras : public local_platform {};

TEST_F(local_platform, BadSectionsAreRefusedNamingThePlace)
{
    QString deep = QStringLiteral(R"({"id": 1})");
    // Sixty-five wraps around the innermost group give 66 nested levels, over the limit of 64
    // whether or not the root is counted.
    for (int i = 0; i < 65; ++i)
        deep = QStringLiteral(R"({"id": 1, "groups": [%1]})").arg(deep);
    ExpectRefused(m_sim, {
        {R"({"localPlatformService": {"zoom": 1}})", "localPlatformService.zoom: unknown key"},
        {R"({"localPlatformService": {"running": 2}})", "localPlatformService.running: expected 0 or 1"},
        {R"({"localPlatformService": {"config": {"forwardPort": "x"}}})", "localPlatformService.config.forwardPort"},
        {R"({"localPlatformService": {"tree": {"devices": [{"name": "no id"}]}}})", "localPlatformService.tree: expected a group"},
        {QStringLiteral(R"({"localPlatformService": {"tree": %1}})").arg(deep), "at most 64 levels"},
    });
}

TEST_F(local_platform, StateShowsTheServiceWithoutAccountPasswordsAndTheCommandsCheckTheirWords)
{
    const QJsonObject state = m_sim.RoleState(QStringLiteral("localPlatformService"));
    EXPECT_FALSE(QJsonDocument(state).toJson().contains("lp-secret"));
    EXPECT_EQ(state.value(QStringLiteral("running")).toInt(), 1);
    EXPECT_EQ(state.value(QStringLiteral("config")).toObject().value(QStringLiteral("forwardPort")).toInt(), 8600);
    // A missing id would read as 0, so -1 shows that the root really carries one.
    EXPECT_EQ(state.value(QStringLiteral("tree")).toObject().value(QStringLiteral("id")).toInt(), -1);
    EXPECT_TRUE(m_sim.Command(QStringLiteral("localplatform deep")));
    EXPECT_TRUE(m_sim.Command(QStringLiteral("localplatform deep 70")));
    // The number after "deep" may be left out, but when given it must be a number above 0.
    for (const char* wrong : {"localplatform deep 0", "localplatform deep many", "localplatform zoom", "localplatform"})
        EXPECT_FALSE(m_sim.Command(QLatin1String(wrong))) << wrong;
}

TEST_F(network_cameras, BadSectionsAreRefusedNamingThePlace)
{
    ExpectRefused(m_sim, {
        {R"({"networkCameras": {}})", "networkCameras.cameras: missing"},
        {R"({"networkCameras": {"cameras": [{"address": "10.0.0.1"}]}})", "cameras[0].address: expected a loopback"},
        {R"({"networkCameras": {"cameras": [{"address": "127.0.0.9", "port": 70000}]}})", "cameras[0].port"},
        {R"({"networkCameras": {"cameras": [{"address": "127.0.0.9", "channels": ["a"]}]}})", "cameras[0].channels"},
        {R"({"networkCameras": {"cameras": [{"address": "127.0.0.9"}, {"address": "127.0.0.9"}]}})", "listed twice"},
    });
}

TEST_F(network_cameras, EachCameraListensAtItsAddressAndShowsItsRecord)
{
    for (const char* address : {"127.0.0.5", "127.0.0.6"}) {
        SCOPED_TRACE(address);
        EXPECT_GT(m_sim.TcpPort(QStringLiteral("networkCameras/") + QLatin1String(address)), 0);
        const QJsonObject reply = m_sim.Control(QStringLiteral("networkcamera ") + QLatin1String(address));
        ASSERT_TRUE(reply.value(QStringLiteral("ok")).toBool());
        const QJsonObject camera = reply.value(QStringLiteral("camera")).toObject();
        EXPECT_EQ(camera.value(QStringLiteral("address")).toString(), QLatin1String(address));
        EXPECT_TRUE(camera.value(QStringLiteral("logins")).toArray().isEmpty());
        EXPECT_FALSE(QJsonDocument(camera).toJson().contains("cam-"));
    }
    // Ports are listed per camera under "networkCameras/" and the address; the bare role name has
    // none and reads as 0.
    EXPECT_EQ(m_sim.TcpPort(QStringLiteral("networkCameras")), 0);
    for (const char* wrong : {"networkcamera", "networkcamera 127.0.0.99", "networkcamera 127.0.0.5 more"})
        EXPECT_FALSE(m_sim.Command(QLatin1String(wrong))) << wrong;
}
