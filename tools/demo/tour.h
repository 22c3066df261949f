// The scripted tour for headless runs: a screenshot of the main window, then the changer
// dialog of the turret opened as a user would, a row selected, a screenshot of the dialog and
// OK; then the probes and filters dialog with EGFP and the turret's current cube, and a
// screenshot of it. Screenshots go into one folder as PNG files; their paths are printed on stdout.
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
        eStepWaitForClose,
        eStepProbes,
        eStepDone,
    };

    static void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR, DWORD);
    static void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR, DWORD);

    void Schedule(EStep step, UINT delayMs);
    void RunStep();
    void ShootMainWindow();
    void LookForDialog();
    void SelectRow();
    void ShootDialog();
    void OnConfigured(const SConfigureResult& result);
    // Opens the probes dialog, waits for it, chooses, shoots, closes it and waits for it to go.
    void ProbesStep();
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
    HWND m_hDialog = nullptr;
    int m_nDialogPolls = 0;
    HWND m_hProbes = nullptr;
    int m_nProbesPolls = 0;
    bool m_bProbesShot = false;
    bool m_bMainShot = false;
    bool m_bFailed = false;
};
