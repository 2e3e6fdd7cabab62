#include "platform/DeviceWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Short enough that the window repaints smoothly, long enough to cost nothing while a reply is on
// its way (a reply that comes ends the slice at once).
constexpr int kDeviceWaitSliceMs = 10;

// Work deferred for no part of the window: only a device wait holds it.
constexpr int kNoOperatorPart = INT_MIN;

struct tagDeferredDeviceWork {
    QPointer<QObject> context;
    std::function<void()> work;
    int part = kNoOperatorPart;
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
// The parts the operator works on, with how many works each has begun and not ended.
std::map<int, int> g_operatorWork;

bool OnDeviceWaitUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool OperatorWorksOn(int part)
{
    return part != kNoOperatorPart && g_operatorWork.count(part) != 0;
}

// Hands the deferred work that nothing holds any more back to the event loop: queued, so that it
// runs after the call that waited, or the handler that ended the operator's work, has returned;
// checked again then, as a later call may be waiting or new work begun by the time it runs.
void ReleaseDeferredDeviceWork()
{
    std::vector<tagDeferredDeviceWork> due;
    std::erase_if(g_deferredDeviceWork, [&due](tagDeferredDeviceWork& item) {
        if (OperatorWorksOn(item.part))
            return false;
        due.push_back(std::move(item));
        return true;
    });
    for (tagDeferredDeviceWork& item : due) {
        QObject* context = item.context.data();
        if (!context)
            continue;
        QMetaObject::invokeMethod(
            context, [context, part = item.part, work = std::move(item.work)]() mutable {
                platform::RunWhenNoDeviceWaits(context, part, std::move(work));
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

void PauseDevice(int ms, const char* device)
{
    if (ms <= 0)
        return;
    WaitDevice(ms, device, [](int sliceMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
        return false;
    });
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
    RunWhenNoDeviceWaits(context, kNoOperatorPart, std::move(work));
}

void BeginOperatorWork(int part)
{
    if (part != kNoOperatorPart)
        ++g_operatorWork[part];
}

void EndOperatorWork(int part)
{
    const auto it = g_operatorWork.find(part);
    if (it == g_operatorWork.end() || --it->second > 0)
        return;
    g_operatorWork.erase(it);
    // During a device wait the wait's end lets it go.
    if (!DeviceCallWaiting())
        ReleaseDeferredDeviceWork();
}

bool OperatorAtWork(int part)
{
    return OperatorWorksOn(part);
}

void RunWhenNoDeviceWaits(QObject* context, int part, std::function<void()> work)
{
    if (!DeviceCallWaiting() && !OperatorWorksOn(part)) {
        work();
        return;
    }
    g_deferredDeviceWork.push_back({QPointer<QObject>(context), std::move(work), part});
}

}  // namespace platform
