// The source tree's context in the program: the main frame's lists and the program's stores.
#include "frame/sources/FrameSourceTreeContext.h"

#include "frame/sources/FrameIPCardPropContext.h"
#include "frame/sources/ViewSourceWall.h"
#include "sources/IPCardPropContext.h"
#include "sources/SourceTreeContext.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/InputTable.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/PlatformSources.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameCommandContext.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "scenes/SignalModeFile.h"
#include "wall/view/ExampleView.h"

#include <iterator>

namespace {

// Limits the index into the frame's m_vecSources and m_mapInputCards and into the FrameSourceModes
// tables, so it must not exceed the size of any of them.
constexpr int kListCount = 4;

bool IsListIndex(int index)
{
    return index >= 0 && index < kListCount;
}

// Joins two kinds of source: the main frame, resolved through Frame() at each call, and the
// program's stores, reached through their singletons. Calls that need a frame or a wall do nothing
// or give an empty, zero or null answer when there is none.
class CFrameSourceTreeContext : public ISourceTreeContext {
public:
    explicit CFrameSourceTreeContext(CMainFrame* frame) : m_frame(frame) {}

    int ProcessorType() const override { return g_nProcessorType; }
    int ControllerIndex() const override { return CDeviceList::GetInstance().GetCurrentIndex(); }
    int LanguageIndex() const override { return GetLanguageIndex(); }
    int SourceListIndex() const override
    {
        const CMainFrame* frame = Frame();
        return frame ? frame->SourceListIndex() : 0;
    }
    // Gives the frame's own list, not a copy, so the caller's edits take effect at once. Null
    // means no frame or an index outside 0..3.
    std::vector<tagSourceRecord>* SourceList(int index) override
    {
        CMainFrame* frame = Frame();
        return frame && IsListIndex(index) ? &frame->m_vecSources[index] : nullptr;
    }
    const std::map<int, tagSourceRegions>* CutModes(int index) const override
    {
        const CMainFrame* frame = Frame();
        return frame && IsListIndex(index) ? &frame->m_mapInputCards[index] : nullptr;
    }
    void SetCurrentMode(int index, int channel, int mode) override
    {
        const CMainFrame* frame = Frame();
        if (!frame || !IsListIndex(index))
            return;
        // The wall's commands cut a new window by the mode kept in their table.
        std::map<int, tagSourceModes>& table = FrameSourceModes(index);
        // The sync has to come before the lookup: it creates the channel's entry from the frame's
        // regions, or erases it if the regions have none. For channel 5 with regions and mode 2,
        // the entry is made and nCurMode becomes 2; for a channel without regions, find() fails
        // and the mode is dropped.
        SyncSourceModes(frame->m_mapInputCards[index], channel, table);
        if (const auto it = table.find(channel); it != table.end())
            it->second.nCurMode = mode;
    }
    QString ControllerName(int controller, int language) const override
    {
        const CMainFrame* frame = Frame();
        // Controllers count from 1 and the array from 0, so controller 1 reads
        // m_ProcessorNames[0]. Controller 0, one past the array's size, or a language outside 0..5
        // gives an empty string.
        if (!frame || controller < 1 || controller > static_cast<int>(std::size(frame->m_ProcessorNames)) ||
            language < 0 || language >= 6)
            return {};
        return FixedText(frame->m_ProcessorNames[controller - 1].szNames[language]);
    }
    bool SourceName(int controller, int language, int channel, QString* name) const override
    {
        // The platform's own name of the card comes first.
        if (theApp.g_PlatformLogin.nEnable == 1 && GetClientCardName(channel, name))
            return true;
        // Reached when the platform login is off and also when it is on but has no name for the
        // channel, so the store is the fallback in both cases.
        return CSignalSourceStore::GetInstance().GetSourceName(controller, language, channel, name) != 0;
    }
    bool MixSourceText(int controller, int mixId, int language, QString* name) const override
    {
        return CSignalSourceStore::GetInstance().GetMixSourceText(controller, mixId, name, language) != 0;
    }
    QString ResourceString(unsigned id) const override { return LoadResourceString(id); }
    // The groups are returned as a separate map, so changing it does not alter the store; a status
    // is changed through SetGroupStatus.
    std::map<int, tagSourceGroup> Groups() const override
    {
        std::map<int, tagSourceGroup> groups;
        CSourceGroupStore::GetInstance().GetGroups(groups);
        return groups;
    }
    void SetGroupStatus(int group, int status) override { CSourceGroupStore::GetInstance().SetGroupStatus(group, status); }
    bool IsAudioBound(int input) const override { return CAudioVideoSyncMap::GetInstance()->IsInputEnabled(input) != 0; }
    int SignalTypeImage(int channel, int kind) const override { return CInputTable::GetInstance().GetModeCode(channel, kind); }
    std::vector<tagMixOutput> MixRecords() const override { return CMixMatrixStore::GetInstance().m_vecDeviceLogPhy; }
    bool MatrixWiring(int channel, int mode, int* matrixId, int* output) const override
    {
        // The pair is read into a local array first, so the caller's variables are written only
        // when the wiring is found. Either pointer may be null if that half is not wanted: element
        // 0 is the matrix, element 1 its output.
        int wiring[2] = {0, 0};
        if (!CMatrixManager::GetInstance().GetWiring(channel, mode, wiring))
            return false;
        if (matrixId)
            *matrixId = wiring[0];
        if (output)
            *output = wiring[1];
        return true;
    }
    // The adapter is one member that is pointed at the current view again on each call. A pointer
    // returned earlier therefore follows the latest call, and if that call found no view, the
    // adapter behind it holds null. Ask for the wall each time it is needed and test the result
    // instead of keeping it.
    ISourceWall* Wall() const override
    {
        const CMainFrame* frame = Frame();
        CExampleView* view = frame ? frame->GetWallView() : nullptr;
        m_wall.SetView(view);
        return view ? &m_wall : nullptr;
    }
    int LoginUserType() const override { return theApp.g_nLoginUserType; }
    void FillSourceName(int channel, int mode, QString* source, QString* modeName) const override
    {
        if (const CMainFrame* frame = Frame()) {
            frame->FillSourceName(channel, mode, source, modeName);
            return;
        }
        // Without a frame both texts are emptied, so the caller does not go on showing what the
        // strings held before. Both pointers must be valid here.
        source->clear();
        modeName->clear();
    }
    bool FindLogicalOutput(int screen, tagMixOutput* out) const override
    {
        // The screen is looked up for the controller that is current at the time of the call.
        return CMixMatrixStore::GetInstance().FindLogicalOutput(ControllerIndex(), screen, out) != 0;
    }
    long DeviceHandle() const override { return g_lDeviceHandle; }

