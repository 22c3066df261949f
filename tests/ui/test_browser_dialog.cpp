// The filter database browser, driven as a user drives it: the tree by vendor and series, the
// preselection, the caption and labels, the position combo, the colour swatches, assignment by
// "Set ->" and double click, and the question asked on closing.
#include "browser_test_support.h"

#include "dialogs/filterdialog/filter_description.h"
#include "dialogs/filtersdatabase/filtersdatabase_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>

namespace {

using namespace browser_test;

using Texts = std::vector<std::wstring>;

// Same lookup as in the action tests, read-only: nullptr when FindFilter reports no record with
// that base name.
const CFilterItem* Record(const std::wstring& name) {
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(CVoStringW(name.c_str()), index, eNameBase) != 0)
        return nullptr;
    return &g_sFilterDatabase[index];
}

// The tree as its texts, three levels deep, in order.
Texts Flatten(HWND tree) {
    Texts texts;
    for (HTREEITEM r : Children(tree, nullptr)) {
        texts.push_back(ItemText(tree, r));
        for (HTREEITEM c : Children(tree, r)) {
            // Each level is indented one space further, so comparing two flattened lists checks
            // depth as well as order. Anything below the third level is left out.
            texts.push_back(L" " + ItemText(tree, c));
            for (HTREEITEM g : Children(tree, c))
                texts.push_back(L"  " + ItemText(tree, g));
        }
    }
    return texts;
}

// Flattens the model that BuildBrowserTree returns in the same way, so the model and the tree
// control can be compared entry for entry.
Texts Flatten(const std::vector<SBrowserNode>& nodes) {
    Texts texts;
    for (const SBrowserNode& r : nodes) {
        texts.push_back(r.m_strText.c_str());
        for (const SBrowserNode& c : r.m_aChildren) {
            texts.push_back(L" " + std::wstring(c.m_strText.c_str()));
            for (const SBrowserNode& g : c.m_aChildren)
                texts.push_back(L"  " + std::wstring(g.m_strText.c_str()));
        }
    }
    return texts;
}

// --- Which filters the tree lists.

class PlacementFiltering : public Browser,
                           public testing::WithParamInterface<EVoOpticalFilterPlacement> {};

// For each placement, every filter the tree lists must have a record of placement none or of that
// placement. More than ten filters must be listed, so a nearly empty tree cannot pass. The whole
// tree must also equal the model BuildBrowserTree gives for the same database and placement.
TEST_P(PlacementFiltering, ListsPlacementZeroAndTheChangersOwnOnly) {
    const EVoOpticalFilterPlacement placement = GetParam();
    // Base names are not unique across catalogues: a name is admitted when any of its records is.
    std::set<std::wstring> admitted;
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CVoOpticalFilter& f = g_sFilterDatabase[i].m_cOpticalFilter;
        if (f.GetPlacement() == VO_OFP_NONE || f.GetPlacement() == placement)
            admitted.insert(f.GetOriginalName().c_str());
    }
    CVoFilterDialog d(nullptr);
    // The changer gets the parameter's placement, which decides the records the browser lists.
    Fill(d, {{L"Empty"}}, placement);
    RunFromChanger(d, 0, {[&](HWND dlg) {
                       const HWND tree = Tree(dlg);
                       size_t listed = 0;
                       for (HTREEITEM root : Children(tree, nullptr)) {
                           for (const std::wstring& name : FilterNames(tree, root)) {
                               EXPECT_EQ(1u, admitted.count(name))
                                   << std::string(name.begin(), name.end());
                               ++listed;
                           }
                       }
                       EXPECT_GT(listed, 10u);
                       // Exactly the grouping, in its order.
                       EXPECT_EQ(Flatten(BuildBrowserTree(g_sFilterDatabase, placement,
                                                          CVoStringW(), std::nullopt)),
                                 Flatten(tree));
                       Close(dlg);
                   }});
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementFiltering,
                         testing::Values(VO_OFP_EXCITATION, VO_OFP_EMISSION, VO_OFP_FILTERBLOCK),
                         [](const testing::TestParamInfo<EVoOpticalFilterPlacement>& info) {
                             // Test names carry the placement's integer value.
                             return "placement_" + std::to_string(info.param);
                         });

