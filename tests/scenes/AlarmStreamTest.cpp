// The alarm and remote-control service reads each peer's bytes as a stream: commands cut by their
// own form whatever the reads, a silent alarm client holding no command up, an oversized command
// refused whole however it arrives.
#include "AlarmServiceFixture.h"

#include "scenes/AlarmCommand.h"
#include "scenes/AlarmCommandSplitter.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class alarmStream : public AlarmServiceFixture {
protected:
    // The simulator plays the processor and the alarm client.
    void StartWorld()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("world.json"), R"({"alarmClient": {}, "processor": {"machine": "dual_mode",
            "groups": [{"group": 0, "cols": 2, "rows": 1}, {"group": 1, "cols": 2, "rows": 1}],
            "scenes": [{"index": 4, "group": 1, "windows": [{"id": 40, "card": 1, "rect": [0, 0, 1919, 1079]}]}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("world.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort(QStringLiteral("processor")));
        ASSERT_TRUE(m_link->Connected());
    }

    tagAlarmServiceSettings SimClientSettings(int protocol) const
    {
        tagAlarmServiceSettings settings = Settings(protocol);
        settings.nRemotePort = m_sim.UdpPort(QStringLiteral("alarmClient"));
        return settings;
    }

    QStringList SimNotices()
    {
        QStringList texts;
        for (const QJsonValue& n : m_sim.RoleState(QStringLiteral("alarmClient")).value(QStringLiteral("notices")).toArray())
            texts << n.toObject().value(QStringLiteral("text")).toString();
        return texts;
    }

    QStringList AlarmWindowCalls()
    {
        QStringList calls;
        for (const QString& c : m_context->Calls())
            if (c.startsWith(QLatin1String("alarm windows ")))
                calls << c;
        return calls;
    }

    // Reads until the peer has closed or `expected` bytes are in.
    static QByteArray ReadAll(QTcpSocket& socket, int expected, int ms = 5000)
    {
        QByteArray got = socket.readAll();
        while (got.size() < expected && socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(ms))
            got += socket.readAll();
        return got + socket.readAll();
    }
};

// Cuts a stream in reads of `read` bytes (0: whole), the quiet tail taken at its end.
std::vector<std::string> SplitAlarmStream(int protocol, const std::string& stream, size_t read)
{
    CAlarmCommandSplitter splitter(protocol);
    std::vector<std::string> commands;
    std::string command;
    size_t pos = 0;
    for (;;) {
        const auto r = splitter.Next(&command);
        if (r == CAlarmCommandSplitter::Result::Command) {
            commands.push_back(command);
            continue;
        }
        if (r == CAlarmCommandSplitter::Result::TooLong) {
            commands.push_back("TOO LONG");
            return commands;
        }
        if (pos == stream.size())
            break;
        const size_t n = std::min({read ? read : stream.size(), stream.size() - pos, splitter.Room()});
        splitter.Append(std::string_view(stream).substr(pos, n));
        pos += n;
    }
    if (splitter.TakeQuietTail(&command))
        commands.push_back(command + " (quiet)");
    return commands;
}

}  // namespace

TEST_F(alarmStream, EachProtocolCutsItsCommandsWhateverTheReads)
{
    using Commands = std::vector<std::string>;
    const struct {
        int protocol;
        std::string stream;
        Commands commands;
    } cases[] = {
        {1, "1@door2@door3@door", {"1@door", "2@door", "3@door (quiet)"}},
        {1, "12@east gate\r\n  7 @side door@x\r\ndoor 12\r\n99@", {"12@east gate", "7 @side door@x", "99@ (quiet)"}},
        {1, std::string("5@a\0\0\0noise 6@b\n", 16), {"5@a", "6@b"}},
        {2, "alarm cmd12alarm cmd3456 trailing\r\ncmd x cmd7\ncmd8", {"alarm cmd12", "alarm cmd3456", " x cmd7", "cmd8 (quiet)"}},
        {2, "no command here\r\nCMD1234\n", {}},
        {3, "\x01\xff<CALL,4,1>\r\nxx<broken\n<call,0,0><<sset,1,2>>tail<open", {"<CALL,4,1>", "<call,0,0>", "<sset,1,2>"}},
        {3, "<CALL,4,1", {}},
        {0, std::string("one\r\ntwo\0three", 14), {"one", "two", "three (quiet)"}},
    };
    for (const auto& c : cases) {
        for (const size_t read : {size_t(0), size_t(1), size_t(3)}) {
            SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << ", reads of " << read << ": " << c.stream);
            EXPECT_EQ(SplitAlarmStream(c.protocol, c.stream, read), c.commands);
        }
    }

    // A command under way that reaches the limit is refused, what came whole before it is not.
    for (const int protocol : {1, 2, 3, 0}) {
        SCOPED_TRACE(protocol);
        const std::string start = protocol == 1 ? "5@" : protocol == 3 ? "<" : "x";
        const std::string ok = protocol == 1 ? "5@a\n" : protocol == 2 ? "cmd1\n" : protocol == 3 ? "<CALL,1,1>" : "x\n";
        const std::string longOne = start + std::string(alarmcmd::kReceiveBytes - start.size(), 'A');
        const Commands got = SplitAlarmStream(protocol, ok + longOne + ">\n", 4000);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got.back(), "TOO LONG");
        // One byte shorter, with its end, is a command.
        if (protocol != 2) {
            const std::string fits = longOne.substr(0, alarmcmd::kReceiveBytes - 2) + (protocol == 3 ? ">" : "\n");
            EXPECT_EQ(SplitAlarmStream(protocol, fits, 4000).size(), 1u);
        }
    }
}

