#pragma once
// The request to an alarm box and the check of its reply: the wire rules of the box, apart from
// the port, so that a fuzzer and the tests reach them.

#include <array>
#include <cstdint>

namespace alarmbox {

constexpr int kRequestBytes = 6;
constexpr int kReplyBytes = 8;  // a reply is read whole or not at all
constexpr int kReadBytes = 128;

// 2A 04 <ID low byte> 00 30 <sum of the five bytes mod 256>.
std::array<std::uint8_t, kRequestBytes> Request(int id);
// The input mask (bit 0 = input 1) of a reply of count bytes: false for fewer than 8 bytes or a
// byte 7 that is not the sum of bytes 0..6 mod 256.
bool ReadReply(const std::uint8_t* bytes, int count, std::uint16_t* mask);

}  // namespace alarmbox
