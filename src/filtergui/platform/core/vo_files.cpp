#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>
#else
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t kChunk = 64 * 1024;
// How often a waiting Lock tries again.
constexpr unsigned kLockPollMs = 10;

std::wstring StillLocked(unsigned waitMs) {
    return L"still locked by another process after " + std::to_wstring(waitMs / 1000) + L" s";
}

#ifdef _WIN32

std::wstring OsPath(const std::wstring& path) {
    std::wstring p(path);
    std::replace(p.begin(), p.end(), L'/', L'\\');
    return p;
}

thread_local std::wstring t_lastError;

std::wstring SystemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring words(text ? text : L"", text ? n : 0);
    if (text)
        LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    const std::wstring number = L"error " + std::to_wstring(code);
    return words.empty() ? number : words + L" (" + number + L")";
}

// Keeps the reason of a failed call for LastError; returns false for the caller's convenience.
bool Failed(DWORD code = GetLastError()) {
    t_lastError = SystemText(code);
    return false;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

enum class EKind { Plain, Link, Other };

// What an open handle (opened with FILE_FLAG_OPEN_REPARSE_POINT) is. A reparse point that only
// stands for the file's data (a cloud placeholder, say) is the file itself.
EKind KindOf(HANDLE h) {
    FILE_ATTRIBUTE_TAG_INFO info = {};
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info))
        return EKind::Other;
    if ((info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        IsReparseTagNameSurrogate(info.ReparseTag))
        return EKind::Link;
    return info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY ? EKind::Other : EKind::Plain;
}

// Removes the link at p through a handle on the link itself, so that nothing but the link
// that was checked can go, not even a lock file that another process has made in its place
// since.
bool RemoveLink(const std::wstring& p) {
    HANDLE h =
        CreateFileW(p.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || Failed();
    FILE_DISPOSITION_INFO remove = {TRUE};
    const bool ok = KindOf(h) != EKind::Link ||
                    SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove) ||
                    Failed();
    CloseHandle(h);
    return ok;
}

// The lock file at p, never reached through a link. Every process of the user's locks the same
// file, so a plain lock file is never removed or replaced: one that a process left is simply
// locked again (its lock ended with it). A link in its place is removed and a file made. Wine
// shows a link to a file as that file (which is then locked, not written) and cannot open a
// link to nothing: CREATE_NEW then refuses it.
HANDLE OpenLockFile(const std::wstring& p) {
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 3; ++attempt) {
        HANDLE h = CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                               OPEN_EXISTING, kFlags, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
            // A lock file that exists in a folder we may not write can still be locked.
            h = CreateFileW(p.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, kFlags,
                            nullptr);
            if (h == INVALID_HANDLE_VALUE)
                return Failed(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
        }
        if (h != INVALID_HANDLE_VALUE) {
            const EKind kind = KindOf(h);
            if (kind == EKind::Plain)
                return h;
            CloseHandle(h);
            if (kind == EKind::Other)
                return Failed(ERROR_CANT_ACCESS_FILE), INVALID_HANDLE_VALUE;
            if (!RemoveLink(p))
                return INVALID_HANDLE_VALUE;
            continue;
        }
        code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND)
            break;
        h = CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        // Made by another process meanwhile: opened at the next attempt.
        code = GetLastError();
        if (code != ERROR_FILE_EXISTS)
            break;
    }
    return Failed(code), INVALID_HANDLE_VALUE;
}

// A new empty file, open for writing, put in place of whatever is at p by a rename: a rename
// replaces a link itself, never what it points to, and so takes the place of another name of
// a file without touching that file. (Deleting a link by its name deletes, under Wine, the
// file that it points to.)
HANDLE FreshInPlaceOf(const std::wstring& p) {
    static std::atomic<unsigned> s_count{0};
    const std::wstring fresh = p + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(s_count++) + L".new";
    HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Failed(), INVALID_HANDLE_VALUE;
    if (MoveFileExW(fresh.c_str(), p.c_str(), MOVEFILE_REPLACE_EXISTING))
        return h;
    Failed();
    FILE_DISPOSITION_INFO remove = {TRUE};
    SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}

