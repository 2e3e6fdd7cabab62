// The connection watcher of the main frame: starting and stopping its worker, and taking what
// it reads on the user-interface thread.
#include "frame/MainFrame.h"
#include "frame/sources/FrameSourceTreeContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"
#include "link/ConnectionWatcher.h"
#include "link/KorvathsQuery.h"
#include "link/LinkBackRereads.h"
#include "matrix/SDIMatrixRouting.h"
#include "platform/DeviceWait.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTime>

#include <memory>
#include <optional>

namespace {

constexpr uint kCaptionDelayMs = 100;
constexpr int kMixMatrixType = 5;

// The current controller as the operator knows it: its name and where it is reached.
QString CurrentProcessorName()
{
    const int current = CDeviceList::GetInstance().GetCurrentIndex();
    std::map<int, tagControllerInfo> devices;
    CDeviceList::GetInstance().GetDeviceMap(devices);
    const auto found = devices.find(current);
    if (found == devices.end())
        return QString::number(current);
    const tagControllerInfo& c = found->second;
    const QString place = c.nNetMode ? c.strIP : QStringLiteral("COM%1").arg(c.nCom);
    return c.strName.isEmpty() ? place : QStringLiteral("%1 (%2)").arg(c.strName, place);
}

}  // namespace

// The frame as its watcher sees it: the device reads a poll calls for are made on the watcher's
// thread, everything else is posted to the user-interface thread with the watcher's generation,
// so that the posts of a watcher stopped meanwhile are dropped there.
class CFrameWatcherContext : public IConnectionWatcherContext {
public:
    CFrameWatcherContext(CMainFrame* frame, std::stop_token stop, quint64 generation, long handle,
                         std::shared_ptr<CLinkBackRereads> rereads)
        : m_frame(frame), m_stop(std::move(stop)), m_generation(generation), m_handle(handle),
          m_rereads(std::move(rereads))
    {
    }

    void PollSucceeded(std::vector<tagSourceRecord> records, bool bLinkCameBack) override
    {
        // Nothing but the poll unless the link came back, or that read did not get everything.
        const CLinkBackRereads::tagReads reads = m_rereads->AtGoodPoll(bLinkCameBack);
        // Windows closed or opened while the link was down: until its list is taken, a group the
        // program had is unread, so that no window number it may use is handed out meanwhile.
        CWallChanges& changes = CWallChanges::Get();
        for (int group = 0; group < CLinkBackRereads::kGroups; ++group) {
            if (!reads.HasGroup(group) || !m_rereads->HadGroup(group))
                continue;
            tagUnreadGroup unread;
            unread.nPanel = unread.nGroup = group;
            wallcmd::MarkGroupUnread(unread);
        }
        std::vector<tagGroupState> groups;
        std::vector<tagWallStamp> stamps;
        for (int group = 0; group < CLinkBackRereads::kGroups; ++group) {
            if (!reads.HasGroup(group))
                continue;
            // Stamped first: a command or a rebuild that comes while it is read is seen at its take.
            stamps.push_back(changes.Stamp());
            groups.push_back(CMainFrame::ReadGroupFromDevice(group));
            m_rereads->GroupRead(group, groups.back().bWindowsRead);
        }
        // Likewise the SDI matrix's routes: a switch it carried out but answered too late, or
        // made while the link was down, shows only when they are read again.
        std::optional<tagSdiRouteRead> sdiRoutes;
        if (reads.bSdiRoutes) {
            tagSdiRouteRead read;
            const bool bRead = CSDIMatrixRouting::GetInstance().ReadFromDevice(m_handle, &read);
            m_rereads->SdiRoutesRead(bRead);
            if (bRead)
                sdiRoutes = std::move(read);
        }
        // And the mixed matrix's outputs.
        std::optional<tagKorvathsReread> mixOutputs;
        if (reads.bMixOutputs)
            mixOutputs = ReadMixOutputs();
        Post(true, std::move(records), std::move(groups), std::move(stamps), std::move(sdiRoutes),
             std::move(mixOutputs));
    }

