#pragma once
// The mixed matrix's output query after a connect: the user-interface thread polls these (timer
// 2032) while the query runs.

#include <atomic>

// 1 once the output query of the last connect has ended.
extern std::atomic<int> g_bKorvathsQueryDone;
// The output the query is reading.
extern std::atomic<int> g_nKorvathsQueryPos;
