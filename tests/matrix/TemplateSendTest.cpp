// The operator's text commands sent to matrix switchers: over TCP, UDP and a serial line to the
// simulator's matrices, out of the processor's serial loop-out, with the waits the device needs,
// and nothing at all for a template that cannot make a sound command.
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "link/NetCommucate.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

// The COM number put into each record; StartSim maps it to the simulator's switcher, so both must
// use the same number.
constexpr int kMatrixCom = 6;

// The templates the simulator's matrices 1 (DVI) and 2 (VGA) of matrix-templates.json read. The
// file is UTF-8 (with its byte-order mark), so that it can hold a character GBK lacks.
const char kSettings[] = "\xEF\xBB\xBF[DVI_Matrix]\r\n"
                         "CostomeredSwitchCommand=*%addr%in%out!\r\n"
                         "CostomeredCloseChannelCommand=#%addr%out!\r\n"
                         "CostomeredCallSceneCommand=R%id.\r\n"
                         "CostomeredSaveSceneCommand=S%id.\r\n"
                         "ChannelZeroPadCount=3\r\n"
                         "AddrZeroPadCount=2\r\n"
                         "MatrixStartAddr=1\r\n"
                         "[VGA_Matrix]\r\n"
                         "CostomeredSwitchCommand=%inV%out.\r\n"
                         "CostomeredCloseChannelCommand=%outX.\r\n"
                         "[VIDEO_Matrix]\r\n"
                         "CostomeredSwitchCommand=<%addr,%in,%out>\r\n"
                         "CostomeredCloseChannelCommand=<%addr,%in,%out>\r\n"
                         "CostomeredCallSceneCommand=场景%id😀\r\n"
                         "[RGB_Matrix]\r\n"
                         "CostomeredCallSceneCommand=R%id.\r\n"
                         "ChannelZeroPadCount=6\r\n";

// Gives each test its own settings file and log folder, and a protocol whose waits and processor
// passes are recorded instead of carried out. Tests that need real timing or a real pass put their
// own handlers in place of these.
class TemplateSendFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        ASSERT_TRUE(folder.Write("setting.ini", kSettings));
        protocol.Load(folder.File("setting.ini"));
        // Nothing sleeps here: the requested milliseconds are only noted, so a test can check the
        // waits exactly without spending the time.
        protocol.SetSleeper([this](int ms) {
            std::lock_guard<std::mutex> guard(lock);
            waits.push_back(ms);
        });
        // Takes the place of the processor's serial loop-out. Data and length are copied as given,
        // and 1 reports the pass as successful.
        protocol.SetPassthrough([this](const char* data, int length) {
            std::lock_guard<std::mutex> guard(lock);
            passed.emplace_back(data, length);
            return 1;
        });
    }

    // A matrix record of the type on the link (1 serial, 2 TCP, 3 UDP) of the simulator.
    tagMatrixInfo Record(int type, int address, int linkType) const
    {
        tagMatrixInfo m;
        // The id repeats the address, so a log line such as "Matrix 5: ..." can be traced to the
        // one call that used address 5.
        m.nMatrixId = address;
        m.bEnable = 1;
        m.nMatrixType = type;
        m.nAddress = address;
        m.nLinkType = linkType;
        // The serial and network fields are both filled in whatever the link, so nLinkType alone
        // decides which of them is used. The TCP and UDP ports are left to the tests or to
        // SimRecord.
        m.nComPort = kMatrixCom;
        m.nBaudRate = 9600;
        SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
        // Close-all sends one command for each output counted here; tests that check its exact
        // texts lower the number first.
        m.nOutputCount = 16;
        return m;
    }

    QString Logs() const { return testsupport::DailyLogs(folder.Path() + "Log"); }

    testsupport::TempFolder folder;
    // Built from folder's path, so it has to stay declared after folder: members are initialised
    // in the order of declaration.
    testsupport::ScopedAppDir appDir{folder.Path()};
    CAsciiMatrixProtocol protocol;
    // Guards waits and passed in the recording handlers, which run on whatever thread calls the
    // protocol.
    std::mutex lock;
    std::vector<int> waits;
    std::vector<std::string> passed;
};

