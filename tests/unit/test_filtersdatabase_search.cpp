// The database browser's search without its window: which filters match, where "Next" and
// "Previous" go from the selection, and the search history.
#include "filtergui/filtergui.h"

#include "dialogs/filtersdatabase/filtersdatabase_search.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies into std::wstring so gtest can compare with wide literals and print both sides when they
// differ.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// Used as the gtest name generator, so each row's name becomes its test's suffix; the names must
// therefore stay unique and made of letters, digits and underscores.
template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Prints a path as {root,child,grandchild} so a failed comparison shows which node the search
// returned.
std::string Describe(const SBrowserPath& p) {
    return "{" + std::to_string(p.m_nRoot) + "," + std::to_string(p.m_nChild) + "," +
           std::to_string(p.m_nGrandchild) + "}";
}

// Value-initialised path, used in the tables both as "nothing selected" and as "nothing found".
constexpr SBrowserPath kNone{};

// Zeruz[B-2A, UV-1A, FITC "My Green", B-2E/C] Chroma[41000[41001 - b-2 Set, 41002 - DAPI]]
// Custom[Mine "My B-2", Other "Shown Other", \u017B\u00F3\u0142ta
// "\u0417\u0415\u041B\u0401\u041D\u042B\u0419"]
class SearchTree : public testing::Test {
protected:
    // The order of the Add calls fixes each filter's place in the tree. HasTheShapeTheCasesAssume
    // and every path in the tables below depend on it, so a new filter goes at the end or all of
    // those paths are checked again.
    void SetUp() override {
        Add(L"B-2A", eFilterTypeDefault);
        Add(L"UV-1A", eFilterTypeDefault);
        Add(L"FITC", eFilterTypeDefault, L"My Green");
        Add(L"B-2E/C", eFilterTypeDefault);
        Add(L"41001 - b-2 Set", eFilterTypeChroma);
        Add(L"41002 - DAPI", eFilterTypeChroma);
        Add(L"Mine", eFilterTypeUser, L"My B-2");
        Add(L"Other", eFilterTypeUser, L"Shown Other");
        Add(L"\u017B\u00F3\u0142ta", eFilterTypeUser,
            L"\u0417\u0415\u041B\u0401\u041D\u042B\u0419");
        // The tree is a snapshot of m_db, so a test that adds a filter must rebuild it, as
        // AFilterNamedLikeTheCustomGroupNeverMatches does.
        m_tree = BuildBrowserTree(m_db, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    }

    // Takes the record at index GetCount(), the next after the existing ones, and resets it before
    // setting the type and optical filter. An empty userName is still passed to SetUserName.
    void Add(const wchar_t* name, EFilterType type, const wchar_t* userName = L"") {
        CFilterItem& item = m_db[m_db.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = type;
        item.m_cOpticalFilter =
            CVoOpticalFilter(CVoStringW(name), VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                             VO_OFST_BANDPASS, 0xC0C0C0, nullptr, nullptr, nullptr);
        item.m_cOpticalFilter.SetUserName(CVoStringW(userName));
    }

    CVoFilterDatabase m_db;
    std::vector<SBrowserNode> m_tree;
};

// Fails first, with a plain message, if SetUp's order or the tree's grouping changes, rather than
// leaving the search tables to fail for no clear reason.
TEST_F(SearchTree, HasTheShapeTheCasesAssume) {
    ASSERT_EQ(3u, m_tree.size());
    // A path is {root, child, grandchild}, with -1 where it stops at a shallower level. {0, 3, -1}
    // is the fourth Zeruz filter.
    EXPECT_EQ(L"B-2E/C", W(BrowserNodeAt(m_tree, {0, 3, -1})->m_strData));
    // Chroma filters sit one level deeper, under a series node whose text "41000" is a label and
    // not a filter.
    EXPECT_EQ(L"41000", W(BrowserNodeAt(m_tree, {1, 0, -1})->m_strData));
    EXPECT_EQ(L"41002 - DAPI", W(BrowserNodeAt(m_tree, {1, 0, 1})->m_strData));
    EXPECT_EQ(L"Other", W(BrowserNodeAt(m_tree, {2, 1, -1})->m_strData));
}

struct SMatchCase {
    const char* name;
    const wchar_t* baseName;
    const wchar_t* text;
    bool matches;
};

// Text matches as a case-insensitive substring of the base name or of the shown name. For example,
// "B-2 S" lies inside "41001 - b-2 Set". "Gone" is in no record, so only its base name can match.
// Case folding covers Polish and Cyrillic, but "o" still differs from "ó".
const SMatchCase kMatchCases[] = {
    {"LowerCaseTextFindsUpperCaseBaseName", L"B-2A", L"b-2", true},
    {"MixedCaseText", L"B-2A", L"B-2a", true},
    {"LowerCaseInTheBaseName", L"41001 - b-2 Set", L"B-2 S", true},
    {"ShownNameIgnoringCase", L"FITC", L"GREEN", true},
    {"BaseNameStillMatchesUnderAUserName", L"FITC", L"fitc", true},
    {"NeitherName", L"FITC", L"red", false},
    {"EmptyTextMatchesNothing", L"B-2A", L"", false},
    {"NameNotInTheDatabaseByItsBaseName", L"Gone", L"GON", true},
    {"NameNotInTheDatabaseHasNoShownName", L"Gone", L"green", false},
    // Letters beyond ASCII, in the other case: Polish in the base name, Russian in the shown one.
    {"AccentedBaseNameInUpperCase", L"\u017B\u00F3\u0142ta", L"\u017B\u00D3\u0141T", true},
    {"CyrillicShownNameInLowerCase", L"\u017B\u00F3\u0142ta", L"\u0437\u0435\u043B\u0451\u043D",
     true},
    {"AccentIsNoCase", L"\u017B\u00F3\u0142ta", L"\u017Bo\u0142", false},
};

class SearchMatch : public SearchTree, public testing::WithParamInterface<SMatchCase> {};

TEST_P(SearchMatch, ComparesBaseAndShownName) {
    const SMatchCase& c = GetParam();
    // The database is passed so the shown name of baseName can be found. The search text itself
    // goes through CVoStringW unchanged.
    EXPECT_EQ(c.matches, SearchMatches(m_db, CVoStringW(c.baseName), CVoStringW(c.text)));
}

INSTANTIATE_TEST_SUITE_P(Table, SearchMatch, testing::ValuesIn(kMatchCases), CaseName<SMatchCase>);

struct SFindCase {
    const char* name;
    SBrowserPath selected;
    const wchar_t* text;
    SBrowserPath found;
};

// In tree order the "b-2" matches are {0,0} B-2A, {0,3} B-2E/C, {1,0,0} 41001 - b-2 Set and {2,0}
// Mine, which is shown as "My B-2". Next finds the first match after the selection and never
// wraps, so from {2,0} it finds nothing. A selected root or series group is searched from its own
// first child. With nothing selected, or with a path outside the tree, nothing is found.
const SFindCase kNextCases[] = {
    {"LowerCaseTextFromTheFirstRoot", {0, -1, -1}, L"b-2", {0, 0, -1}},
    {"FromAMatchToTheNext", {0, 0, -1}, L"b-2", {0, 3, -1}},
    {"IntoASeriesGroup", {0, 3, -1}, L"b-2", {1, 0, 0}},
    {"FromAGrandchildOnwards", {1, 0, 0}, L"b-2", {2, 0, -1}},
    {"UserNameFindsItsFilter", {0, -1, -1}, L"my green", {0, 2, -1}},
    {"PastTheLastMatchFindsNothing", {2, 0, -1}, L"b-2", kNone},
    {"NothingSelectedFindsNothing", kNone, L"b-2", kNone},
    {"PathOutsideTheTreeIsNoSelection", {7, 0, -1}, L"b-2", kNone},
    {"RootSelectedSearchesFromItsFirstChild", {2, -1, -1}, L"b-2", {2, 0, -1}},
    {"SeriesGroupSelectedSearchesItsOwnFilters", {1, 0, -1}, L"dapi", {1, 0, 1}},
    {"SeriesLabelNeverMatches", {0, -1, -1}, L"41000", kNone},
    {"RootNamesNeverMatch", {0, -1, -1}, L"Chroma", kNone},
    {"EmptyTextFindsNothing", {0, -1, -1}, L"", kNone},
};

class SearchNext : public SearchTree, public testing::WithParamInterface<SFindCase> {};

TEST_P(SearchNext, FindsTheFirstMatchAfterTheSelection) {
    const SFindCase& c = GetParam();
    // The tree gives the order and positions, and m_db supplies the names that SearchMatches
    // compares.
    const SBrowserPath found = FindNextMatch(m_db, m_tree, c.selected, CVoStringW(c.text));
    EXPECT_EQ(c.found, found) << Describe(found);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchNext, testing::ValuesIn(kNextCases), CaseName<SFindCase>);

// Previous goes backward through the same four matches. With nothing selected it starts from the
// end, the opposite of Next. A series group counts as coming after its own filters, so from
// {1,0,-1} the match found is {1,0,0}. From {1,-1,-1} the match found is {0,3}.
const SFindCase kPreviousCases[] = {
    {"NothingSelectedFindsTheLastMatch", kNone, L"b-2", {2, 0, -1}},
    {"FromTheLastMatchToTheOneBefore", {2, 0, -1}, L"b-2", {1, 0, 0}},
    {"OutOfASeriesGroup", {1, 0, 0}, L"b-2", {0, 3, -1}},
    {"FirstMatchSelectedFindsNothing", {0, 0, -1}, L"b-2", kNone},
    {"FirstRootSelectedSearchesNothing", {0, -1, -1}, L"b-2", kNone},
    {"RootSelectedFindsTheMatchesBeforeIt", {1, -1, -1}, L"b-2", {0, 3, -1}},
    {"SeriesGroupComesAfterItsFilters", {1, 0, -1}, L"b-2", {1, 0, 0}},
    {"UserNameFindsItsFilter", {2, -1, -1}, L"My Green", {0, 2, -1}},
    {"EmptyTextSearchesNothing", kNone, L"", kNone},
    {"NoMatchAtAll", kNone, L"no such filter", kNone},
};

class SearchPrevious : public SearchTree, public testing::WithParamInterface<SFindCase> {};

TEST_P(SearchPrevious, FindsTheLastMatchBeforeTheSelection) {
    const SFindCase& c = GetParam();
    const SBrowserPath found = FindPreviousMatch(m_db, m_tree, c.selected, CVoStringW(c.text));
    EXPECT_EQ(c.found, found) << Describe(found);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchPrevious, testing::ValuesIn(kPreviousCases),
                         CaseName<SFindCase>);

// Walking "Next" from the first root and "Previous" from nothing visits every match once,
// in opposite orders.
TEST_F(SearchTree, NextAndPreviousVisitTheSameMatchesInOppositeOrder) {
    const CVoStringW text(L"b-2");
    std::vector<SBrowserPath> down;
    // Starts at the first root and not at kNone, because Next from no selection finds nothing.
    for (SBrowserPath at{0, -1, -1};;) {
        at = FindNextMatch(m_db, m_tree, at, text);
        if (!at.IsValid())
            break;
        down.push_back(at);
        // Caps the walk, so a search that keeps returning the same path fails instead of looping
        // forever.
        ASSERT_LT(down.size(), 10u);
    }
    std::vector<SBrowserPath> up;
    for (SBrowserPath at = kNone;;) {
        at = FindPreviousMatch(m_db, m_tree, at, text);
        if (!at.IsValid())
            break;
        up.push_back(at);
        ASSERT_LT(up.size(), 10u);
    }
    // The four matches are the ones listed above kNextCases. Walking up, the list is collected
    // newest-found first, so it is reversed to compare with the walk down.
    ASSERT_EQ(4u, down.size());
    EXPECT_EQ(down, std::vector<SBrowserPath>(up.rbegin(), up.rend()));
}

// The filter named like the translated "Custom" group looks like the group to the window, so
// it is never a search result either.
TEST_F(SearchTree, AFilterNamedLikeTheCustomGroupNeverMatches) {
    // The Custom filter is appended after SetUp, so the tree is rebuilt before searching.
    Add(L"Custom", eFilterTypeUser);
    m_tree = BuildBrowserTree(m_db, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    EXPECT_EQ(kNone, FindNextMatch(m_db, m_tree, {0, -1, -1}, CVoStringW(L"custom")));
    EXPECT_EQ(kNone, FindPreviousMatch(m_db, m_tree, kNone, CVoStringW(L"custom")));
}

TEST(SearchCatalogue, LowerCaseB2FindsB2AFirst) {
    CTestStorage storage;
    // The global database is emptied before loading the catalogue and again at the end, so no
    // other test's records are seen here or left behind.
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    const std::vector<SBrowserNode> tree =
        BuildBrowserTree(g_sFilterDatabase, VO_OFP_FILTERBLOCK, CVoStringW(), std::nullopt);
    const SBrowserPath found =
        FindNextMatch(g_sFilterDatabase, tree, {0, -1, -1}, CVoStringW(L"b-2"));
    const SBrowserNode* node = BrowserNodeAt(tree, found);
    ASSERT_NE(nullptr, node) << Describe(found);
    // In the catalogue's tree, B-2A is the first "b-2" match after the first root.
    EXPECT_EQ(L"B-2A", W(node->m_strData));
    g_sFilterDatabase = CVoFilterDatabase();
}

TEST(SearchMessage, QuotesTheText) {
    EXPECT_EQ(L"No results found for 'b-2'", W(NoResultsMessage(CVoStringW(L"b-2"))));
}

// --- History.

struct SSearch {
    // One call of RememberSearchText: the text, and the limit that goes with the direction of the
    // search.
    std::wstring text;
    unsigned limit;
};

// Makes searches for "t<first>" up to "t<first+count-1>". For example, Numbered(0, 3, L) gives t0,
// t1, t2, all with limit L.
std::vector<SSearch> Numbered(int first, int count, unsigned limit) {
    std::vector<SSearch> searches;
    for (int i = first; i < first + count; ++i)
        searches.push_back({L"t" + std::to_wstring(i), limit});
    return searches;
}

// Joins two lists of searches. a is taken by value, so the caller's vector is not changed.
std::vector<SSearch> operator+(std::vector<SSearch> a, const std::vector<SSearch>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The same texts as Numbered without limits, used to spell out the expected history.
std::vector<std::wstring> NumberedTexts(int first, int count) {
    std::vector<std::wstring> texts;
    for (int i = first; i < first + count; ++i)
        texts.push_back(L"t" + std::to_wstring(i));
    return texts;
}

std::vector<std::wstring> operator+(std::vector<std::wstring> a,
                                    const std::vector<std::wstring>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Longer than the 255 units that LongTextStoredCutAndFoundAgain expects the history to keep.
const std::wstring kLong(300, L'x');

struct SHistoryCase {
    const char* name;
    std::vector<SSearch> searches;
    std::vector<std::wstring> history; // oldest first
};

// The expected history is oldest first. Downward searches keep the ten newest and upward ones the
// nine newest, and a repeated text is moved to the newest end without a second copy. After ten
// downward searches, a new upward text leaves ten entries: t0 is dropped and "new" is added. A
// known upward text leaves nine: t0 and the old t5 go, and t5 is added last. The 300-character
// text is stored cut to 255, and when it is searched again it replaces that entry instead of being
// added twice.
const SHistoryCase kHistoryCases[] = {
    {"ElevenDownwardSearchesKeepTheTenNewest", Numbered(0, 11, kSearchHistoryDown),
     NumberedTexts(1, 10)},
    {"RepeatedOldestTextMovesToTheTopWithoutDuplicate",
     Numbered(0, 10, kSearchHistoryDown) + std::vector<SSearch>{{L"t0", kSearchHistoryDown}},
     NumberedTexts(1, 9) + std::vector<std::wstring>{L"t0"}},
    {"TenDownThenANewTextUpKeepsTen",
     Numbered(0, 10, kSearchHistoryDown) + std::vector<SSearch>{{L"new", kSearchHistoryUp}},
     NumberedTexts(1, 9) + std::vector<std::wstring>{L"new"}},
    {"TenDownThenAKnownTextUpLeavesNine",
     Numbered(0, 10, kSearchHistoryDown) + std::vector<SSearch>{{L"t5", kSearchHistoryUp}},
     std::vector<std::wstring>{L"t1", L"t2", L"t3", L"t4", L"t6", L"t7", L"t8", L"t9", L"t5"}},
    {"UpwardSearchesKeepNine", Numbered(0, 12, kSearchHistoryUp), NumberedTexts(3, 9)},
    {"ComparedCaseSensitively",
     std::vector<SSearch>{{L"fitc", kSearchHistoryDown}, {L"FITC", kSearchHistoryDown}},
     std::vector<std::wstring>{L"fitc", L"FITC"}},
    {"EmptyTextIsRecordedLikeAnyOther",
     std::vector<SSearch>{{L"a", kSearchHistoryDown}, {L"", kSearchHistoryDown}},
     std::vector<std::wstring>{L"a", L""}},
    {"LongTextStoredCutAndFoundAgain",
     std::vector<SSearch>{
         {kLong, kSearchHistoryDown}, {L"a", kSearchHistoryDown}, {kLong, kSearchHistoryDown}},
     std::vector<std::wstring>{L"a", std::wstring(255, L'x')}},
};

class SearchHistory : public testing::TestWithParam<SHistoryCase> {};

TEST_P(SearchHistory, KeepsTheNewestTextsOnce) {
    std::vector<CVoStringW> history;
    // Each search is applied in table order to one shared history, just as successive searches in
    // the dialog would be.
    for (const SSearch& s : GetParam().searches)
        RememberSearchText(history, CVoStringW(s.text.c_str()), s.limit);
    std::vector<std::wstring> texts;
    for (const CVoStringW& entry : history)
        texts.push_back(W(entry));
    EXPECT_EQ(GetParam().history, texts);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchHistory, testing::ValuesIn(kHistoryCases),
                         CaseName<SHistoryCase>);

TEST(SearchHistoryCombo, ListsTheNewestFirst) {
    // The history is held oldest first. SearchComboEntries reverses it for the combo box, so the
    // newest text is shown at the top, and an empty history gives no entries.
    const std::vector<CVoStringW> history = {L"old", L"middle", L"new"};
    const std::vector<CVoStringW> entries = SearchComboEntries(history);
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(L"new", W(entries[0]));
    EXPECT_EQ(L"old", W(entries[2]));
    EXPECT_TRUE(SearchComboEntries({}).empty());
}

} // namespace
