// The main frame's scene save and call on the devices: thin members over CSceneTransfer, with the
// frame, its wall view and the program's stores as the context.
#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/Globals.h"
#include "app/SchemeListTable.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "scenes/IpSceneFanout.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "scenes/SignalModeFile.h"
#include "ui/RibbonProgressBar.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <iterator>
#include <list>

namespace {

// Answers the questions CSceneTransfer asks during one operation by reading the frame, the wall
// view and the global stores at the moment of each call. Only the progress count is state of its
// own. It keeps a reference to the frame, so it must not outlive it; each member below makes one
// on the stack and drops it on return.
class CFrameSceneContext : public ISceneDeviceContext {
public:
    explicit CFrameSceneContext(CMainFrame& frame) : m_frame(frame) {}

    bool UpperPlatformMode() const override { return theApp.g_PlatformLogin.nEnable == 1; }
    int SdkHandle() const override { return g_nClientSdkHandle; }
    std::string ProcessorId() const override { return theApp.g_strControlIID; }
    int CheckSdkResult(int result) override { return theApp.CheckClientSdkResult(result); }
    // Walls outside 0 to 3 are ignored, because the number indexes m_nCurrentScene directly: wall
    // 3 is recorded, wall 4 changes nothing.
    void SetPlatformCurrentScene(int wall, int sceneId) override
    {
        if (wall >= 0 && wall < 4)
            GetSchemeListTable()->m_nCurrentScene[wall] = sceneId;
    }

    // Loaded afresh on each call, so a handle that changes in the middle of a transfer is seen by
    // the next question and not by values already taken.
    long DeviceHandle() const override { return g_lDeviceHandle.load(); }
    int ProcessorType() const override { return g_nProcessorType; }
    int CurrentPanel() const override { return g_nPanel; }
    // The answer depends on what the view's wall holds; without a view each wall is taken to show
    // its own group.
    ScreenGroup GroupShown(int wall) const override
    {
        const CExampleView* view = m_frame.GetWallView();
        return view ? wallcmd::GroupShownOn(view->m_wall, wall, g_nProcessorType) : ScreenGroup::OwnGroupOf(wall);
    }
    int ControllerIndex() const override { return CDeviceList::GetInstance().GetCurrentIndex(); }
    CSceneStore& Store() override { return *CSceneStore::GetInstance(); }

    // The mask keeps the index within the four records by wrapping instead of failing: group 5
    // reads record 1 and group -1 reads record 3. GroupWindows wraps the same way, so both speak
    // of the same group.
    tagPanelConfig PanelConfig(int group) const override { return m_frame.m_PanelConfig[group & 3]; }
    // Returns a copy, so later edits in the view don't reach a transfer already working on the
    // list. No view gives an empty list, which looks the same as a group with no windows.
    std::vector<tagWallWindow> GroupWindows(int group) const override
    {
        const CExampleView* view = m_frame.GetWallView();
        return view ? view->m_wall.windows[group & 3] : std::vector<tagWallWindow>();
    }
    std::vector<tagWallWindow> WindowsOfGroup(ScreenGroup group) const override
    {
        const CExampleView* view = m_frame.GetWallView();
        return view ? view->m_wall.WindowsOf(group) : std::vector<tagWallWindow>();
    }
    // The routes are a plain array, so the copy takes the full kCrosspoints entries whether or not
    // they are in use. The result has either that size or, without a view, none.
    std::vector<tagCrosspoint> OutputChannelRoutes() const override
    {
        const CExampleView* view = m_frame.GetWallView();
        if (!view)
            return {};
        const tagCrosspoint* routes = view->m_outputChannels.crosspoints;
        return std::vector<tagCrosspoint>(routes, routes + COutputChannelModel::kCrosspoints);
    }

