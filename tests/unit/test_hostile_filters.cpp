// Filters that callers hand the module with hostile names and wavelengths: refused where they
// enter, with nothing else in the database changed; and names cut for the stand-name columns
// and for messages at a character boundary, never inside a surrogate pair.
#include "filtergui/filtergui.h"

#include "database/filter_rules.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// U+1F52C as the platform's wide text holds it: a surrogate pair where wchar_t is UTF-16.
std::wstring Microscope() {
    // Either way this is one character. On UTF-16 it takes two units, which is what the 255- and
    // 256-unit name cases count.
    return sizeof(wchar_t) == 2 ? std::wstring(L"\xD83D\xDD2C") : std::wstring(1, wchar_t(0x1F52C));
}

// Whether text holds every surrogate in a complete pair.
bool WellFormed(const std::wstring& text) {
    // A lone low surrogate fails at once. A high one must be followed by a low one, and a high one
    // at the end reads next as 0 and fails. After a valid pair, the low half is skipped.
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (low)
            return false;
        if (high) {
            const uint32_t next = i + 1 < text.size() ? static_cast<uint32_t>(text[i + 1]) : 0;
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

struct SPoint {
    int spectrum; // 0 excitation, 1 emission, 2 mirror
    double wavelength;
};

CVoOpticalFilter Filter(const std::wstring& base, const std::wstring& user = L"",
                        std::vector<SPoint> points = {{1, 500}, {1, 550}},
                        EVoOpticalFilterPlacement placement = VO_OFP_EMISSION) {
    // The spectra are indexed as SPoint::spectrum says: 0 excitation, 1 emission, 2 mirror.
    CVoOpticalFilterSpectrum spectra[3];
    for (const SPoint& p : points) {
        // Points alternate within each spectrum: the first is FROM, the second TO, the third FROM
        // again, so the default emission runs from 500 to 550.
        const auto type = spectra[p.spectrum].GetCount() % 2 ? VO_OFSP_TO : VO_OFSP_FROM;
        spectra[p.spectrum].AddPoint({type, p.wavelength});
    }
    // The length is passed explicitly so that an embedded NUL, as in NameWithEmbeddedNul, stays in
    // the name instead of ending it.
    CVoOpticalFilter f(CVoStringW(base.c_str(), static_cast<int>(base.size())), placement,
                       VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0x00FF00, &spectra[0], &spectra[1],
                       &spectra[2]);
    if (!user.empty())
        f.SetUserName(CVoStringW(user.c_str(), static_cast<int>(user.size())));
    return f;
}

// What a refused call must leave alone: every record's names, source, placement and points.
using Snapshot = std::vector<std::tuple<std::wstring, std::wstring, int, int, unsigned>>;

// Records only the emission spectrum's point count, alongside the two names, type and placement,
// for every record in the global database.
Snapshot Take() {
    Snapshot s;
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        const CVoOpticalFilterSpectrum* em = f.GetEmissionSpectrum();
        s.emplace_back(W(f.GetName()), W(f.GetOriginalName()), item.m_eFilterType, f.GetPlacement(),
                       em ? em->GetCount() : 0u);
    }
    return s;
}

// FindFilter returns 0 on a hit, as the assertion shows. An ASSERT failing here ends only this
// helper, but gtest still marks the test as failed.
void Rename(const wchar_t* base, const wchar_t* user) {
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(base), index, eNameBase));
    g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(user));
}

void AddMine() {
    CVoOpticalFilter mine = Filter(L"Mine");
    ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&mine, false));
    ASSERT_TRUE(CVoFilterDialog::FindFilterInDatabase(CVoStringW(L"Mine")));
}

// Its result is not checked. It only sets up the database that the following row then adds to.
void AddFirstOfTwoLongNames() {
    CVoOpticalFilter first = Filter(std::wstring(300, L'A') + L"1");
    CVoFilterDialog::AddNewFilter(&first, false);
}

// The make field and the before field are plain function pointers, which is why every row uses a
// capture-free lambda or a free function. stored says whether the add must be kept or must leave
// the database as it was.
struct SAddCase {
    const char* label;
    CVoOpticalFilter (*make)();
    bool overwrite;
    bool stored;
    void (*before)() = nullptr; // runs on the fresh database first
};

