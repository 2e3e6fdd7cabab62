/*
 * Hands preview frames from a pushing thread to a reading one. The reader sleeps in WaitForFrame
 * and then takes frames with PopFront. DropIfOver5 lets it shed a backlog whole instead of working
 * through stale frames.
 */
#include "cameras/PreviewFrameQueue.h"

#include <chrono>

CPreviewFrameQueue g_PreviewQueues[2];

namespace {

// The backlog at which a render thread gives up on the frames it has not shown yet.
constexpr size_t kMaxBacklog = 5;

}  // namespace

void CPreviewFrameQueue::Push(tagPreviewFrame& frame)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_frames.push_back(std::move(frame));
    }
    // Signalled after the lock is released, so the woken thread does not block on it at once.
    m_arrived.notify_all();
}

int CPreviewFrameQueue::PopFront(tagPreviewFrame* frame)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_frames.empty())
        return 0;
    *frame = std::move(m_frames.front());
    m_frames.pop_front();
    return 1;
}

int CPreviewFrameQueue::Count() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_frames.size());
}

void CPreviewFrameQueue::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_frames.clear();
}

int CPreviewFrameQueue::DropIfOver5()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_frames.size() <= kMaxBacklog)
        return 0;
    m_frames.clear();
    return 1;
}

bool CPreviewFrameQueue::WaitForFrame(std::stop_token token, unsigned ms)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // The list is tested before sleeping, so an earlier Push is not missed; after a time-out or
    // stop the result is still whether a frame waits.
    return m_arrived.wait_for(hold, token, std::chrono::milliseconds(ms), [this] { return !m_frames.empty(); });
}
