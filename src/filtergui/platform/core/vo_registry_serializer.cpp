// The legacy registry store: a key below HKEY_LOCAL_MACHINE read into a CVoVariant tree
// (layout in vo_variant.h).
#include "filtergui/vo_variant.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// Values longer than this are not names or point lists; they are skipped.
constexpr DWORD kMaxValueBytes = 64 * 1024;
// Caps the subkey loop in Load at this many children.
constexpr DWORD kMaxSubkeys = 100000;

// Owns one open registry handle and closes it when destroyed. Copying is deleted, so only one
// object ever closes the handle.
class CRegKey {
public:
    CRegKey() = default;
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    ~CRegKey() {
        if (m_hKey)
            RegCloseKey(m_hKey);
    }
    bool Open(HKEY parent, const std::wstring& path) {
        return RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &m_hKey) ==
               ERROR_SUCCESS;
    }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

void ReadValues(HKEY key, CVoVariant& target) {
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        DWORD type = 0;
        DWORD size = 0;
        // This first pass asks only for the data size, since the data buffer is null. A value
        // whose name is longer than 255 units fails here and is skipped.
        const LONG rc = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            return;
        if (rc != ERROR_SUCCESS || size > kMaxValueBytes)
            continue;
        // The buffer is one unit larger than the data and zero-filled, so an odd byte count still
        // fits.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD dataSize = size;
        // The first call overwrote nameLength with the name's length, so it must be reset to the
        // buffer size before this second call.
        nameLength = 256;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                          reinterpret_cast<BYTE*>(&data[0]), &dataSize) != ERROR_SUCCESS)
            continue;
        const CVoStringW valueName(name, static_cast<int>(nameLength));
        // Only a four-byte REG_DWORD and the two string types are kept. Every other type is
        // ignored, and REG_EXPAND_SZ is stored unexpanded.
        if (type == REG_DWORD && dataSize == sizeof(DWORD)) {
            DWORD number = 0;
            memcpy(&number, data.data(), sizeof number);
            target.SetUInt(valueName, number);
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // Registry strings need not be terminated: cut at the data size and at a NUL.
            data.resize(dataSize / sizeof(wchar_t));
            // Building from c_str stops at the first NUL, so the six bytes "ab\0" become "ab".
            target.SetString(valueName, CVoStringW(data.c_str()));
        }
    }
}

class CRegistrySerializer : public IVoSerializer {
public:
    // Replaces target with the named key and its values, plus one child per direct subkey holding
    // that subkey's values. Deeper keys are not read. Returns -1 when the kind is not "registry"
    // or the key cannot be opened.
    int Load(CVoVariant& target, const CVoVariant& source) override {
        if (source.GetKind() != L"registry")
            return -1;
        // Forward slashes are accepted. For example, "Software/Foo/Filters" opens
        // "Software\Foo\Filters" and the root is named "Filters".
        std::wstring path = source.GetName().c_str();
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        CRegKey key;
        if (!key.Open(HKEY_LOCAL_MACHINE, path))
            return -1;
        const size_t slash = path.find_last_of(L'\\');
        const std::wstring leaf = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
        target = CVoVariant(CVoStringW(leaf.c_str()));
        ReadValues(key.Get(), target);
        for (DWORD i = 0; i < kMaxSubkeys; ++i) {
            wchar_t name[256];
            DWORD nameLength = 256;
            // The loop ends at the first failure, which includes the end of the list and a subkey
            // name longer than 255 units. A subkey that cannot be opened is skipped, and the loop
            // continues.
            if (RegEnumKeyExW(key.Get(), i, name, &nameLength, nullptr, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS)
                break;
            CRegKey child;
            if (!child.Open(key.Get(), name))
                continue;
            CVoVariant& added = target.AddChild(CVoStringW(name), CVoStringW());
            ReadValues(child.Get(), added);
            added.SetRunType(added.GetString(CVoStringW(L"RunType"), CVoStringW()));
        }
        return 0;
    }
};

} // namespace

// Returns 1 and, when time is given, fills it with the key's last write time in local time.
// Returns 0 when that time cannot be read, and -1 for a null path or a key that cannot be opened.
// RegCreateKeyExW creates the key if it does not exist.
int VO_GetRegistryKeyTime(const wchar_t* path, SVoFileTime* time) {
    if (!path)
        return -1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_READ | KEY_WOW64_64KEY,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return -1;
    FILETIME written, local;
    SYSTEMTIME st;
    const bool ok =
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &written) == ERROR_SUCCESS &&
        FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &st);
    RegCloseKey(key);
    if (!ok)
        return 0;
    if (time)
        *time = {st.wYear - 1900, st.wMonth - 1, st.wDay, st.wHour, st.wMinute, st.wSecond};
    return 1;
}

// Returns null when allocation fails. The caller owns the result.
IVoSerializer* VoCreateRegistrySerializer() {
    return new (std::nothrow) CRegistrySerializer();
}
