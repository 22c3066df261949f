// VO_LinearResampleTabbedFunc1D: interpolation, steps, and what a curve gives beyond its ends.
#include "filtergui/vo_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SResampleCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    bool holdEnds;
    std::vector<double> grid;
    std::vector<double> expected;
};

void PrintTo(const SResampleCase& c, std::ostream* os) {
    *os << c.name;
}

const SResampleCase kCases[] = {
    {"InsideInterpolates", {400, 410}, {0, 1}, false, {400, 402.5, 405, 410}, {0, 0.25, 0.5, 1}},
    {"EndsKeepTheirValues", {400, 410}, {0.3, 0.7}, false, {400, 410}, {0.3, 0.7}},
    {"ZeroBeyondEndsWithoutHold", {400, 410}, {0.3, 0.7}, false, {399, 411, 1e6}, {0, 0, 0}},
    {"HoldBeyondEnds", {400, 410}, {0.3, 0.7}, true, {0, 399, 411, 1e6}, {0.3, 0.3, 0.7, 0.7}},
    // A band drawn with vertical edges: the edge wavelength passes half, inside passes all.
    {"StepIsHalfAtItsEdge",
     {300, 450, 450, 500, 500, 1100},
     {0, 0, 1, 1, 0, 0},
     true,
     {449, 450, 451, 499, 500, 501},
     {0, 0.5, 1, 1, 0.5, 0}},
    // A line drawn as 0, 1, 0 at one wavelength keeps its height there.
    {"LineStaysVisible",
     {300, 488, 488, 488, 1100},
     {0, 0, 1, 0, 0},
     true,
     {487, 488, 489},
     {0, 1, 0}},
    // An open band at the low end of the span continues below it when ends are held.
    {"OpenLowBandHeld", {300, 400, 400, 1100}, {1, 1, 0, 0}, true, {250, 300, 399}, {1, 1, 1}},
    {"OpenLowBandNotHeld", {300, 400, 400, 1100}, {1, 1, 0, 0}, false, {250, 300}, {0, 1}},
    {"SinglePointHeld", {500}, {0.4}, true, {400, 500, 600}, {0.4, 0.4, 0.4}},
    {"SinglePointNotHeld", {500}, {0.4}, false, {400, 500, 600}, {0, 0.4, 0}},
    {"GridInAnyOrder", {0, 10}, {0, 10}, false, {7, 2, 5}, {7, 2, 5}},
    {"NonFiniteGridPointGivesZero", {0, 10}, {1, 1}, true, {kNaN, 5}, {0, 1}},
};

class Resample : public testing::TestWithParam<SResampleCase> {};

TEST_P(Resample, Values) {
    const SResampleCase& c = GetParam();
    std::vector<double> out(c.grid.size(), -1.0);
    ASSERT_EQ(VO_LinearResampleTabbedFunc1D(
                  out.data(), c.grid.data(), static_cast<unsigned>(c.grid.size()), c.y.data(),
                  c.x.data(), static_cast<unsigned>(c.x.size()), c.holdEnds),
              0);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], c.expected[i], 1e-12) << "at " << c.grid[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, Resample, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SResampleCase>& info) {
                             return std::string(info.param.name);
                         });

// A band of whole nanometres sampled on a 1 nm grid has the band's own area (trapezoids),
// whatever the band: the half values at the edges make up for the sampling.
TEST(ResampleArea, BandAreaIsItsWidth) {
    for (const auto& band : {std::pair{450.0, 500.0}, {451.0, 452.0}, {300.0, 700.0}}) {
        const std::vector<double> x{250, band.first, band.first, band.second, band.second, 800};
        const std::vector<double> y{0, 0, 1, 1, 0, 0};
        std::vector<double> grid, out(551);
        for (int i = 0; i <= 550; ++i)
            grid.push_back(250 + i);
        ASSERT_EQ(VO_LinearResampleTabbedFunc1D(out.data(), grid.data(), 551, y.data(), x.data(), 6,
                                                false),
                  0);
        double area = 0;
        for (size_t i = 1; i < out.size(); ++i)
            area += (out[i] + out[i - 1]) / 2;
        EXPECT_DOUBLE_EQ(area, band.second - band.first) << band.first << "-" << band.second;
    }
}

TEST(ResampleArguments, RefusedLeaveOutputUntouched) {
    const double x[] = {400, 390};
    const double y[] = {1, 1};
    const double grid[] = {395};
    double out[] = {-7};
    EXPECT_EQ(VO_LinearResampleTabbedFunc1D(out, grid, 1, y, x, 2, false), -1) << "x goes back";
    const double nanX[] = {400, kNaN};
    EXPECT_EQ(VO_LinearResampleTabbedFunc1D(out, grid, 1, y, nanX, 2, false), -1);
    EXPECT_EQ(VO_LinearResampleTabbedFunc1D(out, grid, 1, y, x, 0, false), -1) << "no points";
    EXPECT_EQ(VO_LinearResampleTabbedFunc1D(nullptr, grid, 1, y, x, 1, false), -1);
    EXPECT_EQ(VO_LinearResampleTabbedFunc1D(out, grid, 1, nullptr, x, 1, false), -1);
    EXPECT_EQ(out[0], -7);
}

} // namespace
