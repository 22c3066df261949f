#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>
#else
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t kChunk = 64 * 1024;

#ifdef _WIN32

std::wstring OsPath(const std::wstring& path) {
    std::wstring p(path);
    std::replace(p.begin(), p.end(), L'/', L'\\');
    return p;
}

class COsFileLayer : public IVoFileLayer {
public:
    bool ReadAll(const std::wstring& path, std::string& bytes) override {
        HANDLE h = CreateFileW(OsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        bytes.clear();
        char buffer[kChunk];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(h, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0)
            bytes.append(buffer, got);
        CloseHandle(h);
        return ok;
    }
    bool Exists(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(OsPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    void* Create(const std::wstring& path) override {
        HANDLE h = CreateFileW(OsPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        return h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    bool Write(void* file, const void* data, size_t size) override {
        DWORD written = 0;
        return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) &&
               written == size;
    }
    bool Flush(void* file) override { return FlushFileBuffers(file) != 0; }
    bool Close(void* file) override { return CloseHandle(file) != 0; }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return MoveFileExW(OsPath(from).c_str(), OsPath(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    bool Remove(const std::wstring& path) override {
        return DeleteFileW(OsPath(path).c_str()) != 0;
    }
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

std::wstring Environment(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD n = GetEnvironmentVariableW(name, value, 4096);
    return n > 0 && n < 4096 ? std::wstring(value, n) : std::wstring();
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

class COsFileLayer : public IVoFileLayer {
public:
    bool ReadAll(const std::wstring& path, std::string& bytes) override {
        const int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return false;
        }
        bytes.clear();
        char buffer[kChunk];
        ssize_t got = 0;
        while ((got = read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<size_t>(got));
        close(fd);
        return got == 0;
    }
    bool Exists(const std::wstring& path) override {
        struct stat st;
        return stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    void* Create(const std::wstring& path) override {
        const int fd = open(OsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd < 0 ? nullptr : new SOsFile{fd};
    }
    bool Write(void* file, const void* data, size_t size) override {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = write(static_cast<SOsFile*>(file)->fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool Flush(void* file) override { return fsync(static_cast<SOsFile*>(file)->fd) == 0; }
    bool Close(void* file) override {
        SOsFile* f = static_cast<SOsFile*>(file);
        const bool ok = close(f->fd) == 0;
        delete f;
        return ok;
    }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0;
    }
    bool Remove(const std::wstring& path) override { return unlink(OsPath(path).c_str()) == 0; }
};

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
        return FromOs(data) + L"/orvane/filtergui";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return FromOs(home) + L"/.local/share/orvane/filtergui";
    return std::wstring();
}

std::wstring Absolute(const std::wstring& path) {
    if (!path.empty() && (path[0] == L'/' || path[0] == L'\\'))
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return std::wstring();
    return FromOs(cwd) + L"/" + path;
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

} // namespace

IVoFileLayer::~IVoFileLayer() = default;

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

bool VO_ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
    IVoFileLayer& fs = VO_GetFileLayer();
    const std::wstring temporary = path + L".tmp";
    const std::wstring backup = path + L".bak";
    if (!WriteWhole(fs, temporary, bytes)) {
        fs.Remove(temporary);
        return false;
    }
    // From here on the new contents are whole on disk: should the second rename fail, the
    // next read finds the file missing and takes the finished temporary file.
    if (fs.Exists(path) && !fs.Rename(path, backup)) {
        fs.Remove(temporary);
        return false;
    }
    return fs.Rename(temporary, path);
}

bool VO_ReadFileRecovering(const std::wstring& path, std::string& bytes,
                           bool (*validate)(const std::string& bytes)) {
    IVoFileLayer& fs = VO_GetFileLayer();
    if (fs.Exists(path))
        return fs.ReadAll(path, bytes);
    // The newest whole copy first: a finished temporary file is newer than the backup.
    for (const wchar_t* suffix : {L".tmp", L".bak"}) {
        const std::wstring candidate = path + suffix;
        std::string data;
        if (!fs.Exists(candidate) || !fs.ReadAll(candidate, data) || (validate && !validate(data)))
            continue;
        fs.Rename(candidate, path);
        bytes = std::move(data);
        return true;
    }
    return false;
}

bool VO_MoveFileAside(const std::wstring& path) {
    IVoFileLayer& fs = VO_GetFileLayer();
    for (int n = 0; n < 1000; ++n) {
        const std::wstring target = path + L".bad" + (n ? std::to_wstring(n) : std::wstring());
        if (!fs.Exists(target))
            return fs.Rename(path, target);
    }
    return false;
}