struct SGroupCase {
    const char* name;
    std::set<int> removedTypes; // every record of these types is deleted first
    // Adds a filter-block record of the Zeiss type before the browser opens.
    bool addZeissFilter;
    // Root texts expected, in order.
    Texts roots;
};

void PrintTo(const SGroupCase& c, std::ostream* os) {
    *os << c.name;
}

class Groups : public Browser, public testing::WithParamInterface<SGroupCase> {};

// Vendor groups appear only when they have records, and the added type's group comes just before
// Custom. Zeruz and Custom stay even when every default and vendor record is gone.
TEST_P(Groups, EmptyVendorGroupsGoZeruzAndCustomStay) {
    const SGroupCase& c = GetParam();
    // Walks from the last record down, so deleting index i leaves the indices still to be visited
    // unchanged. i-- > 0 runs from count - 1 down to 0 and does nothing on an empty database.
    for (unsigned i = g_sFilterDatabase.GetCount(); i-- > 0;) {
        if (c.removedTypes.count(g_sFilterDatabase[i].m_eFilterType)) {
            ASSERT_EQ(0, g_sFilterDatabase.DeleteFilter(i));
        }
    }
    // A filter of placement 0 that is no catalogue's, for the changer's position.
    CVoOpticalFilter mine;
    CVoFilterDialog::CreateFilter(&mine, L"Mine", VO_OFP_NONE, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                  nullptr, nullptr, nullptr, nullptr);
    CVoFilterDialog::AddNewFilter(&mine, false);
    if (c.addZeissFilter) {
        CVoOpticalFilter zeiss;
        CVoFilterDialog::CreateFilter(&zeiss, L"Zeiss Cube", VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                      VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
        CVoFilterDialog::AddNewFilter(&zeiss, false);
        // The new record is taken to be the last one in the database, and its type is changed
        // after it is added.
        g_sFilterDatabase[g_sFilterDatabase.GetCount() - 1].m_eFilterType = eFilterTypeZeiss;
    }
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"Mine"}});
    RunFromChanger(d, 0, {[&](HWND dlg) {
                       EXPECT_EQ(c.roots, RootTexts(Tree(dlg)));
                       Close(dlg);
                   }});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Groups,
    testing::Values(
        SGroupCase{"whole_catalogue", {}, false, {L"Zeruz", L"Chroma", L"Semrock", L"Custom"}},
        SGroupCase{
            "a_zeiss_filter", {}, true, {L"Zeruz", L"Chroma", L"Semrock", L"Zeiss", L"Custom"}},
        SGroupCase{"no_semrock", {eFilterTypeSemrock}, false, {L"Zeruz", L"Chroma", L"Custom"}},
        SGroupCase{"no_vendor_at_all",
                   {eFilterTypeChroma, eFilterTypeSemrock},
                   false,
                   {L"Zeruz", L"Custom"}},
        SGroupCase{"nothing_but_empty_groups",
                   {eFilterTypeDefault, eFilterTypeChroma, eFilterTypeSemrock},
                   false,
                   {L"Zeruz", L"Custom"}}),
    [](const testing::TestParamInfo<SGroupCase>& info) { return ui::CaseName(info.param.name); });

struct SDeviceCase {
    const char* name;
    const wchar_t* key; // the changer registered with the device manager
    // Physical device class string set on that changer.
    const wchar_t* deviceClass;
    // Configuration value of the unit; the cases show it choosing the record type listed under the
    // spinning-disc root.
    int configuration;
    // Whether a root named DSD is expected.
    bool dsd;
    std::set<int> csuTypes; // empty: no CSU-W1 group; {-1}: the types of every listed record
};

