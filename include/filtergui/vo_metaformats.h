// The metaformats library: optical filters and their spectra.
//
// A spectrum is not a sampled curve but a short list of typed points: a pass band is a From
// point followed by a To point, a band given by its centre is a Peak point followed by a Range
// point (the full width), a lone From is a long-pass edge (everything above passes), a lone To
// a short-pass edge (everything below passes), a lone Peak a narrow line. A wavelength of -1.0
// is an open end: an open From starts at the low end, an open To runs to the high end.
//
// Rules of the derived values (what a microscopist reads off such a list):
// - Bands: the points are read in order into bands. From a, To b -> [a, b]; Peak p, Range r ->
//   [p - r/2, p + r/2]; a lone Peak p -> the line [p, p]; a lone From a -> [a, open]; a lone To
//   b -> [open, b]; Range without a Peak and points of other types are ignored. Ignored points
//   (also a Peak or Range that is negative, and any non-finite wavelength) are skipped as if
//   absent; any negative From or To counts as open; From a, To b with a > b is [b, a].
// - GetWavelenghtRange: the lowest and the highest finite band edge over all bands; an open
//   low end gives 0, an open high end gives -1.0 (shown as infinity). False without bands.
// - GetPeakAndFwhm: of the widest finite band (the first of equal width): its centre and its
//   width; a line gives its wavelength and width 0; a long-pass edge gives the edge and width
//   0 as does a short-pass edge. A band open at both ends has no peak: false when it is
//   the only kind of band.
// - GetRGBColor: the colour of each band's representative wavelength (a closed band's centre,
//   a line's wavelength, a long-pass edge + 20 nm, a short-pass edge - 20 nm) from
//   VO_RGBFromWavelength, averaged channel by channel over the bands. A band open at both
//   ends adds no tint and is passed over. False when no band is left (the colour is then
//   left unchanged).
// - GetTabbedPointCount / GetTabbedCurve: the transmission curve as a polyline (x in nm,
//   y in 0..1, x ascending) over VO_OF_TABBED_MIN..VO_OF_TABBED_MAX nm: 0 outside every band, 1
//   inside, with vertical edges drawn as two points at the same x. Overlapping and touching bands
//   are merged; a line is drawn as a spike (0, 1, 0 at its x). A spectrum without bands has no
//   points; one whose bands all lie outside the span is a flat 0.
//
// A spectrum may instead hold a measured curve (SetTabbedCurve: a probe's excitation or
// emission spectrum, values relative). Then every derived value comes from the curve and the
// points are ignored:
// - GetTabbedPointCount / GetTabbedCurve: the curve as it was set.
// - GetPeakAndFwhm: the peak is the wavelength of the highest value (the lowest of equal ones);
//   the half-maximum wavelengths are where the curve, walked outwards from the peak, first
//   falls to half that value, interpolated linearly; where it never does before an end of the
//   curve (a curve cut short), that end. False when no value is above 0.
// - GetWavelenghtRange: the first and the last wavelength with a value above 0.
// - GetRGBColor: the colour of the peak wavelength.
// The filter store saves points only: a measured curve is never written to the user file.
#pragma once

#include "filtergui/vo_core.h"

#include <cstdint>
#include <optional>
#include <vector>

enum EVoOFSpectrumPointType : int32_t {
    VO_OFSP_INVALID = 0,
    VO_OFSP_ANYPOINT = 1,
    VO_OFSP_FROM = 2,
    VO_OFSP_TO = 3,
    VO_OFSP_PEAK = 4,
    VO_OFSP_RANGE = 5,
};

enum EVoOpticalFilterPlacement : int32_t {
    VO_OFP_NONE = 0,
    VO_OFP_EXCITATION = 1,
    VO_OFP_EMISSION = 2,
    VO_OFP_FILTERBLOCK = 3,
    VO_OFP_ILLUMINATOR = 4,
    VO_OFP_CAMERACHIP = 5,
};

