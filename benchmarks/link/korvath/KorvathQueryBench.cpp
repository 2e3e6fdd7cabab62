// Speed of the mixed matrix's output query against tessaly-sim on loopback.
//
// Figures: the median time of QueryKorvaths500Outputs over a wall of 8 x 8 outputs (64
// resolution reads and 64 map queries, 128 calls), and the median 1-byte loopback echo of the
// same run. Target: the query within 3 x 128 echoes. Beside them, for reading the figure: the
// median round trip of one KORVATHS_500_QueryInputOutputMap, what the library and the simulator
// cost a call whatever the query does around it.

#include "devices/contrl/Contrl.h"
#include "link/KorvathsQuery.h"
#include "support/BenchEcho.h"
#include "support/BenchSim.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kSide = 8;
constexpr int kCalls = 2 * kSide * kSide;

testsupport::SimProcess* g_sim = nullptr;
std::vector<double> g_echoUs, g_queryUs, g_oneCallUs;

// A Korvath 500 of 64 outputs, each with a 1920 x 1080 timing and an input.
QByteArray BenchScenario()
{
    QJsonArray outputs;
    for (int o = 1; o <= kSide * kSide; ++o) {
        const QJsonObject timing{{"lineRate", 1125}, {"pixelRate", 2200}, {"refreshRate", 60},
                                 {"height", 1080},   {"width", 1920}};
        outputs.append(QJsonObject{{"output", o}, {"input", (o - 1) % 16 + 1}, {"mode", 2}, {"resolution", timing}});
    }
    const QJsonObject processor{{"machine", "mix_matrix"}, {"korvath", QJsonObject{{"outputs", outputs}}}};
    return QJsonDocument(QJsonObject{{"processor", processor}}).toJson();
}

void BM_LoopbackEcho1Byte(benchmark::State& state)
{
    testsupport::MeasureLoopbackEcho1Byte(state, &g_echoUs);
}
BENCHMARK(BM_LoopbackEcho1Byte)->UseRealTime();

// A link to the simulator's processor; -1 (and the benchmark skipped) when it did not open.
long ConnectBench(benchmark::State& state)
{
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = g_sim->Port();
    long h = -1;
    if (!HT_Connect(&address, &h, 1)) {
        state.SkipWithError("no connect");
        return -1;
    }
    return h;
}

void BM_OneMapQueryRoundTrip(benchmark::State& state)
{
    const long h = ConnectBench(state);
    if (h == -1)
        return;
    for (auto _ : state) {
        tagSWITCH_CHANNEL channel;
        channel.nOutput = 1;
        const testsupport::BenchClock::time_point start = testsupport::BenchClock::now();
        if (!KORVATHS_500_QueryInputOutputMap(h, &channel))
            state.SkipWithError("the map query failed");
        g_oneCallUs.push_back(MicrosSince(start));
    }
    HT_CloseConnection(h);
}
BENCHMARK(BM_OneMapQueryRoundTrip)->UseRealTime();

void BM_QueryKorvaths500Outputs(benchmark::State& state)
{
    const long h = ConnectBench(state);
    if (h == -1)
        return;
    tagKorvathsQueryPlan plan;
    plan.bMixedMatrix = true;
    plan.lHandle = h;
    plan.nCols = kSide;
    plan.nRows = kSide;
    for (int f = 1; f <= kSide * kSide; ++f)
        plan.vecCellOutputs.push_back(f);
    for (auto _ : state) {
        tagKorvathsOutputs read;
        const testsupport::BenchClock::time_point start = testsupport::BenchClock::now();
        QueryKorvaths500Outputs(plan, {}, &read);
        g_queryUs.push_back(MicrosSince(start));
        if (read.vecOutputs.size() != kSide * kSide || read.vecCells.size() != kSide * kSide)
            state.SkipWithError("a read failed");
    }
    HT_CloseConnection(h);
}
BENCHMARK(BM_QueryKorvaths500Outputs)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    if (!testsupport::StartBenchSim(sim, folder, BenchScenario()))
        return 1;
    g_sim = &sim;
    HT_Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HT_Uninitialize();

    const double echo = Median(g_echoUs), query = Median(g_queryUs), oneCall = Median(g_oneCallUs);
    std::printf("\n1-byte loopback echo, median:                      %8.1f us\n", echo);
    std::printf("one KORVATHS_500_QueryInputOutputMap, median:      %8.1f us\n", oneCall);
    std::printf("QueryKorvaths500Outputs (%d calls), median:       %8.1f us (%.1f us a call)\n", kCalls, query,
                query / kCalls);
    std::printf("target: within 3 x %d x echo = %.1f us: %s\n", kCalls, 3.0 * kCalls * echo,
                query <= 3.0 * kCalls * echo ? "met" : "NOT met");
    return 0;
}
