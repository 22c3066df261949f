// Translation of user-visible texts, and the system library's assertion report.
#pragma once

#include "filtergui/vo_export.h"

// The translation of text for the current user-interface language. The source file (and an
// optional context text) tells translators where a text is used. Until translation tables
// exist every text is its own translation. Never null: a null text gives "".
VO_CORE_API const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile);
VO_CORE_API const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile,
                                             const wchar_t* context);

// Reports a failed expectation: expression, source file and line go to the debugger output
// (on Windows) and to standard error. Never stops the program.
VO_CORE_API void VO_Assert(const char* expression, const char* sourceFile, int line);
