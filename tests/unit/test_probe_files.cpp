// The user's probe files: FPbase spectrum exports in the storage folder's "Probes" folder.
#include "filtergui/vo_fluoprobe.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A header naming probes P0 ... P(count - 1), each with an excitation column, and two lines of
// values.
std::string ProbesFile(size_t count, const std::string& prefix = "P") {
    // With count 2 the result is "wavelength,P0 ex,P1 ex\n400,1,1\n401,0.5,0.5\n"; the header
    // grows with count for the size limits, and prefix keeps names distinct across files in one
    // folder.
    std::string header = "wavelength", first = "400", second = "401";
    for (size_t i = 0; i < count; ++i) {
        header += "," + prefix + std::to_string(i) + " ex";
        first += ",1";
        second += ",0.5";
    }
    return header + "\n" + first + "\n" + second + "\n";
}

struct SExpectedProbe {
    const wchar_t* name;
    unsigned excitationPoints; // 0: no excitation spectrum
    unsigned emissionPoints;
    bool absorption;
};

struct SGoodFile {
    const char* name;
    std::string text;
    std::vector<SExpectedProbe> probes;
};

void PrintTo(const SGoodFile& c, std::ostream* os) {
    *os << c.name;
}

// A blank cell leaves out only that curve's point: in OneProbe, ex has values at 400 to 402 and em
// at 401 to 403, so each gets 3 points; a probe-less column such as "A 2p" or a filter name is
// skipped, and probes come in order of first appearance.
const SGoodFile kGoodFiles[] = {
    {"OneProbe",
     "wavelength,Foo ex,Foo em\n400,0.5,\n401,1,0.1\n402,0.2,1\n403,,0.3\n",
     {{L"Foo", 3, 3, false}}},
    {"BomCrLfBlankLinesAndCase",
     "\xEF\xBB\xBFWavelength,Foo EX,Foo Em\r\n\r\n400,0.5,0.1\r\n401,1,1\r\n",
     {{L"Foo", 2, 2, false}}},
    {"WavelengthColumnPerCurve",
     "wavelength,Foo ex,wavelength,Foo em\n400,1,500,0.5\n401,0.5,501,1\n,,502,0.2\n",
     {{L"Foo", 2, 3, false}}},
    {"AbsorptionStandsInForExcitation",
     "wavelength,Bar ab,Bar em\n600,1,0.2\n610,0.4,1\n",
     {{L"Bar", 2, 2, true}}},
    {"ExcitationPreferredToAbsorption",
     "wavelength,Bar ab,Bar ex,Bar em\n600,1,0.3,0.2\n610,0.4,1,1\n",
     {{L"Bar", 2, 2, false}}},
    {"SeveralProbesOtherColumnsIgnored",
     "wavelength,A ex,A 2p,ET525/50m,B em,A em\n500,1,9,0.9,0.2,0.1\n501,0.2,9,0.9,1,1\n",
     {{L"A", 2, 2, false}, {L"B", 0, 2, false}}},
    {"QuotedNameWithComma",
     "wavelength,\"Dye, red ex\",\"Dye, red em\"\n600,1,0.2\n601,0.5,1\n",
     {{L"Dye, red", 2, 2, false}}},
    {"NegativeNoiseCountsAsZero",
     "wavelength,N ex,N em\n400,-0.01,0\n401,1,1\n",
     {{L"N", 2, 2, false}}},
};

class GoodProbeFile : public testing::TestWithParam<SGoodFile> {};

