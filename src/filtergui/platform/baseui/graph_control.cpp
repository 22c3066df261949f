// CVoGraphControl: curves, filled areas, a spectral strip and axes, painted double-buffered
// through one function that takes a DC.
#include "filtergui/vo_baseui.h"
#include "filtergui/vo_core.h"
#include "filtergui/vo_gdi.h"
#include "filtergui/vo_graphcontrol.h"
#include "filtergui/vo_translation.h"

#include "resource_module.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

// The window class is registered under this name once, on the first Create.
constexpr wchar_t kClassName[] = L"VoGraphControl";
// Lengths at 96 DPI; the control draws them at the DPI of its window.
constexpr int kTick = 4;
constexpr int kStripHeight = 8;
// Fixed colours for the plot, grid and cursor, which do not follow the system colours.
constexpr COLORREF kPlotBackground = RGB(0, 0, 0);
constexpr COLORREF kGrid = RGB(64, 64, 64);
constexpr COLORREF kCursor = RGB(255, 255, 0);

// One curve. Its values pair by index with SImpl::x, and only the first min(x.size(),
// values.size()) are drawn. width is in 96-DPI pixels, and alpha applies only to the filled area.
struct SLine {
    std::vector<double> values;
    bool visible = true;
    SVoColor colour = SVoColor::FromArgb(0xFFFFFFFF);
    int style = PS_SOLID;
    int width = 1;
    bool filled = false;
    uint8_t alpha = 255;
};

// Where the plot lies in the control and how values map to pixels.
struct SFrame {
    // The plot rectangle in client pixels, with right and bottom exclusive.
    RECT plot;
    double x0, x1, y0, y1;
    std::vector<double> yTicks;

    // Maps x0..x1 linearly onto left..right-1. If x1 <= x0, every value lands on left. Example:
    // left 50, right 251, x0 400, x1 700, so x = 550 gives t 0.5 and pixel 150.
    int Px(double x) const {
        const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
        return plot.left + static_cast<int>(std::lround(t * (plot.right - 1 - plot.left)));
    }
    // y0 lands on bottom-1 and y1 on top. The clamp limits a point to one plot height below the
    // bottom or above the top.
    int Py(double y) const {
        const double t = y1 > y0 ? (y - y0) / (y1 - y0) : 0.0;
        const double clamped = std::clamp(t, -1.0, 2.0); // far outside, GDI still draws sanely
        return plot.bottom - 1 -
               static_cast<int>(std::lround(clamped * (plot.bottom - 1 - plot.top)));
    }
    // The inverse of Px, not clamped to the data. span is at least 1 so a collapsed plot cannot
    // divide by zero.
    double XAt(int px) const {
        const int span = std::max(1, static_cast<int>(plot.right - 1 - plot.left));
        return x0 + (x1 - x0) * (px - plot.left) / span;
    }
};

// Formats with %g, six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
std::wstring Number(double value) {
    wchar_t buffer[32];
    std::swprintf(buffer, std::size(buffer), L"%g", value);
    return buffer;
}

SIZE TextSize(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void Text(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// ExtTextOutW with ETO_OPAQUE fills the rectangle in the background colour without a brush. It
// leaves that colour set in the DC.
void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A pen of a style (PS_SOLID, PS_DASH, PS_DOT, ...): GDI draws a cosmetic pen wider than one
// pixel solid, so wider ones are geometric, which keep their dashes.
HPEN MakePen(int style, int width, COLORREF colour) {
    // Width 1, or a style with no dashes, goes through CreatePen. Only dashed and dotted pens
    // wider than one pixel become geometric.
    if (width <= 1 || style == PS_SOLID || style == PS_INSIDEFRAME || style == PS_NULL)
        return CreatePen(style, width, colour);
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | static_cast<DWORD>(style) | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                        static_cast<DWORD>(width), &brush, 0, nullptr);
}

// The dialog font of the system (DEFAULT_GUI_FONT), which is made for the DPI of the screen,
// at the DPI of the window: selected into a DC for the lifetime of this object.
class CGraphFont {
public:
    // A new font is made only when the window DPI differs from the screen DPI. The height keeps
    // its sign: -12 at a screen of 96 becomes -18 at 144.
    CGraphFont(HDC dc, int dpi) {
        const HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
        const CVoWindowDC screen(nullptr);
        const int screenDpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
        LOGFONTW font{};
        if (dpi != screenDpi && screenDpi > 0 && GetObjectW(stock, sizeof font, &font)) {
            font.lfHeight = MulDiv(font.lfHeight, dpi, screenDpi);
            m_font.Reset(CreateFontIndirectW(&font));
        }
        // m_select is declared after m_font and so is destroyed first: the font leaves the DC
        // before it is deleted.
        m_select.emplace(dc, m_font ? static_cast<HGDIOBJ>(m_font.Get()) : stock);
    }

private:
    CVoGdiObject<HFONT> m_font;
    std::optional<CVoSelectObject> m_select;
};

} // namespace

