// Geometry and enabling rules of the changer dialog's position list, in plain numbers so that
// they hold the same in the window and in tests. Pixel spans are half-open: [left, right).
#pragma once

#include "dialogs/common/display_scale.h"

#include "filtergui/filter_database.h"

#include <vector>

// Width of the colour swatch in front of a filter name, at 96 DPI.
constexpr int kSwatchWidth = 19;
// At most this many colour stripes are drawn in a swatch.
constexpr int kMaxSwatchStripes = 5;

struct SPixelSpan {
    int left;
    int right;
};

// Row height: zoom x 15 pixels at 96 DPI, rounded half away from zero.
int PositionRowHeight(double zoom, const CDisplayScale& scale = CDisplayScale());
// Left edge of the swatch (x0): the number column is 15 zoom units wide for fewer than 10
// positions, else 20 (at 96 DPI), truncated to whole pixels.
int SwatchLeft(int positionCount, double zoom, const CDisplayScale& scale = CDisplayScale());
// The stripes of a swatch starting at x0 for colourCount colours (0 draws one stripe of
// button face). Each stripe is one outline wider than the step, so that neighbours share their
// border line; a single stripe covers the swatch.
std::vector<SPixelSpan> SwatchStripes(int x0, int colourCount,
                                      const CDisplayScale& scale = CDisplayScale());
// The "..." square at the right end of a row.
SPixelSpan BrowseSquare(int rowRight, int rowHeight, const CDisplayScale& scale = CDisplayScale());

struct SMoveButtons {
    bool up = false;
    bool down = false;
};

// Up and Down for the selected index (-1 for none): only a changeable position moves, and
// only past a changeable neighbour.
SMoveButtons MoveButtonsFor(const CFilterItem* positions, int count, int selected);
