// Speed of the processor library against tessaly-sim on loopback.
//
// Figures: the median round trip of one HT_QueryWindowList (64 windows), and the time of the
// library calls a connect makes up to the group reads (hardware texts, output and input slot
// cards, quad-card picture sizes, and for four groups the enable state, splicing mode,
// resolution and window list; without the IP decoder card exchanges) on a processor of
// 4 groups with 64 windows each and 32 slot cards.
// Target: that time stays within 3 x (number of calls x median 1-byte loopback echo, measured
// in the same run) and under 100 ms.

#include "devices/contrl/Contrl.h"
#include "support/BenchEcho.h"
#include "support/BenchSim.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

// Points at the simulator that main() owns; it is set before the first connect.
testsupport::SimProcess* g_sim = nullptr;
// Samples in microseconds, one for each iteration. Google Benchmark may call a function several
// times while it settles the iteration count, and the samples of all those calls stay in, so
// main() takes medians rather than means.
std::vector<double> g_echoUs, g_windowListUs, g_sequenceUs;

// Describes the simulated processor as JSON. The card types and window counts decide how many
// calls ConnectAndReadState makes, so changing them changes the call count and the target with it.
QByteArray BenchScenario()
{
    QJsonArray inputs;
    for (int slot = 1; slot <= 32; ++slot) {
        // Of every eight slots the first is type 9, the second type 14 and the rest type 2. Over
        // 32 slots that makes four of type 9 (1, 9, 17, 25), four of type 14 and 24 of type 2.
        const int type = slot % 8 == 1 ? 9 : slot % 8 == 2 ? 14 : 2;
        QJsonObject card{{"slot", slot}, {"name", QStringLiteral("IN-%1").arg(slot)}, {"type", type},
                         {"valid", 1}, {"mask", 15}, {"picture", QJsonArray{1920, 1080}}};
        if (type == 14)
            card.insert("ip", QStringLiteral("192.168.1.%1").arg(100 + slot));
        inputs.append(card);
    }
    QJsonArray outputs;
    for (int slot = 1; slot <= 8; ++slot) {
        // Only slots 1 and 2 are type 7, the type that costs the reading sequence one more call
        // for each card.
        QJsonObject card{{"slot", slot}, {"name", QStringLiteral("OUT-%1").arg(slot)}, {"type", slot <= 2 ? 7 : 2}};
        if (slot <= 2)
            card.insert("signal", 1);
        outputs.append(card);
    }
    QJsonArray groups;
    for (int g = 0; g < 4; ++g) {
        QJsonArray windows;
        for (int w = 0; w < 64; ++w) {
            // The windows form an 8 x 8 grid. Window 10 lies in column 2, row 1, so x = 480 and y
            // = 135; its far edges are 719 and 269, one short of the next window, so neighbours do
            // not overlap.
            const int x = (w % 8) * 240, y = (w / 8) * 135;
            // Steps of 200 keep the ids of the groups apart: 0 to 63, 200 to 263, and so on. With
            // 64 windows on 32 cards, each card feeds two windows of a group.
            windows.append(QJsonObject{{"id", 200 * g + w}, {"card", 1 + w % 32}, {"channel", 1},
                                       {"cut", QJsonArray{0, 1920, 0, 1080}},
                                       {"rect", QJsonArray{x, y, x + 239, y + 134}}});
        }
        groups.append(QJsonObject{
            {"group", g}, {"enabled", 1}, {"cols", 4}, {"rows", 4},
            {"resolution", QJsonObject{{"mode", 3}, {"width", 1920}, {"height", 1080}, {"refreshRate", 60}}},
            {"windows", windows}});
    }
    const QJsonObject processor{{"machine", "quad_mode"},
                                {"models", QJsonObject{{"quorlin380", 4}}},
                                {"version", "<The Software Version is 1a2,DATE is 20240115>"},
                                {"inputCards", inputs},
                                {"outputCards", outputs},
                                {"groups", groups}};
    return QJsonDocument(QJsonObject{{"processor", processor}}).toJson();
}

// Returns -1 when the connect fails. Otherwise the caller has the handle and must give it to
// HT_CloseConnection.
long Connect()
{
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = g_sim->Port();
    long handle = -1;
    return HT_Connect(&address, &handle, 1) ? handle : -1;
}

void Progress(int, int, void*)
{
}

