// The frame's services that read the wall's windows again from the processor, carry them over to a
// new output resolution, and read the processor's output cards.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/WallCommandRules.h"
#include "ui/RibbonProgressBar.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <exception>
#include <map>

namespace {

constexpr int kGroups = 4;
constexpr int kOutputCardAsked = 7;
constexpr int kOutputCardWithSignal = 10;

int CurrentGroup()
{
    return g_nPanel >= 0 && g_nPanel < kGroups ? g_nPanel : 0;
}

}  // namespace

// The processor's output slot cards (device calls on the calling thread, the table taken in on the
// user-interface thread); offline, one slot per screen of the enabled panels when none is known.
void CMainFrame::ReadOutputCards()
{
    bool online = false;
    if (!RunOnUi([&] { online = m_bOnline != 0; }))
        return;
    if (!online) {
        RunOnUi([&] {
            if (m_mapOutputCards.empty())
                m_mapOutputCards = wallrules::DefaultOutputCards(m_PanelConfig);
        });
        return;
    }
    std::map<int, tagOUTPUTSOURCE> cards;
    if (ReadOutputCardTable(&cards))
        RunOnUi([&] { m_mapOutputCards = std::move(cards); });
}

bool CMainFrame::ReadOutputCardTable(std::map<int, tagOUTPUTSOURCE>* pCards)
{
    tagOUTPUTSOURCE_LIST* list = nullptr;
    if (!HT_QueryAllOutputSlotCardList(g_lDeviceHandle, &list) || !list) {
        WriteLog(GetLogDir(), 0, "输出卡: 处理器未给出输出卡列表");
        return false;
    }
    std::map<int, tagOUTPUTSOURCE>& cards = *pCards;
    cards.clear();
    for (int n = 0; n < list->nCount; ++n) {
        tagOUTPUTSOURCE card = list->pItems[n];
        card.szName[sizeof(card.szName) - 1] = '\0';
        if (card.nCardType == kOutputCardAsked) {
            int kind = 0;
            const bool answered = HT_GetOutputCardType(g_lDeviceHandle, card.nSlotId, &kind) != 0;
            card.nCardType = answered && kind != 0 ? kOutputCardWithSignal : kOutputCardAsked;
        }
        cards[card.nSlotId] = card;
    }
    HT_DestroyOutputSlotCardList(&list);
    return true;
}

int CMainFrame::GetOutputCardType(int slot) const
{
    const auto it = m_mapOutputCards.find(slot);
    return it == m_mapOutputCards.end() ? 0 : it->second.nCardType;
}

void CMainFrame::ReloadGroupWindows()
{
    if (!m_bReloadAllowed)
        return;
    m_bReloadAllowed = 0;
    // Allowed again however the reload ends.
    struct Allow {
        int& flag;
        ~Allow() { flag = 1; }
    } allow{m_bReloadAllowed};
    const int g = CurrentGroup();
    const int type = g_nProcessorType;
    // A link the library gave up (or none) answers nothing: no call goes, no group is left unread
    // to a retry that could only fail, and the operator learns why nothing changed.
    const bool bListsWindows = (type == 2 || type == 4) && theApp.g_PlatformLogin.nEnable != 1;
    if (bListsWindows && TellRefreshOnLinkDown(g))
        return;
    if (type == 0 || type == 2 || type == 4 || type == 5) {
        try {
            if (CExampleView* view = GetWallView()) {
                // The processors that list their windows keep the group's until its list comes;
                // the others' view is made from the records alone.
                if (type == 0 || type == 5) {
                    m_vecGroupWindows[g].clear();
                    ClearWallWindows(g);
                }
                RefreshWindowsFromDevice();
                RefreshGroupWindowInfo(g);
                view->InvalidateView();
                // The link may have gone under the refresh's own calls, before the watcher or
                // anything else noticed: the operator learns that the group was not refreshed.
                if (bListsWindows)
                    TellRefreshOnLinkDown(g);
            }
        } catch (const std::exception& e) {
            WriteLog(GetLogDir(), 0, "重新读取窗口: 屏组%d中断: %s", g + 1, e.what());
        }
    } else if (type == 6) {
        ReadSdiMatrixMap();
    }
}

bool CMainFrame::TellRefreshOnLinkDown(int nGroup)
{
    if (m_bOnline && !contrl::LinkDown(g_lDeviceHandle))
        return false;
    WriteLog(GetLogDir(), 0, "重新读取窗口: 与处理器的连接已断开, 屏组%d未刷新", nGroup + 1);
    // Offline with no lost link told: the operator let the link go (Disconnect, a controller
    // switch) or no connect took; only Connect brings it.
    const bool bAtConnect = !m_bOnline && !m_operatorNotices.Has(NoticeDevice(DeviceFailure::ProcessorLinkLost, {}));
    NotifyOperator(bAtConnect ? DeviceFailure::RefreshNotConnected : DeviceFailure::RefreshLinkDown,
                   {QString::number(nGroup + 1)});
    // Nor does a later Refresh read the groups that waited for one.
    TellUnreadGroupsLinkDown();
    return true;
}

