#pragma once
// The mixed matrix's output query after a connect. Its worker only calls the device and gathers
// what it read in a run of its own; the frame takes the run in on the user-interface thread once
// the done flag is set (the worker tells the frame then; timer 2032 shows the progress meanwhile),
// and drops it unread when the connect is given up.

#include "app/MixMatrixStore.h"
#include "app/PanelConfig.h"
#include "app/Threads.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

// 1 once the output query of the last connect has ended.
extern std::atomic<int> g_bKorvathsQueryDone;
// The output the query is reading.
extern std::atomic<int> g_nKorvathsQueryPos;
// The query's worker while one runs (user-interface thread only).
extern ThreadHandle g_hKorvathsQueryThread;

// What the query asks, fixed on the user-interface thread before it starts.
struct tagKorvathsQueryPlan {
    bool bMixedMatrix = false;  // the processor is a mixed matrix (type 5): else nothing is read
    long lHandle = 0;
    int nCols = 0;  // the wall's combination
    int nRows = 0;
    // The output asked for cell f (index f - 1, row by row): f, or the physical output the
    // configured logical map gives it.
    std::vector<int> vecCellOutputs;

    int CellCount() const { return PanelGridScreens(nCols, nRows); }
};

// What the query read. Outputs whose resolution read failed, and cells whose map query failed,
// are not in it.
struct tagKorvathsOutputs {
    std::vector<tagPhyOutput> vecOutputs;  // in output order; res.nChannel is the output
    struct Cell {
        int nRow = 0;
        int nCol = 0;
        int nOutput = 0;  // the output asked, the window's number
        int nInput = 0;   // the logical input feeding it
    };
    std::vector<Cell> vecCells;
    // Every output and every cell was asked and the processor answered each: a refusal is an
    // answer (the output has no resolution, or shows no input), a call left unanswered or not
    // made (the query stopped) is not.
    bool bComplete = false;
    // Output 1's resolution, when it was read.
    const tagPhyOutput* FirstOutput() const;
};

// The outputs as the connection watcher read them again after the link came back: the plan's
// controller and the program's output change count noted when the plan was made
// (CMixMatrixStore::OutputChanges).
struct tagKorvathsReread {
    int nController = 0;
    unsigned nChanges = 0;
    tagKorvathsOutputs outputs;
};

// One run of the query: the plan, and what the worker read once bEnded is set.
struct tagKorvathsQueryRun {
    tagKorvathsQueryPlan plan;
    tagKorvathsOutputs outputs;
    std::atomic<bool> bEnded{false};
};

// Reads each output's resolution, then the input of each cell, stopping early on a stop request;
// after each output's resolution read, progress (when given) gets its number. Device I/O only:
// any thread. 0 when the plan is not for a mixed matrix, else 1.
int QueryKorvaths500Outputs(const tagKorvathsQueryPlan& plan, std::stop_token stop, tagKorvathsOutputs* pRead,
                            const std::function<void(int)>& progress = {});

// The query worker: the run's reads, then, unless it was stopped, the done flag. Its stop ends
// the call in flight (CStopEndsWaits).
void Korvaths500QueryThreadProc(std::stop_token stop, std::shared_ptr<tagKorvathsQueryRun> run);

// The processor's logical/physical input map; false when it could not be read. Device I/O.
bool ReadKorvathsLogPhyList(long lHandle, std::vector<tagLOGPHY_MAP_CHANNEL>* pEntries);
