// The dialogs at the display scale they run at. This program runs these tests at 96 DPI with
// all the others, and alone at 144 and 192 DPI in prefixes of their own (FILTERGUI_TEST_DPI
// names the scale there): sizes are read back from the windows and their pixels and compared
// with a table of what each scale needs.
#include "filtergui/filtergui.h"

#include "browser_test_support.h"
#include "changer_test_support.h"
#include "dialogs/filterdialog/position_list_layout.h"
#include "resources/resource_ids.h"
#include "ui_harness.h"

#include "filtergui/vo_baseui.h"
#include "filtergui/vo_gdi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace changer_test;

// What the owner-drawn parts measure at each scale, at GUI zoom 1.
struct SScaleCase {
    int dpi;
    int rowHeight;     // changer list rows
    int numberColumn;  // x0 with 10 positions
    int browseSquare;  // width of the "..." square
    int toolbarButton; // side of a toolbar button
    int picture;       // side of the toolbar picture chosen
};

constexpr SScaleCase kScales[] = {
    {96, 15, 20, 18, 20, 16},
    {144, 23, 30, 28, 30, 24},
    {192, 30, 40, 36, 40, 32},
};

// The DPI this run was started for (the prefix's LogPixels), 96 unless told.
int ExpectedDpi() {
    const char* text = std::getenv("FILTERGUI_TEST_DPI");
    return text ? std::atoi(text) : 96;
}

const SScaleCase& ScaleCase() {
    for (const SScaleCase& c : kScales) {
        if (c.dpi == ExpectedDpi())
            return c;
    }
    ADD_FAILURE() << "no table row for " << ExpectedDpi() << " DPI";
    return kScales[0];
}

TEXTMETRICW FontMetrics(HWND control) {
    const CVoWindowDC dc(control);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    const CVoSelectObject select(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.Get(), &tm);
    return tm;
}

RECT ClientOf(HWND wnd) {
    RECT r{};
    GetClientRect(wnd, &r);
    return r;
}

std::wstring WithoutMnemonics(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The width inside a control that its text may take, or -1 for controls whose text is not
// checked (pictures, owner-drawn, separators).
int TextRoom(HWND control, const std::wstring& className, int dpi) {
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const int width = ClientOf(control).right;
    if (_wcsicmp(className.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                          type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
        return text ? width : -1;
    }
    if (_wcsicmp(className.c_str(), L"Button") != 0 || (style & (BS_BITMAP | BS_ICON)))
        return -1;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return width - 2 * VO_ScaleToDpi(2, dpi); // the frame
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return width - VO_ScaleToDpi(13 + 4, dpi); // the box and the gap after it
    case BS_GROUPBOX:
        return width - VO_ScaleToDpi(2 * 8, dpi); // the frame's corners
    default:
        return -1;
    }
}

bool MayWrap(HWND control, const std::wstring& className) {
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (_wcsicmp(className.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        return type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE;
    }
    return (style & BS_MULTILINE) != 0;
}

// The visible statics, buttons and check boxes of a dialog whose text does not fit: wider
// than the control on one line, and (where the control wraps) taller than it when wrapped.
std::vector<std::wstring> TextsThatDoNotFit(HWND dialog) {
    std::vector<std::wstring> misfits;
    const int dpi = VO_GetWindowDpi(dialog);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        GetClassNameW(c, className, 64);
        const std::wstring text = WithoutMnemonics(ui::Text(c));
        const int room = TextRoom(c, className, dpi);
        if (!IsWindowVisible(c) || text.empty() || room < 0)
            continue;
        const CVoWindowDC dc(c);
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(c, WM_GETFONT, 0, 0));
        const CVoSelectObject select(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        if (extent.cx <= room)
            continue;
        if (MayWrap(c, className)) {
            RECT wrapped{0, 0, room, 0};
            DrawTextW(dc.Get(), text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
            if (wrapped.right <= room && wrapped.bottom <= ClientOf(c).bottom)
                continue;
        }
        misfits.push_back(std::wstring(className) + L" " + std::to_wstring(GetDlgCtrlID(c)) +
                          L" \"" + text + L"\": " + std::to_wstring(extent.cx) + L" px in " +
                          std::to_wstring(room));
    }
    return misfits;
}

std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const std::wstring& line : lines) {
        for (wchar_t ch : line)
            out += ch < 128 ? static_cast<char>(ch) : '?';
        out += '\n';
    }
    return out;
}

