// Entry point of the pointer tests: a private X display started before the application object,
// the program on the real X11 platform there, then the tests. Without Xvfb the program runs
// offscreen and every test skips, saying why. The tests are watched for their time-out, as every
// test program's are.
#include "XDisplay.h"

#include "app/TessalyApp.h"
#include "support/TestWatchdog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv)
{
    const testsupport::TestWatchdog watchdog;
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    pointertest::PrivateDisplay display;
    // Listing the tests needs no display.
    if (!::testing::GTEST_FLAG(list_tests) && display.Start()) {
        qputenv("DISPLAY", display.Name().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    pointertest::PrivateDisplay::SetCurrent(&display);
    int result = 0;
    {
        QApplication app(argc, argv);
        CBCGPTessalyApp::Create();
        result = RUN_ALL_TESTS();
        CBCGPTessalyApp::Destroy();
    }
    pointertest::PrivateDisplay::SetCurrent(nullptr);
    return result;
}
