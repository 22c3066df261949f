// The changer dialog's window. An object of this class borrows the dialog window and the
// changer object it shows, for the handling of one message; the changer object holds all the
// state.
#pragma once

#include "filtergui/filter_dialog.h"
#include "filtergui/vo_baseui.h"

#include <windows.h>

class CVoFiltersDatabaseDlg;

class CFilterDialogWindow {
public:
    CFilterDialogWindow(CVoFilterDialog& dialog, HWND wnd) : m_d(dialog), m_hWnd(wnd) {}

    // filterdialog_window.cpp: the dialog's life, description panel, browser and renaming.
    void OnInitDialog();
    void OnCommand(int id, int code);
    void OnDestroy();
    void OnSelectActualPosition();
    void OnSetPositionFilter(int position, const CVoFiltersDatabaseDlg* browser);
    void UpdateFilterDescription();

    // position_list.cpp: the list, the name edit and the toolbar.
    void BuildToolbar();
    void RefillPositionList();
    void UpdateNameEdit();
    void UpdateMoveButtons();
    // WM_VKEYTOITEM: the list box's own handling follows (-1).
    int OnListKey(int key);
    void MoveChangerToSelection();
    void DrawPositionItem(HDC dc, const RECT& row, int item, UINT state);
    static void DrawBrowseButton(HDC dc, const RECT& row);
    static bool OnToolbarCommand(SVoUiEvent& event, void* context);

private:
    void OnSelectionChanged();
    void OnNameEditLostFocus();
    void OpenDatabaseBrowser(int position);
    void EndWith(int result);
    void SetTitle();
    void ShowDescriptionLabel(int id, bool show, int row);
    bool CursorInBrowseSquare(int item) const;
    // Swaps the selected position with the one step rows away.
    void MoveSelection(int step);

    HWND Item(int id) const { return GetDlgItem(m_hWnd, id); }
    // The selected list index, -1 when none.
    int Selected() const;
    // The list text of an item, at most 255 characters.
    CVoStringW ItemText(int item) const;

    CVoFilterDialog& m_d;
    HWND m_hWnd;
};
