// The filter editor where there is no window system.
#include "filtergui/filter_new_duplicate_dlg.h"

int CVoFilterNewDuplicateDlg::Run(HWND) {
    return 2; // the dialog cannot be shown
}
