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
// Buttons of the browser's search toolbar, made by the toolbar as well.
#define IDC_FIND_DOWN 1303
#define IDC_FIND_UP 1304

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
// Filter editor ("IDD_FILTR_NEW_DUPL"): the name, then one group per spectrum with a band count
// (edit and spin), a From-To / Peak-Range choice and four rows of two number edits. Row r
// (0 to 3) of a group is <base> + r.
#define IDC_EDITOR_NAME_LABEL 1200
#define IDC_EDITOR_NAME 1054

#define IDC_EDITOR_MIRROR_FRAME 1059
#define IDC_EDITOR_MIRROR_LABEL 1034
#define IDC_EDITOR_MIRROR_BANDS 1072
#define IDC_EDITOR_MIRROR_BANDS_LABEL 1226
#define IDC_EDITOR_MIRROR_FROMTO 1088
#define IDC_EDITOR_MIRROR_PEAKRANGE 1089
#define IDC_EDITOR_MIRROR_LEFT 1161
#define IDC_EDITOR_MIRROR_RIGHT 1078
#define IDC_EDITOR_MIRROR_LEFT_LABEL 1205
#define IDC_EDITOR_MIRROR_RIGHT_LABEL 1217

#define IDC_EDITOR_EXCITATION_FRAME 1001
#define IDC_EDITOR_EXCITATION_CHECK 2201
#define IDC_EDITOR_EXCITATION_BANDS 1055
#define IDC_EDITOR_EXCITATION_BANDS_LABEL 1225
#define IDC_EDITOR_EXCITATION_FROMTO 1086
#define IDC_EDITOR_EXCITATION_PEAKRANGE 1087
#define IDC_EDITOR_EXCITATION_LEFT 1157
#define IDC_EDITOR_EXCITATION_RIGHT 1074
#define IDC_EDITOR_EXCITATION_LEFT_LABEL 1201
#define IDC_EDITOR_EXCITATION_RIGHT_LABEL 1213

#define IDC_EDITOR_EMISSION_FRAME 1061
#define IDC_EDITOR_EMISSION_CHECK 2203
#define IDC_EDITOR_EMISSION_BANDS 1056
#define IDC_EDITOR_EMISSION_BANDS_LABEL 1227
#define IDC_EDITOR_EMISSION_FROMTO 1090
#define IDC_EDITOR_EMISSION_PEAKRANGE 1091
#define IDC_EDITOR_EMISSION_LEFT 1165
#define IDC_EDITOR_EMISSION_RIGHT 1082
#define IDC_EDITOR_EMISSION_LEFT_LABEL 1209
#define IDC_EDITOR_EMISSION_RIGHT_LABEL 1221

// Probes and filters dialog ("IDD_PROBESANDFILTERS"). The collection figures' line sits under
// the peak text; Help keeps the id the help button has always had there.
#define IDC_PROBES_GRAPH_PLACE 1001
#define IDC_PROBES_SEARCH 1002
#define IDC_PROBES_FILTER_FRAME 1043
#define IDC_PROBES_LIST 1053
#define IDC_PROBES_PEAKS 1054
#define IDC_PROBES_GROUP 1055
#define IDC_PROBES_TURRET 1056
#define IDC_PROBES_EXCITATION 1057
#define IDC_PROBES_EMISSION 1058
#define IDC_PROBES_PROBE_FRAME 1059
#define IDC_PROBES_TURRET_LABEL 1061
#define IDC_PROBES_EXCITATION_LABEL 1062
#define IDC_PROBES_EMISSION_LABEL 1063
#define IDC_PROBES_FIGURES 1064
#define IDC_PROBES_CLEAR 2010
#define IDC_PROBES_FILTERS_CHECK 2204
#define IDC_PROBES_HELP 5
// The graph control, created over IDC_PROBES_GRAPH_PLACE.
#define IDC_PROBES_GRAPH 1065
