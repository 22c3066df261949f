// Conversions between the system's wide strings and UTF-8 (file paths and environment
// natively, the command-line tool's text) or UTF-16 (the user file). They all live here: the
// Win32 API does them on Windows, where wchar_t is a UTF-16 unit; elsewhere wchar_t holds a
// code point and the utfcpp library does them. None fails: a sequence that is not valid
// (a stray byte, a surrogate without its partner) becomes U+FFFD.
#pragma once

#include "filtergui/vo_export.h"

#include <string>

VO_CORE_API std::string VO_Utf8FromWide(const std::wstring& text);
// Up to the terminating null; a null pointer gives "".
VO_CORE_API std::string VO_Utf8FromWide(const wchar_t* text);
VO_CORE_API std::wstring VO_WideFromUtf8(const std::string& text);
// Whether text is well-formed UTF-8: no stray or missing continuation byte, no overlong form,
// no surrogate, nothing above U+10FFFF.
VO_CORE_API bool VO_IsUtf8(const std::string& text);

// UTF-16 units as the user file stores them.
VO_CORE_API std::u16string VO_Utf16FromWide(const std::wstring& text);
VO_CORE_API std::wstring VO_WideFromUtf16(const std::u16string& units);
