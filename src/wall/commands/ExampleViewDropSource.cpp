// Sources put on the wall's windows: dropped at a point, chosen by a double-click in a source
// tree, or spread over a panel's windows; and the decoder-card cameras that follow the input.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallCommandContext.h"

#include <algorithm>
#include <set>

namespace {

// The reason text is read as UTF-8. Nothing is returned or thrown to the caller, so each caller
// decides itself whether to stop or go on to the next window.
void LogNotChanged(const char* what, int panel, int nPos, int input)
{
    // Each arg() fills the lowest-numbered marker still left, so the calls must keep the order
    // window, group, input, reason.
    WriteLog(GetLogDir(), 0,
             QStringLiteral("Window %1 of group %2 not switched to input %3: %4")
                 .arg(nPos)
                 .arg(panel)
                 .arg(input)
                 .arg(QString::fromUtf8(what))
                 .toUtf8()
                 .constData());
}

// The two kinds count alike when cameras are written into a window's cells, but ReapplyCardCameras
// tells them apart: 11 needs no further condition, 14 depends on the camera platform.
bool IsDecoderCardKind(int kind)
{
    return kind == 11 || kind == 14;
}

// The array runs x, width, y, height, not x, y, width, height: {100, 800, 50, 600} becomes nSrcX
// 100, nSrcWidth 800, nSrcY 50, nSrcHeight 600. tagWallWindow::rcSourceCut is handed over in this
// order too.
void CopyCut(const int (&cut)[4], tagSIGNAL_INNER_DEPA& change)
{
    change.nSrcX = cut[0];
    change.nSrcWidth = cut[1];
    change.nSrcY = cut[2];
    change.nSrcHeight = cut[3];
}

// The window's number has no place in this structure; SendSourceChange passes it beside it.
ClientSDK::_source_ PlatformSource(const tagSIGNAL_INNER_DEPA& change)
{
    ClientSDK::_source_ source;
    source.nChannel = change.nInput;
    source.nCutX = change.nSrcX;
    source.nCutWidth = change.nSrcWidth;
    source.nCutY = change.nSrcY;
    source.nCutHeight = change.nSrcHeight;
    return source;
}

// A window's new input and cut: through the network SDK for the upper platform, else through the
// processor library. True when the device took it.
bool SendSourceChange(IWallCommandContext& commands, int panel, const tagSIGNAL_INNER_DEPA& change)
{
    // The two calls report success in opposite ways: ModifySource with 0, ChangeWindowSignalSource
    // with anything but 0. Both are turned into true here, so callers need not know which road was
    // taken.
    return commands.UpperPlatformMode()
               ? commands.Device().ModifySource(panel, change.nWindowId, PlatformSource(change)) == 0
               : commands.Device().ChangeWindowSignalSource(change) != 0;
}

}  // namespace

// The change record of a drop on a window; false when it cannot be completed (nothing is then
// sent). The window's cut fields and the input's current mode change as the mode says.
int CExampleView::ResolveDropCut(tagWallWindow& window, const tagDropRequest& request, tagSIGNAL_INNER_DEPA& change)
{
    IWallCommandContext& commands = CommandContext();
    const int panel = m_context->CurrentPanel();
    change.nWindowId = window.nPos;
    change.nInput = request.nChannel;
    // Mode 0 drops the cut. The record's own cut fields stay as the caller created them.
    if (request.nMode == 0) {
        std::fill(std::begin(window.rcSourceCut), std::end(window.rcSourceCut), 0);
        window.nCutMode = 0;
        return 1;
    }
    // Mode -1 keeps the cut the window has on the device: it is read back and sent again with the
    // new input, because the change record always carries a cut. The window's own cut fields and
    // the input's current mode stay as they were.
    if (request.nMode == -1) {
        if (m_context->PanelMode(panel) == 4)
            return 1;  // Nothing goes to the processor in design mode.
        if (commands.UpperPlatformMode()) {
            ClientSDK::_source_ source;
            if (commands.Device().QueryWindow(panel, window.nPos, source) != 0)
                return 0;
            change.nSrcX = source.nCutX;
            change.nSrcWidth = source.nCutWidth;
            change.nSrcY = source.nCutY;
            change.nSrcHeight = source.nCutHeight;
            return 1;
        }
        tagWINCONTEXT read;
        // ReadWindow takes the group and window number in this record and fills in the cut, so
        // both must be set before the call.
        read.nGroup = wallcmd::CommandGroup(m_wall, window, panel, m_context->ProcessorType()).Index();
        read.nWindowId = window.nPos;
        if (!commands.Device().ReadWindow(read))
            return 0;
        change.nWindowId = read.nWindowId;
        change.nSrcX = read.nSrcX;
        change.nSrcWidth = read.nSrcWidth;
        change.nSrcY = read.nSrcY;
        change.nSrcHeight = read.nSrcHeight;
        return 1;
    }
    tagSourceModes* modes = commands.FindSourceModes(request.nChannel);
    const tagCutMode* mode = modes ? modes->Find(request.nMode) : nullptr;
    // Checked before anything is written, so an unknown input or mode leaves the window and the
    // mode list as they were.
    if (!mode)
        return 0;
    mode->CopyTo(window.rcSourceCut);
    CopyCut(window.rcSourceCut, change);
    window.nCutMode = request.nMode;
    // modes cannot be null here, since mode was found through it. ChangeWindowSource later
    // compares this value when it looks for a cut.
    modes->nCurMode = request.nMode;
    return 1;
}

