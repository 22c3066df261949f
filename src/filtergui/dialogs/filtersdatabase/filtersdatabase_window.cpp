// The filter database browser: its template, its life, the tree's notifications, the panel,
// the search toolbar and history, assignment, closing, renaming, the editor and deletion.
#include "filtersdatabase_window.h"

#include "filtersdatabase_actions.h"
#include "filtersdatabase_search.h"

#include "dialogs/common/description_panel_window.h"
#include "dialogs/common/translate.h"
#include "dialogs/filterdialog/dialog_platform.h"
#include "resources/resource_ids.h"

#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"
#include "filtergui/filter_new_duplicate_dlg.h"
#include "filtergui/vo_baseui.h"

#include <cwchar>

namespace {

// The name edit accepts at most this many characters; OnInit applies the limit with EM_LIMITTEXT.
constexpr int kMaxNameChars = 120;
// Texts typed by the user are read into buffers of this many characters.
constexpr int kTextBuffer = 256;

// One find button of the toolbar. EnableFindButtons matches name, text and text2 are translated
// before use, OnToolbarEvent matches command, and bitmap names the button's image.
struct SFindButton {
    const wchar_t* name;
    const wchar_t* text;
    const wchar_t* text2;
    const wchar_t* command;
    const wchar_t* bitmap;
    int id;
};

constexpr SFindButton kFindButtons[] = {
    {L"Down", L"Find Direction Down", L"Next", L"FindDown", L"ND_DOWN", IDC_FIND_DOWN},
    {L"Up", L"Find Direction Up", L"Previous", L"FindUp", L"ND_UP", IDC_FIND_UP},
};

// These buttons need a selected filter; they are disabled together when there is none.
constexpr int kEditorButtons[] = {IDC_EDIT_FILTER, IDC_DELETE_FILTER, IDC_DUPLICATE_FILTER};

// Returns false when either text is null, so a button without a name or command never matches.
bool SameText(const wchar_t* a, const wchar_t* b) {
    return a && b && std::wcscmp(a, b) == 0;
}

// Gives a control's window rectangle in dialog client coordinates; the count of 2 maps both
// corners.
RECT RectIn(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

// --- The state object's window operations: the open browser's window does them.

int CVoFiltersDatabaseDlg::DoModal(HWND parent) {
    // When the template is missing, the same 2 is returned without anything being shown.
    InitDialogControls();
    const DLGTEMPLATE* dialogTemplate = CModalDialog::FindTemplate(L"IDD_FILTRS_DATABASE");
    if (!dialogTemplate)
        return 2;
    CFiltersDatabaseWindow window(*this);
    window.Run(*dialogTemplate, parent);
    return 2; // the browser ends only through Close
}

// Maps the state object's m_hDlg to its window object. The result is null when no browser is open,
// because OnDestroy clears m_hDlg, or when that window is of another type. The forwarding methods
// below do nothing in that case, and those that return a code return -9.
CFiltersDatabaseWindow* CFiltersDatabaseWindow::Of(const CVoFiltersDatabaseDlg& browser) {
    return dynamic_cast<CFiltersDatabaseWindow*>(CModalDialog::WindowOf(browser.m_hDlg));
}

void CVoFiltersDatabaseDlg::FillTree() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->FillTree();
}

void CVoFiltersDatabaseDlg::ClearTree(HWND) {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->ClearTree();
}

int CVoFiltersDatabaseDlg::GetSelectedFilterIndex(unsigned& index) {
    CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this);
    return window ? window->GetSelectedFilterIndex(index) : -9;
}

// Returns the record's display name (GetName), not the base name the tree keys its items by.
int CVoFiltersDatabaseDlg::GetSelectedFilterName(CVoStringW& name) {
    unsigned index = 0;
    if (GetSelectedFilterIndex(index) != 0)
        return -9;
    name = g_sFilterDatabase[index].m_cOpticalFilter.GetName();
    return 0;
}

