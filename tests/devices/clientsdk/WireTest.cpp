// Framing, the documented example and the login exchange, without a server.
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/clientsdk/Scram.h"

#include <gtest/gtest.h>

namespace wire = clientsdk::wire;
namespace scram = clientsdk::scram;

namespace {

// Runs the message layer and the SCRAM login in memory, feeding literal bytes in and comparing
// what comes out. A frame is a decimal length, a colon, the payload and a comma; CutFrame takes
// one off the front of a buffer, and ParseObject and the Read helpers then pick values out of the
// JSON inside. The login tests pass messages by hand between a client and a server object, in the
// order First, ReadFirst, server First, Final, CheckFinal, VerifyServer, because each step builds
// on what the earlier ones stored.
struct CutCase {
    const char* bytes;
    wire::Cut cut;
    const char* payload;  // for Ok
    // Counts the whole frame, not just the payload: for "5:hello," that is 1 digit, the colon, 5
    // bytes and the comma, 8 in all. A caller drops this many bytes to reach the next frame.
    size_t consumed;      // for Ok
};

}  // namespace

TEST(wire, FramesAreCutOnlyWhenWholeAndGarbageIsToldAtOnce)
{
    // Incomplete means more bytes could still make a frame; Garbage means none could. So
    // "123456789" is refused before its colon arrives, while "5" has to wait. In the row with two
    // frames the second stays in the buffer.
    const CutCase cases[] = {
        {"", wire::Cut::Incomplete, nullptr, 0},
        {"5", wire::Cut::Incomplete, nullptr, 0},
        {"5:hel", wire::Cut::Incomplete, nullptr, 0},
        {"5:hello", wire::Cut::Incomplete, nullptr, 0},
        {"5:hello,", wire::Cut::Ok, "hello", 8},
        {"5:hello,3:abc,", wire::Cut::Ok, "hello", 8},
        {"0:,", wire::Cut::Ok, "", 3},
        {"5:hello;", wire::Cut::Garbage, nullptr, 0},   // wrong terminator
        {"05:hello,", wire::Cut::Garbage, nullptr, 0},  // leading zero
        {":hello,", wire::Cut::Garbage, nullptr, 0},    // no length
        {"x5:hello,", wire::Cut::Garbage, nullptr, 0},
        {"HTTP/1.1 200 OK\r\n", wire::Cut::Garbage, nullptr, 0},
        {"123456789", wire::Cut::Garbage, nullptr, 0},   // more digits than any message needs
        {"16777217:", wire::Cut::Garbage, nullptr, 0},   // longer than the largest message
    };
    for (const CutCase& c : cases) {
        // The filler shows that "0:," really writes an empty payload instead of leaving the string
        // as it was.
        std::string payload = "untouched";
        size_t consumed = 0;
        EXPECT_EQ(wire::CutFrame(c.bytes, &payload, &consumed), c.cut) << c.bytes;
        if (c.cut == wire::Cut::Ok) {
            EXPECT_EQ(payload, c.payload) << c.bytes;
            EXPECT_EQ(consumed, c.consumed) << c.bytes;
        }
    }
}

TEST(wire, EveryPrefixOfAMessageIsIncomplete)
{
    // The JSON is 20 bytes, so the frame is "20:", the text and a comma, 24 bytes. The loop tries
    // lengths 0 to 23, the last one lacking just the comma.
    const std::string frame = wire::Frame("{\"seq\":1,\"result\":0}");
    for (size_t n = 0; n < frame.size(); ++n) {
        std::string payload;
        size_t consumed = 0;
        EXPECT_EQ(wire::CutFrame(std::string_view(frame).substr(0, n), &payload, &consumed), wire::Cut::Incomplete) << n;
    }
}

