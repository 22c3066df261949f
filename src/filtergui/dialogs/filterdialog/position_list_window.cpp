/*
 * Draws and drives the changer dialog's owner-drawn position list and its Up/Down toolbar through
 * messages to the dialog's list control. Fill writes the model's row texts with each row's
 * position index as item data, and DrawPositionItem reads that index back to fetch the position's
 * filter from the changer. The toolbar lives in the borrowed slot from BuildToolbar until
 * DestroyToolbar; outside that span, enabling and placing do nothing.
 */
#include "position_list_window.h"

#include "dialogs/common/translate.h"
#include "resources/resource_ids.h"

#include "filtergui/vo_gdi.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

constexpr int kNameBuffer = 256;

struct SToolbarButton {
    const wchar_t* name;
    const wchar_t* tip;
    const wchar_t* command;
    const wchar_t* bitmap;
    int id;
    int step; // rows the selected position moves
};

// Buttons are enabled by name and mapped to a step by command, so both strings must stay unique;
// step is the row offset handed to the move: -1 up, +1 down.
constexpr SToolbarButton kToolbarButtons[] = {
    {L"Up", TR_NOOP(L"Move one line up"), L"MoveUp", L"ND_UP", IDC_MOVE_UP, -1},
    {L"Down", TR_NOOP(L"Move one line down"), L"MoveDown", L"ND_DOWN", IDC_MOVE_DOWN, 1},
};

// A null string never matches, so a button without a name or command is left alone.
bool SameText(const wchar_t* a, const wchar_t* b) {
    return a && b && std::wcscmp(a, b) == 0;
}

void FillSolid(HDC dc, const RECT& rect, int colourIndex) {
    FillRect(dc, &rect, VO_GetSysColorBrush(colourIndex));
}

} // namespace

HWND CPositionListWindow::List() const {
    return GetDlgItem(m_hWnd, IDC_POSITION_LIST);
}

