// Disconnect of the main frame against tessaly-sim on loopback, with the program's wait hook
// installed and a window that asks for a paint every 20 ms at most (from each of its paints).
//
// Figures: the median time of a Disconnect with nothing in flight, and of one while the unread
// group retry's read is held 4.5 s by the processor, the latter's extra time over the former, and
// the longest gap between the window's paints during such a Disconnect. Beside them, a switch from
// one mixed-matrix controller to another (a second simulator, sim/scenarios/processor-korvath.json)
// until it is done (the new controller current, its connect begun): after the first one's connect
// ended, and while that connect's output query waits for a reply the processor holds 4.5 s; the
// extra time, and the longest gap between paints during such a switch.
// Targets: each extra time at most 250 ms; each longest gap under 100 ms.

#include "app/DeviceList.h"
#include "app/DeviceWaitHook.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "platform/DeviceWait.h"
#include "support/BenchController.h"
#include "support/BenchTiming.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonComboBox.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kHeldMs = 4500;

testsupport::SimProcess* g_sim = nullptr;
testsupport::SimProcess* g_mixSim = nullptr;
const testsupport::TempFolder* g_folder = nullptr;
CMainFrame* g_frame = nullptr;
std::vector<double> g_idleUs, g_heldUs, g_gapMs;
std::vector<double> g_switchIdleUs, g_switchHeldUs, g_switchIdleGapMs, g_switchGapMs;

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
    CBCGPTessalyApp::Destroy();
    return 0;
}