// Long commands under way, however they come, cost the splitter a few looks at each byte: a
// line, a door name, a channel number still waiting for its "@", numbers inside a door's name,
// blanks after "cmd", a "cmd" never whole, an open bracket; each of 1 MB, sent a byte at a time
// and in 1,460-byte pieces, refused once the limit is reached as when sent whole.
TEST(alarmSplitLinear, EachByteIsLookedAtAFewTimesWhateverTheReads)
{
    constexpr size_t kMegabyte = 1 << 20;
    const auto repeat = [](const std::string& piece) {
        std::string s;
        while (s.size() < kMegabyte)
            s += piece;
        return s;
    };
    const struct {
        int protocol;
        std::string stream;
    } cases[] = {
        {0, repeat("x")},           {1, "12@" + repeat("x")}, {1, repeat("7")},       {1, "5@" + repeat("1 -")},
        {1, "5@a 1" + repeat(" ")}, {2, repeat("c")},         {2, "cmd" + repeat(" ")}, {2, "alarm cmd" + repeat("9")},
        {3, "<" + repeat("x")},
    };
    for (const auto& c : cases) {
        for (const size_t read : {size_t(1), size_t(1460)}) {
            SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << ", reads of " << read << ": "
                                            << c.stream.substr(0, 12));
            CAlarmCommandSplitter splitter(c.protocol);
            std::string command;
            size_t pos = 0;
            CAlarmCommandSplitter::Result result = splitter.Next(&command);
            while (result == CAlarmCommandSplitter::Result::NeedMore && splitter.Room() > 0) {
                const size_t n = std::min(read, splitter.Room());
                splitter.Append(std::string_view(c.stream).substr(pos, n));
                pos += n;
                result = splitter.Next(&command);
            }
            EXPECT_EQ(result, CAlarmCommandSplitter::Result::TooLong);
            EXPECT_EQ(pos, alarmcmd::kReceiveBytes);
            EXPECT_LE(splitter.Examined(), 3 * pos);
        }
    }
}

// A stream far longer than the splitter holds at once, of commands a quarter of the limit long:
// each comes out whole and in order however the reads cut it, while what was handed out makes
// room for what follows.
TEST(alarmSplitLinear, ALongStreamOfCommandsComesOutWholeWhateverTheReads)
{
    constexpr int kCommands = 40;
    const std::string name(alarmcmd::kReceiveBytes / 4, 'n');
    for (const int protocol : {0, 1, 2, 3}) {
        std::string stream;
        std::vector<std::string> commands;
        for (int i = 1; i <= kCommands; ++i) {
            const std::string n = std::to_string(i);
            const std::string command = protocol == 1 ? n + "@" + name
                : protocol == 2                     ? "alarm " + name + " cmd" + n
                : protocol == 3                     ? "<" + name + n + ">"
                                                    : name + n;
            // Protocol 1 commands end at the next one's channel or a line end, by turns.
            const std::string after = protocol == 1 ? (i % 2 ? "" : "\n") : protocol == 2 ? "" : protocol == 3 ? " junk " : "\r\n";
            stream += command + after;
            commands.push_back(command);
        }
        if (protocol == 2)  // its last number may yet go on
            commands.back() += " (quiet)";
        for (const size_t read : {size_t(0), size_t(1), size_t(7), size_t(1460)}) {
            SCOPED_TRACE(testing::Message() << "protocol " << protocol << ", reads of " << read);
            EXPECT_EQ(SplitAlarmStream(protocol, stream, read), commands);
        }
    }
}

