// The description panel: rows of band texts for a filter's spectra, the classification word,
// the group labels, and the filterdb command that prints them.
#include "dialogs/filterdialog/filter_description.h"
#include "filterdb_commands.h"
#include "filterdb_describe.h"
#include "filterdb_transfer.h"

#include "filtergui/filtergui.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Right-hand text of a band with no upper end: a From that ends the spectrum, or a To or Range
// given as -1. It has two spaces before "nm", as every To text does.
const wchar_t kOpenTo[] = L"To \u221E  nm";

using Row = std::pair<std::wstring, std::wstring>;

// Points as "nm/type ..." (type 2 From, 3 To, 4 Peak, 5 Range); nullptr: no spectrum.
std::vector<SVoOFSpectrumPoint> Points(const char* text) {
    // An empty string gives no points. A nullptr text also gives none, because of the p check on
    // the next line.
    std::vector<SVoOFSpectrumPoint> points;
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        // strtod leaves end on the slash after the wavelength. The next call starts one past it
        // and does not check that the character really is a slash.
        const double nm = std::strtod(p, &end);
        const long type = std::strtol(end + 1, &end, 10);
        points.push_back({static_cast<EVoOFSpectrumPointType>(type), nm});
        // After the type, end sits on a separating space or on the terminator. Skipping one
        // character moves to the next token. A trailing space, as Bands leaves, moves p onto the
        // terminator and ends the loop. For example, "450/2 490/3" yields {From, 450} then {To,
        // 490}.
        p = *end ? end + 1 : end;
    }
    return points;
}

// Points are added in the order they are written. Both nullptr and "" give a spectrum with no
// points.
CVoOpticalFilterSpectrum Spectrum(const char* text) {
    CVoOpticalFilterSpectrum spectrum;
    for (const SVoOFSpectrumPoint& point : Points(text))
        spectrum.AddPoint(point);
    return spectrum;
}

// All three spectra are built in any case, but only the ones whose text is non-null are handed
// over. A nullptr text means the filter has no such spectrum, while "" means it has one with no
// points. The cases tell these apart, as EmptySpectraHideTheirLabels does.
CVoOpticalFilter Filter(const wchar_t* name, int type, const char* ex, const char* em,
                        const char* mirror) {
    const CVoOpticalFilterSpectrum e = Spectrum(ex), m = Spectrum(em), d = Spectrum(mirror);
    return CVoOpticalFilter(CVoStringW(name), VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                            static_cast<EVoOpticalFilterSpctType>(type), 0, ex ? &e : nullptr,
                            em ? &m : nullptr, mirror ? &d : nullptr);
}

// All twelve rows, so that a text written past the expected ones (or past row 11, into the
// neighbouring member) shows up.
void ExpectRows(const SFilterDescription& d, const std::vector<Row>& rows) {
    // Rows past the expected list are compared with an empty pair, so a stray text in any of the
    // twelve rows fails.
    for (unsigned r = 0; r < kDescriptionRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const Row expected = r < rows.size() ? rows[r] : Row();
        // Both sides become std::wstring so that EXPECT_EQ compares the text, not the pointers.
        EXPECT_EQ(expected.first, std::wstring(d.left[r].c_str()));
        EXPECT_EQ(expected.second, std::wstring(d.right[r].c_str()));
    }
}

// One spectrum described from row 0. rows lists every row written, a row begun but not
// completed included; complete counts the completed ones (the cursor afterwards).
struct SPointsCase {
    // Used as the test name by the name generator and printed in failure messages by PrintTo.
    const char* name;
    // Classification word passed to DescribeSpectrumPoints. It decides how a lone From or To is
    // closed.
    const wchar_t* word;
    const char* points;
    std::vector<Row> rows;
    unsigned complete;
    unsigned count = ~0u; // points to describe; ~0u: all of them
};

// googletest finds this overload and prints the case name instead of the raw bytes of the struct.
void PrintTo(const SPointsCase& c, std::ostream* os) {
    *os << c.name;
}

