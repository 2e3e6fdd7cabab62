// A scene call of the alarm box or of a peer that the processor holds its answer to while the
// operator opens Alarm configuration (OK, Cancel) or the communication settings' OK restarts the
// alarm and remote-control service: those stops keep the link, so the call finishes with its
// read-back, the wall ends as the processor lists it, nothing says the scene was not taken, the
// peer's reply comes after the read-back, and a source dropped afterwards opens at a number the
// processor leaves free. A peer's call nobody answers leaves the group unread, told, and hands out
// no window number. Against the simulated processor and alarm box, with the whole frame.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/DialogResult.h"
#include "frame/FrameDialogs.h"
#include "platform/Profile.h"
#include "support/FrameDialogFakes.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>

namespace scenesthroughrestartstest {

using wallreads::WallList;

constexpr int kWaitMs = 20000;
// The processor's hold of the scene call's answer.
constexpr int kHeldMs = 3000;
// The library's wait for an answer; the unanswered call is held past it.
constexpr int kReceiveMs = 8000;
constexpr int kShortReceiveMs = 1500;
const QString kSceneCall = QStringLiteral("HT_CallSceneByScrGroupID");
const QString kListRead = QStringLiteral("HT_QueryWindowList/0");

class scenesThroughRestarts : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetCallTimeouts(kReceiveMs);
        CUnreadRetry::SetSecondForTests(20);
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);

        // Scene 10 (the processor's only) and scene 3 (the program's too) on group 0, and an
        // alarm box whose input 1 calls scene 10.
        QJsonObject root = wallreads::BasicWorldWithScene3();
        root.insert(QStringLiteral("alarmbox"), QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        const QString name = QStringLiteral("restarts.json");
        ASSERT_TRUE(m_folder.Write(name, QJsonDocument(root).toJson()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(name), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        ASSERT_NO_FATAL_FAILURE(wallreads::LoadAlarmBox(m_folder, "count=1\n1=0,9,1\n"));
        ASSERT_NO_FATAL_FAILURE(wallreads::StoreSharedScene());

        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, true));
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(ViewWindows(), SimWindows());
    }

    void TearDown() override
    {
        m_frame->StopAlarmServer();
        wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList SimWindows() { return m_sim.WindowsById(0); }
    bool Unread() const { return CWallChanges::Get().Unread(0).has_value(); }
    bool WallAsListed() { return !Unread() && ViewWindows() == SimWindows(); }

    // Nothing the operator sees says the group did not take the scene; with `logBefore`, the
    // daily log since does not say the call failed either.
    void NoUntrueNotice(int sceneId, const QString* logBefore = nullptr)
    {
        const QString notice = m_frame->GetOperatorNotice();
        EXPECT_FALSE(notice.contains(QStringLiteral("调用场景%1失败").arg(sceneId))) << notice.toStdString();
        if (logBefore) {
            EXPECT_FALSE(LogText().mid(logBefore->size()).contains(QStringLiteral("调取场景ID=%1,失败").arg(sceneId - 1)));
        }
    }

    // The scene call's answer held, and alarm input 1 calling scene 10; once the call reached
    // the processor, the input goes quiet again.
    void AlarmCallsHeldScene()
    {
        const int calls = m_sim.CallCount(kSceneCall);
        ASSERT_TRUE(m_sim.Delay(kSceneCall, kHeldMs));
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 1")));
        m_clockSeconds += 10;
        ASSERT_EQ(m_frame->StartAlarmThread(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(kSceneCall) > calls; }, kWaitMs));
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0")));
    }

    // The service as the communication settings' OK leaves it; the peer connected to it.
    void StartServiceAndPeer()
    {
        m_nServicePort = ::StartServiceAndPeer(*m_frame, m_dialogs, m_folder, m_peer);
        ASSERT_NE(m_nServicePort, 0);
    }

    // The peer's whole reply, once it has come.
    QByteArray PeerReply()
    {
        QByteArray reply;
        QTest::qWaitFor(
            [&] {
                reply += m_peer.readAll();
                return reply.endsWith("\r\n");
            },
            kWaitMs);
        return reply;
    }

    // A source opened on screen 5 of group 0 after the scene: the processor's windows stay as
    // they were, the new one comes at a number it left free, and the wall ends as it lists.
    void DropMovesNoProcessorWindow()
    {
        const WallList before = SimWindows();
        const tagPanelConfig& cfg = m_frame->m_PanelConfig[0];
        wallreads::OpenOnScreen(*m_view, 0, cfg.nCols, cfg.nRows, 5, 2);
        const WallList after = SimWindows();
        for (const auto& [id, window] : before) {
            ASSERT_TRUE(after.count(id)) << "window " << id << " was closed";
            EXPECT_EQ(after.at(id), window) << "window " << id << " was moved or switched";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return ViewWindows() == SimWindows(); }, kWaitMs));
    }

    // Alarm configuration opened while the alarm's scene call waits for its answer, and closed
    // with `result` at once.
    void AlarmConfigurationDuringTheCall(int result)
    {
        ASSERT_NO_FATAL_FAILURE(AlarmCallsHeldScene());
        const QString logBefore = LogText();
        const int reads = m_sim.CallCount(kListRead);
        bool shownWhileHeld = false;
        m_dialogs.Fake(QStringLiteral("CAlarmConfig"), result,
                       [&](tagFrameDialogIo*) { shownWhileHeld = m_sim.CallCount(kListRead) == reads; });
        m_frame->OnAlarmConfig();
        EXPECT_TRUE(shownWhileHeld) << "the dialog waited for the scene call";
        // OK starts the polling again once the call has ended; Cancel leaves it stopped.
        EXPECT_EQ(m_frame->g_hAlarmThreads[0] != nullptr && !m_frame->g_hAlarmThreads[0]->StopRequested(),
                  result == IDOK);
        ASSERT_TRUE(QTest::qWaitFor([&] { return WallAsListed(); }, kWaitMs))
            << "the processor's scene never reached the wall";
        EXPECT_EQ(SimWindows().size(), 2u) << "the processor did not take scene 10";
        EXPECT_GT(m_sim.CallCount(kListRead), reads) << "the scene was not read back";
        NoUntrueNotice(wallreads::kProcessorOnlyScene, &logBefore);
        DropMovesNoProcessorWindow();
    }

    std::unique_ptr<CExampleView> m_view;
    std::atomic<qint64> m_clockSeconds{0};
    testsupport::FrameDialogFakes m_dialogs;
    QTcpSocket m_peer;
    int m_nServicePort = 0;
};