TEST_P(GoodProbeFile, Probes) {
    const SGoodFile& c = GetParam();
    std::vector<CVoFluorescentProbe> probes;
    unsigned line = 0;
    CVoStringW reason;
    // The reason goes through PrintToString so that any control characters in it print escaped.
    ASSERT_EQ(CVoFluoProbeBase::ReadProbeFile(c.text, L"mine.csv", probes, line, reason), 0)
        << "line " << line << ": " << testing::PrintToString(std::wstring(reason.c_str()));
    ASSERT_EQ(probes.size(), c.probes.size());
    for (size_t i = 0; i < probes.size(); ++i) {
        const SExpectedProbe& e = c.probes[i];
        const CVoFluorescentProbe& p = probes[i];
        EXPECT_EQ(p.GetName(), e.name);
        // Every probe read from a file joins Custom, with the file name given as its source.
        EXPECT_EQ(p.GetGroupName(), L"Custom");
        EXPECT_EQ(p.GetSource(), L"mine.csv");
        EXPECT_EQ(p.IsAbsorption(), e.absorption);
        const CVoOpticalFilterSpectrum* ex = p.GetExcitationSpectrum();
        const CVoOpticalFilterSpectrum* em = p.GetEmissionSpectrum();
        EXPECT_EQ(ex ? ex->GetTabbedPointCount() : 0u, e.excitationPoints);
        EXPECT_EQ(em ? em->GetTabbedPointCount() : 0u, e.emissionPoints);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodProbeFile, testing::ValuesIn(kGoodFiles),
                         [](const testing::TestParamInfo<SGoodFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(GoodProbeFileValues, CurveReadAsWritten) {
    std::vector<CVoFluorescentProbe> probes;
    unsigned line = 0;
    CVoStringW reason;
    // Each curve takes the wavelength column to its left: ex gets 400.5 and 401.5, em gets 600 and
    // 601, and em's -2 is read as 0.
    ASSERT_EQ(CVoFluoProbeBase::ReadProbeFile(
                  "wavelength,W ex,wavelength,W em\n400.5,0.25,600,1\n401.5,1,,\n,,601,-2\n",
                  L"w.csv", probes, line, reason),
              0);
    ASSERT_EQ(probes.size(), 1u);
    double x[3], y[3];
    // GetTabbedCurve returns how many points it wrote; ex keeps 0.25 unchanged because its highest
    // value is already 1.
    ASSERT_EQ(probes[0].GetExcitationSpectrum()->GetTabbedCurve(x, y, 3), 2u);
    EXPECT_EQ(x[0], 400.5);
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(x[1], 401.5);
    ASSERT_EQ(probes[0].GetEmissionSpectrum()->GetTabbedCurve(x, y, 3), 2u);
    EXPECT_EQ(x[1], 601);
    EXPECT_EQ(y[1], 0);
}

// line is the 1-based line the reader blames, and reasonPart must occur somewhere in its reason.
struct SBadFile {
    const char* name;
    std::string text;
    unsigned line;
    const wchar_t* reasonPart;
};

void PrintTo(const SBadFile& c, std::ostream* os) {
    *os << c.name;
}

const SBadFile kBadFiles[] = {
    {"Empty", "", 1, L"empty"},
    {"OnlyBlankLines", "\n  \n", 1, L"empty"},
    {"NoProbeColumn", "wavelength,ET525/50m\n500,1\n", 1, L"no column"},
    {"ProbeColumnBeforeWavelength", "Foo ex,wavelength\n1,400\n", 1, L"before any wavelength"},
    {"ColumnTwice", "wavelength,Foo ex,Foo EX\n400,1,1\n", 1, L"twice"},
    {"SuffixWithoutName", "wavelength, ex\n400,1\n", 1, L"no column"},
    {"HeaderAfterBlankLines", "\n\nwavelength,Foo ex,Foo ex\n", 3, L"twice"},
    {"TooManyFields", "wavelength,Foo ex\n400,1\n401,1,2\n", 3, L"more fields"},
    {"NotANumber", "wavelength,Foo ex\n400,1\n401,abc\n402,1\n", 3, L"\"abc\""},
    {"WavelengthNotANumber", "wavelength,Foo ex\n400,1\n4o1,1\n", 3, L"not a number"},
    {"InfinityIsNoNumber", "wavelength,Foo ex\n400,1\n401,inf\n", 3, L"not a number"},
    {"WavelengthsGoBack", "wavelength,Foo ex\n400,1\n401,1\n401,1\n", 4, L"do not rise"},
    {"WavelengthNotPositive", "wavelength,Foo ex\n0,1\n1,1\n", 2, L"not above 0"},
    {"ValueWithoutWavelength", "wavelength,Foo ex\n400,1\n,1\n", 3, L"without a wavelength"},
    {"QuoteLeftOpen", "wavelength,Foo ex\n400,\"1\n401,1\n", 2, L"quote"},
    {"CurveOfOnePoint", "wavelength,Foo ex,Foo em\n400,1,1\n401,,1\n", 1, L"\"Foo ex\""},
    {"CurveWithoutSignal", "wavelength,Foo ex\n400,0\n401,0\n", 1, L"no value above 0"},
    {"NameTwiceInFile", "wavelength,A ex,wavelength,A em,A ex\n400,1,400,1,1\n", 1, L"twice"},
    {"NameOfABuiltInProbe", "wavelength,EGFP ex,EGFP em\n400,1,1\n401,1,1\n", 1,
     L"catalogue already"},
    // Probe names follow the filter-name rule: they are listed one per line, in columns.
    {"NameWithEscape", "wavelength,Red\x1B[31m ex\n400,1\n401,1\n", 1,
     L"\"Red\\x1B[31m\" holds a control character"},
    {"NameWithTab", "wavelength,Fo\to ex\n400,1\n401,1\n", 1, L"\"Fo\\to\" holds a control"},
    {"NameWithCarriageReturn", "wavelength,Fo\ro ex\n400,1\n401,1\n", 1, L"control character"},
    {"NameWithDelete", "wavelength,Fo\x7Fo ex\n400,1\n401,1\n", 1, L"control character"},
    {"NameWithLineSeparator", "wavelength,Fo\xE2\x80\xA8o ex\n400,1\n401,1\n", 1,
     L"control character"},
    {"NameWithParagraphSeparator", "wavelength,Fo\xE2\x80\xA9o ex\n400,1\n401,1\n", 1,
     L"control character"},
    {"NameOf256Characters", "wavelength," + std::string(256, 'N') + " em\n400,1\n401,1\n", 1,
     L"longer than 255"},
    {"NameOfTenMegabytes", "wavelength," + std::string(10 << 20, 'N') + " em\n400,1\n401,1\n", 1,
     L"\"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\"... is longer"},
    {"CellOfTenMegabytes", "wavelength,Foo ex\n400,1\n401," + std::string(10 << 20, '7') + "x\n", 3,
     L"\"777777777777777777777777777777777777777777777777777777777777\"..."},
    {"CellWithEscape", "wavelength,Foo ex\n400,1\n401,1\x1B[2J\n", 3,
     L"not a number: \"1\\x1B[2J\""},
    {"ValueBeyondTheLargestDouble", "wavelength,Foo ex\n400,1\n401,1e309\n", 3, L"not a number"},
    {"NotANumberCell", "wavelength,Foo ex\n400,1\n401,nan\n", 3, L"not a number"},
    {"NegativeInfinity", "wavelength,Foo ex\n400,1\n401,-inf\n", 3, L"not a number"},
    {"WavelengthBeyondTheLargestDouble", "wavelength,Foo ex\n400,1\n2e308,1\n", 3, L"not a number"},
    {"ThousandAndOneProbes", ProbesFile(1001), 1, L"more than 1000 probes in one file"},
    {"ThousandAndOneProbesAfterBlankLines", "\n" + ProbesFile(1001), 2, L"more than 1000"},
};

class BadProbeFile : public testing::TestWithParam<SBadFile> {};

TEST_P(BadProbeFile, RefusedAtLine) {
    const SBadFile& c = GetParam();
    // The output is prefilled and line preset to 12345, so a refusal must set line yet leave the
    // vector untouched.
    std::vector<CVoFluorescentProbe> probes(1);
    probes[0].SetName(L"kept");
    unsigned line = 12345;
    CVoStringW reason;
    ASSERT_EQ(CVoFluoProbeBase::ReadProbeFile(c.text, L"bad.csv", probes, line, reason), -1);
    EXPECT_EQ(line, c.line);
    EXPECT_NE(reason.Find(c.reasonPart), -1)
        << testing::PrintToString(std::wstring(reason.c_str()).substr(0, 200));
    // One short line whatever the file holds: a value is quoted at 60 characters at most.
    EXPECT_LT(reason.GetLength(), 200);
    // Control characters in a quoted value are written as backslash escapes, as NameWithEscape
    // expects, so the reason never holds a line break or an escape byte.
    EXPECT_EQ(reason.Find(L'\n'), -1);
    EXPECT_EQ(reason.Find(L'\x1B'), -1);
    ASSERT_EQ(probes.size(), 1u) << "a refused file leaves the output alone";
    EXPECT_EQ(probes[0].GetName(), L"kept");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadProbeFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<SBadFile>& info) {
                             return std::string(info.param.name);
                         });

// Exactly the bound is taken. The header is split and checked in linear time: a header of a
// hundred thousand probe columns (1.4 MB) is refused at once, not after minutes.
struct SWideFile {
    const char* name;
    size_t probes;
    // taken tells whether the reader must accept the file: it does at 1000 probes and refuses at
    // 1001 and above.
    bool taken;
};

void PrintTo(const SWideFile& c, std::ostream* os) {
    *os << c.name;
}

const SWideFile kWideFiles[] = {
    {"Thousand", 1000, true},
    {"ThousandAndOne", 1001, false},
    {"FortyThousand", 40000, false},
    {"HundredThousand", 100000, false},
};

class WideProbeFile : public testing::TestWithParam<SWideFile> {};

TEST_P(WideProbeFile, BoundedAndQuick) {
    const SWideFile& c = GetParam();
    const std::string text = ProbesFile(c.probes);
    std::vector<CVoFluorescentProbe> probes;
    unsigned line = 0;
    CVoStringW reason;
    const auto start = std::chrono::steady_clock::now();
    const int result = CVoFluoProbeBase::ReadProbeFile(text, L"wide.csv", probes, line, reason);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result, c.taken ? 0 : -1);
    EXPECT_EQ(probes.size(), c.taken ? c.probes : 0u);
    // The time limit holds for refused files too, however large the header.
    EXPECT_LT(seconds, 1.0) << text.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Cases, WideProbeFile, testing::ValuesIn(kWideFiles),
                         [](const testing::TestParamInfo<SWideFile>& info) {
                             return std::string(info.param.name);
                         });

// Values are relative: a curve is scaled to a highest value of 1, so that one measured near
// the largest double (or near the smallest) is read as the same curve as one measured in 0..1.
struct SScaledFile {
    const char* name;
    const char* values[3];
};

void PrintTo(const SScaledFile& c, std::ostream* os) {
    *os << c.name;
}

const SScaledFile kScaledFiles[] = {
    {"UnitScale", {"0.25", "1", "0.5"}},
    {"NearTheLargestDouble",
     {"4.4942328371557893e307", "1.7976931348623157e308", "8.9884656743115785e307"}},
    {"Percent", {"25", "100", "50"}},
    {"Subnormal", {"1e-323", "4e-323", "2e-323"}},
};

class ScaledProbeFile : public testing::TestWithParam<SScaledFile> {};

TEST_P(ScaledProbeFile, CurveOfHighestValueOne) {
    const SScaledFile& c = GetParam();
    const std::string text = std::string("wavelength,S ex\n") + "400," + c.values[0] + "\n401," +
                             c.values[1] + "\n402," + c.values[2] + "\n";
    std::vector<CVoFluorescentProbe> probes;
    unsigned line = 0;
    CVoStringW reason;
    ASSERT_EQ(CVoFluoProbeBase::ReadProbeFile(text, L"s.csv", probes, line, reason), 0);
    double x[3], y[3];
    ASSERT_EQ(probes[0].GetExcitationSpectrum()->GetTabbedCurve(x, y, 3), 3u);
    // A tolerance is allowed for the rounding of scaled values, while the highest must come out
    // exactly 1.
    EXPECT_NEAR(y[0], 0.25, 1e-3);
    EXPECT_EQ(y[1], 1.0);
    EXPECT_NEAR(y[2], 0.5, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledProbeFile, testing::ValuesIn(kScaledFiles),
                         [](const testing::TestParamInfo<SScaledFile>& info) {
                             return std::string(info.param.name);
                         });

// Random bytes never crash the reader and, when refused, name a line of the file.
TEST(ProbeFileRobustness, ArbitraryBytes) {
    // A fixed seed and the multiply-add step below give the same 2000 texts on every run.
    unsigned seed = 12345;
    const std::string alphabet = "wavelength,ex em\"\n\r0123456789.-+eE \t\xEF\xBB\xBF\xFF";
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds begin with a valid header, so the random bytes are also read as data lines.
        std::string text = round % 2 ? "wavelength,P ex,P em\n" : "";
        const int length = static_cast<int>((seed = seed * 1103515245 + 12345) % 200);
        for (int i = 0; i < length; ++i)
            text += alphabet[(seed = seed * 1103515245 + 12345) % alphabet.size()];
        std::vector<CVoFluorescentProbe> probes;
        unsigned line = 0;
        CVoStringW reason;
        if (CVoFluoProbeBase::ReadProbeFile(text, L"r.csv", probes, line, reason) != 0) {
            // The blamed line may not lie past the file's last line, which is one more than its
            // newline count.
            const size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
            EXPECT_LE(line, lines) << text;
            EXPECT_FALSE(reason.IsEmpty());
        }
    }
}

class UserProbeFolder : public testing::Test {
protected:
    // The text is written byte for byte (binary), so line endings reach the reader unchanged.
    void Write(const char* name, const std::string& text) {
        std::filesystem::create_directories(m_storage.Folder() / "Probes");
        std::ofstream(m_storage.Folder() / "Probes" / name, std::ios::binary) << text;
    }
    // Removing the folder and reloading leaves only built-in probes for the next test.
    void TearDown() override {
        std::filesystem::remove_all(m_storage.Folder() / "Probes");
        CVoFluoProbeBase::ReloadUserProbes(nullptr);
    }
    CTestStorage m_storage;
};

// Good files join the catalogue in "Custom" in name order; a bad one is reported by name and
// line and left out; other files and folders are passed over.
TEST_F(UserProbeFolder, JoinTheCatalogueAsCustom) {
    // Custom is the last group, so subtracting its size gives the built-in count.
    const unsigned builtIn =
        CVoFluoProbeBase::GetCount() -
        CVoFluoProbeBase::GetProbeCountInGroup(CVoFluoProbeBase::GetGroupCount() - 1);
    Write("b.csv", "wavelength,Beta ex,Beta em\n400,1,0.1\n401,0.5,1\n");
    Write("a.CSV", "wavelength,Alpha ex,Alpha em,Gamma em\n500,1,0.1,1\n501,0.5,1,0.5\n");
    Write("c.csv", "wavelength,Delta ex\n400,1\n399,1\n");
    Write("d.csv", "wavelength,Alpha ex,Alpha em\n400,1,1\n401,1,1\n");
    Write("notes.txt", "wavelength,Txt ex\n400,1\n401,1\n");
    std::filesystem::create_directories(m_storage.Folder() / "Probes" / "sub.csv");

    std::vector<SVoProbeFileError> errors;
    ASSERT_EQ(CVoFluoProbeBase::ReloadUserProbes(&errors), 3u);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].m_strFile, L"c.csv");
    EXPECT_EQ(errors[0].m_uLine, 3u);
    EXPECT_EQ(errors[1].m_strFile, L"d.csv");
    EXPECT_EQ(errors[1].m_uLine, 1u) << "Alpha came from a.CSV already";

    const unsigned custom = CVoFluoProbeBase::GetGroupCount() - 1;
    EXPECT_EQ(CVoFluoProbeBase::GetProbeCountInGroup(custom), 3u);
    ASSERT_EQ(CVoFluoProbeBase::GetCount(), builtIn + 3);
    const wchar_t* const expected[] = {L"Alpha", L"Gamma", L"Beta"};
    for (unsigned i = 0; i < 3; ++i) {
        CVoStringW name, source, group;
        ASSERT_EQ(CVoFluoProbeBase::GetProbeName(builtIn + i, name, source, group), 0);
        EXPECT_EQ(name, expected[i]);
        EXPECT_EQ(group, L"Custom");
    }
    CVoFluorescentProbe gamma;
    ASSERT_EQ(CVoFluoProbeBase::GetProbe(builtIn + 1, gamma), 0);
    // Gamma has only an emission column, so it has no excitation spectrum.
    EXPECT_EQ(gamma.GetExcitationSpectrum(), nullptr);
    EXPECT_EQ(gamma.GetSource(), L"a.CSV");

    // With the folder gone, a reload leaves Custom empty.
    std::filesystem::remove_all(m_storage.Folder() / "Probes");
    EXPECT_EQ(CVoFluoProbeBase::ReloadUserProbes(nullptr), 0u);
    EXPECT_EQ(CVoFluoProbeBase::GetCount(), builtIn);
}

