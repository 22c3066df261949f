// Control ids of the module's dialog templates; included by the .rc files and the dialog code,
// so it holds nothing but #define lines.
#pragma once

// Filter changer dialog ("IDD_FILTER_TURRET"); the browser shares the placeholder of its
// toolbar, the name edit and the description panel.
#define IDC_TOOLBAR_PLACE 1001
#define IDC_EXCITATION_LABEL 1033
#define IDC_MIRROR_LABEL 1034
#define IDC_EMISSION_LABEL 1035
#define IDC_POSITION_LIST 1040
#define IDC_FILTER_NAME 1054
#define IDC_FILTER_NAME_LABEL 1073

// The description panel: twelve rows, left column 1201 + row, right column 1213 + row.
#define IDC_DESCRIPTION_LEFT 1201
#define IDC_DESCRIPTION_RIGHT 1213
#define DESCRIPTION_ROWS 12

// Buttons of the Up/Down toolbar; not in the template, the toolbar creates them.
#define IDC_MOVE_UP 1301
#define IDC_MOVE_DOWN 1302

// Filter database browser ("IDD_FILTRS_DATABASE").
#define IDC_SEARCH_COMBO 1053
#define IDC_POSITION_COMBO 1055
#define IDC_DATABASE_TREE 1069
#define IDC_SET_POSITION 1074
#define IDC_SEARCH_LABEL 1200
#define IDC_DUPLICATE_FILTER 1571
#define IDC_DELETE_FILTER 1572
#define IDC_NEW_FILTER 1573
#define IDC_EDIT_FILTER 1574
#define IDC_PANEL_SEPARATOR 2601
#define IDC_NAME_SEPARATOR 2602
