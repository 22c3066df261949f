// The database browser's search with its toolbar and history, renaming, the editor buttons'
// states and deletion, driven as a user drives them.
#include "browser_test_support.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace {

using namespace browser_test;

using Texts = std::vector<std::wstring>;

// Looks a filter up by base name in the global database. A nonzero result from FindFilter means no
// such record and gives nullptr; otherwise the pointer addresses the record in place, so the tests
// read names as they stand after the dialog edited them.
CFilterItem* Record(const wchar_t* name) {
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(CVoStringW(name), index, eNameBase) != 0)
        return nullptr;
    return &g_sFilterDatabase[index];
}

// Creates a band-pass filter-block filter under the given name, with all four optional arguments
// null, and adds it to the global database. A browser opened afterwards then lists it among the
// user filters.
void AddUserFilter(const wchar_t* name) {
    CVoOpticalFilter filter;
    CVoFilterDialog::CreateFilter(&filter, name, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    CVoFilterDialog::AddNewFilter(&filter, false);
}

// A browser opened directly for one position holding name.
struct SDirectBrowser {
    // Fills the owner with one position holding name and gives the browser that same single
    // position, so the browser opens on position 0 with name preselected when the database has it.
    // browser.m_pOwner points at the member owner, so an SDirectBrowser must stay where it was
    // built: a copy would still point at the original's owner.
    explicit SDirectBrowser(const wchar_t* name) : owner(nullptr) {
        Fill(owner, {{name}});
        browser.m_pOwner = &owner;
        browser.m_aPositions = {{name, name}};
    }
    // Declared before browser, so it is built first and destroyed last, and it outlives the
    // browser's pointer to it.
    CVoFilterDialog owner;
    CVoFiltersDatabaseDlg browser;
};

// Enter in the search combo, as the dialog's message loop sees it.
void PressEnter(HWND dlg) {
    // The combo's first child is taken as its edit field, the control that has the focus while the
    // user types a search.
    const HWND edit = GetWindow(GetDlgItem(dlg, IDC_SEARCH_COMBO), GW_CHILD);
    // The message carries a repeat count of 1 and the current message time, like a real key press.
    // IsDialogMessageW turns Enter into a command for the dialog's default button instead of
    // passing it to the edit.
    MSG msg{edit, WM_KEYDOWN, VK_RETURN, 1, static_cast<DWORD>(GetMessageTime()), {}};
    SetFocus(edit);
    IsDialogMessageW(dlg, &msg);
}

// Builds a step for the box the browser shows when a search finds nothing. It checks the quoted
// text and the Error caption, then dismisses the box with OK. text is captured by value, so the
// step stays valid after the caller's string is gone.
ui::Step ExpectNoResults(const std::wstring& text) {
    return [text](HWND box) {
        EXPECT_EQ(L"No results found for '" + text + L"'", ui::MessageText(box));
        EXPECT_EQ(L"Error", ui::Text(box));
        ui::Click(box, IDOK);
    };
}

// Search ignores case and also matches a filter's user name. "b-2a" finds B-2A, and "NUCLEI" finds
// DAPI once DAPI's user name is set; the name field then shows the user name. The closing answer
// No is needed because the selected filter then differs from the position's Empty.
TEST_F(Browser, LowerCaseFindsTheUpperCaseNameAndAUserNameItsFilter) {
    Record(L"DAPI")->m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei stain"));
    SDirectBrowser b(L"Empty");
    RunDirect(b.browser, {[&](HWND dlg) {
                              // With an empty search text both Find buttons start disabled. Typing
                              // enables them, and clearing the text disables them again.
                              EXPECT_FALSE(ui::Enabled(dlg, IDC_FIND_DOWN));
                              SetSearchText(dlg, L"b-2a");
                              EXPECT_TRUE(ui::Enabled(dlg, IDC_FIND_DOWN));
                              EXPECT_TRUE(ui::Enabled(dlg, IDC_FIND_UP));
                              ui::Click(dlg, IDC_FIND_DOWN);
                              EXPECT_EQ(kPrefix + L"B-2A", SelectedText(dlg));
                              EXPECT_EQ(L"B-2A", ui::Text(dlg, IDC_FILTER_NAME));
                              // Back to the first root, so the next search starts from the top of
                              // the tree.
                              SelectItem(dlg, Children(Tree(dlg), nullptr)[0]);
                              SetSearchText(dlg, L"NUCLEI");
                              PressEnter(dlg); // through the hidden OK
                              EXPECT_EQ(kPrefix + L"DAPI", SelectedText(dlg));
                              EXPECT_EQ(L"Nuclei stain", ui::Text(dlg, IDC_FILTER_NAME));
                              SetSearchText(dlg, L"");
                              EXPECT_FALSE(ui::Enabled(dlg, IDC_FIND_DOWN));
                              Close(dlg);
                          },
                          AnswerNo});
}

// Next from the last match and Previous from the first root each raise one No results box, and the
// two ExpectNoResults steps answer them in that order. Closing with the Zeruz group selected needs
// no answer.
TEST_F(Browser, NextPastTheLastMatchAndPreviousAtTheFirstRootFindNothing) {
    AddUserFilter(L"Zebra one");
    AddUserFilter(L"Zebra two");
    SDirectBrowser b(L"Zebra two");
    RunDirect(b.browser, {[&](HWND dlg) {
                              SetSearchText(dlg, L"zebra");
                              // Zebra two is preselected from the position and is the last match,
                              // so this click raises the first box.
                              ui::Click(dlg, IDC_FIND_DOWN);
                              // The selection stays; the focus goes back to the search text.
                              EXPECT_EQ(kPrefix + L"Zebra two", SelectedText(dlg));
                              EXPECT_EQ(GetDlgItem(dlg, IDC_SEARCH_COMBO), GetParent(GetFocus()));
                              ui::Click(dlg, IDC_FIND_UP);
                              EXPECT_EQ(kPrefix + L"Zebra one", SelectedText(dlg));
                              // The first root, Zeruz, lies above every match. Previous from it
                              // raises the second box and leaves the group selected.
                              SelectItem(dlg, Children(Tree(dlg), nullptr)[0]);
                              ui::Click(dlg, IDC_FIND_UP);
                              EXPECT_EQ(L"Zeruz", SelectedText(dlg));
                              Close(dlg);
                          },
                          ExpectNoResults(L"zebra"), ExpectNoResults(L"zebra")});
}

// With the reserved marker on the only position, nothing is preselected. Next raises the single No
// results box and leaves nothing selected. Previous selects the last match, Zebra two, without a
// box, and closing asks nothing.
TEST_F(Browser, WithNothingSelectedNextFindsNothingAndPreviousTheLastMatch) {
    AddUserFilter(L"Zebra one");
    AddUserFilter(L"Zebra two");
    SDirectBrowser b(L"Empty");
    // Replaces the pair the constructor set, so the position is reserved; the owner still holds
    // Empty.
    b.browser.m_aPositions = {{kReservedPositionMarker, kReservedPositionMarker}};
    RunDirect(b.browser, {[&](HWND dlg) {
                              SetSearchText(dlg, L"zebra");
                              ui::Click(dlg, IDC_FIND_DOWN);
                              EXPECT_EQ(nullptr, Selected(Tree(dlg)));
                              ui::Click(dlg, IDC_FIND_UP);
                              EXPECT_EQ(kPrefix + L"Zebra two", SelectedText(dlg));
                              Close(dlg);
                          },
                          ExpectNoResults(L"zebra")});
}

// Searches that find something, from the first root (down) or the last root (up).
void Search(HWND dlg, const std::wstring& text, bool down) {
    // Selects the first root for a downward search or the last root for an upward one, so the
    // whole tree lies ahead of the search. The click then enters the text into the history, as the
    // next test checks.
    const std::vector<HTREEITEM> roots = Children(Tree(dlg), nullptr);
    SelectItem(dlg, down ? roots.front() : roots.back());
    SetSearchText(dlg, text);
    ui::Click(dlg, down ? IDC_FIND_DOWN : IDC_FIND_UP);
}

// The history keeps at most ten texts, newest first, and a repeated text moves to the front
// instead of appearing twice. Traced: A to M leave M down to B, with A dropped. B again moves to
// the front. N searched upward pushes C out. E searched upward moves to the front and leaves nine
// entries ending at F.
TEST_F(Browser, HistoryKeepsTheNewestTextsAndComesBackFromTheUserFile) {
    const Texts texts = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"L", L"M"};
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    Texts afterEleven, afterRepeat, afterNewUp, afterKnownUp;
    RunFromChanger(d, 0,
                   {[&](HWND dlg) {
                        for (const std::wstring& t : texts)
                            Search(dlg, t, true);
                        afterEleven = ComboItems(dlg, IDC_SEARCH_COMBO);
                        Search(dlg, L"B", true);
                        afterRepeat = ComboItems(dlg, IDC_SEARCH_COMBO);
                        Search(dlg, L"N", false);
                        afterNewUp = ComboItems(dlg, IDC_SEARCH_COMBO);
                        Search(dlg, L"E", false);
                        afterKnownUp = ComboItems(dlg, IDC_SEARCH_COMBO);
                        EXPECT_EQ(L"E", ui::Text(dlg, IDC_SEARCH_COMBO));
                        Close(dlg);
                    },
                    AnswerNo});
    EXPECT_EQ((Texts{L"M", L"L", L"I", L"H", L"G", L"F", L"E", L"D", L"C", L"B"}), afterEleven);
    EXPECT_EQ((Texts{L"B", L"M", L"L", L"I", L"H", L"G", L"F", L"E", L"D", L"C"}), afterRepeat);
    EXPECT_EQ((Texts{L"N", L"B", L"M", L"L", L"I", L"H", L"G", L"F", L"E", L"D"}), afterNewUp);
    EXPECT_EQ((Texts{L"E", L"N", L"B", L"M", L"L", L"I", L"H", L"G", L"F"}), afterKnownUp);

    // The changer dialog took the history back and saved it with the user file.
    const std::vector<CVoStringW> oldestFirst(GetSearchList());
    ASSERT_EQ(9u, oldestFirst.size());
    EXPECT_EQ(L"E", W(oldestFirst.back()));
    // Clearing the list, replacing the database with an empty one and loading it again shows that
    // the history is restored from the saved file, entry for entry and in order.
    GetSearchList().clear();
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    ASSERT_EQ(oldestFirst.size(), GetSearchList().size());
    for (size_t i = 0; i < oldestFirst.size(); ++i)
        EXPECT_EQ(W(oldestFirst[i]), W(GetSearchList()[i]));

    // A new browser shows it newest first.
    CVoFilterDialog again(nullptr);
    Fill(again, {{L"DAPI"}});
    RunFromChanger(again, 0, {[&](HWND dlg) {
                       EXPECT_EQ(afterKnownUp, ComboItems(dlg, IDC_SEARCH_COMBO));
                       EXPECT_EQ(L"E", ui::Text(dlg, IDC_SEARCH_COMBO));
                       EXPECT_TRUE(ui::Enabled(dlg, IDC_FIND_DOWN));
                       Close(dlg);
                   }});
}

