#include "platform/DeviceWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

namespace {

// Short enough that the window repaints smoothly, long enough to cost nothing while a reply is on
// its way (a reply that comes ends the slice at once).
constexpr int kDeviceWaitSliceMs = 10;

struct tagDeferredDeviceWork {
    QPointer<QObject> context;
    std::function<void()> work;
};

// Set on the user-interface thread, looked at by every wait.
std::atomic<platform::IDeviceWaitHook*> g_pDeviceWaitHook{nullptr};
// User-interface thread only.
int g_nDeviceWaitDepth = 0;
std::chrono::steady_clock::time_point g_deviceWaitStart;
std::vector<tagDeferredDeviceWork> g_deferredDeviceWork;

bool OnDeviceWaitUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ReleaseDeferredDeviceWork()
{
    std::vector<tagDeferredDeviceWork> due;
    due.swap(g_deferredDeviceWork);
    for (tagDeferredDeviceWork& item : due) {
        QObject* context = item.context.data();
        if (!context)
            continue;
        // Queued, so that it runs after the call that waited has returned; checked again then,
        // as a later call may be waiting by the time it runs.
        QMetaObject::invokeMethod(
            context, [context, work = std::move(item.work)]() mutable {
                platform::RunWhenNoDeviceWaits(context, std::move(work));
            },
            Qt::QueuedConnection);
    }
}

}  // namespace

namespace platform {

void SetDeviceWaitHook(IDeviceWaitHook* hook)
{
    g_pDeviceWaitHook = hook;
}

int PollDevice(pollfd* fds, nfds_t count, int timeoutMs, const char* device)
{
    IDeviceWaitHook* hook = g_pDeviceWaitHook.load();
    if (!hook || timeoutMs == 0 || !OnDeviceWaitUiThread())
        return ::poll(fds, count, timeoutMs);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (g_nDeviceWaitDepth++ == 0)
        g_deviceWaitStart = start;
    int result = 0;
    for (;;) {
        int slice = kDeviceWaitSliceMs;
        if (timeoutMs > 0) {
            const auto left =
                timeoutMs - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (left <= 0) {
                result = 0;
                break;
            }
            slice = static_cast<int>(std::min<long long>(left, kDeviceWaitSliceMs));
        }
        result = ::poll(fds, count, slice);
        if (result != 0)
            break;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_deviceWaitStart).count();
        hook->Waiting(device ? device : "", static_cast<int>(waited));
    }
    // errno of a failed poll survives the bookkeeping below only if nothing here touches it.
    const int pollErrno = errno;
    if (--g_nDeviceWaitDepth == 0) {
        hook->WaitEnded();
        ReleaseDeferredDeviceWork();
    }
    errno = pollErrno;
    return result;
}

bool DeviceCallWaiting()
{
    // The thread first: workers never read the count.
    return OnDeviceWaitUiThread() && g_nDeviceWaitDepth > 0;
}

void RunWhenNoDeviceWaits(QObject* context, std::function<void()> work)
{
    if (!DeviceCallWaiting()) {
        work();
        return;
    }
    g_deferredDeviceWork.push_back({QPointer<QObject>(context), std::move(work)});
}

}  // namespace platform