    void PollFailed() override
    {
        m_rereads->LinkLost();
        Post(false, {}, {}, {}, std::nullopt, std::nullopt);
    }

private:
    // The outputs of the current controller's combination, when every output and cell answered;
    // none when the watcher stops meanwhile, or when the next good poll is to read them again.
    std::optional<tagKorvathsReread> ReadMixOutputs()
    {
        tagKorvathsReread read;
        tagKorvathsQueryPlan plan;
        bool bPlanned = false;
        // The plan is made from the user-interface thread's tables. The wait for it ends with
        // this watcher's stop, never with the frame's: a disconnect waits for the watcher.
        const bool bAnswered = RunOnThreadOf(m_frame, m_stop, [&] {
            read.nController = CDeviceList::GetInstance().GetCurrentIndex();
            read.nChanges = CMixMatrixStore::GetInstance().OutputChanges();
            bPlanned = m_frame->MakeKorvathsQueryPlan(read.nController, &plan) && plan.CellCount() > 0;
        });
        if (!bAnswered)
            return std::nullopt;
        if (!bPlanned) {
            // No wall to read: nothing is wanted again.
            m_rereads->MixOutputsRead(true);
            return std::nullopt;
        }
        // On this thread, stopped by the watcher's stop, and with no progress to show: the
        // operator is not waiting for it.
        QueryKorvaths500Outputs(plan, m_stop, &read.outputs);
        m_rereads->MixOutputsRead(read.outputs.bComplete);
        if (!read.outputs.bComplete)
            return std::nullopt;
        return read;
    }

    void Post(bool bSucceeded, std::vector<tagSourceRecord> records, std::vector<tagGroupState> groups,
              std::vector<tagWallStamp> stamps, std::optional<tagSdiRouteRead> sdiRoutes,
              std::optional<tagKorvathsReread> mixOutputs)
    {
        CMainFrame* frame = m_frame;
        const quint64 generation = m_generation;
        PostToThreadOf(
            frame,
            [frame, generation, bSucceeded, records = std::move(records), groups = std::move(groups),
             stamps = std::move(stamps), sdiRoutes = std::move(sdiRoutes), mixOutputs = std::move(mixOutputs)]() mutable {
                // Not inside an operator's device call that waits: the hand-over rebuilds the
                // tables and the wall that call works on.
                platform::RunWhenNoDeviceWaits(frame, [frame, generation, bSucceeded, records = std::move(records),
                                                       groups = std::move(groups), stamps = std::move(stamps),
                                                       sdiRoutes = std::move(sdiRoutes),
                                                       mixOutputs = std::move(mixOutputs)]() mutable {
                    frame->TakeWatcherPoll(generation, bSucceeded, std::move(records), std::move(groups),
                                           std::move(stamps), sdiRoutes ? &*sdiRoutes : nullptr,
                                           mixOutputs ? &*mixOutputs : nullptr);
                });
            });
    }

    CMainFrame* const m_frame;
    const std::stop_token m_stop;
    const quint64 m_generation;
    const long m_handle;
    const std::shared_ptr<CLinkBackRereads> m_rereads;
};

namespace {

// The watcher's thread.
unsigned ConnectThreadProc(CMainFrame* frame, std::stop_token stop, quint64 generation, long handle,
                           int pollSeconds, std::shared_ptr<CLinkBackRereads> rereads)
{
    CFrameWatcherContext context(frame, stop, generation, handle, std::move(rereads));
    return CConnectionWatcher(context, handle, pollSeconds).Run(stop);
}

}  // namespace

void CMainFrame::StartConnectThread()
{
    if (!m_bAutoCheckSourceList)
        return;
    EndConnectThread();
    g_bStopConnectThread = 0;
    const quint64 generation = m_nWatcherGeneration;
    const long handle = g_lDeviceHandle;
    const int pollSeconds = m_nPollTime;
    // What the connect read had got: what the watcher reads again when its read after the link
    // came back did not get it.
    auto rereads = std::make_shared<CLinkBackRereads>(g_nProcessorType, m_nGroupsTheProcessorHas, m_bSdiRoutesRead);
    m_pLinkBackRereads = rereads;
    m_hConnectThread = CWorkerThread::Start("watcher", [=, this](std::stop_token stop) {
        ConnectThreadProc(this, stop, generation, handle, pollSeconds, rereads);
    });
    CWallChanges::Get().SetLinkReturnReads(true);
}

