/*
 * Runs the demo's main window: a report list with one row per changer of the CDemoMicroscope,
 * buttons for the module's dialogs, and a status line. WindowProc finds the object through the
 * window's user data and passes each message to HandleMessage, which routes it to the On*
 * handlers. OnCreate builds the controls, and every length passes through Scaled, so layout, font
 * and column widths follow the window's DPI, also after WM_DPICHANGED. While a changer dialog
 * runs, the module's driver events lock and unlock the window through OnDriverEvent, and
 * m_bConfiguring keeps a second dialog from starting.
 */
#include "main_window.h"

#include "filtergui/vo_baseui.h"
#include "filtergui/vo_gdi.h"

#include <commctrl.h>

#include <iterator>

namespace {

constexpr wchar_t kWindowClass[] = L"FilterGuiMicroscopeDemo";
// Lengths at 96 DPI.
constexpr int kMargin = 10;
constexpr int kLabelHeight = 18;
constexpr int kButtonHeight = 26;
constexpr int kConfigureWidth = 110;
constexpr int kCloseWidth = 80;
constexpr int kPlannerWidth = 120;
constexpr int kProbesWidth = 140;
constexpr SIZE kInitialSize{1000, 330};
constexpr SIZE kMinimumSize{640, 240};

// Indices of the list's columns, in the order of kColumns; ShowChanger and OnSize address cells
// through them.
enum EColumn { eColumnChanger, eColumnKind, eColumnPositions, eColumnAt, eColumnSetting };

struct SColumn {
    const wchar_t* title;
    int width;
};

// Widths at 96 DPI. The Setting column gets its width from here only at creation; after that,
// OnSize stretches it to fill the list.
constexpr SColumn kColumns[] = {
    {L"Changer", 150}, {L"Kind", 150}, {L"Positions", 70}, {L"At", 40}, {L"Setting", 480},
};

// Holds a flag up for one scope, however it is left.
class CFlagScope {
public:
    explicit CFlagScope(bool& flag) : m_rFlag(flag) { m_rFlag = true; }
    ~CFlagScope() { m_rFlag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_rFlag;
};

void SetCell(HWND list, int row, int column, const std::wstring& text) {
    ListView_SetItemText(list, row, column, const_cast<wchar_t*>(text.c_str()));
}

} // namespace

CMainWindow::CMainWindow(CDemoMicroscope& microscope) : m_rMicroscope(microscope) {}

// The driver callback is cleared first, so no module event reaches this object while it is torn
// down. m_hWnd is already null when WM_NCDESTROY has run, so the window is not destroyed twice.
CMainWindow::~CMainWindow() {
    CVoFilterDialog::SetDriverCallback(nullptr, nullptr);
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

bool CMainWindow::Create(HINSTANCE instance, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &CMainWindow::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // A class that an earlier Create left registered is reused rather than treated as a failure.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    // Made at the scale of the primary monitor; WM_DPICHANGED follows when it opens elsewhere.
    const int dpi = VO_GetWindowDpi(GetDesktopWindow());
    // this travels as the creation parameter, which WindowProc picks up at WM_NCCREATE. WM_CREATE
    // runs OnCreate inside this call, and a false there makes the call return null.
    if (!CreateWindowExW(0, kWindowClass, L"Microscope Demo - Filter Changers", WS_OVERLAPPEDWINDOW,
                         CW_USEDEFAULT, CW_USEDEFAULT, VO_ScaleToDpi(kInitialSize.cx, dpi),
                         VO_ScaleToDpi(kInitialSize.cy, dpi), nullptr, nullptr, instance, this))
        return false;
    // Set only once the window exists, so OnDriverEvent has a handle to lock or unlock.
    CVoFilterDialog::SetDriverCallback(&CMainWindow::OnDriverEvent, this);
    ShowWindow(m_hWnd, show);
    UpdateWindow(m_hWnd);
    return true;
}

LRESULT CALLBACK CMainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameters, and from here on the
    // pointer lives in the window's user data. Messages that come before it find no pointer and go
    // to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<CMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hWnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through the system's frames: the message ends here, undone.
        return message == WM_CREATE ? -1 : 0;
    }
}

