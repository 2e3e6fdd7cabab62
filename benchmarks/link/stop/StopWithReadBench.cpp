// Disconnect of the main frame against tessaly-sim on loopback, with the program's wait hook
// installed and a window that asks for a paint every 20 ms at most (from each of its paints).
//
// Figures: the median time of a Disconnect with nothing in flight, and of one while the unread
// group retry's read is held 4.5 s by the processor, the latter's extra time over the former, and
// the longest gap between the window's paints during such a Disconnect. Beside them, a switch from
// one mixed-matrix controller to another (a second simulator, sim/scenarios/processor-korvath.json)
// until it is done (the new controller current, its connect begun): after the first one's connect
// ended, and while that connect's output query waits for a reply the processor holds 4.5 s; the
// extra time, and the longest gap between paints during such a switch. Last, the time until the
// Alarm configuration dialog shows, opened while the alarm box's scene call waits for a reply the
// processor holds 3 s (a third simulator, with the alarm box on a pty and a wall view in front of
// the frame), against the same with nothing held; the extra time, and the longest gap between
// paints until the dialog shows.
// Last of all, the restore from a backup (command 33325) while the processor is silent, on
// processors of one, two and four groups (a fourth simulator), with the library's own time limits,
// the connection watcher on and the unread groups' retry at its own pace, the program folder and
// the backup holding the demo's installation: the operator's wait, from the confirmation until the
// restore's prompt shows.
// Targets: each extra time at most 250 ms; each longest gap under 100 ms; each restore within the
// library's reply time-out plus 1 s, whatever the number of groups.

#include "app/DeviceList.h"
#include "app/DeviceWaitHook.h"
#include "app/Globals.h"
#include "app/InfoTip.h"
#include "app/Prompt.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "platform/DeviceWait.h"
#include "support/BenchController.h"
#include "support/BenchTiming.h"
#include "link/WallReadSupport.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SharedScene.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "scenes/AlarmConfig.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "ui/RibbonComboBox.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kHeldMs = 4500;

testsupport::SimProcess* g_sim = nullptr;
testsupport::SimProcess* g_mixSim = nullptr;
testsupport::SimProcess* g_alarmSim = nullptr;
const testsupport::TempFolder* g_folder = nullptr;
CMainFrame* g_frame = nullptr;
std::vector<double> g_idleUs, g_heldUs, g_gapMs;
std::vector<double> g_switchIdleUs, g_switchHeldUs, g_switchIdleGapMs, g_switchGapMs;
std::vector<double> g_alarmIdleUs, g_alarmHeldUs, g_alarmIdleGapMs, g_alarmGapMs;

// Paints, and asks for its next paint, at most 20 ms after its last; notes when it painted.
class StopBenchProbe : public QWidget {
public:
    StopBenchProbe()
    {
        resize(160, 120);
        m_asker.setInterval(20);
        QObject::connect(&m_asker, &QTimer::timeout, this, [this] { update(); });
        m_asker.start();
    }
    void Begin()
    {
        m_paints.clear();
        m_clock.start();
        m_bRecording = true;
    }
    // The longest time in ms without a paint from Begin to now.
    double End()
    {
        m_bRecording = false;
        qint64 last = 0;
        qint64 gap = 0;
        for (const qint64 at : m_paints) {
            gap = std::max(gap, at - last);
            last = at;
        }
        return static_cast<double>(std::max(gap, m_clock.elapsed() - last));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), (++m_nPaints % 2) ? Qt::white : Qt::darkGray);
        if (m_bRecording)
            m_paints.push_back(m_clock.elapsed());
        // A timer does not run while a device call waits: the next paint is asked for here too,
        // and from every paint while recording, so that one is pending whenever a wait begins.
        if (m_bRecording || platform::DeviceCallWaiting())
            update();
    }

private:
    QTimer m_asker;
    QElapsedTimer m_clock;
    std::vector<qint64> m_paints;
    bool m_bRecording = false;
    int m_nPaints = 0;
};

StopBenchProbe* g_probe = nullptr;

