// VO_IEControlCreate: an up-down control whose steps reach its parent as two plain messages.
#include "filtergui/vo_baseui.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace {

// An up-down control tells its parent of a step with WM_NOTIFY (UDN_DELTAPOS) and takes no
// other listener, so each spin subclasses its parent: the notification becomes the spin's own
// message, and the step is refused so that the control's position stays as it was.
LRESULT CALLBACK ParentProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR spin,
                            DWORD_PTR edit) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == reinterpret_cast<HWND>(spin) &&
            header->code == static_cast<UINT>(UDN_DELTAPOS)) {
            const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
            // The range is kept ascending, so a positive step is always the upper arrow.
            if (step->iDelta != 0)
                SendMessageW(wnd, step->iDelta > 0 ? VO_WM_IECONTROL_UP : VO_WM_IECONTROL_DOWN,
                             static_cast<WPARAM>(edit), 0);
            return TRUE;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(wnd, &ParentProc, spin);
    }
    return DefSubclassProc(wnd, message, wParam, lParam);
}

// A spin destroyed before its parent takes its listener along.
LRESULT CALLBACK SpinProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR parent) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(reinterpret_cast<HWND>(parent), &ParentProc,
                             reinterpret_cast<UINT_PTR>(wnd));
        RemoveWindowSubclass(wnd, &SpinProc, id);
    }
    return DefSubclassProc(wnd, message, wParam, lParam);
}

} // namespace

HWND VO_IEControlCreate(HWND parent, HWND edit, int value, int minimum, int maximum) {
    if (!parent || !edit || !IsWindow(edit) || GetParent(edit) != parent)
        return nullptr;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    const LONG editStyle = GetWindowLongW(edit, GWL_STYLE);
    const DWORD style = WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK |
                        (editStyle & (WS_VISIBLE | WS_DISABLED));
    const HWND spin = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr, style, 0, 0, 0, 0, parent, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!spin)
        return nullptr;
    if (!SetWindowSubclass(parent, &ParentProc, reinterpret_cast<UINT_PTR>(spin),
                           reinterpret_cast<DWORD_PTR>(edit)) ||
        !SetWindowSubclass(spin, &SpinProc, 0, reinterpret_cast<DWORD_PTR>(parent))) {
        DestroyWindow(spin);
        return nullptr;
    }
    // Next after the edit in the tab order, as if the template had it there.
    SetWindowPos(spin, edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(spin, UDM_SETRANGE32, std::min(minimum, maximum), std::max(minimum, maximum));
    SendMessageW(spin, UDM_SETPOS32, 0,
                 std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum)));
    // Binding places the spin at the edit's right end and narrows the edit by its width.
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    return spin;
}
