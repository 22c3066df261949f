// Device interfaces of the device framework that the filter module is handed: filter changers
// (wheels, turrets) and multi-laser units, and the event record of the driver callback.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <cstdint>

// Kind of filter changer as a device reports it. 0 and 4 hold exciters, 1 and 3 emitters,
// 2 and 5 filter blocks.
enum EVoFilterType : int32_t {
    eVoFilterTypeNone = -1,
    eVoFilterTypeExcitationWheel = 0,
    eVoFilterTypeEmissionWheel = 1,
    eVoFilterTypeFilterBlock = 2,
    eVoFilterTypeEmissionTurret = 3,
    eVoFilterTypeExcitationTurret = 4,
    eVoFilterTypeFilterBlockTurret = 5,
};

// The event record that the driver callback receives. Only the fields named here are
// written by the filter module; the rest belongs to the device framework.
struct SVoDeviceEvent {
    enum EEventCode : int32_t {
        eSettingsSaved = 4,
        eDisableGUI = 6,
        eEnableGUI = 7,
    };
    uint64_t m_uParentEnabled; // 0 or 1
    int32_t m_nReserved;       // written as 0
    int32_t m_nDeviceIndex;
    uint64_t m_uTimestamp;
    uint8_t m_aData[128];      // cleared by the module
    uint8_t m_aTail[64];
};

// A filter changer device. The order of the operations is the device framework's.
class IVoDeviceFilterChanger {
public:
    virtual ~IVoDeviceFilterChanger() = default;
    virtual CVoStringW GetDeviceName() = 0;
    virtual CVoStringW GetDeviceKey() = 0;
    virtual void GetPositionCount(int& count) = 0;
    // 0 on success; the position is 0-based.
    virtual int GetCurrentPosition(int& position) = 0;
    virtual void GetFilterName(int position, CVoStringW& name) = 0;
    // 0 on success.
    virtual int SetFilterName(int position, const wchar_t* name) = 0;
    virtual bool IsPositionChangeable(int position) = 0;
    virtual void GetChangerKind(EVoFilterType& kind) = 0;
};

// A multi-laser unit: its lines are handled like the positions of a changer.
class IVoDeviceMultiLaser {
public:
    virtual ~IVoDeviceMultiLaser() = default;
    virtual CVoStringW GetDeviceName() = 0;
    virtual CVoStringW GetDeviceKey() = 0;
    virtual void GetLineCount(int& count) = 0;
    virtual void GetLineName(int line, CVoStringW& name) = 0;
    virtual void SetLineName(int line, const wchar_t* name) = 0;
    virtual void SetLineWavelength(int line, int wavelengthNm) = 0;
};

// The driver callback: event code, event record or null, the context given with it.
typedef void (*PVoDriverCallback)(SVoDeviceEvent::EEventCode code, SVoDeviceEvent* event,
                                  void* context);
