#include "position_list_layout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRowUnits = 15.0;
constexpr double kNarrowNumberUnits = 15.0;
constexpr double kWideNumberUnits = 20.0;
} // namespace

int PositionRowHeight(double zoom) {
    return static_cast<int>(std::round(zoom * kRowUnits));
}

int SwatchLeft(int positionCount, double zoom) {
    return static_cast<int>(zoom * (positionCount < 10 ? kNarrowNumberUnits : kWideNumberUnits));
}

std::vector<SPixelSpan> SwatchStripes(int x0, int colourCount) {
    const int count = std::clamp(colourCount, 1, kMaxSwatchStripes);
    if (count == 1)
        return {{x0, x0 + kSwatchWidth}};
    const int step = kSwatchWidth / count;
    std::vector<SPixelSpan> stripes;
    for (int i = 0; i < count; ++i)
        stripes.push_back({x0 + i * step, x0 + i * step + step + 1});
    return stripes;
}

SPixelSpan BrowseSquare(int rowRight, int rowHeight) {
    return {rowRight - rowHeight - 3, rowRight};
}

SMoveButtons MoveButtonsFor(const CFilterItem* positions, int count, int selected) {
    SMoveButtons buttons;
    if (!positions || selected < 0 || selected >= count || !positions[selected].m_bChangeable)
        return buttons;
    buttons.up = selected > 0 && positions[selected - 1].m_bChangeable;
    buttons.down = selected < count - 1 && positions[selected + 1].m_bChangeable;
    return buttons;
}
