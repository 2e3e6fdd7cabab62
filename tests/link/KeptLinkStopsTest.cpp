// Stops that keep the link, against the simulated processor and alarm box with the whole frame.
// Alarm configuration opened, or the alarm service restarted, after the alarm's or the peer's
// first steps and before the scene call is sent: the processor is never asked, nothing says it
// did not take the scene, the peer is answered as for a call not made, the alarm's scene is
// called after OK while its input stays active, and the new service answers. And a call on a
// splicing processor without group scenes, which reads every enabled group back, held through
// Alarm configuration's OK or the communication settings' OK: the wait lasts until the call and
// its read-backs have ended, so no thread is left behind, the wall ends as the processor lists it
// and the service answers again.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/DialogResult.h"
#include "app/OperatorNotice.h"
#include "frame/FrameDialogs.h"
#include "platform/Profile.h"
#include "scenes/AlarmService.h"
#include "scenes/SceneStore.h"
#include "support/FrameDialogFakes.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace keptlinkstopstest {

using wallreads::WallList;

constexpr int kWaitMs = 20000;
const QString kSceneCall = QStringLiteral("HT_CallSceneByScrGroupID");
// The group whose scene polling the first step of an alarm or a peer's call stops: seen stopped,
// the call's next step has been handed to the interface thread at most, not run.
constexpr int kPolledGroup = 3;

// The basic processor with four enabled groups of one screen each and no group scenes (an older
// firmware date), each showing a window of its own; HT_CallScene of scene 10 (index 9) replaces it
// with the scene's window 10 + the group.
QJsonObject FourGroupsWithoutGroupScenes()
{
    QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    processor[QStringLiteral("version")] = QStringLiteral("<The Software Version is 1a2,DATE is 120101>");
    QJsonArray groups;
    QJsonArray scenes;
    for (int g = 0; g < 4; ++g) {
        groups.append(QJsonDocument::fromJson(QStringLiteral(R"({"group": %1, "enabled": 1, "cols": 1, "rows": 1,
            "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                           "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                           "hPolarity": 1, "vPolarity": 1},
            "windows": [{"id": %2, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 959, 539]}]})")
                                                  .arg(g)
                                                  .arg(20 + g)
                                                  .toUtf8())
                          .object());
        scenes.append(QJsonDocument::fromJson(QStringLiteral(R"({"index": 9, "group": %1, "windows": [
            {"id": %2, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [960, 540, 1919, 1079]}]})")
                                                  .arg(g)
                                                  .arg(10 + g)
                                                  .toUtf8())
                          .object());
    }
    processor[QStringLiteral("groups")] = groups;
    processor[QStringLiteral("scenes")] = scenes;
    root[QStringLiteral("processor")] = processor;
    return root;
}

class keptLinkStops : public ConnectTest {
protected:
    void TearDown() override
    {
        if (m_bNoticesKept)
            SetOperatorNoticeHandler(m_noticesBefore);
        tagScenePoll none;
        CSceneStore::GetInstance()->SetPollSettings(kPolledGroup, &none);
        if (m_view) {
            m_frame->StopAlarmServer();
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        }
        ConnectTest::TearDown();
    }

