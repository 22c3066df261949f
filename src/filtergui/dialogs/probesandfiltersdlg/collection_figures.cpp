/*
 * Computes how well a light path of filters suits one probe: the share of excitation light the
 * probe absorbs, the share of its emission that reaches the camera, and the brightness from the
 * two. Filters are first read once into SPathSpectrum and SPathFilter values: a tabulated curve
 * plus the lone Peak points, which are split from bands of known width. PathFigures resamples
 * every curve onto the probe's grid and multiplies transmissions along the path. It then
 * integrates by the trapezoidal rule, or takes a weighted mean at laser lines. The text helpers
 * turn the resulting optionals into the dialog's line, with a dash for a figure that is not given.
 */
#include "dialogs/probesandfiltersdlg/collection_figures.h"

#include "dialogs/common/translate.h"
#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"

#include "filtergui/vo_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Two lines closer than this are one line.
constexpr double kSameLineNm = 0.5;
// Upper limit for a wavelength parsed from "laser:NM".
constexpr double kMaxWavelengthNm = 100000.0;

double Integral(const std::vector<double>& grid, const std::vector<double>& values) {
    double sum = 0.0;
    for (size_t i = 1; i < grid.size(); ++i)
        sum += (grid[i] - grid[i - 1]) * (values[i] + values[i - 1]) / 2.0;
    return sum;
}

// A point that takes part in a band, by the rule the spectra are drawn with: other points are
// passed over, and a negative Peak or Range means nothing.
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

// Values start at 1.0, so a spectrum without a curve passes everything. Resampled values are
// clamped to 0..1 because they are used as transmission fractions.
std::vector<double> OnGrid(const SPathSpectrum& s, const std::vector<double>& grid) {
    std::vector<double> values(grid.size(), 1.0);
    if (s.IsPresent())
        VO_LinearResampleTabbedFunc1D(values.data(), grid.data(),
                                      static_cast<unsigned>(grid.size()), s.y.data(), s.x.data(),
                                      static_cast<unsigned>(s.x.size()), true);
    for (double& v : values)
        v = std::clamp(v, 0.0, 1.0);
    return values;
}

// Linear between grid points, 0 outside the grid.
double ProbeAt(const std::vector<double>& grid, const std::vector<double>& values, double nm) {
    // Outside the grid the probe neither absorbs nor emits. Inside, grid {400,410} with values
    // {0.2,0.6} at 405 gives t = 0.5 and the value 0.4.
    if (grid.empty() || nm < grid.front() || nm > grid.back())
        return 0.0;
    const auto upper = std::upper_bound(grid.begin(), grid.end(), nm);
    // Reached when nm equals the last grid point exactly, since upper_bound then finds nothing
    // greater.
    if (upper == grid.end())
        return values.back();
    const size_t i = static_cast<size_t>(upper - grid.begin());
    if (i == 0)
        return values.front();
    const double t = (nm - grid[i - 1]) / (grid[i] - grid[i - 1]);
    return values[i - 1] + t * (values[i] - values[i - 1]);
}

// Lines within 0.5 nm of each other match, so 488.0 and 488.3 count as one line.
bool HasLine(const std::vector<double>& lines, double nm) {
    return std::any_of(lines.begin(), lines.end(),
                       [nm](double l) { return std::abs(l - nm) < kSameLineNm; });
}

// The curve scaled to a highest value of 1; empty when it has no finite area. The figures do
// not depend on the scale, and a curve near the largest double would overflow its sums.
std::vector<double> Normalised(const std::vector<double>& curve) {
    double highest = 0.0;
    for (double v : curve)
        highest = std::max(highest, v);
    // Rejects a curve whose highest value is zero, negative or infinite. The caller then gives no
    // figures rather than dividing by it.
    if (!(highest > 0.0) || !std::isfinite(highest))
        return {};
    std::vector<double> scaled(curve.size());
    for (size_t i = 0; i < curve.size(); ++i)
        scaled[i] = std::max(0.0, curve[i] / highest);
    return scaled;
}

// A non-finite ratio yields no figure. Rounding outside 0..1 is clamped.
std::optional<double> Fraction(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, 0.0, 1.0);
}

