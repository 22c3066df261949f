/*
 * Converts text between UTF-8, UTF-16 and wchar_t strings, using the Windows conversion API in one
 * build and the utfcpp library in the other. On Windows wchar_t is a UTF-16 unit, so UTF-16 and
 * wide strings are copied unit for unit, and UTF-8 goes through two-pass WideCharToMultiByte and
 * MultiByteToWideChar calls. Elsewhere each wchar_t is treated as one code point, and anything
 * that is not a Unicode scalar value becomes U+FFFD. In that build UTF-16 is produced or read by
 * passing through UTF-8. The wchar_t* overload at the end serves both builds.
 */
#include "filtergui/vo_utf.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <utf8.h>

#include <algorithm>
#include <iterator>
#endif

#ifdef _WIN32

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 unit on Windows");

std::string VO_Utf8FromWide(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    // The first call asks only for the output size; a result of zero means the conversion failed,
    // and an empty string is returned.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring VO_WideFromUtf8(const std::string& text) {
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    // Same two-pass pattern; a failed size query yields an empty wide string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

bool VO_IsUtf8(const std::string& text) {
    // MB_ERR_INVALID_CHARS makes the size query return 0 on any malformed byte sequence, so the
    // result says whether the whole string decodes.
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::u16string VO_Utf16FromWide(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

std::wstring VO_WideFromUtf16(const std::u16string& units) {
    return std::wstring(units.begin(), units.end());
}

#else

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What utfcpp encodes: a Unicode scalar value. Anything else a wchar_t may hold is not text.
char32_t Scalar(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    // For example, a lone wchar_t 0xD800 is a surrogate, not a scalar, so it is written as U+FFFD,
    // the bytes EF BF BD.
    return utf8::internal::is_code_point_valid(cp) ? cp : kReplacement;
}

// Most text lies in the Basic Multilingual Plane, where a UTF-16 unit is the code point: it is
// copied as it is (the user file holds thousands of names).
bool IsSurrogate(char16_t unit) {
    return utf8::internal::is_surrogate(unit);
}

bool NeedsPair(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    // True for code points above the Basic Multilingual Plane, which need two UTF-16 units, and
    // for surrogate values, which must become U+FFFD; either case rules out the unit-for-unit
    // copy.
    return cp > 0xFFFF || utf8::internal::is_surrogate(static_cast<uint16_t>(cp));
}

} // namespace

std::string VO_Utf8FromWide(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        utf8::append(Scalar(c), std::back_inserter(out));
    return out;
}

std::wstring VO_WideFromUtf8(const std::string& text) {
    // replace_invalid yields valid UTF-8, so the recursive call takes the path below and recurses
    // only once.
    if (!utf8::is_valid(text.begin(), text.end()))
        return VO_WideFromUtf8(utf8::replace_invalid(text, kReplacement));
    std::wstring out;
    out.reserve(text.size());
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

bool VO_IsUtf8(const std::string& text) {
    return utf8::is_valid(text.begin(), text.end());
}

std::u16string VO_Utf16FromWide(const std::wstring& text) {
    // Going through UTF-8 lets utfcpp split high code points into pairs, e.g. U+1F600 becomes
    // 0xD83D 0xDE00, while stray surrogates have already become U+FFFD through Scalar.
    if (std::none_of(text.begin(), text.end(), NeedsPair))
        return std::u16string(text.begin(), text.end());
    const std::string bytes = VO_Utf8FromWide(text);
    std::u16string out;
    out.reserve(text.size());
    utf8::utf8to16(bytes.begin(), bytes.end(), std::back_inserter(out));
    return out;
}

std::wstring VO_WideFromUtf16(const std::u16string& units) {
    if (std::none_of(units.begin(), units.end(), IsSurrogate))
        return std::wstring(units.begin(), units.end());
    // utfcpp refuses a surrogate without its partner, which a damaged file may hold.
    std::u16string paired(units);
    for (size_t i = 0; i < paired.size(); ++i) {
        // A lead unit followed by a trail unit is a valid pair, and both are kept, with ++i
        // stepping over the trail. Any other surrogate is replaced; for example, {0xD83D, 0x0041}
        // becomes {0xFFFD, 0x0041}.
        if (utf8::internal::is_lead_surrogate(paired[i]) && i + 1 < paired.size() &&
            utf8::internal::is_trail_surrogate(paired[i + 1]))
            ++i;
        else if (utf8::internal::is_surrogate(paired[i]))
            paired[i] = static_cast<char16_t>(kReplacement);
    }
    std::string bytes;
    bytes.reserve(paired.size());
    // The repaired units go to UTF-8 and from there to one wchar_t per code point.
    utf8::utf16to8(paired.begin(), paired.end(), std::back_inserter(bytes));
    std::wstring out;
    out.reserve(paired.size());
    utf8::utf8to32(bytes.begin(), bytes.end(), std::back_inserter(out));
    return out;
}

#endif

std::string VO_Utf8FromWide(const wchar_t* text) {
    // A null pointer gives an empty string instead of building a wstring from null.
    return text ? VO_Utf8FromWide(std::wstring(text)) : std::string();
}
