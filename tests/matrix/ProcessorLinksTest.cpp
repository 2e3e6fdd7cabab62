// The matrix processors' own links: opened once and reused, opened again after a failure, and
// switching the SDI and MIX matrix processors the simulator plays.
#include "MixDevice.h"
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "matrix/MatrixProcessorLink.h"
#include "support/ContrlFake.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// Used both in the link records and for mapping the simulator's port, so the two must agree. The
// expected log text spells it out as COM5.
constexpr int kCom = 5;

// Link type 1 selects the serial route, which the library opens with HT_Connect2. The tests pair
// matrix type 7 with CSdiMatrixLink and 8 with CKorvath500MatrixLink.
tagMatrixInfo Serial(int type, int com, int baud)
{
    tagMatrixInfo m;
    m.nMatrixId = 1;
    m.bEnable = 1;
    m.nMatrixType = type;
    m.nLinkType = 1;
    m.nComPort = com;
    m.nBaudRate = baud;
    return m;
}

tagMatrixInfo Network(int type, const QString& ip, int port)
{
    // Starts from a serial record for the shared fields; the zero port and baud rate do not matter
    // once the link type is changed to 2.
    tagMatrixInfo m = Serial(type, 0, 0);
    m.nLinkType = 2;
    SetFixedText(m.szIP, ip);
    m.nTcpPort = port;
    return m;
}

class ProcessorLinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        contrl::Timeouts t;
        t.nConnectMs = 2000;
        t.nReceiveMs = 1000;
        // The timeouts are shared by the whole library, not held by the fixture, which is why
        // TearDown puts the defaults back.
        contrl::SetTimeouts(t);
        HT_Initialize();
    }
    void TearDown() override
    {
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
    }
    QString Logs() const { return testsupport::DailyLogs(folder.Path() + "Log"); }

    // Must stay declared before appDir, which is built from its path and is destroyed first.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
};

// The library's calls go to the fake unless a test starts the simulator.
class processorLinks : public ProcessorLinkFixture {
protected:
    // Takes the fake out of the way before starting the simulator. A failed ASSERT only leaves
    // this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void StartSim()
    {
        contrl::SetFakeProcessor(nullptr);
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("processor-matrices.json")), {.pty = true}));
    }
    int MixInput(int output)
    {
        // Asks the device over its own TCP port and not through the link under test, so the answer
        // is an independent check.
        return matrixtest::MixDeviceInput(m_sim.TcpPort(QStringLiteral("processor:mix")), output);
    }
    // The SDI device's routes as the simulator keeps them.
    QJsonArray SdiMap()
    {
        // A missing key gives an empty object or array in Qt, so an absent state shows up as a
        // failed comparison and not as a crash.
        return m_sim.State()
            .value(QStringLiteral("processor:sdi"))
            .toObject()
            .value(QStringLiteral("sdiMatrix"))
            .toObject()
            .value(QStringLiteral("map"))
            .toArray();
    }

    testsupport::ContrlFake fake;
    SimProcess m_sim;
};

}  // namespace

TEST_F(processorLinks, AnOpenLinkIsReusedUntilClosedAndAFailedOneIsTriedAgain)
{
    CKorvath500MatrixLink link;
    EXPECT_EQ(link.Switch(3, 5), 0) << "closed: no library call";
    EXPECT_TRUE(fake.Calls().empty());

    // A count of 1 fails just the next call. A serial Connect makes one attempt, so this Connect
    // fails and the following one succeeds.
    fake.Fail("HT_Connect2", 1);
    EXPECT_EQ(link.Connect(Serial(8, kCom, 9600)), 0);
    EXPECT_EQ(link.GetHandle(), -1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("连接Korvath500 Matrix处理器,失败! COM5 ,BAUDRATE =9600")))
        << Logs().toStdString();

    const int opened = link.Connect(Serial(8, kCom, 9600));
    EXPECT_NE(opened, 0) << "the next Connect tries again";
    EXPECT_EQ(fake.Count("HT_Connect2"), 2);
    // While the link is open the record passed in is ignored: a network record returns the serial
    // link's handle and makes no library call.
    EXPECT_EQ(link.Connect(Network(8, QStringLiteral("10.1.1.1"), 4000)), opened) << "already open";
    EXPECT_EQ(fake.Count("HT_Connect2") + fake.Count("HT_Connect"), 2);

    EXPECT_EQ(link.Switch(3, 5), 1);
    const std::vector<testsupport::ContrlFake::CallRecord> calls = fake.Calls();
    ASSERT_EQ(calls.back().name, "KORVATHS_500_SwithChannel");
    // Switch takes input 3 and output 5, but this library call wants them the other way round.
    EXPECT_EQ(calls.back().Ints(), (std::vector<int>{5, 3})) << "output first";

    link.Close();
    EXPECT_EQ(fake.Count("HT_CloseConnection"), 1);
    EXPECT_EQ(link.Connect(Network(8, QStringLiteral("10.1.1.1"), 4000)), 1);
    ASSERT_EQ(fake.Calls().back().name, "HT_Connect");
    // Nine characters are compared: the eight of the address and its terminating zero, which shows
    // the old text does not run on behind it.
    EXPECT_EQ(fake.Calls().back().request.substr(0, 9), std::string("10.1.1.1", 9)) << "the new record's address";
}

