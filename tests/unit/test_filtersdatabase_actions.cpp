// What the database browser's buttons and name edit change, without its window: assignment to
// a position, the closing question, renaming, the filter editor's starts and results, the
// deletion question and the tree kept beside the window's.
#include "filtergui/filtergui.h"

#include "dialogs/filtersdatabase/filtersdatabase_actions.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares wide strings by content and prints them readably on failure.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// Uses each table row's name as the name of its parameterised test.
template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A filter-block bandpass filter with no spectra. The tests show that GetName returns the user
// name when one is set, and the base name otherwise.
CVoOpticalFilter Filter(const wchar_t* name, const wchar_t* userName = L"") {
    CVoOpticalFilter filter(CVoStringW(name), VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                            0xC0C0C0, nullptr, nullptr, nullptr);
    filter.SetUserName(CVoStringW(userName));
    return filter;
}

// The global database holds B-2A, FITC shown as "My Green", the user filter Mine and the user
// filter Other shown as "Shown Other"; the device manager is empty.
class BrowserActions : public testing::Test {
protected:
    // The device manager and the global database are reset before each test, so every test starts
    // from the same four records. Position 0 shows FITC under its user name, position 2 is the
    // reserved marker, and position 3 holds FITC under a shown name that no longer matches its
    // record.
    void SetUp() override {
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
        Add(L"B-2A", eFilterTypeDefault);
        Add(L"FITC", eFilterTypeDefault, L"My Green");
        Add(L"Mine", eFilterTypeUser);
        Add(L"Other", eFilterTypeUser, L"Shown Other");
        m_browser.m_aPositions = {{L"FITC", L"My Green"},
                                  {L"B-2A", L"B-2A"},
                                  {kReservedPositionMarker, kReservedPositionMarker},
                                  {L"FITC", L"Old Green"}};
    }
    // Clears the same globals so that records and changers do not reach later tests.
    void TearDown() override {
        g_sFilterDatabase = CVoFilterDatabase();
        CVoSimDeviceManager::Reset();
    }

    // Writes into the slot at the current count. The slot is reset first because a slot past the
    // count keeps what it held before.
    static void Add(const wchar_t* name, EFilterType type, const wchar_t* userName = L"") {
        CFilterItem& item = g_sFilterDatabase[g_sFilterDatabase.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = type;
        item.m_cOpticalFilter = Filter(name, userName);
    }

    // FindFilter returns 0 on a match. On a miss the test is marked failed, but the record at
    // index 0 is still returned.
    static const CFilterItem& Record(const wchar_t* baseName) {
        unsigned index = 0;
        EXPECT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(baseName), index, eNameBase));
        return g_sFilterDatabase[index];
    }

    // The shown names of the positions, in position order, for comparing the whole list at once.
    std::vector<std::wstring> UserNames() const {
        std::vector<std::wstring> names;
        for (const SPositionFilterName& p : m_browser.m_aPositions)
            names.push_back(W(p.m_strUserName));
        return names;
    }

    CTestStorage m_storage;
    CVoFiltersDatabaseDlg m_browser;
};

// --- Assignment and closing.

TEST_F(BrowserActions, SetPutsTheSelectedFilterOnTheChosenPositionAndClosingAsksNothing) {
    // Assigning stores the selected filter in m_cFilter and writes its base name and shown name
    // into the chosen position. Closing then asks nothing, because the position holds that same
    // filter.
    ASSERT_TRUE(AssignSelectedFilter(m_browser, g_sFilterDatabase, CVoStringW(L"FITC"), 1));
    EXPECT_EQ(L"FITC", W(m_browser.m_cFilter.GetOriginalName()));
    EXPECT_EQ(L"FITC", W(m_browser.m_aPositions[1].m_strName));
    EXPECT_EQ(L"My Green", W(m_browser.m_aPositions[1].m_strUserName));
    EXPECT_FALSE(ClosingQuestion(m_browser, g_sFilterDatabase, CVoStringW(L"FITC"), 1));
}

