// The channel planner's rules as plain data. For a panel of probes and the channels of one
// microscope (the filter blocks on a changer's positions, each with the lamp and with every
// laser line that its excitation path passes, or named cubes), the planner gives:
//
// - the signal matrix: each probe's brightness in each channel (collection_figures.h). The
//   absolute brightness (EC x QY) when every probe of the panel has both constants, else the
//   relative one for all, so that the rows can be compared;
// - the bleed-through matrix: a probe's signal in a channel as a share of its signal in its own
//   best channel;
// - the assignment of probes to distinct channels that maximises the smallest
//   signal-to-bleed-through ratio, the ratio of a probe in a channel being its signal over the
//   sum of the other probes' signals there (all probes are in the sample at once). Ties go to the
//   assignment whose next smallest ratio is larger, and so on.
//
// A channel whose figures need a band of unknown width has no signal ("–") and takes no probe.
#pragma once

#include "dialogs/probesandfiltersdlg/collection_figures.h"
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"

#include <optional>
#include <vector>

constexpr size_t kPlannerMinProbes = 2;
constexpr size_t kPlannerMaxProbes = 6;
// Laser lines that the excitation path passes at least this well make a channel of their own.
constexpr double kPlannerLaserPass = 0.5;

struct SPlannerProbe {
    CVoStringW name;
    SProbeOnGrid onGrid;
};
// The probe of the catalogue at index, when it has both curves.
FILTERGUI_API std::optional<SPlannerProbe> PlannerProbe(unsigned index);

struct SPlannerChannel {
    CVoStringW name;
    std::vector<SPathFilter> path; // read once
    SLightSource source;
};

// The channels of a changer's positions: each position's filter with the lamp (a flat source),
// left out when it has no spectrum to filter with; with laser filters given, also each
// position's filter with every laser line whose wavelength (a lone Peak, else the band's centre)
// its excitation path passes, named "<filter> + <laser>".
FILTERGUI_API std::vector<SPlannerChannel>
ChangerChannels(const std::vector<const CFilterItem*>& positions,
                const std::vector<const CFilterItem*>& lasers);
// Named cubes, each with the given source.
FILTERGUI_API std::vector<SPlannerChannel>
CubeChannels(const std::vector<const CFilterItem*>& cubes, const SLightSource& source);

struct SChannelPlan {
    bool relative = true; // signals are relative brightness (fractions)
    // [probe][channel]; empty where a width is unknown.
    std::vector<std::vector<std::optional<double>>> signal;
    std::vector<std::vector<std::optional<double>>> bleed;
    // The channel of each probe's highest signal; -1 when it has none above 0.
    std::vector<int> best;
    // The channel of each probe; empty when there are fewer usable channels than probes.
    std::vector<int> assignment;
    // Each probe's signal-to-bleed-through ratio in its channel (infinity when nothing bleeds).
    std::vector<double> ratio;
};
FILTERGUI_API SChannelPlan PlanChannels(const std::vector<SPlannerProbe>& probes,
                                        const std::vector<SPlannerChannel>& channels);

// The texts of the dialog and of filterdb plan.
FILTERGUI_API CVoStringW SignalText(const SChannelPlan& plan, const std::optional<double>& signal);
FILTERGUI_API CVoStringW RatioText(double ratio);
// One line per probe: "EGFP: channel FITC (signal 23.0, signal-to-bleed-through 41.2)"; or why
// there is no plan.
FILTERGUI_API std::vector<CVoStringW> AssignmentLines(const std::vector<SPlannerProbe>& probes,
                                                      const std::vector<SPlannerChannel>& channels,
                                                      const SChannelPlan& plan);

// What the dialog shows for the checked probes (catalogue indices) over its channels.
struct SPlannerView {
    std::vector<CVoStringW> columns;           // "Probe", then the channels
    std::vector<std::vector<CVoStringW>> rows; // per probe: its name, then "signal (bleed)"
    CVoStringW legend;                         // what a cell holds
    std::vector<CVoStringW> assignment;        // AssignmentLines
};
// The probe list of the dialog: every catalogue probe with both curves (name, index).
FILTERGUI_API std::vector<std::pair<CVoStringW, unsigned>> PlannerProbeEntries();
FILTERGUI_API SPlannerView PlannerView(const std::vector<unsigned>& checked,
                                       const std::vector<SPlannerChannel>& channels);
