/*
 * Callers put jobs, each a list of frames or one call, into a queue guarded by m_lock, and a
 * single worker thread takes them out one by one. Slow work runs without the lock, so posting
 * never waits for a link. Failures end in the daily log and do not stop the jobs behind them.
 */
#include "display/adjust/ScreenFrameSender.h"

#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"

#include <chrono>

namespace {

// The frame in flight finishes within the link's own time-outs; a little more is enough.
constexpr unsigned kStopWaitMs = 5000;

}  // namespace

CScreenFrameSender::Transport CScreenFrameSender::PluginTransport()
{
    return [](int wall, int protocol, const std::uint8_t* data, int count) {
        return SCREENWALL_SendRawData(wall, protocol, data, count);
    };
}

CScreenFrameSender::CScreenFrameSender()
    : m_transport(PluginTransport()),
      m_sleeper([](std::stop_token stop, unsigned ms) { SleepFor(stop, ms); })
{
}

CScreenFrameSender::~CScreenFrameSender()
{
    {
        // The queue is emptied before the stop request, so the worker finds no further job once
        // the current one ends.
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.clear();
    }
    StopThreadWhileWaiting(&m_thread, kStopWaitMs, nullptr);
}

void CScreenFrameSender::SetTransport(Transport transport)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_transport = std::move(transport);
}

void CScreenFrameSender::SetSleeper(Sleeper sleeper)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sleeper = std::move(sleeper);
}

void CScreenFrameSender::Post(int wall, int protocol, std::vector<display::ScreenFrame> frames, bool pauses)
{
    Job job;
    job.nWall = wall;
    job.nProtocol = protocol;
    job.frames = std::move(frames);
    job.bPauses = pauses;
    Enqueue(std::move(job));
}

void CScreenFrameSender::PostCall(std::function<int()> call, std::string failure)
{
    Job job;
    job.call = std::move(call);
    job.strFailure = std::move(failure);
    Enqueue(std::move(job));
}

void CScreenFrameSender::Enqueue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    // The worker starts with the first job; a sender that is never used has no thread.
    if (!m_thread)
        m_thread = CWorkerThread::Start("screen frames", [this](std::stop_token stop) { Run(stop); });
    m_wake.notify_one();
}

bool CScreenFrameSender::WaitIdle(unsigned ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_jobs.empty() && !m_bBusy; });
}

void CScreenFrameSender::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        Job job;
        Transport transport;
        Sleeper sleeper;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // A stop request wakes this wait by itself; the result is false only when the queue is
            // still empty then.
            if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }))
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop. Otherwise WaitIdle could see an empty queue
            // while the job just taken is still unsent.
            m_bBusy = true;
            // Copies, so that they can be called unlocked; a transport set meanwhile counts from
            // the next job on.
            transport = m_transport;
            sleeper = m_sleeper;
        }
        if (job.call && !job.call())
            WriteLog(GetLogDir(), 0, "%s", job.strFailure.c_str());
        for (const display::ScreenFrame& frame : job.frames) {
            // Checked before each frame, so a stop also drops the rest of a command that has
            // begun.
            if (stop.stop_requested())
                break;
            if (!transport(job.nWall, job.nProtocol, frame.data(), static_cast<int>(frame.size())))
                WriteLog(GetLogDir(), 0, "screen command of protocol %d to wall %d was not delivered", job.nProtocol,
                         job.nWall);
            // The last frame is followed by a pause too, which keeps the next command at a
            // distance: three frames mean 150 ms.
            if (job.bPauses)
                sleeper(stop, kPauseMs);
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_bBusy = false;
        }
        m_idle.notify_all();
    }
}
