/*
 * These functions are the window-free actions behind the filter database browser: assigning a
 * filter to a position, the closing check, renaming, starting and applying the filter editor, the
 * deletion question, and edits to the browser's node tree. Most entry points first resolve the
 * selection's base name to a database record through SelectedRecord, and stop with false, nullopt
 * or an empty plan when it is not found. Renaming is split into two steps: PlanRename only decides
 * and gathers position indices, and ApplyRename then writes the record, the browser's m_aPositions
 * and the owner's changers. Apart from SameName's bound, names are compared exactly.
 */
#include "filtersdatabase_actions.h"

#include "database/filter_rules.h"
#include "dialogs/common/translate.h"

#include "filtergui/vo_dmapi.h"

#include <cwchar>

namespace {

// Names are compared over at most this many characters, as the database compares them.
constexpr size_t kCompareLimit = 256;

bool SameName(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a ? a : L"", b ? b : L"", kCompareLimit) == 0;
}

// The record with that base name; null when the selection is no filter of the database.
CFilterItem* SelectedRecord(CVoFilterDatabase& db, const CVoStringW& baseName, unsigned& index) {
    // The lookup is skipped when the base name is empty. FindFilter answers 0 when it finds the
    // name, and only then is index meaningful.
    if (baseName.IsEmpty() || db.FindFilter(baseName, index, eNameBase) != 0)
        return nullptr;
    return &db[index];
}

// The record of m_aPositions that the position combo's entry designates; null for none.
SPositionFilterName* PositionRecord(CVoFiltersDatabaseDlg& browser, long long position) {
    // The negative check comes first, so the cast to unsigned cannot turn -1 into a huge
    // valid-looking index.
    if (position < 0 || static_cast<unsigned long long>(position) >= browser.m_aPositions.size())
        return nullptr;
    return &browser.m_aPositions[static_cast<size_t>(position)];
}

// What the browser's position list says a position holds: the filter's base name and the name
// it shows, as the changer dialog fills the list.
// What a position record holds once a filter is assigned: its base name and its user name
// (empty when it has none).
SPositionFilterName PositionHolding(const CVoOpticalFilter& filter) {
    return {filter.GetOriginalName(), filter.GetUserFilterName()};
}

// The opener writes a position's shown name, an assignment its user name: both say the same
// filter, so neither may raise the closing question.
bool HoldsSameFilter(const SPositionFilterName& held, const CVoOpticalFilter& filter) {
    // The user name held by the position may match either the filter's user name or its shown
    // name. This lets a position written by the opener and one written by an assignment both count
    // as the same filter.
    return held.m_strName == filter.GetOriginalName() &&
           (held.m_strUserName == filter.GetUserFilterName() ||
            held.m_strUserName == filter.GetName());
}

// This returns null for an invalid path and for group nodes. The const_cast only undoes
// BrowserNodeAt's const, because the tree itself is mutable here.
SBrowserNode* FilterNodeAt(std::vector<SBrowserNode>& tree, const SBrowserPath& path) {
    const SBrowserNode* node = BrowserNodeAt(tree, path);
    if (!node || node->m_eKind != eBrowserFilter)
        return nullptr;
    return const_cast<SBrowserNode*>(node);
}

} // namespace

bool AssignSelectedFilter(CVoFiltersDatabaseDlg& browser, CVoFilterDatabase& db,
                          const CVoStringW& baseName, long long position) {
    unsigned index = 0;
    const CFilterItem* record = SelectedRecord(db, baseName, index);
    if (!record)
        return false;
    // m_cFilter is set before the position is checked, so a missing position still leaves the
    // browser holding the selected filter.
    browser.m_cFilter = record->m_cOpticalFilter;
    SPositionFilterName* target = PositionRecord(browser, position);
    if (!target)
        return false;
    *target = PositionHolding(browser.m_cFilter);
    return true;
}

std::optional<SClosingQuestion> ClosingQuestion(CVoFiltersDatabaseDlg& browser,
                                                CVoFilterDatabase& db, const CVoStringW& baseName,
                                                long long position) {
    unsigned index = 0;
    const CFilterItem* record = SelectedRecord(db, baseName, index);
    if (!record)
        return std::nullopt;
    browser.m_cFilter = record->m_cOpticalFilter;
    const SPositionFilterName* held = PositionRecord(browser, position);
    if (!held)
        return std::nullopt;
    if (HoldsSameFilter(*held, browser.m_cFilter))
        return std::nullopt;
    // The message counts positions from 1 while m_nPosition stays 0-based. For example, position 0
    // reads "position 1" in the text, but Yes assigns index 0.
    const int shownPosition = static_cast<int>(position) + 1;
    SClosingQuestion question;
    question.m_nPosition = static_cast<int>(position);
    question.m_strText = CVoStringW::Formatted(
        Tr(L"The selected filter '%s' and filter '%s' on the position %d are different!\n Do you "
           L"want to set filter '%s' on the position %d?"),
        baseName, held->m_strUserName, shownPosition, baseName, shownPosition);
    question.m_strCaption = Tr(L"Assign Filter Block");
    return question;
}

