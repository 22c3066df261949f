#include "filtergui/vo_translation.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile) {
    return VO_GetTranslation(text, sourceFile, nullptr);
}

const wchar_t* VO_GetTranslation(const wchar_t* text, const char* /*sourceFile*/,
                                 const wchar_t* /*context*/) {
    return text ? text : L"";
}

void VO_Assert(const char* expression, const char* sourceFile, int line) {
    char message[1024];
    std::snprintf(message, sizeof message, "Assertion failed: %s, file %s, line %d\n",
                  expression ? expression : "?", sourceFile ? sourceFile : "?", line);
#ifdef _WIN32
    OutputDebugStringA(message);
#endif
    std::fputs(message, stderr);
    std::fflush(stderr);
}
