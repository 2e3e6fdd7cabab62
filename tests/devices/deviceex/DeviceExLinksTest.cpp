// The plug-in library reaching matrices and display walls played by the simulator: over their own
// links (TCP, UDP, a serial line) and through the processor's serial loop-out.
#include "DeviceExFixture.h"

#include "devices/contrl/Contrl.h"
#include "support/SimProcess.h"


#include <algorithm>
#include <atomic>
#include <thread>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

// These numbers mean something only after MapComPort has tied them to a device of the simulator.
// They differ so that the matrix line and the screen line stay apart.
constexpr int kMatrixCom = 9;
constexpr int kScreenCom = 8;

// What the main frame does with the loop-out bytes of the plug-ins: sends them to the processor.
std::atomic<long> g_processor{0};
// The callback's arguments hold no pointer back to the test, so the processor's handle comes from
// g_processor. The first three numbers are not needed to pass the bytes on.
void RelayToProcessor(int, int, int nLength, const unsigned char* pData)
{
    HT_Passthough(g_processor, pData, nLength);
}

class PlugInDevices : public DeviceExTest {
protected:
    void SetUp() override
    {
        DeviceExTest::SetUp();
        // The receive limit is set before HT_Initialize. It bounds how long a call waits for a
        // silent device, which the tests of dead links rely on.
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("plugin-devices.json")), {.pty = true}));
    }
    void TearDown() override
    {
        // The limits and the handle outlive the fixture object, so both are put back here. A
        // handle left in g_processor would otherwise be seen by the next test.
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
        g_processor = 0;
        DeviceExTest::TearDown();
    }

    // The processor's loop-out as the frame relays it.
    void HangOnTheLoopOut()
    {
        // The handle is stored before the callback is registered, so the relay does not run with
        // handle 0. If the connection fails, the helper ends at the ASSERT and no callback is set.
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = -1;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_processor = handle;
        SCREENWALL_SetScreenCallBack(this, RelayToProcessor);
    }

    SimProcess m_sim;
};

class matrixLinks : public PlugInDevices {
protected:
    void SetUp() override
    {
        PlugInDevices::SetUp();
        // Matrix takes the id, the link type and the address. Ids 1, 2 and 3 reach the same
        // simulated switcher over TCP (type 2), UDP (type 3) and a serial line (type 1), and the
        // address tells the matrices apart.
        tagMatrixInfo tcp = Matrix(1, 2, 1);
        tcp.nTcpPort = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
        tagMatrixInfo udp = Matrix(2, 3, 2);
        udp.nRemotePort = m_sim.UdpPort(QStringLiteral("matrixSwitcher"));
        tagMatrixInfo serial = Matrix(3, 1, 3);
        serial.nComPort = kMatrixCom;
        ASSERT_TRUE(m_sim.MapComPort(kMatrixCom, QStringLiteral("matrixSwitcher")));
        tagMatrixInfo looped = Matrix(4, 2, 4);
        // Id 4 has the TCP link type but is given no port here: with the loop flag its bytes go to
        // the screen callback. Tests that use it must call HangOnTheLoopOut first.
        looped.bLoopThrough = 1;
        for (const tagMatrixInfo& m : {tcp, udp, serial, looped})
            ASSERT_EQ(MATRIX_Modify(m), 1);
    }
};

class screenWallRaw : public PlugInDevices {
protected:
    // Group 2's record: the simulator's group over TCP, or over a serial line.
    void LinkGroup2(bool serial)
    {
        // The COM port is mapped for the TCP case too. The record alone decides which link is
        // used, so a test may call this again to move the group from one link to the other.
        ASSERT_TRUE(m_sim.MapComPort(kScreenCom, QStringLiteral("screenWall/2")));
        ASSERT_EQ(SCREENWALL_Modify(2, ScreenLink(serial, kScreenCom, m_sim.TcpPort(QStringLiteral("screenWall/2")))), 1);
    }
};

// The array has 13 bytes with its closing zero. The tests pass 12, so the zero is not sent, and
// kFrameHex accordingly holds 12 pairs of digits.
const unsigned char kFrame[] = "<aacbajauto>";
const QString kFrameHex = QStringLiteral("3C61616362616A6175746F3E");

}  // namespace

TEST_F(matrixLinks, ASwitchReachesTheMatrixOverEachLink)
{
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id == 1 ? "tcp" : id == 2 ? "udp" : "serial");
        // The arguments are protocol, matrix, input and output. Crosspoint(id, 3) then gives input
        // 5, while output 4 still gives 0, so the switch touched one output only.
        EXPECT_EQ(MATRIX_SwitchChannel(7, id, 5, 3), 1);
        EXPECT_EQ(m_sim.Crosspoint(id, 3), 5);
        EXPECT_EQ(m_sim.Crosspoint(id, 4), 0);
    }
    // One call for each link: a command sent twice would leave the crosspoints right but the count
    // wrong.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("MATRIX_SwitchChannel")), 3);
}

