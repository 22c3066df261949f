// Derived values of a measured curve (x ascending, nm; y relative), for the spectra that hold
// one instead of band points. The rules are those of vo_metaformats.h.
#pragma once

#include <cstdint>
#include <vector>

bool IsValidTabbedCurve(const double* x, const double* y, unsigned count);
bool TabbedPeak(const std::vector<double>& x, const std::vector<double>& y, double& peak,
                double& lower, double& upper);
bool TabbedRange(const std::vector<double>& x, const std::vector<double>& y, double& lo,
                 double& hi);
bool TabbedColour(const std::vector<double>& x, const std::vector<double>& y, uint32_t& colour);
