// The translation of a user-visible text, with the source file that shows it as the
// translators' context. Portable: used by the dialogs' models and windows alike.
#pragma once

#include "filtergui/vo_translation.h"

// The default argument is evaluated where Tr is called, so the context is the caller's file.
inline const wchar_t* Tr(const wchar_t* text, const char* sourceFile = __builtin_FILE()) {
    return VO_GetTranslation(text, sourceFile);
}

// Marks a text for the catalogues where it stands in a table and is translated where it is used
// (through Tr, in the same source file).
#define TR_NOOP(text) text
