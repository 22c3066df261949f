/*
 * Writes a filter description into the panel controls shared by two dialogs. Rows of two text
 * columns are addressed as a base id plus the row index; a mirror label is shown or hidden, and
 * the excitation and emission labels are moved level with a given row. ShowDescriptionPanel writes
 * and shows the rows first and places the labels last. The two Hide functions clear rows and
 * labels separately.
 */
#include "description_panel_window.h"

#include "resources/resource_ids.h"

namespace {

// A group label stands level with the first row of its spectrum.
void ShowLabelAtRow(HWND dialog, int id, bool show, int row) {
    const HWND label = GetDlgItem(dialog, id);
    // A label that is not to be shown, or whose row lies outside the panel, is hidden instead of
    // moved.
    if (!show || row < 0 || row >= DESCRIPTION_ROWS) {
        ShowWindow(label, SW_HIDE);
        return;
    }
    RECT labelRect{};
    RECT rowRect{};
    GetWindowRect(label, &labelRect);
    GetWindowRect(GetDlgItem(dialog, IDC_DESCRIPTION_LEFT + row), &rowRect);
    // Both rectangles come in screen coordinates. Mapped into the dialog, the label keeps its own
    // x and takes the row's top.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&labelRect), 2);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rowRect), 2);
    SetWindowPos(label, nullptr, labelRect.left, rowRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace

void ShowDescriptionPanel(HWND dialog, const SFilterDescription& description) {
    for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
        // Rows at or past description.rows still get their text written, then are hidden.
        const int show = r < static_cast<int>(description.rows) ? SW_SHOW : SW_HIDE;
        SetDlgItemTextW(dialog, IDC_DESCRIPTION_LEFT + r, description.left[r].c_str());
        SetDlgItemTextW(dialog, IDC_DESCRIPTION_RIGHT + r, description.right[r].c_str());
        ShowWindow(GetDlgItem(dialog, IDC_DESCRIPTION_LEFT + r), show);
        ShowWindow(GetDlgItem(dialog, IDC_DESCRIPTION_RIGHT + r), show);
    }
    ShowWindow(GetDlgItem(dialog, IDC_MIRROR_LABEL), description.mirrorLabel ? SW_SHOW : SW_HIDE);
    ShowLabelAtRow(dialog, IDC_EXCITATION_LABEL, description.excitationLabel,
                   description.excitationRow);
    ShowLabelAtRow(dialog, IDC_EMISSION_LABEL, description.emissionLabel, description.emissionRow);
}

void HideDescriptionRows(HWND dialog) {
    for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
        ShowWindow(GetDlgItem(dialog, IDC_DESCRIPTION_LEFT + r), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, IDC_DESCRIPTION_RIGHT + r), SW_HIDE);
    }
}

void HideDescriptionLabels(HWND dialog) {
    for (const int id : {IDC_MIRROR_LABEL, IDC_EXCITATION_LABEL, IDC_EMISSION_LABEL})
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}
