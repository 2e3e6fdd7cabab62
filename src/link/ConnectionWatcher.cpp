#include "link/ConnectionWatcher.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/Threads.h"
#include "devices/contrl/Contrl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <cstdio>
#include <mutex>

namespace {

constexpr unsigned kPauseAfterFailureMs = 1000;

std::atomic<unsigned> g_nSecondMs{1000};
std::mutex g_timerLock;
CConnectionWatcher::Timer g_timer;  // guarded by g_timerLock; null: SleepFor
CConnectionWatcher::Clock g_clock;  // guarded by g_timerLock; null: the steady clock

// Hands the library's list back however the pass ends.
struct SlotCardListDeleter {
    void operator()(tagINPUTSOURCE_LIST* list) const { HT_DestroySlotCardList(list); }
};
using SlotCardList = std::unique_ptr<tagINPUTSOURCE_LIST, SlotCardListDeleter>;

}  // namespace

CConnectionWatcher::CConnectionWatcher(IConnectionWatcherContext& context, long lHandle, int nPollSeconds)
    : m_context(context), m_lHandle(lHandle), m_nPollSeconds(nPollSeconds)
{
}

void CConnectionWatcher::SetSecondForTests(unsigned ms)
{
    g_nSecondMs = ms ? ms : 1000;
}

void CConnectionWatcher::SetTimerForTests(Timer timer)
{
    std::lock_guard<std::mutex> guard(g_timerLock);
    g_timer = std::move(timer);
}

void CConnectionWatcher::SetClockForTests(Clock clock)
{
    std::lock_guard<std::mutex> guard(g_timerLock);
    g_clock = std::move(clock);
}

std::chrono::steady_clock::time_point CConnectionWatcher::Now()
{
    Clock clock;
    {
        std::lock_guard<std::mutex> guard(g_timerLock);
        clock = g_clock;
    }
    return clock ? clock() : std::chrono::steady_clock::now();
}

bool CConnectionWatcher::Wait(std::stop_token stop, unsigned ms) const
{
    Timer timer;
    {
        std::lock_guard<std::mutex> guard(g_timerLock);
        timer = g_timer;
    }
    return timer ? timer(stop, ms) : SleepFor(stop, ms);
}

bool CConnectionWatcher::ReadCards(long lHandle, std::vector<tagSourceRecord>* records)
{
    tagINPUTSOURCE_LIST* raw = nullptr;
    const bool bRead = HT_QueryAllSlotCardList(lHandle, &raw) != 0;
    const SlotCardList list(raw);
    if (!bRead)
        return false;
    if (records) {
        records->clear();
        for (int i = 0; i < list->nCount; ++i)
            records->push_back(tagSourceRecord::FromSlotCard(list->pItems[i]));
    }
    return true;
}

std::string CConnectionWatcher::OutageText(std::chrono::milliseconds outage)
{
    const long long ms = std::max<long long>(outage.count(), 0);
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%03lld 秒", ms / 1000, ms % 1000);
    return text;
}

unsigned CConnectionWatcher::Run(std::stop_token stop)
{
    // A stop ends the poll in flight too: the one who stops the watcher does not wait out a reply.
    const CStopEndsWaits ends(stop);
    const auto going = [&] { return !stop.stop_requested() && g_bStopConnectThread == 0; };
    const unsigned periodMs = static_cast<unsigned>(std::max(m_nPollSeconds, 0)) * g_nSecondMs.load();
    // The link was last known up when the watcher started (it runs on a link just opened) and
    // then at each poll that succeeded. An outage began somewhere after that, so its length runs
    // from there: the first failed poll may come up to a whole interval after the link was lost.
    std::chrono::steady_clock::time_point upAt = Now();
    Wait(stop, periodMs);
    bool bLinkDown = false;
    const auto outage = [&] {
        return OutageText(std::chrono::duration_cast<std::chrono::milliseconds>(Now() - upAt));
    };
    while (going()) {
        try {
            std::vector<tagSourceRecord> records;
            if (ReadCards(m_lHandle, &records)) {
                if (bLinkDown)
                    WriteLog(GetLogDir(), 0, "处理器连接恢复, 中断了 %s", outage().c_str());
                upAt = Now();
                m_context.PollSucceeded(std::move(records), bLinkDown);
                HT_EnableReconnectThread(m_lHandle, 0);
                bLinkDown = false;
                Wait(stop, periodMs);
            } else {
                // Ended by the stop (or the link let go by its owner meanwhile), not lost: the
                // watcher's owner closes or replaces the link, and no outage began.
                if (!going())
                    break;
                // Closed here, the link is reopened by the library's worker behind the same handle.
                HT_CloseConnection(m_lHandle);
                HT_EnableReconnectThread(m_lHandle, 1);
                if (!bLinkDown)
                    WriteLog(GetLogDir(), 0, "处理器连接中断, 等待重新连接");
                bLinkDown = true;
                m_context.PollFailed();
                Wait(stop, kPauseAfterFailureMs);
            }
        } catch (...) {
            // A pass that throws every time must not spin.
            Wait(stop, kPauseAfterFailureMs);
        }
    }
    if (bLinkDown)
        WriteLog(GetLogDir(), 0, "处理器连接监视停止, 连接已中断 %s", outage().c_str());
    return kLeftLoop;
}

tagSourceListChange CompareSourceLists(const std::vector<tagSourceRecord>& kept,
                                       const std::vector<tagSourceRecord>& fresh)
{
    tagSourceListChange change;
    if (kept.size() != fresh.size()) {
        change.bChanged = change.bCountChanged = true;
        return change;
    }
    std::map<int, const tagSourceRecord*> bySlot;
    for (const tagSourceRecord& r : kept)
        bySlot.emplace(r.nSlotId, &r);
    for (const tagSourceRecord& r : fresh) {
        const auto it = bySlot.find(r.nSlotId);
        // A card in a slot the kept list does not have is a change too: the list would
        // otherwise keep a card that is gone for as long as the count stays.
        if (it == bySlot.end() || it->second->nValid != r.nValid || it->second->bySubChannelMask != r.bySubChannelMask)
            change.vecChangedCards.emplace_back(r.nSlotId, r.nValid);
    }
    change.bChanged = !change.vecChangedCards.empty();
    return change;
}
