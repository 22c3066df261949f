// The user's file against the faults that used to lose it: a save in a process that never
// loaded it, a file that is there but cannot be read, and a save that cannot reach the disk.
// Each case runs in a storage folder of its own: what a process knows of a file is per path.
#include "filterdb_commands.h"

#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"

#include "file_faults.h"
#include "forwarding_file_layer.h"
#include "test_storage.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace file_faults;

// Reads the whole file as bytes. A missing file gives an empty string.
std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's contents entirely.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// --- Faults, each set up on the file (or its folder) and taken away again ---

class CReadFails : public CForwardingFileLayer {
public:
    // Only the user file itself fails to read. Its .bak, .tmp and other files still read through
    // the system layer.
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        return EndsWith(path, L"OpticalFilters.bin") ? eVoReadFailed : m_os.ReadAll(path, bytes);
    }
    // The reason that the expected messages put after the file name.
    std::wstring LastError() override { return L"Input/output error"; }
};

class CLockRefused : public CForwardingFileLayer {
public:
    // Never grants the lock. The expected reason "cannot lock OpticalFilters.bin.lock: refused by
    // the test" ends with this LastError.
    void* Lock(const std::wstring&, unsigned) override { return nullptr; }
    std::wstring LastError() override { return L"refused by the test"; }
};

class CWriteFails : public CForwardingFileLayer {
public:
    // Every write fails, so no temporary copy can be written.
    bool Write(void*, const void*, size_t) override { return false; }
    std::wstring LastError() override { return L"refused by the test"; }
};

class CRenameFails : public CForwardingFileLayer {
public:
    bool Rename(const std::wstring&, const std::wstring&) override { return false; }
    std::wstring LastError() override { return L"Permission denied"; }
};

// There is one instance per layer type, kept for the whole run, so the installed pointer stays
// valid after the case. The path is unused; it only fits the SFault signature.
template <class Layer> void Install(const fs::path&) {
    static Layer layer;
    VO_SetFileLayer(&layer);
}

// nullptr puts back the file layer the other cases run on.
void Uninstall(const fs::path&) {
    VO_SetFileLayer(nullptr);
}

class UserFileFaults : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The layer is removed first, so Reset and later cases work on the real files.
    void TearDown() override {
        VO_SetFileLayer(nullptr);
        Reset();
    }
    // Clears the process-wide search list and database so that no case starts with another case's
    // records.
    static void Reset() {
        GetSearchList().clear();
        g_sFilterDatabase = CVoFilterDatabase();
    }
    // A folder of the case's own, holding a session's file that this process never loaded.
    std::string PutSessionFile(const std::string& name) {
        // The name keeps each case's path apart from every other case's.
        m_folder = m_storage.Folder() / name;
        fs::create_directories(m_folder);
        // SessionFileBytes makes the content. The bytes are returned so the case can compare the
        // file against them later.
        const std::string bytes = SessionFileBytes(m_folder);
        WriteBytes(File(), bytes);
        return bytes;
    }
    fs::path File(const char* suffix = "") const {
        return m_folder / (std::string("OpticalFilters.bin") + suffix);
    }
    static void ExpectSessionLoads() {
        // Cleared first, so the search list ExpectSession checks is what this load put there.
        GetSearchList().clear();
        CVoFilterDatabase db;
        db.Load();
        ExpectSession(db);
    }

    CTestStorage m_storage;
    fs::path m_folder;
};

// --- A save in a process that never loaded the file ---

struct SSaveWithoutLoad {
    const char* name;
    void (*save)();
};

