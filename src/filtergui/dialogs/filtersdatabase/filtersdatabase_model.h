// The rules of the filter database browser as plain data: which groups and filters the tree
// lists and in which order, which item is preselected, what the description panel and the
// buttons show for a selection, the caption, the position choices, where the dialog goes and
// where the colour swatches of a filter item lie. The window only copies these into controls.
//
// An item's key is the whole base name of its filter, however long: the tree keeps it in the
// item's own buffer, so no two items can come to share a key by shortening and every item
// still finds its record.
#pragma once

#include "dialogs/common/display_scale.h"
#include "dialogs/filterdialog/filter_description.h"
#include "filtergui/filter_database.h"
#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_devices.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <cstdint>
#include <optional>
#include <vector>

// Put in front of a filter's name in its item text: room for the colour swatches.
constexpr const wchar_t* kSwatchPrefix = L"          ";
// The physical device classes that bring their own catalogue groups. DSD must match exactly,
// CSU-W1 is found inside the class name.
constexpr const wchar_t* kDSDDeviceClass = L"CVoDSDDevice";
constexpr const wchar_t* kCSUW1DeviceClass = L"CVoSpinningDisc_W1Device";
// The most colour swatches a filter item gets.
constexpr int kMaxColorSwatches = 5;

enum EBrowserItemKind : int {
    eBrowserVendorGroup, // a root without item data
    eBrowserCustomGroup, // the "Custom" root; its item data is its text
    eBrowserSeriesGroup, // a Chroma series under "Chroma"; its item data is its label
    eBrowserFilter,      // a filter; its item data is the base name
};

struct SBrowserNode {
    EBrowserItemKind m_eKind = eBrowserVendorGroup;
    // As the tree shows it: the translated group name, the series label, or kSwatchPrefix
    // followed by the base name.
    CVoStringW m_strText;
    // The item data; empty for a vendor group, which has none.
    CVoStringW m_strData;
    std::vector<SBrowserNode> m_aChildren;

    // Series groups and filters carry state image 1.
    bool HasStateImage() const {
        return m_eKind == eBrowserSeriesGroup || m_eKind == eBrowserFilter;
    }
};

// A filter item for a base name.
FILTERGUI_API SBrowserNode BrowserFilterNode(const CVoStringW& baseName);
// "Custom", translated with the context "(optical) Filters: %s": the text and item data of the
// user filters' group.
FILTERGUI_API CVoStringW CustomGroupText();

// What the device manager says about the changer's physical device.
struct SBrowserDevice {
    // Its class name; empty when the changer key is unknown.
    CVoStringW m_strClass;
    // The unit's answer to the configuration command; only asked of a CSU-W1 unit.
    std::optional<int> m_oConfiguration;
};

// Asks the device manager about the changer with that key. The configuration is asked only of
// a CSU-W1 unit, into a value that is 0 before the call, whatever the call reports.
FILTERGUI_API SBrowserDevice QueryChangerDevice(const CVoStringW& changerKey);

// The browser's tree: the root groups in their order ("Zeruz", "Chroma", "Semrock", "Olympus",
// "Zeiss", "DSD", "CSU-W1", "Custom"), each with its filters in database order, Chroma with its
// series groups. A record is listed only when its placement is 0 or placement. "DSD" lists
// type 5 for the exact class kDSDDeviceClass; "CSU-W1" lists, for a class containing
// kCSUW1DeviceClass, type 7 (configuration 0), 6 (1 to 3), 8 (4) or every record (any other
// value; no configuration reads as 0). Chroma series groups are runs of records with the same
// two leading characters, labelled by CVoFilterDialog::GetChromaType or by the characters
// themselves. Types 9 and above 10 have no group. Empty groups are left out, except "Zeruz"
// and "Custom". The database is not changed (it has no const indexing).
FILTERGUI_API std::vector<SBrowserNode> BuildBrowserTree(CVoFilterDatabase& db,
                                                         EVoOpticalFilterPlacement placement,
                                                         const CVoStringW& deviceClass,
                                                         std::optional<int> configuration);

// Where an item lies: the root's index, the child's under it and the grandchild's under that;
// -1 below the item's own level. An invalid path (root -1) designates nothing.
struct SBrowserPath {
    int m_nRoot = -1;
    int m_nChild = -1;
    int m_nGrandchild = -1;

    bool IsValid() const { return m_nRoot >= 0; }
    bool operator==(const SBrowserPath& o) const {
        return m_nRoot == o.m_nRoot && m_nChild == o.m_nChild && m_nGrandchild == o.m_nGrandchild;
    }
};

// The item at path; null for an invalid path or one outside the tree.
FILTERGUI_API const SBrowserNode* BrowserNodeAt(const std::vector<SBrowserNode>& tree,
                                                const SBrowserPath& path);

