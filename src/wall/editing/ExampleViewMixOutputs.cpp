// The mixed-matrix output menu: the resolution, physical output, name, black-edge crop and audio
// of the output that shows the screen the operator right-clicked.
#include "wall/view/ExampleView.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/SignalSourceStore.h"
#include "devices/contrl/Contrl.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "sources/CutImageBlackEdgeDlg.h"
#include "ui/CommandRouter.h"
#include "wall/editing/WallMenuCommands.h"

namespace {

int CurrentController()
{
    return CDeviceList::GetInstance().GetCurrentIndex();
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

bool CExampleView::MixOutputScreenAt(const CPoint& pt, int& screen, tagMixOutput& record, bool& bRecord) const
{
    int row = 0;
    int col = 0;
    if (!HitTestScreen(pt.x, pt.y, row, col, screen))
        return false;
    bRecord = CMixMatrixStore::GetInstance().FindLogicalOutput(CurrentController(), screen, &record) != 0;
    return true;
}

bool CExampleView::ReadOutputResolution(int output, tagOUTPUT_CHANNL_RESOLUTION& record)
{
    record = tagOUTPUT_CHANNL_RESOLUTION{};
    record.nChannel = output;
    long extra = 0;
    return KORVATHS_500_GetScreenWallResolution(g_lDeviceHandle, &extra, &record) != 0;
}

void CExampleView::OnSetOutputResolution()
{
    int screen = 0;
    tagMixOutput record;
    bool bRecord = false;
    if (!MixOutputScreenAt(g_ptRButtonDown, screen, record, bRecord))
        return;
    const int output = bRecord ? record.nPhysical : screen;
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
            store.SetPhyOutput(controller, output, &resolution, type, index);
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
    int screen = 0;
    tagMixOutput record;
    bool bRecord = false;
    if (!MixOutputScreenAt(pt, screen, record, bRecord))
        return;
    if (bRecord) {
        const int controller = CurrentController();
        CSignalSourceStore& names = CSignalSourceStore::GetInstance();
        if (QString name; names.GetMixOutputText(controller, record.nLogical, &name, GetLanguageIndex()))
            record.SetName(name);
        COutputChannelLogPhyMap dialog(this);
        dialog.SetRecord(record);
        if (dialog.exec() == QDialog::Accepted) {
            const tagMixOutput edited = dialog.GetRecord();
            CMixMatrixStore::GetInstance().SetLogicalOutput(controller, edited.nLogical, edited.nPhysical);
            names.SetMixOutputName(controller, edited.nLogical, edited.Name());
        }
    }
    InvalidateView();
}

void CExampleView::OnCropBlackEdge()
{
    int screen = 0;
    tagMixOutput record;
    bool bRecord = false;
    if (!MixOutputScreenAt(g_ptRButtonDown, screen, record, bRecord) || !bRecord)
        return;
    tagOUTPUT_CHANNL_RESOLUTION resolution;
    if (!ReadOutputResolution(record.nPhysical, resolution))
        return;
    // The record's 8th and 7th ints: the output's width and height.
    CCutImageBlackEdgeDlg dialog(this);
    dialog.SetChannel(record.nPhysical, resolution.nDeLength, resolution.nDeHeight);
    dialog.exec();
}

void CExampleView::OnOpenOutputAudio()
{
    int screen = 0;
    tagMixOutput record;
    bool bRecord = false;
    if (!MixOutputScreenAt(g_ptRButtonDown, screen, record, bRecord))
        return;
    const tagWallWindow* selected = m_wall.FirstSelected(m_context->CurrentPanel());
    if (!selected)
        return;
    SwitchOutputAudio(1, selected->nSignalId, screen);
    InvalidateView();
}

void CExampleView::OnCloseOutputAudio()
{
    int screen = 0;
    tagMixOutput record;
    bool bRecord = false;
    if (!MixOutputScreenAt(g_ptRButtonDown, screen, record, bRecord))
        return;
    const tagWallWindow* selected = m_wall.FirstSelected(m_context->CurrentPanel());
    SwitchOutputAudio(0, selected ? selected->nSignalId : 0, screen);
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