    int SaveMatrixScene(int sceneId) override { return CMatrixManager::GetInstance().SaveScene(-1, sceneId); }
    int CallMatrixScene(int sceneId) override { return CMatrixManager::GetInstance().CallScene(-1, sceneId); }
    int SaveMatrixLayout(int sceneId) override { return CMatrixManager::GetInstance().SaveLayoutAs(sceneId); }
    void SyncAudioScene(int save, int sceneId) override { CAudioVideoSyncMap::GetInstance()->SyncScene(save, sceneId); }
    bool DecoderUseI2C() const override { return g_bDecoderUseI2C != 0; }
    bool CallDecoderScene() const override { return g_bCallDecoderScene != 0; }
    int SendSceneToIpDevices(int sceneIndex, int save) override { return m_frame.SendSceneToIpDevices(sceneIndex, save); }
    // The order matters: the cameras are mapped to the card URLs only after those have been
    // refreshed. RefreshPlatformCards keeps the same order with the platform's cards.
    void RefreshDecoderCards() override
    {
        m_frame.RefreshIPCardUrls();
        m_frame.MapIPCardUrlsToCameras();
    }
    void RefreshPlatformCards() override
    {
        m_frame.QueryPlatformCardUrls(theApp.GetClientDeviceIndex(), true);
        m_frame.MapIPCardUrlsToCameras();
    }
    int SaveSdiScene(int sceneId, const std::string& name) override
    {
        return CSDIMatrixScenes::GetInstance().SaveScene(sceneId, name, CSDIMatrixRouting::GetInstance());
    }

    // Automatic audio is tested first, so the single-channel flag counts only when m_bAutoAudio is
    // exactly 1. With flags 0 and 1 the answer is AudioManual, with 1 and 1 it is
    // AudioSingleChannel.
    AudioMode CardAudioMode() const override
    {
        if (theApp.m_bAutoAudio != 1)
            return AudioManual;
        return theApp.m_bSingleAudioChannel == 1 ? AudioSingleChannel : AudioMultiChannel;
    }
    int PlatformDeviceIndex() const override { return theApp.GetClientDeviceIndex(); }
    bool PlatformListsCard(int card) const override
    {
        const int device = theApp.GetClientDeviceIndex();
        // The index picks a slot of m_arrCardLists, so it is checked before the list is touched;
        // an index out of range counts as the card not being listed.
        if (device < 0 || device >= CBCGPTessalyApp::kClientSdkSlots)
            return false;
        const std::list<ClientSDK::_card_info_>& cards = theApp.m_arrCardLists[device];
        return std::any_of(cards.begin(), cards.end(), [card](const ClientSDK::_card_info_& c) { return c.nCardId == card; });
    }
    void AddCardAudio(int group, int card, const std::string& name) override
    {
        if (CExampleView* view = m_frame.GetWallView())
            view->AddCardAudio(group, card, name);
    }

    // The count restarts even when there is no bar, so one context can serve several runs of
    // progress in turn.
    void BeginProgress(int count) override
    {
        m_nStep = 0;
        if (m_frame.m_pProgressBar)
            m_frame.m_pProgressBar->SetRange(0, count);
    }
    void StepProgress() override
    {
        // Incremented before use: after BeginProgress(3) the steps show 1, 2 and 3, and the last
        // one fills the bar. The count stands still while there is no bar.
        if (m_frame.m_pProgressBar)
            m_frame.m_pProgressBar->SetPos(++m_nStep);
        // update() only queues a repaint, so the view is redrawn when the event loop next runs,
        // not inside this call.
        if (QWidget* view = m_frame.GetActiveView())
            view->update();
    }

private:
    CMainFrame& m_frame;
    int m_nStep = 0;
};

}  // namespace

// The pattern of the members below: the context is a named local, so it outlives the temporary
// CSceneTransfer that works through it, and the transfer's result is returned unchanged.
int CMainFrame::SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew, int group)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveSceneToDevice(sceneId, name, outId, isNew, group);
}

// The unnamed string is accepted but ignored, so nothing the caller puts there reaches the
// transfer. The processor type comes from the caller, while the context reports the global one.
int CMainFrame::SaveWallScene(int group, int sceneId, const QString& name, const QString&, int processorType)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveWallScene(group, sceneId, name, processorType);
}

int CMainFrame::SaveGroupScene(int group, int sceneId, const QString& name, int processorType)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveGroupScene(group, sceneId, name, processorType);
}