SRename PlanRename(CVoFilterDatabase& db, const std::vector<SPositionFilterName>& positions,
                   const CVoStringW& baseName, const CVoStringW& typed) {
    SRename plan;
    unsigned index = 0;
    const CFilterItem* record = SelectedRecord(db, baseName, index);
    if (!record)
        return plan;
    const CVoStringW oldName = record->m_cOpticalFilter.GetName();
    // An empty name skips the validity check because it means "clear the user name".
    if (!typed.IsEmpty() && !IsAcceptableFilterName(typed)) {
        plan.m_eOutcome = eRenameRefused;
        plan.m_strMessage = Tr(L"A filter name holds at most 255 characters and no line breaks or "
                               L"other control characters.");
        return plan;
    }
    unsigned other = 0;
    // Another record showing the typed name refuses the rename, unless that name is this filter's
    // own current shown name. Retyping the old name is therefore accepted.
    if (db.FindFilter(typed, other, eNameShown) == 0 && !SameName(oldName.c_str(), typed.c_str())) {
        plan.m_eOutcome = eRenameRefused;
        plan.m_strMessage = Tr(L"This user name already exist in databases");
        return plan;
    }
    plan.m_eOutcome = eRenameAccepted;
    plan.m_uRecord = index;
    plan.m_strOldName = oldName;
    plan.m_strUserName = typed;
    // Without a user name the filter shows its base name: that is what changers and positions
    // must show then, never an empty name.
    plan.m_strShownName = typed.IsEmpty() ? baseName : typed;
    // Only unreserved positions holding this base name are collected, and only if their user name
    // is not already the new shown name. The plan stores their indices in list order.
    for (size_t i = 0; i < positions.size(); ++i) {
        const SPositionFilterName& p = positions[i];
        if (!IsReservedPosition(p) && p.m_strName == baseName &&
            p.m_strUserName != plan.m_strShownName)
            plan.m_aPositions.push_back(static_cast<uint32_t>(i));
    }
    return plan;
}

void ApplyRename(CVoFiltersDatabaseDlg& browser, CVoFilterDatabase& db, const SRename& plan) {
    // This applies only accepted plans, and only while the record index is still below the
    // database count.
    if (plan.m_eOutcome != eRenameAccepted || plan.m_uRecord >= db.GetCount())
        return;
    // The owner is told the old and new shown names before the record's user name changes.
    if (browser.m_pOwner)
        browser.m_pOwner->UpdateFilterChangerUserNames(plan.m_strOldName, plan.m_strShownName);
    db[plan.m_uRecord].m_cOpticalFilter.SetUserName(plan.m_strUserName);
    for (const uint32_t i : plan.m_aPositions) {
        // Indices outside the current position list are skipped rather than written.
        if (i < browser.m_aPositions.size())
            browser.m_aPositions[i].m_strUserName = plan.m_strShownName;
    }
}

std::optional<SEditorStart> EditorStart(const CVoFiltersDatabaseDlg& browser, CVoFilterDatabase& db,
                                        EEditorMode mode, const CVoStringW& baseName) {
    SEditorStart start;
    start.m_eMode = mode;
    // Only Edit rewrites an existing record, so both New and Duplicate get m_bNewRecord true.
    start.m_bNewRecord = mode != eEditorEdit;
    start.m_strChangerKey = browser.m_strChangerName;
    if (browser.m_pOwner)
        start.m_ePlacement = browser.m_pOwner->GetPlacement();
    // New returns before any lookup, so it works with an empty selection.
    if (mode == eEditorNew) {
        start.m_cFilter.SetUserName(CVoStringW(Tr(L"New")));
        return start;
    }
    unsigned index = 0;
    const CFilterItem* record = SelectedRecord(db, baseName, index);
    if (!record)
        return std::nullopt;
    start.m_cFilter = record->m_cOpticalFilter;
    return start;
}

int AppendUserFilter(CVoFilterDatabase& db, const CVoOpticalFilter& filter, unsigned& index) {
    const unsigned next = db.GetCount();
    // Indexing one past the last record is how the table is asked to grow. Getting back the shared
    // ms_cInvalid record means it did not grow.
    CFilterItem& item = db[next];
    // The table could not grow: the shared invalid record must stay as it is.
    if (&item == &CVoFilterDatabase::ms_cInvalid)
        return eDbNoRoom;
    // The record is reset before it is filled, so nothing from an earlier use of the slot survives
    // besides the type and the filter set below.
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = filter;
    index = next;
    return 0;
}

