// The probes and filters dialog where there is no window system.
#include "filtergui/probes_and_filters_dlg.h"

int ShowProbestAndFiltersDialog(uint64_t, const wchar_t*) {
    return 2; // the dialog cannot be shown
}