int CVoFiltersDatabaseDlg::UpdateNameEdit() {
    CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this);
    return window ? window->UpdateNameEdit() : -9;
}

void CVoFiltersDatabaseDlg::ShowFilterDetails() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->ShowFilterDetails();
}

void CVoFiltersDatabaseDlg::AddCustomFilterToTree(const CVoStringW& name) {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->AddCustomFilterToTree(name);
}

void CVoFiltersDatabaseDlg::DrawColorSwatches(HDC dc, const tagRECT& rect,
                                              const CVoOpticalFilter& filter) {
    // A window's DC tells its window; a memory DC only the DPI of the screen.
    const HWND wnd = WindowFromDC(dc);
    CBrowserTree::DrawColorSwatches(dc, rect, filter,
                                    wnd ? CDisplayScale::Of(wnd)
                                        : CDisplayScale(GetDeviceCaps(dc, LOGPIXELSY)));
}

void CVoFiltersDatabaseDlg::CreateToolbar() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->CreateToolbar();
}

void CVoFiltersDatabaseDlg::EnableFindButtons(bool enable) {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->EnableFindButtons(enable);
}

// This is the static toolbar callback. It finds the dialog as the parent of the toolbar window and
// reads the state object from the dialog's user data. It then runs the search that matches the
// pressed button's command. It returns true, with m_nResult set to 0, only for a FindUp or
// FindDown press.
bool CVoFiltersDatabaseDlg::OnToolbarEvent(SVoUiEvent& event, void*) {
    try {
        if (event.m_nKind != SVoUiEvent::eButtonPressed || !event.m_pToolbar)
            return false;
        CVoButtonToolbar& toolbar = *event.m_pToolbar;
        const HWND dialog = GetParent(toolbar.GetHwnd());
        auto* browser =
            dialog
                ? reinterpret_cast<CVoFiltersDatabaseDlg*>(GetWindowLongPtrW(dialog, GWLP_USERDATA))
                : nullptr;
        if (!browser)
            return false;
        // The command is looked up for the button's current command state, as the toolbar reports
        // it.
        const wchar_t* command = toolbar.GetButtonCommand(
            event.m_nButton,
            toolbar.GetButtonState(event.m_nButton, CVoButtonToolbar::eStateCommand));
        if (SameText(command, L"FindUp"))
            browser->FindPrevious();
        else if (SameText(command, L"FindDown"))
            browser->FindNext();
        else
            return false;
        event.m_nResult = 0;
        return true;
    } catch (...) {
        VO_Assert("no exception leaves the toolbar's callback", __FILE__, __LINE__);
        return false;
    }
}

void CVoFiltersDatabaseDlg::FindNext() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->FindNext();
}

void CVoFiltersDatabaseDlg::FindPrevious() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->FindPrevious();
}

// With no window open, the history still changes, directly in m_aSearchList, but no combo is
// refilled.
void CVoFiltersDatabaseDlg::RememberSearchText(const CVoStringW& text, unsigned limit) {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->RememberSearchText(text, limit);
    else
        ::RememberSearchText(m_aSearchList, text, limit);
}

void CVoFiltersDatabaseDlg::SetFilterToPosition() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->SetFilterToPosition();
}

void CVoFiltersDatabaseDlg::RenameUserName() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->RenameUserName();
}

void CVoFiltersDatabaseDlg::DeleteSelectedFilter() {
    if (CFiltersDatabaseWindow* window = CFiltersDatabaseWindow::Of(*this))
        window->DeleteSelectedFilter();
}

// --- The window's life.

