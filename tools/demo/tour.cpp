#include "tour.h"

#include "demo_output.h"
#include "screenshot.h"

#include "filtergui/vo_utf.h"

#include <commctrl.h>
#include <shlobj.h>

namespace {

// The changer dialog's position list, and the row the tour selects in it.
constexpr int kDialogPositionList = 1040;
constexpr int kDialogRow = 1;
constexpr size_t kTurret = 0;
constexpr UINT kWatchdogMs = 90000;

constexpr wchar_t kMainShot[] = L"main-window.png";
constexpr wchar_t kDialogShot[] = L"changer-dialog.png";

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

BOOL CALLBACK FindChangerDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
        GetDlgItem(window, kDialogPositionList)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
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
    DeleteFileW(Join(m_strFolder, kDialogShot).c_str());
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
    // As a user does: select the turret's row and press Configure.
    const HWND main = m_rWindow.GetHandle();
    const HWND list = GetDlgItem(main, kIdChangerList);
    ListView_SetItemState(list, static_cast<int>(kTurret), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    Schedule(eStepWaitForDialog, 100);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kIdConfigure, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, kIdConfigure)));
}

void CDemoTour::LookForDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindChangerDialog, reinterpret_cast<LPARAM>(&found));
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
    Shoot(m_hDialog, kDialogShot);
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
        Fail(L"the turret did not take the filter names written after OK");
    }
    PrintErr(L"microscope-demo: turret setting: " +
             std::wstring(m_rMicroscope.GetChanger(kTurret).m_strSetting.c_str()));
    Finish();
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
