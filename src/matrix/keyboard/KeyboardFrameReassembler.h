#pragma once
// Gathers the bytes of a serial keyboard into whole frames. A serial read may end inside a frame
// or hold several; a frame is complete once byte 0's N + 1 bytes are there (16 at most).

#include <QByteArray>

#include <cstdint>
#include <vector>

class CKeyboardFrameReassembler {
public:
    // Takes the bytes of one read; returns the frames they complete, in order.
    std::vector<QByteArray> Feed(const std::uint8_t* bytes, int count);
    // Drops a frame begun but not completed (a reopened port starts afresh).
    void Reset() { m_count = 0; }

private:
    static constexpr int kMaxFrameBytes = 16;
    std::uint8_t m_frame[kMaxFrameBytes] = {};
    int m_count = 0;
};
