// The collection figures: on curves whose answers are known, and on the catalogue's probes and
// filters against figures that the test works out itself from the probe files and the band
// edges.
#include "dialogs/probesandfiltersdlg/collection_figures.h"
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a curve by sampling f at from, from + step, and so on up to to. The 1e-9 slack keeps the
// last sample when rounding puts from + i * step just above to. Sampled(400, 700, 1, f) gives 301
// samples, and Sampled(500, 500, 1, f) gives a single sample.
SProbeCurve Sampled(double from, double to, double step, const std::function<double(double)>& f) {
    SProbeCurve c;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) {
        c.x.push_back(from + i * step);
        c.y.push_back(f(c.x.back()));
    }
    return c;
}

// The constant curve used for flat excitation or emission.
double One(double) {
    return 1.0;
}

// Copies each curve's x and y arrays into a spectrum through SetTabbedCurve, then attaches the two
// spectra to a probe as its excitation and emission.
CVoFluorescentProbe Probe(const SProbeCurve& ex, const SProbeCurve& em) {
    CVoFluorescentProbe p;
    CVoOpticalFilterSpectrum e, m;
    e.SetTabbedCurve(ex.x.data(), ex.y.data(), static_cast<unsigned>(ex.x.size()));
    m.SetTabbedCurve(em.x.data(), em.y.data(), static_cast<unsigned>(em.x.size()));
    p.SetExcitationSpectrum(&e, false);
    p.SetEmissionSpectrum(&m);
    return p;
}

// Builds a spectrum from edge, peak and range points, added in the order given.
CVoOpticalFilterSpectrum Points(std::initializer_list<SVoOFSpectrumPoint> points) {
    CVoOpticalFilterSpectrum s;
    for (const SVoOFSpectrumPoint& p : points)
        s.AddPoint(p);
    return s;
}

// A FROM/TO pair: a band that passes from lo to hi.
CVoOpticalFilterSpectrum Band(double lo, double hi) {
    return Points({{VO_OFSP_FROM, lo}, {VO_OFSP_TO, hi}});
}

// Wraps up to three sides in one catalogue item: exciter, emitter and dichroic mirror, with
// nullptr for a side the filter lacks. The default name L"f" is what KnownAnswers expects back in
// unknownWidthFilter when a width is unknown.
CFilterItem Filter(const CVoOpticalFilterSpectrum* ex, const CVoOpticalFilterSpectrum* em,
                   const CVoOpticalFilterSpectrum* mirror, EFilterType type = eFilterTypeDefault,
                   const wchar_t* name = L"f") {
    CFilterItem item;
    item.m_eFilterType = type;
    item.m_cOpticalFilter = CVoOpticalFilter(name, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                             VO_OFST_BANDPASS, 0, ex, em, mirror);
    return item;
}

// Excitation rising from 0 at 400 nm to 1 at 700 nm, emission flat: an excitation efficiency is
// the mean of the ramp over the light that reaches the sample, ((lo + hi) / 2 - 400) / 300 for
// one band, and an emission efficiency the passed width over 300 nm.
CVoFluorescentProbe RampProbe() {
    // Worked example: through kExBand (450..550) the ramp's mean is (500 - 400) / 300 = 100/300.
    // Through kEmBand (600..650) the flat emission passes 50/300.
    return Probe(Sampled(400, 700, 1, [](double x) { return (x - 400) / 300; }),
                 Sampled(400, 700, 1, One));
}

