// Several processes over one user file, as on a user's machine: a host that only saves at
// shutdown, imports that run at the same time, and another program holding the file.
#include "filtergui/filtergui.h"

#include "child_process.h"
#include "file_faults.h"
#include "test_storage.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace file_faults;

// Program names handed to RunChild and CChildProcess: the host that loads and saves sessions, and
// the import tool.
const std::string kHost = "filtergui_user_file_host";
const std::string kFilterdb = "filterdb";

// Order and duplicates are dropped, so output is compared as a set. A trailing carriage return is
// cut, so "saved\r\n" and "saved\n" both give "saved".
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.insert(line);
    }
    return lines;
}

// A missing file gives an empty string, because the stream that failed to open yields no
// characters.
std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// m_storage gives each test a fresh folder, and UseFolder makes a subfolder per case, so each case
// in a loop starts without a user file.
class UserFileProcesses : public testing::Test {
protected:
    // A storage folder of the case's own, for this process and its children.
    void UseFolder(const std::string& name) {
        m_folder = m_storage.Folder() / name;
        fs::create_directories(m_folder);
        // This replaces the value CTestStorage set. The storage object still removes the whole
        // tree when it is destroyed, subfolders included.
        PointStorageAt(m_folder);
    }
    fs::path File(const char* suffix = "") const {
        return m_folder / (std::string("OpticalFilters.bin") + suffix);
    }
    // A file of rows for filterdb import: one emission filter per name.
    std::string Rows(const std::string& name) const {
        // The rows file lives beside the case folders, not inside one, so the storage folder holds
        // only the user file. Its emission column "500/2 550/3" is a From point at 500 nm and a To
        // point at 550 nm.
        const fs::path file = m_storage.Folder() / (name + ".csv");
        std::ofstream out(file, std::ios::binary);
        out << "name,base name,type,placement,nature,spectrum type,colour,code 1,code 2,code 3,"
               "Ti,Di2,RE2000,LV,90i,ZiZ,ZAZ,excitation,emission,mirror\n"
            << name << ",,2,2,0,1,,-1,-1,-1,,,,,,,,,500/2 550/3,\n";
        return file.string();
    }
    static std::set<std::wstring> LoadedUserFilters() {
        // The process-wide search list is cleared first, so each round's load starts without
        // history left from the previous one.
        GetSearchList().clear();
        CVoFilterDatabase db;
        db.Load();
        return UserFilters(db);
    }

    CTestStorage m_storage;
    fs::path m_folder;
};

// What a session of the host leaves, as its dump prints it.
const std::set<std::string> kSession{"user\tMine", "shown\tDAPI\tMine shown", "search\tMine"};

// name labels the trace and the case's folder, and command is the host's argument.
struct SSaveOnly {
    const char* name;
    const char* command;
};

constexpr SSaveOnly kSavesOnly[] = {
    {"SaveSettingsToRegistry", "save-only"},
    {"CataloguesFilledByHand", "catalogues-only"},
};

TEST_F(UserFileProcesses, AFileSurvivesAProcessThatSavesWithoutLoading) {
    for (const SSaveOnly& c : kSavesOnly) {
        SCOPED_TRACE(c.name);
        UseFolder(c.name);
        const SChildResult first = RunChild(kHost, {"write", "Mine", "DAPI"});
        ASSERT_EQ(0, first.code) << first.out << first.err;
        const std::string bytes = BytesOf(File());

        // The second process saves without loading. It must report "untouched" and leave the bytes
        // from the first session as they were.
        const SChildResult second = RunChild(kHost, {c.command});
        EXPECT_EQ(0, second.code) << second.err;
        EXPECT_EQ(std::set<std::string>{"untouched"}, Lines(second.out));
        EXPECT_EQ(bytes, BytesOf(File()));

        const SChildResult third = RunChild(kHost, {"dump"});
        EXPECT_EQ(kSession, Lines(third.out));
    }
}