bool CFiltersDatabaseWindow::OnInit() {
    // m_hDlg is set before anything else, so the state object's forwarding methods reach this
    // window during the steps below.
    CVoFiltersDatabaseDlg::s_pCurrentBrowser = &m_d;
    m_d.m_hDlg = Wnd();
    m_tree.Attach(Item(IDC_DATABASE_TREE));
    PlaceWindow();
    const HWND edit = Item(IDC_FILTER_NAME);
    SendMessageW(edit, EM_LIMITTEXT, kMaxNameChars, 0);
    // The edit shows the current position's user name, unless the index is out of range or
    // IsReservedPosition marks the position as reserved; then it stays empty.
    const bool known = m_d.m_nPosition < m_d.m_aPositions.size() &&
                       !IsReservedPosition(m_d.m_aPositions[m_d.m_nPosition]);
    SetWindowTextW(edit, known ? m_d.m_aPositions[m_d.m_nPosition].m_strUserName.c_str() : L"");
    SetWindowTextW(Wnd(), BrowserCaption(Owner() ? Owner()->GetPlacement() : VO_OFP_NONE).c_str());
    SetLabels();
    FillTree();
    m_tree.Subclass();
    FillPositionCombo();
    CreateToolbar();
    FillSearchCombo();
    // The find buttons start enabled only when the combo already has text, which is the newest
    // history entry that FillSearchCombo selected.
    EnableFindButtons(!SearchText().IsEmpty());
    // IDOK stays in the template but hidden: Enter in the dialog still sends it, and OnCommand
    // runs FindNext for it.
    ShowWindow(Item(IDOK), SW_HIDE);
    if (Owner())
        Owner()->DisableGUI();
    // The owner (the changer dialog) stays disabled while the browser is open.
    if (const HWND owner = GetWindow(Wnd(), GW_OWNER))
        EnableWindow(owner, FALSE);
    // The focus goes where the dialog manager puts it (the search combo): a tree given the
    // focus would select its first item when nothing was preselected.
    return false;
}

// The owner's GUI is enabled again. The tree's items and buffers are freed while TreePaintProc is
// still in place, and then the original procedure is restored. Finally the state object forgets
// the window, so later forwarding calls do nothing.
void CFiltersDatabaseWindow::OnDestroy() {
    if (Owner())
        Owner()->EnableGUI();
    ClearTree();
    m_tree.Unsubclass();
    CVoFiltersDatabaseDlg::s_pCurrentBrowser = nullptr;
    m_d.m_hDlg = nullptr;
}

