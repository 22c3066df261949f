// UTF-8 and UTF-16 conversions, the same on both systems; and the native storage folder of a
// user whose folders have non-ASCII names.
#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <cstdlib>
#include <unistd.h>
#endif

namespace {

// The same text in three encodings, so every conversion can be checked against the other two.
struct STextCase {
    const char* name;
    const wchar_t* wide;
    const char* utf8;
    const char16_t* utf16;
};

// Lets gtest print a parameter by its name instead of dumping the raw pointers.
void PrintTo(const STextCase& c, std::ostream* os) {
    *os << c.name;
}

// Covers empty, ASCII, two- and three-byte UTF-8 forms, and one character beyond the BMP, which
// takes a surrogate pair in UTF-16 and four UTF-8 bytes. Literals are split after a hex escape so
// that a following letter such as 'e' is not read as part of the escape.
const STextCase kTextCases[] = {
    {"Empty", L"", "", u""},
    {"Ascii", L"DAPI (Ex)", "DAPI (Ex)", u"DAPI (Ex)"},
    {"Latin", L"Gr\u00FC\u00DFe",
     "Gr\xC3\xBC\xC3\x9F"
     "e",
     u"Gr\u00FC\u00DFe"},
    {"Cyrillic", L"\u0418\u043C\u044F", "\xD0\x98\xD0\xBC\xD1\x8F", u"\u0418\u043C\u044F"},
    {"Chinese", L"\u540D\u79F0", "\xE5\x90\x8D\xE7\xA7\xB0", u"\u540D\u79F0"},
    {"BeyondTheBmp", L"A\U0001F52C", "A\xF0\x9F\x94\xAC", u"A\U0001F52C"},
    {"InfinitySign", L"To \u221E  nm", "To \xE2\x88\x9E  nm", u"To \u221E  nm"},
};

class UtfText : public testing::TestWithParam<STextCase> {};

TEST_P(UtfText, ConvertsBothWaysAndIsValid) {
    const STextCase& c = GetParam();
    // Checked through both a std::wstring and a raw wide pointer.
    EXPECT_EQ(c.utf8, VO_Utf8FromWide(std::wstring(c.wide)));
    EXPECT_EQ(c.utf8, VO_Utf8FromWide(c.wide));
    EXPECT_EQ(c.wide, VO_WideFromUtf8(c.utf8));
    EXPECT_TRUE(VO_IsUtf8(c.utf8));
    EXPECT_EQ(std::u16string(c.utf16), VO_Utf16FromWide(c.wide));
    EXPECT_EQ(c.wide, VO_WideFromUtf16(c.utf16));
}

// Names each instance after its case, e.g. Table/UtfText.Latin.
INSTANTIATE_TEST_SUITE_P(Table, UtfText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SBadBytesCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const SBadBytesCase& c, std::ostream* os) {
    *os << c.name;
}

// Each entry breaks UTF-8 in one way: a lone continuation byte, a lead byte without its
// continuation, a sequence cut at the end, an overlong form, an encoded surrogate, and a code
// point above U+10FFFF.
const SBadBytesCase kBadBytesCases[] = {
    {"StrayContinuationByte", "a\x80"
                              "b"},
    {"LeadByteWithoutContinuation", "Bad \xC3("},
    {"CutAtTheEnd", "ab\xE2\x82"},
    {"OverlongSlash", "\xC0\xAF"},
    {"EncodedSurrogate", "\xED\xA0\x80"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80"},
};

class UtfBadBytes : public testing::TestWithParam<SBadBytesCase> {};

// Invalid bytes are refused by the check but still convert, with the bad spot becoming U+FFFD, and
// encoding that result again gives valid UTF-8.
TEST_P(UtfBadBytes, AreRefusedAndReadAsReplacementCharacters) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_FALSE(VO_IsUtf8(bytes));
    const std::wstring wide = VO_WideFromUtf8(bytes);
    EXPECT_NE(std::wstring::npos, wide.find(L'\xFFFD'));
    EXPECT_TRUE(VO_IsUtf8(VO_Utf8FromWide(wide)));
}

INSTANTIATE_TEST_SUITE_P(Table, UtfBadBytes, testing::ValuesIn(kBadBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where wchar_t is a UTF-16 unit the file codec keeps such a unit as it is (see the tree
// variant store's tests); UTF-8 cannot hold it.
TEST(Utf, SurrogateWithoutItsPartnerIsAReplacementCharacterInUtf8) {
    // A low surrogate with no high one before it; it becomes EF BF BD, the UTF-8 form of U+FFFD.
    const std::wstring lone{L'A', static_cast<wchar_t>(0xDC00), L'B'};
    EXPECT_EQ("A\xEF\xBF\xBD"
              "B",
              VO_Utf8FromWide(lone));
}

#ifndef _WIN32

// The storage folder named by a variable holding the UTF-8 bytes of a non-ASCII folder is that
// folder, not one whose name reads the bytes one character each.
struct SFolderCase {
    const char* name;
    const char* variable;
    const wchar_t* below; // what the module adds below the variable's folder
};

void PrintTo(const SFolderCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case sets one variable; SetUp unsets all three, so the path can come only from that one.
const SFolderCase kFolderCases[] = {
    {"StorageVariable", "FILTERGUI_STORAGE_DIR", L""},
    {"DataHome", "XDG_DATA_HOME", L"/orvane/filtergui"},
    {"Home", "HOME", L"/.local/share/orvane/filtergui"},
};

class NonAsciiStorageFolder : public testing::TestWithParam<SFolderCase> {
protected:
    // m_saved is indexed in the same order as this array.
    static constexpr const char* kVariables[] = {"FILTERGUI_STORAGE_DIR", "XDG_DATA_HOME", "HOME"};

    // Saves and unsets every variable the module reads, so the test controls the whole
    // environment. TearDown restores each saved value or leaves it unset.
    void SetUp() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
        // Named after the process id so concurrent runs do not share a folder. Removed first, so
        // leftovers from an earlier run cannot spoil the entry count below.
        m_base = std::filesystem::temp_directory_path() / "filtergui-tests" /
                 ("utf-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_base);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
        // The non-throwing overload keeps a cleanup failure from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }

    std::optional<std::string> m_saved[std::size(kVariables)];
    std::filesystem::path m_base;
};

TEST_P(NonAsciiStorageFolder, IsTheFolderTheVariableNames) {
    const SFolderCase& c = GetParam();
    // Being ASCII, base can be widened byte by byte when building the expected path.
    const std::string base = m_base.string(); // ASCII
    const std::string folder = base + "/Gr\xC3\xBC\xC3\x9F"
                                      "e \xD0\x98\xD0\xBC\xD1\x8F";
    std::filesystem::create_directories(folder);
    setenv(c.variable, folder.c_str(), 1);

    wchar_t path[4096] = {};
    ASSERT_TRUE(VO_GetStoragePath(path, 4096, 1));
    const std::wstring expected =
        std::wstring(base.begin(), base.end()) + L"/Gr\u00FC\u00DFe \u0418\u043C\u044F" + c.below;
    EXPECT_EQ(expected, std::wstring(path));
    // The folders below the variable's folder must exist under the same UTF-8 name, not under a
    // misread one.
    EXPECT_TRUE(std::filesystem::is_directory(folder + VO_Utf8FromWide(c.below)));
    // Nothing was made beside it.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_base),
                               std::filesystem::directory_iterator()));
}

INSTANTIATE_TEST_SUITE_P(Table, NonAsciiStorageFolder, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
