#pragma once
// A call handed to another thread's event queue, ordered in a way ThreadSanitizer sees. Header
// only, so that the simulator's listener threads use the same hand-over as the program's workers.

#include <atomic>
#include <functional>
#include <utility>

// The call a worker queues to another thread. Qt's event queue orders the worker's writes before
// the call runs, and the call's run before its release, but through Qt's own locks and counts,
// which ThreadSanitizer cannot see (Qt is not built with it): to it the call's captures, written on
// one thread and read or destroyed on another, would race. So the call says it itself, with a
// release store once the worker has made its last copy and again once it has run, and an acquire
// load before it runs and before it is destroyed, wherever that is: Qt lets go of it on the thread
// that drops the last reference, which may be the worker's, after the call has run.
class CHandedCall {
public:
    explicit CHandedCall(std::function<void()> fn) : m_fn(std::move(fn)) { Publish(); }
    CHandedCall(CHandedCall&& other) noexcept : m_fn(std::move(other.m_fn)) { Publish(); }
    CHandedCall(const CHandedCall&) = delete;
    CHandedCall& operator=(const CHandedCall&) = delete;
    CHandedCall& operator=(CHandedCall&&) = delete;
    ~CHandedCall() { (void)m_nPublished.load(std::memory_order_acquire); }

    void operator()()
    {
        (void)m_nPublished.load(std::memory_order_acquire);
        if (m_fn)
            m_fn();
        Publish();
    }

private:
    void Publish() { m_nPublished.fetch_add(1, std::memory_order_release); }

    std::function<void()> m_fn;
    std::atomic<int> m_nPublished{0};
};
