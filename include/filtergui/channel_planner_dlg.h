// The channel planner: which probe of a panel to image in which channel of a microscope, so that
// each probe's signal stands out most clearly from what the others send into its channel.
#pragma once

#include "filtergui/vo_export.h"

#include <cstdint>

class CVoFilterDialog;

// Runs the planner modally over owner (a window handle) for the filters on changer's positions
// (the channels, each with the lamp) and, when lasers is given, the laser lines on its positions
// (each cube also with every line that its excitation path passes). The user checks 2 to 6
// probes; the dialog shows their brightness and bleed-through in each channel and the best
// assignment. 1 after "Close", 0 after Esc, 2 when the dialog cannot be shown (no template).
FILTERGUI_API int ShowChannelPlannerDialog(uint64_t owner, CVoFilterDialog* changer,
                                           CVoFilterDialog* lasers = nullptr);
