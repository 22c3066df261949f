#include "tour.h"

#include "demo_output.h"
#include "screenshot.h"

#include "filtergui/vo_utf.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cwchar>
#include <iterator>

namespace {

// The changer dialog's position list, and the row the tour selects in it.
constexpr int kDialogPositionList = 1040;
constexpr int kBrowserTree = 1069;
constexpr int kBrowserSearch = 1053;
constexpr int kBrowserNew = 1573;
constexpr int kBrowserSet = 1074;
// The editor's controls: its first emission row (left and right edits) and the emission
// group's band count.
constexpr int kEditorEmissionLeft = 1165;
constexpr int kEditorEmissionRight = 1082;
constexpr int kEditorEmissionBands = 1056;
constexpr int kDialogRow = 1;
constexpr size_t kTurret = 0;
constexpr size_t kExcitationWheel = 1;
constexpr UINT kWatchdogMs = 90000;
// How long the tour waits for the browser to show, in polls of 100 ms.
constexpr int kBrowserPolls = 100;

constexpr wchar_t kMainShot[] = L"main-window.png";
constexpr wchar_t kDialogShot[] = L"changer-dialog.png";
constexpr wchar_t kBrowserShot[] = L"browser.png";
constexpr wchar_t kExcitationBrowserShot[] = L"browser-excitation.png";
constexpr wchar_t kEditorShot[] = L"editor.png";
constexpr wchar_t kProbesShot[] = L"probes.png";
constexpr wchar_t kPlannerShot[] = L"planner.png";

// The probes dialog's probe list and turret list, the probe the tour shows, and how long it
// waits for the dialog to come and to go (polls of 100 ms).
constexpr int kProbesList = 1053;
constexpr int kProbesTurret = 1056;
constexpr wchar_t kProbe[] = L"EGFP";
constexpr int kProbesMaxPolls = 100;
// The planner's probe list and the panel the tour checks in it.
constexpr int kPlannerProbes = 1311;
constexpr const wchar_t* kPlannerPanel[] = {L"DAPI", L"EGFP", L"mCherry", L"Cy5"};

// What a click on a dialog's button sends.
void PostCommand(HWND dialog, int id, int code = BN_CLICKED) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Timer procedures carry no context; there is one tour per process.
CDemoTour* s_pTour = nullptr;

// Under Wine a folder given as a Unix path is reached through its DOS name; elsewhere, and
// for every other path, the full path of what was given.
std::wstring SystemPath(const std::wstring& path) {
    using PDosName = WCHAR*(CDECL*)(const char*);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto dosName = kernel ? reinterpret_cast<PDosName>(reinterpret_cast<void*>(
                                      GetProcAddress(kernel, "wine_get_dos_file_name")))
                                : nullptr;
    if (dosName && !path.empty() && path[0] == L'/') {
        const std::string unixPath = VO_Utf8FromWide(path);
        if (WCHAR* dos = dosName(unixPath.c_str())) {
            std::wstring result = dos;
            HeapFree(GetProcessHeap(), 0, dos);
            return result;
        }
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : path;
}

// Joins with the separator the folder already uses.
std::wstring Join(const std::wstring& folder, const wchar_t* name) {
    if (folder.empty())
        return name;
    const wchar_t last = folder.back();
    if (last == L'/' || last == L'\\')
        return folder + name;
    const bool unixStyle =
        folder.find(L'/') != std::wstring::npos && folder.find(L'\\') == std::wstring::npos;
    return folder + (unixStyle ? L"/" : L"\\") + name;
}

// A visible dialog of the thread that holds a control with that id.
struct SDialogSearch {
    int controlId;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<SDialogSearch*>(search);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
        GetDlgItem(window, s.controlId)) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindThreadDialog(int controlId) {
    SDialogSearch search{controlId, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Selects the entry of that text in a drop-down list and tells the dialog, as a user's pick.
bool Choose(HWND dialog, int id, const wchar_t* text) {
    const HWND list = GetDlgItem(dialog, id);
    const LRESULT at = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text));
    if (at == CB_ERR)
        return false;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return true;
}

} // namespace

CDemoTour::CDemoTour(CMainWindow& window, const CDemoMicroscope& microscope, std::wstring folder)
    : m_rWindow(window), m_rMicroscope(microscope), m_strShownFolder(std::move(folder)) {
    s_pTour = this;
}

CDemoTour::~CDemoTour() {
    if (m_uStepTimer)
        KillTimer(nullptr, m_uStepTimer);
    if (m_uWatchdog)
        KillTimer(nullptr, m_uWatchdog);
    m_rWindow.SetConfigureObserver(nullptr);
    s_pTour = nullptr;
}

bool CDemoTour::Start() {
    m_strFolder = SystemPath(m_strShownFolder);
    const int made = SHCreateDirectoryExW(nullptr, m_strFolder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) {
        PrintErr(L"microscope-demo: cannot make the folder " + m_strShownFolder);
        return false;
    }
    // A screenshot of an earlier run must never pass for one of this run.
    DeleteFileW(Join(m_strFolder, kMainShot).c_str());
    for (const wchar_t* shot : {kDialogShot, kBrowserShot, kExcitationBrowserShot, kEditorShot,
                                kProbesShot, kPlannerShot})
        DeleteFileW(Join(m_strFolder, shot).c_str());
    m_rWindow.SetConfigureObserver(
        [this](size_t, const SConfigureResult& result) { OnConfigured(result); });
    m_uWatchdog = SetTimer(nullptr, 0, kWatchdogMs, &CDemoTour::OnWatchdog);
    Schedule(eStepMainWindow, 500);
    return true;
}

void CALLBACK CDemoTour::OnStepTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (s_pTour)
        s_pTour->RunStep();
}

