// The connect command asks the other operator clients of ClientsIPList.ini first (tessaly-sim's
// presence role plays them): a holder lets go when the operator agrees, a silent one is named to
// the operator; and a listed client's "kill" disconnects this one, a stranger's changes nothing.
#include "link/ConnectFixture.h"

#include "devices/presence/QueryConnectionState.h"
#include "link/Presence.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUdpSocket>

namespace {

// Runs the connect command against two simulator processes: m_sim plays the processor, m_peers
// plays the other operator clients. What a peer received, answered and now holds is read back from
// m_peers, so a test can check both ends of an exchange.
class presence : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
        UseSimController(4);
        ASSERT_TRUE(m_folder.Write("peers.json", R"({"presence": {"peers": [
            {"address": "127.0.0.2", "mode": "holding"},
            {"address": "127.0.0.3", "mode": "free"},
            {"address": "127.0.0.4", "mode": "silent"},
            {"address": "127.0.0.9", "mode": "free"}]}})"));
        ASSERT_TRUE(m_peers.Start(m_folder.File("peers.json")));
        ASSERT_EQ(InitializeUDPClient(), 0);
        // At 300 ms a silent peer is given up well inside the 3000 ms the tests wait for a prompt;
        // TearDown sets 1000 again, since the setting outlives the fixture.
        SetPresenceAnswerTime(300);
        SetMainWindow(m_frame.get());
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        Remote_MessageCallback(nullptr, 0, nullptr);
        UnInitializeUDPServer();
        UnInitializeUDPClient();
        SetPresenceAnswerTime(1000);
        ConnectTest::TearDown();
    }

    // Asks the simulator anew at each call, so a result is a snapshot: inside a wait, call it
    // again rather than keep the object.
    QJsonObject Peer(int index) { return m_peers.RoleState("presence").value("peers").toArray().at(index).toObject(); }
    // The peer's port comes from the running simulator, so m_peers must have started before an
    // entry can be built.
    QString Entry(int index, int localPort = 2100)
    {
        const QJsonObject peer = Peer(index);
        return QStringLiteral("%1,%2,%3").arg(peer.value("address").toString()).arg(peer.value("port").toInt()).arg(localPort);
    }
    // ClientsIPList.ini with these peers, read by the frame.
    void ListPeers(const QList<int>& peers)
    {
        // Keys are numbered from 1 without a gap because the frame stops reading at the first
        // missing one. The order given here is also the order in which the peers are asked.
        QString text = QStringLiteral("[IPLIST]\r\n");
        int key = 1;
        for (const int index : peers)
            text += QStringLiteral("%1=%2\r\n").arg(key++).arg(Entry(index));
        ASSERT_TRUE(m_folder.Write("Controllers/Config/ClientsIPList.ini", text.toUtf8()));
        m_frame->LoadClientsIPList();
    }
    // The connect command run until the frame is online or the round is over.
    int ConnectCommand()
    {
        // The spy exists before the command runs, and isEmpty() is checked before waiting, because
        // wait() only sees emissions that come after it is called. A result of 0 means either a
        // failed connect or no connectFinished within 3 seconds.
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        m_frame->OnConnectCommand();
        if (spy.isEmpty() && !spy.wait(3000))
            return 0;
        return spy.takeFirst().at(0).toInt();
    }

    testsupport::SimProcess m_peers;
};

}  // namespace

TEST_F(presence, AnEmptyListConnectsAtOnceAndAMissingKeyEndsTheList)
{
    m_frame->LoadClientsIPList();
    EXPECT_EQ(m_frame->m_nUdpServerPort, 2048);
    EXPECT_EQ(ConnectCommand(), 1);

    // Key 3 is missing, so key 4 is not read: two clients remain, and the server port is 2102 from
    // entry 2, the last one read.
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ClientsIPList.ini",
                               "[IPLIST]\r\n1=127.0.0.2,3000,2101\r\n2=127.0.0.3,3000,2102\r\n4=127.0.0.4,3000,2104\r\n"));
    m_frame->LoadClientsIPList();
    EXPECT_EQ(m_frame->m_vecPeerClients.size(), 2u);
    EXPECT_EQ(m_frame->m_nUdpServerPort, 2102);
}

