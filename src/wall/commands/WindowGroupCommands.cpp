// Commands of the frame on the windows of the current group: close all, lock, raise and lower,
// the design backup of design mode and its application to the processor, and the small state
// resets the group modes ask for.
#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <iterator>

void CExampleView::OnCloseAllWindows()
{
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    // The group the wall shows is closed, and its locks go with its windows; another group's stay.
    const ScreenGroup group = m_wall.GroupDrawn(panel);
    auto& list = m_wall.windows[panel];
    // A System User closes only what lies in the own area and is the own to act on.
    if (Context().LoginUserType() == 3) {
        std::vector<int> before;
        for (const tagWallWindow& w : list)
            before.push_back(w.nPos);
        if (!CloseWindowsInUserArea())
            return;
        // The windows left open keep their locks.
        for (const int nPos : before) {
            if (!m_wall.FindWindow(nPos, panel))
                theApp.m_LockWinTable.Remove(group, nPos);
        }
        InvalidateView();
        return;
    }
    // The ribbon reaches this without the menu's check of the point: the panel is checked here.
    if (!OperatorMayUse(panel, {}) || !CloseAllWindowsOnDevice())
        return;
    // The inputs of the windows the wall showed go with them: a wall showing another group of the
    // simulated matrix shows numbers of any range, and its own range may be that group's still.
    if (wallcmd::GroupShownOn(m_wall, panel, Context().ProcessorType()) != ScreenGroup::OwnGroupOf(panel)) {
        for (const tagWallWindow& w : list)
            CommandContext().RemoveWindowSource(w.nPos);
    } else {
        CommandContext().MatrixManager().ClearGroupWindows(panel);
    }
    m_wall.windows[panel].clear();
    InvalidateView();
    theApp.m_LockWinTable.ClearGroup(group);
    CAudioVideoSyncMap::GetInstance()->CloseAllAudioOutputs();
}

void CExampleView::OnWindowLock()
{
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    // A lock is the group's: every wall that shows the group honours it.
    const ScreenGroup group = m_wall.GroupDrawn(panel);
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected || !CanOperateOnWindow(w, panel))
            continue;
        w.bLocked = w.bLocked ? 0 : 1;
        theApp.m_LockWinTable.SetStatus(group, w.nPos, w.bLocked);
    }
}

namespace {

// The top-most selected window of the current panel to the top (bTop) or the bottom of its
// group, on the device and then in the panel's list, when the operator may act on it. False
// when nothing moved: a refused restack leaves the list as it was.
bool RestackTopmostSelected(CExampleView& view, bool bTop)
{
    const int panel = view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return false;
    auto& list = view.m_wall.windows[panel];
    const auto top = std::find_if(list.rbegin(), list.rend(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    // Windows on screens the operator may not operate keep their layer.
    if (top == list.rend() || !view.CanOperateOnWindow(*top, panel) || !view.CommandReachesChosenWindow(panel, top->nPos))
        return false;
    const tagWallWindow moved = *top;
    if (!(bTop ? view.BringWindowToTop(moved) : view.SendWindowToBottom(moved)))
        return false;
    // Found again by its number: the list may have changed while the device was asked.
    if (!RemoveWallWindow(list, moved.nPos))
        return false;
    list.insert(bTop ? list.end() : list.begin(), moved);
    view.InvalidateView();
    return true;
}

bool IsDecoderWindow(const tagWallWindow& w)
{
    return w.nKind == 11 || w.nKind == 14;
}

}  // namespace

void CExampleView::OnWindowTop()
{
    if (!RestackTopmostSelected(*this, true))
        return;
    const int panel = Context().CurrentPanel();
    UpdateCardAudioOrder(panel, m_wall.windows[panel].back().nSource, 1);
}

void CExampleView::OnWindowBottom()
{
    if (!RestackTopmostSelected(*this, false))
        return;
    // The card of the bottom-most decoder window is heard last.
    const int panel = Context().CurrentPanel();
    const auto& list = m_wall.windows[panel];
    const auto decoder = std::find_if(list.begin(), list.end(), IsDecoderWindow);
    if (decoder != list.end())
        UpdateCardAudioOrder(panel, decoder->nSource, 0);
}

int CExampleView::HasLockedSelection(int group) const
{
    if (!CWallPanels::IsPanel(group))
        return 0;
    const auto& list = m_wall.windows[group];
    return std::any_of(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected && w.bLocked; })
               ? 1
               : 0;
}

int CExampleView::ReopenGroupWindows(int group)
{
    if (!CWallPanels::IsPanel(group) || !RequireUiThread("ReopenGroupWindows"))
        return 0;
    const int panel = group;
    const int type = m_context->ProcessorType();
    // The processor's group the panel shows (on the simulated matrix, not always the panel's own).
    const int shown = wallcmd::GroupShownOn(m_wall, panel, type).Index();
    if (!wallcmd::Counted(shown, HT_ResetAllWindows(g_lDeviceHandle, shown))) {
        WriteLog(GetLogDir(), 0, "应用设计: 处理器未关闭屏组%d的窗口", shown + 1);
        NotifyWindowCommandFailed(WindowCommandKind::CloseAll, shown, 0, wallcmd::LastFailureCause());
        return 0;
    }
    NotifyWindowCommandTaken(shown);
    // Each window goes where an open of the operator's own would put it, so that a wall with
    // gaps, or one placed in whole screens, shows the design as drawn.
    const tagPanelConfig cfg = wallcmd::ConvertedConfig(m_context->PanelConfig(panel), type);
    IWindowDevice& device = CommandContext().Device();
    const std::vector<tagWallWindow> windows = m_wall.windows[panel];
    // The group was emptied: a window the processor did not open again is gone from it, and so
    // from the wall. After an open nobody answered no more are sent, and the rest are gone too.
    bool unanswered = false;
    for (const tagWallWindow& w : windows) {
        const tagWINCONTEXT context = wallcmd::ReopenContext(w, shown, type, cfg);
        if (!unanswered && device.OpenWindow(context))
            continue;
        if (!unanswered) {
            WriteLog(GetLogDir(), 0, "应用设计: 处理器未打开屏组%d的窗口%d (输入%d)", shown + 1, w.nPos, w.nSource);
            const FailureCause cause = wallcmd::LastFailureCause();
            NotifyWindowCommandFailed(WindowCommandKind::Open, shown, w.nPos, cause,
                                      wallcmd::SentWindow(context, w.nKind, type, m_context->PanelConfig(shown)));
            unanswered = cause == FailureCause::NoAnswer;
        }
        RemoveWallWindow(m_wall.windows[panel], w.nPos);
        CommandContext().RemoveWindowSource(w.nPos);
    }
    InvalidateView();
    return 1;
}

void CExampleView::ResetDrawingState()
{
    ResetMouseState();
    bRubberBand = 0;
    rcRubberBand = CRect();
    bNoWindowGrabbed = 0;
    bWindowGrabbed = 0;
    nHitZone = 0;
    nHitIndex = 0;
    bHandleHit = 0;
    bRectChanged = 0;
    std::fill(std::begin(nSnapHold), std::end(nSnapHold), 0);
}

void CExampleView::SetUserAreaMode(int bEnabled)
{
    m_bUserAreaMode = bEnabled ? 1 : 0;
    InvalidateView();
}