void PrintTo(const SAddCase& c, std::ostream* out) {
    *out << c.label;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Names are refused if they hold control or line-separator characters, a lone surrogate, no text
// at all, or 256 or more UTF-16 units. The unit count means 253 letters plus a pair plus one more
// letter is refused, while 253 letters plus a pair is accepted. For wavelengths, -1, 0 and 1e5 are
// accepted here, but -2, -0.5, 100000.5, 1e300, infinity and NaN are refused.
const SAddCase kAddCases[] = {
    {"NameWithLineFeed", [] { return Filter(L"Bad\none"); }, false, false},
    {"NameWithTab", [] { return Filter(L"Bad\tone"); }, false, false},
    {"NameWithCarriageReturn", [] { return Filter(L"Bad\rone"); }, false, false},
    {"NameWithEmbeddedNul", [] { return Filter(std::wstring(L"Bad\0one", 7)); }, false, false},
    {"NameWithDelete", [] { return Filter(L"Bad\x7Fone"); }, false, false},
    {"NameWithLineSeparator", [] { return Filter(L"Bad\x2028one"); }, false, false},
    {"NameWithParagraphSeparator", [] { return Filter(L"Bad\x2029one"); }, false, false},
    {"NameWithHalfACharacter", [] { return Filter(L"Bad\xD83D"); }, false, false},
    {"EmptyName", [] { return Filter(L""); }, false, false},
    {"UserNameWithTab", [] { return Filter(L"Fine base", L"Bad\tuser"); }, false, false},
    {"NameOf256Characters", [] { return Filter(std::wstring(256, L'N')); }, false, false},
    {"NameOf256UnitsWithAPair",
     [] { return Filter(std::wstring(253, L'N') + Microscope() + L"x"); }, false, false},
    {"NameOfTenMegabytes", [] { return Filter(std::wstring(10 << 20, L'M')); }, false, false},
    {"SecondOfTwoNamesThatDifferAfter256", [] { return Filter(std::wstring(300, L'A') + L"2"); },
     false, false, &AddFirstOfTwoLongNames},
    // The renamed built-in keeps its base name: the next load would drop the user filter.
    {"BaseNameOfARenamedBuiltIn", [] { return Filter(L"DAPI"); }, false, false,
     [] { Rename(L"DAPI", L"Nuclei"); }},
    {"BaseNameOfABuiltInUnderAUserName", [] { return Filter(L"FITC", L"Green"); }, false, false},
    {"WavelengthFarBeyondAnyOptics",
     [] {
         return Filter(L"Far", L"", {{0, 400}, {0, 1e300}});
     },
     false, false},
    {"WavelengthInfinite",
     [] {
         return Filter(L"Inf", L"", {{1, kInf}});
     },
     false, false},
    {"WavelengthNotANumber",
     [] {
         return Filter(L"NaN", L"", {{2, kNaN}});
     },
     false, false},
    {"WavelengthNegative",
     [] {
         return Filter(L"Neg", L"", {{1, -2}, {1, 550}});
     },
     false, false},
    {"WavelengthJustBelowZero",
     [] {
         return Filter(L"Neg", L"", {{0, -0.5}});
     },
     false, false},
    {"WavelengthAboveTheBound",
     [] {
         return Filter(L"Big", L"", {{2, 100000.5}});
     },
     false, false},
    {"OverwriteWithABuiltInBaseName", [] { return Filter(L"FITC", L"Mine"); }, true, false,
     &AddMine},
    {"OverwriteWithAWavelengthBeyondAnyOptics",
     [] {
         return Filter(L"Mine", L"", {{1, 500}, {1, 1e300}});
     },
     true, false, &AddMine},
    // Accepted at the limits.
    {"NameOf255UnitsEndingInAPair", [] { return Filter(std::wstring(253, L'N') + Microscope()); },
     false, true},
    {"OpenEndZeroAndTheBound",
     [] {
         return Filter(L"Edges", L"", {{1, -1}, {1, 0}, {2, 1e5}});
     },
     false, true},
    {"UserNameOverAFreeBaseName", [] { return Filter(L"Free base", L"Shown"); }, false, true},
    {"OverwriteKeepingItsBaseName",
     [] {
         return Filter(L"Mine", L"", {{1, 600}, {1, 650}}, VO_OFP_EXCITATION);
     },
     true, true, &AddMine},
};

class HostileAddNewFilter : public testing::TestWithParam<SAddCase> {
protected:
    // The database is loaded once per suite into s_pristine, and each test copies that into the
    // global database instead of loading again.
    static void SetUpTestSuite() {
        const CTestStorage storage;
        CVoFilterDatabase fresh;
        fresh.Load();
        s_pristine = std::make_unique<CVoFilterDatabase>(fresh);
    }
    static void TearDownTestSuite() { s_pristine.reset(); }
    void SetUp() override { g_sFilterDatabase = *s_pristine; }
    void TearDown() override { g_sFilterDatabase = CVoFilterDatabase(); }

    static std::unique_ptr<CVoFilterDatabase> s_pristine;
    // Kept alive for the whole test, across the Save and the reload at its end.
    CTestStorage m_storage;
};

std::unique_ptr<CVoFilterDatabase> HostileAddNewFilter::s_pristine;

// AddNewFilter is expected to return 0 whether it keeps the filter or refuses it, so only the
// snapshot and the lookup tell the two apart.
TEST_P(HostileAddNewFilter, IsRefusedWithNothingChangedOrStoredWhole) {
    const SAddCase& c = GetParam();
    if (c.before)
        c.before();
    CVoOpticalFilter filter = c.make();
    // Taken after before() and make(), so only the AddNewFilter call is judged against it.
    const Snapshot before = Take();
    EXPECT_EQ(0u, CVoFilterDialog::AddNewFilter(&filter, c.overwrite));
    if (!c.stored) {
        EXPECT_EQ(before, Take());
        return;
    }
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(filter.GetName(), index, eNameShown));
    const CFilterItem& item = g_sFilterDatabase[index];
    EXPECT_EQ(eFilterTypeUser, item.m_eFilterType);
    EXPECT_EQ(filter.GetOriginalName(), item.m_cOpticalFilter.GetOriginalName());
    EXPECT_EQ(filter.GetPlacement(), item.m_cOpticalFilter.GetPlacement());
    // A new filter adds one record, while an overwrite replaces one in place.
    EXPECT_EQ(before.size() + (c.overwrite ? 0 : 1), g_sFilterDatabase.GetCount());

    // What was stored comes back from the user file.
    g_sFilterDatabase.Save();
    // The global database is emptied, so GetFilterInfo can only find the filter through what Save
    // wrote.
    g_sFilterDatabase = CVoFilterDatabase();
    EXPECT_TRUE(CVoFilterDialog::GetFilterInfo(filter.GetName(), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Table, HostileAddNewFilter, testing::ValuesIn(kAddCases),
                         [](const testing::TestParamInfo<SAddCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(FilterRules, CutsKeepSurrogatePairsWhole) {
    const std::wstring pair = L"\xD83D\xDD2C"; // as UTF-16 units, on every platform
    const struct {
        const char* label;
        std::wstring text;
        int maxUnits;
        std::wstring kept;
    } cases[] = {
        {"PairAcrossTheCut", L"ab" + pair + L"c", 3, L"ab"},
        {"PairBeforeTheCut", L"ab" + pair + L"c", 4, L"ab" + pair},
        {"ShorterThanTheCut", L"ab" + pair, 15, L"ab" + pair},
        {"PairAtTheStart", pair + L"c", 1, L""},
        {"NothingToKeep", L"abc", -2, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.kept, W(CutAtCharacter(CVoStringW(c.text.c_str()), c.maxUnits)));
    }
}

TEST(FilterRules, MessagesQuoteAtMostSixtyCharactersOnOneLine) {
    const std::wstring mic = Microscope();
    const struct {
        const char* label;
        std::wstring value;
        std::wstring quoted;
    } cases[] = {
        {"Short", L"DAPI", L"\"DAPI\""},
        {"LineBreaksEscaped", L"a\"b\\c\nd\re\tf\x7Fg\x2028h",
         L"\"a\\\"b\\\\c\\nd\\re\\tf\\x7Fg\\u2028h\""},
        {"SixtyCharactersWhole", std::wstring(60, L'x'), L"\"" + std::wstring(60, L'x') + L"\""},
        {"CutAfterSixty", std::wstring(61, L'x'), L"\"" + std::wstring(60, L'x') + L"\"..."},
        // A pair is one character: the sixtieth is kept whole.
        {"PairAsTheSixtieth", std::wstring(59, L'x') + mic + L"yz",
         L"\"" + std::wstring(59, L'x') + mic + L"\"..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.quoted, W(QuotedForMessage(CVoStringW(c.value.c_str()))));
    }
}

// The value is truncated toward zero, so 488.9 becomes 488 and -0.5 becomes 0. It is accepted from
// just above -1 to just below 100001, and whole reads 0 after every refusal.
TEST(FilterRules, WholeNanometresOnlyForWavelengthsOpticsHas) {
    const struct {
        double nm;
        bool converted;
        int whole;
    } cases[] = {{488.9, true, 488},  {0.0, true, 0},           {-0.5, true, 0},
                 {1e5, true, 100000}, {100000.9, true, 100000}, {100001.0, false, 0},
                 {-1.0, false, 0},    {1e300, false, 0},        {-1e300, false, 0},
                 {kNaN, false, 0},    {kInf, false, 0}};
    for (const auto& c : cases) {
        int whole = 0;
        EXPECT_EQ(c.converted, WholeNanometres(c.nm, whole)) << c.nm;
        EXPECT_EQ(c.whole, whole) << c.nm;
    }
}

// Stand names are cut to their columns wherever they are written: by the setters, by the
// names AddFilter derives, and by the shortening when the user file is loaded.
class StandNameCuts : public testing::Test {
protected:
    // Each test starts from a freshly loaded database and ends with an empty one, with m_storage
    // alive throughout.
    void SetUp() override {
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
    }
    void TearDown() override { g_sFilterDatabase = CVoFilterDatabase(); }
    CTestStorage m_storage;
};

TEST_F(StandNameCuts, NeverSplitACharacter) {
    const std::wstring mic = Microscope();
    wchar_t column[kStandNameSize];
    // The pair would not fit whole in the column, so both halves are dropped and only the 14 S's
    // remain.
    SetStandNameColumn(column, (std::wstring(14, L'S') + L"\xD83D\xDD2C").c_str());
    EXPECT_EQ(std::wstring(14, L'S'), std::wstring(column));

    // Derived names: Ti 5 and Di2 10 of a cube.
    CVoOpticalFilterSpectrum em;
    // The pair sits at units 4 and 5 of the base name. Each derived name must start with "Cube"
    // and must not end in half of the pair.
    ASSERT_EQ(0, g_sFilterDatabase.AddFilter(eFilterTypeDefault,
                                             CVoStringW((L"Cube" + mic + L"abcdefgh").c_str()), -1,
                                             -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                             VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr));
    const CFilterItem& cube = g_sFilterDatabase[g_sFilterDatabase.GetCount() - 1];
    for (const wchar_t* derived : {cube.m_wcTiName, cube.m_wcZiZName, cube.m_wcDi2Name}) {
        EXPECT_TRUE(WellFormed(derived)) << std::wstring(derived).size();
        EXPECT_EQ(0u, std::wstring(derived).find(L"Cube"));
    }

    // A Ti name of an emitter longer than 7 and a ZiZ name longer than 9 are shortened on load.
    CVoOpticalFilter emitter = Filter(L"Emitter");
    ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&emitter, false));
    ASSERT_TRUE(CVoFilterDialog::SetFilterTiName(CVoStringW(L"Emitter"),
                                                 CVoStringW((L"ABCDEF" + mic + L"x").c_str())));
    ASSERT_TRUE(CVoFilterDialog::SetFilterZiZName(CVoStringW(L"Emitter"),
                                                  CVoStringW((L"ABCDEFGH" + mic + L"x").c_str())));
    g_sFilterDatabase.Save();
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded(); // the stand-name functions do not load
    CVoStringW ti, ziz;
    ASSERT_TRUE(CVoFilterDialog::GetFilterTiName(CVoStringW(L"Emitter"), ti));
    ASSERT_TRUE(CVoFilterDialog::GetFilterZiZName(CVoStringW(L"Emitter"), ziz));
    EXPECT_TRUE(WellFormed(W(ti))) << ti.GetLength();
    EXPECT_TRUE(WellFormed(W(ziz))) << ziz.GetLength();
    EXPECT_EQ(0u, W(ti).find(L"ABCDEF"));
    EXPECT_EQ(0u, W(ziz).find(L"ABCDEFGH"));
}

} // namespace