TEST_F(processorLinks, AnUnreachableAddressIsTriedTwiceLoggedOnceAndCutToItsField)
{
    CSdiMatrixLink link;
    // A count of 0 keeps the call failing until Clear, so both attempts of one Connect fail.
    fake.Fail("HT_Connect", 0);
    const QString longIp = QStringLiteral("192.168.100.200") + QString(25, QLatin1Char('9'));  // 40 characters
    EXPECT_EQ(link.Connect(Network(7, longIp, 7000)), 0);
    const std::vector<testsupport::ContrlFake::CallRecord> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.name, "HT_Connect");
        // The address field has 32 bytes: of the 40 characters the first 31 are kept, followed by
        // a zero.
        EXPECT_EQ(call.request.substr(0, 32), longIp.left(31).toStdString() + '\0');
    }
    const QString line = QStringLiteral("连接SDI Matrix处理器,失败! IP=%1 ,端口=7000").arg(longIp.left(31));
    // Two attempts but one log line, and it shows the shortened address.
    EXPECT_EQ(Logs().count(line), 1) << Logs().toStdString();
    EXPECT_EQ(link.Switch(1, 2), 0);
    EXPECT_EQ(fake.Calls().size(), 2u) << "no switch on a closed link";

    fake.Clear("HT_Connect");
    EXPECT_NE(link.Connect(Network(7, QStringLiteral("127.0.0.1"), 7000)), 0);
    EXPECT_EQ(link.Switch(4, 9), 1);
    ASSERT_EQ(fake.Calls().back().name, "SDI_MATRIX_Switch");
    // Here the input comes first, unlike the call of the other matrix type above.
    EXPECT_EQ(fake.Calls().back().Ints(), (std::vector<int>{4, 9, 1, 1}));
}

TEST_F(processorLinks, ASwitchTheDeviceRefusesClosesTheLinkSoTheNextConnectOpensItAgain)
{
    CSdiMatrixLink link;
    ASSERT_NE(link.Connect(Serial(7, kCom, 115200)), 0);
    fake.Fail("SDI_MATRIX_Switch", 1);
    EXPECT_EQ(link.Switch(2, 3), 0);
    // The link closed itself on the refusal; the test never calls Close, yet one
    // HT_CloseConnection is counted below.
    EXPECT_EQ(link.GetHandle(), -1);
    EXPECT_EQ(link.IsConnected(), 0);
    EXPECT_EQ(fake.Count("HT_CloseConnection"), 1);
    EXPECT_NE(link.Connect(Serial(7, kCom, 115200)), 0);
    // The second HT_Connect2 shows that the link was really opened again and no old handle was
    // handed back.
    EXPECT_EQ(fake.Count("HT_Connect2"), 2);
    EXPECT_EQ(link.Switch(2, 3), 1);
}

TEST_F(processorLinks, AgainstTheSimulatorTheMatrixProcessorsTakeTheirSwitchesAndARestartedLinkIsOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    // The mapping needs the running simulator and must be in place before Connect opens the COM
    // port.
    ASSERT_TRUE(m_sim.MapComPort(kCom, QStringLiteral("processor:sdi")));
    CSdiMatrixLink sdi;
    ASSERT_NE(sdi.Connect(Serial(7, kCom, 115200)), 0);
    EXPECT_EQ(sdi.Switch(3, 12), 1);
    EXPECT_TRUE(SdiMap().contains(QJsonObject{{"input", 3}, {"output", 12}})) << "over the pty";

    CKorvath500MatrixLink mix;
    ASSERT_NE(mix.Connect(Network(8, QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("processor:mix")))), 0);
    EXPECT_EQ(mix.Switch(7, 2), 1);
    EXPECT_EQ(MixInput(2), 7) << "over TCP";

    // The device drops the link: one switch fails, then the link is opened again.
    ASSERT_TRUE(m_sim.Drop());
    // The link notices the loss only when it is used: this switch returns 0 and resets the handle,
    // which is what lets the next Connect open a new connection.
    EXPECT_EQ(mix.Switch(6, 2), 0);
    EXPECT_EQ(mix.GetHandle(), -1);
    ASSERT_NE(mix.Connect(Network(8, QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("processor:mix")))), 0);
    // Input 6 differs from the 7 routed earlier, so the check below cannot pass on the old route.
    EXPECT_EQ(mix.Switch(6, 2), 1);
    EXPECT_EQ(MixInput(2), 6);
}