const CVoOpticalFilterSpectrum kExBand = Band(450, 550);
const CVoOpticalFilterSpectrum kEmBand = Band(600, 650);
// Only a lower edge, so it passes everything from 575 up. As a mirror it transmits kEmBand and
// leaves kExBand on the reflected side, the cube of the first case.
const CVoOpticalFilterSpectrum kLongPass575 = Points({{VO_OFSP_FROM, 575}});
const CVoOpticalFilterSpectrum kShortPass575 = Points({{VO_OFSP_TO, 575}});
const CVoOpticalFilterSpectrum kFrom625 = Points({{VO_OFSP_FROM, 625}});
const CVoOpticalFilterSpectrum kBand500To600 = Band(500, 600);
const CVoOpticalFilterSpectrum kNoPoints;
// Edges at -1 stand for open ends: OpenBandsPassAll expects this spectrum to pass the whole ramp
// (0.5) and the whole emission (1.0).
const CVoOpticalFilterSpectrum kOpen = Points({{VO_OFSP_FROM, -1}, {VO_OFSP_TO, -1}});
// A single line. As an exciter of the ramp probe it yields the ramp at 475 over its top of 1: (475
// - 400) / 300 = 75/300.
const CVoOpticalFilterSpectrum kLine475 = Points({{VO_OFSP_PEAK, 475}});
// Two lines. Behind kBand500To600 both fall outside 500..600, so TwoLinesWeightedByTheExciter
// expects 0. A 625 nm laser meets only the second line, giving (625 - 400) / 300 = 225/300.
const CVoOpticalFilterSpectrum kLines475And625 = Points({{VO_OFSP_PEAK, 475}, {VO_OFSP_PEAK, 625}});
const CVoOpticalFilterSpectrum kLine620 = Points({{VO_OFSP_PEAK, 620}});
// A peak with a range is expected to act as the band 600..650, since its case gives the same
// 50/300 as kEmBand.
const CVoOpticalFilterSpectrum kPeakWithRange = Points({{VO_OFSP_PEAK, 625}, {VO_OFSP_RANGE, 50}});
// Bands and a line in one side: its case expects no excitation figure at all.
const CVoOpticalFilterSpectrum kBandAndLine =
    Points({{VO_OFSP_FROM, 450}, {VO_OFSP_TO, 550}, {VO_OFSP_PEAK, 600}});

// One known-answer case. An empty optional means the test expects no figure. source defaults to an
// empty light source. lineSource is the expected flag, compared only when an excitation figure is
// expected.
struct SFiguresCase {
    const char* name;
    std::vector<CFilterItem> filters;
    std::optional<double> excitation, emission;
    SLightSource source = {};
    bool lineSource = false;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const SFiguresCase& c, std::ostream* os) {
    *os << c.name;
}

const std::optional<double> kUnknown;