// A dialog that never closes, or a message box nobody answers, would hold the run forever.
void CALLBACK CDemoTour::OnWatchdog(HWND, UINT, UINT_PTR, DWORD) {
    PrintErr(L"microscope-demo: the tour timed out");
    ExitProcess(3);
}

void CDemoTour::Schedule(EStep step, UINT delayMs) {
    if (m_uStepTimer)
        KillTimer(nullptr, m_uStepTimer);
    m_eStep = step;
    m_uStepTimer = SetTimer(nullptr, 0, delayMs, &CDemoTour::OnStepTimer);
}

void CDemoTour::RunStep() {
    if (m_uStepTimer)
        KillTimer(nullptr, m_uStepTimer);
    m_uStepTimer = 0;
    switch (m_eStep) {
    case eStepMainWindow:
        ShootMainWindow();
        break;
    case eStepWaitForDialog:
        LookForDialog();
        break;
    case eStepSelectRow:
        SelectRow();
        break;
    case eStepDialogShot:
        ShootDialog();
        break;
    case eStepOpenBrowser:
        OpenBrowser();
        break;
    case eStepWaitForBrowser:
        LookForBrowser();
        break;
    case eStepBrowserShot:
        ShootBrowser();
        break;
    case eStepSearch:
        Search();
        break;
    case eStepNewFilter:
        NewFilter();
        break;
    case eStepWaitForEditor:
        LookForEditor();
        break;
    case eStepEditorShot:
        FillAndShootEditor();
        break;
    case eStepAssignNewFilter:
        AssignNewFilter();
        break;
    case eStepProbes:
        ProbesStep();
        break;
    case eStepPlanner:
        PlannerStep();
        break;
    case eStepWaitForBrowserClosed:
        WaitForBrowserClosed();
        break;
    case eStepWaitForClose:
    case eStepDone:
        break;
    }
}

void CDemoTour::ShootMainWindow() {
    m_bMainShot = Shoot(m_rWindow.GetHandle(), kMainShot);
    if (!m_bMainShot) {
        Finish();
        return;
    }
    ConfigureChanger(kTurret);
}

