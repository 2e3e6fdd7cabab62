// Logging in and out: accounts, rights, handles and what crosses the wire.
#include "ClientSdkFixture.h"
#include "FakeServer.h"

#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/clientsdk/Scram.h"
#include "support/TestSupport.h"

#include <QJsonDocument>

using namespace ClientSDK;
namespace wire = clientsdk::wire;
namespace scram = clientsdk::scram;

namespace {

// An answer to the message carrying seq, with the fields given.
std::string AnswerTo(const std::string& message, int result, QJsonObject fields = {})
{
    QJsonObject request;
    int seq = 0;
    wire::ParseObject(message, &request);
    wire::ReadInt(request, "seq", &seq);
    // Inserted after the caller's fields, so these two replace any field of the same name.
    fields.insert(QStringLiteral("seq"), seq);
    fields.insert(QStringLiteral("result"), result);
    return wire::FrameJson(fields);
}

// Takes the SCRAM text out of a message; one that lacks the field gives an empty array.
QByteArray ScramOf(const std::string& message)
{
    QJsonObject o;
    wire::ParseObject(message, &o);
    return o.value(QStringLiteral("scram")).toString().toUtf8();
}

}  // namespace

class login : public ClientSdkTest {};

// Tries the accounts one after another on the same simulator and then looks at its sessions: just
// the two logins that got a handle may show there, so a refused one leaves nothing behind.
TEST_F(login, AccountsAndTheirResults)
{
    struct Case {
        const char* user;
        const char* password;
        int result;  // 0: a handle
    } const cases[] = {
        {"op", "secret", 0},
        {"值班员", "口令=,甲", 0},            // texts in the ANSI code page, commas and equal signs
        {"op", "Secret", CLIENT_FAILED},      // wrong password
        {"op", "", CLIENT_FAILED},
        {"nobody", "secret", CLIENT_FAILED},  // unknown account answers like a wrong password
        {"", "", CLIENT_FAILED},
        {"guest", "guest", CLIENT_NO_RIGHT},  // may not log in
        {"guest", "wrong", CLIENT_FAILED},    // the right is not told before the password holds
    };
    for (const Case& c : cases) {
        const int result = Login(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        // A handle has no fixed value, so it is checked as a range. CLIENT_NO_RIGHT is the
        // positive 403 and would pass as a handle, hence the second check.
        if (c.result == 0) {
            EXPECT_GE(result, 0) << c.user;
            EXPECT_NE(result, CLIENT_NO_RIGHT) << c.user;
        } else {
            EXPECT_EQ(result, c.result) << c.user << " / " << c.password;
        }
    }
    const QJsonArray sessions = m_sim.Platform().value(QStringLiteral("sessions")).toArray();
    EXPECT_EQ(sessions.size(), 2);
    EXPECT_TRUE(sessions.contains(QStringLiteral("op")));
    EXPECT_TRUE(sessions.contains(QStringLiteral("值班员")));
}

// Uses two logins of the same account, so that a logout which went by account instead of by handle
// would show.
TEST_F(login, HandlesAreDistinctAndLogoutForgetsOnlyItsOwn)
{
    const int first = Login();
    const int second = Login();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(client_logout(first), CLIENT_SUCCESS);
    std::list<_card_info_> cards;
    EXPECT_EQ(client_get_cardlist(first, "P-001", cards), CLIENT_NOT_LOGGED_IN);
    EXPECT_EQ(client_logout(first), CLIENT_NOT_LOGGED_IN);
    EXPECT_EQ(client_get_cardlist(second, "P-001", cards), CLIENT_SUCCESS);
    // The server still lists op once: ending the first login left the second one open there too.
    EXPECT_EQ(m_sim.Platform().value(QStringLiteral("sessions")).toArray().size(), 1);
    EXPECT_EQ(client_get_cardlist(-1, "P-001", cards), CLIENT_NOT_LOGGED_IN);
    // This is what client_login returns to an account that may not log in. As it is positive, a
    // caller that looks only for values below 0 could pass it on as a handle, and it must be
    // refused just like -1.
    EXPECT_EQ(client_get_cardlist(CLIENT_NO_RIGHT, "P-001", cards), CLIENT_NOT_LOGGED_IN);
}

// Takes the SDK down while a login is open: the old handle is void, and no new login works until
// client_init has run again. The simulator keeps running, so the refusals come from the SDK's own
// state and not from a lost server.
TEST_F(login, NothingWorksBeforeInitialiseOrAfterUninitialise)
{
    const int handle = Handle();
    client_uninit();
    std::list<_card_info_> cards;
    EXPECT_EQ(client_get_cardlist(handle, "P-001", cards), CLIENT_NOT_LOGGED_IN);
    EXPECT_EQ(Login(), CLIENT_NOT_LOGGED_IN);
    client_init();
    EXPECT_GE(Login(), 0);
}

TEST_F(login, UnreachableServersAndBadArguments)
{
    m_sim.Kill();
    EXPECT_EQ(client_login("127.0.0.1", m_sim.Port(), "op", "secret"), CLIENT_NETWORK_ERROR);
    // Names are not looked up: a lookup could hang far beyond the time-out.
    EXPECT_EQ(client_login("localhost", m_sim.Port(), "op", "secret"), CLIENT_NETWORK_ERROR);
    // Ports outside 1..65535 and null texts are bad arguments, which a caller can tell apart from
    // a server that does not answer.
    EXPECT_EQ(client_login("127.0.0.1", 0, "op", "secret"), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(client_login("127.0.0.1", 70000, "op", "secret"), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(client_login(nullptr, 20, "op", "secret"), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(client_login("127.0.0.1", 20, "op", nullptr), CLIENT_BAD_ARGUMENT);
}

TEST_F(login, PasswordNeverCrossesTheWireNorShowsInTheSimulator)
{
    // The fake holds keys made from the real password, so the exchange can run to its end. Both
    // keys and server are declared before the fake and so outlive the thread that runs the script.
    const scram::Credentials keys = scram::MakeCredentials("secret", "0123456789abcdef", 4096);
    scram::CScramServer server;
    // Message 0 carries the client's first SCRAM text and message 1 its proof. Any other message,
    // or one that does not pass its check, is answered with CLIENT_FAILED, so a login that
    // succeeds went through both steps.
    FakeServer fake([&](int n, const std::string& message) {
        QByteArray user, answer;
        if (n == 0 && server.ReadFirst(ScramOf(message), &user))
            return AnswerTo(message, 0, {{QStringLiteral("scram"), QString::fromUtf8(server.First(keys))}});
        if (n == 1 && server.CheckFinal(ScramOf(message), &answer))
            return AnswerTo(message, 0, {{QStringLiteral("scram"), QString::fromUtf8(answer)}});
        return AnswerTo(message, CLIENT_FAILED);
    });
    EXPECT_GE(client_login("127.0.0.1", fake.Port(), "op", "secret"), 0);
    const std::string sent = fake.Received();
    // Shows that the proof was sent; without it the two searches below would also pass on an empty
    // record.
    EXPECT_NE(sent.find("client_login_proof"), std::string::npos);
    EXPECT_EQ(sent.find("secret"), std::string::npos);
    // The password has 6 bytes, so its Base64 form has no padding and would also be found at the
    // head of a longer encoded text.
    EXPECT_EQ(sent.find(QByteArray("secret").toBase64().toStdString()), std::string::npos);

    ASSERT_GE(Login(), 0);
    const QByteArray state = QJsonDocument(m_sim.State()).toJson();
    EXPECT_FALSE(state.contains("secret"));
    // The account name has to be there, which shows that the state does cover the login and that
    // the missing password means something.
    EXPECT_TRUE(state.contains("\"op\""));
}

TEST_F(login, ServerThatCannotSignTheExchangeIsNotTrusted)
{
    scram::CScramServer server;
    FakeServer impostor([&](int n, const std::string& message) {
        QByteArray user;
        // Accepts any proof: it cannot check it, as it does not hold the account's keys.
        if (n == 0 && server.ReadFirst(ScramOf(message), &user))
            return AnswerTo(message, 0,
                            {{QStringLiteral("scram"),
                              QString::fromUtf8(server.First(scram::MakeCredentials("guess", "salt", 4096)))}});
        // Well-formed, with result 0 and 32 bytes in the signature's place, so only checking the
        // signature itself can make the login fail.
        return AnswerTo(message, 0, {{QStringLiteral("scram"), QStringLiteral("v=") + QString(QByteArray(32, 'v').toBase64())}});
    });
    EXPECT_EQ(client_login("127.0.0.1", impostor.Port(), "op", "secret"), CLIENT_FAILED);
}

TEST_F(login, ServerAskingForTooFewIterationsIsRefused)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("weak.json"),
                             R"({"platform": {"iterations": 64, "accounts": [{"user": "op", "password": "secret"}]}})"));
    ASSERT_TRUE(m_sim.Load(folder.File(QStringLiteral("weak.json"))));
    EXPECT_EQ(Login(), CLIENT_BAD_MESSAGE);
    // No proof was sent: the client gave up on the first answer, where it learned the count of 64.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login_proof")), 0);
}
