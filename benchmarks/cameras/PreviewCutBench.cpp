// A preview card's stream as the receive thread treats it: 100 frames of 100 KB arriving in reads
// of 64 KB, each read copied into the receive buffer (as the read itself would) and cut, every frame
// copied out into its own block. Against one memcpy of the same bytes; the ratio of the two is the
// cost of cutting (target: 3 at most).
#include "cameras/PreviewFrameCutter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kFrames = 100;
constexpr size_t kFrameBytes = 100 * 1024;
constexpr size_t kReadBytes = 64 * 1024;
constexpr size_t kBufferBytes = 10 * 1024 * 1024;

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> bytes;
        std::mt19937 random(7);
        for (int n = 1; n <= kFrames; ++n) {
            char header[80];
            const int size = std::snprintf(header, sizeof header, "<image, %d, 0, 0, 0, 0, %zu{", n, kFrameBytes);
            bytes.insert(bytes.end(), header, header + size);
            // JPEG-like data that holds neither a header nor a trailer.
            for (size_t i = 0; i < kFrameBytes; ++i) {
                uint8_t b = static_cast<uint8_t>(random());
                bytes.push_back(b == '<' || b == '/' ? static_cast<uint8_t>(b + 1) : b);
            }
            const char trailer[] = "}\r\n/image>";
            bytes.insert(bytes.end(), trailer, trailer + sizeof trailer - 1);
        }
        return bytes;
    }();
    return stream;
}

void BM_PreviewCut(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> buffer(kBufferBytes);
    CPreviewFrameCutter cutter(buffer.data(), buffer.size());
    for (auto _ : state) {
        cutter.Reset();
        int frames = 0;
        for (size_t at = 0; at < stream.size();) {
            size_t room = 0;
            uint8_t* into = cutter.FreeSpace(&room);
            const size_t n = std::min({room, kReadBytes, stream.size() - at});
            std::memcpy(into, stream.data() + at, n);
            at += n;
            frames += cutter.Take(n, 0, [](tagPreviewFrame& frame) { benchmark::DoNotOptimize(frame.pData.get()); });
        }
        if (frames != kFrames) {
            state.SkipWithError("frames went missing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_PreviewCut)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheStream(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> buffer(kBufferBytes + kReadBytes);
    for (auto _ : state) {
        std::memcpy(buffer.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_MemcpyOfTheStream)->Unit(benchmark::kMicrosecond);

}  // namespace
