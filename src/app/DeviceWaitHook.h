#pragma once
// The program's turn in a device call's wait on the user-interface thread: the window is
// repainted where it asked to be (its pending update requests) and its last picture is put back
// on the screen now and then, so that a part the window system uncovered during the wait does
// not stay blank; nothing else runs (no posted work, timer, socket notifier, input, prompt or
// deferred delete: it all waits its turn and runs, in order, once the call has returned). After
// a moment the cursor shows busy and the status text names the device.

#include "platform/DeviceWait.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

class CDeviceWaitHook : public platform::IDeviceWaitHook {
public:
    // How long a wait goes unremarked before the cursor and the status text show it.
    static constexpr int kShowBusyAfterMs = 200;
    // How often the windows' pictures are put back on the screen while a wait lasts.
    static constexpr int kRestoreEveryMs = 50;

    // status receives the text to show while the program waits, and an empty text afterwards.
    explicit CDeviceWaitHook(std::function<void(const QString&)> status = {});
    ~CDeviceWaitHook() override;

    void Waiting(const char* device, int waitedMs) override;
    void WaitEnded() override;

    bool ShowsBusy() const { return m_bBusy; }
    // How often the windows' pictures have been put back so far.
    int Restores() const { return m_nRestores; }
    // The status text for a wait on the device at that address, in the operator's language.
    static QString WaitingText(const QString& device);
    // Paints what waits to be painted and nothing else; the hook's turn without its signs.
    static void PaintOnly();

private:
    std::function<void(const QString&)> m_status;
    bool m_bBusy = false;
    QElapsedTimer m_sinceRestore;
    int m_nRestores = 0;
};