// As a user does: select the changer's row and press Configure.
void CDemoTour::ConfigureChanger(size_t changer) {
    m_uChanger = changer;
    m_hDialog = nullptr;
    const HWND main = m_rWindow.GetHandle();
    const HWND list = GetDlgItem(main, kIdChangerList);
    ListView_SetItemState(list, static_cast<int>(changer), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    Schedule(eStepWaitForDialog, 100);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kIdConfigure, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, kIdConfigure)));
}

void CDemoTour::LookForDialog() {
    const HWND found = FindThreadDialog(kDialogPositionList);
    if (!found) {
        Schedule(eStepWaitForDialog, 100);
        return;
    }
    m_hDialog = found;
    Schedule(eStepSelectRow, 300);
}

void CDemoTour::SelectRow() {
    const HWND list = GetDlgItem(m_hDialog, kDialogPositionList);
    // The dialog reads the cursor on a selection change and opens the database browser when
    // it lies on a row's browse square: keep it off the list.
    RECT r{};
    GetWindowRect(list, &r);
    SetCursorPos(r.left - 1, r.top - 1);
    SendMessageW(list, LB_SETCURSEL, kDialogRow, 0);
    SendMessageW(m_hDialog, WM_COMMAND, MAKEWPARAM(kDialogPositionList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    Schedule(eStepDialogShot, 500);
}

void CDemoTour::ShootDialog() {
    if (m_uChanger == kTurret)
        Shoot(m_hDialog, kDialogShot);
    Schedule(eStepOpenBrowser, 100);
}

// A click on the row's browse square: the dialog opens the browser when it handles the
// selection change, with the cursor still there.
void CDemoTour::OpenBrowser() {
    const HWND list = GetDlgItem(m_hDialog, kDialogPositionList);
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, kDialogRow, reinterpret_cast<LPARAM>(&row));
    POINT square{row.right - 3, (row.top + row.bottom) / 2};
    ClientToScreen(list, &square);
    SetCursorPos(square.x, square.y);
    SendMessageW(list, LB_SETCURSEL, kDialogRow, 0);
    m_nBrowserPolls = 0;
    Schedule(eStepWaitForBrowser, 100);
    PostMessageW(m_hDialog, WM_COMMAND, MAKEWPARAM(kDialogPositionList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

void CDemoTour::LookForBrowser() {
    m_hBrowser = FindThreadDialog(kBrowserTree);
    if (m_hBrowser) {
        Schedule(eStepBrowserShot, 500);
    } else if (++m_nBrowserPolls < kBrowserPolls) {
        Schedule(eStepWaitForBrowser, 100);
    } else {
        Fail(L"the database browser was not shown");
        PressOk();
    }
}

void CDemoTour::ShootBrowser() {
    const HWND tree = GetDlgItem(m_hBrowser, kBrowserTree);
    if (!TreeView_GetSelection(tree))
        Fail(L"the browser preselected no filter");
    Shoot(m_hBrowser, m_uChanger == kTurret ? kBrowserShot : kExcitationBrowserShot);
    if (m_uChanger == kTurret) {
        Schedule(eStepSearch, 100);
        return;
    }
    // The preselected filter is the position's own: Close asks nothing.
    PostCommand(m_hBrowser, IDCANCEL);
    Schedule(eStepWaitForBrowserClosed, 100);
}

// From the first group on, Enter in the search box finds the first filter whose name holds
// the text.
void CDemoTour::Search() {
    const HWND tree = GetDlgItem(m_hBrowser, kBrowserTree);
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    SetDlgItemTextW(m_hBrowser, kBrowserSearch, L"b-2");
    PostCommand(m_hBrowser, IDOK);
    Schedule(eStepNewFilter, 300);
}

void CDemoTour::NewFilter() {
    const HWND tree = GetDlgItem(m_hBrowser, kBrowserTree);
    wchar_t text[64] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = 64;
    if (!item.hItem || !TreeView_GetItem(tree, &item) || !wcsstr(text, L"B-2A"))
        Fail(L"the search for \"b-2\" did not find B-2A");
    m_nBrowserPolls = 0;
    PostCommand(m_hBrowser, kBrowserNew);
    Schedule(eStepWaitForEditor, 100);
}

void CDemoTour::LookForEditor() {
    m_hEditor = FindThreadDialog(kEditorEmissionLeft);
    if (m_hEditor) {
        Schedule(eStepEditorShot, 300);
    } else if (++m_nBrowserPolls < kBrowserPolls) {
        Schedule(eStepWaitForEditor, 100);
    } else {
        Fail(L"the filter editor was not shown");
        PostCommand(m_hBrowser, IDCANCEL);
        Schedule(eStepWaitForBrowserClosed, 100);
    }
}

// Two emission bands, 500-550 and 600-650 nm, typed as a user would.
void CDemoTour::FillAndShootEditor() {
    SetDlgItemTextW(m_hEditor, kEditorEmissionBands, L"2");
    SendMessageW(m_hEditor, WM_COMMAND, MAKEWPARAM(kEditorEmissionBands, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_hEditor, kEditorEmissionBands)));
    static constexpr const wchar_t* kBands[2][2] = {{L"500", L"550"}, {L"600", L"650"}};
    for (int row = 0; row < 2; ++row) {
        SetDlgItemTextW(m_hEditor, kEditorEmissionLeft + row, kBands[row][0]);
        SetDlgItemTextW(m_hEditor, kEditorEmissionRight + row, kBands[row][1]);
    }
    Shoot(m_hEditor, kEditorShot);
    PostCommand(m_hEditor, IDOK);
    Schedule(eStepAssignNewFilter, 500);
}

// The new filter is selected in the tree: "Set ->" puts it on the position, Close then asks
// nothing.
void CDemoTour::AssignNewFilter() {
    if (IsWindow(m_hEditor)) {
        Fail(L"the filter editor did not take the two bands");
        PostCommand(m_hEditor, IDCANCEL);
    }
    m_hEditor = nullptr;
    PostCommand(m_hBrowser, kBrowserSet);
    PostCommand(m_hBrowser, IDCANCEL);
    Schedule(eStepWaitForBrowserClosed, 100);
}

void CDemoTour::WaitForBrowserClosed() {
    if (IsWindow(m_hBrowser)) {
        Schedule(eStepWaitForBrowserClosed, 100);
        return;
    }
    m_hBrowser = nullptr;
    PressOk();
}

void CDemoTour::PressOk() {
    m_eStep = eStepWaitForClose;
    PostMessageW(m_hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_hDialog, IDOK)));
}

void CDemoTour::OnConfigured(const SConfigureResult& result) {
    if (!m_hDialog) {
        PrintErr(L"microscope-demo: the changer dialog was not shown (DoModal returned " +
                 std::to_wstring(result.m_nDialogResult) + L")");
    } else if (m_eStep != eStepWaitForClose) {
        Fail(L"the changer dialog closed before the tour pressed OK");
    } else if (result.m_nDialogResult != 1) {
        Fail(L"the changer dialog ended with " + std::to_wstring(result.m_nDialogResult) +
             L" after OK");
    } else if (!result.m_bWritten) {
        Fail(L"the changer did not take the filter names written after OK");
    }
    const SDemoChanger& changer = m_rMicroscope.GetChanger(m_uChanger);
    PrintErr(L"microscope-demo: " + std::wstring(changer.m_strTitle.c_str()) + L" setting: " +
             std::wstring(changer.m_strSetting.c_str()));
    if (m_hDialog && m_uChanger == kTurret && !m_bFailed) {
        ConfigureChanger(kExcitationWheel);
        return;
    }
    if (m_bFailed) {
        Finish();
        return;
    }
    const HWND main = m_rWindow.GetHandle();
    Schedule(eStepProbes, 300);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kIdProbes, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, kIdProbes)));
}

