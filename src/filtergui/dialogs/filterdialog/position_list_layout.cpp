/*
 * Turns zoom, display scale and position data into pixel spans and button states with no window
 * involved, so the drawing code and tests share one computation. Each function stands alone; the
 * scale's factor multiplies the 96-DPI unit counts.
 */
#include "position_list_layout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRowUnits = 15.0;
constexpr double kNarrowNumberUnits = 15.0;
constexpr double kWideNumberUnits = 20.0;
} // namespace

int PositionRowHeight(double zoom, const CDisplayScale& scale) {
    // Example: zoom 1.25 at factor 1 gives 18.75, rounded to 19 pixels.
    return static_cast<int>(std::round(zoom * scale.Factor() * kRowUnits));
}

int SwatchLeft(int positionCount, double zoom, const CDisplayScale& scale) {
    return static_cast<int>(zoom * scale.Factor() *
                            (positionCount < 10 ? kNarrowNumberUnits : kWideNumberUnits));
}

std::vector<SPixelSpan> SwatchStripes(int x0, int colourCount, const CDisplayScale& scale) {
    const int count = std::clamp(colourCount, 1, kMaxSwatchStripes);
    const int width = scale(kSwatchWidth);
    if (count == 1)
        return {{x0, x0 + width}};
    // Example at 96 DPI with three colours: step 19/3 = 6, so the stripes are [x0, x0+7), [x0+6,
    // x0+13) and [x0+12, x0+19).
    const int step = width / count;
    const int outline = scale(1);
    std::vector<SPixelSpan> stripes;
    for (int i = 0; i < count; ++i)
        stripes.push_back({x0 + i * step, x0 + i * step + step + outline});
    return stripes;
}

SPixelSpan BrowseSquare(int rowRight, int rowHeight, const CDisplayScale& scale) {
    return {rowRight - rowHeight - scale(3), rowRight};
}

SMoveButtons MoveButtonsFor(const CFilterItem* positions, int count, int selected) {
    SMoveButtons buttons;
    if (!positions || selected < 0 || selected >= count || !positions[selected].m_bChangeable)
        return buttons;
    buttons.up = selected > 0 && positions[selected - 1].m_bChangeable;
    buttons.down = selected < count - 1 && positions[selected + 1].m_bChangeable;
    return buttons;
}
