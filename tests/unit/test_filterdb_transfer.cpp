// filterdb export and import: CSV that survives the trip through the database and the user
// file unchanged, rows that cannot be stored reported by line and left out whole, and JSON.
#include "filterdb_commands.h"
#include "filterdb_transfer.h"

#include "filtergui/filtergui.h"

#include "test_storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The 20 columns in order. Row() below uses the same indexes: 0 name, 1 base name, 2 type, 3
// placement, 4 nature, 5 spectrum type, 6 colour, 7 to 9 codes, 10 to 16 the stand names Ti to
// ZAZ, 17 excitation, 18 emission, 19 mirror.
const std::string kHeader =
    "name,base name,type,placement,nature,spectrum type,colour,code 1,code 2,code 3,"
    "Ti,Di2,RE2000,LV,90i,ZiZ,ZAZ,excitation,emission,mirror\n";

// Rows as export writes them: quoting only where needed, upper-case colours, every column.
const std::string kRoundTrip =
    kHeader + "\"Comma, Inc\",,2,3,0,1,0x123456,-1,-1,-1,CmTi,CmDi2,CmRE,CmLV,Cm90,CmZi,CmZA,"
              "340/2 380/3,400/2 450/3 500/2 550/3,-\n"
              "\"Say \"\"hi\"\"\",,2,2,4,6,0xFF0000,-1,-1,-1,Say,,,,,,,,525/4 50/5,\n"
              "\xC2\xB5-Filter \xE2\x84\xA2,,2,1,8,2,0x0000FF,-1,-1,-1,,,,,,,,-1/2 488.5/3,,\n"
              "  padded  ,,2,0,1,7,0x00FF00,-1,-1,-1,,,ABCDEFGHIJKLMNO,,,,,-,-,-\n"
              "Comma stand,,2,4,0,8,0xC0C0C0,-1,-1,-1,\"two, six\",,,,,,,,,\n"
              "Quote stand,,2,5,0,3,0x010203,-1,-1,-1,,\"cr \"\"lf\"\"\",,,,,,,,\n"
              "Shown name,Base name,2,5,2,3,0xABCDEF,-1,-1,-1,,,,,,,,0/0 1/1 700.25/2 -1/3,,\n"
              "\xF0\x9F\x94\xAC scope,,2,3,0,1,0x000000,-1,-1,-1,,,,,,,,,1e-07/4,\n";

// Exit code, standard output and standard error of one in-process run. The code stays -1 until Run
// returns.
struct SRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Splits on '\n' with getline. A final line end adds no empty element, and an empty string gives
// no lines, so an empty error stream counts 0.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FilterdbTransfer : public testing::Test {
protected:
    // Each test starts as a freshly started program: the command loads from the test's folder.
    void SetUp() override { Restart(); }
    // Resets the database again so records imported here do not stay in memory for the next test.
    void TearDown() override { Restart(); }

    // A default-constructed database stands for a restart. The next command loads again, so a
    // Restart followed by an export shows only what was saved to storage.
    static void Restart() { g_sFilterDatabase = CVoFilterDatabase(); }

    // Runs the tool in process with string streams, as in the probe tests.
    static SRun Tool(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        SRun run;
        run.code = filterdb::Run(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // A file in the test's folder; the path as the tool receives it (UTF-8).
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        // u8path reads the name as UTF-8 on every platform, so a name such as "round trip µ.csv"
        // gets the same file the tool later opens from u8string().
        const std::filesystem::path path = m_storage.Folder() / std::filesystem::u8path(name);
        std::ofstream out(path, std::ios::binary);
        // Written in binary with an explicit size, so BOMs, CR LF, NUL bytes and invalid UTF-8
        // reach the importer unchanged.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.u8string();
    }

    // Looks up a record by its shown name and returns its stored colour. A failed lookup is
    // reported, and the default filter's colour is returned.
    static uint32_t StoredColour(const wchar_t* name) {
        CVoOpticalFilter filter;
        EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfo(CVoStringW(name), &filter)) << name;
        return filter.GetColor();
    }

    CTestStorage m_storage;
};

