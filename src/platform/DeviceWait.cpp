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
// Read by other threads: whether a wait runs there now, and when the last one ended.
std::atomic<bool> g_bDeviceWaitRunning{false};
std::atomic<std::chrono::steady_clock::rep> g_lastDeviceWaitEnd{0};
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
    if (!g_pDeviceWaitHook.load() || timeoutMs == 0 || !OnDeviceWaitUiThread())
        return ::poll(fds, count, timeoutMs);
    int result = 0;
    int pollErrno = 0;
    WaitDevice(timeoutMs, device, [&](int sliceMs) {
        result = ::poll(fds, count, sliceMs);
        pollErrno = errno;
        return result != 0;
    });
    // errno of a failed poll survives the hook's turns only if kept apart from them.
    errno = pollErrno;
    return result;
}

void WaitDevice(int timeoutMs, const char* device, const std::function<bool(int sliceMs)>& slice)
{
    using Clock = std::chrono::steady_clock;
    IDeviceWaitHook* hook = g_pDeviceWaitHook.load();
    if (!hook || !OnDeviceWaitUiThread()) {
        slice(timeoutMs);
        return;
    }
    const Clock::time_point start = Clock::now();
    if (g_nDeviceWaitDepth++ == 0) {
        g_deviceWaitStart = start;
        g_bDeviceWaitRunning = true;
    }
    for (;;) {
        int sliceMs = kDeviceWaitSliceMs;
        if (timeoutMs >= 0) {
            const auto left =
                timeoutMs - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            sliceMs = static_cast<int>(std::clamp<long long>(left, 0, kDeviceWaitSliceMs));
        }
        if (slice(sliceMs) || sliceMs == 0)
            break;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_deviceWaitStart).count();
        hook->Waiting(device ? device : "", static_cast<int>(waited));
    }
    if (--g_nDeviceWaitDepth == 0) {
        hook->WaitEnded();
        g_lastDeviceWaitEnd = Clock::now().time_since_epoch().count();
        g_bDeviceWaitRunning = false;
        ReleaseDeferredDeviceWork();
    }
}

bool DeviceWaitTakesTurns()
{
    return g_pDeviceWaitHook.load() && OnDeviceWaitUiThread();
}

bool DeviceCallWaiting()
{
    // The thread first: workers never read the count.
    return OnDeviceWaitUiThread() && g_nDeviceWaitDepth > 0;
}

bool DeviceWaitPostpones(std::chrono::steady_clock::time_point* deadline, std::chrono::milliseconds span)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (g_bDeviceWaitRunning.load()) {
        // Looked at again shortly: the wait may end at any moment.
        *deadline = std::max(*deadline, now + std::chrono::milliseconds(kDeviceWaitSliceMs));
        return true;
    }
    const Clock::time_point ended{Clock::duration(g_lastDeviceWaitEnd.load())};
    if (ended + span <= *deadline)
        return false;
    *deadline = ended + span;
    return *deadline > now;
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
