// The connection watcher of the main frame: starting and stopping its worker, and taking what
// it reads on the user-interface thread.
#include "frame/MainFrame.h"
#include "frame/sources/FrameSourceTreeContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/RunOnThread.h"
#include "link/ConnectionWatcher.h"
#include "matrix/SDIMatrixRouting.h"
#include "platform/DeviceWait.h"
#include "wall/view/ExampleView.h"

#include <QTime>

#include <climits>
#include <optional>

namespace {

constexpr uint kCaptionDelayMs = 100;
constexpr int kMixMatrixType = 5;
constexpr int kWatchedSdiMatrixType = 6;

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
    CFrameWatcherContext(CMainFrame* frame, quint64 generation, long handle, int processorType)
        : m_frame(frame), m_generation(generation), m_handle(handle), m_processorType(processorType)
    {
    }

    void PollSucceeded(std::vector<tagSourceRecord> records, bool bLinkCameBack) override
    {
        // Windows closed or opened while the link was down: the view shows the device again.
        std::vector<tagGroupState> groups;
        if (bLinkCameBack && (m_processorType == 2 || m_processorType == 4)) {
            for (int group = 0; group < 4; ++group)
                groups.push_back(CMainFrame::ReadGroupFromDevice(group));
        }
        // Likewise the SDI matrix's routes: a switch it carried out but answered too late, or
        // made while the link was down, shows only when they are read again.
        std::optional<tagSdiRouteRead> sdiRoutes;
        if (bLinkCameBack && m_processorType == kWatchedSdiMatrixType) {
            tagSdiRouteRead read;
            if (CSDIMatrixRouting::GetInstance().ReadFromDevice(m_handle, &read))
                sdiRoutes = std::move(read);
        }
        Post(true, std::move(records), std::move(groups), std::move(sdiRoutes));
    }

    void PollFailed() override { Post(false, {}, {}, std::nullopt); }

private:
    void Post(bool bSucceeded, std::vector<tagSourceRecord> records, std::vector<tagGroupState> groups,
              std::optional<tagSdiRouteRead> sdiRoutes)
    {
        CMainFrame* frame = m_frame;
        const quint64 generation = m_generation;
        PostToThreadOf(
            frame,
            [frame, generation, bSucceeded, records = std::move(records), groups = std::move(groups),
             sdiRoutes = std::move(sdiRoutes)]() mutable {
                // Not inside an operator's device call that waits: the hand-over rebuilds the
                // tables and the wall that call works on.
                platform::RunWhenNoDeviceWaits(frame, [frame, generation, bSucceeded, records = std::move(records),
                                                       groups = std::move(groups),
                                                       sdiRoutes = std::move(sdiRoutes)]() mutable {
                    frame->TakeWatcherPoll(generation, bSucceeded, std::move(records), std::move(groups),
                                           sdiRoutes ? &*sdiRoutes : nullptr);
                });
            });
    }

    CMainFrame* const m_frame;
    const quint64 m_generation;
    const long m_handle;
    const int m_processorType;
};

namespace {

// The watcher's thread.
unsigned ConnectThreadProc(CMainFrame* frame, std::stop_token stop, quint64 generation, long handle,
                           int pollSeconds, int processorType)
{
    CFrameWatcherContext context(frame, generation, handle, processorType);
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
    const int processorType = g_nProcessorType;
    m_hConnectThread = CWorkerThread::Start("watcher", [=, this](std::stop_token stop) {
        ConnectThreadProc(this, stop, generation, handle, pollSeconds, processorType);
    });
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
    m_hConnectThread->RequestStop();
    // The watcher posts to the frame until it returns: wait for it whole. Its sleeps wake on the
    // stop; a device call it is in ends by the library's time-out.
    m_hConnectThread->WaitFinished(UINT_MAX);
    StopThread(&m_hConnectThread, 0);
    ++m_nWatcherGeneration;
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
        return;
    }
    // The time is the first failed poll's: the ones after it while the link stays down keep it.
    if (m_operatorNotices.Has(device))
        return;
    TakeOperatorNotice({DeviceFailure::ProcessorLinkLost,
                        {CurrentProcessorName(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))}},
                       false);
}

void CMainFrame::TakeWatcherPoll(quint64 nGeneration, bool bSucceeded, std::vector<tagSourceRecord> records,
                                 std::vector<tagGroupState> groups, const tagSdiRouteRead* pSdiRoutes)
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
    if (pSdiRoutes)
        TakeSdiRouteRead(*pSdiRoutes);
    if (groups.empty())
        return;
    for (const tagGroupState& state : groups)
        TakeGroupState(state);
    RelinkWindowsToCardChannels();
    RebuildWallWindows();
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