// The word decides how a lone endpoint ends. A Highpass or Bandpass lone From gets the open To,
// and a Lowpass lone To gets "From 0  nm". Under NarrowBandpass a lone From stays half-filled and
// does not move the cursor. Trace MultiplepassStartingWithTo: 400/3 has no From, so row 0 becomes
// From 0 / To 400. Then 450/2 and 500/3 fill row 1, leaving cursor 2. In RoundedAsPrintfRounds,
// 449.6 shows as 450 and 490.4 as 490.
const SPointsCase kPointsCases[] = {
    {"BandpassFromTo", L"Bandpass", "450/2 490/3", {{L"From 450", L"To 490  nm"}}, 1},
    {"RoundedAsPrintfRounds", L"Bandpass", "449.6/2 490.4/3", {{L"From 450", L"To 490  nm"}}, 1},
    {"HighpassLoneFromOpensUp", L"Highpass", "515/2", {{L"From 515", kOpenTo}}, 1},
    {"BarrierLoneFromOpensUp", L"Barrier", "515/2", {{L"From 515", kOpenTo}}, 1},
    {"LowpassLoneToStartsAtZero", L"Lowpass", "600/3", {{L"From 0  nm", L"To 600  nm"}}, 1},
    {"BarrierLoneToStartsAtZero", L"Barrier", "600/3", {{L"From 0  nm", L"To 600  nm"}}, 1},
    {"BandpassLoneFromOpensUp", L"Bandpass", "420/2", {{L"From 420", kOpenTo}}, 1},
    {"NarrowBandpassLoneFromStaysOpen", L"NarrowBandpass", "420/2", {{L"From 420", L""}}, 0},
    {"BandpassTwoFromsLeaveRowHalfFilled", L"Bandpass", "400/2 450/2", {{L"From 450", L""}}, 0},
    {"BandpassSecondFromCompletedByTo",
     L"Bandpass",
     "400/2 450/2 500/3",
     {{L"From 450", L"To 500  nm"}},
     1},
    {"MultiplepassStartingWithTo",
     L"Multiplepass",
     "400/3 450/2 500/3",
     {{L"From 0  nm", L"To 400  nm"}, {L"From 450", L"To 500  nm"}},
     2},
    {"MultiplepassToElsewhereGetsNoFrom",
     L"Multiplepass",
     "400/2 420/3 500/3",
     {{L"From 400", L"To 420  nm"}, {L"", L"To 500  nm"}},
     2},
    {"MultiplepassLastFromOpensUp",
     L"Multiplepass",
     "400/2 420/3 500/2",
     {{L"From 400", L"To 420  nm"}, {L"From 500", kOpenTo}},
     2},
    {"BandpassLoneToWithoutFrom", L"Bandpass", "500/3", {{L"", L"To 500  nm"}}, 1},
    {"PeakAndRangeShareARow", L"Bandpass", "525/4 50/5", {{L"Peak 525  nm", L"Range 50  nm"}}, 1},
    {"TwoPeaksTwoRows",
     L"Bandpass",
     "525/4 600/4",
     {{L"Peak 525  nm", L""}, {L"Peak 600  nm", L""}},
     2},
    {"PeakLastClosesRow",
     L"Multiplepass",
     "400/2 450/3 600/4",
     {{L"From 400", L"To 450  nm"}, {L"Peak 600  nm", L""}},
     2},
    {"PeakBeforeInvalidClosesRow",
     L"Bandpass",
     "500/4 0/0",
     {{L"Peak 500  nm", L""}, {L"Invalid", L""}},
     1},
    {"PeakBeforeAnyPointWaits",
     L"Bandpass",
     "500/4 0/1 20/5",
     {{L"Any Point", L"Range 20  nm"}},
     1},
    {"PeakBeforeUnknownTypeWaits", L"Bandpass", "500/4 0/7", {{L"Peak 500  nm", L""}}, 0},
    {"RangeWithoutPeak", L"Bandpass", "40/5", {{L"", L"Range 40  nm"}}, 1},
    {"OpenFromIsZeroWithUnit", L"Bandpass", "-1/2 500/3", {{L"From 0  nm", L"To 500  nm"}}, 1},
    {"OpenLoneFromOnHighpass", L"Highpass", "-1/2", {{L"From 0  nm", kOpenTo}}, 1},
    {"OpenToIsInfinity", L"Bandpass", "400/2 -1/3", {{L"From 400", kOpenTo}}, 1},
    {"OpenRangeIsInfinity", L"Bandpass", "500/4 -1/5", {{L"Peak 500  nm", L"Range \u221E  nm"}}, 1},
    {"InvalidAloneDoesNotAdvance", L"Bandpass", "0/0", {{L"Invalid", L""}}, 0},
    {"AnyPointAloneDoesNotAdvance", L"Bandpass", "0/1", {{L"Any Point", L""}}, 0},
    {"InvalidOverwrittenByFrom", L"Bandpass", "0/0 400/2 500/3", {{L"From 400", L"To 500  nm"}}, 1},
    {"AnyPointCompletedByTo", L"Bandpass", "0/1 500/3", {{L"Any Point", L"To 500  nm"}}, 1},
    {"UnknownTypesSkipped",
     L"Bandpass",
     "400/2 450/6 480/9 500/3",
     {{L"From 400", L"To 500  nm"}},
     1},
    {"UnknownWordClosesNothing", L"???", "420/2 0/1", {{L"Any Point", L""}}, 0},
    {"CountBeyondPointsReadsNoMore",
     L"Multiplepass",
     "400/2 420/3 500/2",
     {{L"From 400", L"To 420  nm"}, {L"From 500", kOpenTo}},
     2,
     10},
    {"CountLimitsPoints",
     L"Bandpass",
     "400/2 450/3 500/2 550/3",
     {{L"From 400", L"To 450  nm"}},
     1,
     2},
};

