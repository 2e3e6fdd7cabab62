// Commands on windows already open: close, raise and lower, close all, close the operator's
// area, properties and sending a moved or resized window.
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "cameras/WindowRegistry.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/commands/WindowProp.h"
#include "wall/view/ExampleView.h"
#include "wall/view/WallFrame.h"
#include "wall/view/WallHelpers.h"

#include <algorithm>
#include <utility>

using wallcmd::PlatformMode;
using wallcmd::WindowAt;

namespace {

bool OpensWindows(int processorType)
{
    return processorType == 2 || processorType == 4;
}

tagWindowPropRecord PropRecord(const tagWINCONTEXT& ctx)
{
    tagWindowPropRecord record{};
    record[CWindowProp::kWindow] = ctx.nWindowId;
    record[CWindowProp::kInput] = ctx.nInput;
    record[CWindowProp::kPanel] = ctx.nGroup;
    const int values[8] = {ctx.nSrcX, ctx.nSrcWidth, ctx.nSrcY, ctx.nSrcHeight,
                           ctx.nLeft, ctx.nTop,      ctx.nRight, ctx.nBottom};
    std::copy(values, values + 8, record.begin() + CWindowProp::kCut);
    return record;
}

// The platform's answer for one window, in the device context's form; false when it refused.
bool QueryPlatformWindow(int panel, int number, tagWINCONTEXT& ctx)
{
    ClientSDK::_source_ source;
    ClientSDK::_windows_ rect;
    const int result = ClientSDK::client_query_window(g_nClientSdkHandle, theApp.g_strControlIID, panel, number,
                                                      &source, &rect);
    if (result != 0) {
        WriteLog(GetLogDir(), 0, "窗口属性: 平台未读出屏组%d的窗口%d, 代码=%d", panel, number, result);
        return false;
    }
    ctx.nGroup = panel;
    ctx.nWindowId = rect.nPos;
    ctx.nInput = source.nChannel;
    ctx.nSrcX = source.nCutX;
    ctx.nSrcWidth = source.nCutWidth;
    ctx.nSrcY = source.nCutY;
    ctx.nSrcHeight = source.nCutHeight;
    ctx.nLeft = rect.nLeft;
    ctx.nTop = rect.nTop;
    ctx.nRight = rect.nRight;
    ctx.nBottom = rect.nBottom;
    return true;
}

}  // namespace

int CExampleView::CloseWindowOnDevice(int index)
{
    const int panel = Context().CurrentPanel();
    const tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    const int type = Context().ProcessorType();
    if (OpensWindows(type)) {
        const int group = PlatformMode() ? panel : wallcmd::CommandGroup(m_wall, *item, panel, type).Index();
        if (PlatformMode()) {
            const int result =
                ClientSDK::client_close_window(g_nClientSdkHandle, theApp.g_strControlIID, panel, item->nPos);
            if (!theApp.CheckClientSdkResult(result))
                return 0;
        } else if (Context().PanelMode(panel) == 0 &&
                   !wallcmd::Counted(group, HT_ShutDownWindow(g_lDeviceHandle, item->nPos))) {
            // The processor still shows it: so does the wall.
            NotifyWindowCommandFailed(WindowCommandKind::Close, group, item->nPos, wallcmd::LastFailureCause());
            return 0;
        }
        if (PlatformMode() || Context().PanelMode(panel) == 0)
            NotifyWindowCommandTaken(group);
        CWindowRegistry::GetInstance()->EraseWindowNumber(item->nPos);
    }
    CAudioVideoSyncMap::GetInstance()->CloseSyncedAudio(item->nSource, 0, item->nPos);
    return 1;
}

namespace {

int RestackWindow(const CWallPanels& wall, const IWallViewContext& context, const tagWallWindow& item,
                  tgaWINDOWPOS_LEVEL level)
{
    if (!OpensWindows(context.ProcessorType()))
        return 1;
    if (PlatformMode()) {
        const int result = ClientSDK::client_win_topdown(g_nClientSdkHandle, theApp.g_strControlIID,
                                                         context.CurrentPanel(), item.nPos, level);
        if (!theApp.CheckClientSdkResult(result))
            return 0;
        NotifyWindowCommandTaken(context.CurrentPanel());
        return 1;
    }
    // The processor library asks the mode of the window's own panel.
    if (context.PanelMode(item.nGroup) != 0)
        return 1;
    const int group = wallcmd::CommandGroup(wall, item, item.nGroup, context.ProcessorType()).Index();
    if (!wallcmd::Counted(group, HT_TorbWindow(g_lDeviceHandle, item.nPos, level))) {
        NotifyWindowCommandFailed(WindowCommandKind::Layer, group, item.nPos, wallcmd::LastFailureCause());
        return 0;
    }
    NotifyWindowCommandTaken(group);
    return 1;
}

}  // namespace

