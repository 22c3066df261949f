// The values derived from a spectrum's point list: range, peak, colour and plotted curve.
#include "filtergui/vo_metaformats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// A quiet NaN, so the non-finite case can check that such wavelengths are dropped rather than
// compared.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Fills the output variables and buffers before each call, so an assertion can tell a written
// value from one the call never touched.
constexpr double kSentinel = -12345.0;
// Copied so that the test never takes the members' address (they live in the library).
constexpr double kPlotMin = VO_OF_TABBED_MIN;
// The curves in kCases start at 300 and end at 1100, and TabbedCurveShape ties the first and last
// x to these two constants.
constexpr double kPlotMax = VO_OF_TABBED_MAX;

// F, T, P and R each build one point of the named type at the given wavelength in nm.
SVoOFSpectrumPoint F(double nm) {
    return {VO_OFSP_FROM, nm};
}
SVoOFSpectrumPoint T(double nm) {
    return {VO_OFSP_TO, nm};
}
SVoOFSpectrumPoint P(double nm) {
    return {VO_OFSP_PEAK, nm};
}
SVoOFSpectrumPoint R(double nm) {
    return {VO_OFSP_RANGE, nm};
}
// Casts any int to the point type, including 42, which is not one of the named enumerators, so the
// cases can feed types the analysis must ignore.
SVoOFSpectrumPoint Other(int type, double nm) {
    return {static_cast<EVoOFSpectrumPointType>(type), nm};
}

using Pair = std::pair<double, double>;

// One row of the table, holding the points fed in and every value expected back from them.
struct SSpectrumCase {
    const char* name;
    std::vector<SVoOFSpectrumPoint> points;
    std::optional<Pair> range; // min, max; none when GetWavelenghtRange must fail
    std::optional<Pair> peak;  // peak, fwhm; none when GetPeakAndFwhm must fail
    // The wavelengths whose colours are averaged; empty when GetRGBColor must fail.
    std::vector<double> colourFrom;
    // The expected output of GetTabbedCurve, in order; it is empty exactly when
    // GetTabbedPointCount should be zero.
    std::vector<Pair> curve; // x, y
};

