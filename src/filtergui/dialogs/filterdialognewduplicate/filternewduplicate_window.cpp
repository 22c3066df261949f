// The filter editor's window on the modal host.
#include "filtergui/filter_new_duplicate_dlg.h"

int CVoFilterNewDuplicateDlg::Run(HWND) {
    return 2;
}