// At most 10,000 user probes in all: a file that would go beyond is refused whole and a smaller
// one after it still fits; once the catalogue holds them all, further files are refused
// unread.
TEST_F(UserProbeFolder, TenThousandUserProbesInAll) {
    for (int i = 0; i < 9; ++i)
        Write(("a" + std::to_string(i) + ".csv").c_str(),
              ProbesFile(1000, "A" + std::to_string(i) + "-"));
    Write("b.csv", ProbesFile(999, "B"));
    Write("c.csv", ProbesFile(2, "C"));
    Write("d.csv", ProbesFile(1, "D"));
    Write("e.csv", ProbesFile(1, "E"));

    std::vector<SVoProbeFileError> errors;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(CVoFluoProbeBase::ReloadUserProbes(&errors), 10000u);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              10.0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].m_strFile, L"c.csv");
    EXPECT_EQ(errors[0].m_uLine, 1u);
    EXPECT_NE(errors[0].m_strReason.Find(L"10000 user probes in all"), -1)
        << testing::PrintToString(std::wstring(errors[0].m_strReason.c_str()));
    EXPECT_EQ(errors[1].m_strFile, L"e.csv");
    EXPECT_EQ(errors[1].m_uLine, 0u);
    EXPECT_NE(errors[1].m_strReason.Find(L"10000 user probes"), -1)
        << testing::PrintToString(std::wstring(errors[1].m_strReason.c_str()));

    const unsigned custom = CVoFluoProbeBase::GetGroupCount() - 1;
    EXPECT_EQ(CVoFluoProbeBase::GetProbeCountInGroup(custom), 10000u);
    CVoStringW name, source, group;
    ASSERT_EQ(CVoFluoProbeBase::GetProbeName(CVoFluoProbeBase::GetCount() - 1, name, source, group),
              0);
    // The last probe is D0, from the last file that fit.
    EXPECT_EQ(name, L"D0");
}

} // namespace
