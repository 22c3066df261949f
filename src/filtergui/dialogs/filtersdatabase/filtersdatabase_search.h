// The browser's search without its window: which filter items match a search text, where
// "Next" and "Previous" go from the selected item, and how the search history keeps its texts.
// The window reads the combo's text and the selection, calls these and writes the result back.
#pragma once

#include "filtersdatabase_model.h"

#include "filtergui/filter_database.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <vector>

// A search text holds at most this many characters: the combo's text is read into a buffer of
// one more.
constexpr int kMaxSearchText = 255;
// How many texts the history keeps: a downward search lets it grow up to kSearchHistoryDown,
// an upward one only up to kSearchHistoryUp.
constexpr unsigned kSearchHistoryDown = 10;
constexpr unsigned kSearchHistoryUp = 9;

// The first kMaxSearchText characters of text.
FILTERGUI_API CVoStringW CutSearchText(const CVoStringW& text);

// Whether the filter item with that base name matches text: the base name contains the text,
// both upper-cased, or the shown name of its record contains it ignoring case (a base name not
// in the database has an empty shown name). An empty text matches nothing. Group items are the
// caller's to leave out.
FILTERGUI_API bool SearchMatches(CVoFilterDatabase& db, const CVoStringW& baseName,
                                 const CVoStringW& text);

// "Next": walks the tree in search order (roots passed over; under a root child by child; under
// a child first its own children, then the child itself) and returns the first filter item
// that matches text after the selected item. The selection counts as passed when the walk
// steps onto it as a root or a child, or after testing it as a grandchild. No wrap: with
// nothing selected (an invalid path or one outside the tree) and from the last match on,
// nothing is found (an invalid path).
FILTERGUI_API SBrowserPath FindNextMatch(CVoFilterDatabase& db,
                                         const std::vector<SBrowserNode>& tree,
                                         const SBrowserPath& selected, const CVoStringW& text);

// "Previous": the last filter item that matches text before the walk in search order reaches
// the selected item, which is not tested. A selected series group is reached after its own
// children, as the search order has it. Nothing is searched with the first root selected or an
// empty text; with nothing selected the whole tree is searched.
FILTERGUI_API SBrowserPath FindPreviousMatch(CVoFilterDatabase& db,
                                             const std::vector<SBrowserNode>& tree,
                                             const SBrowserPath& selected, const CVoStringW& text);

// "No results found for '%s'" with text, translated.
FILTERGUI_API CVoStringW NoResultsMessage(const CVoStringW& text);

// Records a search in the history (oldest first): the first entry equal to text goes, then the
// oldest one when at least limit remain, and text is appended. Texts are compared
// case-sensitively over at most 256 characters; text is cut to kMaxSearchText first.
FILTERGUI_API void RememberSearchText(std::vector<CVoStringW>& history, const CVoStringW& text,
                                      unsigned limit);

// The combo's entries: the history from the newest to the oldest. The first one is selected.
FILTERGUI_API std::vector<CVoStringW> SearchComboEntries(const std::vector<CVoStringW>& history);
