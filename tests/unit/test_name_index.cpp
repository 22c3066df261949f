// The database's name index never answers otherwise than a scan of the records in index order
// would: after every step of each operation below (the index was built before it), every
// look-up by name, of every column and placement, finds the same records as the first-match
// scan, and so do the stand-name functions of the lookup API on g_sFilterDatabase.
#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Column = CVoFilterDatabase::ENameColumn;

// Every name column the index covers: the base and shown names, then the seven stand-name columns.
// Probes and ExpectDatabaseAgrees walk all of them, so a column left out here would go unchecked.
constexpr Column kColumnList[] = {
    CVoFilterDatabase::eColumnBaseName, CVoFilterDatabase::eColumnShownName,
    CVoFilterDatabase::eColumnTi,       CVoFilterDatabase::eColumnDi2,
    CVoFilterDatabase::eColumnRE2000,   CVoFilterDatabase::eColumnLV,
    CVoFilterDatabase::eColumn90i,      CVoFilterDatabase::eColumnZiZ,
    CVoFilterDatabase::eColumnZAZ,
};

// kAnyPlacement turns the placement filter off in ScanAll, and it is passed to FindName unchanged.
// The other four entries make both sides keep only records of that placement.
constexpr int kPlacementsToTry[] = {kAnyPlacement, VO_OFP_NONE, VO_OFP_EXCITATION, VO_OFP_EMISSION,
                                    VO_OFP_FILTERBLOCK};

// The column's text of a record.
const wchar_t* Key(const CFilterItem& item, Column column) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    if (column == CVoFilterDatabase::eColumnBaseName)
        return f.GetOriginalName().c_str();
    if (column == CVoFilterDatabase::eColumnShownName)
        return f.GetName().c_str();
    // kStandNameColumns is indexed by the offset from eColumnTi. eColumnTi through eColumnZAZ must
    // therefore stay contiguous and in the table's order. Base and shown names never reach this
    // line.
    return item.*kStandNameColumns[column - CVoFilterDatabase::eColumnTi].member;
}

// The same as a whole string: names may hold a terminator inside.
CVoStringW Text(const CFilterItem& item, Column column) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    if (column == CVoFilterDatabase::eColumnBaseName)
        return f.GetOriginalName();
    if (column == CVoFilterDatabase::eColumnShownName)
        return f.GetName();
    // Stand-name columns are fixed wchar_t arrays, so their whole text ends at the first
    // terminator.
    return CVoStringW(Key(item, column));
}

// Whole-string equality, the match FindName must reproduce. Unlike ScanPrefix it has no
// 256-character limit, and for base and shown names it also compares what follows an embedded
// terminator.
bool Equal(const CFilterItem& item, Column column, const CVoStringW& text) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    if (column == CVoFilterDatabase::eColumnBaseName)
        return f.GetOriginalName() == text;
    if (column == CVoFilterDatabase::eColumnShownName)
        return f.GetName() == text;
    return text == Key(item, column);
}

// Every record, in index order, whose column equals text as a whole string and whose
// placement is placement.
std::vector<unsigned> ScanAll(const CVoFilterDatabase& db, Column column, const CVoStringW& text,
                              int placement) {
    std::vector<unsigned> found;
    // Records are visited from 0 up to GetCount, so the returned indices are in index order.
    // FindAll must report them in that same order.
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        if (placement != kAnyPlacement && item.m_cOpticalFilter.GetPlacement() != placement)
            continue;
        if (Equal(item, column, text))
            found.push_back(i);
    }
    return found;
}

// The first record whose column has the same first 256 characters (up to a terminator) as
// text, as FindFilter and the existence checks compare; -1 when none.
long long ScanPrefix(const CVoFilterDatabase& db, Column column, const CVoStringW& text) {
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        // wcsncmp stops at the first terminator and after 256 characters. The probe of 300 'L's
        // followed by "3" therefore matches the first of FillBase's two long names, which differ
        // from it only at character 301. The probe "FITC\0other" matches a record named "FITC".
        if (std::wcsncmp(Key(db[i], column), text.c_str(), 256) == 0)
            return i;
    }
    return -1;
}

