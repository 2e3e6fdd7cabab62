// What other operator clients learn of this one over the presence channel (tessaly-sim's presence
// role asks): the state follows every connect, the watcher and the disconnect. And what a
// disconnect leaves: an empty wall, no alarm service, no alarm polling.
#include "link/ConnectFixture.h"

#include "devices/presence/QueryConnectionState.h"
#include "link/ConnectionWatcher.h"
#include "scenes/AlarmDeviceManager.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonComboBox.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

namespace {

constexpr int kPresenceWaitMs = 20000;

int FreePresenceUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

// A frame whose presence channel is started as the frame's creation starts it, and a peer at
// 127.0.0.2 (listed in ClientsIPList.ini) that asks it.
class presenceState : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        ASSERT_TRUE(m_folder.Write("peers.json", R"({"presence": {"peers": [{"address": "127.0.0.2", "mode": "free"}]}})"));
        ASSERT_TRUE(m_peers.Start(m_folder.File("peers.json")));
        const int peerPort = m_peers.RoleState("presence").value("peers").toArray().at(0).toObject().value("port").toInt();
        m_nServerPort = FreePresenceUdpPort();
        ASSERT_TRUE(m_folder.Write("Controllers/Config/ClientsIPList.ini",
                                   QStringLiteral("[IPLIST]\r\n1=127.0.0.2,%1,%2\r\n").arg(peerPort).arg(m_nServerPort).toUtf8()));
        m_frame->LoadClientsIPList();
        ASSERT_EQ(m_frame->m_nUdpServerPort, m_nServerPort);
        SetMainWindow(m_frame.get());
        m_frame->StartPresenceChannel();
        UseSimController(4);
    }
    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        m_frame->EndPresenceChannel();
        SetMainWindow(nullptr);
        ConnectViewTest::TearDown();
    }

    // The peer asks; what this client answered ("answer 1", "answer 0"), empty for no answer.
    QString Query()
    {
        const int before = Answers().size();
        if (!m_peers.Command(QStringLiteral("presence query 127.0.0.2 127.0.0.1:%1").arg(m_nServerPort)))
            return QStringLiteral("(refused)");
        if (!QTest::qWaitFor([&] { return Answers().size() > before; }, 3000))
            return QString();
        return Answers().last().toString();
    }
    QJsonArray Answers()
    {
        return m_peers.RoleState("presence").value("peers").toArray().at(0).toObject().value("answers").toArray();
    }

    testsupport::SimProcess m_peers;
    int m_nServerPort = 0;
};

}  // namespace

TEST_F(presenceState, APeerHearsZeroBeforeAConnectOneAfterItAndZeroAfterADisconnectOrAFailedConnect)
{
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(Query(), QStringLiteral("answer 1"));
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(33221));
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));

    // A connect to a processor that answers nowhere fails and says so too (a failed connect
    // keeps the flags it found, so it is tried offline).
    UseControllers({{.nId = 1, .nType = 4, .nPort = 1}});
    EXPECT_EQ(Connect(), 0);
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));
}

TEST_F(presenceState, AMixedMatrixAnswersZeroDuringItsQueryAndOneOnceItsTimerEndsIt)
{
    ASSERT_TRUE(m_sim.Load(testsupport::SimScenario("processor-korvath.json")));
    UseSimController(5);
    // The output query waits, answered within the library's time limit: the connect is in its
    // second half meanwhile (a query nobody answered would cost the link, and the connect would
    // end offline). The hold leaves the presence query room to be answered on a loaded machine,
    // and the limit leaves the held answer room to come.
    contrl::Timeouts timeouts = contrl::GetTimeouts();
    timeouts.nReceiveMs = 10000;
    contrl::SetTimeouts(timeouts);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 4000));
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    m_frame->OnConnectRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")) > 0; },
                                kPresenceWaitMs));
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));
    ASSERT_TRUE(WaitForEnd(finished));
    ASSERT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(Query(), QStringLiteral("answer 1"));
}

