// The database browser's rules without its window: the groups of the tree, the preselection,
// the panel and buttons for a selection, the caption, the position choices, where the dialog
// goes and where the colour swatches lie.
#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"

#include "dialogs/filtersdatabase/filtersdatabase_model.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Copies the CVoStringW's characters into a std::wstring so that EXPECT_EQ compares contents, not
// pointers, and prints readable text when a check fails.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// One database record for a test. The type is a plain int so that values with no group, such as
// -1, 9 and 11, can be cast in; the placement defaults to the filter block that Tree also defaults
// to.
struct SRecord {
    const wchar_t* name;
    int type;
    EVoOpticalFilterPlacement placement = VO_OFP_FILTERBLOCK;
};

// Builds a database whose records keep the vector's order. The DatabaseOrderWithinAGroup case and
// the series runs depend on that order.
CVoFilterDatabase Database(const std::vector<SRecord>& records) {
    CVoFilterDatabase db;
    for (const SRecord& r : records) {
        // Each record goes into the slot at the current count, so record i ends up at index i.
        CFilterItem& item = db[db.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = static_cast<EFilterType>(r.type);
        // Every record gets an ordinary band-pass optical filter with the same fixed colour value
        // and null trailing arguments. Only the name, type and placement differ between records.
        item.m_cOpticalFilter =
            CVoOpticalFilter(CVoStringW(r.name), r.placement, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                             0xC0C0C0, nullptr, nullptr, nullptr);
    }
    return db;
}

// The tree in one line: each item as its key (filters by base name, groups by text), its
// children in brackets, the roots separated by blanks: "Zeruz[a,b] Custom".
std::wstring Outline(const SBrowserNode& node) {
    // Filters are keyed by m_strData because their m_strText carries leading blanks, as
    // ItemsCarryTheirTextDataAndStateImage shows. Groups are keyed by text because a vendor
    // group's data is empty.
    std::wstring text = node.m_eKind == eBrowserFilter ? W(node.m_strData) : W(node.m_strText);
    // A node with no children prints bare, without brackets, so an empty group reads "Custom", not
    // "Custom[]".
    if (node.m_aChildren.empty())
        return text;
    text += L'[';
    // Children are printed recursively and separated by commas. A series therefore nests as
    // label[filter,filter] inside its vendor's brackets.
    for (size_t i = 0; i < node.m_aChildren.size(); ++i)
        text += (i ? L"," : L"") + Outline(node.m_aChildren[i]);
    return text + L']';
}

// Roots are joined with single blanks. An empty tree gives an empty string.
std::wstring Outline(const std::vector<SBrowserNode>& tree) {
    std::wstring text;
    for (size_t i = 0; i < tree.size(); ++i)
        text += (i ? L" " : L"") + Outline(tree[i]);
    return text;
}

// The defaults describe a filter-block changer with no device class and no configuration. Such a
// changer gets no device group, so records of types 5 to 8 stay hidden.
std::vector<SBrowserNode> Tree(const std::vector<SRecord>& records,
                               EVoOpticalFilterPlacement placement = VO_OFP_FILTERBLOCK,
                               const wchar_t* deviceClass = L"",
                               std::optional<int> configuration = std::nullopt) {
    CVoFilterDatabase db = Database(records);
    return BuildBrowserTree(db, placement, CVoStringW(deviceClass), configuration);
}

// Turns each case's name field into the gtest parameter name. gtest needs these to be unique
// within a suite and made only of letters, digits and underscores, which holds for every name in
// the tables.
template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// --- The groups.

TEST(BrowserTree, ListsOnlyFiltersOfNoPlacementOrTheChangersOwn) {
    // Six records, one per placement value 0 to 5, all of type 0, so they would all land in the
    // first root if nothing filtered them.
    std::vector<SRecord> records;
    const wchar_t* const names[] = {L"p0", L"p1", L"p2", L"p3", L"p4", L"p5"};
    for (int p = 0; p <= 5; ++p)
        records.push_back({names[p], 0, static_cast<EVoOpticalFilterPlacement>(p)});
    // Each placement in turn is used as the changer's placement. The record made from placement 0
    // is expected in every tree, plus the one record whose placement equals the changer's.
    for (int p = 0; p <= 5; ++p) {
        // At p == 0 the own record is the p0 record itself, so nothing is appended. For p == 3 the
        // expected first root holds p0,p3.
        const std::wstring own = p == 0 ? L"" : std::wstring(L",") + names[p];
        EXPECT_EQ(L"Zeruz[p0" + own + L"] Custom",
                  Outline(Tree(records, static_cast<EVoOpticalFilterPlacement>(p))))
            << "placement " << p;
    }
}

// A table row: the gtest name, the records fed to Tree with default arguments, and the expected
// Outline.
struct SGroupsCase {
    const char* name;
    std::vector<SRecord> records;
    const wchar_t* outline;
};

// Shows that the first root and Custom are always present, even for an empty database, while empty
// vendor groups are dropped. Roots come in a fixed order whatever the record order. Records keep
// database order inside a group, with no sorting (b,a,c). Device types and unmapped types appear
// in no group here.
const SGroupsCase kGroupsCases[] = {
    {"EmptyDatabaseKeepsZeruzAndCustom", {}, L"Zeruz Custom"},
    {"EveryVendorInItsGroup",
     {{L"u", 2}, {L"z", 4}, {L"o", 3}, {L"s", 10}, {L"41a", 1}, {L"d", 0}},
     L"Zeruz[d] Chroma[41000[41a]] Semrock[s] Olympus[o] Zeiss[z] Custom[u]"},
    {"EmptyVendorGroupsRemoved", {{L"s", 10}}, L"Zeruz Semrock[s] Custom"},
    {"RecordsOfAnotherPlacementLeaveTheirGroupEmpty",
     {{L"s", 10, VO_OFP_EMISSION}, {L"41a", 1, VO_OFP_EXCITATION}, {L"u", 2, VO_OFP_EMISSION}},
     L"Zeruz Custom"},
    {"ConfocalFiltersNeedTheirDevice",
     {{L"d", 5}, {L"w6", 6}, {L"w7", 7}, {L"w8", 8}},
     L"Zeruz Custom"},
    {"DatabaseOrderWithinAGroup",
     {{L"b", 0}, {L"u2", 2}, {L"a", 0}, {L"u1", 2}, {L"c", 0, VO_OFP_NONE}},
     L"Zeruz[b,a,c] Custom[u2,u1]"},
    {"TypeNineAndAboveTenHaveNoGroup",
     {{L"t9", 9}, {L"t11", 11}, {L"t-1", -1}, {L"d", 0}},
     L"Zeruz[d] Custom"},
};

class BrowserGroups : public testing::TestWithParam<SGroupsCase> {};

// Every row runs through the same check: the whole tree must equal the expected outline string.
TEST_P(BrowserGroups, ShowsTheGroupsInOrder) {
    EXPECT_EQ(GetParam().outline, Outline(Tree(GetParam().records)));
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserGroups, testing::ValuesIn(kGroupsCases),
                         CaseName<SGroupsCase>);

// Covers the three kinds of data items carry. A vendor group has a label but empty data and no
// state image. A filter's text is its name padded with leading blanks while its data is the bare
// name. A series and the Custom group carry their label as both text and data, and the series also
// has a state image.
TEST(BrowserTree, ItemsCarryTheirTextDataAndStateImage) {
    const std::vector<SBrowserNode> tree = Tree({{L"d", 0}, {L"41a", 1}, {L"u", 2}});
    ASSERT_EQ(3u, tree.size());
    EXPECT_EQ(eBrowserVendorGroup, tree[0].m_eKind);
    EXPECT_EQ(L"", W(tree[0].m_strData));
    EXPECT_FALSE(tree[0].HasStateImage());
    const SBrowserNode& filter = tree[0].m_aChildren.at(0);
    EXPECT_EQ(eBrowserFilter, filter.m_eKind);
    EXPECT_EQ(L"          d", W(filter.m_strText));
    EXPECT_EQ(L"d", W(filter.m_strData));
    EXPECT_TRUE(filter.HasStateImage());
    const SBrowserNode& series = tree[1].m_aChildren.at(0);
    EXPECT_EQ(eBrowserSeriesGroup, series.m_eKind);
    EXPECT_EQ(L"41000", W(series.m_strText));
    EXPECT_EQ(L"41000", W(series.m_strData));
    EXPECT_TRUE(series.HasStateImage());
    EXPECT_EQ(eBrowserCustomGroup, tree[2].m_eKind);
    EXPECT_EQ(L"Custom", W(tree[2].m_strText));
    EXPECT_EQ(L"Custom", W(tree[2].m_strData));
}

// The two names are 300 and 301 characters long and differ only in the last one. Both filters must
// stay distinct, and the twin must be found at root 0, child 1, with no grandchild (-1). This
// shows keys are not cut short.
TEST(BrowserTree, KeepsTheWholeOfALongNameAsKey) {
    const std::wstring longName(300, L'x');
    const std::wstring twin = longName + L"y";
    const std::vector<SBrowserNode> tree = Tree({{longName.c_str(), 0}, {twin.c_str(), 0}});
    ASSERT_EQ(2u, tree[0].m_aChildren.size());
    EXPECT_EQ(longName, W(tree[0].m_aChildren[0].m_strData));
    EXPECT_EQ(twin, W(tree[0].m_aChildren[1].m_strData));
    const SBrowserPath path = FindPreselection(tree, CVoStringW(twin.c_str()));
    EXPECT_EQ((SBrowserPath{0, 1, -1}), path);
}

// --- Chroma series.

const SGroupsCase kSeriesCases[] = {
    {"RunsOfTheFirstTwoCharacters",
     {{L"41a", 1}, {L"41b", 1}, {L"11a", 1}, {L"41c", 1}},
     L"Zeruz Chroma[41000[41a,41b],11000[11a],41000[41c]] Custom"},
    {"UnknownPrefixIsItsOwnLabel",
     {{L"99x", 1}, {L"Z5y", 1}},
     L"Zeruz Chroma[99[99x],Z500[Z5y]] Custom"},
    {"OtherTypesDoNotBreakARun",
     {{L"41a", 1}, {L"d", 0}, {L"41b", 1}},
     L"Zeruz[d] Chroma[41000[41a,41b]] Custom"},
    {"FiltersOfAnotherPlacementDoNotBreakARun",
     {{L"41a", 1}, {L"11a", 1, VO_OFP_EMISSION}, {L"41b", 1}},
     L"Zeruz Chroma[41000[41a,41b]] Custom"},
    {"FirstNameStartingWithTwoBlanksGetsAGroup",
     {{L"  a", 1}, {L"  b", 1}},
     L"Zeruz Chroma[  [  a,  b]] Custom"},
};

// Consecutive type-1 records whose first two characters match form one series group. A later run
// with the same prefix opens a second group, as in 41000 twice. Records of other types or other
// placements are skipped without breaking a run. The labels are taken exactly as the expected
// outlines give them.
INSTANTIATE_TEST_SUITE_P(ChromaSeries, BrowserGroups, testing::ValuesIn(kSeriesCases),
                         CaseName<SGroupsCase>);

// --- Device groups.

const std::vector<SRecord> kConfocalRecords = {
    {L"d", 5},
    {L"w6", 6},
    {L"w7", 7},
    {L"w8", 8},
    {L"z", 0},
    {L"t9", 9},
    {L"u", 2, VO_OFP_EMISSION},
};

// A row for a changer: its device class string, the optional configuration read from it, and the
// expected outline.
struct SDeviceCase {
    const char* name;
    const wchar_t* deviceClass;
    std::optional<int> configuration;
    const wchar_t* outline;
};

// One class string needs an exact, case-sensitive match: a suffix or other case gives no device
// group. The spinning-disc class is found anywhere inside a longer name but not when cut short.
// Configuration 0 or none admits w7, 1 to 3 admit w6, and 4 admits w8. Any other value admits all
// records of the changer's placement, so z appears twice and u (emission) does not.
const SDeviceCase kDeviceCases[] = {
    {"DSDByItsExactClass", L"CVoDSDDevice", std::nullopt, L"Zeruz[z] DSD[d] Custom"},
    {"DSDClassWithSuffix", L"CVoDSDDeviceEx", std::nullopt, L"Zeruz[z] Custom"},
    {"DSDClassInOtherCase", L"cvodsddevice", std::nullopt, L"Zeruz[z] Custom"},
    {"UnknownChanger", L"", std::nullopt, L"Zeruz[z] Custom"},
    {"PlainChanger", L"CVoSimFilterChangerDevice", 1, L"Zeruz[z] Custom"},
    {"W1Configuration0", L"CVoSpinningDisc_W1Device", 0, L"Zeruz[z] CSU-W1[w7] Custom"},
    {"W1Configuration1", L"CVoSpinningDisc_W1Device", 1, L"Zeruz[z] CSU-W1[w6] Custom"},
    {"W1Configuration2", L"CVoSpinningDisc_W1Device", 2, L"Zeruz[z] CSU-W1[w6] Custom"},
    {"W1Configuration3", L"CVoSpinningDisc_W1Device", 3, L"Zeruz[z] CSU-W1[w6] Custom"},
    {"W1Configuration4", L"CVoSpinningDisc_W1Device", 4, L"Zeruz[z] CSU-W1[w8] Custom"},
    {"W1WithoutConfigurationReadsZero", L"CVoSpinningDisc_W1Device", std::nullopt,
     L"Zeruz[z] CSU-W1[w7] Custom"},
    // Any other value admits every record of every type that has the changer's placement.
    {"W1Configuration5", L"CVoSpinningDisc_W1Device", 5,
     L"Zeruz[z] CSU-W1[d,w6,w7,w8,z,t9] Custom"},
    {"W1ConfigurationNegative", L"CVoSpinningDisc_W1Device", -1,
     L"Zeruz[z] CSU-W1[d,w6,w7,w8,z,t9] Custom"},
    {"W1ClassFoundInsideALongerName", L"MyCVoSpinningDisc_W1DeviceV2", 4,
     L"Zeruz[z] CSU-W1[w8] Custom"},
    {"W1ClassCut", L"CVoSpinningDisc_W1", 0, L"Zeruz[z] Custom"},
};

class BrowserDeviceGroups : public testing::TestWithParam<SDeviceCase> {};

TEST_P(BrowserDeviceGroups, FollowTheDeviceClassAndConfiguration) {
    const SDeviceCase& c = GetParam();
    // All rows share kConfocalRecords and the filter-block placement. Only the class and
    // configuration vary.
    EXPECT_EQ(c.outline,
              Outline(Tree(kConfocalRecords, VO_OFP_FILTERBLOCK, c.deviceClass, c.configuration)));
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserDeviceGroups, testing::ValuesIn(kDeviceCases),
                         CaseName<SDeviceCase>);

// Resetting the simulated device manager both before and after means changers added in one test
// are never seen by another.
class BrowserDeviceQuery : public testing::Test {
protected:
    void SetUp() override { CVoSimDeviceManager::Reset(); }
    void TearDown() override { CVoSimDeviceManager::Reset(); }
};

// Shows that the configuration is read only for the spinning-disc class. A unit of that class with
// no configuration set reports 0. A unit of the other class reports none even though 3 was set. An
// unknown or empty key gives an empty class and no configuration.
TEST_F(BrowserDeviceQuery, AsksTheConfigurationOnlyOfACSUW1Unit) {
    const auto w1 = CVoSimDeviceManager::AddFilterChanger(L"W1 Dichroic", 4);
    ASSERT_TRUE(CVoSimDeviceManager::SetPhysicalDeviceClass(w1, L"CVoSpinningDisc_W1Device"));
    ASSERT_TRUE(CVoSimDeviceManager::SetConfiguration(w1, 2));
    const auto silent = CVoSimDeviceManager::AddFilterChanger(L"W1 Silent", 4);
    ASSERT_TRUE(CVoSimDeviceManager::SetPhysicalDeviceClass(silent, L"CVoSpinningDisc_W1Device"));
    const auto dsd = CVoSimDeviceManager::AddFilterChanger(L"DSD Cube", 4);
    ASSERT_TRUE(CVoSimDeviceManager::SetPhysicalDeviceClass(dsd, L"CVoDSDDevice"));
    ASSERT_TRUE(CVoSimDeviceManager::SetConfiguration(dsd, 3));

    const struct {
        const wchar_t* key;
        const wchar_t* deviceClass;
        std::optional<int> configuration;
    } cases[] = {
        {L"W1 Dichroic", L"CVoSpinningDisc_W1Device", 2},
        {L"W1 Silent", L"CVoSpinningDisc_W1Device", 0},
        {L"DSD Cube", L"CVoDSDDevice", std::nullopt},
        {L"No such changer", L"", std::nullopt},
        {L"", L"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Looks up the changer by its name key alone.
        const SBrowserDevice device = QueryChangerDevice(CVoStringW(c.key));
        EXPECT_EQ(c.deviceClass, W(device.m_strClass)) << testing::PrintToString(c.key);
        EXPECT_EQ(c.configuration, device.m_oConfiguration) << testing::PrintToString(c.key);
    }
}

// --- Preselection.

SBrowserNode Node(EBrowserItemKind kind, const wchar_t* data,
                  std::vector<SBrowserNode> children = {}) {
    // Builds a hand-made node whose text and data are both the given string, so Outline and
    // FindPreselection see the same key for it.
    SBrowserNode node;
    node.m_eKind = kind;
    node.m_strText = data;
    node.m_strData = data;
    node.m_aChildren = std::move(children);
    return node;
}

SBrowserNode Filter(const wchar_t* name) {
    // Leaf filters come from the model's own factory rather than Node, so they carry whatever text
    // and state the real tree gives filters.
    return BrowserFilterNode(CVoStringW(name));
}

// Roots whose own data would match, a series whose label equals a filter's name, names that
// come back in several places.
std::vector<SBrowserNode> WalkTree() {
    // Root 0 has data "x" and one filter a. Root 1 holds b, series s[x,c,x], x and series c[c].
    // Root 2 is Custom[b].
    return {
        Node(eBrowserVendorGroup, L"x", {Filter(L"a")}),
        Node(eBrowserVendorGroup, L"",
             {Filter(L"b"),
              Node(eBrowserSeriesGroup, L"s", {Filter(L"x"), Filter(L"c"), Filter(L"x")}),
              Filter(L"x"), Node(eBrowserSeriesGroup, L"c", {Filter(L"c")})}),
        Node(eBrowserCustomGroup, L"Custom", {Filter(L"b")}),
    };
}

// The expected paths fit this rule. Roots are skipped. Children are walked in order, and the first
// child whose subtree matches decides. If that child matches itself it is taken, otherwise its
// last matching grandchild is. An empty path {} means no match.
TEST(BrowserPreselection, SelectsTheLastMatchInTheFirstSubtreeThatHasOne) {
    const struct {
        const wchar_t* target;
        SBrowserPath path;
    } cases[] = {
        {L"a", {0, 0, -1}}, {L"b", {1, 0, -1}}, // the first of two children named b
        {L"x", {1, 1, 2}},                      // the series' second x, not the child x after it
        {L"s", {1, 1, -1}},                     // a series group by its label
        {L"c", {1, 1, 1}}, // inside the first series, not the series labelled c
        {L"Custom", {}},   // roots are never compared
        {L"", {}},          {L"none", {}},
    };
    // The tree is built once and shared by every case, since FindPreselection only reads it.
    const std::vector<SBrowserNode> tree = WalkTree();
    for (const auto& c : cases) {
        const SBrowserPath path = FindPreselection(tree, CVoStringW(c.target));
        EXPECT_EQ(c.path, path) << testing::PrintToString(c.target) << " gives " << path.m_nRoot
                                << "," << path.m_nChild << "," << path.m_nGrandchild;
    }
}

// The series built from "XY" is labelled "XY" and matches the target, as does its own filter. The
// series is chosen at {1,0,-1} rather than the filter at {1,0,0}, so a matching child wins over
// its grandchildren.
TEST(BrowserPreselection, SeriesLabelEqualToItsOwnFilterSelectsTheSeries) {
    const std::vector<SBrowserNode> tree = Tree({{L"XY", 1}});
    const SBrowserPath path = FindPreselection(tree, CVoStringW(L"XY"));
    EXPECT_EQ((SBrowserPath{1, 0, -1}), path);
    ASSERT_NE(nullptr, BrowserNodeAt(tree, path));
    EXPECT_EQ(eBrowserSeriesGroup, BrowserNodeAt(tree, path)->m_eKind);
}

// -1 marks a level that is not used. The refused paths are: the empty path, root 3 past the end,
// child 1 of a root with one child, grandchild 0 under the leaf b, a grandchild given without a
// child, and grandchild 3 of a series with three filters.
TEST(BrowserPreselection, NodeAtFollowsThePathAndRefusesOthers) {
    const std::vector<SBrowserNode> tree = WalkTree();
    ASSERT_NE(nullptr, BrowserNodeAt(tree, {1, 1, 1}));
    EXPECT_EQ(L"c", W(BrowserNodeAt(tree, {1, 1, 1})->m_strData));
    EXPECT_EQ(L"Custom", W(BrowserNodeAt(tree, {2, -1, -1})->m_strData));
    for (const SBrowserPath& outside :
         {SBrowserPath{}, SBrowserPath{3, -1, -1}, SBrowserPath{0, 1, -1}, SBrowserPath{1, 0, 0},
          SBrowserPath{1, -1, 0}, SBrowserPath{1, 1, 3}})
        EXPECT_EQ(nullptr, BrowserNodeAt(tree, outside))
            << outside.m_nRoot << "," << outside.m_nChild << "," << outside.m_nGrandchild;
}

// The real catalogue, with one user filter and one renamed catalogue filter.
class BrowserCatalogue : public testing::Test {
protected:
    // Clears the global database before loading the catalogue, so every test starts from the same
    // records. It then adds the user's "My Cube" and gives the catalogue's FITC the user name "My
    // Green".
    void SetUp() override {
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
        CVoOpticalFilter mine(CVoStringW(L"My Cube"), VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                              VO_OFST_BANDPASS, 0xFF, nullptr, nullptr, nullptr);
        CVoFilterDialog::AddNewFilter(&mine, false);
        unsigned index = 0;
        // FindFilter returning 0 is read as found, with index set to the record. A fatal failure
        // here stops gtest from running the test body.
        ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"FITC"), index, eNameBase));
        g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(L"My Green"));
    }
    // Clears the global database again so later tests never see this fixture's catalogue or its
    // changes.
    void TearDown() override { g_sFilterDatabase = CVoFilterDatabase(); }

    // The browser's object cannot be copied (it holds the toolbar on Windows).
    static void Fill(CVoFiltersDatabaseDlg& browser, uint32_t position, const wchar_t* selectName) {
        // Position 0 holds a renamed filter, given as base name then shown name. Position 1 holds
        // an unrenamed one, and position 2 is reserved.
        browser.m_aPositions = {{L"FITC", L"My Green"},
                                {L"B-2A", L"B-2A"},
                                {kReservedPositionMarker, kReservedPositionMarker}};
        browser.m_nPosition = position;
        browser.m_strSelectName = selectName;
    }

    // A member, so it is constructed before SetUp runs and lives until after TearDown.
    CTestStorage m_storage;
};