std::vector<unsigned> FindAll(const CVoFilterDatabase& db, Column column, const CVoStringW& text,
                              int placement) {
    std::vector<unsigned> found;
    // i is both where FindName starts and where it writes the match. Each round resumes just past
    // the previous match, and the loop ends when FindName returns false.
    for (unsigned i = 0; db.FindName(column, text, i, placement, i); ++i)
        found.push_back(i);
    return found;
}

std::wstring Printable(const CVoStringW& text) {
    // The length is passed explicitly so that embedded terminators survive into the trace text.
    std::wstring s(text.c_str(), static_cast<size_t>(text.GetLength()));
    for (wchar_t& c : s)
        c = c == L'\0' ? L'|' : c;
    return s.size() > 40 ? s.substr(0, 40) + L"..." : s;
}

std::string Narrow(const std::wstring& text) {
    // Each wide character is converted to a char value by value; the result is only used in trace
    // messages.
    return std::string(text.begin(), text.end());
}

// Every name of every column, and texts that differ from them only where a comparison may or
// may not look.
std::vector<CVoStringW> Probes(const CVoFilterDatabase& db) {
    // The set is keyed by the full-length text, so "FITC" and "FITC\0hidden" count as different
    // probes while exact duplicates across columns are tried once.
    std::set<std::wstring> seen;
    std::vector<CVoStringW> probes;
    const auto add = [&](const CVoStringW& text) {
        if (seen.insert(std::wstring(text.c_str(), static_cast<size_t>(text.GetLength()))).second)
            probes.push_back(text);
    };
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        for (const Column column : kColumnList)
            add(Text(db[i], column));
    }
    // "nowhere" matches nothing. "FITC\0other" equals "FITC" only up to its terminator. The 300
    // 'L's plus "3" share their first 256 characters with both long names but equal neither. The
    // last probe begins with the stand name "Brght" and goes on past it.
    add(CVoStringW(L"nowhere"));
    add(CVoStringW(L"FITC\0other", 10));
    add(CVoStringW((std::wstring(300, L'L') + L"3").c_str()));
    add(CVoStringW(L"Brght-and-more-than-fifteen"));
    return probes;
}

void ExpectDatabaseAgrees(const CVoFilterDatabase& db) {
    for (const CVoStringW& probe : Probes(db)) {
        for (const Column column : kColumnList) {
            SCOPED_TRACE("column " + std::to_string(column) + ", text \"" +
                         Narrow(Printable(probe)) + "\"");
            // FindName must list the same records as the scan for every placement, the filter-free
            // kAnyPlacement included.
            for (const int placement : kPlacementsToTry)
                ASSERT_EQ(ScanAll(db, column, probe, placement),
                          FindAll(db, column, probe, placement))
                    << "placement " << placement;
            const long long first = ScanPrefix(db, column, probe);
            // FindFilter covers only the base and shown names. This test relies on those two
            // enumerators coming first in ENameColumn.
            if (column <= CVoFilterDatabase::eColumnShownName) {
                // The sentinel shows that FindFilter leaves index unchanged when it finds nothing.
                unsigned index = 0xDEAD;
                const TNameType which =
                    column == CVoFilterDatabase::eColumnShownName ? eNameShown : eNameBase;
                // FindFilter is held to ScanPrefix's 256-character comparison, not to whole-string
                // equality: 0 and the first such record when one exists, -13 otherwise.
                ASSERT_EQ(first < 0 ? -13 : 0, db.FindFilter(probe, index, which));
                ASSERT_EQ(first < 0 ? 0xDEADu : static_cast<unsigned>(first), index);
            }
        }
        // The exists checks use the same prefix comparison, so "FITC\0other" counts as present
        // wherever a column holds "FITC".
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnTi, probe) >= 0, db.TiNameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnDi2, probe) >= 0,
                  db.Di2NameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnRE2000, probe) >= 0,
                  db.RE2000NameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnLV, probe) >= 0, db.LVNameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumn90i, probe) >= 0,
                  db._90zNameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnZiZ, probe) >= 0,
                  db.ZiZNameExists(probe));
        ASSERT_EQ(ScanPrefix(db, CVoFilterDatabase::eColumnZAZ, probe) >= 0,
                  db.ZAZNameExists(probe));
    }
}

