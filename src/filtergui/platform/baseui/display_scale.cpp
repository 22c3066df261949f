// The display scale: the DPI of a window and lengths given for 96 DPI.
#include "filtergui/vo_baseui.h"

#include <cmath>

namespace {
// The reference DPI: lengths and the 100% picture scale are given for it, and 0 or a negative DPI
// falls back to it.
constexpr int kBaseDpi = 96;
// The scales, in percent, that the pictures of vo_baseresources.dll are drawn in.
constexpr int kPictureScales[] = {100, 150, 200};
} // namespace

// Scales a 96-DPI length to the DPI and rounds to the nearest pixel: 4 at 144 DPI gives 6, and 5
// at 120 DPI gives 6.25, so 6.
int VO_ScaleToDpi(int length, int dpi) {
    if (dpi <= 0 || dpi == kBaseDpi)
        return length;
    return static_cast<int>(std::lround(static_cast<double>(length) * dpi / kBaseDpi));
}

// Picks the picture scale nearest to the DPI's percentage. Because of <=, a tie goes to the later,
// larger scale: 120 DPI wants 125, which is 25 from both 100 and 150, so 150 is used.
int VO_PictureScaleForDpi(int dpi) {
    const double wanted = 100.0 * (dpi > 0 ? dpi : kBaseDpi) / kBaseDpi;
    int best = kPictureScales[0];
    for (const int scale : kPictureScales) {
        if (std::abs(scale - wanted) <= std::abs(best - wanted))
            best = scale;
    }
    return best;
}

// A null name gives an empty base. Only scales other than 100 get a suffix, so ("x", 200) gives
// "x_200".
std::wstring VO_PictureName(const wchar_t* name, int scale) {
    std::wstring result = name ? name : L"";
    if (scale != kPictureScales[0])
        result += L"_" + std::to_wstring(scale);
    return result;
}

#ifdef _WIN32
#include <windows.h>

namespace {

constexpr wchar_t kDpiProperty[] = L"VoWindowDpi";

using PGetDpiForWindow = UINT(WINAPI*)(HWND);

// Windows 10 1607 and later; looked up once, at run time.
PGetDpiForWindow GetDpiForWindowFunction() {
    // Looked up once per process. It stays nullptr when the function is absent, and the later
    // fallbacks then decide.
    static const PGetDpiForWindow function = [] {
        const HMODULE user = GetModuleHandleW(L"user32.dll");
        return user ? reinterpret_cast<PGetDpiForWindow>(
                          reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
                    : nullptr;
    }();
    return function;
}

} // namespace

// The DPI is taken in this order: the property on the root window, then GetDpiForWindow, then the
// LOGPIXELSY of the window's DC, then 96.
int VO_GetWindowDpi(HWND wnd) {
    if (!wnd || !IsWindow(wnd))
        return kBaseDpi;
    const HWND top = GetAncestor(wnd, GA_ROOT);
    // The DPI is stored as an integer in the HANDLE slot, and 0 means none was set.
    if (const auto told = reinterpret_cast<INT_PTR>(GetPropW(top ? top : wnd, kDpiProperty)))
        return static_cast<int>(told);
    if (const PGetDpiForWindow function = GetDpiForWindowFunction()) {
        if (const UINT dpi = function(wnd))
            return static_cast<int>(dpi);
    }
    const HDC dc = GetDC(wnd);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc)
        ReleaseDC(wnd, dc);
    return dpi > 0 ? dpi : kBaseDpi;
}

// Stores the property on wnd itself, while VO_GetWindowDpi reads it from the root ancestor, so it
// takes effect only when wnd is a top-level window. A DPI of 0 or less removes it.
void VO_SetWindowDpi(HWND wnd, int dpi) {
    if (!wnd)
        return;
    if (dpi > 0)
        SetPropW(wnd, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
    else
        RemovePropW(wnd, kDpiProperty);
}

#endif