// The tests that reach the simulator's matrix start it first.
class templateSend : public TemplateSendFixture {
protected:
    // Call it through ASSERT_NO_FATAL_FAILURE: a failed ASSERT in here only leaves this helper,
    // and the test would otherwise go on without a simulator.
    void StartSim()
    {
        // The device's time to take a command is kept: without it a serial port closed at once
        // drops what is still on its way, and the next link may overtake this one.
        protocol.SetSleeper([this](int ms) {
            {
                // The inner scope releases the lock before the sleep, so that recording on another
                // thread is not held up for the whole wait.
                std::lock_guard<std::mutex> guard(lock);
                waits.push_back(ms);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
        // The pty gives the simulator a serial line; the COM number can be mapped to it only after
        // the start.
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("matrix-templates.json")), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(kMatrixCom, QStringLiteral("matrixSwitcher")));
    }

    // The port numbers come from the running simulator, so StartSim has to come first.
    tagMatrixInfo SimRecord(int type, int address, int linkType) const
    {
        tagMatrixInfo m = Record(type, address, linkType);
        m.nTcpPort = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
        m.nRemotePort = m_sim.UdpPort(QStringLiteral("matrixSwitcher"));
        return m;
    }

    // The template commands the simulator's matrix took, as text.
    QStringList Texts(int address)
    {
        // The simulator reports each text as hex, which is decoded to Latin-1 here. The list
        // builds up over the whole test, in order of arrival, and is empty when no matrix has the
        // address.
        QStringList out;
        for (const QJsonValue& m : m_sim.RoleState(QStringLiteral("matrixSwitcher"))
                                       .value(QStringLiteral("matrices"))
                                       .toArray()) {
            if (m.toObject().value(QStringLiteral("address")).toInt() != address)
                continue;
            for (const QJsonValue& t : m.toObject().value(QStringLiteral("texts")).toArray())
                out << QString::fromLatin1(QByteArray::fromHex(t.toString().toLatin1()));
        }
        return out;
    }

    SimProcess m_sim;
};

}  // namespace

TEST_F(templateSend, EachLinkDeliversTheExactTextAndTheMatrixTakesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    struct Case {
        const char* name;
        int linkType;
        int wait;
    };
    // A single switch waits 200 ms on the network links and 100 ms on the serial one.
    const Case cases[] = {{"tcp", 2, 200}, {"udp", 3, 200}, {"serial", 1, 100}};
    int output = 10;
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waits.clear();
        // Each link gets a fresh output (11, 12, 13), so a crosspoint made over the previous link
        // cannot satisfy the check.
        ++output;
        protocol.AsciiSwitchChannel(SimRecord(1, 1, c.linkType), 0, 0, 5, output);
        // The DVI templates pad the address to 2 and the channels to 3 and count from 1, so the
        // first round expects "*01005011!". The list grows with the rounds because the simulator
        // keeps the earlier texts.
        expected << QStringLiteral("*01005%1!").arg(output, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(1, output) == 5; }));
        EXPECT_EQ(Texts(1), expected);
        EXPECT_EQ(waits, std::vector<int>{c.wait});
    }
    // Matrix 2 counts its channels from 0 on the wire.
    protocol.AsciiSwitchChannel(SimRecord(2, 2, 1), 0, 0, 3, 5);
    // The VGA section sets no start address, so input 3 and output 5 travel as 2 and 4, while the
    // simulator's crosspoint is still asked for by the numbers from 1.
    EXPECT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(2, 5) == 3; }));
    EXPECT_EQ(Texts(2), QStringList{QStringLiteral("2V4.")});
}