void PrintTo(const SDeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceGroups : public Browser, public testing::WithParamInterface<SDeviceCase> {};

// The two device roots depend on the class and configuration registered under the browser's
// changer key. The DSD root lists only filters of the DSD type. The spinning-disc root lists
// records of the type the configuration chooses, or every listed type in the configuration 9 case.
TEST_P(DeviceGroups, FollowThePhysicalClassAndTheUnitsConfiguration) {
    const SDeviceCase& c = GetParam();
    // Six positions, registered under the case's key.
    const CDMApi_LogDevId_FilterChanger id = CVoSimDeviceManager::AddFilterChanger(c.key, 6);
    CVoSimDeviceManager::SetPhysicalDeviceClass(id, c.deviceClass);
    CVoSimDeviceManager::SetConfiguration(id, c.configuration);
    // Types of the records a filter-block browser lists, used when the case asks for all of them.
    std::set<int> everyType;
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const auto own = g_sFilterDatabase[i].m_cOpticalFilter.GetPlacement();
        if (own == VO_OFP_NONE || own == VO_OFP_FILTERBLOCK)
            everyType.insert(g_sFilterDatabase[i].m_eFilterType);
    }
    const std::set<int> expectedCsu = c.csuTypes == std::set<int>{-1} ? everyType : c.csuTypes;
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"Empty"}}); // the changer "Turret1"
    RunFromChanger(d, 0, {[&](HWND dlg) {
                       const HWND tree = Tree(dlg);
                       const HTREEITEM dsd = Root(tree, L"DSD");
                       // ASSERT ends the step when the root's presence is wrong, so the loop below
                       // never runs on a missing root.
                       ASSERT_EQ(c.dsd, dsd != nullptr);
                       if (dsd) {
                           for (const std::wstring& name : FilterNames(tree, dsd))
                               EXPECT_EQ(eFilterTypeDSD, Record(name)->m_eFilterType);
                       }
                       const HTREEITEM csu = Root(tree, L"CSU-W1");
                       ASSERT_EQ(!expectedCsu.empty(), csu != nullptr);
                       std::set<int> types;
                       if (csu) {
                           for (const std::wstring& name : FilterNames(tree, csu))
                               types.insert(Record(name)->m_eFilterType);
                       }
                       // Without that root, types stays empty, which matches a case that expects
                       // no group.
                       EXPECT_EQ(expectedCsu, types);
                       Close(dlg);
                   }});
}

// Class string that brings in the spinning-disc root; a class that contains it inside a longer
// string counts too.
constexpr const wchar_t* kCsu = L"CVoSpinningDisc_W1Device";

// The DSD root needs the class to match exactly, so CVoDSDDevice2 gives none, while the
// spinning-disc class is found inside a longer string. Configurations 1, 2 and 3 choose type 6, 0
// chooses 7, 4 chooses 8 and 9 lists every type. A class set on Other leaves the browser for
// Turret1 without a DSD root.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGroups,
    testing::Values(
        SDeviceCase{"no_class", L"Turret1", L"", 0, false, {}},
        SDeviceCase{"dsd_exact", L"Turret1", L"CVoDSDDevice", 0, true, {}},
        SDeviceCase{"dsd_within_a_longer_class", L"Turret1", L"CVoDSDDevice2", 0, false, {}},
        SDeviceCase{"csu_value_0", L"Turret1", kCsu, 0, false, {7}},
        SDeviceCase{"csu_value_1", L"Turret1", kCsu, 1, false, {6}},
        SDeviceCase{"csu_value_3", L"Turret1", kCsu, 3, false, {6}},
        SDeviceCase{"csu_value_4", L"Turret1", kCsu, 4, false, {8}},
        SDeviceCase{
            "csu_within_a_longer_class", L"Turret1", L"XCVoSpinningDisc_W1DeviceY", 2, false, {6}},
        SDeviceCase{"csu_other_value_lists_everything", L"Turret1", kCsu, 9, false, {-1}},
        SDeviceCase{"unknown_changer_key", L"Other", L"CVoDSDDevice", 0, false, {}}),
    [](const testing::TestParamInfo<SDeviceCase>& info) { return ui::CaseName(info.param.name); });