// All control state. Painting, layout, tracking and the public setters all read and write it, and
// only the window procedure and the destructor touch wnd's lifetime.
struct CVoGraphControl::SImpl {
    HWND wnd = nullptr;
    // The left button sets the cursor only while this is eMouseCursor. Otherwise the click goes to
    // DefWindowProcW.
    int mouseMode = eMouseCursor;
    int interpolation = VO_GRAPH_INTERPOLATION_LINEAR;
    bool strip = false;
    // The x values shared by every line. The cursor clamp and the binary search in VO_GraphValueAt
    // need them in ascending order.
    std::vector<double> x;
    double yMin = 0.0;
    double yMax = 1.0;
    // Shown value = raw * factor / divisor. A zero in either one turns calibration off.
    double factor = 1.0;
    double divisor = 1.0;
    std::wstring unit;
    std::vector<SLine> lines;
    // Whether the cursor is shown. Replacing or freeing the x data hides it.
    bool cursor = false;
    double cursorX = 0.0;
    // True from a left-button press in cursor mode until the button is released or capture is
    // lost.
    bool tracking = false;
    // The DPI of the window, taken at the start of each paint and layout.
    mutable int dpi = 96;

    int Scaled(int length) const { return VO_ScaleToDpi(length, dpi); }
    // Writes the mutable dpi, which Scaled reads. Each paint, layout and track therefore calls it
    // before any Scaled, so lengths follow the window's current DPI.
    int TakeDpi() const { return dpi = VO_GetWindowDpi(wnd); }

    // Returns nullptr for an index out of range, so every setter silently ignores a bad index.
    SLine* Line(int line) {
        return line >= 0 && line < static_cast<int>(lines.size()) ? &lines[line] : nullptr;
    }
    // Calibrated for the labels, and back.
    bool Calibrated() const { return factor != 0.0 && divisor != 0.0; }
    // Example: factor 1, divisor 1000, raw 550000 gives a shown value of 550. Raw turns 550 back
    // into 550000.
    double Shown(double value) const { return Calibrated() ? value * factor / divisor : value; }
    double Raw(double shown) const { return Calibrated() ? shown * divisor / factor : shown; }
    int Points(const SLine& line) const {
        return static_cast<int>(std::min(x.size(), line.values.size()));
    }

    SFrame Layout(HDC dc, int width, int height) const;
    std::vector<POINT> Polyline(const SFrame& f, const SLine& line) const;
    void PaintFill(HDC dc, const SFrame& f, const SLine& line) const;
    void PaintStrip(HDC dc, const SFrame& f) const;
    void PaintAxes(HDC dc, const SFrame& f, const TEXTMETRICW& tm) const;
    void PaintCursor(HDC dc, const SFrame& f) const;
    void PaintAll(HDC dc, int width, int height) const;
    void Track(int px, int width, int height);
};