    // The simulator playing `world` and the alarm box, the whole frame connected to it as a
    // splicing processor, alarm input 1 calling scene 10 on group 0.
    void StartWorld(const QJsonObject& world, int receiveMs)
    {
        SetCallTimeouts(receiveMs);
        CUnreadRetry::SetSecondForTests(20);
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);
        QJsonObject root = world;
        root.insert(QStringLiteral("alarmbox"), QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        ASSERT_TRUE(m_folder.Write(QStringLiteral("kept.json"), QJsonDocument(root).toJson()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("kept.json")), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        ASSERT_NO_FATAL_FAILURE(wallreads::LoadAlarmBox(m_folder, "count=1\n1=0,9,1\n"));
        ASSERT_NO_FATAL_FAILURE(wallreads::StoreSharedScene());
        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, true));
        ASSERT_EQ(Connect(), 1);
        // Every notice the operator is told is kept too.
        m_bNoticesKept = true;
        m_noticesBefore = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (!bSucceeded) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_told.push_back(notice);
            }
            if (m_noticesBefore)
                m_noticesBefore(notice, bSucceeded);
        });
    }

    // Told that a group did not take the scene.
    bool ToldNotTaken(int sceneId)
    {
        QCoreApplication::processEvents();
        std::lock_guard<std::mutex> guard(m_lock);
        return std::any_of(m_told.begin(), m_told.end(), [sceneId](const tagOperatorNotice& notice) {
            return notice.failure == DeviceFailure::SceneNotCalled && notice.args.value(1) == QString::number(sceneId);
        });
    }

    // Scene polling on for kPolledGroup, with no timer running for it.
    static void PollingOnForTheGroup()
    {
        tagScenePoll poll;
        poll.interval = 600;
        for (const int id : {wallreads::kSharedScene, wallreads::kProcessorOnlyScene}) {
            tagScenePollItem item;
            item.sceneId = id;
            poll.vecItems.push_back(item);
        }
        CSceneStore::GetInstance()->SetPollSettings(kPolledGroup, &poll);
    }
    static bool PollingStopped()
    {
        tagScenePoll poll;
        CSceneStore::GetInstance()->GetPollSettings(&poll, kPolledGroup);
        return poll.enabled == 0;
    }

    // Runs what workers hand to the interface thread one pass at a time (what a pass's steps hand
    // over waits for the next pass) until the scene polling is stopped: the step a worker hands
    // over after that one has not run.
    static bool RunHandOversUntilPollingStops()
    {
        QElapsedTimer waited;
        waited.start();
        while (!PollingStopped()) {
            if (waited.elapsed() > kWaitMs)
                return false;
            QCoreApplication::sendPostedEvents();
            QThread::msleep(2);
        }
        return true;
    }

    // The service as the communication settings' OK leaves it; the peer connected to it.
    void StartServiceAndPeer()
    {
        m_nServicePort = ::StartServiceAndPeer(*m_frame, m_dialogs, m_folder, m_peer);
        ASSERT_NE(m_nServicePort, 0);
    }

    // The peer's whole reply, once it has come.
    static QByteArray ReplyOf(QTcpSocket& peer)
    {
        QByteArray reply;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                reply += peer.readAll();
                return reply.endsWith("\r\n");
            },
            kWaitMs));
        return reply;
    }

    // The stops that keep the link while the alarm's call is held: Alarm configuration's OK, which
    // ends the box's poll and starts it again once the call has ended, and the communication
    // settings' OK, which restarts the service.
    enum class StopRoad { AlarmConfiguration, CommunicationSettings };

    // The alarm's call on the splicing processor without group scenes, its answer and the
    // read-back of each of the four enabled groups held 4.5 s (under the 5 s reply time-out: 22.5 s
    // in all), through `road`'s OK: no thread is left behind, the polling runs, every group ends
    // as the processor lists it (an unread one read again first), and the service answers a peer.
    void CallReadingBackFourGroupsThrough(StopRoad road)
    {
        constexpr int kHeldMs = 4500;
        ASSERT_NO_FATAL_FAILURE(StartWorld(FourGroupsWithoutGroupScenes(), 5000));
        ASSERT_NO_FATAL_FAILURE(StartServiceAndPeer());
        const QString call = QStringLiteral("HT_CallScene");
        const int calls = m_sim.CallCount(call);
        ASSERT_TRUE(m_sim.Delay(call, kHeldMs));
        for (int g = 0; g < 4; ++g)
            ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/%1").arg(g), kHeldMs));
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 1")));
        m_clockSeconds += 10;
        ASSERT_EQ(m_frame->StartAlarmThread(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(call) > calls; }, kWaitMs));
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0")));

        const int stragglers = StragglerThreadCount();
        if (road == StopRoad::AlarmConfiguration) {
            m_dialogs.Fake(QStringLiteral("CAlarmConfig"), IDOK);
            m_frame->OnAlarmConfig();
        } else {
            m_frame->OpenCommunicationSettings();
        }
        EXPECT_EQ(StragglerThreadCount(), stragglers) << "the OK left a thread running";
        ASSERT_TRUE(m_frame->g_hAlarmThreads[0]);
        EXPECT_FALSE(m_frame->g_hAlarmThreads[0]->StopRequested()) << "the polling is not running";
        // The communication settings' OK does not wait for the alarm's call: the call and its four
        // read-backs may all be still to come.
        for (int g = 0; g < 4; ++g) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return GroupAsListed(g); }, 5 * kHeldMs + kWaitMs)) << "group " << g + 1;
            EXPECT_EQ(m_sim.WindowsById(g).count(10 + g), 1u) << "group " << g + 1 << " did not take scene 10";
        }
        EXPECT_FALSE(ToldNotTaken(wallreads::kProcessorOnlyScene));

        // The service listens: a peer's call is answered (with the warning, as this processor has
        // no group scenes).
        ASSERT_TRUE(m_frame->m_hAlarmServiceThread);
        QTcpSocket peer;
        ASSERT_TRUE(ConnectToService(peer, m_nServicePort)) << "the service does not listen";
        peer.write("<CALL,2,0>");
        EXPECT_EQ(ReplyOf(peer), CAlarmService::WarningReply(wallreads::kSharedScene));
        EXPECT_EQ(StragglerThreadCount(), stragglers);
    }

    WallList ViewWindows(int group) const { return wallreads::ViewWindows(*m_view, group); }
    bool GroupAsListed(int group)
    {
        return !CWallChanges::Get().Unread(group).has_value() && ViewWindows(group) == m_sim.WindowsById(group);
    }

    std::unique_ptr<CExampleView> m_view;
    std::atomic<qint64> m_clockSeconds{0};
    testsupport::FrameDialogFakes m_dialogs;
    QTcpSocket m_peer;
    int m_nServicePort = 0;
    OperatorNoticeHandler m_noticesBefore;
    bool m_bNoticesKept = false;
    std::mutex m_lock;
    std::vector<tagOperatorNotice> m_told;
};

