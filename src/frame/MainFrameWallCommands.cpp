// The frame's commands on the wall: a new window for the selected input, the window commands of
// the current group, the screen groups and their working modes, the monitor banks, the operator
// areas, the splicing and card dialogs, and the panes.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/FrameDialogs.h"
#include "frame/WallCommandRules.h"
#include "platform/Profile.h"
#include "scenes/ScenesBar.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <QTime>

#include <string>

namespace {

constexpr int kGroups = 4;
constexpr int kNeverPlacedCard = 13;
constexpr int kDecoderCard = 14;
constexpr int kDesignScene = 30;
constexpr uint kQuickTopString = 963;
constexpr int kDefaultWindowWidth = 150;
constexpr int kDefaultWindowHeight = 120;
constexpr int kHardwareTypeChars = 1024;

std::function<QTime()>& TimeSource()
{
    static std::function<QTime()> source;
    return source;
}

int CurrentGroup()
{
    return g_nPanel >= 0 && g_nPanel < kGroups ? g_nPanel : 0;
}

}  // namespace

void CMainFrame::SetTimeOfDaySource(std::function<QTime()> source)
{
    TimeSource() = std::move(source);
}

QTime CMainFrame::TimeOfDay()
{
    return TimeSource() ? TimeSource()() : QTime::currentTime();
}

// ---- New window ------------------------------------------------------------------------------

void CMainFrame::OnNewWindow()
{
    if (g_nProcessorType == 5 || !CanOpenNewWindow())
        return;
    const int mode = g_nPanelMode[CurrentGroup()];
    if (mode != 0 && mode != 4)
        return;
    if (g_nProcessorType == 2)
        OpenWindowFromSignalTree();
    else if (g_nProcessorType == 4)
        OpenWindowFromSourceTree();
    update();
}

int CMainFrame::CanOpenNewWindow()
{
    const double now = TimeOfDay().msecsSinceStartOfDay() / 1000.0;
    const tagControllerInfo* controller = nullptr;
    CDeviceList& devices = CDeviceList::GetInstance();
    std::map<int, tagControllerInfo> map;
    devices.GetDeviceMap(map);
    const auto it = map.find(devices.GetCurrentIndex());
    if (it != map.end())
        controller = &it->second;
    if (!wallrules::AcceptNewWindow(now, g_fLastNewWindowTime, controller && controller->nNetMode != 0))
        return 0;
    g_fLastNewWindowTime = static_cast<float>(now);
    return 1;
}

// The input record of the channel in list 0, or an all-zero record when there is none.
static tagSourceRecord SourceOfChannel(const std::vector<tagSourceRecord>& sources, int channel)
{
    for (const tagSourceRecord& s : sources) {
        if (s.nSlotId == channel)
            return s;
    }
    tagSourceRecord none;
    none.nPictureCount = 0;
    return none;
}

// A new window of the input for group g: on the emptiest screen (of the operator's own for a
// System User with bUserScreens), else the first cell on the wall, else 150 x 120 at the group's
// origin. False when a System User has no screen of the own.
static bool PlaceNewWindow(CExampleView& view, int g, int channel, int cutMode, int kind, bool bUserScreens,
                           tagWallWindow* item)
{
    const CRect& wall = view.m_wall.geometry[g].rcWall;
    CRect rect(wall.left, wall.top, wall.left + kDefaultWindowWidth, wall.top + kDefaultWindowHeight);
    if (bUserScreens) {
        if (!view.FindEmptiestUserScreen(rect, g))
            return false;
    } else if (!view.FindEmptiestScreen(rect, g)) {
        view.FindCellInRect(rect, g);
    }
    item->nPos = -1;
    item->rcWindow = rect;
    item->nSource = channel;
    item->nCutMode = cutMode;
    item->nKind = kind;
    item->nGroup = g;
    return true;
}

