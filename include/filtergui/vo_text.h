// Rules for names and values that come from outside (files, tools, the user) and for quoting
// them in messages. One home for every library: the filter database applies them to filter
// and stand names, the probe catalogue to probe names and the cells of probe files.
//
// Lengths count UTF-16 units (a character above U+FFFF takes two), on every platform: that is
// what the filter database compares and what the user file stores.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

// Longest name. Names are compared over 256 units and handled in buffers of 256 wide
// characters with their terminator; a longer name would be cut, or taken for another one that
// shares its first 256 units.
constexpr int kVoMaxNameUnits = 255;

// Characters of a value that an error message quotes.
constexpr int kVoMaxQuotedChars = 60;

enum EVoNameProblem : int {
    eVoNameAcceptable = 0,
    eVoNameEmpty,
    eVoNameTooLong,
    // C0 controls, DEL, U+2028 and U+2029: they break one-line lists, columns and messages.
    eVoNameControlCharacter,
    // A surrogate without its partner cannot be written as UTF-8.
    eVoNameBrokenCharacter,
};

// Whether name may name a filter, a stand or a probe. A hostile megabyte name is not scanned
// past its first kVoMaxNameUnits + 1 units.
VO_CORE_API EVoNameProblem VO_CheckName(const CVoStringW& name);
// An English phrase for messages of tools ("holds a control character"); "" when acceptable.
VO_CORE_API const char* VO_NameProblemText(EVoNameProblem problem);

// How many of the first maxUnits units of text to keep so that no surrogate pair is split:
// the text's length when it is shorter, else maxUnits, or one fewer when unit maxUnits - 1
// begins a pair.
VO_CORE_API int VO_CharacterCut(const wchar_t* text, int maxUnits);

// value in double quotes for a one-line message: at most its first kVoMaxQuotedChars
// characters, with quotes, backslashes and line-breaking characters escaped, and "..." after
// the closing quote when the value was longer.
VO_CORE_API CVoStringW VO_QuotedForMessage(const CVoStringW& value);