// The first part saves input 4 on output 2 as scene 2, closes the output and calls the scene, so
// the 4 that returns can only come from the saved scene. The second part runs close-all over each
// link.
TEST_F(templateSend, ClosesAndScenesWaitAsTheDeviceNeedsAndCloseAllUsesOneLink)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    const tagMatrixInfo tcp = SimRecord(1, 1, 2);
    protocol.AsciiSwitchChannel(tcp, 0, 0, 4, 2);
    protocol.AsciiSaveScene(tcp, 0, 0, 2);
    protocol.AsciiCloseChannel(tcp, 0, 0, 2);
    // The close is the third text; once it has arrived, the crosspoint can be read as 0 before the
    // scene call sets it again.
    ASSERT_TRUE(WaitUntil([&] { return Texts(1).size() == 3; }));
    EXPECT_EQ(m_sim.Crosspoint(1, 2), 0);
    protocol.AsciiCallScene(tcp, 0, 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(1, 2) == 4; }));
    EXPECT_EQ(Texts(1), (QStringList{"*01004002!", "S002.", "#01002!", "R002."}));
    // Only the switch takes the long TCP wait; save, close and scene call take 100 ms each.
    EXPECT_EQ(waits, (std::vector<int>{200, 100, 100, 100}));

    struct Case {
        const char* name;
        int linkType;
        std::vector<int> waits;
    };
    // Close-all waits briefly after each output, 10 ms on TCP and serial and 1 ms on UDP, instead
    // of the 100 ms of a single close.
    const Case cases[] = {
        {"tcp", 2, {10, 10, 10}},
        {"udp", 3, {1, 1, 1}},
        {"serial", 1, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Input 9 is laid on the three outputs again before each round, or the zeros left by the
        // previous link would pass the check at once. These switches go over TCP whichever link is
        // being tested.
        for (int o = 1; o <= 3; ++o)
            protocol.AsciiSwitchChannel(SimRecord(1, 1, 2), 0, 0, 9, o);
        // Drops the waits of the three preparing switches, so that only those of the close-all are
        // compared.
        waits.clear();
        tagMatrixInfo m = SimRecord(1, 1, c.linkType);
        // Limits the close-all to the outputs just laid, giving exactly three texts and three
        // waits.
        m.nOutputCount = 3;
        protocol.AsciiCloseAllChannel(m, 0, 0);
        EXPECT_TRUE(WaitUntil([&] {
            return m_sim.Crosspoint(1, 1) == 0 && m_sim.Crosspoint(1, 2) == 0 && m_sim.Crosspoint(1, 3) == 0;
        }));
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(Texts(1).mid(Texts(1).size() - 3), (QStringList{"#01001!", "#01002!", "#01003!"}));
    }
}

// Uses the real processor library in place of the recording handler: the command goes over the
// processor's connection to its loop-out, and from there to matrix 2.
TEST_F(templateSend, TheLoopOutCarriesTheCommandToAMatrixHungOnIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    // The handle is read when a command is sent, not when this handler is set, so it may be
    // installed before the connection exists.
    protocol.SetPassthrough([](const char* data, int length) { return HT_Passthough(g_lDeviceHandle, data, length); });
    HT_Initialize();
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
    long handle = -1;
    ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
    // Has to be set before the switch below, since the handler sends on this global handle.
    g_lDeviceHandle = handle;

    // The 1 after the record chooses the processor's road, although the record itself names a TCP
    // link.
    protocol.AsciiSwitchChannel(SimRecord(2, 2, 2), 1, 0, 7, 9);
    EXPECT_TRUE(WaitUntil([&] { return m_sim.Crosspoint(2, 9) == 7; }));
    // The processor's own record shows which way the text came: input 7 and output 9, lowered by
    // one, make "6V8.", listed as upper-case hex.
    EXPECT_EQ(m_sim.Passthrough(), QStringList{QString::fromLatin1(QByteArray("6V8.").toHex().toUpper())});
    EXPECT_TRUE(waits.empty()) << "the processor's road does not wait";

    HT_CloseConnection(handle);
    // The handle is global, so it is cleared here to keep later tests from using a closed
    // connection.
    g_lDeviceHandle = 0;
    HT_Uninitialize();
}

TEST_F(templateSend, TextNoMatrixReadsIsRefusedAndAnUnknownTypeSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    protocol.AsciiSwitchChannel(SimRecord(5, 1, 2), 0, 0, 5, 3);  // a type without templates
    // Input 40 is not checked before sending: it leaves as 39 and it is the matrix that refuses
    // it.
    protocol.AsciiSwitchChannel(SimRecord(2, 2, 2), 0, 0, 40, 3);  // matrix 2 has 32 inputs
    EXPECT_TRUE(WaitUntil([&] { return m_sim.RoleState(QStringLiteral("matrixSwitcher")).value("refused").toInt() == 1; }));
    EXPECT_EQ(m_sim.RoleState(QStringLiteral("matrixSwitcher")).value("refusedTexts").toArray(),
              QJsonArray{QString::fromLatin1(QByteArray("39V2.").toHex().toUpper())});
    // One call arrived out of the two made, and the refused text above is that of the second, so
    // the first stopped before the link.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("AsciiSwitchChannel")), 1) << "the type-5 record sent nothing";
    EXPECT_TRUE(Logs().contains(QStringLiteral("Matrix 1: type 5 has no command templates"))) << Logs().toStdString();
}

