// The core library: CVoStringW (editing and type-checked formatting) and wavelength colours.
#include "filtergui/vo_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Returns a std::wstring copy, so EXPECT_EQ compares the text rather than two pointers, and a
// failure prints the characters.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// An unscoped enum converts to int on its own, so the DecimalOfEnum case can pass it to %d and
// expect "4".
enum EUnscoped { eUnscopedFour = 4 };

// ---- Formatting ----------------------------------------------------------------------------

struct SFormatCase {
    const char* name;
    // Builds a string with Format and stores Format's return value in its argument.
    CVoStringW (*run)(bool& fits);
    const wchar_t* expected;
    // The return value Format should give: true only when every conversion matched an argument of
    // a fitting type and no argument was left over.
    bool fits;
};

// Google Test calls this overload to print a parameter, so a failing case shows its name instead
// of the struct's raw bytes.
void PrintTo(const SFormatCase& c, std::ostream* os) {
    *os << c.name;
}

// Each use becomes a capture-free lambda, which converts to the plain function pointer in run.
// __VA_ARGS__ passes the format and arguments on untouched, including their commas, so Format sees
// each argument's real type.
#define FMT(...)                                                                                   \
    [](bool& fits) {                                                                               \
        CVoStringW s;                                                                              \
        fits = s.Format(__VA_ARGS__);                                                              \
        return s;                                                                                  \
    }

// A null pointer typed as const wchar_t*, so the calls that take it see a null text pointer rather
// than std::nullptr_t.
const wchar_t* const kNullText = nullptr;
// A non-const array, so %s is also tried with a writable wchar_t*, and PercentNIntoBuffer can try
// %n on a buffer it could write to.
wchar_t gMutableText[] = L"buf";