int CExampleView::BringWindowToTop(const tagWallWindow& item)
{
    return RestackWindow(m_wall, Context(), item, WINDOWPOS_TOP);
}

int CExampleView::SendWindowToBottom(const tagWallWindow& item)
{
    return RestackWindow(m_wall, Context(), item, WINDOWPOS_BOTTOM);
}

int CExampleView::CloseAllWindowsOnDevice()
{
    if (!OpensWindows(Context().ProcessorType()))
        return 1;
    const int panel = Context().CurrentPanel();
    // The processor's group whose windows the wall shows is the one emptied (on the simulated
    // matrix the wall may show another group than its own); the platform names the wall.
    const int group = PlatformMode() ? panel : wallcmd::GroupShownOn(m_wall, panel, Context().ProcessorType()).Index();
    if (PlatformMode()) {
        const int result = ClientSDK::client_close_allwin(g_nClientSdkHandle, theApp.g_strControlIID, panel);
        if (!theApp.CheckClientSdkResult(result))
            return 0;
    } else if (Context().PanelMode(panel) == 0 && !wallcmd::Counted(group, HT_ResetAllWindows(g_lDeviceHandle, group))) {
        NotifyWindowCommandFailed(WindowCommandKind::CloseAll, group, 0, wallcmd::LastFailureCause());
        return 0;
    }
    if (PlatformMode() || Context().PanelMode(panel) == 0)
        NotifyWindowCommandTaken(group);
    CWindowRegistry::GetInstance()->ClearWindowNumbers();
    return 1;
}

int CExampleView::CloseWindowsInUserArea()
{
    CRect area;
    CRect areaView;
    GetUserScreenArea(area, areaView);
    // The area runs from the first listed screen to the last, so it can be inverted and holds
    // the screens between them too: a window closes only when the operator may act on it.
    area.NormalizeRect();
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 1;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    // By window number: each close is a device call, after which list positions are not trusted.
    // Each with the group its close is counted and told against.
    const int type = Context().ProcessorType();
    std::vector<std::pair<int, int>> numbers;
    for (const tagWallWindow& w : windows) {
        if (w.LiesWithin(area.left, area.top, area.right, area.bottom) && CanOperateOnWindow(w, panel))
            numbers.emplace_back(w.nPos, PlatformMode() ? panel : wallcmd::CommandGroup(m_wall, w, panel, type).Index());
    }
    // A window the device did not close stays on the wall; after a call nobody answered the
    // rest wait for the reconnect's re-read.
    for (const auto& [nPos, group] : numbers) {
        if (PlatformMode()) {
            const int result = ClientSDK::client_close_window(g_nClientSdkHandle, theApp.g_strControlIID, panel, nPos);
            if (result != 0) {
                WriteLog(GetLogDir(), 0, "关闭区域窗口: 平台未关闭窗口%d, 代码=%d", nPos, result);
                NotifyWindowCommandFailed(WindowCommandKind::Close, panel, nPos, FailureCause::Refused);
                continue;
            }
        } else if (!wallcmd::Counted(group, HT_ShutDownWindow(g_lDeviceHandle, nPos))) {
            const FailureCause cause = wallcmd::LastFailureCause();
            NotifyWindowCommandFailed(WindowCommandKind::Close, group, nPos, cause);
            if (cause == FailureCause::NoAnswer)
                break;
            continue;
        }
        NotifyWindowCommandTaken(group);
        RemoveWallWindow(windows, nPos);
    }
    InvalidateView();
    return 1;
}