int CMainFrame::RefreshWindowsFromDevice()
{
    return RefreshWindowsFromDevice(CurrentGroup());
}

int CMainFrame::RefreshWindowsFromDevice(int g)
{
    const int type = g_nProcessorType;
    // The group's windows come again from what was just read, the other groups stay as they are:
    // their records were read long ago and know nothing of the windows opened, moved or closed since.
    bool bRebuild = type == 0;
    if (type == 2) {
        QueryGroupWindows(g);
    } else if (type == 4 && theApp.g_PlatformLogin.nEnable == 1) {
        QueryPlatformCardUrls(theApp.GetClientDeviceIndex(), true);
        MapIPCardUrlsToCameras();
        bRebuild = QueryPlatformWindows(g);
    } else if (type == 4) {
        if (theApp.g_PlatformLogin.n3PartyPlatformEnable != 1)
            ReadGroupResolution(g);
        if (!g_bDecoderUseI2C) {
            RefreshIPCardUrls();
            MapIPCardUrlsToCameras();
        }
        QueryGroupWindows(g);
    } else if (type == 5) {
        if (!g_bDecoderUseI2C) {
            RefreshIPCardUrls();
            MapIPCardUrlsToCameras();
        }
        QueryGroupWindows(g);
    }
    if (m_pProgressBar)
        m_pProgressBar->SetPos(0);
    if (bRebuild) {
        RelinkWindowsToCardChannels();
        RebuildGroupWindows(g);
    }
    if (CExampleView* view = GetWallView())
        view->RestoreDecoderCameras();
    return 1;
}

int CMainFrame::SyncWindowPositions()
{
    CExampleView* view = GetWallView();
    if (!view)
        return 0;
    const int type = g_nProcessorType;
    if (type == 5) {
        RebuildMixMatrixCells(CurrentGroup());
        return 1;
    }
    if (type != 2 && type != 4)
        return 0;
    const int width = g_nGroupResolution[0][0];
    const int height = g_nGroupResolution[0][1];
    const int W = m_PanelConfig[0].nUnitWidth;
    const int H = m_PanelConfig[0].nUnitHeight;
    // Without the old output size the windows cannot be carried over: they stay where they are.
    if (width <= 0 || height <= 0) {
        WriteLog(GetLogDir(), 0, "窗口位置: 屏组1的输出尺寸未知, 窗口未移动");
        return 0;
    }
    std::map<int, wallrules::tagRelativeEdges> edges;
    for (const tagWallWindow& w : view->m_wall.windows[0]) {
        wallrules::tagRelativeEdges e;
        wallrules::RelativeEdges(w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom, width, height, &e);
        edges[w.nPos] = e;
    }
    // The windows are Wall 1's, in the processor's group the wall shows (on the simulated matrix
    // not always the first).
    const int group = wallcmd::GroupShownOn(view->m_wall, 0, type).Index();
    tagWINCONTEXTLIST* list = nullptr;
    if (!HT_QueryWindowList(g_lDeviceHandle, group, &list) || !list)
        return 0;
    for (int n = 0; n < list->nCount; ++n) {
        const tagWINDOWITEM& item = list->pItems[n];
        const auto it = edges.find(item.nWindowId);
        if (it == edges.end())
            continue;
        tagWINCONTEXT context;
        context.nInput = item.nSourceCard;
        context.nGroup = group;
        context.nWindowId = item.nWindowId;
        context.nSrcX = item.nSrcX;
        context.nSrcWidth = item.nSrcWidth;
        context.nSrcY = item.nSrcY;
        context.nSrcHeight = item.nSrcHeight;
        wallrules::PlaceOnOutput(it->second, W, H, &context);
        if (!wallcmd::Counted(group, HT_MoveWindowEx(g_lDeviceHandle, &context)))
            WriteLog(GetLogDir(), 0, "窗口位置: 处理器未移动窗口%d", item.nWindowId);
    }
    HT_DestroyWindowList(&list);
    return 0;
}

void CMainFrame::RefreshGroupWindowInfo(int g)
{
    // The camera tree of the group's windows comes with its room; the windows show what the view
    // holds, and the decoder-card windows' cameras are heard anew.
    RefreshCardAudio(g);
    if (CExampleView* view = GetWallView())
        view->InvalidateView();
}
