// The main frame's command table: every command id bound to its handler and its update rule, the
// application menu, and the commands that act on the link, the look, the language and the
// application as a whole.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/ExitUnwritten.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/HotkeyManager.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "controls/ErrorPanel.h"
#include "frame/FrameDialogs.h"
#include "frame/TessalyDoc.h"
#include "frame/scenes/SceneDialogCommands.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "ui/RibbonComboBox.h"
#include "wall/view/ExampleView.h"

#include <QEvent>
#include <QMenu>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Runs an action once, after the window it watches has been shown.
class HotkeyConflictsOnShow : public QObject {
public:
    HotkeyConflictsOnShow(QWidget* window, std::function<void()> action) : QObject(window), m_action(std::move(action))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show && m_action) {
            // After the show is done: the panel comes over the main window.
            QMetaObject::invokeMethod(parent(), std::exchange(m_action, {}), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// The hot keys that could not be registered, in the conflict panel; nothing for an empty text.
void ShowConflictPanel(QWidget* parent, const QString& text)
{
    if (text.isEmpty())
        return;
    CErrorPanel panel(parent);
    panel.SetMessageText(text);
    panel.DoModal();
}

constexpr uint kLanguageCombo = 33118;
constexpr uint kControllerCombo = 33337;
constexpr uint kFrameworkAbout = 57664;

// Application-menu labels: Chinese for language indexes 0 and 1, in Traditional characters for 1,
// English for the others.
struct MenuLabel {
    uint id;
    const char* simplified;
    const char* traditional;
    const char* english;
};

constexpr MenuLabel kMenuLabels[] = {
    {33336, "多设备设置", "多設備設置", "Multiple devices"},
    {33354, "模块配置", "模塊配置", "Modules"},
    {33352, "快捷键设置", "快捷鍵設置", "Hot keys"},
    {33402, "报警配置", "報警配置", "Alarm configuration"},
    {35523, "设备初始化", "設備初始化", "Device initialisation"},
    {33347, "应用设计模式", "應用設計模式", "Apply the design"},
    {33333, "高级密码", "高級密碼", "Advanced password"},
    {33112, "外部工具设置", "外部工具設置", "Outside tools"},
};

QString MenuText(uint id)
{
    const int language = GetLanguageIndex();
    for (const MenuLabel& label : kMenuLabels) {
        if (label.id == id)
            return QString::fromUtf8(language == 0 ? label.simplified : language == 1 ? label.traditional : label.english);
    }
    return QString();
}

// The item data of the selected item of a combo box of the ribbon; false without a selection.
bool SelectedData(CRibbonBar& ribbon, uint id, int* pData)
{
    auto* combo = qobject_cast<CRibbonComboBox*>(ribbon.FindByID(id));
    if (!combo)
        return false;
    const int item = combo->GetCurSel();
    if (item < 0)
        return false;
    *pData = static_cast<int>(combo->GetItemData(item));
    return true;
}

}  // namespace

void CMainFrame::InitCommandTable()
{
    RegisterFrameDialogs();
    using Handler = CCommandRouter::RangeHandler;
    const Handler nothing = [](uint) {};
    auto dialog = [this](const char* name) -> Handler {
        return [this, name](uint) { RunFrameDialog(QString::fromLatin1(name), this); };
    };

    struct Binding {
        uint first;
        uint last;
        Handler run;
    };
    // Single ids come before the range of 33400..33431 that leaves 33401 and 33402 to them.
    const Binding bindings[] = {
        {32951, 32951, [this](uint) { m_cmdRouter.SendCommand(kFrameworkAbout); }},
        {32969, 32972, [this](uint id) { OnApplicationLook(id); }},
        {33100, 33105, [this](uint id) { ActivateCategory(static_cast<int>(id - 33100)); }},
        {11, 20, [this](uint id) { OpenToolByIndex(static_cast<int>(id) - 10); }},
        {33112, 33112, [this](uint) { SetOutsideToolButtons(); }},
        {33116, 33116, dialog("CUserManagement")},
        {33118, 33118, [this](uint) { OnLanguageChange(); }},
        {33119, 33119, [this](uint) { OnProcessModule(); }},
        {33124, 33124, dialog("CKeyboardSettting")},
        {33126, 33126, [this](uint) { OnFindCamera(); }},
        {33145, 33146, nothing},
        {33151, 33151, dialog("CContrlMatrixMapSetDlg")},
        {33166, 33166, [this](uint) { OpenEdidEditor(); }},
        {33167, 33167, [this](uint) { OpenEEdit(); }},
        {33187, 33188, [this](uint id) { SelectScreenInput(id == 33187 ? 1 : 2); }},
        {33200, 33200, [this](uint) { OpenCommunicationSettings(); }},
        {33201, 33201, [this](uint) { OnSplicingSettings(); }},
        {33202, 33202,
         [this](uint) {
             if (RunFrameDialog(QStringLiteral("CMatrixSetting2"), this) == IDOK)
                 m_wndNavigationBar.RefreshMatrixPanels();
         }},
        {33205, 33205, dialog("CColorTest")},
        {33206, 33206, [this](uint) { OnNewWindow(); }},
        {33207, 33207, [this](uint) { OpenEdidEditor(); }},
        {33208, 33208, [this](uint) { OnUserAreas(); }},
        {33210, 33210, [this](uint) { OnScenePollSettings(*this); }},
        {33211, 33211, [this](uint) { OnSaveNewScene(*this); }},
        {33213, 33213, [this](uint) { OnSceneFromFile(); }},
        {33215, 33215, [this](uint) { ReloadGroupWindows(); }},
        {33216, 33216,
         [this](uint) {
             // The screen groups' output channels on the splicing processors, the logical ids of
             // the mixed matrix's inputs on type 5.
             if (g_nProcessorType == 2 || g_nProcessorType == 4) {
                 ReadOutputCards();
                 RunFrameDialog(QStringLiteral("CSimpleScrGroup"), this);
             } else if (g_nProcessorType == 5 && RunFrameDialog(QStringLiteral("CMixMatrixChanMap"), this) == IDOK) {
                 // The processor now holds the map the operator sent: the store and the source
                 // tree follow it.
                 ReadKorvaths500LogPhyMap();
                 m_wndNavigationBar.RefillSourceTree();
             }
         }},
        {33219, 33219, [this](uint) { RunWithPollingPaused(QStringLiteral("CCustomedTimeCtl")); }},
        {33220, 33220, [this](uint) { OnConnectCommand(); }},
        {33221, 33221, [this](uint) { Disconnect(); }},
        {33223, 33223, [this](uint) { close(); }},
        {33224, 33224, [this](uint) { OnCards(); }},
        {33225, 33225, [this](uint) { OnToggleSceneCaptionBar(); }},
        {33226, 33226, dialog("CCameraCfgDlg")},
        {33227, 33227, [this](uint) { OnMonitorBanks(); }},
        {33230, 33230, [this](uint) { OnCloseAllWindows(); }},
        {33231, 33232, [this](uint id) { OnToggleWorkspace(id); }},
        {33233, 33233, nothing},
        {33235, 33235, [this](uint) { OnWindowLock(); }},
        {33236, 33236, nothing},
        {33237, 33237, [this](uint) { OnWindowTop(); }},
        {33238, 33238, [this](uint) { OnWindowBottom(); }},
        {33239, 33239, [this](uint) { OnQuickTopMode(); }},
        {33241, 33241, dialog("CPCAudioMngDlg")},
        {33242, 33242,
         [this](uint) {
             // The scene names and the scene hot keys the manager edited go into the scene files.
             RunHotkeyDialog(QStringLiteral("CSceneManagrDialog"), [] { CSceneStore::GetInstance()->SetNameAndHotkey(); });
         }},
        {33244, 33244, [this](uint) { OnHdmiOutput(); }},
        {33321, 33324, [this](uint id) { OnSelectScreenGroup(static_cast<int>(id - 33321)); }},
        {33325, 33325, [this](uint) { OnRestoreBackup(); }},
        {33326, 33326, dialog("CSceneFileExport")},
        {33328, 33328, dialog("CScreenOperate")},
        {33329, 33329, [this](uint) { OnWindowMode(); }},
        {33330, 33330, [this](uint) { OnPassThroughMode(); }},
        {33331, 33331, [this](uint) { OnScreensOn(); }},
        {33332, 33332, [this](uint) { OnScreensOff(); }},
        {33333, 33333, [this](uint) { OnAdvancedPassword(); }},
        {33334, 33334, [this](uint) { OnSdiSwitchToAll(); }},
        {33335, 33335, [this](uint) { OnSdiOneToOne(); }},
        {33336, 33336, [this](uint) { OnKorvaths500Config(); }},
        {33337, 33337, [this](uint) { OnControllerCombo(); }},
        {33338, 33338, [this](uint) { OnSdiDisplayOption(); }},
        {33343, 33343, [this](uint) { OnCascadeMode(); }},
        {33346, 33346, [this](uint) { OnDesignMode(); }},
        {33347, 33347, [this](uint) { OnApplyDesign(); }},
        {33348, 33348, [this](uint) { Set4KMode(0); }},
        {33349, 33349, nothing},
        {33350, 33350, [this](uint) { Set4KMode(1); }},
        // Posted: the button's own click finishes before the window goes.
        {33351, 33351, [this](uint) { QMetaObject::invokeMethod(this, [this] { showMinimized(); }, Qt::QueuedConnection); }},
        {33352, 33352, [this](uint) { OnHotkeys(); }},
        {33353, 33353,
         [this](uint) {
             if (RunFrameDialog(QStringLiteral("CWindowConfig"), this) == IDOK && GetActiveView())
                 GetActiveView()->update();
         }},
        {33354, 33354, [this](uint) { OnModuleConfig(); }},
        {33401, 33401, [this](uint) { OnMultiScrControl(); }},
        {33402, 33402, [this](uint) { OnAlarmConfig(); }},
        {33400, 33400, nothing},
        {33403, 33431, nothing},
        {35404, 35404, [this](uint) { OnAudioSyncMap(); }},
        {35520, 35520, dialog("CAboutSoft")},
        {35523, 35523,
         [this](uint) {
             if (RunFrameDialog(QStringLiteral("CInitMode"), this) != IDOK)
                 return;
             ReloadGroupWindows();
             FollowShownGroup();
         }},
        {35524, 35524, dialog("CAllVersion")},
    };
    for (const Binding& binding : bindings)
        m_cmdRouter.AddCommandRange(binding.first, binding.last, binding.run);

    for (const uint id : CFrameCommandTable::AllCommandIds()) {
        if (!CFrameCommandTable::GetRule(id, tagCommandState(), nullptr))
            continue;
        m_cmdRouter.AddUpdate(id, [this](CCmdUI* pCmdUI) {
            const tagCommandState state = GetCommandState();
            tagCommandRule rule;
            CFrameCommandTable::GetRule(pCmdUI->m_nID, state, &rule);
            CFrameCommandTable::Apply(rule, pCmdUI);
            // The notice follows the link on idle passes only: a disconnect that arrives while
            // the button is greyed must not show anything.
            if (pCmdUI->m_nID == 33221 && !pCmdUI->m_bForCommand && m_bConnectRequested)
                ShowOnlineState(m_bOnline);
        });
    }
}

tagCommandState CMainFrame::GetCommandState() const
{
    tagCommandState s;
    s.nUserType = theApp.g_nLoginUserType;
    s.nProcessorType = g_nProcessorType;
    s.bPlatform = theApp.g_PlatformLogin.nEnable == 1;
    s.nGroup = g_nPanel;
    std::copy(std::begin(g_nPanelMode), std::end(g_nPanelMode), s.nPanelMode);
    s.bOnline = m_bOnline != 0;
    s.bLinkUp = m_bLinkUp != 0;
    s.bReloadAllowed = m_bReloadAllowed != 0;
    s.bWorkspaceVisible = m_wndWorkspace.IsBuilt() && !m_wndWorkspace.isHidden();
    if (const CBCGPTessalyDoc* doc = GetActiveDocument())
        s.nViewIndex = doc->GetViewIndex();
    s.bSceneBarVisible = m_wndSceneCaptionBar.parentWidget() && !m_wndSceneCaptionBar.isHidden();
    s.bPowerOffLock = g_nPowerOffState == 1;
    s.bHdmiOn = g_nHdmiOutputState != 0;
    s.bSdiChannelMap = g_bShowSdiChannelMap != 0;
    s.b4KMode = g_b4KMode;
    s.bQuickTop = g_bQuickTop != 0;
    if (const CExampleView* view = GetWallView())
        s.bLockedSelection = view->HasLockedSelection(g_nPanel) != 0;
    s.nLoginUserWall = theApp.g_nLoginUserWall;
    for (int k = 0; k < 4; ++k) {
        const tagPanelConfig& panel = m_PanelConfig[k];
        s.bPanelEnabled[k] = panel.bEnabled != 0;
        s.bPanelHasBanks[k] = std::any_of(std::begin(panel.nBank), std::end(panel.nBank), [](int n) { return n != 0; });
        s.bPanelBanksOn[k] = panel.bBank1 || panel.bBank2;
    }
    return s;
}

void CMainFrame::FillApplicationMenu()
{
    m_wndRibbonBar.RemoveAllApplicationMenuItems();
    const int userType = theApp.g_nLoginUserType;
    if (!CFrameCommandTable::ShowsApplicationMenu(userType))
        return;
    for (const uint id : CFrameCommandTable::ApplicationMenuCommands()) {
        if (CFrameCommandTable::ShowsInApplicationMenu(id, userType))
            m_wndRibbonBar.AddApplicationMenuItem(id, MenuText(id));
    }
    bool separated = false;
    for (const tagExtPlatform& tool : theApp.m_arrExtPlatforms) {
        const uint id = CFrameCommandTable::kFirstToolCommand - 1 + static_cast<uint>(tool.nSection);
        if (id < CFrameCommandTable::kFirstToolCommand || id > CFrameCommandTable::kLastToolCommand ||
            !CFrameCommandTable::ShowsInApplicationMenu(id, userType))
            continue;
        if (!separated)
            m_wndRibbonBar.AddApplicationMenuSeparator();
        separated = true;
        m_wndRibbonBar.AddApplicationMenuItem(id, tool.strName);
    }
}

void CMainFrame::OnControllerCombo()
{
    int id = 0;
    if (!SelectedData(m_wndRibbonBar, kControllerCombo, &id))
        return;
    if (id < 1 || id > 4 || id == CDeviceList::GetInstance().GetCurrentIndex())
        return;
    // The new controller's stores replace these: an edit they hold for the next good save is
    // written once more, and one still unwritten is named before the operator goes on.
    if (!ConfirmHeldEditsLost(UnwrittenLeaving::Controller)) {
        FillControllerCombo();
        return;
    }
    // A connect of the old controller still reads into the frame's tables: the new controller's
    // configuration replaces them only once it has ended. It is given up at once, its device call
    // in flight (the link's open and greeting, the output query's) ended with it.
    GiveUpConnect();
    WhenConnectIdle([this, id] {
        if (id != CDeviceList::GetInstance().GetCurrentIndex())
            ChangeController(id, true);
    });
}

bool CMainFrame::ConfirmHeldEditsLost(UnwrittenLeaving leaving, const QString& question)
{
    const std::vector<tagExitUnwritten> unwritten =
        HeldStoreEditsStillUnwritten(leaving == UnwrittenLeaving::Controller);
    const QString lost = ExitUnwrittenText(unwritten, leaving);
    if (lost.isEmpty())
        return question.isEmpty() || ShowPrompt(question, PromptKind::Confirm);
    if (!ShowPrompt(question.isEmpty() ? lost : lost + QStringLiteral("\n\n") + question, PromptKind::Confirm))
        return false;
    LetHeldStoreEditsGo(unwritten);
    return true;
}

void CMainFrame::ChangeController(int id, bool bConnect)
{
    CDeviceList& devices = CDeviceList::GetInstance();
    devices.SetCurrentIndex(id);
    g_nPanel = 0;
    LoadControllerConfig(devices.GetCurrentIndex());
    m_wndNavigationBar.RefreshMatrixPanels();
    if (m_wndWorkspace.IsBuilt())
        m_wndWorkspace.StopPreview();
    Disconnect();
    if (bConnect)
        OnConnectRequest();
    UpdateWallButtonLabels();
}

void CMainFrame::OnKorvaths500Config()
{
    if (RunFrameDialog(QStringLiteral("CKorvaths500Config"), this) == IDOK)
        FillControllerCombo();
}

void CMainFrame::OpenCommunicationSettings()
{
    // The dialog may talk to the processor: polling waits meanwhile, whatever the dialog ends with.
    StopScenePolling();
    if (RunFrameDialog(QStringLiteral("CCommunicateSetting"), this) == IDOK) {
        LoadSettings(CDeviceList::GetInstance().GetCurrentIndex());
        m_wndNavigationBar.RefreshMatrixPanels();
        // The settings may have made the controller an SDI matrix, or made it something else.
        FollowProcessorType();
        // The link stays: a peer's scene call in flight finishes before the service goes. The
        // service no longer waits for this OK, whether it runs now or the operator switched it off.
        m_alarmWatch.Confirmed(AlarmWatcher::Service);
        if (m_CommSettings.bLocalListenPort == 1) {
            StartAlarmServer();
        } else {
            StopAlarmServer(true);
            m_alarmWatch.Stopped(AlarmWatcher::Service);
        }
    }
    StartScenePolling(1);
}

void CMainFrame::OnLanguageChange()
{
    int language = 0;
    if (!SelectedData(m_wndRibbonBar, kLanguageCombo, &language))
        return;
    theApp.ApplyLanguage(language, 0);
    SetCaptionByLanguage(language);
    ShowOperatorNotices();
    m_wndNavigationBar.ApplyLanguage(language);
    if (m_wndWorkspace.IsBuilt())
        m_wndWorkspace.ApplyLanguage();
    // The combo that sent this goes with the old categories; it is deleted once the command ends.
    RebuildRibbon(2);
}

void CMainFrame::OnAdvancedPassword()
{
    if (RunFrameDialog(QStringLiteral("CAdvPassword"), this) != IDOK)
        return;
    const bool unlocked = theApp.m_nConfigMode == 2;
    theApp.g_nLoginUserType = unlocked ? 0 : 3;
    WriteLog(GetLogDir(), 0, "%s", unlocked ? "高级密码: 进入配置模式" : "高级密码: 退出配置模式");
    FillApplicationMenu();
}

void CMainFrame::Set4KMode(int b4K)
{
    g_b4KMode = b4K ? 1 : 0;
    platform::WritePrivateProfileString(QStringLiteral("RunStatus"), QStringLiteral("4kmode"),
                                        g_b4KMode ? QStringLiteral("1") : QStringLiteral("0"), m_strSettingFile);
}

void CMainFrame::OnHotkeys()
{
    RunHotkeyDialog(QStringLiteral("CHotkeyPanel"), {});
}

void CMainFrame::RunHotkeyDialog(const QString& className, const std::function<void()>& onOk)
{
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    // The dialog's key-entry controls must see the keys, not the desktop's grabs.
    keys.UnregisterHotkeys();
    const std::map<int, tagHotkey> before = keys.m_mapHotkeys;
    bool putBack = false;
    if (RunFrameDialog(className, this) == IDOK) {
        if (onOk)
            onOk();
        putBack = !keys.SaveHotkeysOrPutBack(before);
    }
    if (putBack)
        keys.RegisterHotkeys();
    else
        keys.InstallHotkeys();
    ShowConflictPanel(this, keys.GetErrorText());
}

void CMainFrame::ShowHotkeyConflicts(const QString& text)
{
    if (text.isEmpty())
        return;
    if (isVisible()) {
        ShowConflictPanel(this, text);
        return;
    }
    // The scene list registers the keys while the frame is made: the panel waits for the main
    // window, once.
    new HotkeyConflictsOnShow(this, [this, text] { ShowConflictPanel(this, text); });
}

void CMainFrame::OnModuleConfig()
{
    if (RunFrameDialog(QStringLiteral("CAppModulConfig"), this) != IDOK)
        return;
    RebuildRibbon(2);
    if (m_wndNavigationBar.parentWidget())
        m_wndNavigationBar.BuildPages(0);
}

void CMainFrame::ShowOnlineState(int bOnline)
{
    if (bOnline == m_bLastOnlineShown)
        return;
    m_bLastOnlineShown = bOnline;
    const QString text = bOnline ? LanguageText("设备连接成功！\r\n", "設備連接成功！\r\n", "Device online！\r\n")
                                 : LanguageText("设备掉线！\r\n", "設備掉線！\r\n", "Device offline！\r\n");
    if (m_wndOnlineMessage.IsCreated())
        m_wndOnlineMessage.ShowMessage(text);
    emit onlineStateShown(bOnline);
}
