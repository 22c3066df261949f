// The filter editor's object.
#include "filtergui/filter_new_duplicate_dlg.h"

CVoFilterNewDuplicateDlg* CVoFilterNewDuplicateDlg::s_pCurrentEditor = nullptr;
