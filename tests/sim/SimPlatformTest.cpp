// The platform role on the wire and its scenario section.
#include "devices/clientsdk/ClientSdkWire.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTcpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::SimScenario;
namespace sdkwire = clientsdk::wire;

// A namespace of the file's own keeps its names out of the files compiled with it in one unit.
namespace simplatformtest {

// Sends one message and reads the answer: {"seq", "result", ...}, or an empty object.
QJsonObject Exchange(QTcpSocket& socket, const std::string& bytes)
{
    // The size is passed along because a frame may hold zero bytes, at which a plain C string
    // would end.
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.waitForBytesWritten(1000);
    std::string got;
    for (int i = 0; i < 50; ++i) {
        std::string payload;
        size_t consumed = 0;
        // The bytes received so far are tried again in each round until they hold a whole frame.
        // Whatever follows the first frame is dropped with the local buffer, so this suits one
        // answer per request.
        if (sdkwire::CutFrame(got, &payload, &consumed) == sdkwire::Cut::Ok) {
            QJsonObject answer;
            // A payload that is no JSON object leaves the answer as it was made, and the caller's
            // check of the sequence then fails.
            sdkwire::ParseObject(payload, &answer);
            return answer;
        }
        // Bytes may already sit in the socket's buffer when the wait reports nothing new, so they
        // are asked for as well.
        if (socket.waitForReadyRead(100) || socket.bytesAvailable() > 0)
            got += socket.readAll().toStdString();
    }
    return {};
}

// Each test starts its own simulator, so a login state or a closed connection cannot carry over to
// the next test.
class platform : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("platform-basic.json")))); }
    SimProcess m_sim;
};

TEST_F(platform, RequestsItCannotUseAreAnsweredWithTheirSequence)
{
    // All cases share this one connection, so each answer also shows that the unusable request
    // before it did not end the connection.
    QTcpSocket socket;
    socket.connectToHost(m_sim.Host(), static_cast<quint16>(m_sim.Port()));
    ASSERT_TRUE(socket.waitForConnected(2000));
    struct Case {
        const char* what;
        std::string message;
        // The result tells the reasons apart: -2 for a known call made before the login, -4 for a
        // message that cannot be used at all. The sequence is echoed where one could be read, and
        // is 0 for the text that is no JSON.
        int seq, result;
    } const cases[] = {
        {"no JSON", sdkwire::Frame("not json"), 0, -4},
        {"unknown call", sdkwire::Frame(R"({"seq":5,"call":"client_nothing"})"), 5, -4},
        {"no call", sdkwire::Frame(R"({"seq":6})"), 6, -4},
        {"call before the login", sdkwire::Frame(R"({"seq":7,"call":"client_get_cardlist","device":"P-001"})"), 7, -2},
        {"proof without a login", sdkwire::Frame(R"({"seq":8,"call":"client_login_proof","scram":"c=biws,r=x,p=eA=="})"), 8, -4},
        {"login that is no exchange", sdkwire::Frame(R"({"seq":9,"call":"client_login","scram":"hello"})"), 9, -4},
    };
    for (const Case& c : cases) {
        const QJsonObject answer = Exchange(socket, c.message);
        // The default of -1 keeps a missing answer apart from the first case, whose expected
        // sequence is 0.
        EXPECT_EQ(answer.value(QStringLiteral("seq")).toInt(-1), c.seq) << c.what;
        EXPECT_EQ(answer.value(QStringLiteral("result")).toInt(), c.result) << c.what;
    }
    // Well-framed messages with useless content leave the connection open; the bytes sent next are
    // no frame at all and end it.
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    // Bytes out of step close the connection.
    socket.write("GET / HTTP/1.1\r\n\r\n");
    // The state is looked at first because waitForDisconnected returns false on a socket that is
    // already unconnected, which would fail the test although the connection did close.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(2000));
}

