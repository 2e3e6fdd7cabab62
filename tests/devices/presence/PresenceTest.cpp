// The presence library against tessaly-sim's other operator clients: a question gets the peer's
// answer, a "kill" its release, a silent peer or a stranger's datagram no answer within the time
// given; and the library's own server answers questions and hands a "kill" to its window.
#include "devices/presence/QueryConnectionState.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

class presence : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write("presence.json", R"({"presence": {"peers": [
            {"address": "127.0.0.2", "mode": "holding"},
            {"address": "127.0.0.3", "mode": "free"},
            {"address": "127.0.0.4", "mode": "silent"}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File("presence.json")));
        ASSERT_EQ(InitializeUDPClient(), 0);
        SetPresenceAnswerTime(300);
    }
    void TearDown() override
    {
        Remote_MessageCallback(nullptr, 0, nullptr);
        UnInitializeUDPServer();
        UnInitializeUDPClient();
        SetPresenceAnswerTime(1000);
    }

    QJsonObject Peer(int index) { return m_sim.RoleState("presence").value("peers").toArray().at(index).toObject(); }
    unsigned short PeerPort(int index) { return static_cast<unsigned short>(Peer(index).value("port").toInt()); }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
};

// Filled on the library's server thread, read and changed on the test's between kills. What
// orders a kill after the test's last look is the simulator, through sockets the sanitizer does
// not see through: the kill's record is kept under a lock of its own.
struct Kill {
    std::mutex lock;
    int count = 0;
    std::string sender;
    int answer = 1;

    int Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return count;
    }
    std::string Sender()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sender;
    }
    void Answer(int value)
    {
        std::lock_guard<std::mutex> guard(lock);
        answer = value;
    }
};

int TakeKill(void* window, MessageCtrData* message)
{
    auto* kill = static_cast<Kill*>(window);
    std::lock_guard<std::mutex> guard(kill->lock);
    if (message->nType == 3) {
        kill->sender = message->pszText;
        ++kill->count;
    }
    return kill->answer;
}

}  // namespace

TEST_F(presence, QuestionsGetThePeersAnswersAndSilenceGivesNone)
{
    StartClientRecvThread();
    const MessageCtrData* answer = SendToSever("127.0.0.2", PeerPort(0), "query");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->nType, 1);
    EXPECT_STREQ(answer->pszText, "127.0.0.2");
    answer = SendToSever("127.0.0.3", PeerPort(1), "query");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->nType, 0);

    answer = SendToSever("127.0.0.2", PeerPort(0), "kill");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->nType, 4);
    EXPECT_EQ(Peer(0).value("mode").toString(), QStringLiteral("free"));
    EXPECT_EQ(Peer(0).value("received").toArray(), (QJsonArray{"query", "kill"}));

    EXPECT_EQ(SendToSever("127.0.0.4", PeerPort(2), "query"), nullptr);
    // Something else than a question is not sent; neither is an address that is none.
    EXPECT_EQ(SendToSever("127.0.0.3", PeerPort(1), "hello"), nullptr);
    EXPECT_EQ(SendToSever("no address", PeerPort(1), "query"), nullptr);
    EXPECT_EQ(Peer(1).value("received").toArray(), (QJsonArray{"query"}));
}

TEST_F(presence, TheServerAnswersQuestionsAndHandsAKillToItsWindow)
{
    const quint16 port = FreeUdpPort();
    ASSERT_EQ(InitializeUDPServer(port), 0);
    Kill kill;
    Remote_MessageCallback(&kill, 1, TakeKill);

    // A client's question, answered with the online state.
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    client.writeDatagram("TESSALY-PRESENCE query", QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForReadyRead(2000));
    QByteArray datagram(64, '\0');
    datagram.resize(client.readDatagram(datagram.data(), datagram.size()));
    EXPECT_EQ(datagram, QByteArrayLiteral("TESSALY-PRESENCE answer 1"));

    // Anything else is ignored; a kill reaches the window naming the sender and is let go of.
    client.writeDatagram("TESSALY-PRESENCE hello", QHostAddress::LocalHost, port);
    client.writeDatagram(QByteArray(500, 'x'), QHostAddress::LocalHost, port);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("presence kill 127.0.0.3 127.0.0.1:%1").arg(port)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return kill.Count() == 1; }));
    EXPECT_EQ(kill.Sender(), "127.0.0.3");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Peer(1).value("answers").toArray().isEmpty(); }));
    EXPECT_EQ(Peer(1).value("answers").toArray(), QJsonArray{"answer 4"});

    // A window that does not take it: no answer; the same peer's question after it is answered
    // alone.
    kill.Answer(0);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("presence kill 127.0.0.2 127.0.0.1:%1").arg(port)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return kill.Count() == 2; }));
    ASSERT_TRUE(m_sim.Command(QStringLiteral("presence query 127.0.0.2 127.0.0.1:%1").arg(port)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Peer(0).value("answers").toArray().isEmpty(); }));
    EXPECT_EQ(Peer(0).value("answers").toArray(), QJsonArray{"answer 1"});
}