class COsFileLayer : public IVoFileLayer {
public:
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        // No write sharing: a file that someone writes in place is unreadable, not damaged.
        HANDLE h =
            CreateFileW(OsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            Failed(code);
            return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? eVoReadMissing
                                                                                : eVoReadFailed;
        }
        bytes.clear();
        LARGE_INTEGER size;
        if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
            bytes.reserve(static_cast<size_t>(size.QuadPart));
        char buffer[kChunk];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(h, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0)
            bytes.append(buffer, got);
        if (!ok)
            Failed();
        CloseHandle(h);
        return ok ? eVoReadOk : eVoReadFailed;
    }
    bool Exists(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(OsPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    void* Create(const std::wstring& path) override {
        HANDLE h = FreshInPlaceOf(OsPath(path));
        return h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    bool Write(void* file, const void* data, size_t size) override {
        DWORD written = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr))
            return Failed();
        return written == size || Failed(ERROR_HANDLE_DISK_FULL);
    }
    bool Flush(void* file) override { return FlushFileBuffers(file) != 0 || Failed(); }
    bool Close(void* file) override { return CloseHandle(file) != 0 || Failed(); }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return MoveFileExW(OsPath(from).c_str(), OsPath(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
               Failed();
    }
    bool Remove(const std::wstring& path) override {
        const std::wstring p = OsPath(path);
        if (GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES)
            return DeleteFileW(p.c_str()) != 0 || Failed();
        HANDLE h = FreshInPlaceOf(p);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        FILE_DISPOSITION_INFO remove = {TRUE};
        const bool ok =
            SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove) || Failed();
        CloseHandle(h);
        return ok;
    }
    bool Link(const std::wstring& existing, const std::wstring& link) override {
        return CreateHardLinkW(OsPath(link).c_str(), OsPath(existing).c_str(), nullptr) != 0 ||
               Failed();
    }
    void* Lock(const std::wstring& path, unsigned waitMs) override {
        HANDLE h = OpenLockFile(OsPath(path));
        if (h == INVALID_HANDLE_VALUE)
            return nullptr;
        for (unsigned waited = 0;; waited += kLockPollMs) {
            OVERLAPPED at = {};
            if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
                return h;
            const DWORD code = GetLastError();
            if ((code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) || waited >= waitMs) {
                if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
                    t_lastError = StillLocked(waitMs);
                else
                    Failed(code);
                CloseHandle(h);
                return nullptr;
            }
            Sleep(kLockPollMs);
        }
    }
    void Unlock(void* lock) override {
        OVERLAPPED at = {};
        UnlockFileEx(lock, 0, 1, 0, &at);
        CloseHandle(lock);
    }
    std::wstring LastError() override { return t_lastError; }
};

bool MakeDirectories(const std::wstring& path) {
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\' || path[i] == L'/') {
            const std::wstring part = path.substr(0, i);
            if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
    }
    return true;
}

std::wstring DefaultStorageFolder() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, appData)))
        return std::wstring();
    return std::wstring(appData) + L"\\Orvane\\FilterGui";
}

std::wstring Absolute(const std::wstring& path) {
    wchar_t full[4096];
    const DWORD n = GetFullPathNameW(path.c_str(), 4096, full, nullptr);
    return n > 0 && n < 4096 ? std::wstring(full, n) : std::wstring();
}

// The whole value, however long (32767 characters at most): a cut one would name another
// folder.
std::wstring Environment(const wchar_t* name) {
    std::wstring value(32767, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, value.data(), 32767);
    value.resize(n < 32767 ? n : 0);
    return value;
}

void ToFields(const FILETIME& utc, SVoFileTime* out) {
    FILETIME local;
    SYSTEMTIME st;
    if (!out || !FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return;
    *out = {st.wYear - 1900, st.wMonth - 1, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

#else

// Paths are UTF-8 on disk here; '\' separates like '/' so that the same path texts work.
std::string OsPath(const std::wstring& path) {
    std::wstring p(path);
    std::replace(p.begin(), p.end(), L'\\', L'/');
    return VO_Utf8FromWide(p);
}

std::wstring FromOs(const char* text) {
    return text ? VO_WideFromUtf8(text) : std::wstring();
}

struct SOsFile {
    int fd;
};

thread_local std::wstring t_lastError;

// Keeps the reason of a failed call for LastError; returns false for the caller's convenience.
bool Failed(int error = errno) {
    t_lastError = FromOs(std::strerror(error));
    return false;
}

// Removes the link at p, and nothing else: under a lock on its folder, so that processes
// that found the link at the same moment cannot remove the lock file that one of them has
// made in its place since (and may hold a lock on).
bool RemoveLink(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    const std::string folder = slash == 0 ? "/" : p.substr(0, slash);
    const char* name = p.c_str() + slash + 1;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return Failed();
    struct stat st;
    const bool ok =
        flock(dir, LOCK_EX) == 0 && (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                                     !S_ISLNK(st.st_mode) || unlinkat(dir, name, 0) == 0);
    const int error = errno;
    close(dir); // and with it the folder's lock
    return ok || Failed(error);
}

// The lock file at p, never reached through a link. Every process of the user's locks the same
// file, so a plain lock file is never removed or replaced: one that a process left is simply
// locked again (its lock ended with it). A link in its place is removed and a file made.
int OpenLockFile(const std::string& p) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0 && errno != ELOOP) {
            // A lock file that exists in a folder we may not write can still be locked.
            const int error = errno;
            fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno != ELOOP)
                return Failed(error), -1;
        }
        if (fd >= 0) {
            struct stat st;
            const int error = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
            if (error == 0)
                return fd;
            close(fd);
            return Failed(error), -1;
        }
        if (!RemoveLink(p))
            return -1;
    }
    return Failed(ELOOP), -1;
}

