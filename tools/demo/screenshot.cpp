/*
 * Saves a window as a PNG that is painted in memory rather than read from the screen.
 * SaveWindowScreenshot sizes a top-down 32-bit canvas to the window rectangle. PaintWindow draws
 * the frame by hand and the client area with PrintWindow, then PaintChildren draws each visible
 * child the same way, recursively, clipped to its parent's client area. A client area of one
 * colour counts as failure; otherwise EncodePng turns the canvas into an RGB PNG with zlib, and
 * WriteWholeFile stores it. Each failure returns false with a short text in error.
 */
#include "screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace {

// A 32-bit top-down DIB selected into its own memory DC, released in reverse order.
class CMemoryCanvas {
public:
    // If any step fails, m_pBits stays null and IsValid is false, and the destructor releases
    // whatever was made. A zero or negative size creates nothing.
    CMemoryCanvas(int width, int height) : m_nWidth(width), m_nHeight(height) {
        if (width <= 0 || height <= 0)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 of the bits is the top row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_hDC = CreateCompatibleDC(nullptr);
        if (!m_hBitmap || !m_hDC || !bits)
            return;
        // The old bitmap is kept, so the destructor can select it back before deleting the DC.
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        m_pBits = static_cast<const uint32_t*>(bits);
    }
    ~CMemoryCanvas() {
        if (m_hOld)
            SelectObject(m_hDC, m_hOld);
        if (m_hDC)
            DeleteDC(m_hDC);
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
    }
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    bool IsValid() const { return m_pBits != nullptr; }
    HDC GetDC() const { return m_hDC; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // 0x00RRGGBB, rows from the top.
    uint32_t Pixel(int x, int y) const { return m_pBits[static_cast<size_t>(y) * m_nWidth + x]; }

private:
    int m_nWidth;
    int m_nHeight;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
    const uint32_t* m_pBits = nullptr;
};

class CFileHandle {
public:
    explicit CFileHandle(HANDLE handle) : m_hFile(handle) {}
    // INVALID_HANDLE_VALUE, which a failed CreateFileW returns, is never closed.
    ~CFileHandle() {
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    HANDLE Get() const { return m_hFile; }

private:
    HANDLE m_hFile;
};

RECT ScreenRectOfClient(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // The rectangle's two corners are mapped as two POINTs into screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The window's client rectangle in the coordinates of its own window rectangle.
RECT ClientInWindow(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client = ScreenRectOfClient(window);
    // A frame at (100, 50) on screen and a client area starting at (108, 80) give a client
    // top-left of (8, 30).
    OffsetRect(&client, -frame.left, -frame.top);
    return client;
}

// The frame is drawn here, as the system draws a classic one, from the window's own styles,
// text, icon and state: under Wine, PrintWindow paints no frame and puts the client area's
// background at the frame's offset, while the client area alone comes out right.
void PaintFrame(HWND window, const RECT& client, HDC dc, int width, int height) {
    RECT frame{0, 0, width, height};
    // The whole canvas is filled first, so any part that no edge or caption covers shows the
    // button face colour.
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Each DrawEdge with BF_ADJUST shrinks frame by the edge it drew, so later edges and the
    // caption nest inside the earlier ones.
    if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
    else if (style & WS_BORDER)
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MONO | BF_ADJUST);
    if (exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (exStyle & WS_EX_STATICEDGE)
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // The caption runs from the inner edge down to one pixel above the client area. It is drawn
    // active only when this window is the active one.
    if ((style & WS_CAPTION) == WS_CAPTION && client.top > frame.top) {
        RECT caption{frame.left, frame.top, frame.right, client.top - 1};
        const UINT active = GetActiveWindow() == window ? DC_ACTIVE : 0;
        DrawCaption(window, dc, &caption, DC_TEXT | DC_ICON | DC_GRADIENT | active);
    }
}

// One window without its children, frame and client area, into a canvas of its size.
bool PaintWindow(HWND window, const CMemoryCanvas& canvas) {
    const RECT client = ClientInWindow(window);
    PaintFrame(window, client, canvas.GetDC(), canvas.GetWidth(), canvas.GetHeight());
    // A window with an empty client area gets only its frame.
    if (IsRectEmpty(&client))
        return true;
    CMemoryCanvas piece(client.right - client.left, client.bottom - client.top);
    if (!piece.IsValid())
        return false;
    // Starts from what the canvas holds there, so that what the window leaves unpainted (a
    // group box's inside) shows what lies under it.
    BitBlt(piece.GetDC(), 0, 0, piece.GetWidth(), piece.GetHeight(), canvas.GetDC(), client.left,
           client.top, SRCCOPY);
    // The client area alone is asked for, as the frame is drawn above.
    if (!PrintWindow(window, piece.GetDC(), PW_CLIENTONLY))
        return false;
    // The piece goes back at the client's offset inside the window rectangle.
    return BitBlt(canvas.GetDC(), client.left, client.top, piece.GetWidth(), piece.GetHeight(),
                  piece.GetDC(), 0, 0, SRCCOPY) != FALSE;
}

bool IsGroupBox(HWND window) {
    wchar_t className[16] = {};
    // The buffer holds 15 characters and a terminator, enough for "Button"; the comparison ignores
    // case.
    GetClassNameW(window, className, 16);
    return _wcsicmp(className, L"Button") == 0 &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Wine's PrintWindow leaves the child windows out: each visible child is painted on its own
// and copied in, bottom of the z-order first, clipped to its parent's client area. Group boxes
// go first whatever their place: a frame is drawn behind the controls it holds, as the system
// draws it on the screen.
void PaintChildren(HWND parent, const RECT& origin, const RECT& clip, const CMemoryCanvas& canvas) {
    // GW_CHILD gives the top of the z-order. The walk starts from the last sibling and goes up, so
    // children holds them bottom first.
    const HWND top = GetWindow(parent, GW_CHILD);
    std::vector<HWND> children;
    for (HWND child = top ? GetWindow(top, GW_HWNDLAST) : nullptr; child;
         child = GetWindow(child, GW_HWNDPREV))
        children.push_back(child);
    // Group boxes move to the front, and the z-order is kept within each part.
    std::stable_partition(children.begin(), children.end(), IsGroupBox);
    for (const HWND child : children) {
        if (!IsWindowVisible(child))
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        // origin is the top-level window's rectangle, so r is in the canvas's coordinates, as clip
        // already is.
        OffsetRect(&r, -origin.left, -origin.top);
        RECT visible{};
        if (!IntersectRect(&visible, &r, &clip))
            continue;
        CMemoryCanvas piece(r.right - r.left, r.bottom - r.top);
        if (!piece.IsValid())
            continue;
        // Only the visible part of the piece is seeded with what the canvas holds there, shifted
        // into the piece's own coordinates.
        BitBlt(piece.GetDC(), visible.left - r.left, visible.top - r.top,
               visible.right - visible.left, visible.bottom - visible.top, canvas.GetDC(),
               visible.left, visible.top, SRCCOPY);
        if (!PaintWindow(child, piece))
            continue;
        // Only the visible part is copied back, so nothing outside the parent's client area is
        // drawn over.
        BitBlt(canvas.GetDC(), visible.left, visible.top, visible.right - visible.left,
               visible.bottom - visible.top, piece.GetDC(), visible.left - r.left,
               visible.top - r.top, SRCCOPY);
        RECT client = ScreenRectOfClient(child);
        OffsetRect(&client, -origin.left, -origin.top);
        RECT childClip{};
        // Grandchildren are clipped to this child's client area and to the part of the child that
        // is visible. A hidden child's whole subtree is skipped with it.
        if (IntersectRect(&childClip, &client, &visible))
            PaintChildren(child, origin, childClip, canvas);
    }
}

bool IsFlat(const CMemoryCanvas& canvas, const RECT& area) {
    // Only the low 24 bits, the colour, are compared; the top byte of each pixel is ignored. The
    // caller makes sure area is not empty.
    const uint32_t first = canvas.Pixel(area.left, area.top) & 0xFFFFFF;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if ((canvas.Pixel(x, y) & 0xFFFFFF) != first)
                return false;
        }
    }
    return true;
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    // 300 is written as the bytes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char (&type)[5],
                 const std::vector<uint8_t>& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, as PNG requires.
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// 8-bit RGB, no interlace, every row with filter type 0.
bool EncodePng(const CMemoryCanvas& canvas, std::vector<uint8_t>& png) {
    const int width = canvas.GetWidth();
    const int height = canvas.GetHeight();
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, so a width of 2 makes each row 7 bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            // 0x00RRGGBB is written out as R, G, B.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // compressBound gives the worst-case size; compress2 then sets packedSize to the real one.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), and compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});

    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.assign(std::begin(kSignature), std::end(kSignature));
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return true;
}

bool WriteWholeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    // CREATE_ALWAYS replaces any existing file; a share mode of 0 keeps others from opening it
    // while it is written.
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // True only when every byte was written.
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

} // namespace

bool SaveWindowScreenshot(HWND window, const std::wstring& path, std::wstring& error) {
    RECT frame{};
    if (!IsWindow(window) || !GetWindowRect(window, &frame)) {
        error = L"no such window";
        return false;
    }
    CMemoryCanvas canvas(frame.right - frame.left, frame.bottom - frame.top);
    if (!canvas.IsValid()) {
        error = L"no memory bitmap for the window";
        return false;
    }
    if (!PaintWindow(window, canvas)) {
        error = L"PrintWindow failed";
        return false;
    }
    RECT client = ClientInWindow(window);
    PaintChildren(window, frame, client, canvas);
    // Flushes GDI's batched drawing so the pixel bits are final before IsFlat and EncodePng read
    // them.
    GdiFlush();
    // A client area of one colour is taken as a window that did not paint. IsRectEmpty comes
    // first, so IsFlat never reads an empty area.
    if (IsRectEmpty(&client) || IsFlat(canvas, client)) {
        error = L"the client area painted as one flat colour";
        return false;
    }
    std::vector<uint8_t> png;
    if (!EncodePng(canvas, png)) {
        error = L"PNG encoding failed";
        return false;
    }
    if (!WriteWholeFile(path, png)) {
        error = L"cannot write " + path;
        return false;
    }
    return true;
}