bool ConnectFrame()
{
    QEventLoop loop;
    int online = -1;
    const auto finished = QObject::connect(g_frame, &CMainFrame::connectFinished, &loop, [&](int bOnline) {
        online = bOnline;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    g_frame->OnConnectRequest();
    if (g_frame->IsConnecting())
        loop.exec();
    QObject::disconnect(finished);
    return online == 1;
}

// Runs the events until the processor has received more than `count` calls of that name.
bool WaitForCall(const QString& call, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (g_sim->CallCount(call) <= count) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void BM_DisconnectNothingInFlight(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!ConnectFrame()) {
            state.SkipWithError("the connect did not end online");
            break;
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        g_frame->Disconnect();
        g_idleUs.push_back(MicrosSince(start));
    }
}
BENCHMARK(BM_DisconnectNothingInFlight)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DisconnectWithTheRetrysReadHeld(benchmark::State& state)
{
    const QString read = QStringLiteral("HT_QueryWindowList/0");
    for (auto _ : state) {
        state.PauseTiming();
        if (!ConnectFrame()) {
            state.SkipWithError("the connect did not end online");
            break;
        }
        const int reads = g_sim->CallCount(read);
        g_sim->Delay(read, kHeldMs);
        tagUnreadGroup unread;
        unread.nPanel = unread.nGroup = 0;
        wallcmd::MarkGroupUnread(unread);
        CWallChanges::Get().WantRetry(0);
        if (!WaitForCall(read, reads)) {
            state.SkipWithError("the retry did not read");
            break;
        }
        state.ResumeTiming();
        g_probe->Begin();
        const Clock::time_point start = Clock::now();
        g_frame->Disconnect();
        g_heldUs.push_back(MicrosSince(start));
        g_gapMs.push_back(g_probe->End());
        state.PauseTiming();
        // The held answer goes to a link that is closed; the next connect opens another.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["paint_gap_ms"] = g_gapMs.empty() ? 0 : *std::max_element(g_gapMs.begin(), g_gapMs.end());
}
BENCHMARK(BM_DisconnectWithTheRetrysReadHeld)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- The controller switch --------------------------------------------------------------------

constexpr uint kControllerCombo = 33337;

// Two mixed matrices at the second simulator, the current one 1; controller 1 has a combination of
// 3 x 2, controller 2 an empty one, so its connect reads no output.
void UseMixedMatrices()
{
    const int port = g_mixSim->Port();
    QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"1\">\r\n");
    for (int id = 1; id <= 2; ++id)
        list += QStringLiteral("<device id=\"%1\" enable=\"1\" name=\"Mix%1\" type=\"5\" NetModeType=\"1\" "
                               "ip=\"127.0.0.1\" port=\"%2\" com=\"COM1\" baudrate=\"115200\" />\r\n")
                    .arg(id)
                    .arg(port);
    list += QStringLiteral("</device_list>\r\n");
    g_folder->Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), list.toUtf8());
    g_folder->Write(QStringLiteral("Controllers/Config/MixMatrixMap.xml"),
                    "<?xml version=\"1.0\" ?>\r\n<ROOT>\r\n<mixmatrix_list>\r\n"
                    "<mix id=\"1\" comb_h=\"3\" comb_v=\"2\" resolution=\"0\" />\r\n"
                    "<mix id=\"2\" comb_h=\"0\" comb_v=\"0\" resolution=\"0\" />\r\n</mixmatrix_list>\r\n</ROOT>\r\n");
    CDeviceList::GetInstance().Load(g_folder->File(QStringLiteral("Controllers/Config/MultiDevice.xml")));
    CMixMatrixStore::GetInstance().LoadMixMatrix(g_folder->File(QStringLiteral("Controllers/Config/MixMatrixMap.xml")));
    if (g_frame->IsConnecting() || g_frame->m_bOnline)
        g_frame->Disconnect();
    CDeviceList::GetInstance().SetCurrentIndex(1);
    g_nProcessorType = 5;
    if (!g_frame->m_wndRibbonBar.FindByID(kControllerCombo))
        g_frame->CreateRibbonBar();
    else
        g_frame->FillControllerCombo();
}

// Picks the controller of that name in the ribbon's box; false when the box does not list it.
bool PickController(const QString& name)
{
    auto* combo = qobject_cast<CRibbonComboBox*>(g_frame->m_wndRibbonBar.FindByID(kControllerCombo));
    return combo && combo->SelectItem(name) && g_frame->GetCommandRouter()->SendCommand(kControllerCombo);
}