// Expects the graph font already selected in dc, because the text metrics and label widths decide
// every margin.
SFrame CVoGraphControl::SImpl::Layout(HDC dc, int width, int height) const {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SFrame f;
    // The vertical labels decide the left margin: ticks for about the plot's height, one label
    // every two text lines.
    const int tick = Scaled(kTick);
    const int stripHeight = strip ? Scaled(kStripHeight) : 0;
    // A rough plot height used only to pick the tick count. Height 300, text 16, tick 4 and no
    // strip give 300 - 48 - 8 = 244, allowing 244 / 32 = 7 ticks.
    const int plotHeight = height - 3 * tm.tmHeight - 2 * tick - stripHeight;
    // Returns no ticks when yMax <= yMin, and then no grid or labels are drawn on that axis.
    f.yTicks =
        VO_GraphTicks(yMin, yMax, std::max(2, plotHeight / std::max<int>(1, 2 * tm.tmHeight)));
    int labelWidth = 0;
    for (double t : f.yTicks)
        labelWidth = std::max<int>(labelWidth, TextSize(dc, Number(t)).cx);
    // The last x label is centred on the right end, so half its width is kept free at the right.
    const std::wstring lastLabel =
        x.empty() ? std::wstring() : Number(Shown(x.back())) + L" " + unit;
    // Clamped to the width so the plot never starts outside the control.
    f.plot.left = std::min(width, labelWidth + tick + Scaled(6));
    // Room for the cursor text.
    f.plot.top = std::min(height, static_cast<int>(tm.tmHeight) + Scaled(4));
    // The max keeps right >= left and bottom >= top, so widths are never negative and the painters
    // return early on zero.
    f.plot.right = std::max<int>(f.plot.left, width - TextSize(dc, lastLabel).cx / 2 - Scaled(4));
    f.plot.bottom =
        std::max<int>(f.plot.top, height - tm.tmHeight - tick - Scaled(4) - stripHeight);
    // With no x data the span defaults to 0..1.
    f.x0 = x.empty() ? 0.0 : x.front();
    f.x1 = x.empty() ? 1.0 : x.back();
    f.y0 = yMin;
    f.y1 = yMax;
    return f;
}

// Non-finite values are skipped, so the line joins its neighbours across a gap. In step mode an
// extra point at the previous y makes each value hold until the next x.
std::vector<POINT> CVoGraphControl::SImpl::Polyline(const SFrame& f, const SLine& line) const {
    std::vector<POINT> points;
    const int n = Points(line);
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(line.values[i]))
            continue;
        const POINT p{f.Px(x[i]), f.Py(line.values[i])};
        if (interpolation == VO_GRAPH_INTERPOLATION_STEP && !points.empty())
            points.push_back({p.x, points.back().y});
        points.push_back(p);
    }
    return points;
}

// The area under the line, blended: drawn as a mask into a bitmap of the plot's size, turned
// into premultiplied colour where the mask is set, and laid over the plot with AlphaBlend.
void CVoGraphControl::SImpl::PaintFill(HDC dc, const SFrame& f, const SLine& line) const {
    // The area is filled from the line down to the plot's bottom edge, not to y = 0.
    std::vector<POINT> outline = Polyline(f, line);
    const int w = f.plot.right - f.plot.left;
    const int h = f.plot.bottom - f.plot.top;
    if (outline.size() < 2 || w <= 0 || h <= 0)
        return;
    for (POINT& p : outline) {
        // Moves the points into bitmap coordinates, where the plot's top-left corner is 0,0.
        p.x -= f.plot.left;
        p.y -= f.plot.top;
    }
    // These two corners at height h close the polygon along the bitmap's bottom edge.
    outline.push_back({outline.back().x, h});
    outline.push_back({outline.front().x, h});

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes a top-down DIB, so row 0 is the plot's top row, matching the
    // polygon's coordinates.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const CVoMemoryDC mem(dc);
    const CVoBitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!mem || !bitmap || !bits)
        return;
    const CVoSelectObject selectBitmap(mem.Get(), bitmap.Get());
    const CVoSelectObject selectBrush(mem.Get(), GetStockObject(WHITE_BRUSH));
    const CVoSelectObject selectPen(mem.Get(), GetStockObject(WHITE_PEN));
    // Cleared to zero so that only pixels under the polygon become non-zero.
    std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(w) * h, 0u);
    Polygon(mem.Get(), outline.data(), static_cast<int>(outline.size()));
    // GDI may batch drawing, so it is flushed before the bits are read directly.
    GdiFlush();
    // Every covered pixel is fully opaque, so premultiplied and plain colour are the same. The
    // line's alpha is applied afterwards as the constant alpha, and the uncovered zero pixels stay
    // transparent under AC_SRC_ALPHA.
    const uint32_t colour = 0xFF000000u | uint32_t(line.colour.m_r) << 16 |
                            uint32_t(line.colour.m_g) << 8 | line.colour.m_b;
    uint32_t* pixel = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        pixel[i] = pixel[i] ? colour : 0u;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, line.alpha, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, f.plot.left, f.plot.top, w, h, mem.Get(), 0, 0, w, h, blend);
}

