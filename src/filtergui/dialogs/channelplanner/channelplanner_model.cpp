/*
 * Plans fluorescence channels: it turns probes from the probe base and filter items into channels,
 * works out each probe's signal in each channel, and picks which probe goes to which channel.
 * PlannerView drives it: it collects the checked probes through PlannerProbe, runs PlanChannels
 * over channels built beforehand by ChangerChannels or CubeChannels, and turns the plan into table
 * rows and assignment lines. PlanChannels fills the signal and bleed tables, derives a
 * signal-to-bleed ratio per probe and channel, and hands those ratios to SSearch. SSearch tries
 * every one-to-one assignment of probes to channels and keeps the best.
 */
#include "dialogs/channelplanner/channelplanner_model.h"

#include "dialogs/common/translate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ChangerChannels skips any changer position for which this is false, so a position with no
// excitation, emission or mirror part yields no channel.
bool FiltersSomething(const SPathFilter& f) {
    return f.excitation.IsPresent() || f.emission.IsPresent() || f.mirror.IsPresent();
}

// The laser's wavelength: its lone line, else the centre of its band.
std::optional<double> LaserLine(const CFilterItem& laser, const SPathFilter& read) {
    // A single lone peak with no bands is taken as the line itself. Otherwise the excitation
    // spectrum's peak is used, but only when GetPeakAndFwhm returns 0. A laser that fits neither
    // case gives nullopt, and ChangerChannels drops it.
    if (read.excitation.lonePeaks.size() == 1 && !read.excitation.hasBands)
        return read.excitation.lonePeaks.front();
    const CVoOpticalFilterSpectrum* ex = laser.m_cOpticalFilter.GetExcitationSpectrum();
    double peak, lower, upper;
    if (ex && ex->GetPeakAndFwhm(peak, lower, upper) == 0)
        return peak;
    return std::nullopt;
}

// Ratios sorted from the smallest: the assignment whose sorted ratios are larger, compared
// from the first, is the better one.
std::vector<double> Sorted(std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    return ratios;
}

// An exhaustive search over assignments that give each probe its own channel; ratio is indexed
// [probe][channel], and nullopt marks a channel that cannot be used. used marks the channels taken
// on the current branch. The struct holds ratio by reference, so the table must outlive the
// search.
struct SSearch {
    const std::vector<std::vector<std::optional<double>>>& ratio;
    std::vector<int> current, bestAssignment;
    std::vector<double> bestSorted;
    std::vector<bool> used;

    void Visit(size_t probe) {
        // Here every probe has a channel. Assignments are compared by their ratios sorted
        // ascending, from the first element: {2, 5} beats {1, 9} because 2 > 1. The comparison is
        // strict, so on a tie the assignment found first stays.
        if (probe == ratio.size()) {
            std::vector<double> ratios;
            for (size_t p = 0; p < current.size(); ++p)
                ratios.push_back(*ratio[p][static_cast<size_t>(current[p])]);
            std::vector<double> sorted = Sorted(ratios);
            if (bestAssignment.empty() || sorted > bestSorted) {
                bestSorted = std::move(sorted);
                bestAssignment = current;
            }
            return;
        }
        // With fewer usable channels than probes no branch reaches the end, and bestAssignment
        // stays empty.
        for (size_t c = 0; c < used.size(); ++c) {
            if (used[c] || !ratio[probe][c])
                continue;
            // No completion of this branch can beat the best one's smallest ratio.
            if (!bestAssignment.empty() && *ratio[probe][c] < bestSorted.front())
                continue;
            used[c] = true;
            current.push_back(static_cast<int>(c));
            Visit(probe + 1);
            current.pop_back();
            used[c] = false;
        }
    }
};

} // namespace

// Gives nullopt when the probe base has no probe at index, when the probe cannot be placed on the
// grid, or when either of its grid spectra is empty.
std::optional<SPlannerProbe> PlannerProbe(unsigned index) {
    CVoFluorescentProbe probe;
    if (CVoFluoProbeBase::GetProbe(index, probe) != 0)
        return std::nullopt;
    std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(probe);
    if (!onGrid || onGrid->excitation.empty() || onGrid->emission.empty())
        return std::nullopt;
    return SPlannerProbe{probe.GetName(), std::move(*onGrid)};
}

