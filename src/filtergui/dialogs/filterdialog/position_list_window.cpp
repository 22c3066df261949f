// The changer dialog's position list: rows rebuilt from the positions, owner drawing with
// colour swatches and the "..." square, the name edit, the Up/Down toolbar, Delete and the
// double click that moves the changer.
#include "filterdialog_window.h"

#include "position_list_layout.h"
#include "resources/resource_ids.h"

#include "filtergui/vo_dmapi.h"
#include "filtergui/vo_gdi.h"
#include "filtergui/vo_translation.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

namespace {

const wchar_t* Tr(const wchar_t* text) {
    return VO_GetTranslation(text, __FILE__);
}

struct SToolbarButton {
    const wchar_t* name;
    const wchar_t* tip;
    const wchar_t* command;
    const wchar_t* bitmap;
    int id;
};

constexpr SToolbarButton kToolbarButtons[] = {
    {L"Up", L"Move one line up", L"MoveUp", L"ND_UP", IDC_MOVE_UP},
    {L"Down", L"Move one line down", L"MoveDown", L"ND_DOWN", IDC_MOVE_DOWN},
};

bool SameText(const wchar_t* a, const wchar_t* b) {
    return a && b && std::wcscmp(a, b) == 0;
}

void FillSolid(HDC dc, const RECT& rect, int colourIndex) {
    FillRect(dc, &rect, VO_GetSysColorBrush(colourIndex));
}

} // namespace

void CFilterDialogWindow::BuildToolbar() {
    auto toolbar = std::make_unique<CVoButtonToolbar>();
    if (!toolbar->Create(m_hWnd, L"Toolbar"))
        return;
    toolbar->SetBorders(1, 0, 1, 0);
    toolbar->Init(false, 1);
    toolbar->SetFlat(true);
    toolbar->SetCallback(&CFilterDialogWindow::OnToolbarCommand, toolbar.get());
    for (const SToolbarButton& b : kToolbarButtons) {
        const int button = toolbar->AddButton(b.name, b.id);
        toolbar->SetButtonTexts(button, Tr(b.tip), L"", b.command);
        toolbar->SetButtonBitmap(button, b.bitmap);
        toolbar->EnableButton(button, true);
    }
    // Right-aligned at the top of the placeholder.
    int width = -1;
    int height = -1;
    toolbar->GetSize(width, height);
    RECT place{};
    GetWindowRect(Item(IDC_TOOLBAR_PLACE), &place);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    toolbar->MoveTo(place.right - width, place.top);
    m_d.m_pToolbar = toolbar.release();
    UpdateMoveButtons();
    m_d.m_pToolbar->Show(true);
}

void CFilterDialogWindow::RefillPositionList() {
    const HWND list = Item(IDC_POSITION_LIST);
    const int remembered = std::max(Selected(), 0);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < m_d.m_nPositionCount; ++i) {
        CFilterItem& position = m_d.m_pPositions[i];
        CVoOpticalFilter& filter = position.m_cOpticalFilter;
        unsigned index = 0;
        if (g_sFilterDatabase.FindFilter(filter.GetOriginalName(), index, eNameBase) != 0) {
            ResetFilterItem(position); // the database no longer knows this filter
        } else {
            const CVoStringW& userName =
                g_sFilterDatabase[index].m_cOpticalFilter.GetUserFilterName();
            if (userName != filter.GetUserFilterName())
                filter.SetUserName(userName);
        }
        const LRESULT item =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.GetName().c_str()));
        SendMessageW(list, LB_SETITEMDATA, item, i);
    }
    SendMessageW(list, LB_SETCURSEL, remembered, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateNameEdit();
}

void CFilterDialogWindow::UpdateNameEdit() {
    const HWND edit = Item(IDC_FILTER_NAME);
    const int selected = Selected();
    if (selected < 0 || selected >= m_d.m_nPositionCount) {
        SetWindowTextW(edit, L"");
        EnableWindow(edit, FALSE);
        return;
    }
    const CFilterItem& position = m_d.m_pPositions[selected];
    const CVoOpticalFilter& filter = position.m_cOpticalFilter;
    const CVoStringW& userName = filter.GetUserFilterName();
    SetWindowTextW(edit, (userName.IsEmpty() ? filter.GetName() : userName).c_str());
    const EVoOpticalFilterSpctType type = filter.GetSpectrumType();
    EnableWindow(edit, position.m_bChangeable && type != VO_OFST_FULL && type != VO_OFST_EMPTY);
}

void CFilterDialogWindow::UpdateMoveButtons() {
    CVoButtonToolbar* toolbar = m_d.m_pToolbar;
    if (!toolbar)
        return;
    const SMoveButtons enabled = MoveButtonsFor(m_d.m_pPositions, m_d.m_nPositionCount, Selected());
    for (int b = 0; b < toolbar->GetButtonCount(); ++b) {
        const wchar_t* name = toolbar->GetButtonName(b);
        if (SameText(name, L"Up"))
            toolbar->EnableButton(b, enabled.up);
        else if (SameText(name, L"Down"))
            toolbar->EnableButton(b, enabled.down);
    }
}

