// Speed of one round of asking the IP decoder cards for their stream URLs, against 16 decoder
// cards of tessaly-sim, each at its own loopback address.
//
// Figures: the median time of one round over the 16 cards (CIPCardRound::Run, a worker per
// card), and the median time of one card's exchange alone (the same round over one card) in the
// same run. Beside them, for reading the figure: the 16 cards asked one after another (16 rounds
// of one card).
//
// Each is measured twice: with cards that answer at once, and with cards that take 5 ms to
// answer, as a card on a network does. Target: the 16-card round within 2 x one card's exchange,
// since the cards are asked in parallel; it is judged on the 5 ms cards. With instant answers
// over loopback an exchange is nothing but CPU (the kernel's work for both ends of the loopback
// connection included), and tessaly-sim serves every card from one thread, so its share adds up
// in series whatever the client does in parallel: those figures show the cost, not the overlap.

#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardRound.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "support/BenchSim.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kCards = 16;
constexpr int kFirstSlot = 11;

// By the cards' answer time in ms (0 and kSlowCardMs).
constexpr int kSlowCardMs = 5;
std::map<int, std::vector<double>> g_oneUs, g_allUs, g_serialUs;
testsupport::SimProcess* g_sim = nullptr;

// The simulated cards hold every "<gallurl>" answer back ms milliseconds (0: answer at once).
bool SetAnswerTime(int ms)
{
    if (!g_sim->Clear())
        return false;
    return ms == 0 || g_sim->Command(QStringLiteral("fault delay gallurl %1 0").arg(ms));
}

// 16 decoder cards in slots 11..26 at 127.0.0.11..26, each showing four pictures with URLs.
QByteArray BenchScenario()
{
    QJsonArray cards;
    for (int slot = kFirstSlot; slot < kFirstSlot + kCards; ++slot) {
        QJsonArray urls;
        for (int p = 0; p < 4; ++p)
            urls.append(QJsonObject{{"picture", p}, {"url", QStringLiteral("rtsp://10.0.%1.%2/main").arg(slot).arg(p)}});
        cards.append(QJsonObject{{"slot", slot},
                                 {"name", QStringLiteral("IPC-%1").arg(slot)},
                                 {"type", 14},
                                 {"picture", QJsonArray{1920, 1080}},
                                 {"ip", QStringLiteral("127.0.0.%1").arg(slot)},
                                 {"mode", 4},
                                 {"urls", urls}});
    }
    const QJsonObject processor{{"machine", "dual_mode"}, {"inputCards", cards}};
    return QJsonDocument(QJsonObject{{"processor", processor}}).toJson();
}

CLocalPlatform& Platform()
{
    static CLocalPlatform platform;
    return platform;
}

std::vector<tagSourceRecord> Sources(int count)
{
    std::vector<tagSourceRecord> sources;
    for (int slot = kFirstSlot; slot < kFirstSlot + count; ++slot) {
        tagSourceRecord record;
        record.nSlotId = slot;
        record.nCardType = 14;
        sources.push_back(record);
    }
    return sources;
}

void Round(benchmark::State& state, int count, std::map<int, std::vector<double>>* figures)
{
    const std::vector<tagSourceRecord> sources = Sources(count);
    if (!SetAnswerTime(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the simulator took no delay");
        return;
    }
    std::vector<double>* times = &(*figures)[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        const testsupport::BenchClock::time_point start = testsupport::BenchClock::now();
        const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(sources, Platform()));
        times->push_back(MicrosSince(start));
        if (static_cast<int>(answers.size()) != count)
            state.SkipWithError("a card did not answer");
    }
}

void BM_OneCardExchange(benchmark::State& state)
{
    Round(state, 1, &g_oneUs);
}
BENCHMARK(BM_OneCardExchange)->Arg(0)->Arg(kSlowCardMs)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RoundOver16Cards(benchmark::State& state)
{
    Round(state, kCards, &g_allUs);
}
BENCHMARK(BM_RoundOver16Cards)->Arg(0)->Arg(kSlowCardMs)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_16CardsOneAfterAnother(benchmark::State& state)
{
    const std::vector<tagSourceRecord> sources = Sources(kCards);
    if (!SetAnswerTime(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the simulator took no delay");
        return;
    }
    std::vector<double>& times = g_serialUs[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        const testsupport::BenchClock::time_point start = testsupport::BenchClock::now();
        for (const tagSourceRecord& source : sources) {
            if (CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs({source}, Platform())).size() != 1)
                state.SkipWithError("a card did not answer");
        }
        times.push_back(MicrosSince(start));
    }
}
BENCHMARK(BM_16CardsOneAfterAnother)->Arg(0)->Arg(kSlowCardMs)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
    CDecoderCardLink::SetTestPort(sim.TcpPort(QStringLiteral("processor/card/%1").arg(kFirstSlot)));
    for (int slot = kFirstSlot; slot < kFirstSlot + kCards; ++slot) {
        tagIpDecoderCard card;
        QStringLiteral("127.0.0.%1").arg(slot).toWCharArray(card.szCardIp);
        Platform().SetCard(slot, card);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CIPCardRound::JoinWorkers();

    for (const int ms : {0, kSlowCardMs}) {
        const double one = Median(g_oneUs[ms]), all = Median(g_allUs[ms]);
        std::printf("\ncards answering after %d ms:\n", ms);
        std::printf("  one card's exchange (a round over one card), median: %8.1f us\n", one);
        std::printf("  round over %d cards, median:                       %8.1f us\n", kCards, all);
        std::printf("  the %d cards one after another, median:           %8.1f us\n", kCards, Median(g_serialUs[ms]));
        if (ms == kSlowCardMs)
            std::printf("  target: within 2 x one card = %.1f us: %s\n", 2.0 * one, all <= 2.0 * one ? "met" : "NOT met");
    }
    return 0;
}
