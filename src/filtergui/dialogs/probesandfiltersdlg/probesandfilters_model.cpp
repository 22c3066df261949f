/*
 * Turns the fluorescent-probe catalogue and the filter database into plain data for the probes and
 * filters dialog: entries for its combo boxes, the filters a choice selects, and the graph lines,
 * peak text and figures text for one probe. A probe's spectra are read as tabulated curves, a
 * common wavelength grid is built from them, and both curves are resampled onto it.
 * BuildProbeGraph then resamples each chosen filter's spectra onto the same grid and derives the
 * pass-through curves. UpdateProbeView runs this chain for one probe index, so every line's values
 * line up with the grid made in PlaceProbeOnGrid.
 */
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"

#include "dialogs/common/translate.h"
#include "dialogs/probesandfiltersdlg/collection_figures.h"

#include "filtergui/vo_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts tabbed points, the same points ReadTabbedCurve reads, so a spectrum object with none is
// treated like a missing one.
bool HasPoints(const CVoOpticalFilterSpectrum* spectrum) {
    return spectrum && spectrum->GetTabbedPointCount() > 0;
}

// The filter spectrum's transmission on the grid, as a fraction.
std::vector<double> Transmission(const CVoOpticalFilterSpectrum& spectrum,
                                 const std::vector<double>& grid) {
    return ResampleCurve(ReadTabbedCurve(&spectrum), grid, true);
}

// min(M x T, probe) where above 0, into the shared pass-through curve.
void PassThrough(const std::vector<double>& transmission, double scale,
                 const std::vector<double>& probe, std::vector<double>& pass) {
    // pass, transmission and probe all come from the same grid and so have the same length.
    // Example: scale 2, transmission 0.5 and probe 0.8 give min(1.0, 0.8) = 0.8.
    for (size_t i = 0; i < pass.size(); ++i) {
        const double value = std::min(scale * transmission[i], probe[i]);
        // Points where the result is 0 keep what an earlier filter wrote, so a later filter
        // overwrites only where it passes light.
        if (value > 0.0)
            pass[i] = value;
    }
}

SProbeGraphLine Line(EProbeGraphLineKind kind, uint32_t colour, std::vector<double> values) {
    SProbeGraphLine line;
    line.kind = kind;
    line.colour = colour;
    line.values = std::move(values);
    return line;
}

} // namespace

std::vector<SProbesListEntry> ProbeGroupEntries() {
    // The All entry carries kProbesNoItem, which ProbeEntries reads as no group restriction.
    std::vector<SProbesListEntry> entries{{Tr(L"All"), kProbesNoItem}};
    for (unsigned g = 0; g < CVoFluoProbeBase::GetGroupCount(); ++g) {
        CVoStringW name;
        // Groups whose name cannot be read, or that hold no probes, are left out; the item data is
        // the group index, not the list position, because skipped groups leave gaps.
        if (CVoFluoProbeBase::GetGroupName(g, name) == 0 &&
            CVoFluoProbeBase::GetProbeCountInGroup(g) != 0)
            entries.push_back({name, g});
    }
    return entries;
}

std::vector<SProbesListEntry> ProbeEntries(uint32_t groupData, const CVoStringW& search) {
    // Cut to the search box's own limit, so a longer string matches the same way as typed text.
    const CVoStringW text = search.Left(kProbeSearchMaxChars);
    CVoStringW groupName;
    // Probes are matched to the group by name, because GetProbeName reports a probe's group as
    // text.
    if (groupData != kProbesNoItem)
        CVoFluoProbeBase::GetGroupName(groupData, groupName);
    std::vector<SProbesListEntry> entries;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoStringW name, second, group;
        // A probe whose name lookup fails is skipped; the item data stays the catalogue index, so
        // a selection maps straight back to GetProbe.
        if (CVoFluoProbeBase::GetProbeName(i, name, second, group) != 0)
            continue;
        if (groupData != kProbesNoItem && group != groupName)
            continue;
        // A negative position from FindNoCase means no match; an empty search keeps every probe.
        if (!text.IsEmpty() && name.FindNoCase(text.c_str()) < 0)
            continue;
        entries.push_back({name, i});
    }
    return entries;
}

std::vector<SProbesListEntry> FilterEntries(CVoFilterDatabase& database,
                                            EVoOpticalFilterPlacement placement) {
    std::vector<SProbesListEntry> entries{{Tr(L"None"), kProbesNoItem}};
    for (unsigned i = 0; i < database.GetCount(); ++i) {
        // The item data is the database index, which CollectFilters later checks against the
        // count.
        const CVoOpticalFilter& filter = database[i].m_cOpticalFilter;
        if (filter.GetPlacement() == placement)
            entries.push_back({filter.GetName(), i});
    }
    return entries;
}

std::vector<const CFilterItem*> CollectFilters(CVoFilterDatabase& database, bool filtersChecked,
                                               const uint32_t selected[3]) {
    std::vector<const CFilterItem*> filters;
    if (!filtersChecked)
        return filters;
    for (int k = 0; k < 3; ++k) {
        // A filter's position in the result becomes the filter number of its lines in
        // BuildProbeGraph.
        if (selected[k] != kProbesNoItem && selected[k] < database.GetCount())
            filters.push_back(&database[selected[k]]);
    }
    return filters;
}

