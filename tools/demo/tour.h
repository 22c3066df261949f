// The scripted tour for headless runs: a screenshot of the main window, then the changer
// dialog of the turret opened as a user would, a row selected, a screenshot of the dialog, the
// database browser opened from the row's browse square, its screenshot, a search, a new user
// filter made in the editor (its screenshot) and put on the position, Close and OK; then the
// browser of the excitation wheel, its screenshot, Close and OK; then the probes and filters
// dialog with EGFP and the turret's current cube, and its screenshot; last the channel planner
// over the turret and the laser unit with four probes checked, and its screenshot. Screenshots
// go into one folder as PNG files; their paths are printed on stdout.
#pragma once

#include "main_window.h"

#include <string>

class CDemoTour {
public:
    CDemoTour(CMainWindow& window, const CDemoMicroscope& microscope, std::wstring folder);
    ~CDemoTour();
    CDemoTour(const CDemoTour&) = delete;
    CDemoTour& operator=(const CDemoTour&) = delete;

    // Makes the folder and starts the script, which runs inside the message loop and closes
    // the main window at its end. False when the folder cannot be made.
    bool Start();
    // 0 when every screenshot that the script reached was taken and the dialog, once shown,
    // ended with OK and its names went into the turret.
    int GetExitCode() const { return m_bFailed || !m_bMainShot ? 1 : 0; }

private:
    enum EStep {
        eStepMainWindow,
        eStepWaitForDialog,
        eStepSelectRow,
        eStepDialogShot,
        eStepOpenBrowser,
        eStepWaitForBrowser,
        eStepBrowserShot,
        eStepSearch,
        eStepNewFilter,
        eStepWaitForEditor,
        eStepEditorShot,
        eStepAssignNewFilter,
        eStepProbes,
        eStepPlanner,
        eStepWaitForBrowserClosed,
        eStepWaitForClose,
        eStepDone,
    };

    static void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR, DWORD);
    static void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR, DWORD);

    void Schedule(EStep step, UINT delayMs);
    void RunStep();
    void ShootMainWindow();
    // Selects the changer's row in the main window and presses Configure.
    void ConfigureChanger(size_t changer);
    void LookForDialog();
    void SelectRow();
    void ShootDialog();
    void OpenBrowser();
    void LookForBrowser();
    void ShootBrowser();
    // The turret's browser: searches "b-2", makes a user filter with New..., puts it on the
    // position with "Set ->" and closes.
    void Search();
    void NewFilter();
    void LookForEditor();
    void FillAndShootEditor();
    void AssignNewFilter();
    void WaitForBrowserClosed();
    void PressOk();
    void OnConfigured(const SConfigureResult& result);
    // Opens the probes dialog, waits for it, chooses, shoots, closes it and waits for it to go.
    void ProbesStep();
    // Opens the channel planner, checks DAPI, EGFP, mCherry and Cy5, shoots and closes it.
    void PlannerStep();
    bool Shoot(HWND window, const wchar_t* fileName);
    void Fail(const std::wstring& reason);
    void Finish();

    CMainWindow& m_rWindow;
    const CDemoMicroscope& m_rMicroscope;
    // As given, for the printed paths, and as the system reaches it.
    std::wstring m_strShownFolder;
    std::wstring m_strFolder;
    EStep m_eStep = eStepMainWindow;
    UINT_PTR m_uStepTimer = 0;
    UINT_PTR m_uWatchdog = 0;
    // The changer being configured: the turret, then the excitation wheel.
    size_t m_uChanger = 0;
    HWND m_hDialog = nullptr;
    HWND m_hBrowser = nullptr;
    HWND m_hEditor = nullptr;
    int m_nBrowserPolls = 0;
    HWND m_hProbes = nullptr;
    int m_nProbesPolls = 0;
    bool m_bProbesShot = false;
    HWND m_hPlanner = nullptr;
    int m_nPlannerPolls = 0;
    bool m_bPlannerShot = false;
    bool m_bMainShot = false;
    bool m_bFailed = false;
};
