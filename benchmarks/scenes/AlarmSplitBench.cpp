// Cost of cutting one peer's stream into alarm commands: a 10,000-byte command of each link
// protocol, fed to the splitter whole, in 1,460-byte pieces (a TCP segment's worth) and a byte at
// a time. The splitter keeps its place between reads, so the pieces should cost within 3x of the
// single scan of the whole (target: 3 at most, for 1-byte and 1,460-byte pieces alike).
//
// Each run of pieces shows its "x_single_scan": its processor time against the median of the
// single scans of the same protocol (run just before it), and once the benchmarks are done the
// program prints the medians of the repetitions and a verdict for each protocol and piece
// (bench_scenes --benchmark_filter=AlarmSplit --benchmark_repetitions=5). Processor time, not the
// clock's, so that other work on the machine weighs less.
//
// The program's main() for bench_scenes is here.
#include "scenes/AlarmCommandSplitter.h"
#include "support/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kAlarmBenchCommandBytes = 10000;
constexpr double kAlarmSplitTarget = 3.0;

// One command of the protocol, kAlarmBenchCommandBytes long with its end.
std::string LongAlarmCommand(int protocol)
{
    const std::string head = protocol == 1 ? "12@" : protocol == 3 ? "<" : "";
    const std::string tail = protocol == 2 ? " cmd1234\n" : protocol == 3 ? ">" : "\n";
    // A door's name as text, with the digits and blanks a name holds.
    std::string body;
    while (body.size() < kAlarmBenchCommandBytes - head.size() - tail.size())
        body += "east gate 7, ";
    body.resize(kAlarmBenchCommandBytes - head.size() - tail.size());
    return head + body + tail;
}

void BM_AlarmSplitLongCommand(benchmark::State& state)
{
    const int protocol = static_cast<int>(state.range(0));
    const size_t piece = static_cast<size_t>(state.range(1));
    const std::string stream = LongAlarmCommand(protocol);
    std::string command;
    for (auto _ : state) {
        CAlarmCommandSplitter splitter(protocol);
        size_t pos = 0;
        while (splitter.Next(&command) == CAlarmCommandSplitter::Result::NeedMore && pos < stream.size()) {
            const size_t n = std::min(piece, stream.size() - pos);
            splitter.Append(std::string_view(stream).substr(pos, n));
            pos += n;
        }
        if (command.size() + 1 < stream.size())
            state.SkipWithError("the command was not cut whole");
        benchmark::DoNotOptimize(command);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_AlarmSplitLongCommand)
    ->ArgNames({"protocol", "piece"})
    ->ArgsProduct({{0, 1, 2, 3}, {10000, 1460, 1}})
    ->Unit(benchmark::kMicrosecond);

// The console's report, with each alarm cut's processor time kept by protocol and piece (the
// single scan first), and the pieces' runs given their ratio to the single scan.
class AlarmSplitReporter : public benchmark::ConsoleReporter {
public:
    AlarmSplitReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            int protocol = 0;
            size_t piece = 0;
            if (run.error_occurred || run.run_name.function_name != "BM_AlarmSplitLongCommand"
                || std::sscanf(run.run_name.args.c_str(), "protocol:%d/piece:%zu", &protocol, &piece) != 2)
                continue;
            piece = std::min(piece, kAlarmBenchCommandBytes);
            // Each run's own time; where only the aggregates are reported, their median.
            if (run.run_type == Run::RT_Iteration)
                m_micros[{protocol, piece}].push_back(run.GetAdjustedCPUTime());
            else if (run.aggregate_name == "median")
                m_medians[{protocol, piece}] = run.GetAdjustedCPUTime();
            else
                continue;
            if (piece < kAlarmBenchCommandBytes && Has(protocol, kAlarmBenchCommandBytes))
                run.counters["x_single_scan"] = run.GetAdjustedCPUTime() / Median(protocol, kAlarmBenchCommandBytes);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The medians, each piece against the single scan, and the verdicts.
    void PrintVerdicts() const
    {
        if (m_micros.empty() && m_medians.empty())
            return;
        std::printf("\nalarm command of %zu bytes, processor time of one cut (median of the runs):\n",
                    kAlarmBenchCommandBytes);
        for (const int protocol : {0, 1, 2, 3}) {
            for (const size_t piece : {kAlarmBenchCommandBytes, size_t(1460), size_t(1)}) {
                if (!Has(protocol, piece))
                    continue;
                const double median = Median(protocol, piece);
                if (piece == kAlarmBenchCommandBytes) {
                    std::printf("  protocol %d, single scan:      %8.2f us\n", protocol, median);
                } else if (!Has(protocol, kAlarmBenchCommandBytes)) {
                    std::printf("  protocol %d, pieces of %5zu:   %8.2f us (no single scan to compare)\n", protocol,
                                piece, median);
                } else {
                    const double ratio = median / Median(protocol, kAlarmBenchCommandBytes);
                    std::printf("  protocol %d, pieces of %5zu:   %8.2f us = %5.2f x the single scan; target %.0f x: %s\n",
                                protocol, piece, median, ratio, kAlarmSplitTarget,
                                ratio <= kAlarmSplitTarget ? "met" : "NOT met");
                }
            }
        }
    }

private:
    bool Has(int protocol, size_t piece) const
    {
        const auto runs = m_micros.find({protocol, piece});
        return (runs != m_micros.end() && !runs->second.empty()) || m_medians.count({protocol, piece}) != 0;
    }
    double Median(int protocol, size_t piece) const
    {
        const auto runs = m_micros.find({protocol, piece});
        if (runs != m_micros.end() && !runs->second.empty())
            return testsupport::Median(runs->second);
        return m_medians.at({protocol, piece});
    }

    // Microseconds of processor time by protocol and piece: each run's, or the median the
    // library reported.
    std::map<std::pair<int, size_t>, std::vector<double>> m_micros;
    std::map<std::pair<int, size_t>, double> m_medians;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    AlarmSplitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintVerdicts();
    return 0;
}
