// Cost of one mouse move of a begun drag on a panel of 8 x 8 screens with 256 windows in a
// 1600 x 900 view: the hit test and model update of the step and the repaint of the part of the
// viewport-sized back buffer the step damaged. DragStep carries the top-most window by its body,
// ResizeStep pulls its top-left corner; each step goes between two places clear of the
// placement lines, so every step moves the window. Target: a quarter of a full repaint.
#include "support/BenchMain.h"
#include "wall/view/ExampleView.h"
#include "../BusyWall.h"

#include <QApplication>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

// Presses at `grab`, moves past the drag distance, then alternates between the two offsets from
// the press (client coordinates: view and client agree while the view is not scrolled).
void DragBetween(benchmark::State& state, BusyWall& wall, const CPoint& grab, const CPoint& a, const CPoint& b)
{
    CExampleView& view = wall.view;
    const auto& windows = view.m_wall.windows[0];
    view.OnLButtonDown(0, grab);
    view.OnMouseMove(0, {grab.x + a.x, grab.y + a.y});
    QApplication::processEvents();
    int step = 0;
    int moved = 0;
    for (auto _ : state) {
        const CPoint& to = (step++ & 1) ? a : b;
        const CRect before = windows.back().rcWindow;
        view.OnMouseMove(0, {grab.x + to.x, grab.y + to.y});
        // The repaint the step asked for: the pass over the damaged part and the copy out.
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
        moved += windows.back().rcWindow != before ? 1 : 0;
    }
    view.OnLButtonUp(0, {grab.x + a.x, grab.y + a.y});
    // Windows that moved, per step: 1 when every step carried the window.
    state.counters["moved"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
}

void DragStep(benchmark::State& state)
{
    BusyWall wall;
    const CRect rc = wall.view.m_wall.windows[0].back().rcWindow;
    const CPoint scroll = wall.view.GetScrollPosition();
    const CPoint grab{(rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 + 4 - scroll.y};
    // A placement cell is about 90 x 50 view pixels: these travels keep every edge off the lines.
    DragBetween(state, wall, grab, {-20, -12}, {-26, -17});
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

void ResizeStep(benchmark::State& state)
{
    BusyWall wall;
    auto& windows = wall.view.m_wall.windows[0];
    for (tagWallWindow& w : windows)
        w.bSelected = 0;
    windows.back().bSelected = 1;
    const CRect rc = windows.back().rcWindow;
    const CPoint scroll = wall.view.GetScrollPosition();
    // Its top-left corner pulled up and left over its neighbours.
    DragBetween(state, wall, {rc.left - scroll.x, rc.top - scroll.y}, {-20, -12}, {-26, -17});
}
BENCHMARK(ResizeStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
