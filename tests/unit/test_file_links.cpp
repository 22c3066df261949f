// A symbolic link planted beside the user file under one of the names that saving writes (the
// temporary file, the lock file, the backup, the damaged file moved aside) is never written
// through: the file it points to stays as it is, or is not made when missing.
#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"

#include "forwarding_file_layer.h"
#include "test_storage.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#ifdef _WIN32
bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The Unix path of a Windows one, as Wine maps it.
std::string UnixPath(const fs::path& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = toUnix ? toUnix(path.wstring().c_str()) : nullptr;
    const std::string text = unix ? unix : "";
    if (unix)
        HeapFree(GetProcessHeap(), 0, unix);
    return text;
}
#endif

// A symbolic link at link to target, which need not exist. Wine's own call makes none, so
// there a Unix shell makes it, as another program of the user's would; Wine gives no handle on
// that process, so the shell leaves a mark when it is done.
bool MakeLink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
    if (!UnderWine())
        return CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    const fs::path mark = link.parent_path().parent_path() / "link-made";
    const std::string command = "/bin/sh -c \"ln -s '" + UnixPath(target) + "' '" + UnixPath(link) +
                                "' && : > '" + UnixPath(mark) + "'\"";
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    for (int waited = 0; waited < 10000 && !fs::exists(mark); waited += 10)
        Sleep(10);
    std::error_code ignored;
    return fs::remove(mark, ignored);
#else
    return symlink(target.c_str(), link.c_str()) == 0;
#endif
}

class CNoHardLinks : public CForwardingFileLayer {
public:
    bool Link(const std::wstring&, const std::wstring&) override { return false; }
};

struct SLinkCase {
    const char* name;
    const char* suffix; // the name beside OpticalFilters.bin that is a link
    bool dangling;      // its target is missing
    bool copiedBackup;  // the file system has no hard links: the backup is a copy
};

void PrintTo(const SLinkCase& c, std::ostream* os) {
    *os << c.name;
}

// Wine can neither open nor rename a link to nothing: in the lock file's place it refuses the
// lock, and with it the save.
bool LockRefused([[maybe_unused]] const SLinkCase& c) {
#ifdef _WIN32
    return UnderWine() && c.dangling && std::string(c.suffix) == ".lock";
#else
    return false;
#endif
}

const SLinkCase kLinkCases[] = {
    {"TemporaryToAFile", ".tmp", false, false},   {"TemporaryToNothing", ".tmp", true, false},
    {"LockToAFile", ".lock", false, false},       {"LockToNothing", ".lock", true, false},
    {"BackupToAFile", ".bak", false, false},      {"BackupToNothing", ".bak", true, false},
    {"CopiedBackupToAFile", ".bak", false, true}, {"CopiedBackupToNothing", ".bak", true, true},
    {"AsideToAFile", ".bad", false, false},       {"AsideToNothing", ".bad", true, false},
};

class LinkBesideTheUserFile : public testing::TestWithParam<SLinkCase> {
protected:
    void SetUp() override {
        GetSearchList().clear();
        m_folder = m_storage.Folder() / "storage";
        fs::create_directories(m_folder);
        fs::create_directories(m_storage.Folder() / "elsewhere");
        PointStorageAt(m_folder);
    }
    void TearDown() override { VO_SetFileLayer(nullptr); }

    fs::path File(const char* suffix = "") const {
        return m_folder / (std::string("OpticalFilters.bin") + suffix);
    }
    fs::path Target() const { return m_storage.Folder() / "elsewhere" / "victim"; }

    CTestStorage m_storage;
    fs::path m_folder;
};

TEST_P(LinkBesideTheUserFile, IsNeverWrittenThrough) {
    const SLinkCase& c = GetParam();
    const std::string victim = "another file of the user's";
    if (!c.dangling)
        WriteBytes(Target(), victim);
    const bool aside = std::string(c.suffix) == ".bad";
    const std::string damaged = "damaged beyond reading";

    CVoFilterDatabase db;
    if (aside) {
        // The load moves the damaged file aside under the link's name.
        ASSERT_TRUE(MakeLink(Target(), File(c.suffix)));
        WriteBytes(File(), damaged);
        db.Load();
    } else {
        db.Load();
        AddUser(db, L"Alpha");
        db.Save();
        ASSERT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
        std::error_code ignored;
        fs::remove(File(c.suffix), ignored); // the lock file that the save left
        ASSERT_TRUE(MakeLink(Target(), File(c.suffix)));
    }
    CNoHardLinks noHardLinks;
    if (c.copiedBackup)
        VO_SetFileLayer(&noHardLinks);
    AddUser(db, L"Beta");
    db.Save();
    const SUserFileSaveStatus status = GetLastSaveStatus();
    VO_SetFileLayer(nullptr);

    if (c.dangling)
        EXPECT_FALSE(fs::exists(Target()));
    else
        EXPECT_TRUE(BytesOf(Target()) == victim) << BytesOf(Target()).size() << " bytes";
    EXPECT_FALSE(fs::is_symlink(File()));
    std::set<std::wstring> saved{L"Alpha", L"Beta"};
    if (aside) {
        saved.erase(L"Alpha");
        const fs::path kept = c.dangling ? File(".bad") : File(".bad1");
        EXPECT_EQ(damaged, BytesOf(kept));
    }
    GetSearchList().clear();
    CVoFilterDatabase loaded;
    loaded.Load();
    if (!LockRefused(c)) {
        EXPECT_EQ(eUserFileSaved, status.m_eResult) << status.m_strReason.c_str();
        EXPECT_EQ(saved, UserFilters(loaded));
    } else {
        // Refused, and the previous save is whole.
        EXPECT_EQ(eUserFileNotSaved, status.m_eResult);
        EXPECT_EQ(std::set<std::wstring>{L"Alpha"}, UserFilters(loaded));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LinkBesideTheUserFile, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32

// Processes that find a link in the lock file's place at the same moment each remove it to
// make a lock file of their own; none may remove the one another has made and locked since,
// or two would hold the lock at once.
TEST(LockFileLink, IsReplacedByOneLockFileForAll) {
    CTestStorage storage;
    const fs::path lock = storage.Folder() / "OpticalFilters.bin.lock";
    const fs::path target = storage.Folder() / "victim";
    IVoFileLayer& layer = VO_GetFileLayer();
    constexpr int kThreads = 4;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(lock);
        ASSERT_TRUE(MakeLink(target, lock));
        std::atomic<int> ready{0};
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::atomic<bool> failed{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                ++ready;
                while (ready < kThreads)
                    std::this_thread::yield();
                void* held = layer.Lock(lock.wstring(), 10000);
                if (!held) {
                    failed = true;
                    return;
                }
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                --inside;
                layer.Unlock(held);
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_FALSE(failed);
        EXPECT_FALSE(overlapped);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    }
}

#endif

} // namespace
