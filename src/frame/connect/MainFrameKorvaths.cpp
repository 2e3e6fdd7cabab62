// The Korvath 500 mixed matrix's wall after a connect and on a refresh: each output's resolution,
// the input feeding each output cell of the combination, and the processor's logical/physical
// input map. The device calls run on a worker (the connect's, or the output query's own), the
// tables change on the user-interface thread.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"
#include "link/KorvathsQuery.h"
#include "link/LinkBackRereads.h"

#include <algorithm>

namespace {

constexpr uint kMixMatrixTimer = 2032;

}  // namespace

// ---- The output query of a connect ------------------------------------------------------------------

bool CMainFrame::MakeKorvathsQueryPlan(int nController, tagKorvathsQueryPlan* pPlan) const
{
    *pPlan = tagKorvathsQueryPlan();
    if (g_nProcessorType != 5)
        return false;
    pPlan->bMixedMatrix = true;
    pPlan->lHandle = g_lDeviceHandle;
    // The combination over a copy of group 0's record: no combination, group 0's grid.
    tagPanelConfig record = m_PanelConfig[0];
    CMixMatrixStore& store = CMixMatrixStore::GetInstance();
    store.GetCombination(nController, &record.nCols, &record.nRows);
    pPlan->nCols = record.nCols;
    pPlan->nRows = record.nRows;
    for (int f = 1; f <= pPlan->CellCount(); ++f) {
        tagMixOutput logical;
        pPlan->vecCellOutputs.push_back(store.FindLogicalOutput(nController, f, &logical) ? logical.nPhysical : f);
    }
    return true;
}

void CMainFrame::StartKorvaths500Query(int nController)
{
    // A query still running belongs to a connect given up: it is not this one's.
    StopKorvaths500Query();
    g_bKorvathsQueryDone = 0;
    g_nKorvathsQueryPos = 0;
    auto run = std::make_shared<tagKorvathsQueryRun>();
    MakeKorvathsQueryPlan(nController, &run->plan);
    m_pKorvathsQuery = run;
    const int count = run->plan.CellCount();
    ShowConnectProgress(0, count);
    if (count == 0) {
        // Nothing to read: the query has ended as it starts.
        run->bEnded = true;
        g_bKorvathsQueryDone = 1;
        return;
    }
    g_hKorvathsQueryThread = CWorkerThread::Start("korvaths-query", [this, run](std::stop_token stop) {
        Korvaths500QueryThreadProc(stop, run);
        // The connect goes on as soon as the query has ended, not at the timer's next beat; the
        // timer stays for the progress bar.
        if (!stop.stop_requested() && !m_stopWorkers.stop_requested())
            PostToThreadOf(this, [this] { OnMixMatrixTimer(); });
    });
}

void CMainFrame::StopKorvaths500Query()
{
    if (!g_hKorvathsQueryThread)
        return;
    // Its stop ends the call it waits in (the run is given up with the link), and it asks nothing
    // after it: the window paints while it ends. One that outlives the limit takes nothing of the
    // frame's, and moves neither the progress nor the done flag.
    StopThreadWhileWaiting(&g_hKorvathsQueryThread, kWorkerStopMs, ProcessorWaitName().c_str());
}

bool CMainFrame::IsWaitingForKorvathsQuery() const
{
    return m_bConnecting && !m_bWorkerBusy && m_pKorvathsQuery != nullptr;
}

void CMainFrame::AbandonKorvathsQuery()
{
    KillTimer(kMixMatrixTimer);
    m_pKorvathsQuery.reset();
    StopKorvaths500Query();
    g_bKorvathsQueryDone = 0;
    ShowConnectProgress(0);
    EndConnectSequence();
}

// ---- Taking what was read in -------------------------------------------------------------------------