void CMainFrame::OpenWindowFromSourceTree()
{
    CExampleView* view = GetWallView();
    if (!view)
        return;
    const CSignalSourceTree& tree = m_wndNavigationBar.m_wndSourceTree;
    int channel = 0;
    int cutMode = 0;
    if (const QTreeWidgetItem* item = tree.SelectedItem()) {
        const uint32_t v = CSignalSourceTree::ItemData(item);
        // Group nodes and the root name no input.
        if (CSignalSourceTree::IsGroupData(v) || CSignalSourceTree::IsRootData(v))
            return;
        channel = static_cast<int>((v >> 8) & 0xFF);
        cutMode = static_cast<int>(v & 0xFF);
    } else if (const QTreeWidgetItem* root = tree.RootItem()) {
        channel = static_cast<int>(CSignalSourceTree::ItemData(root) >> 8);
    } else {
        return;
    }
    const int g = CurrentGroup();
    const tagSourceRecord source = SourceOfChannel(m_vecSources[0], channel);
    tagWallWindow item;
    // A System User opens windows only on screens of the own.
    if (source.nCardType == kNeverPlacedCard ||
        !PlaceNewWindow(*view, g, channel, cutMode, source.nCardType, theApp.g_nLoginUserType == 3, &item))
        return;
    // A window the processor did not open has left the wall: nothing to give its streams.
    if (!view->SendWindowToDevice(item, 1, 1, 0, 0))
        return;
    if (source.nCardType == kDecoderCard && !view->m_wall.windows[g].empty()) {
        view->RestoreIpCardStreams(&view->m_wall.windows[g].back(), this);
        view->UpdateCardAudioOrder(g, channel, 1);
    }
}

void CMainFrame::OpenWindowFromSignalTree()
{
    CExampleView* view = GetWallView();
    if (!view)
        return;
    int channel = 0;
    int cutMode = 0;
    if (!m_wndNavigationBar.m_wndSourceTree.GetSelectedChannelAndMode(&channel, &cutMode))
        return;
    const int g = CurrentGroup();
    const tagSourceRecord source = SourceOfChannel(m_vecSources[0], channel);
    tagWallWindow item;
    if (source.nCardType == kNeverPlacedCard || !PlaceNewWindow(*view, g, channel, cutMode, source.nCardType, false, &item))
        return;
    view->SendWindowToDevice(item, 1, 0, 0, 0);
}

// ---- Window commands -------------------------------------------------------------------------

void CMainFrame::OnCloseAllWindows()
{
    if (g_nProcessorType == 5)
        return;
    if (CExampleView* view = GetWallView())
        view->OnCloseAllWindows();
}

void CMainFrame::OnWindowLock()
{
    if (CExampleView* view = GetWallView()) {
        view->OnWindowLock();
        view->InvalidateView();
    }
}

void CMainFrame::OnWindowTop()
{
    if (CExampleView* view = GetWallView()) {
        view->OnWindowTop();
        view->InvalidateView();
    }
}

void CMainFrame::OnWindowBottom()
{
    if (CExampleView* view = GetWallView()) {
        view->OnWindowBottom();
        view->InvalidateView();
    }
}

void CMainFrame::OnQuickTopMode()
{
    if (g_bQuickTop) {
        g_bQuickTop = 0;
        return;
    }
    if (ShowPrompt(LoadResourceString(kQuickTopString), PromptKind::Confirm))
        g_bQuickTop = 1;
}

// ---- Screen groups and their modes -----------------------------------------------------------

void CMainFrame::OnSelectScreenGroup(int k)
{
    CExampleView* view = GetWallView();
    if (!view || k < 0 || k >= kGroups || k == g_nPanel)
        return;
    // The wall draws its group's record as it stands: every command, read and scene call on the
    // group went there, whichever wall it came from.
    view->SelectPanel(k, 0);
    FollowShownGroup();
}

ScreenGroup CMainFrame::ShownGroup() const
{
    const CExampleView* view = GetWallView();
    return view ? wallcmd::GroupShownOn(view->m_wall, g_nPanel, g_nProcessorType) : ScreenGroup::OwnGroupOf(g_nPanel);
}

void CMainFrame::FollowShownGroup()
{
    const ScreenGroup group = ShownGroup();
    if (CScenesBar* scenes = GetScenesBar())
        scenes->ReloadScenes(group.Index());
    // On the simulated matrix a wall may show another wall's group: the buttons mark the scene
    // last called on the group shown.
    const CExampleView* view = GetWallView();
    if (view && g_nProcessorType == 2 && m_wndSceneCaptionBar.parentWidget()) {
        if (const int scene = view->m_wall.Record(group).nSceneCalled)
            m_wndSceneCaptionBar.SetActiveButton(scene);
        else
            m_wndSceneCaptionBar.ClearActiveButton();
    }
}

