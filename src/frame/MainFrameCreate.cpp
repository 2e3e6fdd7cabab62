// The main frame's construction: what the constructor loads, the client area with the document's
// views, the bars and panes of OnCreate in their order, and what the frame ends when it goes.
#include "frame/MainFrame.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/HotkeyManager.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "app/TessalyView.h"
#include "cameras/IPCardRound.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/presence/QueryConnectionState.h"
#include "display/walls/MitsubishiWallControl.h"
#include "frame/FrameClientArea.h"
#include "frame/SettingReader.h"
#include "frame/TessalyDoc.h"
#include "frame/connect/ScreenWallPassthrough.h"
#include "matrix/MatrixManager.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/IpSceneFanout.h"
#include "scenes/ScenesBar.h"
#include "ui/RibbonProgressBar.h"
#include "wall/view/ExampleView.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>

namespace {

constexpr uint kLookCommandBase = 32969;
constexpr uint kNavigationBarId = 32975;
constexpr uint kCaptionBarId = 32973;
constexpr uint kProgressBarId = 32956;
constexpr uint kWorkspaceBarId = 33403;
constexpr uint kWorkspaceCaption = 1205;  // "预监工作区"
constexpr int kMixOutputSeeds = 10;
// The notice's size on a frame that fills the screen: 250 - 10 by 200 - 15.
constexpr QSize kOnlineMessageSize(240, 185);

const QString kRunStatus = QStringLiteral("RunStatus");

}  // namespace

void CMainFrame::ConstructFrame()
{
    m_bOnline = 0;
    m_bLinkUp = 0;
    m_bFontOverlay = 0;
    m_CommSettings = tagCommSettings();
    m_bAutoCheckSourceList = 0;
    m_nPollTime = 0;

    m_strSettingFile = SettingFilePath();
    g_nModeScreenCount = 4;
    g_nOstrelCount = 1;
    const CSettingReader settings{m_strSettingFile};
    g_b4KMode = settings.Int(kRunStatus, QStringLiteral("4kmode"), 1);
    m_bWorkspaceDocked = 0;
    for (int i = 0; i < 4; ++i)
        g_bShowScreenName[i] = settings.Int(kRunStatus, QStringLiteral("ShowName_%1").arg(i), 1);

    const int N = CDeviceList::GetInstance().GetCurrentIndex();
    EnumerateComPorts();
    LoadScreenProtocolTable();
    // Sets the controller's folder and reads its signal modes among the rest.
    LoadControllerConfig(N);

    m_nRibbonPage = 0;

    std::vector<tagMixOutput>& outputs = CMixMatrixStore::GetInstance().m_vecDeviceLogPhy;
    outputs.clear();
    for (int j = 1; j <= kMixOutputSeeds; ++j) {
        tagMixOutput rec;
        rec.nLogical = j;
        rec.nPhysical = j;
        rec.nValue = 0;
        outputs.push_back(rec);
    }

    SCREENWALL_SetScreenCallBack(this, ScreenWallPassthroughCallback);

    m_bConnectRequested = 0;
    m_nDeviceCount = settings.Int(QStringLiteral("DeviceCount"), QStringLiteral("Count"), 4);
}

void CMainFrame::EndFrame()
{
    StopConnectWorkers();
    // The alarm threads and the service act on the frame: none outlives it unasked.
    StopAlarmServer();
    StopAlarmThreads();
    CAlarmDeviceManager::GetInstance()->Sound().StopAll();
    // The outside wall's workers stop between two lines or in a pause.
    CMitsubishiWallControl::GetInstance()->StopWorkers();
    // The decoder cards' workers end within their channel's time-outs; none is cut off.
    CIPCardRound::JoinWorkers();
    // So are the jobs of a scene save or call on the cards that outlived its wait.
    CIpSceneFanout::JoinJobs();
    // A plug-in thread must not find this frame as the owner of its callback any more.
    if (SCREENWALL_GetScreenCallBackOwner() == this)
        SCREENWALL_SetScreenCallBack(nullptr, nullptr);
    // Only the program's frame, whose window was created, ends the libraries it started; the
    // frame that started the presence channel ends it.
    if (!m_bWindowCreated) {
        EndPresenceChannel();
        return;
    }
    StopOutsideRequests();
    // A layout worker still switching ends after its current switch, before the links close.
    CMatrixManager::GetInstance().StopLayoutThread();
    HT_Uninitialize();
    EndPresenceChannel();
}