void CMainFrame::TakeKorvathsOutputs(int nController, const tagKorvathsOutputs& read, bool bFromQuery)
{
    CMixMatrixStore& store = CMixMatrixStore::GetInstance();
    // A read begun before this one is older than what the wall now shows.
    store.NoteOutputChange();
    tagPanelConfig& record = m_PanelConfig[0];
    store.ClearPhyOutputs(nController);
    for (const tagPhyOutput& output : read.vecOutputs) {
        const tagOUTPUT_CHANNL_RESOLUTION& res = output.res;
        if (res.nChannel == 1 && bFromQuery) {
            tagRESOLUTION_TIMING& timing = g_CurOutputTiming[0];
            timing.nDeLength = res.nDeLength;
            timing.nDeHeight = res.nDeHeight;
            timing.nRefreshRate = res.nRefreshRate;
            timing.nInterlaceH = res.nInterlaceH;
            timing.nInterlaceV = res.nInterlaceV;
            record.nUnitWidth = res.nDeLength;
            record.nUnitHeight = res.nDeHeight;
        }
        if (res.nDeLength == 0) {
            record.nGapH = 0;
            record.nGapV = 0;
        }
        store.AddPhyOutput(nController, &output);
        if (res.nChannel == 1) {
            int id = 0;
            if (FindCustomTimingId(res.nDeLength, res.nDeHeight, &id))
                store.SetCombinationResolution(nController, id);
            if (record.nOutputType == 0 || record.nOutputType == 1)
                record.nResolutionParam = res.nRefreshRate;
        }
    }

    // The cells take output 1's size as the query read it; the refresh keeps the configured one.
    int width = record.nUnitWidth;
    int height = record.nUnitHeight;
    if (const tagPhyOutput* first = bFromQuery ? read.FirstOutput() : nullptr) {
        width = first->res.nDeLength;
        height = first->res.nDeHeight;
    }
    std::vector<tagDeviceWindow>& windows = m_vecGroupWindows[0];
    windows.clear();
    for (const tagKorvathsOutputs::Cell& cell : read.vecCells) {
        tagDeviceWindow window;
        window.nCellLeft = cell.nCol * width;
        window.nCellTop = cell.nRow * height;
        window.nCellRight = (cell.nCol + 1) * width - 1;
        window.nCellBottom = (cell.nRow + 1) * height - 1;
        window.nLeft = window.nCellLeft;
        window.nTop = window.nCellTop;
        window.nRight = window.nCellRight;
        window.nBottom = window.nCellBottom;
        window.nWindowId = cell.nOutput;
        // The processor's map names the card of the logical input.
        tagMixOutput card;
        if (store.FindOutputRecord2(nController, cell.nInput, &card)) {
            const std::vector<tagSourceRecord>& sources = m_vecSources[0];
            const auto it = std::find_if(sources.begin(), sources.end(),
                                         [&](const tagSourceRecord& s) { return s.nSlotId == card.nPhysical; });
            if (it != sources.end()) {
                window.nSourceCard = it->nSlotId;
                window.nCardType = it->nCardType;
            }
        }
        windows.push_back(window);
    }
}

bool CMainFrame::TakeKorvathsReread(const tagKorvathsReread& read)
{
    if (CMixMatrixStore::GetInstance().OutputChanges() != read.nChanges) {
        WriteLog(GetLogDir(), 0, "%s", "混合矩阵的输出在重新读取期间被切换, 下次轮询再读");
        if (m_pLinkBackRereads)
            m_pLinkBackRereads->MixOutputsNotTaken();
        return false;
    }
    TakeKorvathsOutputs(read.nController, read.outputs, false);
    return true;
}

void CMainFrame::TakeKorvathsLogPhyList(const std::vector<tagLOGPHY_MAP_CHANNEL>& entries)
{
    const std::vector<tagSourceRecord>& sources = m_vecSources[0];
    std::vector<tagMixOutput> kept;
    for (const tagLOGPHY_MAP_CHANNEL& entry : entries) {
        // An entry naming a slot without a card would send windows to an input that is not there.
        const bool known = std::any_of(sources.begin(), sources.end(),
                                       [&](const tagSourceRecord& s) { return s.nSlotId == entry.nPhysical; });
        if (!known)
            continue;
        tagMixOutput output;
        output.nLogical = entry.nLogical;
        output.nPhysical = entry.nPhysical;
        output.nValue = entry.nValue;
        kept.push_back(output);
    }
    CMixMatrixStore::GetInstance().m_vecDeviceLogPhy = std::move(kept);
}