QString CMainFrame::UserCustomFilePath() const
{
    return m_strControllerDir + QStringLiteral("Config\\UserCustom.ini");
}

bool CMainFrame::WriteGroupMode(int g, int mode)
{
    const QString file = UserCustomFilePath();
    if (platform::WritePrivateProfileString(QStringLiteral("ScreenFactory"), QStringLiteral("Scr_group_%1_mode").arg(g + 1),
                                            QString::number(mode), file)) {
        NotifyStoreLoadedOrSaved(file);
        return true;
    }
    WriteLog(GetLogDir(), 0, "屏组%d的模式未能写入 %s, 已撤回", g + 1, file.toUtf8().constData());
    NotifyStoreEditPutBack(file);
    return false;
}

void CMainFrame::OnWindowMode()
{
    const int g = CurrentGroup();
    // The mode goes to its file first: a mode the file does not take is put back, as told.
    if (!WriteGroupMode(g, 0))
        return;
    CExampleView* view = GetWallView();
    // A design left without applying it gives the windows from before it back; after Apply, the
    // newest list a background take put beside the design, where one came since.
    if (g_nPanelMode[g] == 4 && view && (!view->DesignApplied(g) || view->TakenBesideDesign(g))) {
        view->RestoreCurrentPanelWindows();
        // The list taken beside the design shows now: its group's mark and notice go.
        if (view->TakenBesideDesign(g))
            wallcmd::ForgetUnreadGroups(g);
    }
    if (view)
        view->NoteDesignStage(g, false);
    g_nPanelMode[g] = 0;
    if (view)
        view->InvalidateView();
}

void CMainFrame::OnPassThroughMode()
{
    const int g = CurrentGroup();
    if (!WriteGroupMode(g, 1))
        return;
    g_nPanelMode[g] = 1;
    if (CExampleView* view = GetWallView()) {
        view->ResetDrawingState();
        view->InvalidateView();
    }
}

void CMainFrame::OnCascadeMode()
{
    g_nPanelMode[CurrentGroup()] = 2;
    if (CExampleView* view = GetWallView())
        view->InvalidateView();
}

void CMainFrame::OnDesignMode()
{
    const int g = CurrentGroup();
    g_bDesignApplied = 0;
    CExampleView* view = GetWallView();
    if (g_nPanelMode[g] == 0 && view)
        view->SaveCurrentPanelWindows();
    if (view)
        view->NoteDesignStage(g, false);
    g_nPanelMode[g] = 4;
}

void CMainFrame::OnApplyDesign()
{
    const int g = CurrentGroup();
    if (g_nPanelMode[g] != 4)
        return;
    if (!ShowPrompt(tr("是否应用当前的设计模式?"), PromptKind::Confirm))
        return;
    CExampleView* view = GetWallView();
    if (!view)
        return;
    if (!HT_SaveSceneByScrGroupID(g_lDeviceHandle, kDesignScene, 0))
        WriteLog(GetLogDir(), 0, "应用设计: 处理器未保存场景%d", kDesignScene);
    if (view->ReopenGroupWindows(g)) {
        g_bDesignApplied = 1;
        // The processor shows the design now: only what is taken after this comes back.
        view->NoteDesignStage(g, true);
        view->SaveRestorePoint();
    } else {
        ShowPrompt(tr("操作失败!"));
    }
}

void CMainFrame::OnMonitorBanks()
{
    const int g = CurrentGroup();
    const int on = m_PanelConfig[g].bBank1 ? 0 : 1;
    const QString section = QStringLiteral("Dev_%1_OutComb").arg(CDeviceList::GetInstance().GetCurrentIndex());
    const QString file = m_strControllerDir + QStringLiteral("Config\\setting.ini");
    platform::ProfileBatch batch(file);
    platform::WritePrivateProfileString(section, QStringLiteral("LeftMonitorEnable"), QString::number(on), file);
    platform::WritePrivateProfileString(section, QStringLiteral("RightMonitorEnable"), QString::number(on), file);
    if (!batch.Commit()) {
        // The switch stays as the file holds it, and the status bar says so.
        WriteLog(GetLogDir(), 0, "Independent monitors: %s could not be written", file.toUtf8().constData());
        NotifyStoreEditPutBack(file);
        return;
    }
    NotifyStoreLoadedOrSaved(file);
    for (tagPanelConfig& panel : m_PanelConfig) {
        panel.bBank1 = on;
        panel.bBank2 = on;
    }
    if (CExampleView* view = GetWallView()) {
        view->BuildGroupGeometry(g, 1);
        view->InvalidateView();
    }
}

