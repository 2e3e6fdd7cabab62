// Waits of the user-interface thread that may last 100 ms or more: for a worker that ends late (a
// keyboard thread at the keyboard settings' OK, the test-window run when its dialog is left) and a
// device's pause between two commands. Each waits with the window painting; a worker, which ends
// only once a paint came during that wait, has ended when the wait returns.
#include "app/DeviceWaitHook.h"
#include "app/Threads.h"
#include "matrix/keyboard/KeyboardNetwork.h"
#include "platform/DeviceWait.h"
#include "settings/ProcessModule.h"
#include "support/SimProcess.h"
#include "support/WaitPaintProbe.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace uiwaitspainttest {

// Paints made while the user-interface thread waited as a device call waits.
std::atomic<int> g_nWaitPaints{0};

// A worker's last step: it goes on only once the window painted while the user-interface thread
// waited for it (or after a limit far past any wait's own, so that a wait that does not paint
// outlasts its bound).
bool HoldUntilAWaitPainted()
{
    return testsupport::WaitUntil([] { return g_nWaitPaints.load() > 0; }, 6000);
}

class HoldingDevice : public ITestWindowDevice {
public:
    int ResetAllWindows(int) override { return 1; }
    int OpenWindow(const tagWINCONTEXT&) override
    {
        bEntered = true;
        HoldUntilAWaitPainted();
        return 1;
    }
    std::atomic<bool> bEntered{false};
};

class OneWallContext : public ITestWindowContext {
public:
    OneWallContext()
    {
        config.nCols = 2;
        config.nRows = 1;
        config.nUnitWidth = 1920;
        config.nUnitHeight = 1080;
    }
    int ProcessorType() const override { return 4; }
    int Panel() const override { return 0; }
    tagPanelConfig PanelConfig() const override { return config; }
    std::vector<int> InputChannels() const override { return {1, 2}; }
    tagPanelConfig config;
};

struct Case {
    const char* name;
    // Waits on this thread (for a worker it starts, which it says had ended by then).
    std::function<bool()> wait;
};

TEST(uiWaitsPaint, ALongWaitPaintsAndAWorkerWaitedForHasEnded)
{
    const Case cases[] = {
        {"keyboard thread",
         [] {
             ThreadHandle thread = CWorkerThread::Start("keyboard held", [](std::stop_token stop) {
                 while (SleepFor(stop, 1000)) {
                 }
                 HoldUntilAWaitPainted();
             });
             EndKeyboardThread(&thread, 200);
             return !thread;
         }},
        {"test-window run",
         [] {
             g_bStopTestWindows = false;
             OneWallContext context;
             auto device = std::make_shared<HoldingDevice>();
             CProcessModule dialog(context, device);
             if (!dialog.OnRun() || !testsupport::WaitUntil([&] { return device->bEntered.load(); }))
                 return false;
             dialog.reject();
             // The run had ended and let go of the device it held.
             return !dialog.IsRunning() && device.use_count() == 2;
         }},
        {"pause between two commands",
         [] {
             platform::PauseDevice(300, nullptr);
             return true;
         }},
    };
    testsupport::WaitPaintProbe probe(g_nWaitPaints);
    probe.resize(120, 80);
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    probe.Start();
    CDeviceWaitHook hook;
    platform::SetDeviceWaitHook(&hook);
    for (const Case& c : cases) {
        g_nWaitPaints = 0;
        EXPECT_TRUE(c.wait()) << c.name;
        EXPECT_GT(g_nWaitPaints.load(), 0) << c.name;
    }
    platform::SetDeviceWaitHook(nullptr);
    g_bStopTestWindows = false;
}

}  // namespace uiwaitspainttest
