/*
 * Unit tests pin the behaviour of CVoFilterDatabase and of the free colour functions used with it.
 * The growth tests fix how CheckSize and operator[] enlarge the record table, and what they do
 * with sizes that would wrap. The naming tests fix how AddFilter cuts a name by placement into the
 * Ti, ZAZ, ZiZ and Di2 columns and numbers names that clash. Further tests cover lookup, setters,
 * deletion with its notice to simulated filter changers, copying, spectrum helpers and the colour
 * a spectrum maps to; each test builds its own database, and only the delete test touches shared
 * simulated devices, resetting them before and after.
 */
#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a column's wide C string into std::wstring, so EXPECT_EQ compares the text rather than two
// pointers.
std::wstring Column(const wchar_t* c) {
    return std::wstring(c);
}

// Points are added in the order given, which is the order GetPoint later returns them by index.
CVoOpticalFilterSpectrum Spectrum(std::initializer_list<SVoOFSpectrumPoint> points) {
    CVoOpticalFilterSpectrum s;
    for (const auto& p : points)
        s.AddPoint(p);
    return s;
}

// Passes -1 for all three microscope codes and null for every spectrum and for the colour; the
// result is AddFilter's own, and the tests expect 0 on success.
int Add(CVoFilterDatabase& db, const wchar_t* name, EVoOpticalFilterPlacement placement,
        EFilterType type = eFilterTypeDefault) {
    return db.AddFilter(type, CVoStringW(name), -1, -1, -1, placement, VO_OFN_ORDINARY,
                        VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
}

// Gives record index the Ti name, keeping everything else.
void ForceTi(CVoFilterDatabase& db, unsigned index, const wchar_t* name) {
    db.SetTiName(index, CVoStringW(name));
}

// CheckSize only reserves: capacity 0 with size 0 becomes 64, size 63 still fits, and size 64
// reaches capacity and grows it to 128, while the count stays 0.
TEST(FilterDatabaseGrowth, CheckSizeGrowsToSizePlus64WhenSizeReachesCapacity) {
    CVoFilterDatabase db;
    EXPECT_EQ(0u, db.GetCapacity());
    EXPECT_EQ(0, db.CheckSize(0));
    EXPECT_EQ(64u, db.GetCapacity());
    EXPECT_EQ(0, db.CheckSize(63));
    EXPECT_EQ(64u, db.GetCapacity());
    EXPECT_EQ(0, db.CheckSize(64));
    EXPECT_EQ(128u, db.GetCapacity());
    EXPECT_EQ(0u, db.GetCount());
}

// 0xFFFFFFF0 plus 64 passes the 32-bit unsigned limit, so the call returns -3 and leaves the
// capacity at 0 instead of wrapping to a small table.
TEST(FilterDatabaseGrowth, CheckSizeRefusesSizesThatWouldWrapAround) {
    CVoFilterDatabase db;
    EXPECT_EQ(-3, db.CheckSize(0xFFFFFFF0u));
    EXPECT_EQ(0u, db.GetCapacity());
}

TEST(FilterDatabaseGrowth, GrowingKeepsRecordsAndIndexingAppendsWithoutReset) {
    CVoFilterDatabase db;
    for (int i = 0; i < 70; ++i)
        ASSERT_EQ(0, Add(db, (L"F" + std::to_wstring(i)).c_str(), VO_OFP_NONE));
    EXPECT_EQ(70u, db.GetCount());
    EXPECT_EQ(129u, db.GetCapacity()); // 1 + 64, then 65 + 64
    EXPECT_EQ(L"F0", Column(db[0].m_cOpticalFilter.GetName().c_str()));
    EXPECT_EQ(L"F69", Column(db[69].m_cOpticalFilter.GetName().c_str()));

    // Indexing exactly at the count (70) grows the table by one record, raises the count to 71 and
    // keeps records 0 to 69; the new record can be written at once.
    db[70].m_aiMicroscopeCode[0] = 5;
    EXPECT_EQ(71u, db.GetCount());
    EXPECT_EQ(5, db[70].m_aiMicroscopeCode[0]);
}

TEST(FilterDatabaseGrowth, IndexingThatCannotGrowHandsOutTheInvalidRecord) {
    CVoFilterDatabase db;
    // Both indices would wrap when grown, so operator[] hands back the shared static ms_cInvalid
    // record and the count stays 0.
    EXPECT_EQ(&CVoFilterDatabase::ms_cInvalid, &db[0xFFFFFFFFu]);
    EXPECT_EQ(&CVoFilterDatabase::ms_cInvalid, &db[0xFFFFFFF0u]);
    EXPECT_EQ(0u, db.GetCount());
}

// One row: the name and placement given to Add, the expected Ti column (ZAZ must equal it) and the
// expected ZiZ and Di2 columns; label names the test instance.
struct SDerivedCase {
    const char* label;
    const wchar_t* name;
    EVoOpticalFilterPlacement placement;
    const wchar_t* ti;
    const wchar_t* zi;
    const wchar_t* di2;
};

class DerivedNames : public testing::TestWithParam<SDerivedCase> {};

// A lone record never clashes, so here Ti and ZAZ always match, and the RE2000, LV and 90i columns
// stay empty after Add.
TEST_P(DerivedNames, AreCutByPlacementAndStoredInFourColumns) {
    const SDerivedCase& c = GetParam();
    CVoFilterDatabase db;
    ASSERT_EQ(0, Add(db, c.name, c.placement));
    const CFilterItem& item = db[0];
    EXPECT_EQ(c.ti, Column(item.m_wcTiName));
    EXPECT_EQ(c.ti, Column(item.m_wcZAZName));
    EXPECT_EQ(c.zi, Column(item.m_wcZiZName));
    EXPECT_EQ(c.di2, Column(item.m_wcDi2Name));
    EXPECT_EQ(L"", Column(item.m_wcRE2000Name));
    EXPECT_EQ(L"", Column(item.m_wcLVName));
    EXPECT_EQ(L"", Column(item.m_wc90iName));
}

// The rows pin the widths: emission cuts Ti to 7, ZiZ to 9 and Di2 to 10; a cube cuts Ti and ZiZ
// to 5 and Di2 to 10, and Di2 then drops trailing blanks, so "AB        CD" gives Di2 "AB" but Ti
// "AB   "; placement none cuts all three to 15.
const SDerivedCase kDerivedCases[] = {
    {"Excitation", L"DAPI (Ex)", VO_OFP_EXCITATION, L"DAPI", L"DAPI", L"DAPI (Ex)"},
    {"EmissionLong", L"Neutral Density (Em)", VO_OFP_EMISSION, L"Neutral", L"Neutral D",
     L"Neutral De"},
    {"EmissionWithoutSuffix", L"EM405/10", VO_OFP_EMISSION, L"EM405/1", L"EM405/10", L"EM405/10"},
    {"Cube", L"Neutral Density", VO_OFP_FILTERBLOCK, L"Neutr", L"Neutr", L"Neutral De"},
    {"CubeDi2TrailingBlanks", L"AB        CD", VO_OFP_FILTERBLOCK, L"AB   ", L"AB   ", L"AB"},
    {"OtherPlacementCutTo15", L"A very long filter name", VO_OFP_NONE, L"A very long fil",
     L"A very long fil", L"A very long fil"},
    {"Illuminator", L"LED", VO_OFP_ILLUMINATOR, L"LED", L"LED", L"LED"},
};

// Each label becomes the test's name, so labels must be unique and valid in a gtest name.
INSTANTIATE_TEST_SUITE_P(Table, DerivedNames, testing::ValuesIn(kDerivedCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The cube takes "FITC" in every column; the excitation record derives "FITC" for Ti and ZiZ too,
// so both are renamed from its first two characters plus a counter, and the one counter runs on
// across columns (Ti and ZAZ 00, ZiZ 01), while the unique Di2 stays whole.
TEST(DerivedNamesUniqueness, FitcExampleSharesOneCounterAcrossColumns) {
    CVoFilterDatabase db;
    ASSERT_EQ(0, Add(db, L"FITC", VO_OFP_FILTERBLOCK));
    ASSERT_EQ(0, Add(db, L"FITC (Ex)", VO_OFP_EXCITATION));
    EXPECT_EQ(L"FI00", Column(db[1].m_wcTiName));
    EXPECT_EQ(L"FI00", Column(db[1].m_wcZAZName));
    EXPECT_EQ(L"FI01", Column(db[1].m_wcZiZName));
    EXPECT_EQ(L"FITC (Ex)", Column(db[1].m_wcDi2Name));
}

// With a one-character name the prefix is empty rather than read from before the string, and all
// three clashing columns take successive counter values 00, 01 and 02.
TEST(DerivedNamesUniqueness, ShortNameNeverIndexesBeforeTheStart) {
    CVoFilterDatabase db;
    ASSERT_EQ(0, Add(db, L"A", VO_OFP_FILTERBLOCK));
    ASSERT_EQ(0, Add(db, L"A", VO_OFP_FILTERBLOCK));
    EXPECT_EQ(L"00", Column(db[1].m_wcTiName));
    EXPECT_EQ(L"01", Column(db[1].m_wcZiZName));
    EXPECT_EQ(L"02", Column(db[1].m_wcDi2Name));
}

TEST(DerivedNamesUniqueness, AfterAllNumbersAreUsedNamesAreStoredAsDerived) {
    CVoFilterDatabase db;
    // Ti names "AB" and every two-digit hex number are taken; ZiZ and Di2 "AB" too.
    ASSERT_EQ(0, Add(db, L"AB", VO_OFP_FILTERBLOCK));
    // Each filler's Ti is overwritten with k as two lowercase hex digits, so after 256 fillers
    // every number 00 to ff is taken as a Ti name.
    for (unsigned k = 0; k < 256; ++k) {
        ASSERT_EQ(0, Add(db, L"filler", VO_OFP_NONE));
        ForceTi(db, db.GetCount() - 1, CVoStringW::Formatted(L"%02x", k).c_str());
    }
    ASSERT_EQ(0, Add(db, L"AB", VO_OFP_FILTERBLOCK));
    const CFilterItem& item = db[db.GetCount() - 1];
    EXPECT_EQ(L"ff", Column(item.m_wcTiName)); // the last try, although taken
    EXPECT_EQ(L"AB", Column(item.m_wcZiZName));
    EXPECT_EQ(L"AB", Column(item.m_wcDi2Name));
}

// A miss returns -13 and leaves index untouched at 77.
TEST(FilterDatabaseFind, FirstMatchWinsAndShownNameIsTheUserName) {
    CVoFilterDatabase db;
    unsigned index = 77;
    EXPECT_EQ(-13, db.FindFilter(CVoStringW(L"X"), index, eNameBase));
    EXPECT_EQ(77u, index);

    Add(db, L"Other", VO_OFP_NONE);
    Add(db, L"Twin", VO_OFP_NONE);
    Add(db, L"Twin", VO_OFP_NONE);
    db[0].m_cOpticalFilter.SetUserName(CVoStringW(L"Nick"));

    EXPECT_EQ(0, db.FindFilter(CVoStringW(L"Twin"), index, eNameBase));
    EXPECT_EQ(1u, index);
    EXPECT_EQ(0, db.FindFilter(CVoStringW(L"Nick"), index, eNameShown));
    EXPECT_EQ(0u, index);
    EXPECT_EQ(-13, db.FindFilter(CVoStringW(L"Nick"), index, eNameBase));
    // An out-of-range name type still finds record 0 by its base name "Other", even though that
    // record has the user name "Nick".
    EXPECT_EQ(0, db.FindFilter(CVoStringW(L"Other"), index, static_cast<TNameType>(7)));
    EXPECT_EQ(-13, db.FindFilter(CVoStringW(L"twin"), index, eNameBase)); // case-sensitive
}

TEST(FilterDatabaseNames, ExistenceIsFalseOnAnEmptyDatabase) {
    CVoFilterDatabase db;
    const CVoStringW name(L"");
    EXPECT_FALSE(db.TiNameExists(name));
    EXPECT_FALSE(db.Di2NameExists(name));
    EXPECT_FALSE(db.RE2000NameExists(name));
    EXPECT_FALSE(db.LVNameExists(name));
    EXPECT_FALSE(db._90zNameExists(name));
    EXPECT_FALSE(db.ZiZNameExists(name));
    EXPECT_FALSE(db.ZAZNameExists(name));
}

// LV is cut to 15 characters, Di2 loses trailing spaces and tabs, and the existence checks compare
// case-sensitively, so "RE" does not match "re"; unlike operator[], a setter at index == count
// does not extend the table.
TEST(FilterDatabaseNames, SettersCutTo15TrimDi2AndIgnoreBadIndices) {
    CVoFilterDatabase db;
    Add(db, L"X", VO_OFP_NONE);
    db.SetLVName(0, CVoStringW(L"12345678901234567890"));
    db.SetDi2Name(0, CVoStringW(L"Quad  \t"));
    db.Set90iName(0, CVoStringW(L"n90"));
    db.SetRE2000Name(0, CVoStringW(L"re"));
    EXPECT_EQ(L"123456789012345", Column(db[0].m_wcLVName));
    EXPECT_EQ(L"Quad", Column(db[0].m_wcDi2Name));
    EXPECT_TRUE(db.LVNameExists(CVoStringW(L"123456789012345")));
    EXPECT_TRUE(db._90zNameExists(CVoStringW(L"n90")));
    EXPECT_TRUE(db.RE2000NameExists(CVoStringW(L"re")));
    EXPECT_FALSE(db.RE2000NameExists(CVoStringW(L"RE")));

    // Past the count: nothing is written and the table does not grow.
    db.SetTiName(1, CVoStringW(L"ghost"));
    db.SetZAZName(0xFFFFFFFFu, CVoStringW(L"ghost"));
    EXPECT_EQ(1u, db.GetCount());
    EXPECT_FALSE(db.TiNameExists(CVoStringW(L"ghost")));
}

// Deleting record 1, whose user name is "Mine", removes the custom filter "Mine" from both
// simulated changers and keeps "Keep", then shifts "Last" down to index 1; the resets keep the
// global simulated devices from leaking into other tests.
TEST(FilterDatabaseDelete, MovesLaterRecordsDownAndTellsEveryChanger) {
    CVoSimDeviceManager::Reset();
    const auto a = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    const auto b = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    CVoSimDeviceManager::AddCustomFilter(a, L"Mine");
    CVoSimDeviceManager::AddCustomFilter(b, L"Mine");
    CVoSimDeviceManager::AddCustomFilter(b, L"Keep");

    CVoFilterDatabase db;
    Add(db, L"First", VO_OFP_NONE);
    Add(db, L"Base", VO_OFP_NONE, eFilterTypeUser);
    Add(db, L"Last", VO_OFP_NONE);
    db[1].m_cOpticalFilter.SetUserName(CVoStringW(L"Mine"));

    EXPECT_EQ(0, db.DeleteFilter(1));
    EXPECT_EQ(2u, db.GetCount());
    EXPECT_EQ(L"Last", Column(db[1].m_cOpticalFilter.GetName().c_str()));
    EXPECT_FALSE(CVoSimDeviceManager::HasCustomFilter(a, L"Mine"));
    EXPECT_FALSE(CVoSimDeviceManager::HasCustomFilter(b, L"Mine"));
    EXPECT_TRUE(CVoSimDeviceManager::HasCustomFilter(b, L"Keep"));

    EXPECT_EQ(0, db.DeleteFilter(1)); // the last one: only the count drops
    EXPECT_EQ(1u, db.GetCount());
    // Index == count and 0xFFFFFFFF both return -13 and leave the count at 1.
    EXPECT_EQ(-13, db.DeleteFilter(1));
    EXPECT_EQ(-13, db.DeleteFilter(0xFFFFFFFFu));
    EXPECT_EQ(1u, db.GetCount());
    EXPECT_EQ(L"First", Column(db[0].m_cOpticalFilter.GetName().c_str()));
    CVoSimDeviceManager::Reset();
}

// The copy's capacity equals the source's count (2), not the source's capacity; self-assignment
// keeps both records, and after taking an empty database the copy grows again from capacity zero
// on the next Add.
TEST(FilterDatabaseCopy, CopyHoldsExactlyTheCountAndSelfAssignmentKeepsAll) {
    CVoFilterDatabase db;
    Add(db, L"One", VO_OFP_NONE);
    Add(db, L"Two", VO_OFP_NONE);
    CVoFilterDatabase copy(db);
    EXPECT_EQ(2u, copy.GetCount());
    EXPECT_EQ(2u, copy.GetCapacity());
    EXPECT_EQ(L"Two", Column(copy[1].m_cOpticalFilter.GetName().c_str()));

    copy = copy;
    EXPECT_EQ(2u, copy.GetCount());
    EXPECT_EQ(L"One", Column(copy[0].m_cOpticalFilter.GetName().c_str()));

    CVoFilterDatabase empty;
    copy = empty;
    EXPECT_EQ(0u, copy.GetCount());
    EXPECT_EQ(0, Add(copy, L"Again", VO_OFP_NONE)); // grows again from nothing
    EXPECT_EQ(1u, copy.GetCount());
}

// Codes 1, 2 and 3 fill m_aiMicroscopeCode in order, the given colour is stored as is, and the
// record holds its own spectra; a null mirror spectrum is stored as an empty spectrum, not as
// null.
TEST(FilterDatabaseAdd, StoresCodesTypeColourAndCopiesOfTheSpectra) {
    CVoFilterDatabase db;
    CVoOpticalFilterSpectrum ex = Spectrum({{VO_OFSP_FROM, 340}, {VO_OFSP_TO, 380}});
    CVoOpticalFilterSpectrum em = Spectrum({{VO_OFSP_FROM, 435}, {VO_OFSP_TO, 485}});
    unsigned grey = 0xC0C0C0;
    ASSERT_EQ(0, db.AddFilter(eFilterTypeChroma, CVoStringW(L"Cube"), 1, 2, 3, VO_OFP_FILTERBLOCK,
                              VO_OFN_BLUE, VO_OFST_MULTIPLEPASS, &ex, &em, nullptr, &grey));
    ex.AddPoint({VO_OFSP_PEAK, 999}); // the record holds its own copy
    const CFilterItem& item = db[0];
    EXPECT_EQ(eFilterTypeChroma, item.m_eFilterType);
    EXPECT_TRUE(item.m_bChangeable);
    EXPECT_EQ(1, item.m_aiMicroscopeCode[0]);
    EXPECT_EQ(3, item.m_aiMicroscopeCode[2]);
    EXPECT_EQ(0xC0C0C0u, item.m_cOpticalFilter.GetColor());
    EXPECT_EQ(VO_OFN_BLUE, item.m_cOpticalFilter.GetNature());
    EXPECT_EQ(VO_OFST_MULTIPLEPASS, item.m_cOpticalFilter.GetSpectrumType());
    ASSERT_NE(nullptr, item.m_cOpticalFilter.GetExcitationSpectrum());
    EXPECT_EQ(2u, item.m_cOpticalFilter.GetExcitationSpectrum()->GetCount());
    ASSERT_NE(nullptr, item.m_cOpticalFilter.GetMirrorSpectrum());
    EXPECT_EQ(0u, item.m_cOpticalFilter.GetMirrorSpectrum()->GetCount());

    // Without a colour the emission band decides it: 435..485 is blue.
    ASSERT_EQ(0,
              db.AddFilter(eFilterTypeDefault, CVoStringW(L"Derived"), -1, -1, -1, VO_OFP_EMISSION,
                           VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr));
    // The expected colour comes from the emission spectrum's own GetRGBColor, so this checks that
    // AddFilter uses it, not which colour it is.
    uint32_t expected = 0;
    ASSERT_TRUE(em.GetRGBColor(expected));
    EXPECT_EQ(expected, db[1].m_cOpticalFilter.GetColor());
}

// 0xFFFFFFFF marks no point: FromTo with an absent from adds only TO 600, both absent adds
// nothing, and PeakRange adds only the present half; the single-point AddPoint skips nothing, so 0
// and 4294967295.0 are both stored.
TEST(SpectrumBuilding, PairHelpersSkipTheNoPointValue) {
    CVoFilterDatabase db;
    CVoOpticalFilterSpectrum s;
    db.AddPoint_FromTo(s, 0xFFFFFFFFu, 600);
    db.AddPoint_FromTo(s, 0xFFFFFFFFu, 0xFFFFFFFFu);
    db.AddPoint_PeakRange(s, 590, 0xFFFFFFFFu);
    db.AddPoint_PeakRange(s, 0xFFFFFFFFu, 40);
    db.AddPoint(s, 0, VO_OFSP_FROM);
    db.AddPoint(s, 0xFFFFFFFFu, VO_OFSP_TO);
    const SVoOFSpectrumPoint expected[] = {{VO_OFSP_TO, 600.0},
                                           {VO_OFSP_PEAK, 590.0},
                                           {VO_OFSP_RANGE, 40.0},
                                           {VO_OFSP_FROM, 0.0},
                                           {VO_OFSP_TO, 4294967295.0}};
    ASSERT_EQ(5u, s.GetCount());
    for (unsigned i = 0; i < 5; ++i) {
        SVoOFSpectrumPoint p;
        s.GetPoint(i, p);
        EXPECT_EQ(expected[i].m_eType, p.m_eType) << i;
        EXPECT_EQ(expected[i].m_dWavelength, p.m_dWavelength) << i;
    }
}

// An all-null call does nothing; a given spectrum is emptied, and one not passed keeps its point.
TEST(SpectrumBuilding, ClearSpectrumsEmptiesGivenAndSkipsNull) {
    CVoFilterDatabase db;
    CVoOpticalFilterSpectrum a = Spectrum({{VO_OFSP_PEAK, 500}});
    CVoOpticalFilterSpectrum b = Spectrum({{VO_OFSP_PEAK, 600}});
    db.ClearSpectrums(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    db.ClearSpectrums(&a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0u, a.GetCount());
    EXPECT_EQ(1u, b.GetCount());
}

struct SColourCase {
    const char* label;
    std::initializer_list<SVoOFSpectrumPoint> points;
    uint32_t colour;
};

// Colours read as 0xBBGGRR here: the band around 480 gives blue 0xFF0000 and around 505 green; a
// -1 from is skipped and TO 420 alone gives blue; a -1 to falls back to FROM 600 for red, and
// three bands spread from 450 to 620 light all three channels.
TEST(ColorFromSpectrumRule, BandsSwitchChannelsByWavelength) {
    const SColourCase cases[] = {
        {"BlueBandMiddle480", {{VO_OFSP_FROM, 465}, {VO_OFSP_TO, 495}}, 0xFF0000},
        {"GreenBandMiddle505", {{VO_OFSP_FROM, 480}, {VO_OFSP_TO, 530}}, 0x00FF00},
        {"PeakRedRangeBlue", {{VO_OFSP_PEAK, 590}, {VO_OFSP_RANGE, 40}}, 0xFF00FF},
        {"OpenFromSkipped", {{VO_OFSP_FROM, -1.0}, {VO_OFSP_TO, 420}}, 0xFF0000},
        {"OpenToUsesFrom", {{VO_OFSP_FROM, 600}, {VO_OFSP_TO, -1.0}}, 0x0000FF},
        {"LoneFromEdge", {{VO_OFSP_FROM, 580}}, 0x0000FF},
        {"ThreeBands",
         {{VO_OFSP_FROM, 450},
          {VO_OFSP_TO, 465},
          {VO_OFSP_FROM, 510},
          {VO_OFSP_TO, 540},
          {VO_OFSP_FROM, 580},
          {VO_OFSP_TO, 620}},
         0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CVoOpticalFilterSpectrum s = Spectrum(c.points);
        EXPECT_EQ(c.colour, ColorFromSpectrum(&s));
    }
    const CVoOpticalFilterSpectrum empty;
    // An empty spectrum and a null pointer both give VO_GetSysColor(13).
    EXPECT_EQ(VO_GetSysColor(13), ColorFromSpectrum(&empty));
    EXPECT_EQ(VO_GetSysColor(13), ColorFromSpectrum(nullptr));
}

// A null filter returns -9; otherwise the colour is rebuilt from the emission band 600..650, red
// 0x0000FF, replacing 0x123456, while the base name and nature stay and the user name is cleared.
TEST(RecolorFilterRule, RebuildsFromEmissionAndDropsTheUserName) {
    EXPECT_EQ(-9, RecolorFilter(nullptr));
    const CVoOpticalFilterSpectrum em = Spectrum({{VO_OFSP_FROM, 600}, {VO_OFSP_TO, 650}});
    CVoOpticalFilter f(CVoStringW(L"Base"), VO_OFP_EMISSION, VO_OFN_RED, VO_OFST_BANDPASS, 0x123456,
                       nullptr, &em, nullptr);
    f.SetUserName(CVoStringW(L"Mine"));
    EXPECT_EQ(0, RecolorFilter(&f));
    EXPECT_EQ(0x0000FFu, f.GetColor());
    EXPECT_EQ(L"Base", Column(f.GetName().c_str()));
    EXPECT_TRUE(f.GetUserFilterName().IsEmpty());
    EXPECT_EQ(VO_OFN_RED, f.GetNature());
    ASSERT_NE(nullptr, f.GetExcitationSpectrum()); // absent spectra become empty ones
    EXPECT_EQ(0u, f.GetExcitationSpectrum()->GetCount());
    EXPECT_EQ(2u, f.GetEmissionSpectrum()->GetCount());
}

} // namespace
