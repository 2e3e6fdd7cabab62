// The start-up sequence of the application object: the configuration files, the outside
// libraries, the login and the main frame, in the order the program has always taken them.

#include "app/DeviceList.h"
#include "app/DeviceWaitHook.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/LoadOnDialog.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "app/UserRights.h"
#include "controls/RibbonTooltipCtrl.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/deviceex/DeviceEx.h"
#include "frame/MainFrame.h"
#include "frame/TessalyDoc.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "start/AppKeyboard.h"
#include "ui/TooltipManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>

namespace {

CBCGPTessalyApp::StartupObserver g_observer;
CBCGPTessalyApp::StartupLogin g_login;

// The widest a tooltip's texts may be, in pixels.
constexpr int kTooltipMaxWidth = 150;

// The frame's timer that refreshes the platform's state.
constexpr uint kPlatformTimer = 1000;
constexpr uint kPlatformTimerPeriod = 500;  // ms

void Step(StartupStep step)
{
    if (g_observer)
        g_observer(step);
}

QString SettingIniPath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini");
}

// The single-document set: the frame, and the document that switches its views. Null when the
// frame's window could not be created.
CMainFrame* CreateMainFrame()
{
    auto* frame = new CMainFrame();
    auto* doc = new CBCGPTessalyDoc(frame);
    // The document's first switch looks the frame up as the main window.
    SetMainWindow(frame);
    if (!frame->LoadFrame(doc)) {
        WriteLog(GetLogDir(), 0, "The main window could not be created");
        SetMainWindow(nullptr);
        delete frame;
        return nullptr;
    }
    doc->OnNewDocument();
    return frame;
}

}  // namespace

CBCGPTessalyApp::StartupObserver CBCGPTessalyApp::SetStartupObserver(StartupObserver observer)
{
    return std::exchange(g_observer, std::move(observer));
}

CBCGPTessalyApp::StartupLogin CBCGPTessalyApp::SetStartupLogin(StartupLogin login)
{
    return std::exchange(g_login, std::move(login));
}

bool CBCGPTessalyApp::InitInstance()
{
    // The log folder comes first, so that what the stores read before its place in the sequence
    // find wrong (a damaged controller list) reaches the log.
    SetLogDir(g_strAppDir + QStringLiteral("Log"));

    Step(StartupStep::ModuleSwitches);
    LoadModuleConfig();
    Step(StartupStep::Controllers);
    LoadDeviceConfig();
    const int n = CDeviceList::GetInstance().GetCurrentIndex();
    Step(StartupStep::DevicePath);
    DeviceExSetDevPath(n);
    Step(StartupStep::LanguageSetting);
    LoadLanguageSetting();
    Step(StartupStep::ProgramStrings);
    m_hLangModule[0] = CStringTable::Program();
    Step(StartupStep::TimingTables);
    LoadResolutionTables();
    Step(StartupStep::TimedPower);
    LoadTimedScreenPower();
    Step(StartupStep::MatrixTemplates);
    LoadMatrixTemplates();
    Step(StartupStep::InputTables);
    LoadInputTables(n);
    Step(StartupStep::WindowNames);
    LoadWindowNames(n);
    Step(StartupStep::PowerOff);
    LoadPowerOnOffSetting();
    Step(StartupStep::LanguageTables);
    LoadLanguageModules();
    Step(StartupStep::ApplyLanguage);
    ApplyLanguage(GetLanguageIndex(), 1);
    Step(StartupStep::ClientSdk);
    ClientSDK::client_init();
    Step(StartupStep::ApplyLanguageAgain);
    ApplyLanguage(GetLanguageIndex(), 1);
    // The workspace values live below WorkspaceKey() (read once the operator has logged in).
    Step(StartupStep::Users);
    LoadUsers();
    CUserRights::GetInstance().Load(CUserRights::DefaultPath());
    Step(StartupStep::InterfaceTexts);
    LoadInterfaceTexts();
    Step(StartupStep::LoginLayout);
    LoadLoginLayout();
    Step(StartupStep::PlatformLogin);
    LoadPlatformLogin();
    Step(StartupStep::LockTable);
    LoadLockWinStatus();
    Step(StartupStep::OutsideTools);
    LoadExtPlatforms();
    Step(StartupStep::AudioMode);
    LoadAudioMode();

    Step(StartupStep::Switches);
    const QString settings = SettingIniPath();
    // Decoder cards always take their stream addresses from this client, whatever
    // [DECODER_USE_I2C] says.
    g_bDecoderUseI2C = 0;
    g_bCallDecoderScene =
        platform::GetPrivateProfileInt(QStringLiteral("CALL_DECODER_SCENE"), QStringLiteral("Enale"), 1, settings) == 1;
    g_bCallMatrixScene =
        platform::GetPrivateProfileInt(QStringLiteral("CallMatrixScene"), QStringLiteral("Enable"), 0, settings) == 1;

    // Another client of the same account may have stored users meanwhile. A list that is still
    // empty leads the login to ask for the first administrator; no script runs.
    if (m_arrUsers.empty()) {
        Step(StartupStep::UsersAgain);
        LoadUsers();
    }

    // A wait on this thread keeps the windows painting from the login on (the login's own wait
    // for the platform included); once the frame is made, the status bar names the device waited for.
    static QPointer<CMainFrame> waitStatusFrame;
    static CDeviceWaitHook waitHook([](const QString& text) {
        if (waitStatusFrame)
            waitStatusFrame->ShowDeviceWaitText(text);
    });
    platform::SetDeviceWaitHook(&waitHook);

    g_nLoginUserType = 0;
    Step(StartupStep::Login);
    if ((g_login ? g_login() : LoginAtStartup()) != IDOK) {
        platform::SetDeviceWaitHook(nullptr);
        return false;
    }

    Step(StartupStep::Workspace);
    LoadWorkspaceValues();
    Step(StartupStep::Tooltips);
    RegisterTooltips();

    Step(StartupStep::Frame);
    CMainFrame* frame = CreateMainFrame();
    if (!frame) {
        platform::SetDeviceWaitHook(nullptr);
        return false;
    }
    waitStatusFrame = frame;
    Step(StartupStep::Show);
    // The program always comes up maximised (its stored window placement says so at every exit);
    // without a window manager to do it, the frame takes the screen's free area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    frame->InitialUpdateFrame();
    StartKeyboardBridge();
    if (g_PlatformLogin.nEnable == 1) {
        Step(StartupStep::PlatformTimer);
        frame->SetTimer(kPlatformTimer, kPlatformTimerPeriod);
    }

    Step(StartupStep::ColourDepth);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 16) {
        ShowPrompt(QStringLiteral("The current display settings will not allow this application to display itself "
                                  "properly.\nPlease change the display color setting to 'Highest (32 bit)' and run "
                                  "this application again"));
    }
    return true;
}

