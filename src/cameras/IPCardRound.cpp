#include "cameras/IPCardRound.h"

#include "cameras/DecoderCardLink.h"
#include "platform/DeviceWait.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>

Q_LOGGING_CATEGORY(lcIPCards, "tessaly.link.ipcards", QtWarningMsg)

std::mutex g_csIPCardTable;

namespace {

constexpr int kDecoderCardType = 14;
constexpr int kReplyBytes = 1024;

std::atomic<int> g_nTestDeadline {0};
std::atomic<int> g_nLateAnswers {0};

// The card workers. A worker stays after its card, waiting for the next round's card, so a
// round does not pay for making and tearing down a thread per card (on a busy machine that costs
// more than the exchange itself). A round hands each card to a worker of its own: one that is
// free if there is one, a new one otherwise, so every card of a round is asked at once however
// many there are, and a worker still busy with a slow card of an earlier round never holds up a
// new round. A worker counts as free from the moment it is done with its card, before it hands
// the answer in: a round that starts as soon as the last answer of the one before is in finds
// every one of those workers free, instead of making new ones while they are on their way back.
// Workers end only when asked to (JoinAll), after the cards they were handed.
class CardWorkers {
public:
    ~CardWorkers() { JoinAll(); }

    void Start(tagIPCardJob* job)
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(job);
        // Each free worker, waiting or on its way back, takes one job; the rest need new workers.
        if (static_cast<int>(m_jobs.size()) > m_nFree) {
            ++m_nFree;  // the new worker is free until it takes its job
            m_threads.emplace_back([this] { Work(); });
        } else {
            m_wake.notify_one();
        }
    }

    // Lets every worker finish the cards it holds or waits for, then ends and joins them all.
    // Later rounds start new workers.
    void JoinAll()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_lock);
            m_bStopping = true;
            threads.swap(m_threads);
        }
        m_wake.notify_all();
        for (std::thread& t : threads)
            t.join();
        std::lock_guard lock(m_lock);
        m_bStopping = false;
    }

    int Count()
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_threads.size());
    }

private:
    void Work()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                --m_nFree;
                return;  // stopping, nothing left to ask
            }
            tagIPCardJob* job = m_jobs.front();
            m_jobs.pop_front();
            --m_nFree;
            lock.unlock();
            ipcard::tagCardUrls urls;
            const bool read = AskCardForUrls(*job, &urls);
            lock.lock();
            ++m_nFree;
            lock.unlock();
            HandInCardUrls(job, read, std::move(urls));
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<tagIPCardJob*> m_jobs;  // handed to the workers, not yet taken
    int m_nFree = 0;                   // workers holding no job: waiting, or on their way back to wait
    bool m_bStopping = false;
    std::vector<std::thread> m_threads;
};

CardWorkers& Workers()
{
    static CardWorkers workers;
    return workers;
}

}  // namespace

bool AskCardForUrls(const tagIPCardJob& job, ipcard::tagCardUrls* urls)
{
    bool read = false;
    CDecoderCardLink link;
    if (!link.Open(job.szIp, 2000, 2000, 2000)) {
        qCDebug(lcIPCards, "\n Connection IP : %s 失败", job.szIp);
    } else {
        qCDebug(lcIPCards, "\n Connection IP : %s", job.szIp);
        if (job.nCardType == kDecoderCardType) {
            std::string reply;
            if (link.Send(ipcard::UrlsCommand(job.nCard)) && link.Receive(kReplyBytes, &reply))
                read = ipcard::ParseUrlReply(reply, urls);
            else
                qCDebug(lcIPCards, "\n 没有读到URL 数据,失败");
        }
        link.Close();
    }
    return read;
}

void HandInCardUrls(tagIPCardJob* pJob, bool read, ipcard::tagCardUrls urls)
{
    std::unique_ptr<tagIPCardJob> job(pJob);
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
    --round.nPending;
    round.changed.notify_all();
}

void IPCardUrlThreadProc(tagIPCardJob* pJob)
{
    ipcard::tagCardUrls urls;
    const bool read = AskCardForUrls(*pJob, &urls);
    HandInCardUrls(pJob, read, std::move(urls));
}

std::vector<std::pair<int, ipcard::tagCardUrls>> CIPCardRound::Run(std::vector<tagIPCardJob> jobs)
{
    auto round = std::make_shared<tagIPCardRoundState>();
    round->nPending = static_cast<int>(jobs.size());
    const int ms = g_nTestDeadline.load() > 0 ? g_nTestDeadline.load() : kRoundMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string cards;  // the addresses the status text names
    for (tagIPCardJob& job : jobs) {
        job.pRound = round;
        cards += (cards.empty() ? "" : ", ") + std::string(job.szIp);
        Workers().Start(new tagIPCardJob(std::move(job)));
    }

    // On the user-interface thread a device wait like any other: the window keeps painting and
    // nothing else runs until the round has ended.
    const int waitMs = static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
    platform::WaitDeviceFor(waitMs, cards.c_str(), g_csIPCardTable, round->changed, [&] { return round->nPending == 0; });
    std::lock_guard lock(g_csIPCardTable);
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

int CIPCardRound::WorkerCount()
{
    return Workers().Count();
}

void CIPCardRound::JoinWorkers()
{
    Workers().JoinAll();
}
