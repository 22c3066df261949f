/*
 * Drives modal dialogs for tests: a thread hook notices each dialog-class window as it is
 * activated, queues it, and a zero-delay thread timer hands it to the script's next step once the
 * dialog has been shown. A script owns the hook and a watchdog timer; when the watchdog fires it
 * reports a failure and ends every dialog of the thread with IDCANCEL. The hook, the timers and
 * the script share thread-local state, and constructing a script replaces the thread's script and
 * empties its queue, so one script is live per thread at a time. The user-action helpers send the
 * messages a user's input would produce, the reading helpers return texts, list rows and geometry,
 * TextMisfit measures a control's text with DrawTextW in the control's own font against the room
 * its class and style leave, and Capture copies a control's own painting into a top-down 32-bit
 * bitmap.
 */
#include "ui_harness.h"

#include "filtergui/vo_gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <deque>
#include <set>

namespace ui {

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Dialog boxes and message boxes share the class "#32770"; a longer class name is cut to 15
// characters by the buffer and cannot match.
bool IsDialogWindow(HWND wnd) {
    wchar_t name[16] = {};
    GetClassNameW(wnd, name, 16);
    return std::wcscmp(name, L"#32770") == 0;
}

// A queued window may already be gone when its turn comes.
void CloseDialog(HWND wnd) {
    if (IsWindow(wnd))
        EndDialog(wnd, IDCANCEL);
}

} // namespace

// The script of the calling thread, and what its hook and timers share with it.
struct SScriptAccess {
    // Null outside a script's lifetime, which makes the hook ignore activations and RunPending
    // return at once.
    static thread_local CDialogScript* s_pScript;
    // Windows already handed on, so a dialog that is activated again (for example when a box it
    // opened closes) does not take a second step; erased on destruction so that a reused handle
    // counts as new.
    static thread_local std::set<HWND> s_seen;
    static thread_local std::deque<HWND> s_pending;

    // Runs inside activation and destruction on this thread only; it queues the window and defers
    // the step instead of running it here.
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
        const HWND wnd = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && s_pScript && IsDialogWindow(wnd) &&
            s_seen.insert(wnd).second) {
            // The step runs later, from the dialog's own message loop, not inside activation.
            s_pending.push_back(wnd);
            // A thread timer without a window is dispatched by whichever message loop runs next on
            // this thread, which is the modal loop of the new dialog; each timer takes one window
            // from the front of the queue.
            SetTimer(nullptr, 0, 0, &RunPending);
        } else if (code == HCBT_DESTROYWND) {
            s_seen.erase(wnd);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
        // Thread timers repeat until killed, so each one is stopped before it does its single
        // piece of work.
        KillTimer(nullptr, timer);
        CDialogScript* script = s_pScript;
        if (!script || s_pending.empty())
            return;
        const HWND wnd = s_pending.front();
        s_pending.pop_front();
        if (!IsWindow(wnd))
            return;
        // A dialog box shows its window only when its message loop first goes idle, which may
        // come after this timer: a user acts on shown dialogs, and tests read a hidden one as
        // ended.
        if (!IsWindowVisible(wnd)) {
            // Put back at the front so the order of windows is kept, then retried every 10 ms
            // until it is shown.
            s_pending.push_front(wnd);
            SetTimer(nullptr, 0, 10, &RunPending);
            return;
        }
        // More windows than steps: the extra one is reported with its title and message text, then
        // closed so that the test can go on.
        if (script->m_next >= script->m_steps.size()) {
            ADD_FAILURE() << "no step left for the window \"" << Narrow(Text(wnd)) << "\" ("
                          << Narrow(MessageText(wnd)) << ")";
            CloseDialog(wnd);
            return;
        }
        // m_next is advanced before the step runs, so a dialog the step opens takes the following
        // step, and a step that throws still counts as run.
        const Step& step = script->m_steps[script->m_next++];
        try {
            step(wnd);
        } catch (...) {
            // m_next already counts this step, so the number is one-based: the first step throwing
            // reads "step 1 threw".
            ADD_FAILURE() << "step " << script->m_next << " threw";
        }
        // An ASSERT inside a step only returns from the step; closing the dialog here keeps the
        // test from waiting for the watchdog.
        if (testing::Test::HasFatalFailure())
            CloseDialog(wnd);
    }

    // Enumerates the top-level windows of the thread; returning TRUE visits them all.
    static BOOL CALLBACK CloseThreadDialog(HWND wnd, LPARAM) {
        if (IsDialogWindow(wnd))
            CloseDialog(wnd);
        return TRUE;
    }

    // Not killed here, so it fires again every timeoutMs until the script is destroyed, closing
    // whatever dialogs are open by then.
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
        ADD_FAILURE() << "the dialog script timed out after " << (s_pScript ? s_pScript->m_next : 0)
                      << " steps";
        EnumThreadWindows(GetCurrentThreadId(), &CloseThreadDialog, 0);
    }
};