// The top-left corner at the owner's centre, kept on the screen.
void CFiltersDatabaseWindow::PlaceWindow() {
    const HWND owner = GetWindow(Wnd(), GW_OWNER);
    if (!owner)
        return;
    RECT o{};
    RECT b{};
    GetWindowRect(owner, &o);
    GetWindowRect(Wnd(), &b);
    // The bounds are the width of the virtual screen and the height of a full-screen window's
    // client area.
    const SBrowserRect placed =
        PlaceBrowser({o.left, o.top, o.right, o.bottom}, {b.left, b.top, b.right, b.bottom},
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    SetWindowPos(Wnd(), nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Keeps the template's labels when there is no owner or when ReflectionLabels gives none for the
// changer type. Otherwise it sets both texts and resizes each label to WidenedLabelWidth of its
// current width, keeping its height and position.
void CFiltersDatabaseWindow::SetLabels() {
    CVoStringW excitation;
    CVoStringW emission;
    if (!Owner() || !ReflectionLabels(Owner()->GetChangerType(), excitation, emission))
        return;
    const struct {
        int id;
        const CVoStringW& text;
    } labels[] = {{IDC_EXCITATION_LABEL, excitation}, {IDC_EMISSION_LABEL, emission}};
    for (const auto& l : labels) {
        const HWND label = Item(l.id);
        SetWindowTextW(label, l.text.c_str());
        const RECT r = RectIn(Wnd(), label);
        SetWindowPos(label, nullptr, 0, 0, WidenedLabelWidth(r.right - r.left), r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Each entry's item data is its position, which ChosenPosition reads back. The data is set at the
// index CB_ADDSTRING returns, so it lands on the right entry even in a sorted combo.
void CFiltersDatabaseWindow::FillPositionCombo() {
    const HWND combo = Item(IDC_POSITION_COMBO);
    const SBrowserPositionChoice choice = PositionChoices(m_d.m_aPositions, m_d.m_nPosition);
    for (const SBrowserPositionEntry& e : choice.m_aEntries) {
        const LRESULT at =
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.m_strText.c_str()));
        SendMessageW(combo, CB_SETITEMDATA, at, static_cast<LPARAM>(e.m_uPosition));
    }
    SendMessageW(combo, CB_SETCURSEL, choice.m_nSelected, 0);
}

// --- The tree and the panel.

void CFiltersDatabaseWindow::FillTree() {
    // Builds the nodes from the database for the owner's placement and the changer device's class
    // and configuration, then fills the tree. Without a preselection no selection notification
    // arrives, so the panel is cleared and the editor buttons disabled here instead.
    const SBrowserDevice device = QueryChangerDevice(m_d.m_strChangerName);
    const EVoOpticalFilterPlacement placement = Owner() ? Owner()->GetPlacement() : VO_OFP_NONE;
    m_tree.Fill(
        BuildBrowserTree(g_sFilterDatabase, placement, device.m_strClass, device.m_oConfiguration));
    // Selecting notifies the dialog, which fills the panel for the preselected filter.
    if (m_tree.Select(FindPreselection(m_tree.Nodes(), PreselectionTarget(m_d))))
        return;
    HideDescriptionLabels(Wnd());
    HideFilterDetails();
    for (const int id : kEditorButtons)
        EnableWindow(Item(id), FALSE);
}

void CFiltersDatabaseWindow::ClearTree() {
    m_tree.Clear();
}

// Returns 0 and sets index when the selection is a filter item whose base name is in the database,
// and -9 otherwise. The editor buttons are disabled only when no filter item is selected, not when
// its name is missing from the database.
int CFiltersDatabaseWindow::GetSelectedFilterIndex(unsigned& index) {
    const CVoStringW name = m_tree.SelectedFilterName();
    if (name.IsEmpty()) {
        for (const int id : kEditorButtons)
            EnableWindow(Item(id), FALSE);
        return -9;
    }
    return g_sFilterDatabase.FindFilter(name, index, eNameBase) == 0 ? 0 : -9;
}

// The edit shows the record's display name, not the base name that keys the tree item.
int CFiltersDatabaseWindow::UpdateNameEdit() {
    unsigned index = 0;
    if (GetSelectedFilterIndex(index) != 0)
        return -9;
    SetDlgItemTextW(Wnd(), IDC_FILTER_NAME,
                    g_sFilterDatabase[index].m_cOpticalFilter.GetName().c_str());
    return 0;
}

void CFiltersDatabaseWindow::HideFilterDetails() {
    HideDescriptionRows(Wnd());
    SetDlgItemTextW(Wnd(), IDC_FILTER_NAME, L"");
    EnableWindow(Item(IDC_FILTER_NAME), FALSE);
}

// BrowserPanelFor decides from the selection what the panel shows and which controls are enabled.
// A panel that is not for a filter only hides the details, and also hides the group labels when it
// asks for that. The final redraw repaints every child at once after the description has changed.
void CFiltersDatabaseWindow::ShowFilterDetails() {
    bool hasChildren = false;
    const wchar_t* data = nullptr;
    const SBrowserPanel panel = m_tree.SelectedItem(hasChildren, data)
                                    ? BrowserPanelFor(g_sFilterDatabase, hasChildren, data)
                                    : NothingSelectedPanel();
    if (!panel.m_bFilter) {
        if (panel.m_bHideGroupLabels)
            HideDescriptionLabels(Wnd());
        HideFilterDetails();
        return;
    }
    EnableWindow(Item(IDC_FILTER_NAME), panel.m_bNameEnabled);
    EnableWindow(Item(IDC_EDIT_FILTER), panel.m_bEditEnabled);
    EnableWindow(Item(IDC_DELETE_FILTER), panel.m_bDeleteEnabled);
    EnableWindow(Item(IDC_DUPLICATE_FILTER), panel.m_bDuplicateEnabled);
    ShowDescriptionPanel(Wnd(), panel.m_cDescription);
    UpdateNameEdit();
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CFiltersDatabaseWindow::OnTreeSelectionChanged() {
    // UpdateNameEdit returns 0 only for a filter item that is found in the database.
    if (UpdateNameEdit() == 0) {
        ShowFilterDetails();
        return;
    }
    // A filter no longer in the database loses its whole panel; a group keeps the labels.
    if (!m_tree.SelectedFilterName().IsEmpty())
        HideDescriptionLabels(Wnd());
    HideFilterDetails();
}

// NM_DBLCLK carries no point, so the cursor's current position is tested. A double click on a
// filter item assigns it to the chosen position and then closes the dialog. Both steps go through
// WM_COMMAND, exactly as the two buttons would.
void CFiltersDatabaseWindow::OnTreeDoubleClick() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(m_tree.Handle(), &cursor);
    if (m_tree.FilterNameAt(cursor).IsEmpty())
        return;
    SendMessageW(Wnd(), WM_COMMAND, MAKEWPARAM(IDC_SET_POSITION, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_SET_POSITION)));
    SendMessageW(Wnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDCANCEL)));
}

void CFiltersDatabaseWindow::AddCustomFilterToTree(const CVoStringW& name) {
    m_tree.AddCustomFilter(name);
}

// Only notifications from the tree are handled, and result is preset to 0. While Clear is deleting
// items, every tree notification is swallowed, so no handler reads items that are being freed.
bool CFiltersDatabaseWindow::OnNotify(NMHDR& header, LRESULT& result) {
    if (header.idFrom != IDC_DATABASE_TREE)
        return false;
    result = 0;
    if (m_d.m_bClearingTree)
        return true;
    switch (header.code) {
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGINGA:
        // A name being typed goes to the filter that is still selected.
        SetFocus(m_tree.Handle());
        return true;
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA:
        OnTreeSelectionChanged();
        return true;
    case NM_DBLCLK:
        OnTreeDoubleClick();
        return true;
    case NM_CUSTOMDRAW:
        // NMHDR is the first member of NMTVCUSTOMDRAW, so the header is the start of the whole
        // custom-draw structure.
        result = m_tree.CustomDraw(reinterpret_cast<const NMTVCUSTOMDRAW&>(header));
        return true;
    default:
        return false;
    }
}

// --- Commands.

bool CFiltersDatabaseWindow::OnCommand(int id, int code) {
    // IDOK arrives from Enter, since its button is hidden, and searches downward. The three editor
    // buttons map to editor modes. The name edit renames only when it loses the focus. Unknown ids
    // return false.
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED)
            FindNext();
        break;
    case IDCANCEL:
        if (code == BN_CLICKED)
            OnClose();
        break;
    case IDC_SET_POSITION:
        SetFilterToPosition();
        break;
    case IDC_NEW_FILTER:
        RunEditor(eEditorNew);
        break;
    case IDC_DUPLICATE_FILTER:
        RunEditor(eEditorDuplicate);
        break;
    case IDC_EDIT_FILTER:
        RunEditor(eEditorEdit);
        break;
    case IDC_DELETE_FILTER:
        DeleteSelectedFilter();
        break;
    case IDC_SEARCH_COMBO:
        OnSearchComboChanged(code);
        break;
    case IDC_FILTER_NAME:
        if (code == EN_KILLFOCUS)
            RenameUserName();
        break;
    default:
        return false;
    }
    return true;
}

