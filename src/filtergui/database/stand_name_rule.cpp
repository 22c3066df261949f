/*
 * Applies the stand-name rule when a user file is read: a name too long for its column and
 * placement is shortened by ShortStandName and made unique.
 */
#include "stand_name_rule.h"

CVoStringW ShortStandName(const CVoStringW& name, EVoOpticalFilterPlacement placement, int length) {
    CVoStringW s(name);
    if (placement == VO_OFP_EXCITATION)
        s.Replace(L" (Ex)", L"");
    else if (placement == VO_OFP_EMISSION)
        s.Replace(L" (Em)", L"");
    return CutAtCharacter(s, length);
}

unsigned LoadedStandNameLength(const SStandNameColumn& column,
                               EVoOpticalFilterPlacement placement) {
    if (placement == VO_OFP_EXCITATION || placement == VO_OFP_EMISSION)
        return column.singleFilterLength;
    if (placement == VO_OFP_FILTERBLOCK)
        return column.filterBlockLength;
    return 0;
}

CVoStringW LoadedStandName(const CVoFilterDatabase& db, const SStandNameColumn& column,
                           const CVoStringW& read, EVoOpticalFilterPlacement placement) {
    const unsigned length = LoadedStandNameLength(column, placement);
    // Length 0 (other placements) or a name within the length is kept as read, suffix and all.
    if (length == 0 || static_cast<unsigned>(read.GetLength()) <= length)
        return read;
    CVoStringW name = ShortStandName(read, placement, static_cast<int>(length));
    unsigned k = 0;
    // The counter starts at 0 for each name, and uniqueness is asked of the database through the
    // column's exists member.
    MakeUniqueStandName(name, k, [&](const CVoStringW& s) { return (db.*column.exists)(s); });
    return name;
}
