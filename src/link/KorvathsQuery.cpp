#include "link/KorvathsQuery.h"

#include "devices/contrl/Contrl.h"

std::atomic<int> g_bKorvathsQueryDone{0};
std::atomic<int> g_nKorvathsQueryPos{0};
ThreadHandle g_hKorvathsQueryThread;

const tagPhyOutput* tagKorvathsOutputs::FirstOutput() const
{
    for (const tagPhyOutput& o : vecOutputs)
        if (o.res.nChannel == 1)
            return &o;
    return nullptr;
}

int QueryKorvaths500Outputs(const tagKorvathsQueryPlan& plan, std::stop_token stop, tagKorvathsOutputs* pRead,
                            const std::function<void(int)>& progress)
{
    if (!plan.bMixedMatrix || !pRead)
        return 0;
    const int count = plan.CellCount();
    pRead->bComplete = false;
    bool bAnswered = true;
    // Asked on this thread, right after the call: the library tells a refusal from silence.
    const auto answered = [&](bool bSucceeded) {
        if (!bSucceeded && contrl::LastCallUnanswered(plan.lHandle))
            bAnswered = false;
        return bSucceeded;
    };
    for (int i = 1; i <= count; ++i) {
        if (stop.stop_requested())
            return 1;
        tagPhyOutput output;
        output.res.nChannel = i;
        if (answered(KORVATHS_500_GetScreenWallResolution(plan.lHandle, &output.lMode, &output.res) != 0))
            pRead->vecOutputs.push_back(output);
        if (progress)
            progress(i);
    }
    // A combination too large to be a wall's (a damaged file) has no cells to ask for.
    const int rows = count > 0 ? plan.nRows : 0;
    for (int k = 0; k < rows; ++k) {
        for (int l = 0; l < plan.nCols; ++l) {
            if (stop.stop_requested())
                return 1;
            const size_t f = static_cast<size_t>(k) * static_cast<size_t>(plan.nCols) + static_cast<size_t>(l);
            tagSWITCH_CHANNEL channel;
            channel.nOutput = f < plan.vecCellOutputs.size() ? plan.vecCellOutputs[f] : static_cast<int>(f) + 1;
            if (answered(KORVATHS_500_QueryInputOutputMap(plan.lHandle, &channel) != 0))
                pRead->vecCells.push_back({k, l, channel.nOutput, channel.nInput});
        }
    }
    pRead->bComplete = bAnswered;
    return 1;
}

void Korvaths500QueryThreadProc(std::stop_token stop, std::shared_ptr<tagKorvathsQueryRun> run)
{
    // Its stop comes with a controller switch, a disconnect or the frame's end, each of which lets
    // the link go: the call waiting for its answer ends then too.
    const CStopEndsWaits ends(stop);
    QueryKorvaths500Outputs(run->plan, stop, &run->outputs, [&stop](int i) {
        // A run given up must not move the next connect's progress.
        if (!stop.stop_requested())
            g_nKorvathsQueryPos = i;
    });
    run->bEnded = true;
    if (!stop.stop_requested())
        g_bKorvathsQueryDone = 1;
}

bool ReadKorvathsLogPhyList(long lHandle, std::vector<tagLOGPHY_MAP_CHANNEL>* pEntries)
{
    tagLOGPHY_MAP_CHANNEL_LIST* list = nullptr;
    if (!KORVATHS_500_GetLogPhyMapChanList(lHandle, &list) || !list)
        return false;
    const bool valid = list->nCount >= 0 && (list->nCount == 0 || list->pItems);
    if (valid)
        pEntries->assign(list->pItems, list->pItems + list->nCount);
    KORVATHS_500_DestroyLogPhiMapChanList(&list);
    return valid;
}