// Makes gtest print only the case name when a parameter appears in a failure message.
void PrintTo(const SSpectrumCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the points in list order; order matters, as RangeBeforePeakDoesNotPair and
// EqualWidthFirstInListWins show.
CVoOpticalFilterSpectrum Make(const std::vector<SVoOFSpectrumPoint>& points) {
    CVoOpticalFilterSpectrum spectrum;
    for (const SVoOFSpectrumPoint& point : points)
        spectrum.AddPoint(point);
    return spectrum;
}

// Reads the whole curve through the same calls a caller would use: count first, then fill.
std::vector<Pair> Curve(const CVoOpticalFilterSpectrum& spectrum) {
    const unsigned n = spectrum.GetTabbedPointCount();
    // One slot more than the count, so a curve longer than GetTabbedPointCount shows up as written
    // > n instead of being cut silently.
    std::vector<double> x(n + 1, kSentinel), y(n + 1, kSentinel);
    const unsigned written = spectrum.GetTabbedCurve(x.data(), y.data(), n + 1);
    EXPECT_EQ(written, n) << "more points than counted";
    std::vector<Pair> curve;
    // Bounded by both values, so a wrong count cannot index past the sentinel-filled buffers.
    for (unsigned i = 0; i < written && i < n; ++i)
        curve.emplace_back(x[i], y[i]);
    return curve;
}

// Open band ends are expected back as 0 for the lower limit and -1 for the upper one. Peak and
// FWHM come from one band: FromTo gives (450+490)/2 = 470 and 490-450 = 40. PeakRange gives 525 ±
// 25, so its range is 500..550. In ThreeBandsWidestWins the widths are 20, 60 and 50, so the
// 60-wide peak band wins. A lone edge has width 0. The curve has y = 1 inside a passband and is
// clipped to the plotted span.
const SSpectrumCase kCases[] = {
    {"FromTo",
     {F(450), T(490)},
     Pair{450, 490},
     Pair{470, 40},
     {470},
     {{300, 0}, {450, 0}, {450, 1}, {490, 1}, {490, 0}, {1100, 0}}},
    {"FromToTypedBackwards",
     {F(490), T(450)},
     Pair{450, 490},
     Pair{470, 40},
     {470},
     {{300, 0}, {450, 0}, {450, 1}, {490, 1}, {490, 0}, {1100, 0}}},
    {"PeakRange",
     {P(525), R(50)},
     Pair{500, 550},
     Pair{525, 50},
     {525},
     {{300, 0}, {500, 0}, {500, 1}, {550, 1}, {550, 0}, {1100, 0}}},
    {"LonePeak",
     {P(532)},
     Pair{532, 532},
     Pair{532, 0},
     {532},
     {{300, 0}, {532, 0}, {532, 1}, {532, 0}, {1100, 0}}},
    {"LoneFromIsLongPass",
     {F(515)},
     Pair{515, -1},
     Pair{515, 0},
     {535},
     {{300, 0}, {515, 0}, {515, 1}, {1100, 1}}},
    {"LoneToIsShortPass",
     {T(600)},
     Pair{0, 600},
     Pair{600, 0},
     {580},
     {{300, 1}, {600, 1}, {600, 0}, {1100, 0}}},
    {"OpenFrom",
     {F(-1), T(480)},
     Pair{0, 480},
     Pair{480, 0},
     {460},
     {{300, 1}, {480, 1}, {480, 0}, {1100, 0}}},
    {"OpenTo",
     {F(570), T(-1)},
     Pair{570, -1},
     Pair{570, 0},
     {590},
     {{300, 0}, {570, 0}, {570, 1}, {1100, 1}}},
    {"OpenBothEnds", {F(-1), T(-1)}, Pair{0, -1}, std::nullopt, {}, {{300, 1}, {1100, 1}}},
    {"Empty", {}, std::nullopt, std::nullopt, {}, {}},
    {"OnlyIgnoredPoints",
     {R(40), Other(VO_OFSP_ANYPOINT, 500), Other(VO_OFSP_INVALID, 600), Other(42, 700)},
     std::nullopt,
     std::nullopt,
     {},
     {}},
    {"RangeBeforePeakDoesNotPair",
     {R(30), P(500)},
     Pair{500, 500},
     Pair{500, 0},
     {500},
     {{300, 0}, {500, 0}, {500, 1}, {500, 0}, {1100, 0}}},
    {"StrayPointInsidePair",
     {F(450), Other(VO_OFSP_ANYPOINT, 470), T(490)},
     Pair{450, 490},
     Pair{470, 40},
     {470},
     {{300, 0}, {450, 0}, {450, 1}, {490, 1}, {490, 0}, {1100, 0}}},
    {"SecondFromTakesTheTo",
     {F(400), F(500), T(550)},
     Pair{400, -1},
     Pair{525, 50},
     {420, 525},
     {{300, 0}, {400, 0}, {400, 1}, {1100, 1}}},
    {"LineBeatsEdge",
     {T(600), P(450)},
     Pair{0, 600},
     Pair{450, 0},
     {580, 450},
     {{300, 1}, {600, 1}, {600, 0}, {1100, 0}}},
    {"FirstEdgeWhenOnlyEdges",
     {T(450), F(600)},
     Pair{0, -1},
     Pair{450, 0},
     {430, 620},
     {{300, 1}, {450, 1}, {450, 0}, {600, 0}, {600, 1}, {1100, 1}}},
    {"ThreeBandsWidestWins",
     {F(400), T(420), P(500), R(60), F(600), T(650)},
     Pair{400, 650},
     Pair{500, 60},
     {410, 500, 625},
     {{300, 0},
      {400, 0},
      {400, 1},
      {420, 1},
      {420, 0},
      {470, 0},
      {470, 1},
      {530, 1},
      {530, 0},
      {600, 0},
      {600, 1},
      {650, 1},
      {650, 0},
      {1100, 0}}},
    {"EqualWidthFirstInListWins",
     {F(600), T(640), F(400), T(440)},
     Pair{400, 640},
     Pair{620, 40},
     {620, 420},
     {{300, 0},
      {400, 0},
      {400, 1},
      {440, 1},
      {440, 0},
      {600, 0},
      {600, 1},
      {640, 1},
      {640, 0},
      {1100, 0}}},
    {"OverlappingBandsMerged",
     {F(450), T(520), F(500), T(560), P(700)},
     Pair{450, 700},
     Pair{485, 70},
     {485, 530, 700},
     {{300, 0}, {450, 0}, {450, 1}, {560, 1}, {560, 0}, {700, 0}, {700, 1}, {700, 0}, {1100, 0}}},
    {"TouchingBandsMerged",
     {F(400), T(500), F(500), T(600)},
     Pair{400, 600},
     Pair{450, 100},
     {450, 550},
     {{300, 0}, {400, 0}, {400, 1}, {600, 1}, {600, 0}, {1100, 0}}},
    {"BandInsideBandMerged",
     {F(400), T(700), P(500), R(20)},
     Pair{400, 700},
     Pair{550, 300},
     {550, 500},
     {{300, 0}, {400, 0}, {400, 1}, {700, 1}, {700, 0}, {1100, 0}}},
    {"ClippedToPlottedSpan",
     {F(200), T(350), F(1000), T(1200)},
     Pair{200, 1200},
     Pair{1100, 200},
     {275, 1100},
     {{300, 1}, {350, 1}, {350, 0}, {1000, 0}, {1000, 1}, {1100, 1}}},
    {"LineOutsidePlottedSpan",
     {P(250)},
     Pair{250, 250},
     Pair{250, 0},
     {250},
     {{300, 0}, {1100, 0}}},
    {"NegativePeakAndRangeDropped",
     {P(-5), R(30), P(500), R(-10)},
     Pair{500, 500},
     Pair{500, 0},
     {500},
     {{300, 0}, {500, 0}, {500, 1}, {500, 0}, {1100, 0}}},
    {"NonFiniteWavelengthsDropped",
     {F(kNaN), T(480), F(500), T(kInf)},
     Pair{0, -1},
     Pair{480, 0},
     {460, 520},
     {{300, 1}, {480, 1}, {480, 0}, {500, 0}, {500, 1}, {1100, 1}}},
    {"WideRangeCutAtZero", {P(10), R(100)}, Pair{0, 60}, Pair{30, 60}, {30}, {{300, 0}, {1100, 0}}},
};

// An empty fixture; each TEST_P below runs once for every row of kCases.
class SpectrumAnalysis : public testing::TestWithParam<SSpectrumCase> {};

TEST_P(SpectrumAnalysis, WavelengthRange) {
    const SSpectrumCase& c = GetParam();
    double minNm = kSentinel, maxNm = kSentinel;
    // ASSERT stops the test when success differs from the expectation, so the sentinel values are
    // never compared against a range that should not exist.
    ASSERT_EQ(Make(c.points).GetWavelenghtRange(minNm, maxNm), c.range.has_value());
    if (c.range) {
        EXPECT_DOUBLE_EQ(minNm, c.range->first);
        EXPECT_DOUBLE_EQ(maxNm, c.range->second);
    }
}

TEST_P(SpectrumAnalysis, PeakAndFwhm) {
    const SSpectrumCase& c = GetParam();
    double peak = kSentinel, fwhm = kSentinel;
    ASSERT_EQ(Make(c.points).GetPeakAndFwhm(peak, fwhm), c.peak.has_value());
    if (c.peak) {
        EXPECT_DOUBLE_EQ(peak, c.peak->first);
        EXPECT_DOUBLE_EQ(fwhm, c.peak->second);
    }
}

// The expected colour is the channel-wise mean of the representative wavelengths' colours;
// rounding may differ by one.
TEST_P(SpectrumAnalysis, Colour) {
    const SSpectrumCase& c = GetParam();
    // A marker the failure branch checks is still in place, proving GetRGBColor leaves its output
    // alone when it fails.
    const uint32_t kUntouched = 0xDEADBEEF;
    uint32_t colour = kUntouched;
    const bool ok = Make(c.points).GetRGBColor(colour);
    if (c.colourFrom.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(colour, kUntouched);
        return;
    }
    ASSERT_TRUE(ok);
    // Only the low three bytes may hold colour; the top byte must be zero.
    EXPECT_EQ(colour >> 24, 0u);
    // Channel 0 is the lowest byte; the same layout is read as r, g and b in
    // BlueAndRedBandsMixToPurple.
    for (int channel = 0; channel < 3; ++channel) {
        double sum = 0;
        for (double nm : c.colourFrom)
            sum += (VO_RGBFromWavelength(nm) >> (8 * channel)) & 0xFF;
        SCOPED_TRACE(testing::Message() << "channel " << channel);
        // A tolerance of 1.0 allows for the mean being rounded or truncated differently from this
        // double average.
        EXPECT_NEAR(static_cast<double>((colour >> (8 * channel)) & 0xFF),
                    sum / static_cast<double>(c.colourFrom.size()), 1.0);
    }
}

TEST_P(SpectrumAnalysis, TabbedCurve) {
    const SSpectrumCase& c = GetParam();
    const CVoOpticalFilterSpectrum spectrum = Make(c.points);
    // Checked apart from the curve itself, so a count that disagrees with the points actually
    // written is reported on its own.
    EXPECT_EQ(spectrum.GetTabbedPointCount(), c.curve.size());
    EXPECT_EQ(Curve(spectrum), c.curve);
}

// Whatever the bands, the curve is a staircase over the whole plotted span: x never goes back,
// y is 0 or 1, and every step is either flat or vertical.
TEST_P(SpectrumAnalysis, TabbedCurveShape) {
    const std::vector<Pair> curve = Curve(Make(GetParam().points));
    // Rows that yield no curve (Empty, OnlyIgnoredPoints) have nothing whose shape could be
    // checked.
    if (curve.empty())
        return;
    EXPECT_EQ(curve.front().first, kPlotMin);
    EXPECT_EQ(curve.back().first, kPlotMax);
    for (size_t i = 0; i < curve.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_TRUE(curve[i].second == 0.0 || curve[i].second == 1.0);
        if (i == 0)
            continue;
        EXPECT_LE(curve[i - 1].first, curve[i].first);
        // Two equal consecutive points would be a zero-length step, so they are rejected even
        // though they are neither sloped nor backwards.
        EXPECT_NE(curve[i - 1], curve[i]) << "repeated point";
        // Each segment is either vertical (same x) or flat (same y); a change in both would be a
        // slope.
        EXPECT_TRUE(curve[i - 1].first == curve[i].first || curve[i - 1].second == curve[i].second)
            << "sloped segment";
    }
}

// A caller with too small a buffer gets the start of the curve and nothing written past it.
TEST_P(SpectrumAnalysis, TabbedCurveHonoursCapacity) {
    const CVoOpticalFilterSpectrum spectrum = Make(GetParam().points);
    const std::vector<Pair> full = Curve(spectrum);
    const unsigned kGuard = 2;
    // Runs from zero up to one past the full length, covering a short buffer, an exact fit and a
    // larger one.
    for (unsigned capacity = 0; capacity <= full.size() + 1; ++capacity) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        // kGuard extra slots beyond the stated capacity stay at kSentinel unless the call writes
        // past what it was allowed.
        std::vector<double> x(capacity + kGuard, kSentinel), y(capacity + kGuard, kSentinel);
        const unsigned written = spectrum.GetTabbedCurve(x.data(), y.data(), capacity);
        // With capacity 3 and a 6-point curve, 3 is expected; with capacity 7, all 6.
        ASSERT_EQ(written, std::min<size_t>(capacity, full.size()));
        for (unsigned i = 0; i < written; ++i) {
            EXPECT_EQ(x[i], full[i].first);
            EXPECT_EQ(y[i], full[i].second);
        }
        for (unsigned i = written; i < x.size(); ++i) {
            EXPECT_EQ(x[i], kSentinel) << "written past the count at " << i;
            EXPECT_EQ(y[i], kSentinel) << "written past the count at " << i;
        }
    }
}

