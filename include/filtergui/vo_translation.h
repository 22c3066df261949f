// Translation of user-visible texts, and the system library's assertion report.
#pragma once

#include "filtergui/vo_export.h"

#include <cstddef>

// The translation of text for the current user-interface language (CVoLocale), from the
// catalogue of that language, else of the secondary language, else the text itself. The
// catalogues' context of a text is the source file's path from the project's root, followed by
// "|" and the context text when one is given. The result stays valid for the life of the
// process (or is text itself). Never null: a null text gives "".
VO_CORE_API const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile);
VO_CORE_API const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile,
                                             const wchar_t* context);

// Replaces the catalogue of a language by a compiled .mo image (copied; null or a damaged
// image leaves the language without one). For tests and hosts that ship their own catalogues;
// the replaced catalogue is kept, so texts handed out before stay valid.
VO_CORE_API void VO_InstallTranslationCatalog(unsigned short language, const void* moImage,
                                              size_t size);

// Reports a failed expectation: expression, source file and line go to the debugger output
// (on Windows) and to standard error. Never stops the program.
VO_CORE_API void VO_Assert(const char* expression, const char* sourceFile, int line);
// Tells whoever watches the program (debugger output on Windows, standard error) of a problem
// it works around, in a sentence of its own (UTF-8).
VO_CORE_API void VO_ReportProblem(const char* sentence);
