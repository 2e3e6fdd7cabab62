#pragma once
// The frames a preview card's receive thread has cut, waiting for the strip's render thread.
// One queue per card slot; every operation holds the queue's lock for its whole run and for
// nothing else, so no other lock is ever taken under it.

#include "cameras/PreviewFrame.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <stop_token>

class CPreviewFrameQueue {
public:
    // Appends the frame, taking its data; wakes a waiting render thread.
    void Push(tagPreviewFrame& frame);
    // Moves the oldest frame out (its data now the caller's); 0 when the queue is empty.
    int PopFront(tagPreviewFrame* frame);
    int Count() const;
    // Frees every frame.
    void Clear();
    // With 6 or more frames waiting the reader has fallen behind: every frame is freed and 1
    // comes back. Otherwise 0.
    int DropIfOver5();
    // Waits up to ms for a frame while the queue is empty; a stop request ends the wait at once.
    // True when a frame waits.
    bool WaitForFrame(std::stop_token token, unsigned ms);

private:
    mutable std::mutex m_lock;
    std::condition_variable_any m_arrived;
    std::list<tagPreviewFrame> m_frames;
};

// The queues of the two card slots.
extern CPreviewFrameQueue g_PreviewQueues[2];
