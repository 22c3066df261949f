// The base UI library's graph control: curves over a common horizontal axis (wavelengths), with
// filled areas, a spectral strip under the plot, axes with ticks and labels, and a cursor line
// that reads the values under the mouse. Also the bitmap pool that gives buttons the pictures of
// vo_baseresources.dll.
//
// The rules that do not need Windows (axis ticks, values between samples, the cursor text) are
// plain functions here, so that they can be tested on their own.
#pragma once

#include "filtergui/vo_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A colour with opacity: 0xAARRGGBB, the alpha in the top byte.
struct SVoColor {
    uint8_t m_a = 255;
    uint8_t m_r = 0;
    uint8_t m_g = 0;
    uint8_t m_b = 0;

    static SVoColor FromArgb(uint32_t argb) {
        return {static_cast<uint8_t>(argb >> 24), static_cast<uint8_t>(argb >> 16),
                static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
    }
    uint32_t ToArgb() const {
        return uint32_t(m_a) << 24 | uint32_t(m_r) << 16 | uint32_t(m_g) << 8 | m_b;
    }
};

// Interpolation between samples: 0 holds each sample up to the next, 1 draws straight lines.
constexpr int VO_GRAPH_INTERPOLATION_STEP = 0;
constexpr int VO_GRAPH_INTERPOLATION_LINEAR = 1;

// Tick values for an axis from lo to hi: multiples of 1, 2 or 5 times a power of ten, the
// finest such step that gives at most maxTicks ticks, every tick within [lo, hi] (up to
// rounding). Empty when the range is empty or not finite, or maxTicks < 1 (and possibly for
// maxTicks 1, when no multiple of the first step that fits lies in the range).
VO_BASEUI_API std::vector<double> VO_GraphTicks(double lo, double hi, int maxTicks);
// The value of a sampled curve at x (x[] ascending): interpolated as the method says; NaN
// outside [x[0], x[count - 1]] or without samples.
VO_BASEUI_API double VO_GraphValueAt(const double* x, const double* y, int count, double at,
                                     int interpolation);
// The cursor's read-out: "X unit: v1, v2, ..." with x to 6 and each value to 3 significant
// digits, "-" for a value that is not a number (a line without a sample there).
VO_BASEUI_API std::wstring VO_GraphCursorText(double x, const wchar_t* unit,
                                              const std::vector<double>& values);

#ifdef _WIN32

typedef struct HWND__* HWND;
typedef struct HDC__* HDC;

// What a test reads back of one line.
struct SVoGraphLineInfo {
    int m_nPoints = 0;
    bool m_bVisible = false;
    SVoColor m_cColor;
    int m_nStyle = 0; // a PS_* pen style
    int m_nWidth = 1;
    bool m_bFilled = false;
    uint8_t m_uFillAlpha = 0;
};

class VO_BASEUI_API CVoGraphControl {
public:
    // Left mouse button: 0 shows a vertical cursor line at the mouse with the values under it
    // while the button is down (and leaves it where the button went up); -1 ignores the mouse.
    static constexpr int eMouseCursor = 0;
    static constexpr int eMouseNone = -1;

    virtual ~CVoGraphControl();
    CVoGraphControl(const CVoGraphControl&) = delete;
    CVoGraphControl& operator=(const CVoGraphControl&) = delete;

    // Creates the control's window as a visible child of parent. From then on the window owns
    // this object and deletes it when it is destroyed; until then (and when this fails) the
    // caller does. False when the window exists already or cannot be created.
    virtual bool Create(HWND parent, int x, int y, int width, int height, int id);
    // Repaints the control: all (1) now, else when the window is next painted. The other two
    // arguments are reserved (0).
    virtual void Redraw(int all, int reserved1, int reserved2);

    // The control's window; its GWLP_USERDATA leads back to this object.
    HWND GetHandle() const;
    // Forgets every line and the horizontal axis data (the settings stay).
    void FreeData();
    void SetLeftMouseMode(int mode);
    void SetInterpolationMethod(int method);
    void SetDrawSpectralStrip(bool draw);
    // The horizontal positions of the samples (ascending), shared by all lines.
    void SetHorizontalMetricsData(const double* x, int count);
    // The vertical axis ("first axis") runs from min at the bottom to max at the top.
    void SetMinValueFirstAxis(double value);
    void SetMaxValueFirstAxis(double value);
    // Horizontal labels show x * factor / divisor followed by unit.
    void SetXAxisCalibration(double factor, double divisor, const wchar_t* unit);
    // Lines 0 to count - 1; new lines are empty, visible, white, solid and 1 pixel wide.
    void SetLineCount(int count);
    // The values of a line at the horizontal positions; a line draws as many points as both
    // have. Calls for a line that does not exist are ignored.
    void SetLineData(int line, const double* values, int count);
    void SetLineVisible(int line, bool visible);
    // Lines draw in the colour's RGB; its alpha is kept for the caller.
    void SetLineColor(int line, const SVoColor& colour);
    void SetLineStyle(int line, int style, int width);
    // Fills the area between the line and the bottom of the axis, blended with alpha (0 to
    // 255, 255 opaque).
    void SetFillLineArea(int line, bool fill, uint8_t alpha);

    // Paints the whole control as it looks into dc, width x height pixels; WM_PAINT (through
    // a memory bitmap), WM_PRINTCLIENT and PrintWindow all come here.
    void Paint(HDC dc, int width, int height) const;

    int GetLineCount() const;
    bool GetLineInfo(int line, SVoGraphLineInfo& info) const;
    // The cursor's position on the horizontal axis; false when none is shown.
    bool GetCursor(double& x) const;
    // Where the plot lies in the window's client area (right and bottom exclusive); the
    // spectral strip lies right under it. False without a window.
    bool GetPlotArea(int& left, int& top, int& right, int& bottom) const;

private:
    friend VO_BASEUI_API CVoGraphControl* CreateGraphControl();
    friend struct SVoGraphAccess;
    CVoGraphControl();

    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};

// A new graph control without a window (see Create for who deletes it); null when out of
// memory.
VO_BASEUI_API CVoGraphControl* CreateGraphControl();

// Pictures of vo_baseresources.dll, loaded once for the process and shared by the buttons that
// show them.
class VO_BASEUI_API CVoBitmapPool {
public:
    // Loads the bitmap of that resource name (the first time only, with the light grey of its
    // background turned into the button face colour); its index in the pool, -1 when missing.
    static int AddImageBaseUI(const wchar_t* name);
};

// Shows picture index of the pool on the button control id of dialog; false when either is
// missing.
VO_BASEUI_API bool VO_SetButtonBitmapFromPool(HWND dialog, int id, int index);
// Takes the picture off the button again (the pool keeps it); call before the button goes.
VO_BASEUI_API void VO_DestroyButtonBitmapFromPool(HWND dialog, int id);

#endif
