// The graph control and the bitmap pool of the base UI library, read back as pixels through
// PrintWindow, the way a dialog shows them.
#include "filtergui/filtergui.h"

#include "ui_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the graph control by setting it up through its setters, redrawing, and reading the
// painted window back as pixels. Each fixture test gets a fresh parent window holding one control.
// All lines share 301 x samples from 400 to 700 nm. Tests must call Redraw before a capture, and
// ReadPlot before Column or Row, because those helpers map values to pixels from the plot area the
// control reports. The bitmap pool test loads a picture by name, attaches it to a push button by
// control id and counts the outline pixels.
constexpr int kWidth = 420;
constexpr int kHeight = 260;

// A plain top-level window to hold the control; destroying it destroys (and deletes) the
// control.
class GraphControl : public testing::Test {
protected:
    // The second Create on the same control must fail. m_x gets one sample per nm, 400 through 700
    // inclusive, so every line has 301 points.
    void SetUp() override {
        m_parent = CreateWindowExW(0, L"STATIC", L"graph test", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_graph = CreateGraphControl();
        ASSERT_NE(m_graph, nullptr);
        ASSERT_TRUE(m_graph->Create(m_parent, 10, 10, kWidth, kHeight, 1001));
        ASSERT_FALSE(m_graph->Create(m_parent, 0, 0, 10, 10, 1002)) << "one window only";
        for (int i = 0; i <= 300; ++i)
            m_x.push_back(400 + i);
    }
    void TearDown() override {
        if (m_parent)
            DestroyWindow(m_parent);
    }

    // A line per values, the way the probes dialog sets them up.
    void Show(const std::vector<std::vector<double>>& lines, bool strip) {
        // The line count is set before SetLineData, because data for an index at or beyond the
        // count is ignored.
        m_graph->SetInterpolationMethod(VO_GRAPH_INTERPOLATION_LINEAR);
        m_graph->SetLineCount(static_cast<int>(lines.size()));
        m_graph->SetDrawSpectralStrip(strip);
        m_graph->SetHorizontalMetricsData(m_x.data(), static_cast<int>(m_x.size()));
        m_graph->SetMinValueFirstAxis(0.0);
        m_graph->SetMaxValueFirstAxis(1.0);
        m_graph->SetXAxisCalibration(1.0, 1.0, L"nm");
        for (size_t i = 0; i < lines.size(); ++i) {
            m_graph->SetLineData(static_cast<int>(i), lines[i].data(),
                                 static_cast<int>(lines[i].size()));
            m_graph->SetLineVisible(static_cast<int>(i), true);
        }
        m_graph->Redraw(1, 0, 0);
    }
    // Builds a step function over m_x. For example, Values(0.5, 450, 550) is 0.5 at the 101
    // samples from 450 to 550 and 0 at the other 200.
    std::vector<double> Values(double inside, double from, double to) const {
        std::vector<double> v;
        for (double x : m_x)
            v.push_back(x >= from && x <= to ? inside : 0.0);
        return v;
    }
    // The pixel column of a wavelength and the pixel row of a value, as the control maps them.
    int Column(double nm) const {
        // Maps 400..700 nm linearly onto columns m_left..m_right-1. With m_left 50 and m_right
        // 351, 550 nm gives 50 + lround(150/300*300) = 200.
        return m_left + static_cast<int>(std::lround((nm - 400) / 300 * (m_right - 1 - m_left)));
    }
    int Row(double value) const {
        // Value 0 maps to row m_bottom-1 and value 1 to row m_top. With m_top 10 and m_bottom 211,
        // Row(0.3) = 210 - lround(0.3*200) = 150.
        return m_bottom - 1 - static_cast<int>(std::lround(value * (m_bottom - 1 - m_top)));
    }
    void ReadPlot() {
        // The size checks keep the probe points used by the tests on distinct pixels.
        ASSERT_TRUE(m_graph->GetPlotArea(m_left, m_top, m_right, m_bottom));
        ASSERT_GT(m_right - m_left, 200);
        ASSERT_GT(m_bottom - m_top, 100);
    }

    HWND m_parent = nullptr;
    CVoGraphControl* m_graph = nullptr;
    std::vector<double> m_x;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

TEST_F(GraphControl, SpectralStripUnderThePlot) {
    Show({Values(0.5, 450, 550)}, true);
    ReadPlot();
    const ui::SCapture pixels = ui::Capture(m_graph->GetHandle());
    ASSERT_EQ(pixels.width, kWidth);
    for (double nm : {400.0, 450.0, 520.0, 580.0, 650.0, 700.0}) {
        SCOPED_TRACE(testing::Message() << nm << " nm");
        const int x = Column(nm);
        // Column rounds, so the pixel rarely sits exactly on nm. This line inverts the mapping to
        // get the wavelength whose colour the control paints in that column.
        const double at = 400 + 300.0 * (x - m_left) / (m_right - 1 - m_left);
        // The strip is checked over the 8 rows starting just below the plot area.
        for (int y = m_bottom; y < m_bottom + 8; ++y)
            EXPECT_EQ(pixels.At(x, y), VO_RGBFromWavelength(at)) << "row " << y;
    }
}

TEST_F(GraphControl, FilledAreaBlendsOverThePlot) {
    // Line 0 filled red at half opacity up to 0.5 over 450..550 nm; line 1 a white line at 0.9.
    Show({Values(0.5, 450, 550), Values(0.9, 400, 700)}, false);
    m_graph->SetLineColor(0, SVoColor::FromArgb(0xFFFF0000));
    m_graph->SetFillLineArea(0, true, 128);
    m_graph->SetLineColor(1, SVoColor::FromArgb(0xFFFFFFFF));
    m_graph->Redraw(1, 0, 0);
    ReadPlot();
    const ui::SCapture pixels = ui::Capture(m_graph->GetHandle());
    // Off the grid lines (ticks at multiples of 50 nm and 0.2).
    const COLORREF inside = pixels.At(Column(510), Row(0.3));
    // Full red at alpha 128 over the black background gives about 255*128/255 = 128. The tolerance
    // of 2 absorbs rounding in the blend.
    EXPECT_NEAR(GetRValue(inside), 128, 2);
    EXPECT_EQ(GetGValue(inside), 0);
    EXPECT_EQ(GetBValue(inside), 0);
    EXPECT_EQ(pixels.At(Column(510), Row(0.7)), RGB(0, 0, 0)) << "above the area";
    EXPECT_EQ(pixels.At(Column(620), Row(0.3)), RGB(0, 0, 0)) << "beside the area";
    // The line itself is painted at full colour over its own fill.
    EXPECT_EQ(pixels.At(Column(510), Row(0.5)), RGB(255, 0, 0)) << "the line itself";
    EXPECT_EQ(pixels.At(Column(620), Row(0.9)), RGB(255, 255, 255));

    // Hiding a line takes effect only after another Redraw.
    m_graph->SetLineVisible(1, false);
    m_graph->Redraw(1, 0, 0);
    EXPECT_EQ(ui::Capture(m_graph->GetHandle()).At(Column(620), Row(0.9)), RGB(0, 0, 0))
        << "a hidden line is not drawn";
}

TEST_F(GraphControl, LinesReportWhatWasSet) {
    Show({Values(0.5, 450, 550), Values(0.2, 400, 700)}, true);
    m_graph->SetLineColor(1, SVoColor::FromArgb(0x80102030));
    m_graph->SetLineStyle(1, PS_DASH, 2);
    m_graph->SetFillLineArea(1, true, 64);
    m_graph->SetLineData(5, m_x.data(), 3); // no such line: ignored
    ASSERT_EQ(m_graph->GetLineCount(), 2);
    SVoGraphLineInfo info;
    ASSERT_TRUE(m_graph->GetLineInfo(1, info));
    // The 301 points come from Show. The 0x80 alpha of the colour is stored as given.
    EXPECT_EQ(info.m_nPoints, 301);
    EXPECT_EQ(info.m_cColor.ToArgb(), 0x80102030u);
    EXPECT_EQ(info.m_nStyle, PS_DASH);
    EXPECT_EQ(info.m_nWidth, 2);
    EXPECT_TRUE(info.m_bFilled);
    EXPECT_EQ(info.m_uFillAlpha, 64);
    EXPECT_FALSE(m_graph->GetLineInfo(2, info));

    // After FreeData clears every line, painting must still succeed.
    m_graph->FreeData();
    EXPECT_EQ(m_graph->GetLineCount(), 0);
    m_graph->Redraw(1, 0, 0);
    EXPECT_EQ(ui::Capture(m_graph->GetHandle()).width, kWidth) << "paints without data";
}

TEST_F(GraphControl, LeftMouseShowsACursorLine) {
    Show({Values(0.5, 450, 550)}, false);
    ReadPlot();
    double at = 0;
    EXPECT_FALSE(m_graph->GetCursor(at));
    const HWND wnd = m_graph->GetHandle();
    const LPARAM point = MAKELPARAM(Column(500), Row(0.1));
    // Press at 500 nm, drag to 600, release there, then move to 650 with no button. The cursor
    // ends at 600, and 1.5 nm covers pixel rounding.
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Column(600), Row(0.1)));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(Column(600), Row(0.1)));
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(Column(650), Row(0.1)));
    ASSERT_TRUE(m_graph->GetCursor(at));
    EXPECT_NEAR(at, 600, 1.5) << "follows the mouse while the button is down, then stays";
    const ui::SCapture pixels = ui::Capture(wnd);
    // Row 0.7 is above the filled area, so the yellow there can only be the cursor line.
    EXPECT_EQ(pixels.At(Column(600), Row(0.7)), RGB(255, 255, 0));

    // With eMouseNone, a click at 500 nm leaves the cursor at 600.
    m_graph->SetLeftMouseMode(CVoGraphControl::eMouseNone);
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(wnd, WM_LBUTTONUP, 0, point);
    ASSERT_TRUE(m_graph->GetCursor(at));
    EXPECT_NEAR(at, 600, 1.5) << "the mouse is ignored";
}

