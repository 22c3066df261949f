/*
 * Checks filter names and wavelengths before a user filter is accepted, and cuts, compares and
 * numbers filter names. Several checks defer to VO_ functions. CheckUserFilter runs the name,
 * wavelength and base name checks in turn and reports the first failure, and FreeFilterName
 * appends a numbered suffix until the caller's test finds the name free.
 */
#include "filter_rules.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

const CVoOpticalFilterSpectrum* SpectrumOf(const CVoOpticalFilter& filter, int which) {
    // 0 selects the excitation, 1 the emission and any other value the mirror.
    return which == 0   ? filter.GetExcitationSpectrum()
           : which == 1 ? filter.GetEmissionSpectrum()
                        : filter.GetMirrorSpectrum();
}

} // namespace

ENameProblem CheckFilterName(const CVoStringW& name) {
    return VO_CheckName(name);
}

bool IsAcceptableFilterName(const CVoStringW& name) {
    return CheckFilterName(name) == eVoNameAcceptable;
}

const char* NameProblemText(ENameProblem problem) {
    return VO_NameProblemText(problem);
}

bool IsAcceptableWavelength(double nm) {
    // VO_OF_OPEN_END is accepted as a marker besides the range 0 to kMaxWavelengthNm.
    return nm == VO_OF_OPEN_END || (nm >= 0.0 && nm <= kMaxWavelengthNm);
}

bool HasAcceptableWavelengths(const CVoOpticalFilter& filter) {
    for (int which = 0; which < 3; ++which) {
        const CVoOpticalFilterSpectrum* spectrum = SpectrumOf(filter, which);
        // A null spectrum counts as having no points.
        for (unsigned i = 0; spectrum && i < spectrum->GetCount(); ++i) {
            SVoOFSpectrumPoint point;
            spectrum->GetPoint(i, point);
            if (!IsAcceptableWavelength(point.m_dWavelength))
                return false;
        }
    }
    return true;
}

bool WholeNanometres(double nm, int& whole) {
    const double truncated = std::trunc(nm);
    // The truncated value is tested, so 12.7 gives 12 and -0.5 truncates to -0.0, which passes and
    // gives 0; NaN fails both comparisons.
    if (!(truncated >= 0.0 && truncated <= kMaxWavelengthNm))
        return false; // also NaN
    whole = static_cast<int>(truncated);
    return true;
}

bool IsBaseNameTaken(const CVoFilterDatabase& db, const CVoStringW& baseName, long long except) {
    // Loading keeps a user filter only when no earlier record has its base name. When the
    // first record of that name is the one being replaced, the base names stay as they were.
    unsigned first = 0;
    // The name counts as taken when FindFilter returns 0 and its first match is not except; a
    // negative except matches no index, so any record with the name counts.
    return db.FindFilter(baseName, first, eNameBase) == 0 &&
           static_cast<long long>(first) != except;
}

EUserFilterProblem CheckUserFilter(const CVoFilterDatabase& db, const CVoOpticalFilter& filter,
                                   long long replacing) {
    if (!IsAcceptableFilterName(filter.GetOriginalName()))
        return eUserFilterBadBaseName;
    // An empty user filter name is allowed; only a non-empty one must pass the name check.
    if (!filter.GetUserFilterName().IsEmpty() &&
        !IsAcceptableFilterName(filter.GetUserFilterName()))
        return eUserFilterBadName;
    if (!HasAcceptableWavelengths(filter))
        return eUserFilterBadWavelength;
    if (IsBaseNameTaken(db, filter.GetOriginalName(), replacing))
        return eUserFilterBaseNameTaken;
    return eUserFilterAcceptable;
}

int CharacterCut(const wchar_t* text, int maxUnits) {
    return VO_CharacterCut(text, maxUnits);
}

CVoStringW CutAtCharacter(const CVoStringW& text, int maxUnits) {
    return text.Left(CharacterCut(text.c_str(), maxUnits));
}

CVoStringW QuotedForMessage(const CVoStringW& value) {
    return VO_QuotedForMessage(value);
}

bool SameFilterName(const CVoStringW& a, const CVoStringW& b) {
    // Only the first kMaxFilterNameUnits + 1 units are compared, so names differing only beyond
    // that count as the same, matching the cut made by FilterNameKey.
    return std::wcsncmp(a.c_str(), b.c_str(), kMaxFilterNameUnits + 1) == 0;
}

CVoStringW FilterNameKey(const CVoStringW& name) {
    return name.GetLength() > kMaxFilterNameUnits + 1 ? name.Left(kMaxFilterNameUnits + 1) : name;
}

CVoStringW FreeFilterName(const CVoStringW& start,
                          const std::function<bool(const CVoStringW&)>& taken) {
    CVoStringW name = CutAtCharacter(start, kMaxFilterNameUnits);
    // Tries start cut to kMaxFilterNameUnits, then start with _1, _2 and so on appended, each time
    // cutting start shorter so the suffix fits, until taken reports the name free.
    for (unsigned k = 1; taken(name); ++k) {
        const CVoStringW suffix = CVoStringW::Formatted(L"_%u", k);
        name = CutAtCharacter(start, kMaxFilterNameUnits - suffix.GetLength()) + suffix;
    }
    return name;
}