// Returns -1 when nothing is chosen; otherwise it returns the position that FillPositionCombo
// stored as item data.
long long CFiltersDatabaseWindow::ChosenPosition() const {
    const HWND combo = Item(IDC_POSITION_COMBO);
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen == CB_ERR)
        return -1;
    return static_cast<long long>(SendMessageW(combo, CB_GETITEMDATA, chosen, 0));
}

// SendMessageW is synchronous, and the state object goes as lParam. The receiver therefore sees
// state set just before the call, such as m_cFilter in RenameUserName.
void CFiltersDatabaseWindow::NotifyPosition(uint32_t position) {
    if (m_d.m_hNotifyWnd)
        SendMessageW(m_d.m_hNotifyWnd, WMU_SET_POSITION_FILTER, position,
                     reinterpret_cast<LPARAM>(&m_d));
}

void CFiltersDatabaseWindow::SetFilterToPosition() {
    const long long position = ChosenPosition();
    // AssignSelectedFilter decides and records the assignment; only when it returns true is the
    // notify window told. The position may be -1 when nothing is chosen.
    if (AssignSelectedFilter(m_d, g_sFilterDatabase, m_tree.SelectedFilterName(), position))
        NotifyPosition(static_cast<uint32_t>(position));
}

void CFiltersDatabaseWindow::OnClose() {
    // A name being typed is applied first, as if the user had left the edit.
    if (GetFocus() == Item(IDC_FILTER_NAME))
        SetFocus(m_tree.Handle());
    // ClosingQuestion yields a question only in some cases. A Yes assigns the filter to the
    // position the question names. The dialog ends with 2 either way.
    const CVoStringW name = m_tree.SelectedFilterName();
    const std::optional<SClosingQuestion> question =
        ClosingQuestion(m_d, g_sFilterDatabase, name, ChosenPosition());
    if (question &&
        VO_MessageBox_(Wnd(), question->m_strText.c_str(), question->m_strCaption.c_str(),
                       MB_YESNO | MB_ICONQUESTION, -1) == IDYES) {
        if (AssignSelectedFilter(m_d, g_sFilterDatabase, name, question->m_nPosition))
            NotifyPosition(static_cast<uint32_t>(question->m_nPosition));
    }
    EndDialog(Wnd(), 2);
}

