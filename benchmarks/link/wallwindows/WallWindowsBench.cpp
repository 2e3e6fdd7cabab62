// Cost of building the wall view's windows from the processor's window records after a connect:
// 256 windows on a panel of 8 x 8 screens with two placement cells per screen, a quarter of them
// locked. Target: under 5 ms per rebuild.

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

void RebuildWallWindows(benchmark::State& state)
{
    CMainFrame frame;
    SetMainWindow(&frame);
    CFrameWallView view;
    frame.SetActiveView(&view);
    g_nProcessorType = 4;
    g_nWallCount = 4;
    tagPanelConfig& cfg = frame.m_PanelConfig[0];
    cfg.nCols = 8;
    cfg.nRows = 8;
    cfg.nUnitWidth = 1920;
    cfg.nUnitHeight = 1080;
    cfg.nLogSub = 2;
    tagPanelGeometry& geo = view.m_wall.geometry[0];
    geo.nCols = 8;
    geo.nRows = 8;
    geo.rcWall = {40, 30, 1640, 930};
    view.m_wall.RebuildGrid(0);
    // Four windows per screen, a quarter of a screen each.
    for (int i = 0; i < 256; ++i) {
        const int screen = i / 4;
        const int quarter = i % 4;
        tagDeviceWindow record;
        record.nWindowId = i;
        record.nSourceCard = 1 + i % 16;
        record.nLeft = (screen % 8) * 1920 + (quarter % 2) * 960;
        record.nTop = (screen / 8) * 1080 + (quarter / 2) * 540;
        record.nRight = record.nLeft + 959;
        record.nBottom = record.nTop + 539;
        frame.m_vecGroupWindows[0].push_back(record);
        if (i % 4 == 0)
            theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), i, 1);
    }

    for (auto _ : state) {
        frame.RebuildWallWindows();
        benchmark::DoNotOptimize(view.m_wall.windows[0].back().rcWindow);
    }
    if (view.m_wall.windows[0].size() != 256)
        state.SkipWithError("the view does not hold every window");
    frame.SetActiveView(nullptr);
    SetMainWindow(nullptr);
}
BENCHMARK(RebuildWallWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
