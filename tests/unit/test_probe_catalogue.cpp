// The built-in probe catalogue and the measured curves its spectra hold.
#include "filtergui/vo_fluoprobe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The group sizes of these eight built-in groups must add up to this count; the Custom group
// follows them.
constexpr unsigned kBuiltInProbes = 96;
const wchar_t* const kBuiltInGroups[] = {
    L"DNA stains",   L"Alexa Fluor dyes",     L"Cyanines",   L"ATTO dyes",
    L"Classic dyes", L"Fluorescent proteins", L"Indicators", L"Membrane & organelle stains"};

// Xs and Ys each fill two buffers sized by GetTabbedPointCount from the whole curve and keep one
// axis, so a test that needs both reads the curve twice.
std::vector<double> Xs(const CVoOpticalFilterSpectrum& s) {
    std::vector<double> x(s.GetTabbedPointCount()), y(x.size());
    s.GetTabbedCurve(x.data(), y.data(), static_cast<unsigned>(x.size()));
    return x;
}

std::vector<double> Ys(const CVoOpticalFilterSpectrum& s) {
    std::vector<double> x(s.GetTabbedPointCount()), y(x.size());
    s.GetTabbedCurve(x.data(), y.data(), static_cast<unsigned>(x.size()));
    return y;
}

// Every index is scanned, built-in and user probes alike, comparing only the first name; ~0u means
// no probe has the name.
unsigned FindProbe(const wchar_t* name) {
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoStringW n, second, group;
        if (CVoFluoProbeBase::GetProbeName(i, n, second, group) == 0 && n == name)
            return i;
    }
    return ~0u;
}

TEST(ProbeCatalogue, GroupsInOrderThenCustom) {
    // Custom's group index equals the number of built-in groups, so one past it is out of range.
    const unsigned builtInGroups = std::size(kBuiltInGroups);
    ASSERT_EQ(CVoFluoProbeBase::GetGroupCount(), builtInGroups + 1);
    unsigned total = 0;
    for (unsigned g = 0; g < builtInGroups; ++g) {
        CVoStringW name;
        ASSERT_EQ(CVoFluoProbeBase::GetGroupName(g, name), 0);
        EXPECT_EQ(name, kBuiltInGroups[g]);
        EXPECT_GT(CVoFluoProbeBase::GetProbeCountInGroup(g), 0u) << g;
        total += CVoFluoProbeBase::GetProbeCountInGroup(g);
    }
    EXPECT_EQ(total, kBuiltInProbes);
    CVoStringW custom;
    ASSERT_EQ(CVoFluoProbeBase::GetGroupName(builtInGroups, custom), 0);
    EXPECT_EQ(custom, L"Custom");
    // User probes are counted after the built-ins, so the total is the built-in count plus
    // Custom's size.
    EXPECT_EQ(CVoFluoProbeBase::GetCount(),
              kBuiltInProbes + CVoFluoProbeBase::GetProbeCountInGroup(builtInGroups));

    // A refused GetGroupName returns -1 and must leave its output string as it was.
    CVoStringW untouched(L"x");
    EXPECT_EQ(CVoFluoProbeBase::GetGroupName(builtInGroups + 1, untouched), -1);
    EXPECT_EQ(untouched, L"x");
    EXPECT_EQ(CVoFluoProbeBase::GetProbeCountInGroup(builtInGroups + 1), 0u);
}

// Every built-in probe: a unique name, the group its index range says, and two measured
// curves rising in wavelength with a peak near 1 (values are relative to their peak; a curve
// cut short by its source, as mTFP1's, peaks a little lower).
TEST(ProbeCatalogue, EveryProbeHasTwoMeasuredCurves) {
    std::set<std::wstring> names;
    for (unsigned i = 0; i < kBuiltInProbes; ++i) {
        SCOPED_TRACE(testing::Message() << "probe " << i);
        CVoFluorescentProbe probe;
        ASSERT_EQ(CVoFluoProbeBase::GetProbe(i, probe), 0);
        CVoStringW name, source, group;
        ASSERT_EQ(CVoFluoProbeBase::GetProbeName(i, name, source, group), 0);
        EXPECT_EQ(name, probe.GetName());
        EXPECT_EQ(group, probe.GetGroupName());
        // The second string GetProbeName returns is the source, and it must name MIT or FPbase.
        EXPECT_TRUE(source.Find(L"(MIT)") != -1 || source.Find(L"FPbase") != -1)
            << "the source names its licence";
        // std::set::insert reports false in .second when the name is already present.
        EXPECT_TRUE(names.insert(name.c_str()).second) << "name twice";
        for (const CVoOpticalFilterSpectrum* s :
             {probe.GetExcitationSpectrum(), probe.GetEmissionSpectrum()}) {
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->HasTabbedCurve());
            const std::vector<double> x = Xs(*s), y = Ys(*s);
            ASSERT_GE(x.size(), 2u);
            EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
            // No equal neighbours, together with the sorted check above, means the wavelengths
            // rise strictly.
            EXPECT_EQ(std::adjacent_find(x.begin(), x.end()), x.end());
            EXPECT_LE(*std::max_element(y.begin(), y.end()), 1.0);
            EXPECT_GT(*std::max_element(y.begin(), y.end()), 0.9);
            EXPECT_GE(*std::min_element(y.begin(), y.end()), 0.0);
        }
    }
    CVoFluorescentProbe probe;
    // GetCount is one past the last valid index, so GetProbe refuses it with -1.
    EXPECT_EQ(CVoFluoProbeBase::GetProbe(CVoFluoProbeBase::GetCount(), probe), -1);
}