// --- Search.

void CFiltersDatabaseWindow::CreateToolbar() {
    // When the toolbar can't be created, nothing else happens, and EnableFindButtons later finds
    // no buttons. Each button gets translated texts and a command string for OnToolbarEvent. The
    // callback's data is the toolbar, while OnToolbarEvent finds the dialog through the parent
    // window.
    CVoButtonToolbar& toolbar = m_d.m_cToolbar;
    if (!toolbar.Create(Wnd(), L"DatabaseToolbar"))
        return;
    toolbar.SetBorders(1, 0, 1, 0);
    toolbar.Init(false, 1);
    toolbar.SetFlat(true);
    toolbar.SetCallback(&CVoFiltersDatabaseDlg::OnToolbarEvent, &toolbar);
    for (const SFindButton& b : kFindButtons) {
        const int button = toolbar.AddButton(b.name, b.id);
        toolbar.SetButtonTexts(button, Tr(b.text), Tr(b.text2), b.command);
        toolbar.SetButtonBitmap(button, b.bitmap);
        toolbar.EnableButton(button, true);
    }
    PlaceToolbar();
    toolbar.Show(true);
}

void CFiltersDatabaseWindow::PlaceToolbar() {
    // The toolbar's top-left is set at the top-left of this control's client area, in dialog
    // coordinates.
    const HWND place = Item(IDC_TOOLBAR_PLACE);
    RECT r{};
    GetClientRect(place, &r);
    MapWindowPoints(place, Wnd(), reinterpret_cast<POINT*>(&r), 2);
    m_d.m_cToolbar.MoveTo(r.left, r.top);
}

// After a DPI change, the toolbar rescales and is moved back to the top-left of IDC_TOOLBAR_PLACE.
void CFiltersDatabaseWindow::OnDpiChanged() {
    m_d.m_cToolbar.UpdateDisplayScale();
    PlaceToolbar();
}