// --- Renaming.

TEST_F(Browser, RenameToAnotherFiltersNameIsRefusedToItsOwnAccepted) {
    SDirectBrowser b(L"DAPI");
    RunDirect(b.browser, {[&](HWND dlg) {
                              ui::Type(dlg, IDC_FILTER_NAME, L"FITC");
                              ui::Focus(dlg, IDC_DATABASE_TREE);
                              EXPECT_EQ(GetDlgItem(dlg, IDC_FILTER_NAME), GetFocus());
                              ui::Type(dlg, IDC_FILTER_NAME, L"DAPI");
                              ui::Focus(dlg, IDC_DATABASE_TREE);
                              EXPECT_EQ(Tree(dlg), GetFocus());
                              Close(dlg);
                          },
                          [&](HWND box) {
                              EXPECT_EQ(L"This user name already exist in databases",
                                        ui::MessageText(box));
                              EXPECT_EQ(L"Error", ui::Text(box));
                              ui::Click(box, IDOK);
                          }});
    EXPECT_EQ(L"DAPI", W(Record(L"DAPI")->m_cOpticalFilter.GetName()));
    EXPECT_EQ(L"FITC", W(Record(L"FITC")->m_cOpticalFilter.GetName()));
}

// A name typed for DAPI is applied when FITC is then selected, and FITC keeps its name. Positions
// 1 and 3 of this changer and the changer Other, all holding DAPI, show Nuclei at once. NameAt
// counts positions from 1, so 3 is the third list entry.
TEST_F(Browser, TypedNameGoesToTheFilterSelectedBeforeTheClickAndEveryChangerShowsIt) {
    // A second changer with three positions, holding DAPI at position index 1.
    const CDMApi_LogDevId_FilterChanger other = CVoSimDeviceManager::AddFilterChanger(L"Other", 3);
    CVoSimDeviceManager::SetPositionName(other, 1, L"DAPI");
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"DAPI"}});
    RunFromChanger(d, 0,
                   {[&](HWND dlg) {
                        // The browser's owner window is the changer dialog, whose position list is
                        // read back below.
                        const HWND changer = GetWindow(dlg, GW_OWNER);
                        ui::Type(dlg, IDC_FILTER_NAME, L"Nuclei");
                        SelectFilter(dlg, L"FITC");
                        EXPECT_EQ(L"FITC", ui::Text(dlg, IDC_FILTER_NAME));
                        // Both positions holding the filter show the name at once.
                        EXPECT_EQ((Texts{L"Nuclei", L"FITC", L"Nuclei"}),
                                  ui::ListItems(changer, IDC_POSITION_LIST));
                        Close(dlg);
                    },
                    AnswerNo});
    EXPECT_EQ(L"Nuclei", W(Record(L"DAPI")->m_cOpticalFilter.GetName()));
    EXPECT_EQ(L"FITC", W(Record(L"FITC")->m_cOpticalFilter.GetName()));
    EXPECT_EQ(L"Nuclei", W(CVoSimDeviceManager::GetPositionName(other, 1)));
    EXPECT_EQ(L"Nuclei", NameAt(d, 3));
}