// The rows of a capture (from top to bottom) that hold a pixel of colour within [left, right).
std::vector<int> RowsWith(const ui::SCapture& pixels, COLORREF colour, int left, int right, int top,
                          int bottom) {
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (pixels.At(x, y) == colour) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

class DisplayScale : public ChangerDialog {
protected:
    // Ten positions (a two-digit number column), three-band filters for the description.
    void FillTen(CVoFilterDialog& d) {
        d.SetFiltersCount(10, false);
        for (unsigned i = 1; i <= 10; ++i)
            ASSERT_TRUE(d.SetOneFilterName(i, CVoStringW(i % 2 ? L"DAPI-FITC-TRITC" : L"DAPI")));
        d.SetChangerPosition(VO_OFP_FILTERBLOCK, false);
        d.SetChangerName(CVoStringW(L"Turret1"));
    }
};

TEST_F(DisplayScale, TheRunHasTheDpiItWasStartedFor) {
    EXPECT_EQ(ExpectedDpi(), VO_GetWindowDpi(GetDesktopWindow()));
}

TEST_F(DisplayScale, ChangerListRowsNumbersSquareAndToolbarFollowTheScale) {
    const SScaleCase& c = ScaleCase();
    CVoFilterDialog d(nullptr);
    FillTen(d);
    int rowHeight = 0;
    RECT row{};
    TEXTMETRICW font{};
    RECT upButton{};
    ui::SCapture up;
    ui::CDialogScript script({[&](HWND dlg) {
        const HWND list = GetDlgItem(dlg, IDC_POSITION_LIST);
        rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        font = FontMetrics(list);
        const HWND button = ui::Find(dlg, IDC_MOVE_UP);
        ASSERT_NE(nullptr, button);
        upButton = ClientOf(button);
        up = ui::Capture(button);
        ui::Click(dlg, IDOK);
    }});
    ASSERT_EQ(1, d.DoModal());

    EXPECT_EQ(c.rowHeight, rowHeight);
    EXPECT_GE(rowHeight, font.tmHeight) << "the list's font is taller than its rows";
    EXPECT_EQ(c.numberColumn, SwatchLeft(10, 1.0, CDisplayScale(c.dpi)));
    const SPixelSpan square = BrowseSquare(row.right, row.bottom - row.top, CDisplayScale(c.dpi));
    EXPECT_EQ(c.browseSquare, square.right - square.left);
    EXPECT_GE(square.left, row.left + SwatchLeft(10, 1.0, CDisplayScale(c.dpi)));
    EXPECT_LE(square.right, row.right);

    EXPECT_EQ(c.toolbarButton, upButton.right);
    EXPECT_EQ(c.toolbarButton, upButton.bottom);
    // The picture is the one drawn for the nearest scale, not a stretched 16-pixel one: the
    // arrow fills most of it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int topmost = up.height;
    int lowest = -1;
    for (int y = 0; y < up.height; ++y) {
        for (int x = 2; x < up.width - 2; ++x) {
            if (up.At(x, y) != face && y > 1 && y < up.height - 2) {
                topmost = std::min(topmost, y);
                lowest = std::max(lowest, y);
            }
        }
    }
    const int arrow = lowest - topmost + 1;
    EXPECT_GE(arrow, c.picture * 6 / 10) << "arrow " << arrow << " px";
    EXPECT_LE(arrow, c.picture);
}

// The numbers of the rows, read back as pixels: each stays inside its own row, so that no row
// covers a neighbour's.
TEST_F(DisplayScale, ChangerRowsDoNotOverlap) {
    const SScaleCase& c = ScaleCase();
    CVoFilterDialog d(nullptr);
    FillTen(d);
    ui::SCapture pixels;
    int rowHeight = 0;
    ui::CDialogScript script({[&](HWND dlg) {
        const HWND list = GetDlgItem(dlg, IDC_POSITION_LIST);
        rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        pixels = ui::Capture(list);
        ui::Click(dlg, IDOK);
    }});
    ASSERT_EQ(1, d.DoModal());
    ASSERT_GT(rowHeight, 0);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const int x0 = SwatchLeft(10, 1.0, CDisplayScale(c.dpi));
    // Rows 1 and on: row 0 is selected and drawn in other colours.
    for (int r = 1; r < 10 && (r + 1) * rowHeight <= pixels.height; ++r) {
        const int top = r * rowHeight;
        const std::vector<int> rows = RowsWith(pixels, text, 0, x0, top, top + rowHeight);
        ASSERT_FALSE(rows.empty()) << "no number in row " << r;
        EXPECT_GT(rows.front(), top) << "the number of row " << r << " touches its top";
        EXPECT_LT(rows.back(), top + rowHeight - 1)
            << "the number of row " << r << " touches its bottom";
    }
}

TEST_F(DisplayScale, EveryTextFitsItsControlInTheChangerBrowserAndEditor) {
    CVoFilterDialog d(nullptr);
    FillTen(d);
    std::vector<std::wstring> changer, browser, editor;
    HWND changerWnd = nullptr;
    HWND browserWnd = nullptr;
    ui::CDialogScript script({
        [&](HWND dlg) {
            changerWnd = dlg;
            ui::SelectRow(dlg, IDC_POSITION_LIST, 0);
            changer = TextsThatDoNotFit(dlg);
            ui::SelectRow(dlg, IDC_POSITION_LIST, 0, true);
        },
        [&](HWND dlg) {
            browserWnd = dlg;
            browser = TextsThatDoNotFit(dlg);
            ui::Click(dlg, IDC_NEW_FILTER);
        },
        [&](HWND dlg) {
            editor = TextsThatDoNotFit(dlg);
            ui::Click(dlg, IDCANCEL);
            // The browser and the changer close in turn once the editor is gone.
            PostMessageW(browserWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            PostMessageW(changerWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        },
    });
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(changer.empty()) << Narrow(changer);
    EXPECT_TRUE(browser.empty()) << Narrow(browser);
    EXPECT_TRUE(editor.empty()) << Narrow(editor);
}

TEST_F(DisplayScale, EveryTextFitsItsControlInTheProbesDialog) {
    std::vector<std::wstring> misfits;
    ui::CDialogScript script({[&](HWND dlg) {
        misfits = TextsThatDoNotFit(dlg);
        ui::Click(dlg, IDOK);
    }});
    ShowProbestAndFiltersDialog(0, L"");
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(misfits.empty()) << Narrow(misfits);
}

// The planner's texts fit, and each column of its matrix is as wide as its widest text at the
// window's scale.
TEST_F(DisplayScale, ChannelPlannerTextsAndColumnsFit) {
    CVoFilterDialog turret(nullptr);
    turret.SetFiltersCount(3, false);
    for (unsigned i = 1; i <= 3; ++i)
        turret.SetOneFilterName(i, CVoStringW(i == 1 ? L"DAPI" : i == 2 ? L"FITC" : L"TRITC"));
    std::vector<std::wstring> misfits;
    std::vector<std::wstring> narrow;
    ui::CDialogScript script({[&](HWND dlg) {
        const HWND list = GetDlgItem(dlg, IDC_PLANNER_PROBES);
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            wchar_t name[128] = {};
            ListView_GetItemText(list, i, 0, name, 128);
            if (std::wstring(name) == L"DAPI" || std::wstring(name) == L"EGFP")
                ListView_SetCheckState(list, i, TRUE);
        }
        misfits = TextsThatDoNotFit(dlg);
        const HWND matrix = GetDlgItem(dlg, IDC_PLANNER_MATRIX);
        const int columns = Header_GetItemCount(ListView_GetHeader(matrix));
        EXPECT_EQ(4, columns);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < ListView_GetItemCount(matrix); ++r) {
                wchar_t text[128] = {};
                ListView_GetItemText(matrix, r, c, text, 128);
                if (ListView_GetStringWidth(matrix, text) > ListView_GetColumnWidth(matrix, c))
                    narrow.push_back(text);
            }
        }
        ui::Click(dlg, IDOK);
    }});
    ShowChannelPlannerDialog(0, &turret);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(misfits.empty()) << Narrow(misfits);
    EXPECT_TRUE(narrow.empty()) << Narrow(narrow);
}

