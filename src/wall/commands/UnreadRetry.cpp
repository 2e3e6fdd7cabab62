#include "wall/commands/UnreadRetry.h"

#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"

#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace {

std::atomic<unsigned> g_nUnreadRetrySecondMs{1000};

// How long a stop waits for the worker: its read ends with the stop within the library's 50 ms,
// so only a worker that hangs reaches it, and is then left to the exit (it touches nothing of
// the retry's but what its posts check first).
constexpr unsigned kStopWaitMs = 2000;

using RetryClock = std::chrono::steady_clock;

RetryClock::duration RetrySeconds(unsigned seconds)
{
    return std::chrono::milliseconds(static_cast<long long>(seconds) * g_nUnreadRetrySecondMs.load());
}

// A group the worker reads for the retry: as it was marked, how often it was read, and when next.
struct tagRetrySchedule {
    tagUnreadGroup group;
    size_t nReads = 0;
    RetryClock::time_point due;
};

}  // namespace

CUnreadRetry::CUnreadRetry(QObject* receiver, IUnreadRetryContext& context) : m_receiver(receiver), m_context(context)
{
}

CUnreadRetry::~CUnreadRetry()
{
    Stop();
    m_alive.reset();
}

std::string CUnreadRetry::ScheduleText()
{
    // The reads' times from when the group came to be wanted, up to the pause that repeats.
    std::string text = "约";
    unsigned at = 0;
    size_t n = 0;
    for (; n < kDelaysS.size() && (n == 0 || !(n + 1 < kDelaysS.size() && kDelaysS[n] == kDelaysS[n + 1])); ++n) {
        at += kDelaysS[n];
        text += (n ? ", " : "") + std::to_string(at);
    }
    text += "秒后";
    if (n < kDelaysS.size())
        text += ", 此后每" + std::to_string(kDelaysS[n]) + "秒再读";
    return text + ", 共" + std::to_string(kDelaysS.size()) + "次";
}

void CUnreadRetry::SetSecondForTests(unsigned ms)
{
    g_nUnreadRetrySecondMs = ms ? ms : 1000;
}

void CUnreadRetry::Want(long handle)
{
    CWallChanges& changes = CWallChanges::Get();
    const quint64 claimed = changes.ClaimRetryRun();
    if (!claimed)
        return;  // the running worker finds the group at its next look
    // The worker before has let its run go and ends by itself: nothing of it is waited for long.
    StopThreadWhileWaiting(&m_thread, kStopWaitMs, "");
    m_nClaimed = claimed;
    const quint64 run = ++m_nRun;
    const quint64 link = changes.Link();
    QObject* receiver = m_receiver;
    const std::weak_ptr<const char> alive = m_alive;
    m_thread = CWorkerThread::Start("unread retry", [this, run, claimed, link, handle, receiver,
                                                     alive](std::stop_token stop) {
        // The stop ends the read in flight: a disconnect does not wait out the processor's reply.
        const CStopEndsWaits ends(stop);
        CWallChanges& wall = CWallChanges::Get();
        std::vector<tagRetrySchedule> schedules;
        for (;;) {
            const std::vector<tagUnreadGroup> wanted = wall.RetryTurn(claimed, link);
            if (wanted.empty())
                return;  // the run is let go
            const RetryClock::time_point now = RetryClock::now();
            // In step with what is wanted: a group marked again starts its reads anew.
            std::erase_if(schedules, [&](const tagRetrySchedule& s) {
                return std::none_of(wanted.begin(), wanted.end(), [&](const tagUnreadGroup& w) {
                    return w.nPanel == s.group.nPanel && w.nMark == s.group.nMark;
                });
            });
            for (const tagUnreadGroup& w : wanted) {
                const bool known = std::any_of(schedules.begin(), schedules.end(), [&](const tagRetrySchedule& s) {
                    return s.group.nPanel == w.nPanel && s.group.nMark == w.nMark;
                });
                if (!known)
                    schedules.push_back({w, 0, now + RetrySeconds(kDelaysS[0])});
            }
            RetryClock::time_point next = now + RetrySeconds(1);
            std::vector<tagGroupReadBack> reads;
            std::vector<tagUnreadGroup> used;
            bool bNoAnswer = false;
            for (tagRetrySchedule& s : schedules) {
                if (s.due > now) {
                    next = std::min(next, s.due);
                    continue;
                }
                if (stop.stop_requested())
                    break;
                // The operator works on its panel: nothing is read of it until that work ends.
                if (wall.HeldForOperator(s.group.nPanel))
                    continue;
                reads.push_back(wallcmd::ReadGroupBack(handle, s.group));
                // Held back by work that began meanwhile: it spends none of the group's reads, and
                // the group is read again once the work has ended, if it is still unread then.
                if (!wall.HeldForOperator(s.group.nPanel)) {
                    ++s.nReads;
                    if (s.nReads < kDelaysS.size())
                        s.due = RetryClock::now() + RetrySeconds(kDelaysS[s.nReads]);
                    else
                        used.push_back(s.group);
                }
                // Asked on this thread, which made the call.
                if (!reads.back().bRead && contrl::LastCallUnanswered(handle)) {
                    bNoAnswer = true;
                    break;
                }
            }
            if (stop.stop_requested())
                return;
            if (!reads.empty()) {
                PostToThreadOf(receiver, [this, alive, run, reads = std::move(reads)]() mutable {
                    if (!alive.expired())
                        TakeTurn(run, std::move(reads));
                });
            }
            // Ended under the lock before the reads are taken, so that their take already tells
            // the operator that Refresh reads what is still unread.
            std::vector<tagUnreadGroup> ended = bNoAnswer ? wall.EndEveryRetry(link) : wall.EndRetry(link, used);
            if (!ended.empty()) {
                PostToThreadOf(receiver, [this, alive, run, ended = std::move(ended), bNoAnswer]() mutable {
                    if (!alive.expired())
                        Stopped(run, std::move(ended), bNoAnswer);
                });
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - RetryClock::now()).count();
            if (wait > 0 && !SleepFor(stop, static_cast<unsigned>(wait)))
                return;
            if (stop.stop_requested())
                return;
        }
    });
}

void CUnreadRetry::Stop(const char* device)
{
    if (!m_thread)
        return;
    // Nothing it hands over after this is taken.
    ++m_nRun;
    StopThreadWhileWaiting(&m_thread, kStopWaitMs, device);
    // A stopped worker may not have let its run go.
    CWallChanges::Get().ReleaseRetryRun(m_nClaimed);
    m_nClaimed = 0;
}

void CUnreadRetry::TakeTurn(quint64 run, std::vector<tagGroupReadBack> reads)
{
    if (run != m_nRun)
        return;
    m_context.TakeRetriedReads(reads);
}

void CUnreadRetry::Stopped(quint64 run, std::vector<tagUnreadGroup> groups, bool bNoAnswer)
{
    if (run != m_nRun)
        return;
    m_context.RetryStopped(groups, bNoAnswer);
}