// --- The editor buttons and deletion.

struct SButtonCase {
    const char* name;
    const wchar_t* filter; // null: the first record of type
    EFilterType type;
    // Whether Edit and Delete are expected to be enabled; Duplicate is expected to be enabled in
    // every case.
    bool editable;
};

// Lets googletest print a case as its name alone.
void PrintTo(const SButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorButtons : public Browser, public testing::WithParamInterface<SButtonCase> {};

// A case without a fixed name takes the first record of its type whose placement is none or filter
// block, the placements a filter-block browser lists. name.empty() in the loop condition stops the
// loop at that first hit.
TEST_P(EditorButtons, EditAndDeleteOnlyForFiltersOutsideTheFixedCatalogues) {
    const SButtonCase& c = GetParam();
    AddUserFilter(L"Mine");
    std::wstring name = c.filter ? c.filter : L"";
    for (unsigned i = 0; name.empty() && i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        const auto placement = item.m_cOpticalFilter.GetPlacement();
        if (item.m_eFilterType == c.type &&
            (placement == VO_OFP_NONE || placement == VO_OFP_FILTERBLOCK))
            name = item.m_cOpticalFilter.GetOriginalName().c_str();
    }
    // Fails here when the catalogue has no such record, instead of going on to look for an empty
    // name.
    ASSERT_FALSE(name.empty());
    SDirectBrowser b(L"Empty");
    // With the reserved marker on the position, the preselection comes from m_strSelectName.
    b.browser.m_aPositions = {{kReservedPositionMarker, kReservedPositionMarker}};
    b.browser.m_strSelectName = name.c_str();
    RunDirect(b.browser, {[&](HWND dlg) {
                  EXPECT_EQ(kPrefix + name, SelectedText(dlg));
                  EXPECT_EQ(c.editable, ui::Enabled(dlg, IDC_EDIT_FILTER));
                  EXPECT_EQ(c.editable, ui::Enabled(dlg, IDC_DELETE_FILTER));
                  EXPECT_TRUE(ui::Enabled(dlg, IDC_DUPLICATE_FILTER));
                  // A group disables all three.
                  SelectItem(dlg, Children(Tree(dlg), nullptr)[0]);
                  for (int id : {IDC_EDIT_FILTER, IDC_DELETE_FILTER, IDC_DUPLICATE_FILTER})
                      EXPECT_FALSE(ui::Enabled(dlg, id)) << id;
                  Close(dlg);
              }});
}

// The two fixed catalogue cases expect Edit and Delete to be disabled. The third vendor's record
// and the user's own filter expect them to be enabled.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, EditorButtons,
    testing::Values(SButtonCase{"default_catalogue", L"B-2A", eFilterTypeDefault, false},
                    SButtonCase{"chroma", nullptr, eFilterTypeChroma, false},
                    SButtonCase{"semrock", nullptr, eFilterTypeSemrock, true},
                    SButtonCase{"user_filter", L"Mine", eFilterTypeUser, true}),
    [](const testing::TestParamInfo<SButtonCase>& info) { return ui::CaseName(info.param.name); });

