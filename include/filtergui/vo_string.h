// CVoStringW: the core library's wide string.
//
// Formatting is printf-style (Microsoft's wide convention: %s takes a wide string) but
// type-checked: the arguments are captured with their types, and a conversion that does not
// fit its argument (or has no argument) is written as a visible marker "[?%d]" instead of
// reading a wrong value. Arguments left over at the end add one "[?]". Supported: flags
// "-+ #0", width and precision (digits or *), length modifiers h, hh, l, ll, I64, L, and the
// conversions d i u x X o c s S f F e E g G %. %n and %p are refused with a marker.
#pragma once

#include "filtergui/vo_export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class CVoStringW;

// One captured argument of a format call.
struct SVoFormatArg {
    enum EKind { eInt, eUInt, eChar, eDouble, eWStr };
    EKind m_eKind;
    union {
        long long m_i;
        unsigned long long m_u;
        double m_d;
        const wchar_t* m_s;
    };
};

namespace vo_detail {
template <class T> SVoFormatArg MakeFormatArg(const T& value) {
    SVoFormatArg a;
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, wchar_t>) {
        a.m_eKind = SVoFormatArg::eChar;
        a.m_u = static_cast<unsigned long long>(value);
    } else if constexpr (std::is_same_v<U, bool>) {
        a.m_eKind = SVoFormatArg::eInt;
        a.m_i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<U>) {
        a.m_eKind = SVoFormatArg::eInt;
        a.m_i = static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        a.m_eKind = SVoFormatArg::eInt;
        a.m_i = value;
    } else if constexpr (std::is_integral_v<U>) {
        a.m_eKind = SVoFormatArg::eUInt;
        a.m_u = value;
    } else if constexpr (std::is_floating_point_v<U>) {
        a.m_eKind = SVoFormatArg::eDouble;
        a.m_d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>) {
        a.m_eKind = SVoFormatArg::eWStr;
        a.m_s = value;
    } else if constexpr (std::is_same_v<U, CVoStringW> || std::is_same_v<U, std::wstring>) {
        a.m_eKind = SVoFormatArg::eWStr;
        a.m_s = value.c_str();
    } else {
        static_assert(sizeof(U) == 0, "type cannot be formatted");
    }
    return a;
}
} // namespace vo_detail

class VO_CORE_API CVoStringW {
public:
    CVoStringW() = default;
    CVoStringW(const wchar_t* text);
    CVoStringW(const wchar_t* text, int length);
    CVoStringW(const CVoStringW&) = default;
    CVoStringW(CVoStringW&&) noexcept = default;
    CVoStringW& operator=(const CVoStringW&) = default;
    CVoStringW& operator=(CVoStringW&&) noexcept = default;
    CVoStringW& operator=(const wchar_t* text);
    ~CVoStringW() = default;

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    const wchar_t* c_str() const { return m_str.c_str(); }
    void Empty() { m_str.clear(); }
    // Character at index, 0 when out of range.
    wchar_t GetAt(int index) const;

    CVoStringW& operator+=(const CVoStringW& other);
    CVoStringW& operator+=(const wchar_t* text);
    CVoStringW& operator+=(wchar_t ch);

    bool operator==(const CVoStringW& other) const { return m_str == other.m_str; }
    bool operator!=(const CVoStringW& other) const { return m_str != other.m_str; }
    bool operator==(const wchar_t* text) const;
    bool operator!=(const wchar_t* text) const { return !(*this == text); }
    bool operator<(const CVoStringW& other) const { return m_str < other.m_str; }
    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;

    CVoStringW Left(int count) const;
    CVoStringW Right(int count) const;
    CVoStringW Mid(int start, int count = -1) const;

    // Index of the first occurrence at or after start, -1 when none.
    int Find(const wchar_t* text, int start = 0) const;
    int Find(wchar_t ch, int start = 0) const;
    int FindNoCase(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;

    // Replaces every occurrence; returns how many were replaced.
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    // Deletes count characters at index (clipped); returns the new length.
    int Delete(int index, int count = 1);
    int Insert(int index, const wchar_t* text);

    CVoStringW& TrimRight();
    CVoStringW& TrimLeft();
    CVoStringW& Trim();
    CVoStringW& MakeLower();
    CVoStringW& MakeUpper();

    // printf-style formatting (see the file comment). Returns true when every conversion
    // fitted its argument.
    template <class... Args> bool Format(const wchar_t* format, const Args&... args) {
        const SVoFormatArg list[] = {vo_detail::MakeFormatArg(args)..., SVoFormatArg{}};
        return FormatArgs(format, list, sizeof...(Args), false);
    }
    template <class... Args> bool AppendFormat(const wchar_t* format, const Args&... args) {
        const SVoFormatArg list[] = {vo_detail::MakeFormatArg(args)..., SVoFormatArg{}};
        return FormatArgs(format, list, sizeof...(Args), true);
    }
    template <class... Args>
    static CVoStringW Formatted(const wchar_t* format, const Args&... args) {
        CVoStringW s;
        s.Format(format, args...);
        return s;
    }

    bool FormatArgs(const wchar_t* format, const SVoFormatArg* args, size_t count, bool append);

private:
    std::wstring m_str;
};

VO_CORE_API CVoStringW operator+(const CVoStringW& a, const CVoStringW& b);
VO_CORE_API CVoStringW operator+(const CVoStringW& a, const wchar_t* b);
VO_CORE_API CVoStringW operator+(const wchar_t* a, const CVoStringW& b);
inline bool operator==(const wchar_t* a, const CVoStringW& b) {
    return b == a;
}
inline bool operator!=(const wchar_t* a, const CVoStringW& b) {
    return b != a;
}