// A filter without a user name: the record takes its empty user name, as the opener's shown
// name it still means the same filter.
TEST_F(BrowserActions, SetOfAFilterWithoutUserNameStoresAnEmptyUserName) {
    // B-2A has no user name, so the position stores an empty user name; closing still treats the
    // position as holding the same filter.
    EXPECT_FALSE(ClosingQuestion(m_browser, g_sFilterDatabase, CVoStringW(L"B-2A"), 1));
    ASSERT_TRUE(AssignSelectedFilter(m_browser, g_sFilterDatabase, CVoStringW(L"B-2A"), 0));
    EXPECT_EQ(L"B-2A", W(m_browser.m_aPositions[0].m_strName));
    EXPECT_EQ(L"", W(m_browser.m_aPositions[0].m_strUserName));
    EXPECT_FALSE(ClosingQuestion(m_browser, g_sFilterDatabase, CVoStringW(L"B-2A"), 0));
}

// An empty selection, or a name no longer in the database, returns false and leaves both m_cFilter
// and the positions untouched.
TEST_F(BrowserActions, SetWithoutAFilterSelectedChangesNothing) {
    m_browser.m_cFilter = Filter(L"Before");
    for (const wchar_t* selection : {L"", L"Gone"}) {
        EXPECT_FALSE(AssignSelectedFilter(m_browser, g_sFilterDatabase, CVoStringW(selection), 1));
        EXPECT_EQ(L"Before", W(m_browser.m_cFilter.GetName()));
        EXPECT_EQ(L"B-2A", W(m_browser.m_aPositions[1].m_strName));
    }
}

// A position of -1, or one past the four positions, still takes the filter into m_cFilter but
// returns false and writes no position.
TEST_F(BrowserActions, SetWithoutAPositionOnlyTakesTheFilter) {
    const std::vector<std::wstring> before = UserNames();
    EXPECT_FALSE(AssignSelectedFilter(m_browser, g_sFilterDatabase, CVoStringW(L"Mine"), -1));
    EXPECT_FALSE(AssignSelectedFilter(m_browser, g_sFilterDatabase, CVoStringW(L"Mine"), 4));
    EXPECT_EQ(L"Mine", W(m_browser.m_cFilter.GetName()));
    EXPECT_EQ(before, UserNames());
}

struct SClosingCase {
    const char* name;
    const wchar_t* selection;
    long long position;
    const wchar_t* question; // null: none
};

// The question numbers positions from 1, so index 0 reads "position 1" and index 3 reads "position
// 4". Filters are compared by shown name: FITC at index 3 is shown as "Old Green", not "My Green",
// so the question is asked. No position or no selection means no question.
const SClosingCase kClosingCases[] = {
    {"SameFilterWithoutUserName", L"B-2A", 1, nullptr},
    {"SameFilterUnderItsUserName", L"FITC", 0, nullptr},
    {"AnotherFilter", L"B-2A", 0,
     L"The selected filter 'B-2A' and filter 'My Green' on the position 1 are different!\n "
     L"Do you want to set filter 'B-2A' on the position 1?"},
    {"SameFilterUnderAnotherShownName", L"FITC", 3,
     L"The selected filter 'FITC' and filter 'Old Green' on the position 4 are different!\n "
     L"Do you want to set filter 'FITC' on the position 4?"},
    {"NoPositionChosen", L"B-2A", -1, nullptr},
    {"NoFilterSelected", L"", 0, nullptr},
};

class BrowserClosing : public BrowserActions, public testing::WithParamInterface<SClosingCase> {};

