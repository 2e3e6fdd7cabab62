// The frame window's close and the orderly exit, and how the frame follows the workspace pane.
#include "frame/MainFrame.h"

#include "app/ExitUnwritten.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "wall/view/ExampleView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr uint kExitQuestion = 1010;  // "退出应用程序?"

}  // namespace

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (OnCloseRequest())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    // The layout has just taken in what its bars and panes now need.
    if (event->type() == QEvent::LayoutRequest)
        ApplyMinimumSize();
    return result;
}

void CMainFrame::ApplyMinimumSize()
{
    const QSize needed = layout() ? layout()->totalMinimumSize() : QSize();
    setMinimumSize(needed.expandedTo(kMinimumSize));
}

bool CMainFrame::OnCloseRequest()
{
    if (!ConfirmExitAndSave())
        return false;
    // A connect under way takes nothing more from the frame: it stops at its next step. The
    // destructor waits for its worker.
    m_stopWorkers.request_stop();
    StopScenePolling();
    StopConnectThread();
    EndUnreadRetry();
    StopAlarmServer();
    StopAlarmThreads();
    // The main loop ends normally, so that the frame's destructor (the processor library, the
    // presence channel) and the application's shut-down run and every file is written whole.
    QCoreApplication::exit(0);
    return true;
}

int CMainFrame::ConfirmExitAndSave()
{
    std::vector<tagExitUnwritten> unwritten;
    tagScenePoll poll;
    CSceneStore::GetInstance()->GetPollSettings(&poll, 0);
    if (!platform::WritePrivateProfileString(QStringLiteral("POLL"), QStringLiteral("PollTime"),
                                             QString::number(poll.interval), m_strSettingFile)) {
        WriteLog(GetLogDir(), 0, "PollTime: %s could not be written", m_strSettingFile.toUtf8().constData());
        unwritten.push_back({ExitWrite::ScenePollInterval, m_strSettingFile});
    }
    // With no controller chosen there are no screens to write.
    if (!m_strControllerDir.isEmpty() && !SaveScreenColors())
        unwritten.push_back({ExitWrite::ScreenLines, ScreenColorsPath()});
    // Every store's edit told as kept for the next good save: written once more, or named.
    for (const tagExitUnwritten& held : HeldStoreEditsStillUnwritten()) {
        const bool named = std::any_of(unwritten.begin(), unwritten.end(), [&held](const tagExitUnwritten& file) {
            return platform::NativePath(file.path) == held.path;
        });
        if (!named)
            unwritten.push_back(held);
    }

    // What exiting now would lose is said before the question, so that a Cancel can keep it.
    QString question = LoadResourceString(kExitQuestion);
    if (const QString lost = ExitUnwrittenText(unwritten); !lost.isEmpty())
        question = lost + QStringLiteral("\n\n") + question;
    if (!ShowPrompt(question, PromptKind::Confirm))
        return 0;
    m_bOnline = 0;
    return 1;
}

void CMainFrame::OnWorkspaceVisibilityChanged(bool bVisible)
{
    if (bVisible || !m_bWorkspaceDocked)
        return;
    // Floating or docking hides the pane only for a moment (and lays the wall out itself); the
    // preview command lays it out too. A pane still closed once the frame has moved on was
    // closed on its own: the wall takes the space back now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_wndWorkspace.isHidden() || !m_bWorkspaceDocked)
                return;
            if (QLayout* frameLayout = layout())
                frameLayout->activate();
            OnSize();
        },
        Qt::QueuedConnection);
}

void CMainFrame::OnWorkspaceDockChanged(bool bDocked)
{
    if (m_bWorkspaceDocked == static_cast<int>(bDocked))
        return;
    m_bWorkspaceDocked = bDocked;
    // Docking or floating the pane changes the client area the wall is laid out in.
    if (CExampleView* wall = LaidOutWallView()) {
        wall->RefreshPanel(g_nPanel);
        wall->LayoutMatrixPreview();
    }
}
