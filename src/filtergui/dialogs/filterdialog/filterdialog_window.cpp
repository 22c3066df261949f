// The filter changer dialog: its template, its life, the description panel, the database
// browser's entry, the renaming of filters and the position list's actions.
#include "filterdialog_window.h"

#include "dialog_platform.h"
#include "resources/resource_ids.h"

#include "dialogs/common/description_panel_window.h"
#include "dialogs/common/save_report.h"
#include "dialogs/common/translate.h"

#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_dmapi.h"

namespace {

// The one open changer dialog; DoModal refuses to open a second one.
HWND s_hOpenDialog = nullptr;

constexpr int kMaxNameChars = 120;
constexpr int kNameBuffer = 256;

} // namespace

int CVoFilterDialog::DoModal() {
    if (s_hOpenDialog)
        return 2;
    const DLGTEMPLATE* dialogTemplate = CModalDialog::FindTemplate(L"IDD_FILTER_TURRET");
    if (!dialogTemplate)
        return 2;
    m_bParentEnabled = IsGrandParentEnabled(m_hParent);
    CFilterDialogWindow window(*this);
    return window.Run(*dialogTemplate, m_hParent) == 1 ? 1 : 2;
}

bool CFilterDialogWindow::OnInit() {
    m_d.m_hWnd = Wnd();
    s_hOpenDialog = Wnd();
    m_list.Attach(Wnd());
    SetWindowTextW(Wnd(), Model().Title().c_str());
    CVoUIHelper::AlignWnd(Wnd(), m_d.m_hParent, CVoUIHelper::eAlignCenter);
    SendMessageW(Item(IDC_FILTER_NAME), EM_LIMITTEXT, kMaxNameChars, 0);
    EnsureDatabaseLoaded();
    RefillPositionList();
    m_list.Select(m_d.m_nActualPos.load());
    // No task bar button of its own: the dialog belongs to the application's window.
    const LONG_PTR exStyle = GetWindowLongPtrW(Wnd(), GWL_EXSTYLE);
    SetWindowLongPtrW(Wnd(), GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
    // Every placement gets the full dialog, so that each disable-GUI event is matched by the
    // enable-GUI event of WM_DESTROY.
    UpdateFilterDescription();
    m_d.DisableGUI();
    m_list.BuildToolbar(&CFilterDialogWindow::OnToolbarCommand,
                        Model().MoveButtons(m_list.Selected()));
    SetFocus(Item(IDC_POSITION_LIST));
    return false; // the focus is set: on the list
}

bool CFilterDialogWindow::OnCommand(int id, int code) {
    if (id == IDOK || id == IDCANCEL) {
        if (code == BN_CLICKED)
            EndWith(id == IDOK ? 1 : 2);
    } else if (id == IDC_POSITION_LIST) {
        if (code == LBN_SELCHANGE)
            OnSelectionChanged();
        else if (code == LBN_DBLCLK)
            MoveChangerToSelection();
    } else if (id == IDC_FILTER_NAME && code == EN_KILLFOCUS) {
        OnNameEditLostFocus();
    }
    return true;
}

bool CFilterDialogWindow::OnMeasureItem(MEASUREITEMSTRUCT& measure) {
    if (measure.CtlID != IDC_POSITION_LIST)
        return false;
    m_list.Attach(Wnd()); // the list measures while it is made, before WM_INITDIALOG
    measure.itemHeight = static_cast<UINT>(m_list.RowHeight());
    return true;
}

bool CFilterDialogWindow::OnDrawItem(const DRAWITEMSTRUCT& draw) {
    if (draw.CtlID != IDC_POSITION_LIST)
        return false;
    m_list.DrawPositionItem(draw.hDC, draw.rcItem, static_cast<int>(draw.itemID), draw.itemState);
    return true;
}

bool CFilterDialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
    case WM_VKEYTOITEM:
        OnListKey(LOWORD(wParam));
        result = -1; // the list box's own handling follows
        return true;
    case WMU_SELECT_ACTUAL_POSITION:
        OnSelectActualPosition();
        result = TRUE;
        return true;
    case WMU_SET_POSITION_FILTER:
        OnSetPositionFilter(static_cast<int>(wParam),
                            reinterpret_cast<const CVoFiltersDatabaseDlg*>(lParam));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void CFilterDialogWindow::EndWith(int result) {
    // A name being edited is applied first, as if the user had left the edit.
    const HWND edit = Item(IDC_FILTER_NAME);
    if (GetFocus() == edit) {
        SetFocus(Item(IDC_POSITION_LIST));
        if (GetFocus() == edit)
            return; // the name was refused and the user is back at it
    }
    g_sFilterDatabase.Save();
    // The user's filters must not vanish without a word: a save that failed, or that had to
    // give filters other names, is told before the dialog goes.
    const SUserFileSaveStatus saved = GetLastSaveStatus();
    const CVoStringW report = SaveReportText(saved);
    if (!report.IsEmpty())
        VO_MessageBox_(
            Wnd(), report.c_str(), SaveReportCaption(saved),
            MB_OK | (saved.m_eResult == eUserFileNotSaved ? MB_ICONERROR : MB_ICONWARNING), -1);
    EndDialog(Wnd(), result);
}

void CFilterDialogWindow::OnDestroy() {
    m_list.DestroyToolbar();
    m_d.EnableGUI();
    m_d.m_hWnd = nullptr;
    s_hOpenDialog = nullptr;
}

void CFilterDialogWindow::OnSelectActualPosition() {
    m_list.Select(m_d.m_nActualPos.load());
    // The panel and the name edit follow the selection, so that a rename never takes the
    // name of the previously selected position.
    UpdateFilterDescription();
    UpdateMoveButtons();
}

void CFilterDialogWindow::OnSetPositionFilter(int position, const CVoFiltersDatabaseDlg* browser) {
    if (!browser || !Model().PutFilter(position, browser->m_cFilter))
        return;
    m_list.Select(position);
    RefillPositionList();
    UpdateFilterDescription();
    UpdateMoveButtons();
}

void CFilterDialogWindow::OnSelectionChanged() {
    UpdateFilterDescription();
    UpdateNameEdit();
    const int selected = m_list.Selected();
    if (selected >= 0 && m_list.CursorInBrowseSquare(selected))
        OpenDatabaseBrowser(selected);
    UpdateMoveButtons();
}

void CFilterDialogWindow::OpenDatabaseBrowser(int position) {
    CVoFiltersDatabaseDlg browser;
    CVoStringW refusal;
    if (!Model().PrepareBrowser(position, browser, refusal)) {
        if (!refusal.IsEmpty())
            VO_MessageBox_(Wnd(), refusal.c_str(), Tr(L"Error"), MB_OK | MB_ICONERROR, -1);
        return;
    }
    browser.m_hNotifyWnd = Wnd();
    // The browser puts its choices on positions through WMU_SET_POSITION_FILTER while it runs.
    m_d.EnableGUI();
    browser.DoModal(Wnd());
    m_d.DisableGUI();
    GetSearchList() = browser.m_aSearchList;
    SetFocus(Item(IDC_POSITION_LIST));
    EnableWindow(Wnd(), TRUE);
    // Filters edited, renamed or deleted in the browser show at once.
    RefillPositionList();
    UpdateFilterDescription();
}

void CFilterDialogWindow::OnNameEditLostFocus() {
    const HWND edit = Item(IDC_FILTER_NAME);
    wchar_t typed[kNameBuffer] = {};
    GetWindowTextW(edit, typed, kNameBuffer);
    switch (Model().Rename(m_list.Selected(), CVoStringW(typed))) {
    case ERenameResult::eBadName:
        VO_MessageBox_(Wnd(),
                       Tr(L"A filter name holds at most 255 characters and no line breaks or "
                          L"other control characters."),
                       Tr(L"Error"), 0, -1);
        SetFocus(edit);
        break;
    case ERenameResult::eRefused:
        VO_MessageBox_(Wnd(), Tr(L"This user name already exist in databases"), Tr(L"Error"), 0,
                       -1);
        SetFocus(edit);
        break;
    case ERenameResult::eRenamed:
        RefillPositionList();
        break;
    case ERenameResult::eNothing:
        break;
    }
}

void CFilterDialogWindow::OnListKey(int key) {
    if (key == VK_DELETE && Model().Empty(m_list.Selected())) {
        RefillPositionList();
        // The emptied position is changeable now: panel and buttons follow.
        UpdateFilterDescription();
        UpdateMoveButtons();
    }
}

void CFilterDialogWindow::OnMove(int step) {
    const int moved = Model().Move(m_list.Selected(), step);
    if (moved < 0)
        return;
    m_list.Select(moved);
    RefillPositionList();
    UpdateMoveButtons();
}

void CFilterDialogWindow::MoveChangerToSelection() {
    const int selected = m_list.Selected();
    if (selected < 0)
        return;
    const CDMApi_LogDevId_FilterChanger changer =
        DMApi::FilterChanger_GetIdByKey(m_d.m_strChangerName.c_str());
    DMApi::FilterChanger_SetPosition(changer, static_cast<unsigned>(selected));
}

bool CFilterDialogWindow::OnToolbarCommand(SVoUiEvent& event, void* /*toolbar*/) {
    if (event.m_nKind != SVoUiEvent::eButtonPressed || !event.m_pToolbar)
        return false;
    CVoButtonToolbar& toolbar = *event.m_pToolbar;
    const HWND dialogWnd = GetParent(toolbar.GetHwnd());
    auto* window = dynamic_cast<CFilterDialogWindow*>(CModalDialog::WindowOf(dialogWnd));
    if (!window || !CModalDialog::StateOf<CVoFilterDialog>(dialogWnd))
        return false;
    const int step = CPositionListWindow::MoveStepOf(toolbar, event.m_nButton);
    if (step == 0)
        return false;
    window->OnMove(step);
    event.m_nResult = 0;
    return true;
}

void CFilterDialogWindow::RefillPositionList() {
    m_list.Fill(Model().RefreshRows());
    UpdateNameEdit();
}

void CFilterDialogWindow::UpdateNameEdit() {
    const SNameEdit edit = Model().NameEdit(m_list.Selected());
    SetWindowTextW(Item(IDC_FILTER_NAME), edit.text.c_str());
    EnableWindow(Item(IDC_FILTER_NAME), edit.enabled);
}

void CFilterDialogWindow::UpdateMoveButtons() {
    m_list.EnableMoveButtons(Model().MoveButtons(m_list.Selected()));
}

void CFilterDialogWindow::UpdateFilterDescription() {
    ShowDescriptionPanel(Wnd(), Model().Panel(m_list.Selected()).description);
    UpdateNameEdit();
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
