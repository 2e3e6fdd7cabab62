// The mixed-matrix output menu: the resolution, physical output, name, black-edge crop and audio
// of the output that shows the screen the operator right-clicked.
#include "wall/view/ExampleView.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/Prompt.h"
#include "app/SignalSourceStore.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "devices/contrl/Contrl.h"
#include "settings/CutImageBlackEdgeDlg.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "ui/CommandRouter.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/editing/WallMenuCommands.h"

#include <optional>

namespace {

int CurrentController()
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

// The screen of the current panel under a view point and the logical output the store
// configures for it (bRecord false when it has none).
struct MixScreen {
    int nScreen = 0;
    bool bRecord = false;
    tagMixOutput record;
};

std::optional<MixScreen> MixScreenAt(const CExampleView& view, const CPoint& pt)
{
    MixScreen out;
    int row = 0;
    int col = 0;
    if (!view.HitTestScreen(pt.x, pt.y, row, col, out.nScreen))
        return std::nullopt;
    out.bRecord = CMixMatrixStore::GetInstance().FindLogicalOutput(CurrentController(), out.nScreen, &out.record) != 0;
    return out;
}

// The processor's resolution record of an output; false when the processor refused it.
bool ReadOutputResolution(int output, tagOUTPUT_CHANNL_RESOLUTION& record)
{
    record = tagOUTPUT_CHANNL_RESOLUTION{};
    record.nChannel = output;
    long extra = 0;
    return KORVATHS_500_GetScreenWallResolution(g_lDeviceHandle, &extra, &record) != 0;
}

}  // namespace

void CExampleView::BindMixOutputCommands()
{
    CCommandRouter& commands = ViewCommands();
    commands.AddCommand(wallmenu::kSetOutputResolution, [this] { OnSetOutputResolution(); });
    commands.AddCommand(wallmenu::kSetPhysicalChannel, [this] { OnSetPhysicalChannel(); });
    commands.AddCommand(wallmenu::kCropBlackEdge, [this] { OnCropBlackEdge(); });
    commands.AddCommand(wallmenu::kOpenOutputAudio, [this] { OnOpenOutputAudio(); });
    commands.AddCommand(wallmenu::kCloseOutputAudio, [this] { OnCloseOutputAudio(); });
}

void CExampleView::OnSetOutputResolution()
{
    const std::optional<MixScreen> at = MixScreenAt(*this, g_ptRButtonDown);
    if (!at)
        return;
    const int output = at->bRecord ? at->record.nPhysical : at->nScreen;
    tagOUTPUT_CHANNL_RESOLUTION resolution;
    if (!ReadOutputResolution(output, resolution))
        return;
    CMixMatrixStore& store = CMixMatrixStore::GetInstance();
    const int controller = CurrentController();
    int type = 0;
    int index = 0;
    if (store.LookupWallOutput(controller, output, &type, &index)) {
        COutputChannelResoluteDlg dialog(this);
        dialog.SetChannelTiming(resolution, type);
        if (dialog.exec() == QDialog::Accepted) {
            int refresh = 0;
            dialog.GetResult(&type, &index, &refresh);
            dialog.GetChannelTiming(&resolution);
            // A map file that lists no wall yet is given this one, with the grid it shows.
            const tagPanelConfig panel = m_context->PanelConfig(0);
            const tagMixCombination wall{panel.nCols, panel.nRows, panel.nResolutionId};
            const XmlStoreValueFault fault = store.SetPhyOutput(controller, output, &resolution, type, index, &wall);
            if (fault != XmlStoreValueFault::None)
                ShowPrompt(StoreValueRefusalText(fault));
        }
    }
    InvalidateView();
}

void CExampleView::OnSetPhysicalChannel()
{
    SetPhysicalChannelAt(g_ptRButtonDown);
}

void CExampleView::SetPhysicalChannelAt(const CPoint& pt)
{
    const std::optional<MixScreen> at = MixScreenAt(*this, pt);
    if (!at)
        return;
    if (at->bRecord) {
        tagMixOutput record = at->record;
        const int controller = CurrentController();
        CSignalSourceStore& names = CSignalSourceStore::GetInstance();
        if (QString name; names.GetMixOutputText(controller, record.nLogical, &name, GetLanguageIndex()))
            record.SetName(name);
        COutputChannelLogPhyMap dialog(this);
        dialog.SetRecord(record);
        // The name is stored first: a refused one is told and the dialog opens again with what was
        // typed, the physical output not yet changed.
        while (dialog.exec() == QDialog::Accepted) {
            const tagMixOutput edited = dialog.GetRecord();
            const XmlStoreValueFault fault = names.SetMixOutputName(controller, edited.nLogical, edited.Name());
            if (fault != XmlStoreValueFault::None) {
                ShowPrompt(StoreValueRefusalText(fault));
                continue;
            }
            // A map file that does not take the output keeps what it held: told, and the dialog
            // opens again with what was typed.
            CMixMatrixStore& map = CMixMatrixStore::GetInstance();
            if (!map.SetLogicalOutput(controller, edited.nLogical, edited.nPhysical)) {
                ShowPrompt(StoreEditPutBackText(map.LogPhyMapPath(), GetLanguageIndex()));
                continue;
            }
            break;
        }
    }
    InvalidateView();
}

void CExampleView::OnCropBlackEdge()
{
    const std::optional<MixScreen> at = MixScreenAt(*this, g_ptRButtonDown);
    if (!at || !at->bRecord)
        return;
    const int output = at->record.nPhysical;
    tagOUTPUT_CHANNL_RESOLUTION resolution;
    if (!ReadOutputResolution(output, resolution))
        return;
    // The record's 8th and 7th ints: the output's width and height.
    CCutImageBlackEdgeDlg dialog(this);
    dialog.SetChannel(output, resolution.nDeLength, resolution.nDeHeight);
    dialog.exec();
}

void CExampleView::OnOpenOutputAudio()
{
    const std::optional<MixScreen> at = MixScreenAt(*this, g_ptRButtonDown);
    const tagWallWindow* selected = m_wall.FirstSelected(m_context->CurrentPanel());
    if (!at || !selected)
        return;
    SwitchOutputAudio(1, selected->nSignalId, at->nScreen);
    InvalidateView();
}

void CExampleView::OnCloseOutputAudio()
{
    const std::optional<MixScreen> at = MixScreenAt(*this, g_ptRButtonDown);
    if (!at)
        return;
    const tagWallWindow* selected = m_wall.FirstSelected(m_context->CurrentPanel());
    SwitchOutputAudio(0, selected ? selected->nSignalId : 0, at->nScreen);
}

void CExampleView::SwitchOutputAudio(int open, int signal, int screen)
{
    tagMixOutput record;
    if (!CMixMatrixStore::GetInstance().FindLogicalOutput(CurrentController(), screen, &record))
        return;
    if (open)
        CommandContext().SwitchSyncedAudio(signal, 0, record.nPhysical);
    else
        CommandContext().CloseSyncedAudio(signal, 0, record.nPhysical);
}
