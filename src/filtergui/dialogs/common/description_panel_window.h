// The description panel's controls, shared by the changer dialog and the database browser: both
// templates give the group labels and the twelve rows of two columns the same ids.
#pragma once

#include "dialogs/filterdialog/filter_description.h"

#include <windows.h>

// Writes every row (so that no text of an earlier filter stays), shows the first rows that the
// description fills and hides the others, and shows each group label level with the first row
// of its spectrum.
void ShowDescriptionPanel(HWND dialog, const SFilterDescription& description);
// Hides both columns of all twelve rows; the group labels keep their state.
void HideDescriptionRows(HWND dialog);
// Hides the three group labels.
void HideDescriptionLabels(HWND dialog);
