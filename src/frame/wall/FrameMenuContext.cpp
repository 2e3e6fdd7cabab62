// The context menus' answers in the program: the globals, the main frame's tables and the
// program's stores.
#include "frame/wall/FrameWallContexts.h"
#include "wall/editing/WallMenuContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/MainFrame.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "wall/view/WallPaintContext.h"

namespace {

// The main frame keeps source lists for this many devices.
constexpr int kSourceLists = 4;

// Keeps no state of its own. Each answer is fetched at the time of the call, so a change of main
// frame, controller or language shows up in the next answer without making a new object.
class CFrameMenuContext : public IWallMenuContext {
public:
    int PreviewRunning() const override { return g_bPreviewRunning; }
    int WindowEcho() const override { return g_bWindowEcho; }
    int OutsidePlatformKind() const override
    {
        // theApp is read only once the application object exists; before that the kind reads as 0.
        return CBCGPTessalyApp::Exists() ? theApp.g_PlatformLogin.n3PartyPlatformKind : 0;
    }
    // Takes the first record whose nSlotId equals the channel. On false, type is left as the
    // caller set it, so the result must be checked before type is used.
    bool FindInputCardType(int channel, int& type) const override
    {
        const CMainFrame* frame = GetMainFrame();
        if (!frame || !CBCGPTessalyApp::Exists())
            return false;
        // The platform's position of the processor may lie past the lists the frame keeps.
        const int device = theApp.GetClientDeviceIndex();
        // Positions 0 to 3 pass. A position of -1 or 4 is answered with false, because indexing
        // m_vecSources with it would read outside the array.
        if (device < 0 || device >= kSourceLists)
            return false;
        for (const tagSourceRecord& record : frame->m_vecSources[device]) {
            if (record.nSlotId == channel) {
                type = record.nCardType;
                return true;
            }
        }
        return false;
    }
    bool DeviceOutputOfWindow(int window, int& output) const override
    {
        return CAudioVideoSyncMap::GetInstance()->GetDeviceOutputOfWindow(window, &output) != 0;
    }
    bool FindLogicalOutput(int mix, int logical, tagMixOutput& out) const override
    {
        // The caller chooses the mix here, whereas the paint context's lookup of the same name
        // always passes the current controller.
        return CMixMatrixStore::GetInstance().FindLogicalOutput(mix, logical, &out) != 0;
    }
    int OutputCardType(int output) const override
    {
        const CMainFrame* frame = GetMainFrame();
        // Without a main frame the answer is 0, which a caller can't tell apart from a 0 given by
        // the frame.
        return frame ? frame->GetOutputCardType(output) : 0;
    }
    int ScreenControl() const override { return CModuleConfig::GetInstance().GetScreenControl(); }
    int GroupProtocol(int panel) const override { return CScreenCtrlSettings::GetInstance()->GetGroupProtocol(panel); }
    bool FindScreenProtocol(int id, tagScreenProtocol& out) const override
    {
        // The table is filled again on each call for the controller current at that moment, so
        // asking for many ids repeats the load. The match is copied out because the table ends
        // with the call.
        std::map<int, tagScreenProtocol> table;
        CScreenCtrlSettings::GetInstance()->LoadScreenOptions(table, CDeviceList::GetInstance().GetCurrentIndex());
        const auto it = table.find(id);
        if (it == table.end())
            return false;
        out = it->second;
        return true;
    }
    int LanguageIndex() const override { return GetLanguageIndex(); }
    QString LanguageText(const QString& key) const override { return GetLanguageText(key); }
    QString ResourceString(unsigned id) const override { return LoadResourceString(id); }
};

}  // namespace

std::unique_ptr<IWallMenuContext> MakeFrameMenuContext()
{
    return std::make_unique<CFrameMenuContext>();
}
