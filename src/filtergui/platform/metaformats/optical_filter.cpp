/*
 * Implements the spectrum and the filter value types. A spectrum keeps an ordered list of points
 * beside its tabulated curve arrays, and its point-editing methods check their indexes instead of
 * trusting them. A filter holds its name, its placement, nature and spectrum-type attributes, a
 * colour and up to three optional spectra (excitation, emission, mirror), each copied in at
 * construction. Every spectrum getter returns null for an absent spectrum and otherwise points
 * into the filter's own copy.
 */
#include "filtergui/vo_metaformats.h"

CVoOpticalFilterSpectrum::~CVoOpticalFilterSpectrum() = default;

void CVoOpticalFilterSpectrum::AddPoint(const SVoOFSpectrumPoint& point) {
    m_aPoints.push_back(point);
}

// An index at or past the end appends the point instead of failing.
void CVoOpticalFilterSpectrum::InsertPoint(const SVoOFSpectrumPoint& point, unsigned index) {
    if (index >= m_aPoints.size())
        m_aPoints.push_back(point);
    else
        m_aPoints.insert(m_aPoints.begin() + index, point);
}

// Out of range returns false and leaves the points unchanged.
bool CVoOpticalFilterSpectrum::RemovePoint(unsigned index) {
    if (index >= m_aPoints.size())
        return false;
    m_aPoints.erase(m_aPoints.begin() + index);
    return true;
}

bool CVoOpticalFilterSpectrum::GetPoint(unsigned index, SVoOFSpectrumPoint& point) const {
    if (index >= m_aPoints.size())
        return false;
    point = m_aPoints[index];
    return true;
}

// Two spectra are equal when their points match in order, by type and by exact wavelength, and
// their curve arrays are equal element by element.
bool CVoOpticalFilterSpectrum::operator==(const CVoOpticalFilterSpectrum& other) const {
    if (m_aPoints.size() != other.m_aPoints.size())
        return false;
    for (size_t i = 0; i < m_aPoints.size(); ++i) {
        if (m_aPoints[i].m_eType != other.m_aPoints[i].m_eType ||
            m_aPoints[i].m_dWavelength != other.m_aPoints[i].m_dWavelength)
            return false;
    }
    return m_adCurveX == other.m_adCurveX && m_adCurveY == other.m_adCurveY;
}

// A null spectrum pointer leaves that spectrum absent; a non-null one is copied, so the caller
// keeps ownership of its own object.
CVoOpticalFilter::CVoOpticalFilter(const CVoStringW& name, EVoOpticalFilterPlacement placement,
                                   EVoOpticalFilterNature nature,
                                   EVoOpticalFilterSpctType spectrumType, uint32_t colour,
                                   const CVoOpticalFilterSpectrum* excitation,
                                   const CVoOpticalFilterSpectrum* emission,
                                   const CVoOpticalFilterSpectrum* mirror)
    : m_strName(name), m_ePlacement(placement), m_eNature(nature), m_eSpectrumType(spectrumType),
      m_uColor(colour) {
    if (excitation)
        m_cExcitation = *excitation;
    if (emission)
        m_cEmission = *emission;
    if (mirror)
        m_cMirror = *mirror;
}

CVoOpticalFilter::~CVoOpticalFilter() = default;

// The pointer refers to the filter's own copy of the spectrum, so editing through it changes the
// filter.
CVoOpticalFilterSpectrum* CVoOpticalFilter::GetExcitationSpectrum() {
    return m_cExcitation ? &*m_cExcitation : nullptr;
}
CVoOpticalFilterSpectrum* CVoOpticalFilter::GetEmissionSpectrum() {
    return m_cEmission ? &*m_cEmission : nullptr;
}
CVoOpticalFilterSpectrum* CVoOpticalFilter::GetMirrorSpectrum() {
    return m_cMirror ? &*m_cMirror : nullptr;
}
const CVoOpticalFilterSpectrum* CVoOpticalFilter::GetExcitationSpectrum() const {
    return m_cExcitation ? &*m_cExcitation : nullptr;
}
const CVoOpticalFilterSpectrum* CVoOpticalFilter::GetEmissionSpectrum() const {
    return m_cEmission ? &*m_cEmission : nullptr;
}
const CVoOpticalFilterSpectrum* CVoOpticalFilter::GetMirrorSpectrum() const {
    return m_cMirror ? &*m_cMirror : nullptr;
}