// Four saves from a process that never loaded the file: through the dialog's settings, of an empty
// database, of the catalogues alone, and with one user filter added.
constexpr SSaveWithoutLoad kSavesWithoutLoad[] = {
    {"SaveSettingsToRegistry",
     [] {
         // Reset so that the dialog saves a database that was never loaded.
         g_sFilterDatabase = CVoFilterDatabase();
         CVoFilterDialog::SaveSettingsToRegistry();
     }},
    {"EmptyDatabase", [] { CVoFilterDatabase().Save(); }},
    {"CataloguesOnly",
     [] {
         CVoFilterDatabase db;
         db.LoadDefault();
         db.Save();
     }},
    {"FilterAddedByHand",
     [] {
         CVoFilterDatabase db;
         AddUser(db, L"Stranger");
         db.Save();
     }},
};

TEST_F(UserFileFaults, ASaveWithoutALoadLeavesTheFileAsItIs) {
    for (const SSaveWithoutLoad& c : kSavesWithoutLoad) {
        // The file itself, or only the backup that an interrupted save left.
        for (const char* kept : {"", ".bak"}) {
            SCOPED_TRACE(std::string(c.name) + (*kept ? " backup only" : ""));
            // The "-bak" suffix gives the second run a folder of its own.
            const std::string bytes = PutSessionFile(std::string(c.name) + (*kept ? "-bak" : ""));
            if (*kept)
                fs::rename(File(), File(kept));
            c.save();
            // The save leaves the session's bytes under whichever name they had.
            EXPECT_EQ(eUserFileUntouched, GetLastSaveStatus().m_eResult);
            EXPECT_EQ(bytes, BytesOf(File(kept)));
            // With the file, no backup appears. Without it, the save neither creates the file nor
            // removes the backup.
            EXPECT_EQ(*kept == '\0', fs::exists(File()));
            EXPECT_EQ(*kept != '\0', fs::exists(File(".bak")));
            // In the backup-only run this also shows that a load reaches the backup.
            ExpectSessionLoads();
        }
    }
}

// --- A file that is there but cannot be read ---

struct SFault {
    const char* name;
    // Tells whether the fault can be set up here. The skip message shows that PermissionsApply
    // needs an ordinary user.
    bool (*available)();
    void (*apply)(const fs::path& file);
    void (*release)(const fs::path& file);
};

constexpr SFault kUnreadable[] = {
    {"ReadFails", Always, Install<CReadFails>, Uninstall},
    {"DirectoryInItsPlace", Always, DirectoryInItsPlace, FileBackInItsPlace},
    {"WriteOnlyForItsOwner", PermissionsApply, WriteOnly, ReadWrite},
#ifdef _WIN32
    {"HeldWithoutReadSharing", Always, HeldOpen<0>, Released},
#endif
};

TEST_F(UserFileFaults, AnUnreadableFileIsKeptUntilItReadsAgainAndThenMergedWith) {
    for (const SFault& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        const std::string bytes = PutSessionFile(c.name);
        if (!c.available()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs an ordinary user\n";
            continue;
        }
        // Applied after the file is written, so the fault hits the file the session left.
        c.apply(File());
        // The load reports the unreadable file on stderr, which is captured to check the wording.
        testing::internal::CaptureStderr();
        CVoFilterDatabase db;
        // The load itself still succeeds with 0.
        EXPECT_EQ(0, db.Load());
        const std::string reported = testing::internal::GetCapturedStderr();
        // The built-in catalogues still load, at least 2017 records.
        EXPECT_GE(db.GetCount(), 2017u); // the catalogues
        EXPECT_TRUE(UserFilters(db).empty());
        EXPECT_NE(std::string::npos, reported.find("cannot be read")) << reported;
        EXPECT_NE(std::string::npos, reported.find("OpticalFilters.bin")) << reported;

        // A save now would replace the file without having read it, so the save must be refused
        // and must say why.
        AddUser(db, L"Newer");
        db.Save();
        const SUserFileSaveStatus refused = GetLastSaveStatus();
        EXPECT_EQ(eUserFileNotSaved, refused.m_eResult);
        EXPECT_NE(std::wstring::npos,
                  std::wstring(refused.m_strReason.c_str()).find(L"could not be read"));
        // Once released, the file must be intact, with no .bad, .bak or .tmp left by the refused
        // save.
        c.release(File());
        EXPECT_EQ(bytes, BytesOf(File()));
        for (const char* suffix : {".bad", ".bak", ".tmp"})
            EXPECT_FALSE(fs::exists(File(suffix))) << suffix;
        // Readable again: what it holds is merged with what this process added meanwhile.
        db.Save();
        EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
        GetSearchList().clear();
        CVoFilterDatabase loaded;
        loaded.Load();
        ExpectSession(loaded);
        EXPECT_EQ((std::set<std::wstring>{L"Mine", L"Newer"}), UserFilters(loaded));
    }
}

