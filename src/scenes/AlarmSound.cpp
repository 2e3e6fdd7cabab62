/*
 * Plays alarm sounds by running an external player, one worker thread per sound. Play starts a
 * thread on PlayOnce and keeps its handle; StopAll, also called by the destructor, asks the
 * threads to end and waits for them. The lock guards the player settings and the handle list.
 */
#include "scenes/AlarmSound.h"

#include "app/Log.h"

#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcAlarmPolling)

namespace {

constexpr unsigned kStartDelayMs = 10;
constexpr int kWaitSliceMs = 100;
constexpr int kStopWaitMs = 1000;

void PlayOnce(std::stop_token stop, const QString& program, const QStringList& arguments)
{
    if (!SleepFor(stop, kStartDelayMs))
        return;
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.setStandardOutputFile(QProcess::nullDevice());
    player.start(program, arguments);
    if (!player.waitForStarted(kStopWaitMs)) {
        WriteLog(GetLogDir(), 0, "Alarm sound: player %s could not be started", program.toUtf8().constData());
        return;
    }
    // Waiting in slices of 100 ms lets a stop be noticed during a long sound; one wait for the end
    // would not see it.
    while (player.state() != QProcess::NotRunning && !player.waitForFinished(kWaitSliceMs)) {
        if (stop.stop_requested()) {
            // The player is our own child: it is ended, the thread is not.
            player.kill();
            player.waitForFinished(kStopWaitMs);
            return;
        }
    }
    qCDebug(lcAlarmPolling).noquote() << "\n --------sound:alarm ---------------------";
}

}  // namespace

void CAlarmSound::SetPlayer(const QString& program, const QStringList& arguments)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_program = program;
    m_arguments = arguments;
}

bool CAlarmSound::Play(bool enabled, const QString& file)
{
    if (!enabled || file.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // Handles of finished threads are dropped at each new sound, so the list does not grow with
    // every alarm.
    std::erase_if(m_threads, [](const ThreadHandle& t) { return !t || t->IsFinished(); });
    // The thread gets its own copies, so a later SetPlayer affects only sounds started after it.
    const QString program = m_program;
    const QStringList arguments = m_arguments + QStringList{file};
    m_threads.push_back(CWorkerThread::Start(
        "alarm sound", [program, arguments](std::stop_token stop) { PlayOnce(stop, program, arguments); }));
    return true;
}

void CAlarmSound::StopAll()
{
    // The handles are swapped out so that the waits below run without the lock and do not block
    // Play.
    std::vector<ThreadHandle> threads;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        threads.swap(m_threads);
    }
    // Every thread is asked before the first is waited for, so the players end side by side, not
    // one after another.
    for (ThreadHandle& t : threads)
        if (t)
            t->RequestStop();
    for (ThreadHandle& t : threads)
        StopThread(&t, kStopWaitMs);
}

CAlarmSound::~CAlarmSound()
{
    StopAll();
}