class COsFileLayer : public IVoFileLayer {
public:
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        // Non-blocking, so that a FIFO in the file's place cannot stall the load.
        const int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            Failed(error);
            return error == ENOENT || error == ENOTDIR ? eVoReadMissing : eVoReadFailed;
        }
        struct stat st;
        const int error = fstat(fd, &st) != 0    ? errno
                          : S_ISDIR(st.st_mode)  ? EISDIR
                          : !S_ISREG(st.st_mode) ? EINVAL
                                                 : 0;
        if (error != 0) {
            close(fd);
            Failed(error);
            return eVoReadFailed;
        }
        bytes.clear();
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[kChunk];
        ssize_t got = 0;
        while ((got = read(fd, buffer, sizeof buffer)) != 0) {
            if (got > 0)
                bytes.append(buffer, static_cast<size_t>(got));
            else if (errno != EINTR)
                break;
        }
        if (got < 0)
            Failed();
        close(fd);
        return got == 0 ? eVoReadOk : eVoReadFailed;
    }
    bool Exists(const std::wstring& path) override {
        struct stat st;
        return stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    void* Create(const std::wstring& path) override {
        // A new file, never one reached through a link or shared with another name: what is
        // at path goes first (a link itself, not its target), and O_EXCL refuses whatever
        // appears there meanwhile.
        const std::string p = OsPath(path);
        if (unlink(p.c_str()) != 0 && errno != ENOENT)
            return Failed(), nullptr;
        const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd < 0 ? (Failed(), nullptr) : new SOsFile{fd};
    }
    bool Write(void* file, const void* data, size_t size) override {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = write(static_cast<SOsFile*>(file)->fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Failed(n < 0 ? errno : ENOSPC);
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool Flush(void* file) override {
        return fsync(static_cast<SOsFile*>(file)->fd) == 0 || Failed();
    }
    bool Close(void* file) override {
        SOsFile* f = static_cast<SOsFile*>(file);
        const bool ok = close(f->fd) == 0 || Failed();
        delete f;
        return ok;
    }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0 || Failed();
    }
    bool Remove(const std::wstring& path) override {
        return unlink(OsPath(path).c_str()) == 0 || Failed();
    }
    bool Link(const std::wstring& existing, const std::wstring& link) override {
        return ::link(OsPath(existing).c_str(), OsPath(link).c_str()) == 0 || Failed();
    }
    void* Lock(const std::wstring& path, unsigned waitMs) override {
        const int fd = OpenLockFile(OsPath(path));
        if (fd < 0)
            return nullptr;
        for (unsigned waited = 0;; waited += kLockPollMs) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0)
                return new SOsFile{fd};
            const int error = errno;
            if ((error != EWOULDBLOCK && error != EINTR) || waited >= waitMs) {
                if (error == EWOULDBLOCK)
                    t_lastError = StillLocked(waitMs);
                else
                    Failed(error);
                close(fd);
                return nullptr;
            }
            usleep(kLockPollMs * 1000);
        }
    }
    void Unlock(void* lock) override {
        SOsFile* f = static_cast<SOsFile*>(lock);
        flock(f->fd, LOCK_UN);
        close(f->fd);
        delete f;
    }
    std::wstring LastError() override { return t_lastError; }
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The folder that an absolute path names, without '.' and without the '..' that can be taken
// by name. Where folders exist '..' means what the system makes of it, so after a link (the
// parent of its target) it stays. Below the first missing folder it drops the name before it:
// a folder that the path leaves again is never made.
std::wstring WithoutDots(const std::wstring& path) {
    const std::string p = OsPath(path);
    std::string found;       // the folders that exist
    std::vector<size_t> ats; // where each name in found begins
    std::vector<std::string> missing;
    for (size_t at = 0, end = 0; at < p.size(); at = end + 1) {
        end = std::min(p.find('/', at), p.size());
        const std::string name = p.substr(at, end - at);
        if (name.empty() || name == ".")
            continue;
        if (!missing.empty()) {
            if (name == "..")
                missing.pop_back();
            else
                missing.push_back(name);
        } else if (name != "..") {
            if (IsFolder(found + "/" + name)) {
                ats.push_back(found.size());
                found += "/" + name;
            } else {
                missing.push_back(name);
            }
        } else if (!ats.empty() && found.compare(ats.back(), std::string::npos, "/..") != 0 &&
                   !IsLink(found)) {
            found.resize(ats.back());
            ats.pop_back();
        } else if (!ats.empty()) {
            ats.push_back(found.size());
            found += "/..";
        }
    }
    for (const std::string& name : missing)
        found += "/" + name;
    return FromOs(found.empty() ? "/" : found.c_str());
}

