// The channel planner's window on the modal host: the probe list with check boxes, and on every
// change of the checks the model's matrix, legend and assignment written into their controls.
#include "channelplanner_model.h"

#include "dialogs/common/modal_dialog_window.h"
#include "resources/resource_ids.h"

#include "filtergui/channel_planner_dlg.h"
#include "filtergui/filter_dialog.h"
#include "filtergui/vo_translation.h"

#include <windows.h>

#include <commctrl.h>

// The dialog object: the changers it plans for and the channels read from them once.
class CVoChannelPlannerDlg {
public:
    virtual ~CVoChannelPlannerDlg() = default;

    // Either object may be null: Positions then gives no positions, and ChangerChannels receives
    // an empty list for it.
    CVoFilterDialog* m_pChanger = nullptr;
    CVoFilterDialog* m_pLasers = nullptr;
    // Filled once in OnInit and reused by every Update, so a change of the checks never reads the
    // changers again.
    std::vector<SPlannerChannel> m_aChannels;
};

namespace {

constexpr wchar_t kTemplateName[] = L"IDD_CHANNELPLANNER";

// Collects the changer's non-null positions in order. A null changer gives an empty list because
// the loop condition tests it before the first call.
std::vector<const CFilterItem*> Positions(CVoFilterDialog* changer) {
    std::vector<const CFilterItem*> positions;
    for (int i = 0; changer && i < changer->GetPositionCount(); ++i)
        if (const CFilterItem* item = changer->GetPosition(i))
            positions.push_back(item);
    return positions;
}

class CPlannerWindow : public CModalDialog {
public:
    explicit CPlannerWindow(CVoChannelPlannerDlg& dialog) : CModalDialog(&dialog), m_d(dialog) {}

private:
    bool OnInit() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    void OnDpiChanged() override { Update(); }

    void FillProbes();
    void Update();
    void FillMatrix(const SPlannerView& view);

    CVoChannelPlannerDlg& m_d;
};

bool CPlannerWindow::OnInit() {
    // The channels must exist before FillProbes and Update run, because Update plans over
    // m_aChannels.
    m_d.m_aChannels = ChangerChannels(Positions(m_d.m_pChanger), Positions(m_d.m_pLasers));
    FillProbes();
    const HWND matrix = Item(IDC_PLANNER_MATRIX);
    ListView_SetExtendedListViewStyle(matrix, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    Update();
    return true;
}

void CPlannerWindow::FillProbes() {
    const HWND list = Item(IDC_PLANNER_PROBES);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The list needs one column to hold the item text. It starts at zero width and is sized to the
    // names once they are all inserted.
    column.cx = 0;
    ListView_InsertColumn(list, 0, &column);
    int row = 0;
    for (const auto& [name, index] : PlannerProbeEntries()) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = const_cast<wchar_t*>(name.c_str());
        // The catalogue index travels in lParam, so Update reads the index back from the item and
        // does not depend on its row.
        item.lParam = static_cast<LPARAM>(index);
        ListView_InsertItem(list, &item);
    }
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
}

bool CPlannerWindow::OnCommand(int id, int code) {
    // Both buttons end the dialog: Run then gives 1 for OK and 0 for Cancel, and
    // ShowChannelPlannerDialog passes these on.
    if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
        EndDialog(Wnd(), id == IDOK ? 1 : 0);
        return true;
    }
    return false;
}