void CDemoTour::ProbesStep() {
    if (++m_nProbesPolls > kProbesMaxPolls) {
        if (m_hProbes)
            Fail(L"the probes dialog did not close");
        else
            PrintErr(L"microscope-demo: the probes dialog was not shown");
        Finish();
        return;
    }
    if (!m_hProbes) {
        m_hProbes = FindThreadDialog(kProbesTurret);
        Schedule(eStepProbes, m_hProbes ? 300 : 100);
        return;
    }
    if (m_bProbesShot) {
        // The dialog has returned to the main window's message loop: the planner is next.
        if (IsWindow(m_hProbes)) {
            Schedule(eStepProbes, 100);
            return;
        }
        const HWND main = m_rWindow.GetHandle();
        Schedule(eStepPlanner, 300);
        PostCommand(main, kIdPlanner);
        return;
    }
    const SDemoChanger& turret = m_rMicroscope.GetChanger(kTurret);
    const int at = m_rMicroscope.GetCurrentPosition(kTurret);
    const CVoStringW cube =
        at >= 0 ? CVoSimDeviceManager::GetPositionName(turret.m_uId, static_cast<unsigned>(at))
                : CVoStringW();
    if (!Choose(m_hProbes, kProbesList, kProbe))
        Fail(L"the probes dialog offers no EGFP");
    if (!Choose(m_hProbes, kProbesTurret, cube.c_str()))
        Fail(L"the probes dialog offers no turret cube \"" + std::wstring(cube.c_str()) + L"\"");
    PrintErr(L"microscope-demo: probes: EGFP with " + std::wstring(cube.c_str()));
    UpdateWindow(m_hProbes);
    Shoot(m_hProbes, kProbesShot);
    m_bProbesShot = true;
    PostMessageW(m_hProbes, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_hProbes, IDOK)));
    Schedule(eStepProbes, 100);
}