void CBCGPTessalyApp::RegisterTooltips()
{
    CToolTipParams params;
    params.m_bVislManagerTheme = true;
    params.m_nMaxWidth = kTooltipMaxWidth;
    CTooltipManager::SetTooltipParams(CTooltipManager::kTooltipAll, [] { return new CRibbonTooltipCtrl; }, &params);
}

void CBCGPTessalyApp::LoadResolutionTables()
{
    CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    tables->LoadStandardTables();
    tables->LoadCustomTables();
}

QString CBCGPTessalyApp::LockWinStatusPath() const
{
    return g_strAppDir + QStringLiteral("Controllers\\Config\\LockWinStatus.ini");
}

void CBCGPTessalyApp::LoadLockWinStatus()
{
    const QString path = LockWinStatusPath();
    m_LockWinTable.Load(path);
    m_LockWinTable.SetStorePath(path);
}

void CBCGPTessalyApp::SaveLockWinStatus()
{
    if (!m_LockWinTable.Save(LockWinStatusPath()))
        WriteLog(GetLogDir(), 0, "窗口锁定状态保存失败");
}

QString CBCGPTessalyApp::WorkspaceKey() const
{
    // The application's name: the file name up to its extension, whatever its case.
    QString name = m_strExeName;
    if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    return QStringLiteral("Software\\Tessaly\\Examples\\") + name;
}

void CBCGPTessalyApp::LoadWorkspaceValues()
{
    platform::RegKey key;
    const bool open = key.Open(WorkspaceKey() + QStringLiteral("\\Settings2")) == platform::kRegOk;
    const auto read = [&](const char* name, int fallback) {
        quint32 value = 0;
        return open && key.QueryDword(QLatin1String(name), &value) == platform::kRegOk ? static_cast<int>(value)
                                                                                       : fallback;
    };
    m_bShowFloaty = read("ShowFloaty", 1);
    m_nApplicationLook = read("ApplicationLook", 2);
    m_bShowToolTips = read("ShowToolTips", 1);
    m_bShowKeyTips = read("ShowKeyTips", 1);
    m_bShowToolTipDescription = read("ShowToolTipDescription", 1);
}
