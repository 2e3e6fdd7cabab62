/*
 * Runs worker threads that end only by returning from their body, and waits for them within time
 * limits. A stop request sets a token that the body polls; the finished flag in the shared state
 * tells waiters when joining will be quick. Threads that miss their limit move to a locked list,
 * which JoinStragglerThreads empties at exit. Separate thread-local tokens let code deep inside a
 * worker find out which stop applies to it.
 */
#include "app/Threads.h"

#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "platform/DeviceWait.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// Held through shared_ptr by the running thread as well as its handle, so a thread that outlives
// the handle can still lock and signal here.
struct CWorkerThread::State {
    std::string name;
    std::stop_source stop;
    mutable std::mutex lock;
    mutable std::condition_variable finishedCv;
    bool finished = false;
};

namespace {

struct Straggler {
    std::thread thread;
    std::shared_ptr<CWorkerThread::State> state;
};

std::mutex g_stragglerLock;

std::stop_token& WorkerStopOfThisThread()
{
    thread_local std::stop_token stop;
    return stop;
}
std::stop_token& LinkStopOfThisThread()
{
    thread_local std::stop_token stop;
    return stop;
}
std::vector<Straggler>& Stragglers()
{
    static std::vector<Straggler> list;
    return list;
}

}  // namespace

std::unique_ptr<CWorkerThread> CWorkerThread::Start(const std::string& name, Body body)
{
    std::unique_ptr<CWorkerThread> worker(new CWorkerThread);
    auto state = std::make_shared<State>();
    state->name = name;
    worker->m_state = state;
    worker->m_thread = std::thread([state, body = std::move(body)]() {
        // Linux allows 15 characters plus the terminator and rejects longer names outright, hence
        // the cut.
        pthread_setname_np(pthread_self(), state->name.substr(0, 15).c_str());
        body(state->stop.get_token());
        // Set under the lock so that a waiter between its check and its sleep cannot miss the
        // notification.
        std::lock_guard<std::mutex> guard(state->lock);
        state->finished = true;
        state->finishedCv.notify_all();
    });
    return worker;
}

CWorkerThread::~CWorkerThread()
{
    // Not joinable means StopThread already joined or handed over the thread. Destroying a
    // joinable std::thread would terminate the process.
    if (!m_thread.joinable())
        return;
    RequestStop();
    if (WaitFinished(2000))
        m_thread.join();
    else
        HandOver();
}

void CWorkerThread::RequestStop()
{
    m_state->stop.request_stop();
}

bool CWorkerThread::StopRequested() const
{
    return m_state->stop.stop_requested();
}

bool CWorkerThread::IsFinished() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->finished;
}

bool CWorkerThread::WaitFinished(unsigned ms) const
{
    std::unique_lock<std::mutex> guard(m_state->lock);
    return m_state->finishedCv.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_state->finished; });
}

const std::string& CWorkerThread::Name() const
{
    return m_state->name;
}

void CWorkerThread::HandOver()
{
    WriteLog(GetLogDir(), 0, "线程 %s 没有按时结束，程序退出时再等待它", m_state->name.c_str());
    std::lock_guard<std::mutex> guard(g_stragglerLock);
    // The move leaves m_thread empty, so the worker's destructor returns at once.
    Stragglers().push_back(Straggler{std::move(m_thread), m_state});
}

int StopThread(ThreadHandle* phThread, unsigned ms)
{
    if (!phThread || !*phThread)
        return 0;
    CWorkerThread& worker = **phThread;
    worker.RequestStop();
    if (worker.WaitFinished(ms))
        worker.m_thread.join();
    else
        worker.HandOver();
    phThread->reset();
    return 1;
}

int StopThreadWhileWaiting(ThreadHandle* phThread, unsigned ms, const char* device)
{
    if (!phThread || !*phThread)
        return 0;
    (*phThread)->RequestStop();
    WaitFinishedWhileWaiting(**phThread, ms, device);
    // The waiting is already done; zero milliseconds only picks between join and hand-over.
    return StopThread(phThread, 0);
}

