// Geometry and button rules of the changer dialog's position list.
#include "filtergui/filtergui.h"

#include "dialogs/filterdialog/position_list_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each case pins one zoom to the row height and to the swatch's left edge for a list under ten
// positions and for one of ten or more; at zoom 1.5, for example, rows are 23 pixels high and the
// number column is 22 or 30 wide.
TEST(PositionListLayout, RowsAndNumberColumnScaleWithTheZoom) {
    const struct {
        double zoom;
        int rowHeight;
        int narrowColumn; // fewer than 10 positions
        int wideColumn;
    } cases[] = {
        {1.0, 15, 15, 20}, {1.1, 17, 16, 22}, {1.5, 23, 22, 30},
        {0.9, 14, 13, 18}, {2.0, 30, 30, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rowHeight, PositionRowHeight(c.zoom)) << c.zoom;
        EXPECT_EQ(c.narrowColumn, SwatchLeft(9, c.zoom)) << c.zoom;
        EXPECT_EQ(c.wideColumn, SwatchLeft(10, c.zoom)) << c.zoom;
    }
}

TEST(PositionListLayout, StripesTileTheSwatchSharingTheirBorders) {
    const int x0 = 20;
    for (int colours = 0; colours <= 7; ++colours) {
        const std::vector<SPixelSpan> stripes = SwatchStripes(x0, colours);
        // The stripe count is the colour count clamped to 1..5, so 0 colours still give one stripe
        // and 7 give five.
        const size_t expected = colours < 1 ? 1 : colours > 5 ? 5 : colours;
        ASSERT_EQ(expected, stripes.size()) << colours;
        EXPECT_EQ(x0, stripes.front().left) << colours;
        // The last stripe may end short of x0 + kSwatchWidth, since step is kSwatchWidth divided
        // down by the stripe count.
        EXPECT_LE(stripes.back().right, x0 + kSwatchWidth) << colours;
        const int step = kSwatchWidth / static_cast<int>(stripes.size());
        for (size_t i = 0; i + 1 < stripes.size(); ++i) {
            // Neighbouring stripes overlap by one pixel, and each stripe but the last is step + 1
            // wide; with a single stripe this loop does not run, which is why the single-stripe
            // case is checked below.
            EXPECT_EQ(stripes[i].right - 1, stripes[i + 1].left) << colours;
            EXPECT_EQ(step + 1, stripes[i].right - stripes[i].left) << colours;
        }
    }
    const std::vector<SPixelSpan> one = SwatchStripes(x0, 1);
    EXPECT_EQ(x0 + kSwatchWidth, one[0].right);
}

// Position 2 cannot be changed, so index 1 can move up but not down, index 3 cannot move up, and
// index 2 cannot move at all; no selection, a selection at or past count, and lists of one or none
// turn both buttons off.
TEST(PositionListLayout, MoveButtonsNeedAMovableSelectionAndNeighbour) {
    std::vector<CFilterItem> positions(4);
    positions[2].m_bChangeable = false;
    const struct {
        int count;
        int selected;
        bool up;
        bool down;
    } cases[] = {
        {4, -1, false, false}, {4, 0, false, true},  {4, 1, true, false},  {4, 2, false, false},
        {4, 3, false, false},  {1, 0, false, false}, {0, 0, false, false}, {4, 4, false, false},
    };
    for (const auto& c : cases) {
        const SMoveButtons buttons = MoveButtonsFor(positions.data(), c.count, c.selected);
        EXPECT_EQ(c.up, buttons.up) << c.count << " " << c.selected;
        EXPECT_EQ(c.down, buttons.down) << c.count << " " << c.selected;
    }
}

} // namespace
