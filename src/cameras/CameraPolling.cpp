#include "cameras/CameraPolling.h"

#include "app/Threads.h"
#include "cameras/CameraLoopMap.h"

#include <mutex>

namespace {

constexpr unsigned kCameraPollingStepMs = 1000;
// The worker sleeps at most one step; it sees the stop at once, this only bounds the wait.
constexpr unsigned kCameraPollingStopWaitMs = 2 * kCameraPollingStepMs;

std::mutex g_cameraPollingLock;
ThreadHandle g_hCameraPolling;

}  // namespace

bool StartCameraPolling()
{
    std::lock_guard<std::mutex> guard(g_cameraPollingLock);
    if (g_hCameraPolling && !g_hCameraPolling->IsFinished())
        return false;
    // A worker that ended on its own is joined before the next one starts.
    StopThread(&g_hCameraPolling, kCameraPollingStopWaitMs);
    g_hCameraPolling = CWorkerThread::Start("camera polling", [](std::stop_token token) {
        do
            CCameraLoopMap::GetInstance().Step();
        while (SleepFor(token, kCameraPollingStepMs));
    });
    return true;
}

void StopCameraPolling()
{
    std::lock_guard<std::mutex> guard(g_cameraPollingLock);
    StopThread(&g_hCameraPolling, kCameraPollingStopWaitMs);
}

bool IsCameraPollingRunning()
{
    std::lock_guard<std::mutex> guard(g_cameraPollingLock);
    return g_hCameraPolling && !g_hCameraPolling->IsFinished();
}
