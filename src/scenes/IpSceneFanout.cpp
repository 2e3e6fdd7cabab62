/*
 * Tells many decoder cards at once to save or call a scene, without letting a silent card hold up
 * the caller. MakeJobs turns the input list into one record per card, and Run gives each record a
 * thread, then waits on a shared counter until it reaches zero or the time is up. Threads that
 * outlast the wait stay in a process-wide list, where a later Run, RunningJobs or JoinJobs joins
 * them. For that reason a job uses only its own record and state held by shared pointers, nothing
 * on Run's stack.
 */
#include "scenes/IpSceneFanout.h"

#include "app/Helpers.h"
#include "cameras/DecoderCardLink.h"
#include "platform/DeviceWait.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

// Warnings and above are shown by default; the debug lines from Trace appear only when this
// category is switched on.
Q_LOGGING_CATEGORY(lcIpScenes, "tessaly.scenes.ipcards", QtWarningMsg)

namespace {

// Longer than kWaitMs (1500), so the job of a card that does not answer can outlive the Run that
// started it.
constexpr int kTimeoutMs = 2000;
constexpr int kReplyBytes = 1024;

// What one Run shares with its jobs: how many have not ended yet.
struct tagFanoutRound {
    // Guards nPending. The round is held by shared pointer, since a late job still counts itself
    // down after Run has returned.
    std::mutex lock;
    std::condition_variable changed;
    int nPending = 0;
};

// Every job thread not yet joined; finished ones are joined at the next Run, the rest at the end.
class JobThreads {
public:
    // done is shared with the job, which sets it as its last step; the list reads it to tell which
    // threads can be joined without a real wait.
    void Add(std::jthread thread, std::shared_ptr<std::atomic<bool>> done)
    {
        std::lock_guard lock(m_lock);
        m_entries.push_back({std::move(thread), std::move(done)});
    }

    void JoinFinished()
    {
        std::vector<Entry> finished;
        {
            std::lock_guard lock(m_lock);
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->done->load()) {
                    // Moved out before the erase, because erasing an entry whose thread is still
                    // joinable would join it while the lock is held.
                    finished.push_back(std::move(*it));
                    it = m_entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Each has only its last few steps left, if any: joined outside the lock.
        for (Entry& e : finished)
            e.thread.join();
    }

    int Running()
    {
        // Clears out ended threads first, so the size that is left counts jobs still at work.
        JoinFinished();
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_entries.size());
    }