bool MakeDirectories(const std::wstring& path) {
    const std::string p = OsPath(path);
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string part = p.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

std::wstring DefaultStorageFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return WithoutDots(FromOs(data) + L"/orvane/filtergui");
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return WithoutDots(FromOs(home) + L"/.local/share/orvane/filtergui");
    return std::wstring();
}

std::wstring Absolute(const std::wstring& path) {
    if (!path.empty() && (path[0] == L'/' || path[0] == L'\\'))
        return WithoutDots(path);
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return std::wstring();
    return WithoutDots(FromOs(cwd) + L"/" + path);
}

std::wstring Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? FromOs(value) : std::wstring();
}

void ToFields(time_t when, SVoFileTime* out) {
    struct tm t;
    if (!out || !localtime_r(&when, &t))
        return;
    *out = {t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

#endif

COsFileLayer g_osLayer;
IVoFileLayer* g_layer = &g_osLayer;

bool WriteWhole(IVoFileLayer& fs, const std::wstring& path, const std::string& bytes) {
    void* file = fs.Create(path);
    if (!file)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += kChunk)
        ok = fs.Write(file, bytes.data() + at, std::min(kChunk, bytes.size() - at));
    ok = ok && fs.Flush(file);
    return fs.Close(file) && ok;
}

// "what NAME: why", NAME being the file's own name without its folder.
void Report(std::wstring* problem, IVoFileLayer& fs, const wchar_t* what,
            const std::wstring& path) {
    if (!problem)
        return;
    const size_t slash = path.find_last_of(L"\\/");
    *problem = what + (slash == std::wstring::npos ? path : path.substr(slash + 1));
    const std::wstring why = fs.LastError();
    if (!why.empty())
        *problem += L": " + why;
}

} // namespace

IVoFileLayer::~IVoFileLayer() = default;

bool IVoFileLayer::Link(const std::wstring&, const std::wstring&) {
    return false;
}