TEST_F(keptLinkStops, AlarmConfigurationBeforeTheAlarmsCallIsSentTellsNothingAndItsOkCallsTheSceneAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartWorld(wallreads::BasicWorldWithScene3(), 8000));
    PollingOnForTheGroup();
    const int calls = m_sim.CallCount(kSceneCall);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 1")));
    m_clockSeconds += 10;
    ASSERT_EQ(m_frame->StartAlarmThread(), 1);
    ASSERT_TRUE(RunHandOversUntilPollingStops()) << "the alarm never fired";

    // Opened now: the call's next hand-over is given up before anything went to the processor.
    bool sentBeforeOk = true;
    m_dialogs.Fake(QStringLiteral("CAlarmConfig"), IDOK, [&](tagFrameDialogIo*) {
        sentBeforeOk = m_sim.CallCount(kSceneCall) != calls;
        m_clockSeconds += 10;
    });
    m_frame->OnAlarmConfig();
    EXPECT_FALSE(sentBeforeOk) << "the scene call went to the processor before the dialog";

    // The input is still active: after OK the alarm is heard again and its scene called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(kSceneCall) > calls; }, kWaitMs))
        << "the alarm's scene was not called after OK";
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return GroupAsListed(0); }, kWaitMs));
    EXPECT_EQ(m_sim.WindowsById(0).size(), 2u) << "the processor did not take scene 10";
    EXPECT_FALSE(ToldNotTaken(wallreads::kProcessorOnlyScene)) << "told that a call never sent was not taken";
}

TEST_F(keptLinkStops, APeersCallCutBeforeItIsSentIsAnsweredAsNotMadeAndTheNewServiceAnswers)
{
    ASSERT_NO_FATAL_FAILURE(StartWorld(wallreads::BasicWorldWithScene3(), 8000));
    ASSERT_NO_FATAL_FAILURE(StartServiceAndPeer());
    PollingOnForTheGroup();
    const int calls = m_sim.CallCount(kSceneCall);
    const WallList before = m_sim.WindowsById(0);
    m_peer.write("<CALL,2,0>");
    ASSERT_TRUE(m_peer.waitForBytesWritten(5000));
    ASSERT_TRUE(RunHandOversUntilPollingStops()) << "the peer's call never came";

    // The service restarted as the communication settings' OK restarts it.
    m_frame->StartAlarmServer();
    EXPECT_EQ(ReplyOf(m_peer), CAlarmService::WarningReply(wallreads::kSharedScene));
    EXPECT_EQ(m_sim.CallCount(kSceneCall), calls) << "the scene call went to the processor";
    EXPECT_EQ(m_sim.WindowsById(0), before);
    EXPECT_FALSE(ToldNotTaken(wallreads::kSharedScene)) << "told that a call never made was not taken";

    // The new service listens: a peer's call is answered and reaches the processor.
    QTcpSocket again;
    ASSERT_TRUE(ConnectToService(again, m_nServicePort));
    again.write("<CALL,2,0>");
    EXPECT_EQ(ReplyOf(again), QByteArray("<OK>\r\n"));
    EXPECT_GT(m_sim.CallCount(kSceneCall), calls);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GroupAsListed(0); }, kWaitMs));
}

TEST_F(keptLinkStops, ACallReadingBackFourGroupsThroughAlarmConfigurationsOkLeavesNoThreadAndTheWallAsListed)
{
    CallReadingBackFourGroupsThrough(StopRoad::AlarmConfiguration);
}

TEST_F(keptLinkStops, ACallReadingBackFourGroupsThroughTheCommunicationSettingsOkLeavesNoThreadAndTheServiceListening)
{
    CallReadingBackFourGroupsThrough(StopRoad::CommunicationSettings);
}

}  // namespace keptlinkstopstest