using StandToName = bool (*)(const CVoStringW&, EVoOpticalFilterPlacement, CVoStringW&);
using NameToStand = bool (*)(const CVoStringW&, CVoStringW&);

// Pairs a stand-name column with the dialog's two static look-ups: stand name to shown name for
// one placement, and shown name to stand name.
struct SFamily {
    Column column;
    StandToName byStand; // null: RE2000, whose look-up takes no placement
    NameToStand standOf;
};

// The RE2000 look-up by stand name has no placement parameter, so it is called directly below
// instead of through byStand.
constexpr SFamily kFamilies[] = {
    {CVoFilterDatabase::eColumnTi, &CVoFilterDialog::GetFilterNameByTiName,
     &CVoFilterDialog::GetFilterTiName},
    {CVoFilterDatabase::eColumnDi2, &CVoFilterDialog::GetFilterNameByDi2Name,
     &CVoFilterDialog::GetFilterDi2Name},
    {CVoFilterDatabase::eColumnRE2000, nullptr, &CVoFilterDialog::GetFilterRE2000Name},
    {CVoFilterDatabase::eColumnLV, &CVoFilterDialog::GetFilterNameByLVName,
     &CVoFilterDialog::GetFilterLVName},
    {CVoFilterDatabase::eColumn90i, &CVoFilterDialog::GetFilterNameBy90iName,
     &CVoFilterDialog::GetFilter90iName},
    {CVoFilterDatabase::eColumnZiZ, &CVoFilterDialog::GetFilterNameByZiZName,
     &CVoFilterDialog::GetFilterZiZName},
    {CVoFilterDatabase::eColumnZAZ, &CVoFilterDialog::GetFilterNameByZAZName,
     &CVoFilterDialog::GetFilterZAZName},
};

// The lookup API on g_sFilterDatabase against scans of it.
void ExpectLookupFunctionsAgree() {
    // The dialog functions read g_sFilterDatabase itself, which is why only the global database
    // gets this check.
    const CVoFilterDatabase& db = g_sFilterDatabase;
    for (const CVoStringW& probe : Probes(db)) {
        SCOPED_TRACE("text \"" + Narrow(Printable(probe)) + "\"");
        const std::vector<unsigned> shown =
            ScanAll(db, CVoFilterDatabase::eColumnShownName, probe, kAnyPlacement);
        // FindFilterInDatabase must be true exactly when some shown name equals the probe as a
        // whole string.
        ASSERT_EQ(!shown.empty(), CVoFilterDialog::FindFilterInDatabase(probe));
        for (const SFamily& family : kFamilies) {
            SCOPED_TRACE("column " + std::to_string(family.column));
            for (const int placement : kPlacementsToTry) {
                // RE2000 is tried once, without placement. The other families get each concrete
                // placement and never kAnyPlacement.
                if (!family.byStand && placement != kAnyPlacement)
                    continue;
                if (family.byStand && placement == kAnyPlacement)
                    continue;
                const std::vector<unsigned> expected = ScanAll(db, family.column, probe, placement);
                // The preset text shows whether the function writes its output: it must stay
                // "untouched" unless a record is found.
                CVoStringW name(L"untouched");
                const bool found =
                    family.byStand
                        ? family.byStand(probe, static_cast<EVoOpticalFilterPlacement>(placement),
                                         name)
                        : CVoFilterDialog::GetFilterNameByRE2000Name(probe, name);
                // An empty probe is never found, even though FillBase gives some records empty
                // names or stand names.
                const bool expectFound = !probe.IsEmpty() && !expected.empty();
                ASSERT_EQ(expectFound, found) << "placement " << placement;
                // On success the output is the shown name of the first match in index order. For
                // example, the probe "Brght" under VO_OFP_FILTERBLOCK gives record 5's shown name.
                ASSERT_EQ(expectFound ? db[expected[0]].m_cOpticalFilter.GetName()
                                      : CVoStringW(L"untouched"),
                          name)
                    << "placement " << placement;
            }
            // The reverse look-up starts from the first record whose shown name equals the probe
            // and reports that record's name in the family's column.
            CVoStringW stand(L"untouched");
            const bool found = family.standOf(probe, stand);
            const CVoStringW expected =
                shown.empty() ? CVoStringW(L"untouched") : Text(db[shown[0]], family.column);
            // Di2 alone reports failure when that record's stand name is empty. Other columns
            // report success with an empty text.
            const bool expectFound =
                !probe.IsEmpty() && !shown.empty() &&
                (family.column != CVoFilterDatabase::eColumnDi2 || !expected.IsEmpty());
            ASSERT_EQ(expectFound, found);
            // The output is left alone only for an empty probe or when no shown name matches. For
            // a Di2 record with an empty stand name, the empty text is still written even though
            // the call returns false.
            ASSERT_EQ(probe.IsEmpty() ? CVoStringW(L"untouched") : expected, stand);
        }
    }
}

