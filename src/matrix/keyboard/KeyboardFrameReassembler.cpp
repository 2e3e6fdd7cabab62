/*
 * Collects serial bytes into frames, keeping an unfinished one for the next call.
 */
#include "matrix/keyboard/KeyboardFrameReassembler.h"

std::vector<QByteArray> CKeyboardFrameReassembler::Feed(const std::uint8_t* bytes, int count)
{
    std::vector<QByteArray> frames;
    for (int i = 0; bytes && i < count; ++i) {
        // The nibble is at most 15, so a frame closes by its 16th byte and the index stays inside
        // m_frame.
        m_frame[m_count++] = bytes[i];
        if (m_count == (m_frame[0] & 0x0F) + 1) {
            frames.emplace_back(reinterpret_cast<const char*>(m_frame), m_count);
            m_count = 0;
        }
    }
    return frames;
}