// The file name itself holds a non-ASCII character, so the path must pass through the tool as
// UTF-8.
TEST_F(FilterdbTransfer, ImportThenExportGivesTheRowsBackAndTheyPersist) {
    const std::string path = WriteFile("round trip \xC2\xB5.csv", kRoundTrip);
    const SRun imported = Tool({"import", path});
    EXPECT_EQ(0, imported.code);
    EXPECT_EQ("", imported.err);

    // The user-only export must reproduce the imported text byte for byte, including quoting,
    // upper-case colours and spacing in names.
    EXPECT_EQ(kRoundTrip, Tool({"export", "--user-only"}).out);

    // Colours are stored red in the low byte; a swap on both sides would pass the round trip.
    EXPECT_EQ(0x0000FFu, StoredColour(L"Say \"hi\""));
    EXPECT_EQ(0xFF0000u, StoredColour(L"\u00B5-Filter \u2122"));
    // Comma, Inc also checks a colour with three different bytes, so any swap of two bytes changes
    // the value.
    EXPECT_EQ(0x563412u, StoredColour(L"Comma, Inc"));
    // The stand names went to the imported record, where the stand look-ups find them.
    CVoStringW name;
    // Looks up the record by its Ti stand name "CmTi" at the filter-block position, and expects
    // the name of the row that carried it.
    EXPECT_TRUE(
        CVoFilterDialog::GetFilterNameByTiName(CVoStringW(L"CmTi"), VO_OFP_FILTERBLOCK, name));
    EXPECT_EQ(L"Comma, Inc", std::wstring(name.c_str()));
    CVoOpticalFilter renamed;
    ASSERT_EQ(1u, CVoFilterDialog::GetFilterInfo(CVoStringW(L"Shown name"), &renamed));
    // A row with its own base name keeps it as the original name, separate from the shown name.
    EXPECT_EQ(L"Base name", std::wstring(renamed.GetOriginalName().c_str()));

    // After a restart the same export must come back from what import saved to storage.
    Restart();
    EXPECT_EQ(kRoundTrip, Tool({"export", "--user-only"}).out);
}

TEST_F(FilterdbTransfer, HandWrittenFileIsReadLeniently) {
    // BOM, CR LF, no header, blank lines, needless quotes, lower-case colour, empty type and
    // codes, a blank spectrum (absent), no colour (derived), no line end at the end.
    const std::string text = "\xEF\xBB\xBF\"Plain\",\"\",,\"1\",0,2,0xabcdef,,-1,,\"T1\",,,,,,,"
                             "\"\",\"400/4  20/5 \",\r\n"
                             "\r\n"
                             "   \r\n"
                             "Derived,,2,2,0,1,,-1,-1,-1,,,,,,,, ,500/2 550/3,-\r\n"
                             "Last,,,3,0,1, 0x000001 ,,,,,,,,,,,,,";
    // Nothing in the file is refused: exit 0 and no error text.
    const SRun imported = Tool({"import", WriteFile("hand.csv", text)});
    EXPECT_EQ(0, imported.code);
    EXPECT_EQ("", imported.err);

    // Builds the same emission points as the Derived row (500/2 550/3), so the colour derived from
    // them can be compared with the one stored.
    CVoOpticalFilterSpectrum emission;
    emission.AddPoint({VO_OFSP_FROM, 500});
    emission.AddPoint({VO_OFSP_TO, 550});
    uint32_t derived = 0;
    // The Derived row leaves the colour empty, so import must store the colour derived from its
    // emission spectrum.
    ASSERT_TRUE(emission.GetRGBColor(derived));
    EXPECT_EQ(derived, StoredColour(L"Derived"));

    // The export is normalized. The BOM, CR and needless quotes are gone, and the colour is upper
    // case. An empty type becomes 2 and empty codes become -1. A blank or space-only spectrum
    // becomes empty, while "-" is kept. Surplus spaces between points are dropped, and " 0x000001
    // " is trimmed.
    EXPECT_EQ(kHeader + "Plain,,2,1,0,2,0xABCDEF,-1,-1,-1,T1,,,,,,,,400/4 20/5,\n" +
                  "Derived,,2,2,0,1," + filterdb::RgbText(derived) +
                  ",-1,-1,-1,,,,,,,,,500/2 550/3,-\n" +
                  "Last,,2,3,0,1,0x000001,-1,-1,-1,,,,,,,,,,\n",
              Tool({"export", "--user-only"}).out);
}

// One refused-row case: the label names the test, the row is raw CSV text, and the reason must
// appear somewhere in the error line.
struct SBadRow {
    const char* label;
    std::string row;
    std::string reason; // part of the message
};

// Gives gtest the label to print instead of the row, which can be ten mebibytes.
void PrintTo(const SBadRow& c, std::ostream* out) {
    *out << c.label;
}