thread_local CDialogScript* SScriptAccess::s_pScript = nullptr;
thread_local std::set<HWND> SScriptAccess::s_seen;
thread_local std::deque<HWND> SScriptAccess::s_pending;

// The watchdog starts at construction, so timeoutMs covers the whole run of the dialogs, not each
// step.
CDialogScript::CDialogScript(std::vector<Step> steps, unsigned timeoutMs)
    : m_steps(std::move(steps)) {
    SScriptAccess::s_pScript = this;
    SScriptAccess::s_seen.clear();
    SScriptAccess::s_pending.clear();
    m_hook = SetWindowsHookExW(WH_CBT, &SScriptAccess::CbtProc, nullptr, GetCurrentThreadId());
    m_watchdog = SetTimer(nullptr, 0, timeoutMs, &SScriptAccess::Watchdog);
}

// The hook is removed before the script pointer is cleared; any timer still pending then finds no
// script and does nothing.
CDialogScript::~CDialogScript() {
    KillTimer(nullptr, m_watchdog);
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    SScriptAccess::s_pScript = nullptr;
    SScriptAccess::s_pending.clear();
}

size_t CDialogScript::StepsRun() const {
    return m_next;
}

// Unlike GetDlgItem, EnumChildWindows searches every descendant, so a control inside a child
// dialog is found too; returning FALSE stops at the first match.
HWND Find(HWND root, int id) {
    struct SSearch {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        root,
        [](HWND wnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SSearch*>(param);
            if (GetDlgCtrlID(wnd) != s->id)
                return TRUE;
            s->found = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Moves the real cursor, so anything that later reads the cursor position sees this point.
void PointAt(HWND control, POINT client) {
    ClientToScreen(control, &client);
    SetCursorPos(client.x, client.y);
}

// LB_SETCURSEL does not notify the parent, so the dialog is sent the LBN_SELCHANGE itself. The
// point is a third of the way across the row, or 3 px inside its right edge: a row from x 0 to 120
// and y 16 to 32 gives (40, 24) or (117, 24).
void SelectRow(HWND dialog, int listId, int row, bool browseSquare) {
    const HWND list = GetDlgItem(dialog, listId);
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LONG y = (rect.top + rect.bottom) / 2;
    PointAt(list, {browseSquare ? rect.right - 3 : rect.left + (rect.right - rect.left) / 3, y});
    SendMessageW(list, LB_SETCURSEL, row, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

void DoubleClickRow(HWND dialog, int listId, int row) {
    SelectRow(dialog, listId, row);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, listId)));
}

// BM_CLICK makes the button notify its parent as a real click does; a missing control fails
// fatally, which also closes the dialog after the step.
void Click(HWND dialog, int id) {
    const HWND button = Find(dialog, id);
    ASSERT_NE(nullptr, button) << "no control " << id;
    SendMessageW(button, BM_CLICK, 0, 0);
}

// Sent straight to the control with client coordinates, so no real mouse input is produced.
void ClickAt(HWND control, POINT client) {
    PointAt(control, client);
    const LPARAM where = MAKELPARAM(client.x, client.y);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(control, WM_LBUTTONUP, 0, where);
}

// Setting the focus first makes the later move of focus away count as leaving this edit.
void Type(HWND dialog, int editId, const std::wstring& text) {
    const HWND edit = GetDlgItem(dialog, editId);
    SetFocus(edit);
    SetWindowTextW(edit, text.c_str());
}

void Focus(HWND dialog, int id) {
    SetFocus(GetDlgItem(dialog, id));
}

void PressKey(HWND control, UINT key) {
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 and the scan code in bits 16 to 23; the key-up also sets
    // bits 30 and 31 (key was down, key is released).
    SendMessageW(control, WM_KEYDOWN, key, 1 | (scan << 16));
    SendMessageW(control, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

// Drains the queue, checks done(), then waits up to 10 ms for new input, so done() is always
// checked after the last messages are run.
bool PumpUntil(const std::function<bool()>& done, unsigned timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::wstring Text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // Room for the terminator; the string is then cut to the count actually copied, since the
    // length reported can exceed it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::wstring Text(HWND dialog, int id) {
    return Text(GetDlgItem(dialog, id));
}

bool Visible(HWND dialog, int id) {
    // Reads the style bit rather than IsWindowVisible, so a control keeps its own state while its
    // dialog is still hidden.
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Enabled(HWND dialog, int id) {
    const HWND control = Find(dialog, id);
    // False when no such control exists.
    return control && IsWindowEnabled(control);
}

std::vector<std::wstring> ListItems(HWND dialog, int listId) {
    const HWND list = GetDlgItem(dialog, listId);
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN does not count the terminator, hence the extra character.
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

int ListSelection(HWND dialog, int listId) {
    // LB_ERR (-1) when no row is selected.
    return static_cast<int>(SendDlgItemMessageW(dialog, listId, LB_GETCURSEL, 0, 0));
}

RECT ControlRect(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // Both corners are mapped, from screen to the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring MessageText(HWND box) {
    // The message of a message box is the text of its control with id 0xFFFF.
    return Text(box, 0xFFFF);
}

namespace {

// How a control lays out its text: the room it leaves, one line or wrapped, & as a prefix.
struct STextRoom {
    // False for classes and styles that TextMisfit does not check.
    bool measured = false;
    bool wraps = false;
    // With prefix, '&' is not drawn and marks the next character, so it takes no width.
    bool prefix = true;
    int width = 0;
    int height = 0;
};

STextRoom RoomOf(HWND control) {
    wchar_t name[32] = {};
    GetClassNameW(control, name, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    // Starts from the whole client area; each kind of control then takes away what it keeps for
    // itself.
    STextRoom room{true, false, true, client.right, client.bottom};
    if (_wcsicmp(name, L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        room.prefix = (style & SS_NOPREFIX) == 0;
        // Left, centred and right statics wrap words; left-no-wordwrap and simple ones stay on one
        // line; other static types (icons, frames, bitmaps) are not measured.
        room.wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        room.measured = room.wraps || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
    } else if (_wcsicmp(name, L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // Inside the focus frame, which lies one pixel within the edge.
            room.width -= 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
            room.height -= 2 * GetSystemMetrics(SM_CYEDGE);
            room.measured = (style & (BS_BITMAP | BS_ICON)) == 0;
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            // The check box or radio circle and its gap come off the left.
            room.width -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
            break;
        case BS_GROUPBOX:
            // The caption interrupts the frame's top line a few pixels in from either end.
            room.width -= 2 * 8;
            room.height = client.bottom;
            break;
        // Owner-drawn and other button styles draw their text in their own way and are not
        // measured.
        default:
            room.measured = false;
        }
    } else {
        room.measured = false;
    }
    return room;
}

} // namespace

std::string TextMisfit(HWND control) {
    const std::wstring text = Text(control);
    const STextRoom room = RoomOf(control);
    if (text.empty() || !room.measured)
        return {};
    const CVoWindowDC dc(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    const CVoSelectObject selected(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
    const UINT format = DT_CALCRECT | DT_EXPANDTABS | (room.prefix ? 0 : DT_NOPREFIX);
    RECT line{};
    // DT_CALCRECT only grows the rectangle to the text's extent and draws nothing; this gives the
    // width on one line.
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &line, format | DT_SINGLELINE);
    // Wrapped within the room's width, which gives the height of the wrapped lines.
    RECT wrapped{0, 0, room.width, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &wrapped,
              format | DT_WORDBREAK);
    const RECT& needed = room.wraps ? wrapped : line;
    if (needed.right <= room.width && needed.bottom <= room.height)
        return {};
    // A wrapping static too tall would read, for example, "needs 180 px on one line, 45 px high
    // wrapped; has 120x30".
    return "needs " + std::to_string(line.right) + " px on one line" +
           (room.wraps ? ", " + std::to_string(wrapped.bottom) + " px high wrapped" : "") +
           "; has " + std::to_string(room.width) + "x" + std::to_string(room.height);
}

COLORREF SCapture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    // Pixels are stored as 0x00RRGGBB; the bytes are swapped into COLORREF order.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

SCapture Capture(HWND control) {
    SCapture capture;
    RECT client{};
    GetClientRect(control, &client);
    capture.width = client.right;
    capture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    // A negative height makes a top-down DIB, so row 0 is the top row.
    info.bmiHeader.biHeight = -capture.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const CVoMemoryDC dc;
    const CVoBitmap bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure the size is still set but pixels stay empty, so At returns 0xFFFFFFFF for every
    // point.
    if (!dc || !bitmap || !bits)
        return capture;
    const CVoSelectObject select(dc.Get(), bitmap.Get());
    PrintWindow(control, dc.Get(), PW_CLIENTONLY);
    // GDI may batch drawing; the bits are read directly, so pending work is flushed first.
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    capture.pixels.assign(first, first + static_cast<size_t>(capture.width) * capture.height);
    return capture;
}

std::string CaseName(const std::string& text) {
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // gtest names must not be empty, so empty text gives "_"; "Filter Block-1" gives
    // "Filter_Block_1".
    return name.empty() ? "_" : name;
}

} // namespace ui