// The close text is followed over all three links. The VIDEO template would ordinarily give
// "<3,-1,6>" for this record; the maker's own numbering gives "<03,90,07>", and only the serial
// line drops the brackets.
TEST_F(templateSend, TheMuseCloseKeepsItsBracketsOnTheNetworkAndLosesThemOnTheSerialLine)
{
    ASSERT_NO_FATAL_FAILURE(StartSim());
    // No matrix of the simulator reads this maker's text: it shows among the refused texts as it
    // arrived. Output 7 at address 3: 03, 90 and 07 whatever the pads.
    struct Case {
        const char* name;
        int linkType;
        QByteArray wire;
    };
    const Case cases[] = {
        {"tcp", 2, "<03,90,07>"},
        {"udp", 3, "<03,90,07>"},
        {"serial", 1, "03,90,07"},
    };
    // Grows by one text with each link, because the simulator keeps what it refused. Waiting for
    // the full list before the next link also keeps the order fixed.
    QJsonArray expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagMatrixInfo muse = SimRecord(3, 3, c.linkType);
        muse.nProtocol = CAsciiMatrixProtocol::kMuseProtocol;
        protocol.AsciiCloseChannel(muse, 0, 0, 7);
        expected.append(QString::fromLatin1(c.wire.toHex().toUpper()));
        EXPECT_TRUE(WaitUntil([&] {
            return m_sim.RoleState(QStringLiteral("matrixSwitcher")).value("refusedTexts").toArray() == expected;
        })) << QJsonDocument(m_sim.RoleState(QStringLiteral("matrixSwitcher"))).toJson().constData();
    }
}

// Needs no simulator: the recording handler stands for the processor, so the exact passes and
// waits can be compared.
TEST_F(templateSend, ThroughTheProcessorEachOutputIsOnePassAndAWait)
{
    tagMatrixInfo m = Record(2, 2, 2);
    m.nOutputCount = 4;
    protocol.AsciiCloseChannel(m, 1, 0, 7);
    // The VGA template counts from 0, so output 7 goes out as 6; a single close through the
    // processor asks for no wait.
    EXPECT_EQ(passed, (std::vector<std::string>{"6X."}));
    EXPECT_TRUE(waits.empty());
    passed.clear();
    protocol.AsciiCloseAllChannel(m, 1, 0);
    // Outputs 1 to 4, lowered by one, each in a pass of its own. Unlike the single close,
    // close-all waits 10 ms after each of them, here too.
    EXPECT_EQ(passed, (std::vector<std::string>{"0X.", "1X.", "2X.", "3X."}));
    EXPECT_EQ(waits, (std::vector<int>{10, 10, 10, 10}));
    passed.clear();
    // With no outputs the loop has nothing to send, and the processor is not called at all.
    m.nOutputCount = 0;
    protocol.AsciiCloseAllChannel(m, 1, 0);
    EXPECT_TRUE(passed.empty());

    // The maker 47's serial line loses its brackets, also through the processor, where its close
    // is numbered as any other command.
    tagMatrixInfo muse = Record(3, 3, 1);
    muse.nProtocol = CAsciiMatrixProtocol::kMuseProtocol;
    passed.clear();
    protocol.AsciiSwitchChannel(muse, 1, 0, 5, 7);
    protocol.AsciiCloseChannel(muse, 1, 0, 7);
    // The link type still matters when the processor carries the text: only a record marked serial
    // loses its brackets, so the same close gives "3,-1,6" before this line and "<3,-1,6>" after
    // it.
    muse.nLinkType = 2;
    protocol.AsciiCloseChannel(muse, 1, 0, 7);
    EXPECT_EQ(passed, (std::vector<std::string>{"3,4,6", "3,-1,6", "<3,-1,6>"}));
}