LRESULT CMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate() ? 0 : -1;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        // With the user data cleared, later messages find no object and go to DefWindowProcW. The
        // null m_hWnd tells the destructor there is no window left to destroy.
        VO_SetWindowDpi(m_hWnd, 0);
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        return 0;
    default:
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
}

// Events of the module's dialogs: while one runs, the host's own controls stay locked.
void CMainWindow::OnDriverEvent(SVoDeviceEvent::EEventCode code, SVoDeviceEvent*, void* context) {
    // The context is the pointer given in Create. A null context, or a window already gone, drops
    // the event.
    auto* self = static_cast<CMainWindow*>(context);
    if (!self || !self->m_hWnd)
        return;
    switch (code) {
    case SVoDeviceEvent::eDisableGUI:
        EnableWindow(self->m_hWnd, FALSE);
        break;
    case SVoDeviceEvent::eEnableGUI:
        EnableWindow(self->m_hWnd, TRUE);
        break;
    case SVoDeviceEvent::eSettingsSaved:
        self->SetStatus(L"Filter settings saved.");
        break;
    }
}

// Children start at zero size, and OnSize places them. The id travels in the menu parameter, as
// child windows take it, and -1 marks controls that no message refers to. Until ApplyDisplayScale
// makes the font, m_pFont is empty, so the controls get a null font handle.
HWND CMainWindow::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id) {
    const HWND control =
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont.get()), FALSE);
    return control;
}

// A length of 10 at 144 DPI comes out as 15; at 96 DPI, lengths stay as given.
int CMainWindow::Scaled(int length) const {
    return VO_ScaleToDpi(length, VO_GetWindowDpi(m_hWnd));
}

void CMainWindow::ApplyDisplayScale() {
    // The system's message font is made for the DPI of the primary monitor.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // The height is rescaled from the primary monitor's DPI to the window's: an lfHeight of -12
    // with the system at 96 DPI and the window at 144 gives -18. If the call fails, the previous
    // font stays.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        const int systemDpi = VO_GetWindowDpi(GetDesktopWindow());
        metrics.lfMessageFont.lfHeight =
            MulDiv(metrics.lfMessageFont.lfHeight, VO_GetWindowDpi(m_hWnd), systemDpi);
        m_pFont.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    // The null checks let this run before the controls exist.
    for (const HWND control :
         {m_hLabel, m_hList, m_hConfigure, m_hProbes, m_hPlanner, m_hClose, m_hStatus}) {
        if (control)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont.get()), TRUE);
    }
    // The last column, Setting, is left out, because OnSize sizes it to the remaining width.
    for (int c = 0; m_hList && c < static_cast<int>(std::size(kColumns)) - 1; ++c)
        ListView_SetColumnWidth(m_hList, c, Scaled(kColumns[c].width));
}

void CMainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    // The new DPI is recorded first, so that Scaled, the font and the column widths below all use
    // it.
    VO_SetWindowDpi(m_hWnd, dpi);
    ApplyDisplayScale();
    SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The client rectangle is read back and laid out at the new scale, whether or not the move
    // sent a WM_SIZE of its own.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
}

