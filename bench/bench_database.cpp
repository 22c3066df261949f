#include "filtergui/filter_database.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadEmptyDatabase(benchmark::State& state) {
    for (auto _ : state) {
        CVoFilterDatabase db;
        db.Load();
        benchmark::DoNotOptimize(db.GetCount());
    }
}
BENCHMARK(BM_LoadEmptyDatabase)->Unit(benchmark::kMicrosecond);

void BM_CopyLoadedDatabase(benchmark::State& state) {
    CVoFilterDatabase source;
    source.Load();
    for (auto _ : state) {
        CVoFilterDatabase copy(source);
        benchmark::DoNotOptimize(copy.GetCount());
    }
    state.counters["records"] = source.GetCount();
}
BENCHMARK(BM_CopyLoadedDatabase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
