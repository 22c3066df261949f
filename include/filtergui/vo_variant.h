// The core library's variant tree, its object factory and the legacy registry serializer.
//
// The registry serializer reads a key below HKEY_LOCAL_MACHINE into a CVoVariant tree: the key
// becomes a variant named after its last path part; each subkey becomes a child variant named
// after the subkey, whose run type is the subkey's "RunType" string value; every other value
// becomes a keyed value of the child (REG_DWORD as unsigned, REG_SZ as string). A legacy
// filter record is one subkey:
//   RunType       REG_SZ     "RVoOpticalFilter"
//   Name          REG_SZ     base name (required)
//   UserName      REG_SZ     user name (optional)
//   Placement, Nature, SpectrumType, Color    REG_DWORD
//   Excitation, Emission, Mirror              REG_SZ   points "wavelength/type ...", e.g.
//                                                      "340/2 380/3"; -1 for an open end
//   m_wcTiName ... m_wcZAZName                REG_SZ   the seven stand names
// The serializer exists only on Windows; elsewhere CVoRTTI cannot create it.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_files.h"
#include "filtergui/vo_string.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class VO_CORE_API CVoVariant {
public:
    CVoVariant() = default;
    explicit CVoVariant(const CVoStringW& name, const CVoStringW& runType = CVoStringW());
    // A source variant naming a path of a store and its kind, e.g.
    // ("Software/Orvane/FilterDatabase", "registry").
    CVoVariant(const CVoStringW& path, const CVoStringW& kind, int);

    const CVoStringW& GetName() const { return m_strName; }
    const CVoStringW& GetRunType() const { return m_strRunType; }
    const CVoStringW& GetKind() const { return m_strKind; }
    void SetRunType(const CVoStringW& runType) { m_strRunType = runType; }

    void SetUInt(const CVoStringW& key, uint32_t value);
    void SetString(const CVoStringW& key, const CVoStringW& value);
    bool HasValue(const CVoStringW& key) const;
    uint32_t GetUInt(const CVoStringW& key, uint32_t defaultValue) const;
    CVoStringW GetString(const CVoStringW& key, const CVoStringW& defaultValue) const;

    unsigned GetChildCount() const { return static_cast<unsigned>(m_aChildren.size()); }
    CVoVariant& GetChild(unsigned index) { return m_aChildren[index]; }
    const CVoVariant& GetChild(unsigned index) const { return m_aChildren[index]; }
    CVoVariant& AddChild(const CVoStringW& name, const CVoStringW& runType);
    void Clear();

private:
    struct SValue {
        bool isString = false;
        uint32_t number = 0;
        CVoStringW text;
    };
    CVoStringW m_strName;
    CVoStringW m_strRunType;
    CVoStringW m_strKind;
    std::map<CVoStringW, SValue> m_mValues;
    std::vector<CVoVariant> m_aChildren;
};

class IVoSerializer {
public:
    virtual ~IVoSerializer() = default;
    // Reads the store that source names into target; 0 on success.
    virtual int Load(CVoVariant& target, const CVoVariant& source) = 0;
};

// Opens (creating it when missing) a key below HKEY_LOCAL_MACHINE and reads its last-write
// time in local time: 1 with the time, 0 when the key opened but gave no time, -1 when it
// could not be opened (always -1 where there is no registry).
VO_CORE_API int VO_GetRegistryKeyTime(const wchar_t* path, SVoFileTime* time);

class VO_CORE_API CVoRTTI {
public:
    // Creates an object of the class and returns it as the interface asked for; null when the
    // class or the interface is unknown. The caller frees it with Release.
    static void* CreateAndQuery(const char* className, const char* interfaceName,
                                const char* sourcePosition);
    static void Release(void* object);
};
