// The probes and filters dialog's model: grid, resampling, M, pass-through, the lines drawn,
// the texts and the collection figures, on curves whose answers are known.
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Builds a curve sampled at from, from + step, ... up to to. Each x is computed as from + i * step
// rather than summed, and the 1e-9 slack keeps the last point when rounding puts it just above to,
// as with 400 + 2000 * 0.0001. Sampled(300, 600, 2, f) gives 151 points, Sampled(300, 300, 1, f)
// gives one, and a from above to gives an empty curve.
SProbeCurve Sampled(double from, double to, double step, const std::function<double(double)>& f) {
    SProbeCurve c;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) {
        c.x.push_back(from + i * step);
        c.y.push_back(f(c.x.back()));
    }
    return c;
}

// Constant 1, for curves whose height does not matter.
double One(double) {
    return 1.0;
}

// Copies a sampled curve's points into a tabbed spectrum, the form the probe setters take.
CVoOpticalFilterSpectrum Curve(const SProbeCurve& c) {
    CVoOpticalFilterSpectrum s;
    s.SetTabbedCurve(c.x.data(), c.y.data(), static_cast<unsigned>(c.x.size()));
    return s;
}

// A probe whose excitation and emission spectra are the two sampled curves.
CVoFluorescentProbe Probe(const SProbeCurve& ex, const SProbeCurve& em) {
    CVoFluorescentProbe p;
    const CVoOpticalFilterSpectrum e = Curve(ex), m = Curve(em);
    p.SetExcitationSpectrum(&e, false);
    p.SetEmissionSpectrum(&m);
    return p;
}

// One passing band from lo to hi, written as a From point followed by a To point.
CVoOpticalFilterSpectrum Band(double lo, double hi) {
    CVoOpticalFilterSpectrum s;
    s.AddPoint({VO_OFSP_FROM, lo});
    s.AddPoint({VO_OFSP_TO, hi});
    return s;
}

// A single edge with no partner, leaving the band open on one side; a lone To at 350 nm is used
// below as a band open below 350 nm.
CVoOpticalFilterSpectrum Edge(EVoOFSpectrumPointType type, double nm) {
    CVoOpticalFilterSpectrum s;
    s.AddPoint({type, nm});
    return s;
}

// Wraps the spectra in a database item named "f". A nullptr side gives the filter no spectrum
// there, so no curve or pass-through is drawn for that side. Placement defaults to the filter
// block, which may hold all three sides.
CFilterItem Filter(const CVoOpticalFilterSpectrum* ex, const CVoOpticalFilterSpectrum* em,
                   const CVoOpticalFilterSpectrum* mirror, EFilterType type = eFilterTypeDefault,
                   EVoOpticalFilterPlacement placement = VO_OFP_FILTERBLOCK) {
    CFilterItem item;
    item.m_eFilterType = type;
    item.m_cOpticalFilter =
        CVoOpticalFilter(L"f", placement, VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0, ex, em, mirror);
    return item;
}

// --- The common grid ---

struct SGridCase {
    const char* name;
    SProbeCurve excitation;
    SProbeCurve emission;
    size_t points;
    double first, last;
};

// Lets the test output name a case instead of dumping its curves.
void PrintTo(const SGridCase& c, std::ostream* os) {
    *os << c.name;
}

// The span runs from the lower first point to the higher last point of the curves present, at the
// finer of their steps: 300..750 at 1 nm gives 451 points, 400..550 at 0.5 nm gives 301, and
// 300..710 at 1 nm gives 411. A curve of one point counts as absent and adds neither span nor
// step. At 0.0001 nm, 400..410 would need 100001 points, so the grid stops at kProbeGridMaxPoints
// and its step widens to cover the same span.
const SGridCase kGrids[] = {
    {"CoarseAndFineOverlapping", Sampled(300, 600, 2, One), Sampled(450, 750, 1, One), 451, 300,
     750},
    {"FinerStepFromExcitation", Sampled(400, 500, 0.5, One), Sampled(450, 550, 1, One), 301, 400,
     550},
    {"Disjoint", Sampled(300, 310, 1, One), Sampled(700, 710, 5, One), 411, 300, 710},
    {"ExcitationAbsent", Sampled(300, 300, 1, One), Sampled(500, 520, 2, One), 11, 500, 520},
    {"EmissionAbsent", Sampled(300, 310, 1, One), SProbeCurve{}, 11, 300, 310},
    {"BothAbsent", SProbeCurve{}, Sampled(500, 500, 1, One), 0, 0, 0},
    {"TooFineWidened", Sampled(400, 400.2, 0.0001, One), Sampled(400, 410, 1, One),
     kProbeGridMaxPoints, 400, 410},
};