// --- filterdb import when the save cannot reach the disk ---

struct SNotSaved {
    // apply and release get the folder, not the file. OnTheFile adapts the faults that act on a
    // file.
    SFault fault; // apply and release take the case's storage folder
    const char* reason;
};

// Grows the folder by 14 characters per step until it has at least 250. The user file's path adds
// 19 more ("/OpticalFilters.bin"), for example 250 + 19 = 269, past the 259 the expected reason
// names.
void DeepFolder(const fs::path& folder) {
    fs::path deep = folder;
    while (deep.string().size() < 250)
        deep /= "deeper-folder";
    fs::create_directories(deep);
    PointStorageAt(deep);
}

// Points storage at a path under a regular file, where no folder can be made.
void FolderUnderAFile(const fs::path& folder) {
    WriteBytes(folder / "blocker", "a file, not a folder");
    PointStorageAt(folder / "blocker" / "sub");
}

// Points storage back at the case's folder after either of the two faults above.
void BackToTheFolder(const fs::path& folder) {
    PointStorageAt(folder);
}

// Turns a fault on the file into one on its folder.
template <void (*onFile)(const fs::path&)> void OnTheFile(const fs::path& folder) {
    onFile(folder / "OpticalFilters.bin");
}

// The expected reason shows that a damaged file is moved aside as .bad. The failing renames
// prevent that move.
void Damaged(const fs::path& folder) {
    WriteBytes(folder / "OpticalFilters.bin", "damaged beyond reading");
    Install<CRenameFails>(folder);
}

#ifndef _WIN32
// The limit in force before FilesKeptSmall, which FilesGrowAgain restores.
struct rlimit s_sizeLimit;

// The system refuses to let a file grow past a few bytes, as a full disk refuses: the write
// fails with the system's reason (and no signal).
void FilesKeptSmall(const fs::path&) {
    // Ignoring the signal makes a write past the limit fail with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &s_sizeLimit);
    struct rlimit small = s_sizeLimit;
    // The temporary file cannot grow past 16 bytes, so its write fails.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
}

void FilesGrowAgain(const fs::path&) {
    setrlimit(RLIMIT_FSIZE, &s_sizeLimit);
    signal(SIGXFSZ, SIG_DFL);
}
#endif

void ReadOnlyFolder(const fs::path& folder) {
    // The owner may list the folder but not create files in it, so no temporary file can be made.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
}

void WritableFolder(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_all);
}

// Each reason is matched as a substring of the import's error output.
constexpr SNotSaved kNotSaved[] = {
    {{"PathTooLong", Always, DeepFolder, BackToTheFolder}, "longer than 259 characters"},
    {{"FolderCannotBeCreated", Always, FolderUnderAFile, BackToTheFolder},
     "storage folder cannot be created"},
    {{"LockRefused", Always, Install<CLockRefused>, Uninstall},
     "cannot lock OpticalFilters.bin.lock: refused by the test"},
    {{"WriteFails", Always, Install<CWriteFails>, Uninstall},
     "cannot write OpticalFilters.bin.tmp"},
#ifndef _WIN32
    {{"FileSizeLimit", Always, FilesKeptSmall, FilesGrowAgain},
     "cannot write OpticalFilters.bin.tmp: File too large"},
#endif
    {{"DirectoryInItsPlace", Always, OnTheFile<DirectoryInItsPlace>, OnTheFile<FileBackInItsPlace>},
     "could not be read"},
    {{"DamagedWhereItCannotBeMovedAside", Always, Damaged, Uninstall},
     "damaged and cannot be moved aside as OpticalFilters.bin.bad: Permission denied"},
    {{"ReadOnlyFolder", PermissionsApply, ReadOnlyFolder, WritableFolder}, "Permission denied"},
#ifdef _WIN32
    {{"HeldWithoutReadSharing", Always, OnTheFile<HeldOpen<0>>, Released}, "could not be read"},
    {{"HeldWithoutDeleteSharing", Always, OnTheFile<HeldOpen<FILE_SHARE_READ>>, Released},
     "cannot put the new version in place"},
#endif
};

