// Cost of one mouse move while a window is dragged on a panel of 8 x 8 screens with 256 windows
// in a 1600 x 900 view: the hit test and model update of the drag step and the repaint of the
// viewport-sized back buffer (the part of it the step damaged). Target: under 4 ms.
#include "support/BenchMain.h"
#include "wall/view/ExampleView.h"
#include "../BusyWall.h"

#include <QApplication>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

void DragStep(benchmark::State& state)
{
    BusyWall wall;
    auto& windows = wall.view.m_wall.windows[0];
    // Grab the top-most window by the middle of its body (view and client coordinates agree
    // while the view is not scrolled).
    const CRect rc = windows.back().rcWindow;
    const CPoint scroll = wall.view.GetScrollPosition();
    const CPoint grab{(rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 + 4 - scroll.y};
    wall.view.OnLButtonDown(0, grab);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ & 1) ? 0 : 1;
        wall.view.OnMouseMove(0, {grab.x + d, grab.y + d});
        // The repaint the step asked for: the pass over the damaged part and the copy out.
        QApplication::processEvents();
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
    state.counters["moved"] = wall.view.bWindowGrabbed;
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
