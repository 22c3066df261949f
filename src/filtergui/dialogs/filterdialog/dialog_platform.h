// The window-system services that the portable changer logic needs. On Windows they are
// Win32 calls; elsewhere there are no windows and they do nothing.
#pragma once

#include "filtergui/filter_dialog.h"

// Registers the common controls the dialogs use.
void InitDialogControls();
// Sends message to window without waiting when the window belongs to another thread.
void NotifyWindow(HWND window, unsigned message);
// An error message for the user, owned by owner (or by nobody when owner is null or no longer
// a window). It goes to the error message sink.
void ShowErrorMessage(HWND owner, const CVoStringW& text);
// The platform's own sink: a message box on Windows, nothing elsewhere.
void ShowErrorMessageBox(HWND owner, const CVoStringW& text);
// Replaces the sink of error messages (null: the platform's own), so that tests can read the
// messages where no one can answer a message box; returns the sink it replaces.
using PErrorMessageSink = void (*)(HWND owner, const CVoStringW& text);
FILTERGUI_API PErrorMessageSink SetErrorMessageSink(PErrorMessageSink sink);
// Whether the parent window's own parent exists and is enabled.
bool IsGrandParentEnabled(HWND parent);
// The 0-based selection of the dialog's position list; 0 without a window or a selection.
unsigned SelectedListIndex(HWND dialog);
