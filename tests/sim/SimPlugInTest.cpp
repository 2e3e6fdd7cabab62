// The devices the plug-in library drives, as the simulator plays them: matrix switchers with
// their crosspoints and scenes, and display walls keeping what each screen group receives.
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceExWire.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

// Upper bound in milliseconds for each connect, and for collecting one whole answer line.
constexpr int kPlugInWaitMs = 5000;

// Runs the HT_ client library in this process beside a simulator that plays the devices. A test
// sends bytes either straight to a device's port (Command, or a socket of its own) or through the
// processor with LoopOut, then asks m_sim what the devices now hold. The derived suites share
// these helpers.
class PlugInRoles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timeouts and the library state are global to the process, so TearDown must undo both
        // or later tests would inherit the one-second receive limit. A failed start below skips
        // the test body, but TearDown still runs.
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
        // The && order matters: the handle stays -1 until HT_Connect succeeds, so nothing is
        // passed through on a failed connection. The length goes along explicitly, so the bytes
        // need not be text.
        return HT_Connect(&address, &handle, 1) != 0 && HT_Passthough(handle, bytes.constData(), bytes.size()) != 0;
    }
    // One command line to the matrix switcher over TCP, and its answer line.
    QByteArray Command(const QByteArray& line)
    {
        // The connection is opened on first use and kept for the rest of the test. If it fails,
        // the empty result begins with neither OK nor ER, so both kinds of expectation fail.
        if (m_matrix.state() != QAbstractSocket::ConnectedState) {
            m_matrix.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("matrixSwitcher")));
            if (!m_matrix.waitForConnected(kPlugInWaitMs))
                return {};
        }
        m_matrix.write(line + "\r\n");
        // One deadline covers all the waits, so an answer trickling in cannot stretch the total
        // beyond five seconds. On expiry readLine returns whatever part has arrived.
        QDeadlineTimer deadline(kPlugInWaitMs);
        while (!m_matrix.canReadLine() && m_matrix.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        return m_matrix.readLine().trimmed();
    }

    SimProcess m_sim;
    QTcpSocket m_matrix;
};

// Empty on purpose: the class names become the suite names, while the fixture is inherited.
class matrixSwitcher : public PlugInRoles {};
class screenWall : public PlugInRoles {};

}  // namespace

TEST_F(matrixSwitcher, CommandsChangeTheCrosspointsTheMatrixReports)
{
    struct Case {
        const char* line;
        const char* answer;
    };
    // The order counts, because every line acts on the state left by those before it. Output 3 of
    // matrix 1 goes to 5, is saved in scene 12, goes to 9 and returns to 5 on recall; the refused
    // lines that follow must leave it there. Matrix 2 gets 4 on output 3 and 6 on output 8, then
    // loses output 3.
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
    // Seven of the lines answer ER but just two count here: the counter is for text that cannot be
    // read as a command, not for a readable one that is turned down.
    EXPECT_EQ(m_sim.Rejected(), 2) << "lines that are no command";

    // Clears the whole of matrix 2 without naming an output. Matrix 1 must keep its 5, which shows
    // that the address limits the clearing.
    ASSERT_TRUE(Command("P7 A2 CA").startsWith("OK"));
    EXPECT_EQ(m_sim.Crosspoint(2, 8), 0);
    EXPECT_EQ(m_sim.Crosspoint(1, 3), 5);
}

TEST_F(matrixSwitcher, UdpAnswersTheSenderAndFaultsRefuse)
{
    QUdpSocket udp;
    // Port 0 lets the system choose a free port. The answer can arrive only if the simulator
    // replies to the port the datagram came from.
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
    udp.writeDatagram("P7 A3 SW 2 7\r\n", QHostAddress::LocalHost,
                      static_cast<quint16>(m_sim.UdpPort(QStringLiteral("matrixSwitcher"))));
    ASSERT_TRUE(udp.waitForReadyRead(kPlugInWaitMs));
    // Compared with its line ending, which Command would have trimmed away.
    EXPECT_EQ(udp.receiveDatagram().data(), QByteArray("OK\r\n"));
    EXPECT_EQ(m_sim.Crosspoint(3, 7), 2);

    // The next command is well formed and goes to the same matrix over TCP, so its ER comes from
    // the requested fault. The crosspoint must still show the 2 set over UDP.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("MATRIX_SwitchChannel")));
    EXPECT_TRUE(Command("P7 A3 SW 4 7").startsWith("ER"));
    EXPECT_EQ(m_sim.Crosspoint(3, 7), 2);
}

TEST_F(matrixSwitcher, OnlyMatricesOnTheLoopOutHearIt)
{
    // This block has no line ending, so nothing can be executed yet. Joined with the start of the
    // next block it reads "P7 A4 SW 2 1": input 2 on output 1 of matrix 4.
    ASSERT_TRUE(LoopOut("P7 A4 SW 2"));
    ASSERT_TRUE(LoopOut(" 1\r\nP7 A1 SW 2 1\r\n"));  // a command may span two blocks
    // Read without polling, so the test relies on the bytes having taken effect by the time
    // LoopOut returns.
    EXPECT_EQ(m_sim.Crosspoint(4, 1), 2);
    EXPECT_EQ(m_sim.Crosspoint(1, 1), 0) << "matrix 1 is not on the loop-out";
    // Both lines count as calls, although only the one for matrix 4 moves a crosspoint.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("MATRIX_SwitchChannel")), 2);
}

