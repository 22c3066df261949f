// The position list's rows as the user sees them, read back as pixels: the number column, the
// colour swatch and its stripes, at GUI zoom 1 and 2.
#include "filtergui/filtergui.h"

#include "changer_test_support.h"
#include "resources/resource_ids.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace changer_test;

struct SSwatchCase {
    const char* name;
    int positions;
    const wchar_t* filter;
    const wchar_t* zoom; // FILTERGUI_GUI_ZOOM, null for none
    int rowHeight;
    int colours;               // what GetColorsFromFilter gives for the filter
    std::vector<int> outlines; // x of every vertical outline line of the swatch
};

void PrintTo(const SSwatchCase& c, std::ostream* os) {
    *os << c.name;
}

class SwatchDrawing : public ChangerDialog, public testing::WithParamInterface<SSwatchCase> {
protected:
    void TearDown() override {
        SetEnvironmentVariableW(L"FILTERGUI_GUI_ZOOM", nullptr);
        ChangerDialog::TearDown();
    }
};

// The filter under test stands on the second row, which is neither selected nor focused.
TEST_P(SwatchDrawing, StripesShareTheirBordersBehindTheNumberColumn) {
    const SSwatchCase& c = GetParam();
    SetEnvironmentVariableW(L"FILTERGUI_GUI_ZOOM", c.zoom);
    // A user filter whose spectra have no band and whose colour is black has no colour.
    const uint32_t black = 0;
    CVoOpticalFilter noBands;
    CVoFilterDialog::CreateFilter(&noBands, L"No bands", VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, nullptr, nullptr, &black);
    CVoFilterDialog::AddNewFilter(&noBands, false);
    CVoFilterDialog d(nullptr);
    d.SetFiltersCount(static_cast<unsigned>(c.positions), false);
    for (int i = 1; i <= c.positions; ++i)
        ASSERT_TRUE(d.SetOneFilterName(i, CVoStringW(i == 2 ? c.filter : L"DAPI")));

    uint32_t colours[5] = {};
    int32_t count = 5;
    CVoFilterDialog::GetColorsFromFilter(&d.GetPosition(1)->m_cOpticalFilter, colours, count);
    ASSERT_EQ(c.colours, count);

    ui::SCapture pixels;
    ui::CDialogScript script({[&](HWND dlg) {
        pixels = ui::Capture(GetDlgItem(dlg, IDC_POSITION_LIST));
        ui::Click(dlg, IDOK);
    }});
    ASSERT_EQ(1, d.DoModal());
    ASSERT_GT(pixels.height, 2 * c.rowHeight);

    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const int top = c.rowHeight; // second row
    const int middle = top + c.rowHeight / 2;
    const int first = c.outlines.front();
    const int last = c.outlines.back();
    for (int x = first - 2; x <= last + 2; ++x) {
        COLORREF expected = window;
        for (size_t s = 0; s + 1 < c.outlines.size(); ++s) {
            if (x > c.outlines[s] && x < c.outlines[s + 1])
                expected = count > 0 ? colours[s] : GetSysColor(COLOR_BTNFACE);
            if (x == c.outlines[s] || x == c.outlines[s + 1])
                expected = text;
        }
        EXPECT_EQ(expected, pixels.At(x, middle)) << "x " << x;
    }
    // Three pixels of window above and below the swatch.
    EXPECT_EQ(window, pixels.At(first + 1, top + 2));
    EXPECT_EQ(text, pixels.At(first + 1, top + 3));
    EXPECT_EQ(text, pixels.At(first + 1, top + c.rowHeight - 4));
    EXPECT_EQ(window, pixels.At(first + 1, top + c.rowHeight - 3));
    // The selected first row has its number area highlighted, the second not.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), pixels.At(1, c.rowHeight / 2));
    EXPECT_EQ(window, pixels.At(1, middle));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwatchDrawing,
    testing::Values(
        SSwatchCase{"three_colours_nine_positions",
                    9,
                    L"DAPI-FITC-TRITC",
                    nullptr,
                    15,
                    3,
                    {15, 21, 27, 33}},
        SSwatchCase{"three_colours_ten_positions",
                    10,
                    L"DAPI-FITC-TRITC",
                    nullptr,
                    15,
                    3,
                    {20, 26, 32, 38}},
        SSwatchCase{"one_colour_covers_the_swatch", 9, L"FITC", nullptr, 15, 1, {15, 33}},
        SSwatchCase{"no_colour_is_button_face", 9, L"No bands", nullptr, 15, 0, {15, 33}},
        SSwatchCase{"zoom_two_widens_rows_and_numbers",
                    10,
                    L"DAPI-FITC-TRITC",
                    L"2",
                    30,
                    3,
                    {40, 46, 52, 58}}),
    [](const testing::TestParamInfo<SSwatchCase>& info) { return ui::CaseName(info.param.name); });

} // namespace