// More worked numbers on the ramp. ExcitersMultiply: 450..550 times 500..600 leaves 500..550, mean
// (525 - 400) / 300. MirrorEdgeInsideEmissionBand: reflection over 400..625 gives mean (512.5 -
// 400) / 300. With no exciter, the whole 400..700 is lit, mean 0.5. With no emitter, emission is
// 1. A 500 nm laser inside 450..550 gives 100/300, and a 600 nm laser outside it gives 0.
const SFiguresCase kFigures[] = {
    {"CubeWithLongPassMirror",
     {Filter(&kExBand, &kEmBand, &kLongPass575)},
     100.0 / 300,
     50.0 / 300},
    // The mirror transmits the exciter's band instead of reflecting it: no light, no emission.
    {"MirrorTransmitsWrongSide", {Filter(&kExBand, &kEmBand, &kShortPass575)}, 0.0, 0.0},
    {"ReflectingBandsOfConfocalMirror",
     {Filter(&kExBand, &kEmBand, &kShortPass575, eFilterTypeCSUW1)},
     100.0 / 300,
     50.0 / 300},
    // The mirror alone: reflects 400..625 onto the sample, passes 625..650 of the emitter.
    {"MirrorEdgeInsideEmissionBand",
     {Filter(nullptr, &kEmBand, &kFrom625)},
     112.5 / 300,
     25.0 / 300},
    {"ExcitersMultiply",
     {Filter(&kExBand, nullptr, nullptr), Filter(&kBand500To600, nullptr, nullptr)},
     125.0 / 300,
     1.0},
    {"MissingSideFiltersNothing", {Filter(nullptr, &kEmBand, nullptr)}, 0.5, 50.0 / 300},
    {"SpectrumWithoutPointsFiltersNothing",
     {Filter(&kNoPoints, &kEmBand, &kNoPoints)},
     0.5,
     50.0 / 300},
    {"OpenBandsPassAll", {Filter(&kOpen, &kOpen, nullptr)}, 0.5, 1.0},
    {"MirrorThatTransmitsAllReflectsNothing", {Filter(&kOpen, &kOpen, &kOpen)}, 0.0, 1.0},
    {"PeakWithRangeIsABand", {Filter(nullptr, &kPeakWithRange, nullptr)}, 0.5, 50.0 / 300},
    // Lines: the probe at the line over its highest value.
    {"LineExciter", {Filter(&kLine475, &kEmBand, nullptr)}, 75.0 / 300, 50.0 / 300, {}, true},
    {"TwoLinesWeightedByTheExciter",
     {Filter(&kLines475And625, nullptr, nullptr), Filter(&kBand500To600, nullptr, nullptr)},
     0.0,
     1.0,
     {},
     true},
    {"LaserSourceThroughBandExciter",
     {Filter(&kExBand, &kEmBand, nullptr)},
     100.0 / 300,
     50.0 / 300,
     {{500.0}},
     true},
    {"LaserSourceBlockedByExciter",
     {Filter(&kExBand, &kEmBand, nullptr)},
     0.0,
     50.0 / 300,
     {{600.0}},
     true},
    {"LaserSourceMeetsLineExciter",
     {Filter(&kLines475And625, &kEmBand, nullptr)},
     225.0 / 300,
     50.0 / 300,
     {{625.0}},
     true},
    // Widths that are not known: no figure rather than a near-zero one.
    {"LonePeakEmitter", {Filter(&kExBand, &kLine620, nullptr)}, 100.0 / 300, kUnknown},
    {"LonePeakMirror", {Filter(&kExBand, &kEmBand, &kLine620)}, kUnknown, kUnknown},
    {"LineBesideBandsInExciter", {Filter(&kBandAndLine, &kEmBand, nullptr)}, kUnknown, 50.0 / 300},
};

class Figures : public testing::TestWithParam<SFiguresCase> {};

TEST_P(Figures, KnownAnswers) {
    const SFiguresCase& c = GetParam();
    // Pointers into the static case table stay valid for the whole call.
    std::vector<const CFilterItem*> filters;
    for (const CFilterItem& f : c.filters)
        filters.push_back(&f);
    const std::optional<SCollectionFigures> figures =
        CollectionFigures(PlaceProbeOnGrid(RampProbe()), filters, c.source);
    ASSERT_TRUE(figures);
    // An ASSERT inside a lambda returns only from the lambda. So when the presence of a figure
    // differs from the expectation, *got is never dereferenced, and the remaining checks still
    // run.
    const auto expectFigure = [](const std::optional<double>& got,
                                 const std::optional<double>& want, const char* what) {
        ASSERT_EQ(got.has_value(), want.has_value()) << what;
        if (want) {
            EXPECT_NEAR(*got, *want, 1e-12) << what;
        }
    };
    expectFigure(figures->excitation, c.excitation, "excitation");
    expectFigure(figures->emission, c.emission, "emission");
    // With both figures known, brightness must be their product, since the ramp probe has no
    // constants. Otherwise brightness must be absent, and the figures and the text must name the
    // filter of unknown width.
    if (c.excitation && c.emission) {
        ASSERT_TRUE(figures->brightness);
        EXPECT_NEAR(*figures->brightness, *c.excitation * *c.emission, 1e-12);
        EXPECT_TRUE(figures->relative) << "the ramp probe has no constants";
        EXPECT_EQ(figures->unknownWidthFilter, L"");
    } else {
        EXPECT_FALSE(figures->brightness);
        EXPECT_EQ(figures->unknownWidthFilter, L"f") << "the figures say which filter";
        EXPECT_NE(CollectionText(figures).Find(L"f: "), -1) << CollectionText(figures).c_str();
    }
    // The line-source flag is only compared in cases with an excitation figure; LonePeakMirror has
    // none.
    if (c.excitation) {
        EXPECT_EQ(figures->lineSource, c.lineSource);
    }
}

