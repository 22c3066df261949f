// The device manager library: filter changers known to the application, and the simulated
// device manager behind it that tests and the demo configure.
#pragma once

#include "filtergui/vo_export.h"

#include <cstdint>

typedef uint32_t CDMApi_LogDevId;
typedef uint32_t CDMApi_LogDevId_FilterChanger;
typedef uint32_t CDMApi_LogDevIndex_FilterChanger;

class CVoDMApiBool {
public:
    CVoDMApiBool(bool value = false) : m_bValue(value) {}
    operator bool() const { return m_bValue; }

private:
    bool m_bValue;
};

class VO_DM_API DMApi {
public:
    static unsigned FilterChanger_GetCount();
    // The id of the changer at index, 0 when there is none.
    static CDMApi_LogDevId_FilterChanger
    FilterChanger_GetId(CDMApi_LogDevIndex_FilterChanger index);
    // Removes a custom filter name from a changer's list; false when the changer or the name
    // is unknown.
    static CVoDMApiBool FilterChanger_DeleteCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                                         const wchar_t* filterName);
};

// Configuration of the simulated device manager.
class VO_DM_API CVoSimDeviceManager {
public:
    // Adds a filter changer; returns its id (never 0).
    static CDMApi_LogDevId_FilterChanger AddFilterChanger(const wchar_t* key, unsigned positions);
    static void AddCustomFilter(CDMApi_LogDevId_FilterChanger id, const wchar_t* filterName);
    static bool HasCustomFilter(CDMApi_LogDevId_FilterChanger id, const wchar_t* filterName);
    // Forgets every device.
    static void Reset();
};
