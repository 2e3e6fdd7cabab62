// The wall view's windows built from the window records the processor reported: placed on their
// group's grid, given their lock, handed to the view; and the frame's accessors of the view.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "frame/TessalyDoc.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

namespace {

constexpr int kGroups = 4;

// The panel records of one frame, for the view's panel model.
class FramePanels : public IWallContext {
public:
    explicit FramePanels(const CMainFrame& frame) : m_frame(frame) {}
    int ProcessorType() const override { return g_nProcessorType; }
    int CurrentPanel() const override { return g_nPanel; }
    tagPanelConfig PanelConfig(int panel) const override
    {
        return panel >= 0 && panel < kGroups ? m_frame.m_PanelConfig[panel] : tagPanelConfig{};
    }

private:
    const CMainFrame& m_frame;
};

// A new item of the view from a window record: what it shows and its number.
tagWallWindow ItemFromRecord(const tagDeviceWindow& record, int group)
{
    tagWallWindow item;
    item.nKind = record.nCardType;
    item.nPos = record.nWindowId;
    item.nSource = record.nSourceCard;
    item.nCutMode = record.nCardChannel;
    item.rcSourceCut[0] = record.nRegionX;
    item.rcSourceCut[1] = record.nRegionWidth;
    item.rcSourceCut[2] = record.nRegionY;
    item.rcSourceCut[3] = record.nRegionHeight;
    item.nGroup = group;
    return item;
}

}  // namespace

CExampleView* CMainFrame::GetWallView() const
{
    // The document's first view is the wall, also while the SDI matrix view is in front.
    if (const CBCGPTessalyDoc* doc = GetActiveDocument())
        return qobject_cast<CExampleView*>(doc->GetView(0));
    return qobject_cast<CExampleView*>(GetActiveView());
}

int CMainFrame::ScrollWallToGroup(int nGroup)
{
    if (CExampleView* view = GetWallView())
        view->ScrollToGroup(nGroup);
    return 1;
}

int CMainFrame::ClearWallWindows(int nGroup)
{
    // A rebuild follows, or nothing: a list read before this is not taken.
    CWallChanges::Get().NoteReplaced(nGroup);
    CExampleView* view = GetWallView();
    if (!view)
        return 0;
    if (nGroup == -1)
        view->m_wall.ClearEveryGroup();
    else
        view->m_wall.WindowsOf(ScreenGroup::Numbered(nGroup)).clear();
    view->InvalidateView();
    return 1;
}

int CMainFrame::RegisterWallWindow(tagWallWindow& item)
{
    const int group = item.nGroup;
    if (group < 0 || group >= kGroups)
        return 1;
    if (CExampleView* view = GetWallView()) {
        const FramePanels panels(*this);
        view->m_wall.PlaceFromWallRect(item, group, &panels);
    }
    const tagPanelConfig& record = m_PanelConfig[group];
    const int sub = WindowPlacementConfig(record).nLogSub;
    ComputeWindowCells(item, group, sub);
    return 1;
}

int CMainFrame::RegisterWallWindowInView(tagWallWindow& item, CMainFrame* pFrame)
{
    if (!pFrame || !pFrame->GetWallView())
        return 1;
    return pFrame->RegisterWallWindow(item);
}

int CMainFrame::ComputeWindowCells(tagWallWindow& item, int nGroup, int nSub) const
{
    if (nGroup < 0 || nGroup >= kGroups || nSub < 1)
        return 1;
    tagPanelConfig cfg = m_PanelConfig[nGroup];
    if (g_nProcessorType == 4)
        cfg = WindowPlacementConfig(cfg);
    const long long width = cfg.nUnitWidth;
    const long long height = cfg.nUnitHeight;
    const CRect& rc = item.rcWall;
    tagCellSpan& span = item.span;
    for (long long i = 0; i < static_cast<long long>(nSub) * cfg.nCols; ++i) {
        const long long x0 = width * i / nSub;
        const long long x1 = width * (i + 1) / nSub;
        if (x0 <= rc.left && rc.left < x1)
            span.nLeftLine = static_cast<int>(i);
        if (x0 < rc.right && rc.right < x1)
            span.nRightLine = static_cast<int>(i + 1);
    }
    for (long long i = 0; i < static_cast<long long>(nSub) * cfg.nRows; ++i) {
        const long long y0 = height * i / nSub;
        const long long y1 = height * (i + 1) / nSub;
        if (y0 <= rc.top && rc.top < y1)
            span.nTopLine = static_cast<int>(i);
        if (y0 <= rc.bottom && rc.bottom <= y1)
            span.nBottomLine = static_cast<int>(i + 1);
    }
    return 1;
}

void CMainFrame::ApplyWindowLock(tagWallWindow& item, ScreenGroup group) const
{
    wallcmd::ApplyGroupLock(item, group);
}

