/*
 * Lets tests and host programs set up the simulated filter changers that the DMApi calls read.
 * They can add and remove changers, set names, positions, GUI text, configuration and name
 * policies, and read back the position requests the API logged. Most edits go through EditChanger.
 * It takes the shared state lock, looks up the id and runs a lambda on the changer, returning
 * false for an unknown id or when the lambda does. Reset empties the state between tests.
 */
#include "filtergui/vo_dmapi.h"

#include "sim_state.h"

#include <algorithm>
#include <mutex>
#include <string>

using namespace vo_sim;

namespace {

// Runs edit on the changer under the lock; false when the id is unknown.
template <class Edit> bool EditChanger(CDMApi_LogDevId_FilterChanger id, Edit edit) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    SChanger* c = FindChanger(s, id);
    // The lambda runs with the lock held, so it must not call anything that locks m_cLock again.
    return c && edit(*c);
}

} // namespace

CDMApi_LogDevId_FilterChanger CVoSimDeviceManager::AddFilterChanger(const wchar_t* key,
                                                                    unsigned positions) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    // Ids come from a counter that only goes up, and Reset does not rewind it, so an id from
    // before a Reset never names a changer added after it.
    auto c = std::make_unique<SChanger>(s.m_uNextId++);
    c->m_strKey = Text(key);
    c->m_strPhysClass = L"CVoSimFilterChangerDevice";
    // Every position starts with no name.
    c->m_aNames.resize(positions);
    s.m_aChangers.push_back(std::move(c));
    // The id is read back from the stored changer because c is empty after the move.
    return s.m_aChangers.back()->m_uId;
}

bool CVoSimDeviceManager::RemoveFilterChanger(CDMApi_LogDevId_FilterChanger id) {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    auto it = std::find_if(s.m_aChangers.begin(), s.m_aChangers.end(),
                           [id](const auto& c) { return c->m_uId == id; });
    if (it == s.m_aChangers.end())
        return false;
    // Erasing destroys the changer, so name pointers from FilterChanger_GetFilterName and the
    // device pointer from LogDev_GetInstance for it stop being valid.
    s.m_aChangers.erase(it);
    return true;
}

bool CVoSimDeviceManager::SetGUIText(CDMApi_LogDevId_FilterChanger id, const wchar_t* text) {
    return EditChanger(id, [&](SChanger& c) {
        c.m_strGUIText = Text(text);
        return true;
    });
}

bool CVoSimDeviceManager::SetPhysicalDeviceClass(CDMApi_LogDevId_FilterChanger id,
                                                 const wchar_t* name) {
    return EditChanger(id, [&](SChanger& c) {
        c.m_strPhysClass = Text(name);
        return true;
    });
}

bool CVoSimDeviceManager::SetConfiguration(CDMApi_LogDevId_FilterChanger id, int value) {
    return EditChanger(id, [&](SChanger& c) {
        c.m_oConfiguration = value;
        return true;
    });
}

bool CVoSimDeviceManager::SetPositionName(CDMApi_LogDevId_FilterChanger id, unsigned position,
                                          const wchar_t* name) {
    // Goes through StoreName without the name policy, so refused or over-long names are stored as
    // given; an empty result clears the slot.
    return EditChanger(id, [&](SChanger& c) { return c.StoreName(position, Text(name)); });
}

CVoStringW CVoSimDeviceManager::GetPositionName(CDMApi_LogDevId_FilterChanger id,
                                                unsigned position) {
    CVoStringW name;
    // Stays empty both for an unknown id and for an unnamed position; callers cannot tell the two
    // apart.
    EditChanger(id, [&](SChanger& c) {
        if (const std::wstring* n = c.NameAt(position))
            name = n->c_str();
        return true;
    });
    return name;
}

bool CVoSimDeviceManager::SetCurrentPosition(CDMApi_LogDevId_FilterChanger id, unsigned position) {
    return EditChanger(id, [&](SChanger& c) {
        // Unlike FilterChanger_SetPosition, this is not added to the request log.
        if (position >= c.m_aNames.size())
            return false;
        c.m_uPosition = position;
        return true;
    });
}

int CVoSimDeviceManager::GetCurrentPosition(CDMApi_LogDevId_FilterChanger id) {
    // -1 marks an unknown id, since stored positions are unsigned and never negative.
    int position = -1;
    EditChanger(id, [&](SChanger& c) {
        position = static_cast<int>(c.m_uPosition);
        return true;
    });
    return position;
}

std::vector<SVoSimPositionRequest> CVoSimDeviceManager::GetPositionRequests() {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    // Returns a copy, so the caller can inspect it after the lock is released.
    return s.m_aPositionRequests;
}

bool CVoSimDeviceManager::RefuseFilterName(CDMApi_LogDevId_FilterChanger id, const wchar_t* name) {
    return EditChanger(id, [&](SChanger& c) {
        // Refusals accumulate until Reset removes the changer.
        c.m_cPolicy.m_aRefused.push_back(Text(name));
        return true;
    });
}

bool CVoSimDeviceManager::SetStoredNameLength(CDMApi_LogDevId_FilterChanger id, unsigned maxChars) {
    return EditChanger(id, [&](SChanger& c) {
        // 0 turns the limit off.
        c.m_cPolicy.m_uMaxLength = maxChars;
        return true;
    });
}

bool CVoSimDeviceManager::RemoveLogicalDevice(CDMApi_LogDevId id, unsigned afterQueries) {
    return EditChanger(id, [&](SChanger& c) {
        // Stored for LogDev_GetInstance, which decrements it on each successful lookup.
        c.m_oInstanceQueriesLeft = afterQueries;
        return true;
    });
}

void CVoSimDeviceManager::AddCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                          const wchar_t* filterName) {
    EditChanger(id, [&](SChanger& c) {
        // Null names are skipped, and duplicates are kept.
        if (filterName)
            c.m_aCustomFilters.emplace_back(filterName);
        return true;
    });
}

bool CVoSimDeviceManager::HasCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                          const wchar_t* filterName) {
    // A null name gives false without looking up the id.
    return filterName && EditChanger(id, [&](SChanger& c) {
               return std::find(c.m_aCustomFilters.begin(), c.m_aCustomFilters.end(), filterName) !=
                      c.m_aCustomFilters.end();
           });
}

void CVoSimDeviceManager::Reset() {
    SState& s = State();
    std::lock_guard<std::mutex> guard(s.m_cLock);
    s.m_aChangers.clear();
    // m_uNextId is left as it is; see AddFilterChanger.
    s.m_aPositionRequests.clear();
}