TEST_F(alarmStream, ASilentAlarmClientHoldsNoCommandAndEveryCommandIsHandledInOrder)
{
    StartWorld();
    ASSERT_TRUE(m_sim.Silence());
    StartServer(SimClientSettings(1));
    auto first = Connect();
    auto second = Connect();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 2; }));

    // Twenty commands 1 ms apart, without line ends, the way merged reads lost all but the first;
    // the other peer's command goes in after the tenth of them.
    qint64 otherPeerMs = -1;
    for (int i = 1; i <= 20; ++i) {
        first->write(QByteArray::number(i) + "@door");
        first->waitForBytesWritten(1000);
        if (i == 10) {
            QElapsedTimer otherPeer;
            otherPeer.start();
            second->write("99@gate\r\n");
            second->waitForBytesWritten(1000);
            EXPECT_EQ(ReadAll(*second, 6), "<OK>\r\n");
            otherPeerMs = otherPeer.elapsed();
        }
        QThread::msleep(1);
    }
    EXPECT_EQ(ReadAll(*first, 20 * 6), QByteArray("<OK>\r\n").repeated(20));
    // The commands did not wait for the notices: those go at the silent client's pace.
    EXPECT_LT(SimNotices().size(), 21);
    RecordProperty("otherPeerReplyMs", static_cast<int>(otherPeerMs));
    std::printf("the other peer's command was answered after %lld ms\n", static_cast<long long>(otherPeerMs));

    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected << QStringLiteral("alarm windows %1").arg(i);
    QStringList firstPeers = AlarmWindowCalls();
    ASSERT_TRUE(firstPeers.removeOne(QStringLiteral("alarm windows 99")));
    EXPECT_EQ(firstPeers, expected);

    // Every notice reaches the client, in the order the commands were handled.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return SimNotices().size() == 21; }, 20000));
    QStringList notices;
    for (const QString& call : AlarmWindowCalls())
        notices << QStringLiteral("<%1,1,1>").arg(call.section(QLatin1Char(' '), 2));
    EXPECT_EQ(SimNotices(), notices);
    EXPECT_EQ(AlarmLog().count('\n'), 21);
}

TEST_F(alarmStream, AnOversizedCommandInSeveralWritesIsRefusedWhole)
{
    StartWorld();
    StartServer(SimClientSettings(3));

    // 10,239 bytes in three writes: one command, relayed once and whole.
    auto fits = Connect();
    const QByteArray command = "<" + QByteArray(alarmcmd::kReceiveBytes - 3, 'A') + ">";
    for (const QByteArray& part : {command.left(4000), command.mid(4000, 4000), command.mid(8000)}) {
        fits->write(part);
        fits->waitForBytesWritten(1000);
        QThread::msleep(5);
    }
    EXPECT_EQ(ReadAll(*fits, CAlarmService::kAnswerBytes), command.left(CAlarmService::kAnswerBytes))
        << "the processor's echo, as far as the answer buffer goes";
    ASSERT_EQ(m_sim.RawData().size(), 1);
    EXPECT_EQ(m_sim.RawData().first(), QString::fromLatin1(command.toHex().toUpper()));

    // 10,240 bytes: nothing of it reaches the processor, the peer is closed without a reply.
    m_context->Forget();
    auto tooLong = Connect();
    const QByteArray oversized = "<" + QByteArray(alarmcmd::kReceiveBytes - 2, 'B') + ">";
    for (const QByteArray& part : {oversized.left(4000), oversized.mid(4000, 4000), oversized.mid(8000)}) {
        tooLong->write(part);
        tooLong->waitForBytesWritten(1000);
        QThread::msleep(5);
    }
    EXPECT_TRUE(tooLong->state() == QAbstractSocket::UnconnectedState || tooLong->waitForDisconnected(5000));
    EXPECT_TRUE(tooLong->readAll().isEmpty());
    EXPECT_EQ(m_sim.RawData().size(), 1);
    EXPECT_TRUE(m_context->Calls().isEmpty());
    EXPECT_TRUE(DailyLog().contains(QStringLiteral("10240"))) << "the refusal is logged";

    // The others are still served: junk between commands is skipped.
    const QByteArray junk("\x01\xff garbage <broken\r\n<CALL,4,1>");
    EXPECT_EQ(Exchange(*fits, junk, 6), "<OK>\r\n");
    EXPECT_EQ(SimWindows(1), QList<int>{40});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return DailyLog().contains(QStringLiteral("个不成命令的字节")); }));
}

TEST_F(alarmStream, ACommandWithoutALineEndIsTakenWhenThePeerFallsQuietOrLeaves)
{
    StartServer(Settings(1));
    auto waiting = Connect();
    EXPECT_EQ(Exchange(*waiting, "12@door", 6), "<OK>\r\n");

    // A command sent in two writes and the connection closed at once: handled once, whole.
    auto leaving = Connect();
    leaving->write("3");
    leaving->waitForBytesWritten(1000);
    leaving->write("4@gate");
    leaving->waitForBytesWritten(1000);
    leaving->disconnectFromHost();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return AlarmWindowCalls().contains(QStringLiteral("alarm windows 34")); }));
    EXPECT_EQ(AlarmWindowCalls(), (QStringList{QStringLiteral("alarm windows 12"), QStringLiteral("alarm windows 34")}));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 1; }));
}