// One column a pixel wide per wavelength under the plot.
void CVoGraphControl::SImpl::PaintStrip(HDC dc, const SFrame& f) const {
    // Each pixel column is mapped to its raw x and then to its shown value, which is passed on as
    // the wavelength.
    const int w = f.plot.right - f.plot.left;
    if (w <= 0 || x.empty())
        return;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        const uint32_t c = VO_RGBFromWavelength(Shown(f.XAt(f.plot.left + i)));
        row[i] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); // BGR in a DIB
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A positive height of 1 gives a single row, which StretchDIBits stretches to the strip's
    // scaled height.
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, f.plot.left, f.plot.bottom, w, Scaled(kStripHeight), 0, 0, w, 1, row.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

void CVoGraphControl::SImpl::PaintAxes(HDC dc, const SFrame& f, const TEXTMETRICW& tm) const {
    const int w = f.plot.right - f.plot.left;
    // When the strip is shown, the x axis and its ticks sit below it.
    const int axisY = f.plot.bottom + (strip ? Scaled(kStripHeight) : 0);
    const int tick = Scaled(kTick);
    // At widths above one pixel MakePen returns a geometric pen, so the grid stays dotted on
    // high-DPI windows.
    const CVoPen grid(MakePen(PS_DOT, Scaled(1), kGrid));
    const CVoPen axis(CreatePen(PS_SOLID, Scaled(1), GetSysColor(COLOR_BTNTEXT)));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);

    // Each y tick gets a dotted grid line across the plot, a short solid tick left of the plot,
    // and a label right-aligned to that tick and vertically centred on it.
    for (double t : f.yTicks) {
        const int py = f.Py(t);
        {
            const CVoSelectObject pen(dc, grid.Get());
            MoveToEx(dc, f.plot.left, py, nullptr);
            LineTo(dc, f.plot.right, py);
        }
        const CVoSelectObject pen(dc, axis.Get());
        MoveToEx(dc, f.plot.left - tick, py, nullptr);
        LineTo(dc, f.plot.left, py);
        const std::wstring label = Number(t);
        Text(dc, f.plot.left - tick - Scaled(2) - TextSize(dc, label).cx, py - tm.tmHeight / 2,
             label);
    }

    if (!x.empty()) {
        // The widest x label plus two digits of room is estimated, and one tick is allowed per two
        // label widths. A plot 400 wide with labels 40 wide allows 5 ticks.
        const int labelWidth = TextSize(dc, Number(Shown(f.x1)) + L"00").cx;
        const std::vector<double> xTicks =
            VO_GraphTicks(Shown(f.x0), Shown(f.x1), std::max(2, w / std::max(1, 2 * labelWidth)));
        for (double t : xTicks) {
            // Ticks are chosen in shown units and mapped back with Raw to find their pixel.
            const int px = f.Px(Raw(t));
            {
                const CVoSelectObject pen(dc, grid.Get());
                MoveToEx(dc, px, f.plot.top, nullptr);
                LineTo(dc, px, f.plot.bottom);
            }
            const CVoSelectObject pen(dc, axis.Get());
            MoveToEx(dc, px, axisY, nullptr);
            LineTo(dc, px, axisY + tick);
            const std::wstring label = Number(t);
            Text(dc, px - TextSize(dc, label).cx / 2, axisY + tick + Scaled(1), label);
        }
        const std::wstring unitLabel = unit;
        // Right-aligned in the top margin, above the plot's right end.
        Text(dc, f.plot.right - TextSize(dc, unitLabel).cx, f.plot.top - tm.tmHeight - Scaled(2),
             unitLabel);
    }

    const CVoSelectObject pen(dc, axis.Get());
    const CVoSelectObject brush(dc, GetStockObject(NULL_BRUSH));
    // The frame lies just outside the plot, as wide as the axis pen.
    const int frame = Scaled(1);
    const CVoPen framePen(CreatePen(PS_INSIDEFRAME, frame, GetSysColor(COLOR_BTNTEXT)));
    const CVoSelectObject selectFrame(dc, framePen.Get());
    // The frame runs down to axisY, so it also encloses the strip.
    Rectangle(dc, f.plot.left - frame, f.plot.top - frame, f.plot.right + frame, axisY + frame);
}

