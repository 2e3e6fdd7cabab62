// A scene only the processor holds, called by the alarm box or the remote road while the wall's
// read of it waits: newer work (a scene by button or by the alarm box, a window opened or moved,
// a disconnect) is what the wall ends with, never the older list; a read the processor refuses
// is told, lights no button, leaves no window number to reuse, and the unread groups' retry reads
// it again. Against the simulated processor, with the whole frame.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/Threads.h"
#include "frame/MyBCGPCaptionBar.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "scenes/ScenesBarContext.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace stalereadbacktest {

using wallreads::kProcessorOnlyScene;
using wallreads::kSharedScene;
constexpr int kWaitMs = 20000;
// A read held this long answers within the alarm threads' stop (1 s) and the call time-out.
constexpr int kHeldMs = 600;
// Long enough for the alarm box's next scan to call its scene while the read is held.
constexpr int kHeldForAlarmMs = 2500;

using wallreads::WallList;

class staleReadBack : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        // Long enough for every held answer: a held read is answered, not given up.
        SetCallTimeouts(4000);
        // The retry's first read 2 of its seconds after a failure: 200 ms.
        CUnreadRetry::SetSecondForTests(100);
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);
        wallreads::StoreSharedScene();

        QFile basic(testsupport::SimScenario(QStringLiteral("processor-basic.json")));
        ASSERT_TRUE(basic.open(QIODevice::ReadOnly));
        QJsonObject scenario = QJsonDocument::fromJson(basic.readAll()).object();
        QJsonObject processor = scenario.value(QStringLiteral("processor")).toObject();
        processor.insert(QStringLiteral("scenes"), QJsonDocument::fromJson(R"([
            {"index": 9, "group": 0, "windows": [
                {"id": 0, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
                {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [1920, 0, 3839, 1079]}]},
            {"index": 2, "group": 0, "windows": [
                {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [0, 1080, 1919, 2159]}]}])")
                                                      .array());
        scenario.insert(QStringLiteral("processor"), processor);
        scenario.insert(QStringLiteral("alarmbox"),
                        QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        m_scenario = m_folder.File(QStringLiteral("stale-scenario.json"));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("stale-scenario.json"), QJsonDocument(scenario).toJson()));
        ASSERT_TRUE(m_sim.Start(m_scenario, {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        // Input 1 of the box calls scene 10, input 2 scene 3, both on group 0.
        ASSERT_NO_FATAL_FAILURE(wallreads::LoadAlarmBox(m_folder, "count=2\n1=0,9,1\n2=0,2,1\n"));

        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, true));
        m_scenesContext = MakeFrameScenesBarContext(m_frame.get());
        m_keys.SetContext(m_scenesContext.get());
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(ViewWindows(), SimWindows());
    }

    void TearDown() override
    {
        m_remote.Join();
        wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    static CAlarmDeviceManager& Manager() { return *CAlarmDeviceManager::GetInstance(); }

    WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList SimWindows() { return m_sim.WindowsById(0); }
    bool WallEmpty() const { return wallreads::WallEmpty(*m_view); }

    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList")); }
    // The events run until the simulator has the list read that follows `reads` earlier ones.
    bool WaitForListRead(int reads)
    {
        return QTest::qWaitFor([&] { return ListReads() > reads; }, kWaitMs);
    }

    // The remote road's scene call (the alarm and remote service's) on a worker of its own.
    void CallOnWorker(int sceneId) { m_remote.Start(*m_view, *m_frame, 0, sceneId); }
    bool FinishWorker() { return m_remote.Finish(kWaitMs); }

    // The alarm box's inputs (a bit per input) as the next scan finds them; the polling thread runs.
    void TriggerAlarm(int inputs)
    {
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 %1").arg(inputs)));
        m_clockSeconds += 10;
        if (!m_frame->g_hAlarmThreads[0]) {
            ASSERT_EQ(m_frame->StartAlarmThread(), 1);
        }
    }

    CMyBCGPCaptionBar& Bar() { return m_frame->m_wndSceneCaptionBar; }
    void Click(int sceneId)
    {
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().GetHotRect(sceneId - 1).center());
    }
    bool Lit(int sceneId) { return Bar().GetButton(sceneId - 1).nState == 1; }

    // The operator opens input 1 on the screen of column `col`, row 0, of group 0, as the source
    // tree's open does.
    int OpenOnScreen(int col) { return wallreads::OpenOnScreen(*m_view, 0, 3, 2, col, 1); }
    // The operator shows the window of that number full screen.
    void FullScreen(int nPos)
    {
        const std::vector<tagWallWindow>& list = m_view->m_wall.windows[0];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].nPos == nPos) {
                m_view->SendFullScreenWindow(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no window " << nPos;
    }

    // Lets the watcher make one poll and runs the events until `shown`.
    bool PollUntil(const std::function<bool()>& shown) { return m_polls.PollUntil(shown, kWaitMs); }
    // Lets the watcher poll on (a lost link takes a failed poll and the pause after it).
    bool PollsUntil(const std::function<bool()>& shown) { return m_polls.PollsUntil(shown, kWaitMs); }
    // The alarm polling thread running, with the box asked once and nothing active.
    void StartAlarmPolling()
    {
        const int asked = m_sim.CallCount(QStringLiteral("AlarmStatus"));
        ASSERT_EQ(m_frame->StartAlarmThread(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("AlarmStatus")) > asked; }, kWaitMs));
    }

    static QString Told(DeviceFailure failure, int sceneId)
    {
        return DeviceFailureText({failure, {QStringLiteral("1"), QString::number(sceneId)}}, GetLanguageIndex());
    }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

    QString m_scenario;
    std::unique_ptr<CExampleView> m_view;
    std::unique_ptr<IScenesBarContext> m_scenesContext;
    CScenesBar m_keys;
    wallreads::CRemoteSceneCall m_remote;
    wallreads::CWatcherPollGate m_polls;
    std::atomic<qint64> m_clockSeconds{0};
};

