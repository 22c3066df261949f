// The state of the filter database browser, filled by the changer dialog that opens it for
// one of its positions.
#pragma once

#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_string.h"

#include <vector>

typedef struct HWND__* HWND;

class CVoFilterDialog;

// One changer position as the browser sees it.
struct SPositionFilterName {
    CVoStringW m_strName;     // base name, or the reserved marker
    CVoStringW m_strUserName; // shown name, or the reserved marker
};

// Marker of a position that may not take another filter.
constexpr const wchar_t* kReservedPositionMarker = L"FilterIsDisalble";

class CVoFiltersDatabaseDlg {
public:
    CVoFilterDialog* m_pOwner = nullptr;
    // The changer dialog, told of every filter put on a position.
    HWND m_hNotifyWnd = nullptr;
    // In: the filter of the position; out: the filter chosen last.
    CVoOpticalFilter m_cFilter;
    int m_nPosition = 0;
    CVoStringW m_strChangerName;
    std::vector<CVoStringW> m_aSearchList;
    std::vector<SPositionFilterName> m_aPositions;
};