// A graph in a window of its own, one horizontal line across the middle of the plot.
class DisplayScaleGraph : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        m_parent = CreateWindowExW(0, L"STATIC", L"graph", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_parent);
        m_graph = CreateGraphControl();
        ASSERT_NE(nullptr, m_graph);
        ASSERT_TRUE(m_graph->Create(m_parent, 0, 0, 600, 400, 1001));
        std::vector<double> x, y;
        for (int i = 0; i <= 100; ++i) {
            x.push_back(400 + 2 * i);
            y.push_back(0.5);
        }
        m_graph->SetHorizontalMetricsData(x.data(), static_cast<int>(x.size()));
        m_graph->SetMinValueFirstAxis(0.0);
        m_graph->SetMaxValueFirstAxis(1.0);
        m_graph->SetXAxisCalibration(1.0, 1.0, L"nm");
        m_graph->SetLineCount(1);
        m_graph->SetLineData(0, y.data(), static_cast<int>(y.size()));
        m_graph->SetLineVisible(0, true);
        m_graph->SetLineColor(0, SVoColor::FromArgb(0xFFFF0000));
        m_graph->SetLineStyle(0, PS_SOLID, GetParam());
        m_graph->Redraw(1, 0, 0);
    }
    void TearDown() override {
        if (m_parent)
            DestroyWindow(m_parent);
    }
    HWND m_parent = nullptr;
    CVoGraphControl* m_graph = nullptr;
};