bool WaitFinishedWhileWaiting(const CWorkerThread& worker, unsigned ms, const char* device)
{
    if (worker.IsFinished())
        return true;
    // Keeps the limit within int: 4294967295 becomes 1073741824 instead of a negative number.
    const int limit = static_cast<int>(std::min<unsigned>(ms, 1u << 30));
    platform::WaitDevice(limit, device, [&](int sliceMs) {
        return worker.WaitFinished(static_cast<unsigned>(std::max(sliceMs, 0)));
    });
    return worker.IsFinished();
}

void EndThreadWhileWaiting(ThreadHandle* phThread, unsigned ms, const char* device)
{
    if (!phThread || !*phThread)
        return;
    CWorkerThread& worker = **phThread;
    worker.RequestStop();
    if (!WaitFinishedWhileWaiting(worker, ms, device)) {
        WriteLog(GetLogDir(), 0, "线程 %s 没有在 %u 毫秒内结束，继续等待它", worker.Name().c_str(), ms);
        while (!WaitFinishedWhileWaiting(worker, ms, device)) {
        }
    }
    // The thread has finished by now, so this always joins and never hands over.
    StopThread(phThread, 0);
}

CStopEndsWaits::CStopEndsWaits(std::stop_token stop)
    : m_callsBefore(contrl::SetThreadCallStop(stop)),
      m_before(std::exchange(WorkerStopOfThisThread(), stop)),
      m_linkBefore(std::exchange(LinkStopOfThisThread(), stop))
{
}

// Either token stops m_either through its callback. A token already stopped runs the callback
// inside emplace, so m_either then starts out stopped.
CStopEndsWaits::CStopEndsWaits(std::stop_token linkGoes, std::stop_token own)
{
    m_byLink.emplace(linkGoes, Forward{&m_either});
    m_byOwn.emplace(own, Forward{&m_either});
    m_callsBefore = contrl::SetThreadCallStop(linkGoes);
    m_before = std::exchange(WorkerStopOfThisThread(), m_either.get_token());
    m_linkBefore = std::exchange(LinkStopOfThisThread(), linkGoes);
}

// Puts back the tokens found at construction, so nested objects must end in reverse order on the
// thread that made them.
CStopEndsWaits::~CStopEndsWaits()
{
    LinkStopOfThisThread() = std::move(m_linkBefore);
    WorkerStopOfThisThread() = std::move(m_before);
    contrl::SetThreadCallStop(std::move(m_callsBefore));
}

std::stop_token CurrentWorkerStop()
{
    return WorkerStopOfThisThread();
}

std::stop_token CurrentWorkerLinkStop()
{
    return LinkStopOfThisThread();
}

bool WorkerStoppedKeepingLink()
{
    return WorkerStopOfThisThread().stop_requested() && !LinkStopOfThisThread().stop_requested();
}

bool SleepFor(std::stop_token token, unsigned ms)
{
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock<std::mutex> guard(m);
    // The predicate is always false, so spurious wake-ups don't shorten the sleep.
    cv.wait_for(guard, token, std::chrono::milliseconds(ms), [] { return false; });
    return !token.stop_requested();
}

int JoinStragglerThreads(unsigned ms)
{
    std::vector<Straggler> list;
    {
        std::lock_guard<std::mutex> guard(g_stragglerLock);
        // Taking the list out keeps the lock free during the long waits below.
        list.swap(Stragglers());
    }
    // One deadline for all threads: with 500 ms and three stragglers, the total wait is 500 ms,
    // not 1500. Past it, threads already finished are still joined.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int left = 0;
    for (Straggler& s : list) {
        std::unique_lock<std::mutex> guard(s.state->lock);
        const bool done = s.state->finishedCv.wait_until(guard, deadline, [&] { return s.state->finished; });
        guard.unlock();
        if (done) {
            s.thread.join();
        } else {
            WriteLog(GetLogDir(), 0, "线程 %s 在退出时仍未结束", s.state->name.c_str());
            s.thread.detach();
            ++left;
        }
    }
    return left;
}

int StragglerThreadCount()
{
    std::lock_guard<std::mutex> guard(g_stragglerLock);
    return static_cast<int>(Stragglers().size());
}
