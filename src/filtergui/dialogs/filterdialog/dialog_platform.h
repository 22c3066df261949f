// The window-system services that the portable changer logic needs. On Windows they are
// Win32 calls; elsewhere there are no windows and they do nothing.
#pragma once

#include "filtergui/filter_dialog.h"

// Registers the common controls the dialogs use.
void InitDialogControls();
// Sends message to window without waiting when the window belongs to another thread.
void NotifyWindow(HWND window, unsigned message);
// An error message box owned by owner (or by nobody).
void ShowErrorMessage(HWND owner, const CVoStringW& text);
// Whether the parent window's own parent exists and is enabled.
bool IsGrandParentEnabled(HWND parent);
// The 0-based selection of the dialog's position list; 0 without a window or a selection.
unsigned SelectedListIndex(HWND dialog);