// --- What is selected and shown when the browser opens.

struct SPreselectCase {
    const char* name;
    const wchar_t* position; // null: the reserved marker
    // Name the browser is asked to select.
    const wchar_t* selectName;
    const wchar_t* selected; // null: nothing
};

void PrintTo(const SPreselectCase& c, std::ostream* os) {
    *os << c.name;
}

class Preselection : public Browser, public testing::WithParamInterface<SPreselectCase> {};

// Opens on one position and checks the preselection. With nothing selected, the description panel
// is hidden and the name field is disabled and empty. Otherwise the name field holds the filter's
// name, each description row is visible only below DescribeFilter's row count, and every row's
// text is compared, shown or not.
TEST_P(Preselection, SelectsThePositionsFilterAndFillsThePanel) {
    const SPreselectCase& c = GetParam();
    CVoFilterDialog owner(nullptr);
    Fill(owner, {{L"DAPI"}});
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &owner;
    const wchar_t* held = c.position ? c.position : kReservedPositionMarker;
    browser.m_aPositions = {{held, held}};
    browser.m_strSelectName = c.selectName;
    RunDirect(browser, {[&](HWND dlg) {
                  const HWND edit = GetDlgItem(dlg, IDC_FILTER_NAME);
                  if (!c.selected) {
                      EXPECT_EQ(nullptr, Selected(Tree(dlg)));
                      EXPECT_TRUE(PanelHidden(dlg));
                      EXPECT_FALSE(IsWindowEnabled(edit));
                      EXPECT_EQ(L"", ui::Text(edit));
                  } else {
                      EXPECT_EQ(kPrefix + c.selected, SelectedText(dlg));
                      EXPECT_EQ(c.selected, ui::Text(edit));
                      EXPECT_TRUE(IsWindowEnabled(edit));
                      // DescribeFilter gives the expected rows for the selected record.
                      const SFilterDescription panel =
                          DescribeFilter(Record(c.selected)->m_cOpticalFilter, c.selected);
                      ASSERT_GT(panel.rows, 0u);
                      for (unsigned r = 0; r < kDescriptionRows; ++r) {
                          EXPECT_EQ(r < panel.rows, ui::Visible(dlg, IDC_DESCRIPTION_LEFT + r));
                          EXPECT_EQ(W(panel.left[r]), ui::Text(dlg, IDC_DESCRIPTION_LEFT + r));
                      }
                  }
                  Close(dlg);
              }});
}

// A name the position holds wins over m_strSelectName, and the marker defers to m_strSelectName. A
// position name the database lacks, or a marker with no select name, leaves nothing selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, Preselection,
    testing::Values(SPreselectCase{"position_filter", L"B-2A", L"", L"B-2A"},
                    SPreselectCase{"position_filter_wins_over_select_name", L"B-2A", L"DAPI",
                                   L"B-2A"},
                    SPreselectCase{"marker_with_select_name", nullptr, L"TRITC", L"TRITC"},
                    SPreselectCase{"marker_without_select_name", nullptr, L"", nullptr},
                    SPreselectCase{"name_not_in_the_database", L"Gone", L"", nullptr}),
    [](const testing::TestParamInfo<SPreselectCase>& info) {
        return ui::CaseName(info.param.name);
    });

struct SCaptionCase {
    EVoOpticalFilterPlacement placement;
    const wchar_t* caption;
};

class Caption : public Browser, public testing::WithParamInterface<SCaptionCase> {};