CVoStringW ApplyEditedFilter(CVoFilterDatabase& db, unsigned index, const CVoOpticalFilter& edited,
                             const CVoStringW& name, CVoFilterDialog* owner) {
    if (index >= db.GetCount())
        return CVoStringW();
    CFilterItem& item = db[index];
    // The old shown name is taken before the record is overwritten. Both the position match and
    // the changer update depend on it.
    const CVoStringW oldName = item.m_cOpticalFilter.GetName();
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = edited;
    item.m_cOpticalFilter.SetName(name);
    item.m_cOpticalFilter.SetUserName(name);
    if (owner) {
        for (int p = 0; p < owner->GetPositionCount(); ++p) {
            CVoOpticalFilter& held = owner->GetPosition(p)->m_cOpticalFilter;
            // Positions are matched against the old shown name with SameName. Each match takes the
            // new name as both base and user name.
            if (SameName(held.GetName().c_str(), oldName.c_str())) {
                held.SetName(name);
                held.SetUserName(name);
            }
        }
        owner->UpdateFilterChangerUserNames(oldName, name);
    }
    return oldName;
}

CVoStringW ChangersShowing(const CVoStringW& shownName) {
    CVoStringW list;
    const unsigned changers = DMApi::FilterChanger_GetCount();
    for (unsigned c = 0; c < changers; ++c) {
        const CDMApi_LogDevId_FilterChanger id = DMApi::FilterChanger_GetId(c);
        // Every position the changer has; one line per changer however many show the filter.
        const unsigned positions = DMApi::FilterChanger_GetPositionCount(id);
        for (unsigned p = 0; p < positions; ++p) {
            if (SameName(DMApi::FilterChanger_GetFilterName(id, p), shownName.c_str())) {
                list.AppendFormat(Tr(L"\" %s \" \n"), DMApi::FilterChanger_GetGUIText(
                                                          id, kDMApiAppContext_FilterChangerGUI));
                // The break after the first matching position keeps it to one line per changer.
                break;
            }
        }
    }
    return list;
}

std::optional<SDeleteQuestion> DeleteQuestion(CVoFilterDatabase& db, const CVoStringW& baseName) {
    unsigned index = 0;
    const CFilterItem* record = SelectedRecord(db, baseName, index);
    if (!record)
        return std::nullopt;
    SDeleteQuestion question;
    question.m_uRecord = index;
    question.m_strCaption = Tr(L"Delete - Confirm");
    const CVoStringW changers = ChangersShowing(record->m_cOpticalFilter.GetName());
    // An empty changer list chooses the short question. Otherwise the list is inserted into the
    // longer one.
    if (changers.IsEmpty())
        question.m_strText = Tr(L"Do you really want to delete this filter?");
    else
        question.m_strText = CVoStringW::Formatted(
            Tr(L"The filter is used on these filter changers:\n\n%s\nDo you really want to delete "
               L"this filter?"),
            changers);
    return question;
}

SBrowserPath AddCustomFilterNode(std::vector<SBrowserNode>& tree, const CVoStringW& name) {
    const CVoStringW custom = CustomGroupText();
    // The first root whose data matches CustomGroupText() receives the new node. The returned path
    // is {root, new child index, -1}.
    for (size_t r = 0; r < tree.size(); ++r) {
        if (!SameName(tree[r].m_strData.c_str(), custom.c_str()))
            continue;
        tree[r].m_aChildren.push_back(BrowserFilterNode(name));
        return {static_cast<int>(r), static_cast<int>(tree[r].m_aChildren.size()) - 1, -1};
    }
    // A default path is returned when no "Custom" root exists.
    return {};
}

bool RenameFilterNode(std::vector<SBrowserNode>& tree, const SBrowserPath& path,
                      const CVoStringW& name) {
    SBrowserNode* node = FilterNodeAt(tree, path);
    if (!node)
        return false;
    *node = BrowserFilterNode(name);
    return true;
}

bool RemoveBrowserNode(std::vector<SBrowserNode>& tree, const SBrowserPath& path) {
    // The path is validated first, so the indices used below are known to lie inside the tree.
    if (!BrowserNodeAt(tree, path))
        return false;
    // The code descends one level for each non-negative index and erases at the deepest one. For
    // example, {2, 1, -1} erases child 1 of root 2 together with everything under it.
    std::vector<SBrowserNode>* level = &tree;
    int at = path.m_nRoot;
    if (path.m_nChild >= 0) {
        level = &tree[static_cast<size_t>(path.m_nRoot)].m_aChildren;
        at = path.m_nChild;
    }
    if (path.m_nGrandchild >= 0) {
        level = &(*level)[static_cast<size_t>(path.m_nChild)].m_aChildren;
        at = path.m_nGrandchild;
    }
    level->erase(level->begin() + at);
    return true;
}
