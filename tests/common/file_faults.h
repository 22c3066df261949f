// Real faults on a file, each set up and taken away again: a folder in the file's place, mode
// bits that refuse reading, and (on Windows) another program's handle that shares too little.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace file_faults {

namespace fs = std::filesystem;

inline bool Always() {
    return true;
}

// Root reads and writes whatever the mode bits say: permission cases need an ordinary user.
inline bool PermissionsApply() {
#ifdef _WIN32
    return false;
#else
    return geteuid() != 0;
#endif
}

inline fs::path Aside(const fs::path& file) {
    return fs::path(file.string() + ".test-aside");
}

inline void DirectoryInItsPlace(const fs::path& file) {
    fs::rename(file, Aside(file));
    fs::create_directory(file);
}

inline void FileBackInItsPlace(const fs::path& file) {
    fs::remove(file);
    fs::rename(Aside(file), file);
}

inline void WriteOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_write);
}

inline void ReadWrite(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

#ifdef _WIN32
inline HANDLE s_holder = INVALID_HANDLE_VALUE;

// Another program's handle on the file, sharing only what share allows.
template <DWORD share> void HeldOpen(const fs::path& file) {
    s_holder = CreateFileW(file.wstring().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, s_holder);
}

inline void Released(const fs::path&) {
    CloseHandle(s_holder);
    s_holder = INVALID_HANDLE_VALUE;
}
#endif

} // namespace file_faults