TEST_F(scenesThroughRestarts, AlarmConfigurationOkLetsTheAlarmsSceneCallFinish)
{
    AlarmConfigurationDuringTheCall(IDOK);
}

TEST_F(scenesThroughRestarts, AlarmConfigurationCancelLetsTheAlarmsSceneCallFinish)
{
    AlarmConfigurationDuringTheCall(IDCANCEL);
}

TEST_F(scenesThroughRestarts, TheServicesRestartLetsAPeersSceneCallFinish)
{
    ASSERT_NO_FATAL_FAILURE(StartServiceAndPeer());
    const QString logBefore = LogText();
    const int calls = m_sim.CallCount(kSceneCall);
    ASSERT_TRUE(m_sim.Delay(kSceneCall, kHeldMs));
    m_peer.write("<CALL,2,0>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(kSceneCall) > calls; }, kWaitMs));

    // The settings' OK again: the service restarts while the processor holds the answer.
    m_frame->OpenCommunicationSettings();
    ASSERT_TRUE(m_frame->m_hAlarmServiceThread);
    EXPECT_EQ(PeerReply(), QByteArray("<OK>\r\n"));
    // The reply came after the call's read-back.
    const QStringList order = m_sim.CallOrder();
    const qsizetype called = order.lastIndexOf(kSceneCall);
    ASSERT_GE(called, 0);
    EXPECT_GT(order.lastIndexOf(QStringLiteral("HT_QueryWindowList")), called) << order.join(QLatin1Char(' ')).toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return WallAsListed(); }, kWaitMs));
    EXPECT_EQ(SimWindows().size(), 1u) << "the processor did not take scene 3";
    NoUntrueNotice(wallreads::kSharedScene, &logBefore);
    DropMovesNoProcessorWindow();
}

TEST_F(scenesThroughRestarts, APeersSceneCallNobodyAnsweredLeavesTheGroupUnread)
{
    ASSERT_NO_FATAL_FAILURE(StartServiceAndPeer());
    SetCallTimeouts(kShortReceiveMs);
    const int calls = m_sim.CallCount(kSceneCall);
    ASSERT_TRUE(m_sim.Delay(kSceneCall, 4 * kShortReceiveMs));
    m_peer.write("<CALL,2,0>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(kSceneCall) > calls; }, kWaitMs));
    // The reply once the call timed out.
    EXPECT_EQ(PeerReply(), QByteArray("<OK>\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Unread() || m_frame->GetOperatorNotice().contains(QStringLiteral("屏组1")); },
                                kWaitMs));
    EXPECT_TRUE(Unread()) << "the group the call may have changed counts as read";
    EXPECT_TRUE(m_frame->GetOperatorNotice().contains(QStringLiteral("屏组1"))) << m_frame->GetOperatorNotice().toStdString();
    NoUntrueNotice(wallreads::kSharedScene);
    // No number is handed out while the group is unread: the drop opens nothing over the
    // processor's windows.
    const WallList before = SimWindows();
    const tagPanelConfig& cfg = m_frame->m_PanelConfig[0];
    wallreads::OpenOnScreen(*m_view, 0, cfg.nCols, cfg.nRows, 5, 2);
    const WallList after = SimWindows();
    for (const auto& [id, window] : before) {
        ASSERT_TRUE(after.count(id));
        EXPECT_EQ(after.at(id), window) << "window " << id << " was moved or switched";
    }
    // Connect reads the group: the wall then shows what the processor lists.
    m_sim.Clear();
    ASSERT_EQ(Connect(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return WallAsListed(); }, kWaitMs));
}

}  // namespace scenesthroughrestartstest