// Returns 1 only when a window already under the point took the source, or was changed in design
// mode. A drop on an empty screen is handed to DropOnEmptyScreen and gives 0 even when a window
// opens.
int CExampleView::DropSourceOnWall(tagDropRequest request, const CPoint& pt)
{
    const int type = m_context->ProcessorType();
    const int panel = m_context->CurrentPanel();
    if (type != 2 && type != 4 && type != 5)
        return 0;
    if (!CWallPanels::IsPanel(panel) || request.nSourceType == kNeverPlacedCardType)
        return 0;
    // A drop of a channel the controller does not list would open or switch to nothing.
    IWallCommandContext& commands = CommandContext();
    const std::vector<tagSourceRecord> sources = commands.SourceList(commands.SourceListIndex());
    const auto record = std::find_if(sources.begin(), sources.end(),
                                     [&](const tagSourceRecord& r) { return r.nSlotId == request.nChannel; });
    // The card type is tested again from the controller's list, because the type in the request is
    // only what the drag carried.
    if (record == sources.end() || record->nCardType == kNeverPlacedCardType)
        return 0;

    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    // Searched from the back, so where windows overlap the one later in the list gets the drop.
    const auto hit = std::find_if(windows.rbegin(), windows.rend(),
                                  [&pt](const tagWallWindow& w) { return w.rcWindow.PtInRect(pt); });
    // Type 5 switches existing windows only; types 2 and 4 also open a new one.
    if (hit == windows.rend())
        return type == 5 ? 0 : DropOnEmptyScreen(request, record->nCardType, pt);

    // The operator's right comes before anything is read from or sent to the processor.
    tagWallWindow& window = *hit;
    int row = 0, col = 0, screen = 0;
    if (!HitTestScreen(pt.x, pt.y, row, col, screen) || !CanOperateOnWindow(window, panel))
        return 0;
    // The window under the drop is the one the wall showed while the source was carried over it.
    if (!CommandReachesChosenWindow(panel, window.nPos))
        return 0;
    tagSIGNAL_INNER_DEPA change;
    if (!ResolveDropCut(window, request, change)) {
        LogNotChanged("cut mode not found or window not read back", panel, window.nPos, request.nChannel);
        return 0;
    }
    // In design mode the device is left alone, yet the window's record below still changes.
    // Otherwise a refusal returns before the source, kind and caption are touched.
    if (m_context->PanelMode(panel) != 4) {
        if (!SendSourceChange(commands, panel, change)) {
            LogNotChanged("refused by the device", panel, window.nPos, request.nChannel);
            return 0;
        }
        commands.UpdateWindowSource(request.nChannel, window.nPos);
        commands.SwitchFollowAudio(request.nChannel, request.nMode, window.nPos);
    }
    // With mode -1 the cut stays, and so does the caption that goes with it.
    if (request.nMode != -1)
        window.SetSourceText(request.bShowModeName ? request.strModeName : QString());
    window.nSource = request.nChannel;
    window.nKind = request.nSourceType;
    // Must follow the two assignments above: SetDecoderCellCamera finds its windows by nSource and
    // nKind, and would pass this one over while it still held the old values.
    ReapplyCardCameras(window, request.nChannel, 1);
    InvalidateView();
    return 1;
}