TEST_F(matrixLinks, ClosingActsOnTheMatrixNamedOnly)
{
    // Output 3 is used on both matrices on purpose. If closing it on matrix 2 went to the wrong
    // address, matrix 1 would lose its input 5. Output 8 shows that CloseChannel leaves the other
    // outputs of matrix 2 alone.
    ASSERT_EQ(MATRIX_SwitchChannel(7, 1, 5, 3), 1);
    ASSERT_EQ(MATRIX_SwitchChannel(7, 2, 4, 3), 1);
    ASSERT_EQ(MATRIX_SwitchChannel(7, 2, 6, 8), 1);
    EXPECT_EQ(MATRIX_CloseChannel(7, 2, 3), 1);
    EXPECT_EQ(m_sim.Crosspoint(2, 3), 0);
    EXPECT_EQ(m_sim.Crosspoint(2, 8), 6);
    EXPECT_EQ(m_sim.Crosspoint(1, 3), 5);
    EXPECT_EQ(MATRIX_CloseAllChannel(7, 2), 1);
    EXPECT_EQ(m_sim.Crosspoint(2, 8), 0);
    EXPECT_EQ(m_sim.Crosspoint(1, 3), 5);
}

TEST_F(matrixLinks, ALoopedThroughSwitchReachesTheMatrixOnTheLoopOut)
{
    HangOnTheLoopOut();
    EXPECT_EQ(MATRIX_SwitchChannel(7, 4, 2, 1), 1);
    EXPECT_EQ(m_sim.Crosspoint(4, 1), 2);
    // The command carries protocol 7, address 4, input 2 and output 1. Passthrough gives the bytes
    // as upper-case hex, so the expected text is turned into the same form.
    EXPECT_EQ(m_sim.Passthrough(), QStringList{QString::fromLatin1(QByteArray("P7 A4 SW 2 1\r\n").toHex().toUpper())});

    // Without anyone to relay them the bytes go nowhere, and the call says so.
    SCREENWALL_SetScreenCallBack(nullptr, nullptr);
    EXPECT_EQ(MATRIX_SwitchChannel(7, 4, 3, 1), 0);
}

TEST_F(matrixLinks, RefusalsAndDeadLinksGiveZeroAndSwitchNothing)
{
    // MATRIX_Modify accepts this record, and the missing end of the address matters only when a
    // switch is tried. The port is the real one, so the address field alone can cause the refusal.
    tagMatrixInfo noTerminator = Matrix(5, 2, 1);
    noTerminator.nTcpPort = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
    std::fill(std::begin(noTerminator.szIP), std::end(noTerminator.szIP), u'1');
    ASSERT_EQ(MATRIX_Modify(noTerminator), 1);
    tagMatrixInfo name = Matrix(6, 2, 1);
    name.nTcpPort = noTerminator.nTcpPort;
    SetIp(name, "localhost");
    ASSERT_EQ(MATRIX_Modify(name), 1);

    struct Case {
        const char* what;
        int protocol, matrixId, input, output;
    };
    // The library and the matrix both refuse with 0, so a caller cannot tell from the result which
    // of them said no.
    const Case cases[] = {
        {"protocol 0", 0, 1, 5, 3},
        {"protocol 51", 51, 1, 5, 3},
        {"no record", 9, 7, 5, 3},
        {"the matrix refuses input 99", 7, 1, 99, 3},
        {"output 0", 7, 1, 5, 0},
        {"address field without its end", 7, 5, 5, 3},
        {"a name, not an address", 7, 6, 5, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MATRIX_SwitchChannel(c.protocol, c.matrixId, c.input, c.output), 0) << c.what;

    // This replaces the TCP record that SetUp stored under id 1. The simulator is still answering
    // here, so the 0 comes from bEnable and not from a dead link.
    tagMatrixInfo idle = Matrix(1, 2, 1);
    idle.bEnable = 0;
    ASSERT_EQ(MATRIX_Modify(idle), 1);
    EXPECT_EQ(MATRIX_SwitchChannel(7, 1, 5, 3), 0) << "not in use";
    EXPECT_EQ(MATRIX_CloseAllChannel(7, 1), 0);

    // A matrix that stops answering, over each kind of link, costs the receive time and no more.
    ASSERT_TRUE(m_sim.Silence());
    // Ids 2 and 3 are the UDP and the serial record. Id 1 was put out of use just above.
    for (int id : {2, 3})
        EXPECT_EQ(MATRIX_SwitchChannel(7, id, 5, 3), 0);
    // The simulator is woken before it is killed, so the last call meets a port with nobody behind
    // it instead of a device that keeps silent.
    ASSERT_TRUE(m_sim.Resume());
    m_sim.Kill();
    EXPECT_EQ(MATRIX_SwitchChannel(7, 2, 5, 3), 0) << "nobody on the UDP port";
}

TEST_F(screenWallRaw, RawBytesArriveUnchangedOverTcpAndSerial)
{
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "tcp");
        LinkGroup2(serial);
        ASSERT_EQ(SCREENWALL_SendRawData(2, 37, kFrame, 12), 1);
    }
    // A result of 1 from SendRawData is not taken as proof of arrival, so the test polls until the
    // simulator has both frames, one from each link.
    ASSERT_TRUE(WaitUntil([&] { return m_sim.ScreenFrames(2).size() == 2; }));
    EXPECT_EQ(m_sim.ScreenFrames(2), (QStringList{kFrameHex, kFrameHex}));
    EXPECT_TRUE(m_sim.ScreenFrames(3).isEmpty());
}