// What a mirror lets through towards the camera, as its curve gives it.
std::vector<double> MirrorTransmission(const SPathFilter& f, const std::vector<double>& grid) {
    std::vector<double> t = OnGrid(f.mirror, grid);
    // When the catalogue lists reflecting bands, the curve is reflection and is flipped to
    // transmission. A missing mirror stays at 1 and is not flipped to 0.
    if (f.mirrorReflects && f.mirror.IsPresent())
        for (double& v : t)
            v = 1.0 - v;
    return t;
}

// What the excitation path passes at each wavelength of at, lines aside: the band exciters
// and each mirror's reflection.
std::vector<double> PassedLight(const std::vector<SPathFilter>& filters,
                                const std::vector<double>& at) {
    std::vector<double> e(at.size(), 1.0);
    for (const SPathFilter& f : filters) {
        // A lines-only exciter is a laser line, not a band. It is handled by narrowing the line
        // set in ExcitationEfficiency, so it is skipped here.
        if (f.excitation.IsPresent() && !f.excitation.IsLinesOnly()) {
            const std::vector<double> t = OnGrid(f.excitation, at);
            for (size_t i = 0; i < e.size(); ++i)
                e[i] *= t[i];
        }
        if (f.mirror.IsPresent()) {
            const std::vector<double> t = OnGrid(f.mirror, at);
            for (size_t i = 0; i < e.size(); ++i)
                e[i] *= f.mirrorReflects ? t[i] : 1.0 - t[i];
        }
    }
    return e;
}

std::optional<double> ExcitationEfficiency(const SProbeOnGrid& probe,
                                           const std::vector<double>& pex,
                                           const std::vector<SPathFilter>& filters,
                                           const SLightSource& source, bool& lineSource) {
    const std::vector<double>& grid = probe.grid;
    // The lines: the source's, narrowed by every exciter that is a line itself.
    std::optional<std::vector<double>> lines;
    // A laser source seeds the line set. A flat source leaves it unset until a line exciter
    // appears.
    if (!source.IsFlat())
        lines = source.lines;
    for (const SPathFilter& f : filters) {
        if (!f.excitation.IsLinesOnly())
            continue;
        // The first line exciter on a flat source supplies the lines. Each later one keeps only
        // the lines it shares. With source 488 and exciter lines {488, 561}, only 488 remains.
        if (!lines) {
            lines = f.excitation.lonePeaks;
            continue;
        }
        std::vector<double> kept;
        for (double nm : *lines)
            if (HasLine(f.excitation.lonePeaks, nm))
                kept.push_back(nm);
        *lines = kept;
    }
    // Reported through the out parameter so the figures can say the excitation came from lines.
    lineSource = lines.has_value();

    if (lines) {
        // No line survives the path, so nothing excites the probe: 0, not an unknown figure.
        if (lines->empty())
            return 0.0;
        const std::vector<double> weights = PassedLight(filters, *lines);
        double sum = 0.0, weighted = 0.0;
        for (size_t i = 0; i < lines->size(); ++i) {
            sum += weights[i];
            weighted += weights[i] * ProbeAt(grid, pex, (*lines)[i]);
        }
        return sum > 0.0 ? Fraction(weighted / sum) : 0.0;
    }
    const std::vector<double> e = PassedLight(filters, grid);
    std::vector<double> absorbed(grid.size());
    for (size_t i = 0; i < grid.size(); ++i)
        absorbed[i] = e[i] * pex[i];
    const double light = Integral(grid, e);
    // With a flat source, the absorbed share of all light that passes. If no light passes, the
    // result is 0.
    return light > 0.0 ? Fraction(Integral(grid, absorbed) / light) : 0.0;
}

} // namespace

std::optional<SLightSource> ParseLightSource(const std::string& text) {
    if (text == "flat")
        return SLightSource();
    const std::string prefix = "laser:";
    // Requires the prefix at position 0 and at least one character after it. "laser:" alone is
    // rejected.
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size())
        return std::nullopt;
    const std::string number = text.substr(prefix.size());
    // Only digits and dots are allowed, so signs, exponents and spaces fail here before strtod
    // runs.
    if (number.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double nm = std::strtod(number.c_str(), &end);
    // strtod must consume the whole text. This rejects "4.8.8" and a lone ".", and the range check
    // rejects 0.
    if (*end || !(nm > 0.0) || nm > kMaxWavelengthNm)
        return std::nullopt;
    SLightSource source;
    source.lines.push_back(nm);
    return source;
}