struct SKnownProbe {
    const wchar_t* name;
    const wchar_t* group;
    double excitationPeak; // as the data's provenance lists them
    double emissionPeak;
    // firstNm is the smaller first wavelength of the two curves and lastNm the larger last one;
    // EGFP, for example, must span 350 to 700 nm.
    double firstNm; // wavelength span of both curves together
    double lastNm;
    bool absorption;
    double extinction;
    double quantumYield;
};

// GoogleTest prints a failing parameter with this; each wide character of the name is narrowed to
// a char.
void PrintTo(const SKnownProbe& p, std::ostream* os) {
    *os << std::string(p.name, p.name + wcslen(p.name));
}

const SKnownProbe kKnown[] = {
    {L"DAPI", L"DNA stains", 359, 461, 300, 599, false, 0, 0},
    {L"Alexa Fluor 488", L"Alexa Fluor dyes", 499, 520, 300, 675, false, 73000, 0.92},
    {L"ATTO 700", L"ATTO dyes", 700, 716, 300, 999, true, 0, 0},
    {L"EGFP", L"Fluorescent proteins", 489, 511, 350, 700, false, 55900, 0.6},
    {L"mCherry", L"Fluorescent proteins", 587, 610, 350, 800, false, 72000, 0.22},
    {L"mNeptune2.5", L"Fluorescent proteins", 601, 646, 230, 850, false, 0, 0},
    {L"DiD", L"Membrane & organelle stains", 648, 670, 500, 815, false, 0, 0},
};

class KnownProbe : public testing::TestWithParam<SKnownProbe> {};

TEST_P(KnownProbe, PeaksSpanAndData) {
    const SKnownProbe& k = GetParam();
    const unsigned index = FindProbe(k.name);
    ASSERT_NE(index, ~0u);
    CVoFluorescentProbe probe;
    ASSERT_EQ(CVoFluoProbeBase::GetProbe(index, probe), 0);
    EXPECT_EQ(probe.GetGroupName(), k.group);
    EXPECT_EQ(probe.IsAbsorption(), k.absorption);
    EXPECT_DOUBLE_EQ(probe.GetExtinctionCoefficient(), k.extinction);
    EXPECT_DOUBLE_EQ(probe.GetQuantumYield(), k.quantumYield);
    const CVoOpticalFilterSpectrum& ex = *probe.GetExcitationSpectrum();
    const CVoOpticalFilterSpectrum& em = *probe.GetEmissionSpectrum();
    double peak = 0, lower = 0, upper = 0;
    ASSERT_EQ(ex.GetPeakAndFwhm(peak, lower, upper), 0);
    // The peak is compared exactly, so it must be a sample wavelength equal to the listed peak.
    EXPECT_EQ(peak, k.excitationPeak);
    EXPECT_LT(lower, peak);
    EXPECT_GT(upper, peak);
    ASSERT_EQ(em.GetPeakAndFwhm(peak, lower, upper), 0);
    EXPECT_EQ(peak, k.emissionPeak);
    EXPECT_EQ(std::min(Xs(ex).front(), Xs(em).front()), k.firstNm);
    EXPECT_EQ(std::max(Xs(ex).back(), Xs(em).back()), k.lastNm);
}

INSTANTIATE_TEST_SUITE_P(Data, KnownProbe, testing::ValuesIn(kKnown),
                         [](const testing::TestParamInfo<SKnownProbe>& info) {
                             std::string name;
                             // Non-alphanumeric characters become '_', so "Alexa Fluor 488" is
                             // named Alexa_Fluor_488 and "mNeptune2.5" mNeptune2_5.
                             for (const wchar_t* c = info.param.name; *c; ++c)
                                 name += std::isalnum(*c) ? static_cast<char>(*c) : '_';
                             return name;
                         });

// The derived values of a measured curve.
struct SCurveCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    bool hasPeak;
    double peak, lower, upper;
    double rangeLo, rangeHi;
};

void PrintTo(const SCurveCase& c, std::ostream* os) {
    *os << c.name;
}