bool IVoFileLayer::Stamp(const std::wstring& path, size_t headBytes, SVoFileStamp& stamp) {
    stamp = SVoFileStamp();
    stamp.m_head.resize(headBytes);
#ifdef _WIN32
    HANDLE h = CreateFileW(OsPath(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    DWORD got = 0;
    const bool ok = GetFileInformationByHandle(h, &info) &&
                    !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    ReadFile(h, stamp.m_head.data(), static_cast<DWORD>(headBytes), &got, nullptr);
    CloseHandle(h);
    if (!ok)
        return false;
    stamp.m_uSize = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.m_iWriteTime =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
#else
    const int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    ssize_t got = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = pread(fd, stamp.m_head.data(), headBytes, 0);
    close(fd);
    if (got < 0)
        return false;
    stamp.m_uSize = static_cast<uint64_t>(st.st_size);
    stamp.m_iWriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    stamp.m_head.resize(static_cast<size_t>(got));
    return true;
}

std::wstring IVoFileLayer::LastError() {
    return std::wstring();
}

IVoFileLayer& VO_GetFileLayer() {
    return *g_layer;
}

void VO_SetFileLayer(IVoFileLayer* layer) {
    g_layer = layer ? layer : &g_osLayer;
}

bool VO_GetStoragePath(wchar_t* buffer, size_t size, int flags) {
    if (!buffer || size == 0)
        return false;
    buffer[0] = L'\0';
#ifdef _WIN32
    std::wstring folder = Environment(L"FILTERGUI_STORAGE_DIR");
#else
    std::wstring folder = Environment("FILTERGUI_STORAGE_DIR");
#endif
    folder = folder.empty() ? DefaultStorageFolder() : Absolute(folder);
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (folder.empty() || folder.size() + 1 > size)
        return false;
    if ((flags & 1) && !MakeDirectories(folder))
        return false;
    std::wmemcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

HVoFile VO_OpenFile(const wchar_t* path) {
    if (!path)
        return nullptr;
#ifdef _WIN32
    HANDLE h = CreateFileW(OsPath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
#else
    const int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? nullptr : new SOsFile{fd};
#endif
}

bool VO_GetFileTimes(HVoFile file, SVoFileTime* created, SVoFileTime* accessed,
                     SVoFileTime* written) {
    if (!file)
        return false;
#ifdef _WIN32
    FILETIME c, a, w;
    if (!GetFileTime(file, &c, &a, &w))
        return false;
    ToFields(c, created);
    ToFields(a, accessed);
    ToFields(w, written);
#else
    struct stat st;
    if (fstat(static_cast<SOsFile*>(file)->fd, &st) != 0)
        return false;
    ToFields(st.st_ctime, created);
    ToFields(st.st_atime, accessed);
    ToFields(st.st_mtime, written);
#endif
    return true;
}

void VO_CloseFile(HVoFile file) {
    if (!file)
        return;
#ifdef _WIN32
    CloseHandle(file);
#else
    close(static_cast<SOsFile*>(file)->fd);
    delete static_cast<SOsFile*>(file);
#endif
}

bool VO_ReplaceFileContents(const std::wstring& path, const std::string& bytes,
                            std::wstring* problem) {
    IVoFileLayer& fs = VO_GetFileLayer();
    const std::wstring temporary = path + L".tmp";
    const std::wstring backup = path + L".bak";
    if (!WriteWhole(fs, temporary, bytes)) {
        Report(problem, fs, L"cannot write ", temporary);
        fs.Remove(temporary);
        return false;
    }
    // The previous file stays where it is: the backup is a second name for it (or a copy),
    // so the path never goes missing, not even for a moment.
    if (fs.Exists(path)) {
        fs.Remove(backup);
        std::string previous;
        if (!fs.Link(path, backup) &&
            (fs.ReadAll(path, previous) != eVoReadOk || !WriteWhole(fs, backup, previous))) {
            Report(problem, fs, L"cannot keep the previous version as ", backup);
            fs.Remove(temporary);
            return false;
        }
    }
    if (!fs.Rename(temporary, path)) {
        // With no file at path the finished temporary file is what the next read recovers.
        Report(problem, fs, L"cannot put the new version in place from ", temporary);
        if (fs.Exists(path))
            fs.Remove(temporary);
        return false;
    }
    return true;
}

EVoReadResult VO_ReadFileRecoveringEx(const std::wstring& path, std::string& bytes,
                                      bool (*validate)(const std::string& bytes),
                                      std::wstring* problem) {
    IVoFileLayer& fs = VO_GetFileLayer();
    const EVoReadResult read = fs.ReadAll(path, bytes);
    if (read == eVoReadFailed) {
        if (problem)
            *problem = fs.LastError();
        // A file that is there but cannot be read must not be replaced by an older copy.
        return eVoReadFailed;
    }
    if (read == eVoReadOk)
        return eVoReadOk;
    // The newest whole copy first: a finished temporary file is newer than the backup.
    for (const wchar_t* suffix : {L".tmp", L".bak"}) {
        const std::wstring candidate = path + suffix;
        std::string data;
        if (fs.ReadAll(candidate, data) != eVoReadOk || (validate && !validate(data)))
            continue;
        fs.Rename(candidate, path);
        bytes = std::move(data);
        return eVoReadOk;
    }
    return eVoReadMissing;
}

bool VO_ReadFileRecovering(const std::wstring& path, std::string& bytes,
                           bool (*validate)(const std::string& bytes)) {
    return VO_ReadFileRecoveringEx(path, bytes, validate) == eVoReadOk;
}

bool VO_MoveFileAside(const std::wstring& path, std::wstring* problem) {
    IVoFileLayer& fs = VO_GetFileLayer();
    for (int n = 0; n < 1000; ++n) {
        const std::wstring target = path + L".bad" + (n ? std::to_wstring(n) : std::wstring());
        if (fs.Exists(target))
            continue;
        if (fs.Rename(path, target))
            return true;
        Report(problem, fs, L"cannot be moved aside as ", target);
        return false;
    }
    if (problem)
        *problem = L"cannot be moved aside: too many older damaged copies";
    return false;
}
