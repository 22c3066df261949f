/*
 * Builds catalogue spectra point by point, empties a set of working spectra in one call, and
 * derives a filter's display colour from its emission spectrum; RecolorFilter rebuilds a filter
 * around that colour from copies of its own data.
 */
#include "filtergui/filter_database.h"

#include "filtergui/vo_baseui.h"

namespace {
// AddPoint_FromTo and AddPoint_PeakRange skip any wavelength equal to this marker.
constexpr unsigned kNoPoint = 0xFFFFFFFFu;
constexpr int kColorHighlight = 13;
} // namespace

void CVoFilterDatabase::AddPoint(CVoOpticalFilterSpectrum& spectrum, unsigned wavelength,
                                 EVoOFSpectrumPointType type) {
    spectrum.AddPoint(SVoOFSpectrumPoint{type, static_cast<double>(wavelength)});
}

// FROM goes in before TO, so a pair sits side by side, which ColorFromSpectrum needs in order to
// average it.
void CVoFilterDatabase::AddPoint_FromTo(CVoOpticalFilterSpectrum& spectrum, unsigned from,
                                        unsigned to) {
    if (from != kNoPoint)
        AddPoint(spectrum, from, VO_OFSP_FROM);
    if (to != kNoPoint)
        AddPoint(spectrum, to, VO_OFSP_TO);
}

void CVoFilterDatabase::AddPoint_PeakRange(CVoOpticalFilterSpectrum& spectrum, unsigned peak,
                                           unsigned range) {
    if (peak != kNoPoint)
        AddPoint(spectrum, peak, VO_OFSP_PEAK);
    if (range != kNoPoint)
        AddPoint(spectrum, range, VO_OFSP_RANGE);
}

void CVoFilterDatabase::ClearSpectrums(CVoOpticalFilterSpectrum* s1, CVoOpticalFilterSpectrum* s2,
                                       CVoOpticalFilterSpectrum* s3, CVoOpticalFilterSpectrum* s4,
                                       CVoOpticalFilterSpectrum* s5, CVoOpticalFilterSpectrum* s6,
                                       CVoOpticalFilterSpectrum* s7, CVoOpticalFilterSpectrum* s8,
                                       CVoOpticalFilterSpectrum* s9, CVoOpticalFilterSpectrum* s10,
                                       CVoOpticalFilterSpectrum* s11, CVoOpticalFilterSpectrum* s12,
                                       CVoOpticalFilterSpectrum* s13, CVoOpticalFilterSpectrum* s14,
                                       CVoOpticalFilterSpectrum* s15) {
    for (CVoOpticalFilterSpectrum* s :
         {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15}) {
        // Emptied in place: a catalogue's working spectra keep their room for the next record.
        if (s)
            s->RemoveAll();
    }
}

// Each point, or FROM/TO pair averaged, turns one channel fully on: below 500 nm blue, below 580
// green, else red. E.g. FROM 450 and TO 490 (mean 470) plus PEAK 620 give red | blue << 16 =
// 0xFF00FF; open ends are skipped.
uint32_t ColorFromSpectrum(const CVoOpticalFilterSpectrum* spectrum) {
    if (!spectrum || spectrum->GetCount() == 0)
        return VO_GetSysColor(kColorHighlight);
    uint32_t red = 0, green = 0, blue = 0;
    const unsigned count = spectrum->GetCount();
    for (unsigned i = 0; i < count; ++i) {
        SVoOFSpectrumPoint p;
        spectrum->GetPoint(i, p);
        if (p.m_dWavelength == VO_OF_OPEN_END)
            continue;
        double value = p.m_dWavelength;
        SVoOFSpectrumPoint next;
        if (p.m_eType == VO_OFSP_FROM && spectrum->GetPoint(i + 1, next) &&
            next.m_eType == VO_OFSP_TO && next.m_dWavelength != VO_OF_OPEN_END) {
            value = (p.m_dWavelength + next.m_dWavelength) * 0.5;
            // The TO point is used up by the pair.
            ++i;
        }
        if (value < 500.0)
            blue = 255;
        else if (value < 580.0)
            green = 255;
        else
            red = 255;
    }
    return red | green << 8 | blue << 16;
}

// The spectra are copied before the assignment because the new filter is built from pointers to
// them; a missing spectrum becomes an empty one, and any exception is reported as eDbNoRoom.
int RecolorFilter(CVoOpticalFilter* filter) {
    if (!filter)
        return eDbNoFilter;
    try {
        const uint32_t colour = ColorFromSpectrum(filter->GetEmissionSpectrum());
        const auto copy = [](const CVoOpticalFilterSpectrum* s) {
            return s ? *s : CVoOpticalFilterSpectrum();
        };
        const CVoOpticalFilterSpectrum ex = copy(filter->GetExcitationSpectrum());
        const CVoOpticalFilterSpectrum em = copy(filter->GetEmissionSpectrum());
        const CVoOpticalFilterSpectrum mi = copy(filter->GetMirrorSpectrum());
        *filter =
            CVoOpticalFilter(filter->GetOriginalName(), filter->GetPlacement(), filter->GetNature(),
                             filter->GetSpectrumType(), colour, &ex, &em, &mi);
    } catch (...) {
        return eDbNoRoom;
    }
    return 0;
}