void CMainFrame::EndPresenceChannel()
{
    if (!m_bPresenceStarted)
        return;
    m_bPresenceStarted = false;
    UnInitializeUDPClient();
    UnInitializeUDPServer();
    Remote_MessageCallback(nullptr, 0, nullptr);
}

void CMainFrame::ReportPresenceState()
{
    // Only the frame that started the channel is the library's window: another frame (a dialog's
    // or a test's) must not take it over.
    if (m_bPresenceStarted)
        Remote_MessageCallback(this, m_bOnline ? 1 : 0, RemoteMessageCallback);
}

bool CMainFrame::LoadFrame(CBCGPTessalyDoc* pDoc)
{
    m_bWindowCreated = true;
    if (pDoc)
        SetActiveDocument(pDoc);
    if (!OnCreateClient(pDoc))
        return false;
    if (OnCreate(pDoc) != 0)
        return false;
    // The navigation bar opens on its first page.
    if (CNavigationTabWnd* tabs = m_wndNavigationBar.GetUnderlinedWindow())
        tabs->SetActiveTab(0);
    StartOutsideRequests();
    return true;
}

bool CMainFrame::OnCreateClient(CBCGPTessalyDoc* pDoc)
{
    if (!m_pClientArea) {
        auto* area = new CFrameClientArea(this);
        m_pClientArea = area;
        setCentralWidget(area);
    }
    if (pDoc)
        pDoc->CreateViews(this);
    // The placeholder holds the first-pane id until the document shows one of its views.
    auto* placeholder = new CBCGPTessalyView(m_pClientArea);
    SetDlgCtrlID(placeholder, AFX_IDW_PANE_FIRST);
    placeholder->show();
    RecalcLayout();
    return true;
}

QWidget* CMainFrame::GetClientArea() const
{
    return m_pClientArea.data();
}

void CMainFrame::RecalcLayout()
{
    if (auto* area = qobject_cast<CFrameClientArea*>(m_pClientArea.data()))
        area->RecalcLayout();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    OnSize();
}

CExampleView* CMainFrame::LaidOutWallView() const
{
    // Before its first update the view has no layout to redo: that update makes the first.
    return m_bInitialUpdateDone ? GetWallView() : nullptr;
}

void CMainFrame::OnSize()
{
    CExampleView* wall = LaidOutWallView();
    if (!wall)
        return;
    wall->RefreshPanel(g_nPanel);
    wall->LayoutMatrixPreview();
    wall->ResetUserAreaCache();
}

void CMainFrame::InitialUpdateFrame()
{
    if (!GetActiveView())
        SetActiveView(GetDescendantWindow(m_pClientArea, AFX_IDW_PANE_FIRST));
    RecalcLayout();
    if (m_bInitialUpdateDone)
        return;
    m_bInitialUpdateDone = true;
    if (CBCGPTessalyDoc* doc = GetActiveDocument()) {
        if (auto* wall = qobject_cast<CExampleView*>(doc->GetView(0)))
            wall->OnInitialUpdate();
    }
}

int CMainFrame::OnCreate(CBCGPTessalyDoc*)
{
    CreateOnlineMessageWnd();

    CHotkeyManager::GetInstance().SetIniPath(theApp.g_strAppDir + QStringLiteral("xcode_config.ini"));

    // The look the settings name (0..3 after the first look command).
    OnApplicationLook(kLookCommandBase + static_cast<uint>(theApp.m_nApplicationLook));

    if (!CreateRibbonBar())
        return -1;
    if (!CreateStatusBar())
        return -1;
    if (!CreateNavigationBar())
        return -1;
    if (!CreateCaptionBar())
        return -1;

    m_wndRibbonBar.SetLockOwner(this);
    m_wndRibbonBar.RecalcLayout();

    // A mixed matrix has no scenes of its own to call; a bar that fails to appear costs only
    // its buttons.
    if (g_nProcessorType != 5)
        CreateSceneCaptionBar();

    const int language = GetLanguageIndex();
    SetCaptionByLanguage(language);
    m_wndNavigationBar.ApplyLanguage(language);

    auto* progress = new CRibbonProgressBar(kProgressBarId, 200, 20);
    m_pProgressBar = progress;
    m_wndStatusBar.AddExtendedElement(progress, QStringLiteral("Process"), true);

    if (!CreateWorkspaceBar())
        return -1;

    StartTimedPowerTimer();

    if (CScenesBar* scenes = GetScenesBar())
        scenes->ReloadScenes(0);

    m_nUdpServerPort = kDefaultUdpServerPort;
    LoadClientsIPList();
    StartPresenceChannel();
    return 0;
}

