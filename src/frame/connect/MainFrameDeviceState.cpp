// The device state of the screen groups read after a connect and after a scene call: enable
// state, splicing grid, output resolution and timing, the windows open on each group; the window
// records relinked to card channels and the input preview strips.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "link/LinkBackRereads.h"
#include "matrix/MatrixManager.h"
#include "platform/DeviceWait.h"
#include "scenes/SceneStore.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kGroups = 4;
constexpr int kLowPreviewSlots = 64;  // slot ids of the first preview strip

bool IsGroup(int group)
{
    return group >= 0 && group < kGroups;
}

bool ReadResolution(int group, tagSCREEN_RESOLUTIONEX* resolution, long* mode)
{
    resolution->nGroup = group;
    return HT_GetScreenWallResolution(g_lDeviceHandle, resolution, mode) != 0;
}

// The device index whose input cards and card regions the windows refer to: the platform's
// processor in upper-platform mode, else 0. -1 when the platform's one has no slot.
int CurrentDeviceIndex()
{
    if (theApp.g_PlatformLogin.nEnable != 1)
        return 0;
    const int device = theApp.GetClientDeviceIndex();
    return device >= 0 && device < CBCGPTessalyApp::kClientSdkSlots ? device : -1;
}

}  // namespace

// ---- Reading a group ----------------------------------------------------------------------------

tagGroupState CMainFrame::ReadGroupFromDevice(int nGroup, bool* pUnanswered)
{
    // Taken at the call: a later call answered after the library's reconnect would hide it.
    const auto goesOn = [pUnanswered](bool bAnswered) {
        if (!pUnanswered)
            return true;
        if (!bAnswered && contrl::LastCallUnanswered(g_lDeviceHandle))
            *pUnanswered = true;
        return !*pUnanswered;
    };
    if (pUnanswered)
        *pUnanswered = false;
    tagGroupState state;
    state.nGroup = nGroup;
    state.bEnableRead = HT_GetScreenWallEnableStatus(g_lDeviceHandle, nGroup, &state.nEnable) != 0;
    if (!goesOn(state.bEnableRead))
        return state;
    state.mode.nGroup = nGroup;
    state.bModeRead = HT_GetCombMode(g_lDeviceHandle, &state.mode) != 0;
    if (!goesOn(state.bModeRead))
        return state;
    // The resolution belongs to the grid: without the grid it is not read.
    if (state.bModeRead) {
        state.bResolutionRead = ReadResolution(nGroup, &state.resolution, &state.lResolutionMode);
        if (!goesOn(state.bResolutionRead))
            return state;
    }
    state.bWindowsRead = wallcmd::ReadWindowList(g_lDeviceHandle, nGroup, &state.windows);
    goesOn(state.bWindowsRead);
    return state;
}

void CMainFrame::ReadGroupState(int nGroup)
{
    const tagGroupState state = ReadGroupFromDevice(nGroup);
    RunOnUi([&] { TakeGroupState(state); });
}

void CMainFrame::NoteGroupListed(int group)
{
    if (!IsGroup(group))
        return;
    m_nGroupsTheProcessorHas |= 1u << group;
    if (CExampleView* view = GetWallView())
        view->SetGroupsTheProcessorHas(m_nGroupsTheProcessorHas);
    if (m_pLinkBackRereads)
        m_pLinkBackRereads->ProcessorHasGroup(group);
}

