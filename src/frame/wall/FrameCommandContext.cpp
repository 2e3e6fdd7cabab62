// The send and drop operations' context in the program: the connected device, the main frame's
// source lists and the program's stores.
#include "frame/wall/FrameCommandContext.h"

#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContexts.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "sources/SignalSourceTree.h"
#include "wall/commands/DeviceCalls.h"

namespace {

// Limits the source list index and the number of cut-mode tables. The same index also selects an
// element of the frame's m_vecSources and m_mapInputCards, so these must have at least this many
// elements.
constexpr int kControllerSlots = 4;

// Keeps no frame pointer: the main frame is fetched at each call, and without one the frame-based
// answers are empty, false, 0 or null.
class CFrameCommandContext : public IWallCommandContext {
public:
    IWindowDevice& Device() override { return m_device; }
    bool UpperPlatformMode() const override { return wallcmd::PlatformMode(); }
    // Outside platform mode the list is always 0. In platform mode it is the client device's index
    // if that lies in 0..3, otherwise -1: device 2 gives 2, device 5 gives -1. Callers must test
    // for -1 before indexing.
    int SourceListIndex() const override
    {
        if (!UpperPlatformMode())
            return 0;
        const int device = theApp.GetClientDeviceIndex();
        return device >= 0 && device < kControllerSlots ? device : -1;
    }
    // Returns a copy. An index of -1 from SourceListIndex gives an empty list, so that result can
    // be passed in unchecked.
    std::vector<tagSourceRecord> SourceList(int index) const override
    {
        CMainFrame* frame = GetMainFrame();
        if (!frame || index < 0 || index >= kControllerSlots)
            return {};
        return frame->m_vecSources[index];
    }
    tagSourceModes* FindSourceModes(int channel) override
    {
        const int index = SourceListIndex();
        if (index < 0)
            return nullptr;
        std::map<int, tagSourceModes>& table = FrameSourceModes(index);
        // The sync runs before the lookup so that modes changed in the frame are seen; without a
        // frame the table is used as it stands. The returned pointer leads into the table and
        // becomes invalid when a later sync erases the channel.
        if (const CMainFrame* frame = GetMainFrame())
            SyncSourceModes(frame->m_mapInputCards[index], channel, table);
        const auto it = table.find(channel);
        return it == table.end() ? nullptr : &it->second;
    }
    bool KnowsSourceName(int channel) const override
    {
        QString name;
        // Whether the lookup succeeds is what counts; the name it fetches is dropped.
        return CSignalSourceStore::GetInstance().GetSourceName(1, GetLanguageIndex(), channel, &name) != 0;
    }
    void UpdateWindowSource(int input, int nPos) override
    {
        CMatrixManager::GetInstance().UpdateWindowSource(input, nPos);
    }
    void RemoveWindowSource(int nPos) override { CMatrixManager::GetInstance().RemoveWindowSource(nPos); }
    void CallMatrixScene(int matrix, int sceneId) override { CMatrixManager::GetInstance().CallScene(matrix, sceneId); }
    bool SelectedSource(int& channel, int& cutMode) const override
    {
        const CSignalSourceTree* tree = SourceTree();
        return tree && tree->GetSelectedChannelAndMode(&channel, &cutMode);
    }
    bool SelectedOrFirstSource(int& channel, int& cutMode) const override
    {
        const CSignalSourceTree* tree = SourceTree();
        return tree && tree->GetSelectedOrFirstChannelAndMode(&channel, &cutMode);
    }
    void SwitchFollowAudio(int input, int cutMode, int nPos) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->SwitchFollowAudio(input, cutMode, nPos);
    }
    void SwitchSyncedAudio(int signal, int main, int output) override
    {
        CAudioVideoSyncMap::GetInstance()->SwitchSyncedAudio(signal, main, output);
    }
    void CloseSyncedAudio(int signal, int main, int output) override
    {
        CAudioVideoSyncMap::GetInstance()->CloseSyncedAudio(signal, main, output);
    }
    CardCameraPlatform CameraPlatform() const override
    {
        return CardCameraPlatformOf(UpperPlatformMode(), OutsidePlatformEnabled() != 0);
    }
    std::vector<tagCardCamera> CardCameras(int input) const override
    {
        // The platform mode decides which store is asked. The Local case breaks out to the return
        // below the switch, which also keeps the function from ending without a value.
        switch (CameraPlatform()) {
        case CardCameraPlatform::Upper:
            return UpperCardCameras(*CCameraTreeIndex::GetInstance(), ClientDeviceIndex(), input);
        case CardCameraPlatform::Outside:
            return OutsideCardCameras(*CMingSoftPlatform::GetInstance(), input);
        case CardCameraPlatform::Local:
            break;
        }
        return LocalCardCameras(*CLocalPlatform::GetInstance(), input);
    }
    int NavPageKind() const override { return g_nNavPageKind; }
    bool SelectedMatrixInput(int& matrix, int& input) const override
    {
        CMainFrame* frame = GetMainFrame();
        // The tests run from left to right, so the tree is touched only when both the frame and
        // the tree exist. Otherwise the result is false and neither output is written.
        return frame && frame->m_pMonitorTree && frame->m_pMonitorTree->GetSelectedMatrixInput(&matrix, &input);
    }
    int SelectedCameraId() const override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->m_pCameraTree ? frame->m_pCameraTree->GetSelectedCameraId() : 0;
    }
    CMatrixManager& MatrixManager() override { return CMatrixManager::GetInstance(); }
    CLocalPlatform& LocalPlatform() override { return *CLocalPlatform::GetInstance(); }
    bool Online() const override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->m_bOnline;
    }
    int LanguageIndex() const override { return GetLanguageIndex(); }
    int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera) override
    {
        // The leading :: is needed: without it the name would resolve to this method, which would
        // call itself without end.
        return ::SetDecoderSlotCamera(card, cardType, picture, camera);
    }
    CPTZDialog* PtzPad() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetPtzPad() : nullptr;
    }
    int ClientDeviceIndex() const override { return theApp.GetClientDeviceIndex(); }
    int OutsidePlatformEnabled() const override { return theApp.g_PlatformLogin.n3PartyPlatformEnable; }
    int OutsidePlatformKind() const override { return theApp.g_PlatformLogin.n3PartyPlatformKind; }
    std::list<tagOutsideCameraGroup>& OutsideCameraGroups() override
    {
        // The return type is a reference, so a missing frame still needs a list to refer to. This
        // one is static and shared by such calls: whatever a caller adds to it would still be
        // there the next time.
        static std::list<tagOutsideCameraGroup> none;
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->m_listOutsideGroups : none;
    }
    void SetChannelCamera(int key, int camera) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetChannelCamera(key, camera);
    }