// The caption is the same for every question, and the position is carried back so the answer can
// assign it.
TEST_P(BrowserClosing, AsksOnlyWhenThePositionHoldsAnotherFilter) {
    const SClosingCase& c = GetParam();
    const auto question =
        ClosingQuestion(m_browser, g_sFilterDatabase, CVoStringW(c.selection), c.position);
    ASSERT_EQ(c.question != nullptr, question.has_value());
    if (question) {
        EXPECT_EQ(c.question, W(question->m_strText));
        EXPECT_EQ(L"Assign Filter Block", W(question->m_strCaption));
        EXPECT_EQ(c.position, question->m_nPosition);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserClosing, testing::ValuesIn(kClosingCases),
                         CaseName<SClosingCase>);

// m_cFilter takes the selection even when no question is needed.
TEST_F(BrowserActions, ClosingTakesTheSelectedFilterEvenWithoutAQuestion) {
    m_browser.m_cFilter = Filter(L"Before");
    EXPECT_FALSE(ClosingQuestion(m_browser, g_sFilterDatabase, CVoStringW(L"B-2A"), 1));
    EXPECT_EQ(L"B-2A", W(m_browser.m_cFilter.GetName()));
}

// --- Renaming.

struct SRenameCase {
    // positions lists the indexes of the positions whose shown name the plan will change.
    const char* name;
    const wchar_t* selection;
    const wchar_t* typed;
    ERenameOutcome outcome;
    const wchar_t* shownAfter; // the message when refused
    std::vector<uint32_t> positions;
};

// A typed name is refused when another filter already shows it or has it as a user name. Another
// filter's base name is allowed when that filter shows a different name. Keeping the current name
// changes only position 3, since position 0 already shows "My Green". An empty name brings back
// the base name on both FITC positions.
const SRenameCase kRenameCases[] = {
    {"NewNameAccepted", L"FITC", L"Bright Green", eRenameAccepted, L"Bright Green", {0, 3}},
    {"OwnCurrentNameAccepted", L"FITC", L"My Green", eRenameAccepted, L"My Green", {3}},
    {"NameShownByAnotherFilterRefused",
     L"FITC",
     L"B-2A",
     eRenameRefused,
     L"This user name already exist in databases",
     {}},
    {"UserNameOfAnotherFilterRefused",
     L"B-2A",
     L"Shown Other",
     eRenameRefused,
     L"This user name already exist in databases",
     {}},
    {"BaseNameOfAFilterShowingAnotherNameAccepted",
     L"B-2A",
     L"Other",
     eRenameAccepted,
     L"Other",
     {1}},
    {"EmptyNameShowsTheBaseNameAgain", L"FITC", L"", eRenameAccepted, L"FITC", {0, 3}},
    {"NoFilterSelected", L"", L"Anything", eRenameNothing, L"", {}},
    {"SelectionNoLongerInTheDatabase", L"Gone", L"Anything", eRenameNothing, L"", {}},
};

class BrowserRename : public BrowserActions, public testing::WithParamInterface<SRenameCase> {};

TEST_P(BrowserRename, PlansWhatTheTypedNameChanges) {
    const SRenameCase& c = GetParam();
    // PlanRename only plans; it reads the database and the positions and changes nothing until
    // ApplyRename is called.
    const SRename plan = PlanRename(g_sFilterDatabase, m_browser.m_aPositions,
                                    CVoStringW(c.selection), CVoStringW(c.typed));
    ASSERT_EQ(c.outcome, plan.m_eOutcome);
    if (c.outcome == eRenameRefused) {
        EXPECT_EQ(c.shownAfter, W(plan.m_strMessage));
    }
    if (c.outcome == eRenameAccepted) {
        EXPECT_EQ(c.shownAfter, W(plan.m_strShownName));
        EXPECT_EQ(c.typed, W(plan.m_strUserName));
    }
    EXPECT_EQ(c.positions, plan.m_aPositions);
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserRename, testing::ValuesIn(kRenameCases),
                         CaseName<SRenameCase>);

// Applying the plan rewrites the record, the planned positions and every changer position that
// showed the old shown name. The wheel position showing the base name "FITC", the empty turret
// position and the reserved marker stay as they were.
TEST_F(BrowserActions, RenameReachesTheRecordThePositionsAndEveryChanger) {
    const auto turret = CVoSimDeviceManager::AddFilterChanger(L"Turret", 3);
    const auto wheel = CVoSimDeviceManager::AddFilterChanger(L"Wheel", 2);
    CVoSimDeviceManager::SetPositionName(turret, 0, L"My Green");
    CVoSimDeviceManager::SetPositionName(turret, 2, L"My Green");
    CVoSimDeviceManager::SetPositionName(wheel, 1, L"FITC");
    CVoFilterDialog owner(nullptr);
    m_browser.m_pOwner = &owner;

    const SRename plan = PlanRename(g_sFilterDatabase, m_browser.m_aPositions, CVoStringW(L"FITC"),
                                    CVoStringW(L"Bright Green"));
    ASSERT_EQ(eRenameAccepted, plan.m_eOutcome);
    ApplyRename(m_browser, g_sFilterDatabase, plan);

    EXPECT_EQ(L"Bright Green", W(Record(L"FITC").m_cOpticalFilter.GetName()));
    EXPECT_EQ((std::vector<std::wstring>{L"Bright Green", L"B-2A", kReservedPositionMarker,
                                         L"Bright Green"}),
              UserNames());
    EXPECT_EQ(L"Bright Green", W(CVoSimDeviceManager::GetPositionName(turret, 0)));
    EXPECT_EQ(L"", W(CVoSimDeviceManager::GetPositionName(turret, 1)));
    EXPECT_EQ(L"Bright Green", W(CVoSimDeviceManager::GetPositionName(turret, 2)));
    EXPECT_EQ(L"FITC", W(CVoSimDeviceManager::GetPositionName(wheel, 1)));
}

// Clearing the user name makes the base name the shown name, and changers and positions are
// written with it.
TEST_F(BrowserActions, ClearedUserNameGivesChangersTheBaseName) {
    const auto turret = CVoSimDeviceManager::AddFilterChanger(L"Turret", 1);
    CVoSimDeviceManager::SetPositionName(turret, 0, L"My Green");
    CVoFilterDialog owner(nullptr);
    m_browser.m_pOwner = &owner;

    ApplyRename(m_browser, g_sFilterDatabase,
                PlanRename(g_sFilterDatabase, m_browser.m_aPositions, CVoStringW(L"FITC"),
                           CVoStringW(L"")));

    EXPECT_EQ(L"", W(Record(L"FITC").m_cOpticalFilter.GetUserFilterName()));
    EXPECT_EQ(L"FITC", W(CVoSimDeviceManager::GetPositionName(turret, 0)));
    EXPECT_EQ(L"FITC", W(m_browser.m_aPositions[0].m_strUserName));
}

// Applying a refused plan changes neither the record nor any position.
TEST_F(BrowserActions, RefusedRenameChangesNothing) {
    const SRename plan = PlanRename(g_sFilterDatabase, m_browser.m_aPositions, CVoStringW(L"FITC"),
                                    CVoStringW(L"B-2A"));
    ApplyRename(m_browser, g_sFilterDatabase, plan);
    EXPECT_EQ(L"My Green", W(Record(L"FITC").m_cOpticalFilter.GetName()));
    EXPECT_EQ(L"My Green", W(m_browser.m_aPositions[0].m_strUserName));
}

// --- The filter editor.

TEST_F(BrowserActions, EditorStartsFromTheModesFilter) {
    CVoFilterDialog owner(nullptr);
    owner.SetChangerPosition(VO_OFP_EMISSION, false);
    m_browser.m_pOwner = &owner;
    m_browser.m_strChangerName = L"Emission Wheel";
    // Each start carries the mode, whether OK will append a new record, and a copy of the filter.
    // New starts from a filter named "New". Duplicate and Edit start from the selected record
    // under its shown name, and without a valid selection they do not start. The changer key and
    // placement come from the browser and its owner.
    const struct {
        EEditorMode mode;
        const wchar_t* selection;
        bool starts;
        bool newRecord;
        const wchar_t* shownName;
    } cases[] = {
        {eEditorNew, L"", true, true, L"New"},
        {eEditorDuplicate, L"FITC", true, true, L"My Green"},
        {eEditorEdit, L"Other", true, false, L"Shown Other"},
        {eEditorDuplicate, L"", false, false, L""},
        {eEditorEdit, L"Gone", false, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << testing::PrintToString(c.selection));
        const auto start =
            EditorStart(m_browser, g_sFilterDatabase, c.mode, CVoStringW(c.selection));
        ASSERT_EQ(c.starts, start.has_value());
        if (!start)
            continue;
        EXPECT_EQ(c.mode, start->m_eMode);
        EXPECT_EQ(c.newRecord, start->m_bNewRecord);
        EXPECT_EQ(c.shownName, W(start->m_cFilter.GetName()));
        EXPECT_EQ(L"Emission Wheel", W(start->m_strChangerKey));
        EXPECT_EQ(VO_OFP_EMISSION, start->m_ePlacement);
    }
}

// Appending adds exactly one user record at the old count and resets the reused slot, so the 7
// written there beforehand is back to -1.
TEST_F(BrowserActions, NewAndDuplicateAppendAUserFilter) {
    const unsigned count = g_sFilterDatabase.GetCount();
    // A slot past the count keeps what it held: appending resets it.
    g_sFilterDatabase[count].m_aiMicroscopeCode[0] = 7;
    g_sFilterDatabase.DeleteFilter(count);
    unsigned index = 0;
    ASSERT_EQ(0, AppendUserFilter(g_sFilterDatabase, Filter(L"Copy of FITC"), index));
    EXPECT_EQ(count, index);
    EXPECT_EQ(count + 1, g_sFilterDatabase.GetCount());
    EXPECT_EQ(eFilterTypeUser, g_sFilterDatabase[index].m_eFilterType);
    EXPECT_EQ(L"Copy of FITC", W(g_sFilterDatabase[index].m_cOpticalFilter.GetName()));
    EXPECT_EQ(-1, g_sFilterDatabase[index].m_aiMicroscopeCode[0]);
}

// ApplyEditedFilter returns the old shown name. It sets the record's base and user name to the new
// name, and renames every owner position and changer position that showed the old name.
// SetOneFilterName counts positions from 1, while GetPosition counts from 0.
TEST_F(BrowserActions, EditRewritesTheRecordTheOwnersPositionsAndTheChangers) {
    const auto turret = CVoSimDeviceManager::AddFilterChanger(L"Turret", 2);
    CVoSimDeviceManager::SetPositionName(turret, 1, L"Shown Other");
    CVoFilterDialog owner(nullptr);
    owner.SetFiltersCount(3, false);
    ASSERT_TRUE(owner.SetOneFilterName(1, CVoStringW(L"Shown Other")));
    ASSERT_TRUE(owner.SetOneFilterName(2, CVoStringW(L"B-2A")));
    ASSERT_TRUE(owner.SetOneFilterName(3, CVoStringW(L"Shown Other")));
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"Other"), index, eNameBase));

    CVoOpticalFilter edited = Filter(L"Other");
    edited.SetPlacement(VO_OFP_EMISSION);
    const CVoStringW old =
        ApplyEditedFilter(g_sFilterDatabase, index, edited, CVoStringW(L"Renamed"), &owner);

    EXPECT_EQ(L"Shown Other", W(old));
    const CFilterItem& record = g_sFilterDatabase[index];
    EXPECT_EQ(eFilterTypeUser, record.m_eFilterType);
    EXPECT_EQ(L"Renamed", W(record.m_cOpticalFilter.GetOriginalName()));
    EXPECT_EQ(L"Renamed", W(record.m_cOpticalFilter.GetUserFilterName()));
    EXPECT_EQ(VO_OFP_EMISSION, record.m_cOpticalFilter.GetPlacement());
    const wchar_t* const positions[] = {L"Renamed", L"B-2A", L"Renamed"};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(positions[p], W(owner.GetPosition(p)->m_cOpticalFilter.GetName())) << p;
        EXPECT_EQ(positions[p], W(owner.GetPosition(p)->m_cOpticalFilter.GetOriginalName())) << p;
    }
    EXPECT_EQ(L"Renamed", W(CVoSimDeviceManager::GetPositionName(turret, 1)));
}

