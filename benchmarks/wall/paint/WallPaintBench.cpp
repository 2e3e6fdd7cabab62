// Cost of a full repaint of the wall view, offscreen: a panel of 8 x 8 screens (two placement
// cells each way) with 256 windows, captions and caption buttons, some selected and some locked,
// in a 1600 x 900 view; at the level that fits the window and at the top zoom-in level. Target:
// under 8 ms (half a 60 Hz frame).
#include "support/BenchMain.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

struct BusyWall {
    CWallViewContext context;
    CWallPaintContext paint;
    CExampleView view{nullptr, &context};

    explicit BusyWall(bool topLevel)
    {
        context.nProcessorType = 4;
        for (tagPanelConfig& cfg : context.panelConfig) {
            cfg.nCols = 8;
            cfg.nRows = 8;
            cfg.nUnitWidth = 1920;
            cfg.nUnitHeight = 1080;
            cfg.nLogSub = 2;
        }
        paint.bShowScreenNames[0] = 1;
        view.SetPaintContext(&paint);
        view.resize(1600, 900);
        view.show();
        QApplication::processEvents();
        view.OnInitialUpdate();

        // One window per placement cell.
        const int cellW = 960;
        const int cellH = 540;
        for (int i = 0; i < 256; ++i) {
            tagWallWindow w;
            w.nPos = i;
            w.nGroup = 0;
            w.rcWall = {(i % 16) * cellW, (i / 16) * cellH, (i % 16 + 1) * cellW - 1, (i / 16 + 1) * cellH - 1};
            w.clrFill = 0x00C08040u + static_cast<unsigned>(i);
            w.clrCaption = 0xFF6464;
            w.bSelected = i % 7 == 0;
            w.bLocked = i % 11 == 0;
            w.nKind = i % 13 == 0 ? 6 : 1;
            w.SetName(QStringLiteral("Win-%1").arg(i));
            view.m_wall.PlaceFromWallRect(w, 0);
            view.m_wall.windows[0].push_back(w);
        }
        view.m_wall.RelayoutWindows(0);
        if (topLevel) {
            const tagZoomSteps& zoom = view.m_layout.zoomPlain[0];
            for (int k = 0; k < CWallLayout::kMaxZoomLevels; ++k) {
                const int before = zoom.nCurrent;
                view.OnMouseWheel(120);
                if (zoom.nCurrent == before)
                    break;
            }
        }
        QApplication::processEvents();
    }
};

void FullRepaint(benchmark::State& state)
{
    BusyWall wall(state.range(0) != 0);
    const QRegion all(wall.view.viewport()->rect());
    for (auto _ : state) {
        wall.view.viewport()->repaint();
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
    const tagZoomSteps& zoom = wall.view.m_layout.zoomPlain[0];
    state.counters["level"] = zoom.nCurrent;
    state.counters["base"] = zoom.nBase;
    state.counters["wall_width"] = wall.view.m_wall.geometry[0].rcWall.Width();
}
BENCHMARK(FullRepaint)->Arg(0)->Arg(1)->ArgNames({"top_level"})->Unit(benchmark::kMillisecond);

// The pass alone, without the copy to the window.
void PaintPassOnly(benchmark::State& state)
{
    BusyWall wall(state.range(0) != 0);
    const QRegion all(wall.view.viewport()->rect());
    for (auto _ : state) {
        wall.view.PaintWall(all);
        benchmark::DoNotOptimize(wall.view.BackBuffer().constBits());
    }
}
BENCHMARK(PaintPassOnly)->Arg(0)->Arg(1)->ArgNames({"top_level"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