SPathSpectrum ReadPathSpectrum(const CVoOpticalFilterSpectrum* spectrum) {
    SPathSpectrum s;
    if (!spectrum)
        return s;
    // The curve in one reading: a band becomes at most four points, and the curve has two
    // more at its ends, so the points say how much room it needs without drawing it twice.
    const unsigned room =
        spectrum->HasTabbedCurve() ? spectrum->GetTabbedPointCount() : 4 * spectrum->GetCount() + 2;
    s.x.resize(room);
    s.y.resize(room);
    const unsigned written = room ? spectrum->GetTabbedCurve(s.x.data(), s.y.data(), room) : 0;
    s.x.resize(written);
    s.y.resize(written);

    // Unusable points are dropped before pairing. A Peak is therefore paired with the next usable
    // point, and a Peak whose Range is negative becomes lone.
    std::vector<SVoOFSpectrumPoint> usable;
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        SVoOFSpectrumPoint p;
        if (spectrum->GetPoint(i, p) && IsUsable(p))
            usable.push_back(p);
    }
    for (size_t i = 0; i < usable.size(); ++i) {
        // Points Peak 525, Range 50, Peak 488 give hasBands with 525 as a band and lonePeaks
        // {488}.
        const bool ranged = i + 1 < usable.size() && usable[i + 1].m_eType == VO_OFSP_RANGE;
        switch (usable[i].m_eType) {
        case VO_OFSP_PEAK:
            if (ranged) {
                s.hasBands = true;
                ++i;
            } else {
                s.lonePeaks.push_back(usable[i].m_dWavelength);
            }
            break;
        case VO_OFSP_FROM:
            // A From is paired with a following To. A From or To on its own still counts as a
            // band.
            if (i + 1 < usable.size() && usable[i + 1].m_eType == VO_OFSP_TO)
                ++i;
            s.hasBands = true;
            break;
        case VO_OFSP_TO:
            s.hasBands = true;
            break;
        default:
            break;
        }
    }
    return s;
}

SPathFilter ReadPathFilter(const CFilterItem& item) {
    const CVoOpticalFilter& filter = item.m_cOpticalFilter;
    SPathFilter f;
    f.name = filter.GetName();
    f.excitation = ReadPathSpectrum(filter.GetExcitationSpectrum());
    f.emission = ReadPathSpectrum(filter.GetEmissionSpectrum());
    f.mirror = ReadPathSpectrum(filter.GetMirrorSpectrum());
    // The catalogue type of the item, not the spectrum, decides which way the mirror's bands are
    // read.
    f.mirrorReflects = MirrorBandsReflect(item.m_eFilterType);
    return f;
}

std::vector<SPathFilter> ReadPathFilters(const std::vector<const CFilterItem*>& items) {
    std::vector<SPathFilter> filters;
    for (const CFilterItem* item : items)
        filters.push_back(ReadPathFilter(*item));
    return filters;
}

double PathPassesAt(const std::vector<SPathFilter>& filters, double nm) {
    // The single-point path transmission, then zeroed when any line exciter has no line within 0.5
    // nm of nm.
    double pass = PassedLight(filters, {nm})[0];
    for (const SPathFilter& f : filters)
        if (f.excitation.IsLinesOnly() && !HasLine(f.excitation.lonePeaks, nm))
            pass = 0.0;
    return pass;
}

bool MirrorBandsReflect(EFilterType type) {
    return type == eFilterTypeCSUW1 || type == eFilterTypeCSUW1Mirror514561 ||
           type == eFilterTypeCSUW1Mirror415500;
}

std::optional<SCollectionFigures> CollectionFigures(const std::optional<SProbeOnGrid>& probe,
                                                    const std::vector<const CFilterItem*>& filters,
                                                    const SLightSource& source) {
    // No probe, or no filters, means no figures to show.
    if (!probe || filters.empty())
        return std::nullopt;
    return PathFigures(*probe, ReadPathFilters(filters), source);
}