// Editing a catalogue record turns it into a user record with a user name. An index at the count
// returns an empty string and adds nothing.
TEST_F(BrowserActions, EditOfACatalogueFilterMakesItAUserFilter) {
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"B-2A"), index, eNameBase));
    ApplyEditedFilter(g_sFilterDatabase, index, Filter(L"B-2A"), CVoStringW(L"B-2A"), nullptr);
    EXPECT_EQ(eFilterTypeUser, g_sFilterDatabase[index].m_eFilterType);
    EXPECT_EQ(L"B-2A", W(g_sFilterDatabase[index].m_cOpticalFilter.GetUserFilterName()));
    const unsigned count = g_sFilterDatabase.GetCount();
    EXPECT_EQ(L"", W(ApplyEditedFilter(g_sFilterDatabase, count, Filter(L"X"), CVoStringW(L"X"),
                                       nullptr)));
    EXPECT_EQ(count, g_sFilterDatabase.GetCount());
}

// --- Deletion.

struct SDeleteCase {
    const char* name;
    const wchar_t* selection;
    const wchar_t* question;
};

// Changers are listed once each, by GUI text, or by device name when a changer has none. Only
// positions showing the filter's shown name count: "Mine (Ex)" does not, and neither does "FITC"
// while FITC shows "My Green". With no changers, the short question alone is asked.
const SDeleteCase kDeleteCases[] = {
    {"ShownByTwoChangersListsBoth", L"Mine",
     L"The filter is used on these filter changers:\n\n\" Cube turret \" \n\" Wheel2 \" \n\n"
     L"Do you really want to delete this filter?"},
    {"ShownByNoneAsksTheShortQuestion", L"B-2A", L"Do you really want to delete this filter?"},
    {"ChangersShowingTheBaseNameOfARenamedFilterDoNotCount", L"FITC",
     L"Do you really want to delete this filter?"},
    {"UserNameOnAChanger", L"Other",
     L"The filter is used on these filter changers:\n\n\" Wheel2 \" \n\n"
     L"Do you really want to delete this filter?"},
};

