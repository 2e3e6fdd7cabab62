// Entry point of every test program: a QApplication on the offscreen platform, then the tests,
// watched for their time-out.
#include "app/TessalyApp.h"
#include "support/TestWatchdog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv)
{
    const testsupport::TestWatchdog watchdog;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CBCGPTessalyApp::Create();
    const int result = RUN_ALL_TESTS();
    CBCGPTessalyApp::Destroy();
    return result;
}
