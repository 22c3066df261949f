// Values derived from a spectrum's point list: colour, range, peak and the plotted curve.
#include "filtergui/vo_metaformats.h"

#include "tabbed_curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// An edge filter's colour is taken a little inside its pass side: the edge itself is where
// transmission is only half.
constexpr double kEdgeColourOffsetNm = 20.0;

// A pass band; an open end is -inf or +inf, so that comparisons need no special cases.
struct SBand {
    double lo;
    double hi;

    bool IsOpenLow() const { return lo == -kInf; }
    bool IsOpenHigh() const { return hi == kInf; }
    bool IsFinite() const { return !IsOpenLow() && !IsOpenHigh(); }
};

struct SCurvePoint {
    double x;
    double y;
};

// Whether a point can take part in a band. Other points are skipped as if absent, so that a
// stray point between a From and its To does not break the pair. A negative edge is an open
// end; a negative or non-finite Peak or Range has no meaning and is dropped.
bool IsUsable(const SVoOFSpectrumPoint& point) {
    if (!std::isfinite(point.m_dWavelength))
        return false;
    switch (point.m_eType) {
    case VO_OFSP_FROM:
    case VO_OFSP_TO:
        return true;
    case VO_OFSP_PEAK:
    case VO_OFSP_RANGE:
        return point.m_dWavelength >= 0.0;
    default:
        return false;
    }
}

std::vector<SBand> ReadBands(const std::vector<SVoOFSpectrumPoint>& points) {
    std::vector<SVoOFSpectrumPoint> usable;
    std::copy_if(points.begin(), points.end(), std::back_inserter(usable), IsUsable);

    std::vector<SBand> bands;
    for (size_t i = 0; i < usable.size(); ++i) {
        const SVoOFSpectrumPoint& point = usable[i];
        const SVoOFSpectrumPoint* next = i + 1 < usable.size() ? &usable[i + 1] : nullptr;
        const double nm = point.m_dWavelength;
        switch (point.m_eType) {
        case VO_OFSP_FROM: {
            const double lo = nm < 0.0 ? -kInf : nm;
            double hi = kInf;
            if (next && next->m_eType == VO_OFSP_TO) {
                hi = next->m_dWavelength < 0.0 ? kInf : next->m_dWavelength;
                ++i;
            }
            // A band typed high end first is still the same band.
            bands.push_back({std::min(lo, hi), std::max(lo, hi)});
            break;
        }
        case VO_OFSP_TO:
            bands.push_back({-kInf, nm < 0.0 ? kInf : nm});
            break;
        case VO_OFSP_PEAK: {
            double half = 0.0;
            if (next && next->m_eType == VO_OFSP_RANGE) {
                half = next->m_dWavelength / 2.0;
                ++i;
            }
            // A width larger than twice the peak would reach below zero, which is no
            // wavelength; it is cut there.
            bands.push_back({std::max(0.0, nm - half), nm + half});
            break;
        }
        default: // a Range without its Peak
            break;
        }
    }
    return bands;
}

// The curve over the plotted span: bands clipped to it, sorted and merged where they overlap
// or touch (touching bands would otherwise draw a dip of zero width).
std::vector<SCurvePoint> BuildCurve(const std::vector<SBand>& bands) {
    constexpr double kMin = VO_OF_TABBED_MIN;
    constexpr double kMax = VO_OF_TABBED_MAX;
    std::vector<SCurvePoint> curve;
    if (bands.empty())
        return curve;

    std::vector<SBand> visible;
    for (const SBand& band : bands) {
        if (band.hi >= kMin && band.lo <= kMax)
            visible.push_back({std::max(band.lo, kMin), std::min(band.hi, kMax)});
    }
    std::sort(visible.begin(), visible.end(),
              [](const SBand& a, const SBand& b) { return a.lo < b.lo; });
    std::vector<SBand> merged;
    for (const SBand& band : visible) {
        if (!merged.empty() && band.lo <= merged.back().hi)
            merged.back().hi = std::max(merged.back().hi, band.hi);
        else
            merged.push_back(band);
    }

    // A line (a band of width zero) would repeat its top point; one is enough.
    const auto add = [&curve](double x, double y) {
        if (curve.empty() || curve.back().x != x || curve.back().y != y)
            curve.push_back({x, y});
    };
    if (merged.empty() || merged.front().lo > kMin)
        add(kMin, 0.0);
    for (const SBand& band : merged) {
        if (band.lo > kMin)
            add(band.lo, 0.0);
        add(band.lo, 1.0);
        add(band.hi, 1.0);
        if (band.hi < kMax)
            add(band.hi, 0.0);
    }
    if (merged.empty() || merged.back().hi < kMax)
        add(kMax, 0.0);
    return curve;
}

} // namespace