int CExampleView::ShowWindowProperties(int index)
{
    const int panel = Context().CurrentPanel();
    const tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    const int type = Context().ProcessorType();
    const int mode = Context().PanelMode(panel);
    const bool platform = PlatformMode();
    // The dialog runs an event loop of its own, in which a read of the group may rebuild the
    // panel: the window is known by its number, found again whenever it is edited.
    const int nPos = item->nPos;
    const int group = wallcmd::CommandGroup(m_wall, *item, item->nGroup, type).Index();

    // The dialog itself sends what the operator applies; the view only shows the window.
    CWindowProp dialog(this);
    tagWINCONTEXT ctx{};
    if (type == 2 || (type == 4 && platform)) {
        ctx.nWindowId = nPos;
        bool read = false;
        if (platform) {
            read = QueryPlatformWindow(panel, nPos, ctx);
        } else {
            ctx.nGroup = group;
            read = HT_ReadWindow(g_lDeviceHandle, &ctx) != 0;
        }
        if (!read)
            return 1;
        dialog.SetTarget(panel, nPos);
        dialog.SetWindowInfo(PropRecord(ctx));
        if (dialog.DoModal() == IDOK)
            PlaceWindowAgain(panel, nPos);
        return 1;
    }
    if (type != 4)
        return 1;
    if (mode == 4) {
        // Design mode edits the model only, and the window edited is the first selected one.
        const tagWallWindow* selected = m_wall.FirstSelected(panel);
        if (!selected)
            return 1;
        const int designed = selected->nPos;
        ctx = wallcmd::WindowContext(*selected, panel, selected->rcWall);
        dialog.SetTarget(panel, designed);
        dialog.SetWindowInfo(PropRecord(ctx));
        if (dialog.DoModal() != IDOK)
            return 1;
        tagWallWindow* edited = m_wall.FindWindow(designed, panel);
        if (!edited) {
            TellPropertiesWindowGone(panel, designed);
            return 1;
        }
        int cut[4];
        int rect[4];
        dialog.GetRects(&cut, &rect);
        std::copy(cut, cut + 4, edited->rcSourceCut);
        std::copy(rect, rect + 4, edited->unitSpan);
        // The dialog gives the rectangle as the processor counts it, with the gaps between
        // screens; the view keeps wall rectangles without them, as every other path does.
        const tagPanelConfig cfg = Context().PanelConfig(panel);
        edited->rcWall = {RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, rect[0]),
                          RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, rect[1]),
                          RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, rect[2]),
                          RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, rect[3])};
        PlaceWindowAgain(panel, designed);
        return 1;
    }
    if (mode == 0) {
        ctx.nGroup = panel;
        ctx.nWindowId = nPos;
        if (!HT_ReadWindow(g_lDeviceHandle, &ctx))
            return 1;
        const tagPanelConfig cfg = Context().PanelConfig(panel);
        ctx.nLeft = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, ctx.nLeft);
        ctx.nRight = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, ctx.nRight);
        ctx.nTop = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, ctx.nTop);
        ctx.nBottom = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, ctx.nBottom);
        dialog.SetTarget(panel, nPos);
        dialog.SetWindowInfo(PropRecord(ctx));
        if (dialog.DoModal() == IDOK)
            PlaceWindowAgain(panel, nPos);
    }
    return 1;
}

void CExampleView::PlaceWindowAgain(int panel, int nPos)
{
    tagWallWindow* w = CWallPanels::IsPanel(panel) ? m_wall.FindWindow(nPos, panel) : nullptr;
    if (!w)
        return;
    RegisterWallWindow(*w, panel);
    w->UpdateCaptionRects();
    InvalidateView();
}

void CExampleView::TellPropertiesWindowGone(int panel, int nPos)
{
    WriteLog(GetLogDir(), 0, "窗口属性: 屏组%d的窗口%d已不在墙上, 未修改", panel + 1, nPos);
    ShowPrompt(tr("屏组%1的窗口%2已不在墙上, 其属性未修改").arg(panel + 1).arg(nPos));
}

void CExampleView::RegisterWallWindow(tagWallWindow& item, int panel)
{
    IWallFrame* frame = DefaultFrame();
    if (!frame || !frame->PlaceViewWindow(*this, item))
        m_wall.PlaceFromWallRect(item, panel);
}

int CExampleView::ModifyWindowOnDevice(int index)
{
    const int panel = Context().CurrentPanel();
    const tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    CRect wall = item->rcWall;
    wall.left = std::max(wall.left, 0);
    const int type = Context().ProcessorType();
    const int group = wallcmd::CommandGroup(m_wall, *item, panel, type).Index();
    return wallcmd::SendWindowPlace(*item, group, type, Context().PanelMode(panel), wall, Context().PanelConfig(panel),
                                    "移动窗口")
               ? 1
               : 0;
}
