// How a filter's name becomes a short stand name: the placement's " (Ex)" or " (Em)" left out,
// the name cut, and made unique with a counter. Deriving stand names for a new record and
// reading a user filter's names from the user file follow this one rule.
#pragma once

#include "filter_rules.h"

#include "filtergui/filter_database.h"

// A made-unique name gives up after this many numbers (the counter is written in two hex digits).
constexpr unsigned kStandNameUniqueTries = 256;

// name without " (Ex)" for an excitation filter and " (Em)" for an emission filter, cut to at
// most length characters (never inside a surrogate pair).
FILTERGUI_API CVoStringW ShortStandName(const CVoStringW& name, EVoOpticalFilterPlacement placement,
                                        int length);

// Replaces the last two characters of name with two hex digits of k until exists() no longer
// finds it or the counter k, which the caller may share between names, has used up its numbers.
template <class Exists> void MakeUniqueStandName(CVoStringW& name, unsigned& k, Exists exists) {
    while (k < kStandNameUniqueTries && exists(name)) {
        name = CutAtCharacter(name, name.GetLength() - 2);
        name.AppendFormat(L"%02x", k);
        ++k;
    }
}

// How many characters a name of this column read from the user file keeps for a filter of that
// placement; 0 when it is kept as read.
FILTERGUI_API unsigned LoadedStandNameLength(const SStandNameColumn& column,
                                             EVoOpticalFilterPlacement placement);

// A stand name as the user file gives it for a filter of that placement: kept, or shortened by
// the rule and made unique (with a counter of its own) among the database's names of the column.
FILTERGUI_API CVoStringW LoadedStandName(const CVoFilterDatabase& db,
                                         const SStandNameColumn& column, const CVoStringW& read,
                                         EVoOpticalFilterPlacement placement);
