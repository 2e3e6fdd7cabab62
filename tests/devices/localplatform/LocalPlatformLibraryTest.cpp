// The local platform service's library: its wire (the documented exchange, the tree reader's
// limits) and its calls against the simulated service.
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/localplatform/LocalPlatformWire.h"
#include "platform/RuntimeLibrary.h"
#include "support/SimProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace LOCALPLATFORM_SDK;
namespace wire = localplatform::wire;

namespace {

// A chain of groups `levels` deep below the root.
QJsonObject Chain(int levels)
{
    // Built from the innermost group outwards, each step wrapping the group made so far. Chain(2)
    // starts with id 2, wraps it in 1 and then in 0, which is the root, so the chain has levels +
    // 1 objects in all.
    QJsonObject group{{QStringLiteral("id"), levels}};
    for (int level = levels - 1; level >= 0; --level)
        group = QJsonObject{{QStringLiteral("id"), level}, {QStringLiteral("groups"), QJsonArray{group}}};
    return group;
}

// A root with count devices directly in it. The ids run from 0 to count - 1 without a repeat,
// because the tree that is read keys its devices by id and equal ids would not give count entries.
QJsonObject Devices(int count)
{
    QJsonArray devices;
    for (int i = 0; i < count; ++i)
        devices.append(QJsonObject{{QStringLiteral("id"), i}});
    return QJsonObject{{QStringLiteral("id"), -1}, {QStringLiteral("devices"), devices}};
}

}  // namespace

TEST(wire, TheWorkedExampleOfTheDocumentation)
{
    // ConfigFields gives only the fields of the configuration; seq and call are added here before
    // framing. The length 140 covers the JSON from brace to brace.
    QJsonObject request = wire::ConfigFields({QStringLiteral("10.1.1.1"), 7000, QStringLiteral("fwd"), QStringLiteral("p4ss"), 1});
    request.insert(QStringLiteral("seq"), 3);
    request.insert(QStringLiteral("call"), QLatin1String(wire::kSetServiceConfig));
    EXPECT_EQ(clientsdk::wire::FrameJson(request),
              "140:{\"call\":\"localplatformservice_setServiceConfig\",\"enable\":1,\"forwardIp\":\"10.1.1.1\","
              "\"forwardPort\":7000,\"password\":\"p4ss\",\"seq\":3,\"user\":\"fwd\"},");

    // Group 2 carries nothing but its id, so this answer also shows that a group may come without
    // name, devices and groups.
    const QJsonObject answer{{QStringLiteral("tree"),
                              QJsonObject{{QStringLiteral("id"), -1},
                                          {QStringLiteral("name"), QStringLiteral("本地平台")},
                                          {QStringLiteral("devices"),
                                           QJsonArray{QJsonObject{{QStringLiteral("id"), 101},
                                                                  {QStringLiteral("name"), QStringLiteral("Gate")},
                                                                  {QStringLiteral("url"), QStringLiteral("rtsp://127.0.0.5/main")},
                                                                  {QStringLiteral("ip"), QStringLiteral("127.0.0.5")},
                                                                  {QStringLiteral("channel"), 1}}}},
                                          {QStringLiteral("groups"), QJsonArray{QJsonObject{{QStringLiteral("id"), 2}}}}}}};
    _plant_group root;
    ASSERT_TRUE(wire::ReadTree(answer, &root));
    EXPECT_EQ(root.id, -1);
    // The count is asserted before the device is used by its key, so a missing device ends the
    // test here instead of failing in the lines below.
    ASSERT_EQ(root.devices.count(101), 1u);
    EXPECT_EQ(root.devices[101].strUrl, "rtsp://127.0.0.5/main");
    EXPECT_EQ(root.devices[101].nChannel, 1);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].id, 2);
}

TEST(wire, TreesOutsideTheLimitsOrOfWrongFormAreRefusedWhole)
{
    // The first four cases stand on both sides of a limit: 64 levels below the root are read and
    // 65 are not, kMaxNodes devices are read and one more is not. The root is not counted in
    // either. The others leave out an id or give a field the wrong type; a channel sent as the
    // text "2" is refused, not converted. The devices of the limit cases have only an id, so their
    // other fields may be absent.
    struct Case {
        const char* what;
        QJsonObject tree;
        bool read;
    } const cases[] = {
        {"64 levels", Chain(64), true},
        {"65 levels", Chain(65), false},
        {"65536 devices", Devices(wire::kMaxNodes), true},
        {"65537 devices", Devices(wire::kMaxNodes + 1), false},
        {"no id", QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}}, false},
        {"name of wrong type", QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), 5}}, false},
        {"devices no list", QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("devices"), 5}}, false},
        {"device without id",
         QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("devices"), QJsonArray{QJsonObject{{QStringLiteral("url"), QStringLiteral("u")}}}}},
         false},
        {"channel of wrong type",
         QJsonObject{{QStringLiteral("id"), 1},
                     {QStringLiteral("devices"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("channel"), QStringLiteral("2")}}}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _plant_group root;
        // The mark and the two empty containers show a reader that fills the caller's group before
        // it has checked the whole tree.
        root.name = "untouched";
        EXPECT_EQ(wire::ReadTree(QJsonObject{{QStringLiteral("tree"), c.tree}}, &root), c.read);
        if (!c.read) {
            EXPECT_TRUE(root.name == "untouched" && root.devices.empty() && root.children.empty());
        }
    }
    // An answer without the key "tree" is refused as well, which the loop cannot show since it
    // wraps each case in that key.
    _plant_group root;
    EXPECT_FALSE(wire::ReadTree(QJsonObject{}, &root));
}

