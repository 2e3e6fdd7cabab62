// One command of the alarm and remote-control service at a time, without sockets for it: what
// each link protocol reads from a text, the UDP notice that announces it, the command log, and
// the action and reply the service picks.
#include "AlarmServiceFixture.h"

#include "scenes/AlarmCommand.h"

#include <QRegularExpression>

#include <climits>
#include <string>

namespace {

// Feeds single command texts to a CAlarmService built anew for each call on the fixture's shared
// context, and compares the outcome with tables of cases. Parse returns what ParseAlarmCommand
// writes into its output arguments, while Handle returns the reply bytes of HandleBlock. Side
// effects are checked apart from these: the context records calls and repaints, notices arrive at
// the fixture's socket, and commands leave lines in the log. Since that context, socket and log
// outlive each service, a test has to consume or clear them before its next case.
class alarmCommands : public AlarmServiceFixture {
protected:
    struct Parsed {
        // Starts at -1 so that an expected 0 proves the parser wrote the value and did not merely
        // leave it alone.
        int result = -1, scene = -1, channel = -1, group = -1, kind = -1;
    };
    Parsed Parse(int protocol, const QByteArray& text)
    {
        CAlarmService service(Settings(protocol), *m_context);
        Parsed p;
        // The length is passed along, so the text needs no terminating zero and one inside it does
        // not shorten it here.
        p.result = service.ParseAlarmCommand(std::string_view(text.constData(), text.size()), &p.scene, &p.channel,
                                             &p.group, &p.kind);
        return p;
    }
    QByteArray Handle(int protocol, const QByteArray& block)
    {
        CAlarmService service(Settings(protocol), *m_context);
        return service.HandleBlock(block);
    }
};

}  // namespace

TEST_F(alarmCommands, EachProtocolReadsItsChannelAndAnnouncesIt)
{
    // Protocol 1 needs the '@' and caps a number too large at INT_MAX. Protocol 2 looks for a
    // lower-case "cmd" and keeps the remainder by 100: 1234 gives 34, and -2147483649 is first
    // held at -2147483648, which gives -48.
    const struct {
        int protocol;
        const char* text;
        int channel;
    } cases[] = {
        {1, "12@door", 12},
        {1, "  7 @side door@x", 7},
        {1, "door 12", 0},
        {1, "99999999999@x", INT_MAX},
        {2, "alarm cmd1234", 34},
        {2, "cmd 7 trailing", 7},
        {2, "CMD1234", 0},
        {2, "cmd-2147483649", -48},
        {3, "anything", 0},
        {4, "12@door", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.protocol, c.text);
        EXPECT_EQ(p.result, 0);
        EXPECT_EQ(p.channel, c.channel);
        EXPECT_EQ(p.kind, 0);
        quint16 from = 0;
        const QByteArray expected = Notice(QStringLiteral("<%1,1,1>").arg(c.channel).toLatin1().constData());
        // Takes this case's notice off the socket, so the next case cannot mistake it for its own.
        EXPECT_EQ(NextNotice(&from), expected);
        EXPECT_EQ(from, m_nNoticePort) << "the notice comes from AlarmLocalPort";
    }
}

TEST_F(alarmCommands, SceneCallsAreReadStrictlyAndAnsweredFromTheStore)
{
    // The text counts scenes from 0 and the result from 1, so 4 becomes 5 and -1 becomes 0. Only
    // "\r\n" may follow the '>': with a blank or a lone "\n" scene and group are still filled in,
    // but the result is 0, so callers must look at the result first.
    const struct {
        const char* text;
        int result, scene, group;
    } cases[] = {
        {"<call,4,1>", 1, 5, 1},
        {"<CALL,4,1>\r\n", 1, 5, 1},
        {"<Call,5,1>", 0, 6, 1},   // the store has no scene 6
        {"<CALL,4,0>", 0, 5, 0},   // nor scene 5 on group 0
        {"<CALL,-1,9>", 0, 0, 9},
        {"<CALL,2147483648,0>", 0, 0, 0},
        {"<CALL,4,1> ", 0, 5, 1},
        {"<CALL,4,1>\n", 0, 5, 1},
        {"<CALL, 4,1>", 0, 0, 0},
        {"<CALL,4,1", 0, 5, 1},
        {"<CALL,320,1>", 0, 321, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(3, c.text);
        EXPECT_EQ(p.result, c.result);
        // Kind stays 8 for a failed call too, which tells it from free text such as "anything"
        // with kind 0.
        EXPECT_EQ(p.kind, 8);
        EXPECT_EQ(p.scene, c.scene);
        EXPECT_EQ(p.group, c.group);
        EXPECT_EQ(p.channel, 0);
    }
    EXPECT_FALSE(m_notices.hasPendingDatagrams()) << "a scene call on group scenes is not announced";

    // A processor without group scenes: the call is announced with channel 0 and never succeeds.
    m_context->groupScenes = false;
    const Parsed p = Parse(3, "<call,4,1>");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.scene, 5);
    EXPECT_EQ(NextNotice(), Notice("<0,1,1>"));
}