int CPositionListWindow::Selected() const {
    const LRESULT selected = SendMessageW(List(), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void CPositionListWindow::Select(int item) {
    SendMessageW(List(), LB_SETCURSEL, item, 0);
}

void CPositionListWindow::Fill(const std::vector<CVoStringW>& rows) {
    const HWND list = List();
    // No selection is remembered as row 0, so after a refill a row is selected whenever the list
    // has one.
    const int remembered = std::max(Selected(), 0);
    // Repainting is held off while the rows are rebuilt, and the whole list is invalidated once
    // redraw is back on.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LRESULT item =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i].c_str()));
        // The item data keeps the row's index in rows, which DrawPositionItem uses as the
        // position, whatever index LB_ADDSTRING gave the string.
        SendMessageW(list, LB_SETITEMDATA, item, static_cast<LPARAM>(i));
    }
    SendMessageW(list, LB_SETCURSEL, remembered, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

bool CPositionListWindow::CursorInBrowseSquare(int item) const {
    const HWND list = List();
    RECT row{};
    if (SendMessageW(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        return false;
    // Whatever changed the selection, the mouse position decides.
    POINT cursor{};
    // The cursor is read now, in screen coordinates, and mapped into the list's client area to
    // compare with the row rectangle.
    GetCursorPos(&cursor);
    ScreenToClient(list, &cursor);
    const SPixelSpan square =
        BrowseSquare(row.right, row.bottom - row.top, CDisplayScale::Of(list));
    return cursor.x >= square.left && cursor.x < square.right && cursor.y >= row.top &&
           cursor.y < row.bottom;
}

CVoStringW CPositionListWindow::ItemText(int item) const {
    const HWND list = List();
    if (item < 0)
        return CVoStringW();
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, item, 0);
    if (length == LB_ERR)
        return CVoStringW();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    // The copy is cut to kNameBuffer - 1, that is 255 characters, whatever the list holds.
    return CVoStringW(text.data(), static_cast<int>(std::min<LRESULT>(length, kNameBuffer - 1)));
}

void CPositionListWindow::BuildToolbar(PVoUiEventCallback callback, const SMoveButtons& enabled) {
    // Owned by the unique pointer until Create succeeds, so a failed creation frees it and leaves
    // the slot untouched.
    auto toolbar = std::make_unique<CVoButtonToolbar>();
    if (!toolbar->Create(m_hWnd, L"Toolbar"))
        return;
    toolbar->SetBorders(1, 0, 1, 0);
    toolbar->Init(false, 1);
    toolbar->SetFlat(true);
    toolbar->SetCallback(callback, toolbar.get());
    for (const SToolbarButton& b : kToolbarButtons) {
        const int button = toolbar->AddButton(b.name, b.id);
        toolbar->SetButtonTexts(button, Tr(b.tip), L"", b.command);
        toolbar->SetButtonBitmap(button, b.bitmap);
        toolbar->EnableButton(button, true);
    }
    // From here the changer's slot owns the toolbar until DestroyToolbar deletes it.
    m_pToolbar = toolbar.release();
    PlaceToolbar();
    EnableMoveButtons(enabled);
    m_pToolbar->Show(true);
}

void CPositionListWindow::PlaceToolbar() {
    if (!m_pToolbar)
        return;
    int width = -1;
    int height = -1;
    m_pToolbar->GetSize(width, height);
    RECT place{};
    GetWindowRect(GetDlgItem(m_hWnd, IDC_TOOLBAR_PLACE), &place);
    // The placeholder's screen rectangle, as its two corner points, goes into the dialog's client
    // coordinates; the toolbar then ends at its right edge.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    m_pToolbar->MoveTo(place.right - width, place.top);
}

void CPositionListWindow::OnDpiChanged() {
    // Rows take the height for the new scale before the toolbar, whose size follows the scale, is
    // measured and placed again.
    SendMessageW(List(), LB_SETITEMHEIGHT, 0, RowHeight());
    if (m_pToolbar)
        m_pToolbar->UpdateDisplayScale();
    PlaceToolbar();
    InvalidateRect(List(), nullptr, TRUE);
}

void CPositionListWindow::EnableMoveButtons(const SMoveButtons& enabled) {
    CVoButtonToolbar* toolbar = m_pToolbar;
    if (!toolbar)
        return;
    for (int b = 0; b < toolbar->GetButtonCount(); ++b) {
        const wchar_t* name = toolbar->GetButtonName(b);
        if (SameText(name, L"Up"))
            toolbar->EnableButton(b, enabled.up);
        else if (SameText(name, L"Down"))
            toolbar->EnableButton(b, enabled.down);
    }
}

int CPositionListWindow::MoveStepOf(CVoButtonToolbar& toolbar, int button) {
    // The command is read for the button's current state, so a state carrying another command
    // moves nothing and yields 0.
    const wchar_t* command = toolbar.GetButtonCommand(
        button, toolbar.GetButtonState(button, CVoButtonToolbar::eStateCommand));
    for (const SToolbarButton& b : kToolbarButtons) {
        if (SameText(command, b.command))
            return b.step;
    }
    return 0;
}

void CPositionListWindow::DestroyToolbar() {
    delete m_pToolbar;
    // Nulling the borrowed slot keeps later enabling and placing from touching the deleted
    // toolbar.
    m_pToolbar = nullptr;
}

int CPositionListWindow::RowHeight() const {
    // Scaled by the dialog, not the list, since the list is measured while it is still being
    // created.
    return PositionRowHeight(VO_GetGuiZoom(), CDisplayScale::Of(m_hWnd));
}

void CPositionListWindow::DrawPositionItem(HDC dc, const RECT& row, int item, UINT state) const {
    const int position = static_cast<int>(SendMessageW(List(), LB_GETITEMDATA, item, 0));
    // A negative item, as for a focus drawing of an empty list, draws nothing, as does an index
    // for which the changer gives no position.
    const CFilterItem* filterItem = item < 0 ? nullptr : m_d.GetPosition(position);
    if (!filterItem)
        return;
    const CVoSaveDC saved(dc);
    const CDisplayScale scale = CDisplayScale::Of(List());
    const int x0 = row.left + SwatchLeft(m_d.GetPositionCount(), VO_GetGuiZoom(), scale);
    FillSolid(dc, row, COLOR_WINDOW);

    uint32_t colours[kMaxSwatchStripes] = {};
    // Passed in as the array's capacity; the call writes back how many colours the filter has, and
    // 0 yields a single button-face stripe.
    int32_t colourCount = kMaxSwatchStripes;
    CVoFilterDialog::GetColorsFromFilter(&filterItem->m_cOpticalFilter, colours, colourCount);
    // The outline lies inside each stripe, so that neighbours share it at every scale.
    const CVoPen outline(CreatePen(PS_INSIDEFRAME, scale(1), VO_GetSysColor(COLOR_WINDOWTEXT)));
    const CVoSelectObject selectOutline(dc, outline.Get());
    const std::vector<SPixelSpan> stripes = SwatchStripes(x0, colourCount, scale);
    for (size_t i = 0; i < stripes.size(); ++i) {
        const COLORREF fill = colourCount > 0 ? colours[i] : VO_GetSysColor(COLOR_BTNFACE);
        const CVoBrush brush(CreateSolidBrush(fill));
        const CVoSelectObject selectBrush(dc, brush.Get());
        Rectangle(dc, stripes[i].left, row.top + scale(3), stripes[i].right, row.bottom - scale(3));
    }

    const RECT numberArea{row.left, row.top, x0 - scale(4), row.bottom};
    // The name starts 22 scaled pixels past x0: the 19-pixel swatch plus a 3-pixel gap.
    const RECT nameArea{x0 + scale(22), row.top + scale(1), row.right - scale(1),
                        row.bottom - scale(1)};
    const bool selected = (state & ODS_SELECTED) != 0;
    if (selected) {
        FillSolid(dc, numberArea, COLOR_HIGHLIGHT);
        FillSolid(dc, nameArea, COLOR_HIGHLIGHT);
    }
    SetTextColor(dc, VO_GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);

    const CVoStringW number = CVoStringW::Formatted(Tr(L"%d"), item + 1);
    RECT numberText{row.left + scale(2), row.top, x0 - scale(6), row.bottom};
    DrawTextW(dc, number.c_str(), -1, &numberText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The name ends before the "..." square, so that its ellipsis stays visible.
    const CVoStringW name = ItemText(item);
    RECT nameText = nameArea;
    nameText.left += scale(2);
    nameText.right =
        std::min<LONG>(nameText.right, BrowseSquare(row.right, row.bottom - row.top, scale).left);
    DrawTextW(dc, name.c_str(), -1, &nameText,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);

    if (state & ODS_FOCUS) {
        RECT nameFocus = nameArea;
        InflateRect(&nameFocus, scale(1), scale(1));
        DrawFocusRect(dc, &nameFocus);
        const RECT numberFocus{row.left, row.top, x0 - scale(3), row.bottom};
        DrawFocusRect(dc, &numberFocus);
    }
    // Drawn last, so the square covers the highlight and the right end of the name area.
    DrawBrowseButton(dc, row, scale);
}

void CPositionListWindow::DrawBrowseButton(HDC dc, const RECT& row, const CDisplayScale& scale) {
    // Example at 96 DPI: row right 200 and height 15 give the square [182, 200) over the full row
    // height.
    const SPixelSpan span = BrowseSquare(row.right, row.bottom - row.top, scale);
    RECT square{span.left, row.top, span.right, row.bottom};
    FillSolid(dc, square, COLOR_BTNFACE);
    DrawFrameControl(dc, &square, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
    const CVoSaveDC saved(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, VO_GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, L"...", -1, &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