class SpectrumDescription : public testing::TestWithParam<SPointsCase> {};

TEST_P(SpectrumDescription, WritesRowsAndAdvancesOnCompletedRows) {
    const SPointsCase& c = GetParam();
    const CVoOpticalFilterSpectrum spectrum = Spectrum(c.points);
    // The ~0u sentinel becomes the spectrum's own point count, so only the Count cases pass a
    // different number.
    const unsigned count = c.count == ~0u ? spectrum.GetCount() : c.count;
    SFilterDescription d;
    unsigned cursor = 0;
    // The cursor starts at row 0 and is passed by reference. After the call it must equal the
    // number of completed rows, while half-filled rows stay written but are not counted.
    EXPECT_EQ(0, DescribeSpectrumPoints(count, spectrum, cursor, CVoStringW(c.word), d));
    EXPECT_EQ(c.complete, cursor);
    ExpectRows(d, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Table, SpectrumDescription, testing::ValuesIn(kPointsCases),
                         [](const testing::TestParamInfo<SPointsCase>& info) {
                             return std::string(info.param.name);
                         });

// Five points give three bands. Writing stops after row 11, so starting at 10 shows two bands and
// starting at 11 shows one. Starting at 12 or 40 shows none and leaves the cursor where it was.
TEST(SpectrumDescriptionRows, StartAtTheCursorAndStopAfterTheLastRow) {
    const CVoOpticalFilterSpectrum spectrum = Spectrum("400/2 420/3 450/2 470/3 500/2");
    const Row bands[] = {
        {L"From 400", L"To 420  nm"}, {L"From 450", L"To 470  nm"}, {L"From 500", kOpenTo}};
    const struct {
        unsigned start;
        unsigned bandsShown;
    } cases[] = {{3, 3}, {10, 2}, {11, 1}, {12, 0}, {40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        SFilterDescription d;
        unsigned cursor = c.start;
        DescribeSpectrumPoints(spectrum.GetCount(), spectrum, cursor, CVoStringW(L"Multiplepass"),
                               d);
        // Empty rows up to the start are followed by the bands, so the check proves the bands land
        // exactly at the cursor. When nothing is shown, the list is empty and all twelve rows must
        // be blank.
        std::vector<Row> rows(c.bandsShown ? c.start : 0);
        rows.insert(rows.end(), bands, bands + c.bandsShown);
        // For example, start 10 with two bands shown expects cursor 12.
        EXPECT_EQ(c.start + c.bandsShown, cursor);
        ExpectRows(d, rows);
    }
}

// A whole filter; labelRows are the rows of the excitation and emission labels (-1 hidden).
struct SFilterCase {
    const char* name;
    const wchar_t* filterName;
    int type;
    const char* excitation;
    const char* emission;
    const char* mirror;
    const wchar_t* word;
    std::vector<Row> rows;
    // Expected value of d.rows, the number of completed rows after all groups.
    unsigned complete;
    bool mirrorLabel;
    std::pair<int, int> labelRows;
    bool nameEdit = true;
};

void PrintTo(const SFilterCase& c, std::ostream* os) {
    *os << c.name;
}

// Groups are described in this order: mirror, excitation, emission, each continuing at the
// previous group's cursor. In CubeGroupsFollowEachOther the mirror takes row 0, excitation row 1
// and emission row 2. Under type 1, the whole names BF, DF and DIC get a pass-all row 0 first,
// with "From 0" having no unit, unlike "From 0  nm". Type 7 named "Full" is Blocked, "ANALY"
// passes all, and other names get no row 0. Type 8 always passes all.
const SFilterCase kFilterCases[] = {
    {"CubeGroupsFollowEachOther",
     L"FITC",
     1,
     "465/2 495/3",
     "515/2 555/3",
     "505/2",
     L"Bandpass",
     {{L"From 505", kOpenTo}, {L"From 465", L"To 495  nm"}, {L"From 515", L"To 555  nm"}},
     3,
     true,
     {1, 2}},
    {"ExcitationAloneStartsAtRowZero",
     L"Ex",
     1,
     "450/2 490/3",
     nullptr,
     nullptr,
     L"Bandpass",
     {{L"From 450", L"To 490  nm"}},
     1,
     false,
     {0, -1}},
    {"EmptySpectraHideTheirLabels",
     L"Em",
     4,
     "",
     "515/2",
     "",
     L"Highpass",
     {{L"From 515", kOpenTo}},
     1,
     false,
     {-1, 0}},
    {"LowpassEmission",
     L"SP",
     3,
     nullptr,
     "600/3",
     nullptr,
     L"Lowpass",
     {{L"From 0  nm", L"To 600  nm"}},
     1,
     false,
     {-1, 0}},
    {"HalfFilledGroupsShareTheirRow",
     L"N",
     2,
     "450/2",
     "520/2 560/3",
     "0/1",
     L"NarrowBandpass",
     {{L"From 520", L"To 560  nm"}},
     1,
     true,
     {0, 0}},
    {"BrightFieldPassesAll",
     L"BF",
     1,
     "",
     "",
     "",
     L"Bandpass",
     {{L"From 0", kOpenTo}},
     1,
     false,
     {-1, -1}},
    {"DarkFieldDescribesSpectraFromRowOne",
     L"DF",
     1,
     "400/2 500/3",
     nullptr,
     nullptr,
     L"Bandpass",
     {{L"From 0", kOpenTo}, {L"From 400", L"To 500  nm"}},
     2,
     false,
     {1, -1}},
    {"DicPassesAll",
     L"DIC",
     1,
     nullptr,
     nullptr,
     nullptr,
     L"Bandpass",
     {{L"From 0", kOpenTo}},
     1,
     false,
     {-1, -1}},
    {"SpecialNamesAreCaseSensitive",
     L"bf",
     1,
     nullptr,
     nullptr,
     nullptr,
     L"Bandpass",
     {},
     0,
     false,
     {-1, -1}},
    {"SpecialNamesAreWholeNames",
     L"BF2",
     1,
     nullptr,
     nullptr,
     nullptr,
     L"Bandpass",
     {},
     0,
     false,
     {-1, -1}},
    {"BrightFieldNameNeedsBandpass",
     L"BF",
     5,
     nullptr,
     nullptr,
     nullptr,
     L"Barrier",
     {},
     0,
     false,
     {-1, -1}},
    {"FullNamedFullIsBlocked",
     L"Full",
     7,
     nullptr,
     nullptr,
     nullptr,
     L"Full",
     {{L"Blocked", L""}},
     1,
     false,
     {-1, -1},
     false},
    {"FullNamedAnalyzerPassesAll",
     L"ANALY",
     7,
     nullptr,
     nullptr,
     nullptr,
     L"Full",
     {{L"From 0", kOpenTo}},
     1,
     false,
     {-1, -1},
     false},
    {"OtherFullHasNoRowZero",
     L"ANALY_L1",
     7,
     nullptr,
     nullptr,
     nullptr,
     L"Full",
     {},
     0,
     false,
     {-1, -1},
     false},
    {"EmptyAlwaysPassesAll",
     L"DIA",
     8,
     nullptr,
     "500/2 550/3",
     nullptr,
     L"Empty",
     {{L"From 0", kOpenTo}, {L"From 500", L"To 550  nm"}},
     2,
     false,
     {-1, 1},
     false},
    {"TypeZeroIsUnknown",
     L"Zero",
     0,
     "420/2",
     nullptr,
     nullptr,
     L"???",
     {{L"From 420", L""}},
     0,
     false,
     {0, -1}},
    {"TypeNineIsUnknown", L"Nine", 9, nullptr, nullptr, nullptr, L"???", {}, 0, false, {-1, -1}},
    {"MultiplepassGroupsEachStartWithTo",
     L"M",
     6,
     "400/3",
     "600/3",
     nullptr,
     L"Multiplepass",
     {{L"From 0  nm", L"To 400  nm"}, {L"From 0  nm", L"To 600  nm"}},
     2,
     false,
     {0, 1}},
};

class FilterDescription : public testing::TestWithParam<SFilterCase> {};

// d.rows must equal the completed count, and the label flags must match whether the expected row
// is non-negative.
TEST_P(FilterDescription, FillsThePanel) {
    const SFilterCase& c = GetParam();
    const CVoOpticalFilter filter =
        Filter(c.filterName, c.type, c.excitation, c.emission, c.mirror);
    const SFilterDescription d = DescribeFilter(filter, CVoStringW(c.filterName));
    EXPECT_EQ(std::wstring(c.word), d.word.c_str());
    EXPECT_EQ(c.complete, d.rows);
    ExpectRows(d, c.rows);
    EXPECT_EQ(c.mirrorLabel, d.mirrorLabel);
    // A row of -1 means the label is hidden, and then its flag must be false.
    EXPECT_EQ(c.labelRows.first >= 0, d.excitationLabel);
    EXPECT_EQ(c.labelRows.first, d.excitationRow);
    EXPECT_EQ(c.labelRows.second >= 0, d.emissionLabel);
    EXPECT_EQ(c.labelRows.second, d.emissionRow);
    EXPECT_EQ(c.nameEdit, d.nameEditEnabled);
}

INSTANTIATE_TEST_SUITE_P(Table, FilterDescription, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<SFilterCase>& info) {
                             return std::string(info.param.name);
                         });

// n bands "From a, To a + 10" from a = start on, as a multiple-pass spectrum.
std::string Bands(int n, int start) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text +=
            std::to_string(start + 20 * i) + "/2 " + std::to_string(start + 20 * i + 10) + "/3 ";
    return text;
}

