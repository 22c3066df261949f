// Shared pieces of the built-in catalogue tables: spectra written as text, stand names.
#pragma once

#include "filtergui/filter_database.h"

#include <cstdint>

namespace catalogue {

// A spectrum as text: points "wavelength/type" separated by blanks, in order, e.g.
// "340/2 380/3" is a band from 340 to 380 nm (types: 2 From, 3 To, 4 Peak, 5 Range).
// Appends each point with CVoFilterDatabase::AddPoint; a null or empty text adds nothing.
void AppendPoints(CVoFilterDatabase& db, CVoOpticalFilterSpectrum& spectrum, const char* text);

// Number of points a spectrum text holds (for tests and figures).
unsigned CountPoints(const char* text);

enum class EStand : uint8_t { None, Ti, Di2, RE2000, LV, _90i, ZiZ, ZAZ };

struct SStandName {
    EStand stand = EStand::None;
    const wchar_t* name = nullptr;
};

// Calls the database's setter of that stand for index; EStand::None does nothing.
void ApplyStandName(CVoFilterDatabase& db, unsigned index, const SStandName& standName);

} // namespace catalogue
