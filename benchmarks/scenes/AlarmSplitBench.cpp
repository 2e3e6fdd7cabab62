// Cost of cutting one peer's stream into alarm commands: a 10,000-byte command of each link
// protocol, fed to the splitter whole, in 1,460-byte pieces (a TCP segment's worth) and a byte at
// a time. The splitter keeps its place between reads, so the pieces should cost within 3x of the
// whole (the per-read calls are all they add).
#include "scenes/AlarmCommandSplitter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr size_t kAlarmBenchCommandBytes = 10000;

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

}  // namespace