TEST_F(platform, BadSectionsAreRefusedNamingThePlaceAndChangeNothing)
{
    testsupport::TempFolder folder;
    // Each section is meant to have one fault, so that the expected text can come from that check
    // alone; "acounts" has to stay misspelt for this reason. For repeated entries the place named
    // is the second one, as in accounts[1] or devices[1].
    struct Case {
        const char* content;
        const char* expected;
    } const cases[] = {
        {R"({"platform": {"acounts": []}})", "platform.acounts: unknown key"},
        {R"({"platform": {"iterations": 0}})", "platform.iterations: expected at least 1"},
        {R"({"platform": {"accounts": [{"user": "a"}]}})", "platform.accounts[0].password: missing"},
        {R"({"platform": {"accounts": [{"user": "a", "password": "p", "rights": ["client_fly"]}]}})",
         "platform.accounts[0].rights: expected call names"},
        {R"({"platform": {"accounts": [{"user": "a", "password": "p"}, {"user": "a", "password": "q"}]}})",
         "platform.accounts[1].user: \"a\" is listed twice"},
        {R"({"platform": {"devices": [{"name": "x"}]}})", "platform.devices[0].id: missing"},
        {R"({"platform": {"devices": [{"id": "A"}, {"id": "A"}]}})", "platform.devices[1].id: \"A\" is listed twice"},
        {R"({"platform": {"devices": [{"id": "A", "cards": [{"id": 1}, {"id": 1}]}]}})", "cards[1].id: \"1\" is listed twice"},
        {R"({"platform": {"devices": [{"id": "A", "cards": [{"id": 1, "urls": [1]}]}]}})", "cards[0].urls: expected a list of texts"},
        {R"({"platform": {"devices": [{"id": "A", "walls": [{"wall": 4}]}]}})", "walls[0].wall: expected 0..3"},
        {R"({"platform": {"devices": [{"id": "A", "walls": [{"wall": 0}, {"wall": 0}]}]}})", "wall 0 is listed twice"},
        {R"({"platform": {"devices": [{"id": "A", "walls": [{"wall": 0, "mode": [2, 2, 0, 0], "power": [1, 1]}]}]}})",
         "walls[0].power: expected 4 values"},
        {R"({"platform": {"devices": [{"id": "A", "walls": [{"wall": 0, "windows": [{"id": 1}]}]}]}})",
         "walls[0].windows[0].rect: missing"},
        {R"({"platform": {"devices": [{"id": "A", "polling": ["x"]}]}})", "devices[0].polling: expected a list of integers"},
        {R"({"platform": {"tree": {"cameras": [{"name": "no id"}]}}})", "platform.tree.cameras[0].id: missing"},
        {R"({"platform": {"answers": {"client_query_devlist": 1}}})", "client_query_devlist: expected 403 or a negative code"},
        {R"({"platform": {"answers": {"client_login": 403}}})", "\"client_login\" is no call after the login"},
    };
    // Here the platform role's own state is compared and not that of the whole simulator, so a
    // change in another role would not be noticed.
    const QJsonObject before = m_sim.Platform();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("case%1.json").arg(n++);
        ASSERT_TRUE(folder.Write(name, QByteArray(c.content)));
        const QJsonObject reply = m_sim.Control(QStringLiteral("load ") + folder.File(name));
        EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool()) << c.expected;
        // A fragment is enough: "cards[1].id" matches without the device in front of it. The
        // reply's own text is printed on failure, which shows what was refused instead.
        EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String(c.expected)))
            << c.expected << " / " << reply.value(QStringLiteral("error")).toString().toStdString();
    }
    EXPECT_EQ(m_sim.Platform(), before);
}

TEST_F(platform, StateShowsAccountsWithoutTheirPasswords)
{
    const QJsonObject state = m_sim.Platform();
    const QByteArray text = QJsonDocument(state).toJson();
    // The words are searched for in the whole state, so a device or camera name in the scenario
    // that contained "look" or "secret" would fail this too.
    for (const char* password : {"secret", "look", "口令"})
        EXPECT_FALSE(text.contains(password)) << password;
    const QJsonArray accounts = state.value(QStringLiteral("accounts")).toArray();
    // The accounts are read by position below, so the scenario has to keep "op" first, and a
    // changed number of accounts stops the test here.
    ASSERT_EQ(accounts.size(), 4);
    EXPECT_EQ(accounts.at(0).toObject().value(QStringLiteral("user")).toString(), QStringLiteral("op"));
    EXPECT_EQ(accounts.at(0).toObject().value(QStringLiteral("rights")).toArray(), QJsonArray{QStringLiteral("*")});
    const QJsonObject windows = m_sim.Control(QStringLiteral("platform windows P-404 0"));
    EXPECT_FALSE(windows.value(QStringLiteral("ok")).toBool());
    // Walls are numbered 0 to 3, so 4 is the first number out of range; the request above fails on
    // its device and not on its wall, which is 0.
    EXPECT_FALSE(m_sim.Control(QStringLiteral("platform windows P-001 4")).value(QStringLiteral("ok")).toBool());
}

}  // namespace simplatformtest
