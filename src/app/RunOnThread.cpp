/*
 * Hands a function to the thread a QObject lives on, either queued and left to itself or with the
 * caller blocked until it ends. In the blocking form the caller and the queued step share one
 * small state record, whose lock settles whether the step starts first or the caller gives up
 * first.
 */
#include "app/RunOnThread.h"

#include "platform/HandedCall.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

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
    // Shared ownership: a caller that gave up returns while the step is still queued, and that
    // step must still find the state to see GivenUp.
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