// Each newer work comes while the list read after scene 10 is held (or, for the move, while the
// call of stored scene 3 is): the wall ends with what the processor lists, never the older list.
TEST_F(staleReadBack, NewerWorkDuringAHeldReadShowsWhatTheProcessorLists)
{
    struct NewerCase {
        const char* what;
        int sceneId;       // the remote road's call
        const char* held;  // the call held meanwhile
        int heldMs;
        std::function<void()> newer;
        // The older list is left out with its log line (true), taken or read again (false).
        // The alarm box's call waits for the held read; whether its rebuild or the older list
        // reaches the wall first is the threads' race, and either way the wall ends right.
        std::optional<bool> dropped;
    };
    const std::vector<NewerCase> cases = {
        {"a stored scene by button", kProcessorOnlyScene, "HT_QueryWindowList", kHeldMs, [&] { Click(kSharedScene); },
         true},
        {"a stored scene by the alarm box", kProcessorOnlyScene, "HT_QueryWindowList", kHeldForAlarmMs,
         [&] {
             TriggerAlarm(0x0002);
             ASSERT_TRUE(QTest::qWaitFor([&] { return Lit(kSharedScene); }, kWaitMs));
         },
         std::nullopt},
        {"a window opened", kProcessorOnlyScene, "HT_QueryWindowList", kHeldMs, [&] { OpenOnScreen(2); }, false},
        {"a window opened and moved", kProcessorOnlyScene, "HT_QueryWindowList", kHeldMs,
         [&] {
             OpenOnScreen(2);
             FullScreen(2);
         },
         false},
        {"a window moved while a stored scene is called", kSharedScene, "HT_CallSceneByScrGroupID", kHeldMs,
         [&] { FullScreen(1); }, false},
    };
    for (const NewerCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->StopAlarmThreads();
        Manager().ResetChannelStates();
        ASSERT_TRUE(m_sim.Load(m_scenario));
        ASSERT_EQ(Connect(), 1);
        const int reads = ListReads();
        const int calls = m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID"));
        const QString logBefore = LogText();
        if (c.heldMs == kHeldForAlarmMs) {
            ASSERT_NO_FATAL_FAILURE(StartAlarmPolling());
        }
        ASSERT_TRUE(m_sim.Delay(QString::fromLatin1(c.held), c.heldMs));
        CallOnWorker(c.sceneId);
        if (c.sceneId == kProcessorOnlyScene) {
            ASSERT_TRUE(WaitForListRead(reads));
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")) > calls; }, kWaitMs));
        }
        c.newer();
        ASSERT_TRUE(FinishWorker());
        m_frame->StopAlarmThreads();
        QCoreApplication::processEvents();
        EXPECT_EQ(ViewWindows(), SimWindows());
        if (c.dropped) {
            EXPECT_EQ(LogText().mid(logBefore.size()).contains(QStringLiteral("有更新的场景调用或重建, 未采用")),
                      *c.dropped);
        }
    }
}