void CMainFrame::TakeGroupState(const tagGroupState& state, bool bKeepUnreadWindows)
{
    const int group = state.nGroup;
    if (!IsGroup(group))
        return;
    const bool bWindowsChange = state.bWindowsRead || !bKeepUnreadWindows;
    if (bWindowsChange)
        m_vecGroupWindows[group].clear();
    // A group that answers any of these is one the processor has: the link's return reads it.
    if (state.bEnableRead || state.bModeRead || state.bWindowsRead)
        NoteGroupListed(group);
    tagPanelConfig& record = m_PanelConfig[group];
    unsigned given = 0;
    if (state.bEnableRead) {
        record.bEnabled = state.nEnable;
        given |= CGroupsAsRead::kEnable;
    }
    if (state.bModeRead) {
        // A grid of no columns or rows is no grid: the configured one stays. The gaps are
        // always the processor's.
        if (state.mode.nCols > 0) {
            record.nCols = state.mode.nCols;
            given |= CGroupsAsRead::kCols;
        }
        if (state.mode.nRows > 0) {
            record.nRows = state.mode.nRows;
            given |= CGroupsAsRead::kRows;
        }
        record.nGapH = state.mode.nGapH;
        record.nGapV = state.mode.nGapV;
        given |= CGroupsAsRead::kGaps;
        if (state.bResolutionRead)
            TakeGroupResolution(group, state.resolution, state.lResolutionMode);
    }
    m_groupsAsRead.Took(group, given);
    if (!bWindowsChange)
        return;
    CMatrixManager::GetInstance().ClearGroupWindows(group);
    if (!state.bWindowsRead)
        return;
    TakeWindowList(group, state.windows, 0);
    if (CExampleView* view = GetWallView())
        view->m_wall.Record(ScreenGroup::Numbered(group)).bRead = true;
    // On the simulated matrix a wall may show another wall's group: the group's list as the
    // processor has it now (a connect's read, Refresh, the link's return) shows what became of a
    // command on it wherever the command came from, and its window notices go.
    if (g_nProcessorType == 2)
        NotifyGroupShown(group);
}

void CMainFrame::LeaveGroupsUnread(const std::vector<int>& groups)
{
    CWallChanges& changes = CWallChanges::Get();
    CExampleView* view = GetWallView();
    for (const int group : groups) {
        if (!IsGroup(group))
            continue;
        WriteLog(GetLogDir(), 0, "连接处理器: 屏组%d的窗口列表未能读出, 屏组不分配窗口号, 待再读", group + 1);
        tagUnreadGroup unread;
        unread.nPanel = unread.nGroup = group;
        wallcmd::MarkGroupUnread(unread);
        // Taken as a read-back the processor did not give, stamped after the mark: told, and
        // wanted by the retry.
        tagGroupReadBack read;
        read.group = changes.Unread(group).value_or(unread);
        read.stamp = changes.Stamp();
        read.bRead = false;
        if (view) {
            view->TakeOperatorsRead(this, std::move(read));
        } else {
            changes.WantRetry(group);
        }
    }
}