TEST_F(screenWall, EachGroupKeepsItsFramesAndTellsThePlugInsCallsApart)
{
    const QByteArray raw("<aacbajauto>");
    const std::string call = deviceex::wire::ScreenCall("POWER 37 ON");
    QTcpSocket group2;
    group2.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("screenWall/2")));
    ASSERT_TRUE(group2.waitForConnected(kPlugInWaitMs));
    // Raw bytes and call leave in one write, so the wall has to find the border between them
    // itself.
    group2.write(raw + QByteArray::fromStdString(call));
    group2.flush();
    // The call is last in the stream; once it shows up, the raw frame before it has been handled
    // too and can be checked without another wait.
    ASSERT_TRUE(WaitUntil([&] { return !m_sim.ScreenCalls(2).isEmpty(); }));
    EXPECT_EQ(m_sim.ScreenFrames(2), QStringList{QString::fromLatin1(raw.toHex().toUpper())});
    EXPECT_EQ(m_sim.ScreenCalls(2), QStringList{QStringLiteral("POWER 37 ON")});

    const QByteArray corvane("\x94\x01\x02\xFF", 4);
    ASSERT_TRUE(LoopOut(corvane));
    // Frames are reported as upper-case hex, so the four bytes 94 01 02 FF become "940102FF".
    EXPECT_EQ(m_sim.ScreenFrames(3), QStringList{QStringLiteral("940102FF")});
    EXPECT_EQ(m_sim.ScreenFrames(2).size(), 1) << "group 2 is not on the loop-out";
    EXPECT_TRUE(m_sim.Announced().filter(QStringLiteral("screenWall/4")).isEmpty()) << "group 4 is not listed";
}

namespace {

// Matrices that read the operator's text commands (matrix-templates.json): matrix 1 with pads 3
// and 2 counting from 1, matrix 2 without pads counting from 0, on the loop-out.
class matrixTemplates : public PlugInRoles {
protected:
    // Repeats the base set-up instead of calling it, since that would start the other scenario.
    // The inherited TearDown still undoes the library and timeout changes.
    void SetUp() override
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("matrix-templates.json"))));
    }
    // The pieces over one connection, one after another.
    void Send(const QList<QByteArray>& pieces)
    {
        QTcpSocket link;
        link.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("matrixSwitcher")));
        ASSERT_TRUE(link.waitForConnected(kPlugInWaitMs));
        for (const QByteArray& piece : pieces) {
            link.write(piece);
            // Pushes each piece out before the next is queued, so that a command given in two
            // pieces leaves in two writes.
            link.waitForBytesWritten(kPlugInWaitMs);
        }
        // No answer is awaited, so callers must poll for the effect.
        link.disconnectFromHost();
    }
    // The refused texts arrive as hex strings, in the order they were refused.
    QJsonArray Refused() { return m_sim.RoleState(QStringLiteral("matrixSwitcher")).value("refusedTexts").toArray(); }
};

}  // namespace

TEST_F(matrixTemplates, CommandsReadByTheirTemplatesChangeTheCrosspoints)
{
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        int address, output, input;  // the crosspoint afterwards
    };
    // Run in order on one state. For matrix 1, "*01005012!" puts input 5 on output 12. Matrix 2
    // counts from 0, so "2V4." means input 3 on output 5. Scene 2 is saved while output 11 shows
    // input 1; the close then makes it 0 and the recall brings 1 back.
    const Case cases[] = {
        {"switch, zero-filled from 1", {"*01005012!"}, 1, 12, 5},
        {"another address is not matrix 1's", {"*02007012!"}, 1, 12, 5},
        {"two commands in one piece", {"*01003004!*01009010!"}, 1, 10, 9},
        {"a command in two pieces", {"*0100", "1011!"}, 1, 11, 1},
        {"save scene 2, then close", {"S002.#01011!"}, 1, 11, 0},
        {"call scene 2", {"R002."}, 1, 11, 1},
        {"from 0 without pads", {"2V4."}, 2, 5, 3},
        {"an input matrix 2 lacks", {"40V4."}, 2, 5, 3},
        {"close from 0", {"4X."}, 2, 5, 0},
        {"text no template reads", {"hello"}, 2, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.pieces);
        // For a refused text the expected value already holds, so this passes at once and proves
        // little. The list of refused texts checked below is what shows that those pieces arrived
        // and were turned down.
        EXPECT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(c.address, c.output) == c.input; }));
    }
    // A plug-in line still reaches a plain matrix of the same role.
    EXPECT_TRUE(Command("P7 A3 SW 2 7").startsWith("OK"));
    EXPECT_EQ(m_sim.Crosspoint(3, 7), 2);
    ASSERT_TRUE(WaitUntil([&] { return Refused().size() == 3; }));
    QStringList refused;
    for (const QJsonValue& v : Refused())
        refused << QString::fromLatin1(QByteArray::fromHex(v.toString().toLatin1()));
    EXPECT_EQ(refused, (QStringList{"*02007012!", "40V4.", "hello"}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("AsciiSwitchChannel")), 6);
}

TEST_F(matrixTemplates, TheLoopOutReachesOnlyTheMatrixHungOnIt)
{
    ASSERT_TRUE(LoopOut("6V8."));
    ASSERT_TRUE(LoopOut("*01006009!"));
    // Counting from 0, "6V8." is input 7 on output 9.
    EXPECT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(2, 9) == 7; }));
    // Waits until the second text has been refused. Without this, the zero read for matrix 1 could
    // merely mean that the text had not arrived yet.
    EXPECT_TRUE(WaitUntil([&] { return Refused().size() == 1; }));
    EXPECT_EQ(m_sim.Crosspoint(1, 9), 0) << "matrix 1 is not on the loop-out";
}