int CExampleView::DropOnEmptyScreen(const tagDropRequest& request, int kind, const CPoint& pt)
{
    const int panel = m_context->CurrentPanel();
    int row = 0, col = 0, screen = 0;
    if (!HitTestScreen(pt.x, pt.y, row, col, screen) || !CanOperateAt(pt.x, pt.y))
        return 0;
    // The screen test counts rows and columns from 1 on the same grid.
    const tagPanelGrid& grid = m_wall.geometry[panel].gridScreens;
    // Rows and columns count from 1 and the line lists from 0, so the cell for row 1, column 2
    // runs from vecVert[1] to vecVert[2] and from vecHorz[0] to vecHorz[1]. The grid must hold one
    // line more than it has screens each way.
    const CRect cell(grid.vecVert[col - 1].x1, grid.vecHorz[row - 1].y1, grid.vecVert[col].x1, grid.vecHorz[row].y1);
    tagWallWindow item;
    item.rcWindow = cell;
    item.nPos = -1;
    item.nSource = request.nChannel;
    item.nCutMode = request.nMode;
    // The kind comes from the controller's list here, while a switched window takes it from the
    // request.
    item.nKind = kind;
    item.nGroup = panel;
    // A window the processor did not open has left the wall: nothing to give its streams.
    if (!SendWindowToDevice(item, 1, 0, 0, 0))
        return 0;
    nHitIndex = static_cast<int>(m_wall.windows[panel].size()) - 1;
    RestoreIpCardStreams(&item, nullptr);
    return 0;
}

