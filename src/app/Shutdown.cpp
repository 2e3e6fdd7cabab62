// The end of the program: the main loop's end, the main frame's destruction and the
// application's shut-down, in that order.

#include "app/AppKeyboard.h"
#include "app/TessalyApp.h"
#include "app/Threads.h"
#include "cameras/JpegFrameCache.h"
#include "frame/MainFrame.h"

#include <QApplication>

#include <utility>

namespace {

CBCGPTessalyApp::ExitObserver g_exitObserver;

// How long the exit waits, in all, for the threads that missed their stop's deadline.
constexpr unsigned kStragglerWaitMs = 3000;

}  // namespace

CBCGPTessalyApp::ExitObserver CBCGPTessalyApp::SetExitObserver(ExitObserver observer)
{
    return std::exchange(g_exitObserver, std::move(observer));
}

int CBCGPTessalyApp::Run()
{
    const int result = QApplication::exec();
    delete GetMainWindow();
    ExitInstance();
    return result;
}

int CBCGPTessalyApp::ExitInstance()
{
    if (g_exitObserver)
        g_exitObserver();
    g_JpegFrameCache.ReleaseBank(0);
    g_JpegFrameCache.ReleaseBank(1);
    StopKeyboardBridge();
    // A thread that missed its deadline was left running rather than killed; it gets its last
    // chance to end here, and one that still runs is logged and left to the process's end.
    JoinStragglerThreads(kStragglerWaitMs);
    return 0;
}