// A conversion that cannot run is written out as "[?", its own text and "]", and Format returns
// false. Later conversions still run: for "%d and %d" with only 1, the result is "1 and [?%d]".
// Leftover arguments add a single "[?]" at the end, however many there are.
const SFormatCase kFormatCases[] = {
    // What the product's texts use.
    {"WideLiteral", FMT(L"<%s>", L"DAPI"), L"<DAPI>", true},
    {"WideArray", FMT(L"<%s>", gMutableText), L"<buf>", true},
    {"VoString", FMT(L"<%s>", CVoStringW(L"Cy5 (Ex)")), L"<Cy5 (Ex)>", true},
    {"VoStringWithL", FMT(L"<%ls>", CVoStringW(L"x")), L"<x>", true},
    {"StdWString", FMT(L"<%s>", std::wstring(L"FITC")), L"<FITC>", true},
    {"NonAsciiText", FMT(L"%s", L"\u00b5m \u00e9"), L"\u00b5m \u00e9", true},
    {"DecimalZero", FMT(L"%d", 0), L"0", true},
    {"DecimalNegative", FMT(L"%d", -42), L"-42", true},
    {"DecimalLimits", FMT(L"%d %i", INT_MIN, INT_MAX), L"-2147483648 2147483647", true},
    {"DecimalOfEnum", FMT(L"%d", eUnscopedFour), L"4", true},
    {"DecimalOfBool", FMT(L"%d", true), L"1", true},
    {"UnsignedLarge", FMT(L"%u", 4000000000u), L"4000000000", true},
    {"UnsignedOfNegativeIsTwosComplement", FMT(L"%u", -1), L"4294967295", true},
    {"DecimalOfUnsignedMax", FMT(L"%d", 0xFFFFFFFFu), L"-1", true},
    {"LongLong", FMT(L"%lld|%llu", -9000000000LL, ULLONG_MAX), L"-9000000000|18446744073709551615",
     true},
    {"I64", FMT(L"%I64d|%I64u", -9000000000LL, 9000000000ULL), L"-9000000000|9000000000", true},
    {"ShortTruncates", FMT(L"%hd|%hhu", 70000, 300), L"4464|44", true},
    {"CharWide", FMT(L"%c", L'A'), L"A", true},
    {"CharNarrow", FMT(L"%c", 'b'), L"b", true},
    {"CharNonAscii", FMT(L"%c", L'\u00e9'), L"\u00e9", true},
    {"CharFromInt", FMT(L"%c", 0x263A), L"\u263a", true},
    {"HexLower", FMT(L"%x", 255), L"ff", true},
    {"HexUpper", FMT(L"%X", 0xABCDEF), L"ABCDEF", true},
    {"HexOfNegative", FMT(L"%x", -1), L"ffffffff", true},
    {"HexOfWideChar", FMT(L"%x", L'A'), L"41", true},
    {"HexTwoDigits", FMT(L"%02x%02x%02x", 5, 0xab, 0x1ff), L"05ab1ff", true},
    {"HexColour", FMT(L"#%02X%02X%02X", 0, 128, 255), L"#0080FF", true},
    {"HexAlternate", FMT(L"%#x|%08x|%o", 255, 0xbeef, 8), L"0xff|0000beef|10", true},
    {"ZeroDotLf", FMT(L"%0.lf|%0.lf", 2.4, 1234.56), L"2|1235", true},
    {"DotZeroLf", FMT(L"%.0lf|%.0lf|%.0lf", 0.4, -7.6, 587.0), L"0|-8|587", true},
    {"FixedPrecision", FMT(L"%.2f|%5.1f|%-6.1f|", 3.14159, 2.26, -1.0), L"3.14|  2.3|-1.0  |",
     true},
    {"FloatArgument", FMT(L"%.1f", 0.5f), L"0.5", true},
    {"General", FMT(L"%g|%G", 0.25, 1.5), L"0.25|1.5", true},
    {"Percent", FMT(L"100%%"), L"100%", true},
    {"PercentBeforeLetter", FMT(L"%%d%%s"), L"%d%s", true},
    {"Signs", FMT(L"%+d|% d|%+d", 5, 5, -5), L"+5| 5|-5", true},
    {"StringWidthAndPrecision", FMT(L"[%6s|%-6s|%.2s]", L"abc", L"abc", L"abc"),
     L"[   abc|abc   |ab]", true},
    {"StarWidth", FMT(L"[%*d|%-*d]", 5, 42, 4, 7), L"[   42|7   ]", true},
    {"NegativeStarWidthLeftAligns", FMT(L"[%*d]", -4, 7), L"[7   ]", true},
    {"StarPrecision", FMT(L"%.*f", 3, 2.0), L"2.000", true},
    {"ModerateWidth", FMT(L"%40d", 1), L"                                       1", true},
    {"ProductSentence", FMT(L"Filter %s: %d/%d nm, %.0lf%%", L"GFP", 525, 50, 99.6),
     L"Filter GFP: 525/50 nm, 100%", true},
    {"NoConversions", FMT(L"plain text"), L"plain text", true},

    // Conversions that do not fit their arguments.
    {"DecimalOfDouble", FMT(L"a%db", 1.5), L"a[?%d]b", false},
    {"DecimalOfString", FMT(L"%d", L"12"), L"[?%d]", false},
    {"UnsignedOfString", FMT(L"%u", CVoStringW(L"1")), L"[?%u]", false},
    {"HexOfDouble", FMT(L"%02x", 255.0), L"[?%02x]", false},
    {"StringOfInt", FMT(L"%s", 65), L"[?%s]", false},
    {"StringOfChar", FMT(L"%s", L'A'), L"[?%s]", false},
    {"StringOfDouble", FMT(L"%s", 1.0), L"[?%s]", false},
    {"FixedOfInt", FMT(L"%.0lf", 3), L"[?%.0lf]", false},
    {"FixedOfString", FMT(L"%0.lf", L"3"), L"[?%0.lf]", false},
    {"CharOfString", FMT(L"%c", L"A"), L"[?%c]", false},
    {"CharOfDouble", FMT(L"%c", 65.0), L"[?%c]", false},
    {"StarWidthOfDouble", FMT(L"[%*d]", 2.0, 1), L"[[?%*d]]", false},
    {"MismatchKeepsLaterArguments", FMT(L"%d %s %d", 1, 2, 3), L"1 [?%s] 3", false},
    {"MissingArgument", FMT(L"%d and %d", 1), L"1 and [?%d]", false},
    {"MissingAllArguments", FMT(L"%s=%.0lf"), L"[?%s]=[?%.0lf]", false},
    {"MissingStarArgument", FMT(L"[%*d]"), L"[[?%*d]]", false},
    {"ExtraArgument", FMT(L"%d", 1, 2), L"1[?]", false},
    {"ExtraArgumentsOneMarker", FMT(L"text", 1, L"two", 3.0), L"text[?]", false},

    // Refused conversions.
    {"PercentN", FMT(L"a%nb", 1), L"a[?%n]b", false},
    {"PercentNIntoBuffer", FMT(L"%n", gMutableText), L"[?%n]", false},
    {"PercentP", FMT(L"%p", L"x"), L"[?%p]", false},
    {"UnknownConversion", FMT(L"%q", 1), L"[?%q]", false},
    {"LonePercentAtEnd", FMT(L"50%"), L"50[?%]", false},
    {"LengthAtEnd", FMT(L"%l", 1), L"[?%l]", false},
    {"HugeWidth", FMT(L"%99999d", 5), L"[?%99999d]", false},
    {"HugePrecision", FMT(L"%.99999f", 1.0), L"[?%.99999f]", false},
    {"WidthOverflowingInt", FMT(L"%4294967301d", 5), L"[?%4294967301d]", false},
    {"HugeStarWidth", FMT(L"%*d", 100000, 5), L"[?%*d]", false},
    {"HugeStarPrecision", FMT(L"%.*f", 100000, 1.0), L"[?%.*f]", false},
    {"HugeNegativeStarWidth", FMT(L"%*d", -100000, 5), L"[?%*d]", false},
    {"MostNegativeStarWidth", FMT(L"%*d", INT_MIN, 5), L"[?%*d]", false},
    // A 64-bit width must not wrap into a small or a "no width" one.
    {"StarWidthBeyond32Bits", FMT(L"%*d", 0x100000005ULL, 1), L"[?%*d]", false},
    {"StarWidthUnsignedMax", FMT(L"%*d", UINT_MAX, 1), L"[?%*d]", false},
    // A refused conversion still consumes its arguments, so the rest of the text stays right.
    {"HugeWidthKeepsNextArgument", FMT(L"%99999d %s", 5, L"x"), L"[?%99999d] x", false},
    {"BadStarKeepsNextArgument", FMT(L"%*d %s", 1.5, 7, L"x"), L"[?%*d] x", false},
};

