// Disconnect of the main frame against tessaly-sim on loopback, with the program's wait hook
// installed and a window that asks for a paint every 20 ms at most (from each of its paints).
//
// Figures: the median time of a Disconnect with nothing in flight, and of one while the unread
// group retry's read is held 4.5 s by the processor, the latter's extra time over the former, and
// the longest gap between the window's paints during such a Disconnect.
// Targets: the extra time at most 250 ms; the longest gap under 100 ms.
//
// Beside it, Alarm configuration opened (and closed with OK) while an alarm thread's scene call
// waits 3 s for the processor's answer, against one opened with nothing in flight: the time until
// the dialog shows, and the longest gap between paints until OK has waited for the call's end.
// Targets likewise: the extra time at most 250 ms; the longest gap under 100 ms.

#include "app/DeviceList.h"
#include "app/DeviceWaitHook.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "platform/DeviceWait.h"
#include "support/BenchController.h"
#include "support/BenchTiming.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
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
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kHeldMs = 4500;

testsupport::SimProcess* g_sim = nullptr;
CMainFrame* g_frame = nullptr;
std::vector<double> g_idleUs, g_heldUs, g_gapMs;
std::vector<double> g_configIdleUs, g_configHeldUs, g_configGapMs;
constexpr int kSceneHeldMs = 3000;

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
        // A timer does not run while a device call waits: the next paint is asked for here too.
        if (platform::DeviceCallWaiting())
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

// Alarm configuration opened with OK; the time until its dialog showed.
double OpenAlarmConfiguration()
{
    Clock::time_point shown{};
    SetFrameDialog(QStringLiteral("CAlarmConfig"), [&](CMainFrame*) -> int {
        shown = Clock::now();
        return IDOK;
    });
    const Clock::time_point start = Clock::now();
    g_frame->OnAlarmConfig();
    SetFrameDialog(QStringLiteral("CAlarmConfig"), {});
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(shown - start).count());
}

void BM_AlarmConfigurationNothingInFlight(benchmark::State& state)
{
    if (!ConnectFrame()) {
        state.SkipWithError("the connect did not end online");
        return;
    }
    for (auto _ : state)
        g_configIdleUs.push_back(OpenAlarmConfiguration());
    g_frame->Disconnect();
}
BENCHMARK(BM_AlarmConfigurationNothingInFlight)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AlarmConfigurationWithASceneCallHeld(benchmark::State& state)
{
    const QString call = QStringLiteral("HT_CallSceneByScrGroupID");
    if (!ConnectFrame()) {
        state.SkipWithError("the connect did not end online");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const int calls = g_sim->CallCount(call);
        g_sim->Delay(call, kSceneHeldMs);
        // An alarm thread's scene call, as the polling makes it, on the stops the frame gives it.
        g_frame->g_hAlarmThreads[1] = CWorkerThread::Start(
            "bench alarm", [linkGoes = g_frame->m_alarmThreadsLinkGoes.get_token()](std::stop_token stop) {
                const CStopEndsWaits ends(linkGoes, stop);
                HT_CallSceneByScrGroupID(g_lDeviceHandle, 9, 0);
            });
        if (!WaitForCall(call, calls)) {
            state.SkipWithError("the scene call did not come");
            break;
        }
        state.ResumeTiming();
        g_probe->Begin();
        g_configHeldUs.push_back(OpenAlarmConfiguration());
        g_configGapMs.push_back(g_probe->End());
    }
    g_frame->Disconnect();
    state.counters["paint_gap_ms"] =
        g_configGapMs.empty() ? 0 : *std::max_element(g_configGapMs.begin(), g_configGapMs.end());
}
BENCHMARK(BM_AlarmConfigurationWithASceneCallHeld)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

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

    if (!g_idleUs.empty() && !g_heldUs.empty()) {
        const double idle = Median(g_idleUs) / 1000.0;
        const double held = Median(g_heldUs) / 1000.0;
        const double gap = *std::max_element(g_gapMs.begin(), g_gapMs.end());
        std::printf("\n%-52s %8.1f ms\n", "Disconnect, nothing in flight, median:", idle);
        std::printf("%-52s %8.1f ms\n", "Disconnect, the retry's read held 4.5 s, median:", held);
        std::printf("extra time: %.1f ms, target at most 250 ms: %s\n", held - idle,
                    held - idle <= 250.0 ? "met" : "NOT met");
        std::printf("longest gap between paints: %.1f ms, target under 100 ms: %s\n", gap,
                    gap < 100.0 ? "met" : "NOT met");
    }
    if (!g_configIdleUs.empty() && !g_configHeldUs.empty()) {
        const double idle = Median(g_configIdleUs) / 1000.0;
        const double held = Median(g_configHeldUs) / 1000.0;
        const double gap = *std::max_element(g_configGapMs.begin(), g_configGapMs.end());
        std::printf("\n%-52s %8.1f ms\n", "Alarm configuration shown, nothing in flight:", idle);
        std::printf("%-52s %8.1f ms\n", "Alarm configuration shown, a scene call held 3 s:", held);
        std::printf("extra time: %.1f ms, target at most 250 ms: %s\n", held - idle,
                    held - idle <= 250.0 ? "met" : "NOT met");
        std::printf("longest gap between paints until OK ended: %.1f ms, target under 100 ms: %s\n", gap,
                    gap < 100.0 ? "met" : "NOT met");
    }
    CBCGPTessalyApp::Destroy();
    return 0;
}
