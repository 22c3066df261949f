// The storage folder that FILTERGUI_STORAGE_DIR names: one too long for any buffer is refused
// (never replaced by the user's own folder), and '.' and '..' in it make no folder of their own.
#include "filtergui/vo_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

long Pid() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

// Sets FILTERGUI_STORAGE_DIR while it lives, in a fresh folder of its own, and puts back what
// was there before.
class StorageVariable : public testing::Test {
protected:
    void SetUp() override {
        m_base = fs::temp_directory_path() / "filtergui-tests" /
                 ("storage-folder-" + std::to_string(Pid()));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
        m_base = fs::canonical(m_base);
#ifdef _WIN32
        std::wstring value(32767, L'\0');
        const DWORD n = GetEnvironmentVariableW(kName, value.data(), 32767);
        if (n > 0 && n < 32767)
            m_saved = value.substr(0, n);
#else
        if (const char* value = std::getenv("FILTERGUI_STORAGE_DIR"))
            m_saved = fs::path(value).wstring();
#endif
    }
    void TearDown() override {
        Set(m_saved);
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    static void Set(const std::optional<std::wstring>& value) {
#ifdef _WIN32
        SetEnvironmentVariableW(kName, value ? value->c_str() : nullptr);
#else
        if (value)
            setenv("FILTERGUI_STORAGE_DIR", fs::path(*value).string().c_str(), 1);
        else
            unsetenv("FILTERGUI_STORAGE_DIR");
#endif
    }
    // Every folder below the base, relative to it, with '/' between names.
    std::set<std::string> Folders() const {
        std::set<std::string> folders;
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            if (entry.is_directory() && !entry.is_symlink())
                folders.insert(fs::relative(entry.path(), m_base).generic_string());
        }
        return folders;
    }

    static constexpr const wchar_t* kName = L"FILTERGUI_STORAGE_DIR";
    fs::path m_base;
    std::optional<std::wstring> m_saved;
};

// --- A variable too long for the path buffers ---

struct SLongCase {
    const char* name;
    size_t length; // characters of the variable
};

void PrintTo(const SLongCase& c, std::ostream* os) {
    *os << c.name;
}

const SLongCase kLongCases[] = {
    {"JustOverTheFileBuffer", 300}, {"OneUnderFourK", 4095}, {"FourK", 4096}, {"OverFourK", 5000},
    {"LongestVariable", 32000},
};

class LongStorageVariable : public StorageVariable,
                            public testing::WithParamInterface<SLongCase> {};

TEST_P(LongStorageVariable, IsRefusedWithAnEmptyBuffer) {
    std::wstring folder = m_base.wstring();
    while (folder.size() < GetParam().length)
        folder += L"/deeper";
    folder.resize(GetParam().length);
    Set(folder);
    for (int flags : {0, 1}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        std::wstring buffer(260, L'x');
        EXPECT_FALSE(VO_GetStoragePath(buffer.data(), buffer.size(), flags));
        EXPECT_EQ(L'\0', buffer[0]);
    }
    EXPECT_TRUE(Folders().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LongStorageVariable, testing::ValuesIn(kLongCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- '.' and '..' in the variable ---

struct SDotCase {
    const char* name;
    const char* existing; // a folder there beforehand, or ""
    const char* variable; // below the base
    const char* folder;   // the storage folder it names, below the base
    std::set<std::string> after;
};

void PrintTo(const SDotCase& c, std::ostream* os) {
    *os << c.name;
}

const SDotCase kDotCases[] = {
    {"UpFromAMissingFolder", "", "a/../b", "b", {"b"}},
    {"UpFromAnExistingFolder", "a", "a/../b", "b", {"a", "b"}},
    {"UpTwice", "", "x/y/../../z", "z", {"z"}},
    {"UpOnceOfTwo", "", "m/n/../o", "m/o", {"m", "m/o"}},
    {"Dots", "", "./c/./d/.", "c/d", {"c", "c/d"}},
    {"UpToTheBase", "", "p/..", "", {}},
    {"TrailingSeparators", "", "e/f/../", "e", {"e"}},
};

class DotsInTheStorageVariable : public StorageVariable,
                                 public testing::WithParamInterface<SDotCase> {};

TEST_P(DotsInTheStorageVariable, MakeOnlyTheFolderNamed) {
    const SDotCase& c = GetParam();
    if (*c.existing)
        fs::create_directories(m_base / c.existing);
    Set(m_base.wstring() + L"/" + fs::path(c.variable).wstring());
    wchar_t buffer[260] = {};
    ASSERT_TRUE(VO_GetStoragePath(buffer, 260, 1));
    const fs::path named = *c.folder ? m_base / c.folder : m_base;
    EXPECT_TRUE(fs::equivalent(fs::path(buffer), named)) << fs::path(buffer);
    EXPECT_EQ(c.after, Folders());
}

INSTANTIATE_TEST_SUITE_P(Table, DotsInTheStorageVariable, testing::ValuesIn(kDotCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32

// Where the folders exist, '..' means what the system makes of it: the parent of a link's
// target, not the folder that holds the link.
TEST_F(StorageVariable, UpFromALinkIsUpFromItsTarget) {
    fs::create_directories(m_base / "real" / "inner");
    fs::create_directory_symlink(m_base / "real" / "inner", m_base / "link");
    Set(m_base.wstring() + L"/link/../made");
    wchar_t buffer[260] = {};
    ASSERT_TRUE(VO_GetStoragePath(buffer, 260, 1));
    EXPECT_TRUE(fs::equivalent(fs::path(buffer), m_base / "real" / "made")) << fs::path(buffer);
    EXPECT_EQ((std::set<std::string>{"real", "real/inner", "real/made"}), Folders());
}

#endif

} // namespace
