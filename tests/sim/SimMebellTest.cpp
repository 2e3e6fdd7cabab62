// The MEbell web-services role: its answers on the wire, its scenario section, its state and
// its control commands.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// The answer's length: its header and Content-Length bytes of body; 0 while not whole.
qsizetype WholeLength(const QByteArray& got)
{
    // The offsets in "HTTP/1.1 200 OK", "Content-Length: 5", blank line, "hello": the field starts
    // at 17 and the header ends at 34, so the whole is 34 + 4 + 5 = 43 bytes. With 42 bytes
    // received the result is still 0.
    const qsizetype end = got.indexOf("\r\n\r\n");
    const qsizetype field = got.indexOf("Content-Length: ");
    // A field found after the header's end belongs to the body and does not count. An answer
    // without the field never becomes whole, so Ask then returns nothing.
    if (end < 0 || field < 0 || field > end)
        return 0;
    const qsizetype lineEnd = got.indexOf("\r\n", field);
    // 16 is the length of "Content-Length: ", so the cut leaves just the digits up to the line's
    // end.
    const qsizetype whole = end + 4 + got.mid(field + 16, lineEnd - field - 16).toInt();
    return got.size() >= whole ? whole : 0;
}

// One request on a connection of its own and the whole answer (empty when none came).
QByteArray Ask(int port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(1000);
    QByteArray got;
    // No event loop runs here, so the socket is driven by the blocking waits. Fifty rounds of up
    // to 100 ms bound the wait at about five seconds.
    for (int i = 0; i < 50 && !WholeLength(got); ++i) {
        socket.waitForReadyRead(100);
        got += socket.readAll();
    }
    // Bytes after the announced body are cut off. An answer that stayed incomplete has length 0
    // and comes back empty, which matches none of the expected status lines.
    return got.left(WholeLength(got));
}

// The target goes into the request line as it stands, so callers have to percent-encode whatever
// is not plain ASCII.
QByteArray Get(const char* target)
{
    return QByteArray("GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

QByteArray StatusLine(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

// Text that does not parse gives an empty object and no error, so a broken body and a real {} look
// alike. The garbage and short answer checks rely on this, and check the status line first to know
// that an answer came.
QJsonObject Body(const QByteArray& answer)
{
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

}  // namespace

// The port is known only once the simulator runs, so SetUp reads it after the start and stops the
// test if it is not above 0. The tests pass m_port to Ask, which opens a new connection per
// request.
class mebell_services : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("mebell-basic.json"))));
        m_port = m_sim.TcpPort(QStringLiteral("mebell"));
        ASSERT_GT(m_port, 0) << "the role's port is printed";
    }
    SimProcess m_sim;
    int m_port = 0;
};

