// The devices the plug-in library drives, as the simulator plays them: matrix switchers with
// their crosspoints and scenes, and display walls keeping what each screen group receives.
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceExWire.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

constexpr int kWaitMs = 5000;

class PlugInRoles : public ::testing::Test {
protected:
    void SetUp() override
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("plugin-devices.json"))));
    }
    void TearDown() override
    {
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
    }
    // Sends bytes through the processor's serial loop-out.
    bool LoopOut(const QByteArray& bytes)
    {
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = -1;
        return HT_Connect(&address, &handle, 1) != 0 && HT_Passthough(handle, bytes.constData(), bytes.size()) != 0;
    }
    // One command line to the matrix switcher over TCP, and its answer line.
    QByteArray Command(const QByteArray& line)
    {
        if (m_matrix.state() != QAbstractSocket::ConnectedState) {
            m_matrix.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("matrixSwitcher")));
            if (!m_matrix.waitForConnected(kWaitMs))
                return {};
        }
        m_matrix.write(line + "\r\n");
        QDeadlineTimer deadline(kWaitMs);
        while (!m_matrix.canReadLine() && m_matrix.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        return m_matrix.readLine().trimmed();
    }

    SimProcess m_sim;
    QTcpSocket m_matrix;
};

class matrixSwitcher : public PlugInRoles {};
class screenWall : public PlugInRoles {};

}  // namespace

TEST_F(matrixSwitcher, CommandsChangeTheCrosspointsTheMatrixReports)
{
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"P7 A1 SW 5 3", "OK"},
        {"P7 A2 SW 4 3", "OK"},
        {"P7 A2 SW 6 8", "OK"},
        {"P7 A2 CL 3", "OK"},     // matrix 1 keeps its output 3
        {"P7 A1 SS 12", "OK"},    // scene 12: 5 on 3
        {"P7 A1 SW 9 3", "OK"},
        {"P7 A1 SC 12", "OK"},    // back to 5 on 3
        {"P7 A1 SW 17 3", "ER"},  // no input 17
        {"P7 A1 SW 5 0", "ER"},
        {"P7 A1 SC 13", "ER"},    // no such scene
        {"P7 A9 SW 1 1", "ER"},   // nobody at address 9
        {"P51 A1 SW 1 1", "ER"},  // not a protocol of the plug-in
        {"P7 A1 SWITCH 1 1", "ER"},
        {"P7 A1 SW 01x 1", "ER"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Command(c.line).startsWith(c.answer)) << c.line;
    EXPECT_EQ(m_sim.Crosspoint(1, 3), 5);
    EXPECT_EQ(m_sim.Crosspoint(2, 3), 0);
    EXPECT_EQ(m_sim.Crosspoint(2, 8), 6);
    EXPECT_EQ(m_sim.Rejected(), 2) << "lines that are no command";

    ASSERT_TRUE(Command("P7 A2 CA").startsWith("OK"));
    EXPECT_EQ(m_sim.Crosspoint(2, 8), 0);
    EXPECT_EQ(m_sim.Crosspoint(1, 3), 5);
}

TEST_F(matrixSwitcher, UdpAnswersTheSenderAndFaultsRefuse)
{
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
    udp.writeDatagram("P7 A3 SW 2 7\r\n", QHostAddress::LocalHost,
                      static_cast<quint16>(m_sim.UdpPort(QStringLiteral("matrixSwitcher"))));
    ASSERT_TRUE(udp.waitForReadyRead(kWaitMs));
    EXPECT_EQ(udp.receiveDatagram().data(), QByteArray("OK\r\n"));
    EXPECT_EQ(m_sim.Crosspoint(3, 7), 2);

    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("MATRIX_SwitchChannel")));
    EXPECT_TRUE(Command("P7 A3 SW 4 7").startsWith("ER"));
    EXPECT_EQ(m_sim.Crosspoint(3, 7), 2);
}

TEST_F(matrixSwitcher, OnlyMatricesOnTheLoopOutHearIt)
{
    ASSERT_TRUE(LoopOut("P7 A4 SW 2"));
    ASSERT_TRUE(LoopOut(" 1\r\nP7 A1 SW 2 1\r\n"));  // a command may span two blocks
    EXPECT_EQ(m_sim.Crosspoint(4, 1), 2);
    EXPECT_EQ(m_sim.Crosspoint(1, 1), 0) << "matrix 1 is not on the loop-out";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("MATRIX_SwitchChannel")), 2);
}

TEST_F(screenWall, EachGroupKeepsItsFramesAndTellsThePlugInsCallsApart)
{
    const QByteArray raw("<aacbajauto>");
    const std::string call = deviceex::wire::ScreenCall("POWER 37 ON");
    QTcpSocket group2;
    group2.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("screenWall/2")));
    ASSERT_TRUE(group2.waitForConnected(kWaitMs));
    group2.write(raw + QByteArray::fromStdString(call));
    group2.flush();
    ASSERT_TRUE(WaitUntil([&] { return !m_sim.ScreenCalls(2).isEmpty(); }));
    EXPECT_EQ(m_sim.ScreenFrames(2), QStringList{QString::fromLatin1(raw.toHex().toUpper())});
    EXPECT_EQ(m_sim.ScreenCalls(2), QStringList{QStringLiteral("POWER 37 ON")});

    const QByteArray corvane("\x94\x01\x02\xFF", 4);
    ASSERT_TRUE(LoopOut(corvane));
    EXPECT_EQ(m_sim.ScreenFrames(3), QStringList{QStringLiteral("940102FF")});
    EXPECT_EQ(m_sim.ScreenFrames(2).size(), 1) << "group 2 is not on the loop-out";
    EXPECT_TRUE(m_sim.Announced().filter(QStringLiteral("screenWall/4")).isEmpty()) << "group 4 is not listed";
}
