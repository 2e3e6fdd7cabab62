// The alarm and remote-control service replaced while a command of the one before still runs (the
// communication settings' OK keeps the link, so a scene call sent finishes): the one before lets
// its port go at once, so the new one listens and answers meanwhile; a new one that still finds
// the port taken is told and listens once the one before has ended. And a scene call a stop cut
// before it was sent is answered as a call not made, with nothing told and nothing selected.
#include "AlarmServiceFixture.h"

#include "app/OperatorNotice.h"
#include "support/PromptRecorder.h"

#include <QTcpServer>

#include <condition_variable>

namespace {

// Its first scene call waits until released, as a processor holding its answer would keep the
// service in the command; `outcome` is what the calls come to.
class CHeldCallContext : public CRecordingAlarmContext {
public:
    SceneCallOutcome CallSceneWithOutcome(int group, int sceneId) override
    {
        CallSceneOnDevice(group, sceneId);
        std::unique_lock<std::mutex> lock(m_holdLock);
        if (!m_bHeldOnce) {
            m_bHeldOnce = true;
            m_bHolding = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_bReleased; });
            m_bHolding = false;
        }
        return outcome.load();
    }
    // Every scene is held for every group; the processor is not asked.
    int HasGroupScene(int, int) override { return 1; }
    int CallSceneOnDevice(int, int) override { return 1; }
    bool Holding()
    {
        std::lock_guard<std::mutex> guard(m_holdLock);
        return m_bHolding;
    }
    void Release()
    {
        std::lock_guard<std::mutex> guard(m_holdLock);
        m_bReleased = true;
        m_changed.notify_all();
    }
    void HoldNone()
    {
        std::lock_guard<std::mutex> guard(m_holdLock);
        m_bHeldOnce = true;
    }

    std::atomic<SceneCallOutcome> outcome{SceneCallOutcome::Called};

private:
    std::mutex m_holdLock;
    std::condition_variable m_changed;
    bool m_bHeldOnce = false;
    bool m_bHolding = false;
    bool m_bReleased = false;
};

class keptLinkStops : public AlarmServiceFixture {
protected:
    void SetUp() override
    {
        AlarmServiceFixture::SetUp();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        m_nPort = probe.serverPort();
    }
    void TearDown() override
    {
        m_held->Release();
        for (ThreadHandle* thread : {&m_oldThread, &m_newThread}) {
            if (*thread) {
                EXPECT_EQ(StopThread(thread, 5000), 1);
            }
        }
        AlarmServiceFixture::TearDown();
    }

    tagAlarmServiceSettings Fixed() const
    {
        tagAlarmServiceSettings settings = Settings(3);
        settings.nPort = m_nPort;
        settings.strBindAddress = QStringLiteral("127.0.0.1");
        return settings;
    }
    static ThreadHandle Run(const std::shared_ptr<CAlarmServer>& server)
    {
        return CWorkerThread::Start("alarm service", [server](std::stop_token stop) { server->AlarmServerThreadProc(stop); });
    }
    std::unique_ptr<QTcpSocket> Peer()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_nPort));
        EXPECT_TRUE(socket->waitForConnected(5000));
        return socket;
    }

    // The old service listening, its peer's scene call held in the command, then asked to stop.
    void OldServiceHeldInACall()
    {
        m_old = std::make_shared<CAlarmServer>(Fixed(), m_held);
        m_oldThread = Run(m_old);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return m_old->GetState() == CAlarmServer::State::Listening; }));
        m_oldPeer = Peer();
        m_oldPeer->write("<CALL,4,1>");
        ASSERT_TRUE(m_oldPeer->waitForBytesWritten(5000));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return m_held->Holding(); }));
        m_oldThread->RequestStop();
    }
    void StartNew()
    {
        m_fresh->HoldNone();
        m_new = std::make_shared<CAlarmServer>(Fixed(), m_fresh, m_old);
        m_newThread = Run(m_new);
    }
    // A peer of the new service calls scene 5 on group 1 and is answered.
    void NewServiceAnswers()
    {
        std::unique_ptr<QTcpSocket> peer = Peer();
        EXPECT_EQ(Exchange(*peer, "<CALL,4,1>", 6), QByteArray("<OK>\r\n"));
    }

    int m_nPort = 0;
    std::shared_ptr<CHeldCallContext> m_held = std::make_shared<CHeldCallContext>();
    std::shared_ptr<CHeldCallContext> m_fresh = std::make_shared<CHeldCallContext>();
    std::shared_ptr<CAlarmServer> m_old, m_new;
    ThreadHandle m_oldThread, m_newThread;
    std::unique_ptr<QTcpSocket> m_oldPeer;
};

}  // namespace

