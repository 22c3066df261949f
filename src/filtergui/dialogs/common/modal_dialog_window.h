// The one modal dialog host of the module. A dialog is a class derived from CModalDialog that
// overrides the handlers it needs, each for one message; the host finds the dialog's template,
// runs it, keeps the dialog's state object in the window's GWLP_USERDATA and routes every
// message to its handler. No exception leaves the dialog procedure: it is reported through
// VO_Assert and the message counts as not handled.
#pragma once

#include <windows.h>

class CModalDialog {
public:
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;

    // The module's template of that name in the language that CVoLocale reports for the module,
    // else in the secondary language; null when neither exists or it cannot be loaded.
    static const DLGTEMPLATE* FindTemplate(const wchar_t* name);
    // Runs the template modally, owned by owner (DialogBoxIndirectParamW with the module's
    // handle): the end code, or -1 when the window could not be made.
    INT_PTR Run(const DLGTEMPLATE& dialogTemplate, HWND owner);
    // FindTemplate and Run in one; -1 as well when there is no such template.
    INT_PTR Run(const wchar_t* templateName, HWND owner);

    // The window object and the state object of a dialog window that this host runs; null for
    // every other window.
    static CModalDialog* WindowOf(HWND wnd);
    template <class TState> static TState* StateOf(HWND wnd) {
        return WindowOf(wnd) ? static_cast<TState*>(WindowOf(wnd)->m_pState) : nullptr;
    }

protected:
    // state: the object that the dialog shows and changes; it outlives the run.
    explicit CModalDialog(void* state) : m_pState(state) {}
    virtual ~CModalDialog() = default;

    HWND Wnd() const { return m_hWnd; }
    HWND Item(int id) const { return GetDlgItem(m_hWnd, id); }

    // WM_INITDIALOG. True lets the system give the focus to the first control; false when the
    // handler has set it.
    virtual bool OnInit() { return true; }
    // WM_COMMAND: the control id and its notification code (BN_CLICKED for buttons).
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
    // WM_NOTIFY; result is what the control receives.
    virtual bool OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // WM_MEASUREITEM. Owner-drawn controls measure while they are created, before OnInit.
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT& /*measure*/) { return false; }
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*draw*/) { return false; }
    // WM_DESTROY.
    virtual void OnDestroy() {}
    // The display scale changed (WM_DPICHANGED, once the system has scaled the template's
    // controls): what the dialog draws and places itself follows (CDisplayScale::Of gives the
    // new DPI by then). The whole dialog is repainted afterwards.
    virtual void OnDpiChanged() {}
    // Every other message: true when handled, result being the dialog procedure's answer.
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           INT_PTR& /*result*/) {
        return false;
    }

private:
    static INT_PTR CALLBACK Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND wnd);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void* m_pState;
    HWND m_hWnd = nullptr;
};
