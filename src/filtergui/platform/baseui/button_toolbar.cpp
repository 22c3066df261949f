// CVoButtonToolbar: flat bitmap buttons in a child window, with tooltips.
#include "filtergui/vo_baseui.h"
#include "filtergui/vo_gdi.h"

#include "resource_module.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"VoButtonToolbar";
// At 96 DPI.
constexpr int kBitmapSize = 16;
// Each button is the bitmap plus this padding on both sides: 16 + 2 × 2 = 20 pixels at 96 DPI,
// before scaling.
constexpr int kButtonPadding = 2;

LRESULT CALLBACK ToolbarProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

// A 32-bit BI_RGB pixel read as uint32_t is 0x00RRGGBB, while a COLORREF is 0x00BBGGRR. For
// example, red, COLORREF 0x000000FF, becomes 0x00FF0000, so it can be compared with the pixels of
// MakeDisabledBitmap.
uint32_t AsRgbQuad(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// The greyed picture of a disabled button: every pixel that is not button face becomes grey
// text colour.
CVoBitmap MakeDisabledBitmap(HBITMAP source) {
    // A bitmap that can't be queried, or has no area, gives an empty CVoBitmap, and DrawButton
    // then draws no picture for a disabled button.
    BITMAP size{};
    if (!GetObjectW(source, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0)
        return CVoBitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.bmWidth;
    // A negative height asks for top-down rows, so the pixel vector and the new DIB section share
    // one row order and the memcpy needs no flipping.
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // One uint32_t per pixel, for example 256 entries for a 16×16 picture, to match the 32-bit
    // format requested.
    std::vector<uint32_t> pixels(static_cast<size_t>(size.bmWidth) * size.bmHeight);
    const CVoWindowDC screen(nullptr);
    if (!GetDIBits(screen.Get(), source, 0, size.bmHeight, pixels.data(), &info, DIB_RGB_COLORS))
        return CVoBitmap();
    const uint32_t face = AsRgbQuad(GetSysColor(COLOR_BTNFACE));
    const uint32_t grey = AsRgbQuad(GetSysColor(COLOR_GRAYTEXT));
    for (uint32_t& p : pixels)
        p = (p & 0xFFFFFF) == face ? face : grey;
    void* bits = nullptr;
    CVoBitmap disabled(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (disabled && bits)
        std::memcpy(bits, pixels.data(), pixels.size() * sizeof pixels[0]);
    return disabled;
}

bool RegisterToolbarClass() {
    // The static initialiser registers the class once per process. A class that is already
    // registered counts as success, so a second registration attempt does not make Create fail.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ToolbarProc;
        wc.hInstance = VoBaseUiModule();
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The class background uses the system convention of colour index + 1 in place of a brush
        // handle.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

} // namespace

struct CVoButtonToolbar::SImpl {
    struct SButton {
        std::wstring name;
        int id = 0;
        std::wstring text, text2, command;
        std::wstring bitmapName;
        CVoBitmap bitmap;
        CVoBitmap disabledBitmap;
        HWND wnd = nullptr;
        bool enabled = true;
    };

    // The toolbar's own window; it is null before Create and again after Detach.
    HWND wnd = nullptr;
    HWND tooltip = nullptr;
    // Margins, in pixels, inside the toolbar around the row or column of buttons. Layout and
    // GetSize both read them.
    RECT borders{};
    bool vertical = false;
    int type = 0;
    bool flat = false;
    // Called with context on each click before the parent hears of it; see Notify.
    PVoUiEventCallback callback = nullptr;
    void* context = nullptr;
    std::vector<SButton> buttons;

    int Dpi() const { return VO_GetWindowDpi(wnd); }

    // Scaled for DPI and then for the GUI zoom, rounding to nearest. For example, if VO_ScaleToDpi
    // gives 30 and the zoom is 1.25, then 37.5 + 0.5 truncates to 38.
    int ButtonSize() const {
        const int size = VO_ScaleToDpi(kBitmapSize + 2 * kButtonPadding, Dpi());
        return static_cast<int>(size * VO_GetGuiZoom() + 0.5);
    }

    // The picture of the button in the size drawn nearest to the display scale.
    bool LoadBitmap(SButton& button) {
        const HMODULE resources = VoBaseResources();
        if (button.bitmapName.empty() || !resources)
            return false;
        // The picture is looked up under a name derived from the stored base name and the scale
        // for the window's DPI, so a change of DPI can swap in a differently sized resource.
        const std::wstring name =
            VO_PictureName(button.bitmapName.c_str(), VO_PictureScaleForDpi(Dpi()));
        // The light grey background of the bitmaps becomes the button face.
        CVoBitmap bitmap(static_cast<HBITMAP>(
            LoadImageW(resources, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
        // On failure the button keeps the pictures it already had.
        if (!bitmap)
            return false;
        // The greyed copy is made before the move, while bitmap still holds the handle.
        button.disabledBitmap = MakeDisabledBitmap(bitmap.Get());
        button.bitmap = std::move(bitmap);
        if (button.wnd)
            InvalidateRect(button.wnd, nullptr, TRUE);
        return true;
    }

    // Individual load failures are ignored. Layout runs afterwards because ButtonSize depends on
    // the DPI.
    void UpdateDisplayScale() {
        for (SButton& button : buttons)
            LoadBitmap(button);
        Layout();
    }

    void CreateButtonWindow(SButton& button) {
        // Buttons added before Create get no window here; Create makes them later. An existing
        // window is never replaced.
        if (!wnd || button.wnd)
            return;
        // Drawn by the toolbar: the system's disabled bitmap button is a grey block.
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
        // The button's id becomes the control id. OnButtonClicked uses it to find the button again
        // from WM_COMMAND.
        button.wnd = CreateWindowExW(0, L"BUTTON", button.name.c_str(), style, 0, 0, 0, 0, wnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)),
                                     VoBaseUiModule(), nullptr);
        if (!button.wnd)
            return;
        // This applies any EnableButton call made before the window existed.
        EnableWindow(button.wnd, button.enabled);
        UpdateTooltip(button);
        Layout();
    }

    void UpdateTooltip(SButton& button) {
        if (!tooltip || !button.wnd)
            return;
        // Only the text before the first newline is the tooltip. For example, "Open\nOpens a file"
        // shows "Open".
        std::wstring tip = button.text.substr(0, button.text.find(L'\n'));
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = wnd;
        info.uId = reinterpret_cast<UINT_PTR>(button.wnd);
        info.lpszText = tip.data();
        // The old entry is deleted first so that setting the texts again does not stack tools. An
        // empty tip leaves the button with no tooltip.
        SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        if (!tip.empty())
            SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }

    void Layout() {
        const int size = ButtonSize();
        int x = borders.left;
        int y = borders.top;
        for (SButton& button : buttons) {
            if (button.wnd)
                SetWindowPos(button.wnd, nullptr, x, y, size, size, SWP_NOZORDER | SWP_NOACTIVATE);
            (vertical ? y : x) += size;
        }
    }

    // The owner-drawn button is found by window handle. A handle not in the list draws nothing.
    void DrawButton(const DRAWITEMSTRUCT& draw) {
        const SButton* button = nullptr;
        for (const SButton& b : buttons) {
            if (b.wnd == draw.hwndItem)
                button = &b;
        }
        if (!button)
            return;
        RECT rect = draw.rcItem;
        FillRect(draw.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
        const bool pressed = (draw.itemState & ODS_SELECTED) != 0;
        // A pressed button always gets a sunken edge. An idle button gets a raised edge only when
        // the toolbar is not flat.
        if (pressed)
            DrawEdge(draw.hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
        else if (!flat)
            DrawEdge(draw.hDC, &rect, EDGE_RAISED, BF_RECT);
        const bool disabled = (draw.itemState & ODS_DISABLED) != 0;
        const HBITMAP image = disabled ? button->disabledBitmap.Get() : button->bitmap.Get();
        BITMAP size{};
        if (!image || !GetObjectW(image, sizeof size, &size))
            return;
        const int shift = pressed ? 1 : 0;
        // The picture is centred and nudged one pixel down and right while pressed. For example, a
        // 20-pixel button with a 16-pixel picture gets it 2 pixels in, or 3 while pressed.
        const int x = rect.left + (rect.right - rect.left - size.bmWidth) / 2 + shift;
        const int y = rect.top + (rect.bottom - rect.top - size.bmHeight) / 2 + shift;
        const CVoMemoryDC memory(draw.hDC);
        const CVoSelectObject select(memory.Get(), image);
        BitBlt(draw.hDC, x, y, size.bmWidth, size.bmHeight, memory.Get(), 0, 0, SRCCOPY);
    }

    // Returns nullptr for any index outside the list. The pointer is valid only until AddButton
    // grows the vector.
    SButton* Button(int index) {
        return index >= 0 && index < static_cast<int>(buttons.size()) ? &buttons[index] : nullptr;
    }
};

// Gives the window procedure and the click handler a way to call Notify, Detach and the
// implementation's drawing code.
struct SVoToolbarAccess {
    static bool Notify(CVoButtonToolbar& toolbar, SVoUiEvent& event) {
        return toolbar.Notify(event);
    }
    static void Detach(CVoButtonToolbar& toolbar) { toolbar.Detach(); }
    static void Draw(CVoButtonToolbar& toolbar, const DRAWITEMSTRUCT& draw) {
        toolbar.m_pImpl->DrawButton(draw);
    }
};

namespace {

// The control id is mapped back to an index. If ids repeat, the last button with that id wins.
void OnButtonClicked(CVoButtonToolbar& toolbar, HWND wnd, int id) {
    int index = -1;
    for (int i = 0; i < toolbar.GetButtonCount(); ++i) {
        if (GetDlgCtrlID(toolbar.GetButtonWindow(i)) == id)
            index = i;
    }
    if (index < 0)
        return;
    SVoUiEvent event;
    event.m_nKind = SVoUiEvent::eButtonPressed;
    event.m_pToolbar = &toolbar;
    event.m_nButton = index;
    // A callback that returns true consumes the click. Otherwise the parent gets a BN_CLICKED with
    // the button's id, but lParam is the toolbar window.
    if (SVoToolbarAccess::Notify(toolbar, event))
        return;
    if (const HWND parent = GetParent(wnd))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(wnd));
}

LRESULT CALLBACK ToolbarProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // This stores the toolbar pointer that Create passes as its creation parameter. Messages
        // that arrive before this point find no toolbar and go to DefWindowProcW.
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* toolbar = reinterpret_cast<CVoButtonToolbar*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (toolbar && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        OnButtonClicked(*toolbar, wnd, LOWORD(wParam));
        return 0;
    }
    if (toolbar && message == WM_DRAWITEM) {
        SVoToolbarAccess::Draw(*toolbar, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (toolbar && message == WM_DPICHANGED_AFTERPARENT) {
        try {
            toolbar->UpdateDisplayScale();
        } catch (...) {
            // The buttons keep the pictures they had.
        }
        return 0;
    }
    if (toolbar && message == WM_NCDESTROY) {
        // The pointer is cleared before Detach, so any message arriving after this finds no
        // toolbar.
        SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
        SVoToolbarAccess::Detach(*toolbar);
    }
    return DefWindowProcW(wnd, message, wParam, lParam);
}

} // namespace

CVoButtonToolbar::CVoButtonToolbar() : m_pImpl(std::make_unique<SImpl>()) {}

// DestroyWindow sends WM_NCDESTROY, which calls Detach while m_pImpl is still alive.
CVoButtonToolbar::~CVoButtonToolbar() {
    // Buttons go before the bitmaps they show.
    if (m_pImpl->wnd && IsWindow(m_pImpl->wnd))
        DestroyWindow(m_pImpl->wnd);
}

bool CVoButtonToolbar::Create(HWND parent, const wchar_t* name, int id, unsigned style,
                              unsigned exStyle) {
    // A second Create, a missing parent or a failed class registration returns false and changes
    // nothing.
    if (m_pImpl->wnd || !parent || !RegisterToolbarClass())
        return false;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    // ICC_BAR_CLASSES also registers the tooltip class created below.
    InitCommonControlsEx(&controls);
    m_pImpl->wnd = CreateWindowExW(
        exStyle, kClassName, name ? name : L"", WS_CHILD | WS_CLIPCHILDREN | style, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), VoBaseUiModule(), this);
    if (!m_pImpl->wnd)
        return false;
    m_pImpl->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_pImpl->wnd,
                                       nullptr, VoBaseUiModule(), nullptr);
    for (SImpl::SButton& button : m_pImpl->buttons)
        m_pImpl->CreateButtonWindow(button);
    // Bitmaps set before Create were loaded at the DPI of no window. Reloading them here picks the
    // size for this window, and the buttons are laid out.
    m_pImpl->UpdateDisplayScale();
    return true;
}

// A negative width or height is replaced by the natural extent, and a non-negative one is kept.
// For example, three horizontal 20-pixel buttons with borders of 2 give 64 × 24.
void CVoButtonToolbar::GetSize(int& width, int& height) {
    const int count = static_cast<int>(m_pImpl->buttons.size());
    const int size = m_pImpl->ButtonSize();
    const RECT& b = m_pImpl->borders;
    const int along = count * size;
    const int naturalWidth = b.left + b.right + (m_pImpl->vertical ? size : along);
    const int naturalHeight = b.top + b.bottom + (m_pImpl->vertical ? along : size);
    if (width < 0)
        width = naturalWidth;
    if (height < 0)
        height = naturalHeight;
}

void CVoButtonToolbar::SetBorders(int left, int top, int right, int bottom) {
    m_pImpl->borders = {left, top, right, bottom};
    m_pImpl->Layout();
}

void CVoButtonToolbar::Init(bool vertical, int type) {
    m_pImpl->vertical = vertical;
    m_pImpl->type = type;
    m_pImpl->Layout();
}

void CVoButtonToolbar::SetFlat(bool flat) {
    m_pImpl->flat = flat;
    for (SImpl::SButton& button : m_pImpl->buttons) {
        if (button.wnd)
            InvalidateRect(button.wnd, nullptr, TRUE);
    }
}

void CVoButtonToolbar::SetCallback(PVoUiEventCallback callback, void* context) {
    m_pImpl->callback = callback;
    m_pImpl->context = context;
}

// Returns the new button's index, which every other button call takes. Its window exists at once
// only if Create has already run.
int CVoButtonToolbar::AddButton(const wchar_t* name, int id) {
    m_pImpl->buttons.emplace_back();
    SImpl::SButton& button = m_pImpl->buttons.back();
    button.name = name ? name : L"";
    button.id = id;
    m_pImpl->CreateButtonWindow(button);
    return static_cast<int>(m_pImpl->buttons.size()) - 1;
}

bool CVoButtonToolbar::SetButtonTexts(int button, const wchar_t* text, const wchar_t* text2,
                                      const wchar_t* command) {
    SImpl::SButton* b = m_pImpl->Button(button);
    if (!b)
        return false;
    // A null text is stored as empty, which also removes the tooltip.
    b->text = text ? text : L"";
    b->text2 = text2 ? text2 : L"";
    b->command = command ? command : L"";
    m_pImpl->UpdateTooltip(*b);
    return true;
}

bool CVoButtonToolbar::SetButtonBitmap(int button, const wchar_t* bitmapName) {
    SImpl::SButton* b = m_pImpl->Button(button);
    if (!b || !bitmapName)
        return false;
    // The name is kept even if loading fails, so a later display-scale change tries again.
    b->bitmapName = bitmapName;
    return m_pImpl->LoadBitmap(*b);
}

void CVoButtonToolbar::UpdateDisplayScale() {
    m_pImpl->UpdateDisplayScale();
}

void CVoButtonToolbar::EnableButton(int button, bool enable) {
    SImpl::SButton* b = m_pImpl->Button(button);
    if (!b)
        return;
    // Stored on its own so that a window created later starts in this state, and so
    // IsButtonEnabled answers without a window.
    b->enabled = enable;
    if (b->wnd)
        EnableWindow(b->wnd, enable);
}

bool CVoButtonToolbar::IsButtonEnabled(int button) const {
    const SImpl::SButton* b = m_pImpl->Button(button);
    return b && b->enabled;
}

int CVoButtonToolbar::GetButtonCount() const {
    return static_cast<int>(m_pImpl->buttons.size());
}

const wchar_t* CVoButtonToolbar::GetButtonName(int button) const {
    const SImpl::SButton* b = m_pImpl->Button(button);
    return b ? b->name.c_str() : nullptr;
}

int CVoButtonToolbar::GetButtonState(int button, int query) const {
    // Returns 0 only for an existing button asked eStateCommand; anything else gives -1.
    return m_pImpl->Button(button) && query == eStateCommand ? 0 : -1;
}

const wchar_t* CVoButtonToolbar::GetButtonCommand(int button, int state) const {
    const SImpl::SButton* b = m_pImpl->Button(button);
    // Only state 0 has a command. The pointer stays valid until SetButtonTexts replaces the
    // string.
    return b && state == 0 ? b->command.c_str() : nullptr;
}

HWND CVoButtonToolbar::GetButtonWindow(int button) const {
    const SImpl::SButton* b = m_pImpl->Button(button);
    return b ? b->wnd : nullptr;
}

HWND CVoButtonToolbar::GetHwnd() const {
    return m_pImpl->wnd;
}

void CVoButtonToolbar::MoveTo(int x, int y) {
    if (!m_pImpl->wnd)
        return;
    int width = -1;
    int height = -1;
    // Both are -1, so the toolbar takes its natural size.
    GetSize(width, height);
    // Above its siblings: the toolbar usually sits on a placeholder control that would hide it.
    SetWindowPos(m_pImpl->wnd, HWND_TOP, x, y, width, height, SWP_NOACTIVATE);
}

void CVoButtonToolbar::Show(bool show) {
    if (m_pImpl->wnd)
        ShowWindow(m_pImpl->wnd, show ? SW_SHOWNA : SW_HIDE);
}

bool CVoButtonToolbar::Notify(SVoUiEvent& event) {
    // With no callback the click is not consumed, and OnButtonClicked forwards it to the parent.
    if (!m_pImpl->callback)
        return false;
    try {
        return m_pImpl->callback(event, m_pImpl->context);
    } catch (...) {
        return true; // a throwing handler has had its go; the parent does not get a second one
    }
}

void CVoButtonToolbar::Detach() {
    // The buttons are gone with their parent; the tooltip is owned by the top-level window
    // and would outlive the toolbar.
    if (m_pImpl->tooltip && IsWindow(m_pImpl->tooltip))
        DestroyWindow(m_pImpl->tooltip);
    // The handles are cleared so that the destructor does not destroy them again, and so later
    // calls see no windows.
    m_pImpl->wnd = nullptr;
    m_pImpl->tooltip = nullptr;
    for (SImpl::SButton& button : m_pImpl->buttons)
        button.wnd = nullptr;
}
