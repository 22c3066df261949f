// The display scale that the dialogs draw at. Every pixel length the dialogs draw themselves is
// given for 96 DPI and goes through this; the DPI is the one of the window drawn in.
#pragma once

#include "filtergui/vo_baseui.h"

class CDisplayScale {
public:
    static constexpr int kBaseDpi = 96;

    constexpr explicit CDisplayScale(int dpi = kBaseDpi) : m_nDpi(dpi > 0 ? dpi : kBaseDpi) {}
#ifdef _WIN32
    static CDisplayScale Of(HWND wnd) {
        return CDisplayScale(VO_GetWindowDpi(wnd));
    }
#endif

    int Dpi() const {
        return m_nDpi;
    }
    // A length given for 96 DPI.
    int operator()(int length) const {
        return VO_ScaleToDpi(length, m_nDpi);
    }
    // The factor for lengths that are themselves scaled (by the GUI zoom) before rounding.
    double Factor() const {
        return static_cast<double>(m_nDpi) / kBaseDpi;
    }
    // The resource name of a picture of vo_baseresources.dll in the size drawn nearest to
    // this scale.
    std::wstring PictureName(const wchar_t* name) const {
        return VO_PictureName(name, VO_PictureScaleForDpi(m_nDpi));
    }

private:
    int m_nDpi;
};
