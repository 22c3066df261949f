// The rules of the probes and filters dialog as plain data: the contents of its lists, the
// lines of its graph, the peak text and the collection figures of the chosen light path. The
// window reads its controls, calls these and writes the results into its controls and its
// graph control.
//
// The graph. A probe's excitation and emission curves are resampled onto one common grid:
// from the lower of the curves' first wavelengths to the higher of their last, in the smallest
// step between neighbouring wavelengths of either curve (N = (end - start) / step + 1.5, cut
// to an integer). Probe curves are resampled with VO_LinearResampleTabbedFunc1D's holdEnds
// false (0 outside the measured range), filter curves with true (an open band runs on). M,
// the top of the first axis, is the highest resampled probe value (the excitation curve from
// its second grid point on), at least 0.
//
// Filter transmission comes from the filters' band points (GetTabbedCurve) as a fraction
// 0..1, so a filter curve is M x T and a pass-through value min(M x T, probe value), stored
// where it is above 0; the pass-through curves are shared by the chosen filters, a later
// filter overwriting an earlier one where its value is above 0.
//
// The lines are exactly the curves that exist, in this order: the excitation pass-through
// (when some filter with an excitation spectrum met the probe's excitation curve), the emission
// pass-through (the same for emission), the probe's excitation curve, its emission curve (each
// when it has at least two points), then per chosen filter its mirror, excitation and emission
// curves (each when the filter has that spectrum with points).
//
// The collection figures of the chosen light path are in collection_figures.h.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_fluoprobe.h"

#include <cstdint>
#include <optional>
#include <vector>

// Item data of "All" in the group list and of "None" in the filter lists.
constexpr uint32_t kProbesNoItem = 0xFFFFFFFF;
// The longest search text that the probe list uses.
constexpr int kProbeSearchMaxChars = 99;
// The largest common grid; a finer step is widened to keep within it.
constexpr size_t kProbeGridMaxPoints = 100000;

// The fixed settings of the graph control.
constexpr int kProbeGraphInterpolation = 1;
constexpr double kProbeGraphCalibration = 1.0; // both values of SetXAxisCalibration
constexpr const wchar_t* kProbeGraphUnit = L"nm";

// Colours as the graph control takes them: 0xAARRGGBB.
constexpr uint32_t kProbeColourExcitation = 0xFFFF0000;
constexpr uint32_t kProbeColourEmission = 0xFF008000;
constexpr uint32_t kProbeColourMirror = 0xFF00BFFF;
constexpr uint32_t kProbeColourProbe = 0xFFFFFFFF;
constexpr uint8_t kProbePassThroughAlpha = 128;

struct SProbesListEntry {
    CVoStringW text;
    uint32_t data;
};

// The group list: "All" (kProbesNoItem), then every group with probes (its index).
FILTERGUI_API std::vector<SProbesListEntry> ProbeGroupEntries();
// The probe list for the selected group's item data and the search text (its first
// kProbeSearchMaxChars characters, found anywhere in a name, ignoring case), in catalogue order
// with the probe indices.
FILTERGUI_API std::vector<SProbesListEntry> ProbeEntries(uint32_t groupData,
                                                         const CVoStringW& search);
// A filter list: "None" (kProbesNoItem), then every record of placement (shown name, index).
FILTERGUI_API std::vector<SProbesListEntry> FilterEntries(CVoFilterDatabase& database,
                                                          EVoOpticalFilterPlacement placement);
// The filters in the graph: none when "Filters" is unchecked, else the records selected in the
// turret, excitation and emission lists (item data, in that order), leaving out "None" and
// indices at or past the database's count.
FILTERGUI_API std::vector<const CFilterItem*>
CollectFilters(CVoFilterDatabase& database, bool filtersChecked, const uint32_t selected[3]);

// A tabulated curve; counts as present with at least two points.
struct SProbeCurve {
    std::vector<double> x;
    std::vector<double> y;
    bool IsPresent() const { return x.size() >= 2; }
};
FILTERGUI_API SProbeCurve ReadTabbedCurve(const CVoOpticalFilterSpectrum* spectrum);
// The common grid of the present curves; empty when neither is present.
FILTERGUI_API std::vector<double> CommonGrid(const SProbeCurve& excitation,
                                             const SProbeCurve& emission);
// The curve's values at the grid points; all 0 for a curve without points.
FILTERGUI_API std::vector<double> ResampleCurve(const SProbeCurve& curve,
                                                const std::vector<double>& grid, bool holdEnds);

// A probe's curves on the common grid, the part of the graph that the filters do not change.
struct SProbeOnGrid {
    std::vector<double> grid;
    std::vector<double> excitation; // one value per grid point; empty when the curve is absent
    std::vector<double> emission;
    double maxValue = 0.0; // M
    // The probe's constants for its brightness; 0 when unknown.
    double extinction = 0.0; // per molar per cm
    double quantumYield = 0.0;
};
// Empty when the graph is to be cleared: a spectrum object is missing, or neither curve has
// two points.
FILTERGUI_API std::optional<SProbeOnGrid> PlaceProbeOnGrid(const CVoFluorescentProbe& probe);

enum EProbeGraphLineKind {
    eProbeLineExcitationPassThrough,
    eProbeLineEmissionPassThrough,
    eProbeLineProbeExcitation,
    eProbeLineProbeEmission,
    eProbeLineFilterMirror,
    eProbeLineFilterExcitation,
    eProbeLineFilterEmission,
};

struct SProbeGraphLine {
    EProbeGraphLineKind kind;
    int filter = -1;     // filter curves: position among the collected filters
    uint32_t colour = 0; // SetLineColor
    bool filled = false; // SetFillLineArea with fillAlpha
    uint8_t fillAlpha = 0;
    bool styled = false; // SetLineStyle(line, style, width)
    int style = 0;
    int width = 0;
    std::vector<double> values; // one per grid point
};

struct SProbeGraph {
    bool cleared = true; // FreeData and redraw, nothing else
    std::vector<double> grid;
    double maxValue = 0.0;              // the first axis runs from 0 to M
    std::vector<SProbeGraphLine> lines; // SetLineCount(lines.size()), in this order; all visible
};

FILTERGUI_API SProbeGraph BuildProbeGraph(const std::optional<SProbeOnGrid>& probe,
                                          const std::vector<const CFilterItem*>& filters);

// "Excitation Peak: ... " followed by "Emission Peak: ..." (each when its peak is known);
// empty (leave the text as it is) when the probe lacks one of its spectra.
FILTERGUI_API std::optional<CVoStringW> PeakText(const CVoFluorescentProbe& probe);
struct SProbeView {
    SProbeGraph graph;
    // Empty: leave the text as it is (the probe lacks one of its spectra).
    std::optional<CVoStringW> peakText;
    std::optional<CVoStringW> figuresText;
};
// Everything that selecting probeIndex with filters shows; empty when the catalogue cannot
// deliver the probe (graph and texts then keep their state).
FILTERGUI_API std::optional<SProbeView>
UpdateProbeView(unsigned probeIndex, const std::vector<const CFilterItem*>& filters);