CMainFrame::tagWallsReadBack CMainFrame::ReadWallsBack()
{
    // Only the processors whose groups the connect reads keep their walls as window lists; the
    // others' walls are not the processor's lists, and stay as they are.
    tagWallsReadBack result;
    if (g_nProcessorType != 2 && g_nProcessorType != 4)
        return result;
    std::vector<int> groups;
    for (int group = 0; group < kGroups; ++group) {
        if (m_nGroupsTheProcessorHas & (1u << group))
            groups.push_back(group);
    }
    // No connect has read the processor: no wall shows its windows.
    if (groups.empty())
        return result;
    CExampleView* view = GetWallView();
    if (!view || !m_bOnline || contrl::LinkDown(g_lDeviceHandle)) {
        WriteLog(GetLogDir(), 0, "%s", "读回拼接墙: 未连接处理器, 各屏组保留原有窗口");
        LeaveGroupsUnread(groups);
        result.unread = groups;
        return result;
    }
    CWallChanges& changes = CWallChanges::Get();
    for (auto next = groups.begin(); next != groups.end(); ++next) {
        const int group = *next;
        // Unread until its list is taken, and stamped after the mark: a list that does not come
        // leaves the wall as it is, told and left to the retry, as a Refresh leaves it.
        tagUnreadGroup unread;
        unread.nPanel = unread.nGroup = group;
        // What the read brings replaces the wall as a scene call would: work of the operator's
        // on the group that it overtakes sends nothing, told with whoever read (the restore).
        changes.NoteReplaced(group, true);
        wallcmd::MarkGroupUnread(unread);
        const tagWallStamp stamp = changes.Stamp();
        bool bUnanswered = false;
        tagGroupState state = ReadGroupFromDevice(group, &bUnanswered);
        if (bUnanswered) {
            // Nobody answered: the library has let the link go, and whether a later read is
            // answered would depend on when its reconnect comes. The walls from this one on stay
            // as they are, told, for the link's return or the next Connect to read; each further
            // read would only wait out the time limit again.
            WriteLog(GetLogDir(), 0, "读回拼接墙: 处理器未应答屏组%d的读取, 此后各屏组保留原有窗口", group + 1);
            LeaveGroupsUnread(std::vector<int>(next, groups.end()));
            result.unread.insert(result.unread.end(), next, groups.end());
            view->InvalidateView();
            return result;
        }
        // The grid and resolution as the connect takes them; the list by the rules of a read-back.
        tagGroupReadBack read;
        read.group = changes.Unread(group).value_or(unread);
        read.stamp = stamp;
        read.bRead = state.bWindowsRead;
        read.items = std::move(state.windows);
        state.bWindowsRead = false;
        state.windows.clear();
        TakeGroupState(state, true);
        (read.bRead ? result.read : result.unread).push_back(group);
        // A wall the operator's hand works on takes it once that work has ended, as a read of the
        // background's: the command of the work then goes to no window the read replaced.
        if (platform::OperatorAtWork(group))
            view->TakeBackgroundRead(this, std::move(read), false);
        else
            view->TakeOperatorsRead(this, std::move(read));
    }
    view->InvalidateView();
    return result;
}

void CMainFrame::TakeWindowList(int nGroup, const std::vector<tagWINDOWITEM>& items, int nDevice)
{
    m_vecGroupWindows[nGroup].clear();
    const tagPanelConfig& record = m_PanelConfig[nGroup];
    std::set<int> seen;
    for (const tagWINDOWITEM& item : items) {
        CRect rc;
        rc.SetRect(item.nLeft, item.nTop, item.nRight, item.nBottom);
        // The simulated matrix keeps its windows as whole screens.
        const DeviceRectFault fault =
            g_nProcessorType == 2 ? DeviceRectToScreens(record, rc) : DeviceRectToWall(record, rc);
        if (fault != DeviceRectFault::None) {
            WriteLog(GetLogDir(), 0, "屏组%d的窗口%d未读入: %s (%d,%d,%d,%d)", nGroup + 1, item.nWindowId,
                     DeviceRectFaultText(fault), item.nLeft, item.nTop, item.nRight, item.nBottom);
            continue;
        }
        // One number is one window: a second window of the same number would be closed, moved
        // and locked with the first.
        if (!seen.insert(item.nWindowId).second) {
            WriteLog(GetLogDir(), 0, "屏组%d的窗口号%d重复, 后一个未读入", nGroup + 1, item.nWindowId);
            continue;
        }
        CMatrixManager::GetInstance().UpdateWindowSource(item.nSourceCard, item.nWindowId);
        tagDeviceWindow window;
        window.nWindowId = item.nWindowId;
        window.nSourceCard = item.nSourceCard;
        window.nSourceChannel = item.nSourceChannel;
        window.nRegionX = item.nSrcX;
        window.nRegionWidth = item.nSrcWidth;
        window.nRegionY = item.nSrcY;
        window.nRegionHeight = item.nSrcHeight;
        window.nCardType = CardTypeOf(nDevice, item.nSourceCard);
        window.nLeft = rc.left;
        window.nTop = rc.top;
        window.nRight = rc.right;
        window.nBottom = rc.bottom;
        m_vecGroupWindows[nGroup].push_back(window);
    }
}