// A valid row with some columns replaced by raw CSV text. Its Ti name must never reach the
// database.
std::string Row(const std::vector<std::pair<size_t, std::string>>& columns = {}) {
    // Every field of a row that imports cleanly. Only the named columns are replaced, so each case
    // fails for one cause.
    std::vector<std::string> fields = {
        "Bad one", "", "2", "3", "0", "1", "0x112233", "-1",          "-1",          "-1",
        "BadTi",   "", "",  "",  "",  "",  "",         "400/2 450/3", "500/2 550/3", "-"};
    // Each pair is a column index and its raw replacement text.
    for (const auto& [column, text] : columns)
        fields[column] = text;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    return line;
}

// Joins copies with single spaces; for example, Repeated("500/2", 4097) is a spectrum of 4097
// points.
std::string Repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += (i ? " " : "") + text;
    return out;
}

const std::string kBefore = "Before,,2,3,0,1,0x000010,-1,-1,-1,,,\"RE, name\",,,,,,-,\n";
const std::string kAfter = "After,,2,1,0,1,0x000020,-1,-1,-1,,,,,,,,-,,\n";

// NameOfAnEarlierRow reuses "Before" from the same file, so names that are already taken include
// rows imported just before. The NameOf256UnitsWithAPair row is 253 Ns, a 4-byte character (two
// UTF-16 units) and "x": 256 units.
const SBadRow kBadRows[] = {
    {"TooFewFields", "Short,,2,3", "fields"},
    {"TooManyFields", Row() + ",extra", "fields"},
    {"EmptyName", Row({{0, ""}}), "name"},
    {"BlankName", Row({{0, "   "}}), "name"},
    {"BuiltInName", Row({{0, "DAPI"}}), "exists"},
    {"NameOfAnEarlierRow", Row({{0, "Before"}}), "exists"},
    {"BaseNameOfABuiltIn", Row({{0, "Fresh"}, {1, "FITC"}}), "base name"},
    {"CatalogueType", Row({{2, "0"}}), "type"},
    {"PlacementOutOfRange", Row({{3, "6"}}), "placement"},
    {"PlacementNotANumber", Row({{3, "three"}}), "placement"},
    {"NatureNotAKnownValue", Row({{4, "3"}}), "nature"},
    {"SpectrumTypeOutOfRange", Row({{5, "9"}}), "spectrum type"},
    {"ColourWithoutPrefix", Row({{6, "112233"}}), "colour"},
    {"ColourTooWide", Row({{6, "0x1000000"}}), "colour"},
    {"MicroscopeCode", Row({{8, "5"}}), "code 2"},
    {"StandNameTooLong", Row({{12, "ABCDEFGHIJKLMNOP"}}), "RE2000"},
    {"TiTooLongForAnEmitter", Row({{3, "2"}, {10, "LongTiNm"}}), "Ti"},
    {"ZiZTooLongForACube", Row({{15, "ZiZ123"}}), "ZiZ"},
    {"PointWithoutType", Row({{17, "400"}}), "excitation"},
    {"PointTypeOutOfRange", Row({{18, "500/6"}}), "emission"},
    {"PointNotFinite", Row({{19, "inf/2"}}), "mirror"},
    {"PointWithTrailingText", Row({{17, "400/2x"}}), "excitation"},
    {"TooManyPoints", Row({{18, Repeated("500/2", 4097)}}), "emission"},
    {"StrayQuote", Row({{0, "ab\"c"}}), "quote"},
    {"TextAfterClosingQuote", Row({{0, "\"ab\"c"}}), "quote"},
    {"InvalidUtf8", Row({{0, "Bad \xC3("}}), "UTF-8"},
    {"NulCharacter", Row({{0, std::string("Bad\0one", 7)}}), "NUL"},
    {"NameWithLineFeed", Row({{0, "\"Bad\none\""}}), "name: \"Bad\\none\" holds a control"},
    {"NameWithTab", Row({{0, "Bad\tone"}}), "name: \"Bad\\tone\" holds a control"},
    {"NameWithDelete", Row({{0, "Bad\x7Fone"}}), "control character"},
    {"NameWithLineSeparator", Row({{0, "Bad\xE2\x80\xA8one"}}), "control character"},
    {"NameWithParagraphSeparator", Row({{0, "Bad\xE2\x80\xA9one"}}), "control character"},
    {"BaseNameWithLineBreak", Row({{0, "Fresh"}, {1, "\"Base\r\nname\""}}), "base name: "},
    {"NameOf256Characters", Row({{0, std::string(256, 'N')}}), "longer than 255"},
    // 255 wide characters here, but the pair is two UTF-16 units: 256 on every platform.
    {"NameOf256UnitsWithAPair", Row({{0, std::string(253, 'N') + "\xF0\x9F\x94\xAC" + "x"}}),
     "longer than 255"},
    // Quoted at 60 characters, not echoed whole.
    {"NameOfTenMegabytes", Row({{0, std::string(10 << 20, 'M')}}),
     "name: \"" + std::string(60, 'M') + "\"... is longer"},
    {"WavelengthFarBeyondAnyOptics", Row({{17, "1e300/2 500/3"}}), "excitation: \"1e300/2\""},
    {"WavelengthAboveTheBound", Row({{19, "100000.5/4"}}), "outside 0 to 100000 nm"},
    {"WavelengthNegative", Row({{18, "-2/2 550/3"}}), "emission"},
    {"WavelengthJustBelowZero", Row({{17, "-0.5/2"}}), "excitation"},
    {"WavelengthNotANumber", Row({{17, "nan/2"}}), "excitation"},
    // Stand names are shown in one-line lists and sent to devices: the filter-name rule.
    {"StandNameWithEscape", Row({{10, "Bad\x1B[2J"}}), "Ti: \"Bad\\x1B[2J\" holds a control"},
    {"StandNameWithTab", Row({{11, "Di\t2"}}), "Di2: \"Di\\t2\" holds a control"},
    {"StandNameWithLineFeed", Row({{12, "\"RE\nname\""}}), "RE2000: \"RE\\nname\" holds"},
    {"StandNameWithCarriageReturn", Row({{13, "\"L\rV\""}}), "LV: \"L\\rV\" holds"},
    {"StandNameWithDelete",
     Row({{14, "9\x7F"
               "0"}}),
     "90i: "},
    {"StandNameWithLineSeparator", Row({{15, "Z\xE2\x80\xA8Z"}}), "ZiZ: "},
    {"StandNameWithParagraphSeparator",
     Row({{16, "Z\xE2\x80\xA9"
               "A"}}),
     "ZAZ: "},
    {"StandNameOfTenMegabytes", Row({{16, std::string(10 << 20, 'Z')}}),
     "ZAZ: \"" + std::string(60, 'Z') + "\"... is longer"},
};