void Check(const CVoFilterDatabase& db) {
    ASSERT_NO_FATAL_FAILURE(ExpectDatabaseAgrees(db));
    if (&db == &g_sFilterDatabase) {
        ASSERT_NO_FATAL_FAILURE(ExpectLookupFunctionsAgree());
    }
}

// -1 for the three numeric arguments and no spectra. The returned code is AddFilter's, which
// FillBase requires to be 0.
int Add(CVoFilterDatabase& db, const CVoStringW& name, EVoOpticalFilterPlacement placement) {
    return db.AddFilter(eFilterTypeDefault, name, -1, -1, -1, placement, VO_OFN_ORDINARY,
                        VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
}

void AppendUser(CVoFilterDatabase& db, const wchar_t* base, const wchar_t* shown,
                EVoOpticalFilterPlacement placement, const wchar_t* ti) {
    // Indexing at the count appends a record without AddFilter, so the index must notice growth
    // made this way.
    CFilterItem& item = db[db.GetCount()];
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = CVoOpticalFilter(CVoStringW(base), placement, VO_OFN_ORDINARY,
                                             VO_OFST_BANDPASS, 0, nullptr, nullptr, nullptr);
    item.m_cOpticalFilter.SetUserName(CVoStringW(shown));
    // Written straight into the Ti array, bypassing the database's setters.
    SetStandNameColumn(item.m_wcTiName, ti);
}

// Derived names that collide and are made unique, equal base and shown names at several
// places, names longer than a comparison looks, a name with a terminator inside, an empty one.
void FillBase(CVoFilterDatabase& db) {
    // Both long names exceed the 256 characters that FindFilter, the exists checks and ScanPrefix
    // compare, and they differ only in their last character.
    const std::wstring longName(300, L'L');
    const std::pair<CVoStringW, EVoOpticalFilterPlacement> adds[] = {
        {CVoStringW(L"FITC"), VO_OFP_FILTERBLOCK},
        {CVoStringW(L"FITC (Ex)"), VO_OFP_EXCITATION},
        {CVoStringW(L"FITC (Em)"), VO_OFP_EMISSION},
        {CVoStringW(L"FITC"), VO_OFP_FILTERBLOCK},
        {CVoStringW(L"FITC-TRITC"), VO_OFP_FILTERBLOCK},
        {CVoStringW(L"DAPI"), VO_OFP_FILTERBLOCK},
        {CVoStringW(L"DAPI (Ex)"), VO_OFP_EXCITATION},
        {CVoStringW(L"Empty"), VO_OFP_NONE},
        {CVoStringW(L""), VO_OFP_NONE},
        {CVoStringW(L"FITC\0hidden", 11), VO_OFP_FILTERBLOCK},
        {CVoStringW((longName + L"1").c_str()), VO_OFP_NONE},
        {CVoStringW((longName + L"2").c_str()), VO_OFP_EXCITATION},
        {CVoStringW(L"EM 525/50 long emission name"), VO_OFP_EMISSION},
        {CVoStringW(L"EM 525/50 long emission name"), VO_OFP_EMISSION},
    };
    // ASSERT_EQ inside a void function only returns from it, so callers wrap FillBase in
    // ASSERT_NO_FATAL_FAILURE.
    for (const auto& add : adds)
        ASSERT_EQ(0, Add(db, add.first, add.second));
    // Records 5 and 6 are "DAPI" and "DAPI (Ex)". With record 14's Ti below, "Brght" appears three
    // times across two columns.
    db.SetTiName(5, CVoStringW(L"Brght"));
    db.SetZiZName(6, CVoStringW(L"Brght"));
    db.SetLVName(2, CVoStringW(L"LV one"));
    db.SetRE2000Name(3, CVoStringW(L"RE one"));
    db.Set90iName(4, CVoStringW(L"90 one"));
    // Records 14 to 16. Record 14's shown name repeats base name "FITC", record 15's base name
    // repeats record 1's, and record 16's Ti column is empty.
    AppendUser(db, L"User one", L"FITC", VO_OFP_EMISSION, L"Brght");
    AppendUser(db, L"FITC (Ex)", L"", VO_OFP_EXCITATION, L"FI00");
    AppendUser(db, L"User two", L"DAPI", VO_OFP_FILTERBLOCK, L"");
}

struct SOperation {
    const char* label;
    // Steps on g_sFilterDatabase; the databases are checked after each.
    std::vector<std::function<void(CVoFilterDatabase& other)>> steps;
};

CVoFilterDatabase& G() {
    return g_sFilterDatabase;
}

// Each operation changes the databases in a different way after both indices were built, and each
// step is followed by a full check of both.
const SOperation kOperations[] = {
    {"AddFilterWithCollidingNames",
     {[](CVoFilterDatabase&) { Add(G(), CVoStringW(L"FITC (Ex)"), VO_OFP_EXCITATION); },
      [](CVoFilterDatabase&) { Add(G(), CVoStringW(L"Brght"), VO_OFP_FILTERBLOCK); },
      [](CVoFilterDatabase&) {
          // Five more records under one name push the making-unique of derived names further along
          // the same chain.
          for (int i = 0; i < 5; ++i)
              Add(G(), CVoStringW(L"EM 525/50 long emission name"), VO_OFP_EMISSION);
      }}},
    {"AppendThroughIndexing",
     {[](CVoFilterDatabase&) {
          AppendUser(G(), L"Appended", L"FITC (Em)", VO_OFP_EMISSION, L"FI01");
      },
      [](CVoFilterDatabase&) { AppendUser(G(), L"FITC", L"", VO_OFP_NONE, L"Brght"); }}},
    {"RenameThroughIndexing",
     {[](CVoFilterDatabase&) {
          // Record 0's shown name now duplicates record 5's, so by-shown look-ups must return the
          // lower index.
          G()[0].m_cOpticalFilter.SetUserName(CVoStringW(L"DAPI"));
      },
      [](CVoFilterDatabase&) {
          G()[5].m_cOpticalFilter.SetUserName(CVoStringW(L"Renamed"));
      },
      [](CVoFilterDatabase&) {
          // An empty user name set through a record reached by indexing.
          G()[0].m_cOpticalFilter.SetUserName(CVoStringW());
      },
      [](CVoFilterDatabase&) {
          // The base name changes through the filter object, without any database call.
          G()[3].m_cOpticalFilter.SetName(CVoStringW(L"DAPI (Ex)"));
      }}},
    {"WriteColumnsDirectly",
     {[](CVoFilterDatabase&) { SetStandNameColumn(G()[1].m_wcTiName, L"Brght"); },
      [](CVoFilterDatabase&) { std::wcscpy(G()[0].m_wcZAZName, L"D-F-T"); },
      [](CVoFilterDatabase&) {
          // Clearing the first character empties the whole Ti name without a setter.
          G()[5].m_wcTiName[0] = L'\0';
      },
      [](CVoFilterDatabase&) { SetStandNameColumn(G()[9].m_wcDi2Name, L"FITC"); }}},
    {"WriteThroughAKeptReference", {[](CVoFilterDatabase&) {
         CFilterItem& item = G()[2];
         // All four writes go through one reference held across them, touching the Di2 column,
         // shown name, placement and RE2000 column in turn.
         item.m_wcDi2Name[0] = L'Q';
         item.m_cOpticalFilter.SetUserName(CVoStringW(L"Through reference"));
         item.m_cOpticalFilter.SetPlacement(VO_OFP_FILTERBLOCK);
         SetStandNameColumn(item.m_wcRE2000Name, L"RE one");
     }}},
    {"Setters",
     {[](CVoFilterDatabase&) { G().SetTiName(0, CVoStringW(L"DA00")); },
      [](CVoFilterDatabase&) { G().SetDi2Name(7, CVoStringW(L"FITC   ")); },
      [](CVoFilterDatabase&) { G().SetZiZName(8, CVoStringW(L"FI01")); },
      [](CVoFilterDatabase&) {
          // The dialog setter finds its record by shown name; after FillBase both records 5 and 16
          // are shown as "DAPI".
          CVoFilterDialog::SetFilterLVName(CVoStringW(L"DAPI"), CVoStringW(L"LV one"));
      },
      [](CVoFilterDatabase&) {
          CVoFilterDialog::SetFilterZAZName(CVoStringW(L"User one"), CVoStringW(L"Brght"));
      }}},
    {"ChangePlacement",
     {[](CVoFilterDatabase&) {
          G()[0].m_cOpticalFilter.SetPlacement(VO_OFP_EXCITATION);
      },
      [](CVoFilterDatabase&) {
          // Record 15 is the user record whose base name repeats "FITC (Ex)".
          G()[15].m_cOpticalFilter.SetPlacement(VO_OFP_NONE);
      }}},
    {"Delete",
     {[](CVoFilterDatabase&) { G().DeleteFilter(0); },
      [](CVoFilterDatabase&) { G().DeleteFilter(G().GetCount() / 2); },
      [](CVoFilterDatabase&) { G().DeleteFilter(G().GetCount() - 1); },
      // As many records as before, but all after the first moved.
      [](CVoFilterDatabase&) {
          G().DeleteFilter(0);
          AppendUser(G(), L"After a delete", L"", VO_OFP_EMISSION, L"FI00");
      },
      // The freed last slot kept its record: indexing at the count brings it back.
      [](CVoFilterDatabase&) {
          // The indexing expression alone grows the count by one again.
          G()[G().GetCount()];
      }}},
    {"IndexBeyondTheCount", {[](CVoFilterDatabase&) {
         // Indexing three past the count, then renaming through the result.
         G()[G().GetCount() + 3].m_cOpticalFilter.SetName(CVoStringW(L"FITC"));
     }}},
    {"TouchEveryRecord", {[](CVoFilterDatabase&) {
         // Alternates two LV names over every record, so nearly every record's key changes in one
         // step.
         for (unsigned i = 0; i < G().GetCount(); ++i)
             SetStandNameColumn(G()[i].m_wcLVName, i % 2 ? L"LV odd" : L"LV one");
     }}},
    {"CopyThenChangeEither",
     {[](CVoFilterDatabase& other) { other = CVoFilterDatabase(G()); },
      [](CVoFilterDatabase& other) { other[1].m_cOpticalFilter.SetUserName(CVoStringW(L"Copy")); },
      [](CVoFilterDatabase& other) { other.DeleteFilter(0); },
      [](CVoFilterDatabase&) {
          G()[3].m_cOpticalFilter.SetUserName(CVoStringW(L"Original"));
      },
      [](CVoFilterDatabase& other) { Add(other, CVoStringW(L"FITC"), VO_OFP_FILTERBLOCK); }}},
    {"AssignOverADatabaseWithAnIndex",
     {[](CVoFilterDatabase& other) { other = G(); },
      [](CVoFilterDatabase& other) {
          other[0].m_cOpticalFilter.SetUserName(CVoStringW(L"Assigned"));
          // Assignment into the global database; the other database keeps its own records
          // afterward.
          G() = other;
      },
      [](CVoFilterDatabase&) {
          const CVoFilterDatabase& self = G();
          // Self-assignment through an alias; the database must still agree with its scan
          // afterward.
          G() = self;
      },
      [](CVoFilterDatabase& other) { other = CVoFilterDatabase(); }}},
};

// googletest finds this by argument-dependent lookup and prints only the label when a parameter is
// reported.
void PrintTo(const SOperation& operation, std::ostream* out) {
    *out << operation.label;
}

class NameIndex : public testing::TestWithParam<SOperation> {
protected:
    void SetUp() override {
        // The global database starts empty and gets the same base records as m_other, which gets
        // one more. The two therefore differ in count and content.
        g_sFilterDatabase = CVoFilterDatabase();
        ASSERT_NO_FATAL_FAILURE(FillBase(g_sFilterDatabase));
        ASSERT_NO_FATAL_FAILURE(FillBase(m_other));
        Add(m_other, CVoStringW(L"Only in the other"), VO_OFP_EMISSION);
    }
    // Emptying the global database keeps one operation's changes from reaching the next test.
    void TearDown() override { g_sFilterDatabase = CVoFilterDatabase(); }

    CVoFilterDatabase m_other;
};

TEST_P(NameIndex, EveryLookUpAgreesWithAScanAfterEachStep) {
    // The first check builds every column of both indices, so the steps below must keep them.
    ASSERT_NO_FATAL_FAILURE(Check(g_sFilterDatabase));
    ASSERT_NO_FATAL_FAILURE(Check(m_other));
    const SOperation& operation = GetParam();
    for (size_t step = 0; step < operation.steps.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Each step runs, and both databases are then checked completely before the next step.
        operation.steps[step](m_other);
        ASSERT_NO_FATAL_FAILURE(Check(g_sFilterDatabase));
        ASSERT_NO_FATAL_FAILURE(Check(m_other));
    }
}

// Labels become test names, so they must be unique and valid as googletest name parts.
INSTANTIATE_TEST_SUITE_P(Operations, NameIndex, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<SOperation>& info) {
                             return std::string(info.param.label);
                         });