void CVoGraphControl::SImpl::PaintCursor(HDC dc, const SFrame& f) const {
    if (!cursor || x.empty())
        return;
    // Only visible lines contribute values, in line order. VO_GraphValueAt returns NaN for a line
    // whose data does not cover cursorX, and the text shows "-" for it.
    const int px = f.Px(cursorX);
    const CVoPen pen(CreatePen(PS_SOLID, Scaled(1), kCursor));
    {
        const CVoSelectObject select(dc, pen.Get());
        MoveToEx(dc, px, f.plot.top, nullptr);
        LineTo(dc, px, f.plot.bottom);
    }
    std::vector<double> values;
    for (const SLine& line : lines) {
        if (line.visible)
            values.push_back(VO_GraphValueAt(x.data(), line.values.data(), Points(line), cursorX,
                                             interpolation));
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    // The x value is shown in calibrated units, while the y values are printed uncalibrated.
    Text(dc, f.plot.left, Scaled(1), VO_GraphCursorText(Shown(cursorX), unit.c_str(), values));
}

// Lays out with the same font and DPI as painting, so the pixel-to-x mapping matches what is on
// screen. The result is clamped to the data range.
void CVoGraphControl::SImpl::Track(int px, int width, int height) {
    if (x.empty())
        return;
    const CVoWindowDC dc(wnd);
    const CGraphFont font(dc.Get(), TakeDpi());
    const SFrame f = Layout(dc.Get(), width, height);
    cursorX = std::clamp(f.XAt(px), x.front(), x.back());
    cursor = true;
    InvalidateRect(wnd, nullptr, FALSE);
}

struct SVoGraphAccess {
    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// Until WM_NCCREATE stores the control pointer, GWLP_USERDATA is zero and messages go straight to
// DefWindowProcW.
LRESULT CALLBACK SVoGraphAccess::Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) {
            auto* control = static_cast<CVoGraphControl*>(
                reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            control->m_pImpl->wnd = wnd;
            SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
        }
        auto* control = reinterpret_cast<CVoGraphControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (!control)
            return DefWindowProcW(wnd, message, wParam, lParam);
        CVoGraphControl::SImpl& impl = *control->m_pImpl;
        RECT client{};
        GetClientRect(wnd, &client);
        switch (message) {
        case WM_ERASEBKGND:
            // Nothing is erased here, because the paint covers the whole client area.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(wnd, &ps);
            const CVoMemoryDC mem(dc);
            // The picture is built in a memory bitmap of the client's size and copied in one
            // BitBlt. If that fails, nothing is drawn, but EndPaint still runs.
            const CVoBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
            if (mem && bitmap) {
                const CVoSelectObject select(mem.Get(), bitmap.Get());
                control->Paint(mem.Get(), client.right, client.bottom);
                BitBlt(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
            }
            EndPaint(wnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            // Paints directly into the DC given in wParam, with no buffer.
            control->Paint(reinterpret_cast<HDC>(wParam), client.right, client.bottom);
            return 0;
        case WM_SIZE:
        case WM_DPICHANGED_AFTERPARENT: // fonts, lines and margins follow at the next paint
            InvalidateRect(wnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            if (impl.mouseMode != CVoGraphControl::eMouseCursor)
                break;
            SetCapture(wnd);
            impl.tracking = true;
            // LOWORD is read as signed so a position left of the window, while captured, becomes
            // negative and clamps to the first x.
            impl.Track(static_cast<short>(LOWORD(lParam)), client.right, client.bottom);
            return 0;
        case WM_MOUSEMOVE:
            if (impl.tracking)
                impl.Track(static_cast<short>(LOWORD(lParam)), client.right, client.bottom);
            return 0;
        case WM_LBUTTONUP:
        // Losing capture also ends tracking. ReleaseCapture itself sends WM_CAPTURECHANGED, which
        // finds tracking already false and does nothing.
        case WM_CAPTURECHANGED:
            if (impl.tracking) {
                impl.tracking = false;
                if (message == WM_LBUTTONUP)
                    ReleaseCapture();
            }
            return 0;
        case WM_NCDESTROY:
            // The window owns the control from Create on.
            SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
            // wnd is cleared before delete so the destructor does not destroy the window again.
            impl.wnd = nullptr;
            delete control;
            return DefWindowProcW(wnd, message, wParam, lParam);
        default:
            break;
        }
    } catch (const std::exception&) {
        // Exceptions are kept out of the system's message dispatch, and the message then falls
        // through to DefWindowProcW.
        VO_Assert("graph control message handled", __FILE__, __LINE__);
    }
    return DefWindowProcW(wnd, message, wParam, lParam);
}

CVoGraphControl::CVoGraphControl() : m_pImpl(std::make_unique<SImpl>()) {}

CVoGraphControl::~CVoGraphControl() {
    if (m_pImpl->wnd) {
        // Deleted by its owner while the window lives: the window must not delete it again.
        SetWindowLongPtrW(m_pImpl->wnd, GWLP_USERDATA, 0);
        // With GWLP_USERDATA zeroed, the WM_NCDESTROY that follows goes to DefWindowProcW and does
        // not delete the control a second time.
        DestroyWindow(m_pImpl->wnd);
    }
}

// Returns nullptr if construction throws. The caller owns the object until Create succeeds.
CVoGraphControl* CreateGraphControl() {
    try {
        return new CVoGraphControl();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Fails if the window already exists. Registration happens once per process, and a failed
// registration is remembered, so every later Create also fails.
bool CVoGraphControl::Create(HWND parent, int x, int y, int width, int height, int id) {
    if (m_pImpl->wnd)
        return false;
    static const ATOM registered = [] {
        WNDCLASSW wc{};
        // The whole control is repainted on any resize, since the margins depend on both
        // dimensions.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &SVoGraphAccess::Proc;
        wc.hInstance = VoBaseUiModule();
        wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc);
    }();
    if (!registered)
        return false;
    // this travels as the creation parameter and is picked up in WM_NCCREATE. From then on the
    // window owns the control.
    return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), VoBaseUiModule(),
                           this) != nullptr;
}

// The two unnamed arguments are ignored. A non-zero all also paints at once instead of waiting for
// WM_PAINT.
void CVoGraphControl::Redraw(int all, int, int) {
    if (!m_pImpl->wnd)
        return;
    InvalidateRect(m_pImpl->wnd, nullptr, FALSE);
    if (all)
        UpdateWindow(m_pImpl->wnd);
}

HWND CVoGraphControl::GetHandle() const {
    return m_pImpl->wnd;
}

// Removes the x data and every line, including their styles, so GetLineCount returns 0. The axis
// range and calibration are kept.
void CVoGraphControl::FreeData() {
    m_pImpl->x.clear();
    m_pImpl->lines.clear();
    m_pImpl->cursor = false;
}

void CVoGraphControl::SetLeftMouseMode(int mode) {
    m_pImpl->mouseMode = mode;
}

void CVoGraphControl::SetInterpolationMethod(int method) {
    m_pImpl->interpolation = method;
}

void CVoGraphControl::SetDrawSpectralStrip(bool draw) {
    m_pImpl->strip = draw;
}

void CVoGraphControl::SetHorizontalMetricsData(const double* x, int count) {
    try {
        // A null pointer or a count of 0 or less gives empty data. Only a successful assign hides
        // the cursor.
        m_pImpl->x.assign(x, x && count > 0 ? x + count : x);
        m_pImpl->cursor = false;
    } catch (const std::exception&) {
        m_pImpl->x.clear();
    }
}

void CVoGraphControl::SetMinValueFirstAxis(double value) {
    m_pImpl->yMin = value;
}

void CVoGraphControl::SetMaxValueFirstAxis(double value) {
    m_pImpl->yMax = value;
}

// A factor or divisor of zero turns calibration off, and a null unit gives an empty one.
void CVoGraphControl::SetXAxisCalibration(double factor, double divisor, const wchar_t* unit) {
    m_pImpl->factor = factor;
    m_pImpl->divisor = divisor;
    try {
        m_pImpl->unit = unit ? unit : L"";
    } catch (const std::exception&) {
        m_pImpl->unit.clear();
    }
}

void CVoGraphControl::SetLineCount(int count) {
    try {
        // Existing lines keep their settings. New ones start visible, white, solid, width 1 and
        // unfilled, and a negative count gives 0 lines.
        m_pImpl->lines.resize(static_cast<size_t>(std::max(0, count)));
    } catch (const std::exception&) {
        m_pImpl->lines.clear();
    }
}

void CVoGraphControl::SetLineData(int line, const double* values, int count) {
    SLine* l = m_pImpl->Line(line);
    if (!l)
        return;
    try {
        // A null pointer or a count of 0 or less empties the line.
        l->values.assign(values, values && count > 0 ? values + count : values);
    } catch (const std::exception&) {
        l->values.clear();
    }
}

void CVoGraphControl::SetLineVisible(int line, bool visible) {
    if (SLine* l = m_pImpl->Line(line))
        l->visible = visible;
}

void CVoGraphControl::SetLineColor(int line, const SVoColor& colour) {
    if (SLine* l = m_pImpl->Line(line))
        l->colour = colour;
}

void CVoGraphControl::SetLineStyle(int line, int style, int width) {
    if (SLine* l = m_pImpl->Line(line)) {
        l->style = style;
        // Stored in 96-DPI pixels with a minimum of 1, and scaled at paint time.
        l->width = std::max(1, width);
    }
}

void CVoGraphControl::SetFillLineArea(int line, bool fill, uint8_t alpha) {
    if (SLine* l = m_pImpl->Line(line)) {
        l->filled = fill;
        // Used as the constant alpha of the fill: 255 is opaque and 0 invisible.
        l->alpha = alpha;
    }
}

// The layers go in order: background, black plot, strip, axes, clipped fills, clipped lines, then
// the cursor. The DC's state is restored at the end.
void CVoGraphControl::SImpl::PaintAll(HDC dc, int width, int height) const {
    const CVoSaveDC saved(dc);
    const CGraphFont font(dc, TakeDpi());
    const RECT all{0, 0, width, height};
    FillSolid(dc, all, GetSysColor(COLOR_BTNFACE));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const SFrame f = Layout(dc, width, height);
    FillSolid(dc, f.plot, kPlotBackground);
    if (strip)
        PaintStrip(dc, f);
    PaintAxes(dc, f, tm);
    {
        const CVoSaveDC clip(dc);
        // Fills and lines are clipped to the plot. The cursor comes after the clip is restored so
        // its text can sit in the top margin.
        IntersectClipRect(dc, f.plot.left, f.plot.top, f.plot.right, f.plot.bottom);
        // All areas first, so that no area covers a line.
        for (const SLine& line : lines) {
            if (line.visible && line.filled)
                PaintFill(dc, f, line);
        }
        for (const SLine& line : lines) {
            const std::vector<POINT> points =
                line.visible ? Polyline(f, line) : std::vector<POINT>();
            // A hidden line yields an empty vector, and a single point is not drawn either.
            if (points.size() < 2)
                continue;
            const CVoPen pen(MakePen(line.style, Scaled(line.width),
                                     RGB(line.colour.m_r, line.colour.m_g, line.colour.m_b)));
            const CVoSelectObject select(dc, pen.Get());
            ::Polyline(dc, points.data(), static_cast<int>(points.size()));
        }
    }
    PaintCursor(dc, f);
}

void CVoGraphControl::Paint(HDC dc, int width, int height) const {
    try {
        m_pImpl->PaintAll(dc, width, height);
    } catch (const std::exception&) {
        // An exception is reported through VO_Assert, leaving whatever was already drawn.
        VO_Assert("graph painted", __FILE__, __LINE__);
    }
}

int CVoGraphControl::GetLineCount() const {
    return static_cast<int>(m_pImpl->lines.size());
}

bool CVoGraphControl::GetLineInfo(int line, SVoGraphLineInfo& info) const {
    const SLine* l = m_pImpl->Line(line);
    if (!l)
        return false;
    // The count of points that can be drawn, limited by the shorter of x and the line's values.
    info.m_nPoints = m_pImpl->Points(*l);
    info.m_bVisible = l->visible;
    info.m_cColor = l->colour;
    info.m_nStyle = l->style;
    info.m_nWidth = l->width;
    info.m_bFilled = l->filled;
    info.m_uFillAlpha = l->alpha;
    return true;
}

bool CVoGraphControl::GetCursor(double& x) const {
    if (!m_pImpl->cursor)
        return false;
    x = m_pImpl->cursorX;
    return true;
}

// Uses the same font, DPI and layout as painting, so the rectangle matches the drawn plot. It
// returns false without a window or if layout throws.
bool CVoGraphControl::GetPlotArea(int& left, int& top, int& right, int& bottom) const {
    if (!m_pImpl->wnd)
        return false;
    RECT client{};
    GetClientRect(m_pImpl->wnd, &client);
    const CVoWindowDC dc(m_pImpl->wnd);
    try {
        const CGraphFont font(dc.Get(), m_pImpl->TakeDpi());
        const SFrame f = m_pImpl->Layout(dc.Get(), client.right, client.bottom);
        left = f.plot.left;
        top = f.plot.top;
        right = f.plot.right;
        bottom = f.plot.bottom;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