int CMainFrame::SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveSceneOfGroup(group, sceneId, name, processorType);
}

int CMainFrame::SaveOutputChannelScene(int sceneId, const QString& name, const QString&, int processorType)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveOutputChannelScene(sceneId, name, processorType);
}

int CMainFrame::SaveSdiScene(int sceneId, const QString& name)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveSdiScene(sceneId, name);
}

int CMainFrame::CallScene(int group, int sceneId, bool* pUnanswered)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).CallScene(group, sceneId, pUnanswered);
}

void CMainFrame::ReopenSceneWindows(int group, int sceneIndex)
{
    CFrameSceneContext context(*this);
    CSceneTransfer(context).ReopenSceneWindows(group, sceneIndex);
}

// Reached directly or from a running transfer through the context. It returns 1 in every case,
// even when the device index is out of range and no jobs are made, so the result can't tell
// whether anything was sent.
int CMainFrame::SendSceneToIpDevices(int sceneIndex, int save)
{
    // Source list 0 serves a directly connected processor; in upper-platform mode the client's
    // device index chooses the list and has to be checked, since it may lie outside m_vecSources.
    const int device = theApp.g_PlatformLogin.nEnable == 1 ? theApp.GetClientDeviceIndex() : 0;
    if (device < 0 || device >= static_cast<int>(std::size(m_vecSources)))
        return 1;
    CIpSceneFanout::Run(CIpSceneFanout::MakeJobs(m_vecSources[device], CLocalPlatform::GetInstance()->CopyCards(),
                                                 sceneIndex, save));
    return 1;
}

int CMainFrame::SaveSchemeToDevice(int sceneId, int schemeId, const QString& name, int* outId, int isNew)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).SaveSchemeToDevice(sceneId, schemeId, name, outId, isNew);
}

int CMainFrame::CallScheme(int wall, int sceneId, int schemeId)
{
    CFrameSceneContext context(*this);
    return CSceneTransfer(context).CallScheme(wall, sceneId, schemeId);
}

void CMainFrame::RefreshCardAudio(int group)
{
    CFrameSceneContext context(*this);
    CSceneTransfer(context).RefreshCardAudio(group);
}

// Joined without adding a separator, so m_strControllerDir must already end in one. An empty
// directory would give a path relative to the working directory, which is why the three members
// below test for it first.
QString CMainFrame::SignalModePath() const
{
    return m_strControllerDir + QStringLiteral("Config\\SignalMode.ini");
}

// The result code of Add is turned into text in the current language by WhyNotTaken. With no
// source list or no controller directory it returns an empty string before the file is used, so an
// empty string alone doesn't prove the mode was stored.
QString CMainFrame::AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize, const QString& name)
{
    const int index = SourceListIndex();
    if (index < 0 || m_strControllerDir.isEmpty())
        return {};
    const CSignalModeFile file(SignalModePath());
    return file.WhyNotTaken(file.Add(m_mapInputCards[index], channel, hstart, vstart, hsize, vsize, name),
                            GetLanguageIndex());
}

// Same guards and same file as AddSignalMode, but modeId says which entry of the channel takes the
// new timing and name.
QString CMainFrame::UpdateSignalMode(int channel, int modeId, int hstart, int vstart, int hsize, int vsize,
                                     const QString& name)
{
    const int index = SourceListIndex();
    if (index < 0 || m_strControllerDir.isEmpty())
        return {};
    const CSignalModeFile file(SignalModePath());
    return file.WhyNotTaken(file.Update(m_mapInputCards[index], channel, modeId, hstart, vstart, hsize, vsize, name),
                            GetLanguageIndex());
}

// The guards come first here too, so without a source list or a controller directory nothing is
// removed and the answer is empty.
QString CMainFrame::RemoveSignalMode(int channel, int modeId)
{
    const int index = SourceListIndex();
    if (index < 0 || m_strControllerDir.isEmpty())
        return {};
    const CSignalModeFile file(SignalModePath());
    return file.WhyNotTaken(file.Remove(m_mapInputCards[index], channel, modeId), GetLanguageIndex());
}