class FilterdbImportBadRow : public FilterdbTransfer,
                             public testing::WithParamInterface<SBadRow> {};

TEST_P(FilterdbImportBadRow, IsReportedByLineAndNothingOfItIsStored) {
    const std::string path =
        WriteFile("bad.csv", kHeader + kBefore + GetParam().row + "\n" + kAfter);
    const SRun imported = Tool({"import", path});
    // Exit code 1 means rows were refused; the usage and read failures below give 2.
    EXPECT_EQ(1, imported.code);
    EXPECT_EQ(1u, Lines(imported.err).size()) << imported.err;
    // rfind(prefix, 0) == 0 is a starts-with test: the line must begin with the path and ":3: ".
    EXPECT_EQ(0u, imported.err.rfind(path + ":3: ", 0)) << imported.err;
    EXPECT_NE(std::string::npos, imported.err.find(GetParam().reason)) << imported.err;
    // Bounds the message whatever the row's size, so a ten-mebibyte value is never echoed.
    EXPECT_LT(imported.err.size(), path.size() + 200); // one short line, whatever the value
    // The refused row's Ti name must not be registered, not even for a moment that a later save
    // would keep.
    EXPECT_FALSE(CVoFilterDialog::TiNameExists(L"BadTi"));

    // The good rows before and after the refused one are both stored, in memory and after a
    // restart.
    const std::string good = kHeader + kBefore + kAfter;
    EXPECT_EQ(good, Tool({"export", "--user-only"}).out);
    Restart();
    EXPECT_EQ(good, Tool({"export", "--user-only"}).out);
    EXPECT_FALSE(CVoFilterDialog::TiNameExists(L"BadTi"));
}

// Names each instance by its label, such as Table/FilterdbImportBadRow.InvalidUtf8.
INSTANTIATE_TEST_SUITE_P(Table, FilterdbImportBadRow, testing::ValuesIn(kBadRows),
                         [](const testing::TestParamInfo<SBadRow>& info) {
                             return std::string(info.param.label);
                         });

