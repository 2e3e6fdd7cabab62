// The presence role asks a client who holds the processor on command and keeps the answers.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QUdpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::TempFolder;
using testsupport::WaitUntil;

namespace {

// Starts the datagrams in both directions: the question is this plus "query", an answer this plus
// "answer" and a number. The simulator keeps answers without it.
const QByteArray kPresenceQueryMagic = "TESSALY-PRESENCE ";

// Plays the client's side of the exchange. A command built by Query makes the simulator send a
// question to m_client, AnswerNext replies to it, and Answers reads back what the simulator
// stored.
class presenceQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("peers.json"),
                                   R"({"presence": {"peers": [{"address": "127.0.0.2", "mode": "free"}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("peers.json"))));
        // Must be bound before Query is called, because the command carries this socket's port.
        ASSERT_TRUE(m_client.bind(QHostAddress::LocalHost, 0));
    }

    // The client's server takes the next question and answers it with the datagrams.
    QByteArray AnswerNext(const QList<QByteArray>& answers)
    {
        // A question already queued is taken at once; otherwise the wait is up to five seconds.
        // The empty result on timeout fails the caller's comparison.
        if (!m_client.hasPendingDatagrams() && !m_client.waitForReadyRead(5000))
            return {};
        // Sized to the waiting datagram, so the question is returned uncut.
        QByteArray question(static_cast<qsizetype>(m_client.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 port = 0;
        m_client.readDatagram(question.data(), question.size(), &from, &port);
        for (const QByteArray& answer : answers)
            m_client.writeDatagram(answer, from, port);
        return question;
    }

    QJsonArray Answers()
    {
        // The scenario has a single peer, hence index 0. A missing key yields an empty array, so
        // polling simply goes on.
        return m_sim.RoleState(QStringLiteral("presence")).value(QStringLiteral("peers")).toArray().at(0).toObject().value(
            QStringLiteral("answers")).toArray();
    }

    QString Query() const { return QStringLiteral("presence query 127.0.0.2 127.0.0.1:%1").arg(m_client.localPort()); }

    TempFolder m_folder;
    SimProcess m_sim;
    QUdpSocket m_client;
};

}  // namespace

TEST_F(presenceQuery, ThePeersQuestionsAreAskedAndTheClientsAnswersKept)
{
    ASSERT_TRUE(m_sim.Command(Query()));
    EXPECT_EQ(AnswerNext({kPresenceQueryMagic + "answer 0"}), kPresenceQueryMagic + "query");
    // The first answer must be stored before the second question goes out, or the order checked at
    // the end would not be certain.
    ASSERT_TRUE(WaitUntil([&] { return Answers().size() == 1; }));
    ASSERT_TRUE(m_sim.Command(Query()));
    // Garbage first: it is no answer.
    EXPECT_EQ(AnswerNext({"garbage", kPresenceQueryMagic + "answer 1"}), kPresenceQueryMagic + "query");
    // Two entries, not three: the garbage datagram leaves no trace.
    ASSERT_TRUE(WaitUntil([&] { return Answers().size() == 2; }));
    EXPECT_EQ(Answers(), (QJsonArray{"answer 0", "answer 1"}));
}

TEST_F(presenceQuery, AMalformedCommandGetsItsUsage)
{
    // In turn: no host and port, an unknown verb, and port 0. Each must fail with the same usage
    // text.
    for (const QString& command : {QStringLiteral("presence query 127.0.0.2"), QStringLiteral("presence ask 127.0.0.2 127.0.0.1:5"),
                                   QStringLiteral("presence query 127.0.0.2 127.0.0.1:0")}) {
        const QJsonObject reply = m_sim.Control(command);
        EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool()) << command.toStdString();
        EXPECT_EQ(reply.value(QStringLiteral("error")).toString(), QStringLiteral("usage: presence kill|query PEER-ADDRESS HOST:PORT"));
    }
}
