// Owners of GDI objects and device contexts: each frees what it holds exactly once and cannot
// be copied. Window handles are never owned here; they are borrowed.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <utility>

// The messages of per-monitor display scaling (Windows 8.1 and 10), which the system headers
// declare only for newer targets than ours.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// A GDI object (pen, brush, bitmap, font, region) deleted with DeleteObject.
template <class THandle> class CVoGdiObject {
public:
    CVoGdiObject() = default;
    explicit CVoGdiObject(THandle handle) : m_h(handle) {}
    ~CVoGdiObject() { Reset(); }
    CVoGdiObject(const CVoGdiObject&) = delete;
    CVoGdiObject& operator=(const CVoGdiObject&) = delete;
    CVoGdiObject(CVoGdiObject&& other) noexcept : m_h(std::exchange(other.m_h, nullptr)) {}
    CVoGdiObject& operator=(CVoGdiObject&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.m_h, nullptr));
        return *this;
    }

    THandle Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Reset(THandle handle = nullptr) {
        if (m_h)
            DeleteObject(m_h);
        m_h = handle;
    }

private:
    THandle m_h = nullptr;
};

using CVoPen = CVoGdiObject<HPEN>;
using CVoBrush = CVoGdiObject<HBRUSH>;
using CVoBitmap = CVoGdiObject<HBITMAP>;

// Selects an object into a DC for the lifetime of this object, then restores the previous one.
class CVoSelectObject {
public:
    CVoSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~CVoSelectObject() {
        if (m_old && m_old != HGDI_ERROR)
            SelectObject(m_dc, m_old);
    }
    CVoSelectObject(const CVoSelectObject&) = delete;
    CVoSelectObject& operator=(const CVoSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A memory DC compatible with another DC (or the screen), deleted with DeleteDC.
class CVoMemoryDC {
public:
    explicit CVoMemoryDC(HDC compatible = nullptr) : m_dc(CreateCompatibleDC(compatible)) {}
    ~CVoMemoryDC() {
        if (m_dc)
            DeleteDC(m_dc);
    }
    CVoMemoryDC(const CVoMemoryDC&) = delete;
    CVoMemoryDC& operator=(const CVoMemoryDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// The DC of a window (its client area), released with ReleaseDC.
class CVoWindowDC {
public:
    explicit CVoWindowDC(HWND wnd) : m_wnd(wnd), m_dc(GetDC(wnd)) {}
    ~CVoWindowDC() {
        if (m_dc)
            ReleaseDC(m_wnd, m_dc);
    }
    CVoWindowDC(const CVoWindowDC&) = delete;
    CVoWindowDC& operator=(const CVoWindowDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// Restores a DC's whole state (objects, colours, modes) when it goes out of scope.
class CVoSaveDC {
public:
    explicit CVoSaveDC(HDC dc) : m_dc(dc), m_saved(SaveDC(dc)) {}
    ~CVoSaveDC() {
        if (m_saved)
            RestoreDC(m_dc, m_saved);
    }
    CVoSaveDC(const CVoSaveDC&) = delete;
    CVoSaveDC& operator=(const CVoSaveDC&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

#endif
