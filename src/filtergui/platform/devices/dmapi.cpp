#include "filtergui/vo_dmapi.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct SSimFilterChanger {
    CDMApi_LogDevId_FilterChanger id;
    std::wstring key;
    unsigned positions;
    std::vector<std::wstring> customFilters;
};

// Device code may call in from any thread, so the simulated state is locked.
struct SSimState {
    std::mutex lock;
    std::vector<SSimFilterChanger> changers;
    CDMApi_LogDevId_FilterChanger nextId = 0x100;
};

SSimState& State() {
    static SSimState state;
    return state;
}

SSimFilterChanger* FindChanger(SSimState& s, CDMApi_LogDevId_FilterChanger id) {
    for (auto& c : s.changers) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

} // namespace

unsigned DMApi::FilterChanger_GetCount() {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<unsigned>(s.changers.size());
}

CDMApi_LogDevId_FilterChanger DMApi::FilterChanger_GetId(CDMApi_LogDevIndex_FilterChanger index) {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return index < s.changers.size() ? s.changers[index].id : 0;
}

CVoDMApiBool DMApi::FilterChanger_DeleteCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                                     const wchar_t* filterName) {
    if (!filterName)
        return false;
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    SSimFilterChanger* c = FindChanger(s, id);
    if (!c)
        return false;
    auto it = std::find(c->customFilters.begin(), c->customFilters.end(), filterName);
    if (it == c->customFilters.end())
        return false;
    c->customFilters.erase(it);
    return true;
}

CDMApi_LogDevId_FilterChanger CVoSimDeviceManager::AddFilterChanger(const wchar_t* key,
                                                                    unsigned positions) {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const CDMApi_LogDevId_FilterChanger id = s.nextId++;
    s.changers.push_back({id, key ? key : L"", positions, {}});
    return id;
}

void CVoSimDeviceManager::AddCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                          const wchar_t* filterName) {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (SSimFilterChanger* c = FindChanger(s, id); c && filterName)
        c->customFilters.emplace_back(filterName);
}

bool CVoSimDeviceManager::HasCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                          const wchar_t* filterName) {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const SSimFilterChanger* c = FindChanger(s, id);
    return c && filterName &&
           std::find(c->customFilters.begin(), c->customFilters.end(), filterName) !=
               c->customFilters.end();
}

void CVoSimDeviceManager::Reset() {
    SSimState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.changers.clear();
}
