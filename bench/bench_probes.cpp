// The probes dialog's model: what a change of probe or filter costs before the graph redraws.
#include "dialogs/probesandfiltersdlg/collection_figures.h"
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"
#include "filtergui/filtergui.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const CFilterItem* FirstWith(EVoOpticalFilterPlacement placement, bool excitation, bool emission) {
    const auto points = [](const CVoOpticalFilterSpectrum* s) {
        return s && s->GetTabbedPointCount() > 0;
    };
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CVoOpticalFilter& f = g_sFilterDatabase[i].m_cOpticalFilter;
        if (f.GetPlacement() == placement && (!excitation || points(f.GetExcitationSpectrum())) &&
            (!emission || points(f.GetEmissionSpectrum())))
            return &g_sFilterDatabase[i];
    }
    return nullptr;
}

unsigned ProbeIndex(const wchar_t* name) {
    const std::vector<SProbesListEntry> found = ProbeEntries(kProbesNoItem, name);
    return found.empty() ? 0 : found.front().data;
}

// A catalogue probe with a cube, an excitation and an emission filter: the graph, the peak
// text and the collection figures, as one selection change computes them.
void BM_UpdateProbeView(benchmark::State& state) {
    EnsureDatabaseLoaded();
    const std::vector<const CFilterItem*> filters = {FirstWith(VO_OFP_FILTERBLOCK, true, true),
                                                     FirstWith(VO_OFP_EXCITATION, true, false),
                                                     FirstWith(VO_OFP_EMISSION, false, true)};
    const unsigned probe = ProbeIndex(state.range(0) ? L"mNeptune2.5" : L"EGFP");
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateProbeView(probe, filters));
}
// 0: EGFP (351 grid points); 1: mNeptune2.5, the widest span (621 points).
BENCHMARK(BM_UpdateProbeView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// filterdb rank: every fluorescence cube of the database for one probe.
void BM_FiguresForEveryCube(benchmark::State& state) {
    EnsureDatabaseLoaded();
    CVoFluorescentProbe probe;
    CVoFluoProbeBase::GetProbe(ProbeIndex(L"EGFP"), probe);
    for (auto _ : state) {
        const std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(probe);
        for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
            const CFilterItem& item = g_sFilterDatabase[i];
            if (item.m_cOpticalFilter.GetPlacement() == VO_OFP_FILTERBLOCK)
                benchmark::DoNotOptimize(CollectionFigures(onGrid, {&item}));
        }
    }
}
BENCHMARK(BM_FiguresForEveryCube)->Unit(benchmark::kMillisecond);

} // namespace
