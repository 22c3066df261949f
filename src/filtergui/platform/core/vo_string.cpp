/*
 * Implements CVoStringW as a thin layer over std::wstring, in which a null pointer reads as an
 * empty string and out-of-range indices are clipped rather than refused. Case-insensitive
 * comparison and search both work on upper-cased copies made by MapCase. FormatArgs is a
 * printf-style formatter over a typed argument array. It checks each conversion against its
 * argument's kind and writes a visible "[?...]" marker in place of any mismatch. Its return value
 * reports whether every conversion and every argument was used.
 */
#include "filtergui/vo_string.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace {

// Besides the ASCII white space, this also trims the no-break space (U+00A0) and the ideographic
// space (U+3000).
bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
           c == 0x00A0 || c == 0x3000;
}

// Letters in the other case by Unicode's one-to-one mappings: the C locale's towlower knows the
// ASCII letters only. Windows maps with its invariant locale's table (the one its ordinal
// comparison without case uses); elsewhere the C library's Unicode locale has the mappings.
std::wstring MapCase(const std::wstring& s, bool upper) {
#ifdef _WIN32
    // Returns early because the mapping call would fail on a zero length.
    if (s.empty())
        return s;
    std::wstring r(s.size(), L'\0');
    // The result must fit in s.size() units. If the mapping needs more room, the call fails and s
    // is returned unmapped.
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE,
                                s.data(), static_cast<int>(s.size()), r.data(),
                                static_cast<int>(r.size()), nullptr, nullptr, 0);
    if (n <= 0)
        return s;
    r.resize(static_cast<size_t>(n));
    // The system's table leaves the Greek final sigma; Unicode gives it the one capital sigma.
    if (upper)
        std::replace(r.begin(), r.end(), L'\x03C2', L'\x03A3');
    return r;
#else
    // Created once, on the first call. When the C.UTF-8 locale is unavailable this is null, and
    // the plain C-locale functions are used instead.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::wstring r(s);
    for (wchar_t& c : r) {
        const wint_t w = static_cast<wint_t>(c);
        c = static_cast<wchar_t>(unicode ? (upper ? towupper_l(w, unicode) : towlower_l(w, unicode))
                                         : (upper ? std::towupper(w) : std::towlower(w)));
    }
    return r;
#endif
}

// What comparisons and searches without case compare: upper case, so that the two lower
// forms of a letter (the Greek final sigma) match like the system's comparison matches them.
std::wstring Folded(const std::wstring& s) {
    return MapCase(s, true);
}

// Clamps an int index into [0, size]: -3 becomes 0, and 9 with size 4 becomes 4.
size_t Clip(int index, size_t size) {
    if (index < 0)
        return 0;
    return std::min(static_cast<size_t>(index), size);
}

// Width and precision beyond this are refused: a translated text must not make us allocate
// without bound.
constexpr int kMaxField = 512;

// A width or precision of -1 means none was given. bits defaults to 32, so a plain %d prints only
// the low 32 bits of its argument.
struct SConversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    int bits = 32; // integer width from the length modifier
    wchar_t conv = 0;
};

// Pads with spaces on the left unless the '-' flag is present. The '0' flag has no effect here.
void Pad(std::wstring& out, const std::wstring& body, const SConversion& c) {
    const bool left = c.flags.find('-') != std::string::npos;
    const size_t width = c.width > 0 ? static_cast<size_t>(c.width) : 0;
    if (!left && body.size() < width)
        out.append(width - body.size(), L' ');
    out += body;
    if (left && body.size() < width)
        out.append(width - body.size(), L' ');
}

