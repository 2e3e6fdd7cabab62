// Stopping the frame's alarm threads and its alarm and remote-control service. Both are asked to
// stop and waited for a while; one that does not end in time is logged and joined at exit.
#include "frame/MainFrame.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr unsigned kServerStopMs = 300;
constexpr auto kAlarmThreadsStop = std::chrono::milliseconds(1000);

}  // namespace

int CMainFrame::StopAlarmServer()
{
    StopThread(&m_hAlarmServiceThread, kServerStopMs);
    return 1;
}

int CMainFrame::StopAlarmThreads()
{
    bool bAny = false;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (thread) {
            thread->RequestStop();
            bAny = true;
        }
    }
    if (!bAny)
        return 0;
    // One wait for all of them together, as they were all asked at once.
    const auto deadline = std::chrono::steady_clock::now() + kAlarmThreadsStop;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (!thread)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        StopThread(&thread, static_cast<unsigned>(std::max<long long>(left.count(), 0)));
    }
    return 1;
}

int CMainFrame::StartAlarmThread()
{
    // No alarm box is polled yet: there is no configured box to start a thread for.
    return 0;
}