std::vector<SPlannerChannel> ChangerChannels(const std::vector<const CFilterItem*>& positions,
                                             const std::vector<const CFilterItem*>& lasers) {
    std::vector<std::pair<SPathFilter, double>> lines;
    for (const CFilterItem* laser : lasers) {
        SPathFilter read = ReadPathFilter(*laser);
        // Lasers without a known wavelength are dropped here, before they are paired with
        // positions.
        if (const std::optional<double> nm = LaserLine(*laser, read))
            lines.emplace_back(std::move(read), *nm);
    }
    std::vector<SPlannerChannel> channels;
    for (const CFilterItem* position : positions) {
        SPathFilter filter = ReadPathFilter(*position);
        if (!FiltersSomething(filter))
            continue;
        // Each position that filters something gives a channel on its own. It also gives one
        // channel per laser whose line the position's path passes above kPlannerLaserPass;
        // position "A" with laser "L" yields "A + L". All of these channels use a default
        // SLightSource.
        channels.push_back({filter.name, {filter}, SLightSource()});
        for (const auto& [laser, nm] : lines) {
            if (PathPassesAt({filter}, nm) > kPlannerLaserPass)
                channels.push_back(
                    {CVoStringW::Formatted(L"%s + %s", filter.name.c_str(), laser.name.c_str()),
                     {filter, laser},
                     SLightSource()});
        }
    }
    return channels;
}

std::vector<SPlannerChannel> CubeChannels(const std::vector<const CFilterItem*>& cubes,
                                          const SLightSource& source) {
    std::vector<SPlannerChannel> channels;
    for (const CFilterItem* cube : cubes) {
        SPathFilter filter = ReadPathFilter(*cube);
        // Unlike changer positions, cubes are not checked with FiltersSomething, and every cube
        // channel shares the given source.
        channels.push_back({filter.name, {std::move(filter)}, source});
    }
    return channels;
}

SChannelPlan PlanChannels(const std::vector<SPlannerProbe>& probes,
                          const std::vector<SPlannerChannel>& channels) {
    SChannelPlan plan;
    // The plan is absolute only when every probe has a positive extinction and quantum yield. With
    // no probes, all_of is true, so relative is false.
    plan.relative = !std::all_of(probes.begin(), probes.end(), [](const SPlannerProbe& p) {
        return p.onGrid.extinction > 0.0 && p.onGrid.quantumYield > 0.0;
    });
    const size_t np = probes.size(), nc = channels.size();
    plan.signal.assign(np, std::vector<std::optional<double>>(nc));
    plan.bleed.assign(np, std::vector<std::optional<double>>(nc));
    plan.best.assign(np, -1);
    for (size_t p = 0; p < np; ++p) {
        double top = 0.0;
        for (size_t c = 0; c < nc; ++c) {
            const std::optional<SCollectionFigures> f =
                PathFigures(probes[p].onGrid, channels[c].path, channels[c].source);
            // A channel without both excitation and emission figures keeps a nullopt signal for
            // this probe.
            if (!f || !f->excitation || !f->emission)
                continue;
            double signal = *f->excitation * *f->emission;
            if (!plan.relative)
                signal *= probes[p].onGrid.extinction * probes[p].onGrid.quantumYield / 1000.0;
            plan.signal[p][c] = signal;
            // best is the first channel with the highest positive signal; it stays -1 when no
            // signal exceeds 0.
            if (signal > top) {
                top = signal;
                plan.best[p] = static_cast<int>(c);
            }
        }
        // Bleed is the signal relative to the probe's best channel. Signals 0.8 and 0.2 give 1.0
        // and 0.25; when top is 0, each bleed is 0.
        for (size_t c = 0; c < nc; ++c)
            if (plan.signal[p][c])
                plan.bleed[p][c] = top > 0.0 ? *plan.signal[p][c] / top : 0.0;
    }

    // The ratio of each probe in each usable channel: its signal over what the others send.
    std::vector<std::vector<std::optional<double>>> ratio(np,
                                                          std::vector<std::optional<double>>(nc));
    // A channel is usable only if every probe has a signal in it. A probe's ratio there is its own
    // signal over the rest: signals 0.6, 0.3 and 0.1 give 0.6 / 0.4 = 1.5 for the first probe. The
    // rest is clamped at 0. When the rest is 0, a positive own signal gives infinity and a zero
    // one gives 0.
    for (size_t c = 0; c < nc; ++c) {
        bool usable = true;
        double total = 0.0;
        for (size_t p = 0; p < np; ++p) {
            usable = usable && plan.signal[p][c].has_value();
            total += plan.signal[p][c].value_or(0.0);
        }
        if (!usable)
            continue;
        for (size_t p = 0; p < np; ++p) {
            const double own = *plan.signal[p][c];
            const double others = std::max(0.0, total - own);
            ratio[p][c] = others > 0.0 ? own / others : own > 0.0 ? kInfinity : 0.0;
        }
    }
    // With no probes there is nothing to assign; assignment and ratio stay empty.
    if (np == 0)
        return plan;
    SSearch search{ratio, {}, {}, {}, std::vector<bool>(nc, false)};
    search.Visit(0);
    // Stays empty when the search found no complete assignment. In that case AssignmentLines
    // reports too few usable channels.
    plan.assignment = search.bestAssignment;
    for (size_t p = 0; p < plan.assignment.size(); ++p)
        plan.ratio.push_back(*ratio[p][static_cast<size_t>(plan.assignment[p])]);
    return plan;
}