int CMainFrame::CardTypeOf(int nDevice, int nSlotId) const
{
    if (nDevice < 0 || nDevice >= kGroups)
        return 0;
    const std::vector<tagSourceRecord>& sources = m_vecSources[nDevice];
    const auto it = std::find_if(sources.begin(), sources.end(),
                                 [nSlotId](const tagSourceRecord& r) { return r.nSlotId == nSlotId; });
    return it == sources.end() ? 0 : it->nCardType;
}

// ---- Resolution and timing --------------------------------------------------------------------------

void CMainFrame::ReadGroupResolution(int nGroup)
{
    tagSCREEN_RESOLUTIONEX resolution;
    long mode = 0;
    if (IsGroup(nGroup) && ReadResolution(nGroup, &resolution, &mode))
        TakeGroupResolution(nGroup, resolution, mode);
}

void CMainFrame::TakeGroupResolution(int nGroup, const tagSCREEN_RESOLUTIONEX& resolution, long lMode)
{
    if (!IsGroup(nGroup))
        return;
    g_nGroupResolution[nGroup][0] = resolution.nDeLength;
    g_nGroupResolution[nGroup][1] = resolution.nDeHeight;
    CSceneStore::GetInstance()->SetWallOutputParam(nGroup, static_cast<int>(lMode));
    tagPanelConfig& record = m_PanelConfig[nGroup];
    record.nResolutionMode = static_cast<int>(lMode);
    record.nUnitWidth = resolution.nDeLength;
    record.nUnitHeight = resolution.nDeHeight;
    record.nResolutionParam = resolution.nRefreshRate;
    int id = 0;
    const bool bIdFound = FindTimingId(nGroup, resolution.nDeLength, resolution.nDeHeight, &id);
    if (bIdFound)
        record.nResolutionId = id;
    m_groupsAsRead.Took(nGroup, CGroupsAsRead::kResolution | (bIdFound ? CGroupsAsRead::kResolutionId : 0u));
    StoreGroupTiming(nGroup, resolution);
}

void CMainFrame::StoreGroupTiming(int nGroup, const tagSCREEN_RESOLUTIONEX& resolution)
{
    if (!IsGroup(nGroup))
        return;
    tagRESOLUTION_TIMING timing = MakeTimingRecord(resolution);
    timing.nId = nGroup;
    // Every later group takes it too, so that a group the processor does not answer for holds the
    // timing of the group before it: the splicing pages pick a group's refresh rate from here.
    for (int group = nGroup; group < kGroups; ++group)
        g_CurOutputTiming[group] = timing;
}

int CMainFrame::FindTimingId(int nGroup, int nWidth, int nHeight, int* pId) const
{
    if (!IsGroup(nGroup) || m_PanelConfig[nGroup].nOutputType != 0)
        return 0;
    return FindCustomTimingId(nWidth, nHeight, pId);
}

int CMainFrame::FindCustomTimingId(int nWidth, int nHeight, int* pId)
{
    const CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    const int count = tables->GetResolutionCount(0);
    for (int n = 0; n < count; ++n) {
        tagRESOLUTION_TIMING entry;
        if (!tables->GetResolutionItemAt(0, n, &entry))
            continue;
        if (entry.nDeLength == nWidth && entry.nDeHeight == nHeight) {
            if (pId)
                *pId = entry.nId;
            return 1;
        }
    }
    return 0;
}

// ---- Refreshes ----------------------------------------------------------------------------------------

