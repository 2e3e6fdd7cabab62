// The operator client: the application object, its start-up and the main loop.

#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "platform/Paths.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A peer that goes away must not end the program through a write to its socket.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);

    // A --home that names no folder stops here: running on the configuration of another folder
    // would look like a lost configuration to the operator.
    QString error;
    if (!platform::InitAppDir(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "tessaly: %s\n", error.toLocal8Bit().constData());
        ShowPrompt(error);
        return 2;
    }

    CBCGPTessalyApp::Create();
    int result = 0;
    if (theApp.InitInstance()) {
        result = theApp.Run();
    } else {
        delete GetMainWindow();
        theApp.ExitInstance();
    }
    CBCGPTessalyApp::Destroy();
    return result;
}