TEST(BitmapPool, TrashOnAButton) {
    // A name already in the pool returns its existing index, and an unknown name returns -1.
    const int trash = CVoBitmapPool::AddImageBaseUI(L"TRASH");
    ASSERT_GE(trash, 0);
    EXPECT_EQ(CVoBitmapPool::AddImageBaseUI(L"TRASH"), trash) << "loaded once";
    EXPECT_EQ(CVoBitmapPool::AddImageBaseUI(L"NO_SUCH_PICTURE"), -1);

    const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                        nullptr, nullptr, nullptr, nullptr);
    const HWND button =
        CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 24, 24,
                        parent, reinterpret_cast<HMENU>(2010), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    // An index past the loaded images and an id with no control both fail.
    EXPECT_FALSE(VO_SetButtonBitmapFromPool(parent, 2010, trash + 100));
    EXPECT_FALSE(VO_SetButtonBitmapFromPool(parent, 2011, trash));
    ASSERT_TRUE(VO_SetButtonBitmapFromPool(parent, 2010, trash));
    EXPECT_NE(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    const ui::SCapture pixels = ui::Capture(button);
    int outline = 0;
    // Counts pixels whose colour is 0x404040, ignoring the top byte.
    for (uint32_t p : pixels.pixels)
        outline += (p & 0xFFFFFF) == 0x404040;
    EXPECT_GT(outline, 20) << "the can's outline shows";
    // Destroying the bitmap also detaches it from the button.
    VO_DestroyButtonBitmapFromPool(parent, 2010);
    EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    DestroyWindow(parent);
}

} // namespace