class ProbeGrid : public testing::TestWithParam<SGridCase> {};

TEST_P(ProbeGrid, SpanAndPoints) {
    const SGridCase& c = GetParam();
    const std::vector<double> grid = CommonGrid(c.excitation, c.emission);
    ASSERT_EQ(grid.size(), c.points);
    // An empty grid has nothing to compare, and returning here also keeps points - 1 from wrapping
    // around in the unsigned subtraction below.
    if (grid.empty())
        return;
    EXPECT_DOUBLE_EQ(grid.front(), c.first);
    EXPECT_NEAR(grid.back(), c.last, 1e-9);
    // Every step must equal the span over points - 1, e.g. (750 - 300) / 450 = 1 nm in the first
    // case, so the grid is evenly spaced throughout.
    const double step = (c.last - c.first) / static_cast<double>(c.points - 1);
    for (size_t i = 1; i < grid.size(); ++i)
        ASSERT_NEAR(grid[i] - grid[i - 1], step, 1e-9) << i;
}

// The lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, ProbeGrid, testing::ValuesIn(kGrids),
                         [](const testing::TestParamInfo<SGridCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Resampling onto the grid, M ---

TEST(ProbeOnGrid, ProbeCurvesAreZeroBeyondTheirEnds) {
    // Excitation rises as x / 1000 over 300..600 at 2 nm and emission is flat over 450..750, so
    // the grid is 300..750 at 1 nm and index i is 300 + i nm. 301 nm falls midway between 0.300
    // and 0.302, giving 0.301 by linear interpolation; index 300 is 600 nm; emission begins at
    // index 150, which is 450 nm.
    const CVoFluorescentProbe p =
        Probe(Sampled(300, 600, 2, [](double x) { return x / 1000; }), Sampled(450, 750, 1, One));
    const std::optional<SProbeOnGrid> on = PlaceProbeOnGrid(p);
    ASSERT_TRUE(on);
    ASSERT_EQ(on->grid.size(), 451u);
    EXPECT_DOUBLE_EQ(on->excitation[0], 0.3);
    EXPECT_DOUBLE_EQ(on->excitation[1], 0.301) << "between two samples 2 nm apart";
    EXPECT_DOUBLE_EQ(on->excitation[300], 0.6) << "at its last point";
    EXPECT_EQ(on->excitation[301], 0.0) << "beyond its last point";
    EXPECT_EQ(on->emission[149], 0.0) << "before its first point";
    EXPECT_EQ(on->emission[150], 1.0);
    EXPECT_EQ(on->emission[450], 1.0);
}

// m is the expected M, the height the graph is scaled to.
struct SScaleCase {
    const char* name;
    SProbeCurve excitation;
    SProbeCurve emission;
    double m;
};

void PrintTo(const SScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// M is the highest value of either curve on the grid, except that the excitation curve's first
// grid point is skipped, and it is never below 0: with every value negative it comes out as 0.
const SScaleCase kScales[] = {
    {"EmissionHighest", Sampled(400, 410, 1, [](double) { return 0.5; }),
     Sampled(400, 410, 1, [](double) { return 0.8; }), 0.8},
    {"ExcitationHighest", Sampled(400, 410, 1, [](double x) { return x == 405 ? 3.0 : 0.1; }),
     Sampled(400, 410, 1, One), 3.0},
    // The excitation curve's first grid point is not looked at.
    {"FirstExcitationPointSkipped",
     Sampled(400, 410, 1, [](double x) { return x == 400 ? 5.0 : 0.2; }),
     Sampled(400, 410, 1, [](double) { return 0.7; }), 0.7},
    {"FirstEmissionPointCounts", Sampled(400, 410, 1, [](double) { return 0.2; }),
     Sampled(400, 410, 1, [](double x) { return x == 400 ? 5.0 : 0.2; }), 5.0},
    {"NeverBelowZero", Sampled(400, 410, 1, [](double) { return -1.0; }),
     Sampled(400, 410, 1, [](double) { return -2.0; }), 0.0},
};

class ProbeScale : public testing::TestWithParam<SScaleCase> {};

// M is checked twice: on the probe placed on the grid, and on the graph built from it with no
// filters, which must carry it over unchanged.
TEST_P(ProbeScale, M) {
    const SScaleCase& c = GetParam();
    const std::optional<SProbeOnGrid> on = PlaceProbeOnGrid(Probe(c.excitation, c.emission));
    ASSERT_TRUE(on);
    EXPECT_DOUBLE_EQ(on->maxValue, c.m);
    EXPECT_DOUBLE_EQ(BuildProbeGraph(on, {}).maxValue, c.m);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeScale, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<SScaleCase>& info) {
                             return std::string(info.param.name);
                         });

// A probe given only an excitation spectrum, or two empty ones, cannot be placed on a grid, and a
// graph built from that empty result is marked cleared.
TEST(ProbeOnGrid, ClearedWhenASpectrumIsMissingOrBothEmpty) {
    CVoFluorescentProbe onlyEx;
    const CVoOpticalFilterSpectrum ex = Curve(Sampled(400, 410, 1, One));
    onlyEx.SetExcitationSpectrum(&ex, false);
    EXPECT_FALSE(PlaceProbeOnGrid(onlyEx));
    EXPECT_TRUE(BuildProbeGraph(PlaceProbeOnGrid(onlyEx), {}).cleared);

    CVoFluorescentProbe empty;
    const CVoOpticalFilterSpectrum none;
    empty.SetExcitationSpectrum(&none, false);
    empty.SetEmissionSpectrum(&none);
    EXPECT_FALSE(PlaceProbeOnGrid(empty));
}

// --- Pass-through, filter curves and the lines drawn ---

// A probe flat at 1 over 400..700 (M = 1), or at 2 for its emission (M = 2).
CVoFluorescentProbe FlatProbe(double emissionLevel = 1.0) {
    // Both curves span 400..700 at 1 nm, so grid index i is 400 + i nm and At can index directly.
    return Probe(Sampled(400, 700, 1, One),
                 Sampled(400, 700, 1, [=](double) { return emissionLevel; }));
}

// Reads a line at a wavelength, relying on a grid that starts at 400 nm with a 1 nm step; any
// other grid gives the wrong index.
double At(const SProbeGraphLine& line, double nm) {
    return line.values[static_cast<size_t>(nm - 400)];
}

// Pass-through is the filter curve scaled by M and capped by the probe curve. Here M = 1 and the
// band runs 430..460, so its edges sit at 0.5: at 430 nm min(0.5, 0.3) = 0.3, at 460 nm min(0.5,
// 1) = 0.5, and outside the band 0. The four lines are the pass-through, the two probe curves and
// the filter's excitation curve.
TEST(ProbeGraph, PassThroughIsTheSmallerOfFilterAndProbe) {
    const CVoFluorescentProbe p =
        Probe(Sampled(400, 700, 1, [](double x) { return x < 450 ? 0.3 : 1.0; }),
              Sampled(400, 700, 1, One));
    const CVoOpticalFilterSpectrum ex = Band(430, 460);
    const CFilterItem f = Filter(&ex, nullptr, nullptr);
    const SProbeGraph g = BuildProbeGraph(PlaceProbeOnGrid(p), {&f});
    ASSERT_EQ(g.lines.size(), 4u);
    const SProbeGraphLine& pass = g.lines[0];
    ASSERT_EQ(pass.kind, eProbeLineExcitationPassThrough);
    EXPECT_EQ(At(pass, 429), 0.0);
    EXPECT_EQ(At(pass, 430), 0.3) << "half of M at the edge is more than the probe";
    EXPECT_EQ(At(pass, 440), 0.3);
    EXPECT_EQ(At(pass, 455), 1.0);
    EXPECT_EQ(At(pass, 460), 0.5) << "half of M at the edge";
    EXPECT_EQ(At(pass, 461), 0.0);
}

// The pass-through curve is shared: a later filter overwrites where its value is above 0.
TEST(ProbeGraph, LaterFilterOverwritesPassThrough) {
    // Bands 400..450 and 430..480 overlap on 430..450, where the second filter's values replace
    // the first's wherever they are above 0, its edges included.
    const CVoOpticalFilterSpectrum a = Band(400, 450), b = Band(430, 480);
    const CFilterItem fa = Filter(&a, nullptr, nullptr), fb = Filter(&b, nullptr, nullptr);
    const SProbeGraph g = BuildProbeGraph(PlaceProbeOnGrid(FlatProbe()), {&fa, &fb});
    const SProbeGraphLine& pass = g.lines[0];
    EXPECT_EQ(At(pass, 420), 1.0) << "only the first filter passes here";
    EXPECT_EQ(At(pass, 430), 0.5) << "the second filter's edge replaces the first's 1";
    EXPECT_EQ(At(pass, 450), 1.0) << "the second filter's 1 replaces the first's edge";
    EXPECT_EQ(At(pass, 481), 0.0);
}

TEST(ProbeGraph, FilterCurvesAreScaledByM) {
    const CVoOpticalFilterSpectrum em = Band(500, 550);
    const CFilterItem f = Filter(nullptr, &em, nullptr, eFilterTypeDefault, VO_OFP_EMISSION);
    // With the emission at 2, M = 2, so the filter curve becomes 2 inside the band and 1 at its
    // edges; it is the last line drawn.
    const SProbeGraph g = BuildProbeGraph(PlaceProbeOnGrid(FlatProbe(2.0)), {&f});
    ASSERT_EQ(g.maxValue, 2.0);
    const SProbeGraphLine& curve = g.lines.back();
    ASSERT_EQ(curve.kind, eProbeLineFilterEmission);
    EXPECT_EQ(At(curve, 499), 0.0);
    EXPECT_EQ(At(curve, 500), 1.0);
    EXPECT_EQ(At(curve, 525), 2.0);
    EXPECT_EQ(At(curve, 551), 0.0);
    // An open band runs on below the plotted span of filter curves (300 nm).
    const CVoOpticalFilterSpectrum shortPass = Edge(VO_OFSP_TO, 350);
    const CFilterItem sp = Filter(nullptr, &shortPass, nullptr);
    // The probe starts at 250 nm, so the grid does too, and the band open below 350 nm gives the
    // filter curve its full height, here M = 1, at the grid's very first point.
    const CVoFluorescentProbe uv = Probe(Sampled(250, 400, 1, One), Sampled(250, 400, 1, One));
    const SProbeGraph g2 = BuildProbeGraph(PlaceProbeOnGrid(uv), {&sp});
    EXPECT_EQ(g2.lines.back().values.front(), 1.0) << "at 250 nm";
}

// The parts of a drawn line compared against a case; filter -1 marks a line that belongs to no
// filter, such as a probe curve or a pass-through.
struct SLineExpectation {
    EProbeGraphLineKind kind;
    int filter;
    uint32_t colour;
    bool filled;
};

// Needed for EXPECT_EQ on whole vectors of expectations.
bool operator==(const SLineExpectation& a, const SLineExpectation& b) {
    return a.kind == b.kind && a.filter == b.filter && a.colour == b.colour && a.filled == b.filled;
}

// Prints a mismatch readably, with the colour in hex.
std::ostream& operator<<(std::ostream& os, const SLineExpectation& e) {
    return os << "{kind " << e.kind << ", filter " << e.filter << ", 0x" << std::hex << e.colour
              << std::dec << (e.filled ? ", filled}" : "}");
}

// With filtersChecked false no filter line may appear even when all three lists have a selection;
// cubeWithoutEmission gives the filter-block record no emission spectrum.
struct SLinesCase {
    const char* name;
    bool filtersChecked;
    bool cube, excitationFilter, emissionFilter; // which lists have a filter selected
    bool cubeWithoutEmission;
    std::vector<SLineExpectation> lines;
};

void PrintTo(const SLinesCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF008000, kBlue = 0xFF00BFFF, kWhite = 0xFFFFFFFF;

// Expected order: excitation then emission pass-through, the two probe curves, then per filter in
// collected order its mirror, excitation and emission curves, each only where the filter has that
// spectrum. The filter field is the position in the collected list: in ThreeFilters the
// excitation-only record is 1 and the emission-only record 2. With no emission side anywhere, no
// emission pass-through is drawn.
const SLinesCase kLineCases[] = {
    {"NoFilters",
     true,
     false,
     false,
     false,
     false,
     {{eProbeLineProbeExcitation, -1, kWhite, false},
      {eProbeLineProbeEmission, -1, kWhite, false}}},
    {"FiltersUnchecked",
     false,
     true,
     true,
     true,
     false,
     {{eProbeLineProbeExcitation, -1, kWhite, false},
      {eProbeLineProbeEmission, -1, kWhite, false}}},
    {"OneFilterWithoutEmissionSide",
     true,
     true,
     false,
     false,
     true,
     {{eProbeLineExcitationPassThrough, -1, kRed, true},
      {eProbeLineProbeExcitation, -1, kWhite, false},
      {eProbeLineProbeEmission, -1, kWhite, false},
      {eProbeLineFilterMirror, 0, kBlue, false},
      {eProbeLineFilterExcitation, 0, kRed, false}}},
    {"ThreeFilters",
     true,
     true,
     true,
     true,
     false,
     {{eProbeLineExcitationPassThrough, -1, kRed, true},
      {eProbeLineEmissionPassThrough, -1, kGreen, true},
      {eProbeLineProbeExcitation, -1, kWhite, false},
      {eProbeLineProbeEmission, -1, kWhite, false},
      {eProbeLineFilterMirror, 0, kBlue, false},
      {eProbeLineFilterExcitation, 0, kRed, false},
      {eProbeLineFilterEmission, 0, kGreen, false},
      {eProbeLineFilterExcitation, 1, kRed, false},
      {eProbeLineFilterEmission, 2, kGreen, false}}},
};

class ProbeGraphLines : public testing::TestWithParam<SLinesCase> {};

// The filters come from a database through the lists' item data, as the dialog collects them.
TEST_P(ProbeGraphLines, ExactlyTheCurvesThatExistInOrder) {
    const SLinesCase& c = GetParam();
    // The filter block has an excitation band, an emission band and a mirror that opens at 495 nm.
    const CVoOpticalFilterSpectrum ex = Band(460, 490), em = Band(500, 550),
                                   dm = Edge(VO_OFSP_FROM, 495);
    CVoFilterDatabase db;
    db[0] = Filter(&ex, c.cubeWithoutEmission ? nullptr : &em, &dm);
    db[1] = Filter(&ex, nullptr, nullptr, eFilterTypeDefault, VO_OFP_EXCITATION);
    db[2] = Filter(nullptr, &em, nullptr, eFilterTypeDefault, VO_OFP_EMISSION);
    // Selections in the order filter block, excitation, emission. Index 7 names no record in db,
    // and the expected lines show that it adds no filter, just as kProbesNoItem does.
    const uint32_t selected[3] = {c.cube ? 0u : kProbesNoItem, c.excitationFilter ? 1u : 7u,
                                  c.emissionFilter ? 2u : kProbesNoItem};
    const std::vector<const CFilterItem*> filters = CollectFilters(db, c.filtersChecked, selected);

    const SProbeGraph g = BuildProbeGraph(PlaceProbeOnGrid(FlatProbe()), filters);
    ASSERT_FALSE(g.cleared);
    std::vector<SLineExpectation> lines;
    // Every line must hold one value per grid point, only filled lines carry alpha 128, and only
    // the probe excitation curve is styled, with style 0 and width 2.
    for (const SProbeGraphLine& l : g.lines) {
        lines.push_back({l.kind, l.filter, l.colour, l.filled});
        EXPECT_EQ(l.values.size(), g.grid.size());
        EXPECT_EQ(l.filled ? 128 : 0, l.fillAlpha);
        EXPECT_EQ(l.styled, l.kind == eProbeLineProbeExcitation);
        if (l.styled) {
            EXPECT_EQ(std::pair(l.style, l.width), std::pair(0, 2));
        }
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeGraphLines, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<SLinesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProbeGraph, MissingProbeCurveDrawsNoPassThroughForIt) {
    // Emission curve of one point: absent; the emission filter then has no pass-through.
    const CVoFluorescentProbe p = Probe(Sampled(400, 700, 1, One), Sampled(500, 500, 1, One));
    const CVoOpticalFilterSpectrum em = Band(500, 550);
    const CFilterItem f = Filter(nullptr, &em, nullptr);
    const SProbeGraph g = BuildProbeGraph(PlaceProbeOnGrid(p), {&f});
    ASSERT_EQ(g.lines.size(), 2u);
    EXPECT_EQ(g.lines[0].kind, eProbeLineProbeExcitation);
    EXPECT_EQ(g.lines[1].kind, eProbeLineFilterEmission);
}

TEST(PeakText, BothPartsOneOrNone) {
    // A triangle of height 1 and half-width 50 falls to 0.5 at 25 nm either side of its centre, so
    // its FWHM is 50 nm.
    const auto triangle = [](double centre) {
        return Sampled(centre - 50, centre + 50, 1,
                       [=](double x) { return 1 - std::abs(x - centre) / 50; });
    };
    EXPECT_EQ(PeakText(Probe(triangle(450), triangle(520))),
              L"Excitation Peak: 450 nm, FWHM: 50 nm Emission Peak: 520 nm, FWHM: 50 nm");
    // An emission that is 0 throughout leaves only the excitation part, still followed by its
    // separating space.
    const std::optional<CVoStringW> dark =
        PeakText(Probe(triangle(450), Sampled(400, 500, 1, [](double) { return 0.0; })));
    EXPECT_EQ(dark, L"Excitation Peak: 450 nm, FWHM: 50 nm ");

    // Without an emission spectrum no text is produced at all.
    CVoFluorescentProbe noEmission;
    const CVoOpticalFilterSpectrum ex = Curve(triangle(450));
    noEmission.SetExcitationSpectrum(&ex, false);
    EXPECT_FALSE(PeakText(noEmission)) << "the text stays as it was";
}

// --- Lists and the whole update, on the built-in catalogue ---

std::vector<std::wstring> Texts(const std::vector<SProbesListEntry>& entries) {
    // Converts each entry's text to a std::wstring so whole lists compare with EXPECT_EQ.
    std::vector<std::wstring> texts;
    for (const SProbesListEntry& e : entries)
        texts.push_back(e.text.c_str());
    return texts;
}

TEST(ProbeLists, GroupsAllThenThoseWithProbes) {
    // The list starts with All, which carries kProbesNoItem, and the built-in groups follow, so
    // list position 3 holds group 2.
    const std::vector<SProbesListEntry> groups = ProbeGroupEntries();
    ASSERT_EQ(groups.size(), 9u) << "All and eight built-in groups; Custom is empty";
    EXPECT_EQ(groups[0].text, L"All");
    EXPECT_EQ(groups[0].data, kProbesNoItem);
    EXPECT_EQ(groups[3].text, L"Cyanines");
    EXPECT_EQ(groups[3].data, 2u);
}

// group kProbesNoItem searches every group; names are expected in catalogue order.
struct SSearchCase {
    const char* name;
    uint32_t group;
    const wchar_t* search;
    std::vector<std::wstring> names;
};

void PrintTo(const SSearchCase& c, std::ostream* os) {
    *os << c.name;
}

// The search matches part of a name whatever its case, and combines with the group: group 5 keeps
// only one of the two names containing "red".
const SSearchCase kSearches[] = {
    {"GroupAlone", 2, L"", {L"Cy3", L"Cy5", L"Cy7"}},
    {"LowerCaseFindsUpper", kProbesNoItem, L"red", {L"Rhodamine Red-X", L"DsRed2"}},
    {"UpperCaseFindsLower", kProbesNoItem, L"CY", {L"Cy3", L"Cy5", L"Cy7"}},
    {"GroupAndSearch", 5, L"red", {L"DsRed2"}},
    {"NothingMatches", kProbesNoItem, L"zzz", {}},
};

class ProbeSearch : public testing::TestWithParam<SSearchCase> {};

TEST_P(ProbeSearch, Names) {
    const SSearchCase& c = GetParam();
    EXPECT_EQ(Texts(ProbeEntries(c.group, c.search)), c.names);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeSearch, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SSearchCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProbeLists, AllListsEveryProbeWithItsIndex) {
    // With no group and no search, every probe appears with its catalogue index as data.
    const std::vector<SProbesListEntry> all = ProbeEntries(kProbesNoItem, L"");
    ASSERT_EQ(all.size(), CVoFluoProbeBase::GetCount());
    for (unsigned i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].data, i);
}

TEST(ProbeLists, FilterListsByPlacement) {
    CVoFilterDatabase db;
    // Records 2 and 5 have placements that none of the three lists below asks for, so they appear
    // in none of them.
    const EVoOpticalFilterPlacement placements[] = {VO_OFP_FILTERBLOCK, VO_OFP_EXCITATION,
                                                    VO_OFP_NONE,        VO_OFP_EMISSION,
                                                    VO_OFP_FILTERBLOCK, VO_OFP_ILLUMINATOR};
    for (unsigned i = 0; i < std::size(placements); ++i) {
        db[i] = Filter(nullptr, nullptr, nullptr, eFilterTypeDefault, placements[i]);
        db[i].m_cOpticalFilter.SetName((L"F" + std::to_wstring(i)).c_str());
    }
    const auto entries = [&](EVoOpticalFilterPlacement p) {
        std::vector<std::pair<std::wstring, uint32_t>> out;
        for (const SProbesListEntry& e : FilterEntries(db, p))
            out.emplace_back(e.text.c_str(), e.data);
        return out;
    };
    using V = std::vector<std::pair<std::wstring, uint32_t>>;
    // Each list starts with None carrying kProbesNoItem, then each filter of that placement with
    // its database index, in database order.
    EXPECT_EQ(entries(VO_OFP_FILTERBLOCK), (V{{L"None", kProbesNoItem}, {L"F0", 0}, {L"F4", 4}}));
    EXPECT_EQ(entries(VO_OFP_EXCITATION), (V{{L"None", kProbesNoItem}, {L"F1", 1}}));
    EXPECT_EQ(entries(VO_OFP_EMISSION), (V{{L"None", kProbesNoItem}, {L"F3", 3}}));
    CVoFilterDatabase empty;
    EXPECT_EQ(entries(VO_OFP_EMISSION).size(), 2u);
    // An empty database still yields the None entry.
    EXPECT_EQ(FilterEntries(empty, VO_OFP_EMISSION).size(), 1u) << "only None";
}

TEST(ProbeView, CatalogueProbeWithoutFilters) {
    const std::vector<SProbesListEntry> egfp = ProbeEntries(kProbesNoItem, L"EGFP");
    ASSERT_EQ(egfp.size(), 1u);
    // Without filters the view holds only the two probe curves, a grid over 350..700 nm at 1 nm,
    // and no collection figures.
    const std::optional<SProbeView> view = UpdateProbeView(egfp[0].data, {});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->graph.lines.size(), 2u);
    EXPECT_EQ(view->graph.grid.size(), 351u) << "350..700 nm";
    EXPECT_DOUBLE_EQ(view->graph.maxValue, 1.0);
    ASSERT_TRUE(view->peakText);
    EXPECT_EQ(view->peakText->Find(L"Excitation Peak: 489 nm, FWHM: "), 0);
    EXPECT_NE(view->peakText->Find(L" Emission Peak: 511 nm, FWHM: "), -1);
    EXPECT_EQ(view->figuresText, L"");

    // GetCount() is one past the last catalogue index, so no probe is delivered and no view is
    // produced.
    EXPECT_FALSE(UpdateProbeView(CVoFluoProbeBase::GetCount(), {}))
        << "a probe the catalogue cannot deliver changes nothing";
}

} // namespace