// ---- Operator areas --------------------------------------------------------------------------

void CMainFrame::OnUserAreas()
{
    tagFrameDialogIo io;
    io.input = m_vecUserAreas;
    if (RunFrameDialog(QStringLiteral("CCombGroupCtrl"), this, &io) != IDOK)
        return;
    const auto* rows = std::any_cast<std::vector<tagUserRegion>>(&io.output);
    // The file takes the areas first: areas it does not take are put back, as told.
    if (rows && !SaveUserAreas(*rows))
        return;
    if (rows)
        m_vecUserAreas = *rows;
    if (CExampleView* view = GetWallView()) {
        view->LoadUserAreas();
        view->SetUserAreaMode(m_bUserAreasEnabled);
    }
}

bool CMainFrame::SaveUserAreas(const std::vector<tagUserRegion>& areas)
{
    const QString file = UserAreaFilePath(CDeviceList::GetInstance().GetCurrentIndex());
    platform::ProfileBatch batch(file);
    const auto write = [&file](const QString& section, const char* key, const QString& value) {
        platform::WritePrivateProfileString(section, QLatin1String(key), value, file);
    };
    const QString setting = QStringLiteral("Setting");
    write(setting, "Count", QString::number(areas.size()));
    write(setting, "Enable", QString::number(m_bUserAreasEnabled));
    for (size_t n = 0; n < areas.size(); ++n) {
        const tagUserRegion& area = areas[n];
        const QString section = QString::number(n + 1);
        write(section, "RowFrom", QString::number(area.nRowFrom));
        write(section, "RowTo", QString::number(area.nRowTo));
        write(section, "ColFrom", QString::number(area.nColFrom));
        write(section, "ColTo", QString::number(area.nColTo));
        write(section, "UserName", area.strUserName);
        write(section, "Color", QString::number(area.nColor));
    }
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "操作员区域: %s 未能写入, 已撤回", file.toLocal8Bit().constData());
        NotifyStoreEditPutBack(file);
        return false;
    }
    NotifyStoreLoadedOrSaved(file);
    return true;
}

// ---- Splicing, cards and panes ---------------------------------------------------------------

void CMainFrame::OnSplicingSettings()
{
    tagFrameDialogIo io;
    if (RunFrameDialog(QStringLiteral("CPingJieSettings"), this, &io) != IDOK)
        return;
    const int* reset = std::any_cast<int>(&io.output);
    if (reset && *reset)
        SetTimer(kResetWindowsTimer, 10);
    if (g_nProcessorType == 5)
        RebuildWallWindows();
}

void CMainFrame::OnCards()
{
    ReadOutputCards();
    int dual = 0;
    if (g_nProcessorType == 4) {
        std::string text(kHardwareTypeChars, '\0');
        if (HT_GetHarewareType(g_lDeviceHandle, text.data(), kHardwareTypeChars))
            dual = text.find("dual_mode") != std::string::npos ? 1 : 0;
    }
    tagFrameDialogIo io;
    io.input = dual;
    RunFrameDialog(QStringLiteral("CContrlPanel"), this, &io);
}

void CMainFrame::OnToggleSceneCaptionBar()
{
    // The mixed matrix has no scene caption bar.
    if (!m_wndSceneCaptionBar.parentWidget())
        return;
    m_wndSceneCaptionBar.setVisible(m_wndSceneCaptionBar.isHidden());
    RecalcLayout();
}

void CMainFrame::OnToggleWorkspace(uint id)
{
    if (!m_wndWorkspace.IsBuilt())
        return;
    m_wndWorkspace.setVisible(m_wndWorkspace.isHidden());
    if (id != 33232)
        return;
    RecalcLayout();
    if (CExampleView* view = GetWallView()) {
        view->RefreshPanel(CurrentGroup());
        view->LayoutMatrixPreview();
    }
}

void CMainFrame::RefreshEncoderBar()
{
    if (!m_wndWorkspace.IsBuilt())
        return;
    ReadEncoderList();
    m_wndWorkspace.UpdatePageButtons();
}