// Test names come from each case's name, so those names must stay valid gtest identifiers and
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, Figures, testing::ValuesIn(kFigures),
                         [](const testing::TestParamInfo<SFiguresCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FiguresBrightness, FromTheProbesConstantsWhenItHasBoth) {
    const CFilterItem f = Filter(&kExBand, &kEmBand, &kLongPass575);
    std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(RampProbe());
    ASSERT_TRUE(onGrid);
    // 60000 x 0.5 / 1000 = 30, so the brightness is 1/3 x 1/6 x 30 = 1.67, printed to one decimal
    // as 1.7.
    onGrid->extinction = 60000;
    onGrid->quantumYield = 0.5;
    const std::optional<SCollectionFigures> figures = CollectionFigures(onGrid, {&f});
    ASSERT_TRUE(figures && figures->brightness);
    EXPECT_FALSE(figures->relative);
    EXPECT_NEAR(*figures->brightness, (1.0 / 3) * (1.0 / 6) * 30.0, 1e-12);
    EXPECT_EQ(CollectionText(figures),
              L"Excitation efficiency: 33.3 %, emission efficiency: 16.7 %, brightness (EC x QY): "
              L"1.7");

    onGrid->quantumYield = 0.0; // a constant missing: relative, labelled so
    // Without both constants the brightness is the bare product 1/18 = 0.0556, shown as 5.6 %.
    const std::optional<SCollectionFigures> relative = CollectionFigures(onGrid, {&f});
    ASSERT_TRUE(relative);
    EXPECT_TRUE(relative->relative);
    EXPECT_EQ(CollectionText(relative), L"Excitation efficiency: 33.3 %, emission efficiency: "
                                        L"16.7 %, relative brightness: 5.6 %");
}

TEST(FiguresText, UnknownWidthIsADashWithTheReason) {
    SCollectionFigures figures;
    figures.excitation = 0.981;
    figures.unknownWidthFilter = L"EM520";
    // The unknown emission and brightness are each shown as an en dash, followed by the reason
    // naming the filter. A missing figures value gives empty text.
    EXPECT_EQ(CollectionText(figures), L"Excitation efficiency: 98.1 %, emission efficiency: "
                                       L"\u2013, relative brightness: \u2013 (EM520: a band of "
                                       L"unknown width)");
    EXPECT_EQ(CollectionText(std::nullopt), L"");
}

// A probe that is not flat: a triangle over 400..600 (area 100) through a band over its upper
// half passes half of its emission; the half transmission at the edge loses as much on one
// side of the peak sample as it adds on the other.
TEST(FiguresShape, HalfOfATriangle) {
    const auto triangle = [](double x) { return x <= 500 ? (x - 400) / 100 : (600 - x) / 100; };
    const CVoFluorescentProbe p = Probe(Sampled(400, 600, 1, One), Sampled(400, 600, 1, triangle));
    const CVoOpticalFilterSpectrum upper = Band(500, 700);
    // There is no exciter or mirror, and the excitation is flat over 400..600, so only the
    // emission figure is checked.
    const CFilterItem f = Filter(nullptr, &upper, nullptr);
    const std::optional<SCollectionFigures> figures = CollectionFigures(PlaceProbeOnGrid(p), {&f});
    ASSERT_TRUE(figures && figures->emission);
    EXPECT_NEAR(*figures->emission, 0.5, 1e-12);
}

// The figures do not depend on the scale of the probe's curves, up to the largest double.
struct SFigureScaleCase {
    const char* name;
    double scale;
};