int CMainFrame::RebuildWallWindows()
{
    ClearWallWindows(-1);
    if (CExampleView* view = GetWallView())
        view->m_wall.ShowOwnGroups();
    for (int group = 0; group < kGroups; ++group)
        PlaceGroupWindows(group);
    return 1;
}

int CMainFrame::RebuildGroupWindows(int nGroup, bool bOwnWall)
{
    // The mixed matrix's outputs are its one wall, group 0.
    const int group = g_nProcessorType == 5 ? 0 : nGroup;
    if (group < 0 || group >= kGroups)
        return 0;
    CExampleView* view = GetWallView();
    // The group's own wall shows it again, as the connect placed it; the group another wall showed
    // there keeps its windows.
    if (view && bOwnWall)
        view->m_wall.ShowGroup(group, ScreenGroup::OwnGroupOf(group));
    std::vector<tagWallWindow> before;
    if (view)
        before = view->m_wall.WindowsOf(ScreenGroup::Numbered(group));
    ClearWallWindows(group);
    PlaceGroupWindows(group);
    if (view)
        view->m_wall.KeepFullScreenRestorePoints(ScreenGroup::Numbered(group), before);
    return 1;
}

bool CMainFrame::TakeGroupList(int group, const std::vector<tagWINDOWITEM>& items, bool bOwnWall)
{
    CExampleView* view = GetWallView();
    if (!view || group < 0 || group >= kGroups)
        return false;
    tagGroupState state;
    state.nGroup = group;
    state.bWindowsRead = true;
    state.windows = items;
    TakeGroupState(state);
    RelinkWindowsToCardChannels();
    RebuildGroupWindows(group, bOwnWall);
    // The cameras of its decoder windows, as a Refresh names them.
    view->RestoreDecoderCameras(g_nProcessorType == 5 ? 0 : group);
    // A notice of a window command the list shows done goes.
    if (m_operatorNotices.ClearIf(
            [&](const tagOperatorNotice& n) { return wallcmd::WindowListShowsDone(n, group, items); }))
        ShowOperatorNotices();
    view->InvalidateView();
    return true;
}

void CMainFrame::PlaceGroupWindows(int group)
{
    CExampleView* view = GetWallView();
    const auto place = [&](tagWallWindow& item, bool toView) {
        RegisterWallWindow(item);
        if (view)
            view->ColourListedWindow(item);
        // Into the group's list, whichever walls show the group.
        if (view && toView)
            view->AddToGroupList(item, ScreenGroup::Numbered(group));
        if (view)
            view->RestoreIpCardStreams(&item, this);
    };

    switch (g_nProcessorType) {
    case 2:
    case 4:
        if (group >= std::min(g_nWallCount, kGroups))
            break;
        for (const tagDeviceWindow& record : m_vecGroupWindows[group]) {
            tagWallWindow item = ItemFromRecord(record, group);
            CRect rc;
            rc.SetRect(record.nLeft, record.nTop, record.nRight, record.nBottom);
            // The simulated matrix's records are whole screens, the screens its sends take.
            if (g_nProcessorType == 2) {
                item.rcWall = ScreensToWallRect(m_PanelConfig[group], rc);
                item.unitSpan[0] = rc.left;
                item.unitSpan[1] = rc.top;
                item.unitSpan[2] = rc.right;
                item.unitSpan[3] = rc.bottom;
            } else {
                item.rcWall = rc;
            }
            // Where the processor has the window is where a Restore after a Full Screen
            // brings it back to.
            item.SaveReadPlace();
            item.NoteListed();
            ApplyWindowLock(item, ScreenGroup::Numbered(group));
            place(item, true);
        }
        break;
    case 5: {
        if (group != 0)
            break;
        const tagPanelConfig& record0 = m_PanelConfig[0];
        const size_t outputs = static_cast<size_t>(std::max(record0.nCols, 0)) * static_cast<size_t>(std::max(record0.nRows, 0));
        const std::vector<tagDeviceWindow>& records = m_vecGroupWindows[0];
        for (size_t n = 0; n < std::min(outputs, records.size()); ++n) {
            tagWallWindow item = ItemFromRecord(records[n], 0);
            item.rcWall.SetRect(records[n].nCellLeft, records[n].nCellTop, records[n].nCellRight, records[n].nCellBottom);
            place(item, true);
        }
        break;
    }
    case 0:
        for (const tagDeviceWindow& record : m_vecGroupWindows[group]) {
            tagWallWindow item = ItemFromRecord(record, group);
            item.rcWall.SetRect(record.nCellLeft, record.nCellTop, record.nCellRight, record.nCellBottom);
            place(item, false);
        }
        break;
    default:
        break;
    }
}
