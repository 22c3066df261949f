/*
 * Holds a named set of values, each either a uint32_t or a string, plus child variants. It also
 * provides a small factory that creates objects by class and interface name and frees them on
 * Release. A setter overwrites both the value and the kind stored under its key, and a getter
 * returns its default whenever the key is missing or holds the other kind. CreateAndQuery records
 * a deleter for each object it hands out in a mutex-guarded map, and Release frees only pointers
 * found there, removing them as it does.
 */
#include "filtergui/vo_variant.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#ifdef _WIN32
IVoSerializer* VoCreateRegistrySerializer(); // vo_registry_serializer.cpp
#endif

CVoVariant::CVoVariant(const CVoStringW& name, const CVoStringW& runType)
    : m_strName(name), m_strRunType(runType) {}

// The unnamed int only selects this overload, which sets the kind instead of the run type.
CVoVariant::CVoVariant(const CVoStringW& path, const CVoStringW& kind, int)
    : m_strName(path), m_strKind(kind) {}

void CVoVariant::SetUInt(const CVoStringW& key, uint32_t value) {
    SValue& v = m_mValues[key];
    v.isString = false;
    v.number = value;
    // The text is cleared so that a key switched from string to number carries no stale string.
    v.text.Empty();
}

void CVoVariant::SetString(const CVoStringW& key, const CVoStringW& value) {
    SValue& v = m_mValues[key];
    v.isString = true;
    v.number = 0;
    v.text = value;
}

bool CVoVariant::HasValue(const CVoStringW& key) const {
    return m_mValues.count(key) != 0;
}

uint32_t CVoVariant::GetUInt(const CVoStringW& key, uint32_t defaultValue) const {
    const auto it = m_mValues.find(key);
    // For example, after SetString(L"a", ...), GetUInt(L"a", 7) returns 7, not 0.
    return it != m_mValues.end() && !it->second.isString ? it->second.number : defaultValue;
}

CVoStringW CVoVariant::GetString(const CVoStringW& key, const CVoStringW& defaultValue) const {
    const auto it = m_mValues.find(key);
    return it != m_mValues.end() && it->second.isString ? it->second.text : defaultValue;
}

CVoVariant& CVoVariant::AddChild(const CVoStringW& name, const CVoStringW& runType) {
    m_aChildren.emplace_back(name, runType);
    return m_aChildren.back();
}

void CVoVariant::Clear() {
    m_mValues.clear();
    m_aChildren.clear();
}

namespace {

// Objects handed out by CreateAndQuery, with the way to free each.
struct SCreated {
    std::mutex lock;
    std::unordered_map<void*, void (*)(void*)> deleters;
};

SCreated& Created() {
    static SCreated created;
    return created;
}

} // namespace

void* CVoRTTI::CreateAndQuery(const char* className, const char* interfaceName,
                              const char* /*sourcePosition*/) {
    if (!className || !interfaceName)
        return nullptr;
#ifdef _WIN32
    if (std::strcmp(className, "CVoSerializerRegistryNew") == 0 &&
        std::strcmp(interfaceName, "IVoSerializer") == 0) {
        IVoSerializer* serializer = VoCreateRegistrySerializer();
        if (!serializer)
            return nullptr;
        SCreated& c = Created();
        std::lock_guard<std::mutex> guard(c.lock);
        // The deleter casts back to the concrete type, so Release can free the object through a
        // void*.
        c.deleters[serializer] = [](void* p) { delete static_cast<IVoSerializer*>(p); };
        return serializer;
    }
#endif
    // Every other name pair, and every pair off Windows, gives null.
    return nullptr;
}

#ifndef _WIN32
int VO_GetRegistryKeyTime(const wchar_t*, SVoFileTime*) {
    // Off Windows there is no registry, so no time is read and -1 is reported.
    return -1;
}
#endif

void CVoRTTI::Release(void* object) {
    if (!object)
        return;
    void (*deleter)(void*) = nullptr;
    {
        SCreated& c = Created();
        std::lock_guard<std::mutex> guard(c.lock);
        const auto it = c.deleters.find(object);
        if (it == c.deleters.end())
            return; // not ours: never free what we did not make
        deleter = it->second;
        c.deleters.erase(it);
    }
    // Runs after the lock is released, so a deleter never runs while the map is locked. A second
    // Release of the same pointer finds no entry and returns.
    deleter(object);
}
