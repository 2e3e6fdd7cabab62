#pragma once
// Who keeps the power-off lock that the countdown window ends (the main frame).

class IPowerLockOwner {
public:
    virtual ~IPowerLockOwner() = default;
    // Ends the lock and repaints what shows it, so the screens can be switched on again.
    virtual void ReleasePowerLock() = 0;
};
