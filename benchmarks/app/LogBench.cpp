// Cost of one daily-log entry (open, append, close under the lock).
#include "app/Log.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

static void BM_WriteLog(benchmark::State& state)
{
    testsupport::TempFolder folder;
    SetLogDir(folder.Path() + "Log");
    for (auto _ : state)
        WriteLog(GetLogDir(), 0, "window %d opened on group %d", 12, 1);
}
BENCHMARK(BM_WriteLog);
