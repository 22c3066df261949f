// The changer dialog's rules without its window: name edit, description panel, renaming and
// its refusal, the browser's hand-over and the list rows, on a changer whose DAPI shows the
// user name "Nuclei" and a second changer of the device manager that shows it too.
#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"

#include "dialogs/filterdialog/filterdialog_model.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Converts to std::wstring so gtest can compare and print the value.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// One changer position: the base name of a database record, and whether the user may change it.
struct SPosition {
    const wchar_t* name;
    bool changeable = true;
};

class FilterDialogModel : public testing::Test {
protected:
    // Every test starts with the same simulated devices and a freshly loaded database in which
    // DAPI shows the user name "Nuclei".
    void SetUp() override {
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
        unsigned index = 0;
        ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"DAPI"), index, eNameBase));
        g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei"));
        // A second changer with 3 positions; positions 0 and 1 show "Nuclei" and "FITC", so a
        // rename must reach it too.
        m_other = CVoSimDeviceManager::AddFilterChanger(L"Other", 3);
        CVoSimDeviceManager::SetPositionName(m_other, 0, L"Nuclei");
        CVoSimDeviceManager::SetPositionName(m_other, 1, L"FITC");
    }
    void TearDown() override {
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
    }

    // Positions by base name, brought up to date with the database as the dialog's list is.
    void Fill(std::initializer_list<SPosition> positions) {
        m_changer.SetFiltersCount(static_cast<unsigned>(positions.size()), false);
        m_changer.SetChangerPosition(VO_OFP_FILTERBLOCK, false);
        m_changer.SetChangerName(CVoStringW(L"Turret1"));
        int i = 0;
        for (const SPosition& p : positions) {
            unsigned index = 0;
            // A failed ASSERT here ends only Fill; the test itself goes on.
            ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(p.name), index, eNameBase));
            m_changer.GetPosition(i)->m_cOpticalFilter = g_sFilterDatabase[index].m_cOpticalFilter;
            m_changer.GetPosition(i++)->m_bChangeable = p.changeable;
        }
        Model().RefreshRows();
    }
    // Each call builds a new model over the tested changer and the global database, so anything a
    // model keeps lasts for one call only.
    CFilterDialogModel Model() { return CFilterDialogModel(m_changer, g_sFilterDatabase); }
    // The name the changer's own copy shows at a position, which can differ from the database
    // until rows are refreshed.
    std::wstring ShownAt(int position) {
        return W(m_changer.GetPosition(position)->m_cOpticalFilter.GetName());
    }

    CTestStorage m_storage;
    // The tested changer, created with a null argument.
    CVoFilterDialog m_changer{nullptr};
    CDMApi_LogDevId_FilterChanger m_other = 0;
};

// --- What the name edit and the panel show for a selection.

struct SSelectionCase {
    // One selection case: the selected index, what the name edit shows, whether it is enabled, and
    // whether the description panel is shown.
    const char* name;
    int selected;
    const wchar_t* editText;
    bool editEnabled;
    bool panelShown;
};

