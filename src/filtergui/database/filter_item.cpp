/*
 * Puts a CFilterItem into its reset state: default type, changeable, a copy of the shared empty
 * filter, microscope codes of -1 and all stand name columns zeroed. The default constructor
 * applies the same reset.
 */
#include "filtergui/filter_database.h"

#include "filter_rules.h"

#include <algorithm>

CVoOpticalFilter& GetEmptyFilter() {
    static CVoOpticalFilter s_cEmptyFilter;
    return s_cEmptyFilter;
}

void SetStandNameColumn(wchar_t (&column)[kStandNameSize], const wchar_t* name) {
    // Zeroing the whole column first keeps a shorter name terminated and leaves the column empty
    // for a null name.
    std::fill(std::begin(column), std::end(column), L'\0');
    if (!name)
        return;
    // At most kStandNameSize - 1 units are kept, so the last unit always stays zero.
    const int kept = CharacterCut(name, kStandNameSize - 1);
    for (int i = 0; i < kept; ++i)
        column[i] = name[i];
}

void ResetFilterItem(CFilterItem& item) {
    item.m_eFilterType = eFilterTypeDefault;
    item.m_bChangeable = true;
    item.m_cOpticalFilter = GetEmptyFilter();
    std::fill(std::begin(item.m_aiMicroscopeCode), std::end(item.m_aiMicroscopeCode), -1);
    for (auto column :
         {&CFilterItem::m_wcTiName, &CFilterItem::m_wcDi2Name, &CFilterItem::m_wcRE2000Name,
          &CFilterItem::m_wcLVName, &CFilterItem::m_wc90iName, &CFilterItem::m_wcZiZName,
          &CFilterItem::m_wcZAZName})
        SetStandNameColumn(item.*column, nullptr);
}

CFilterItem::CFilterItem() {
    ResetFilterItem(*this);
}