int CMainFrame::QueryGroupWindows(int nGroup)
{
    // The mixed matrix's outputs are its one wall's windows.
    if (IsGroup(nGroup) && g_nProcessorType == 5) {
        ReadKorvaths500OutputMap(CDeviceList::GetInstance().GetCurrentIndex());
        RebuildGroupWindows(0);
        if (CExampleView* view = GetWallView())
            view->InvalidateView();
        return 0;
    }
    if (!IsGroup(nGroup) || (g_nProcessorType != 2 && g_nProcessorType != 4))
        return 0;
    CExampleView* view = GetWallView();
    if (!view)
        return 0;
    // Without a link (or one the library gave up) there is nothing to read: the group stays as it is.
    if (!m_bOnline || contrl::LinkDown(g_lDeviceHandle)) {
        WriteLog(GetLogDir(), 0, "重新读取窗口: 未连接处理器, 屏组%d保留原有窗口", nGroup + 1);
        return 0;
    }
    // Unread until the list is taken (a scene it was read for stays named): a list that does not
    // come leaves the group to the retry, with its windows as they were and the operator told.
    tagUnreadGroup unread;
    unread.nPanel = unread.nGroup = nGroup;
    wallcmd::MarkGroupUnread(unread);
    // The group's enable state, grid and resolution stay as they are: only the windows change.
    tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, *CWallChanges::Get().Unread(nGroup));
    read.bRefresh = true;
    view->TakeOperatorsRead(this, std::move(read));
    view->InvalidateView();
    return 0;
}

bool CMainFrame::QueryPlatformWindows(int nGroup)
{
    const int device = CurrentDeviceIndex();
    if (!IsGroup(nGroup) || device < 0 || g_nProcessorType != 4)
        return false;
    std::list<ClientSDK::_window_info_> windows;
    if (ClientSDK::client_query_all_windows(g_nClientSdkHandle, theApp.g_strControlIID, nGroup, windows) != 0) {
        WriteLog(GetLogDir(), 0, "重新读取窗口: 平台未给出屏组%d的窗口列表, 屏组保留原有窗口", nGroup + 1);
        return false;
    }
    std::vector<tagWINDOWITEM> items;
    for (const ClientSDK::_window_info_& info : windows) {
        items.push_back({info.nCardId, info.nChannel, info.nWindowId, info.nCutX, info.nCutWidth, info.nCutY,
                         info.nCutHeight, info.nLeft, info.nTop, info.nRight, info.nBottom});
    }
    TakeWindowList(nGroup, items, device);
    if (CExampleView* view = GetWallView())
        view->InvalidateView();
    return true;
}

int CMainFrame::CountEnabledGroups() const
{
    return static_cast<int>(std::count_if(std::begin(m_PanelConfig), std::end(m_PanelConfig),
                                          [](const tagPanelConfig& r) { return r.bEnabled != 0; }));
}

// ---- Card channels and preview strips -------------------------------------------------------------------

void CMainFrame::RelinkWindowsToCardChannels()
{
    if (g_nProcessorType != 2 && g_nProcessorType != 3 && g_nProcessorType != 4)
        return;
    const int device = CurrentDeviceIndex();
    if (device < 0)
        return;
    const std::map<int, tagSourceRegions>& cards = m_mapInputCards[device];
    for (std::vector<tagDeviceWindow>& records : m_vecGroupWindows) {
        for (tagDeviceWindow& record : records) {
            const auto card = cards.find(record.nSourceCard);
            if (card == cards.end())
                continue;
            for (const tagSignalMode& region : card->second.vecModes) {
                if (region.hstart == record.nRegionX && region.vstart == record.nRegionY
                    && region.hsize == record.nRegionWidth && region.vsize == record.nRegionHeight) {
                    record.nCardChannel = region.id;
                    break;
                }
            }
        }
    }
}

void CMainFrame::SplitPreviewChannels()
{
    g_PreviewChannelsLow.clear();
    g_PreviewChannelsHigh.clear();
    for (const tagSourceRecord& source : m_vecSources[0]) {
        if (source.nCardType == kNeverPlacedCardType)
            continue;
        std::map<int, int>& strip = source.nSlotId <= kLowPreviewSlots ? g_PreviewChannelsLow : g_PreviewChannelsHigh;
        strip.emplace(static_cast<int>(strip.size()) + 1, source.nSlotId);
    }
}