// Names made unique one after the other grow a chain of candidates under one short form; a
// long run of appends, renames and look-ups in turn must keep answering as the scan does.
TEST(NameIndexLongRun, AppendsAndRenamesInTurnWithLookUps) {
    CVoFilterDatabase db;
    // Three hundred records share one base name. Every seventh round renames an earlier record; at
    // i = 14, record 7 is shown as "R4".
    for (unsigned i = 0; i < 300; ++i) {
        Add(db, CVoStringW(L"Crowded emission filter"), VO_OFP_EMISSION);
        if (i % 7 == 0) {
            db[i / 2].m_cOpticalFilter.SetUserName(
                CVoStringW((L"R" + std::to_wstring(i % 5)).c_str()));
        }
        // The full check runs at i = 99, 199 and 299.
        if (i % 100 == 99) {
            ASSERT_NO_FATAL_FAILURE(ExpectDatabaseAgrees(db));
        }
    }
    // The shared counter ran out after 256 numbers: the last records share their names.
    unsigned index = 0;
    // FindName without start or placement gives the first match. It must lie below 299 because an
    // earlier record holds the same Di2 name.
    ASSERT_TRUE(db.FindName(CVoFilterDatabase::eColumnDi2, CVoStringW(db[299].m_wcDi2Name), index));
    EXPECT_LT(index, 299u);
}

} // namespace
