// The filter changer dialog: its template, its life, the description panel, the database
// browser's entry and the renaming of filters.
#include "filterdialog_window.h"

#include "dialog_platform.h"
#include "filter_description.h"
#include "module.h"
#include "position_list_layout.h"
#include "resources/resource_ids.h"

#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_locale.h"
#include "filtergui/vo_translation.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// The one open changer dialog; DoModal refuses to open a second one.
HWND s_hOpenDialog = nullptr;

constexpr int kMaxNameChars = 120;
constexpr int kNameBuffer = 256;

const wchar_t* Tr(const wchar_t* text) {
    return VO_GetTranslation(text, __FILE__);
}

const DLGTEMPLATE* LoadTurretTemplate(HMODULE module, LANGID language) {
    const HRSRC resource = FindResourceExW(module, RT_DIALOG, L"IDD_FILTER_TURRET", language);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

CVoFilterDialog* DialogOf(HWND wnd) {
    return reinterpret_cast<CVoFilterDialog*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

INT_PTR HandleMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CVoFilterDialog*>(lParam);
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
        CFilterDialogWindow(*dialog, wnd).OnInitDialog();
        return FALSE; // the focus is set: on the list
    }
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlID != IDC_POSITION_LIST)
            return FALSE;
        measure->itemHeight = static_cast<UINT>(PositionRowHeight(VO_GetGuiZoom()));
        return TRUE;
    }
    CVoFilterDialog* dialog = DialogOf(wnd);
    if (!dialog)
        return FALSE;
    CFilterDialogWindow window(*dialog, wnd);
    switch (message) {
    case WM_COMMAND:
        window.OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlID != IDC_POSITION_LIST)
            return FALSE;
        window.DrawPositionItem(draw->hDC, draw->rcItem, static_cast<int>(draw->itemID),
                                draw->itemState);
        return TRUE;
    }
    case WM_VKEYTOITEM:
        return window.OnListKey(LOWORD(wParam));
    case WMU_SELECT_ACTUAL_POSITION:
        window.OnSelectActualPosition();
        return TRUE;
    case WMU_SET_POSITION_FILTER:
        window.OnSetPositionFilter(static_cast<int>(wParam),
                                   reinterpret_cast<const CVoFiltersDatabaseDlg*>(lParam));
        return TRUE;
    case WM_DESTROY:
        window.OnDestroy();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK FilterDialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(wnd, message, wParam, lParam);
    } catch (...) {
        VO_Assert("no exception in the changer dialog", __FILE__, __LINE__);
        return FALSE;
    }
}

} // namespace

int CVoFilterDialog::DoModal() {
    if (s_hOpenDialog)
        return 2;
    const HMODULE module = FilterGuiModule();
    const DLGTEMPLATE* dialogTemplate =
        LoadTurretTemplate(module, CVoLocale::GetModuleLangId(module));
    if (!dialogTemplate)
        dialogTemplate = LoadTurretTemplate(module, CVoLocale::GetSecondaryLangID());
    if (!dialogTemplate)
        return 2;
    m_bParentEnabled = IsGrandParentEnabled(m_hParent);
    const INT_PTR result = DialogBoxIndirectParamW(
        module, dialogTemplate, m_hParent, FilterDialogProc, reinterpret_cast<LPARAM>(this));
    return result == 1 ? 1 : 2;
}

void CFilterDialogWindow::OnInitDialog() {
    m_d.m_hWnd = m_hWnd;
    s_hOpenDialog = m_hWnd;
    SetTitle();
    CVoUIHelper::AlignWnd(m_hWnd, m_d.m_hParent, CVoUIHelper::eAlignCenter);
    SendMessageW(Item(IDC_FILTER_NAME), EM_LIMITTEXT, kMaxNameChars, 0);
    EnsureDatabaseLoaded();
    RefillPositionList();
    SendMessageW(Item(IDC_POSITION_LIST), LB_SETCURSEL, m_d.m_nActualPos.load(), 0);
    // No task bar button of its own: the dialog belongs to the application's window.
    const LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
    // Every placement gets the full dialog, so that each disable-GUI event is matched by the
    // enable-GUI event of WM_DESTROY.
    UpdateFilterDescription();
    m_d.DisableGUI();
    BuildToolbar();
    SetFocus(Item(IDC_POSITION_LIST));
}