// Line numbers count the lines inside quoted fields: a refused row that spans lines 2 and 3
// puts the next refused row on line 4.
TEST_F(FilterdbTransfer, LinesInsideQuotedFieldsAreCounted) {
    const std::string path = WriteFile("spans.csv", kHeader + Row({{0, "\"Two\nlines\""}}) + "\n" +
                                                        Row({{3, "6"}}) + "\n" + kAfter);
    const SRun imported = Tool({"import", path});
    EXPECT_EQ(1, imported.code);
    const std::vector<std::string> lines = Lines(imported.err);
    ASSERT_EQ(2u, lines.size()) << imported.err;
    EXPECT_EQ(0u, lines[0].rfind(path + ":2: name: ", 0)) << lines[0];
    EXPECT_EQ(0u, lines[1].rfind(path + ":4: placement", 0)) << lines[1];
    // Only kAfter is stored; both refused rows are left out.
    EXPECT_EQ(kHeader + kAfter, Tool({"export", "--user-only"}).out);
}

// Counted in UTF-16 units, the name is 253 Ls plus a pair: 255, the most allowed. The points -1, 0
// and 1e+05 (100000, the upper bound) must all be accepted.
TEST_F(FilterdbTransfer, NamesAndWavelengthsAtTheirLimitsAreStored) {
    // 255 UTF-16 units, the last two a pair; an open end, 0 and the wavelength bound.
    const std::string longest = std::string(253, 'L') + "\xF0\x9F\x94\xAC";
    const std::string rows = kHeader + longest + ",,2,1,0,1,0x000001,-1,-1,-1,,,,,,,," +
                             "-1/2 0/3 1e+05/4,,\n"; // export writes 100000 so
    const SRun imported = Tool({"import", WriteFile("limits.csv", rows)});
    EXPECT_EQ(0, imported.code);
    // Only the first 200 characters are compared, so a failure with a huge message stays readable.
    EXPECT_EQ("", imported.err.substr(0, 200));
    Restart();
    EXPECT_EQ(rows, Tool({"export", "--user-only"}).out);
}

TEST_F(FilterdbTransfer, UnclosedQuoteIsReportedWhereItsRowStarts) {
    const std::string path =
        WriteFile("open.csv", kHeader + kAfter + "\"Open,,2,3\nMore,,2,3,0,1\n");
    const SRun imported = Tool({"import", path});
    EXPECT_EQ(1, imported.code);
    EXPECT_EQ(path + ":3: a quoted field is not closed\n", imported.err);
    EXPECT_EQ(kHeader + kAfter, Tool({"export", "--user-only"}).out);
}

TEST_F(FilterdbTransfer, JsonCarriesTheSameValues) {
    ASSERT_EQ(0, Tool({"import", WriteFile("x.csv", kRoundTrip)}).code);
    const SRun run = Tool({"export", "--format", "json", "--user-only"});
    ASSERT_EQ(0, run.code);
    const nlohmann::json records = nlohmann::json::parse(run.out);
    ASSERT_TRUE(records.is_array());
    // One JSON record for each data row: the line count of kRoundTrip minus the header, 8.
    ASSERT_EQ(Lines(kRoundTrip).size() - 1, records.size());

    // Finds a record by name. A missing name is reported and gives a null JSON value, so later
    // reads fail their checks instead of dereferencing end().
    const auto byName = [&](const std::string& name) {
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const nlohmann::json& r) { return r["name"] == name; });
        EXPECT_NE(records.end(), it) << name;
        return it == records.end() ? nlohmann::json() : *it;
    };
    const nlohmann::json comma = byName("Comma, Inc");
    // The CSV base name of Comma, Inc is empty; JSON reports the record's own name as its base
    // name.
    EXPECT_EQ("Comma, Inc", comma["base_name"]);
    EXPECT_EQ(2, comma["type"]);
    EXPECT_EQ(3, comma["placement"]);
    EXPECT_EQ(1, comma["spectrum_type"]);
    EXPECT_EQ("0x123456", comma["colour"]);
    EXPECT_EQ(nlohmann::json({-1, -1, -1}), comma["codes"]);
    EXPECT_EQ(nlohmann::json({{"Ti", "CmTi"},
                              {"Di2", "CmDi2"},
                              {"RE2000", "CmRE"},
                              {"LV", "CmLV"},
                              {"90i", "Cm90"},
                              {"ZiZ", "CmZi"},
                              {"ZAZ", "CmZA"}}),
              comma["stand_names"]);
    EXPECT_EQ(nlohmann::json::parse(R"([{"wavelength":340,"type":2},{"wavelength":380,"type":3}])"),
              comma["excitation"]);
    // A "-" in the CSV becomes an empty array, while an empty column becomes null, as checked for
    // the micro filter's emission and mirror.
    EXPECT_EQ(nlohmann::json::array(), comma["mirror"]);

    const nlohmann::json micro = byName("\xC2\xB5-Filter \xE2\x84\xA2");
    EXPECT_EQ(8, micro["nature"]);
    // A wavelength of -1 is kept as it is, as is the fractional 488.5.
    EXPECT_EQ(-1.0, micro["excitation"][0]["wavelength"].get<double>());
    EXPECT_EQ(488.5, micro["excitation"][1]["wavelength"].get<double>());
    EXPECT_TRUE(micro["emission"].is_null());
    EXPECT_TRUE(micro["mirror"].is_null());

    EXPECT_EQ("Base name", byName("Shown name")["base_name"]);
    EXPECT_EQ("two, six", byName("Comma stand")["stand_names"]["Ti"]);
    EXPECT_EQ("cr \"lf\"", byName("Quote stand")["stand_names"]["Di2"]);
}