bool CPlannerWindow::OnNotify(NMHDR& header, LRESULT& result) {
    if (header.idFrom != IDC_PLANNER_PROBES || header.code != LVN_ITEMCHANGED)
        return false;
    const NMLISTVIEW& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // LVN_ITEMCHANGED also comes for selection and focus changes. Only a change in the state-image
    // bits, which hold the check box, plans again.
    if ((change.uChanged & LVIF_STATE) &&
        ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
        Update();
    // Every item change of the probe list counts as handled with result 0, whether or not it
    // planned again.
    result = 0;
    return true;
}

void CPlannerWindow::Update() {
    const HWND list = Item(IDC_PLANNER_PROBES);
    std::vector<unsigned> checked;
    const int count = ListView_GetItemCount(list);
    // Checked probes are gathered in list order; an item whose lParam cannot be read is left out.
    for (int i = 0; i < count; ++i) {
        if (!ListView_GetCheckState(list, i))
            continue;
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        if (ListView_GetItem(list, &item))
            checked.push_back(static_cast<unsigned>(item.lParam));
    }
    // The view is recomputed from the checked indices each time: matrix, legend and assignment
    // together.
    const SPlannerView view = PlannerView(checked, m_d.m_aChannels);
    FillMatrix(view);
    SetDlgItemTextW(Wnd(), IDC_PLANNER_LEGEND, view.legend.c_str());
    const HWND assignment = Item(IDC_PLANNER_ASSIGNMENT);
    // The list box is emptied first, so no line of an earlier plan stays.
    SendMessageW(assignment, LB_RESETCONTENT, 0, 0);
    for (const CVoStringW& line : view.assignment)
        SendMessageW(assignment, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void CPlannerWindow::FillMatrix(const SPlannerView& view) {
    const HWND matrix = Item(IDC_PLANNER_MATRIX);
    // Redraw stays off while the columns and rows are rebuilt. Turning it back on does not repaint
    // by itself, hence the InvalidateRect at the end.
    SendMessageW(matrix, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(matrix);
    // Column 0 is deleted until deletion fails, which removes every column; the number of channels
    // may differ from the previous view.
    while (ListView_DeleteColumn(matrix, 0)) {
    }
    for (size_t c = 0; c < view.columns.size(); ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.fmt = c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.pszText = const_cast<wchar_t*>(view.columns[c].c_str());
        ListView_InsertColumn(matrix, static_cast<int>(c), &column);
    }
    // Cell 0 of a row becomes the item text (the probe name), and cells 1 onward become subitems
    // under the matching columns.
    for (size_t r = 0; r < view.rows.size(); ++r) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        item.pszText = const_cast<wchar_t*>(view.rows[r][0].c_str());
        ListView_InsertItem(matrix, &item);
        for (size_t c = 1; c < view.rows[r].size(); ++c)
            ListView_SetItemText(matrix, static_cast<int>(r), static_cast<int>(c),
                                 const_cast<wchar_t*>(view.rows[r][c].c_str()));
    }
    // Each column as wide as its widest text or its header, at the window's own scale.
    for (size_t c = 0; c < view.columns.size(); ++c)
        ListView_SetColumnWidth(matrix, static_cast<int>(c), LVSCW_AUTOSIZE_USEHEADER);
    SendMessageW(matrix, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(matrix, nullptr, TRUE);
}

} // namespace

// owner carries a window handle as an integer. The result is 1 for OK and 0 for Cancel. It is 2
// when the template is missing, when Run gives anything else (such as -1 when the window could not
// be made), or when an exception was caught.
int ShowChannelPlannerDialog(uint64_t owner, CVoFilterDialog* changer, CVoFilterDialog* lasers) {
    try {
        CVoChannelPlannerDlg dialog;
        dialog.m_pChanger = changer;
        dialog.m_pLasers = lasers;
        const DLGTEMPLATE* dialogTemplate = CModalDialog::FindTemplate(kTemplateName);
        if (!dialogTemplate)
            return 2;
        CPlannerWindow window(dialog);
        const INT_PTR result =
            window.Run(*dialogTemplate, reinterpret_cast<HWND>(static_cast<uintptr_t>(owner)));
        return result == 1 ? 1 : result == 0 ? 0 : 2;
    } catch (...) {
        VO_Assert("no exception leaves ShowChannelPlannerDialog", __FILE__, __LINE__);
        return 2;
    }
}
