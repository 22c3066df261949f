// Drives modal dialogs as a user would. A CDialogScript hands every dialog or message box that
// the test thread opens, in order, to the next step of the script; a step acts on it with the
// helpers below (select, click, type, press a key) and reads back what the user would see.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

using Step = std::function<void(HWND)>;

// Installs a thread hook for its lifetime. A step runs from the message loop of the modal
// dialog that is showing, after the new window is initialised and activated. A window for
// which no step is left, and the windows of a step that failed fatally, are closed with
// IDCANCEL and reported as a failure; so is a script still waiting after timeoutMs.
class CDialogScript {
public:
    explicit CDialogScript(std::vector<Step> steps, unsigned timeoutMs = 20000);
    ~CDialogScript();
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    // The number of steps that ran.
    size_t StepsRun() const;
    bool Finished() const { return StepsRun() == m_steps.size(); }

private:
    friend struct SScriptAccess;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    HHOOK m_hook = nullptr;
    UINT_PTR m_watchdog = 0;
};

// A descendant of root with that control id (the first one found), null when none.
HWND Find(HWND root, int id);

// --- What a user does.
// Puts the mouse over a point of a control's client area.
void PointAt(HWND control, POINT client);
// Points at the name part of a list row (or, with browseSquare, at its "..." square), selects
// the row and lets the list tell its parent (LBN_SELCHANGE).
void SelectRow(HWND dialog, int listId, int row, bool browseSquare = false);
// SelectRow, then the double click's LBN_DBLCLK.
void DoubleClickRow(HWND dialog, int listId, int row);
void Click(HWND dialog, int id);
// The mouse over a point of a control's client area, the left button pressed and released there.
void ClickAt(HWND control, POINT client);
// Gives the edit the focus and replaces its text. The text is taken when the focus moves on.
void Type(HWND dialog, int editId, const std::wstring& text);
void Focus(HWND dialog, int id);
// A key press (down and up) sent to a control.
void PressKey(HWND control, UINT key);
// Runs the thread's messages (including sent and notify messages of other threads) until
// done() holds or timeoutMs passes; returns done().
bool PumpUntil(const std::function<bool()>& done, unsigned timeoutMs = 5000);

// --- What a user sees.
std::wstring Text(HWND window);
std::wstring Text(HWND dialog, int id);
bool Visible(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
std::vector<std::wstring> ListItems(HWND dialog, int listId);
int ListSelection(HWND dialog, int listId);
// The control's rectangle in its dialog's client coordinates.
RECT ControlRect(HWND dialog, int id);
// The message text of a message box.
std::wstring MessageText(HWND box);

// Whether a control's text fits it, measured in the control's own font as the control draws
// it: on one line, within the width that its kind leaves for text (a push button's edges and
// focus frame, a check box's or radio button's box and gap, a group box's ends, a one-line
// static); a word-wrapping static's wrapped lines within its height. Empty when it fits or the
// control is of another kind (edits scroll their text) or shows none, else what the text needs
// and the control has, in pixels.
std::string TextMisfit(HWND control);

// A control's client area painted by the control itself (PrintWindow) into memory.
struct SCapture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    // As a COLORREF (0x00BBGGRR), comparable with GetSysColor; 0xFFFFFFFF outside.
    COLORREF At(int x, int y) const;
};
SCapture Capture(HWND control);

// "Name_With_Underscores" from any text, for the names of table-driven test cases.
std::string CaseName(const std::string& text);

} // namespace ui