TEST_F(UserFileProcesses, ConcurrentImportsKeepEveryFilterAndTheFileIsAlwaysThere) {
    constexpr int kRounds = 10;
    constexpr int kWriters = 3;
    UseFolder("imports");
    // The seed import creates the file before the watcher starts, so every absence the watcher
    // sees happens during the concurrent rounds.
    ASSERT_EQ(0, RunChild(kFilterdb, {"import", Rows("Seed")}).code);
    std::set<std::wstring> expected{L"Seed"};

    std::atomic<bool> stop{false};
    std::atomic<int> checks{0};
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        while (!stop) {
            std::error_code ignored;
            missing += !fs::exists(File(), ignored);
            ++checks;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<CChildProcess>> imports;
        for (int k = 0; k < kWriters; ++k) {
            const std::string name = "R" + std::to_string(round) + "W" + std::to_string(k);
            // expected grows over the rounds: after round r it holds 1 + 3(r + 1) names. Writer 2
            // of round 1 adds "R1W2".
            expected.insert(std::wstring(name.begin(), name.end()));
            // All three imports are created before the first Wait, so their saves can overlap.
            imports.push_back(std::make_unique<CChildProcess>(
                kFilterdb, std::vector<std::string>{"import", Rows(name)}));
        }
        for (const auto& import : imports) {
            const SChildResult r = import->Wait();
            EXPECT_EQ(0, r.code) << r.err;
        }
        EXPECT_EQ(expected, LoadedUserFilters()) << "round " << round;
    }
    stop = true;
    watcher.join();
    // More checks than rounds shows that the watcher really sampled while imports ran, so a zero
    // missing count means something.
    EXPECT_GT(checks.load(), kRounds);
    EXPECT_EQ(0, missing.load());
}

TEST_F(UserFileProcesses, ConcurrentSessionsKeepEachOthersNamesAndSearches) {
    constexpr const char* kBuiltIns[] = {"DAPI", "FITC", "TRITC"};
    UseFolder("sessions");
    std::set<std::string> expected;
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<CChildProcess>> sessions;
        // user and search lines build up over the rounds, but renamed is rebuilt each round. Each
        // round renames the same three built-ins, so round 1's "S1DAPI shown" replaces round 0's
        // "S0DAPI shown".
        std::set<std::string> renamed;
        for (const char* builtIn : kBuiltIns) {
            const std::string name = "S" + std::to_string(round) + builtIn;
            expected.insert("user\t" + name);
            expected.insert("search\t" + name);
            renamed.insert("shown\t" + std::string(builtIn) + "\t" + name + " shown");
            sessions.push_back(std::make_unique<CChildProcess>(
                kHost, std::vector<std::string>{"write", name, builtIn}));
        }
        for (const auto& session : sessions) {
            const SChildResult r = session->Wait();
            EXPECT_EQ(0, r.code) << r.out << r.err;
        }
        // The dump runs only after every session has exited, so it sees the file all of them left.
        const std::set<std::string> dump = Lines(RunChild(kHost, {"dump"}).out);
        for (const std::string& line : expected)
            EXPECT_EQ(1u, dump.count(line)) << line << ", round " << round;
        for (const std::string& line : renamed)
            EXPECT_EQ(1u, dump.count(line)) << line << ", round " << round;
    }
}

// available gates a case, apply sets up the fault on the user file, release takes it away, and
// reason is the text the import's error output must contain.
struct SImportFault {
    const char* name;
    bool (*available)();
    void (*apply)(const fs::path& file);
    void (*release)(const fs::path& file);
    const char* reason;
};

// Sharing 0 makes every open by the importer fail. FILE_SHARE_READ lets it read but not delete or
// replace the file, so only the final step fails.
constexpr SImportFault kImportFaults[] = {
    {"DirectoryInItsPlace", Always, DirectoryInItsPlace, FileBackInItsPlace, "could not be read"},
    {"WriteOnlyForItsOwner", PermissionsApply, WriteOnly, ReadWrite, "could not be read"},
#ifdef _WIN32
    {"HeldWithoutReadSharing", Always, HeldOpen<0>, Released, "could not be read"},
    {"HeldWithoutDeleteSharing", Always, HeldOpen<FILE_SHARE_READ>, Released,
     "cannot put the new version in place"},
#endif
};

TEST_F(UserFileProcesses, AnImportThatCannotSaveSaysWhyAndLeavesTheFile) {
    for (const SImportFault& c : kImportFaults) {
        SCOPED_TRACE(c.name);
        // Only the permission case can be unavailable: for root, and on Windows, where
        // PermissionsApply returns false.
        if (!c.available()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs an ordinary user\n";
            continue;
        }
        UseFolder(c.name);
        ASSERT_EQ(0, RunChild(kHost, {"write", "Mine", "DAPI"}).code);
        const std::string bytes = BytesOf(File());
        // The fault goes on after the bytes are read, since a directory or mode bits could block
        // that read.
        c.apply(File());
        const SChildResult import = RunChild(kFilterdb, {"import", Rows(c.name)});
        EXPECT_EQ(1, import.code);
        EXPECT_NE(std::string::npos, import.err.find(std::string("OpticalFilters.bin: ")))
            << import.err;
        EXPECT_NE(std::string::npos, import.err.find(c.reason)) << import.err;
        // The fault is taken away before comparing, so the original file can be read again.
        c.release(File());
        EXPECT_EQ(bytes, BytesOf(File()));
        EXPECT_FALSE(fs::exists(File(".bad")));
        EXPECT_EQ(kSession, Lines(RunChild(kHost, {"dump"}).out));
    }
}

} // namespace
