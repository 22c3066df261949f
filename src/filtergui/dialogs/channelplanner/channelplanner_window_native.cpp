// The channel planner where there is no window system.
#include "filtergui/channel_planner_dlg.h"

int ShowChannelPlannerDialog(uint64_t, CVoFilterDialog*, CVoFilterDialog*) {
    return 2; // the dialog cannot be shown
}