void PrintTo(const SSelectionCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows follow the Fill in the test: 0 DAPI (changeable), 1 FITC (reserved), 2 Full, 3 Empty, 4
// TRITC renamed "Gone" without a refresh, 5 past the end, -1 no selection.
const SSelectionCase kSelectionCases[] = {
    {"UserNameOfAChangeableFilter", 0, L"Nuclei", true, true},
    {"ReservedPositionIsNotRenamed", 1, L"FITC", false, true},
    {"FullFilterIsNotRenamed", 2, L"Full", false, true},
    {"EmptyFilterIsNotRenamed", 3, L"Empty", false, true},
    {"FilterNotInTheDatabase", 4, L"", false, false},
    {"NoSelection", -1, L"", false, false},
    {"PastTheLastPosition", 5, L"", false, false},
};

class FilterDialogSelection : public FilterDialogModel,
                              public testing::WithParamInterface<SSelectionCase> {};

TEST_P(FilterDialogSelection, NameEditAndPanelFollowOneRule) {
    Fill({{L"DAPI"}, {L"FITC", false}, {L"Full"}, {L"Empty"}, {L"TRITC"}});
    // A copy that the database does not hold (no refresh since): nothing to show or rename.
    m_changer.GetPosition(4)->m_cOpticalFilter.SetName(CVoStringW(L"Gone"));
    const SSelectionCase& c = GetParam();
    const SNameEdit edit = Model().NameEdit(c.selected);
    EXPECT_EQ(c.editText, W(edit.text));
    EXPECT_EQ(c.editEnabled, edit.enabled);
    const SDescriptionPanel panel = Model().Panel(c.selected);
    ASSERT_EQ(c.panelShown, panel.shown);
    if (panel.shown) {
        const CVoOpticalFilter& filter = m_changer.GetPosition(c.selected)->m_cOpticalFilter;
        // A shown panel must hold what DescribeFilter makes of the position's filter under its
        // shown name.
        const SFilterDescription expected = DescribeFilter(filter, filter.GetName());
        EXPECT_EQ(expected.rows, panel.description.rows);
        EXPECT_EQ(W(expected.word), W(panel.description.word));
        EXPECT_EQ(W(expected.left[0]), W(panel.description.left[0]));
    } else {
        // A hidden panel must be empty, with no rows and no spectrum labels.
        EXPECT_EQ(0u, panel.description.rows);
        EXPECT_FALSE(panel.description.mirrorLabel || panel.description.excitationLabel ||
                     panel.description.emissionLabel);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FilterDialogSelection, testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Renaming.

struct SRenameCase {
    // One rename case: what is typed at the selected position, the result expected, and the names
    // DAPI shows afterwards here and on the other changer.
    const char* name;
    int selected;
    const wchar_t* typed;
    ERenameResult result;
    const wchar_t* shown;      // DAPI's shown name afterwards, in the database and position 0
    const wchar_t* otherShows; // what the other changer's first position shows afterwards
};

void PrintTo(const SRenameCase& c, std::ostream* os) {
    *os << c.name;
}

// An empty name or the base name gives back "DAPI". Typing the current name leaves "Nuclei". FITC
// is already another filter's name and is refused. With no selection nothing happens.
const SRenameCase kRenameCases[] = {
    {"NewName", 0, L"My nuclei", ERenameResult::eRenamed, L"My nuclei", L"My nuclei"},
    {"EmptyNameShowsTheBaseNameAgain", 0, L"", ERenameResult::eRenamed, L"DAPI", L"DAPI"},
    {"BaseNameAsUserName", 0, L"DAPI", ERenameResult::eRenamed, L"DAPI", L"DAPI"},
    {"OwnNameChangesNothing", 0, L"Nuclei", ERenameResult::eRenamed, L"Nuclei", L"Nuclei"},
    {"NameOfAnotherFilterIsRefused", 0, L"FITC", ERenameResult::eRefused, L"Nuclei", L"Nuclei"},
    {"NoSelection", -1, L"My nuclei", ERenameResult::eNothing, L"Nuclei", L"Nuclei"},
};

class FilterDialogRename : public FilterDialogModel,
                           public testing::WithParamInterface<SRenameCase> {};

TEST_P(FilterDialogRename, DatabasePositionAndOtherChangersAgree) {
    Fill({{L"DAPI"}, {L"FITC"}});
    const SRenameCase& c = GetParam();
    // Each rename goes through a new model; the checks below read its effect from the database and
    // the devices.
    EXPECT_EQ(c.result, Model().Rename(c.selected, CVoStringW(c.typed)));
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"DAPI"), index, eNameBase));
    // The database record, found by its base name, must show the expected name.
    EXPECT_EQ(c.shown, W(g_sFilterDatabase[index].m_cOpticalFilter.GetName()));
    EXPECT_EQ(c.shown, ShownAt(0));
    // The other changer's first position must follow DAPI's shown name, while its FITC position
    // stays unchanged.
    EXPECT_EQ(c.otherShows, W(CVoSimDeviceManager::GetPositionName(m_other, 0)));
    EXPECT_EQ(L"FITC", W(CVoSimDeviceManager::GetPositionName(m_other, 1)));
    EXPECT_EQ(L"FITC", ShownAt(1));
}

