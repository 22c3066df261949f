/*
 * Without a window system these do nothing: selections read 0 and grandparents count as enabled.
 */
#include "dialog_platform.h"

void InitDialogControls() {}

void NotifyWindow(HWND, unsigned) {}

void ShowErrorMessageBox(HWND, const CVoStringW&) {}

unsigned SelectedListIndex(HWND) {
    return 0;
}

bool IsGrandParentEnabled(HWND) {
    return true;
}
