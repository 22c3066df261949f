// The graph control's plain rules: axis ticks, values between samples, the cursor's read-out.
#include "filtergui/vo_graphcontrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct STickCase {
    const char* name;
    double lo, hi;
    int maxTicks;
    std::vector<double> ticks;
};

// Makes gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const STickCase& c, std::ostream* os) {
    *os << c.name;
}

// Ticks are the multiples of a 1-2-5 step that lie in [lo, hi], using the finest such step that
// gives at most maxTicks. For 233..851 with 7, a step of 50 gives 12 ticks and 100 gives six,
// 300..800. For 0..1 with 5, a step of 0.2 gives six ticks and 0.5 gives three. With 1 allowed, a
// step of 1 would give 0 and 1, so a step of 2 leaves 0 alone. An empty, reversed or infinite
// range, or zero allowed ticks, gives none.
const STickCase kTicks[] = {
    {"UnitRange", 0, 1, 6, {0, 0.2, 0.4, 0.6, 0.8, 1}},
    {"UnitRangeFewer", 0, 1, 5, {0, 0.5, 1}},
    {"Wavelengths", 300, 750, 10, {300, 350, 400, 450, 500, 550, 600, 650, 700, 750}},
    {"WavelengthsCoarse", 300, 750, 5, {300, 400, 500, 600, 700}},
    {"OneTick", 0, 1, 1, {0}},
    {"OffsetRange", 233, 851, 7, {300, 400, 500, 600, 700, 800}},
    {"NegativeToPositive", -1.5, 1.5, 7, {-1.5, -1, -0.5, 0, 0.5, 1, 1.5}},
    {"RoundingAtTheEnds", 0, 0.3, 4, {0, 0.1, 0.2, 0.3}},
    {"EmptyRange", 1, 1, 5, {}},
    {"ReversedRange", 2, 1, 5, {}},
    {"NoTicksAllowed", 0, 1, 0, {}},
    {"NotFinite", 0, INFINITY, 5, {}},
};

class GraphTicks : public testing::TestWithParam<STickCase> {};

TEST_P(GraphTicks, Values) {
    const STickCase& c = GetParam();
    const std::vector<double> ticks = VO_GraphTicks(c.lo, c.hi, c.maxTicks);
    // The sizes are asserted first, so the loop below never indexes past either vector.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphTicks, testing::ValuesIn(kTicks),
                         [](const testing::TestParamInfo<STickCase>& info) {
                             return std::string(info.param.name);
                         });

// Over many ranges: never more ticks than allowed, all inside, evenly spaced, and the finest
// step that fits (the next finer 1-2-5 step would give too many).
TEST(GraphTicksProperty, FitsAndIsFinest) {
    for (double lo : {-7.3, 0.0, 0.001, 230.0, 1e5}) {
        for (double span : {0.01, 0.7, 1.0, 3.3, 450.0, 12345.0}) {
            for (int maxTicks = 2; maxTicks <= 12; ++maxTicks) {
                const std::vector<double> t = VO_GraphTicks(lo, lo + span, maxTicks);
                SCOPED_TRACE(testing::Message() << lo << " + " << span << ", " << maxTicks);
                // Every range here is non-empty and finite, with at least two ticks allowed, so
                // some tick must fit.
                ASSERT_FALSE(t.empty());
                ASSERT_LE(static_cast<int>(t.size()), maxTicks);
                EXPECT_GE(t.front(), lo - 1e-9 * span);
                EXPECT_LE(t.back(), lo + span + 1e-9 * span);
                if (t.size() < 2)
                    continue;
                // The step as the 1-2-5 value it stands for, free of the subtraction's noise.
                const double rough = t[1] - t[0];
                // The 1e-6 keeps a step such as 0.09999999 in its intended decade. Its log10 is
                // just under -1, and the nudge brings it back to -1, so power is 0.1 and mantissa
                // rounds to 1.
                const double power = std::pow(10.0, std::floor(std::log10(rough) + 1e-6));
                const double mantissa = std::round(rough / power);
                ASSERT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << rough;
                const double step = mantissa * power;
                const double tolerance = 1e-9 * std::max(std::abs(lo), span);
                for (size_t i = 1; i < t.size(); ++i)
                    EXPECT_NEAR(t[i] - t[i - 1], step, tolerance);
                // This is the next smaller 1-2-5 step in the same decade: a step of 5·p gives 2·p,
                // 2·p gives p, and p gives p/2.
                const double finer = mantissa == 5 ? 2 * power : mantissa == 2 ? power : power / 2;
                // Counts the multiples of finer in [lo, lo+span]. For example, lo 0, span 1 and
                // finer 0.1 give floor(10) - ceil(0) + 1 = 11.
                const double count = std::floor((lo + span) / finer + 1e-9) -
                                     std::ceil(lo / finer - 1e-9) + 1;
                // If the finer step also fit within maxTicks, VO_GraphTicks should have chosen it,
                // so the count must exceed the limit.
                EXPECT_GT(count, maxTicks) << "a finer step " << finer << " fits too";
            }
        }
    }
}

struct SValueCase {
    const char* name;
    double at;
    int interpolation;
    double expected; // NaN: no value
};

void PrintTo(const SValueCase& c, std::ostream* os) {
    *os << c.name;
}

// x repeats at 410, so y jumps from 1 to 3 there.
const double kX[] = {400, 410, 410, 430};
const double kY[] = {0, 1, 3, 5};

// Linear at 405 lies halfway between (400,0) and (410,1), giving 0.5. Step holds 0 until the next
// sample. At the repeated 410 the later sample wins, giving 3. At 420, the midpoint of (410,3) and
// (430,5) gives 4. Outside [400, 430], or at a NaN x, there is no value.
const SValueCase kValues[] = {
    {"Sample", 400, VO_GRAPH_INTERPOLATION_LINEAR, 0},
    {"Between", 405, VO_GRAPH_INTERPOLATION_LINEAR, 0.5},
    {"StepHoldsTheSample", 405, VO_GRAPH_INTERPOLATION_STEP, 0},
    {"RepeatedXTakesTheLast", 410, VO_GRAPH_INTERPOLATION_LINEAR, 3},
    {"AfterRepeat", 420, VO_GRAPH_INTERPOLATION_LINEAR, 4},
    {"LastSample", 430, VO_GRAPH_INTERPOLATION_STEP, 5},
    {"Before", 399.9, VO_GRAPH_INTERPOLATION_LINEAR, NAN},
    {"After", 430.1, VO_GRAPH_INTERPOLATION_LINEAR, NAN},
    {"NotANumber", NAN, VO_GRAPH_INTERPOLATION_LINEAR, NAN},
};

class GraphValueAt : public testing::TestWithParam<SValueCase> {};

TEST_P(GraphValueAt, Value) {
    const SValueCase& c = GetParam();
    const double v = VO_GraphValueAt(kX, kY, 4, c.at, c.interpolation);
    // NaN never equals itself, so an expected "no value" is checked with isnan.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(v)) << v;
    else
        EXPECT_DOUBLE_EQ(v, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphValueAt, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<SValueCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GraphCursorText, WavelengthAndValues) {
    // Each value is shown to three significant digits without trailing zeros, and a NaN is shown
    // as "-". With no unit and no values, only the position and a colon are left, with no trailing
    // space.
    EXPECT_EQ(VO_GraphCursorText(523, L"nm", {0.81234, NAN, 12.0}), L"523 nm: 0.812, -, 12");
    EXPECT_EQ(VO_GraphCursorText(523.25, L"", {}), L"523.25:");
}

} // namespace
