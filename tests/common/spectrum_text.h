// Spectra written as text in tests: points as "nm/type ..." (type 2 From, 3 To, 4 Peak,
// 5 Range), and a spectrum read back the same way.
#pragma once

#include "filtergui/vo_metaformats.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace spectrum_text {

inline CVoOpticalFilterSpectrum Spectrum(const char* text) {
    CVoOpticalFilterSpectrum spectrum;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const double nm = std::strtod(p, &end);
        const long type = std::strtol(end + 1, &end, 10);
        spectrum.AddPoint({static_cast<EVoOFSpectrumPointType>(type), nm});
        p = *end ? end + 1 : end;
    }
    return spectrum;
}

// "<none>" for a missing spectrum.
inline std::string Describe(const CVoOpticalFilterSpectrum* spectrum) {
    if (!spectrum)
        return "<none>";
    std::string out;
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        SVoOFSpectrumPoint point;
        spectrum->GetPoint(i, point);
        char text[48];
        std::snprintf(text, sizeof text, "%s%g/%d", i ? " " : "", point.m_dWavelength,
                      static_cast<int>(point.m_eType));
        out += text;
    }
    return out;
}

} // namespace spectrum_text
