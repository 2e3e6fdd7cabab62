#include "scenes/AlarmBoxWire.h"

namespace alarmbox {

std::array<std::uint8_t, kRequestBytes> Request(int id)
{
    std::array<std::uint8_t, kRequestBytes> r{0x2A, 0x04, static_cast<std::uint8_t>(id & 0xFF), 0x00, 0x30, 0};
    unsigned sum = 0;
    for (int i = 0; i < kRequestBytes - 1; ++i)
        sum += r[i];
    r[kRequestBytes - 1] = static_cast<std::uint8_t>(sum);
    return r;
}

bool ReadReply(const std::uint8_t* bytes, int count, std::uint16_t* mask)
{
    // A reply cut short must not count: a lone zero byte in a zeroed buffer would pass the sum
    // and clear every armed slot of the box.
    if (!bytes || count < kReplyBytes)
        return false;
    unsigned sum = 0;
    for (int i = 0; i < kReplyBytes - 1; ++i)
        sum += bytes[i];
    if (static_cast<std::uint8_t>(sum) != bytes[kReplyBytes - 1])
        return false;
    if (mask)
        *mask = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[5]);
    return true;
}

}  // namespace alarmbox
