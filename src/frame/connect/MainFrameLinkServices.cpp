// Small services of the frame around the processor: an input's EDID from a text file, input names,
// audio that follows the picture, the quick scene calls and the requests outside programs send.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "devices/contrl/Contrl.h"
#include "sources/EdidFile.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>

#include <cctype>
#include <vector>
#include "platform/LogCategories.h"

namespace {

constexpr int kMaxRequestBytes = 64;
constexpr int kProbeMs = 200;

}  // namespace

// ---- EDID and names --------------------------------------------------------------------------

int CMainFrame::WriteChannelEdid(int channel, const QString& path)
{
    return ::WriteChannelEdid(channel, path);
}

int CMainFrame::ResetChannelName(int slot, QString* name, QString* channelName) const
{
    if (!CSignalSourceStore::GetInstance().GetSourceName(1, GetLanguageIndex(), slot, name))
        return 0;
    if (channelName)
        channelName->clear();
    return 1;
}

// ---- Scenes and outside requests -------------------------------------------------------------

LRESULT CMainFrame::OnScreenPowerKey(WPARAM wParam, LPARAM lParam)
{
    qCDebug(lcFrame, "key message %d, %d", static_cast<int>(wParam), static_cast<int>(lParam));
    if (wParam == 1)
        OnScreensOn();
    else
        OnScreensOff();
    return 1;
}

void CMainFrame::CallSceneOnCurrentGroup(int sceneId)
{
    // The keys that call a fixed scene call it on the first group by design, whichever wall is
    // chosen: that group is read again, and every wall showing it shows what the call left.
    const ScreenGroup group = ScreenGroup::Numbered(0);
    const int g = group.Index();
    const CSceneCallerScope key(SceneCaller::Key, sceneId + 1);
    // Not connected: nothing is asked of the processor, nor read from it; the operator is told
    // to connect.
    if (!m_bOnline) {
        NotifySceneOutcome(g, sceneId + 1, SceneCallOutcome::NotConnected);
        return;
    }
    const bool called = HT_CallSceneByScrGroupID(g_lDeviceHandle, sceneId, g) != 0;
    if (!called)
        WriteLog(GetLogDir(), 0, "场景: 处理器未调用场景%d", sceneId);
    // The button of a scene the processor did not call stays as it was; the group is read again
    // all the same.
    NotifySceneCall(g, sceneId + 1, called);
    m_vecGroupWindows[g].clear();
    if (CExampleView* view = GetWallView()) {
        // Whatever the group was left to be read for before, it is read for this call now.
        if (called) {
            CWallChanges::Get().NoteReplaced(g, true, contrl::LastAnsweredOrder());
            wallcmd::ForgetUnreadGroupMarks(g);
            view->m_wall.Record(group).nSceneCalled = sceneId + 1;
        }
        ClearWallWindows(g);
        RefreshWindowsFromDevice(g);
        view->InvalidateView();
    }
    // On the simulated matrix the buttons follow the group the wall shows (FollowShownGroup).
    if (called && m_wndSceneCaptionBar.parentWidget() && g_nProcessorType != 2)
        m_wndSceneCaptionBar.SetActiveButton(sceneId + 1);
}

void CMainFrame::OnHotKeyScene30()
{
    QMetaObject::invokeMethod(this, [this] { showMaximized(); }, Qt::QueuedConnection);
    CallSceneOnCurrentGroup(30);
    if (CExampleView* view = GetWallView())
        view->RestoreWallFromScene();
}

void CMainFrame::OnHotKeyScene4K()
{
    CallSceneOnCurrentGroup(g_b4KMode ? 1 : 0);
    QMetaObject::invokeMethod(this, [this] { showMaximized(); }, Qt::QueuedConnection);
}

LRESULT CMainFrame::OnCopyData()
{
    QMetaObject::invokeMethod(this, [this] { showMaximized(); }, Qt::QueuedConnection);
    return 1;
}

void CMainFrame::RebuildCameraPlatformTree()
{
    if (m_pCameraTree)
        m_pCameraTree->RebuildGroupTree(0);
}

QString CMainFrame::OutsideRequestsName()
{
    // One per user account: the requests reach this account's program only.
    return QStringLiteral("tessaly-%1").arg(QDir::home().dirName());
}

bool CMainFrame::StartOutsideRequests(const QString& name)
{
    StopOutsideRequests();
    const QString socketName = name.isEmpty() ? OutsideRequestsName() : name;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server->listen(socketName);
    if (!listening) {
        // A socket left by a program that ended without closing it is taken over; one that a
        // running client of this account answers on stays that client's.
        QLocalSocket probe;
        probe.connectToServer(socketName);
        if (!probe.waitForConnected(kProbeMs)) {
            QLocalServer::removeServer(socketName);
            listening = server->listen(socketName);
        }
    }
    if (!listening) {
        WriteLog(GetLogDir(), 0, "外部请求: 本地套接字 %s 未能打开", socketName.toLocal8Bit().constData());
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine())
                    TakeOutsideRequest(socket->readLine(kMaxRequestBytes + 1));
                // A line without its end that is already too long is nobody's request.
                if (socket->bytesAvailable() > kMaxRequestBytes)
                    socket->abort();
            });
        }
    });
    m_pOutsideRequests = server;
    return true;
}

void CMainFrame::StopOutsideRequests()
{
    delete m_pOutsideRequests.data();
}

void CMainFrame::TakeOutsideRequest(const QByteArray& line)
{
    const QByteArray request = line.trimmed();
    if (request == "maximize")
        OnCopyData();
    else if (request == "screens on")
        OnScreenPowerKey(1, 0);
    else if (request == "screens off")
        OnScreenPowerKey(0, 0);
    // Anything else is ignored.
}
