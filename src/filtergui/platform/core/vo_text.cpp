/*
 * Checks names and prepares them for messages, counting length in UTF-16 units whatever the
 * platform's wchar_t width. VO_CheckName reports the first problem it meets, and
 * VO_NameProblemText turns that problem into a phrase. VO_CharacterCut shortens text without
 * splitting a surrogate pair. VO_QuotedForMessage quotes a value with escapes, capped at
 * kVoMaxQuotedChars characters. AppendEscaped and CharacterUnits step through it one whole
 * character at a time.
 */
#include "filtergui/vo_text.h"

#include <cstdint>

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

// Covers every C0 control, DEL, and the line and paragraph separators U+2028 and U+2029.
bool IsLineBreaking(uint32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029;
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
    // Reading text[1] stays within the string, because after a high surrogate it is at worst the
    // terminator.
    return IsHighSurrogate(Unit(text[0])) && IsLowSurrogate(Unit(text[1])) ? 2 : 1;
}

} // namespace

EVoNameProblem VO_CheckName(const CVoStringW& name) {
    if (name.IsEmpty())
        return eVoNameEmpty;
    const wchar_t* text = name.c_str();
    long long units = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        const uint32_t c = Unit(text[i]);
        if (IsLineBreaking(c))
            return eVoNameControlCharacter;
        // At the last unit, text[i + 1] is the terminator, so a trailing high surrogate counts as
        // broken.
        if (kUtf16 && IsHighSurrogate(c) && IsLowSurrogate(Unit(text[i + 1]))) {
            units += 2;
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
            return eVoNameBrokenCharacter;
        } else {
            units += c > 0xFFFF ? 2 : 1;
        }
        // Checked after every character, so 255 'a's pass, and a pair that would bring the count
        // from 254 to 256 is too long.
        if (units > kVoMaxNameUnits)
            return eVoNameTooLong;
    }
    return eVoNameAcceptable;
}

static_assert(kVoMaxNameUnits == 255, "VO_NameProblemText names the limit");

const char* VO_NameProblemText(EVoNameProblem problem) {
    switch (problem) {
    case eVoNameEmpty:
        return "is empty";
    case eVoNameTooLong:
        return "is longer than 255 characters";
    case eVoNameControlCharacter:
        return "holds a control character or line break";
    case eVoNameBrokenCharacter:
        return "holds half of a character";
    default:
        // Acceptable names and unknown values get an empty phrase.
        return "";
    }
}

// Returns the units up to maxUnits or the terminator. If the cut would fall inside a pair, it
// steps back one unit, so "ab" followed by a pair with maxUnits 3 gives 2.
int VO_CharacterCut(const wchar_t* text, int maxUnits) {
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

CVoStringW VO_QuotedForMessage(const CVoStringW& value) {
    CVoStringW out(L"\"");
    const wchar_t* text = value.c_str();
    const int length = value.GetLength();
    int i = 0;
    // The cap counts characters, not units, so a surrogate pair counts as one.
    for (int chars = 0; i < length && chars < kVoMaxQuotedChars; ++chars) {
        const int units = CharacterUnits(text + i);
        AppendEscaped(out, text + i, units);
        i += units;
    }
    out += L"\"";
    // Adds "..." only when characters were left out.
    if (i < length)
        out += L"...";
    return out;
}