TEST_F(keptLinkStops, TheServiceBeforeLetsItsPortGoAtOnceAndTheNewOneAnswersWhileTheCallRuns)
{
    ASSERT_NO_FATAL_FAILURE(OldServiceHeldInACall());
    m_old->StopListening();
    StartNew();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_new->GetState() != CAlarmServer::State::Starting; }));
    EXPECT_EQ(m_new->GetState(), CAlarmServer::State::Listening) << "the port was still the old service's";
    NewServiceAnswers();
    EXPECT_TRUE(m_held->Holding()) << "the old service's call went on meanwhile";

    // The call the old service kept finishes, answered on its own connection.
    m_held->Release();
    QByteArray reply;
    while (!reply.endsWith("\r\n") && m_oldPeer->waitForReadyRead(5000))
        reply += m_oldPeer->readAll();
    EXPECT_EQ(reply, QByteArray("<OK>\r\n"));
    EXPECT_EQ(StopThread(&m_oldThread, 5000), 1);
}

TEST_F(keptLinkStops, ANewServiceFindingThePortTakenIsToldAndListensOnceTheOneBeforeHasEnded)
{
    testsupport::PromptRecorder prompts;
    // The old service's socket still listens: the new one cannot, and says so.
    ASSERT_NO_FATAL_FAILURE(OldServiceHeldInACall());
    StartNew();
    const QString told = CAlarmServer::BindFailureText(0, m_nPort);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return prompts.Texts().contains(told);
    })) << prompts.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(m_new->GetState(), CAlarmServer::State::Listening);

    m_held->Release();
    EXPECT_EQ(StopThread(&m_oldThread, 5000), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_new->GetState() != CAlarmServer::State::Starting; }));
    EXPECT_EQ(m_new->GetState(), CAlarmServer::State::Listening) << "the new service gave up";
    NewServiceAnswers();
}

TEST_F(keptLinkStops, ACallNeverSentIsAnsweredAsNotMadeWithNothingToldOrSelected)
{
    std::vector<tagOperatorNotice> notices;
    const OperatorNoticeHandler before = SetOperatorNoticeHandler(
        [&](const tagOperatorNotice& notice, bool bSucceeded) {
            if (!bSucceeded)
                notices.push_back(notice);
        });
    m_held->HoldNone();
    m_held->outcome = SceneCallOutcome::NotSent;
    m_old = std::make_shared<CAlarmServer>(Fixed(), m_held);
    m_oldThread = Run(m_old);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_old->GetState() == CAlarmServer::State::Listening; }));
    std::unique_ptr<QTcpSocket> peer = Peer();
    EXPECT_EQ(Exchange(*peer, "<CALL,4,1>", static_cast<int>(CAlarmService::WarningReply(5).size())),
              CAlarmService::WarningReply(5));
    EXPECT_EQ(StopThread(&m_oldThread, 5000), 1);
    QCoreApplication::processEvents();
    SetOperatorNoticeHandler(before);
    EXPECT_TRUE(notices.empty()) << DeviceFailureText(notices.front(), 2).toStdString();
    EXPECT_FALSE(m_held->Calls().contains(QStringLiteral("select 5"))) << m_held->Calls().join(QLatin1Char('|')).toStdString();
}
