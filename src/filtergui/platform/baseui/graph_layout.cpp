// The graph control's rules that need no window: ticks, values between samples, cursor text.
#include "filtergui/vo_graphcontrol.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

// Tries steps of 1, 2 and 5 times a power of ten, starting one decade below the rough step, until
// at most maxTicks multiples fit in [lo, hi]. For 0..1 with 4 ticks, 0.1 gives 11 and 0.2 gives 6,
// so 0.5 gives 0, 0.5, 1. Non-finite bounds, hi <= lo or maxTicks < 1 give no ticks.
std::vector<double> VO_GraphTicks(double lo, double hi, int maxTicks) {
    std::vector<double> ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || maxTicks < 1)
        return ticks;
    // Tolerance for values that land on a multiple only up to rounding.
    constexpr double kSlack = 1e-9;
    const double rough = (hi - lo) / maxTicks;
    double power = std::pow(10.0, std::floor(std::log10(rough)) - 1);
    for (;; power *= 10) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double step = mantissa * power;
            const double first = std::ceil(lo / step - kSlack);
            const double last = std::floor(hi / step + kSlack);
            if (last - first + 1 > maxTicks)
                continue;
            for (double k = first; k <= last; ++k)
                ticks.push_back(k == 0 ? 0.0 : k * step);
            return ticks;
        }
    }
}

// Returns NaN outside [x[0], x[count-1]]. upper_bound finds the last sample at or before at. With
// x {0, 10}, y {2, 4} and at 5, linear mode gives 3. The last sample, step mode or a repeated x
// returns y[k] directly.
double VO_GraphValueAt(const double* x, const double* y, int count, double at, int interpolation) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    if (!x || !y || count <= 0 || !(at >= x[0]) || !(at <= x[count - 1]))
        return kNone;
    const int k = static_cast<int>(std::upper_bound(x, x + count, at) - x) - 1;
    if (k >= count - 1 || interpolation == VO_GRAPH_INTERPOLATION_STEP || x[k + 1] == x[k])
        return y[k];
    return y[k] + (at - x[k]) / (x[k + 1] - x[k]) * (y[k + 1] - y[k]);
}

// Example: x 550, unit "nm", values {0.5, NaN} gives "550 nm: 0.5, -".
std::wstring VO_GraphCursorText(double x, const wchar_t* unit, const std::vector<double>& values) {
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), L"%.6g", x);
    std::wstring text = buffer;
    if (unit && *unit)
        text += std::wstring(L" ") + unit;
    text += L":";
    for (size_t i = 0; i < values.size(); ++i) {
        text += i ? L", " : L" ";
        if (std::isnan(values[i])) {
            text += L"-";
        } else {
            std::swprintf(buffer, std::size(buffer), L"%.3g", values[i]);
            text += buffer;
        }
    }
    return text;
}
