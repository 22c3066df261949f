// The base UI library: system colours, message boxes, the GUI zoom factor, window alignment,
// the spin control, the button toolbar, and (vo_graphcontrol.h) the graph control and the
// bitmap pool. Only the system colours and the graph control's plain rules exist where there is
// no Windows.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_graphcontrol.h"

#include <cstdint>
#include <memory>
#include <string>

// The system colour of a Win32 colour index (COLOR_*), as 0x00BBGGRR. On Windows this is the
// live GetSysColor value; elsewhere the Windows 10 default scheme. Unknown indices give 0.
VO_BASEUI_API uint32_t VO_GetSysColor(int index);

// The display scale. Lengths are given for 96 DPI (100 %); a length at dpi, rounded half away
// from zero.
VO_BASEUI_API int VO_ScaleToDpi(int length, int dpi);
// The scale, in percent, of the pictures of vo_baseresources.dll for dpi: the nearest of the
// sizes they are drawn in (100, 150, 200), the larger one at a tie. None is stretched.
VO_BASEUI_API int VO_PictureScaleForDpi(int dpi);
// The resource name of a picture at a scale from VO_PictureScaleForDpi: "ND_UP" at 100 %,
// "ND_UP_150" and "ND_UP_200" above.
VO_BASEUI_API std::wstring VO_PictureName(const wchar_t* name, int scale);

// What the spin control of VO_IEControlCreate sends its parent for one step: wParam is the
// edit it is bound to, lParam 0.
constexpr unsigned VO_WM_IECONTROL_UP = 0x938E;
constexpr unsigned VO_WM_IECONTROL_DOWN = 0x938F;

#ifdef _WIN32

// Win32 handle types, without <windows.h> in this header.
typedef struct HWND__* HWND;
typedef struct HBRUSH__* HBRUSH;

// The shared system brush of a colour index; null for an unknown index. Never delete it.
VO_BASEUI_API HBRUSH VO_GetSysColorBrush(int index);

// The DPI of the window that wnd is drawn in: what the last WM_DPICHANGED gave its top-level
// window (VO_SetWindowDpi), else GetDpiForWindow where the system has it, else LOGPIXELSY of
// its DC; 96 without a window.
VO_BASEUI_API int VO_GetWindowDpi(HWND wnd);
// Keeps the DPI of a WM_DPICHANGED for a top-level window and its children; 0 forgets it
// (before the window goes).
VO_BASEUI_API void VO_SetWindowDpi(HWND wnd, int dpi);

// A MessageBoxW owned by owner; returns the pressed button's id. The last argument is
// reserved (callers pass -1).
VO_BASEUI_API int VO_MessageBox_(HWND owner, const wchar_t* text, const wchar_t* caption,
                                 unsigned type, int reserved);

// Scale factor of the user interface: 1.0 unless FILTERGUI_GUI_ZOOM holds a number from
// 0.5 to 4.
VO_BASEUI_API double VO_GetGuiZoom();

// A spin control bound to edit: a real up-down control (msctls_updown32), a child of parent at
// the right end of the edit. A click on an arrow, an arrow key or the mouse wheel in the edit
// sends VO_WM_IECONTROL_UP or VO_WM_IECONTROL_DOWN to parent, nothing else: the parent owns the
// number, so the spin neither writes the edit nor moves its own position, and it keeps sending
// at the ends of the range (the parent decides what a step beyond them does). value, minimum and
// maximum are the control's position and range for whoever asks it (UDM_GETPOS32,
// UDM_GETRANGE32). Null when edit is not a child of parent or the control cannot be made.
VO_BASEUI_API HWND VO_IEControlCreate(HWND parent, HWND edit, int value, int minimum, int maximum);

class VO_BASEUI_API CVoUIHelper {
public:
    // Centre wnd on reference (or on the screen without one), kept inside the work area of
    // the monitor it ends up on.
    static constexpr int eAlignCenter = 8;

    // Moves wnd by an alignment mode; false for a mode it does not know or a missing window.
    // flag and text are reserved.
    static bool AlignWnd(HWND wnd, HWND reference, int mode, unsigned flag = 0,
                         const wchar_t* text = nullptr);
};

class CVoButtonToolbar;

// What a toolbar reports to its callback.
struct SVoUiEvent {
    enum EKind : int { eButtonPressed = 1 };
    int m_nKind = 0;
    CVoButtonToolbar* m_pToolbar = nullptr;
    int m_nButton = -1; // index of the button
    // Set by a handler; the toolbar forwards the press to its parent as WM_COMMAND unless a
    // handler returned true.
    intptr_t m_nResult = -1;
};

// Returns true when it handled the event. context is the value given to SetCallback.
typedef bool (*PVoUiEventCallback)(SVoUiEvent& event, void* context);

// A row of flat bitmap buttons in a child window of its own. A pressed button goes to the
// callback, and to the parent window as WM_COMMAND (button id, BN_CLICKED, toolbar window)
// when no callback handles it. The first button text up to its first "\n" is the tooltip;
// the third is the command.
class VO_BASEUI_API CVoButtonToolbar {
public:
    // Commands of the state query.
    static constexpr int eStateCommand = 1;

    CVoButtonToolbar();
    virtual ~CVoButtonToolbar();
    CVoButtonToolbar(const CVoButtonToolbar&) = delete;
    CVoButtonToolbar& operator=(const CVoButtonToolbar&) = delete;

    // Creates the (hidden) toolbar window as a child of parent; false when it exists already
    // or creation fails.
    virtual bool Create(HWND parent, const wchar_t* name, int id = 0, unsigned style = 0,
                        unsigned exStyle = 0);
    // The size that shows every button; -1 for a dimension asks for the natural one.
    virtual void GetSize(int& width, int& height);

    void SetBorders(int left, int top, int right, int bottom);
    // vertical stacks the buttons; type is kept for the caller.
    void Init(bool vertical, int type);
    void SetFlat(bool flat);
    void SetCallback(PVoUiEventCallback callback, void* context);

    // Appends a button; returns its index. id is the command id sent to the parent.
    int AddButton(const wchar_t* name, int id);
    bool SetButtonTexts(int button, const wchar_t* text, const wchar_t* text2,
                        const wchar_t* command);
    // Loads the bitmap of that resource name from vo_baseresources.dll, in the size drawn for
    // the toolbar's display scale (VO_PictureScaleForDpi).
    bool SetButtonBitmap(int button, const wchar_t* bitmapName);
    // The display scale of the toolbar's window changed: buttons and pictures follow (also on
    // WM_DPICHANGED_AFTERPARENT). The owner places the toolbar again by GetSize.
    void UpdateDisplayScale();
    void EnableButton(int button, bool enable);
    bool IsButtonEnabled(int button) const;

    int GetButtonCount() const;
    // Null for an index out of range.
    const wchar_t* GetButtonName(int button) const;
    // eStateCommand: the index of the button's command (0); -1 otherwise.
    int GetButtonState(int button, int query) const;
    // The command text for a state from GetButtonState; null when there is none.
    const wchar_t* GetButtonCommand(int button, int state) const;
    HWND GetButtonWindow(int button) const;

    HWND GetHwnd() const;
    void MoveTo(int x, int y);
    void Show(bool show);

private:
    friend struct SVoToolbarAccess;
    // Runs the callback; true when it handled the event.
    bool Notify(SVoUiEvent& event);
    // The window is being destroyed: forget it and its buttons.
    void Detach();

    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};

#endif
