#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A storage folder of the benchmark's own holding a user file with the given number of user
// filters (0: no file at all).
void PrepareStorage(int userFilters) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("filtergui-bench-" + std::to_string(userFilters));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("FILTERGUI_STORAGE_DIR", folder.string().c_str(), 1);
    if (userFilters == 0)
        return;
    CVoFilterDatabase db;
    CVoOpticalFilterSpectrum em;
    em.AddPoint({VO_OFSP_FROM, 500});
    em.AddPoint({VO_OFSP_TO, 550});
    for (int i = 0; i < userFilters; ++i) {
        CVoOpticalFilter f;
        const std::wstring name = L"User filter " + std::to_wstring(i);
        CVoFilterDialog::CreateFilter(&f, name.c_str(), VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                      VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr);
        CFilterItem& item = db[db.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        item.m_cOpticalFilter = f;
    }
    db.Save();
}

void BM_Load(benchmark::State& state) {
    PrepareStorage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CVoFilterDatabase db;
        db.Load();
        benchmark::DoNotOptimize(db.GetCount());
    }
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CopyLoadedDatabase(benchmark::State& state) {
    PrepareStorage(0);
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
