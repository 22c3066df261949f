#include "modal_dialog_window.h"

#include "module.h"

#include "filtergui/vo_baseui.h"
#include "filtergui/vo_gdi.h"
#include "filtergui/vo_locale.h"
#include "filtergui/vo_translation.h"

namespace {

// Marks a window as run by this host and leads to its window object.
constexpr wchar_t kWindowProperty[] = L"FilterGuiModalDialog";

// The object whose Run is creating a window on this thread. The window's first messages
// (WM_SETFONT, WM_MEASUREITEM of owner-drawn controls) come before WM_INITDIALOG, which is
// the first to carry the creation parameter.
thread_local CModalDialog* s_pStarting = nullptr;

// Posted to itself by a dialog whose DPI changed, so that its own layout runs after the
// system's default handling has scaled the template's controls.
constexpr UINT kDpiLayoutMessage = WM_APP + 0x2E0;

const DLGTEMPLATE* LoadTemplate(HMODULE module, const wchar_t* name, LANGID language) {
    const HRSRC resource = FindResourceExW(module, RT_DIALOG, name, language);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

} // namespace

const DLGTEMPLATE* CModalDialog::FindTemplate(const wchar_t* name) {
    const HMODULE module = FilterGuiModule();
    const DLGTEMPLATE* found = LoadTemplate(module, name, CVoLocale::GetModuleLangId(module));
    return found ? found : LoadTemplate(module, name, CVoLocale::GetSecondaryLangID());
}

INT_PTR CModalDialog::Run(const DLGTEMPLATE& dialogTemplate, HWND owner) {
    CModalDialog* const outer = s_pStarting;
    s_pStarting = this;
    const INT_PTR result =
        DialogBoxIndirectParamW(FilterGuiModule(), &dialogTemplate, owner, &CModalDialog::Procedure,
                                reinterpret_cast<LPARAM>(this));
    s_pStarting = outer;
    return result;
}

INT_PTR CModalDialog::Run(const wchar_t* templateName, HWND owner) {
    const DLGTEMPLATE* dialogTemplate = FindTemplate(templateName);
    return dialogTemplate ? Run(*dialogTemplate, owner) : -1;
}

CModalDialog* CModalDialog::WindowOf(HWND wnd) {
    return wnd ? static_cast<CModalDialog*>(GetPropW(wnd, kWindowProperty)) : nullptr;
}

void CModalDialog::Attach(HWND wnd) {
    m_hWnd = wnd;
    SetPropW(wnd, kWindowProperty, this);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_pState));
}

INT_PTR CALLBACK CModalDialog::Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        CModalDialog* window = WindowOf(wnd);
        if (!window && s_pStarting) {
            window = s_pStarting;
            s_pStarting = nullptr;
            window->Attach(wnd);
        }
        return window ? window->Dispatch(message, wParam, lParam) : FALSE;
    } catch (...) {
        VO_Assert("no exception leaves a dialog procedure", __FILE__, __LINE__);
        return FALSE;
    }
}

INT_PTR CModalDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit() ? TRUE : FALSE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (!OnNotify(*reinterpret_cast<NMHDR*>(lParam), result))
            return FALSE;
        SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_MEASUREITEM:
        return OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_DRAWITEM:
        return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    case WM_DPICHANGED:
        VO_SetWindowDpi(m_hWnd, HIWORD(wParam));
        PostMessageW(m_hWnd, kDpiLayoutMessage, 0, 0);
        return FALSE; // the system's default handling scales the template
    case kDpiLayoutMessage:
        OnDpiChanged();
        RedrawWindow(m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return TRUE;
    case WM_NCDESTROY:
        VO_SetWindowDpi(m_hWnd, 0);
        RemovePropW(m_hWnd, kWindowProperty);
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        return FALSE;
    default: {
        INT_PTR result = FALSE;
        return OnMessage(message, wParam, lParam, result) ? result : FALSE;
    }
    }
}
