#include "filtergui/vo_locale.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr unsigned short kEnglishUS = 1033;

// The override as a LANGID, 0 when it is missing or not a plain decimal number of one.
unsigned short OverrideLangId() {
#ifdef _WIN32
    // Read through the process environment block: SetEnvironmentVariableW does not update
    // the C runtime's copy.
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", text, 16);
    if (length == 0 || length >= 16)
        return 0;
#else
    const char* value = std::getenv("FILTERGUI_LANGUAGE");
    if (!value || std::strlen(value) >= 16)
        return 0;
    wchar_t text[16] = {};
    std::mbstowcs(text, value, 15);
#endif
    wchar_t* end = nullptr;
    const long id = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || id <= 0 || id > 0xFFFF)
        return 0;
    return static_cast<unsigned short>(id);
}

} // namespace

unsigned short CVoLocale::GetModuleLangId(HMODULE) {
    if (const unsigned short id = OverrideLangId())
        return id;
#ifdef _WIN32
    return GetUserDefaultUILanguage();
#else
    return kEnglishUS;
#endif
}

unsigned short CVoLocale::GetSecondaryLangID() {
    return kEnglishUS;
}
