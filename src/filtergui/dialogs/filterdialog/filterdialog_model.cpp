/*
 * Keeps the changer dialog's logic apart from its controls. Most methods take a 0-based list
 * position, reach the changer's item through At, and find its database record by the filter's
 * original name. RefreshRows brings the positions in line with the database; NameEdit, Panel and
 * MoveButtons say what the controls show for a selection. Rename writes the database record, the
 * other changers and the position. PrepareBrowser fills the browser from this changer's positions.
 */
#include "filterdialog_model.h"

#include "database/filter_rules.h"

#include "dialogs/common/translate.h"

#include <cwchar>
#include <utility>

namespace {

// Names are compared as the dialog holds them: in buffers of 256 characters.
constexpr size_t kNameCompare = 256;

bool SameName(const CVoStringW& a, const CVoStringW& b) {
    return std::wcsncmp(a.c_str(), b.c_str(), kNameCompare) == 0;
}

} // namespace

CFilterItem* CFilterDialogModel::At(int position) const {
    return m_changer.GetPosition(position);
}

// The lookup goes by original name, so a position whose user name was changed still finds its
// record; it is null when the database lacks that name.
const CFilterItem* CFilterDialogModel::RecordOf(const CFilterItem& position) const {
    unsigned index = 0;
    if (m_database.FindFilter(position.m_cOpticalFilter.GetOriginalName(), index, eNameBase) != 0)
        return nullptr;
    return &m_database[index];
}

CVoStringW CFilterDialogModel::Title() const {
    CVoStringW title =
        Tr(m_changer.GetPlacement() == VO_OFP_FILTERBLOCK ? TR_NOOP(L"Filter Block Settings - ")
                                                          : TR_NOOP(L"Filters Settings - "));
    title += Tr(m_changer.GetChangerName().c_str());
    return title;
}

// A position whose filter is still in the database takes the record's user name; one whose filter
// is gone is reset. Each row gets the name the filter shows after that step.
std::vector<CVoStringW> CFilterDialogModel::RefreshRows() {
    std::vector<CVoStringW> rows;
    for (int i = 0; i < m_changer.GetPositionCount(); ++i) {
        CFilterItem& position = *At(i);
        CVoOpticalFilter& filter = position.m_cOpticalFilter;
        if (const CFilterItem* record = RecordOf(position)) {
            const CVoStringW& userName = record->m_cOpticalFilter.GetUserFilterName();
            if (userName != filter.GetUserFilterName())
                filter.SetUserName(userName);
        } else {
            ResetFilterItem(position);
        }
        rows.push_back(filter.GetName());
    }
    return rows;
}

SNameEdit CFilterDialogModel::NameEdit(int selected) const {
    const CFilterItem* position = At(selected);
    // Without a position or a record this gives the default; otherwise the name is editable only
    // for a changeable position whose type is neither Full nor Empty.
    if (!position || !RecordOf(*position))
        return {};
    const CVoOpticalFilter& filter = position->m_cOpticalFilter;
    return {filter.GetName(), position->m_bChangeable && IsRenamable(filter.GetSpectrumType())};
}

SDescriptionPanel CFilterDialogModel::Panel(int selected) const {
    const CFilterItem* position = At(selected);
    const CFilterItem* record = position ? RecordOf(*position) : nullptr;
    if (!record)
        return {};
    const CVoOpticalFilter& filter = record->m_cOpticalFilter;
    // The record's filter is described, not the position's copy, and the special entries are
    // recognised by the record's shown name.
    return {true, DescribeFilter(filter, filter.GetName())};
}

SMoveButtons CFilterDialogModel::MoveButtons(int selected) const {
    return MoveButtonsFor(At(0), m_changer.GetPositionCount(), selected);
}

// The new selection is returned; -1 leaves both items untouched when an end lies outside the
// changer, for example selected 0 with step -1.
int CFilterDialogModel::Move(int selected, int step) {
    CFilterItem* from = At(selected);
    CFilterItem* to = At(selected + step);
    if (!from || !to)
        return -1;
    std::swap(*from, *to);
    return selected + step;
}

bool CFilterDialogModel::Empty(int position) {
    CFilterItem* item = At(position);
    if (item)
        ResetFilterItem(*item);
    return item != nullptr;
}

bool CFilterDialogModel::PutFilter(int position, const CVoOpticalFilter& filter) {
    CFilterItem* item = At(position);
    if (item)
        item->m_cOpticalFilter = filter;
    return item != nullptr;
}

// The checks run in order: a typed name that is not empty must be acceptable, then a name that
// another filter already shows is refused unless it equals the old name, then the old name must
// name a record.
ERenameResult CFilterDialogModel::Rename(int selected, const CVoStringW& typed) {
    CFilterItem* position = At(selected);
    const CVoStringW oldName = position ? position->m_cOpticalFilter.GetName() : CVoStringW();
    if (!typed.IsEmpty() && !IsAcceptableFilterName(typed))
        return ERenameResult::eBadName;
    unsigned index = 0;
    if (m_database.FindFilter(typed, index, eNameShown) == 0 && !SameName(typed, oldName))
        return ERenameResult::eRefused;
    if (!position || m_database.FindFilter(oldName, index, eNameShown) != 0)
        return ERenameResult::eNothing;
    // index now points at the old name's record, from the second lookup.
    CVoOpticalFilter& record = m_database[index].m_cOpticalFilter;
    // The record is renamed first, so that GetName below already returns the new shown name.
    record.SetUserName(typed);
    // The other changers get the name the filter shows now: the base name when typed is empty.
    m_changer.UpdateFilterChangerUserNames(oldName, record.GetName());
    position->m_cOpticalFilter.SetUserName(typed);
    return ERenameResult::eRenamed;
}

bool CFilterDialogModel::PrepareBrowser(int position, CVoFiltersDatabaseDlg& browser,
                                        CVoStringW& refusal) const {
    const CFilterItem* chosen = At(position);
    if (!chosen)
        return false;
    // Positions are counted from 1 in the message, so position 2 appears as "Position 3". A
    // position outside the changer returns false and leaves refusal untouched.
    if (!chosen->m_bChangeable) {
        refusal = CVoStringW::Formatted(
            Tr(L"The filter can not be changed.\r\nPosition %d is reserved for \"%s\" "
               L"filter only."),
            position + 1, chosen->m_cOpticalFilter.GetName());
        return false;
    }
    browser.m_pOwner = &m_changer;
    browser.m_cFilter = chosen->m_cOpticalFilter;
    browser.m_nPosition = position;
    browser.m_strChangerName = m_changer.GetChangerName();
    browser.m_aSearchList = GetSearchList();
    // The list is cleared so that a reused browser holds exactly one entry per position, in order.
    browser.m_aPositions.clear();
    for (int i = 0; i < m_changer.GetPositionCount(); ++i) {
        const CFilterItem& item = *At(i);
        const CVoOpticalFilter& filter = item.m_cOpticalFilter;
        SPositionFilterName record{filter.GetName(), filter.GetName()};
        // Reserved positions carry the marker as both names; positions found in the database take
        // the record's names; any others keep the shown name twice.
        if (!item.m_bChangeable) {
            record = {kReservedPositionMarker, kReservedPositionMarker};
        } else if (const CFilterItem* found = RecordOf(item)) {
            record = {found->m_cOpticalFilter.GetOriginalName(), found->m_cOpticalFilter.GetName()};
        }
        browser.m_aPositions.push_back(record);
    }
    return true;
}
