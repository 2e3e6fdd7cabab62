#include "frame/FrameDialogs.h"

#include "app/AboutSoft.h"
#include "app/AdvPassword.h"
#include "app/AppModulConfig.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/HotkeyPanel.h"
#include "app/Language.h"
#include "app/TessalyApp.h"
#include "app/UserManagement.h"
#include "cameras/MebellServerConfig.h"
#include "display/MultiScrControl.h"
#include "display/adjust/ScreenOperate.h"
#include "frame/MainFrame.h"
#include "link/CommunicateSetting.h"
#include "matrix/ContrlMatrixMapSetDlg.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "scenes/InitMode.h"
#include "scenes/SceneFileExport.h"
#include "scenes/SceneManagrDialog.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBarContext.h"
#include "scenes/ScenseSavDialog.h"
#include "settings/MixMatrixChanMap.h"
#include "settings/PingJieSettings.h"
#include "settings/SimpleScrGroup.h"
#include "sources/ContrlPanel.h"
#include "sources/SourceTreeContext.h"
#include "sources/WindowConfig.h"

#include <map>
#include <memory>

namespace {

std::map<QString, FrameDialogRunner>& Runners()
{
    static std::map<QString, FrameDialogRunner> runners;
    return runners;
}

template <class Dialog>
int RunModal(CMainFrame* pFrame)
{
    Dialog dialog(pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The screen-rights grids are laid out by the frame's panel configurations.
RightsWalls WallsOf(const CMainFrame* pFrame)
{
    RightsWalls walls;
    if (!pFrame)
        return walls;
    for (size_t wall = 0; wall < walls.size(); ++wall) {
        const tagPanelConfig& config = pFrame->m_PanelConfig[wall];
        walls[wall] = tagRightsWall{config.nCols, config.nRows, config.bEnabled};
    }
    return walls;
}

// The screen operation dialog of the current screen group; it is a window of its own, not the
// frame's child.
int RunScreenOperate(CMainFrame* pFrame)
{
    if (!pFrame || g_nPanel < 0 || g_nPanel > 3)
        return IDCANCEL;
    CScreenOperate dialog(pFrame->m_PanelConfig[g_nPanel]);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// A dialog that reaches the frame through a context of its own.
template <class Context, class Dialog>
int RunWithContext(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    Context context(*pFrame);
    Dialog dialog(context, pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The splicing settings: the reset of the windows they ask for is the command's to run (output:
// int, 1 when asked).
int RunPingJieSettings(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    CFrameSplicingContext context(*pFrame);
    CPingJieSettings dialog(context, pFrame);
    const int result = dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (tagFrameDialogIo* io = CurrentFrameDialogIo())
        io->output = context.ResetRequested() ? 1 : 0;
    return result;
}

int RunUserManagement(CMainFrame* pFrame)
{
    CUserManagement dialog(WallsOf(pFrame), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The audio management is the frame's own window, shown modeless.
int RunAudioManagement(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    pFrame->ShowAudioManagement();
    return IDOK;
}

int RunCommunicateSetting(CMainFrame* pFrame)
{
    CCommunicateSetting dialog(pFrame ? pFrame->m_CommSettings : tagCommSettings(),
                               pFrame ? pFrame->m_vecComPorts : std::vector<tagComPortEntry>(), pFrame);
    if (pFrame) {
        // The MEbell web services are the frame's record, kept and written at once.
        dialog.SetWebService(pFrame->m_WebService, [pFrame](const tagWebServiceSettings& config) {
            pFrame->m_WebService = config;
            return CMebellServerConfig::StoreSettings(pFrame->m_strSettingFile, config);
        });
    }
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int RunKeyboardSettting(CMainFrame* pFrame)
{
    CKeyboardSettting dialog(CKeyboardBridge::GetInstance(), CKeyboardP2PLink::GetInstance(),
                             pFrame ? pFrame->m_vecComPorts : std::vector<tagComPortEntry>(), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The cascade dialog's source bar lists the inputs of this frame.
int RunContrlMatrixMapSet(CMainFrame* pFrame)
{
    const std::unique_ptr<ISourceTreeContext> context = MakeFrameSourceTreeContext(pFrame);
    CContrlMatrixMapSetDlg dialog(CMatrixManager::GetInstance(), context.get(), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int RunMatrixSetting2(CMainFrame* pFrame)
{
    CMatrixSetting2 dialog(CMatrixManager::GetInstance(),
                           pFrame ? pFrame->m_vecComPorts : std::vector<tagComPortEntry>(), GetLanguageIndex(), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The card panel draws the frame's first input list and its output cards (input: int, 1 for a
// dual-output processor).
int RunContrlPanel(CMainFrame* pFrame)
{
    CContrlPanel dialog(pFrame);
    if (const tagFrameDialogIo* io = CurrentFrameDialogIo())
        if (const int* dual = std::any_cast<int>(&io->input))
            dialog.SetDualMode(*dual);
    if (pFrame)
        dialog.SetCards(pFrame->m_vecSources[0], pFrame->m_mapOutputCards, g_nModeScreenCount);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The device initialisation of the current controller: its inputs, the source tree's selection and
// the current group's panel configuration.
int RunInitMode(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    tagInitModeContext context;
    context.lDeviceHandle = g_lDeviceHandle;
    context.pStore = CSceneStore::GetInstance();
    context.strConfigPath = theApp.g_strAppDir + QStringLiteral("xcode_config.ini");
    context.vecInputs = pFrame->m_vecSources[0];
    context.selectedSource = [pFrame](int* out) {
        return pFrame->m_wndNavigationBar.m_wndSourceTree.GetSelectedSourceIndex(out);
    };
    const tagPanelConfig& panel = pFrame->m_PanelConfig[g_nPanel >= 0 && g_nPanel < 4 ? g_nPanel : 0];
    context.nOutputType = panel.nOutputType;
    context.nRefresh = panel.nResolutionParam;
    CInitMode dialog(std::move(context), pFrame);
    return dialog.DoModal();
}

// The polling settings of the group the command names (input and output: tagScenePollDialogIo);
// the result is 1 (Start), 7 (Stop) or 2 (closed).
int RunScenePollDlgSetting(CMainFrame* pFrame)
{
    tagFrameDialogIo* io = CurrentFrameDialogIo();
    const tagScenePollDialogIo* in = io ? std::any_cast<tagScenePollDialogIo>(&io->input) : nullptr;
    if (!in)
        return IDCANCEL;
    CScenePollDlgSetting dialog(CSceneStore::GetInstance(), in->group, pFrame);
    dialog.SetPollData(in->list, in->interval);
    const int result = dialog.DoModal();
    io->output = tagScenePollDialogIo{in->group, dialog.GetPollList(), dialog.GetInterval()};
    return result;
}

int RunScenseSavDialog(CMainFrame* pFrame)
{
    const std::unique_ptr<IScenesBarContext> context = MakeFrameScenesBarContext(pFrame);
    const std::unique_ptr<ISceneSaveContext> save = MakeFrameSceneSaveContext(pFrame);
    CScenseSavDialog dialog(context.get(), save.get(), pFrame);
    return dialog.DoModal();
}

// The dialogs below do not exist yet: each ends cancelled and hands back what it was given, so
// its command changes nothing. Their rooms put the dialogs in these places.

// The alarm configuration.
int RunAlarmConfig(CMainFrame*)
{
    return IDCANCEL;
}

// The test-module settings (input and output: tagProcessModuleIo).
int RunProcessModule(CMainFrame*)
{
    if (tagFrameDialogIo* io = CurrentFrameDialogIo())
        io->output = io->input;
    return IDCANCEL;
}

// The camera search (output after IDOK: tagFindCameraPick).
int RunFindCamera(CMainFrame*)
{
    return IDCANCEL;
}

}  // namespace

void SetFrameDialog(const QString& className, FrameDialogRunner runner)
{
    if (runner)
        Runners()[className] = std::move(runner);
    else
        Runners().erase(className);
}

bool HasFrameDialog(const QString& className)
{
    return Runners().count(className) != 0;
}

int RunFrameDialog(const QString& className, CMainFrame* pFrame)
{
    return RunFrameDialog(className, pFrame, nullptr);
}

namespace {

tagFrameDialogIo* g_pCurrentIo = nullptr;

}  // namespace

int RunFrameDialog(const QString& className, CMainFrame* pFrame, tagFrameDialogIo* pIo)
{
    const auto it = Runners().find(className);
    if (it == Runners().end())
        return IDCANCEL;
    // A copy: the dialog may register others while it runs.
    const FrameDialogRunner runner = it->second;
    struct Current {
        tagFrameDialogIo* outer = g_pCurrentIo;
        explicit Current(tagFrameDialogIo* io) { g_pCurrentIo = io; }
        ~Current() { g_pCurrentIo = outer; }
    } current(pIo);
    return runner(pFrame);
}

tagFrameDialogIo* CurrentFrameDialogIo()
{
    return g_pCurrentIo;
}

void RegisterFrameDialogs()
{
    const std::pair<const char*, FrameDialogRunner> dialogs[] = {
        {"CAppModulConfig", &RunModal<CAppModulConfig>},
        {"CAboutSoft", &RunModal<CAboutSoft>},
        {"CPingJieSettings", &RunPingJieSettings},
        {"CUserManagement", &RunUserManagement},
        {"CAdvPassword", &RunModal<CAdvPassword>},
        {"CCommunicateSetting", &RunCommunicateSetting},
        {"CSimpleScrGroup", &RunWithContext<CFrameSimpleScrGroupContext, CSimpleScrGroup>},
        {"CMixMatrixChanMap", &RunWithContext<CFrameMixMatrixChanMapContext, CMixMatrixChanMap>},
        {"CScreenOperate", &RunScreenOperate},
        {"CMultiScrControl", &RunWithContext<CFrameMultiScrControlContext, CMultiScrControl>},
        {"CKeyboardSettting", &RunKeyboardSettting},
        {"CPCAudioMngDlg", &RunAudioManagement},
        {"CContrlMatrixMapSetDlg", &RunContrlMatrixMapSet},
        {"CWindowConfig", &RunModal<CWindowConfig>},
        {"CMatrixSetting2", &RunMatrixSetting2},
        {"CContrlPanel", &RunContrlPanel},
        {"CHotkeyPanel", &RunModal<CHotkeyPanel>},
        {"CSceneManagrDialog", &RunModal<CSceneManagrDialog>},
        {"CInitMode", &RunInitMode},
        {"CScenePollDlgSetting", &RunScenePollDlgSetting},
        {"CScenseSavDialog", &RunScenseSavDialog},
        {"CAlarmConfig", &RunAlarmConfig},
        {"CProcessModule", &RunProcessModule},
        {"CRedaduzuFindCameraDlg", &RunFindCamera},
        {"CSceneFileExport", &RunModal<CSceneFileExport>},
    };
    for (const auto& [name, runner] : dialogs) {
        if (!HasFrameDialog(QLatin1String(name)))
            SetFrameDialog(QLatin1String(name), runner);
    }
}
