// The changer dialog's window on the modal host: it reads the controls, asks the model
// (filterdialog_model.h) and writes what it answers. The position list box and the Up/Down
// toolbar are filled and drawn by CPositionListWindow. The changer object holds all the
// state; this object lives while the dialog runs.
#pragma once

#include "filterdialog_model.h"
#include "position_list_window.h"

#include "dialogs/common/modal_dialog_window.h"

#include "filtergui/filter_dialog.h"

#include <windows.h>

class CVoFiltersDatabaseDlg;

class CFilterDialogWindow : public CModalDialog {
public:
    explicit CFilterDialogWindow(CVoFilterDialog& dialog)
        : CModalDialog(&dialog), m_d(dialog), m_list(dialog, dialog.m_pToolbar) {}

private:
    bool OnInit() override;
    bool OnCommand(int id, int code) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& measure) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& draw) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnDestroy() override;
    void OnDpiChanged() override { m_list.OnDpiChanged(); }

    void OnSelectActualPosition();
    void OnSetPositionFilter(int position, const CVoFiltersDatabaseDlg* browser);
    void OnSelectionChanged();
    void OnNameEditLostFocus();
    // WM_VKEYTOITEM: Delete empties the selected position.
    void OnListKey(int key);
    void OnMove(int step);
    void MoveChangerToSelection();
    void OpenDatabaseBrowser(int position);
    void EndWith(int result);
    // The list rebuilt from the positions, then the name edit.
    void RefillPositionList();
    void UpdateNameEdit();
    void UpdateFilterDescription();
    void UpdateMoveButtons();
    // The toolbar's callback; its context is the toolbar.
    static bool OnToolbarCommand(SVoUiEvent& event, void* toolbar);

    CFilterDialogModel Model() const { return CFilterDialogModel(m_d, g_sFilterDatabase); }

    CVoFilterDialog& m_d;
    CPositionListWindow m_list;
};
