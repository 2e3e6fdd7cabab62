#include "app/RunOnThread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace {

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

}  // namespace

void PostToThreadOf(QObject* receiver, std::function<void()> fn)
{
    QMetaObject::invokeMethod(receiver, CHandedCall(std::move(fn)), Qt::QueuedConnection);
}

bool RunOnThreadOf(QObject* receiver, std::stop_token stop, const std::function<void()>& fn)
{
    if (QThread::currentThread() == receiver->thread()) {
        fn();
        return true;
    }
    struct Call {
        std::mutex lock;
        std::condition_variable_any changed;
        enum { Queued, Running, Done, GivenUp } state = Queued;
    };
    auto call = std::make_shared<Call>();
    const std::function<void()>* pfn = &fn;
    PostToThreadOf(
        receiver,
        [call, pfn] {
            {
                std::lock_guard<std::mutex> guard(call->lock);
                if (call->state == Call::GivenUp)
                    return;
                call->state = Call::Running;
            }
            (*pfn)();
            std::lock_guard<std::mutex> guard(call->lock);
            call->state = Call::Done;
            call->changed.notify_all();
        });

    std::unique_lock<std::mutex> lock(call->lock);
    call->changed.wait(lock, stop, [&] { return call->state == Call::Done; });
    // Once running, fn works on the caller's values: it must be waited for.
    call->changed.wait(lock, [&] { return call->state != Call::Running; });
    if (call->state == Call::Done)
        return true;
    call->state = Call::GivenUp;
    return false;
}