// Buttons are enabled by name, so only the two find buttons change, wherever they sit in the
// toolbar.
void CFiltersDatabaseWindow::EnableFindButtons(bool enable) {
    CVoButtonToolbar& toolbar = m_d.m_cToolbar;
    for (int b = 0; b < toolbar.GetButtonCount(); ++b) {
        const wchar_t* name = toolbar.GetButtonName(b);
        if (SameText(name, L"Down") || SameText(name, L"Up"))
            toolbar.EnableButton(b, enable);
    }
}

// During CBN_SELCHANGE the combo's edit text is not yet updated, so the chosen entry's length is
// read from the list. Editing and leaving the combo use the current text length instead.
void CFiltersDatabaseWindow::OnSearchComboChanged(int code) {
    const HWND combo = Item(IDC_SEARCH_COMBO);
    switch (code) {
    case CBN_SELCHANGE: {
        const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        const LRESULT length =
            chosen == CB_ERR ? 0 : SendMessageW(combo, CB_GETLBTEXTLEN, chosen, 0);
        EnableFindButtons(length != CB_ERR && length > 0);
        break;
    }
    case CBN_KILLFOCUS:
    case CBN_EDITCHANGE:
    case CBN_EDITUPDATE:
        EnableFindButtons(GetWindowTextLengthW(combo) > 0);
        break;
    default:
        break;
    }
}

CVoStringW CFiltersDatabaseWindow::SearchText() const {
    wchar_t text[kTextBuffer] = {};
    // At most kTextBuffer-1 characters are read, which is 255 and matches kMaxSearchText.
    GetWindowTextW(Item(IDC_SEARCH_COMBO), text, kTextBuffer);
    return CVoStringW(text);
}

// Rebuilds the list from the history, newest first, and selects the first entry, which also sets
// the edit text. Because RememberSearchText appends the searched text last, the combo shows that
// text after a search.
void CFiltersDatabaseWindow::FillSearchCombo() {
    const HWND combo = Item(IDC_SEARCH_COMBO);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CVoStringW& entry : SearchComboEntries(m_d.m_aSearchList))
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (!m_d.m_aSearchList.empty())
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void CFiltersDatabaseWindow::RememberSearchText(const CVoStringW& text, unsigned limit) {
    ::RememberSearchText(m_d.m_aSearchList, text, limit);
    FillSearchCombo();
}

// Searches onward from the selection. A hit selects the item, which also refreshes the panel. A
// miss shows the message and puts the focus back in the combo. Either way the text is remembered
// with the downward limit of 10, which also refills the combo.
void CFiltersDatabaseWindow::FindNext() {
    const CVoStringW text = SearchText();
    const SBrowserPath found =
        FindNextMatch(g_sFilterDatabase, m_tree.Nodes(), m_tree.SelectedPath(), text);
    if (!m_tree.Select(found)) {
        VO_MessageBox_(Wnd(), NoResultsMessage(text).c_str(), Tr(L"Error"), MB_OK, -1);
        SetFocus(Item(IDC_SEARCH_COMBO));
    }
    RememberSearchText(text, kSearchHistoryDown);
}

// Works like FindNext but searches upward. The history limit is 9, and the focus is not moved
// after a miss.
void CFiltersDatabaseWindow::FindPrevious() {
    const CVoStringW text = SearchText();
    const SBrowserPath found =
        FindPreviousMatch(g_sFilterDatabase, m_tree.Nodes(), m_tree.SelectedPath(), text);
    if (!m_tree.Select(found))
        VO_MessageBox_(Wnd(), NoResultsMessage(text).c_str(), Tr(L"Error"), MB_OK, -1);
    RememberSearchText(text, kSearchHistoryUp);
}

// --- Renaming, the editor and deletion.

