// "开窗口" and "调整窗口" from the wall's screen menu on a display-panel wall of 16 screens of an
// outside display-wall controller (the simulator's screens), against the same exchange with one
// screen. The command's time ends where it returns to the operator (return_us); the iteration runs
// on until the last of the 16 screens' exchanges ended. first_us is the first command of a run,
// which also starts the screens' workers; cpu_us the program's own processor time per command
// (user and system, all threads), which the machine's load hardly moves. Target: the command
// returns at once (within one frame of a 60 Hz screen, so the operator sees nothing wait) and all
// 16 exchanges end within twice one screen's exchange; the summary after the table gives the
// medians, the ratio and the verdict. The driver's real pauses are kept: the display-memory exchange waits 100 ms between its
// mute and its end.
#include "display/walls/MitsubishiWallControl.h"
#include "frame/wall/FrameWallView.h"
#include "platform/Profile.h"
#include "support/BenchMain.h"
#include "support/BenchTiming.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/editing/ScreenCommandContext.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

using testsupport::BenchClock;

constexpr int kOutsideWallScreens = 16;
// "At once" for the operator: one frame of a 60 Hz screen.
constexpr double kAtOnceUs = 16667;

// Per command (0 "开窗口", 1 "调整窗口"): the medians the summary compares.
double g_oneScreenUs[2] = {};
double g_sixteenUs[2] = {};
double g_returnUs[2] = {};

// The process's processor time so far, all threads.
double ProcessCpuMicros()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + static_cast<double>(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

CMitsubishiWallControl& OutsideWall()
{
    return *CMitsubishiWallControl::GetInstance();
}

// Panel 0 as an 8 x 2 display-panel wall of protocol 28, every screen selected, its screens the
// simulator's outside-wall screens 1..16.
struct OutsideWallWorld {
    OutsideWallWorld()
    {
        started = sim.Start(testsupport::SimScenario(QStringLiteral("outside-wall-commands.json")));
        QByteArray text = "[IPLIST]\n";
        for (int screen = 1; screen <= kOutsideWallScreens; ++screen)
            text += QByteArray::number(screen) + "=127.0.0.1," +
                    QByteArray::number(sim.TcpPort(QStringLiteral("outsideWall/%1").arg(screen))) + "\n";
        folder.Write("MITSUIBISHI.txt", text);
        platform::DropProfileCache();
        OutsideWall().Load(folder.File("MITSUIBISHI.txt"));

        context.panelConfig[0].nCols = 8;
        context.panelConfig[0].nRows = 2;
        context.panelMode[0] = 1;
        for (int s = 1; s <= kOutsideWallScreens; ++s) {
            tagDisplayScreen screen;
            screen.nRow = (s - 1) / 8 + 1;
            screen.nCol = (s - 1) % 8 + 1;
            screen.nNumber = s;
            screen.rcScreen = {100 * screen.nCol, 100 * screen.nRow, 100 * screen.nCol + 100, 100 * screen.nRow + 100};
            screen.bSelected = 1;
            view.m_layout.displayScreens[0].push_back(screen);
        }
        menus.groupProtocols[0] = CMitsubishiWallControl::kScreenProtocol;
        view.SetMenuContext(&menus);
        screens.nMemoryChosen = 9;
        view.SetScreenCommandContext(&screens);
    }
    // Each run starts without workers, as the program does.
    ~OutsideWallWorld() { OutsideWall().StopWorkers(); }

    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    bool started = false;
    CWallViewContext context;
    CWallMenuContext menus;
    CScreenCommandContext screens;
    CFrameWallView view{nullptr, &context};
};

// One screen's exchange, from the driver's call until it ended.
void BM_OneScreenExchange(benchmark::State& state)
{
    OutsideWallWorld world;
    if (!world.started) {
        state.SkipWithError("no simulator");
        return;
    }
    const bool display = state.range(0) == 1;
    std::vector<double> took;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        if (display)
            OutsideWall().CallDisplayMemory(9, {1});
        else
            OutsideWall().CallInput({1}, 9);
        if (!OutsideWall().WaitWorkers(10000)) {
            state.SkipWithError("the screen was not served");
            break;
        }
        took.push_back(testsupport::MicrosSince(start));
    }
    g_oneScreenUs[display] = testsupport::Median(took);
    state.SetLabel(display ? "调整窗口 exchange" : "开窗口 exchange");
}
BENCHMARK(BM_OneScreenExchange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The command on all 16 screens, until every screen was served.
void BM_CommandOnSixteenScreens(benchmark::State& state)
{
    OutsideWallWorld world;
    if (!world.started) {
        state.SkipWithError("no simulator");
        return;
    }
    const bool display = state.range(0) == 1;
    const unsigned command = display ? wallmenu::kAdjustOutsideWindow : wallmenu::kOpenOutsideWindow;
    std::vector<double> returned, served, cpu;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuMicros();
        const auto start = BenchClock::now();
        world.view.ViewCommands().SendCommand(command);
        returned.push_back(testsupport::MicrosSince(start));
        if (!OutsideWall().WaitWorkers(10000)) {
            state.SkipWithError("a screen was not served");
            break;
        }
        served.push_back(testsupport::MicrosSince(start));
        cpu.push_back(ProcessCpuMicros() - cpuBefore);
    }
    if (served.empty())
        return;
    state.counters["first_us"] = served.front();
    state.counters["return_us"] = g_returnUs[display] = testsupport::Median(returned);
    state.counters["cpu_us"] = testsupport::Median(cpu);
    g_sixteenUs[display] = testsupport::Median(served);
    state.SetLabel(display ? "调整窗口" : "开窗口");
}
BENCHMARK(BM_CommandOnSixteenScreens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The medians side by side, the ratio and the verdict of each command.
void PrintOutsideWallSummary()
{
    const char* names[2] = {"开窗口", "调整窗口"};
    for (int c = 0; c < 2; ++c) {
        const double one = g_oneScreenUs[c], sixteen = g_sixteenUs[c], back = g_returnUs[c];
        if (one <= 0 || sixteen <= 0)
            continue;
        const bool served = sixteen <= 2 * one, returned = back < kAtOnceUs;
        std::printf("\n%s: one screen %.2f ms, %d screens %.2f ms, ratio %.2f; returns after %.3f ms\n", names[c],
                    one / 1000, kOutsideWallScreens, sixteen / 1000, sixteen / one, back / 1000);
        std::printf("target: %d screens within 2 x one screen = %.2f ms (%s), back within %.1f ms (%s): %s\n",
                    kOutsideWallScreens, 2 * one / 1000, served ? "met" : "NOT met", kAtOnceUs / 1000,
                    returned ? "met" : "NOT met", served && returned ? "met" : "NOT met");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv, PrintOutsideWallSummary);
}
