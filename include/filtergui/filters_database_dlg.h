// The state of the filter database browser, filled by the changer dialog that opens it for
// one of its positions. The opener constructs it, fills it, runs DoModal, copies the search
// history back and destroys it.
#pragma once

#include "filtergui/vo_baseui.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_string.h"

#include <cstdint>
#include <vector>

// Win32 handle types, without <windows.h> in this header.
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
struct tagRECT;

class CVoFilterDialog;

// One changer position as the browser sees it.
struct SPositionFilterName {
    CVoStringW m_strName;     // base name, or the reserved marker
    CVoStringW m_strUserName; // shown name, or the reserved marker
};

// Marker of a position that may not take another filter.
constexpr const wchar_t* kReservedPositionMarker = L"FilterIsDisalble";

class FILTERGUI_API CVoFiltersDatabaseDlg {
public:
    // Set when the dialog initialises.
    HWND m_hDlg = nullptr;
    // The changer dialog, told of every filter put on a position; may be null.
    HWND m_hNotifyWnd = nullptr;
    // The changer dialog object: its window, placement, changer kind and positions.
    CVoFilterDialog* m_pOwner = nullptr;
    // In: the filter of the position; out: the filter chosen last.
    CVoOpticalFilter m_cFilter;
    // The 0-based position the browser was opened for.
    uint32_t m_nPosition = 0;
    // Key of the changer device in the device manager.
    CVoStringW m_strChangerName;
    // One record per changer position, in position order.
    std::vector<SPositionFilterName> m_aPositions;
    // Search history, oldest first.
    std::vector<CVoStringW> m_aSearchList;
    // Preselected when the record of m_nPosition carries the reserved marker.
    CVoStringW m_strSelectName;
#ifdef _WIN32
    CVoButtonToolbar m_cToolbar;
#endif
    // True while every tree item is being deleted: tree notifications are ignored meanwhile.
    bool m_bClearingTree = false;

    // The object of the open browser; null while none is open.
    static CVoFiltersDatabaseDlg* s_pCurrentBrowser;

    // The record's shown name for the base name name: 0, or -9 when no record has that base
    // name. Reads the global database.
    int GetShownName(CVoStringW& result, const CVoStringW& name) const;

#ifdef _WIN32
    // The dialog window: the tree, its swatches, the description panel and the assignment.
    // 2 when the template cannot be found or loaded; otherwise the dialog's result (always 2).
    int DoModal(HWND parent);
    void FillTree();
    // Frees every item buffer, then deletes all items with m_bClearingTree set.
    void ClearTree(HWND tree);
    // 0 and the database index of the selected filter item; -9 when the selection is no filter
    // item (Edit, Delete and Duplicate are then disabled) or its name is not in the database.
    int GetSelectedFilterIndex(unsigned& index);
    int GetSelectedFilterName(CVoStringW& name);
    int UpdateNameEdit();
    void ShowFilterDetails();
    void AddCustomFilterToTree(const CVoStringW& name);
    void DrawColorSwatches(HDC dc, const tagRECT& rect, const CVoOpticalFilter& filter);

    // Search, assignment, renaming and deletion.
    void CreateToolbar();
    void EnableFindButtons(bool enable);
    static bool OnToolbarEvent(SVoUiEvent& event, void* context);
    void FindNext();
    void FindPrevious();
    void RememberSearchText(const CVoStringW& text, unsigned limit);
    void SetFilterToPosition();
    void RenameUserName();
    void DeleteSelectedFilter();
#endif
};