TEST_F(UserFileFaults, ImportReportsASaveThatDidNotReachTheDisk) {
    const fs::path rows = m_storage.Folder() / "rows.csv";
    // A header line naming the columns, then one row to import.
    WriteBytes(rows, "name,base name,type,placement,nature,spectrum type,colour,code 1,code 2,"
                     "code 3,Ti,Di2,RE2000,LV,90i,ZiZ,ZAZ,excitation,emission,mirror\n"
                     "Imported,,2,2,0,1,,-1,-1,-1,,,,,,,,,500/2 550/3,\n");
    for (const SNotSaved& c : kNotSaved) {
        SCOPED_TRACE(c.fault.name);
        PutSessionFile(c.fault.name);
        if (!c.fault.available()) {
            std::cout << "[ SKIPPED  ] " << c.fault.name << ": not on this system or user\n";
            continue;
        }
        c.fault.apply(m_folder);
        // Only a regular file has bytes to compare; DirectoryInItsPlace leaves a folder at that
        // path.
        const bool plain = fs::is_regular_file(File());
        const std::string before = plain ? BytesOf(File()) : std::string();
        // Reset after apply, so the import starts with no database or searches loaded.
        Reset();
        std::ostringstream out, err;
        // Exit status 1 reports the save that failed.
        EXPECT_EQ(1, filterdb::Run({"import", rows.string()}, out, err));
        EXPECT_NE(std::string::npos, err.str().find(std::string("OpticalFilters.bin: ")))
            << err.str();
        EXPECT_NE(std::string::npos, err.str().find(c.reason)) << err.str();
        // The file's place keeps its kind, and a regular file keeps its bytes.
        EXPECT_EQ(plain, fs::is_regular_file(File()));
        if (plain) {
            EXPECT_EQ(before, BytesOf(File()));
        }
        // Released before the next case, which makes a folder of its own.
        c.fault.release(m_folder);
    }
}

#ifndef _WIN32
TEST_F(UserFileFaults, ImportWaitsOnceForALockThatAnotherProcessHolds) {
    const fs::path rows = m_storage.Folder() / "rows.csv";
    WriteBytes(rows, "Imported,,2,2,0,1,,-1,-1,-1,,,,,,,,,500/2 550/3,\n");
    PutSessionFile("Held");
    const std::string before = BytesOf(File());
    // Taken through the file layer as another holder would take it, so the import has to wait for
    // it.
    void* other = VO_GetFileLayer().Lock(File(".lock").wstring(), 0);
    ASSERT_NE(nullptr, other);
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream out, err;
    EXPECT_EQ(1, filterdb::Run({"import", rows.string()}, out, err));
    const auto waited = std::chrono::steady_clock::now() - start;
    VO_GetFileLayer().Unlock(other);
    // Between 29 and 40 seconds: a single wait of about 30 seconds before the import gives up.
    EXPECT_GE(waited, std::chrono::seconds(29));
    EXPECT_LT(waited, std::chrono::seconds(40));
    EXPECT_NE(std::string::npos, err.str().find("OpticalFilters.bin: cannot lock")) << err.str();
    // The refused import leaves the file as it was.
    EXPECT_EQ(before, BytesOf(File()));
}
#endif

} // namespace