// The row DescribeFilter writes for band i of Bands(n, start). From carries no unit and To ends in
// "  nm".
Row BandRow(int start, int i) {
    return {L"From " + std::to_wstring(start + 20 * i),
            L"To " + std::to_wstring(start + 20 * i + 10) + L"  nm"};
}

// Mirror, excitation and emission bands are concatenated and then cut to twelve rows. In
// EmissionCutShort, the mirror fills rows 0 to 4 and excitation rows 5 to 9. Emission gets rows 10
// and 11, so its label stays at 10 and three of its bands are lost. When a group finds no row
// left, its row is -1 and its label is hidden.
TEST(FilterDescriptionOverflow, TwelveRowsAreShownAndLaterGroupsLoseTheirLabel) {
    struct SCase {
        const char* name;
        int mirror, excitation, emission;
        std::pair<int, int> labelRows;
    } cases[] = {
        {"EmissionCutShort", 5, 5, 5, {5, 10}},
        {"NoRowLeftForEmission", 6, 6, 3, {6, -1}},
        {"NoRowLeftForExcitation", 12, 2, 2, {-1, -1}},
        {"OneLongSpectrum", 0, 100, 0, {0, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mirror = Bands(c.mirror, 300), ex = Bands(c.excitation, 500),
                          em = Bands(c.emission, 700);
        const CVoOpticalFilter filter = Filter(L"Many", 6, ex.c_str(), em.c_str(), mirror.c_str());
        const SFilterDescription d = DescribeFilter(filter, CVoStringW(L"Many"));
        std::vector<Row> rows;
        for (int i = 0; i < c.mirror; ++i)
            rows.push_back(BandRow(300, i));
        for (int i = 0; i < c.excitation; ++i)
            rows.push_back(BandRow(500, i));
        for (int i = 0; i < c.emission; ++i)
            rows.push_back(BandRow(700, i));
        // Truncates the expected list to the twelve rows the panel has.
        rows.resize(kDescriptionRows);
        EXPECT_EQ(kDescriptionRows, d.rows);
        ExpectRows(d, rows);
        // An empty mirror (Bands(0) gives "") counts as having no mirror label.
        EXPECT_EQ(c.mirror > 0, d.mirrorLabel);
        EXPECT_EQ(c.labelRows.first, d.excitationRow);
        EXPECT_EQ(c.labelRows.first >= 0, d.excitationLabel);
        EXPECT_EQ(c.labelRows.second, d.emissionRow);
        EXPECT_EQ(c.labelRows.second >= 0, d.emissionLabel);
    }
}

TEST(FilterDescriptionOverflow, HalfFilledLastRowIsCompletedByTheNextGroup) {
    // Eleven complete rows, then a From waiting in row 11 that the emission's To completes;
    // the emission's second band finds no row.
    const std::string mirror = Bands(11, 300) + "520/2";
    const CVoOpticalFilter filter =
        Filter(L"Many", 1, nullptr, "540/3 600/2 620/3", mirror.c_str());
    const SFilterDescription d = DescribeFilter(filter, CVoStringW(L"Many"));
    std::vector<Row> rows;
    for (int i = 0; i < 11; ++i)
        rows.push_back(BandRow(300, i));
    rows.push_back({L"From 520", L"To 540  nm"});
    EXPECT_EQ(kDescriptionRows, d.rows);
    ExpectRows(d, rows);
    EXPECT_EQ(11, d.emissionRow);
}

// The global database as the application loads it, from a storage folder of the suite's own.
class CatalogueDescription : public testing::Test {
protected:
    // Storage is created before Load so the load reads from the suite's folder. The global
    // database is replaced first so no state from other suites remains.
    static void SetUpTestSuite() {
        s_storage = std::make_unique<CTestStorage>();
        g_sFilterDatabase = CVoFilterDatabase();
        g_sFilterDatabase.Load();
    }
    // Undoes the setup in reverse order, database first and then the storage.
    static void TearDownTestSuite() {
        g_sFilterDatabase = CVoFilterDatabase();
        s_storage.reset();
    }

    // Looks the filter up by its shown name and describes that catalogue entry under the same
    // name.
    static SFilterDescription Describe(const wchar_t* name) {
        unsigned index = 0;
        EXPECT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(name), index, eNameShown));
        return DescribeFilter(g_sFilterDatabase[index].m_cOpticalFilter, CVoStringW(name));
    }

    // Runs the command with args as given, checks its exit code and returns what it printed.
    static std::string Command(const std::vector<std::string>& args, int expectedExit) {
        std::ostringstream out;
        EXPECT_EQ(expectedExit, filterdb::Describe(args, out));
        return out.str();
    }

    static std::unique_ptr<CTestStorage> s_storage;
};