TEST_F(FilterdbTransfer, FullExportHoldsEveryRecordAndUserOnlyJustTheUsers) {
    ASSERT_EQ(0, Tool({"import", WriteFile("x.csv", kRoundTrip)}).code);
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"DAPI"), index, eNameBase));
    // Renames a built-in record in memory only, so the export must show both its shown name and
    // its base name.
    g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei"));
    const unsigned count = g_sFilterDatabase.GetCount();

    const std::string csv = Tool({"export"}).out;
    EXPECT_EQ(0u, csv.rfind(kHeader, 0));
    // A renamed built-in shows its base name; the user rows follow the catalogues unchanged.
    EXPECT_NE(std::string::npos, csv.find("\nNuclei,DAPI,0,3,"));
    EXPECT_NE(std::string::npos, csv.find(kRoundTrip.substr(kHeader.size())));
    EXPECT_EQ(kRoundTrip, Tool({"export", "--user-only"}).out);

    const nlohmann::json all = nlohmann::json::parse(Tool({"export", "--format", "json"}).out);
    // The full JSON export holds every record in the database.
    ASSERT_EQ(count, all.size());
    // The JSON array is in database order, so the index from FindFilter selects DAPI's record.
    EXPECT_EQ("Nuclei", all[index]["name"]);
    EXPECT_EQ("DAPI", all[index]["base_name"]);
    EXPECT_EQ(0, all[index]["type"]);
    EXPECT_EQ(nlohmann::json({-1, 5, 7}), all[index]["codes"]);
    // The records whose type is not 2 are the total minus the 8 imported user rows.
    EXPECT_EQ(static_cast<long>(count - Lines(kRoundTrip).size() + 1),
              std::count_if(all.begin(), all.end(),
                            [](const nlohmann::json& r) { return r["type"] != 2; }));
}

// Wrong arguments and unreadable inputs exit with 2 and write nothing to standard output.
TEST_F(FilterdbTransfer, BadUsageAndUnreadableFilesExitWithTwo) {
    const std::vector<std::vector<std::string>> usage = {
        {"export", "--format", "xml"},
        {"export", "--format"},
        {"export", "extra"},
        {"export", "--all"},
        {"import"},
        {"import", "a.csv", "b.csv"},
        {"import", "--user-only"},
        {"import", "--format", "csv"},
    };
    for (const auto& args : usage) {
        SCOPED_TRACE(args.back());
        const SRun run = Tool(args);
        EXPECT_EQ(2, run.code);
        // Every usage error prints the usage text, which includes "filterdb import FILE.csv".
        EXPECT_NE(std::string::npos, run.err.find("filterdb import FILE.csv")) << run.err;
        EXPECT_EQ("", run.out);
    }
    for (const std::string& path :
         {(m_storage.Folder() / "missing.csv").u8string(), m_storage.Folder().u8string()}) {
        SCOPED_TRACE(path);
        const SRun run = Tool({"import", path});
        EXPECT_EQ(2, run.code);
        EXPECT_EQ(0u, run.err.rfind("filterdb: cannot read " + path, 0)) << run.err;
    }
    // No usage error or failed read may create the storage.
    EXPECT_FALSE(m_storage.Exists()); // nothing imported, nothing saved
}

} // namespace
