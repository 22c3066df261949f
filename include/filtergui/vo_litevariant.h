// The tree variant store: a tree of named levels holding keyed values, written with
// CVoLiteVariantW, handed to a CVoLiteVariantR with Finalize, and saved to or loaded from a file.
//
// File encoding (all integers little-endian):
//   header   "VoLiteV" 0x1A | u16 version (1) | u16 flags (0) | u32 payload length |
//            u32 CRC-32 of the payload
//   payload  the root level's entries
//   entry    u8 tag | string key | u32 body length | body
//            tag 'L' level: body = u32 entry count, then the entries
//            tag 'U' unsigned 32, 'I' signed 32, 'D' IEEE double, 'S' string
//   string   u32 length in UTF-16 code units | the units (UTF-16LE)
// A reader checks every length against what remains before it reads, refuses more than
// kMaxDepth nested levels, skips entries with an unknown tag (the body length allows it), and
// treats anything else that is wrong as an unreadable file: LoadFromFile fails and the reader
// stays empty.
//
// A reader holds the payload bytes once, with a flat index of their entries (no node per
// entry); values are decoded when asked for. A writer encodes as it goes.
//
// Reading is positional: LevelBegin enters a named child level of the current level, and
// every LevelBegin (also one that failed) is closed by one LevelEnd; inside a level that
// failed to open everything reads as absent. FirstValue / IsNextValue / NextValue walk the
// child levels of the current level, CurrentLevelBegin enters the one at hand.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class VO_CORE_API CVoLiteVariantR {
public:
    // Enumerators rather than static data members: those would have to be imported from the
    // DLL wherever a caller binds them by reference.
    enum : unsigned { kMaxDepth = 64 };

    CVoLiteVariantR();
    ~CVoLiteVariantR();
    CVoLiteVariantR(const CVoLiteVariantR&) = delete;
    CVoLiteVariantR& operator=(const CVoLiteVariantR&) = delete;

    enum : int { kUnreadable = -1, kMissing = -2 };

    // 0 on success; kMissing when neither the file nor a recoverable copy of it exists
    // (VO_ReadFileRecovering), kUnreadable when the file exists but is not a valid tree. The
    // tree is empty after any failure.
    int LoadFromFile(const wchar_t* path, bool unused1 = false, bool unused2 = false);
    // Writes the tree through VO_ReplaceFileContents (vo_files.h); 0 on success, -1 on failure.
    int SaveToFile(const wchar_t* path, bool unused1 = true, bool unused2 = false,
                   bool unused3 = false) const;
    // The same from and to memory: the file encoding without any file. LoadFromBytes gives 0
    // or kUnreadable.
    int LoadFromBytes(const void* data, size_t size);
    // The same, taking over the buffer (a large file is then held only once).
    int LoadFromBytes(std::string&& bytes);
    std::string SaveToBytes() const;
    // The CRC-32 that SaveToBytes writes into the header, without building the bytes.
    uint32_t Checksum() const;

    // 0 when the named child level exists; count (if given) receives its child level count.
    int LevelBegin(const wchar_t* name, unsigned* count = nullptr);
    void LevelEnd();
    void FirstValue();
    bool IsNextValue() const;
    void NextValue();
    // Enters the child level at hand; 0 on success. Closed by LevelEnd either way.
    int CurrentLevelBegin();

    bool HasValue(const wchar_t* key) const;
    uint32_t Get(const wchar_t* key, uint32_t defaultValue) const;
    int32_t GetInt(const wchar_t* key, int32_t defaultValue) const;
    double GetDouble(const wchar_t* key, double defaultValue) const;
    void GetCVoStringW(CVoStringW& value, const wchar_t* key,
                       const wchar_t* defaultValue = L"") const;
    // Copies at most size - 1 characters and a terminator; nothing for a zero size.
    void GetStringIntoBuffer(wchar_t* buffer, size_t size, const wchar_t* key,
                             const wchar_t* defaultValue = L"") const;

private:
    friend class CVoLiteVariantW;
    struct SImpl;
    std::unique_ptr<SImpl> m_p;
};

class VO_CORE_API CVoLiteVariantW {
public:
    CVoLiteVariantW();
    ~CVoLiteVariantW();
    CVoLiteVariantW(const CVoLiteVariantW&) = delete;
    CVoLiteVariantW& operator=(const CVoLiteVariantW&) = delete;

    // Opens a child level of the current level ("" for an unnamed child); 0 on success.
    int LevelBegin(const wchar_t* name);
    void LevelEnd();
    void Set(uint32_t value, const wchar_t* key);
    void Set(int32_t value, const wchar_t* key);
    void Set(double value, const wchar_t* key);
    void Set(const wchar_t* value, const wchar_t* key);
    void Set(const CVoStringW& value, const wchar_t* key) { Set(value.c_str(), key); }
    // Hands the finished tree to reader (this writer is empty afterwards); 0 on success.
    int Finalize(CVoLiteVariantR& reader, int flags = 0);
    // The finished tree in the file encoding, as the reader's SaveToBytes would give it,
    // without reading it back (this writer is empty afterwards); empty when it is too large.
    std::string TakeBytes();

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_p;
};
