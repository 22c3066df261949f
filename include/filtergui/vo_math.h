// The math library's call for tabulated curves.
#pragma once

#include "filtergui/vo_export.h"

// Linear resampling of a tabulated curve onto a grid: out[i] is the curve's value at grid[i].
//
// The curve is count points (wavelengths[k], values[k]) with the wavelengths ascending; a
// wavelength may repeat, which draws a vertical step (the band edges of a filter curve). Inside
// the curve's range the value is interpolated linearly between the neighbouring points. At a
// repeated wavelength it is the mean of the value coming from the left and the value going on
// to the right: an edge passes half, so a band from a to b sampled on whole nanometres has the
// same area as the band itself. Where a wavelength repeats more than twice (a line drawn as 0,
// 1, 0) the highest of its values is taken when that is larger, so that a line stays visible.
//
// holdEnds decides what the curve gives outside its range [wavelengths[0],
// wavelengths[count - 1]]: true holds the first value below the range and the last value above
// it (a transmission curve whose open band runs on past the tabulated span); false gives 0
// there (a measured spectrum is no emission where nothing was measured). At the ends
// themselves the curve's own end values hold either way.
//
// The grid may be in any order; a non-finite grid point gives 0. Returns 0 on success, -1
// (out untouched) when a pointer is null, count is 0, or a wavelength is not finite or goes
// back.
VO_CORE_API int VO_LinearResampleTabbedFunc1D(double* out, const double* grid, unsigned gridCount,
                                              const double* values, const double* wavelengths,
                                              unsigned count, bool holdEnds);
