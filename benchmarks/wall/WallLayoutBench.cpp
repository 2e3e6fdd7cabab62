// Cost of laying the four panels out as the first layout and a refresh do: four walls of 8 x 8
// screens with two placement cells each, every zoom level with its grids, in a 1600 x 900 window.
#include "BusyPanel.h"
#include "wall/view/WallLayout.h"

#include <benchmark/benchmark.h>

namespace {

class NoHost : public IWallLayoutHost {
public:
    void SetScrollSizes(const CSize&) override {}
    void ScrollToPosition(const CPoint&) override {}
    CPoint GetScrollPosition() const override { return {}; }
    void InvalidateView() override {}
    void LoadChannelLabels(int, int) override {}
};

struct FourPanels {
    CWallViewContext context;
    CWallPanels panels{&context};
    NoHost host;
    CWallLayout layout{panels, context, host};
    const CRect client{0, 0, 1600, 900};

    // banks: monitors on both sides of every wall.
    explicit FourPanels(bool banks)
    {
        context.nProcessorType = 4;
        for (tagPanelConfig& cfg : context.panelConfig) {
            MakeBusyPanel(cfg);
            if (banks) {
                cfg.nBank[0] = 2;
                cfg.nBank[1] = 4;
                cfg.nBank[2] = 2;
                cfg.nBank[3] = 4;
                cfg.bBank1 = 1;
                cfg.bBank2 = 1;
            }
        }
    }

    void LayOutAll(int flag)
    {
        for (int panel = 0; panel < 4; ++panel) {
            layout.BuildGroupGeometry(panel, flag, client);
            panels.RebuildGrid(panel);
        }
    }
};

void LayOutFourPanels(benchmark::State& state)
{
    FourPanels wall(state.range(0) != 0);
    for (auto _ : state) {
        wall.LayOutAll(1);
        benchmark::DoNotOptimize(wall.layout.zoomPlain[3].steps.data());
    }
    const int kind = CWallLayout::LayoutKind(wall.context.panelConfig[0]);
    state.counters["levels"] = static_cast<double>(wall.layout.ZoomSteps(0, kind).steps.size());
}
BENCHMARK(LayOutFourPanels)->Arg(0)->Arg(1)->ArgNames({"banks"})->Unit(benchmark::kMicrosecond);

}  // namespace
