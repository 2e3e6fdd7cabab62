// What the wall does when the processor refuses a window command or leaves it unanswered: the
// wall shows what the processor has, not what the operator asked for. A window put somewhere
// the processor did not take goes back; a new window it did not open goes, unless it lists one
// under that number after all.
#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <iterator>

namespace {

// The processor's own record of window nPos in its list of the group; false when the list
// could not be read or does not hold it.
bool FindListedRefusedWindow(int group, int nPos, tagWINDOWITEM* found)
{
    std::vector<tagWINDOWITEM> items;
    if (!wallcmd::ReadWindowList(g_lDeviceHandle, group, &items)) {
        // Numbered from 1, as the notice of the refused open names the group.
        WriteLog(GetLogDir(), 0, "开窗被拒: 屏组%d的窗口列表未能读回, 窗口%d从墙面移除", group + 1, nPos);
        return false;
    }
    for (const tagWINDOWITEM& item : items) {
        if (item.nWindowId == nPos) {
            *found = item;
            return true;
        }
    }
    return false;
}

}  // namespace

void CExampleView::PutWindowBack(const tagWallWindow& before, int panel, WindowCommandKind kind)
{
    const int group = wallcmd::CommandGroup(m_wall, before, panel, m_context->ProcessorType()).Index();
    NotifyWindowCommandFailed(kind, group, before.nPos, wallcmd::LastFailureCause());
    tagWallWindow* window = CWallPanels::IsPanel(panel) ? m_wall.FindWindow(before.nPos, panel) : nullptr;
    if (!window)
        return;
    // Only the place goes back, what the command changed. What the window shows (input, kind,
    // name, cut, cameras), its selection and its lock may have changed since `before` was taken,
    // by the operator or by work queued meanwhile, and stay.
    window->rcWindow = before.rcWindow;
    window->rcGridCell = before.rcGridCell;
    window->span = before.span;
    window->spanSaved = before.spanSaved;
    std::copy(std::begin(before.fFrac), std::end(before.fFrac), std::begin(window->fFrac));
    std::copy(std::begin(before.fSavedFrac), std::end(before.fSavedFrac), std::begin(window->fSavedFrac));
    window->rcWall = before.rcWall;
    window->rcWallSaved = before.rcWallSaved;
    window->bFillGridFlag = before.bFillGridFlag;
    window->bMaximumFlag = before.bMaximumFlag;
    // The screens a whole-screen window is sent with, and the block a Restore takes them from.
    std::copy(std::begin(before.unitSpan), std::end(before.unitSpan), std::begin(window->unitSpan));
    std::copy(std::begin(before.devSaved), std::end(before.devSaved), std::begin(window->devSaved));
    window->bDevSaved = before.bDevSaved;
    window->ClearCaptionButtons();
    window->UpdateCaptionRects();
    InvalidateView();
}

bool CExampleView::DropRefusedWindow(int panel, int nPos, FailureCause cause, const tagSentWindow& sent)
{
    const int type = m_context->ProcessorType();
    const tagWallWindow* dropped = CWallPanels::IsPanel(panel) ? m_wall.FindWindow(nPos, panel) : nullptr;
    // On the simulated matrix the open went to the group the panel showed.
    const int group = dropped ? wallcmd::CommandGroup(m_wall, *dropped, panel, type).Index() : panel;
    NotifyWindowCommandFailed(WindowCommandKind::Open, group, nPos, cause, sent);
    if (!dropped)
        return false;
    // The processor may keep a window of that number from before (the reason the open is tried
    // again and moved): then the wall shows that one. After a call nobody answered nothing more
    // is asked; the reconnect's re-read brings the processor's list.
    tagWINDOWITEM listed;
    if (cause == FailureCause::Refused && !wallcmd::PlatformMode() && (type == 2 || type == 4) &&
        FindListedRefusedWindow(group, nPos, &listed)) {
        const tagPanelConfig cfg = m_context->PanelConfig(panel);
        CRect rc(listed.nLeft, listed.nTop, listed.nRight, listed.nBottom);
        const DeviceRectFault fault = type == 2 ? DeviceRectToScreens(cfg, rc) : DeviceRectToWall(cfg, rc);
        tagWallWindow* window = m_wall.FindWindow(nPos, panel);
        if (fault == DeviceRectFault::None && window) {
            window->nSource = listed.nSourceCard;
            window->rcSourceCut[0] = listed.nSrcX;
            window->rcSourceCut[1] = listed.nSrcWidth;
            window->rcSourceCut[2] = listed.nSrcY;
            window->rcSourceCut[3] = listed.nSrcHeight;
            if (type == 2) {
                window->unitSpan[0] = rc.left;
                window->unitSpan[1] = rc.top;
                window->unitSpan[2] = rc.right;
                window->unitSpan[3] = rc.bottom;
                window->rcWall = ScreensToWallRect(cfg, rc);
            } else {
                window->rcWall = rc;
            }
            window->SaveReadPlace();
            window->NoteListed();
            RegisterWallWindow(*window, panel);
            // Placed where the processor has it, which is where a Restore brings it back to, not
            // the place the open asked for.
            window->SavePlacement();
            window->UpdateCaptionRects();
            CommandContext().UpdateWindowSource(listed.nSourceCard, nPos);
            InvalidateView();
            return true;
        }
    }
    RemoveWallWindow(m_wall.windows[panel], nPos);
    CommandContext().RemoveWindowSource(nPos);
    InvalidateView();
    return false;
}