// The caption follows the changer's placement; none and illuminator both give the plain database
// caption.
TEST_P(Caption, NamesWhatIsAssigned) {
    CVoFilterDialog owner(nullptr);
    Fill(owner, {{L"Empty"}}, GetParam().placement);
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &owner;
    browser.m_aPositions = {{L"Empty", L"Empty"}};
    RunDirect(browser, {[&](HWND dlg) {
                  EXPECT_EQ(GetParam().caption, ui::Text(dlg));
                  Close(dlg);
              }});
}

INSTANTIATE_TEST_SUITE_P(Placements, Caption,
                         testing::Values(SCaptionCase{VO_OFP_NONE, L"Filter Database"},
                                         SCaptionCase{VO_OFP_EXCITATION,
                                                      L"Assign Excitation Filter"},
                                         SCaptionCase{VO_OFP_EMISSION, L"Assign Emission Filter"},
                                         SCaptionCase{VO_OFP_FILTERBLOCK, L"Assign Filter Block"},
                                         SCaptionCase{VO_OFP_ILLUMINATOR, L"Filter Database"}),
                         [](const testing::TestParamInfo<SCaptionCase>& info) {
                             return "placement_" + std::to_string(info.param.placement);
                         });

struct SLabelCase {
    const char* name;
    // Kind of the simulated changer device.
    EVoFilterType kind;
    const wchar_t* excitation;
    const wchar_t* emission;
    // Expected label width, as a multiple of the template's 45 dialog units.
    double widthFactor;
};