// The library as the program loads it, against the simulated service.
class library : public ::testing::Test {
protected:
    // Load comes before the pointers are resolved, and the simulator must be running before its
    // port can be asked for. The short time-outs are set before the first login and bound the wait
    // on the silent service in the test below.
    void SetUp() override
    {
        platform::SetLibraryFolder(QStringLiteral(TESSALY_BINARY_DIR "/src"));
        ASSERT_TRUE(m_library.Load(QString::fromLatin1(kLibraryFile)));
        m_library.Resolve<PFN_localplatformservice_settimeouts>("localplatformservice_settimeouts")(1000, 500);
        login = m_library.Resolve<PFN_localplatformservice_login>("localplatformservice_login");
        getConfig = m_library.Resolve<PFN_localplatformservice_getServiceConfig>("localplatformservice_getServiceConfig");
        devlist = m_library.Resolve<PFN_localplatformservice_devlist>("localplatformservice_devlist");
        logout = m_library.Resolve<PFN_localplatformservice_logout>("localplatformservice_logout");
        ASSERT_TRUE(login && getConfig && devlist && logout);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("local-platform.json"))));
        m_port = m_sim.TcpPort(QStringLiteral("localPlatformService"));
    }
    void TearDown() override
    {
        // The link is kept inside the library and not in the fixture, so it is ended here, while
        // m_sim and m_library still exist; both are destroyed only after TearDown.
        logout(0);
        platform::SetLibraryFolder(QString());
    }

    platform::CRuntimeLibrary m_library;
    testsupport::SimProcess m_sim;
    // The port is known only once the simulator runs, so it stays 0 until the end of SetUp.
    int m_port = 0;
    PFN_localplatformservice_login login = nullptr;
    PFN_localplatformservice_getServiceConfig getConfig = nullptr;
    PFN_localplatformservice_devlist devlist = nullptr;
    PFN_localplatformservice_logout logout = nullptr;
};

// No call here takes a handle: getConfig and devlist use whatever link the last login left in the
// library. The order of the steps is therefore part of the test, as each step starts from the link
// or the lack of one that the step before it left behind.
TEST_F(library, CallsGoOnTheLinkOfTheLastLoginAndEndWithIt)
{
    std::string ip, user, password;
    int port = 0, enable = 0;
    EXPECT_EQ(getConfig(ip, port, user, password, enable), ClientSDK::CLIENT_NOT_LOGGED_IN);
    EXPECT_EQ(login("127.0.0.1", m_port, "lp-admin", "wrong"), ClientSDK::CLIENT_FAILED);
    // The refused login leaves no link behind, so the answer is the same as before any login.
    EXPECT_EQ(getConfig(ip, port, user, password, enable), ClientSDK::CLIENT_NOT_LOGGED_IN);
    ASSERT_EQ(login("127.0.0.1", m_port, "lp-admin", "lp-secret"), 0);
    ASSERT_EQ(getConfig(ip, port, user, password, enable), 0);
    EXPECT_EQ(ip, "192.168.1.20");
    EXPECT_EQ(port, 8600);
    // devlist returns the tree itself and no result code, so a caller can tell a failure only from
    // the contents. Compare the refused call below, which gives a group with id 0.
    EXPECT_EQ(devlist().devices.size(), 1u);

    // An account without the right gets 403 and nothing; a failed login ends the link before.
    EXPECT_EQ(login("127.0.0.1", m_port, "lp-viewer", "lp-view"), 0);
    EXPECT_EQ(devlist().id, 0);
    // Port 1 stands for a service that cannot be reached. The login of lp-viewer before it had
    // succeeded, yet getConfig now reports no login: a new attempt gives up the old link even when
    // it fails itself.
    EXPECT_EQ(login("127.0.0.1", 1, "lp-admin", "lp-secret"), ClientSDK::CLIENT_NETWORK_ERROR);
    EXPECT_EQ(getConfig(ip, port, user, password, enable), ClientSDK::CLIENT_NOT_LOGGED_IN);

    ASSERT_EQ(login("127.0.0.1", m_port, "lp-admin", "lp-secret"), 0);
    ASSERT_TRUE(m_sim.Silence());
    // The first call waits for a reply, times out and drops the link. The second finds no link and
    // says so, rather than reporting another network error. A caller has to log in again after a
    // time-out.
    EXPECT_EQ(getConfig(ip, port, user, password, enable), ClientSDK::CLIENT_NETWORK_ERROR);
    EXPECT_EQ(getConfig(ip, port, user, password, enable), ClientSDK::CLIENT_NOT_LOGGED_IN);
}
