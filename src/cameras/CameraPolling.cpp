#include "cameras/CameraPolling.h"

#include "app/Threads.h"
#include "cameras/CameraLoopMap.h"

#include <mutex>

namespace {

constexpr unsigned kPollingStepMs = 1000;
// The worker sleeps at most one step; it sees the stop at once, this only bounds the wait.
constexpr unsigned kPollingStopWaitMs = 2 * kPollingStepMs;

std::mutex g_pollingWorkerLock;
ThreadHandle g_hCameraPolling;

}  // namespace

bool StartCameraPolling()
{
    std::lock_guard<std::mutex> guard(g_pollingWorkerLock);
    if (g_hCameraPolling && !g_hCameraPolling->IsFinished())
        return false;
    // A worker that ended on its own is joined before the next one starts.
    StopThread(&g_hCameraPolling, kPollingStopWaitMs);
    g_hCameraPolling = CWorkerThread::Start("camera polling", [](std::stop_token token) {
        do
            CCameraLoopMap::GetInstance().Step();
        while (SleepFor(token, kPollingStepMs));
    });
    return true;
}

void StopCameraPolling()
{
    std::lock_guard<std::mutex> guard(g_pollingWorkerLock);
    StopThread(&g_hCameraPolling, kPollingStopWaitMs);
}

bool IsCameraPollingRunning()
{
    std::lock_guard<std::mutex> guard(g_pollingWorkerLock);
    return g_hCameraPolling && !g_hCameraPolling->IsFinished();
}
