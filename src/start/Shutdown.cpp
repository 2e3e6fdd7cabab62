// The end of the program: the main loop's end, the main frame's destruction and the
// application's shut-down, in that order.

#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "app/Threads.h"
#include "cameras/CameraPolling.h"
#include "cameras/JpegFrameCache.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/deviceex/DeviceEx.h"
#include "frame/MainFrame.h"
#include "platform/Registry.h"
#include "start/AppKeyboard.h"

#include <QApplication>

#include <utility>

namespace {

CBCGPTessalyApp::ExitObserver g_exitObserver;

// How long the exit waits, in all, for the threads that missed their stop's deadline.
constexpr unsigned kStragglerWaitMs = 3000;

// Windows' SW_SHOWMAXIMIZED: the next start comes up maximised.
constexpr quint32 kShowMaximised = 3;

const QString kExamplesKey = QStringLiteral("Software\\Tessaly\\Examples\\");

void Step(ShutdownStep step)
{
    if (g_exitObserver)
        g_exitObserver(step);
}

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
    // Whatever a step throws ends the sequence quietly: the process is on its way out and the
    // steps that ran have done their part.
    try {
        Step(ShutdownStep::FrameCache);
        g_JpegFrameCache.ReleaseBank(0);
        g_JpegFrameCache.ReleaseBank(1);

        Step(ShutdownStep::ExitLogEntry);
        WriteLog(GetLogDir(), 0, "%s", "用户退出软件\n***********************************************************");

        Step(ShutdownStep::KeyboardBridge);
        StopKeyboardBridge();

        Step(ShutdownStep::CameraPolling);
        StopCameraPolling();

        if (g_nClientSdkHandle != -1) {
            Step(ShutdownStep::PlatformLogout);
            LogoutClientSdk();
        }

        Step(ShutdownStep::LockTable);
        SaveLockWinStatus();

        Step(ShutdownStep::WorkspaceValues);
        {
            platform::RegKey settings;
            if (settings.Create(WorkspaceKey() + QStringLiteral("\\Settings2")) == platform::kRegOk) {
                settings.SetDword(QStringLiteral("ShowFloaty"), static_cast<quint32>(m_bShowFloaty));
                settings.SetDword(QStringLiteral("ShowToolTips"), static_cast<quint32>(m_bShowToolTips));
                settings.SetDword(QStringLiteral("ShowKeyTips"), static_cast<quint32>(m_bShowKeyTips));
                settings.SetDword(QStringLiteral("ShowToolTipDescription"),
                                  static_cast<quint32>(m_bShowToolTipDescription));
            }
        }

        // The key is named here by the program's file name with ".exe" taken out as written, so a
        // program file named in capitals ("Tessaly.EXE") finds no key and keeps its workspace.
        QString name = m_strExeName;
        name.remove(QStringLiteral(".exe"), Qt::CaseSensitive);
        const QString key = kExamplesKey + name;
        Step(ShutdownStep::WorkspaceSettings);
        if (platform::RegKey workspace; workspace.Open(key) == platform::kRegOk)
            platform::RegDeleteTree(key + QStringLiteral("\\Settings"));
        Step(ShutdownStep::WindowPlacement);
        if (platform::RegKey placement;
            placement.Open(key + QStringLiteral("\\Settings2\\WindowPlacement")) == platform::kRegOk)
            placement.SetDword(QStringLiteral("ShowCmd"), kShowMaximised);
        Step(ShutdownStep::WorkspaceKey);
        platform::RegDeleteTree(key);

        Step(ShutdownStep::Libraries);
        DeviceExLibClearup();
        ClientSDK::client_uninit();
        // The string tables of the other languages are plain data here; nothing to unload.
    } catch (...) {
    }
    // A thread that missed its deadline was left running rather than killed; it gets its last
    // chance to end here, and one that still runs is logged and left to the process's end.
    JoinStragglerThreads(kStragglerWaitMs);
    return 0;
}

void CBCGPTessalyApp::WriteOutlookCustomPages(int value)
{
    QString name = m_strExeName.toLower();
    name.remove(QStringLiteral(".exe"));
    platform::RegKey bar;
    if (bar.Open(kExamplesKey + name + QStringLiteral("\\Settings2\\BCGPOutlookBar-32975")) != platform::kRegOk)
        return;
    QByteArray pages(8, '\0');
    pages[4] = static_cast<char>(value & 0xFF);
    bar.SetBinary(QStringLiteral("BCGPOutlookCustomPages"), pages);
}
