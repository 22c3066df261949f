/*
 * Implements the DMApi filter-changer and logical-device calls over the simulated state in vo_sim,
 * the same state the simulated device manager edits. Each call locks the state mutex, finds the
 * changer by id with a linear search, and reads or changes it; an unknown id yields 0, null, false
 * or an empty string. Position names are held as optional strings, so an empty name is stored as
 * no entry. Names written through the API first pass the changer's name policy, which can refuse a
 * name or shorten it. Position requests are logged whether they succeed or not.
 */
#include "filtergui/vo_dmapi.h"

#include "sim_state.h"

#include <algorithm>
#include <mutex>
#include <string>

using namespace vo_sim;

namespace vo_sim {

// Exact-match refusal comes first; then a non-zero length limit cuts the name, e.g. a limit of 4
// turns L"Green" into L"Gree". A limit of 0 keeps names whole.
bool SNamePolicy::Apply(const std::wstring& name, std::wstring& stored) const {
    if (std::find(m_aRefused.begin(), m_aRefused.end(), name) != m_aRefused.end())
        return false;
    stored = m_uMaxLength != 0 && name.size() > m_uMaxLength ? name.substr(0, m_uMaxLength) : name;
    return true;
}

const std::wstring* SChanger::NameAt(unsigned position) const {
    return position < m_aNames.size() ? m_aNames[position].get() : nullptr;
}

bool SChanger::StoreName(unsigned position, const std::wstring& name) {
    if (position >= m_aNames.size())
        return false;
    // An empty name clears the slot, so NameAt returns null for it instead of an empty string.
    m_aNames[position] = name.empty() ? nullptr : std::make_unique<const std::wstring>(name);
    return true;
}

// The one instance lives in this library, so the module and the test or host programs that
// configure it see the same devices.
SState& State() {
    static SState state;
    return state;
}

// Callers must already hold s.m_cLock, since this takes no lock itself.
SChanger* FindChanger(SState& s, CDMApi_LogDevId id) {
    for (auto& c : s.m_aChangers) {
        if (c->m_uId == id)
            return c.get();
    }
    return nullptr;
}

} // namespace vo_sim

IVoLogicalDevice::~IVoLogicalDevice() = default;

unsigned DMApi::FilterChanger_GetCount() {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    return static_cast<unsigned>(s.m_aChangers.size());
}

CDMApi_LogDevId_FilterChanger DMApi::FilterChanger_GetId(CDMApi_LogDevIndex_FilterChanger index) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    // The index is a position in the changer list, which shifts when a changer is removed; 0 means
    // out of range.
    return index < s.m_aChangers.size() ? s.m_aChangers[index]->m_uId : 0;
}

CDMApi_LogDevId_FilterChanger DMApi::FilterChanger_GetIdByKey(const wchar_t* key) {
    if (!key || !*key)
        return 0;
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    for (const auto& c : s.m_aChangers) {
        if (c->m_strKey == key)
            return c->m_uId;
    }
    return 0;
}

unsigned DMApi::FilterChanger_GetPositionCount(CDMApi_LogDevId_FilterChanger id) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    const SChanger* c = FindChanger(s, id);
    return c ? static_cast<unsigned>(c->m_aNames.size()) : 0;
}

CVoDMApiBool DMApi::FilterChanger_SetPosition(CDMApi_LogDevId_FilterChanger id, unsigned position) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    SChanger* c = FindChanger(s, id);
    // An out-of-range position or an unknown id leaves the current position unchanged.
    const bool accepted = c && position < c->m_aNames.size();
    if (accepted)
        c->m_uPosition = position;
    // Recorded even when refused, so the request log shows every attempt in call order.
    s.m_aPositionRequests.push_back({id, position, accepted});
    return accepted;
}

const wchar_t* DMApi::FilterChanger_GetFilterName(CDMApi_LogDevId_FilterChanger id,
                                                  unsigned position) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    const SChanger* c = FindChanger(s, id);
    const std::wstring* name = c ? c->NameAt(position) : nullptr;
    // The pointer aims into the stored string, so it stays valid only until that slot is rewritten
    // or the changer is removed.
    return name ? name->c_str() : nullptr;
}

CVoDMApiBool DMApi::FilterChanger_SetFilterName(CDMApi_LogDevId_FilterChanger id, unsigned position,
                                                const wchar_t* name) {
    if (!name)
        return false;
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    SChanger* c = FindChanger(s, id);
    if (!c || position >= c->m_aNames.size())
        return false;
    std::wstring stored;
    // Apply may refuse or shorten the name; StoreName then stores the result, clearing the slot
    // when it is empty, as for L"".
    return c->m_cPolicy.Apply(name, stored) && c->StoreName(position, stored);
}

CVoDMApiBool DMApi::FilterChanger_DeleteCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                                     const wchar_t* filterName) {
    if (!filterName)
        return false;
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    SChanger* c = FindChanger(s, id);
    if (!c)
        return false;
    // Only the first match is removed; duplicates added through the manager stay.
    auto it = std::find(c->m_aCustomFilters.begin(), c->m_aCustomFilters.end(), filterName);
    if (it == c->m_aCustomFilters.end())
        return false;
    c->m_aCustomFilters.erase(it);
    return true;
}

CVoStringW DMApi::FilterChanger_GetGUIText(CDMApi_LogDevId_FilterChanger id, int appContext) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    const SChanger* c = FindChanger(s, id);
    if (!c)
        return CVoStringW();
    // The GUI text is used only for the filter-changer GUI context and only when it is set; every
    // other case falls back to the key.
    if (appContext == kDMApiAppContext_FilterChangerGUI && !c->m_strGUIText.empty())
        return CVoStringW(c->m_strGUIText.c_str());
    return CVoStringW(c->m_strKey.c_str());
}

IVoLogicalDevice* DMApi::LogDev_GetInstance(CDMApi_LogDevId id) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    SChanger* c = FindChanger(s, id);
    if (!c || !c->LogicalDeviceExists())
        return nullptr;
    // Counts down the number set by RemoveLogicalDevice, once per successful lookup.
    if (c->m_oInstanceQueriesLeft)
        --*c->m_oInstanceQueriesLeft;
    // Points at a member of the changer, so it lives only as long as the changer does.
    return &c->m_cLogicalDevice;
}

CVoStringW DMApi::LogDev_GetPhysDevRTTIName(CDMApi_LogDevId id) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    const SChanger* c = FindChanger(s, id);
    if (!c || !c->LogicalDeviceExists())
        return CVoStringW();
    return CVoStringW(c->m_strPhysClass.c_str());
}

CVoDMApiBool DMApi::LogDev_CustomCommand(CDMApi_LogDevId id, uint32_t command, uint32_t value,
                                         void* data, bool flag) {
    // Only the read-configuration command with a non-null buffer is handled.
    if (command != kDMApiCommand_ReadConfiguration || !data)
        return false;
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    const SChanger* c = FindChanger(s, id);
    // A changer with no configured value reports false and leaves data untouched; otherwise data
    // must point at an int, which receives the value.
    if (!c || !c->LogicalDeviceExists() || !c->m_oConfiguration)
        return false;
    *static_cast<int*>(data) = *c->m_oConfiguration;
    return true;
}
