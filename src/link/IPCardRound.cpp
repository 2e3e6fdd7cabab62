/*
 * Asks a set of decoder cards for their URLs in parallel, one thread per job, and returns what
 * arrived before a common deadline. Run puts one shared round state into each job and waits on it;
 * a worker adds its answer and counts itself off under g_csIPCardTable. Because each job shares
 * ownership of that state, a worker slower than the deadline still has a valid round to report to.
 * Its thread stays in a process-wide list until it is joined.
 */
#include "link/IPCardRound.h"

#include "cameras/DecoderCardLink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

Q_LOGGING_CATEGORY(lcIPCards, "tessaly.link.ipcards", QtInfoMsg)

std::mutex g_csIPCardTable;

namespace {

constexpr int kDecoderCardType = 14;
constexpr int kReplyBytes = 1024;

// Zero or less leaves kRoundMs in force.
std::atomic<int> g_nTestDeadline {0};
std::atomic<int> g_nLateAnswers {0};

// Every card worker started and not yet joined. A finished worker is joined when the next round
// starts or at the program's end.
class CardWorkers {
public:
    // Destroying a std::thread that is still joinable terminates the program, so the remaining
    // workers are joined first.
    ~CardWorkers() { JoinAll(); }

    void Start(tagIPCardJob* job)
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            // The flag is the last thing a worker sets, so this join returns almost at once and a
            // slow card does not hold up the next round.
            if (it->done->load()) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
        // The thread and its list entry share the flag, since the thread may run before the entry
        // exists.
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back({std::thread([job, done] {
                                 IPCardUrlThreadProc(job);
                                 *done = true;
                             }),
                             done});
    }

    void JoinAll()
    {
        std::list<Worker> workers;
        {
            // The list is emptied under the lock but joined outside it, so a Start on another
            // thread need not wait for the slowest worker.
            std::lock_guard lock(m_lock);
            workers.swap(m_workers);
        }
        for (Worker& w : workers)
            w.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_lock;
    std::list<Worker> m_workers;
};

CardWorkers& Workers()
{
    static CardWorkers workers;
    return workers;
}

bool OnUiThread()
{
    // Without an application object there are no events to process, so Run takes the plain wait.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void IPCardUrlThreadProc(tagIPCardJob* pJob)
{
    // Takes over the job that Run allocated and frees it when the thread function ends.
    std::unique_ptr<tagIPCardJob> job(pJob);
    ipcard::tagCardUrls urls;
    bool read = false;
    CDecoderCardLink link;
    if (!link.Open(job->szIp, 2000, 2000, 2000)) {
        qCDebug(lcIPCards, "\n Connection IP : %s 失败", job->szIp);
    } else {
        qCDebug(lcIPCards, "\n Connection IP : %s", job->szIp);
        if (job->nCardType == kDecoderCardType) {
            std::string reply;
            if (link.Send(ipcard::UrlsCommand(job->nCard)) && link.Receive(kReplyBytes, &reply))
                read = ipcard::ParseUrlReply(reply, &urls);
            else
                qCDebug(lcIPCards, "\n 没有读到URL 数据,失败");
        }
        link.Close();
    }

    // Taken after the network calls, so that the cards really are asked side by side.
    std::lock_guard lock(g_csIPCardTable);
    tagIPCardRoundState& round = *job->pRound;
    if (read) {
        if (round.bClosed) {
            ++g_nLateAnswers;
            qCInfo(lcIPCards) << "decoder card" << job->nCard << "answered after its round had ended; dropped";
        } else {
            round.answers.emplace_back(job->nCard, std::move(urls));
        }
    }
    // A card that failed is counted off too; otherwise Run would sit out the whole deadline for
    // it.
    --round.nPending;
    round.changed.notify_all();
}

std::vector<std::pair<int, ipcard::tagCardUrls>> CIPCardRound::Run(std::vector<tagIPCardJob> jobs)
{
    auto round = std::make_shared<tagIPCardRoundState>();
    // Set before the first worker starts, as each one decrements it. With no jobs it is 0 and the
    // wait ends at once.
    round->nPending = static_cast<int>(jobs.size());
    const int ms = g_nTestDeadline.load() > 0 ? g_nTestDeadline.load() : kRoundMs;
    // One deadline for the whole round, not a fresh one for each card.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (tagIPCardJob& job : jobs) {
        job.pRound = round;
        Workers().Start(new tagIPCardJob(std::move(job)));
    }

    std::unique_lock lock(g_csIPCardTable);
    if (OnUiThread()) {
        // The window keeps painting while the cards are asked; the operator's input waits.
        while (round->nPending > 0 && std::chrono::steady_clock::now() < deadline) {
            // Workers need this mutex to deliver, and an event handler that took it on this same
            // thread would deadlock.
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            lock.lock();
            round->changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                                   std::chrono::milliseconds(10)),
                                      [&] { return round->nPending == 0; });
        }
    } else {
        round->changed.wait_until(lock, deadline, [&] { return round->nPending == 0; });
    }
    // Closed under the lock the workers take, so an answer is either in the list already or finds
    // the round closed and is counted as late.
    round->bClosed = true;
    return std::move(round->answers);
}

void CIPCardRound::SetTestDeadline(int ms)
{
    g_nTestDeadline = ms;
}

int CIPCardRound::LateAnswers()
{
    return g_nLateAnswers.load();
}

void CIPCardRound::JoinWorkers()
{
    // Blocks until the workers listed at this moment have ended.
    Workers().JoinAll();
}