// The alarm box's scene 10 is read back while the operator disconnects: the disconnect ends the
// read with the alarm threads, and nothing it would bring is taken, not even once the processor
// has answered it.
TEST_F(staleReadBack, ADisconnectDuringAHeldReadLeavesTheWallEmpty)
{
    const int reads = ListReads();
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList"), kHeldMs));
    TriggerAlarm(0x0001);
    ASSERT_TRUE(WaitForListRead(reads));
    m_frame->Disconnect();
    // Any thread the disconnect stopped waiting for ends, and the held answer comes meanwhile.
    JoinStragglerThreads(kWaitMs);
    QTest::qWait(2 * kHeldMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(WallEmpty());
    EXPECT_FALSE(Lit(kProcessorOnlyScene));
    // Nothing of the read: only that the box is watched no more until the alarm configuration's OK.
    EXPECT_EQ(Notice(), DeviceFailureText({DeviceFailure::AlarmBoxesNotWatched, {}}, GetLanguageIndex()));
}

// The processor refuses the list once after the alarm box's scene 10: the operator is told, no
// button lights, and the retry shows the processor's two windows, without any poll.
TEST_F(staleReadBack, ARefusedReadIsToldAndTheRetryReadsItAgain)
{
    const int reads = ListReads();
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList")));
    TriggerAlarm(0x0001);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notice() == Told(DeviceFailure::SceneWallNotRead, kProcessorOnlyScene); },
                                kWaitMs));
    m_frame->StopAlarmThreads();
    EXPECT_FALSE(Lit(kProcessorOnlyScene));
    EXPECT_TRUE(m_view->m_wall.windows[0].empty());
    EXPECT_EQ(ListReads(), reads + 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ViewWindows() == SimWindows(); }, kWaitMs));
    EXPECT_EQ(SimWindows().size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notice().isEmpty(); }, kWaitMs));
}

// Before any poll the operator opens a window on the group whose read was refused: its list is
// read first, and the new window takes a number the processor does not use.
TEST_F(staleReadBack, AnOpenOnAGroupLeftUnreadTakesNoNumberTheProcessorUses)
{
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList")));
    CallOnWorker(kProcessorOnlyScene);
    ASSERT_TRUE(FinishWorker());
    ASSERT_TRUE(m_view->m_wall.windows[0].empty());
    const WallList scene = SimWindows();
    ASSERT_EQ(scene.size(), 2u);

    OpenOnScreen(2);
    const WallList after = SimWindows();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at(0), scene.at(0));
    EXPECT_EQ(after.at(1), scene.at(1));
    EXPECT_EQ(ViewWindows(), after);
}

// The processor falls silent while the list is read: the operator's scene by button and by hot key
// and an open on the group change nothing on the processor and hand out no number, the wall that
// could not be read is told, and once the processor answers again the watcher's polls bring the
// wall back to what it lists.
TEST_F(staleReadBack, ASilentProcessorDuringTheReadLeavesNothingHalfDone)
{
    const int reads = ListReads();
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList"), kHeldMs));
    CallOnWorker(kProcessorOnlyScene);
    ASSERT_TRUE(WaitForListRead(reads));
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(FinishWorker());
    Click(kSharedScene);
    m_keys.CallSceneByHotkey(kSharedScene);
    OpenOnScreen(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Lit(kSharedScene));
    EXPECT_TRUE(m_view->m_wall.windows[0].empty());
    EXPECT_TRUE(Notice().contains(Told(DeviceFailure::SceneWallNotRead, kProcessorOnlyScene))) << Notice().toStdString();

    ASSERT_TRUE(m_sim.Resume());
    // The first poll fails on the link the silence cost and has it reopened.
    ASSERT_TRUE(PollsUntil([&] { return m_frame->m_bOnline == 1 && ViewWindows() == SimWindows(); }));
    EXPECT_EQ(SimWindows().size(), 2u);
}

// The alarm box calls scene 10 and then scene 3, scan after scan: the wall ends with scene 3.
TEST_F(staleReadBack, TheAlarmBoxCallingTwoScenesBackToBackEndsWithTheSecond)
{
    TriggerAlarm(0x0001);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lit(kProcessorOnlyScene); }, kWaitMs));
    TriggerAlarm(0x0002);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lit(kSharedScene); }, kWaitMs));
    m_frame->StopAlarmThreads();
    QCoreApplication::processEvents();
    EXPECT_EQ(ViewWindows(), SimWindows());
    EXPECT_EQ(SimWindows().size(), 1u);
}

}  // namespace stalereadbacktest