enum EVoOpticalFilterNature : int32_t {
    VO_OFN_ORDINARY = 0,
    VO_OFN_NEUTRALDENSITY = 1,
    VO_OFN_RED = 2,
    VO_OFN_GREEN = 4,
    VO_OFN_BLUE = 8,
};

enum EVoOpticalFilterSpctType : int32_t {
    VO_OFST_NONE = 0,
    VO_OFST_BANDPASS = 1,
    VO_OFST_NARROWBANDPASS = 2,
    VO_OFST_LOWPASS = 3,
    VO_OFST_HIGHPASS = 4,
    VO_OFST_BARRIER = 5,
    VO_OFST_MULTIPLEPASS = 6,
    VO_OFST_FULL = 7,
    VO_OFST_EMPTY = 8,
};

// Open band end.
constexpr double VO_OF_OPEN_END = -1.0;
// Span of the sampled transmission curves, nm. Constants outside the class: a static data
// member of an imported class would have to be imported from the DLL when bound by reference.
constexpr double VO_OF_TABBED_MIN = 300.0;
constexpr double VO_OF_TABBED_MAX = 1100.0;

struct SVoOFSpectrumPoint {
    EVoOFSpectrumPointType m_eType = VO_OFSP_INVALID;
    double m_dWavelength = 0.0;
};

class VO_MF_API CVoOpticalFilterSpectrum {
public:
    CVoOpticalFilterSpectrum() = default;
    CVoOpticalFilterSpectrum(const CVoOpticalFilterSpectrum&) = default;
    CVoOpticalFilterSpectrum& operator=(const CVoOpticalFilterSpectrum&) = default;
    CVoOpticalFilterSpectrum(CVoOpticalFilterSpectrum&&) noexcept = default;
    CVoOpticalFilterSpectrum& operator=(CVoOpticalFilterSpectrum&&) noexcept = default;
    virtual ~CVoOpticalFilterSpectrum();

    void AddPoint(const SVoOFSpectrumPoint& point);
    // Inserts before index; an index at or past the end appends.
    void InsertPoint(const SVoOFSpectrumPoint& point, unsigned index);
    // False when index is out of range.
    bool RemovePoint(unsigned index);
    // False (point untouched) when index is out of range.
    bool GetPoint(unsigned index, SVoOFSpectrumPoint& point) const;
    unsigned GetCount() const { return static_cast<unsigned>(m_aPoints.size()); }
    void RemoveAll() { m_aPoints.clear(); }

    bool GetRGBColor(uint32_t& colour) const;
    bool GetWavelenghtRange(double& minNm, double& maxNm) const;
    bool GetPeakAndFwhm(double& peakNm, double& fwhmNm) const;
    // The same as the peak and the half-maximum wavelengths, the width being upper - lower; for
    // band points these are the band's centre and edges (a line or an edge: all three the
    // same). 0 on success, -1 (values untouched) when there is no peak.
    int GetPeakAndFwhm(double& peakNm, double& lowerNm, double& upperNm) const;
    unsigned GetTabbedPointCount() const;
    // Writes at most count points; returns how many were written.
    unsigned GetTabbedCurve(double* x, double* y, unsigned count) const;

    // Makes this a measured curve of count points (x in nm, strictly ascending, y finite);
    // count 0 returns it to its points. False (spectrum unchanged) for a null pointer, a
    // non-finite value or an x that does not rise.
    bool SetTabbedCurve(const double* x, const double* y, unsigned count);
    bool HasTabbedCurve() const { return !m_adCurveX.empty(); }

    bool operator==(const CVoOpticalFilterSpectrum& other) const;

private:
    std::vector<SVoOFSpectrumPoint> m_aPoints;
    std::vector<double> m_adCurveX;
    std::vector<double> m_adCurveY;
};

class CVoLiteVariantW;
class CVoLiteVariantR;
class CVoVariant;