void CMainFrame::StopConnectThread()
{
    if (m_bAutoCheckSourceList && m_hConnectThread)
        EndConnectThread();
}

void CMainFrame::EndConnectThread()
{
    if (!m_hConnectThread)
        return;
    g_bStopConnectThread = 1;
    // Its sleeps, its device call and its hand-overs all end on the stop, so the wait is short;
    // meanwhile only painting runs. What it posted before is dropped by the generation.
    StopThreadWhileWaiting(&m_hConnectThread, kWorkerStopMs, ProcessorWaitName().c_str());
    ++m_nWatcherGeneration;
    CWallChanges::Get().SetLinkReturnReads(false);
    // A link lost meanwhile comes back by Connect alone now, and the notices say so.
    RetellLinkLost();
}

void CMainFrame::WatchUnansweredCalls()
{
    // Any thread, at any time: the frame is only reached on its own thread, and only while it lives.
    const QPointer<CMainFrame> self(this);
    m_unansweredHookBefore = contrl::SetUnansweredHook([self](long handle) {
        PostToThreadOf(QCoreApplication::instance(), [self, handle] {
            if (!self)
                return;
            platform::RunWhenNoDeviceWaits(self.data(), [self, handle] {
                if (self)
                    self->TakeUnansweredCall(handle);
            });
        });
    });
}

void CMainFrame::EndUnansweredCallWatch()
{
    contrl::SetUnansweredHook(std::move(m_unansweredHookBefore));
}

void CMainFrame::TakeUnansweredCall(long lHandle)
{
    // A connect under way asks at its end, of the link it ended with.
    if (m_bConnecting || lHandle != g_lDeviceHandle)
        return;
    GoOfflineIfLinkDown();
}

bool CMainFrame::GoOfflineIfLinkDown()
{
    // With the watcher its next poll finds the link down, and the library's reconnect brings it back.
    if (!m_bOnline || m_hConnectThread || !contrl::LinkDown(g_lDeviceHandle))
        return false;
    WriteLog(GetLogDir(), 0, "%s", "处理器未应答, 连接已断开 (连接监视未开启): 按“连接”重新连接");
    TellLinkLost(true);
    SetOnline(0);
    return true;
}

void CMainFrame::SetOnline(int bOnline)
{
    m_bOnline = m_bLinkUp = bOnline;
    // A peer's query is answered with the state the watcher last saw.
    ReportPresenceState();
    SetTimer(kCaptionTimer, kCaptionDelayMs);
}

void CMainFrame::TellLinkLost(bool bLost)
{
    const QString device = NoticeDevice(DeviceFailure::ProcessorLinkLost, {});
    if (!bLost) {
        TakeOperatorNotice({DeviceFailure::ProcessorLinkLost, {}}, true);
        // What Refresh answered while the link was down is no longer so.
        if (m_operatorNotices.ClearIf(
                [](const tagOperatorNotice& n) {
                    return n.failure == DeviceFailure::RefreshLinkDown || n.failure == DeviceFailure::RefreshNotConnected;
                }))
            ShowOperatorNotices();
        return;
    }
    // The time is the first failed poll's: the ones after it while the link stays down keep it.
    if (m_operatorNotices.Has(device))
        return;
    TakeOperatorNotice({LinkLostFailure(), {CurrentProcessorName(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))}},
                       false);
    TellUnreadGroupsLinkDown();
}

DeviceFailure CMainFrame::LinkLostFailure()
{
    // What brings the link back: the watcher's reconnect while it runs, else only Connect.
    return CWallChanges::Get().LinkReturnReads() ? DeviceFailure::ProcessorLinkLost
                                                 : DeviceFailure::ProcessorLinkLostAtConnect;
}

void CMainFrame::RetellLinkLost()
{
    const tagOperatorNotice* standing = m_operatorNotices.Find(NoticeDevice(DeviceFailure::ProcessorLinkLost, {}));
    if (!standing)
        return;
    if (standing->failure != LinkLostFailure()) {
        const QStringList args = standing->args;
        TakeOperatorNotice({LinkLostFailure(), args}, false);
    }
    TellUnreadGroupsLinkDown();
}

