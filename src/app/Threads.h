#pragma once
// Worker threads, scoped locks and the cooperative stop of a worker.
//
// Workers are never killed: a killed thread can leave a lock held or a socket open. A worker
// polls its stop token (or waits with SleepFor, which wakes on a stop) and returns.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

// A lock that the same thread may enter again, as the program's critical sections allow.
using CCriticalSection = std::recursive_mutex;

// Enters a critical section for the life of the object.
class CAutoCritSec {
public:
    explicit CAutoCritSec(CCriticalSection* cs) : m_cs(cs) { if (m_cs) m_cs->lock(); }
    ~CAutoCritSec() { if (m_cs) m_cs->unlock(); }
    CAutoCritSec(const CAutoCritSec&) = delete;
    CAutoCritSec& operator=(const CAutoCritSec&) = delete;

private:
    CCriticalSection* m_cs;
};

// One worker thread with a stop request and a finished state that can be waited for.
class CWorkerThread {
public:
    using Body = std::function<void(std::stop_token)>;

    // Starts body on a new thread; the name shows in debuggers and in the log.
    static std::unique_ptr<CWorkerThread> Start(const std::string& name, Body body);
    // Asks the thread to stop and waits briefly; a thread that does not end is handed to the
    // exit-time list (see JoinStragglerThreads) instead of blocking the caller.
    ~CWorkerThread();

    void RequestStop();
    bool StopRequested() const;
    bool IsFinished() const;
    // True when the thread ended within ms.
    bool WaitFinished(unsigned ms) const;
    const std::string& Name() const;

    struct State;  // shared with the running thread and the exit-time list

private:
    CWorkerThread() = default;
    friend int StopThread(std::unique_ptr<CWorkerThread>*, unsigned);
    void HandOver();  // moves a still-running thread to the exit-time list

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

using ThreadHandle = std::unique_ptr<CWorkerThread>;

// Requests a stop and waits up to ms. A thread that ended is joined; one that did not is
// reported in the daily log and kept in a list joined at exit. Either way *phThread becomes
// null. Returns 0 when *phThread was already null, else 1.
int StopThread(ThreadHandle* phThread, unsigned ms);

// Asks the thread to stop and waits up to ms for it as a device call waits (platform/DeviceWait.h):
// on the user-interface thread nothing but painting runs meanwhile, and after a moment the cursor
// shows busy and the status text names `device` (the address the worker talks to, or empty).
// Then as StopThread: a thread that ended is joined, one that did not is logged and left to the
// exit. Returns 0 when *phThread was already null, else 1.
int StopThreadWhileWaiting(ThreadHandle* phThread, unsigned ms, const char* device);

// Waits up to ms for the thread to end as a device call waits (see StopThreadWhileWaiting), without
// asking it to stop or letting it go. True when it has ended.
bool WaitFinishedWhileWaiting(const CWorkerThread& worker, unsigned ms, const char* device);

// For a thread that works on its owner's members, and so may not outlive it: asks it to stop and
// waits for it as StopThreadWhileWaiting does. One that has not ended within ms (what its own
// time-outs allow) is logged and waited for on, the window still painting, until it ends; each
// wait inside such a thread is bounded. Then it is joined and *phThread is null.
void EndThreadWhileWaiting(ThreadHandle* phThread, unsigned ms, const char* device);

// While one lives on a worker, the worker's stop also ends what it waits for elsewhere: the
// processor call it is in (the processor library's waits end on it within 50 ms, and the call
// fails as on a closed link) and a hand-over to the user-interface thread that has not started
// (CurrentWorkerStop, which the frame's hand-overs look at). A worker that a disconnect, a connect
// or the close stops thus ends at once, whatever it was waiting for.
//
// A worker whose stop may keep the link (the alarm threads: the Alarm configuration dialog and the
// communication settings' OK stop them, Disconnect and the close let the link go) is given both:
// only `linkGoes` ends its processor call; its own stop ends its hand-overs that have not started,
// and a call already sent then finishes and hands its result over without waiting for the
// user-interface thread, which may itself be waiting for the worker to end.
class CStopEndsWaits {
public:
    explicit CStopEndsWaits(std::stop_token stop);
    CStopEndsWaits(std::stop_token linkGoes, std::stop_token own);
    ~CStopEndsWaits();
    CStopEndsWaits(const CStopEndsWaits&) = delete;
    CStopEndsWaits& operator=(const CStopEndsWaits&) = delete;

private:
    struct Forward {
        std::stop_source* either;
        void operator()() const { either->request_stop(); }
    };
    std::stop_source m_either;
    std::optional<std::stop_callback<Forward>> m_byLink;
    std::optional<std::stop_callback<Forward>> m_byOwn;
    std::stop_token m_callsBefore;
    std::stop_token m_before;
    std::stop_token m_linkBefore;
};

// The stop of the innermost CStopEndsWaits living on the calling thread (either of its two); an
// empty token (one that never stops) on any other thread.
std::stop_token CurrentWorkerStop();
// The stop that ends the calling worker's processor calls: the link's for a worker given two.
std::stop_token CurrentWorkerLinkStop();
// The calling worker was stopped by a stop that keeps the link: its call in flight goes on, and
// what it hands over it posts instead of waiting for.
bool WorkerStoppedKeepingLink();

// Sleeps up to ms; returns false at once when a stop is requested, true after the full time.
bool SleepFor(std::stop_token token, unsigned ms);

// At exit: waits for the threads StopThread gave up on, no longer than ms in all. Those that
// are still running are logged and left to the end of the process. Returns how many were left.
int JoinStragglerThreads(unsigned ms);
// Number of threads StopThread has given up on and that are not yet joined.
int StragglerThreadCount();