class VO_MF_API CVoOpticalFilter {
public:
    // A filter in the tree variant store, in the writer's current level:
    //   "sOFName", "sOFUserName" strings; "eOFPlacement", "eOFNature", "eOFSpectrumType",
    //   "uOFColor" unsigned; levels "OFExcitation", "OFEmission", "OFMirror" (present only for
    //   a spectrum the filter has), each with one unnamed child per point holding "eType"
    //   (unsigned) and "dWavelength" (double).
    static void SaveToLiteVariant(CVoLiteVariantW& writer, const CVoOpticalFilter& filter);
    // Only "sOFName" and "sOFUserName".
    static void SaveUserNameToLiteVariant(CVoLiteVariantW& writer, const CVoOpticalFilter& filter);
    // Read back from the reader's current level; 0 on success, -1 (filter unchanged) when the
    // name is missing or a value is out of range.
    static int LoadFromLiteVariant(CVoOpticalFilter& filter, CVoLiteVariantR& reader);
    static int LoadUserNameFromLiteVariant(CVoOpticalFilter& filter, CVoLiteVariantR& reader);
    // One legacy record of run type "RVoOpticalFilter" (layout in vo_variant.h); 0 on success.
    static int LoadFromVariant(CVoOpticalFilter& filter, const CVoVariant& variant);

    CVoOpticalFilter() = default;
    // Copies the given spectra; a null pointer leaves that spectrum absent.
    CVoOpticalFilter(const CVoStringW& name, EVoOpticalFilterPlacement placement,
                     EVoOpticalFilterNature nature, EVoOpticalFilterSpctType spectrumType,
                     uint32_t colour, const CVoOpticalFilterSpectrum* excitation,
                     const CVoOpticalFilterSpectrum* emission,
                     const CVoOpticalFilterSpectrum* mirror);
    CVoOpticalFilter(const CVoOpticalFilter&) = default;
    CVoOpticalFilter& operator=(const CVoOpticalFilter&) = default;
    // Moving hands the spectra over: growing the database's table moves every record.
    CVoOpticalFilter(CVoOpticalFilter&&) noexcept = default;
    CVoOpticalFilter& operator=(CVoOpticalFilter&&) noexcept = default;
    virtual ~CVoOpticalFilter();

    // The user name when one is set, else the base name.
    const CVoStringW& GetName() const {
        return m_strUserName.IsEmpty() ? m_strName : m_strUserName;
    }
    const CVoStringW& GetOriginalName() const { return m_strName; }
    const CVoStringW& GetUserFilterName() const { return m_strUserName; }
    void SetUserName(const CVoStringW& name) { m_strUserName = name; }
    void SetName(const CVoStringW& name) { m_strName = name; }

    EVoOpticalFilterPlacement GetPlacement() const { return m_ePlacement; }
    void SetPlacement(EVoOpticalFilterPlacement placement) { m_ePlacement = placement; }
    EVoOpticalFilterNature GetNature() const { return m_eNature; }
    EVoOpticalFilterSpctType GetSpectrumType() const { return m_eSpectrumType; }
    uint32_t GetColor() const { return m_uColor; }
    void SetColor(uint32_t colour) { m_uColor = colour; }

    // The filter's own spectrum, or null when it has none.
    CVoOpticalFilterSpectrum* GetExcitationSpectrum();
    CVoOpticalFilterSpectrum* GetEmissionSpectrum();
    CVoOpticalFilterSpectrum* GetMirrorSpectrum();
    const CVoOpticalFilterSpectrum* GetExcitationSpectrum() const;
    const CVoOpticalFilterSpectrum* GetEmissionSpectrum() const;
    const CVoOpticalFilterSpectrum* GetMirrorSpectrum() const;

private:
    CVoStringW m_strName;
    CVoStringW m_strUserName;
    EVoOpticalFilterPlacement m_ePlacement = VO_OFP_NONE;
    EVoOpticalFilterNature m_eNature = VO_OFN_ORDINARY;
    EVoOpticalFilterSpctType m_eSpectrumType = VO_OFST_NONE;
    uint32_t m_uColor = 0;
    std::optional<CVoOpticalFilterSpectrum> m_cExcitation;
    std::optional<CVoOpticalFilterSpectrum> m_cEmission;
    std::optional<CVoOpticalFilterSpectrum> m_cMirror;
};