std::unique_ptr<CTestStorage> CatalogueDescription::s_storage;

TEST_F(CatalogueDescription, CatalogueFiltersAsTheDialogShowsThem) {
    const struct {
        const wchar_t* name;
        const wchar_t* word;
        std::vector<Row> rows;
        bool mirrorLabel;
        std::pair<int, int> labelRows;
        bool nameEdit;
    } cases[] = {
        {L"UV-1A",
         L"Bandpass",
         {{L"From 400", kOpenTo}, {L"From 360", L"To 370  nm"}, {L"From 400", kOpenTo}},
         true,
         {1, 2},
         true},
        {L"Full", L"Full", {{L"Blocked", L""}}, false, {-1, -1}, false},
        {L"DAPI-FITC-TRITC",
         L"Multiplepass",
         {{L"From 425", L"To 470  nm"},
          {L"From 500", L"To 540  nm"},
          {L"From 570", kOpenTo},
          {L"From 380", L"To 400  nm"},
          {L"From 470", L"To 490  nm"},
          {L"From 545", L"To 565  nm"},
          {L"From 450", L"To 465  nm"},
          {L"From 510", L"To 540  nm"},
          {L"From 580", L"To 620  nm"}},
         true,
         {3, 6},
         true},
        {L"Cy7",
         L"Bandpass",
         {{L"From 743", kOpenTo}, {L"Peak 743  nm", L""}, {L"Peak 767  nm", L""}},
         true,
         {1, 2},
         true},
        {L"Empty", L"Empty", {{L"From 0", kOpenTo}}, false, {-1, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(filterdb::ToUtf8(c.name));
        const SFilterDescription d = Describe(c.name);
        EXPECT_EQ(std::wstring(c.word), d.word.c_str());
        // Here every expected row is a completed one, so the row count equals the list size.
        EXPECT_EQ(c.rows.size(), d.rows);
        ExpectRows(d, c.rows);
        EXPECT_EQ(c.mirrorLabel, d.mirrorLabel);
        EXPECT_EQ(c.labelRows.first, d.excitationRow);
        EXPECT_EQ(c.labelRows.second, d.emissionRow);
        EXPECT_EQ(c.nameEdit, d.nameEditEnabled);
    }
}

// Output is the word, then one line per row: a label column, a tab, the left text, a tab and the
// right text. A row with no group label has an empty first column, as the "\tBlocked\t" line
// shows.
TEST_F(CatalogueDescription, CommandPrintsLabelColumnAndRows) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"UV-1A", "Bandpass\n"
                  "Mirror\tFrom 400\tTo \xE2\x88\x9E  nm\n"
                  "Excitation\tFrom 360\tTo 370  nm\n"
                  "Emission\tFrom 400\tTo \xE2\x88\x9E  nm\n"},
        {"Full", "Full\n"
                 "\tBlocked\t\n"},
        {"DF", "Bandpass\n"
               "\tFrom 0\tTo \xE2\x88\x9E  nm\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Command({"describe", c.name}, filterdb::eFound));
    }
}