bool CVoOpticalFilterSpectrum::GetRGBColor(uint32_t& colour) const {
    if (HasTabbedCurve())
        return TabbedColour(m_adCurveX, m_adCurveY, colour);
    unsigned sum[3] = {0, 0, 0};
    unsigned used = 0;
    for (const SBand& band : ReadBands(m_aPoints)) {
        double nm;
        if (band.IsFinite())
            nm = (band.lo + band.hi) / 2.0;
        else if (!band.IsOpenLow())
            nm = band.lo + kEdgeColourOffsetNm;
        else if (!band.IsOpenHigh())
            nm = band.hi - kEdgeColourOffsetNm;
        else
            continue; // open at both ends: passes everything, so it adds no tint
        const uint32_t rgb = VO_RGBFromWavelength(nm);
        for (int c = 0; c < 3; ++c)
            sum[c] += (rgb >> (8 * c)) & 0xFF;
        ++used;
    }
    if (used == 0)
        return false;
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
        result |= ((sum[c] + used / 2) / used) << (8 * c);
    colour = result;
    return true;
}

bool CVoOpticalFilterSpectrum::GetWavelenghtRange(double& minNm, double& maxNm) const {
    if (HasTabbedCurve())
        return TabbedRange(m_adCurveX, m_adCurveY, minNm, maxNm);
    const std::vector<SBand> bands = ReadBands(m_aPoints);
    if (bands.empty())
        return false;
    double lo = kInf;
    double hi = -kInf;
    for (const SBand& band : bands) {
        lo = std::min(lo, band.lo);
        hi = std::max(hi, band.hi);
    }
    minNm = lo == -kInf ? 0.0 : lo;
    maxNm = hi == kInf ? VO_OF_OPEN_END : hi;
    return true;
}

bool CVoOpticalFilterSpectrum::GetPeakAndFwhm(double& peakNm, double& fwhmNm) const {
    double peak, lower, upper;
    if (GetPeakAndFwhm(peak, lower, upper) != 0)
        return false;
    peakNm = peak;
    fwhmNm = upper - lower;
    return true;
}

int CVoOpticalFilterSpectrum::GetPeakAndFwhm(double& peakNm, double& lowerNm,
                                             double& upperNm) const {
    if (HasTabbedCurve())
        return TabbedPeak(m_adCurveX, m_adCurveY, peakNm, lowerNm, upperNm) ? 0 : -1;
    const std::vector<SBand> bands = ReadBands(m_aPoints);
    const SBand* widest = nullptr;
    for (const SBand& band : bands) {
        if (band.IsFinite() && (!widest || band.hi - band.lo > widest->hi - widest->lo))
            widest = &band;
    }
    if (widest) {
        peakNm = (widest->lo + widest->hi) / 2.0;
        lowerNm = widest->lo;
        upperNm = widest->hi;
        return 0;
    }
    for (const SBand& band : bands) {
        if (band.IsOpenLow() != band.IsOpenHigh()) {
            peakNm = band.IsOpenLow() ? band.hi : band.lo;
            lowerNm = upperNm = peakNm;
            return 0;
        }
    }
    return -1;
}

unsigned CVoOpticalFilterSpectrum::GetTabbedPointCount() const {
    if (HasTabbedCurve())
        return static_cast<unsigned>(m_adCurveX.size());
    return static_cast<unsigned>(BuildCurve(ReadBands(m_aPoints)).size());
}

unsigned CVoOpticalFilterSpectrum::GetTabbedCurve(double* x, double* y, unsigned count) const {
    if (!x || !y)
        return 0;
    if (HasTabbedCurve()) {
        const unsigned written = std::min(count, static_cast<unsigned>(m_adCurveX.size()));
        std::copy_n(m_adCurveX.begin(), written, x);
        std::copy_n(m_adCurveY.begin(), written, y);
        return written;
    }
    const std::vector<SCurvePoint> curve = BuildCurve(ReadBands(m_aPoints));
    const unsigned written = std::min(count, static_cast<unsigned>(curve.size()));
    for (unsigned i = 0; i < written; ++i) {
        x[i] = curve[i].x;
        y[i] = curve[i].y;
    }
    return written;
}

bool CVoOpticalFilterSpectrum::SetTabbedCurve(const double* x, const double* y, unsigned count) {
    if (count > 0 && (!x || !y || !IsValidTabbedCurve(x, y, count)))
        return false;
    m_adCurveX.assign(x, x + count);
    m_adCurveY.assign(y, y + count);
    return true;
}
