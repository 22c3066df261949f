// The changer dialog's rules, on position indexes and without windows: the title, what the
// position list, the name edit and the description panel show, which controls are enabled,
// renaming and its refusal, moving, emptying and filling positions, and what the database
// browser is handed. The dialog's window reads its controls, asks this model and writes what
// it answers. An object borrows the changer and the database for one handling.
#pragma once

#include "filter_description.h"
#include "position_list_layout.h"

#include "filtergui/filter_dialog.h"
#include "filtergui/filters_database_dlg.h"

#include <vector>

// The name edit of the selected position.
struct SNameEdit {
    CVoStringW text;
    bool enabled = false;
};

// The description panel of the selected position: hidden whole when the position's filter is
// not in the database.
struct SDescriptionPanel {
    bool shown = false;
    SFilterDescription description;
};

enum class ERenameResult {
    eNothing, // no position selected, or its filter is not in the database
    eRefused, // another filter shows that name already: the user is told and edits on
    eBadName, // too long, or holds control characters: the user is told and edits on
    eRenamed,
};

class CFilterDialogModel {
public:
    CFilterDialogModel(CVoFilterDialog& changer, CVoFilterDatabase& database)
        : m_changer(changer), m_database(database) {}

    // "Filter Block Settings - " for a filter block changer, else "Filters Settings - ",
    // followed by the changer's name.
    CVoStringW Title() const;

    // Brings every position up to date with the database (a filter that the database no longer
    // knows empties its position; a user name changed there is taken over) and gives the list
    // texts: the shown name of each position's filter.
    std::vector<CVoStringW> RefreshRows();

    // selected is the list selection, -1 for none; out-of-range indexes count as none.
    SNameEdit NameEdit(int selected) const;
    SDescriptionPanel Panel(int selected) const;
    SMoveButtons MoveButtons(int selected) const;

    // Swaps the whole records of the selected position and the one step rows away: the new
    // index of the moved position, -1 when nothing moved.
    int Move(int selected, int step);
    // Makes the position an empty one, reserved or not; false when there is no such position.
    bool Empty(int position);
    // Puts a copy of filter on the position, its type and reservation unchanged; false when
    // there is no such position.
    bool PutFilter(int position, const CVoOpticalFilter& filter);

    // The user has left the name edit with typed in it. A name that another database filter
    // shows is refused. Otherwise the database filter of the selected position and the
    // position take typed as user name (an empty one shows the base name again), and every
    // filter changer of the device manager that showed the old name shows the new one.
    ERenameResult Rename(int selected, const CVoStringW& typed);

    // Fills what the browser starts from when it opens for position: the position's filter,
    // the changer, the search history and one record per position (base and shown name, or the
    // reserved marker). False, with the message to show, when the position itself is reserved.
    bool PrepareBrowser(int position, CVoFiltersDatabaseDlg& browser, CVoStringW& refusal) const;

private:
    CFilterItem* At(int position) const;
    // The database record of the position's filter, found by its base name; null when none.
    const CFilterItem* RecordOf(const CFilterItem& position) const;

    CVoFilterDialog& m_changer;
    CVoFilterDatabase& m_database;
};
