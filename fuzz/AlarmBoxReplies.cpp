// Fuzz target: what an alarm box's serial line gives back to a status request. Whatever the
// bytes, a reply is taken only whole, with its check byte, and its mask is bytes 5 and 6.

#include "scenes/AlarmBoxWire.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "alarm box reply: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int count = size > alarmbox::kReadBytes ? alarmbox::kReadBytes : static_cast<int>(size);
    std::uint16_t mask = 0xA5A5;
    if (!alarmbox::ReadReply(data, count, &mask)) {
        Check(mask == 0xA5A5, "a refused reply changed the mask");
        return 0;
    }
    Check(count >= alarmbox::kReplyBytes, "a reply cut short was taken");
    Check(mask == (data[6] << 8 | data[5]), "the mask is not bytes 5 and 6");
    if (count >= 3) {
        const auto request = alarmbox::Request(data[2]);
        unsigned sum = 0;
        for (int i = 0; i < alarmbox::kRequestBytes - 1; ++i)
            sum += request[i];
        Check(request[alarmbox::kRequestBytes - 1] == static_cast<std::uint8_t>(sum), "a request with a wrong sum");
    }
    return 0;
}
