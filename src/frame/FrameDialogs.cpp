#include "frame/FrameDialogs.h"

#include "app/AboutSoft.h"
#include "app/AdvPassword.h"
#include "app/AppModulConfig.h"
#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/HotkeyPanel.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "app/UserManagement.h"
#include "cameras/CameraCfgDlg.h"
#include "cameras/ExPlatformToolBox.h"
#include "cameras/MebellServerConfig.h"
#include "cameras/RedaduzuFindCameraDlg.h"
#include "display/MultiScrControl.h"
#include "display/adjust/ScreenOperate.h"
#include "frame/MainFrame.h"
#include "frame/cameras/PlatformDialogs.h"
#include "frame/display/FrameMultiScrControlContext.h"
#include "frame/scenes/FrameSceneSaveContext.h"
#include "frame/scenes/FrameScenesBarContext.h"
#include "frame/settings/FrameBackgroundContext.h"
#include "frame/settings/FrameCombGroupContext.h"
#include "frame/settings/FrameSimpleScrGroupContext.h"
#include "frame/settings/FrameSplicingContext.h"
#include "frame/settings/FrameTestWindowContext.h"
#include "frame/sources/FrameMixMatrixChanMapContext.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "link/CommunicateSetting.h"
#include "link/Korvaths500Config.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/audio/ChannelAudioMatrixSynMap.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "scenes/AlarmConfig.h"
#include "scenes/ImportToDevice.h"
#include "scenes/InitMode.h"
#include "scenes/SceneFileExport.h"
#include "scenes/SceneManagrDialog.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBarContext.h"
#include "scenes/ScenseSavDialog.h"
#include "settings/AllVersion.h"
#include "settings/ColorTest.h"
#include "settings/CombGroupCtrl.h"
#include "settings/CustomedTimeCtl.h"
#include "settings/PingJieSettings.h"
#include "settings/ProcessModule.h"
#include "settings/SimpleScrGroup.h"
#include "sources/ContrlMatrixMapSetDlg.h"
#include "sources/ContrlPanel.h"
#include "sources/MixMatrixChanMap.h"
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
    dialog.SetPlatformDialogs(MakePlatformDialogs());
    if (pFrame) {
        // The MEbell web services are the frame's record, kept and written at once.
        dialog.SetWebService(pFrame->m_WebService, [pFrame](const tagWebServiceSettings& config) {
            return CMebellServerConfig::Store(&pFrame->m_WebService, pFrame->m_strSettingFile, config);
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
    // What Apply writes shows on the matrix pages at once, also when the dialog is then cancelled.
    if (pFrame)
        QObject::connect(&dialog, &CMatrixSetting2::matricesChanged, pFrame,
                         [pFrame] { pFrame->m_wndNavigationBar.RefreshMatrixPanels(); });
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

// The camera search (output after IDOK: tagFindCameraPick).
int RunFindCamera(CMainFrame* pFrame)
{
    CRedaduzuFindCameraDlg dialog(pFrame);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    if (tagFrameDialogIo* io = CurrentFrameDialogIo())
        io->output = tagFindCameraPick{dialog.m_strGuid, dialog.m_strName, dialog.m_nItemData};
    return IDOK;
}

// The forwarding server's camera list, at the address of the frame's settings.
int RunCameraCfgDlg(CMainFrame* pFrame)
{
    tagForwardingServer server;
    if (pFrame) {
        server.bTransSelect = pFrame->m_CommSettings.bTransSelect;
        server.strTransIP = pFrame->m_CommSettings.strTransIP;
        server.nTransPort = pFrame->m_CommSettings.nTransPort;
    }
    CCameraCfgDlg dialog(server, pFrame);
    dialog.mapDecoderCards = CLocalPlatform::GetInstance()->CopyCards();
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The controller table: as many rows as the frame's device count.
int RunKorvaths500Config(CMainFrame* pFrame)
{
    CKorvaths500Config dialog(CDeviceList::GetInstance(), pFrame ? pFrame->m_nDeviceCount : 4, pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The audio-video map of the current controller: its inputs (or, on a mixed matrix, the
// processor's logical outputs) and the audio cards among them.
int RunChannelAudioMatrixSynMap(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    tagAVSyncDialogContext context;
    context.pMap = CAudioVideoSyncMap::GetInstance();
    context.pMatrices = &CMatrixManager::GetInstance();
    context.nProcessorType = g_nProcessorType;
    context.nController = CDeviceList::GetInstance().GetCurrentIndex();
    const int list = pFrame->SourceListIndex();
    if (list >= 0 && list < 4)
        context.vecSources = pFrame->m_vecSources[list];
    for (const tagMixOutput& output : CMixMatrixStore::GetInstance().m_vecDeviceLogPhy)
        context.vecMixOutputs.push_back(output.nLogical);
    context.cardOutputCount = [](int card) {
        CAudioCardLayout& cards = CAudioCardLayout::GetInstance();
        return cards.ReadChannelMap(card) ? cards.GetOutputCount() : 0;
    };
    CChannelAudioMatrixSynMap dialog(std::move(context), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The import of a backup's scenes into the processor (input: QString, the backup's layout
// folder).
int RunImportToDevice(CMainFrame* pFrame)
{
    const tagFrameDialogIo* io = CurrentFrameDialogIo();
    const QString* path = io ? std::any_cast<QString>(&io->input) : nullptr;
    if (!path)
        return IDCANCEL;
    CImportToDevice dialog(pFrame);
    dialog.SetPath(*path);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The outside tools' list (input, and output after OK: std::vector<tagExtPlatform>).
int RunExPlatformToolBox(CMainFrame* pFrame)
{
    tagFrameDialogIo* io = CurrentFrameDialogIo();
    CExPlatformToolBox dialog(pFrame);
    if (const auto* tools = io ? std::any_cast<std::vector<tagExtPlatform>>(&io->input) : nullptr)
        dialog.m_vecTools = *tools;
    // The program's list takes the tools at OK, which stays open when the file does not; a list
    // taken so is not handed back to the opener.
    dialog.SetTaker([](const std::vector<tagExtPlatform>& tools) { return theApp.TakeExtPlatforms(tools); });
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    return IDOK;
}

// The alarm configuration lists the frame's serial ports and chooses sound files from the
// controller's folder.
int RunAlarmConfig(CMainFrame* pFrame)
{
    QStringList ports;
    if (pFrame)
        for (const tagComPortEntry& port : pFrame->m_vecComPorts)
            ports << port.strName;
    CAlarmConfig dialog(CAlarmDeviceManager::GetInstance(), ports, pFrame ? pFrame->m_strControllerDir : QString(),
                        pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The test colours of the current wall; the background colour is kept in the controller's
// Bkmap.ini.
int RunColorTest(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    CTestPatternDevice device;
    CColorTest dialog(device, g_nProcessorType, g_nPanel, theApp.g_PlatformLogin.nEnable == 1,
                      pFrame->m_strControllerDir + QStringLiteral("Config\\Bkmap.ini"), pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The background pictures of the walls, kept in the controller's Bkmap.ini and the frame.
int RunCustomedTimeCtl(CMainFrame* pFrame)
{
    if (!pFrame)
        return IDCANCEL;
    CFrameBackgroundContext context(*pFrame);
    CCustomedTimeCtl dialog(context, pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The test-window module (input and output: tagProcessModuleIo); the six values come back
// whatever the dialog ended with.
int RunProcessModule(CMainFrame* pFrame)
{
    tagFrameDialogIo* io = CurrentFrameDialogIo();
    const tagProcessModuleIo* in = io ? std::any_cast<tagProcessModuleIo>(&io->input) : nullptr;
    if (!pFrame || !in)
        return IDCANCEL;
    CFrameTestWindowContext context(*pFrame);
    CProcessModule dialog(context, std::make_shared<CTestWindowDevice>(), pFrame);
    dialog.SetParams(in->nModule);
    const int result = dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    tagProcessModuleIo out = *in;
    dialog.GetParams(out.nModule);
    io->output = out;
    return result;
}

// The versions of the software and of the connected processor: the processor's name and the
// input cards are the frame's first entries.
int RunAllVersion(CMainFrame* pFrame)
{
    const int language = GetLanguageIndex();
    tagVersionSources sources;
    sources.strLanguageFile = CVersionTree::LanguageFile(theApp.g_strAppDir, language);
    sources.strVersionFile = theApp.m_strVersionFile;
    if (pFrame) {
        if (language >= 0 && language < 6)
            sources.strProcessorName = QString::fromUtf16(pFrame->m_ProcessorNames[0].szNames[language]);
        for (const tagSourceRecord& source : pFrame->m_vecSources[0])
            sources.inputSlots.push_back(source.nSlotId);
    }
    CAllVersion dialog(sources, g_lDeviceHandle, pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The operator areas of the first wall (input, and output after IDOK: the frame's
// std::vector<tagUserRegion>).
int RunCombGroupCtrl(CMainFrame* pFrame)
{
    tagFrameDialogIo* io = CurrentFrameDialogIo();
    if (!pFrame || !io)
        return IDCANCEL;
    std::vector<tagLogicalWall> rows;
    if (const auto* areas = std::any_cast<std::vector<tagUserRegion>>(&io->input)) {
        for (const tagUserRegion& a : *areas)
            rows.push_back({static_cast<int>(rows.size()) + 1, a.nRowFrom, a.nRowTo, a.nColFrom, a.nColTo,
                            static_cast<COLORREF>(a.nColor), a.strUserName});
    }
    CFrameCombGroupContext context(*pFrame);
    CCombGroupCtrl dialog(context, pFrame);
    dialog.SetGroupRows(rows);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    dialog.GetGroupRows(rows);
    std::vector<tagUserRegion> areas;
    for (const tagLogicalWall& w : rows)
        areas.push_back({w.nRowFrom, w.nRowTo, w.nColFrom, w.nColTo, static_cast<int>(w.crColor), w.strUserName});
    io->output = areas;
    return IDOK;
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
        {"CCameraCfgDlg", &RunCameraCfgDlg},
        {"CKorvaths500Config", &RunKorvaths500Config},
        {"CChannelAudioMatrixSynMap", &RunChannelAudioMatrixSynMap},
        {"CImportToDevice", &RunImportToDevice},
        {"CExPlatformToolBox", &RunExPlatformToolBox},
        {"CColorTest", &RunColorTest},
        {"CCustomedTimeCtl", &RunCustomedTimeCtl},
        {"CAllVersion", &RunAllVersion},
        {"CCombGroupCtrl", &RunCombGroupCtrl},
    };
    for (const auto& [name, runner] : dialogs) {
        if (!HasFrameDialog(QLatin1String(name)))
            SetFrameDialog(QLatin1String(name), runner);
    }
}
