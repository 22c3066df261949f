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

// The primitive file operations that saving and loading go through. Paths use '\' or '/' as
// separators on every system. Tests install a layer that fails chosen operations.
class VO_CORE_API IVoFileLayer {
public:
    virtual ~IVoFileLayer();
    // False when the file is missing or cannot be read.
    virtual bool ReadAll(const std::wstring& path, std::string& bytes) = 0;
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
};

// The layer in use: the operating system's unless a test installed another (null restores).
VO_CORE_API IVoFileLayer& VO_GetFileLayer();
VO_CORE_API void VO_SetFileLayer(IVoFileLayer* layer);

// Writes bytes to path so that a failure at any step leaves either the previous file or the
// new one whole: a temporary file beside it (path + ".tmp") is written, flushed and closed,
// the previous file is renamed to path + ".bak", and the temporary file renamed to path.
VO_CORE_API bool VO_ReplaceFileContents(const std::wstring& path, const std::string& bytes);
// Reads path; when it is missing, a finished temporary file or the backup of an interrupted
// replacement takes its place (the first of them that validate() accepts is moved to path).
// False when nothing usable exists.
VO_CORE_API bool VO_ReadFileRecovering(const std::wstring& path, std::string& bytes,
                                       bool (*validate)(const std::string& bytes));
// Moves an unreadable file aside as path + ".bad" (or ".bad1", ".bad2", ... so that an older
// one is never overwritten); false when it could not be moved.
VO_CORE_API bool VO_MoveFileAside(const std::wstring& path);
