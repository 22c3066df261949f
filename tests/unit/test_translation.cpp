// Runtime texts: the compiled-catalogue reader, the contexts texts are looked up under, and
// translated formats going through the type-checked formatter.
#include "filtergui/vo_core.h"
#include "filtergui/vo_translation.h"

#include "platform/core/vo_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A .mo image as msgfmt lays it out: header, the two string tables, then the strings.
std::string MoImage(std::vector<std::pair<std::string, std::string>> entries) {
    // The pairs are sorted by original text, which is the order msgfmt writes; when two originals
    // are equal, the translations decide the order.
    std::sort(entries.begin(), entries.end());
    const uint32_t n = static_cast<uint32_t>(entries.size());
    // The 28-byte header is followed by two descriptor tables of 8 bytes per entry each. With 2
    // entries that is 60 bytes: the originals' table starts at 28, the translations' table at 44,
    // and the first string at 60. The words at 4, 20 and 24 stay zero, so the image has no hash
    // table.
    std::string head(28 + 16 * n, '\0');
    std::string strings;
    // Writes a 32-bit word in the host's byte order, which a reader learns from the magic word at
    // offset 0.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&head[at], &v, 4); };
    // The .mo magic word. The WrongMagic damage below spoils it.
    put(0, 0x950412de);
    put(8, n);
    put(12, 28);
    put(16, 28 + 8 * n);
    // Table 0 describes the originals and table 1 the translations. Each descriptor holds the
    // string's length without its terminating zero, then its offset from the start of the whole
    // image, which is why head.size() is added.
    for (int table = 0; table < 2; ++table)
        for (uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? entries[i].first : entries[i].second;
            put(28 + 8 * n * table + 8 * i, static_cast<uint32_t>(s.size()));
            put(28 + 8 * n * table + 8 * i + 4,
                static_cast<uint32_t>(head.size() + strings.size()));
            strings += s;
            strings += '\0';
        }
    return head + strings;
}

// Catalogue contexts are paths from the project root, as the TranslationContext cases below show.
const std::string kFile = "src/filtergui/dialogs/filtersdatabase/filtersdatabase_window.cpp";

std::string Key(const std::string& context, const std::string& text) {
    // The context, then the byte 0x04 that gettext puts between a context and its text, then the
    // text.
    return context + '\x04' + text;
}

