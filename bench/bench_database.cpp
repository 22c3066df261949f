// Benchmarks of the filter database: loading (built-in catalogues, user files of growing size,
// long stand names), copying, and the name look-ups on a small and a large table. After the
// usual Google Benchmark output a short summary follows; its last two lines are the ratios
// that tell whether loading stays near the cost of a copy and grows linearly:
//   load/copy ratio: R
//   load 20k/10k ratio: R
// Before them, what the user file costs against its floor (10,000 user filters):
//   userfile load/read ratio: R      a load against reading the file's bytes
//   save unchanged/load ratio: R     a save that finds the file as it left it, against a load
//   peak KB per user filter: R       a load's peak memory beyond a built-in load's, per filter
// Times are CPU times: the ratios of one run, on a machine that other work shares. Options:
//   --summary-only        the summary without Google Benchmark's own table
//   --once load|copy      one built-in load or one copy and nothing else, for an instruction
//                         counter (callgrind's --toggle-collect=filtergui_bench_load_once)
//   --peak N              only the peak memory of loading N user filters, in KB per filter
#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"
#include "filtergui/vo_files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLongStandNames = -1; // user-file variant: 1,000 filters with long stand names

// A storage folder of the benchmark's own holding a user file with the given number of user
// filters (0: no file at all). Filters with long stand names all share the same ones, which
// loading shortens and has to make unique.
void PrepareStorage(int userFilters) {
    const bool longNames = userFilters == kLongStandNames;
    const int count = longNames ? 1000 : userFilters;
    const auto folder =
        std::filesystem::temp_directory_path() / ("filtergui-bench-" + std::to_string(userFilters));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("FILTERGUI_STORAGE_DIR", folder.string().c_str(), 1);
    if (count == 0)
        return;
    CVoFilterDatabase db;
    db.CheckSize(static_cast<unsigned>(count)); // one block, not one growth per 64 records
    CVoOpticalFilterSpectrum em;
    em.AddPoint({VO_OFSP_FROM, 500});
    em.AddPoint({VO_OFSP_TO, 550});
    for (int i = 0; i < count; ++i) {
        CVoOpticalFilter f;
        const std::wstring name = L"User filter " + std::to_wstring(i);
        CVoFilterDialog::CreateFilter(&f, name.c_str(), VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                      VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr);
        CFilterItem& item = db[db.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        item.m_cOpticalFilter = f;
        if (longNames) {
            SetStandNameColumn(item.m_wcTiName, L"Emission filter");
            SetStandNameColumn(item.m_wcZiZName, L"Emission filter");
        }
    }
    db.Save();
}

void BM_LoadBuiltIn(benchmark::State& state) {
    PrepareStorage(0);
    for (auto _ : state) {
        CVoFilterDatabase db;
        db.Load();
        benchmark::DoNotOptimize(db.GetCount());
    }
}
BENCHMARK(BM_LoadBuiltIn)->Unit(benchmark::kMicrosecond);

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

void BM_LoadUserFile(benchmark::State& state) {
    PrepareStorage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CVoFilterDatabase db;
        db.Load();
        benchmark::DoNotOptimize(db.GetCount());
    }
}
BENCHMARK(BM_LoadUserFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(kLongStandNames)
    ->Unit(benchmark::kMillisecond);

// The floor of a load: reading the file's bytes.
void BM_ReadUserFileBytes(benchmark::State& state) {
    PrepareStorage(static_cast<int>(state.range(0)));
    CVoStringW path;
    GetUserFilePath(path);
    std::string bytes;
    for (auto _ : state) {
        VO_GetFileLayer().ReadAll(path.c_str(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadUserFileBytes)->Arg(10000)->Unit(benchmark::kMillisecond);

// A save (the changer dialog's OK) when nobody else wrote the file.
void BM_SaveUnchanged(benchmark::State& state) {
    PrepareStorage(static_cast<int>(state.range(0)));
    CVoFilterDatabase db;
    db.Load();
    for (auto _ : state) {
        db.Save();
        if (GetLastSaveStatus().m_eResult != eUserFileSaved)
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveUnchanged)->Arg(10000)->Unit(benchmark::kMillisecond);

// g_sFilterDatabase with the built-in records (2,017) or those and 20,000 user filters added
// through AddFilter, so that they carry derived stand names like the catalogue's.
void UseDatabaseOf(unsigned records) {
    static std::map<unsigned, CVoFilterDatabase> s_aPrepared;
    auto found = s_aPrepared.find(records);
    if (found == s_aPrepared.end()) {
        PrepareStorage(0);
        CVoFilterDatabase db;
        db.Load();
        CVoOpticalFilterSpectrum em;
        em.AddPoint({VO_OFSP_PEAK, 520});
        for (unsigned i = 0; db.GetCount() < records; ++i) {
            const std::wstring name = L"Added " + std::to_wstring(i);
            db.AddFilter(eFilterTypeUser, CVoStringW(name.c_str()), -1, -1, -1, VO_OFP_EMISSION,
                         VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr);
        }
        found = s_aPrepared.emplace(records, std::move(db)).first;
    }
    g_sFilterDatabase = found->second;
}

const CFilterItem& LastRecord() {
    const CVoFilterDatabase& db = g_sFilterDatabase;
    return db[db.GetCount() - 1];
}

void BM_FindFilterBaseName(benchmark::State& state) {
    UseDatabaseOf(static_cast<unsigned>(state.range(0)));
    const CVoStringW name = LastRecord().m_cOpticalFilter.GetOriginalName();
    unsigned index = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_sFilterDatabase.FindFilter(name, index, eNameBase));
}
BENCHMARK(BM_FindFilterBaseName)->Arg(2017)->Arg(22017);

void BM_FindFilterShownName(benchmark::State& state) {
    UseDatabaseOf(static_cast<unsigned>(state.range(0)));
    const CVoStringW name = LastRecord().m_cOpticalFilter.GetName();
    unsigned index = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_sFilterDatabase.FindFilter(name, index, eNameShown));
}
BENCHMARK(BM_FindFilterShownName)->Arg(2017)->Arg(22017);

void BM_GetFilterNameByTiName(benchmark::State& state) {
    UseDatabaseOf(static_cast<unsigned>(state.range(0)));
    const CVoStringW ti(LastRecord().m_wcTiName);
    const EVoOpticalFilterPlacement placement = LastRecord().m_cOpticalFilter.GetPlacement();
    CVoStringW name;
    for (auto _ : state)
        benchmark::DoNotOptimize(CVoFilterDialog::GetFilterNameByTiName(ti, placement, name));
}
BENCHMARK(BM_GetFilterNameByTiName)->Arg(2017)->Arg(22017);

void BM_GetFilterZiZName(benchmark::State& state) {
    UseDatabaseOf(static_cast<unsigned>(state.range(0)));
    const CVoStringW name = LastRecord().m_cOpticalFilter.GetName();
    CVoStringW zi;
    for (auto _ : state)
        benchmark::DoNotOptimize(CVoFilterDialog::GetFilterZiZName(name, zi));
}
BENCHMARK(BM_GetFilterZiZName)->Arg(2017)->Arg(22017);

void BM_Di2NameExists(benchmark::State& state) {
    UseDatabaseOf(static_cast<unsigned>(state.range(0)));
    const CVoStringW di2(LastRecord().m_wcDi2Name);
    for (auto _ : state)
        benchmark::DoNotOptimize(CVoFilterDialog::Di2NameExists(di2.c_str()));
}
BENCHMARK(BM_Di2NameExists)->Arg(2017)->Arg(22017);

// Keeps the CPU time per iteration of every run for the summary; quiet, it prints nothing else.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit CSummaryReporter(bool quiet) : m_bQuiet(quiet) {}

    bool ReportContext(const Context& context) override {
        return m_bQuiet || ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& reports) override {
        if (!m_bQuiet)
            ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_aNanoseconds[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e9;
        }
    }

    // Nanoseconds per iteration, or a negative value when the benchmark did not run.
    double Time(const std::string& name) const {
        const auto found = m_aNanoseconds.find(name);
        return found == m_aNanoseconds.end() ? -1.0 : found->second;
    }

private:
    bool m_bQuiet;
    std::map<std::string, double> m_aNanoseconds;
};

struct SSummaryRow {
    const char* label;
    const char* benchmark;
};

constexpr SSummaryRow kSummary[] = {
    {"load, built-in catalogues", "BM_LoadBuiltIn"},
    {"copy of the loaded database", "BM_CopyLoadedDatabase"},
    {"load, 10,000 user filters", "BM_LoadUserFile/10000"},
    {"load, 20,000 user filters", "BM_LoadUserFile/20000"},
    {"load, 1,000 filters with long stand names", "BM_LoadUserFile/-1"},
    {"read the bytes of 10,000 user filters", "BM_ReadUserFileBytes/10000"},
    {"save, unchanged file of 10,000 user filters", "BM_SaveUnchanged/10000"},
    {"FindFilter base name, last of 2,017", "BM_FindFilterBaseName/2017"},
    {"FindFilter base name, last of 22,017", "BM_FindFilterBaseName/22017"},
    {"FindFilter shown name, last of 2,017", "BM_FindFilterShownName/2017"},
    {"FindFilter shown name, last of 22,017", "BM_FindFilterShownName/22017"},
    {"GetFilterNameByTiName, last of 2,017", "BM_GetFilterNameByTiName/2017"},
    {"GetFilterNameByTiName, last of 22,017", "BM_GetFilterNameByTiName/22017"},
    {"GetFilterZiZName, last of 2,017", "BM_GetFilterZiZName/2017"},
    {"GetFilterZiZName, last of 22,017", "BM_GetFilterZiZName/22017"},
    {"Di2NameExists, last of 2,017", "BM_Di2NameExists/2017"},
    {"Di2NameExists, last of 22,017", "BM_Di2NameExists/22017"},
};

void PrintTime(double ns) {
    if (ns >= 1e6)
        std::printf("%10.2f ms\n", ns / 1e6);
    else if (ns >= 1e3)
        std::printf("%10.2f us\n", ns / 1e3);
    else
        std::printf("%10.1f ns\n", ns);
}

void PrintRatio(const char* label, double numerator, double denominator) {
    if (numerator > 0 && denominator > 0)
        std::printf("%s: %.2f\n", label, numerator / denominator);
}

} // namespace

// One load and one copy of the built-in catalogues, each in a function of its own, so that an
// instruction counter can be pointed at it: `filtergui_bench --once load|copy` runs only that.
extern "C" __attribute__((noinline)) void filtergui_bench_load_once() {
    CVoFilterDatabase db;
    db.Load();
    benchmark::DoNotOptimize(db.GetCount());
}

extern "C" __attribute__((noinline)) void
filtergui_bench_copy_once(const CVoFilterDatabase& source) {
    CVoFilterDatabase copy(source);
    benchmark::DoNotOptimize(copy.GetCount());
}

// The peak resident memory of a process of this program that loads a user file of the given
// number of filters and ends, in KB; negative when it could not be run.
static long PeakKbOfLoad(int userFilters) {
    PrepareStorage(userFilters);
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "filtergui_bench", "--load-and-exit", nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// What loading each user filter adds to a load's peak memory, in KB.
static double PeakKbPerUserFilter(int userFilters) {
    const long base = PeakKbOfLoad(0);
    const long loaded = PeakKbOfLoad(userFilters);
    return base < 0 || loaded < 0 ? -1.0 : double(loaded - base) / userFilters;
}

static int RunOnce(const std::string& what) {
    PrepareStorage(0);
    if (what == "load") {
        filtergui_bench_load_once();
        return 0;
    }
    if (what == "copy") {
        CVoFilterDatabase source;
        source.Load();
        filtergui_bench_copy_once(source);
        return 0;
    }
    std::fprintf(stderr, "usage: filtergui_bench --once load|copy\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--once")
        return RunOnce(argv[2]);
    if (argc == 2 && std::string(argv[1]) == "--load-and-exit") {
        CVoFilterDatabase db;
        db.Load();
        return db.GetCount() > 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--peak") {
        std::printf("peak KB per user filter: %.2f\n", PeakKbPerUserFilter(std::atoi(argv[2])));
        return 0;
    }
    // --summary-only: just the summary, without Google Benchmark's own table.
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--summary-only") {
            quiet = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    CSummaryReporter reporter(quiet);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU time per operation (native Release build, one run)\n");
    for (const SSummaryRow& row : kSummary) {
        const double ns = reporter.Time(row.benchmark);
        if (ns < 0)
            continue;
        std::printf("  %-44s", row.label);
        PrintTime(ns);
    }
    PrintRatio("userfile load/read ratio", reporter.Time("BM_LoadUserFile/10000"),
               reporter.Time("BM_ReadUserFileBytes/10000"));
    PrintRatio("save unchanged/load ratio", reporter.Time("BM_SaveUnchanged/10000"),
               reporter.Time("BM_LoadUserFile/10000"));
    const double peak = PeakKbPerUserFilter(10000);
    if (peak > 0)
        std::printf("peak KB per user filter: %.2f\n", peak);
    PrintRatio("load/copy ratio", reporter.Time("BM_LoadBuiltIn"),
               reporter.Time("BM_CopyLoadedDatabase"));
    PrintRatio("load 20k/10k ratio", reporter.Time("BM_LoadUserFile/20000"),
               reporter.Time("BM_LoadUserFile/10000"));
    return 0;
}
