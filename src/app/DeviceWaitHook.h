#pragma once
// The program's turn in a device call's wait on the user-interface thread: paint and timer events
// are processed, the operator's input is not (it stays queued and acts, in order, once the call
// has ended); after a moment the cursor shows busy and the status line names the device.

#include "platform/DeviceWait.h"

#include <QString>

#include <functional>

class CDeviceWaitHook : public platform::IDeviceWaitHook {
public:
    // How long a wait goes unremarked before the cursor and the status line show it.
    static constexpr int kShowBusyAfterMs = 200;

    // status receives the text to show while the program waits, and an empty text afterwards.
    explicit CDeviceWaitHook(std::function<void(const QString&)> status = {});
    ~CDeviceWaitHook() override;

    void Waiting(const char* device, int waitedMs) override;
    void WaitEnded() override;

    bool ShowsBusy() const { return m_bBusy; }
    // The status text for a wait on the device at that address, in the operator's language.
    static QString WaitingText(const QString& device);

private:
    std::function<void(const QString&)> m_status;
    bool m_bBusy = false;
};
