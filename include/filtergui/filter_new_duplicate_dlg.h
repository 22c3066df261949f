// CVoFilterNewDuplicateDlg: the state of the filter editor, in which a user creates a user
// filter, edits one, or duplicates any filter as a new user filter, typing up to four bands for
// each of its three spectra. The database browser fills it, runs the editor, and after OK takes
// the filter and its name out of it; the editor itself only reads the database.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_string.h"

// Window handles as Win32 declares them, without <windows.h> in this header.
typedef struct HWND__* HWND;

class CVoFiltersDatabaseDlg;

class FILTERGUI_API CVoFilterNewDuplicateDlg {
public:
    enum EMode : int { eModeEdit = 0, eModeNew = 1, eModeDuplicate = 2 };
    // Indices of m_ahSpin.
    enum ESpin : int { eSpinExcitation = 0, eSpinMirror = 1, eSpinEmission = 2 };

    // The dialog window while it is open.
    HWND m_hWnd = nullptr;
    // At the start, replace the filter's name by one that no record has.
    bool m_bProposeName = true;
    // The browser that opens the editor: the parent to centre on, and through its owner the
    // filter changer being configured.
    CVoFiltersDatabaseDlg* m_pBrowser = nullptr;
    // Out: the name accepted on OK.
    CVoStringW m_strFilterName;
    // In: the filter to show; out: the filter built on OK.
    CVoOpticalFilter m_cEditFilter;
    // Placement of the changer; the changer being configured overrides it at the start.
    EVoOpticalFilterPlacement m_eChangerPlacement = VO_OFP_NONE;
    int m_eMode = eModeNew;
    // Edit mode: the filter's name when the editor opened (keeping it is no clash).
    CVoStringW m_strEditedName;
    // Appended to the title, translated, after " - ".
    CVoStringW m_strTitleSuffix;
    // Key of the changer being configured, as the browser has it.
    CVoStringW m_strChangerName;
    // Spin controls of the band counts.
    HWND m_ahSpin[3] = {};

    // Runs the editor modally with parent as owner: 1 on OK (m_cEditFilter and m_strFilterName
    // hold the result), 2 on Cancel or when the template is missing.
    int Run(HWND parent);

    // The object of the open editor; null while none is open.
    static CVoFilterNewDuplicateDlg* s_pCurrentEditor;
};