// Line widths are given at 96 DPI; the font and the margins it sets grow with the scale.
TEST_P(DisplayScaleGraph, LinesAndFontFollowTheScale) {
    const int dpi = ScaleCase().dpi;
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(m_graph->GetPlotArea(left, top, right, bottom));
    const ui::SCapture pixels = ui::Capture(m_graph->GetHandle());
    const std::vector<int> rows =
        RowsWith(pixels, RGB(255, 0, 0), (left + right) / 2, (left + right) / 2 + 1, top, bottom);
    EXPECT_EQ(VO_ScaleToDpi(GetParam(), dpi), static_cast<int>(rows.size()));
    // The cursor text's line above the plot: the dialog font (11 pixels at 96 DPI) and a gap.
    EXPECT_GE(top, VO_ScaleToDpi(11 + 4, dpi));
}

INSTANTIATE_TEST_SUITE_P(Widths, DisplayScaleGraph, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "width_" + std::to_string(info.param);
                         });

// A dialog that a per-monitor aware host moves to a monitor of twice the scale lays out what it
// draws itself again at once.
TEST_F(DisplayScale, ChangerFollowsAMoveToAnotherScale) {
    const int dpi = 2 * ScaleCase().dpi;
    CVoFilterDialog d(nullptr);
    FillTen(d);
    bool followed = false;
    int rowHeight = 0;
    RECT upButton{};
    ui::CDialogScript script({[&](HWND dlg) {
        RECT place{};
        GetWindowRect(dlg, &place);
        SendMessageW(dlg, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
        const HWND list = GetDlgItem(dlg, IDC_POSITION_LIST);
        followed = ui::PumpUntil([&] {
            return SendMessageW(list, LB_GETITEMHEIGHT, 0, 0) ==
                   PositionRowHeight(1.0, CDisplayScale(dpi));
        });
        rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        upButton = ClientOf(ui::Find(dlg, IDC_MOVE_UP));
        ui::Click(dlg, IDOK);
    }});
    ASSERT_EQ(1, d.DoModal());
    EXPECT_TRUE(followed) << "rows stay " << rowHeight << " px";
    EXPECT_EQ(VO_ScaleToDpi(20, dpi), upButton.right);
}

TEST_F(DisplayScale, ProbesDialogFollowsAMoveToAnotherScale) {
    const int dpi = 2 * ScaleCase().dpi;
    bool followed = false;
    int plotTopBefore = 0;
    int plotTopAfter = 0;
    ui::CDialogScript script({[&](HWND dlg) {
        const HWND graph = ui::Find(dlg, IDC_PROBES_GRAPH);
        ASSERT_NE(nullptr, graph);
        const ui::SCapture before = ui::Capture(graph);
        RECT place{};
        GetWindowRect(dlg, &place);
        SendMessageW(dlg, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
        const HWND clear = GetDlgItem(dlg, IDC_PROBES_CLEAR);
        followed = ui::PumpUntil([&] {
            BITMAP picture{};
            const auto image =
                reinterpret_cast<HBITMAP>(SendMessageW(clear, BM_GETIMAGE, IMAGE_BITMAP, 0));
            return image && GetObjectW(image, sizeof picture, &picture) &&
                   picture.bmWidth == 16 * VO_PictureScaleForDpi(dpi) / 100;
        });
        // The plot's top edge: the first row of the plot's black in the middle column.
        const ui::SCapture after = ui::Capture(graph);
        const auto plotTop = [](const ui::SCapture& c) {
            const std::vector<int> rows =
                RowsWith(c, RGB(0, 0, 0), c.width / 2, c.width / 2 + 1, 0, c.height);
            return rows.empty() ? -1 : rows.front();
        };
        plotTopBefore = plotTop(before);
        plotTopAfter = plotTop(after);
        ui::Click(dlg, IDOK);
    }});
    ShowProbestAndFiltersDialog(0, L"");
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(followed) << "the clear button keeps its picture";
    EXPECT_GT(plotTopAfter, plotTopBefore) << "the graph keeps its font";
}

// A high-contrast scheme: what the list and the toolbar draw themselves is in its colours. The
// colours belong to every program of the prefix, so this runs only where the scale tests have
// a prefix to themselves.
class DisplayScaleHighContrast : public DisplayScale {
protected:
    static constexpr int kElements[] = {COLOR_WINDOW,   COLOR_WINDOWTEXT,  COLOR_BTNFACE,
                                        COLOR_BTNTEXT,  COLOR_HIGHLIGHT,   COLOR_HIGHLIGHTTEXT,
                                        COLOR_GRAYTEXT, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
    void SetUp() override {
        if (!std::getenv("FILTERGUI_TEST_DPI"))
            GTEST_SKIP() << "needs a prefix of its own";
        DisplayScale::SetUp();
        for (int e : kElements)
            m_saved.push_back(GetSysColor(e));
        // High Contrast Black.
        const COLORREF colours[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),
                                    RGB(255, 255, 255), RGB(26, 235, 255),  RGB(0, 0, 0),
                                    RGB(63, 242, 63),   RGB(255, 255, 255), RGB(128, 128, 128)};
        ASSERT_TRUE(SetSysColors(static_cast<int>(std::size(kElements)), kElements, colours));
    }
    void TearDown() override {
        if (!m_saved.empty())
            SetSysColors(static_cast<int>(m_saved.size()), kElements, m_saved.data());
        DisplayScale::TearDown();
    }
    std::vector<COLORREF> m_saved;
};

TEST_F(DisplayScaleHighContrast, ListAndToolbarDrawInTheSystemColours) {
    const SScaleCase& c = ScaleCase();
    CVoFilterDialog d(nullptr);
    FillTen(d);
    ui::SCapture list;
    ui::SCapture up;
    ui::CDialogScript script({[&](HWND dlg) {
        list = ui::Capture(GetDlgItem(dlg, IDC_POSITION_LIST));
        up = ui::Capture(ui::Find(dlg, IDC_MOVE_DOWN));
        ui::Click(dlg, IDOK);
    }});
    ASSERT_EQ(1, d.DoModal());
    ASSERT_GT(list.height, 3 * c.rowHeight);
    const int second = c.rowHeight + c.rowHeight / 2; // the middle of row 2
    EXPECT_EQ(RGB(26, 235, 255), list.At(1, c.rowHeight / 2)) << "selected number area";
    EXPECT_EQ(RGB(0, 0, 0), list.At(1, second)) << "row background";
    const SPixelSpan square = BrowseSquare(list.width, c.rowHeight, CDisplayScale(c.dpi));
    EXPECT_EQ(RGB(0, 0, 0), list.At(square.left + VO_ScaleToDpi(4, c.dpi), second - 1))
        << "browse square face";
    EXPECT_FALSE(
        RowsWith(list, RGB(255, 255, 255), 0, c.numberColumn, c.rowHeight, 2 * c.rowHeight).empty())
        << "number of row 2 in the button text colour";
    EXPECT_EQ(RGB(255, 255, 255), list.At(c.numberColumn, second)) << "swatch outline";
    EXPECT_EQ(RGB(0, 0, 0), up.At(0, 0)) << "toolbar button face";
}

} // namespace
