/*
 * Carries out the dialog services with Win32 calls: registering the common controls, notifying
 * without blocking, showing a modal error box, and querying the position list and the parent
 * chain. Each of them accepts a null window handle.
 */
#include "dialog_platform.h"

#include "resources/resource_ids.h"

#include "dialogs/common/translate.h"

#include <windows.h>

#include <commctrl.h>

void InitDialogControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void NotifyWindow(HWND window, unsigned message) {
    if (window)
        SendNotifyMessageW(window, message, 0, 0);
}

void ShowErrorMessageBox(HWND owner, const CVoStringW& text) {
    // A parent that was destroyed meanwhile would keep the box from showing at all.
    if (owner && !IsWindow(owner))
        owner = nullptr;
    MessageBoxW(owner, text.c_str(), Tr(L"Error"), MB_OK | MB_ICONERROR);
}

bool IsGrandParentEnabled(HWND parent) {
    const HWND grandParent = parent ? GetParent(parent) : nullptr;
    return grandParent && IsWindowEnabled(grandParent);
}

unsigned SelectedListIndex(HWND dialog) {
    if (!dialog || !IsWindow(dialog))
        return 0;
    const LRESULT selected = SendDlgItemMessageW(dialog, IDC_POSITION_LIST, LB_GETCURSEL, 0, 0);
    // LB_ERR, meaning no selection, becomes 0, so a caller cannot tell it apart from the first
    // row.
    return selected == LB_ERR ? 0 : static_cast<unsigned>(selected);
}