bool CFilterDialogWindow::OnToolbarCommand(SVoUiEvent& event, void* /*toolbar*/) {
    if (event.m_nKind != SVoUiEvent::eButtonPressed || !event.m_pToolbar)
        return false;
    CVoButtonToolbar& toolbar = *event.m_pToolbar;
    const HWND dialogWnd = GetParent(toolbar.GetHwnd());
    auto* dialog = reinterpret_cast<CVoFilterDialog*>(GetWindowLongPtrW(dialogWnd, GWLP_USERDATA));
    if (!dialog)
        return false;
    const int button = event.m_nButton;
    const wchar_t* command = toolbar.GetButtonCommand(
        button, toolbar.GetButtonState(button, CVoButtonToolbar::eStateCommand));
    int step = 0;
    if (SameText(command, L"MoveUp"))
        step = -1;
    else if (SameText(command, L"MoveDown"))
        step = 1;
    else
        return false;
    CFilterDialogWindow(*dialog, dialogWnd).MoveSelection(step);
    event.m_nResult = 0;
    return true;
}

void CFilterDialogWindow::MoveSelection(int step) {
    const int from = Selected();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_d.m_nPositionCount)
        return;
    std::swap(m_d.m_pPositions[from], m_d.m_pPositions[to]);
    SendMessageW(Item(IDC_POSITION_LIST), LB_SETCURSEL, to, 0);
    RefillPositionList();
    UpdateMoveButtons();
}

int CFilterDialogWindow::OnListKey(int key) {
    const int selected = Selected();
    if (key == VK_DELETE && selected >= 0 && selected < m_d.m_nPositionCount) {
        ResetFilterItem(m_d.m_pPositions[selected]);
        RefillPositionList();
        // The emptied position is changeable now: panel and buttons follow.
        UpdateFilterDescription();
        UpdateMoveButtons();
    }
    return -1;
}

void CFilterDialogWindow::MoveChangerToSelection() {
    const int selected = Selected();
    if (selected < 0)
        return;
    const CDMApi_LogDevId_FilterChanger changer =
        DMApi::FilterChanger_GetIdByKey(m_d.m_strChangerName.c_str());
    DMApi::FilterChanger_SetPosition(changer, static_cast<unsigned>(selected));
}

void CFilterDialogWindow::DrawPositionItem(HDC dc, const RECT& row, int item, UINT state) {
    const HWND list = Item(IDC_POSITION_LIST);
    const int position = static_cast<int>(SendMessageW(list, LB_GETITEMDATA, item, 0));
    if (item < 0 || position < 0 || position >= m_d.m_nPositionCount)
        return;
    const CVoSaveDC saved(dc);
    const int x0 = row.left + SwatchLeft(m_d.m_nPositionCount, VO_GetGuiZoom());
    FillSolid(dc, row, COLOR_WINDOW);

    uint32_t colours[kMaxSwatchStripes] = {};
    int32_t colourCount = kMaxSwatchStripes;
    CVoFilterDialog::GetColorsFromFilter(&m_d.m_pPositions[position].m_cOpticalFilter, colours,
                                         colourCount);
    const CVoPen outline(CreatePen(PS_SOLID, 1, VO_GetSysColor(COLOR_WINDOWTEXT)));
    const CVoSelectObject selectOutline(dc, outline.Get());
    const std::vector<SPixelSpan> stripes = SwatchStripes(x0, colourCount);
    for (size_t i = 0; i < stripes.size(); ++i) {
        const COLORREF fill = colourCount > 0 ? colours[i] : VO_GetSysColor(COLOR_BTNFACE);
        const CVoBrush brush(CreateSolidBrush(fill));
        const CVoSelectObject selectBrush(dc, brush.Get());
        Rectangle(dc, stripes[i].left, row.top + 3, stripes[i].right, row.bottom - 3);
    }

    const RECT numberArea{row.left, row.top, x0 - 4, row.bottom};
    const RECT nameArea{x0 + 22, row.top + 1, row.right - 1, row.bottom - 1};
    const bool selected = (state & ODS_SELECTED) != 0;
    if (selected) {
        FillSolid(dc, numberArea, COLOR_HIGHLIGHT);
        FillSolid(dc, nameArea, COLOR_HIGHLIGHT);
    }
    SetTextColor(dc, VO_GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);

    const CVoStringW number = CVoStringW::Formatted(Tr(L"%d"), item + 1);
    RECT numberText{row.left + 2, row.top, x0 - 6, row.bottom};
    DrawTextW(dc, number.c_str(), -1, &numberText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The name ends before the "..." square, so that its ellipsis stays visible.
    const CVoStringW name = ItemText(item);
    RECT nameText = nameArea;
    nameText.left += 2;
    nameText.right =
        std::min<LONG>(nameText.right, BrowseSquare(row.right, row.bottom - row.top).left);
    DrawTextW(dc, name.c_str(), -1, &nameText,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);

    if (state & ODS_FOCUS) {
        RECT nameFocus = nameArea;
        InflateRect(&nameFocus, 1, 1);
        DrawFocusRect(dc, &nameFocus);
        const RECT numberFocus{row.left, row.top, x0 - 3, row.bottom};
        DrawFocusRect(dc, &numberFocus);
    }
    DrawBrowseButton(dc, row);
}

void CFilterDialogWindow::DrawBrowseButton(HDC dc, const RECT& row) {
    const SPixelSpan span = BrowseSquare(row.right, row.bottom - row.top);
    RECT square{span.left, row.top, span.right, row.bottom};
    FillSolid(dc, square, COLOR_BTNFACE);
    DrawFrameControl(dc, &square, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
    const CVoSaveDC saved(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, VO_GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, L"...", -1, &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