// Runs the events until `done` holds; false after 30 s.
bool RunUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The current controller is `id`, and its connect has ended online.
bool ConnectedTo(int id)
{
    return CDeviceList::GetInstance().GetCurrentIndex() == id && !g_frame->IsConnecting() && g_frame->m_bOnline;
}

// Controller 1 current, its connect ended (heldMs 0) or waiting for its output query's reply,
// which the processor holds heldMs.
bool ControllerOneReady(int heldMs)
{
    if (CDeviceList::GetInstance().GetCurrentIndex() == 1 && !(PickController(QStringLiteral("Mix2")) &&
                                                               RunUntil([] { return ConnectedTo(2); })))
        return false;
    const QString query = QStringLiteral("KORVATHS_500_QueryInputOutputMap");
    const int queries = g_mixSim->CallCount(query);
    if (heldMs > 0)
        g_mixSim->Delay(query, heldMs, 1);
    if (!PickController(QStringLiteral("Mix1")))
        return false;
    if (heldMs == 0)
        return RunUntil([] { return ConnectedTo(1); });
    return RunUntil([queries, &query] {
        return g_mixSim->CallCount(query) > queries && g_frame->IsWaitingForKorvathsQuery();
    });
}

// The time from the pick of controller 2 until the switch is done: controller 2 is current and
// its connect has begun (the one of controller 1 given up or ended, the frame let go of its link).
void MeasureSwitch(benchmark::State& state, int heldMs, std::vector<double>* pTimes, std::vector<double>* pGaps)
{
    UseMixedMatrices();
    for (auto _ : state) {
        state.PauseTiming();
        if (!ControllerOneReady(heldMs)) {
            state.SkipWithError("controller 1 did not connect");
            break;
        }
        state.ResumeTiming();
        g_probe->Begin();
        const Clock::time_point start = Clock::now();
        const bool picked = PickController(QStringLiteral("Mix2"));
        const bool done = picked && RunUntil([] {
            return CDeviceList::GetInstance().GetCurrentIndex() == 2 && g_frame->IsConnecting();
        });
        pTimes->push_back(MicrosSince(start));
        pGaps->push_back(g_probe->End());
        state.PauseTiming();
        if (!done || !RunUntil([] { return ConnectedTo(2); })) {
            state.SkipWithError("the switch did not end online");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["paint_gap_ms"] = pGaps->empty() ? 0 : *std::max_element(pGaps->begin(), pGaps->end());
}

void BM_ControllerSwitchNothingHeld(benchmark::State& state)
{
    MeasureSwitch(state, 0, &g_switchIdleUs, &g_switchIdleGapMs);
}
BENCHMARK(BM_ControllerSwitchNothingHeld)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ControllerSwitchWithTheOutputQueryHeld(benchmark::State& state)
{
    MeasureSwitch(state, kHeldMs, &g_switchHeldUs, &g_switchGapMs);
}
BENCHMARK(BM_ControllerSwitchWithTheOutputQueryHeld)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Alarm configuration while the alarm box's scene call waits --------------------------------

constexpr int kAlarmHeldMs = 3000;
const QString kAlarmSceneCall = QStringLiteral("HT_CallSceneByScrGroupID");
const QString kAlarmListRead = QStringLiteral("HT_QueryWindowList/0");

// The alarm box's clock: seconds past noon of a fixed day, turned on before each call so that the
// input counts afresh.
std::atomic<qint64> g_alarmClockSeconds{0};
std::unique_ptr<CFrameWallView> g_alarmView;

// processor-basic.json with scene 10 (index 9, windows 0 and 1) and scene 3 (index 2) on group 0,
// and alarm box 1 with its inputs quiet; empty when the basic scenario cannot be read.
QByteArray AlarmWorld()
{
    QFile in(testsupport::SimScenario(QStringLiteral("processor-basic.json")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    processor[QStringLiteral("scenes")] = QJsonDocument::fromJson(R"([
        {"index": 9, "group": 0, "windows": [
            {"id": 0, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
            {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [1920, 0, 3839, 1079]}]},
        {"index": 2, "group": 0, "windows": [
            {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [0, 1080, 1919, 2159]}]}])")
                                               .array();
    root[QStringLiteral("processor")] = processor;
    root.insert(QStringLiteral("alarmbox"), QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
    return QJsonDocument(root).toJson();
}

// The third simulator as the one controller (type 4), its alarm box on COM3 asked every 3 s and
// calling scene 10 on group 0 from input 1, the scenes kept in the program folder, a wall view in
// front of the frame, and the frame connected. False when any of it failed.
bool UseAlarmWorld()
{
    if (g_frame->IsConnecting() || g_frame->m_bOnline)
        g_frame->Disconnect();
    testsupport::UseBenchController(*g_folder, g_alarmSim->Port());
    CDeviceList::GetInstance().SetCurrentIndex(1);
    if (g_frame->m_wndRibbonBar.FindByID(kControllerCombo))
        g_frame->FillControllerCombo();
    if (!g_alarmSim->MapComPort(3, QStringLiteral("alarmbox")))
        return false;

    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.SetClock([] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)).addSecs(g_alarmClockSeconds.load()); });
    alarms.ResetChannelStates();
    CSceneStore::GetInstance()->SetFolder(g_folder->Path() + QStringLiteral("Layouts/"));
    if (!testsupport::SaveSharedScene())
        return false;
    if (!g_folder->Write(QStringLiteral("Alarm/alarm_config.ini"),
                         "[Devices]\nCount=1\nchecktime=3\n[Device1]\nID=1\nCOM=COM3\nbaudrate=9600\n"
                         "DevAlarmStatus=1\n") ||
        !g_folder->Write(QStringLiteral("Alarm/alarmscenelist.ini"), "[AlarmDev1_Scene]\ncount=1\n1=0,9,1\n"))
        return false;
    alarms.LoadConfig(g_folder->File(QStringLiteral("Alarm/alarmscenelist.ini")),
                      g_folder->File(QStringLiteral("Alarm/alarm_config.ini")));

    g_nPanel = 0;
    SetMainWindow(g_frame);
    g_frame->CreateStatusBar();
    if (!g_frame->CreateSceneCaptionBar())
        return false;
    g_alarmView = std::make_unique<CFrameWallView>();
    g_frame->SetActiveView(g_alarmView.get());
    for (tagPanelConfig& record : g_frame->m_PanelConfig)
        record.nLogSub = 2;
    g_alarmView->resize(1280, 800);
    g_alarmView->show();
    QCoreApplication::processEvents();
    g_alarmView->OnInitialUpdate();
    g_frame->InitialUpdateFrame();
    return ConnectFrame();
}

// A wall view in front of the frame, shown and laid out as the program's is, unless one is there.
void ShowWallView()
{
    if (g_alarmView)
        return;
    g_nPanel = 0;
    SetMainWindow(g_frame);
    g_alarmView = std::make_unique<CFrameWallView>();
    g_frame->SetActiveView(g_alarmView.get());
    g_alarmView->resize(1280, 800);
    g_alarmView->show();
    QCoreApplication::processEvents();
    g_alarmView->OnInitialUpdate();
    g_frame->InitialUpdateFrame();
}

// Undoes UseAlarmWorld once the alarm threads have stopped.
void LeaveAlarmWorld()
{
    if (!g_alarmView)
        return;
    g_frame->StopAlarmThreads();
    g_frame->Disconnect();
    g_frame->SetActiveView(nullptr);
    g_alarmView.reset();
    SetMainWindow(nullptr);
    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.SetClock(nullptr);
    alarms.LoadConfig(g_folder->File(QStringLiteral("none.ini")), g_folder->File(QStringLiteral("none.ini")));
    alarms.ResetChannelStates();
    CSceneStore::GetInstance()->SetFolder(QString());
    CSceneStore::GetInstance()->LoadAll();
}

// The alarm thread polling its box again, from fresh channel states; with `held`, input 1 calls
// scene 10 and the processor holds the call's reply, until the call has reached it (the input
// quiet again). False when the call never came.
bool AlarmPolling(bool held)
{
    g_frame->StopAlarmThreads();
    CAlarmDeviceManager::GetInstance()->ResetChannelStates();
    if (!held)
        return g_frame->StartAlarmThread() == 1;
    const int calls = g_alarmSim->CallCount(kAlarmSceneCall);
    if (!g_alarmSim->Delay(kAlarmSceneCall, kAlarmHeldMs) || !g_alarmSim->Command(QStringLiteral("alarmbox inputs 1 1")))
        return false;
    g_alarmClockSeconds += 10;
    if (g_frame->StartAlarmThread() != 1)
        return false;
    const bool came = RunUntil([calls] { return g_alarmSim->CallCount(kAlarmSceneCall) > calls; });
    return g_alarmSim->Command(QStringLiteral("alarmbox inputs 1 0")) && came;
}

// The time from the command until the Alarm configuration dialog shows (the row's time), closed
// with Cancel; with `held`, while the alarm's scene call waits for its held reply.
void MeasureAlarmConfig(benchmark::State& state, bool held, std::vector<double>* pTimes, std::vector<double>* pGaps)
{
    if (!g_alarmView && !UseAlarmWorld()) {
        state.SkipWithError("the alarm box's processor did not connect");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!AlarmPolling(held)) {
            state.SkipWithError("the alarm's scene call did not reach the processor");
            break;
        }
        const int reads = g_alarmSim->CallCount(kAlarmListRead);
        testsupport::ModalScript script;
        Clock::time_point shown;
        double gap = 0;
        script.Then<CAlarmConfig>([&](CAlarmConfig* dialog) {
            shown = Clock::now();
            gap = g_probe->End();
            dialog->reject();
        });
        state.ResumeTiming();
        g_probe->Begin();
        const Clock::time_point start = Clock::now();
        g_frame->OnAlarmConfig();
        state.PauseTiming();
        if (script.Done() != 1) {
            g_probe->End();
            state.SkipWithError("Alarm configuration did not show");
            break;
        }
        const auto untilShown = std::chrono::duration_cast<std::chrono::microseconds>(shown - start);
        state.SetIterationTime(static_cast<double>(untilShown.count()) / 1e6);
        pTimes->push_back(static_cast<double>(untilShown.count()));
        pGaps->push_back(gap);
        // The call ends on the link, which the dialog kept, and its group is read back.
        if (held && !RunUntil([reads] {
                return g_alarmSim->CallCount(kAlarmListRead) > reads && !CWallChanges::Get().Unread(0).has_value();
            })) {
            state.SkipWithError("the held scene was not read back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["paint_gap_ms"] = pGaps->empty() ? 0 : *std::max_element(pGaps->begin(), pGaps->end());
}

void BM_AlarmConfigurationNothingHeld(benchmark::State& state)
{
    MeasureAlarmConfig(state, false, &g_alarmIdleUs, &g_alarmIdleGapMs);
}
BENCHMARK(BM_AlarmConfigurationNothingHeld)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AlarmConfigurationWithASceneCallsReplyHeld(benchmark::State& state)
{
    MeasureAlarmConfig(state, true, &g_alarmHeldUs, &g_alarmGapMs);
}
BENCHMARK(BM_AlarmConfigurationWithASceneCallsReplyHeld)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The restore from a backup while the processor is silent ---------------------------------

constexpr uint kRestore = 33325;
testsupport::SimProcess* g_restoreSim = nullptr;
std::map<int, std::vector<double>> g_restoreUs;  // by the number of groups

// The fourth simulator as the one controller, a splicing processor of `groups` groups each holding
// two windows, with the connection watcher on as the program's communication settings switch it
// on; the frame connected to it with a wall view in front. False when it did not connect.
bool ConnectRestoreWorld(int groups)
{
    if (g_frame->IsConnecting() || g_frame->m_bOnline)
        g_frame->Disconnect();
    const QString world = QStringLiteral("restore-world.json");
    if (!g_restoreSim->Clear() || !g_restoreSim->Resume() ||
        !g_folder->Write(world, wallreads::FourGroups(false, groups)) || !g_restoreSim->Load(g_folder->File(world)))
        return false;
    testsupport::UseBenchController(*g_folder, g_restoreSim->Port());
    g_folder->Write(QStringLiteral("Controllers/Config/setting.ini"),
                    "[SoftWare]\r\nLanguage=Chinese\r\nSkin=2\r\n[AUTOCHECKSOURCELIST]\r\nFLAG=1\r\nPollTime=12\r\n");
    CDeviceList::GetInstance().SetCurrentIndex(1);
    ShowWallView();
    g_frame->LoadControllerConfig(1);
    return ConnectFrame();
}

// The files of the demo's installation (scripts/demo lays out its program folder from these)
// below the folders the restore takes, copied into the folder: the program's files, its pictures
// and texts and the demo's configuration, which a backup of that installation holds. Left out are
// the files that choose the controller and its devices (the controller list, the settings, the
// keyboard and controller 1's own configuration): the bench's own stand there. False when a file
// could not be copied.
bool AddDemoInstallation(const testsupport::TempFolder& folder)
{
    static const QStringList restored = {QStringLiteral("pictures"), QStringLiteral("Languages"),
                                         QStringLiteral("Controllers"), QStringLiteral("camera_scene")};
    static const QStringList left = {QStringLiteral("Controllers/Config/MultiDevice.xml.in"),
                                     QStringLiteral("Controllers/Config/setting.ini"),
                                     QStringLiteral("Controllers/Config/Keyboard.ini.in")};
    for (const char* root : {TESSALY_SOURCE_DIR "/res/home-template", TESSALY_BINARY_DIR "/home-template",
                             TESSALY_SOURCE_DIR "/res/demo-home"}) {
        const QDir base(QString::fromUtf8(root));
        QDirIterator it(base.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = base.relativeFilePath(file);
            if (!restored.contains(relative.section(QLatin1Char('/'), 0, 0)) || left.contains(relative) ||
                relative.startsWith(QLatin1String("Controllers/1/Config/")))
                continue;
            const QString target = folder.File(relative);
            QFile::remove(target);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
                return false;
        }
    }
    return true;
}

// The operator's wait: from the confirmation of the restore (command 33325) until its prompt has
// shown, with the processor silent since the connect, the watcher on and the unread groups' retry
// at its own pace, as the program runs. The program folder holds the demo's installation, and the
// backup is that installation's own configuration: the restore's file work is what the operator
// waits for on the demo.
void BM_RestoreWithTheProcessorSilent(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    testsupport::TempFolder backup;
    if (!AddDemoInstallation(*g_folder) || !AddDemoInstallation(backup) ||
        !backup.Write(QStringLiteral("Controllers/1/Layouts/readme.txt"), "no scene")) {
        state.SkipWithError("the backup could not be written");
        return;
    }
    CMainFrame::SetBackupFolderChooser([&backup](QWidget*) { return backup.Path(); });
    CUnreadRetry::SetSecondForTests(0);
    // The program's own prompt boxes, played as the operator: OK on the confirmation, and the
    // restore's prompt noted once it shows and takes input.
    const PromptHandler before = SetPromptHandler({});
    for (auto _ : state) {
        state.PauseTiming();
        if (!ConnectRestoreWorld(groups)) {
            state.SkipWithError("the processor did not connect");
            break;
        }
        for (const char* file : {"Controllers/Config/MultiDevice.xml", "Controllers/Config/setting.ini"})
            backup.Write(QString::fromLatin1(file), g_folder->Read(QString::fromLatin1(file)));
        g_restoreSim->Silence();
        std::optional<Clock::time_point> confirmed, shown;
        QString text;
        testsupport::ModalScript script;
        script.Then<CInfoTip>([&](CInfoTip* box) {
            box->OkButton()->click();
            confirmed = Clock::now();
        });
        script.Then<CInfoTip>([&](CInfoTip* box) {
            shown = Clock::now();
            text = box->Text();
            box->OkButton()->click();
        });
        g_frame->GetCommandRouter()->SendCommand(kRestore);
        if (!RunUntil([&] { return shown.has_value(); }) || !confirmed ||
            !text.startsWith(QStringLiteral("备份文件,恢复成功!"))) {
            state.SkipWithError("the restore showed no prompt");
            break;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(*shown - *confirmed);
        state.SetIterationTime(static_cast<double>(wait.count()) / 1e6);
        g_restoreUs[groups].push_back(static_cast<double>(wait.count()));
        g_restoreSim->Resume();
        g_frame->Disconnect();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    SetPromptHandler(before);
    CUnreadRetry::SetSecondForTests(20);
    CMainFrame::SetBackupFolderChooser({});
}
BENCHMARK(BM_RestoreWithTheProcessorSilent)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The figures of one comparison, and whether they meet their targets.
void PrintComparison(const char* idleLine, const std::vector<double>& idleUs, const char* heldLine,
                     const std::vector<double>& heldUs, const std::vector<double>& gapsMs)
{
    if (idleUs.empty() || heldUs.empty() || gapsMs.empty())
        return;
    const double idle = Median(idleUs) / 1000.0;
    const double held = Median(heldUs) / 1000.0;
    const double gap = *std::max_element(gapsMs.begin(), gapsMs.end());
    std::printf("\n%-60s %8.1f ms\n", idleLine, idle);
    std::printf("%-60s %8.1f ms\n", heldLine, held);
    std::printf("extra time: %.1f ms, target at most 250 ms: %s\n", held - idle,
                held - idle <= 250.0 ? "met" : "NOT met");
    std::printf("longest gap between paints: %.1f ms, target under 100 ms: %s\n", gap,
                gap < 100.0 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CBCGPTessalyApp::Create();
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    SetLogDir(folder.Path() + "Log");
    testsupport::PromptRecorder prompts;

    testsupport::SimProcess sim;
    if (!testsupport::StartBenchController(sim, folder))
        return 1;
    g_sim = &sim;
    g_folder = &folder;
    testsupport::SimProcess mixSim;
    if (!mixSim.Start(testsupport::SimScenario("processor-korvath.json"))) {
        std::fprintf(stderr, "tessaly-sim did not start its mixed matrix\n");
        return 1;
    }
    g_mixSim = &mixSim;
    testsupport::SimProcess alarmSim;
    const QString alarmWorld = QStringLiteral("alarm-world.json");
    if (!folder.Write(alarmWorld, AlarmWorld()) || !alarmSim.Start(folder.File(alarmWorld), {.pty = true})) {
        std::fprintf(stderr, "tessaly-sim did not start its alarm box\n");
        return 1;
    }
    g_alarmSim = &alarmSim;
    testsupport::SimProcess restoreSim;
    if (!restoreSim.Start(testsupport::SimScenario("processor-basic.json"))) {
        std::fprintf(stderr, "tessaly-sim did not start its processor for the restore\n");
        return 1;
    }
    g_restoreSim = &restoreSim;
    HT_Initialize();
    // The retry's first read 40 ms after the group came to be wanted.
    CUnreadRetry::SetSecondForTests(20);
    {
        CMainFrame frame;
        frame.m_bAutoCheckSourceList = 0;
        frame.show();
        StopBenchProbe probe;
        probe.show();
        for (int i = 0; i < 200 && !(probe.windowHandle() && probe.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        CDeviceWaitHook hook;
        platform::SetDeviceWaitHook(&hook);
        g_frame = &frame;
        g_probe = &probe;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        LeaveAlarmWorld();
        g_probe = nullptr;
        g_frame = nullptr;
        platform::SetDeviceWaitHook(nullptr);
    }
    CUnreadRetry::SetSecondForTests(0);
    HT_Uninitialize();

    PrintComparison("Disconnect, nothing in flight, median:", g_idleUs,
                    "Disconnect, the retry's read held 4.5 s, median:", g_heldUs, g_gapMs);
    PrintComparison("Controller switch, nothing held, median:", g_switchIdleUs,
                    "Controller switch, the output query's reply held 4.5 s, median:", g_switchHeldUs, g_switchGapMs);
    if (!g_switchIdleGapMs.empty())
        std::printf("(with nothing held, the longest gap between paints: %.1f ms)\n",
                    *std::max_element(g_switchIdleGapMs.begin(), g_switchIdleGapMs.end()));
    PrintComparison("Alarm configuration shown, nothing held, median:", g_alarmIdleUs,
                    "Alarm configuration shown, a scene call's reply held 3 s, median:", g_alarmHeldUs, g_alarmGapMs);
    if (!g_alarmIdleGapMs.empty())
        std::printf("(with nothing held, the longest gap between paints: %.1f ms)\n",
                    *std::max_element(g_alarmIdleGapMs.begin(), g_alarmIdleGapMs.end()));
    const double limitMs = contrl::Timeouts().nReceiveMs + 1000.0;
    for (const auto& [groups, times] : g_restoreUs) {
        if (times.empty())
            continue;
        const double worst = *std::max_element(times.begin(), times.end()) / 1000.0;
        std::printf("\nRestore, the processor silent, %d group(s): median %.1f ms, longest %.1f ms; target at most "
                    "%.0f ms: %s\n",
                    groups, Median(times) / 1000.0, worst, limitMs, worst <= limitMs ? "met" : "NOT met");
    }
    CBCGPTessalyApp::Destroy();
    return 0;
}