TEST_F(presenceState, TheWatchersFailedPollGivesZeroAndItsNextGoodPollOne)
{
    CConnectionWatcher::SetSecondForTests(10);
    m_frame->m_bAutoCheckSourceList = 1;
    m_frame->m_nPollTime = 12;
    ASSERT_EQ(Connect(), 1);
    m_sim.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 0; }, kPresenceWaitMs));
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));
    ASSERT_TRUE(m_sim.Restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 1; }, kPresenceWaitMs));
    EXPECT_EQ(Query(), QStringLiteral("answer 1"));
}

TEST_F(presenceState, AListedPeersKillDisconnectsOnTheFramesOwnState)
{
    ASSERT_EQ(Connect(), 1);
    ASSERT_TRUE(m_peers.Command(QStringLiteral("presence kill 127.0.0.2 127.0.0.1:%1").arg(m_nServerPort)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 0; }, kPresenceWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Answers().contains(QStringLiteral("answer 4")); }, kPresenceWaitMs));
    EXPECT_EQ(Query(), QStringLiteral("answer 0"));
}

namespace {

class disconnectSteps : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        SetMainWindow(m_frame.get());
        m_savedPort = m_frame->m_CommSettings.nLocalUdpPort;
    }
    void TearDown() override
    {
        m_frame->StopAlarmServer();
        m_frame->StopAlarmThreads();
        m_frame->m_CommSettings.nLocalUdpPort = m_savedPort;
        SetMainWindow(nullptr);
        ConnectViewTest::TearDown();
    }

    bool WallEmpty() const
    {
        for (const auto& group : m_view->m_wall.windows)
            if (!group.empty())
                return false;
        return true;
    }

    int m_savedPort = 0;
};

}  // namespace

TEST_F(disconnectSteps, TheDisconnectCommandEmptiesTheWallAndStopsTheAlarmServiceAndPolling)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    ASSERT_FALSE(WallEmpty());
    // The alarm service on a port of its own and the polling of one (undetected) alarm box.
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        m_frame->m_CommSettings.nLocalUdpPort = probe.serverPort();
    }
    m_frame->StartAlarmServer();
    QTcpSocket before;
    ASSERT_TRUE(ConnectToService(before, m_frame->m_CommSettings.nLocalUdpPort)) << "the service runs";
    CAlarmDeviceManager::GetInstance()->LoadConfig(m_folder.File("none.ini"), m_folder.File("none.ini"));
    ASSERT_EQ(m_frame->StartAlarmThread(), 1);

    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(33221));

    EXPECT_TRUE(WallEmpty());
    EXPECT_FALSE(m_frame->g_hAlarmThreads[0]) << "the polling has stopped";
    QTcpSocket after;
    after.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_frame->m_CommSettings.nLocalUdpPort));
    EXPECT_FALSE(after.waitForConnected(3000)) << "the service refuses clients";
    EXPECT_TRUE(before.state() == QAbstractSocket::UnconnectedState || before.waitForDisconnected(5000));
    EXPECT_EQ(LogText().count(QStringLiteral("断开处理器连接")), 1);

    // Offline (the ribbon greys the command then), a disconnect still goes through every step.
    m_frame->Disconnect();
    EXPECT_EQ(LogText().count(QStringLiteral("断开处理器连接")), 2);
}

TEST_F(disconnectSteps, AControllerChangeEmptiesTheWall)
{
    // Controller 2 answers nowhere: what the wall shows after the change is what the disconnect
    // left.
    UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}, {.nId = 2, .nType = 4, .nPort = 1}}, 1);
    ASSERT_EQ(Connect(), 1);
    ASSERT_FALSE(WallEmpty());
    ASSERT_TRUE(m_frame->CreateRibbonBar());
    m_frame->FillControllerCombo();
    auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(33337));
    ASSERT_NE(combo, nullptr);
    int second = -1;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == 2u)
            second = i;
    ASSERT_GE(second, 0);
    combo->SelectItem(second);

    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(33337));
    ASSERT_TRUE(WaitForEnd(finished));
    EXPECT_EQ(m_frame->m_bOnline, 0);
    EXPECT_TRUE(WallEmpty());
}