    CSourceGroupStore& GroupStore() override { return CSourceGroupStore::GetInstance(); }
    bool IsSerialController() const override
    {
        return CDeviceList::GetInstance().GetDevice(ControllerIndex()).nNetMode == 0;
    }
    int ScreenProtocol() const override { return CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel); }
    QString SetControllerName(int controller, const QString& name) override
    {
        CSignalSourceStore& store = CSignalSourceStore::GetInstance();
        // The store goes first because it can refuse the name. On a refusal the reason is returned
        // and the frame's names stay as they were, so the two do not drift apart; an empty string
        // means the name was taken.
        const XmlStoreValueFault fault = store.SetControllerName(controller, WideToUtf8(name));
        if (fault != XmlStoreValueFault::None)
            return StoreValueRefusalText(fault);
        CMainFrame* frame = Frame();
        if (frame && controller >= 1 && controller <= static_cast<int>(std::size(frame->m_ProcessorNames))) {
            // The same name is written to the text of each language, so ControllerName returns it
            // whichever language is asked for. A controller outside the array has its name in the
            // store alone.
            for (auto& text : frame->m_ProcessorNames[controller - 1].szNames)
                SetFixedText(text, name);
        }
        return QString();
    }
    QString SetSourceName(int controller, int channel, const QString& name) override
    {
        CSignalSourceStore& store = CSignalSourceStore::GetInstance();
        // The store's result goes through StoreValueRefusalText, so the caller gets text to show
        // and not a fault code.
        return StoreValueRefusalText(store.SetSourceName(controller, channel, 0, WideToUtf8(name)));
    }
    QString SetMixSourceName(int controller, int mixId, const QString& name) override
    {
        return StoreValueRefusalText(CSignalSourceStore::GetInstance().SetMixSourceName(controller, mixId, name));
    }
    void SwitchGroupWindowsToInput(int channel) override
    {
        if (CExampleView* wall = View())
            wall->SwitchGroupWindowsToInput(channel);
    }
    void RepaintWall() override
    {
        if (CExampleView* wall = View())
            wall->InvalidateView();
    }
    void SetQuadrantRects(int channel, int height, int width) override
    {
        if (CMainFrame* frame = Frame())
            frame->SetQuadrantRects(channel, height, width);
    }
    void ResendInputCuts(int input, int height, int width) override
    {
        if (CExampleView* wall = View())
            wall->ResendInputCuts(input, height, width);
    }
    void StopScenePolling() override
    {
        if (CMainFrame* frame = Frame())
            frame->StopScenePolling();
    }
    void StartScenePolling(int arm) override
    {
        if (CMainFrame* frame = Frame())
            frame->StartScenePolling(arm);
    }
    QString AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize, const QString& name) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->AddSignalMode(channel, hstart, vstart, hsize, vsize, name) : QString();
    }
    QString UpdateSignalMode(int channel, int mode, int hstart, int vstart, int hsize, int vsize,
                             const QString& name) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->UpdateSignalMode(channel, mode, hstart, vstart, hsize, vsize, name) : QString();
    }
    QString RemoveSignalMode(int channel, int mode) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->RemoveSignalMode(channel, mode) : QString();
    }
    void ReloadGroupWindows() override
    {
        if (CMainFrame* frame = Frame())
            frame->ReloadGroupWindows();
    }
    // Passes m_frame and not Frame(): a null stays null, and the card context then also looks the
    // main frame up at each call instead of being tied to today's one.
    std::unique_ptr<IIPCardPropContext> MakeIPCardPropContext() override { return MakeFrameIPCardPropContext(m_frame); }

private:
    CMainFrame* Frame() const { return m_frame ? m_frame : GetMainFrame(); }

    // Null when there is no frame or the frame has no wall view. The wall methods test for it and
    // then skip their work, so a tree can call them before the wall exists.
    CExampleView* View() const
    {
        const CMainFrame* frame = Frame();
        return frame ? frame->GetWallView() : nullptr;
    }

    // Not owned. Null selects the program's main frame; a frame given here must outlive the
    // context.
    CMainFrame* m_frame;
    // Mutable because Wall() is const yet has to set the view in it.
    mutable CViewSourceWall m_wall;
};

}  // namespace

std::unique_ptr<ISourceTreeContext> MakeFrameSourceTreeContext(CMainFrame* frame)
{
    return std::make_unique<CFrameSourceTreeContext>(frame);
}