void CMainFrame::TakeKorvathsGroup(const tagOUTPUT_CHANNL_RESOLUTION& first)
{
    tagPanelConfig& record = m_PanelConfig[0];
    record.nResolutionMode = 0;
    record.nUnitWidth = first.nDeLength;
    record.nUnitHeight = first.nDeHeight;
    record.nResolutionParam = first.nRefreshRate;
    // The size just read: the record's own is not filled yet at this point.
    int id = 0;
    const bool bIdFound = FindTimingId(0, first.nDeLength, first.nDeHeight, &id);
    if (bIdFound)
        record.nResolutionId = id;
    m_groupsAsRead.Took(0, CGroupsAsRead::kResolution | (bIdFound ? CGroupsAsRead::kResolutionId : 0u));
}

// ---- Reads --------------------------------------------------------------------------------------------

int CMainFrame::ReadKorvaths500OutputMap(int nController)
{
    tagKorvathsQueryPlan plan;
    if (!MakeKorvathsQueryPlan(nController, &plan))
        return 1;
    tagKorvathsOutputs read;
    ShowConnectProgress(0, plan.CellCount());
    QueryKorvaths500Outputs(plan, {}, &read, [this](int i) { ShowConnectProgress(i); });
    TakeKorvathsOutputs(nController, read, false);
    return 1;
}

int CMainFrame::ReadKorvaths500LogPhyMap()
{
    std::vector<tagLOGPHY_MAP_CHANNEL> entries;
    if (ReadKorvathsLogPhyList(g_lDeviceHandle, &entries))
        TakeKorvathsLogPhyList(entries);
    return 1;
}

void CMainFrame::ReadMixMatrixGroup(int nController, bool bWithOutputMap, const tagKorvathsOutputs* pQuery)
{
    // Device reads here, on the connect worker; the tables change on the user-interface thread.
    tagOUTPUT_CHANNL_RESOLUTION first;
    first.nChannel = 1;
    long mode = 0;
    const bool bFirst = KORVATHS_500_GetScreenWallResolution(g_lDeviceHandle, &mode, &first) != 0;
    int cols = 0, rows = 0;
    bool bCombination = false;
    tagKorvathsQueryPlan plan;
    if (!RunOnUi([&] {
            bCombination = CMixMatrixStore::GetInstance().GetCombination(nController, &cols, &rows) != 0;
            if (bCombination && bWithOutputMap)
                MakeKorvathsQueryPlan(nController, &plan);
        }))
        return;
    std::vector<tagLOGPHY_MAP_CHANNEL> entries;
    const bool bMap = bCombination && ReadKorvathsLogPhyList(g_lDeviceHandle, &entries);
    tagKorvathsOutputs read;
    if (bCombination && bWithOutputMap) {
        ShowConnectProgress(0, plan.CellCount());
        QueryKorvaths500Outputs(plan, m_stopWorkers.get_token(), &read, [this](int i) { ShowConnectProgress(i); });
    }
    RunOnUi([&] {
        if (bFirst)
            TakeKorvathsGroup(first);
        if (bCombination) {
            m_PanelConfig[0].nCols = cols;
            m_PanelConfig[0].nRows = rows;
        }
        if (bMap)
            TakeKorvathsLogPhyList(entries);
        // The windows name their cards through the map just read.
        if (pQuery)
            TakeKorvathsOutputs(nController, *pQuery, true);
        else if (bCombination && bWithOutputMap)
            TakeKorvathsOutputs(nController, read, false);
    });
}