// The half crossings are interpolated between samples: in HalfBetweenSamples the left crossing of
// 0.5 lies between 410 (0.2) and 420 (1), at 410 + 0.3/0.8 * 10 = 413.75, and the right one
// halfway down to 430, at 425; in these cases the expected range runs from the first to the last
// sample above 0.
const SCurveCase kCurves[] = {
    {"Triangle", {400, 450, 500}, {0, 1, 0}, true, 450, 425, 475, 450, 450},
    {"HalfBetweenSamples",
     {400, 410, 420, 430, 440},
     {0, 0.2, 1, 0, 0},
     true,
     420,
     413.75,
     425,
     410,
     420},
    {"PlateauTakesLowestPeak", {400, 410, 420, 430}, {0, 1, 1, 0}, true, 410, 405, 425, 410, 420},
    // A curve cut short before it falls to half: its end stands for the crossing.
    {"CutShortAtBothEnds", {350, 360, 370}, {0.9, 1, 0.8}, true, 360, 350, 370, 350, 370},
    {"FirstCrossingFromThePeak",
     {400, 410, 420, 430, 440},
     {0, 0.2, 1, 0.2, 0.9},
     true,
     420,
     413.75,
     426.25,
     410,
     440},
    {"AllZeroHasNoPeak", {400, 410}, {0, 0}, false, 0, 0, 0, 0, 0},
};

class TabbedCurve : public testing::TestWithParam<SCurveCase> {};

TEST_P(TabbedCurve, PeakFwhmRangeColour) {
    const SCurveCase& c = GetParam();
    CVoOpticalFilterSpectrum s;
    // The point is added first so that the curve set after it must take over.
    s.AddPoint({VO_OFSP_FROM, 600}); // points are ignored once a curve is set
    ASSERT_TRUE(s.SetTabbedCurve(c.x.data(), c.y.data(), static_cast<unsigned>(c.x.size())));
    EXPECT_EQ(Xs(s), c.x);
    EXPECT_EQ(Ys(s), c.y);
    double peak = -1, lower = -1, upper = -1, width = -1;
    uint32_t colour = 0x123456;
    double lo = -1, hi = -1;
    if (!c.hasPeak) {
        EXPECT_EQ(s.GetPeakAndFwhm(peak, lower, upper), -1);
        EXPECT_FALSE(s.GetPeakAndFwhm(peak, width));
        EXPECT_FALSE(s.GetRGBColor(colour));
        EXPECT_FALSE(s.GetWavelenghtRange(lo, hi));
        // With no peak, GetPeakAndFwhm must not write its outputs.
        EXPECT_EQ(peak, -1);
        return;
    }
    ASSERT_EQ(s.GetPeakAndFwhm(peak, lower, upper), 0);
    EXPECT_DOUBLE_EQ(peak, c.peak);
    EXPECT_DOUBLE_EQ(lower, c.lower);
    EXPECT_DOUBLE_EQ(upper, c.upper);
    ASSERT_TRUE(s.GetPeakAndFwhm(peak, width));
    EXPECT_DOUBLE_EQ(width, c.upper - c.lower);
    ASSERT_TRUE(s.GetRGBColor(colour));
    // The colour follows from the peak wavelength alone.
    EXPECT_EQ(colour, VO_RGBFromWavelength(c.peak));
    ASSERT_TRUE(s.GetWavelenghtRange(lo, hi));
    EXPECT_EQ(lo, c.rangeLo);
    EXPECT_EQ(hi, c.rangeHi);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabbedCurve, testing::ValuesIn(kCurves),
                         [](const testing::TestParamInfo<SCurveCase>& info) {
                             return std::string(info.param.name);
                         });

// Equal wavelengths, a NaN value and a null x array are each refused, and the curve set before
// them must survive all three.
TEST(TabbedCurveSetting, RefusedCurveLeavesSpectrumAlone) {
    CVoOpticalFilterSpectrum s;
    const double x[] = {400, 410}, y[] = {0, 1};
    ASSERT_TRUE(s.SetTabbedCurve(x, y, 2));
    const CVoOpticalFilterSpectrum before = s;
    const double back[] = {400, 400};
    EXPECT_FALSE(s.SetTabbedCurve(back, y, 2)) << "x must rise";
    const double nan[] = {0, std::nan("")};
    EXPECT_FALSE(s.SetTabbedCurve(x, nan, 2));
    EXPECT_FALSE(s.SetTabbedCurve(nullptr, y, 2));
    EXPECT_TRUE(s == before);

    CVoOpticalFilterSpectrum other;
    const double y2[] = {0, 0.5};
    other.SetTabbedCurve(x, y2, 2);
    // Same wavelengths with different values must compare unequal.
    EXPECT_FALSE(other == s) << "curves take part in comparison";

    // Null arrays with a count of 0 are accepted and clear the curve.
    ASSERT_TRUE(s.SetTabbedCurve(nullptr, nullptr, 0));
    EXPECT_FALSE(s.HasTabbedCurve());
    EXPECT_EQ(s.GetTabbedPointCount(), 0u);
}

} // namespace