TEST_F(BrowserCatalogue, CubeTurretListsTheMakersChromaSemrockAndCustomGroups) {
    // An empty device class and no configuration, so no device group appears among the roots.
    const std::vector<SBrowserNode> tree =
        BuildBrowserTree(g_sFilterDatabase, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    std::vector<std::wstring> roots;
    for (const SBrowserNode& root : tree)
        roots.push_back(W(root.m_strText));
    EXPECT_EQ((std::vector<std::wstring>{L"Zeruz", L"Chroma", L"Semrock", L"Custom"}), roots);
    // The Custom root holds only the filter added in SetUp, so the loaded catalogue has no record
    // in that group.
    EXPECT_EQ(L"Custom[My Cube]", Outline(tree.back()));
}

// An in-range, unreserved position gives its base name, even when the select name differs. A
// reserved position or one past the records (7) falls back to the select name. An empty select
// name gives an empty target, which finds nothing.
TEST_F(BrowserCatalogue, PreselectsThePositionsFilterOrTheSelectName) {
    const std::vector<SBrowserNode> tree =
        BuildBrowserTree(g_sFilterDatabase, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    const struct {
        const char* name;
        uint32_t position;
        const wchar_t* selectName;
        const wchar_t* target;
        const wchar_t* root; // null: nothing selected
    } cases[] = {
        {"B-2A", 1, L"FITC", L"B-2A", L"Zeruz"},
        {"RenamedFilterByBaseName", 0, L"", L"FITC", L"Zeruz"},
        {"MarkerWithEmptySelectName", 2, L"", L"", nullptr},
        {"MarkerWithSelectName", 2, L"My Cube", L"My Cube", L"Custom"},
        {"PositionOutsideTheRecords", 7, L"B-2A", L"B-2A", L"Zeruz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVoFiltersDatabaseDlg browser;
        Fill(browser, c.position, c.selectName);
        const CVoStringW target = PreselectionTarget(browser);
        EXPECT_EQ(c.target, W(target));
        // The tree is searched by base name, so FITC is found under its key although it is shown
        // as "My Green".
        const SBrowserPath path = FindPreselection(tree, target);
        if (!c.root) {
            EXPECT_FALSE(path.IsValid());
            continue;
        }
        ASSERT_NE(nullptr, BrowserNodeAt(tree, path));
        EXPECT_EQ(c.target, W(BrowserNodeAt(tree, path)->m_strData));
        // The cast is valid only because BrowserNodeAt was just found non-null for this path.
        EXPECT_EQ(c.root, W(tree[static_cast<size_t>(path.m_nRoot)].m_strText));
    }
}

// --- The panel and the buttons.

struct SPanelCase {
    const char* name;
    bool hasChildren;
    const wchar_t* data;
    bool filter;
    bool hideLabels;
    const wchar_t* shownName;
    bool nameEnabled;
    bool editAndDelete;
    bool duplicate;
};

// A filter always enables its name, except for Full and Empty, and always enables duplicate. Edit
// and delete come together and only for the rows marked: one catalogue record and the user's own
// cube. Groups, the empty Custom leaf and no selection enable nothing. A name missing from the
// database, or a shown name used as a key, also hides the group labels.
const SPanelCase kPanelCases[] = {
    {"MakersFilter", false, L"B-2A", true, false, L"B-2A", true, false, true},
    {"RenamedFilterShowsItsUserName", false, L"FITC", true, false, L"My Green", true, false, true},
    {"ChromaFilter", false, L"11001v2 - Blue", true, false, L"11001v2 - Blue", true, false, true},
    {"SemrockFilter", false, L"96369 - LED-DAPI-A (DAPI)", true, false,
     L"96369 - LED-DAPI-A (DAPI)", true, true, true},
    {"UserFilter", false, L"My Cube", true, false, L"My Cube", true, true, true},
    {"FullIsNotRenamed", false, L"Full", true, false, L"Full", false, false, true},
    {"EmptyIsNotRenamed", false, L"Empty", true, false, L"Empty", false, false, true},
    {"SeriesGroup", true, L"41000", false, false, L"", false, false, false},
    {"VendorGroup", true, nullptr, false, false, L"", false, false, false},
    {"EmptyCustomGroup", false, L"Custom", false, false, L"", false, false, false},
    {"NothingSelected", false, nullptr, false, false, L"", false, false, false},
    {"NameNoLongerInTheDatabase", false, L"Gone", false, true, L"", false, false, false},
    {"ShownNameIsNoKey", false, L"My Green", false, true, L"", false, false, false},
};

// Combines the catalogue fixture with a parameter so each panel row runs on the loaded, renamed
// database.
class BrowserPanel : public BrowserCatalogue, public testing::WithParamInterface<SPanelCase> {};

// BrowserPanelFor takes whether the item has children and its data string, which may be null.
TEST_P(BrowserPanel, FollowsTheSelection) {
    const SPanelCase& c = GetParam();
    const SBrowserPanel panel = BrowserPanelFor(g_sFilterDatabase, c.hasChildren, c.data);
    EXPECT_EQ(c.filter, panel.m_bFilter);
    EXPECT_EQ(c.hideLabels, panel.m_bHideGroupLabels);
    EXPECT_EQ(c.shownName, W(panel.m_strName));
    EXPECT_EQ(c.nameEnabled, panel.m_bNameEnabled);
    EXPECT_EQ(c.editAndDelete, panel.m_bEditEnabled);
    EXPECT_EQ(c.editAndDelete, panel.m_bDeleteEnabled);
    EXPECT_EQ(c.duplicate, panel.m_bDuplicateEnabled);
    // Anything that is not a filter must come with an empty description.
    if (!c.filter) {
        EXPECT_EQ(0u, panel.m_cDescription.rows);
        return;
    }
    unsigned index = 0;
    // The expected description is built independently from the same record, looked up by base
    // name.
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(c.data), index, eNameBase));
    // The special rows are recognised by the base name, also for a renamed filter.
    const SFilterDescription expected =
        DescribeFilter(g_sFilterDatabase[index].m_cOpticalFilter, CVoStringW(c.data));
    EXPECT_EQ(W(expected.word), W(panel.m_cDescription.word));
    ASSERT_EQ(expected.rows, panel.m_cDescription.rows);
    for (unsigned r = 0; r < expected.rows; ++r) {
        EXPECT_EQ(W(expected.left[r]), W(panel.m_cDescription.left[r])) << r;
        EXPECT_EQ(W(expected.right[r]), W(panel.m_cDescription.right[r])) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserPanel, testing::ValuesIn(kPanelCases), CaseName<SPanelCase>);

// Unlike the NothingSelected row, where BrowserPanelFor with null data leaves the group labels
// shown, this panel hides them, and it still enables nothing.
TEST_F(BrowserCatalogue, NothingSelectedHidesAndDisablesEverything) {
    const SBrowserPanel panel = NothingSelectedPanel();
    EXPECT_FALSE(panel.m_bFilter);
    EXPECT_TRUE(panel.m_bHideGroupLabels);
    EXPECT_EQ(0u, panel.m_cDescription.rows);
    EXPECT_EQ(L"", W(panel.m_strName));
    EXPECT_FALSE(panel.m_bNameEnabled || panel.m_bEditEnabled || panel.m_bDeleteEnabled ||
                 panel.m_bDuplicateEnabled);
}

// A base name resolves to its shown name with result 0. The shown name "My Green" is not a key, so
// the lookup returns -9.
TEST_F(BrowserCatalogue, ShownNameOfABaseName) {
    const CVoFiltersDatabaseDlg browser;
    CVoStringW shown(L"untouched");
    EXPECT_EQ(0, browser.GetShownName(shown, CVoStringW(L"FITC")));
    EXPECT_EQ(L"My Green", W(shown));
    EXPECT_EQ(-9, browser.GetShownName(shown, CVoStringW(L"My Green")));
    EXPECT_EQ(L"My Green", W(shown));
}

// An item counts as a filter only when it is a leaf with data that is non-null, non-empty and not
// exactly "Custom". The match is case-sensitive and a trailing blank counts, so "Custom " and
// "custom" are filters.
TEST(BrowserFilterItem, IsALeafWithANameOtherThanCustom) {
    const struct {
        bool hasChildren;
        const wchar_t* data;
        bool filter;
    } cases[] = {
        {false, L"B-2A", true},   {true, L"B-2A", false},    {false, nullptr, false},
        {false, L"", false},      {false, L"Custom", false}, {false, L"Custom ", true},
        {false, L"custom", true}, {true, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter, IsFilterItem(c.hasChildren, c.data))
            << c.hasChildren << " " << testing::PrintToString(c.data);
}

// --- Caption, labels and position choices.

TEST(BrowserCaption, NamesWhatIsAssigned) {
    // Only three placement values get an assign caption. The others, including the out-of-range
    // -1, fall back to the plain database caption.
    const struct {
        int placement;
        const wchar_t* caption;
    } cases[] = {
        {3, L"Assign Filter Block"},      {2, L"Assign Emission Filter"},
        {1, L"Assign Excitation Filter"}, {0, L"Filter Database"},
        {4, L"Filter Database"},          {5, L"Filter Database"},
        {-1, L"Filter Database"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.caption, W(BrowserCaption(static_cast<EVoOpticalFilterPlacement>(c.placement))))
            << c.placement;
}

TEST(BrowserLabels, KindFiveRenamesAndWidensTheEmissionLabels) {
    CVoStringW excitation(L"Excitation");
    CVoStringW emission(L"Emission");
    // The same two strings are reused across the loop. Each check therefore also shows that the
    // earlier calls with other kinds left them unchanged and returned false.
    for (const EVoFilterType kind : {eVoFilterTypeNone, eVoFilterTypeExcitationWheel,
                                     eVoFilterTypeFilterBlock, eVoFilterTypeExcitationTurret}) {
        EXPECT_FALSE(ReflectionLabels(kind, excitation, emission)) << kind;
        EXPECT_EQ(L"Excitation", W(excitation));
        EXPECT_EQ(L"Emission", W(emission));
    }
    // Only the filter-block-turret kind returns true, and it rewrites both labels.
    EXPECT_TRUE(ReflectionLabels(eVoFilterTypeFilterBlockTurret, excitation, emission));
    EXPECT_EQ(L"Emission Refl.", W(excitation));
    EXPECT_EQ(L"Emission Pass.", W(emission));

    const struct {
        int width;
        int widened;
    } widths[] = {{40, 52}, {33, 43}, {35, 46}, {25, 33}, {5, 7}, {0, 0}, {60, 78}};
    for (const auto& w : widths)
        EXPECT_EQ(w.widened, WidenedLabelWidth(w.width)) << w.width;
}

TEST(BrowserPositions, OfferEveryPositionThatIsNotReserved) {
    const SPositionFilterName reserved{kReservedPositionMarker, kReservedPositionMarker};
    // Two reserved slots and one with empty names. Only the marker excludes a position; empty
    // names are still offered.
    const std::vector<SPositionFilterName> positions = {
        {L"DAPI", L"DAPI"}, reserved, {L"FITC", L"My Green"}, {L"", L""}, reserved};
    const SBrowserPositionChoice choice = PositionChoices(positions, 2);
    std::vector<std::wstring> texts;
    std::vector<uint32_t> data;
    for (const SBrowserPositionEntry& e : choice.m_aEntries) {
        texts.push_back(W(e.m_strText));
        data.push_back(e.m_uPosition);
    }
    // The text numbers positions from 1 while m_uPosition keeps the zero-based index, so slot 2
    // reads "Position 3".
    EXPECT_EQ((std::vector<std::wstring>{L"Position 1", L"Position 3", L"Position 4"}), texts);
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 3}), data);

    const struct {
        uint32_t position;
        int selected;
    } selections[] = {{0, 0}, {2, 1}, {3, 2}, {1, 0}, {4, 0}, {9, 0}};
    for (const auto& s : selections)
        EXPECT_EQ(s.selected, PositionChoices(positions, s.position).m_nSelected) << s.position;

    // When nothing can be offered, whether all slots are reserved or the list is empty, the
    // selection is -1.
    const SBrowserPositionChoice none = PositionChoices({reserved, reserved}, 0);
    EXPECT_TRUE(none.m_aEntries.empty());
    EXPECT_EQ(-1, none.m_nSelected);
    EXPECT_EQ(-1, PositionChoices({}, 0).m_nSelected);
}

// --- Geometry.

struct SPlaceCase {
    const char* name;
    SBrowserRect owner;
    SBrowserRect browser;
    SBrowserRect placed;
};

// The browser's top-left goes to the owner's centre and its size is kept. It is then shifted left
// if its right edge passes the screen width, or up if its bottom passes the work-area height.
// Nothing clamps it at 0: the owner centre (50,50) with a width of 2000 gives right 2050, which is
// moved to 1920, so left becomes -80.
const SPlaceCase kPlaceCases[] = {
    {"CornerAtTheOwnersCentre", {100, 100, 500, 400}, {0, 0, 200, 100}, {300, 250, 500, 350}},
    {"OddOwnerSizeTakesIntegerHalves", {0, 0, 401, 301}, {0, 0, 200, 100}, {201, 150, 401, 250}},
    {"SizeKeptFromAnyOrigin", {100, 100, 500, 400}, {37, 41, 237, 141}, {300, 250, 500, 350}},
    {"MovedLeftToTheVirtualScreensWidth",
     {1500, 100, 1900, 400},
     {0, 0, 600, 100},
     {1320, 250, 1920, 350}},
    {"MovedUpToTheWorkAreasHeight", {100, 800, 500, 1000}, {0, 0, 200, 400}, {300, 650, 500, 1050}},
    {"ExactlyFittingStays", {1520, 950, 1920, 1050}, {0, 0, 200, 50}, {1720, 1000, 1920, 1050}},
    {"WiderThanTheScreenStartsLeftOfIt", {0, 0, 100, 100}, {0, 0, 2000, 100}, {-80, 50, 1920, 150}},
};

class BrowserPlacement : public testing::TestWithParam<SPlaceCase> {};

TEST_P(BrowserPlacement, CentresOnTheOwnerWithinTheScreen) {
    const SPlaceCase& c = GetParam();
    // The two numbers are the screen width and work-area height that all the placement rows are
    // computed against.
    const SBrowserRect placed = PlaceBrowser(c.owner, c.browser, 1920, 1050);
    EXPECT_EQ(c.placed, placed) << placed.left << "," << placed.top << "," << placed.right << ","
                                << placed.bottom;
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserPlacement, testing::ValuesIn(kPlaceCases),
                         CaseName<SPlaceCase>);

// The area is inset by 2 on the top, left and bottom, and its right edge is left + prefix − 2.
// With a prefix of 60 the right edge becomes 58, past the rect's own right edge of 40, so it is
// not clipped.
TEST(BrowserSwatches, AreaLeavesTwoPixelsAroundThePrefix) {
    EXPECT_EQ((SBrowserRect{102, 22, 128, 34}), SwatchArea({100, 20, 180, 36}, 30));
    EXPECT_EQ((SBrowserRect{2, 2, 58, 14}), SwatchArea({0, 0, 40, 16}, 60));
}

struct SSwatchCase {
    const char* name;
    std::vector<uint32_t> colours;
    std::vector<SBrowserSwatch> swatches;
};

// The fill used when a filter yields no colour.
constexpr uint32_t kFace = 0xF0F0F0;
// 40 pixels wide, from 10 to 50, which makes the per-colour steps in the table easy to trace.
constexpr SBrowserRect kArea{10, 2, 50, 14};

// With one colour or none the area itself is returned. Otherwise the step is width / count, using
// integer division. Swatch i starts at left + i × step and ends one pixel past the next start.
// With three colours the step is 13, so the last swatch ends at 50. Only five colours are drawn:
// seven colours give a step of 8.
const SSwatchCase kSwatchCases[] = {
    {"OneColourFillsTheArea", {0x0000FF}, {{kArea, 0x0000FF}}},
    {"NoColourIsButtonFace", {}, {{kArea, kFace}}},
    {"TwoColoursShareTheMiddleBorder", {1, 2}, {{{10, 2, 31, 14}, 1}, {{30, 2, 51, 14}, 2}}},
    {"FourColoursOfEqualWidth",
     {1, 2, 3, 4},
     {{{10, 2, 21, 14}, 1}, {{20, 2, 31, 14}, 2}, {{30, 2, 41, 14}, 3}, {{40, 2, 51, 14}, 4}}},
    {"ThreeColoursLeaveTheRemainder",
     {1, 2, 3},
     {{{10, 2, 24, 14}, 1}, {{23, 2, 37, 14}, 2}, {{36, 2, 50, 14}, 3}}},
    {"MoreThanFiveDrawFive",
     {1, 2, 3, 4, 5, 6, 7},
     {{{10, 2, 19, 14}, 1},
      {{18, 2, 27, 14}, 2},
      {{26, 2, 35, 14}, 3},
      {{34, 2, 43, 14}, 4},
      {{42, 2, 51, 14}, 5}}},
};

class BrowserSwatchGeometry : public testing::TestWithParam<SSwatchCase> {};

TEST_P(BrowserSwatchGeometry, SplitsTheAreaByColour) {
    const SSwatchCase& c = GetParam();
    // The raw pointer and count are passed. For the empty row the count is 0, so the pointer is
    // never read.
    const std::vector<SBrowserSwatch> swatches =
        ColorSwatches(kArea, c.colours.data(), static_cast<int>(c.colours.size()), kFace);
    ASSERT_EQ(c.swatches.size(), swatches.size());
    for (size_t i = 0; i < swatches.size(); ++i) {
        const SBrowserRect& r = swatches[i].m_cRect;
        EXPECT_EQ(c.swatches[i].m_cRect, r)
            << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(c.swatches[i].m_uColour, swatches[i].m_uColour) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserSwatchGeometry, testing::ValuesIn(kSwatchCases),
                         CaseName<SSwatchCase>);

// FilterSwatches must agree with GetColorsFromFilter. A filter with no colours gives a single
// button-face swatch, and the others give one swatch per colour in the same order.
TEST_F(BrowserCatalogue, FilterSwatchesTakeTheFiltersBandColours) {
    const struct {
        const wchar_t* name;
        int count; // 0: one swatch of button face
    } cases[] = {{L"DAPI-FITC-TRITC", 3}, {L"FITC", 1}, {L"Full", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        unsigned index = 0;
        ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(c.name), index, eNameBase));
        const CVoOpticalFilter& filter = g_sFilterDatabase[index].m_cOpticalFilter;
        uint32_t colours[kMaxColorSwatches] = {};
        // The count goes in as the array's capacity and comes back as the number of colours
        // written.
        int32_t count = kMaxColorSwatches;
        CVoFilterDialog::GetColorsFromFilter(&filter, colours, count);
        ASSERT_EQ(c.count, count);
        const std::vector<SBrowserSwatch> swatches = FilterSwatches(filter, kArea, kFace);
        ASSERT_EQ(static_cast<size_t>(c.count ? c.count : 1), swatches.size());
        for (size_t i = 0; i < swatches.size(); ++i)
            EXPECT_EQ(c.count ? colours[i] : kFace, swatches[i].m_uColour) << i;
    }
}

} // namespace
