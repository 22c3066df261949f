// The browser's state object: the parts that need no window.
#include "filtergui/filter_database.h"
#include "filtergui/filters_database_dlg.h"

CVoFiltersDatabaseDlg* CVoFiltersDatabaseDlg::s_pCurrentBrowser = nullptr;

int CVoFiltersDatabaseDlg::GetShownName(CVoStringW& result, const CVoStringW& name) const {
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(name, index, eNameBase) != 0)
        return eDbNoFilter;
    result = g_sFilterDatabase[index].m_cOpticalFilter.GetName();
    return 0;
}