struct SDeleteCase {
    const char* name;
    std::vector<const wchar_t*> showing; // GUI texts of the changers that show the filter
    // Button that answers the confirmation box, IDYES or IDNO.
    int answer;
    // Exact confirmation text expected.
    const wchar_t* question;
};

void PrintTo(const SDeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class Deletion : public Browser, public testing::WithParamInterface<SDeleteCase> {};

// Deleting asks for confirmation and names each changer whose positions hold the filter. Each
// changer is named once, although it holds the filter at two positions, and the Unrelated changer,
// which holds only DAPI, is not named. Yes removes the record and moves the selection and the name
// panel on to the next filter; No keeps all three as they were.
TEST_P(Deletion, ListsTheChangersThatShowTheFilterAndDeletesOnYes) {
    const SDeleteCase& c = GetParam();
    AddUserFilter(L"My Cube");
    AddUserFilter(L"My Other Cube");
    const CDMApi_LogDevId_FilterChanger unrelated =
        CVoSimDeviceManager::AddFilterChanger(L"Unrelated", 4);
    CVoSimDeviceManager::SetPositionName(unrelated, 0, L"DAPI");
    unsigned key = 0;
    // Each changer gets a distinct key, Changer0, Changer1 and so on, while the question shows its
    // GUI text.
    for (const wchar_t* text : c.showing) {
        const CDMApi_LogDevId_FilterChanger id =
            CVoSimDeviceManager::AddFilterChanger((L"Changer" + std::to_wstring(key++)).c_str(), 4);
        CVoSimDeviceManager::SetGUIText(id, text);
        CVoSimDeviceManager::SetPositionName(id, 1, L"My Cube");
        CVoSimDeviceManager::SetPositionName(id, 2, L"My Cube");
    }
    SDirectBrowser b(L"My Cube");
    std::wstring question, caption;
    std::wstring selectedAfter, nameAfter;
    std::vector<ui::Step> steps{[&](HWND dlg) {
                                    EXPECT_EQ(kPrefix + L"My Cube", SelectedText(dlg));
                                    ui::Click(dlg, IDC_DELETE_FILTER);
                                    // Read inside the step, because the dialog is gone once
                                    // RunDirect returns.
                                    selectedAfter = SelectedText(dlg);
                                    nameAfter = ui::Text(dlg, IDC_FILTER_NAME);
                                    Close(dlg);
                                },
                                [&](HWND box) {
                                    question = ui::MessageText(box);
                                    caption = ui::Text(box);
                                    // The answer decides which branch of the checks below applies.
                                    ui::Click(box, c.answer);
                                }};
    // With the filter gone another one is selected, and closing asks about it.
    if (c.answer == IDYES)
        steps.push_back(AnswerNo);
    RunDirect(b.browser, std::move(steps));
    // The changers appear in the order they were added, each GUI text quoted and on its own line.
    EXPECT_EQ(c.question, question);
    EXPECT_EQ(L"Delete - Confirm", caption);
    if (c.answer == IDYES) {
        EXPECT_EQ(nullptr, Record(L"My Cube"));
        // The tree moved on to the neighbour, and the panel with it.
        EXPECT_EQ(kPrefix + L"My Other Cube", selectedAfter);
        EXPECT_EQ(L"My Other Cube", nameAfter);
    } else {
        EXPECT_NE(nullptr, Record(L"My Cube"));
        EXPECT_EQ(kPrefix + L"My Cube", selectedAfter);
    }
}

// With no added changer showing the filter, only the short question is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, Deletion,
    testing::Values(
        SDeleteCase{"two_changers_listed",
                    {L"Turret A", L"Wheel B"},
                    IDYES,
                    L"The filter is used on these filter changers:\n\n\" Turret A \" \n\" Wheel B "
                    L"\" \n\nDo you really want to delete this filter?"},
        SDeleteCase{"no_keeps_it",
                    {L"Turret A"},
                    IDNO,
                    L"The filter is used on these filter changers:\n\n\" Turret A \" \n\nDo you "
                    L"really want to delete this filter?"},
        SDeleteCase{"shown_by_none_asks_the_short_question",
                    {},
                    IDYES,
                    L"Do you really want to delete this filter?"}),
    [](const testing::TestParamInfo<SDeleteCase>& info) { return ui::CaseName(info.param.name); });