// The library calls of a connect up to the group reads, as the main frame makes them.
bool ConnectAndReadState()
{
    HT_SetProcessCallBackEx(nullptr, Progress);
    const long h = Connect();
    if (h == -1)
        return false;
    // The texts are read for the time the calls take; nothing looks at what they say.
    char text[1024];
    HT_GetHarewareVersion(h, 0, 0, text);
    HT_GetHarewareType(h, text, sizeof(text));

    tagOUTPUTSOURCE_LIST* outputs = nullptr;
    if (HT_QueryAllOutputSlotCardList(h, &outputs)) {
        for (int i = 0; i < outputs->nCount; ++i) {
            int kind = 0;
            // Two cards of the scenario pass this test, which adds two calls.
            if (outputs->pItems[i].nCardType == 7)
                HT_GetOutputCardType(h, outputs->pItems[i].nSlotId, &kind);
        }
        // The library hands out the list through the pointer, and it goes back through the
        // matching destroy call; each kind of list has its own.
        HT_DestroyOutputSlotCardList(&outputs);
    }
    tagINPUTSOURCE_LIST* inputs = nullptr;
    if (HT_QueryAllSlotCardList(h, &inputs)) {
        for (int i = 0; i < inputs->nCount; ++i) {
            // Only the four type 9 cards are asked for their picture size, so this loop makes four
            // calls and not 32.
            if (inputs->pItems[i].nCardType != 9)
                continue;
            tagNonVGAVisualRect rect;
            rect.nChannel = inputs->pItems[i].nSlotId;
            HT_GetNonChannelConfig(h, &rect);
        }
        HT_DestroySlotCardList(&inputs);
    }
    bool all = true;
    for (int g = 0; g < 4; ++g) {
        int enabled = 0;
        // The call stands to the left of && all so that it is made even after an earlier failure.
        // The other way round, the first failed read would cut out the later ones and shorten the
        // sequence.
        all = HT_GetScreenWallEnableStatus(h, g, &enabled) && all;
        tagSCREEN_COMB_MODE mode;
        mode.nGroup = g;
        if (HT_GetCombMode(h, &mode)) {
            tagSCREEN_RESOLUTIONEX timing;
            timing.nGroup = g;
            long resolutionMode = 0;
            all = HT_GetScreenWallResolution(h, &timing, &resolutionMode) && all;
        }
        tagWINCONTEXTLIST* windows = nullptr;
        // The count is checked as well as the result, so a short list also makes the sequence
        // fail.
        all = HT_QueryWindowList(h, g, &windows) && windows->nCount == 64 && all;
        HT_DestroyWindowList(&windows);
    }
    HT_CloseConnection(h);
    return all;
}

void BM_LoopbackEcho1Byte(benchmark::State& state)
{
    // This echo time is the yardstick for the target: it is what one exchange costs on this
    // machine with no processor protocol in it.
    testsupport::MeasureLoopbackEcho1Byte(state, &g_echoUs);
}
BENCHMARK(BM_LoopbackEcho1Byte)->UseRealTime();

void BM_QueryWindowListRoundTrip(benchmark::State& state)
{
    // Connecting and closing stay outside the loop, so a sample holds the query and the freeing of
    // its list.
    const long h = Connect();
    if (h == -1) {
        state.SkipWithError("no connect");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        tagWINCONTEXTLIST* list = nullptr;
        if (!HT_QueryWindowList(h, 0, &list) || list->nCount != 64)
            state.SkipWithError("window list failed");
        HT_DestroyWindowList(&list);
        g_windowListUs.push_back(MicrosSince(start));
    }
    HT_CloseConnection(h);
}
// Most of a round trip is spent waiting for the answer, which processor time would not show, so
// real time is reported.
BENCHMARK(BM_QueryWindowListRoundTrip)->UseRealTime();

void BM_ConnectAndReadState(benchmark::State& state)
{
    // Each iteration opens and closes its own connection, and both are part of the sample.
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!ConnectAndReadState())
            state.SkipWithError("a read failed");
        g_sequenceUs.push_back(MicrosSince(start));
    }
}
BENCHMARK(BM_ConnectAndReadState)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before the simulator, so the folder is still there while the simulator is being
    // destroyed.
    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    if (!testsupport::StartBenchSim(sim, folder, BenchScenario()))
        return 1;
    g_sim = &sim;
    // Comes before the first connect, and HT_Uninitialize after the last benchmark has closed its
    // connection.
    HT_Initialize();

    // The number of calls one sequence makes, as the processor counts them.
    sim.ResetCalls();
    // One untimed run straight after the reset, so the log holds the calls of exactly one
    // sequence. After the benchmarks it would hold those of every iteration.
    ConnectAndReadState();
    const int calls = static_cast<int>(sim.CallOrder().size());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HT_Uninitialize();

    const double echo = Median(g_echoUs), windows = Median(g_windowListUs), sequence = Median(g_sequenceUs);
    // In microseconds, the smaller of the two limits. With 40 calls, an echo of 50 us allows 6,000
    // us; an echo of 1,000 us would allow 120,000, so the 100 ms limit applies.
    const double budget = std::min(3.0 * calls * echo, 100000.0);
    std::printf("\n1-byte loopback echo, median:                 %8.1f us\n", echo);
    std::printf("HT_QueryWindowList (64 windows), median:       %8.1f us\n", windows);
    std::printf("connect and state read (%d calls), median:     %8.1f us\n", calls, sequence);
    // The figure printed is the product before the 100 ms limit, while the verdict uses the
    // smaller of the two.
    std::printf("target: within 3 x %d x echo = %.1f us and under 100 ms: %s\n", calls, 3.0 * calls * echo,
                sequence <= budget ? "met" : "NOT met");
    // A missed target is only printed; the exit code is 0 either way, and 1 is kept for a
    // simulator that did not start.
    return 0;
}