void CFiltersDatabaseWindow::RenameUserName() {
    // Runs each time the name edit loses the focus, and does nothing without a selected filter.
    // When PlanRename refuses, its message is shown and the focus goes back to the edit. Any
    // outcome other than acceptance does nothing. After ApplyRename, each position the plan lists
    // is sent to the notify window, with m_cFilter set to the renamed record's filter.
    const CVoStringW name = m_tree.SelectedFilterName();
    if (name.IsEmpty())
        return;
    wchar_t typed[kTextBuffer] = {};
    // Reads up to 255 characters, which is more than the edit's limit of 120.
    GetDlgItemTextW(Wnd(), IDC_FILTER_NAME, typed, kTextBuffer);
    const SRename plan = PlanRename(g_sFilterDatabase, m_d.m_aPositions, name, CVoStringW(typed));
    if (plan.m_eOutcome == eRenameRefused) {
        VO_MessageBox_(Wnd(), plan.m_strMessage.c_str(), Tr(L"Error"), MB_OK, -1);
        SetFocus(Item(IDC_FILTER_NAME));
        return;
    }
    if (plan.m_eOutcome != eRenameAccepted)
        return;
    ApplyRename(m_d, g_sFilterDatabase, plan);
    if (!m_d.m_hNotifyWnd)
        return;
    for (const uint32_t position : plan.m_aPositions) {
        m_d.m_cFilter = g_sFilterDatabase[plan.m_uRecord].m_cOpticalFilter;
        NotifyPosition(position);
    }
}

// EditorStart gives the editor's starting filter and mode, or nothing when this mode can't start
// with this selection. Edit mode also needs the selection's record index, which is used afterwards
// to write the edited filter back. Only a result of 1 from the editor changes anything. The panel
// is then refreshed for whatever is selected.
void CFiltersDatabaseWindow::RunEditor(int mode) {
    const CVoStringW name = m_tree.SelectedFilterName();
    const std::optional<SEditorStart> start =
        EditorStart(m_d, g_sFilterDatabase, static_cast<EEditorMode>(mode), name);
    unsigned index = 0;
    if (!start || (mode == eEditorEdit && GetSelectedFilterIndex(index) != 0))
        return;
    CVoFilterNewDuplicateDlg editor;
    editor.m_pBrowser = &m_d;
    editor.m_bProposeName = start->m_bNewRecord;
    editor.m_eMode = start->m_eMode;
    editor.m_cEditFilter = start->m_cFilter;
    editor.m_strChangerName = start->m_strChangerKey;
    editor.m_eChangerPlacement = start->m_ePlacement;
    if (editor.Run(Wnd()) != 1)
        return;
    if (mode == eEditorEdit) {
        ApplyEditedFilter(g_sFilterDatabase, index, editor.m_cEditFilter, editor.m_strFilterName,
                          Owner());
        m_tree.RenameSelected(editor.m_strFilterName);
    } else {
        unsigned added = 0;
        // A failed append leaves the tree and the panel as they were.
        if (AppendUserFilter(g_sFilterDatabase, editor.m_cEditFilter, added) != 0)
            return;
        AddCustomFilterToTree(editor.m_strFilterName);
    }
    if (UpdateNameEdit() == 0)
        ShowFilterDetails();
    else
        HideFilterDetails();
}

// DeleteQuestion gives nothing when there is nothing to delete. Only a Yes removes the record, by
// its number, and then the tree item.
void CFiltersDatabaseWindow::DeleteSelectedFilter() {
    const std::optional<SDeleteQuestion> question =
        DeleteQuestion(g_sFilterDatabase, m_tree.SelectedFilterName());
    if (!question ||
        VO_MessageBox_(Wnd(), question->m_strText.c_str(), question->m_strCaption.c_str(),
                       MB_YESNO | MB_ICONEXCLAMATION, -1) != IDYES)
        return;
    g_sFilterDatabase.DeleteFilter(question->m_uRecord);
    m_tree.RemoveSelected();
    // The tree has moved the selection on; the panel follows whatever it chose.
    OnTreeSelectionChanged();
}
