// "开窗口" and "调整窗口" from the wall's screen menu on a display-panel wall of 16 screens of an
// outside display-wall controller (the simulator's screens), against the same exchange with one
// screen. The command's time ends where it returns to the operator (return_us); allServed_us runs
// on until the last of the 16 screens' workers ended its exchange. Target: the command returns at
// once and all 16 exchanges end within twice one screen's exchange (the driver's real pauses are
// kept: the display-memory exchange waits 100 ms between its mute and its end).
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

#include <vector>

namespace {

using testsupport::BenchClock;

constexpr int kOutsideWallScreens = 16;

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

    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    bool started = false;
    CWallViewContext context;
    CWallMenuContext menus;
    CScreenCommandContext screens;
    CFrameWallView view{nullptr, &context};
};

// One screen's exchange, from the driver's call until its worker ended.
void BM_OneScreenExchange(benchmark::State& state)
{
    OutsideWallWorld world;
    if (!world.started) {
        state.SkipWithError("no simulator");
        return;
    }
    const bool display = state.range(0) == 1;
    for (auto _ : state) {
        if (display)
            OutsideWall().CallDisplayMemory(9, {1});
        else
            OutsideWall().CallInput({1}, 9);
        if (!OutsideWall().WaitWorkers(10000)) {
            state.SkipWithError("the screen was not served");
            break;
        }
    }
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
    std::vector<double> returned;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        world.view.ViewCommands().SendCommand(command);
        returned.push_back(testsupport::MicrosSince(start));
        if (!OutsideWall().WaitWorkers(10000)) {
            state.SkipWithError("a screen was not served");
            break;
        }
    }
    state.counters["return_us"] = testsupport::Median(returned);
    state.SetLabel(display ? "调整窗口" : "开窗口");
}
BENCHMARK(BM_CommandOnSixteenScreens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