// --- Speed with a large user database; the times are reported, not judged.

TEST_F(Browser, OpensAndSearchesQuicklyWithTenThousandUserFilters) {
    for (int i = 0; i < 10000; ++i)
        AddUserFilter((L"User filter " + std::to_wstring(i)).c_str());
    AddUserFilter(L"Needle");
    SDirectBrowser b(L"Empty");
    using Clock = std::chrono::steady_clock;
    // Milliseconds elapsed since from, kept as a double so that fractions survive.
    const auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    double openMs = 0, lastMatchMs = 0, noMatchMs = 0, previousMs = 0;
    // Taken before RunDirect, so openMs covers creating and filling the dialog until the first
    // step runs.
    const Clock::time_point start = Clock::now();
    RunDirect(b.browser, {[&](HWND dlg) {
                              openMs = ms(start);
                              SelectItem(dlg, Children(Tree(dlg), nullptr)[0]);
                              SetSearchText(dlg, L"needle");
                              Clock::time_point t = Clock::now();
                              ui::Click(dlg, IDC_FIND_DOWN);
                              lastMatchMs = ms(t);
                              EXPECT_EQ(kPrefix + L"Needle", SelectedText(dlg));
                              SetSearchText(dlg, L"haystack");
                              SelectItem(dlg, Children(Tree(dlg), nullptr)[0]);
                              t = Clock::now();
                              ui::Click(dlg, IDC_FIND_DOWN);
                              noMatchMs = ms(t);
                              // The search text still reads haystack, so the Previous below raises
                              // the second box.
                              SelectFilter(dlg, L"Needle");
                              t = Clock::now();
                              ui::Click(dlg, IDC_FIND_UP); // the whole tree before the last item
                              previousMs = ms(t);
                              Close(dlg);
                          },
                          ExpectNoResults(L"haystack"), ExpectNoResults(L"haystack"), AnswerNo});
    // Prints the times only. No expectation depends on them, so a slow machine does not fail the
    // test.
    std::printf("browser with 10,000 user filters: open %.0f ms, Next to the last item %.1f ms, "
                "Next without a match %.1f ms (message box included), Previous %.1f ms\n",
                openMs, lastMatchMs, noMatchMs, previousMs);
}

} // namespace