TEST_F(mebell_services, EachServiceAnswersItsListToTheNamesItAccepts)
{
    const QByteArray cameras = Ask(m_port, Get("/VSMS/Camera?userId=6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(StatusLine(cameras), "HTTP/1.1 200 OK");
    const QJsonArray list = Body(cameras).value(QStringLiteral("cameras")).toArray();
    ASSERT_EQ(list.size(), 3);
    // The whole object is compared, so an additional key in the answer would fail as well; the
    // order of the keys does not matter.
    EXPECT_EQ(list[1].toObject(), (QJsonObject{{"id", 2}, {"path", "市局.一分局"}, {"code", "C002"}, {"name", "东门广场"},
                                               {"kind", "球机"}}));
    // The encoded root name is the UTF-8 form of 市局, the one root that the role's state lists.
    const QByteArray addresses = Ask(m_port, Get("/app/VSMS/Address?rootName=%E5%B8%82%E5%B1%80"));
    EXPECT_EQ(StatusLine(addresses), "HTTP/1.1 200 OK") << "a prefix before the service's path is kept";
    EXPECT_EQ(Body(addresses).value(QStringLiteral("addresses")).toArray().size(), 3);

    struct Case {
        const char* name;
        // Run in the loop right before the case's request, not when the table is built. The
        // refusal set by the last case therefore cannot hit the address requests above it.
        std::function<void()> before;
        QByteArray request;
        const char* status;
    } const cases[] = {
        {"an unknown user id", [] {}, Get("/VSMS/Camera?userId=nobody"), "HTTP/1.1 403 Forbidden"},
        {"no user id", [] {}, Get("/VSMS/Camera"), "HTTP/1.1 403 Forbidden"},
        {"an unknown root", [] {}, Get("/VSMS/Address?rootName=x"), "HTTP/1.1 403 Forbidden"},
        {"the user id asked of the address service", [] {},
         Get("/VSMS/Address?userId=6F9619FF-8B86-D011-B42D-00C04FC964FF"), "HTTP/1.1 403 Forbidden"},
        {"another path", [] {}, Get("/VSMS/Alarm?rootName=x"), "HTTP/1.1 404 Not Found"},
        {"another method", [] {}, "POST /VSMS/Address HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
         "HTTP/1.1 405 Method Not Allowed"},
        {"the address service refused", [&] { m_sim.Refuse(QStringLiteral("VSMS/Address")); },
         Get("/VSMS/Address?rootName=%E5%B8%82%E5%B1%80"), "HTTP/1.1 403 Forbidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(StatusLine(Ask(m_port, c.request)), c.status);
    }
    // Requests answered with 403 count too: the camera service has one success and two refusals.
    // The address service has one success, two refused queries and the refusal set by the fault;
    // the 404 and the 405 add nothing. A new case for either service changes these numbers.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("VSMS/Camera")), 3);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("VSMS/Address")), 4);
}

TEST_F(mebell_services, GarbageAndShortAnswersAreWellFramedButNoList)
{
    const QByteArray request = Get("/VSMS/Address?rootName=%E5%B8%82%E5%B1%80");
    // Without a number the command spoils one answer. The request below uses it up before the
    // short answer is set, so the two faults are seen one at a time.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("mebell garbage")));
    const QByteArray garbage = Ask(m_port, request);
    EXPECT_EQ(StatusLine(garbage), "HTTP/1.1 200 OK");
    EXPECT_FALSE(Body(garbage).contains(QStringLiteral("addresses")));

    ASSERT_TRUE(m_sim.Short(QStringLiteral("VSMS/Address")));
    // Ask returns only answers whose body is as long as their header says, so a status line here
    // also shows that the length announced is that of the shortened body.
    const QByteArray half = Ask(m_port, request);
    EXPECT_EQ(StatusLine(half), "HTTP/1.1 200 OK");
    EXPECT_TRUE(Body(half).isEmpty()) << "half a JSON body reads as nothing";

    EXPECT_EQ(Body(Ask(m_port, request)).value(QStringLiteral("addresses")).toArray().size(), 3) << "faults used up";
}

TEST_F(mebell_services, BadSectionsAreRefusedNamingThePlaceAndChangeNothing)
{
    testsupport::TempFolder folder;
    // The expected texts are fragments of the error message. "3 is listed twice" names the
    // repeated id, while the others name the path to the bad entry, with list positions counted
    // from 0.
    struct Case {
        const char* content;
        const char* expected;
    } const cases[] = {
        {R"({"mebell": {"service": {}}})", "mebell.service: unknown key"},
        {R"({"mebell": {"users": [7]}})", "mebell.users: expected a list of texts"},
        {R"({"mebell": {"cameras": [{"name": "no id"}]}})", "mebell.cameras[0].id: missing"},
        {R"({"mebell": {"cameras": [{"id": 3}, {"id": 3}]}})", "3 is listed twice"},
        {R"({"mebell": {"addresses": [{"id": 3, "code": "x"}]}})", "addresses[0].code: unknown key"},
    };
    const QJsonObject before = m_sim.State();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("case%1.json").arg(n++);
        ASSERT_TRUE(folder.Write(name, c.content));
        const QJsonObject reply = m_sim.Control(QStringLiteral("load ") + folder.File(name));
        EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool()) << c.expected;
        EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String(c.expected)))
            << c.expected << " / " << reply.value(QStringLiteral("error")).toString().toStdString();
    }
    EXPECT_EQ(m_sim.State(), before);

    // The snapshot can be read in place of a new one, because the check above has just shown that
    // the two are equal.
    const QJsonObject state = before.value(QStringLiteral("mebell")).toObject();
    EXPECT_EQ(state.value(QStringLiteral("roots")).toArray(), QJsonArray{QStringLiteral("市局")});
    EXPECT_EQ(state.value(QStringLiteral("addresses")).toArray().size(), 3);
    // The optional count must be a number that is not negative, with nothing after it, and
    // "refuse" is no word of this role.
    for (const char* wrong : {"mebell garbage many", "mebell garbage -1", "mebell refuse", "mebell garbage 1 2"})
        EXPECT_FALSE(m_sim.Command(QLatin1String(wrong))) << wrong;
}
