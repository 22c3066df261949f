// State of the simulated device manager, shared by the files of the library. Everything here
// is used with State().lock held.
#pragma once

#include "filtergui/vo_dmapi.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vo_sim {

// Refusals and alterations of names, of a changer of the device manager or of a device.
struct SNamePolicy {
    std::vector<std::wstring> m_aRefused;
    size_t m_uMaxLength = 0;

    // False when the name is refused; otherwise stored receives the name as it is kept.
    bool Apply(const std::wstring& name, std::wstring& stored) const;
};

// A name lives in its own allocation and is replaced, never edited: a pointer handed out by
// FilterChanger_GetFilterName then points to freed memory once the name changes, which the
// sanitizer reports instead of a stale read going unnoticed. Null for no name.
using NameSlot = std::unique_ptr<const std::wstring>;

class CLogicalDevice : public IVoLogicalDevice {
public:
    explicit CLogicalDevice(CDMApi_LogDevId id) : m_uId(id) {}
    CDMApi_LogDevId GetId() const override { return m_uId; }

private:
    CDMApi_LogDevId m_uId;
};

struct SChanger {
    explicit SChanger(CDMApi_LogDevId_FilterChanger id) : m_uId(id), m_cLogicalDevice(id) {}

    CDMApi_LogDevId_FilterChanger m_uId;
    std::wstring m_strKey;
    std::wstring m_strGUIText;
    std::wstring m_strPhysClass;
    std::vector<NameSlot> m_aNames;
    unsigned m_uPosition = 0;
    std::optional<int> m_oConfiguration;
    SNamePolicy m_cPolicy;
    std::vector<std::wstring> m_aCustomFilters;
    CLogicalDevice m_cLogicalDevice;
    // How many more LogDev_GetInstance calls the logical device answers; none: no limit.
    std::optional<unsigned> m_oInstanceQueriesLeft;

    bool LogicalDeviceExists() const {
        return !m_oInstanceQueriesLeft || *m_oInstanceQueriesLeft > 0;
    }
    // Null for no name and outside the positions.
    const std::wstring* NameAt(unsigned position) const;
    // An empty name clears the position; false outside the positions.
    bool StoreName(unsigned position, const std::wstring& name);
};

struct SState {
    std::mutex m_cLock;
    // Held by pointer so that names and logical devices stay put while changers are added.
    std::vector<std::unique_ptr<SChanger>> m_aChangers;
    std::vector<SVoSimPositionRequest> m_aPositionRequests;
    CDMApi_LogDevId_FilterChanger m_uNextId = 0x100;
};

SState& State();
SChanger* FindChanger(SState& s, CDMApi_LogDevId id);

inline std::wstring Text(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

} // namespace vo_sim
