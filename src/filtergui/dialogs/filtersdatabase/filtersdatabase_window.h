// The filter database browser's window on the modal host: it reads the controls, asks the
// models (filtersdatabase_model.h, _search.h, _actions.h) and writes what they answer. The tree
// is CBrowserTree's; the browser object holds the state that outlives the window.
#pragma once

#include "filtersdatabase_tree.h"

#include "dialogs/common/modal_dialog_window.h"

#include "filtergui/filters_database_dlg.h"

#include <windows.h>

class CFiltersDatabaseWindow : public CModalDialog {
public:
    explicit CFiltersDatabaseWindow(CVoFiltersDatabaseDlg& browser)
        : CModalDialog(&browser), m_d(browser), m_tree(browser) {}

    // The window of the open browser; null when none is open.
    static CFiltersDatabaseWindow* Of(const CVoFiltersDatabaseDlg& browser);

    void FillTree();
    void ClearTree();
    int GetSelectedFilterIndex(unsigned& index);
    int UpdateNameEdit();
    void ShowFilterDetails();
    void AddCustomFilterToTree(const CVoStringW& name);
    void CreateToolbar();
    // The search toolbar at the top left of its placeholder.
    void PlaceToolbar();
    void EnableFindButtons(bool enable);
    void FindNext();
    void FindPrevious();
    void RememberSearchText(const CVoStringW& text, unsigned limit);
    void SetFilterToPosition();
    void RenameUserName();
    void DeleteSelectedFilter();

private:
    bool OnInit() override;
    void OnDpiChanged() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    void OnDestroy() override;

    void PlaceWindow();
    void SetLabels();
    void FillPositionCombo();
    void FillSearchCombo();
    void OnTreeSelectionChanged();
    void OnTreeDoubleClick();
    void OnClose();
    void OnSearchComboChanged(int code);
    void RunEditor(int mode);
    // The panel for a selection that is no filter: rows hidden, name edit empty and disabled.
    void HideFilterDetails();
    // The search text of combo 1053, at most 255 characters.
    CVoStringW SearchText() const;
    // The position chosen in combo 1055; -1 when none.
    long long ChosenPosition() const;
    void NotifyPosition(uint32_t position);
    CVoFilterDialog* Owner() const { return m_d.m_pOwner; }

    CVoFiltersDatabaseDlg& m_d;
    CBrowserTree m_tree;
};
