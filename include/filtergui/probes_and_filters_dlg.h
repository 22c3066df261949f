// The dialog that matches fluorescent probes with the database's filters: the probe's spectra,
// the chosen filters' curves and the light that they let through, in one graph.
#pragma once

#include "filtergui/vo_export.h"

#include <cstdint>

// Runs the dialog modally over owner (a window handle) with the HTML Help topic of its "Help"
// button: 1 after "Close", 0 after Esc, 2 when the dialog cannot be shown (no template).
FILTERGUI_API int ShowProbestAndFiltersDialog(uint64_t owner, const wchar_t* helpTopic);