TEST_F(presence, AHolderLetsGoWhenTheOperatorSaysYes)
{
    ListPeers({1, 0});
    m_prompts.SetAnswer(true);
    EXPECT_EQ(ConnectCommand(), 1);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("客户端127.0.0.2已经与Quorlin设备建立连接，是否要强制将其断开？")});
    // The free peer listed first raises no prompt; the holder gets its "kill" only after the query
    // and the operator's yes.
    EXPECT_EQ(Peer(0).value("received").toArray(), (QJsonArray{"query", "kill"}));
    EXPECT_EQ(Peer(0).value("mode").toString(), QStringLiteral("free"));
}

TEST_F(presence, NoLeavesThisClientOfflineAndTheHolderConnected)
{
    ListPeers({0, 1});
    m_prompts.SetAnswer(false);
    // Called directly, not through ConnectCommand(), because after a no the round ends without a
    // connect to wait for.
    m_frame->OnConnectCommand();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_prompts.Texts().isEmpty(); }, 3000));
    // Time for a wrongly continued round to show itself before the checks that nothing more
    // happened.
    QTest::qWait(300);
    EXPECT_EQ(m_frame->m_bOnline, 0);
    EXPECT_EQ(Peer(0).value("received").toArray(), QJsonArray{"query"});
    EXPECT_EQ(Peer(0).value("mode").toString(), QStringLiteral("holding"));
    EXPECT_TRUE(Peer(1).value("received").toArray().isEmpty()) << "no further peer is asked";
}

TEST_F(presence, ASilentPeerIsNamedToTheOperatorWhoMayConnectAnyway)
{
    ListPeers({2, 1});
    m_prompts.SetAnswer(false);
    m_frame->OnConnectCommand();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_prompts.Texts().isEmpty(); }, 3000));
    QTest::qWait(200);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("客户端127.0.0.4没有应答，是否仍然连接设备？")});
    EXPECT_EQ(m_frame->m_bOnline, 0);

    m_prompts.Forget();
    m_prompts.SetAnswer(true);
    EXPECT_EQ(ConnectCommand(), 1);
    // One query over both rounds: the first ended at the silent peer listed ahead of this one, the
    // second went past it.
    EXPECT_EQ(Peer(1).value("received").toArray(), (QJsonArray{"query"}));
    EXPECT_TRUE(LogText().contains(QStringLiteral("客户端127.0.0.4没有应答")));
}

TEST_F(presence, AListedClientsKillDisconnectsAndAStrangersChangesNothing)
{
    ListPeers({0});
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    // The port has to be read while the probe is still bound, and the probe closed before the
    // channel can take that port.
    const quint16 port = probe.localPort();
    probe.close();
    // The channel as the frame's creation starts it; the connect tells it the state.
    m_frame->m_nUdpServerPort = port;
    m_frame->StartPresenceChannel();
    ASSERT_EQ(Connect(), 1);

    ASSERT_TRUE(m_peers.Command(QStringLiteral("presence kill 127.0.0.9 127.0.0.1:%1").arg(port)));
    // Nothing signals an ignored request, so a fixed wait stands in for it.
    QTest::qWait(400);
    EXPECT_EQ(m_frame->m_bOnline, 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("忽略127.0.0.9的断开请求")));
    EXPECT_TRUE(Peer(3).value("answers").toArray().isEmpty());

    ASSERT_TRUE(m_peers.Command(QStringLiteral("presence kill 127.0.0.2 127.0.0.1:%1").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_prompts.Texts().isEmpty(); }, 3000));
    // Checked without a further wait: the frame must already be offline when the operator is told.
    EXPECT_EQ(m_frame->m_bOnline, 0);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("客户端127.0.0.2要连接Quorlin设备，本地连接被强制断开！")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Peer(0).value("answers").toArray().isEmpty(); }, 2000));
    EXPECT_EQ(Peer(0).value("answers").toArray(), QJsonArray{"answer 4"});
}