TEST_F(screenWallRaw, WithTheLoopFlagTheBytesGoThroughTheCallbackAndTheProcessor)
{
    HangOnTheLoopOut();
    tagScreenDeviceConfig s;
    s.nLinkKind = 2;  // its own link is not used
    s.bLoopThrough = 1;
    ASSERT_EQ(SCREENWALL_Modify(3, s), 1);
    ASSERT_EQ(SCREENWALL_SendRawData(3, 37, kFrame, 12), 1);
    EXPECT_EQ(m_sim.ScreenFrames(3), QStringList{kFrameHex});
    EXPECT_TRUE(m_sim.ScreenFrames(2).isEmpty()) << "group 2 does not hang on the loop-out";
}

TEST_F(screenWallRaw, BadWallsAndDeadLinksGiveZero)
{
    // Groups 1 and 4 get records that are stored without complaint and fail only on sending. Group
    // 3 gets none, which is the case without a link kind.
    tagScreenDeviceConfig noTerminator;
    noTerminator.nLinkKind = 2;
    std::fill(std::begin(noTerminator.szIP), std::end(noTerminator.szIP), '1');
    noTerminator.nPort = m_sim.TcpPort(QStringLiteral("screenWall/2"));
    ASSERT_EQ(SCREENWALL_Modify(1, noTerminator), 1);
    tagScreenDeviceConfig closedPort;
    closedPort.nLinkKind = 2;
    std::strcpy(closedPort.szIP, "127.0.0.1");
    closedPort.nPort = 1;  // nobody listens there
    ASSERT_EQ(SCREENWALL_Modify(4, closedPort), 1);

    struct Case {
        const char* what;
        int wall;
        const unsigned char* data;
        int count;
    };
    const Case cases[] = {
        {"wall 0", 0, kFrame, 12}, {"wall 5", 5, kFrame, 12},   {"no bytes", 2, kFrame, 0},
        {"no data", 2, nullptr, 12}, {"no link kind", 3, kFrame, 12}, {"address without its end", 1, kFrame, 12},
        {"nobody at the port", 4, kFrame, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCREENWALL_SendRawData(c.wall, 37, c.data, c.count), 0) << c.what;
    // The zeros above could also come from a wall that refused. A count of 0 shows that no raw
    // bytes reached the simulator at all.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_SendRawData")), 0);
}

TEST_F(screenWallRaw, ThreadsSendingOnOneLineDoNotMixTheirFrames)
{
    LinkGroup2(true);
    constexpr int kFrames = 20;
    const auto send = [](char tag) {
        for (int i = 0; i < kFrames; ++i) {
            // Counting from 100 to 119 keeps the number at three digits, so each frame has 5 + 1 +
            // 3 + 1 = 10 bytes. The check below cuts the line at that fixed step.
            const std::string frame = std::string("<aacb") + tag + std::to_string(100 + i) + ">";
            SCREENWALL_SendRawData(2, 37, reinterpret_cast<const unsigned char*>(frame.data()),
                                   static_cast<int>(frame.size()));
        }
    };
    std::thread a(send, 'a'), b(send, 'b');
    a.join();
    b.join();
    constexpr qsizetype kFrameBytes = 10;  // "<aacba100>"
    // Two threads with 20 frames of 10 bytes each make 400 bytes.
    const qsizetype expected = 2 * kFrames * kFrameBytes;
    QByteArray line;
    ASSERT_TRUE(WaitUntil([&] {
        // The recorded pieces are joined before they are looked at, so the test does not depend on
        // how the simulator divided the stream.
        line = QByteArray::fromHex(m_sim.ScreenFrames(2).join(QString()).toLatin1());
        return line.size() >= expected;
    }));
    // Whatever the order, the line carries whole frames one after another.
    EXPECT_EQ(line.size(), expected);
    // The steps run from 0 to 390. Had one thread's bytes slipped into the other's frame, some
    // slice would lack its "<aacb" or its closing bracket.
    for (qsizetype at = 0; at + kFrameBytes <= line.size(); at += kFrameBytes)
        EXPECT_TRUE(line.mid(at, 5) == "<aacb" && line.at(at + kFrameBytes - 1) == '>')
            << line.mid(at, kFrameBytes).toStdString();
}