bool CMainWindow::OnCreate() {
    // A null handle for any control fails WM_CREATE and with it Create.
    m_hLabel = AddControl(WC_STATICW, L"Filter changers of the simulated microscope:", SS_LEFT, -1);
    m_hList =
        AddControl(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                   kIdChangerList);
    m_hConfigure =
        AddControl(WC_BUTTONW, L"&Configure\u2026", WS_TABSTOP | BS_DEFPUSHBUTTON, kIdConfigure);
    m_hProbes =
        AddControl(WC_BUTTONW, L"&Probes and filters\u2026", WS_TABSTOP | BS_PUSHBUTTON, kIdProbes);
    m_hPlanner =
        AddControl(WC_BUTTONW, L"Channel p&lanner\u2026", WS_TABSTOP | BS_PUSHBUTTON, kIdPlanner);
    m_hClose = AddControl(WC_BUTTONW, L"Close", WS_TABSTOP | BS_PUSHBUTTON, kIdClose);
    m_hStatus = AddControl(WC_STATICW, L"", SS_LEFT | SS_ENDELLIPSIS, -1);
    if (!m_hLabel || !m_hList || !m_hConfigure || !m_hClose || !m_hProbes || !m_hPlanner ||
        !m_hStatus)
        return false;
    SetWindowLongPtrW(m_hList, GWL_EXSTYLE,
                      GetWindowLongPtrW(m_hList, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(m_hList, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(kColumns[c].title);
        column.cx = Scaled(kColumns[c].width);
        ListView_InsertColumn(m_hList, c, &column);
    }
    // The font is made only now, so it reaches every control just created. FillChangerList selects
    // the first row, which gives Configure a target from the start.
    ApplyDisplayScale();
    FillChangerList();
    SetStatus(L"Select a changer and press Configure to assign filters to its positions.");
    return true;
}

void CMainWindow::OnSize(int width, int height) {
    const int margin = Scaled(kMargin);
    const int labelHeight = Scaled(kLabelHeight);
    const int buttonHeight = Scaled(kButtonHeight);
    const int buttonTop = height - margin - buttonHeight;
    const int listTop = margin + labelHeight;
    MoveWindow(m_hLabel, margin, margin, width - 2 * margin, labelHeight, TRUE);
    MoveWindow(m_hList, margin, listTop, width - 2 * margin, buttonTop - margin - listTop, TRUE);
    const int closeWidth = Scaled(kCloseWidth);
    const int configureWidth = Scaled(kConfigureWidth);
    const int probesWidth = Scaled(kProbesWidth);
    const int closeLeft = width - margin - closeWidth;
    const int configureLeft = closeLeft - Scaled(kMargin / 2) - configureWidth;
    MoveWindow(m_hClose, closeLeft, buttonTop, closeWidth, buttonHeight, TRUE);
    const int probesLeft = configureLeft - Scaled(kMargin / 2) - probesWidth;
    MoveWindow(m_hConfigure, configureLeft, buttonTop, configureWidth, buttonHeight, TRUE);
    MoveWindow(m_hProbes, probesLeft, buttonTop, probesWidth, buttonHeight, TRUE);
    const int plannerWidth = Scaled(kPlannerWidth);
    const int plannerLeft = probesLeft - Scaled(kMargin / 2) - plannerWidth;
    MoveWindow(m_hPlanner, plannerLeft, buttonTop, plannerWidth, buttonHeight, TRUE);
    MoveWindow(m_hStatus, margin, buttonTop + Scaled(5), plannerLeft - 2 * margin, labelHeight,
               TRUE);
    // Stretches the Setting column to the list's remaining width.
    ListView_SetColumnWidth(m_hList, eColumnSetting, LVSCW_AUTOSIZE_USEHEADER);
}

void CMainWindow::OnGetMinMaxInfo(MINMAXINFO& info) {
    // The limits are scaled too: 640 by 240 at 96 DPI becomes 960 by 360 at 144.
    info.ptMinTrackSize.x = Scaled(kMinimumSize.cx);
    info.ptMinTrackSize.y = Scaled(kMinimumSize.cy);
}

void CMainWindow::OnCommand(int id, int code) {
    switch (id) {
    case kIdConfigure:
    case IDOK: // Enter in the list
        OnConfigure();
        break;
    case kIdProbes:
        OnProbes();
        break;
    case kIdPlanner:
        OnPlanner();
        break;
    case kIdClose:
        DestroyWindow(m_hWnd);
        break;
    default:
        break;
    }
}

LRESULT CMainWindow::OnNotify(const NMHDR& header) {
    // Only the changer list's notifications are handled; every other one is answered with 0.
    if (header.idFrom != kIdChangerList)
        return 0;
    // A double-click opens the dialog. A change of selection enables Configure only while some row
    // is selected.
    if (header.code == NM_DBLCLK)
        OnConfigure();
    else if (header.code == LVN_ITEMCHANGED)
        EnableWindow(m_hConfigure, SelectedChanger() >= 0);
    return 0;
}

void CMainWindow::OnDestroy() {
    // The callback is unhooked here already, so no driver event arrives between WM_DESTROY and the
    // object's end. PostQuitMessage then posts WM_QUIT to the thread's message loop.
    CVoFilterDialog::SetDriverCallback(nullptr, nullptr);
    PostQuitMessage(0);
}

void CMainWindow::OnConfigure() {
    const int changer = SelectedChanger();
    // The dialog's driver events re-enable this window while it runs: a second click must
    // not start a second dialog on top.
    if (changer < 0 || m_bConfiguring)
        return;
    // The title serves twice: for the status text before the modal call and for the one after it.
    const SDemoChanger& device = m_rMicroscope.GetChanger(changer);
    SetStatus(device.m_strTitle.c_str() + std::wstring(L": dialog open."));
    SConfigureResult result;
    {
        // The flag is held only for the modal call and drops even if Configure throws, so a later
        // click still works.
        CFlagScope busy(m_bConfiguring);
        result = m_rMicroscope.Configure(changer, m_hWnd);
    }
    // The row is refreshed whatever the outcome, so the At and Setting cells show the device's
    // state after the dialog.
    ShowChanger(changer);
    std::wstring status = device.m_strTitle.c_str();
    // Any result but 1 means cancel or failure. After OK, m_bWritten tells whether the device took
    // every name.
    if (result.m_nDialogResult != 1)
        status += L": cancelled, or the dialog could not be shown.";
    else if (result.m_bWritten)
        status += L": new filters written to the device.";
    else
        status += L": the device did not take every filter name.";
    SetStatus(status);
    SetFocus(m_hList);
    // The observer is told last, once the list and the status already show the result; the row
    // index is passed as size_t.
    if (m_fnObserver)
        m_fnObserver(changer, result);
}

void CMainWindow::OnProbes() {
    // No help file comes with the demo: the viewer reports that itself.
    const int result = ShowProbestAndFiltersDialog(reinterpret_cast<uintptr_t>(m_hWnd),
                                                   L"filtergui.chm::/probes_and_filters.htm");
    // Only a result of 2 is reported; any other result leaves the status as it was.
    if (result == 2)
        SetStatus(L"The probes and filters dialog could not be shown.");
}

void CMainWindow::OnPlanner() {
    // Same rule as OnProbes: 2 means the planner was not shown.
    if (m_rMicroscope.PlanChannels(m_hWnd) == 2)
        SetStatus(L"The channel planner could not be shown.");
}

void CMainWindow::FillChangerList() {
    // The list is rebuilt from scratch. Column 0 gets the title on insertion, and ShowChanger
    // fills the other cells.
    ListView_DeleteAllItems(m_hList);
    for (size_t i = 0; i < m_rMicroscope.GetChangerCount(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(m_rMicroscope.GetChanger(i).m_strTitle.c_str());
        ListView_InsertItem(m_hList, &item);
        ShowChanger(static_cast<int>(i));
    }
    // Selecting and focusing the first row sends LVN_ITEMCHANGED, which enables Configure.
    ListView_SetItemState(m_hList, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CMainWindow::ShowChanger(int row) {
    const SDemoChanger& changer = m_rMicroscope.GetChanger(row);
    const int at = m_rMicroscope.GetCurrentPosition(row);
    SetCell(m_hList, row, eColumnKind, changer.m_strKind.c_str());
    SetCell(m_hList, row, eColumnPositions, std::to_wstring(changer.m_nPositions));
    // Positions are 0-based in the device and shown 1-based. A -1, a changer with no current
    // position such as the laser unit, shows as a dash.
    SetCell(m_hList, row, eColumnAt, at >= 0 ? std::to_wstring(at + 1) : L"\u2013");
    SetCell(m_hList, row, eColumnSetting, changer.m_strSetting.c_str());
}

int CMainWindow::SelectedChanger() const {
    // The search from -1 starts at the first row; with LVS_SINGLESEL, at most one row is selected.
    return ListView_GetNextItem(m_hList, -1, LVNI_SELECTED);
}

void CMainWindow::SetStatus(const std::wstring& text) {
    SetWindowTextW(m_hStatus, text.c_str());
}
