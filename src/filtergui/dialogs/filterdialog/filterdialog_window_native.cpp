// The changer dialog's window where there is no window system.
#include "filtergui/filter_dialog.h"

int CVoFilterDialog::DoModal() {
    return 2; // the dialog cannot be shown
}