void PrintTo(const SLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class Labels : public Browser, public testing::WithParamInterface<SLabelCase> {};

// A filter-block turret relabels the two spectra as reflected and passed emission and widens both
// labels by 1.3. An excitation wheel keeps the template's labels and width. Heights stay at the
// template's in both cases.
TEST_P(Labels, TurretOfKindFiveReadsReflectedAndPassedEmission) {
    const SLabelCase& c = GetParam();
    CVoSimFilterChangerDevice device(L"Cube turret", L"Turret1", c.kind, 3);
    CVoFilterDialog owner(nullptr);
    // The owner is filled from the simulated device instead of by Fill, so it takes the device's
    // kind; ASSERT stops the test if that fails.
    ASSERT_TRUE(owner.UpdateAllFromFilterDevice(&device));
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &owner;
    browser.m_aPositions = {{L"DAPI", L"DAPI"}};
    RunDirect(
        browser, {[&](HWND dlg) {
            RECT unit{0, 0, 45, 10}; // the labels' width and height in the template
            // MapDialogRect converts dialog units to pixels with the dialog's own font, so the
            // expected size follows that font.
            MapDialogRect(dlg, &unit);
            // For example, if 45 units map to 68 pixels, a factor of 1.3 gives lround(88.4) = 88.
            const int width = static_cast<int>(std::lround(unit.right * c.widthFactor));
            const struct {
                int id;
                const wchar_t* text;
            } labels[] = {{IDC_EXCITATION_LABEL, c.excitation}, {IDC_EMISSION_LABEL, c.emission}};
            for (const auto& l : labels) {
                EXPECT_EQ(l.text, ui::Text(dlg, l.id));
                const RECT r = ui::ControlRect(dlg, l.id);
                EXPECT_EQ(width, r.right - r.left) << l.id;
                EXPECT_EQ(unit.bottom, r.bottom - r.top) << l.id;
            }
            Close(dlg);
        }});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Labels,
    testing::Values(SLabelCase{"kind_five", eVoFilterTypeFilterBlockTurret, L"Emission Refl.",
                               L"Emission Pass.", 1.3},
                    SLabelCase{"excitation_wheel", eVoFilterTypeExcitationWheel, L"Excitation",
                               L"Emission", 1.0}),
    [](const testing::TestParamInfo<SLabelCase>& info) { return ui::CaseName(info.param.name); });

struct SComboCase {
    const char* name;
    // Position index set as the browser's current one.
    uint32_t position;
    // Combo index expected to be selected.
    int selected;
};

void PrintTo(const SComboCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionCombo : public Browser, public testing::WithParamInterface<SComboCase> {};

// Reserved positions are left out of the combo. Of four positions the second holds the marker, so
// the combo lists Positions 1, 3 and 4, with item data 0, 2 and 3, the zero-based indices.
// Position index 2 selects combo entry 1, and the reserved index 1 falls back to entry 0.
TEST_P(PositionCombo, OffersThePositionsThatMayChange) {
    CVoFilterDialog owner(nullptr);
    Fill(owner, {{L"DAPI"}});
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &owner;
    browser.m_nPosition = GetParam().position;
    browser.m_aPositions = {{L"DAPI", L"DAPI"},
                            {kReservedPositionMarker, kReservedPositionMarker},
                            {L"FITC", L"FITC"},
                            {L"TRITC", L"My TRITC"}};
    RunDirect(browser, {[&](HWND dlg) {
                  EXPECT_EQ((Texts{L"Position 1", L"Position 3", L"Position 4"}),
                            ComboItems(dlg, IDC_POSITION_COMBO));
                  const HWND combo = GetDlgItem(dlg, IDC_POSITION_COMBO);
                  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                  EXPECT_EQ(GetParam().selected, selected);
                  const uint32_t data[] = {0, 2, 3};
                  for (int i = 0; i < 3; ++i)
                      EXPECT_EQ(data[i], SendMessageW(combo, CB_GETITEMDATA, i, 0));
                  Close(dlg);
              }});
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionCombo,
                         testing::Values(SComboCase{"changeable_position", 2, 1},
                                         SComboCase{"reserved_position_selects_the_first", 1, 0}),
                         [](const testing::TestParamInfo<SComboCase>& info) {
                             return ui::CaseName(info.param.name);
                         });

// --- Colour swatches, read back as pixels.

struct SSwatchCase {
    const char* name;
    int bands; // emission bands of the filter; 0: none, and a black colour
    int drawn; // swatches expected
};

void PrintTo(const SSwatchCase& c, std::ostream* os) {
    *os << c.name;
}

class Swatches : public Browser, public testing::WithParamInterface<SSwatchCase> {};

// Draws the tree item's colour swatches and reads them back as pixels. Each swatch must have its
// outline on all four sides and its fill at the centre, and neighbouring swatches share one border
// column.
TEST_P(Swatches, OneStripePerColourSharingBorders) {
    const SSwatchCase& c = GetParam();
    CVoOpticalFilterSpectrum emission;
    for (int b = 0; b < c.bands; ++b)
        g_sFilterDatabase.AddPoint_FromTo(emission, 400 + 50 * b, 420 + 50 * b);
    const uint32_t black = 0;
    CVoOpticalFilter filter;
    CVoFilterDialog::CreateFilter(&filter, L"Swatch test", VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, c.bands ? &emission : nullptr, nullptr,
                                  c.bands ? nullptr : &black);
    CVoFilterDialog::AddNewFilter(&filter, false);
    // Colour buffer of 16 entries. count goes in as the buffer's size and must come back equal to
    // the band count.
    uint32_t colours[16] = {};
    int32_t count = 16;
    CVoFilterDialog::GetColorsFromFilter(&Record(L"Swatch test")->m_cOpticalFilter, colours, count);
    ASSERT_EQ(c.bands, count);

    CVoFilterDialog owner(nullptr);
    Fill(owner, {{L"Swatch test"}});
    CVoFiltersDatabaseDlg browser;
    browser.m_pOwner = &owner;
    browser.m_aPositions = {{L"Swatch test", L"Swatch test"}};
    ui::SCapture pixels;
    RECT text{};
    int prefixWidth = 0;
    RunDirect(
        browser, {[&](HWND dlg) {
            const HWND tree = Tree(dlg);
            const HTREEITEM item = Selected(tree);
            ASSERT_NE(nullptr, item);
            text = ItemTextRect(tree, item);
            const HDC dc = GetDC(tree);
            // Measures the prefix in the tree's own font. The old object is selected back and the
            // DC released before the capture.
            const HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(tree, WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32W(dc, kPrefix.c_str(), static_cast<int>(kPrefix.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(tree, dc);
            prefixWidth = size.cx;
            // Captured inside the step, while the dialog is still on screen.
            pixels = ui::Capture(tree);
            Close(dlg);
        }});
    ASSERT_GT(pixels.width, 0);
    // SwatchArea takes the item's text rectangle and the prefix width and gives the rectangle the
    // swatches fill.
    const SBrowserRect area =
        SwatchArea({text.left, text.top, text.right, text.bottom}, prefixWidth);
    const COLORREF outline = GetSysColor(COLOR_WINDOWTEXT);
    const int middle = (area.top + area.bottom) / 2;
    // Several swatches split the width evenly. A 40-pixel area with four swatches gives step 10,
    // and swatch 1 spans columns 10 to 20 of the area, so its right border column, 20, is swatch
    // 2's left border. A single swatch covers the whole area.
    const int step = c.drawn > 1 ? area.Width() / c.drawn : area.Width();
    for (int s = 0; s < c.drawn; ++s) {
        const int left = area.left + s * step;
        const int right = c.drawn > 1 ? left + step + 1 : area.right;
        // Without bands the fill is expected to be the button face colour, not the black given to
        // the filter.
        const COLORREF fill = c.bands ? colours[s] : GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(outline, pixels.At(left, middle)) << "swatch " << s;
        EXPECT_EQ(outline, pixels.At(right - 1, middle)) << "swatch " << s;
        EXPECT_EQ(fill, pixels.At((left + right) / 2, middle)) << "swatch " << s;
        EXPECT_EQ(outline, pixels.At((left + right) / 2, area.top)) << "swatch " << s;
        EXPECT_EQ(outline, pixels.At((left + right) / 2, area.bottom - 1)) << "swatch " << s;
    }
    // Nothing beyond the last swatch belongs to it.
    EXPECT_NE(outline, pixels.At(area.right + 1, middle));
}

INSTANTIATE_TEST_SUITE_P(Colours, Swatches,
                         testing::Values(SSwatchCase{"no_colour_is_button_face", 0, 1},
                                         SSwatchCase{"one_colour_fills_the_area", 1, 1},
                                         SSwatchCase{"four_colours_share_borders", 4, 4},
                                         SSwatchCase{"seven_colours_draw_five", 7, 5}),
                         [](const testing::TestParamInfo<SSwatchCase>& info) {
                             return ui::CaseName(info.param.name);
                         });

// --- Assignment and closing.

TEST_F(Browser, DoubleClickOnAGroupDoesNothingOnAFilterAssignsAndCloses) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}});
    bool openAfterGroup = false;
    RunFromChanger(d, 1, {[&](HWND dlg) {
                       EXPECT_EQ(kPrefix + L"FITC", SelectedText(dlg));
                       DoubleClickItem(dlg, Root(Tree(dlg), L"Zeruz"));
                       openAfterGroup = IsWindowVisible(dlg) != FALSE;
                       EXPECT_EQ(L"Zeruz", SelectedText(dlg));
                       // Closes the browser; the second callback then checks the changer's list.
                       DoubleClickItem(dlg, FindFilterItem(Tree(dlg), L"B-2A"));
                   }},
                   [&](HWND changer) {
                       EXPECT_EQ((std::vector<std::wstring>{L"DAPI", L"B-2A", L"TRITC"}),
                                 ui::ListItems(changer, IDC_POSITION_LIST));
                   });
    EXPECT_TRUE(openAfterGroup);
    EXPECT_EQ(L"B-2A", NameAt(d, 2));
}

// Set assigns the selected filter at once to the position chosen in the combo, here entry 2, the
// third position. Set with a group selected does nothing. The position the browser opened on keeps
// DAPI, and closing asks nothing.
TEST_F(Browser, SetAssignsAtOnceAndClosingThenAsksNothing) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}});
    RunFromChanger(d, 0, {[&](HWND dlg) {
                       const HWND changer = GetWindow(dlg, GW_OWNER);
                       // The changer stays disabled while the browser is open.
                       EXPECT_FALSE(IsWindowEnabled(changer));
                       // Set with a group selected changes nothing.
                       SelectItem(dlg, Root(Tree(dlg), L"Chroma"));
                       ui::Click(dlg, IDC_SET_POSITION);
                       EXPECT_EQ(L"DAPI", ui::ListItems(changer, IDC_POSITION_LIST)[0]);
                       SelectFilter(dlg, L"B-2A");
                       SendDlgItemMessageW(dlg, IDC_POSITION_COMBO, CB_SETCURSEL, 2, 0);
                       ui::Click(dlg, IDC_SET_POSITION);
                       EXPECT_EQ((std::vector<std::wstring>{L"DAPI", L"FITC", L"B-2A"}),
                                 ui::ListItems(changer, IDC_POSITION_LIST));
                       Close(dlg);
                   }});
    EXPECT_EQ(L"B-2A", NameAt(d, 3));
    EXPECT_EQ(L"DAPI", NameAt(d, 1));
}