class BrowserDelete : public BrowserActions, public testing::WithParamInterface<SDeleteCase> {
protected:
    // Mine sits on turret positions 1 and 4 and wheel2 position 7, so the turret must be listed
    // only once.
    void SetUp() override {
        BrowserActions::SetUp();
        // Mine on two positions of the turret and the last one of the second wheel, which has
        // no GUI text of its own; FITC only under its base name.
        const auto turret = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
        CVoSimDeviceManager::SetGUIText(turret, L"Cube turret");
        const auto wheel = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 4);
        CVoSimDeviceManager::SetGUIText(wheel, L"Excitation wheel");
        const auto wheel2 = CVoSimDeviceManager::AddFilterChanger(L"Wheel2", 8);
        CVoSimDeviceManager::SetPositionName(turret, 1, L"Mine");
        CVoSimDeviceManager::SetPositionName(turret, 4, L"Mine");
        CVoSimDeviceManager::SetPositionName(wheel, 0, L"FITC");
        CVoSimDeviceManager::SetPositionName(wheel, 2, L"Mine (Ex)");
        CVoSimDeviceManager::SetPositionName(wheel2, 7, L"Mine");
        CVoSimDeviceManager::SetPositionName(wheel2, 3, L"Shown Other");
    }
};

// m_uRecord is the database index of the selected record, so the answer can delete it without
// searching again.
TEST_P(BrowserDelete, AsksWithTheChangersThatShowTheFilter) {
    const auto question = DeleteQuestion(g_sFilterDatabase, CVoStringW(GetParam().selection));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(GetParam().question, W(question->m_strText));
    EXPECT_EQ(L"Delete - Confirm", W(question->m_strCaption));
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(GetParam().selection), index, eNameBase));
    EXPECT_EQ(index, question->m_uRecord);
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserDelete, testing::ValuesIn(kDeleteCases),
                         CaseName<SDeleteCase>);