TEST_F(CatalogueDescription, CommandShowsLabelsBesideHiddenAndSharedRows) {
    // Excitation and emission labels both at row 0; a lone excitation From leaves its label
    // beside a row that is not shown.
    const struct {
        const wchar_t* name;
        int type;
        const char* excitation;
        const char* emission;
        const char* expected;
    } cases[] = {
        {L"Shared row", 1, "0/1", "500/2 550/3",
         "Bandpass\nExcitation/Emission\tFrom 500\tTo 550  nm\n"},
        {L"Hidden row", 2, "450/2", nullptr, "NarrowBandpass\nExcitation\t\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(filterdb::ToUtf8(c.name));
        // The entry at the current count is filled as a user filter named after the case. The last
        // entry is deleted after the command, so the next case starts from the same count.
        CFilterItem& item = g_sFilterDatabase[g_sFilterDatabase.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        // No mirror is passed, so only the excitation and emission labels can appear.
        item.m_cOpticalFilter = Filter(c.name, c.type, c.excitation, c.emission, nullptr);
        // Shared row: the excitation's Any Point waits in row 0 and the emission band completes
        // it, so one line carries both labels. Hidden row: the NarrowBandpass From is never
        // completed, so its label prints beside empty texts.
        EXPECT_EQ(c.expected, Command({"describe", filterdb::ToUtf8(c.name)}, filterdb::eFound));
        g_sFilterDatabase.DeleteFilter(g_sFilterDatabase.GetCount() - 1);
    }
}

TEST_F(CatalogueDescription, CommandReportsUnknownNamesAndBadArguments) {
    // An unknown name returns eNotFound and prints nothing.
    EXPECT_EQ("", Command({"describe", "No such filter"}, filterdb::eNotFound));
    // A missing name or a second name is a usage error, raised before any output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"describe"}, std::vector<std::string>{"describe", "BF", "DF"}}) {
        std::ostringstream out;
        EXPECT_THROW(filterdb::Describe(args, out), filterdb::SUsageError);
        EXPECT_EQ("", out.str());
    }
}

} // namespace
