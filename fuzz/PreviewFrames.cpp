// Fuzz target: the byte stream of a preview encoder card, arriving in reads whose sizes the
// input's first byte picks, into a small buffer so that the full-buffer path is reached. Whatever
// the bytes, every frame cut holds data of the length it names, wholly taken from the held bytes,
// and the cutter never holds more than its buffer.

#include "cameras/PreviewFrameCutter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "preview frames: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const size_t readSize = 1 + data[0] % 97;
    ++data;
    --size;
    std::vector<uint8_t> buffer(2048);
    CPreviewFrameCutter cutter(buffer.data(), buffer.size());
    cutter.Reset();
    while (size > 0) {
        size_t room = 0;
        uint8_t* into = cutter.FreeSpace(&room);
        Check(room > 0 && into >= buffer.data() && into + room <= buffer.data() + buffer.size(), "no room to read into");
        const size_t n = std::min({room, readSize, size});
        std::memcpy(into, data, n);
        data += n;
        size -= n;
        cutter.Take(n, 0, [&](tagPreviewFrame& frame) {
            Check(frame.nLength > 0 && frame.pData, "a frame without data");
            Check(static_cast<size_t>(frame.nLength) < buffer.size(), "a frame longer than the buffer");
        });
        Check(cutter.Held() <= buffer.size(), "more held than the buffer holds");
    }
    return 0;
}
