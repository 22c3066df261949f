// The changer dialog's position list box and its Up/Down toolbar: rows filled from the texts
// the model gives, each drawn with its number, the colour swatch of its position's filter and
// the "..." square; the toolbar built in its placeholder and enabled as told. Knows no rule of
// the dialog; it borrows the dialog window, the changer and the changer's toolbar slot.
#pragma once

#include "position_list_layout.h"

#include "filtergui/filter_dialog.h"
#include "filtergui/vo_baseui.h"

#include <windows.h>

#include <vector>

class CPositionListWindow {
public:
    CPositionListWindow(CVoFilterDialog& changer, CVoButtonToolbar*& toolbar)
        : m_d(changer), m_pToolbar(toolbar) {}

    void Attach(HWND dialog) { m_hWnd = dialog; }

    // The selected list index, -1 when none.
    int Selected() const;
    void Select(int item);
    // One row per text, item data its index; the selection stays where it was (row 0 when
    // there was none).
    void Fill(const std::vector<CVoStringW>& rows);
    // Whether the mouse cursor is now over the "..." square of the row.
    bool CursorInBrowseSquare(int item) const;

    // The row height for the dialog's display scale (the list may not exist yet).
    int RowHeight() const;
    void DrawPositionItem(HDC dc, const RECT& row, int item, UINT state) const;
    static void DrawBrowseButton(HDC dc, const RECT& row, const CDisplayScale& scale);
    // The display scale changed: rows, toolbar and its place follow.
    void OnDpiChanged();

    // The toolbar: callback receives the toolbar as its context.
    void BuildToolbar(PVoUiEventCallback callback, const SMoveButtons& enabled);
    void EnableMoveButtons(const SMoveButtons& enabled);
    // The rows a pressed button moves the selection by (the command it has in its current
    // state); 0 for a command that moves nothing.
    static int MoveStepOf(CVoButtonToolbar& toolbar, int button);
    void DestroyToolbar();

private:
    HWND List() const;
    // The toolbar right-aligned at the top of its placeholder.
    void PlaceToolbar();
    // The list text of an item, at most 255 characters.
    CVoStringW ItemText(int item) const;

    CVoFilterDialog& m_d;
    CVoButtonToolbar*& m_pToolbar;
    HWND m_hWnd = nullptr;
};