// Widens each byte to one unit, which suffices for the ASCII text that snprintf produces for
// numbers.
void AppendNarrow(std::wstring& out, const char* text) {
    for (; *text; ++text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
}

// Rebuilds a narrow spec. Flags "-", width 5, precision 2, "ll" and 'd' give "%-5.2lld".
std::string NarrowSpec(const SConversion& c, const char* length, char conv) {
    std::string pattern = "%" + c.flags;
    if (c.width >= 0)
        pattern += std::to_string(c.width);
    if (c.precision >= 0)
        pattern += "." + std::to_string(c.precision);
    return pattern + length + conv;
}

// Reinterprets the low bits as signed: 0xFF with 8 bits gives -1, and 0xFFFF with 16 bits gives
// -1.
long long SignedOfWidth(unsigned long long v, int bits) {
    switch (bits) {
    case 8:
        return static_cast<signed char>(v);
    case 16:
        return static_cast<short>(v);
    case 32:
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    default:
        return static_cast<long long>(v);
    }
}

// Keeps only the low bits: 0x1FF with 8 bits gives 0xFF.
unsigned long long UnsignedOfWidth(unsigned long long v, int bits) {
    return bits >= 64 ? v : v & ((1ull << bits) - 1);
}

// Repeats the refused conversion's own text, so "%q" becomes "[?%q]".
void AppendMarker(std::wstring& out, const wchar_t* begin, const wchar_t* end) {
    out += L"[?";
    out.append(begin, end);
    out += L"]";
}

// Formats one conversion; false when the argument does not fit it.
bool FormatOne(std::wstring& out, const SConversion& c, const SVoFormatArg& arg) {
    // Width and precision are capped at 512 before this point, which leaves room for the longest
    // number. snprintf cuts any longer output at the buffer size.
    char buf[kMaxField * 2 + 64];
    switch (c.conv) {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X':
    case L'o': {
        if (arg.m_eKind != SVoFormatArg::eInt && arg.m_eKind != SVoFormatArg::eUInt &&
            arg.m_eKind != SVoFormatArg::eChar)
            return false;
        const unsigned long long raw = arg.m_u;
        if (c.conv == L'd' || c.conv == L'i') {
            // The length modifier decides how many bits are printed. For example, %hhd of 255
            // prints -1, and %hhu of 511 prints 255.
            std::snprintf(buf, sizeof buf, NarrowSpec(c, "ll", 'd').c_str(),
                          SignedOfWidth(raw, c.bits));
        } else {
            std::snprintf(buf, sizeof buf, NarrowSpec(c, "ll", static_cast<char>(c.conv)).c_str(),
                          UnsignedOfWidth(raw, c.bits));
        }
        AppendNarrow(out, buf);
        return true;
    }
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G': {
        if (arg.m_eKind != SVoFormatArg::eDouble)
            return false;
        std::snprintf(buf, sizeof buf, NarrowSpec(c, "", static_cast<char>(c.conv)).c_str(),
                      arg.m_d);
        AppendNarrow(out, buf);
        return true;
    }
    case L'c': {
        if (arg.m_eKind == SVoFormatArg::eDouble || arg.m_eKind == SVoFormatArg::eWStr)
            return false;
        // Any kind other than a double or a string is printed as one unit taken from m_u.
        // Precision is ignored.
        Pad(out, std::wstring(1, static_cast<wchar_t>(arg.m_u)), c);
        return true;
    }
    case L's':
    case L'S': {
        if (arg.m_eKind != SVoFormatArg::eWStr)
            return false;
        // A null string prints "(null)". Precision cuts by units, so it can split a surrogate
        // pair.
        std::wstring body = arg.m_s ? arg.m_s : L"(null)";
        if (c.precision >= 0 && body.size() > static_cast<size_t>(c.precision))
            body.resize(static_cast<size_t>(c.precision));
        Pad(out, body, c);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CVoStringW::CVoStringW(const wchar_t* text) : m_str(text ? text : L"") {}

// A null text or a length of zero or less gives an empty string. length is not checked against the
// text.
CVoStringW::CVoStringW(const wchar_t* text, int length) {
    if (text && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

CVoStringW& CVoStringW::operator=(const wchar_t* text) {
    m_str = text ? text : L"";
    return *this;
}

// An index out of range reads as NUL rather than failing.
wchar_t CVoStringW::GetAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_str.size() ? m_str[index] : L'\0';
}

CVoStringW& CVoStringW::operator+=(const CVoStringW& other) {
    m_str += other.m_str;
    return *this;
}

CVoStringW& CVoStringW::operator+=(const wchar_t* text) {
    if (text)
        m_str += text;
    return *this;
}

CVoStringW& CVoStringW::operator+=(wchar_t ch) {
    m_str += ch;
    return *this;
}

bool CVoStringW::operator==(const wchar_t* text) const {
    return m_str == (text ? text : L"");
}

int CVoStringW::Compare(const wchar_t* text) const {
    return m_str.compare(text ? text : L"");
}

// Because both sides are upper-cased, ordering can differ from Compare. "a" sorts after "_" in
// Compare, but before it here, since 'A' is 0x41 and '_' is 0x5F.
int CVoStringW::CompareNoCase(const wchar_t* text) const {
    return Folded(m_str).compare(Folded(text ? text : L""));
}

CVoStringW CVoStringW::Left(int count) const {
    CVoStringW r;
    r.m_str = m_str.substr(0, Clip(count, m_str.size()));
    return r;
}

CVoStringW CVoStringW::Right(int count) const {
    const size_t n = Clip(count, m_str.size());
    CVoStringW r;
    r.m_str = m_str.substr(m_str.size() - n);
    return r;
}

// start is clipped to the length. A negative count takes everything to the end, and a count past
// the end is cut short.
CVoStringW CVoStringW::Mid(int start, int count) const {
    const size_t from = Clip(start, m_str.size());
    CVoStringW r;
    r.m_str = m_str.substr(from, count < 0 ? std::wstring::npos : static_cast<size_t>(count));
    return r;
}

// start may equal the length, so searching for an empty text there returns the length.
int CVoStringW::Find(const wchar_t* text, int start) const {
    if (!text || start < 0 || static_cast<size_t>(start) > m_str.size())
        return -1;
    const size_t pos = m_str.find(text, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CVoStringW::Find(wchar_t ch, int start) const {
    const wchar_t text[2] = {ch, 0};
    return Find(text, start);
}

int CVoStringW::FindNoCase(const wchar_t* text, int start) const {
    if (!text || start < 0 || static_cast<size_t>(start) > m_str.size())
        return -1;
    // The position comes from the upper-cased copies.
    const size_t pos = Folded(m_str).find(Folded(text), static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CVoStringW::ReverseFind(wchar_t ch) const {
    const size_t pos = m_str.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

// The search resumes after the inserted text, so replacing "a" with "aa" in "a" gives "aa" and
// returns 1 rather than looping. A null newText deletes each match, and a null or empty oldText
// changes nothing.
int CVoStringW::Replace(const wchar_t* oldText, const wchar_t* newText) {
    if (!oldText || !*oldText)
        return 0;
    const std::wstring from(oldText), to(newText ? newText : L"");
    int replaced = 0;
    for (size_t pos = m_str.find(from); pos != std::wstring::npos;
         pos = m_str.find(from, pos + to.size())) {
        m_str.replace(pos, from.size(), to);
        ++replaced;
    }
    return replaced;
}

// A count that runs past the end erases up to the end. Returns the new length.
int CVoStringW::Delete(int index, int count) {
    if (index >= 0 && count > 0 && static_cast<size_t>(index) < m_str.size())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// The index is clipped, so -1 inserts at the front and a large index appends.
int CVoStringW::Insert(int index, const wchar_t* text) {
    if (text)
        m_str.insert(Clip(index, m_str.size()), text);
    return GetLength();
}

CVoStringW& CVoStringW::TrimRight() {
    size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CVoStringW& CVoStringW::TrimLeft() {
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CVoStringW& CVoStringW::Trim() {
    return TrimRight().TrimLeft();
}

CVoStringW& CVoStringW::MakeLower() {
    m_str = MapCase(m_str, false);
    return *this;
}

CVoStringW& CVoStringW::MakeUpper() {
    m_str = MapCase(m_str, true);
    return *this;
}

// Writes to a local buffer and assigns or appends it only at the end. For example, "%d of %s" with
// eInt 3 and eWStr "five" gives "3 of five" and true. With only the eInt, it gives "3 of [?%s]"
// and false.
bool CVoStringW::FormatArgs(const wchar_t* format, const SVoFormatArg* args, size_t count,
                            bool append) {
    std::wstring out;
    bool fits = true;
    size_t next = 0;
    const wchar_t* p = format ? format : L"";
    // Advances the index even past count, so a missing argument yields null and false.
    auto take = [&](const SVoFormatArg*& arg) {
        arg = next < count ? &args[next] : nullptr;
        ++next;
        return arg != nullptr;
    };
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        SConversion c;
        bool ok = true;
        while (*p && std::wcschr(L"-+ #0", *p))
            c.flags += static_cast<char>(*p++);
        const SVoFormatArg* arg = nullptr;
        // A '*' takes the next argument, which must be of int or uint kind. Limits are checked in
        // that argument's own kind, so an unsigned 600 or a signed -600 refuses the conversion.
        auto number = [&](int& field) {
            if (*p == L'*') {
                ++p;
                if (!take(arg) ||
                    (arg->m_eKind != SVoFormatArg::eInt && arg->m_eKind != SVoFormatArg::eUInt)) {
                    ok = false;
                    return;
                }
                const bool huge = arg->m_eKind == SVoFormatArg::eUInt
                                      ? arg->m_u > static_cast<unsigned long long>(kMaxField)
                                      : arg->m_i < -kMaxField || arg->m_i > kMaxField;
                if (huge) {
                    ok = false;
                    return;
                }
                field = static_cast<int>(arg->m_i);
                return;
            }
            field = 0;
            while (*p >= L'0' && *p <= L'9') {
                // The value saturates at 513, just past the limit, so a long run of digits cannot
                // overflow, and the check below refuses it.
                field = std::min(field * 10 + (*p - L'0'), kMaxField + 1);
                ++p;
            }
        };
        if (*p == L'*' || (*p >= L'0' && *p <= L'9'))
            number(c.width);
        // A bare '.' gives precision 0, as in C.
        if (*p == L'.') {
            ++p;
            number(c.precision);
        }
        if (c.width < -kMaxField || c.width > kMaxField || c.precision > kMaxField)
            ok = false;
        if (ok && c.width < 0 && c.width != -1) {
            // A negative * width means left alignment, as in C.
            c.flags += '-';
            c.width = -c.width;
        }
        // A negative '*' precision counts as none, as in C.
        if (c.precision < -1)
            c.precision = -1;
        // h and hh narrow to 16 and 8 bits. l keeps 32, while ll and I64 give 64. L changes
        // nothing.
        if (*p == L'h') {
            ++p;
            c.bits = 16;
            if (*p == L'h') {
                ++p;
                c.bits = 8;
            }
        } else if (*p == L'l') {
            ++p;
            if (*p == L'l') {
                ++p;
                c.bits = 64;
            }
        } else if (*p == L'L') {
            ++p;
        } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            p += 3;
            c.bits = 64;
        }
        // At the end of the format, conv is NUL, which FormatOne refuses, so a trailing "%5" shows
        // as "[?%5]".
        c.conv = *p;
        if (*p)
            ++p;
        // The argument is used up even by a refused conversion, so that the ones after it
        // still get their own.
        const bool hasArg = take(arg);
        ok = ok && hasArg && FormatOne(out, c, *arg);
        if (!ok) {
            fits = false;
            AppendMarker(out, start, p);
        }
    }
    // Unused arguments also make the result false, and they are marked by a trailing "[?]".
    if (next < count) {
        fits = false;
        out += L"[?]";
    }
    if (append)
        m_str += out;
    else
        m_str = std::move(out);
    return fits;
}

CVoStringW operator+(const CVoStringW& a, const CVoStringW& b) {
    CVoStringW r(a);
    r += b;
    return r;
}

CVoStringW operator+(const CVoStringW& a, const wchar_t* b) {
    CVoStringW r(a);
    r += b;
    return r;
}

// A null a gives just b, because the constructor reads null as empty.
CVoStringW operator+(const wchar_t* a, const CVoStringW& b) {
    CVoStringW r(a);
    r += b;
    return r;
}