void CMainFrame::CreateOnlineMessageWnd()
{
    if (!m_wndOnlineMessage.Create(this))
        return;
    m_wndOnlineMessage.hide();
    // The lower right of the screen. The frame is not yet its final size here, so the size is
    // the one a frame filling the screen gives rather than one taken from the frame now.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    m_wndOnlineMessage.setGeometry(QRect(QPoint(screenSize.width() - 250, screenSize.height() - 200), kOnlineMessageSize));
}

bool CMainFrame::CreateNavigationBar()
{
    if (!m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), this, QRect(0, 0, 280, 280), kNavigationBarId))
        return false;
    m_wndNavigationBar.setContentsMargins(0, 0, 0, 0);
    m_wndNavigationBar.EnableDocking(Qt::AllDockWidgetAreas);
    m_wndNavigationBar.DockToFrameWindow(Qt::LeftDockWidgetArea);
    SetNavigationTabWindow(m_wndNavigationBar.GetUnderlinedWindow());
    SetScenesBar(&m_wndNavigationBar.m_wndScenesBar);
    m_pMonitorTree = &m_wndNavigationBar.m_wndMonitorTree;
    m_pCameraTree = &m_wndNavigationBar.m_wndCameraTree;
    return true;
}

bool CMainFrame::CreateCaptionBar()
{
    if (!m_wndCaptionBar.Create(this, kCaptionBarId, -1, false))
        return false;
    m_wndCaptionBar.SetFlatBorder();
    DockTopBar(&m_wndCaptionBar);
    return true;
}

bool CMainFrame::CreateWorkspaceBar()
{
    if (!m_wndWorkspace.Create(LoadResourceString(kWorkspaceCaption), this, QSize(600, 150), kWorkspaceBarId))
        return false;
    m_wndWorkspace.EnableGripper(false);
    m_wndWorkspace.EnableDocking(Qt::BottomDockWidgetArea);
    m_wndWorkspace.DockToFrameWindow(Qt::BottomDockWidgetArea);
    m_wndWorkspace.ShowControlBar(true, false, true);
    m_wndWorkspace.hide();
    // Placed at its side, the pane counts as docked from the start; only later changes make
    // the wall lay itself out again.
    m_bWorkspaceDocked = m_wndWorkspace.IsDocked();
    connect(&m_wndWorkspace, &CDockingPane::dockStateChanged, this, &CMainFrame::OnWorkspaceDockChanged,
            Qt::UniqueConnection);
    connect(&m_wndWorkspace, &QDockWidget::visibilityChanged, this, &CMainFrame::OnWorkspaceVisibilityChanged,
            Qt::UniqueConnection);
    return true;
}

void CMainFrame::StartTimedPowerTimer()
{
    if (theApp.HasTimedScreenPower())
        SetTimer(kTimedPowerTimer, kTimedPowerPeriod);
    else
        KillTimer(kTimedPowerTimer);
}

void CMainFrame::SaveShowNameFlags()
{
    for (int i = 0; i < 4; ++i) {
        platform::WritePrivateProfileString(kRunStatus, QStringLiteral("ShowName_%1").arg(i),
                                            QString::number(g_bShowScreenName[i]), m_strSettingFile);
    }
}

void CMainFrame::StartPresenceChannel()
{
    m_bPresenceStarted = true;
    ReportPresenceState();
    // Another client on this machine may hold the port: this one then only answers nobody.
    if (const int error = InitializeUDPServer(static_cast<unsigned short>(m_nUdpServerPort)))
        WriteLog(GetLogDir(), 0, "Presence channel: UDP port %d cannot be taken (%s)", m_nUdpServerPort,
                 std::strerror(error));
    if (const int error = InitializeUDPClient())
        WriteLog(GetLogDir(), 0, "Presence channel: no client socket (%s)", std::strerror(error));
}

void CMainFrame::OnScreenWallPassthrough(int nType, int nId, const QByteArray& data)
{
    WriteLog(GetLogDir(), 0, "串口环通, 回调输出 :TYPE :%d , ID:%d ,数据长度:%d", nType, nId,
             static_cast<int>(data.size()));
    // A matrix or display wall hung on the processor's serial loop-out gets the bytes from there.
    if (!data.isEmpty())
        HT_Passthough(g_lDeviceHandle, data.constData(), static_cast<int>(data.size()));
    emit screenWallDataReceived(nType, nId, data);
}