TEST_F(alarmCommands, TheProtocolPicksTheActionAndTheReply)
{
    // The explicit sizes keep the zero bytes in the blocks. Text after a zero is ignored, so the
    // 15-byte block still calls scene 5, whereas a leading zero leaves no command and all 11 bytes
    // are relayed.
    const struct {
        int protocol;
        QByteArray block;
        QByteArray reply;
        QStringList calls;
    } cases[] = {
        {3, "<call,4,1>", "<OK>\r\n", {"kill polling", "call scene 5 on group 1", "select 5"}},
        {3, QByteArray("<call,4,1>\0junk", 15), "<OK>\r\n", {"kill polling", "call scene 5 on group 1", "select 5"}},
        {3, "<call,5,1>", CAlarmService::WarningReply(6), {}},
        {3, "<CALL,-1,9>", CAlarmService::WarningReply(0), {}},
        {3, "<CALL,2147483648,0>", CAlarmService::WarningReply(0), {}},
        {1, "3@east gate", "<OK>\r\n", {"kill polling", "alarm windows 3"}},
        {2, "cmd 104", "<OK>\r\n", {"kill polling", "alarm windows 4"}},
        // No controller linked: the relay fails, and the peer is told so.
        {3, "abc", "<Err ,controller is down status >\r\n", {"relay 3 bytes"}},
        {3, QByteArray("\0<call,4,1>", 11), "<Err ,controller is down status >\r\n", {"relay 11 bytes"}},
        {5, "12@door", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block.toStdString());
        m_context->Forget();
        // Read after Forget and compared as a difference, because the counter runs on across the
        // cases.
        const int repaints = m_context->repaints;
        EXPECT_EQ(Handle(c.protocol, c.block), c.reply);
        EXPECT_EQ(m_context->Calls(), c.calls);
        EXPECT_EQ(m_context->repaints.load(), repaints + 1) << "every command repaints";
        EXPECT_FALSE(c.reply.contains('\0'));
    }
    // The table builds its warnings with WarningReply itself, so the exact wording is pinned here
    // once.
    EXPECT_EQ(CAlarmService::WarningReply(5),
              "<Warning ,Client Software doesnt has Layouts id=[5] file ,hardware may has it, try other id>\r\n");
}

TEST_F(alarmCommands, TheLogKeepsOneEscapedCappedLinePerCommand)
{
    // Imitates a second log entry: unescaped, its line break would start a line with a believable
    // time stamp.
    const QByteArray forged = "7@door\r\n2026-01-01  00:00:00  :  forged\x1b[2J\\";
    const QByteArray longText = QByteArray(600, 'x');
    for (const QByteArray& text : {QByteArray("12@door"), forged, longText})
        Parse(1, text);

    const QList<QByteArray> lines = AlarmLog().split('\n');
    ASSERT_EQ(lines.size(), 4) << "a line break before each command, none inside";
    EXPECT_TRUE(lines[0].isEmpty());
    static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d  :  )"));
    for (int i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[i])).hasMatch()) << lines[i].toStdString();
        for (const char c : lines[i])
            EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    }
    EXPECT_TRUE(lines[1].endsWith(":  12@door"));
    // The backslash is doubled as well, so a typed "\r" stays distinct from an escaped control
    // byte.
    EXPECT_TRUE(lines[2].endsWith(R"(:  7@door\r\n2026-01-01  00:00:00  :  forged\x1B[2J\\)")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QByteArray(512, 'x') + " [...]"));

    // The escaper on its own: controls, a cut between the two bytes of a GBK character.
    EXPECT_EQ(alarmcmd::EscapeLogText(std::string("a\0b\x7f\t", 5)), "a\\x00b\\x7F\\t");
    // A limit of 3 would split the two-byte character, so its first byte goes too; with 4
    // everything fits and no mark is added.
    EXPECT_EQ(alarmcmd::EscapeLogText("ab\xd6\xd0", 3), "ab [...]");
    EXPECT_EQ(alarmcmd::EscapeLogText("ab\xd6\xd0", 4), "ab\xd6\xd0");
}