struct SClosingCase {
    const char* name;
    int answer;
    const wchar_t* onPosition;
};

void PrintTo(const SClosingCase& c, std::ostream* os) {
    *os << c.name;
}

class Closing : public Browser, public testing::WithParamInterface<SClosingCase> {};

// Closing with a filter other than the position's selected asks once, under the Assign Filter
// Block caption. Yes assigns that filter to the position, and No closes leaving FITC there.
TEST_P(Closing, AnotherFilterSelectedAsksOnceYesAssigns) {
    const SClosingCase& c = GetParam();
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    std::wstring question, caption;
    RunFromChanger(d, 1,
                   {[&](HWND dlg) {
                        SelectFilter(dlg, L"B-2A");
                        Close(dlg);
                    },
                    [&](HWND box) {
                        question = ui::MessageText(box);
                        caption = ui::Text(box);
                        ui::Click(box, c.answer);
                    }});
    EXPECT_EQ(L"The selected filter 'B-2A' and filter 'FITC' on the position 2 are different!\n "
              L"Do you want to set filter 'B-2A' on the position 2?",
              question);
    EXPECT_EQ(L"Assign Filter Block", caption);
    EXPECT_EQ(c.onPosition, NameAt(d, 2));
}

INSTANTIATE_TEST_SUITE_P(Answers, Closing,
                         testing::Values(SClosingCase{"yes_assigns", IDYES, L"B-2A"},
                                         SClosingCase{"no_closes_only", IDNO, L"FITC"}),
                         [](const testing::TestParamInfo<SClosingCase>& info) {
                             return ui::CaseName(info.param.name);
                         });

// Once the browser closes, the changer is enabled again, the focus is on one of its direct
// children, and the static pointer to the current browser is cleared.
TEST_F(Browser, OwnerIsEnabledAgainAndEventsPairUpAfterTheBrowser) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    RunFromChanger(d, 0, {[&](HWND dlg) { Close(dlg); }}, [&](HWND changer) {
        EXPECT_TRUE(IsWindowEnabled(changer));
        EXPECT_EQ(changer, GetFocus() ? GetParent(GetFocus()) : nullptr);
    });
    EXPECT_EQ(nullptr, CVoFiltersDatabaseDlg::s_pCurrentBrowser);
}

} // namespace
