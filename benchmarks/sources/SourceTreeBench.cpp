// Cost of filling the navigation bar's source tree, which the frame does after every connect, a
// changed card list and a configuration reload: 1,024 named inputs in 16 groups of 64, each with
// four cut modes beyond the quarters, on the offscreen platform. Target: under 50 ms.
#include "sources/SignalSourceTree.h"
#include "support/BenchMain.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInputs = 1024;
constexpr int kGroups = 16;
constexpr int kModes = 4;

// A processor of many cards: every input named, a third of them HDMI-type cards asking the
// input table for their picture, some without picture or with audio bound.
void FillContext(CSourceTreeContext& ctx)
{
    ctx.nProcessorType = 4;
    ctx.sources[0].clear();  // the defaults CreateTree seeded
    ctx.controllerNames[1] = QStringLiteral("Control room");
    ctx.strings[CSignalSourceTree::kRootCaptionString] = QStringLiteral("处理器输入");
    for (int channel = 1; channel <= kInputs; ++channel) {
        tagSourceRecord record;
        record.nSlotId = channel;
        record.nCardType = channel % 3 == 0 ? 4 : 2;
        record.nValid = channel % 5 ? 1 : 0;
        ctx.sources[0].push_back(record);
        ctx.sourceNames[channel] = QStringLiteral("Input %1").arg(channel);
        tagSourceRegions& regions = ctx.cutModes[0][channel];
        for (int m = 0; m < kModes; ++m) {
            tagSignalMode mode;
            mode.id = 5 + m;
            const QString name = QStringLiteral("Mode %1").arg(m + 1);
            for (int i = 0; i < name.size(); ++i)
                mode.name[i] = name[i].unicode();
            regions.vecModes.push_back(mode);
        }
        if (channel % 7 == 0)
            ctx.audioBound.insert(channel);
    }
    for (int g = 1; g <= kGroups; ++g) {
        tagSourceGroup group;
        group.Name = QStringLiteral("Group %1").arg(g);
        group.Status = g % 2;
        for (int channel = (g - 1) * (kInputs / kGroups) + 1; channel <= g * (kInputs / kGroups); ++channel)
            group.Channels.push_back(channel);
        ctx.groups[g] = group;
    }
}

}  // namespace

static void BM_FillTreeInputs(benchmark::State& state)
{
    CSourceTreeContext ctx;
    QWidget host;
    host.resize(320, 900);
    CSignalSourceTree tree;
    tree.SetContext(&ctx);
    if (!tree.CreateTree(&host, 1142)) {
        state.SkipWithError("the tree was not created");
        return;
    }
    tree.resize(320, 900);
    FillContext(ctx);
    host.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.FillTreeInputs());
    state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_FillTreeInputs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
