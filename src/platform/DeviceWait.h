#pragma once
// Waits of the device libraries on their sockets. A call made on the user-interface thread waits
// in short slices and, between them, hands the program's wait hook a turn: the hook keeps the
// window painting (paint and timer events, no user input) and shows that the program waits.
// Work that would itself call a device meanwhile (a timer's) is deferred until the wait ends,
// so no call is ever nested in another on the same thread. Calls on workers wait as before.

#include <poll.h>

#include <functional>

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

// ::poll for the device libraries: on the user-interface thread with a hook installed, the same
// wait in slices with the hook's turns between them; elsewhere ::poll itself. Same result.
int PollDevice(pollfd* fds, nfds_t count, int timeoutMs, const char* device);

// True while a device call on the user-interface thread waits (only the hook's turns see it).
bool DeviceCallWaiting();

// Runs work now when no device call waits on the user-interface thread; otherwise once the
// wait has ended, as a queued call on context (dropped with it), checked again then.
void RunWhenNoDeviceWaits(QObject* context, std::function<void()> work);

}  // namespace platform
