#include "filter_rules.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

// Where wide text is UTF-16 a character above U+FFFF is a surrogate pair; elsewhere (UTF-32)
// any surrogate is half of a character.
constexpr bool kUtf16 = sizeof(wchar_t) == 2;

uint32_t Unit(wchar_t c) {
    return static_cast<uint32_t>(c);
}

bool IsHighSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsLineBreaking(uint32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029;
}

const CVoOpticalFilterSpectrum* SpectrumOf(const CVoOpticalFilter& filter, int which) {
    return which == 0   ? filter.GetExcitationSpectrum()
           : which == 1 ? filter.GetEmissionSpectrum()
                        : filter.GetMirrorSpectrum();
}

// Appends one character as a message shows it, escaped when it could break the line.
void AppendEscaped(CVoStringW& out, const wchar_t* c, int units) {
    const uint32_t first = Unit(c[0]);
    if (units == 2) {
        out += CVoStringW(c, 2);
    } else if (first == '"' || first == '\\') {
        out += L'\\';
        out += c[0];
    } else if (first == '\n') {
        out += L"\\n";
    } else if (first == '\r') {
        out += L"\\r";
    } else if (first == '\t') {
        out += L"\\t";
    } else if (first < 0x20 || first == 0x7F) {
        out.AppendFormat(L"\\x%02X", first);
    } else if (IsLineBreaking(first) || IsHighSurrogate(first) || IsLowSurrogate(first)) {
        out.AppendFormat(L"\\u%04X", first);
    } else {
        out += c[0];
    }
}

// Units of the character that starts at text: 2 for a surrogate pair, else 1.
int CharacterUnits(const wchar_t* text) {
    return IsHighSurrogate(Unit(text[0])) && IsLowSurrogate(Unit(text[1])) ? 2 : 1;
}

} // namespace

ENameProblem CheckFilterName(const CVoStringW& name) {
    if (name.IsEmpty())
        return eNameEmpty;
    const wchar_t* text = name.c_str();
    long long units = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        const uint32_t c = Unit(text[i]);
        if (IsLineBreaking(c))
            return eNameControlCharacter;
        if (kUtf16 && IsHighSurrogate(c) && IsLowSurrogate(Unit(text[i + 1]))) {
            units += 2;
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
            return eNameBrokenCharacter;
        } else {
            units += c > 0xFFFF ? 2 : 1;
        }
        if (units > kMaxFilterNameUnits)
            return eNameTooLong; // a hostile megabyte name is not scanned to its end
    }
    return eNameAcceptable;
}

bool IsAcceptableFilterName(const CVoStringW& name) {
    return CheckFilterName(name) == eNameAcceptable;
}

static_assert(kMaxFilterNameUnits == 255, "NameProblemText names the limit");

const char* NameProblemText(ENameProblem problem) {
    switch (problem) {
    case eNameEmpty:
        return "is empty";
    case eNameTooLong:
        return "is longer than 255 characters";
    case eNameControlCharacter:
        return "holds a control character or line break";
    case eNameBrokenCharacter:
        return "holds half of a character";
    default:
        return "";
    }
}

bool IsAcceptableWavelength(double nm) {
    return nm == VO_OF_OPEN_END || (nm >= 0.0 && nm <= kMaxWavelengthNm);
}

bool HasAcceptableWavelengths(const CVoOpticalFilter& filter) {
    for (int which = 0; which < 3; ++which) {
        const CVoOpticalFilterSpectrum* spectrum = SpectrumOf(filter, which);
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
    if (!(truncated >= 0.0 && truncated <= kMaxWavelengthNm))
        return false; // also NaN
    whole = static_cast<int>(truncated);
    return true;
}

bool IsBaseNameTaken(const CVoFilterDatabase& db, const CVoStringW& baseName, long long except) {
    // Loading keeps a user filter only when no earlier record has its base name. When the
    // first record of that name is the one being replaced, the base names stay as they were.
    unsigned first = 0;
    return db.FindFilter(baseName, first, eNameBase) == 0 &&
           static_cast<long long>(first) != except;
}

EUserFilterProblem CheckUserFilter(const CVoFilterDatabase& db, const CVoOpticalFilter& filter,
                                   long long replacing) {
    if (!IsAcceptableFilterName(filter.GetOriginalName()))
        return eUserFilterBadBaseName;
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
    if (!text || maxUnits <= 0)
        return 0;
    int length = 0;
    while (length < maxUnits && text[length])
        ++length;
    // text[length] is the terminator or the first unit left out.
    if (length == maxUnits && IsHighSurrogate(Unit(text[length - 1])) &&
        IsLowSurrogate(Unit(text[length])))
        --length;
    return length;
}

CVoStringW CutAtCharacter(const CVoStringW& text, int maxUnits) {
    return text.Left(CharacterCut(text.c_str(), maxUnits));
}

CVoStringW QuotedForMessage(const CVoStringW& value) {
    CVoStringW out(L"\"");
    const wchar_t* text = value.c_str();
    const int length = value.GetLength();
    int i = 0;
    for (int chars = 0; i < length && chars < kMaxQuotedChars; ++chars) {
        const int units = CharacterUnits(text + i);
        AppendEscaped(out, text + i, units);
        i += units;
    }
    out += L"\"";
    if (i < length)
        out += L"...";
    return out;
}

bool SameFilterName(const CVoStringW& a, const CVoStringW& b) {
    return std::wcsncmp(a.c_str(), b.c_str(), kMaxFilterNameUnits + 1) == 0;
}

CVoStringW FilterNameKey(const CVoStringW& name) {
    return name.GetLength() > kMaxFilterNameUnits + 1 ? name.Left(kMaxFilterNameUnits + 1) : name;
}

CVoStringW FreeFilterName(const CVoStringW& start,
                          const std::function<bool(const CVoStringW&)>& taken) {
    CVoStringW name = CutAtCharacter(start, kMaxFilterNameUnits);
    for (unsigned k = 1; taken(name); ++k) {
        const CVoStringW suffix = CVoStringW::Formatted(L"_%u", k);
        name = CutAtCharacter(start, kMaxFilterNameUnits - suffix.GetLength()) + suffix;
    }
    return name;
}
