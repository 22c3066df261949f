// The simulated microscope of the demo: a filter block turret, an excitation and an emission
// wheel registered with the simulated device manager, and a multi-laser unit, all filled with
// names from the filter database. Configuring a changer runs the module's changer dialog on it
// exactly as the application would.
#pragma once

#include "filtergui/filtergui.h"

#include <memory>
#include <vector>

struct SDemoChanger {
    CVoStringW m_strTitle;
    CVoStringW m_strKind;
    // The device manager's id; 0 for the laser unit, which the device manager does not list.
    CDMApi_LogDevId_FilterChanger m_uId = 0;
    std::unique_ptr<CVoSimFilterChangerDevice> m_pChanger;
    std::unique_ptr<CVoSimMultiLaserDevice> m_pLaser;
    int m_nPositions = 0;
    // The changer's setting string as the module writes it.
    CVoStringW m_strSetting;
};

struct SConfigureResult {
    // DoModal's answer: 1 OK, 2 Cancel or not shown.
    int m_nDialogResult = 2;
    // The device took every name (only tried after OK).
    bool m_bWritten = false;
};

class CDemoMicroscope {
public:
    // Adds the laser filters to the user's filters when they are missing and saves them.
    CDemoMicroscope();
    ~CDemoMicroscope();
    CDemoMicroscope(const CDemoMicroscope&) = delete;
    CDemoMicroscope& operator=(const CDemoMicroscope&) = delete;

    size_t GetChangerCount() const { return m_aChangers.size(); }
    const SDemoChanger& GetChanger(size_t index) const { return *m_aChangers[index]; }
    // The changer's current position, 0-based; -1 when it has none.
    int GetCurrentPosition(size_t index) const;

    // Runs the changer dialog for one changer, owned by owner; after OK writes the positions
    // into the device and keeps the new setting string.
    SConfigureResult Configure(size_t index, HWND owner);
    // Runs the channel planner over the turret's cubes and the laser unit's lines, owned by
    // owner; what ShowChannelPlannerDialog returns.
    int PlanChannels(HWND owner) const;

private:
    void AddFilterChanger(const wchar_t* title, const wchar_t* key, EVoFilterType kind,
                          const std::vector<const wchar_t*>& names);
    void AddLaserUnit(const wchar_t* title, const wchar_t* key);
    void ReadSetting(SDemoChanger& changer);

    std::vector<std::unique_ptr<SDemoChanger>> m_aChangers;
};
