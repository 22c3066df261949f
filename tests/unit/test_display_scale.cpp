// The display scale: lengths given for 96 DPI, the picture size chosen for a DPI, and the
// owner-drawn geometry of the changer list and the browser's swatches at 100, 150 and 200 %.
#include "filtergui/filtergui.h"
#include "filtergui/vo_baseui.h"

#include "dialogs/filterdialog/position_list_layout.h"
#include "dialogs/filtersdatabase/filtersdatabase_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DisplayScale, LengthsRoundHalfAwayFromZero) {
    const struct {
        int length;
        int dpi;
        int scaled;
    } cases[] = {
        {15, 96, 15}, {15, 144, 23}, {15, 192, 30}, {3, 144, 5}, {3, 120, 4}, {1, 120, 1},
        {1, 144, 2},  {19, 192, 38}, {-3, 144, -5}, {7, 0, 7},   {7, -1, 7},  {0, 192, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scaled, VO_ScaleToDpi(c.length, c.dpi)) << c.length << " at " << c.dpi;
}

TEST(DisplayScale, PicturesComeInTheNearestSizeTheLargerAtATie) {
    const struct {
        int dpi;
        int scale;
    } cases[] = {
        {72, 100},  {96, 100},  {110, 100}, {120, 150}, {144, 150},
        {168, 200}, {192, 200}, {288, 200}, {0, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scale, VO_PictureScaleForDpi(c.dpi)) << c.dpi;
    EXPECT_EQ(L"ND_UP", VO_PictureName(L"ND_UP", 100));
    EXPECT_EQ(L"ND_UP_150", VO_PictureName(L"ND_UP", 150));
    EXPECT_EQ(L"TRASH_200", CDisplayScale(192).PictureName(L"TRASH"));
}

struct SListScaleCase {
    const char* name;
    int dpi;
    int rowHeight;
    int narrowColumn;
    int wideColumn;
    int swatchWidth;
    int outline; // what neighbouring stripes share
    int browseSquare;
};

void PrintTo(const SListScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionListAtScale : public testing::TestWithParam<SListScaleCase> {};

TEST_P(PositionListAtScale, EveryLengthFollowsTheScale) {
    const SListScaleCase& c = GetParam();
    const CDisplayScale scale(c.dpi);
    EXPECT_EQ(c.rowHeight, PositionRowHeight(1.0, scale));
    EXPECT_EQ(c.narrowColumn, SwatchLeft(9, 1.0, scale));
    EXPECT_EQ(c.wideColumn, SwatchLeft(10, 1.0, scale));
    const SPixelSpan square = BrowseSquare(300, c.rowHeight, scale);
    EXPECT_EQ(c.browseSquare, square.right - square.left);
    EXPECT_EQ(300, square.right);
    for (int colours = 0; colours <= 5; ++colours) {
        const std::vector<SPixelSpan> stripes = SwatchStripes(40, colours, scale);
        EXPECT_EQ(40, stripes.front().left) << colours;
        // Whole steps and one outline; a single stripe is the swatch.
        const int end =
            colours > 1 ? 40 + c.swatchWidth / colours * colours + c.outline : 40 + c.swatchWidth;
        EXPECT_EQ(end, stripes.back().right) << colours;
        for (size_t i = 0; i + 1 < stripes.size(); ++i)
            EXPECT_EQ(c.outline, stripes[i].right - stripes[i + 1].left) << colours;
    }
}

TEST_P(PositionListAtScale, BrowserSwatchesKeepTheirInsetAndShareTheirOutline) {
    const SListScaleCase& c = GetParam();
    const CDisplayScale scale(c.dpi);
    const SBrowserRect area = SwatchArea({100, 20, 300, 60}, 80, scale);
    const int inset = VO_ScaleToDpi(2, c.dpi);
    EXPECT_EQ((SBrowserRect{100 + inset, 20 + inset, 180 - inset, 60 - inset}), area);
    const uint32_t colours[] = {0xFF, 0xFF00, 0xFF0000};
    const std::vector<SBrowserSwatch> swatches = ColorSwatches(area, colours, 3, 0, scale);
    ASSERT_EQ(3u, swatches.size());
    for (size_t i = 0; i + 1 < swatches.size(); ++i)
        EXPECT_EQ(c.outline, swatches[i].m_cRect.right - swatches[i + 1].m_cRect.left);
}

INSTANTIATE_TEST_SUITE_P(Scales, PositionListAtScale,
                         testing::Values(SListScaleCase{"dpi_96", 96, 15, 15, 20, 19, 1, 18},
                                         SListScaleCase{"dpi_144", 144, 23, 22, 30, 29, 2, 28},
                                         SListScaleCase{"dpi_192", 192, 30, 30, 40, 38, 2, 36}),
                         [](const testing::TestParamInfo<SListScaleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
