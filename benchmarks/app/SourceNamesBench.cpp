// Cost of looking up signal-source names once the name file is loaded: the source trees and the
// wall ask for every input's name on each refresh. 4 controllers of 144 named channels.
#include "app/SignalSourceStore.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

QByteArray FourNamedControllers()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ROOT>\n";
    for (int controller = 1; controller <= 4; ++controller) {
        xml += "<Controller id=\"" + std::to_string(controller) + "\" name=\"厅 " + std::to_string(controller) +
               "\"><SignalSourceListName>\n";
        for (int channel = 1; channel <= 144; ++channel)
            xml += "<channel id=\"" + std::to_string(channel) + "\"><main>输入 " + std::to_string(controller) + "-" +
                   std::to_string(channel) + "</main><sub id=\"1\">左</sub></channel>\n";
        xml += "</SignalSourceListName></Controller>\n";
    }
    xml += "</ROOT>\n";
    return QByteArray::fromStdString(xml);
}

}  // namespace

// One iteration is 10,000 look-ups spread over every list, language and channel.
static void BM_GetSourceName(benchmark::State& state)
{
    testsupport::TempFolder folder;
    folder.Write("SpM_Name.xml", FourNamedControllers());
    CSignalSourceStore store;
    if (!store.LoadSourceNames(folder.File("SpM_Name.xml"))) {
        state.SkipWithError("the name file did not load");
        return;
    }
    QString name;
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 10000; ++i)
            found += store.GetSourceName(1 + i % 4, i % 6, 1 + i % 144, &name);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(name);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetSourceName)->Unit(benchmark::kMicrosecond);

// The whole load: parse, rebuild every default, apply the file. Two copies of the file are
// loaded in turn: the same file unchanged since its last load would not be parsed again.
static void BM_LoadSourceNames(benchmark::State& state)
{
    testsupport::TempFolder folder;
    folder.Write("a/SpM_Name.xml", FourNamedControllers());
    folder.Write("b/SpM_Name.xml", FourNamedControllers());
    const QString paths[2] = {folder.File("a/SpM_Name.xml"), folder.File("b/SpM_Name.xml")};
    CSignalSourceStore store;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.LoadSourceNames(paths[n++ % 2]));
}
BENCHMARK(BM_LoadSourceNames)->Unit(benchmark::kMillisecond);

