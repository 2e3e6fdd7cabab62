#pragma once
// The connection watcher: a worker that polls the processor's input slot cards at a fixed
// interval. A successful poll proves the link is up and brings the card list; a failed one closes
// the link and switches on the processor library's reconnect worker, which reopens the link
// behind the same handle, until a later poll succeeds.
//
// The watcher only calls the device. What the frame shows and keeps changes on the
// user-interface thread: the context hands it there.

#include "app/DeviceRecords.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

class IConnectionWatcherContext {
public:
    virtual ~IConnectionWatcherContext() = default;
    // On the watcher's thread, after a successful poll: the cards listed (possibly none), and
    // whether the poll before it failed (the link has come back).
    virtual void PollSucceeded(std::vector<tagSourceRecord> records, bool bLinkCameBack) = 0;
    // On the watcher's thread, after a failed poll closed the link and switched the reconnect on.
    virtual void PollFailed() = 0;
};

class CConnectionWatcher {
public:
    // What Run returns when it leaves its loop.
    static constexpr unsigned kLeftLoop = 0xDEAD;
    // Waits ms; false when a stop came first.
    using Timer = std::function<bool(std::stop_token stop, unsigned ms)>;
    // The time outages are measured with.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Polls the link behind lHandle every nPollSeconds.
    CConnectionWatcher(IConnectionWatcherContext& context, long lHandle, int nPollSeconds);

    // The watcher's thread: waits one interval, then polls until a stop is requested or
    // g_bStopConnectThread is set. After a successful poll it waits the interval, after a failed
    // one 1000 ms. An exception of a pass is swallowed and the loop goes on after 1000 ms.
    // The daily log gets one line when the link is lost (the first failed poll) and one when it
    // is back (the next successful poll), with the outage's length counted from the last poll
    // that succeeded (or the watcher's start); a watcher stopped during an outage says how long
    // it had lasted, counted the same way.
    unsigned Run(std::stop_token stop);

    // One poll: the processor's input slot cards into *records (when given). False when the link
    // behind lHandle gave no list; a dead link fails at once.
    static bool ReadCards(long lHandle, std::vector<tagSourceRecord>* records);

    // "12.345 秒": an outage's length as the log gives it.
    static std::string OutageText(std::chrono::milliseconds outage);

    // Tests: the milliseconds of one of the interval's seconds (0: 1000), and the timer that
    // waits the interval and the pauses (null: a sleep that wakes on a stop).
    static void SetSecondForTests(unsigned ms);
    static void SetTimerForTests(Timer timer);
    // Tests: the clock outages are measured with (null: the steady clock).
    static void SetClockForTests(Clock clock);

private:
    bool Wait(std::stop_token stop, unsigned ms) const;
    static std::chrono::steady_clock::time_point Now();

    IConnectionWatcherContext& m_context;
    const long m_lHandle;
    const int m_nPollSeconds;
};

// How a freshly read card list differs from the one kept.
struct tagSourceListChange {
    bool bChanged = false;
    bool bCountChanged = false;
    // Same count: the slot id and new valid value of each card whose valid value or sub-channel
    // mask changed, or that the kept list does not hold.
    std::vector<std::pair<int, int>> vecChangedCards;
};
tagSourceListChange CompareSourceLists(const std::vector<tagSourceRecord>& kept,
                                       const std::vector<tagSourceRecord>& fresh);