SProbeCurve ReadTabbedCurve(const CVoOpticalFilterSpectrum* spectrum) {
    SProbeCurve curve;
    const unsigned count = spectrum ? spectrum->GetTabbedPointCount() : 0;
    if (count == 0)
        return curve;
    curve.x.resize(count);
    curve.y.resize(count);
    // GetTabbedCurve reports how many points it wrote; trimming both vectors to that keeps x and y
    // the same length even when fewer than count arrive.
    const unsigned written = spectrum->GetTabbedCurve(curve.x.data(), curve.y.data(), count);
    curve.x.resize(written);
    curve.y.resize(written);
    return curve;
}

std::vector<double> CommonGrid(const SProbeCurve& excitation, const SProbeCurve& emission) {
    // Starting from infinities lets the first present curve set all three values; a curve with
    // fewer than two points contributes nothing.
    double start = HUGE_VAL, end = -HUGE_VAL, step = HUGE_VAL;
    for (const SProbeCurve* curve : {&excitation, &emission}) {
        if (!curve->IsPresent())
            continue;
        start = std::min(start, curve->x.front());
        end = std::max(end, curve->x.back());
        for (size_t i = 1; i < curve->x.size(); ++i) {
            const double d = curve->x[i] - curve->x[i - 1];
            // Only increasing steps count; a repeated wavelength would otherwise give a step of 0
            // and an unbounded grid.
            if (d > 0.0)
                step = std::min(step, d);
        }
    }
    std::vector<double> grid;
    // start > end means no curve was present; an infinite step means no present curve had an
    // increasing step, as when all its wavelengths are equal.
    if (start > end || !std::isfinite(step))
        return grid;
    // Example: curves over 300 to 600 nm with a smallest step of 0.001 would need 300001 points,
    // so the step becomes 300 / 99999 and n comes out as 100000.
    if ((end - start) / step + 1.5 > static_cast<double>(kProbeGridMaxPoints))
        step = (end - start) / static_cast<double>(kProbeGridMaxPoints - 1);
    // Adding 1.5 and truncating rounds the interval count and adds the end point: 300 to 600 nm in
    // steps of 1 gives 301 points.
    const size_t n = static_cast<size_t>((end - start) / step + 1.5);
    grid.resize(n);
    for (size_t i = 0; i < n; ++i)
        grid[i] = start + static_cast<double>(i) * step;
    return grid;
}

std::vector<double> ResampleCurve(const SProbeCurve& curve, const std::vector<double>& grid,
                                  bool holdEnds) {
    std::vector<double> values(grid.size(), 0.0);
    // A curve without points leaves every value at 0 instead of calling the resampler with no
    // data.
    if (!curve.x.empty())
        VO_LinearResampleTabbedFunc1D(
            values.data(), grid.data(), static_cast<unsigned>(grid.size()), curve.y.data(),
            curve.x.data(), static_cast<unsigned>(curve.x.size()), holdEnds);
    return values;
}

std::optional<SProbeOnGrid> PlaceProbeOnGrid(const CVoFluorescentProbe& probe) {
    const CVoOpticalFilterSpectrum* ex = probe.GetExcitationSpectrum();
    const CVoOpticalFilterSpectrum* em = probe.GetEmissionSpectrum();
    // Both spectrum objects must exist, but only one of them needs points; a curve without points
    // then stays empty in the result.
    if (!ex || !em || (!HasPoints(ex) && !HasPoints(em)))
        return std::nullopt;
    const SProbeCurve exCurve = ReadTabbedCurve(ex);
    const SProbeCurve emCurve = ReadTabbedCurve(em);
    SProbeOnGrid on;
    on.grid = CommonGrid(exCurve, emCurve);
    // The grid is empty when neither curve reaches two points, for example one point each.
    if (on.grid.empty())
        return std::nullopt;
    if (exCurve.IsPresent())
        on.excitation = ResampleCurve(exCurve, on.grid, false);
    if (emCurve.IsPresent())
        on.emission = ResampleCurve(emCurve, on.grid, false);
    for (size_t i = 1; i < on.excitation.size(); ++i)
        on.maxValue = std::max(on.maxValue, on.excitation[i]);
    for (double v : on.emission)
        on.maxValue = std::max(on.maxValue, v);
    on.extinction = probe.GetExtinctionCoefficient();
    on.quantumYield = probe.GetQuantumYield();
    return on;
}