    void StopAll()
    {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(m_lock);
            // Taking the list in one swap keeps the lock short: the joins below can last as long
            // as a card's time-outs.
            entries.swap(m_entries);
        }
        // Asking all of them before joining the first lets the jobs wind down side by side; asking
        // and joining one by one would add their waits together.
        for (Entry& e : entries)
            e.thread.request_stop();
        for (Entry& e : entries)
            e.thread.join();
    }

private:
    struct Entry {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

JobThreads& Threads()
{
    // Built on first use and destroyed at exit. Entries still in it then are stopped and joined by
    // their jthread destructors.
    static JobThreads threads;
    return threads;
}

// The format must hold one %s followed by three %d, in the order address, scene index, card slot,
// save flag.
void Trace(const char* format, const tagIpSceneJob& job)
{
    qCDebug(lcIpScenes, format, job.szCardIp, job.nSceneIndex, job.nCard, job.nSave);
}

}  // namespace

std::string IpSceneCommand(const tagIpSceneJob& job)
{
    // The longest possible text, with two eleven-character numbers, is 30 characters, so the
    // buffer does not cut it. Scene index 5 with nSave 0 gives "<call,U,5>", where U is the unit
    // of the slot.
    char text[64];
    std::snprintf(text, sizeof(text), "<%s,%d,%d>", job.nSave ? "save" : "call", CDecoderCardLink::Unit(job.nCard),
                  job.nSceneIndex);
    return text;
}

void SceneToIpDeviceThreadProc(tagIpSceneJob* pJob, std::stop_token stop)
{
    // Ownership is taken before the first check, so each return below frees the record. The caller
    // must not touch pJob after the call.
    const std::unique_ptr<tagIpSceneJob> job(pJob);
    if (!job || stop.stop_requested())
        return;
    // The card reads the command up to its terminating NUL, which goes out with it.
    std::string command = IpSceneCommand(*job);
    command.push_back('\0');
    CDecoderCardLink link;
    if (!link.Open(job->szCardIp, kTimeoutMs, kTimeoutMs, kTimeoutMs)) {
        Trace("\n ************ 连接IP失败:IP= [%s] ,SCENE ID =[%d],ChannelId=[%d],Save =[%d]************\n", *job);
        return;
    }
    Trace(job->nSave ? "\n ************ SAVE: IP= [%s] ,SCENE ID =[%d],ChannelId=[%d],Save =[%d]************\n"
                     : "\n ************ CALL: IP= [%s] ,SCENE ID =[%d],ChannelId=[%d],Save =[%d]************\n",
          *job);
    // What the card answers says nothing the caller could act on.
    std::string reply;
    // Stop is checked between the steps, not inside them: a send or receive already under way runs
    // to its end or its time-out. A failed send skips the wait for a reply.
    if (!stop.stop_requested() && link.Send(command) && !stop.stop_requested())
        link.Receive(kReplyBytes, &reply);
    link.Close();
}

std::vector<tagIpSceneJob> CIpSceneFanout::MakeJobs(const std::vector<tagSourceRecord>& inputs,
                                                    const std::map<int, tagIpDecoderCard>& cards, int sceneIndex,
                                                    int save)
{
    std::vector<tagIpSceneJob> jobs;
    for (const tagSourceRecord& input : inputs) {
        // Two filters: inputs of another type are passed over, and so is a slot without an entry
        // in the card table, since there is no address to send to.
        if (input.nCardType != kDecoderCardType)
            continue;
        const auto card = cards.find(input.nSlotId);
        if (card == cards.end())
            continue;
        tagIpSceneJob job;
        const std::string ip = WideToAnsi(QString::fromWCharArray(card->second.szCardIp));
        // An address longer than 31 characters is cut, and the text is terminated in either case.
        std::snprintf(job.szCardIp, sizeof(job.szCardIp), "%s", ip.c_str());
        job.nSceneIndex = sceneIndex;
        // Any non-zero save value becomes 1, so the record holds just 0 or 1.
        job.nSave = save ? 1 : 0;
        job.nCard = input.nSlotId;
        job.nSourceType = kDecoderCardType;
        jobs.push_back(job);
    }
    return jobs;
}

int CIpSceneFanout::Run(std::vector<tagIpSceneJob> jobs)
{
    Threads().JoinFinished();
    auto round = std::make_shared<tagFanoutRound>();
    // The full count is set before the first thread starts; counting up while starting could let a
    // quick job bring it to zero too early. An empty job list meets the wait's condition from the
    // start.
    round->nPending = static_cast<int>(jobs.size());
    // Taken before the threads are created, so the time spent starting them counts towards the
    // 1500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // Captures the round by value, so every thread that copies this lambda keeps the round alive.
    auto finish = [round] {
        std::lock_guard lock(round->lock);
        --round->nPending;
        round->changed.notify_all();
    };
    for (const tagIpSceneJob& j : jobs) {
        // The thread owns the record from here; the round and the flag are shared with it.
        auto* record = new tagIpSceneJob(j);
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            std::jthread thread([record, finish, done](std::stop_token stop) {
                SceneToIpDeviceThreadProc(record, stop);
                // The countdown comes before the flag: once done is true the thread has nothing
                // left to do but return, so joining it is quick.
                finish();
                done->store(true);
            });
            Threads().Add(std::move(thread), done);
        } catch (const std::system_error& e) {
            qCWarning(lcIpScenes) << "no thread for decoder card" << j.nCard << ":" << e.what();
            // The thread did not start, so nobody else will free the record. Counting the job as
            // ended keeps the wait from lasting the full time for it, and it is included in Run's
            // result.
            delete record;
            finish();
        }
    }
    // On the user-interface thread the window paints meanwhile.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped at 0 because starting many threads may already have used up the time.
    platform::WaitDeviceFor(static_cast<int>(std::max<long long>(left.count(), 0)), nullptr, round->lock, round->changed,
                            [&] { return round->nPending == 0; });
    // Late jobs may still be counting down, so the lock is needed again to read nPending. With
    // three jobs and one silent card the result is 3 - 1 = 2.
    std::lock_guard lock(round->lock);
    return static_cast<int>(jobs.size()) - round->nPending;
}

int CIpSceneFanout::RunningJobs()
{
    return Threads().Running();
}

void CIpSceneFanout::JoinJobs()
{
    Threads().StopAll();
}