private:
    static const CSignalSourceTree* SourceTree()
    {
        const CMainFrame* frame = GetMainFrame();
        return frame ? &frame->m_wndNavigationBar.m_wndSourceTree : nullptr;
    }

    CProcessorWindowDevice m_device;
};

}  // namespace

// The tables live until the program ends and are shared: the source tree's context writes nCurMode
// into them, and FindSourceModes reads the same entries. An index outside 0..3 falls back to table
// 0, so 7 gives the table of index 0; callers check the range themselves to avoid mixing
// controllers.
std::map<int, tagSourceModes>& FrameSourceModes(int index)
{
    static std::map<int, tagSourceModes> tables[kControllerSlots];
    return tables[index >= 0 && index < kControllerSlots ? index : 0];
}

void SyncSourceModes(const std::map<int, tagSourceRegions>& regions, int channel,
                     std::map<int, tagSourceModes>& table)
{
    const auto entry = regions.find(channel);
    if (entry == regions.end()) {
        // This also discards the channel's chosen mode, so a channel that comes back later starts
        // with a new entry.
        table.erase(channel);
        return;
    }
    // The modes are the frame's; the mode chosen last is the table's own.
    tagSourceModes& modes = table[channel];
    // The list is rebuilt, not merged, so modes removed from the frame vanish here too. With ids 1
    // and 2 in the table and 1 and 3 in the regions, the result is 1 and 3, while nCurMode keeps
    // its value without being checked against the new list.
    modes.vecModes.clear();
    // The id and the rectangle are copied; the mode's name stays with the frame.
    for (const tagSignalMode& m : entry->second.vecModes)
        modes.vecModes.push_back({m.id, m.hstart, m.vstart, m.hsize, m.vsize});
}

std::unique_ptr<IWallCommandContext> MakeFrameCommandContext()
{
    return std::make_unique<CFrameCommandContext>();
}

// Has its own matrix manager instead of the program's shared one. The reference matrices binds to
// *m_matrices, and members are initialised in the order of their declaration, not of this list, so
// m_matrices must be declared first.
CWallCommandContext::CWallCommandContext(IWindowDevice* device)
    : m_matrices(std::make_unique<CMatrixManager>()), pDevice(device), matrices(*m_matrices)
{
}

// Defined here, where CMatrixManager is a complete type, as deleting the owned manager requires.
CWallCommandContext::~CWallCommandContext() = default;

// Notes the window's input before passing it on; a second update of the same nPos replaces the
// first.
void CWallCommandContext::UpdateWindowSource(int input, int nPos)
{
    windowSources[nPos] = input;
    matrices.UpdateWindowSource(input, nPos);
}

// Calls are appended, so matrixScenes keeps their order and any repeats.
void CWallCommandContext::CallMatrixScene(int matrix, int sceneId)
{
    matrixScenes.emplace_back(matrix, sceneId);
    matrices.CallScene(matrix, sceneId);
}

void CWallCommandContext::RemoveWindowSource(int nPos)
{
    windowSources.erase(nPos);
    matrices.RemoveWindowSource(nPos);
}
