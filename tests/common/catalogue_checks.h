// Checks shared by the catalogue tests.
#pragma once

#include "filtergui/filter_database.h"

#include <cstdint>

// The colour AddFilter gives a record with these spectra when the catalogue names none.
inline uint32_t DerivedColour(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    auto copy = [](const CVoOpticalFilterSpectrum* s) {
        return s ? *s : CVoOpticalFilterSpectrum();
    };
    CVoOpticalFilterSpectrum ex = copy(f.GetExcitationSpectrum());
    CVoOpticalFilterSpectrum em = copy(f.GetEmissionSpectrum());
    CVoOpticalFilterSpectrum mi = copy(f.GetMirrorSpectrum());
    CVoFilterDatabase scratch;
    scratch.AddFilter(item.m_eFilterType, f.GetOriginalName(), -1, -1, -1, f.GetPlacement(),
                      f.GetNature(), f.GetSpectrumType(), &ex, &em, &mi, nullptr);
    return scratch[0].m_cOpticalFilter.GetColor();
}
