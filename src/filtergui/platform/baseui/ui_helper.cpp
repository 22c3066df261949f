// Message boxes, the GUI zoom factor and window alignment.
#include "filtergui/vo_baseui.h"

#include <windows.h>

#include <cwchar>

int VO_MessageBox_(HWND owner, const wchar_t* text, const wchar_t* caption, unsigned type, int) {
    return MessageBoxW(owner, text ? text : L"", caption ? caption : L"", type);
}

double VO_GetGuiZoom() {
    // Read from the process environment block, which SetEnvironmentVariableW changes.
    wchar_t text[32] = {};
    const DWORD length = GetEnvironmentVariableW(L"FILTERGUI_GUI_ZOOM", text, 32);
    if (length == 0 || length >= 32)
        return 1.0;
    wchar_t* end = nullptr;
    const double zoom = std::wcstod(text, &end);
    if (end == text || *end != L'\0' || !(zoom >= 0.5 && zoom <= 4.0))
        return 1.0;
    return zoom;
}

namespace {

RECT WorkAreaNear(const RECT& rect) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Shifts rect into area; a rect larger than the area keeps its top left corner inside.
void KeepInside(RECT& rect, const RECT& area) {
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    LONG x = rect.left;
    LONG y = rect.top;
    if (x + width > area.right)
        x = area.right - width;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (x < area.left)
        x = area.left;
    if (y < area.top)
        y = area.top;
    rect = {x, y, x + width, y + height};
}

bool CenterOn(HWND wnd, HWND reference) {
    RECT own{};
    if (!GetWindowRect(wnd, &own))
        return false;
    RECT target{};
    // A hidden or minimised reference has no place worth centring on: use its screen.
    if (!reference || !IsWindowVisible(reference) || IsIconic(reference) ||
        !GetWindowRect(reference, &target))
        target = WorkAreaNear(own);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    const LONG x = target.left + ((target.right - target.left) - width) / 2;
    const LONG y = target.top + ((target.bottom - target.top) - height) / 2;
    RECT placed{x, y, x + width, y + height};
    KeepInside(placed, WorkAreaNear(placed));
    return SetWindowPos(wnd, nullptr, placed.left, placed.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

} // namespace

bool CVoUIHelper::AlignWnd(HWND wnd, HWND reference, int mode, unsigned, const wchar_t*) {
    if (!wnd || !IsWindow(wnd))
        return false;
    switch (mode) {
    case eAlignCenter:
        return CenterOn(wnd, reference);
    default:
        return false;
    }
}
