// Cost of a full repaint of the wall view, offscreen: a panel of 8 x 8 screens (two placement
// cells each way) with 256 windows, captions and caption buttons, some selected and some locked,
// in a 1600 x 900 view; at the level that fits the window and at the top zoom-in level; with a
// bank of 16 monitors on each side of the wall, one of them showing its information box. Target:
// under 8 ms (half a 60 Hz frame); top_level:0/banks:0 under 3 ms on two cores.
#include "../BusyWall.h"
#include "frame/wall/FrameWallView.h"
#include "support/BenchMain.h"
#include "wall/view/OutputChannelContext.h"

#include <QApplication>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

void FullRepaint(benchmark::State& state)
{
    BusyWall wall(true, state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) {
        wall.view.viewport()->repaint();
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
    const tagZoomSteps& zoom = wall.view.m_layout.ZoomSteps(0, CWallLayout::LayoutKind(wall.context.panelConfig[0]));
    state.counters["level"] = zoom.nCurrent;
    state.counters["base"] = zoom.nBase;
    state.counters["wall_width"] = wall.view.m_wall.geometry[0].rcWall.Width();
}
BENCHMARK(FullRepaint)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"top_level", "banks"})
    ->Unit(benchmark::kMillisecond);

// The same repaint painting every layer whole, one over the other: the ground and the bodies
// under opaque windows too, as the pass did before it left them out. The picture is the same;
// the difference to FullRepaint of the same run is what leaving them out saves.
void FullRepaintWholeLayers(benchmark::State& state)
{
    BusyWall wall(true, state.range(0) != 0);
    wall.view.m_bPaintWholeLayers = 1;
    for (auto _ : state) {
        wall.view.viewport()->repaint();
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
}
BENCHMARK(FullRepaintWholeLayers)->Arg(0)->Arg(1)->ArgNames({"top_level"})->Unit(benchmark::kMillisecond);

// The pass alone, without the copy to the window.
void PaintPassOnly(benchmark::State& state)
{
    BusyWall wall(true, state.range(0) != 0);
    const QRegion all(wall.view.viewport()->rect());
    for (auto _ : state) {
        wall.view.PaintWall(all);
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
}
BENCHMARK(PaintPassOnly)->Arg(0)->Arg(1)->ArgNames({"top_level"})->Unit(benchmark::kMillisecond);

// The output-channel view of processor type 3 with 144 named inputs and 144 routed outputs, in
// the same 1600 x 900 view (target: under 8 ms too).
void FullRepaintOutputChannels(benchmark::State& state)
{
    CWallViewContext context;
    context.nProcessorType = 3;
    for (tagPanelConfig& cfg : context.panelConfig)
        MakeBusyPanel(cfg);
    CWallPaintContext paint;
    COutputChannelContext channels;
    channels.nProcessorType = 3;
    channels.nOutputSetting = COutputChannelModel::kCrosspoints;
    for (int i = 1; i <= COutputChannelModel::kCrosspoints; ++i) {
        channels.vecSourceChannels.push_back(i);
        channels.mapSourceNames[i] = QStringLiteral("Input source %1").arg(i);
        channels.mapOutputNames[i] = QStringLiteral("Output channel %1").arg(i);
    }
    channels.ptCursor = {300, 300};
    CFrameWallView view{nullptr, &context};
    view.SetPaintContext(&paint);
    view.SetOutputChannelContext(&channels);
    view.resize(1600, 900);
    view.show();
    QApplication::processEvents();
    view.OnInitialUpdate();
    for (int k = 0; k < COutputChannelModel::kCrosspoints; ++k)
        view.m_outputChannels.crosspoints[k] = {(k * 7) % COutputChannelModel::kCrosspoints + 1, k + 1, k % 2};
    QApplication::processEvents();
    for (auto _ : state) {
        view.viewport()->repaint();
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
    }
}
BENCHMARK(FullRepaintOutputChannels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