void PrintTo(const SFigureScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// At the largest double, the sum of two samples near the triangle's peak already overflows to
// infinity. The last two cases test that the figures still match those at scale one.
const SFigureScaleCase kFigureScales[] = {
    {"One", 1.0},
    {"Percent", 100.0},
    {"Tiny", 1e-300},
    {"NearTheLargestDouble", 1e308},
    {"TheLargestDouble", std::numeric_limits<double>::max()},
};

class FiguresScale : public testing::TestWithParam<SFigureScaleCase> {};

TEST_P(FiguresScale, SameFiguresAtAnyScale) {
    const double scale = GetParam().scale;
    const auto triangle = [](double x) { return x <= 500 ? (x - 400) / 100 : (600 - x) / 100; };
    const auto curve = [&](double k) {
        return Sampled(400, 600, 1, [&](double x) { return triangle(x) * k; });
    };
    const CVoOpticalFilterSpectrum em = Band(520, 650);
    // The emitter band 520..650 covers only part of the triangle, so the unit figures are not
    // trivially 0 or 1.
    const CFilterItem f = Filter(&kExBand, &em, nullptr);
    const std::optional<SCollectionFigures> unit =
        CollectionFigures(PlaceProbeOnGrid(Probe(curve(1.0), curve(1.0))), {&f});
    const std::optional<SCollectionFigures> scaled =
        CollectionFigures(PlaceProbeOnGrid(Probe(curve(scale), curve(scale))), {&f});
    ASSERT_TRUE(unit && unit->brightness);
    ASSERT_TRUE(scaled && scaled->brightness);
    EXPECT_NEAR(*scaled->excitation, *unit->excitation, 1e-12);
    EXPECT_NEAR(*scaled->emission, *unit->emission, 1e-12);
    EXPECT_NEAR(*scaled->brightness, *unit->brightness, 1e-12);
    // A NaN leaking into the text would show as "nan".
    EXPECT_EQ(CollectionText(scaled).Find(L"nan"), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiguresScale, testing::ValuesIn(kFigureScales),
                         [](const testing::TestParamInfo<SFigureScaleCase>& info) {
                             return std::string(info.param.name);
                         });

// Whatever the curves, a figure is a number from 0 to 1, or there is none.
TEST(FiguresShape, NeverNotANumber) {
    const double big = std::numeric_limits<double>::max();
    // The curves use huge x spans, values next to the smallest doubles, and alternating plus and
    // minus the largest double. Each curve is written as {x values, y values}.
    const CVoFluorescentProbe probes[] = {
        Probe({{400, big}, {big, big}}, {{400, 1}, {big / 2, big}}),
        Probe({{1e-300, 2e-300}, {1, 1}}, {{1e-300, 3e-300}, {1, 1}}),
        Probe({{400, 401, 402}, {big, -big, big}}, {{400, 401}, {big, big}}),
    };
    const CFilterItem f = Filter(&kExBand, &kEmBand, &kLongPass575);
    for (const CVoFluorescentProbe& p : probes) {
        const std::optional<SCollectionFigures> figures =
            CollectionFigures(PlaceProbeOnGrid(p), {&f});
        // No figures at all is an accepted outcome here; only figures that are present are
        // checked.
        if (!figures)
            continue;
        for (const std::optional<double>& v :
             {figures->excitation, figures->emission, figures->brightness}) {
            if (!v)
                continue;
            // A NaN fails both comparisons, so this catches NaN as well as values outside 0..1.
            EXPECT_GE(*v, 0.0);
            EXPECT_LE(*v, 1.0);
        }
    }
}

TEST(FiguresShape, NoneWithoutFiltersOrBothCurves) {
    const CFilterItem f = Filter(&kExBand, &kEmBand, nullptr);
    // An empty filter list gives no figures.
    EXPECT_FALSE(CollectionFigures(PlaceProbeOnGrid(RampProbe()), {}));
    // A single emission sample at 500 nm is expected to give no figures. So is an excitation that
    // is zero everywhere.
    const CVoFluorescentProbe noEmission =
        Probe(Sampled(400, 700, 1, One), Sampled(500, 500, 1, One));
    EXPECT_FALSE(CollectionFigures(PlaceProbeOnGrid(noEmission), {&f}));
    const CVoFluorescentProbe dark =
        Probe(Sampled(400, 700, 1, [](double) { return 0.0; }), Sampled(400, 700, 1, One));
    EXPECT_FALSE(CollectionFigures(PlaceProbeOnGrid(dark), {&f}));
}

// One light-source text, the laser lines it should yield, and whether it should parse at all.
struct SSourceCase {
    const char* name;
    const char* text;
    std::vector<double> lines;
    bool valid;
};

void PrintTo(const SSourceCase& c, std::ostream* os) {
    *os << c.name;
}

// Accepted forms are "flat" with no lines, and "laser:" followed by a positive number. A missing
// number, a negative or zero value, a value as large as 1e9, a trailing unit, or any other word is
// rejected.
const SSourceCase kSources[] = {
    {"Flat", "flat", {}, true},
    {"Laser", "laser:488", {488.0}, true},
    {"LaserFraction", "laser:561.5", {561.5}, true},
    {"LaserWithoutWavelength", "laser:", {}, false},
    {"LaserNegative", "laser:-488", {}, false},
    {"LaserZero", "laser:0", {}, false},
    {"LaserTooLong", "laser:1e9", {}, false},
    {"LaserWithUnit", "laser:488nm", {}, false},
    {"Other", "lamp", {}, false},
};

class LightSourceText : public testing::TestWithParam<SSourceCase> {};

TEST_P(LightSourceText, Parses) {
    const SSourceCase& c = GetParam();
    const std::optional<SLightSource> source = ParseLightSource(c.text);
    ASSERT_EQ(source.has_value(), c.valid);
    // Lines are compared only when the text parses.
    if (source) {
        EXPECT_EQ(source->lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LightSourceText, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<SSourceCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The catalogue's probes through the catalogue's filters ---

// A probe file's column as written: (wavelength, value) where the cell is not empty.
SProbeCurve ReadColumn(const std::string& file, int column) {
    // FILTERGUI_PROBE_DATA_DIR is a macro, fixed at build time.
    std::ifstream in(std::string(FILTERGUI_PROBE_DATA_DIR) + "/" + file);
    SProbeCurve c;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, ','))
            cells.push_back(cell);
        // A row that is too short, or whose cell in this column is empty, adds nothing to this
        // curve, so the two columns of one file can cover different spans.
        if (static_cast<int>(cells.size()) > column && !cells[column].empty()) {
            c.x.push_back(std::stod(cells[0]));
            c.y.push_back(std::max(0.0, std::stod(cells[column])));
        }
    }
    return c;
}

// Linear between samples, 0 outside.
double Interpolate(const SProbeCurve& c, double nm) {
    if (c.x.empty() || nm < c.x.front() || nm > c.x.back())
        return 0.0;
    for (size_t i = 1; i < c.x.size(); ++i)
        if (nm <= c.x[i])
            return c.y[i - 1] + (c.y[i] - c.y[i - 1]) * (nm - c.x[i - 1]) / (c.x[i] - c.x[i - 1]);
    return c.y.back();
}

// A filter's side as band edges (open ends as +-infinity): 1 inside, 1/2 on an edge.
using SBands = std::vector<std::pair<double, double>>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Takes the largest transmission over all bands. Pass({{460, 500}}, 460) is 0.5 and Pass({{460,
// 500}}, 480) is 1. An infinite end is never equal to nm, so it never gives 0.5. An empty list
// passes nothing.
double Pass(const SBands& bands, double nm) {
    double t = 0.0;
    for (const auto& [lo, hi] : bands)
        t = std::max(t, nm > lo && nm < hi ? 1.0 : nm == lo || nm == hi ? 0.5 : 0.0);
    return t;
}

// A catalogue case: the filters and probe to look up by name, plus the band edges the test uses to
// work out its own figures.
struct SCatalogueCase {
    const char* name;
    const char* file;
    const wchar_t* probe;
    std::vector<const wchar_t*> filters; // by shown name in the loaded database
    SBands exciter, emitter;             // together: the path's products
    SBands mirror;                       // transmitted bands; empty: no mirror
    std::optional<double> laserNm;       // a line source instead of a flat one
    bool emissionUnknown = false;
};

void PrintTo(const SCatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

// EgfpEx490 has no emitter, so its emitter band spans all wavelengths. EgfpDsdGfp's mirror
// transmits two bands and reflects the rest. EgfpLonePeakEmitter adds EM520, so emission is
// expected to be unknown.
const SCatalogueCase kCatalogueCases[] = {
    {"EgfpGfpB",
     "egfp.csv",
     L"EGFP",
     {L"GFP-B"},
     {{460, 500}},
     {{510, 560}},
     {{505, kInf}},
     std::nullopt},
    {"EgfpEx490",
     "egfp.csv",
     L"EGFP",
     {L"EX490/10"},
     {{485, 495}},
     {{-kInf, kInf}},
     {},
     std::nullopt},
    {"DapiDapi",
     "dapi.csv",
     L"DAPI",
     {L"DAPI"},
     {{340, 380}},
     {{435, 485}},
     {{400, kInf}},
     std::nullopt},
    {"MCherryTxRed",
     "mcherry.csv",
     L"mCherry",
     {L"TxRed"},
     {{540, 580}},
     {{600, 660}},
     {{595, kInf}},
     std::nullopt},
    {"EgfpDsdGfp",
     "egfp.csv",
     L"EGFP",
     {L"GFP (Ex,Em,DM)"},
     {{500, 550}},
     {{500, 550}},
     {{493, 530}, {574, 679}},
     std::nullopt},
    {"EgfpLonePeakEmitter",
     "egfp.csv",
     L"EGFP",
     {L"GFP-B", L"EM520"},
     {{460, 500}},
     {},
     {{505, kInf}},
     std::nullopt,
     true},
    {"EgfpLaser488GfpB",
     "egfp.csv",
     L"EGFP",
     {L"GFP-B"},
     {{460, 500}},
     {{510, 560}},
     {{505, kInf}},
     488.0,
     false},
};

// Loads the filter database once for all cases. 0 is what the assertion takes as success.
class CatalogueFigures : public testing::TestWithParam<SCatalogueCase> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0, s_db.Load()); }
    static CVoFilterDatabase s_db;
};
CVoFilterDatabase CatalogueFigures::s_db;

// Works out the expected figures by trapezoids on a grid of its own, then compares them with
// CollectionFigures for the catalogue's own probe and filters, within 0.05 percentage points.
TEST_P(CatalogueFigures, AsWorkedOutFromTheFilesWithinAHundredthOfAPoint) {
    const SCatalogueCase& c = GetParam();
    const SProbeCurve ex = ReadColumn(c.file, 1), em = ReadColumn(c.file, 2);
    ASSERT_GE(ex.x.size(), 2u) << c.file;
    ASSERT_GE(em.x.size(), 2u) << c.file;

    // The common grid: the span of both curves in the smallest step of either.
    double step = kInf;
    for (const SProbeCurve* curve : {&ex, &em})
        for (size_t i = 1; i < curve->x.size(); ++i)
            step = std::min(step, curve->x[i] - curve->x[i - 1]);
    const double start = std::min(ex.x.front(), em.x.front());
    const double end = std::max(ex.x.back(), em.x.back());
    std::vector<double> grid;
    // The half-step slack keeps the end point despite rounding in the repeated additions. For
    // example, curves over 300..600 in steps of 1 and over 350..650 in steps of 2 give the grid
    // 300..650 in steps of 1.
    for (double nm = start; nm <= end + step / 2; nm += step)
        grid.push_back(nm);
    // The peak of the excitation on the grid. Dividing by it makes a full-strength line or band
    // count as 1.
    double exTop = 0.0;
    for (double nm : grid)
        exTop = std::max(exTop, Interpolate(ex, nm));

    // Light reaching the sample is what the mirror does not transmit. Collected emission is what
    // it does transmit. With no mirror, both are 1.
    const auto reflect = [&](double nm) {
        return c.mirror.empty() ? 1.0 : 1.0 - Pass(c.mirror, nm);
    };
    const auto transmit = [&](double nm) { return c.mirror.empty() ? 1.0 : Pass(c.mirror, nm); };
    double want = 0.0;
    if (c.laserNm) {
        // The laser branch ignores the exciter and the mirror. In EgfpLaser488GfpB this is
        // harmless, because 488 lies inside 460..500 and below the mirror's 505 edge.
        want = Interpolate(ex, *c.laserNm) / exTop;
    } else {
        // light integrates exciter times reflection. absorbed weights the same integrand by the
        // normalised excitation. Their ratio is the mean of that excitation over the light that
        // reaches the sample.
        double light = 0.0, absorbed = 0.0;
        for (size_t i = 1; i < grid.size(); ++i) {
            const double a = grid[i - 1], b = grid[i];
            const double ea = Pass(c.exciter, a) * reflect(a), eb = Pass(c.exciter, b) * reflect(b);
            light += (b - a) * (ea + eb) / 2;
            absorbed += (b - a) * (ea * Interpolate(ex, a) + eb * Interpolate(ex, b)) / 2 / exTop;
        }
        want = absorbed / light;
    }
    // emitted integrates the whole emission curve. collected integrates only what passes both the
    // emitter and the mirror. collected / emitted is the expected emission figure.
    double emitted = 0.0, collected = 0.0;
    for (size_t i = 1; i < grid.size(); ++i) {
        const double a = grid[i - 1], b = grid[i];
        const double pa = Interpolate(em, a), pb = Interpolate(em, b);
        emitted += (b - a) * (pa + pb) / 2;
        collected +=
            (b - a) *
            (pa * Pass(c.emitter, a) * transmit(a) + pb * Pass(c.emitter, b) * transmit(b)) / 2;
    }

    std::vector<const CFilterItem*> filters;
    for (const wchar_t* name : c.filters) {
        unsigned index = 0;
        // FindFilter returns 0 on success and sets index. The stored pointers point into the
        // suite's database.
        ASSERT_EQ(0, s_db.FindFilter(name, index, eNameShown));
        filters.push_back(&s_db[index]);
    }
    // The last probe whose name matches wins. If none matches, ~0u is passed to GetProbe, whose
    // result the assertion checks.
    unsigned probeIndex = ~0u;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoStringW name, second, group;
        if (CVoFluoProbeBase::GetProbeName(i, name, second, group) == 0 && name == c.probe)
            probeIndex = i;
    }
    CVoFluorescentProbe probe;
    ASSERT_EQ(0, CVoFluoProbeBase::GetProbe(probeIndex, probe));
    SLightSource source;
    if (c.laserNm)
        source.lines.push_back(*c.laserNm);
    const std::optional<SCollectionFigures> figures =
        CollectionFigures(PlaceProbeOnGrid(probe), filters, source);
    ASSERT_TRUE(figures);
    ASSERT_TRUE(figures->excitation);
    EXPECT_NEAR(100.0 * *figures->excitation, 100.0 * want, 0.05);
    if (c.emissionUnknown) {
        EXPECT_FALSE(figures->emission);
        EXPECT_FALSE(figures->brightness);
        EXPECT_EQ(figures->unknownWidthFilter, L"EM520");
        return;
    }
    ASSERT_TRUE(figures->emission);
    EXPECT_NEAR(100.0 * *figures->emission, 100.0 * collected / emitted, 0.05);
    ASSERT_TRUE(figures->brightness);
    const double relative = *figures->excitation * *figures->emission;
    // The constants scale the product only when positive. In FiguresBrightness, 60000 x 0.5 / 1000
    // gives 30.
    const double constants = probe.GetExtinctionCoefficient() * probe.GetQuantumYield() / 1000.0;
    EXPECT_NEAR(*figures->brightness, constants > 0.0 ? relative * constants : relative, 1e-9);
    // Prints the worked-out figures so they can be read in the test log.
    std::printf("%s: excitation %.1f %%, emission %.1f %%\n", c.name, 100.0 * want,
                100.0 * collected / emitted);
}

// Names each case after its name field.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueFigures, testing::ValuesIn(kCatalogueCases),
                         [](const testing::TestParamInfo<SCatalogueCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