// Acts on the first selected window in list order; further selected ones are left alone. The
// result is 0 on every path, so it tells the caller nothing about success.
int CExampleView::ChangeWindowSource(tagDropRequest request)
{
    const int type = m_context->ProcessorType();
    const int panel = m_context->CurrentPanel();
    if ((type != 2 && type != 4) || !CWallPanels::IsPanel(panel) || request.nSourceType == kNeverPlacedCardType)
        return 0;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    const auto target = std::find_if(windows.begin(), windows.end(), [](const tagWallWindow& w) { return w.bSelected; });
    if (target == windows.end())
        return 0;
    tagWallWindow& window = *target;
    if (!CanOperateOnWindow(window, panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    tagSIGNAL_INNER_DEPA change;
    change.nWindowId = window.nPos;
    change.nInput = request.nChannel;
    bool complete = true;
    if (request.nMode == 0) {
        std::fill(std::begin(window.rcSourceCut), std::end(window.rcSourceCut), 0);
    } else {
        const tagSourceModes* modes = commands.FindSourceModes(request.nChannel);
        const tagCutMode* mode = nullptr;
        for (std::size_t i = 0; modes && !mode && i < modes->vecModes.size(); ++i) {
            const tagCutMode& m = modes->vecModes[i];
            if (m.nId == modes->nCurMode || m.nId == request.nMode)
                mode = &m;
        }
        if (mode) {
            mode->CopyTo(window.rcSourceCut);
            CopyCut(window.rcSourceCut, change);
        } else {
            complete = false;
        }
    }
    bool done = false;
    if (!complete) {
        LogNotChanged("cut mode not found", panel, window.nPos, request.nChannel);
    } else {
        done = SendSourceChange(commands, panel, change);
        if (!done)
            LogNotChanged("refused by the device", panel, window.nPos, request.nChannel);
    }
    // Source, kind, caption and cut mode follow only once the device has accepted, so after a
    // refusal they still name the previous source.
    if (done) {
        commands.UpdateWindowSource(request.nChannel, window.nPos);
        window.SetSourceText(QString());
        window.nCutMode = request.nMode;
        window.nSource = request.nChannel;
        window.nKind = request.nSourceType;
        commands.SwitchFollowAudio(request.nChannel, request.nMode, window.nPos);
    }
    if (IsDecoderCardKind(window.nKind))
        ReapplyCardCameras(window, request.nChannel, 0);
    InvalidateView();
    return 0;
}

// Hands out inputs in window-number order, starting with those numbered firstInput or higher. With
// inputs 1 to 6, firstInput 5 and four windows, the windows get 5, 6, 1 and 2.
int CExampleView::SwitchGroupWindowsToInput(int firstInput)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    std::vector<int> inputs;
    const std::vector<tagSourceRecord> sources = commands.SourceList(0);
    for (const tagSourceRecord& r : sources) {
        if (r.nSlotId >= firstInput && r.nCardType != kNeverPlacedCardType)
            inputs.push_back(r.nSlotId);
    }
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    // Lower inputs join only when the higher ones cannot fill the windows, and go behind them.
    if (inputs.size() < windows.size()) {
        for (const tagSourceRecord& r : sources) {
            if (r.nSlotId < firstInput && r.nCardType != kNeverPlacedCardType)
                inputs.push_back(r.nSlotId);
        }
    }
    // Also keeps the modulo below from dividing by zero.
    if (inputs.empty())
        return 0;
    std::vector<int> numbers;
    for (const tagWallWindow& w : windows)
        numbers.push_back(w.nPos);
    // The window list need not be in number order, so the numbers are sorted apart and the list
    // itself keeps its order.
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        tagWallWindow* window = m_wall.FindWindow(numbers[k], panel);
        // A skipped window still uses up its input: with inputs 5, 6, 7 and window 2 of three
        // barred, window 3 gets 7, not 6.
        if (!window || !CanOperateOnWindow(*window, panel))
            continue;
        // Inputs repeat when windows outnumber them: three inputs over five windows go 1st, 2nd,
        // 3rd, 1st, 2nd.
        const int input = inputs[k % inputs.size()];
        std::fill(std::begin(window->rcSourceCut), std::end(window->rcSourceCut), 0);
        tagSIGNAL_INNER_DEPA change;
        change.nWindowId = window->nPos;
        change.nInput = input;
        if (!SendSourceChange(commands, panel, change)) {
            LogNotChanged("refused by the device", panel, window->nPos, input);
            continue;
        }
        window->nCutMode = 0;
        window->nSource = input;
        if (window->nKind == 11)
            ReapplyCardCameras(*window, input, 0);
    }
    InvalidateView();
    return 0;
}

// Kind 11 gets its cameras whatever the platform. Kind 14 gets them on the Local platform, and on
// the Outside one only after a drop, which is what afterDrop tells. Other kinds are left alone.
void CExampleView::ReapplyCardCameras(const tagWallWindow& window, int input, int afterDrop)
{
    IWallCommandContext& commands = CommandContext();
    const CardCameraPlatform platform = commands.CameraPlatform();
    bool acted = window.nKind == 11;
    if (window.nKind == 14)
        acted = platform == CardCameraPlatform::Local || (platform == CardCameraPlatform::Outside && afterDrop);
    if (acted)
        PutCardCameras(m_context->CurrentPanel(), input);
}

void CExampleView::PutCardCameras(int panel, int input)
{
    // The camera's picture number is used as the cell index; cells that no camera in the list
    // names keep what they had.
    for (const tagCardCamera& camera : CommandContext().CardCameras(input))
        SetDecoderCellCamera(panel, input, camera.nPicture, 1, camera.nCameraId);
}

// Changes each window of the panel that shows the input, not just the one that was switched.
// Clearing writes -1 whatever the window's kind; setting a camera reaches decoder-card kinds only.
void CExampleView::SetDecoderCellCamera(int panel, int input, int picture, int set, int cameraId)
{
    // Taken from the array itself, so the range check below follows if its size changes.
    constexpr int kCells = static_cast<int>(std::size(tagWallWindow{}.nCellCamera));
    if (!CWallPanels::IsPanel(panel) || picture < 0 || picture >= kCells)
        return;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nSource != input)
            continue;
        if (!set)
            w.nCellCamera[picture] = -1;
        else if (IsDecoderCardKind(w.nKind))
            w.nCellCamera[picture] = cameraId;
    }
}