CVoStringW SignalText(const SChannelPlan& plan, const std::optional<double>& signal) {
    // A probe with no signal in the channel shows a dash. A relative signal is shown as a
    // percentage, so 0.25 becomes "25.0 %".
    if (!signal)
        return CVoStringW(L"\u2013");
    return plan.relative ? CVoStringW::Formatted(L"%.1lf %%", 100.0 * *signal)
                         : CVoStringW::Formatted(L"%.1lf", *signal);
}

CVoStringW RatioText(double ratio) {
    // An infinite ratio, where no other probe sends light into the channel, is shown as the
    // infinity sign.
    if (std::isinf(ratio))
        return CVoStringW(L"\u221E");
    return CVoStringW::Formatted(L"%.1lf", ratio);
}

std::vector<CVoStringW> AssignmentLines(const std::vector<SPlannerProbe>& probes,
                                        const std::vector<SPlannerChannel>& channels,
                                        const SChannelPlan& plan) {
    std::vector<CVoStringW> lines;
    // The probe count is checked before the plan, so an out-of-range count shows only this hint,
    // even if a plan exists.
    if (probes.size() < kPlannerMinProbes || probes.size() > kPlannerMaxProbes) {
        lines.push_back(CVoStringW::Formatted(Tr(L"Choose %d to %d probes."),
                                              static_cast<int>(kPlannerMinProbes),
                                              static_cast<int>(kPlannerMaxProbes)));
        return lines;
    }
    if (plan.assignment.empty()) {
        lines.push_back(Tr(L"There are fewer usable channels than probes."));
        return lines;
    }
    for (size_t p = 0; p < plan.assignment.size(); ++p) {
        const size_t c = static_cast<size_t>(plan.assignment[p]);
        lines.push_back(CVoStringW::Formatted(
            Tr(L"%s: channel %s (signal %s, signal-to-bleed-through %s)"), probes[p].name.c_str(),
            channels[c].name.c_str(), SignalText(plan, plan.signal[p][c]).c_str(),
            RatioText(plan.ratio[p]).c_str()));
    }
    return lines;
}

std::vector<std::pair<CVoStringW, unsigned>> PlannerProbeEntries() {
    std::vector<std::pair<CVoStringW, unsigned>> entries;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoFluorescentProbe probe;
        if (CVoFluoProbeBase::GetProbe(i, probe) != 0)
            continue;
        const CVoOpticalFilterSpectrum* ex = probe.GetExcitationSpectrum();
        const CVoOpticalFilterSpectrum* em = probe.GetEmissionSpectrum();
        // Only probes whose excitation and emission spectra both have at least two tabulated
        // points are listed. Each is paired with its index so that PlannerProbe can fetch it
        // again.
        if (ex && em && ex->GetTabbedPointCount() >= 2 && em->GetTabbedPointCount() >= 2)
            entries.emplace_back(probe.GetName(), i);
    }
    return entries;
}

SPlannerView PlannerView(const std::vector<unsigned>& checked,
                         const std::vector<SPlannerChannel>& channels) {
    SPlannerView view;
    std::vector<SPlannerProbe> probes;
    // Indices that PlannerProbe rejects are dropped without notice, so probes[p] need not be the
    // p-th checked index.
    for (unsigned index : checked)
        if (std::optional<SPlannerProbe> probe = PlannerProbe(index))
            probes.push_back(std::move(*probe));
    SChannelPlan plan;
    // Outside the allowed probe count the plan keeps its default, whose signal table is empty, so
    // the table below gets no rows.
    if (probes.size() >= kPlannerMinProbes && probes.size() <= kPlannerMaxProbes)
        plan = PlanChannels(probes, channels);
    view.assignment = AssignmentLines(probes, channels, plan);
    view.columns.push_back(Tr(L"Probe"));
    for (const SPlannerChannel& c : channels)
        view.columns.push_back(c.name);
    view.legend = plan.relative ? Tr(L"Each cell: relative brightness (bleed-through)")
                                : Tr(L"Each cell: brightness, EC x QY (bleed-through)");
    for (size_t p = 0; p < plan.signal.size(); ++p) {
        std::vector<CVoStringW> row{probes[p].name};
        for (size_t c = 0; c < channels.size(); ++c) {
            CVoStringW cell = SignalText(plan, plan.signal[p][c]);
            // The bleed-through is appended in parentheses as a whole percentage; a cell without a
            // signal also has no bleed.
            if (plan.bleed[p][c])
                cell.AppendFormat(L" (%.0lf %%)", 100.0 * *plan.bleed[p][c]);
            row.push_back(cell);
        }
        view.rows.push_back(std::move(row));
    }
    return view;
}
