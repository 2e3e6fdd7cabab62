// Cost of one password check at login (Argon2id with the interactive limits), and of making the
// hash that user management and the upgrade of an old password text store.
#include "app/PasswordHash.h"

#include <benchmark/benchmark.h>

static void BM_VerifyPassword(benchmark::State& state)
{
    char hash[kPasswordHashChars];
    HashPassword(QStringLiteral("operator password"), hash);
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyPasswordHash(hash, QStringLiteral("operator password")));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_HashPassword(benchmark::State& state)
{
    char hash[kPasswordHashChars];
    for (auto _ : state)
        benchmark::DoNotOptimize(HashPassword(QStringLiteral("operator password"), hash));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->UseRealTime();