SProbeGraph BuildProbeGraph(const std::optional<SProbeOnGrid>& probe,
                            const std::vector<const CFilterItem*>& filters) {
    SProbeGraph graph;
    // Without a probe the default graph, with cleared true, tells the window to empty the control.
    if (!probe)
        return graph;
    const std::vector<double>& grid = probe->grid;
    const double m = probe->maxValue;
    graph.cleared = false;
    graph.grid = grid;
    graph.maxValue = m;

    // Both pass-through curves start at 0 and are filled by each filter whose excitation or
    // emission spectrum meets a probe curve.
    std::vector<double> passEx(grid.size(), 0.0), passEm(grid.size(), 0.0);
    bool hasPassEx = false, hasPassEm = false;
    // Filter lines are gathered separately and appended last, so the graph order stays
    // pass-through, probe, filters while each filter is visited only once.
    std::vector<SProbeGraphLine> filterLines;
    for (size_t f = 0; f < filters.size(); ++f) {
        const CVoOpticalFilter& filter = filters[f]->m_cOpticalFilter;
        const struct {
            const CVoOpticalFilterSpectrum* spectrum;
            EProbeGraphLineKind kind;
            uint32_t colour;
        } curves[] = {
            {filter.GetMirrorSpectrum(), eProbeLineFilterMirror, kProbeColourMirror},
            {filter.GetExcitationSpectrum(), eProbeLineFilterExcitation, kProbeColourExcitation},
            {filter.GetEmissionSpectrum(), eProbeLineFilterEmission, kProbeColourEmission},
        };
        for (const auto& c : curves) {
            if (!HasPoints(c.spectrum))
                continue;
            std::vector<double> t = Transmission(*c.spectrum, grid);
            // Mirror spectra get a line of their own but never feed a pass-through curve.
            if (c.kind == eProbeLineFilterExcitation && !probe->excitation.empty()) {
                // PassThrough takes the unscaled transmission and applies M itself, so it must run
                // before t is scaled below; in the other order M would be applied twice.
                PassThrough(t, m, probe->excitation, passEx);
                hasPassEx = true;
            } else if (c.kind == eProbeLineFilterEmission && !probe->emission.empty()) {
                PassThrough(t, m, probe->emission, passEm);
                hasPassEm = true;
            }
            // Scaling by M puts the transmission fraction on the probe's axis: T = 0.5 with M = 2
            // is drawn at 1.0.
            for (double& v : t)
                v *= m;
            filterLines.push_back(Line(c.kind, c.colour, std::move(t)));
            filterLines.back().filter = static_cast<int>(f);
        }
    }

    if (hasPassEx) {
        graph.lines.push_back(
            Line(eProbeLineExcitationPassThrough, kProbeColourExcitation, std::move(passEx)));
        graph.lines.back().filled = true;
        graph.lines.back().fillAlpha = kProbePassThroughAlpha;
    }
    if (hasPassEm) {
        graph.lines.push_back(
            Line(eProbeLineEmissionPassThrough, kProbeColourEmission, std::move(passEm)));
        graph.lines.back().filled = true;
        graph.lines.back().fillAlpha = kProbePassThroughAlpha;
    }
    if (!probe->excitation.empty()) {
        graph.lines.push_back(
            Line(eProbeLineProbeExcitation, kProbeColourProbe, probe->excitation));
        // Only the probe's excitation line gets a style: style 0 at width 2.
        graph.lines.back().styled = true;
        graph.lines.back().style = 0;
        graph.lines.back().width = 2;
    }
    if (!probe->emission.empty())
        graph.lines.push_back(Line(eProbeLineProbeEmission, kProbeColourProbe, probe->emission));
    for (SProbeGraphLine& line : filterLines)
        graph.lines.push_back(std::move(line));
    return graph;
}

std::optional<CVoStringW> PeakText(const CVoFluorescentProbe& probe) {
    const CVoOpticalFilterSpectrum* ex = probe.GetExcitationSpectrum();
    const CVoOpticalFilterSpectrum* em = probe.GetEmissionSpectrum();
    if (!ex || !em)
        return std::nullopt;
    CVoStringW text;
    double peak, lower, upper;
    // A spectrum whose peak cannot be found adds no text, so the result can be present but empty.
    if (ex->GetPeakAndFwhm(peak, lower, upper) == 0)
        text.AppendFormat(Tr(L"Excitation Peak: %0.lf nm, FWHM: %.0lf nm "), peak, upper - lower);
    if (em->GetPeakAndFwhm(peak, lower, upper) == 0)
        text.AppendFormat(Tr(L"Emission Peak: %0.lf nm, FWHM: %.0lf nm"), peak, upper - lower);
    return text;
}

std::optional<SProbeView> UpdateProbeView(unsigned probeIndex,
                                          const std::vector<const CFilterItem*>& filters) {
    CVoFluorescentProbe probe;
    // A probe the catalogue cannot deliver gives no view, and the window then leaves the graph and
    // texts as they are.
    if (CVoFluoProbeBase::GetProbe(probeIndex, probe) != 0)
        return std::nullopt;
    const std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(probe);
    SProbeView view;
    view.graph = BuildProbeGraph(onGrid, filters);
    view.peakText = PeakText(probe);
    // Collection figures are computed only when peak text exists, that is when both spectrum
    // objects exist; otherwise both texts keep what they showed.
    if (view.peakText)
        view.figuresText = CollectionText(CollectionFigures(onGrid, filters));
    return view;
}