// The name to preselect: the base name on the browser's position, or m_strSelectName when
// that position is reserved or missing.
FILTERGUI_API CVoStringW PreselectionTarget(const CVoFiltersDatabaseDlg& browser);
// The item to preselect for target. Roots are not compared; under each root every child is
// visited, first its own children, then itself. The walk ends with the child in whose subtree
// the first match lies, and the last match in that subtree is selected. An empty target
// selects nothing.
FILTERGUI_API SBrowserPath FindPreselection(const std::vector<SBrowserNode>& tree,
                                            const CVoStringW& target);

// A filter item has no children and item data other than empty or the "Custom" group's text.
// itemData is null for an item without data.
FILTERGUI_API bool IsFilterItem(bool hasChildren, const wchar_t* itemData);

// What the panel, the name edit and the editor buttons show for a selection.
struct SBrowserPanel {
    // A filter item whose base name is in the database is selected; the panel describes it.
    bool m_bFilter = false;
    // Hide the three group labels. False: they keep their state (a group is selected), unless
    // m_bFilter, when the description says which are shown.
    bool m_bHideGroupLabels = false;
    // Its rows are 0 unless m_bFilter: both columns of all twelve rows are hidden.
    SFilterDescription m_cDescription;
    CVoStringW m_strName; // the name edit's text: the shown name
    bool m_bNameEnabled = false;
    bool m_bEditEnabled = false;
    bool m_bDeleteEnabled = false;
    bool m_bDuplicateEnabled = false;
};

// The panel for the selected item (hasChildren and itemData of the selection; null data for no
// selection). A filter item whose name is no longer in the database hides the panel and its
// labels, empties and disables the name edit and disables the editor buttons.
FILTERGUI_API SBrowserPanel BrowserPanelFor(CVoFilterDatabase& db, bool hasChildren,
                                            const wchar_t* itemData);
// The panel when the tree was built without a preselection: everything hidden and disabled.
FILTERGUI_API SBrowserPanel NothingSelectedPanel();

// The caption for the changer's placement: "Assign Filter Block", "Assign Emission Filter",
// "Assign Excitation Filter" or "Filter Database"; translated.
FILTERGUI_API CVoStringW BrowserCaption(EVoOpticalFilterPlacement placement);

// For changer kind 5 the excitation and emission labels become "Emission Refl." and "Emission
// Pass." (translated) and are widened; false and nothing written for other kinds.
FILTERGUI_API bool ReflectionLabels(EVoFilterType kind, CVoStringW& excitationLabel,
                                    CVoStringW& emissionLabel);
// A widened label: 1.3 times the width, rounded half away from zero.
FILTERGUI_API int WidenedLabelWidth(int width);

struct SBrowserPositionEntry {
    CVoStringW m_strText; // "Position %d", 1-based
    uint32_t m_uPosition; // the item data: the 0-based position
};

struct SBrowserPositionChoice {
    std::vector<SBrowserPositionEntry> m_aEntries;
    // Index of the entry to select; -1 when there is no entry.
    int m_nSelected = -1;
};

FILTERGUI_API bool IsReservedPosition(const SPositionFilterName& position);
// One entry per position that is not reserved. The entry of position is selected, the first
// one when position is reserved or missing.
FILTERGUI_API SBrowserPositionChoice
PositionChoices(const std::vector<SPositionFilterName>& positions, uint32_t position);

// Rectangles in pixels; right and bottom lie just outside, as in Win32.
struct SBrowserRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const SBrowserRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The browser's window rectangle: its top-left corner at the centre of the owner's, moved left
// and up so that it ends within virtualWidth and fullScreenHeight; the size is kept.
FILTERGUI_API SBrowserRect PlaceBrowser(const SBrowserRect& owner, const SBrowserRect& browser,
                                        int virtualWidth, int fullScreenHeight);

struct SBrowserSwatch {
    SBrowserRect m_cRect;
    uint32_t m_uColour;
};

// The swatch area of a filter item: its text rectangle 2 pixels (at 96 DPI) smaller at top and
// bottom, from 2 pixels right of the text's left edge to prefixWidth (the width of
// kSwatchPrefix in the item's font) minus 2.
FILTERGUI_API SBrowserRect SwatchArea(const SBrowserRect& textRect, int prefixWidth,
                                      const CDisplayScale& scale = CDisplayScale());
// The swatches of count colours in area: one per colour (at most kMaxColorSwatches), each
// width / count wide plus the outline (one pixel at 96 DPI), so that neighbours share their
// border; a single one fills the area. No colour gives one swatch of buttonFace.
FILTERGUI_API std::vector<SBrowserSwatch>
ColorSwatches(const SBrowserRect& area, const uint32_t* colours, int count, uint32_t buttonFace,
              const CDisplayScale& scale = CDisplayScale());
// ColorSwatches with the filter's colours (CVoFilterDialog::GetColorsFromFilter).
FILTERGUI_API std::vector<SBrowserSwatch>
FilterSwatches(const CVoOpticalFilter& filter, const SBrowserRect& area, uint32_t buttonFace,
               const CDisplayScale& scale = CDisplayScale());