// Five calls fail for five different reasons before anything is passed on, and each leaves its own
// log line naming the matrix and, where there is a template, its section and key.
TEST_F(templateSend, ATemplateThatCannotMakeASoundCommandSendsNothingAndIsLogged)
{
    const QByteArray longValue(130, 'x');
    ASSERT_TRUE(folder.Write("long.ini", "[DVI_Matrix]\r\nCostomeredSwitchCommand=" + longValue + "\r\n"));
    // A second protocol holds the overlong template, so the templates loaded by the fixture stay
    // in use for the other four calls. Its passes go to the same list, which makes one check
    // enough for both.
    CAsciiMatrixProtocol longTemplates;
    longTemplates.Load(folder.File("long.ini"));
    longTemplates.SetPassthrough([this](const char* data, int length) {
        passed.emplace_back(data, length);
        return 1;
    });
    // The template is refused outright, not sent in the shortened form of 127 characters.
    longTemplates.AsciiSwitchChannel(Record(1, 4, 2), 1, 0, 1, 2);

    protocol.AsciiCloseChannel(Record(4, 5, 2), 1, 0, 2);  // RGB has no close template
    protocol.AsciiCallScene(Record(4, 6, 2), 1, 0, 2);     // RGB: pad 6 blanks %id
    protocol.AsciiCallScene(Record(3, 7, 2), 1, 0, 2);     // VIDEO: a character GBK lacks
    protocol.AsciiSwitchChannel(Record(6, 8, 2), 1, 0, 1, 2);  // no type 6
    EXPECT_TRUE(passed.empty());
    EXPECT_TRUE(waits.empty());

    const QString logs = Logs();
    // The numbers 4 to 8 are the addresses given to the five records above, so each line belongs
    // to exactly one call.
    for (const char* line : {"Matrix 4: [DVI_Matrix] CostomeredSwitchCommand: the template is longer than 127",
                             "Matrix 5: [RGB_Matrix] CostomeredCloseChannelCommand: the template is empty",
                             "Matrix 6: [RGB_Matrix] CostomeredCallSceneCommand: ChannelZeroPadCount 6",
                             "Matrix 7: [VIDEO_Matrix] CostomeredCallSceneCommand: the text holds characters",
                             "Matrix 8: type 6 has no command templates"})
        EXPECT_TRUE(logs.contains(QString::fromUtf8(line))) << line << "\n" << logs.toStdString();
}

TEST_F(templateSend, ALinkThatCannotBeOpenedSendsNothing)
{
    tagMatrixInfo tcp = Record(2, 2, 2);
    tcp.nTcpPort = 1;  // nobody listens: refused at once
    tagMatrixInfo serial = Record(2, 2, 1);
    serial.nComPort = 99;  // not mapped to any device
    tagMatrixInfo noPort = Record(2, 2, 1);
    noPort.nComPort = 0;
    // All three go by their own link (0 after the record). An empty wait list shows the operation
    // ended before the wait that follows a sent command, and an empty pass list shows it did not
    // turn to the processor instead.
    for (const tagMatrixInfo& m : {tcp, serial, noPort})
        protocol.AsciiSwitchChannel(m, 0, 0, 1, 2);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(passed.empty());
}

// A listening socket of the test's own stands for the matrix, so it can tell a link opened and
// closed in silence from one not opened at all.
TEST_F(templateSend, CloseAllWithoutOutputsOpensAndClosesTheLinkOnly)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is then copied into the record.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    tagMatrixInfo m = Record(2, 2, 2);
    m.nTcpPort = server.serverPort();
    m.nOutputCount = 0;
    // Runs on a thread of its own so that this one can wait for the connection while the operation
    // is under way.
    std::thread closer([&] { protocol.AsciiCloseAllChannel(m, 0, 0); });
    const bool connected = server.waitForNewConnection(5000);
    // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    closer.join();
    ASSERT_TRUE(connected);
    QTcpSocket* link = server.nextPendingConnection();
    ASSERT_TRUE(link);
    // The other side may have closed already, and waiting for a disconnect makes sense only while
    // the socket is still connected.
    if (link->state() == QAbstractSocket::ConnectedState)
        link->waitForDisconnected(5000);
    EXPECT_TRUE(link->readAll().isEmpty()) << "the link closed without a byte";
    EXPECT_TRUE(waits.empty());
}

// Each output of a close-all is a pass followed by a wait, so the pass handler counts up and the
// wait handler counts down. If the other thread passes a command between the two, the count
// reaches 2 and overlapped stays set.
TEST_F(templateSend, OperationsFromTwoThreadsNeverOverlap)
{
    // Atomic because the handlers run on both threads, and would run at the same time if the
    // operations did overlap.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    protocol.SetPassthrough([&](const char*, int) {
        if (++inside > 1)
            overlapped = true;
        return 1;
    });
    protocol.SetSleeper([&](int) {
        // Gives the other thread a chance to run while the count is still 1, when a second pass
        // would be noticed.
        std::this_thread::yield();
        --inside;
    });
    tagMatrixInfo m = Record(2, 2, 2);
    // With 200 outputs each operation lasts long enough to give the two threads many chances to
    // meet.
    m.nOutputCount = 200;
    std::thread other([&] { protocol.AsciiCloseAllChannel(m, 1, 0); });
    protocol.AsciiCloseAllChannel(m, 1, 0);
    other.join();
    EXPECT_FALSE(overlapped);
}
