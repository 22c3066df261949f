/*
 * Reads a measured curve of ascending x and relative y to give its peak with the half-height
 * crossings on each side, the span of its positive points, and a colour taken from the peak.
 * TabbedColour goes through TabbedPeak. x is indexed at positions found in y, so it must be at
 * least as long as y.
 */
#include "tabbed_curve.h"

#include "filtergui/vo_core.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the curve falls to level between points a and b (a nearer the peak, above level).
double Crossing(const std::vector<double>& x, const std::vector<double>& y, size_t a, size_t b,
                double level) {
    // Callers reach this only with y[a] above level and y[b] at or below it, so t lies in (0, 1];
    // for example y[a] 1, y[b] 0.2 and level 0.5 give t 0.625.
    const double t = (y[a] - level) / (y[a] - y[b]);
    return x[a] + t * (x[b] - x[a]);
}

} // namespace

bool IsValidTabbedCurve(const double* x, const double* y, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || (i > 0 && x[i] <= x[i - 1]))
            return false;
    }
    return true;
}

bool TabbedPeak(const std::vector<double>& x, const std::vector<double>& y, double& peak,
                double& lower, double& upper) {
    size_t top = 0;
    // The strict comparison keeps the first of equal maxima.
    for (size_t i = 1; i < y.size(); ++i) {
        if (y[i] > y[top])
            top = i;
    }
    // This is checked after the loop, which never reads y on empty input; the negated test also
    // rejects a NaN top.
    if (y.empty() || !(y[top] > 0.0))
        return false;
    const double half = y[top] / 2.0;
    // With no point at or below half on this side, the width runs to the curve's end.
    double lo = x.front();
    for (size_t i = top; i > 0; --i) {
        if (y[i - 1] <= half) {
            lo = Crossing(x, y, i, i - 1, half);
            break;
        }
    }
    double hi = x.back();
    for (size_t i = top; i + 1 < y.size(); ++i) {
        if (y[i + 1] <= half) {
            hi = Crossing(x, y, i, i + 1, half);
            break;
        }
    }
    peak = x[top];
    lower = lo;
    upper = hi;
    return true;
}

bool TabbedRange(const std::vector<double>& x, const std::vector<double>& y, double& lo,
                 double& hi) {
    // first starts past the end as a not-found mark; zero points between first and last stay
    // inside the range.
    size_t first = y.size();
    size_t last = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        if (y[i] > 0.0) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == y.size())
        return false;
    lo = x[first];
    hi = x[last];
    return true;
}

bool TabbedColour(const std::vector<double>& x, const std::vector<double>& y, uint32_t& colour) {
    double peak, lower, upper;
    if (!TabbedPeak(x, y, peak, lower, upper))
        return false;
    colour = VO_RGBFromWavelength(peak);
    return true;
}