TEST(wire, WorkedExampleOfTheDocumentation)
{
    // QJsonObject keeps its keys sorted, so the text starts with "call" although that is inserted
    // last. The 62 in the expected frame counts the JSON from brace to brace.
    QJsonObject request{{QStringLiteral("device"), QStringLiteral("P-001")}, {QStringLiteral("wall"), 1}};
    request.insert(QStringLiteral("seq"), 7);
    request.insert(QStringLiteral("call"), QStringLiteral("client_get_screen"));
    EXPECT_EQ(wire::FrameJson(request), R"(62:{"call":"client_get_screen","device":"P-001","seq":7,"wall":1},)");

    const std::string reply = R"(40:{"mode":[2,2,-16,12],"result":0,"seq":7},)";
    std::string payload;
    size_t consumed = 0;
    ASSERT_EQ(wire::CutFrame(reply, &payload, &consumed), wire::Cut::Ok);
    // 3 bytes of "40:", 40 of JSON and the comma make 44, the whole reply.
    EXPECT_EQ(consumed, reply.size());
    QJsonObject answer;
    ASSERT_TRUE(wire::ParseObject(payload, &answer));
    // The result starts at -1 because the expected answer is 0: a read that wrote nothing would
    // otherwise pass.
    int mode[4] = {}, seq = 0, result = -1;
    ASSERT_TRUE(wire::ReadInts(answer, "mode", mode, 4));
    EXPECT_TRUE(wire::ReadInt(answer, "seq", &seq) && wire::ReadInt(answer, "result", &result));
    EXPECT_EQ(seq, 7);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::vector<int>(mode, mode + 4), (std::vector<int>{2, 2, -16, 12}));

    EXPECT_EQ(wire::FrameJson({{QStringLiteral("seq"), 7}, {QStringLiteral("result"), 403}}), R"(22:{"result":403,"seq":7},)");
}

TEST(wire, StrictReadersRefuseWhatIsNotExactlyAsked)
{
    // Each value is wrong in its own way: a fraction, 2^32, which cut to 32 bits would turn into
    // 0, a number where text is asked, three items for four, and a string among numbers.
    const QJsonObject o{{QStringLiteral("n"), 1.5},
                        {QStringLiteral("big"), 4294967296.0},
                        {QStringLiteral("text"), 7},
                        {QStringLiteral("three"), QJsonArray{1, 2, 3}},
                        {QStringLiteral("mixed"), QJsonArray{1, QStringLiteral("2"), 3, 4}}};
    int n = 99, four[4] = {9, 9, 9, 9};
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(wire::ReadInt(o, "n", &n));
    EXPECT_FALSE(wire::ReadInt(o, "big", &n));
    EXPECT_FALSE(wire::ReadInt(o, "missing", &n));
    EXPECT_FALSE(wire::ReadText(o, "text", &text));
    EXPECT_FALSE(wire::ReadInts(o, "three", four, 4));
    EXPECT_FALSE(wire::ReadInts(o, "mixed", four, 4));
    EXPECT_EQ(n, 99);
    EXPECT_EQ(text, QStringLiteral("kept"));
    // The first item of "mixed" is a valid 1, so a reader that stored items while still checking
    // would leave 1 here instead of 9.
    EXPECT_EQ(four[0], 9);
}

// The example exchange of the SCRAM-SHA-256 standard (RFC 7677, section 3).
TEST(scram, StandardExampleGivesItsMessagesOnBothSides)
{
    // The nonce is handed in because the published messages can be reproduced only with the
    // published nonce.
    const QByteArray clientNonce = "rOprNGfwEbeRWgbNEkqO";
    const QByteArray serverFirst =
        "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W20BgU6FTQ8zgMtIAtm6mU==,i=4096";
    const QByteArray clientFinal = "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,"
                                   "p=dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=";
    const QByteArray serverFinal = "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=";

    scram::CScramClient client("user", "pencil", clientNonce);
    EXPECT_EQ(client.First(), "n,,n=user,r=" + clientNonce);
    QByteArray final;
    ASSERT_TRUE(client.Final(serverFirst, &final));
    EXPECT_EQ(final, clientFinal);
    // VerifyServer comes after Final, since the server's signature covers the messages that Final
    // has seen.
    EXPECT_TRUE(client.VerifyServer(serverFinal));

    scram::CScramServer server;
    QByteArray user;
    ASSERT_TRUE(server.ReadFirst(client.First(), &user));
    EXPECT_EQ(user, "user");
    // Salt and iteration count repeat the s= and i= of serverFirst; the credentials carry both,
    // which lets the server write them into its first message.
    const scram::Credentials credentials =
        scram::MakeCredentials("pencil", QByteArray::fromBase64("W20BgU6FTQ8zgMtIAtm6mU=="), 4096);
    // The argument is just the server's part of the nonce. The client's part comes from ReadFirst,
    // which therefore has to run before.
    EXPECT_EQ(server.First(credentials, "%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0"), serverFirst);
    QByteArray answer;
    ASSERT_TRUE(server.CheckFinal(clientFinal, &answer));
    EXPECT_EQ(answer, serverFinal);
}