// An empty selection, or one no longer in the database, asks no question.
TEST_F(BrowserActions, NoDeleteQuestionWithoutAFilterSelected) {
    EXPECT_FALSE(DeleteQuestion(g_sFilterDatabase, CVoStringW(L"")));
    EXPECT_FALSE(DeleteQuestion(g_sFilterDatabase, CVoStringW(L"Gone")));
}

// --- The tree beside the window's.

TEST(BrowserTreeEdits, AddRenameAndRemoveKeepTheItemsKeys) {
    // Paths hold a group index, a child index and a grandchild index, with -1 for levels not used.
    // Custom filters are added under group 1 in order. Renaming indents the text by ten spaces and
    // refuses group nodes. Removing shifts later siblings down, so the first path then finds
    // New_1. An empty path, or a path past the last child, fails. Without the Custom group, adding
    // returns an invalid path.
    CVoFilterDatabase db;
    std::vector<SBrowserNode> tree =
        BuildBrowserTree(db, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    ASSERT_EQ(2u, tree.size()); // Zeruz, Custom

    const SBrowserPath first = AddCustomFilterNode(tree, CVoStringW(L"New"));
    const SBrowserPath second = AddCustomFilterNode(tree, CVoStringW(L"New_1"));
    EXPECT_EQ((SBrowserPath{1, 0, -1}), first);
    EXPECT_EQ((SBrowserPath{1, 1, -1}), second);

    ASSERT_TRUE(RenameFilterNode(tree, first, CVoStringW(L"Edited")));
    EXPECT_EQ(L"Edited", W(BrowserNodeAt(tree, first)->m_strData));
    EXPECT_EQ(L"          Edited", W(BrowserNodeAt(tree, first)->m_strText));
    EXPECT_FALSE(RenameFilterNode(tree, {1, -1, -1}, CVoStringW(L"Group")));

    ASSERT_TRUE(RemoveBrowserNode(tree, first));
    EXPECT_EQ(L"New_1", W(BrowserNodeAt(tree, first)->m_strData));
    EXPECT_FALSE(RemoveBrowserNode(tree, {1, 1, -1}));
    EXPECT_FALSE(RemoveBrowserNode(tree, {}));

    tree.pop_back();
    EXPECT_FALSE(AddCustomFilterNode(tree, CVoStringW(L"Lost")).IsValid());
}

} // namespace