void CFilterDialogWindow::SetTitle() {
    CVoStringW title = Tr(m_d.m_ePlacement == VO_OFP_FILTERBLOCK ? L"Filter Block Settings - "
                                                                 : L"Filters Settings - ");
    title += Tr(m_d.m_strChangerName.c_str());
    SetWindowTextW(m_hWnd, title.c_str());
}

void CFilterDialogWindow::OnCommand(int id, int code) {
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
    EndDialog(m_hWnd, result);
}

void CFilterDialogWindow::OnDestroy() {
    delete m_d.m_pToolbar;
    m_d.m_pToolbar = nullptr;
    m_d.EnableGUI();
    m_d.m_hWnd = nullptr;
    s_hOpenDialog = nullptr;
}

void CFilterDialogWindow::OnSelectActualPosition() {
    SendMessageW(Item(IDC_POSITION_LIST), LB_SETCURSEL, m_d.m_nActualPos.load(), 0);
    // The panel and the name edit follow the selection, so that a rename never takes the
    // name of the previously selected position.
    UpdateFilterDescription();
    UpdateMoveButtons();
}

void CFilterDialogWindow::OnSetPositionFilter(int position, const CVoFiltersDatabaseDlg* browser) {
    if (!browser || position < 0 || position >= m_d.m_nPositionCount)
        return;
    m_d.m_pPositions[position].m_cOpticalFilter = browser->m_cFilter;
    SendMessageW(Item(IDC_POSITION_LIST), LB_SETCURSEL, position, 0);
    RefillPositionList();
    UpdateFilterDescription();
    UpdateMoveButtons();
}

void CFilterDialogWindow::OnSelectionChanged() {
    UpdateFilterDescription();
    UpdateNameEdit();
    const int selected = Selected();
    if (selected >= 0 && CursorInBrowseSquare(selected))
        OpenDatabaseBrowser(selected);
    UpdateMoveButtons();
}

