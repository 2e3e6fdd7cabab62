#pragma once
// Cuts the byte stream of a preview encoder card into frames (docs/preview-encoder-protocol.md).
//
// The stream arrives in reads of any size into one fixed buffer; a frame is
//     "<image, FRAME, CH1, CH2, CH3, CH4, LENGTH" ... '{' JPEG-bytes XXX "/image>"
// with the '{' among the 100 bytes that begin at the '<'. The cutter never looks past the bytes it
// holds, and every length it trusts is one it counted in the buffer itself: the card cannot be
// authenticated, so whatever answers on its port is read as untrusted input.
//
// Bytes stay where they were read: a taken frame only moves the start of what is held, and the
// held bytes are moved to the front of the buffer only when the free room behind them runs short.
// Searches resume where they stopped, so no byte is scanned twice while a frame is still arriving.

#include "cameras/PreviewFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CPreviewFrameCutter {
public:
    // The buffer outlives the cutter; the cutter keeps no other memory for raw bytes.
    CPreviewFrameCutter(uint8_t* buffer, size_t capacity);

    // A new connection: nothing held, and the header fields a damaged header falls back to are 0.
    void Reset();

    // Where the next read goes and how much it may take. Makes room first; a buffer full of bytes
    // that hold no frame is emptied, since no frame can complete in it.
    uint8_t* FreeSpace(size_t* size);

    // n bytes were read into FreeSpace: cuts every whole frame held, oldest first, handing each to
    // take with time as its receive time. A frame whose length field does not match its data
    // is dropped and ends the pass; the frames behind it are cut after the next read. Returns
    // the number of frames handed on. A failed allocation of a frame's data throws
    // std::bad_alloc; the held bytes then stay as they were before that frame.
    int Take(size_t n, int time, const std::function<void(tagPreviewFrame&)>& take);

    size_t Held() const { return m_end - m_begin; }

private:
    enum class Step { NeedMore, Frame, Dropped };
    Step CutOne(int time, tagPreviewFrame* frame);
    // Where the JPEG data of the header at h begins (the byte after its '{'), reading the header's
    // fields into m_last; -1 when it has none. end bounds the header text (the trailer).
    ptrdiff_t ReadHeader(size_t h, size_t end);
    void Discard(size_t upTo);

    uint8_t* m_buffer;
    size_t m_capacity;
    size_t m_begin = 0;  // held bytes are [m_begin, m_end)
    size_t m_end = 0;
    // Positions before which the current searches found nothing; they resume from there.
    size_t m_headerFrom = 0;
    size_t m_trailerFrom = 0;
    // The fields of the last header of this connection: frame, four channels, length.
    int m_last[6] = {};
};
