// What the filter database takes from outside: one set of rules for filter names and
// wavelengths, applied wherever filters enter or are renamed (filterdb import, AddNewFilter,
// the changer dialog's renaming, the filter editor), and the cutting of names at a character
// boundary for the stand-name columns and for error messages.
//
// Lengths of names count UTF-16 units (a character above U+FFFF takes two), on every platform:
// that is what the database compares and what the user file stores.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"
#include "filtergui/vo_text.h"

#include <functional>

// Longest filter name (the rule is the core library's, shared with stand and probe names).
constexpr int kMaxFilterNameUnits = kVoMaxNameUnits;

// Longest wavelength a filter may carry, in nanometres: beyond the far infrared, so that no
// real optics is refused, and small enough for any integer a device takes. -1 marks an open
// band end (VO_OF_OPEN_END); every other wavelength lies in 0 to this bound.
constexpr double kMaxWavelengthNm = 100000.0;

// Whether two filter names are one name to the database: equal over their first 256 units.
FILTERGUI_API bool SameFilterName(const CVoStringW& a, const CVoStringW& b);
// The part of a name that comparisons look at, as a key for sets and maps of names.
FILTERGUI_API CVoStringW FilterNameKey(const CVoStringW& name);

// The first of start, start_1, start_2, ... that taken says is free, each cut at a character
// boundary so that it stays within kMaxFilterNameUnits.
FILTERGUI_API CVoStringW FreeFilterName(const CVoStringW& start,
                                        const std::function<bool(const CVoStringW&)>& taken);

// Characters of a value that an error message quotes.
constexpr int kMaxQuotedChars = kVoMaxQuotedChars;

using ENameProblem = EVoNameProblem;

// The name rule of vo_text.h (VO_CheckName).
FILTERGUI_API ENameProblem CheckFilterName(const CVoStringW& name);
FILTERGUI_API bool IsAcceptableFilterName(const CVoStringW& name);
// An English phrase for messages of tools ("holds a control character"); "" when acceptable.
FILTERGUI_API const char* NameProblemText(ENameProblem problem);

// Finite and in 0 to kMaxWavelengthNm, or exactly -1.
FILTERGUI_API bool IsAcceptableWavelength(double nm);
// Whether every point of the filter's three spectra has an acceptable wavelength.
FILTERGUI_API bool HasAcceptableWavelengths(const CVoOpticalFilter& filter);
// The whole nanometres of a wavelength, truncated towards zero, for devices that take an
// integer; false (whole untouched) when that is not in 0 to kMaxWavelengthNm.
FILTERGUI_API bool WholeNanometres(double nm, int& whole);

enum EUserFilterProblem : int {
    eUserFilterAcceptable = 0,
    eUserFilterBadName,     // the user name, when one is set
    eUserFilterBadBaseName, // the base name
    eUserFilterBadWavelength,
    eUserFilterBaseNameTaken,
};

// Whether another record than the one at index except has that base name, as loading the user
// file compares them (over 256 units): loading keeps only the first filter of a base name.
FILTERGUI_API bool IsBaseNameTaken(const CVoFilterDatabase& db, const CVoStringW& baseName,
                                   long long except = -1);
// Whether filter may be stored as a user filter of db, in place of the record at index
// replacing (-1: appended).
FILTERGUI_API EUserFilterProblem CheckUserFilter(const CVoFilterDatabase& db,
                                                 const CVoOpticalFilter& filter,
                                                 long long replacing = -1);

// VO_CharacterCut and VO_QuotedForMessage (vo_text.h), and the first maxUnits units of text
// cut at a character boundary.
FILTERGUI_API int CharacterCut(const wchar_t* text, int maxUnits);
FILTERGUI_API CVoStringW CutAtCharacter(const CVoStringW& text, int maxUnits);
FILTERGUI_API CVoStringW QuotedForMessage(const CVoStringW& value);