INSTANTIATE_TEST_SUITE_P(Table, FilterDialogRename, testing::ValuesIn(kRenameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The browser's hand-over and the list rows.

TEST_F(FilterDialogModel, BrowserGetsThePositionsWithReservedOnesMarked) {
    // Position 1 is reserved for FITC; position 2 is the one handed to the browser.
    Fill({{L"DAPI"}, {L"FITC", false}, {L"TRITC"}});
    // The search list is global state; it is set here so the hand-over can be checked, and it is
    // cleared at the end of the test.
    GetSearchList() = {CVoStringW(L"dapi")};
    CVoFiltersDatabaseDlg browser;
    CVoStringW refusal;
    ASSERT_TRUE(Model().PrepareBrowser(2, browser, refusal));
    EXPECT_TRUE(refusal.IsEmpty());
    EXPECT_EQ(&m_changer, browser.m_pOwner);
    EXPECT_EQ(2, browser.m_nPosition);
    EXPECT_EQ(L"TRITC", W(browser.m_cFilter.GetName()));
    EXPECT_EQ(L"Turret1", W(browser.m_strChangerName));
    ASSERT_EQ(1u, browser.m_aSearchList.size());
    EXPECT_EQ(L"dapi", W(browser.m_aSearchList[0]));
    // Each position is handed over as a base name and the name shown. The reserved position is
    // replaced by kReservedPositionMarker in both.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"DAPI", L"Nuclei"},
        {kReservedPositionMarker, kReservedPositionMarker},
        {L"TRITC", L"TRITC"}};
    ASSERT_EQ(expected.size(), browser.m_aPositions.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, W(browser.m_aPositions[i].m_strName)) << i;
        EXPECT_EQ(expected[i].second, W(browser.m_aPositions[i].m_strUserName)) << i;
    }
    GetSearchList().clear();
}

TEST_F(FilterDialogModel, BrowserIsRefusedForAReservedPosition) {
    Fill({{L"DAPI"}, {L"FITC", false}});
    CVoFiltersDatabaseDlg browser;
    CVoStringW refusal;
    EXPECT_FALSE(Model().PrepareBrowser(1, browser, refusal));
    // The refusal counts positions from 1, so index 1 is "Position 2", named with the filter
    // reserved there.
    EXPECT_EQ(L"The filter can not be changed.\r\nPosition 2 is reserved for \"FITC\" filter only.",
              W(refusal));
    // A refused hand-over leaves the browser's position list empty.
    EXPECT_TRUE(browser.m_aPositions.empty());
    refusal.Empty();
    // Index 2 is past the two filled positions: PrepareBrowser returns false and writes no refusal
    // text.
    EXPECT_FALSE(Model().PrepareBrowser(2, browser, refusal));
    EXPECT_TRUE(refusal.IsEmpty());
}

TEST_F(FilterDialogModel, RowsFollowTheDatabase) {
    CVoOpticalFilter mine;
    // Creates the user filter Mine, adds it to the database and places it in position 0 of the
    // changer.
    CVoFilterDialog::CreateFilter(&mine, L"Mine", VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&mine, false));
    Fill({{L"Mine"}, {L"DAPI"}, {L"FITC"}});
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"Mine"), index, eNameBase));
    // Deleting Mine makes position 0 show Empty after the refresh, and FITC's new user name Green
    // reaches both the row and the position itself.
    ASSERT_EQ(0, g_sFilterDatabase.DeleteFilter(index));
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"FITC"), index, eNameBase));
    g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(L"Green"));
    const std::vector<CVoStringW> rows = Model().RefreshRows();
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(L"Empty", W(rows[0]));
    EXPECT_EQ(L"Nuclei", W(rows[1]));
    EXPECT_EQ(L"Green", W(rows[2]));
    EXPECT_EQ(L"Green", ShownAt(2));
}

// Move returns the new index, or -1 when the move would leave the list or nothing is selected.
// Moving index 2 up swaps TRITC and FITC.
TEST_F(FilterDialogModel, MovesStopAtTheEnds) {
    Fill({{L"DAPI"}, {L"FITC"}, {L"TRITC"}});
    EXPECT_EQ(-1, Model().Move(0, -1));
    EXPECT_EQ(-1, Model().Move(2, 1));
    EXPECT_EQ(-1, Model().Move(-1, 1));
    EXPECT_EQ(1, Model().Move(2, -1));
    EXPECT_EQ(L"TRITC", ShownAt(1));
    EXPECT_EQ(L"FITC", ShownAt(2));
}

} // namespace
