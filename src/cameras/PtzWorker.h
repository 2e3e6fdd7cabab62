#pragma once
// The PTZ worker: takes the newest request the PTZ pad queued and hands it to whichever camera
// platform is switched on: the upper platform through the network SDK, an outside video platform
// (MingSoft, MEbell) through its platform object, or else the local platform's network cameras.
// While the control-keyboard bridge's send thread runs, the queue is the bridge's and the worker
// takes nothing from it: the pad may open before the bridge has read whether it forwards.
//
// Only the newest request is sent: a press and release that both wait are one stop, which is
// what a camera must end up doing. Every device call of a request runs on the worker; the
// platform objects it reads take their own locks and make no device call under them.
//
// The worker waits on a condition variable between polls, so Stop ends it at once, and it is
// joined, never abandoned: a request under way ends within its device's time-out, the window
// painting meanwhile.

#include "app/CommandQueue.h"
#include "app/Threads.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>

// Which camera platform is switched on, copied from the platform login block on the
// user-interface thread (the worker never reads the application's settings itself).
struct tagPtzPlatforms {
    int nUpperPlatform = 0;     // processors and cameras are reached through the upper platform
    int nClientSdkHandle = -1;  // its login handle
    int nThirdPartyEnable = 0;  // an outside video platform is in use
    int nThirdPartyKind = 0;    // which: 2 MingSoft, 3 MEbell; others have no PTZ
};

// The switches as the program has them now. User-interface thread.
tagPtzPlatforms CurrentPtzPlatforms();

// An outside platform's PTZ: kind 2 MingSoft, kind 3 MEbell; other kinds send nothing. Always 0.
int ThirdPartyPtz(int kind, int group, int camera, int command, int speed, int stop);

class CPtzWorker {
public:
    // The pause when nothing waits.
    static constexpr int kIdleMs = 100;

    explicit CPtzWorker(CCommandQueue& queue) : m_queue(queue) {}
    ~CPtzWorker() { Stop(); }
    CPtzWorker(const CPtzWorker&) = delete;
    CPtzWorker& operator=(const CPtzWorker&) = delete;

    // The switches later requests go by.
    void SetPlatforms(const tagPtzPlatforms& platforms);
    void Start();
    // Ends the worker and waits for it (a request under way first ends).
    void Stop();
    bool IsRunning() const { return m_thread != nullptr; }

    // Sends one request as the worker does.
    static void Dispatch(const tagPtzCommand& cmd, const tagPtzPlatforms& platforms);

private:
    void Run(std::stop_token stop);

    CCommandQueue& m_queue;
    std::mutex m_lock;
    std::condition_variable_any m_wake;
    tagPtzPlatforms m_platforms;
    ThreadHandle m_thread;
};