TEST(MessageCatalog, FindsTextsByContextAndSkipsWhatHasNoTranslation) {
    // The empty original carries the catalogue's header entry, as in any .mo file.
    const std::string image = MoImage({
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {Key(kFile, "Error"), "Fehler"},
        {Key(kFile + "|(optical) Filters: %s", "Custom"), "Benutzerdefiniert"},
        {Key(kFile, "Delete"), ""},
        {Key(kFile, "%d file"), std::string("%d Datei\0%d Dateien", 19)},
        {Key(kFile, "Japanese"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {Key(kFile, "Supplementary"), "\xF0\x9F\x94\xAC"},
        {Key(kFile, "Malformed"), "\xC3\x28"},
    });
    CVoMessageCatalog catalog;
    ASSERT_TRUE(catalog.Load(image.data(), image.size()));
    EXPECT_STREQ(catalog.Find(kFile, "Error"), L"Fehler");
    // The same text under another file's context finds nothing, so lookups do not fall back across
    // contexts.
    EXPECT_EQ(catalog.Find("src/filtergui/other.cpp", "Error"), nullptr);
    EXPECT_STREQ(catalog.Find(kFile + "|(optical) Filters: %s", "Custom"), L"Benutzerdefiniert");
    // A key that carries a '|' qualifier is found only when that qualifier is given.
    EXPECT_EQ(catalog.Find(kFile, "Custom"), nullptr);
    EXPECT_EQ(catalog.Find(kFile, "Delete"), nullptr) << "an empty translation is none";
    // This translation holds two forms split by a zero byte. Find gives the part up to that zero.
    EXPECT_STREQ(catalog.Find(kFile, "%d file"), L"%d Datei") << "first plural form";
    EXPECT_STREQ(catalog.Find(kFile, "Japanese"), L"\u65E5\u672C\u8A9E");
    // The code point is above 0xFFFF, so it comes back as a surrogate pair where wchar_t has 2
    // bytes and as one unit where it has 4.
    const std::wstring microscope = catalog.Find(kFile, "Supplementary");
    EXPECT_EQ(microscope, sizeof(wchar_t) == 2 ? std::wstring(L"\xD83D\xDD2C")
                                               : std::wstring(1, static_cast<wchar_t>(0x1F52C)));
    EXPECT_EQ(catalog.Find(kFile, "Malformed"), nullptr) << "bad UTF-8 is not shown";
}

// One way to spoil a valid image. It is applied in place before Load.
struct SDamage {
    const char* name;
    void (*damage)(std::string& image);
};

void PrintTo(const SDamage& d, std::ostream* os) {
    *os << d.name;
}

// Overwrites the 32-bit word at a byte offset, in the same byte order MoImage writes.
void SetWord(std::string& image, size_t at, uint32_t v) {
    std::memcpy(&image[at], &v, 4);
}

// The offsets follow MoImage: 8 is the count, 12 the originals' table offset, 28 the first
// original's length and 32 its offset. In TableBeyondEnd the table's end, 0xFFFFFFF0 plus 2
// entries of 8 bytes, wraps to 0 in 32 bits. MissingTerminator overwrites the zero after the last
// translation.
const SDamage kDamages[] = {
    {"Empty", [](std::string& m) { m.clear(); }},
    {"HeaderOnly", [](std::string& m) { m.resize(12); }},
    {"WrongMagic", [](std::string& m) { m[0] = 'X'; }},
    {"TruncatedStrings", [](std::string& m) { m.resize(m.size() - 3); }},
    {"HugeCount", [](std::string& m) { SetWord(m, 8, 0x7FFFFFFF); }},
    {"TableBeyondEnd", [](std::string& m) { SetWord(m, 12, 0xFFFFFFF0); }},
    {"StringOffsetBeyondEnd", [](std::string& m) { SetWord(m, 28 + 4, 0xFFFFFFFF); }},
    {"StringLengthBeyondEnd", [](std::string& m) { SetWord(m, 28, 0xFFFFFFFF); }},
    {"MissingTerminator", [](std::string& m) { m.back() = 'x'; }},
};

class DamagedCatalog : public testing::TestWithParam<SDamage> {};

// A spoiled image must leave nothing loaded: no count, and no lookup that still succeeds.
TEST_P(DamagedCatalog, IsRefusedWhole) {
    // Two entries give 60 header bytes followed by four strings.
    std::string image = MoImage({{Key(kFile, "Error"), "Fehler"}, {Key(kFile, "Close"), "Zu"}});
    GetParam().damage(image);
    CVoMessageCatalog catalog;
    EXPECT_FALSE(catalog.Load(image.data(), image.size()));
    EXPECT_EQ(catalog.GetCount(), 0u);
    EXPECT_EQ(catalog.Find(kFile, "Error"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedCatalog, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

struct SContextCase {
    const char* name;
    const char* file;
    const char* context;
};

void PrintTo(const SContextCase& c, std::ostream* os) {
    *os << c.name;
}

// In these cases the context starts at "src/filtergui/", even when a "tools" folder comes earlier.
// Without that marker it starts at "tools/". Backslashes become '/', paths without either marker
// come back unchanged, and a null file gives "".
const SContextCase kContexts[] = {
    {"Absolute", "/work/main/src/filtergui/dialogs/x.cpp", "src/filtergui/dialogs/x.cpp"},
    {"RelativeToBuild", "../../src/filtergui/lookup/y.cpp", "src/filtergui/lookup/y.cpp"},
    {"WindowsSeparators", "C:\\b\\src\\filtergui\\dialogs\\z.cpp", "src/filtergui/dialogs/z.cpp"},
    {"AlreadyRelative", "src/filtergui/a.cpp", "src/filtergui/a.cpp"},
    {"Tool", "/home/u/filtergui/tools/demo/tour.cpp", "tools/demo/tour.cpp"},
    {"CheckoutInFolderNamedTools", "/tools/repo/src/filtergui/b.cpp", "src/filtergui/b.cpp"},
    {"NotOurs", "/usr/include/c++/x.h", "/usr/include/c++/x.h"},
    {"Null", nullptr, ""},
};

class TranslationContext : public testing::TestWithParam<SContextCase> {};

TEST_P(TranslationContext, IsThePathFromTheProjectRoot) {
    EXPECT_EQ(VO_TranslationContext(GetParam().file), GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(Paths, TranslationContext, testing::ValuesIn(kContexts),
                         [](const auto& info) { return std::string(info.param.name); });

// A language no template has, so that the tests' catalogues meet nothing else.
constexpr unsigned short kTestLanguage = 0x0413; // Dutch

// Sets FILTERGUI_LANGUAGE for the object's lifetime and removes it afterwards. An earlier value is
// not restored.
class LanguageOverride {
public:
    explicit LanguageOverride(const char* id) { Set(id); }
    ~LanguageOverride() { Set(nullptr); }

private:
    static void Set(const char* id) {
#ifdef _WIN32
        // Widens byte by byte, which is enough for the ASCII digits the tests pass.
        std::wstring wide = id ? std::wstring(id, id + std::strlen(id)) : std::wstring();
        SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", id ? wide.c_str() : nullptr);
        // Windows keeps two copies of the environment: SetEnvironmentVariableW changes the
        // process's copy, and _putenv_s changes the C runtime's copy that getenv reads. An empty
        // value removes the variable from the latter.
        _putenv_s("FILTERGUI_LANGUAGE", id ? id : "");
#else
        if (id)
            setenv("FILTERGUI_LANGUAGE", id, 1);
        else
            unsetenv("FILTERGUI_LANGUAGE");
#endif
    }
};

TEST(Translation, LooksUpTheModulesLanguageThenFallsBackToTheText) {
    const std::string image = MoImage({{Key("src/filtergui/x.cpp", "Close"), "Sluiten"},
                                       {Key("src/filtergui/x.cpp|menu", "Close"), "Dicht"}});
    VO_InstallTranslationCatalog(kTestLanguage, image.data(), image.size());
    // 1043 is 0x0413 in decimal, the language the catalogue was just installed under.
    LanguageOverride dutch("1043");
    EXPECT_STREQ(VO_GetTranslation(L"Close", "/b/src/filtergui/x.cpp"), L"Sluiten");
    // The third argument is joined to the context after '|', matching the "x.cpp|menu" key.
    EXPECT_STREQ(VO_GetTranslation(L"Close", "/b/src/filtergui/x.cpp", L"menu"), L"Dicht");
    // There is no entry under this context, so the given text itself comes back.
    EXPECT_STREQ(VO_GetTranslation(L"Close", "/b/src/filtergui/other.cpp"), L"Close");
    EXPECT_STREQ(VO_GetTranslation(L"Open", "/b/src/filtergui/x.cpp"), L"Open");
    // A null text gives an empty string, not null.
    EXPECT_STREQ(VO_GetTranslation(nullptr, "/b/src/filtergui/x.cpp"), L"");

    // A pointer handed out stays valid when the catalogue is replaced.
    const wchar_t* before = VO_GetTranslation(L"Close", "/b/src/filtergui/x.cpp");
    // A null image with size 0 removes this language's catalogue.
    VO_InstallTranslationCatalog(kTestLanguage, nullptr, 0);
    EXPECT_STREQ(before, L"Sluiten");
    EXPECT_STREQ(VO_GetTranslation(L"Close", "/b/src/filtergui/x.cpp"), L"Close");
}

TEST(Translation, AFormatThatDoesNotFitItsArgumentsNeverReadsAWrongOne) {
    // Each translation's conversions disagree with the arguments the original takes. The first has
    // a %s where an int is passed; the second has %d, two %s and %n against a text and an int.
    const std::string image = MoImage({
        {Key("src/filtergui/x.cpp", "Position %d"), "Position %s"},
        {Key("src/filtergui/x.cpp", "Filter %s on %d"), "%d %s %s %n"},
    });
    VO_InstallTranslationCatalog(kTestLanguage, image.data(), image.size());
    LanguageOverride dutch("1043");
    const CVoStringW position =
        CVoStringW::Formatted(VO_GetTranslation(L"Position %d", "src/filtergui/x.cpp"), 3);
    EXPECT_EQ(std::wstring(position.c_str()).find(L"Position "), 0u);
    EXPECT_EQ(std::wstring(position.c_str()).find(L"3"), std::wstring::npos)
        << "the number is not shown as a text";
    const CVoStringW filter = CVoStringW::Formatted(
        VO_GetTranslation(L"Filter %s on %d", "src/filtergui/x.cpp"), L"DAPI", 2);
    // DAPI must not appear, so the text argument was not read through the translation's mismatched
    // conversions.
    EXPECT_EQ(std::wstring(filter.c_str()).find(L"DAPI"), std::wstring::npos);
    // Removes the catalogue so that later tests under this language find none.
    VO_InstallTranslationCatalog(kTestLanguage, nullptr, 0);
}

} // namespace