// Each row's name becomes the test name, so names must stay unique and made only of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Bands, SpectrumAnalysis, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SSpectrumCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SpectrumAnalysisCurve, NullBufferWritesNothing) {
    const CVoOpticalFilterSpectrum spectrum = Make({F(450), T(490)});
    // Capacity 8 is larger than this two-edge curve, so the calls could only return 0 because of
    // the null x buffer.
    double y[8];
    EXPECT_EQ(spectrum.GetTabbedCurve(nullptr, nullptr, 8), 0u);
    EXPECT_EQ(spectrum.GetTabbedCurve(nullptr, y, 8), 0u);
}

// Colours of separate bands are mixed, not the colour of their mean wavelength: a blue and a
// red band must not come out green.
TEST(SpectrumAnalysisColour, BlueAndRedBandsMixToPurple) {
    uint32_t colour = 0;
    ASSERT_TRUE(Make({P(450), P(650)}).GetRGBColor(colour));
    // Here >> binds tighter than &, so colour >> 8 & 0xFF means (colour >> 8) & 0xFF.
    const unsigned r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    EXPECT_GT(r, g);
    EXPECT_GT(b, g);
}

// Editing the list changes what is derived from it: nothing is cached from an earlier state.
TEST(SpectrumAnalysisEdits, DerivedValuesFollowEdits) {
    CVoOpticalFilterSpectrum spectrum = Make({F(450), T(490)});
    double peak = 0, fwhm = 0;
    ASSERT_TRUE(spectrum.GetPeakAndFwhm(peak, fwhm));
    EXPECT_DOUBLE_EQ(peak, 470);
    // After these two inserts the list is F600, T700, F450, T490. The 100-wide band beats the
    // 40-wide one, giving a peak of 650 and an FWHM of 100.
    spectrum.InsertPoint(F(600), 0);
    spectrum.InsertPoint(T(700), 1);
    ASSERT_TRUE(spectrum.GetPeakAndFwhm(peak, fwhm));
    EXPECT_DOUBLE_EQ(peak, 650);
    EXPECT_DOUBLE_EQ(fwhm, 100);
    // Once the list is cleared, the peak must fail and the curve count drop to zero, just as for
    // the Empty row.
    spectrum.RemoveAll();
    EXPECT_FALSE(spectrum.GetPeakAndFwhm(peak, fwhm));
    EXPECT_EQ(spectrum.GetTabbedPointCount(), 0u);
}

} // namespace