void CMainFrame::TakeWatcherPoll(quint64 nGeneration, bool bSucceeded, std::vector<tagSourceRecord> records,
                                 std::vector<tagGroupState> groups, std::vector<tagWallStamp> stamps,
                                 const tagSdiRouteRead* pSdiRoutes, const tagKorvathsReread* pMixOutputs)
{
    if (nGeneration != m_nWatcherGeneration)
        return;
    TellLinkLost(!bSucceeded);
    if (!bSucceeded) {
        SetOnline(0);
        return;
    }
    SetOnline(1);
    // An empty list proves the link, but the cards are kept.
    if (!records.empty())
        ReloadSourcesIfChanged(std::move(records));
    bool bNoticesCleared = false;
    if (pSdiRoutes) {
        TakeSdiRouteRead(*pSdiRoutes);
        // A switch the matrix carried out but answered too late was told as failed.
        const CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
        bNoticesCleared |= m_operatorNotices.ClearIf([&](const tagOperatorNotice& n) { return routing.ShowsDone(n); });
    }
    if (bNoticesCleared)
        ShowOperatorNotices();
    const bool bMixTaken = pMixOutputs && TakeKorvathsReread(*pMixOutputs);
    CExampleView* view = GetWallView();
    for (size_t n = 0; n < groups.size(); ++n) {
        tagGroupState& state = groups[n];
        // The group's grid and resolution whatever came of its list: no window command changes them.
        // They remake the panel, so they wait for the operator's work on it as its list does.
        tagGroupState grid = state;
        grid.bWindowsRead = false;
        grid.windows.clear();
        if (!view) {
            TakeGroupState(grid, true);
            continue;
        }
        view->TakeBackgroundRebuild(state.nGroup, [this, generation = nGeneration, grid]() mutable {
            if (generation == m_nWatcherGeneration)
                TakeGroupState(grid, true);
        });
        // The list by the rules of a read-back: rebuilt from it when nothing came between, kept and
        // left to the retry otherwise; a group the program had that could not be read is told.
        tagGroupReadBack read;
        read.group.nPanel = read.group.nGroup = state.nGroup;
        if (const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(state.nGroup);
            unread && unread->nGroup == state.nGroup)
            read.group = *unread;
        // Rebuilt as a Refresh rebuilds it, whatever marked it.
        read.group.bSceneRoad = false;
        read.stamp = n < stamps.size() ? stamps[n] : tagWallStamp();
        read.bRead = state.bWindowsRead;
        read.items = std::move(state.windows);
        // Held while the operator works on its panel.
        view->TakeBackgroundRead(this, std::move(read), false);
    }
    // The mixed matrix's one wall likewise; it is the processor's too, so a panel in design mode
    // keeps its design.
    if (bMixTaken) {
        const auto rebuild = [this] {
            if (CExampleView* wall = GetWallView())
                wall->TakeBesideDesigns([this] { RebuildGroupWindows(0); });
            else
                RebuildGroupWindows(0);
        };
        if (view)
            view->TakeBackgroundRebuild(0, rebuild);
        else
            rebuild();
    }
}

int CMainFrame::ReloadSourcesIfChanged(std::vector<tagSourceRecord> records)
{
    try {
        m_vecNewSources = std::move(records);
        const tagSourceListChange change = CompareSourceLists(m_vecSources[0], m_vecNewSources);
        if (change.bCountChanged) {
            WriteLog(GetLogDir(), 0, "%s", "重新加载信号源列表");
            WriteLog(GetLogDir(), 0, "%s", "数量变化");
        }
        for (const auto& [slotId, valid] : change.vecChangedCards) {
            WriteLog(GetLogDir(), 0, "%s", "重新加载信号源列表");
            WriteLog(GetLogDir(), 0, "Id=%d,Valid=%d", slotId, valid);
        }
        if (!change.bChanged)
            return 0;
        m_vecSources[0] = m_vecNewSources;
        CSignalSourceTree& tree = m_wndNavigationBar.m_wndSourceTree;
        tree.SetDefaultContext(MakeFrameSourceTreeContext(this));
        if (g_nProcessorType != kMixMatrixType)
            return tree.FillTreeInputs();
        // The mixed matrix's tree shows no cards: a new count changes nothing in it.
        return change.bCountChanged ? 0 : tree.FillTreeMixMatrix();
    } catch (...) {
        return 0;
    }
}