TEST(scram, WrongPasswordOrWrongKeysFailOnTheirSide)
{
    const scram::Credentials keys = scram::MakeCredentials("secret", "0123456789abcdef", 4096);
    for (const char* password : {"secret", "Secret", ""}) {
        scram::CScramClient client("op", password);
        scram::CScramServer server;
        QByteArray user, final, answer;
        ASSERT_TRUE(server.ReadFirst(client.First(), &user));
        // Final succeeds with a wrong password too, as the client cannot tell at this point; the
        // difference shows in CheckFinal.
        ASSERT_TRUE(client.Final(server.First(keys), &final));
        EXPECT_EQ(server.CheckFinal(final, &answer), std::string(password) == "secret") << password;
    }
    // A server that holds other keys cannot sign the exchange.
    scram::CScramClient client("op", "secret");
    // Salt and count are the same as above and only the password behind the keys differs, so
    // nothing in the server's first message gives it away.
    scram::CScramServer impostor;
    QByteArray user, final, answer;
    ASSERT_TRUE(impostor.ReadFirst(client.First(), &user));
    ASSERT_TRUE(client.Final(impostor.First(scram::MakeCredentials("other", "0123456789abcdef", 4096)), &final));
    EXPECT_FALSE(impostor.CheckFinal(final, &answer));
    // 32 bytes is the length of a SHA-256 signature, so this value is well formed and has to fail
    // on its content.
    EXPECT_FALSE(client.VerifyServer("v=" + QByteArray(32, 'x').toBase64()));
    EXPECT_FALSE(client.VerifyServer("e=other-error"));
}

TEST(scram, ServerFirstMessagesTheClientRefuses)
{
    const QByteArray nonce = "abc";
    const QByteArray salt = QByteArray("0123456789abcdef").toBase64();
    // A message the client would take is "r=abc123,s=<salt>,i=4096". Apart from the last, the rows
    // each spoil one thing in it, such as 4095 for the count or s= placed before r=.
    const QByteArray refused[] = {
        "r=xyz123,s=" + salt + ",i=4096",              // not the client's nonce
        "r=abc,s=" + salt + ",i=4096",                 // nothing added by the server
        "r=abc123,s=" + salt + ",i=4095",              // too few iterations to resist guessing
        "r=abc123,s=" + salt + ",i=1",
        "r=abc123,s=" + salt + ",i=1000001",           // a login that would stall
        "r=abc123,s=" + salt + ",i=many",
        "r=abc123,s=,i=4096",                          // no salt
        "r=abc123,s=*not base64*,i=4096",
        "r=abc123,s=" + salt + ",i=4096,m=extension",  // a mandatory extension we do not know
        "s=" + salt + ",r=abc123,i=4096",
        "garbage",
    };
    for (const QByteArray& message : refused) {
        scram::CScramClient client("op", "secret", nonce);
        QByteArray final = "untouched";
        EXPECT_FALSE(client.Final(message, &final)) << message.constData();
        EXPECT_EQ(final, "untouched");
        // After a refused Final there is no exchange to verify, so the client must not accept a
        // signature either.
        EXPECT_FALSE(client.VerifyServer("v=" + QByteArray(32, 'x').toBase64()));
    }
}

TEST(scram, NamesWithCommasAndEqualSignsTravelEscaped)
{
    scram::CScramClient client("a,b=c", "pw", "n0nce");
    // Comma separates the fields and the equal sign starts an escape, so inside a name they travel
    // as =2C and =3D; "a,b=c" becomes "a=2Cb=3Dc".
    EXPECT_EQ(client.First(), "n,,n=a=2Cb=3Dc,r=n0nce");
    scram::CScramServer server;
    QByteArray user;
    ASSERT_TRUE(server.ReadFirst(client.First(), &user));
    EXPECT_EQ(user, "a,b=c");
    // In turn: an escape that is neither =2C nor =3D, a request for channel binding, a missing
    // nonce and an empty one.
    for (const QByteArray& bad : {QByteArray("n,,n=a=2Xb,r=x"), QByteArray("p=tls,,n=a,r=x"), QByteArray("n,,n=a"),
                                  QByteArray("n,,n=a,r=")}) {
        scram::CScramServer s;
        EXPECT_FALSE(s.ReadFirst(bad, &user)) << bad.constData();
    }
}
