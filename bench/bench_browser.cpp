// The database browser's tree: the grouping of the whole catalogue plus many user filters, and
// the preselection walk over it, as the browser does both while it opens; then its search.
#include "dialogs/filtersdatabase/filtersdatabase_model.h"
#include "dialogs/filtersdatabase/filtersdatabase_search.h"
#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The built-in catalogues (no user file) followed by userFilters user filters.
CVoFilterDatabase& CatalogueWithUserFilters(int userFilters) {
    static CVoFilterDatabase db;
    static int filled = -1;
    if (filled == userFilters)
        return db;
    const auto folder = std::filesystem::temp_directory_path() / "filtergui-bench-browser";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("FILTERGUI_STORAGE_DIR", folder.string().c_str(), 1);
    db = CVoFilterDatabase();
    db.Load();
    CVoOpticalFilterSpectrum em;
    db.AddPoint_FromTo(em, 500, 550);
    for (int i = 0; i < userFilters; ++i) {
        const std::wstring name = L"User filter " + std::to_wstring(i);
        db.AddFilter(eFilterTypeUser, CVoStringW(name.c_str()), -1, -1, -1, VO_OFP_FILTERBLOCK,
                     VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr);
    }
    filled = userFilters;
    return db;
}

void BM_BuildBrowserTree(benchmark::State& state) {
    CVoFilterDatabase& db = CatalogueWithUserFilters(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        const std::vector<SBrowserNode> tree =
            BuildBrowserTree(db, VO_OFP_FILTERBLOCK, CVoStringW(kCSUW1DeviceClass), 2);
        items = tree.size();
        benchmark::DoNotOptimize(tree.data());
    }
    state.counters["records"] = db.GetCount();
    state.counters["roots"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildBrowserTree)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// The last user filter: the walk passes every item before it.
void BM_FindPreselection(benchmark::State& state) {
    const int userFilters = static_cast<int>(state.range(0));
    CVoFilterDatabase& db = CatalogueWithUserFilters(userFilters);
    const std::vector<SBrowserNode> tree =
        BuildBrowserTree(db, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    const CVoStringW target((L"User filter " + std::to_wstring(userFilters - 1)).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPreselection(tree, target));
}
BENCHMARK(BM_FindPreselection)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The worst cases of a search over the whole tree: the only match is the last item, or nothing
// matches at all. "Next" starts from the first root, "Previous" with nothing selected; each
// tests every filter item once.
enum ESearchCase : int { eLastItemMatches, eNothingMatches };

struct SSearchBench {
    CVoFilterDatabase* db;
    std::vector<SBrowserNode> tree;
    CVoStringW text;
    SBrowserPath expected; // the last user filter, or nothing
};

SSearchBench SearchBench(benchmark::State& state) {
    const int userFilters = static_cast<int>(state.range(0));
    CVoFilterDatabase& db = CatalogueWithUserFilters(userFilters);
    SSearchBench bench{&db, BuildBrowserTree(db, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt),
                       CVoStringW(L"no such filter anywhere"), SBrowserPath()};
    if (state.range(1) == eLastItemMatches) {
        bench.text = CVoStringW((L"User filter " + std::to_wstring(userFilters - 1)).c_str());
        const SBrowserNode& custom = bench.tree.back();
        bench.expected = {static_cast<int>(bench.tree.size()) - 1,
                          static_cast<int>(custom.m_aChildren.size()) - 1, -1};
    }
    state.counters["records"] = db.GetCount();
    return bench;
}

void BM_FindNext(benchmark::State& state) {
    const SSearchBench bench = SearchBench(state);
    if (!(FindNextMatch(*bench.db, bench.tree, {0, -1, -1}, bench.text) == bench.expected)) {
        state.SkipWithError("wrong result");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNextMatch(*bench.db, bench.tree, {0, -1, -1}, bench.text));
}
BENCHMARK(BM_FindNext)
    ->Args({10000, eLastItemMatches})
    ->Args({10000, eNothingMatches})
    ->Unit(benchmark::kMillisecond);

void BM_FindPrevious(benchmark::State& state) {
    const SSearchBench bench = SearchBench(state);
    if (!(FindPreviousMatch(*bench.db, bench.tree, {}, bench.text) == bench.expected)) {
        state.SkipWithError("wrong result");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPreviousMatch(*bench.db, bench.tree, {}, bench.text));
}
BENCHMARK(BM_FindPrevious)
    ->Args({10000, eLastItemMatches})
    ->Args({10000, eNothingMatches})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
