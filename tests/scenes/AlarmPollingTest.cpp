// The alarm polling thread: its cycles beside configuration loads, and, in the frame, an alarm
// box's input calling its linked scene on the simulated processor, selecting it in the scene list
// and marking its caption button; the frame's start and stop of the thread.
#include "app/Threads.h"
#include "frame/MyBCGPCaptionBar.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"
#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/AlarmPolling.h"
#include "scenes/ScenesBarContext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <mutex>

namespace {

// What the polling thread asked of the frame, in order.
class RecordingAlarmContext : public IAlarmPollingContext {
public:
    void StopScenePolling() override { Note(QStringLiteral("stop polling")); }
    // Answers 1 without any device, so no cycle in these tests sees a scene call fail.
    int CallSceneOnDevice(int group, int sceneId) override
    {
        Note(QStringLiteral("call %1 %2").arg(group).arg(sceneId));
        return 1;
    }
    void ShowAlarmScene(int sceneId) override { Note(QStringLiteral("show %1").arg(sceneId)); }

    // Takes the lock because the hundred-loads test reads the list while the polling thread is
    // still appending to it through Note.
    QStringList Calls()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }

private:
    void Note(const QString& text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls << text;
    }
    std::mutex m_lock;
    QStringList m_calls;
};

// The frame connected to the simulated processor, which keeps scene 5 (index 4) for group 0,
// with a real scene list and caption bar; an alarm box on COM 3 links input 1 to scene 5.
class alarmPolling : public ConnectTest {
protected:
    // The clock captures this and reads m_now at each call, so a test moves time by assigning
    // m_now. The manager is one instance for the whole process, which is why slots held by an
    // earlier test are reset here.
    void SetUp() override
    {
        ConnectTest::SetUp();
        m_now = QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0));
        Manager().SetClock([this] { return m_now; });
        Manager().ResetChannelStates();
    }

    static CAlarmDeviceManager& Manager() { return *CAlarmDeviceManager::GetInstance(); }

    // LoadConfig takes the scene list first and the device file second, the reverse of this
    // helper's parameters. The reset comes after the load so that no slot held under the earlier
    // links triggers under the new ones.
    void Load(const QByteArray& config, const QByteArray& scenes)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Alarm/alarm_config.ini"), config));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Alarm/alarmscenelist.ini"), scenes));
        Manager().LoadConfig(m_folder.File(QStringLiteral("Alarm/alarmscenelist.ini")),
                             m_folder.File(QStringLiteral("Alarm/alarm_config.ini")));
        Manager().ResetChannelStates();
    }

    // Builds on the basic scenario, replacing its scenes and adding an alarm box. The simulator
    // has to run before the COM port can be mapped to it, and the scene list gets its context
    // before it is created and filled.
    void StartFrame()
    {
        QFile basic(testsupport::SimScenario(QStringLiteral("processor-basic.json")));
        ASSERT_TRUE(basic.open(QIODevice::ReadOnly));
        QJsonObject scenario = QJsonDocument::fromJson(basic.readAll()).object();
        QJsonObject processor = scenario.value(QStringLiteral("processor")).toObject();
        // The two windows lie side by side without overlap, the first ending at column 1919 and
        // the second starting at 1920. Their ids 7 and 8 are what the box test later looks for on
        // group 0.
        processor.insert(QStringLiteral("scenes"), QJsonDocument::fromJson(R"([{"index": 4, "group": 0, "windows": [
            {"id": 7, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
            {"id": 8, "card": 3, "cut": [0, 1920, 0, 1080], "rect": [1920, 0, 3839, 1079]}]}])").array());
        scenario.insert(QStringLiteral("processor"), processor);
        // The box starts with no input active, so nothing can trigger until a test raises one by
        // command.
        scenario.insert(QStringLiteral("alarmbox"),
                        QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        ASSERT_TRUE(m_folder.Write(QStringLiteral("alarm-scenario.json"), QJsonDocument(scenario).toJson()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("alarm-scenario.json")), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        SetMainWindow(m_frame.get());
        m_frame->SetActiveView(&m_view);
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
        ASSERT_TRUE(m_frame->CreateSceneCaptionBar());

        m_scenesContext.store.SetDeviceVersion(0, 0x130501);
        m_scenes.SetContext(&m_scenesContext);
        ASSERT_EQ(m_scenes.Create(&m_page, CScenesBar::kControlId), 1);
        m_scenes.ReloadScenes(0);
        m_frame->SetScenesBar(&m_scenes);
        g_nPanel = 0;
    }

    // The thread stops first, while everything it uses still exists. The frame then lets go of the
    // scene list and the view, which are members of this class and are destroyed before the base's
    // members.
    void TearDown() override
    {
        if (m_frame) {
            m_frame->StopAlarmThreads();
            m_frame->SetScenesBar(nullptr);
            m_frame->SetActiveView(nullptr);
        }
        SetMainWindow(nullptr);
        // The clock must go before the calls below: it refers to this fixture or, in the
        // hundred-loads test, to a local variable that no longer exists, while the manager lives
        // on.
        Manager().SetClock(nullptr);
        Manager().LoadConfig(m_folder.File("none.ini"), m_folder.File("none.ini"));
        Manager().ResetChannelStates();
        platform::DropProfileCache();
        ConnectTest::TearDown();
    }

    void LoadAlarms(const QByteArray& config) { Load(config, "[AlarmDev1_Scene]\ncount=1\n1=0,4,1\n"); }

    std::vector<int> SimWindowIds(int group)
    {
        std::vector<int> ids;
        for (const QJsonValue& v : m_sim.Windows(group))
            ids.push_back(v.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }

    // Gives -1 unless exactly one row is selected, so neither an empty nor a multiple selection
    // can pass for the expected scene.
    int SelectedScene() const
    {
        const QList<QTreeWidgetItem*> selected = m_scenes.selectedItems();
        return selected.size() == 1 ? m_scenes.RowSceneId(m_scenes.indexOfTopLevelItem(selected[0])) : -1;
    }

    QDateTime m_now;
    CFrameWallView m_view;
    QWidget m_page;
    CScenesBarContext m_scenesContext;
    CScenesBar m_scenes;
};

TEST_F(alarmPolling, ACycleCallsTheTriggeredSceneThenShowsIt)
{
    Load("[Devices]\nCount=1\n", "[AlarmDev1_Scene]\ncount=1\n1=2,4,1\n");
    RecordingAlarmContext context;
    std::stop_source stop;
    // The full list compared at the end also covers this cycle: had it stopped the polling with
    // nothing held, an extra entry would stand first.
    EXPECT_EQ(alarmpolling::Cycle(stop.get_token(), Manager(), context), 0) << "nothing held";
    // Bit 0 is input 1, whose armed link holds slot 4; the next cycle turns that slot into scene
    // 5.
    Manager().ApplyInputMask(1, 0x0001);
    // Moves past the check time, so that the second scan is not refused as too close to the first.
    m_now = m_now.addSecs(5);
    EXPECT_EQ(alarmpolling::Cycle(stop.get_token(), Manager(), context), 1);
    // The scan gives group 0, whatever group the link names.
    EXPECT_EQ(context.Calls(), (QStringList{"stop polling", "call 0 5", "show 5"}));
}

TEST_F(alarmPolling, AHundredLoadsWhileTheThreadPollsDoNotCrash)
{
    // Boxes on a port that does not open, so that a cycle is quick; slots held so that scans
    // trigger. The clock runs under the manager's lock: every scan passes its interval.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("a/alarm_config.ini"),
                               "[Devices]\nCount=8\n[Device1]\nCOM=COM99\nDevAlarmStatus=1\n"
                               "[Device2]\nCOM=COM99\nDevAlarmStatus=1\n"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("a/alarmscenelist.ini"), "[AlarmDev1_Scene]\ncount=2\n1=0,4,1\n2=0,7,1\n"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("b/alarm_config.ini"), "[Devices]\nCount=0\n"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("b/alarmscenelist.ini"), ""));
    qint64 seconds = 0;
    // Each reading advances the time by ten seconds: the first gives 00:00:10, the second
    // 00:00:20.
    Manager().SetClock([&seconds] { return QDateTime(QDate(2026, 5, 1), QTime(0, 0)).addSecs(seconds += 10); });
    for (int s = 0; s < CAlarmDeviceManager::kSlots; s += 5)
        Manager().SetSlotState(1, s, 1);

    RecordingAlarmContext context;
    std::atomic<int> cycles{0};
    // The lambda uses this test's locals by reference, so the thread has to end before the body
    // does. No fatal assertion may stand between here and StopThread, since it would return early.
    ThreadHandle poller = CWorkerThread::Start("alarm polling test", [&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            alarmpolling::Cycle(stop, Manager(), context);
            // Raises inputs 1 and 2, which a's links tie to slots 4 and 7; under b's empty list
            // they have no link.
            Manager().ApplyInputMask(1, 0x0003);
            ++cycles;
        }
    });
    for (int i = 0; i < 100; ++i) {
        // The last load is a's, so the thread goes on triggering afterwards.
        const QString folder = m_folder.File(i % 2 ? QStringLiteral("a/") : QStringLiteral("b/"));
        Manager().LoadConfig(folder + QStringLiteral("alarmscenelist.ini"), folder + QStringLiteral("alarm_config.ini"));
    }
    testsupport::WaitUntil([&] { return cycles > 10 && !context.Calls().isEmpty(); });
    // A cycle and a load blocking each other would show here, as a thread that does not end within
    // five seconds.
    EXPECT_EQ(StopThread(&poller, 5000), 1);
    EXPECT_GT(cycles.load(), 0);
    EXPECT_FALSE(context.Calls().isEmpty());
}