void CDemoTour::PlannerStep() {
    if (++m_nPlannerPolls > kProbesMaxPolls) {
        if (m_hPlanner)
            Fail(L"the channel planner did not close");
        else
            PrintErr(L"microscope-demo: the channel planner was not shown");
        Finish();
        return;
    }
    if (!m_hPlanner) {
        m_hPlanner = FindThreadDialog(kPlannerProbes);
        Schedule(eStepPlanner, m_hPlanner ? 300 : 100);
        return;
    }
    if (m_bPlannerShot) {
        if (IsWindow(m_hPlanner))
            Schedule(eStepPlanner, 100);
        else
            Finish();
        return;
    }
    // As a user does: a check for each probe of the panel.
    const HWND list = GetDlgItem(m_hPlanner, kPlannerProbes);
    int checked = 0;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t name[128] = {};
        ListView_GetItemText(list, i, 0, name, static_cast<int>(std::size(name)));
        for (const wchar_t* probe : kPlannerPanel) {
            if (std::wcscmp(name, probe) == 0) {
                ListView_SetCheckState(list, i, TRUE);
                ++checked;
            }
        }
    }
    if (checked != static_cast<int>(std::size(kPlannerPanel)))
        Fail(L"the channel planner does not offer every probe of the panel");
    PrintErr(L"microscope-demo: planner: DAPI, EGFP, mCherry, Cy5 over the turret and lasers");
    UpdateWindow(m_hPlanner);
    Shoot(m_hPlanner, kPlannerShot);
    m_bPlannerShot = true;
    PostCommand(m_hPlanner, IDOK);
    Schedule(eStepPlanner, 100);
}

bool CDemoTour::Shoot(HWND window, const wchar_t* fileName) {
    std::wstring error;
    if (!SaveWindowScreenshot(window, Join(m_strFolder, fileName), error)) {
        Fail(std::wstring(L"no screenshot ") + fileName + L": " + error);
        return false;
    }
    PrintOut(Join(m_strShownFolder, fileName));
    return true;
}

void CDemoTour::Fail(const std::wstring& reason) {
    m_bFailed = true;
    PrintErr(L"microscope-demo: tour failed: " + reason);
}

void CDemoTour::Finish() {
    if (m_uStepTimer)
        KillTimer(nullptr, m_uStepTimer);
    if (m_uWatchdog)
        KillTimer(nullptr, m_uWatchdog);
    m_uStepTimer = m_uWatchdog = 0;
    m_eStep = eStepDone;
    PostMessageW(m_rWindow.GetHandle(), WM_CLOSE, 0, 0);
}
