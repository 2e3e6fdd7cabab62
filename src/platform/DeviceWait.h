#pragma once
// Waits of the device calls on the user-interface thread. A call made there waits in short slices
// and, between them, hands the program's wait hook a turn: the hook repaints what the window
// needs and shows that the program waits, and nothing else runs (no posted work, timer, socket
// notifier or input), so no call is ever nested in another and no table changes under a call.
// What was posted meanwhile runs after the call, in the order it came. Calls on workers wait as
// before.

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class QObject;

namespace platform {

class IDeviceWaitHook {
public:
    virtual ~IDeviceWaitHook() = default;
    // A turn between two slices of a wait for the device at `device` (an address), `waitedMs`
    // into the outermost wait.
    virtual void Waiting(const char* device, int waitedMs) = 0;
    // The outermost wait has ended (the call goes on to its result).
    virtual void WaitEnded() = 0;
};

// The program installs its hook at start-up (nullptr removes it); user-interface thread only.
void SetDeviceWaitHook(IDeviceWaitHook* hook);

// ::poll for the device calls: on the user-interface thread with a hook installed, the same
// wait in slices with the hook's turns between them; elsewhere ::poll itself. Same result.
int PollDevice(pollfd* fds, nfds_t count, int timeoutMs, const char* device);

// Any other wait of a device call (a round of workers asked at once): slice(ms) waits at most ms
// and returns true when the wait is over. On the user-interface thread with a hook installed
// the hook has its turns between the slices; elsewhere slice gets the whole time left at once.
// timeoutMs < 0 waits until slice says it is over.
void WaitDevice(int timeoutMs, const char* device, const std::function<bool(int sliceMs)>& slice);

// WaitDevice for what workers signal: waits until done() holds (read under mutex, told by changed)
// or timeoutMs has passed. True when done() held at the end.
template <class Done>
bool WaitDeviceFor(int timeoutMs, const char* device, std::mutex& mutex, std::condition_variable& changed, Done done)
{
    WaitDevice(timeoutMs, device, [&](int sliceMs) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(sliceMs), done);
    });
    std::lock_guard<std::mutex> lock(mutex);
    return done();
}

// A pause a device is given between two commands, ms long, waited as WaitDevice waits: on the
// user-interface thread with a hook installed, the hook has its turns meanwhile.
void PauseDevice(int ms, const char* device);

// True where a device call's waits take the hook's turns: the user-interface thread, with a hook.
bool DeviceWaitTakesTurns();

// True while a device call on the user-interface thread waits (only the hook's turns see it).
bool DeviceCallWaiting();

// Any thread: a hand-over to the user-interface thread that gives up at `*deadline` (set `span`
// after it began) keeps waiting while a device call waits there, and `span` after that wait
// ended. True when *deadline was moved on.
bool DeviceWaitPostpones(std::chrono::steady_clock::time_point* deadline, std::chrono::milliseconds span);

// Runs work now when no device call waits on the user-interface thread; otherwise once the
// wait has ended, as a queued call on context (dropped with it), checked again then.
void RunWhenNoDeviceWaits(QObject* context, std::function<void()> work);

// The operator's own work on a part of what the window shows, by number (the wall's panels): from
// its start to its end, work deferred for that part waits as it waits for a device call, and runs
// once both are over, queued. Starts nest; each start has its end. User-interface thread only.
void BeginOperatorWork(int part);
void EndOperatorWork(int part);
bool OperatorAtWork(int part);
// As above, and not while the operator works on `part` either.
void RunWhenNoDeviceWaits(QObject* context, int part, std::function<void()> work);

}  // namespace platform
