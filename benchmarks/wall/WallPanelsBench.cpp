// Cost of laying out a full panel: 8 x 8 screens with 256 windows, as every zoom step does.
#include "BusyPanel.h"
#include "wall/view/WallPanels.h"

#include <benchmark/benchmark.h>

namespace {

struct BusyPanel {
    CWallContext context;
    CWallPanels panels{&context};

    BusyPanel()
    {
        context.nProcessorType = 4;
        MakeBusyPanel(context.panelConfig[0]);
        tagPanelGeometry& geo = panels.geometry[0];
        geo.nCols = 8;
        geo.nRows = 8;
        geo.rcWall = {40, 30, 1640, 930};
        panels.RebuildGrid(0);
        // Four windows per screen, one a quarter of it each, some filled or full screen.
        for (int i = 0; i < 256; ++i) {
            const int screen = i / 4;
            const int quarter = i % 4;
            const int col = (screen % 8) * 2 + quarter % 2;
            const int row = (screen / 8) * 2 + quarter / 2;
            tagWallWindow w;
            w.nPos = i;
            w.span = {col, col + 1, row, row + 1};
            w.fFrac[0] = 0.1f;
            w.fFrac[1] = 0.9f;
            w.fFrac[2] = 0.05f;
            w.fFrac[3] = 0.95f;
            w.bFillGridFlag = i % 7 == 0;
            w.bMaximumFlag = i % 31 == 0;
            panels.windows[0].push_back(w);
        }
    }
};

void RelayoutWindows(benchmark::State& state)
{
    BusyPanel busy;
    for (auto _ : state) {
        busy.panels.RelayoutWindows(0);
        benchmark::DoNotOptimize(busy.panels.windows[0].back().rcWindow);
    }
}
BENCHMARK(RelayoutWindows)->Unit(benchmark::kMicrosecond);

// The whole step: grids, banks and windows, after the wall rectangle moved.
void RebuildGrid(benchmark::State& state)
{
    BusyPanel busy;
    int shift = 0;
    for (auto _ : state) {
        busy.panels.geometry[0].rcWall = {40 + shift, 30, 1640 + shift, 930};
        shift = 1 - shift;
        busy.panels.RebuildGrid(0);
        benchmark::DoNotOptimize(busy.panels.windows[0].back().rcWindow);
    }
}
BENCHMARK(RebuildGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