bool CFilterDialogWindow::CursorInBrowseSquare(int item) const {
    const HWND list = Item(IDC_POSITION_LIST);
    RECT row{};
    if (SendMessageW(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        return false;
    // Whatever changed the selection, the mouse position decides.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(list, &cursor);
    const SPixelSpan square = BrowseSquare(row.right, row.bottom - row.top);
    return cursor.x >= square.left && cursor.x < square.right && cursor.y >= row.top &&
           cursor.y < row.bottom;
}

void CFilterDialogWindow::OpenDatabaseBrowser(int position) {
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &m_d;
    browser.m_hNotifyWnd = m_hWnd;
    browser.m_cFilter = m_d.m_pPositions[position].m_cOpticalFilter;
    browser.m_nPosition = position;
    browser.m_strChangerName = m_d.m_strChangerName;
    browser.m_aSearchList = GetSearchList();
    const int items = static_cast<int>(SendMessageW(Item(IDC_POSITION_LIST), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < items && i < m_d.m_nPositionCount; ++i) {
        const CVoStringW text = ItemText(i);
        SPositionFilterName record{text, text};
        if (m_d.m_pPositions[i].m_bChangeable) {
            unsigned index = 0;
            if (g_sFilterDatabase.FindFilter(text, index, eNameShown) == 0) {
                const CVoOpticalFilter& filter = g_sFilterDatabase[index].m_cOpticalFilter;
                record = {filter.GetOriginalName(), filter.GetName()};
            }
        } else if (i != position) {
            record = {kReservedPositionMarker, kReservedPositionMarker};
        } else {
            const CVoStringW text = CVoStringW::Formatted(
                Tr(L"The filter can not be changed.\r\nPosition %d is reserved for \"%s\" "
                   L"filter only."),
                position + 1, m_d.m_pPositions[position].m_cOpticalFilter.GetName());
            VO_MessageBox_(m_hWnd, text.c_str(), Tr(L"Error"), MB_OK | MB_ICONERROR, -1);
            return;
        }
        browser.m_aPositions.push_back(record);
    }
    // The browser dialog plugs in here: it runs modally with this window as owner and puts
    // its choices on positions through WMU_SET_POSITION_FILTER.
}

void CFilterDialogWindow::OnNameEditLostFocus() {
    const HWND edit = Item(IDC_FILTER_NAME);
    wchar_t typed[kNameBuffer] = {};
    GetWindowTextW(edit, typed, kNameBuffer);
    const CVoStringW newName(typed);
    const CVoStringW oldName = ItemText(Selected());
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(newName, index, eNameShown) == 0 &&
        std::wcsncmp(newName.c_str(), oldName.c_str(), kNameBuffer) != 0) {
        VO_MessageBox_(m_hWnd, Tr(L"This user name already exist in databases"), Tr(L"Error"), 0,
                       -1);
        SetFocus(edit);
        return;
    }
    const int selected = Selected();
    if (selected < 0 || selected >= m_d.m_nPositionCount ||
        g_sFilterDatabase.FindFilter(oldName, index, eNameShown) != 0)
        return;
    g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(newName);
    CVoOpticalFilter& filter = m_d.m_pPositions[selected].m_cOpticalFilter;
    m_d.UpdateFilterChangerUserNames(filter.GetName(), newName);
    filter.SetUserName(newName);
    RefillPositionList();
}

void CFilterDialogWindow::UpdateFilterDescription() {
    const HWND edit = Item(IDC_FILTER_NAME);
    SetWindowTextW(edit, L"");
    const CVoStringW shownName = ItemText(Selected());
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(shownName, index, eNameShown) != 0) {
        for (const int label : {IDC_MIRROR_LABEL, IDC_EXCITATION_LABEL, IDC_EMISSION_LABEL})
            ShowWindow(Item(label), SW_HIDE);
        for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
            ShowWindow(Item(IDC_DESCRIPTION_LEFT + r), SW_HIDE);
            ShowWindow(Item(IDC_DESCRIPTION_RIGHT + r), SW_HIDE);
        }
        EnableWindow(edit, FALSE);
        return;
    }
    const SFilterDescription panel =
        DescribeFilter(g_sFilterDatabase[index].m_cOpticalFilter, shownName);
    EnableWindow(edit, panel.nameEditEnabled);
    // Every text is set, so that no row keeps a text of the filter shown before.
    for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
        const int show = r < static_cast<int>(panel.rows) ? SW_SHOW : SW_HIDE;
        SetDlgItemTextW(m_hWnd, IDC_DESCRIPTION_LEFT + r, panel.left[r].c_str());
        SetDlgItemTextW(m_hWnd, IDC_DESCRIPTION_RIGHT + r, panel.right[r].c_str());
        ShowWindow(Item(IDC_DESCRIPTION_LEFT + r), show);
        ShowWindow(Item(IDC_DESCRIPTION_RIGHT + r), show);
    }
    ShowWindow(Item(IDC_MIRROR_LABEL), panel.mirrorLabel ? SW_SHOW : SW_HIDE);
    ShowDescriptionLabel(IDC_EXCITATION_LABEL, panel.excitationLabel, panel.excitationRow);
    ShowDescriptionLabel(IDC_EMISSION_LABEL, panel.emissionLabel, panel.emissionRow);
    UpdateNameEdit();
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A group label stands level with the first row of its spectrum.
void CFilterDialogWindow::ShowDescriptionLabel(int id, bool show, int row) {
    const HWND label = Item(id);
    if (!show || row < 0 || row >= DESCRIPTION_ROWS) {
        ShowWindow(label, SW_HIDE);
        return;
    }
    RECT labelRect{};
    RECT rowRect{};
    GetWindowRect(label, &labelRect);
    GetWindowRect(Item(IDC_DESCRIPTION_LEFT + row), &rowRect);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&labelRect), 2);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rowRect), 2);
    SetWindowPos(label, nullptr, labelRect.left, rowRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int CFilterDialogWindow::Selected() const {
    const LRESULT selected = SendMessageW(Item(IDC_POSITION_LIST), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

CVoStringW CFilterDialogWindow::ItemText(int item) const {
    const HWND list = Item(IDC_POSITION_LIST);
    if (item < 0)
        return CVoStringW();
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, item, 0);
    if (length == LB_ERR)
        return CVoStringW();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    return CVoStringW(text.data(), static_cast<int>(std::min<LRESULT>(length, kNameBuffer - 1)));
}
