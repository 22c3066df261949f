/*
 * Resamples a curve tabulated at non-decreasing wavelengths onto any grid. The public function
 * checks the table and handles points that fall outside it. ValueInside interpolates linearly
 * between neighbours and resolves repeated wavelengths, which form steps.
 */
#include "filtergui/vo_math.h"

#include <algorithm>
#include <cmath>

namespace {

// The value at x of a curve known to cover x, steps included.
double ValueInside(const double* values, const double* wavelengths, unsigned count, double x) {
    // The two bounds bracket the run of wavelengths equal to x. For {400, 500, 500, 600} and x =
    // 500 this gives lo = 1 and hi = 3.
    const double* first = std::lower_bound(wavelengths, wavelengths + count, x);
    const double* last = std::upper_bound(first, wavelengths + count, x);
    const size_t lo = static_cast<size_t>(first - wavelengths);
    const size_t hi = static_cast<size_t>(last - wavelengths);
    if (hi - lo == 1)
        return values[lo];
    if (hi - lo >= 2) {
        // A step takes the mean of its two outer values, raised to any larger inner value. With
        // values {1, 3, 5, 7} and x = 500 this gives (3 + 5) / 2 = 4.
        double value = (values[lo] + values[hi - 1]) / 2.0;
        for (size_t k = lo + 1; k + 1 < hi; ++k)
            value = std::max(value, values[k]);
        return value;
    }
    // Strictly between wavelengths[lo - 1] and wavelengths[lo].
    const double x0 = wavelengths[lo - 1];
    const double x1 = wavelengths[lo];
    // lo is at least 1 here because x > wavelengths[0]. With x = 450 this gives t = 0.5 and 1 +
    // 0.5 * (3 - 1) = 2.
    const double t = (x - x0) / (x1 - x0);
    return values[lo - 1] + t * (values[lo] - values[lo - 1]);
}

} // namespace

int VO_LinearResampleTabbedFunc1D(double* out, const double* grid, unsigned gridCount,
                                  const double* values, const double* wavelengths, unsigned count,
                                  bool holdEnds) {
    // Returns -1 without writing anything when a pointer is null or the table is empty, even when
    // the grid is empty.
    if (!out || !grid || !values || !wavelengths || count == 0)
        return -1;
    for (unsigned k = 0; k < count; ++k) {
        if (!std::isfinite(wavelengths[k]) || (k > 0 && wavelengths[k] < wavelengths[k - 1]))
            return -1;
    }
    const double low = wavelengths[0];
    const double high = wavelengths[count - 1];
    // The grid need not be sorted, because each point is handled on its own. A non-finite point
    // yields 0.
    for (unsigned i = 0; i < gridCount; ++i) {
        const double x = grid[i];
        if (!std::isfinite(x))
            out[i] = 0.0;
        else if (x < low)
            out[i] = holdEnds ? values[0] : 0.0;
        else if (x > high)
            out[i] = holdEnds ? values[count - 1] : 0.0;
        else
            out[i] = ValueInside(values, wavelengths, count, x);
    }
    return 0;
}
