// Files of the Windows system library: the storage folder, the file layer that the tree
// variant store saves through, and file times.
#pragma once

#include "filtergui/vo_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The per-user storage folder of the application (created when missing), without a trailing
// separator, into buffer of size characters. The environment variable FILTERGUI_STORAGE_DIR
// overrides the folder. False, with an empty buffer, when the path does not fit: a cut path
// would name another folder.
VO_CORE_API bool VO_GetStoragePath(wchar_t* buffer, size_t size, int flags);

// Calendar fields of a time, as C's struct tm counts them: year - 1900, month 0 to 11.
struct SVoFileTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// An open file for VO_GetFileTimes; null when the file cannot be opened.
typedef void* HVoFile;
VO_CORE_API HVoFile VO_OpenFile(const wchar_t* path);
// Creation, last access and last write time of the file in local time; false when they
// cannot be read (any of the pointers may be null).
VO_CORE_API bool VO_GetFileTimes(HVoFile file, SVoFileTime* created, SVoFileTime* accessed,
                                 SVoFileTime* written);
VO_CORE_API void VO_CloseFile(HVoFile file);

// What reading a file found: its bytes, nothing at the path, or something that could not be
// opened or read (no permission, held by another process without read sharing, an I/O error,
// not a plain file). Only bytes that were read can be judged damaged.
enum EVoReadResult : int {
    eVoReadOk = 0,
    eVoReadMissing = 1,
    eVoReadFailed = 2,
};

// What tells one version of a file from another without reading it whole: its size, its last
// write time in the finest unit the system keeps, and its first bytes (where a file of the tree
// variant store keeps its checksum).
struct SVoFileStamp {
    uint64_t m_uSize = 0;
    int64_t m_iWriteTime = 0;
    std::string m_head;

    bool operator==(const SVoFileStamp& other) const {
        return m_uSize == other.m_uSize && m_iWriteTime == other.m_iWriteTime &&
               m_head == other.m_head;
    }
    bool operator!=(const SVoFileStamp& other) const { return !(*this == other); }
};

// The primitive file operations that saving and loading go through. Paths use '\' or '/' as
// separators on every system. Tests install a layer that fails chosen operations.
class VO_CORE_API IVoFileLayer {
public:
    virtual ~IVoFileLayer();
    virtual EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) = 0;
    // True for a plain file (not a folder).
    virtual bool Exists(const std::wstring& path) = 0;
    // Creates or truncates a file for writing; null on failure.
    virtual void* Create(const std::wstring& path) = 0;
    virtual bool Write(void* file, const void* data, size_t size) = 0;
    // Forces the written data to the disk.
    virtual bool Flush(void* file) = 0;
    virtual bool Close(void* file) = 0;
    // Renames in one step, replacing an existing target.
    virtual bool Rename(const std::wstring& from, const std::wstring& to) = 0;
    virtual bool Remove(const std::wstring& path) = 0;
    // Gives the existing file a second name (a hard link); false when the file system cannot,
    // and the caller copies instead.
    virtual bool Link(const std::wstring& existing, const std::wstring& link);
    // The stamp of a plain file, with at most headBytes first bytes; false when there is none
    // or it cannot be read. The system's, unless a layer knows better.
    virtual bool Stamp(const std::wstring& path, size_t headBytes, SVoFileStamp& stamp);
    // Opens path (creating it when missing) and takes an exclusive lock on it, waiting at most
    // waitMs milliseconds while another process or handle holds it; null on failure. The lock
    // ends with Unlock, or with the process.
    virtual void* Lock(const std::wstring& path, unsigned waitMs) = 0;
    virtual void Unlock(void* lock) = 0;
    // The system's words for why this thread's last failed operation failed; empty when the
    // layer cannot tell.
    virtual std::wstring LastError();
};

// The layer in use: the operating system's unless a test installed another (null restores).
VO_CORE_API IVoFileLayer& VO_GetFileLayer();
VO_CORE_API void VO_SetFileLayer(IVoFileLayer* layer);

// Writes bytes to path so that path holds, at every moment, either the previous file or the
// new one whole: a temporary file beside it (path + ".tmp") is written, flushed and closed,
// the previous file gets a second name path + ".bak" (a hard link, else a copy), and the
// temporary file is renamed over path in one step. On failure, problem (if given) says which
// step failed and why.
VO_CORE_API bool VO_ReplaceFileContents(const std::wstring& path, const std::string& bytes,
                                        std::wstring* problem = nullptr);
// Reads path; when it is missing, a finished temporary file or the backup of an interrupted
// replacement takes its place (the first of them that validate() accepts is moved to path).
// Failed when path exists but cannot be read (problem, if given, says why): then no copy is
// taken in its place. Missing when nothing usable exists.
VO_CORE_API EVoReadResult VO_ReadFileRecoveringEx(const std::wstring& path, std::string& bytes,
                                                  bool (*validate)(const std::string& bytes),
                                                  std::wstring* problem = nullptr);
// The same, true only when bytes were read.
VO_CORE_API bool VO_ReadFileRecovering(const std::wstring& path, std::string& bytes,
                                       bool (*validate)(const std::string& bytes));
// Moves an unreadable file aside as path + ".bad" (or ".bad1", ".bad2", ... so that an older
// one is never overwritten); false when it could not be moved (problem, if given, says why).
VO_CORE_API bool VO_MoveFileAside(const std::wstring& path, std::wstring* problem = nullptr);