TEST_F(alarmPolling, ABoxInputCallsItsLinkedSceneAndShowsIt)
{
    StartFrame();
    ASSERT_EQ(Connect(), 1);
    // ID 1 and COM3 have to match the box in the scenario and the port mapped in StartFrame,
    // otherwise the thread would poll a box that is not there.
    LoadAlarms("[Devices]\nCount=1\nchecktime=3\n[Device1]\nID=1\nCOM=COM3\nbaudrate=9600\nDevAlarmStatus=1\n");
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0x0001")));
    ASSERT_EQ(m_frame->StartAlarmThread(), 1);

    const std::vector<int> scene5{7, 8};
    // Events are processed on every try, because work handed over to this thread's widgets is done
    // only when this thread runs its event loop.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return SimWindowIds(0) == scene5 && SelectedScene() == 5 &&
               m_frame->m_wndSceneCaptionBar.GetButton(4).nState == 1;
    };
    // The result is not checked here; the three expectations below repeat the conditions one by
    // one, so a failure tells which of them was missed.
    testsupport::WaitUntil(shown, 20000);
    EXPECT_EQ(SimWindowIds(0), scene5);
    EXPECT_EQ(SelectedScene(), 5);
    EXPECT_EQ(m_frame->m_wndSceneCaptionBar.GetButton(4).nState, 1);

    // The first stop ends the thread and clears its handle; the second finds none and returns 0,
    // so stopping twice is allowed.
    EXPECT_EQ(m_frame->StopAlarmThreads(), 1);
    EXPECT_FALSE(m_frame->g_hAlarmThreads[0]);
    EXPECT_EQ(m_frame->StopAlarmThreads(), 0);
}

TEST_F(alarmPolling, NoDeviceCountedStartsNoThread)
{
    // The scene list still links input 1, so the device count alone decides that no thread starts.
    LoadAlarms("[Devices]\nCount=0\n");
    EXPECT_EQ(m_frame->StartAlarmThread(), 0);
    EXPECT_FALSE(m_frame->g_hAlarmThreads[0]);
    EXPECT_EQ(m_frame->StopAlarmThreads(), 0);
}

}  // namespace