std::optional<SCollectionFigures> PathFigures(const SProbeOnGrid& probe,
                                              const std::vector<SPathFilter>& filters,
                                              const SLightSource& source) {
    if (filters.empty() || probe.excitation.empty() || probe.emission.empty())
        return std::nullopt;
    const std::vector<double>& grid = probe.grid;
    const std::vector<double> pex = Normalised(probe.excitation);
    const std::vector<double> pem = Normalised(probe.emission);
    // Both probe curves must normalise and enclose positive area, since their integrals are
    // divisors below.
    if (pex.empty() || pem.empty() || !(Integral(grid, pex) > 0.0) || !(Integral(grid, pem) > 0.0))
        return std::nullopt;

    SCollectionFigures figures;
    bool exKnown = true, emKnown = true;
    for (const SPathFilter& f : filters) {
        // A lines-only exciter is a known laser line. Only lone peaks mixed with bands leave the
        // excitation width unknown.
        const bool exUnknown = !f.excitation.lonePeaks.empty() && f.excitation.hasBands;
        const bool emUnknown = !f.emission.lonePeaks.empty();
        const bool mirrorUnknown = !f.mirror.lonePeaks.empty();
        // Only the first filter with an unknown width is named.
        if ((exUnknown || emUnknown || mirrorUnknown) && figures.unknownWidthFilter.IsEmpty())
            figures.unknownWidthFilter = f.name;
        exKnown = exKnown && !exUnknown && !mirrorUnknown;
        // A mirror of unknown width is on both paths, so it withholds both figures.
        emKnown = emKnown && !emUnknown && !mirrorUnknown;
    }

    if (exKnown)
        figures.excitation = ExcitationEfficiency(probe, pex, filters, source, figures.lineSource);
    if (emKnown) {
        std::vector<double> passed = pem;
        for (const SPathFilter& f : filters) {
            const std::vector<double> tem = OnGrid(f.emission, grid);
            const std::vector<double> tm = MirrorTransmission(f, grid);
            for (size_t i = 0; i < grid.size(); ++i)
                passed[i] *= tem[i] * tm[i];
        }
        figures.emission = Fraction(Integral(grid, passed) / Integral(grid, pem));
    }
    // The brightness stays relative unless both the extinction coefficient and quantum yield are
    // positive.
    figures.relative = !(probe.extinction > 0.0 && probe.quantumYield > 0.0);
    if (figures.excitation && figures.emission) {
        figures.brightness = *figures.excitation * *figures.emission;
        if (!figures.relative)
            *figures.brightness *= probe.extinction * probe.quantumYield / 1000.0;
    }
    return figures;
}

CVoStringW PercentText(const std::optional<double>& fraction) {
    if (!fraction)
        return CVoStringW(L"\u2013");
    // The fraction 0.857 prints as "85.7 %". The doubled % in the format gives a literal percent
    // sign.
    return CVoStringW::Formatted(L"%.1lf %%", 100.0 * *fraction);
}

CVoStringW BrightnessText(const SCollectionFigures& figures) {
    // A relative or missing brightness shares the percent form and its dash. Only an absolute
    // brightness prints as a bare number.
    if (figures.relative || !figures.brightness)
        return PercentText(figures.brightness);
    return CVoStringW::Formatted(L"%.1lf", *figures.brightness);
}

CVoStringW CollectionText(const std::optional<SCollectionFigures>& figures) {
    if (!figures)
        return CVoStringW();
    // The label changes with relative, so an absolute number is never shown as a percentage.
    const wchar_t* format =
        figures->relative
            ? Tr(L"Excitation efficiency: %s, emission efficiency: %s, relative brightness: %s")
            : Tr(L"Excitation efficiency: %s, emission efficiency: %s, brightness (EC x QY): %s");
    CVoStringW text = CVoStringW::Formatted(format, PercentText(figures->excitation).c_str(),
                                            PercentText(figures->emission).c_str(),
                                            BrightnessText(*figures).c_str());
    // The named filter explains why a figure shows a dash.
    if (!figures->unknownWidthFilter.IsEmpty())
        text.AppendFormat(Tr(L" (%s: a band of unknown width)"),
                          figures->unknownWidthFilter.c_str());
    return text;
}
