// What the browser's buttons and its name edit change, without the window: assigning the
// selected filter to a position, the check made on closing, renaming a filter, the starts and
// results of the filter editor, the deletion question, and the matching edits of the tree.
//
// The selection comes in as the base name of the selected filter item, empty when the
// selection is no filter item (IsFilterItem); a position as the item data of the entry chosen
// in the position combo, negative when there is none. The window asks the questions, shows
// the messages and sends WMU_SET_POSITION_FILTER where a result says so.
#pragma once

#include "filtersdatabase_model.h"

#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"
#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <cstdint>
#include <optional>
#include <vector>

// --- Assignment.

// "Set ->": the selected filter's record gives m_cFilter and, for a position of m_aPositions,
// that record takes the base name and the filter's shown name. True when the changer dialog is
// to be told (with position and the browser); false, and nothing changed, when the selection is
// no filter of the database. With no position chosen m_cFilter still changes, but nobody is
// told.
FILTERGUI_API bool AssignSelectedFilter(CVoFiltersDatabaseDlg& browser, CVoFilterDatabase& db,
                                        const CVoStringW& baseName, long long position);

struct SClosingQuestion {
    int m_nPosition = -1; // the 0-based position that Yes assigns
    CVoStringW m_strText;
    CVoStringW m_strCaption;
};

// The check made on closing. For a selected filter of the database m_cFilter becomes its
// filter; when the chosen position holds another filter (another base name, or the same one
// under another shown name) the question whose Yes calls AssignSelectedFilter with the same
// arguments. Nothing to ask otherwise.
FILTERGUI_API std::optional<SClosingQuestion> ClosingQuestion(CVoFiltersDatabaseDlg& browser,
                                                              CVoFilterDatabase& db,
                                                              const CVoStringW& baseName,
                                                              long long position);

// --- Renaming.

enum ERenameOutcome : int {
    eRenameNothing,  // no filter of the database is selected
    eRenameRefused,  // show m_strMessage and give the focus back to the name edit
    eRenameAccepted, // ApplyRename, then tell the changer dialog of each of m_aPositions
};

struct SRename {
    ERenameOutcome m_eOutcome = eRenameNothing;
    CVoStringW m_strMessage;
    unsigned m_uRecord = 0;    // the selected record
    CVoStringW m_strOldName;   // its shown name before
    CVoStringW m_strUserName;  // the name typed: its user name afterwards
    CVoStringW m_strShownName; // its shown name afterwards, which changers and positions get
    // The records of m_aPositions that take the new shown name, in order; for each the
    // changer dialog is told (m_cFilter = the record's filter).
    std::vector<uint32_t> m_aPositions;
};

// What typing typed into the name edit does to the selected filter. Refused when another
// record already shows typed, unless the filter shows it itself. An empty name clears the user
// name, so that the filter shows its base name again. Changes nothing.
FILTERGUI_API SRename PlanRename(CVoFilterDatabase& db,
                                 const std::vector<SPositionFilterName>& positions,
                                 const CVoStringW& baseName, const CVoStringW& typed);
// Carries out an accepted rename: every filter changer of the device manager that shows the
// old name is told the new shown name (through the owner, when there is one), the record takes
// the user name, and the browser's positions of the plan take the new shown name.
FILTERGUI_API void ApplyRename(CVoFiltersDatabaseDlg& browser, CVoFilterDatabase& db,
                               const SRename& plan);

// --- The filter editor.

enum EEditorMode : int {
    eEditorEdit = 0,
    eEditorNew = 1,
    eEditorDuplicate = 2,
};

// How the browser fills the editor's object before running it.
struct SEditorStart {
    bool m_bNewRecord = true; // New and Duplicate make a record, Edit rewrites one
    EEditorMode m_eMode = eEditorNew;
    CVoOpticalFilter m_cFilter;
    CVoStringW m_strChangerKey;
    EVoOpticalFilterPlacement m_ePlacement = VO_OFP_NONE;
};

// New starts from a default filter whose user name is "New" (translated); Duplicate and Edit
// from a copy of the selected filter, none when the selection is no filter of the database.
// The changer key is the browser's, the placement its owner's.
FILTERGUI_API std::optional<SEditorStart> EditorStart(const CVoFiltersDatabaseDlg& browser,
                                                      CVoFilterDatabase& db, EEditorMode mode,
                                                      const CVoStringW& baseName);

// New and Duplicate after OK: appends a user filter (type 2) holding filter. 0 and its index,
// or -3 (nothing added) when the table cannot grow.
FILTERGUI_API int AppendUserFilter(CVoFilterDatabase& db, const CVoOpticalFilter& filter,
                                   unsigned& index);

// Edit after OK: record index becomes a user filter holding edited under base and user name
// name; every position of the owner whose filter shows the record's old shown name takes name
// as base and user name, and every filter changer of the device manager that shows the old
// name is told name. Returns the old shown name; nothing changes for an index not below the
// count.
FILTERGUI_API CVoStringW ApplyEditedFilter(CVoFilterDatabase& db, unsigned index,
                                           const CVoOpticalFilter& edited, const CVoStringW& name,
                                           CVoFilterDialog* owner);

// --- Deletion.

// The changers of the device manager that show shownName on a position, in its order: the GUI
// text of each (context 2) formatted with "\" %s \" \n" (translated), once per changer.
FILTERGUI_API CVoStringW ChangersShowing(const CVoStringW& shownName);

struct SDeleteQuestion {
    unsigned m_uRecord = 0; // the record that Yes deletes (DeleteFilter)
    CVoStringW m_strText;
    CVoStringW m_strCaption;
};

// The question asked before the selected filter is deleted: the short one when no changer
// shows it, else the one that lists the changers. None when the selection is no filter of the
// database.
FILTERGUI_API std::optional<SDeleteQuestion> DeleteQuestion(CVoFilterDatabase& db,
                                                            const CVoStringW& baseName);

// --- The tree kept beside the window's.

// Appends a filter item for name to the "Custom" root (the root whose data is
// CustomGroupText()); its path, invalid when there is no such root.
FILTERGUI_API SBrowserPath AddCustomFilterNode(std::vector<SBrowserNode>& tree,
                                               const CVoStringW& name);
// The filter item at path shows and keys name, in the same place.
FILTERGUI_API bool RenameFilterNode(std::vector<SBrowserNode>& tree, const SBrowserPath& path,
                                    const CVoStringW& name);
// Removes the item at path with whatever lies below it; false for a path outside the tree.
FILTERGUI_API bool RemoveBrowserNode(std::vector<SBrowserNode>& tree, const SBrowserPath& path);
