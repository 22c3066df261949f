// The demo's main window: the changers of the simulated microscope with their setting
// strings, a button that opens the module's changer dialog for the selected one, and one that
// opens its probes and filters dialog.
#pragma once

#include "microscope.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

struct SGdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

constexpr int kIdChangerList = 100;
constexpr int kIdConfigure = 101;
constexpr int kIdClose = 102;
constexpr int kIdProbes = 103;
constexpr int kIdPlanner = 104;

class CMainWindow {
public:
    // Told after each Configure, once the list shows the result.
    using ConfigureObserver = std::function<void(size_t changer, const SConfigureResult& result)>;

    explicit CMainWindow(CDemoMicroscope& microscope);
    ~CMainWindow();
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    // Creates the window and makes it the target of the module's driver events.
    bool Create(HINSTANCE instance, int show);
    HWND GetHandle() const { return m_hWnd; }
    void SetConfigureObserver(ConfigureObserver observer) { m_fnObserver = std::move(observer); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnDriverEvent(SVoDeviceEvent::EEventCode code, SVoDeviceEvent* event,
                              void* context);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnSize(int width, int height);
    void OnGetMinMaxInfo(MINMAXINFO& info);
    // WM_DPICHANGED: the window moves to the suggested place, font and layout follow.
    void OnDpiChanged(int dpi, const RECT& suggested);
    // The message font at the window's DPI, given to every control; the columns' widths.
    void ApplyDisplayScale();
    // A length given for 96 DPI, at the window's DPI.
    int Scaled(int length) const;
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);
    void OnDestroy();
    void OnConfigure();
    void OnProbes();
    void OnPlanner();

    HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id);
    void FillChangerList();
    void ShowChanger(int row);
    int SelectedChanger() const;
    void SetStatus(const std::wstring& text);

    CDemoMicroscope& m_rMicroscope;
    HWND m_hWnd = nullptr;
    HWND m_hLabel = nullptr;
    HWND m_hList = nullptr;
    HWND m_hConfigure = nullptr;
    HWND m_hClose = nullptr;
    HWND m_hProbes = nullptr;
    HWND m_hPlanner = nullptr;
    HWND m_hStatus = nullptr;
    std::unique_ptr<std::remove_pointer_t<HFONT>, SGdiObjectDeleter> m_pFont;
    bool m_bConfiguring = false;
    ConfigureObserver m_fnObserver;
};