class VoStringFormat : public testing::TestWithParam<SFormatCase> {};

TEST_P(VoStringFormat, Table) {
    const SFormatCase& c = GetParam();
    // Starts fits at the opposite of the expected value, so a case that never assigns it fails the
    // second check.
    bool fits = !c.fits;
    const CVoStringW s = c.run(fits);
    EXPECT_EQ(W(s), c.expected);
    EXPECT_EQ(fits, c.fits);
}

// The generator names each instance after its case. Google Test needs these names to be unique and
// made of letters, digits and underscores, so a new case's name must follow that rule.
INSTANTIATE_TEST_SUITE_P(Cases, VoStringFormat, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<SFormatCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(VoStringFormatting, NullStringArgumentDoesNotCrash) {
    CVoStringW s;
    // Only the delimiters are checked below, so whatever Format writes for a null %s is left
    // unspecified.
    s.Format(L"<%s>", kNullText);
    EXPECT_EQ(s.GetAt(0), L'<');
    EXPECT_EQ(s.GetAt(s.GetLength() - 1), L'>');
}

TEST(VoStringFormatting, NullFormatGivesEmpty) {
    CVoStringW s(L"old");
    // A null format clears the old text rather than keeping "old".
    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

// A long number must fit the conversion buffer: nothing is cut off.
TEST(VoStringFormatting, WidestNumbersAreComplete) {
    CVoStringW s;
    // -1e308 printed in full is a sign, 309 integer digits, a point and 300 decimals: 1 + 309 + 1
    // + 300 = 611 characters, all of which must be present.
    ASSERT_TRUE(s.Format(L"%.300f", -1e308));
    EXPECT_EQ(s.GetLength(), 1 + 309 + 1 + 300);
    EXPECT_EQ(W(s.Left(4)), L"-100");
}

TEST(VoStringFormatting, AppendFormatKeepsTextAndFormatReplacesIt) {
    CVoStringW s(L"Ex ");
    // AppendFormat adds after the existing "Ex " instead of replacing it.
    EXPECT_TRUE(s.AppendFormat(L"%d-%d", 470, 490));
    EXPECT_EQ(W(s), L"Ex 470-490");
    // A failed AppendFormat still appends its text, with the mismatch marker in place of the
    // conversion, and returns false.
    EXPECT_FALSE(s.AppendFormat(L" %d", L"x"));
    EXPECT_EQ(W(s), L"Ex 470-490 [?%d]");
    EXPECT_TRUE(s.Format(L"%s", L"new"));
    EXPECT_EQ(W(s), L"new");
    // Formatted is a static helper that returns a new string rather than changing an existing one.
    EXPECT_EQ(W(CVoStringW::Formatted(L"%u nm", 405u)), L"405 nm");
}

// Formatting a string into itself must read the old text, not a half-built new one.
TEST(VoStringFormatting, SelfAsArgument) {
    CVoStringW s(L"ab");
    // s appears as the target and as both arguments; each %s must read "ab".
    s.Format(L"%s+%s", s, s);
    EXPECT_EQ(W(s), L"ab+ab");
    // The appended copy is the text as it was before the append, "ab+ab", and is not read again as
    // it grows.
    s.AppendFormat(L"|%s", s);
    EXPECT_EQ(W(s), L"ab+ab|ab+ab");
}

// ---- Editing and searching -----------------------------------------------------------------

struct SEditCase {
    const char* name;
    // Starts from the case's text, edits it and returns the result.
    CVoStringW (*run)();
    const wchar_t* expected;
};

void PrintTo(const SEditCase& c, std::ostream* os) {
    *os << c.name;
}

// The edit statements go through __VA_ARGS__ because calls such as Replace(L"-", L" / ") contain
// commas that would otherwise split the macro argument. Each lambda starts s from text, runs the
// statements in order and returns s.
#define EDIT(text, ...)                                                                            \
    [] {                                                                                           \
        CVoStringW s(text);                                                                        \
        __VA_ARGS__;                                                                               \
        return s;                                                                                  \
    }

// Positions out of range are clamped rather than rejected. Left and Right with a negative count
// give "", and Mid(-2, 2) moves the start to 0 while keeping the count, giving "ab". Delete with a
// negative start changes nothing. Insert before the start prepends, and past the end appends. Trim
// also removes whitespace that is not ASCII.
const SEditCase kEditCases[] = {
    {"Left", EDIT(L"abcdef", s = s.Left(2)), L"ab"},
    {"LeftBeyondEnd", EDIT(L"abc", s = s.Left(10)), L"abc"},
    {"LeftNegative", EDIT(L"abc", s = s.Left(-1)), L""},
    {"Right", EDIT(L"abcdef", s = s.Right(2)), L"ef"},
    {"RightBeyondEnd", EDIT(L"abc", s = s.Right(10)), L"abc"},
    {"RightNegative", EDIT(L"abc", s = s.Right(-1)), L""},
    {"Mid", EDIT(L"abcdef", s = s.Mid(1, 3)), L"bcd"},
    {"MidToEnd", EDIT(L"abcdef", s = s.Mid(4)), L"ef"},
    {"MidPastEnd", EDIT(L"abc", s = s.Mid(7, 2)), L""},
    {"MidCountBeyondEnd", EDIT(L"abc", s = s.Mid(1, 99)), L"bc"},
    {"MidNegativeStart", EDIT(L"abc", s = s.Mid(-2, 2)), L"ab"},
    {"Replace", EDIT(L"a-b-c", s.Replace(L"-", L" / ")), L"a / b / c"},
    {"ReplaceByLongerContainingOld", EDIT(L"aXa", s.Replace(L"a", L"aa")), L"aaXaa"},
    {"ReplaceByEmpty", EDIT(L"a--b", s.Replace(L"-", L"")), L"ab"},
    {"ReplaceEmptyOldIsNoop", EDIT(L"ab", s.Replace(L"", L"x")), L"ab"},
    {"ReplaceNullNew", EDIT(L"a-b", s.Replace(L"-", nullptr)), L"ab"},
    {"Delete", EDIT(L"abcdef", s.Delete(1, 2)), L"adef"},
    {"DeleteBeyondEnd", EDIT(L"abcdef", s.Delete(4, 99)), L"abcd"},
    {"DeleteAtEnd", EDIT(L"abc", s.Delete(3)), L"abc"},
    {"DeleteNegative", EDIT(L"abc", s.Delete(-1, 2)), L"abc"},
    {"Insert", EDIT(L"ac", s.Insert(1, L"b")), L"abc"},
    {"InsertPastEndAppends", EDIT(L"ab", s.Insert(9, L"c")), L"abc"},
    {"InsertNegativePrepends", EDIT(L"bc", s.Insert(-3, L"a")), L"abc"},
    {"TrimAllSpaces", EDIT(L" \t\u00a0\u3000x y\r\n ", s.Trim()), L"x y"},
    {"TrimAllBlank", EDIT(L"  \t ", s.Trim()), L""},
    {"TrimLeftOnly", EDIT(L"  x  ", s.TrimLeft()), L"x  "},
    {"TrimRightOnly", EDIT(L"  x  ", s.TrimRight()), L"  x"},
    {"Upper", EDIT(L"Ex 470/40", s.MakeUpper()), L"EX 470/40"},
    {"Lower", EDIT(L"Ex 470/40", s.MakeLower()), L"ex 470/40"},
    {"Concatenate", EDIT(L"a", s = s + L"b" + CVoStringW(L"c"); s = L"<" + s; s += L'>'), L"<abc>"},
    {"LengthConstructorStopsAtLength", EDIT(L"", s = CVoStringW(L"abcdef", 3)), L"abc"},
    {"LengthConstructorNegative", EDIT(L"", s = CVoStringW(L"abc", -1)), L""},
    {"NullConstructs", EDIT(kNullText, (void)0), L""},
    {"NullAssigns", EDIT(L"abc", s = kNullText), L""},
};

class VoStringEdit : public testing::TestWithParam<SEditCase> {};

TEST_P(VoStringEdit, Table) {
    EXPECT_EQ(W(GetParam().run()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoStringEdit, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<SEditCase>& info) {
                             return std::string(info.param.name);
                         });

// Find returns -1 for a start below 0 or at or beyond the length, unlike Mid, which clamps. In
// "Alexa 488 / alexa 594", Find(L"lexa", 2) skips the match at 1 and finds the one at 13.
// FindNoCase from 1 skips "Alexa" at 0 and reaches "alexa" at 12. An empty needle matches at 0.
TEST(VoStringSearch, IndicesAndMisses) {
    const CVoStringW s(L"Alexa 488 / alexa 594");
    struct {
        int got;
        int expected;
    } const cases[] = {
        {s.Find(L"lexa"), 1},
        {s.Find(L"lexa", 2), 13},
        {s.Find(L"lexa", 14), -1},
        {s.Find(L'4'), 6},
        {s.Find(L""), 0},
        {s.Find(L"x", -1), -1},
        {s.Find(L"x", 999), -1},
        {s.Find(kNullText), -1},
        {s.FindNoCase(L"ALEXA"), 0},
        {s.FindNoCase(L"ALEXA", 1), 12},
        {s.ReverseFind(L'a'), 16},
        {s.ReverseFind(L'#'), -1},
        {s.Find(L"594", s.GetLength()), -1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // Labels any failure with the case's index, since all of them share one EXPECT_EQ.
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(cases[i].got, cases[i].expected);
    }
}

TEST(VoStringSearch, ReplaceCountsAndAccessors) {
    CVoStringW s(L"aaa");
    // Each match is replaced once and the inserted text is not scanned again: "aaa" gives 3
    // replacements and six letters, not an endless loop.
    EXPECT_EQ(s.Replace(L"a", L"aa"), 3);
    EXPECT_EQ(W(s), L"aaaaaa");
    EXPECT_EQ(s.GetAt(0), L'a');
    // GetAt returns L'\0' for an index outside 0..length-1 instead of failing.
    EXPECT_EQ(s.GetAt(-1), L'\0');
    EXPECT_EQ(s.GetAt(6), L'\0');
}

TEST(VoStringCompare, OrderAndCase) {
    const CVoStringW s(L"Cy3");
    EXPECT_EQ(s.CompareNoCase(L"cY3"), 0);
    EXPECT_LT(s.CompareNoCase(L"cy5"), 0);
    EXPECT_EQ(s.Compare(L"Cy3"), 0);
    EXPECT_NE(s.Compare(L"cy3"), 0);
    // A null text orders below any non-empty string.
    EXPECT_GT(s.Compare(nullptr), 0);
    EXPECT_TRUE(s == L"Cy3");
    EXPECT_TRUE(L"Cy3" == s);
    EXPECT_TRUE(s != L"Cy5");
    // A default-constructed string is equal to a null text pointer.
    EXPECT_TRUE(CVoStringW() == kNullText);
    EXPECT_TRUE(CVoStringW(L"A") < CVoStringW(L"B"));
}

// Names in the module's languages and in Greek, each in lower and upper case: comparing and
// searching without case folds every letter by Unicode, not the ASCII letters only.
struct SCaseCase {
    const char* name;
    const wchar_t* lower;
    const wchar_t* upper;
    // Taken from the lower-case name and searched for in the upper-case one, so the search must
    // fold case in that direction.
    const wchar_t* lowerPart; // a piece of lower, found in upper
    const wchar_t* upperPart; // a piece of upper, found in lower
};

// In each row, lower and upper have the same number of characters, letter for letter. The index
// checks in UpperAndLowerMatchBothWays rely on that.
const SCaseCase kCaseCases[] = {
    {"German", L"Acc \u00F6lgr\u00FCn", L"ACC \u00D6LGR\u00DCN", L"\u00F6lgr\u00FCn",
     L"\u00D6LGR\u00DC"},
    {"German_bloom", L"acc bl\u00FCtenrot", L"ACC BL\u00DCTENROT", L"bl\u00FCten", L"BL\u00DCTEN"},
    {"Polish", L"\u017C\u00F3\u0142\u0107 \u0142ososiowa",
     L"\u017B\u00D3\u0141\u0106 \u0141OSOSIOWA", L"\u0142osos", L"\u017B\u00D3\u0141\u0106"},
    {"Russian",
     L"\u0444\u043B\u0443\u043E\u0440\u0435\u0441\u0446\u0435\u0438\u043D "
     L"\u0451\u0436",
     L"\u0424\u041B\u0423\u041E\u0420\u0415\u0421\u0426\u0415\u0418\u041D \u0401\u0416",
     L"\u0451\u0436", L"\u0424\u041B\u0423\u041E\u0420"},
    // The final sigma folds like the other one.
    {"Greek", L"\u03BF\u03B4\u03C5\u03C3\u03C3\u03AD\u03B1\u03C2",
     L"\u039F\u0394\u03A5\u03A3\u03A3\u0388\u0391\u03A3", L"\u03C3\u03AD\u03B1\u03C2",
     L"\u0394\u03A5\u03A3"},
    {"Czech", L"\u0159e\u0159icha \u017Elut\u00E1", L"\u0158E\u0158ICHA \u017DLUT\u00C1",
     L"\u017Elut\u00E1", L"\u0158E\u0158"},
};

class VoStringCase : public testing::TestWithParam<SCaseCase> {};

TEST_P(VoStringCase, UpperAndLowerMatchBothWays) {
    const SCaseCase& c = GetParam();
    const CVoStringW lower(c.lower), upper(c.upper);
    EXPECT_EQ(0, lower.CompareNoCase(c.upper));
    EXPECT_EQ(0, upper.CompareNoCase(c.lower));
    EXPECT_GE(upper.FindNoCase(c.lowerPart), 0);
    EXPECT_GE(lower.FindNoCase(c.upperPart), 0);
    // Because the letters correspond one to one, a no-case search in the upper text is expected at
    // the same index as the exact search in the lower text.
    EXPECT_EQ(upper.FindNoCase(c.lowerPart), lower.Find(c.lowerPart));
    // MakeUpper must rebuild the upper form exactly, letter by letter, and not fold only ASCII
    // letters.
    EXPECT_EQ(W(CVoStringW(c.lower).MakeUpper()), c.upper);
}

INSTANTIATE_TEST_SUITE_P(Names, VoStringCase, testing::ValuesIn(kCaseCases),
                         [](const testing::TestParamInfo<SCaseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(VoStringCompare, LettersThatDifferBeyondCaseStayDifferent) {
    // Case is folded, accents are not: o and \u00F6, e and \u011B are other letters.
    EXPECT_NE(0, CVoStringW(L"\u00D6lgr\u00FCn").CompareNoCase(L"olgrun"));
    // With no match, FindNoCase returns -1, the same miss value as Find.
    EXPECT_EQ(-1, CVoStringW(L"Zelen\u011B").FindNoCase(L"ZELENE"));
    // As raw code units the order would be the other way round (0x430 is above 0x411). A negative
    // result shows that letters are folded before they are compared.
    EXPECT_LT(CVoStringW(L"\u0430").CompareNoCase(L"\u0411"), 0);
}

// ---- Wavelength colours --------------------------------------------------------------------

struct SRgb {
    // Channel values from 0 to 255, taken out of a packed colour.
    int r, g, b;
};

// Red is in the low byte, green in bits 8–15 and blue in bits 16–23. For example, 0x0080FF splits
// into r 255, g 128, b 0.
SRgb Split(uint32_t colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
            static_cast<int>(colour >> 16 & 0xFF)};
}

// Hue in degrees, with the reds that lean to magenta (above 300) counted as just below 0, so
// that the spectrum from violet to deep red runs downhill.
double Hue(uint32_t colour) {
    // Grey, where all channels are equal, has no hue and gives NaN.
    const SRgb c = Split(colour);
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi == lo)
        return std::nan("");
    const double span = hi - lo;
    double h;
    // The usual piecewise hue formula, based on the strongest channel. For r 255, g 0, b 128: h =
    // 60 × (0 − 128) / 255 ≈ −30.1.
    if (hi == c.r)
        h = 60.0 * ((c.g - c.b) / span);
    else if (hi == c.g)
        h = 60.0 * (2.0 + (c.b - c.r) / span);
    else
        h = 60.0 * (4.0 + (c.r - c.g) / span);
    // That −30.1 first becomes 329.9 here, and the line below turns it back into −30.1, because
    // 329.9 is above 300.
    if (h < 0)
        h += 360.0;
    return h > 300.0 ? h - 360.0 : h;
}

// eVioletRB is for short wavelengths, where the expected colour has blue and some red.
enum EDominant { eRed, eGreen, eBlue, eVioletRB };

struct SColourCase {
    double nm;
    EDominant dominant;
};

// "Dominant" means clearly so: the strongest channel beats the others by a margin, so that a
// band is not drawn in a neighbouring colour.
TEST(VoRGBFromWavelength, DominantChannel) {
    // Values run from 300 to 1100 nm, so some are outside 380–780 and check the colour that the
    // limits give.
    const SColourCase cases[] = {
        {300, eVioletRB}, {380, eVioletRB}, {405, eVioletRB}, {450, eBlue}, {470, eBlue},
        {530, eGreen},    {545, eGreen},    {620, eRed},      {650, eRed},  {680, eRed},
        {700, eRed},      {750, eRed},      {850, eRed},      {1100, eRed},
    };
    for (const SColourCase& c : cases) {
        const SRgb rgb = Split(VO_RGBFromWavelength(c.nm));
        SCOPED_TRACE(testing::Message()
                     << c.nm << " nm -> " << rgb.r << "," << rgb.g << "," << rgb.b);
        switch (c.dominant) {
        case eRed:
            // Red must be more than twice each of the other channels. A ratio is used instead of
            // the fixed margin of 64, because deep reds are dimmed.
            EXPECT_GT(rgb.r, 2 * rgb.g);
            EXPECT_GT(rgb.r, 2 * rgb.b);
            break;
        case eGreen:
            EXPECT_GT(rgb.g, rgb.r + 64);
            EXPECT_GT(rgb.g, rgb.b + 64);
            break;
        case eBlue:
            EXPECT_GT(rgb.b, rgb.r + 64);
            EXPECT_GT(rgb.b, rgb.g + 64);
            break;
        case eVioletRB: // blue first, some red, no green
            // Blue is stronger than red, and red stronger than green.
            EXPECT_GT(rgb.b, rgb.r);
            EXPECT_GT(rgb.r, rgb.g);
            break;
        }
    }
}

TEST(VoRGBFromWavelength, HueRunsFromVioletToRed) {
    // Starts at 380 nm and checks every 10 nm up to 780, so each step sees the previous hue.
    double previous = Hue(VO_RGBFromWavelength(380));
    for (double nm = 390; nm <= 780; nm += 10) {
        const double hue = Hue(VO_RGBFromWavelength(nm));
        SCOPED_TRACE(testing::Message() << nm << " nm: hue " << hue << " after " << previous);
        // ASSERT stops at the first grey. A NaN would make every later comparison false.
        ASSERT_FALSE(std::isnan(hue)) << "grey";
        // A rise of up to 15 degrees is allowed between neighbouring steps, so small bumps in the
        // colour curve pass while a jump back toward blue fails.
        EXPECT_LE(hue, previous + 15.0);
        previous = hue;
    }
}

// Outside the visible range the colour is that of the nearest limit, dimmed but never black;
// invalid input is mid grey. The top byte is always clear.
TEST(VoRGBFromWavelength, LimitsAndInvalidInput) {
    const uint32_t violet = VO_RGBFromWavelength(380);
    const uint32_t deepRed = VO_RGBFromWavelength(780);
    // Values below 380, including negative ones, must give exactly the colour of 380 nm. Above
    // 780, the same holds with the colour of 780 nm.
    for (double nm : {-1.0, 0.0, 200.0, 379.0}) {
        SCOPED_TRACE(nm);
        EXPECT_EQ(VO_RGBFromWavelength(nm), violet);
    }
    for (double nm : {781.0, 1000.0, 1e9}) {
        SCOPED_TRACE(nm);
        EXPECT_EQ(VO_RGBFromWavelength(nm), deepRed);
    }
    const double nonFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (double nm : nonFinite) {
        SCOPED_TRACE(nm);
        // NaN and both infinities give mid grey: 0x80 in each channel.
        EXPECT_EQ(VO_RGBFromWavelength(nm), 0x808080u);
    }
    for (double nm = 300; nm <= 1100; nm += 5) {
        SCOPED_TRACE(nm);
        const uint32_t colour = VO_RGBFromWavelength(nm);
        // The byte above blue must be zero.
        EXPECT_EQ(colour >> 24, 0u);
        const SRgb c = Split(colour);
        // Even the dimmest colour keeps one channel at 100 or more.
        EXPECT_GE(std::max({c.r, c.g, c.b}), 100) << "too dark to see";
    }
}

// Full brightness in the middle of the range, dimmer towards both limits of vision.
TEST(VoRGBFromWavelength, DimsTowardsTheLimits) {
    // Returns the strongest channel, which stands for brightness.
    const auto brightest = [](double nm) {
        const SRgb c = Split(VO_RGBFromWavelength(nm));
        return std::max({c.r, c.g, c.b});
    };
    for (double nm : {420.0, 500.0, 550.0, 600.0, 680.0}) {
        SCOPED_TRACE(nm);
        EXPECT_EQ(brightest(nm), 255);
    }
    // Brightness must rise strictly from 380 to 420 and fall strictly from 680 to 780.
    EXPECT_LT(brightest(380), brightest(400));
    EXPECT_LT(brightest(400), brightest(420));
    EXPECT_LT(brightest(780), brightest(730));
    EXPECT_LT(brightest(730), brightest(680));
}

} // namespace
