// The device manager library: filter changers and logical devices known to the application,
// the simulated device manager behind them that tests and the demo configure, and simulated
// filter changer and multi-laser devices.
//
// Every call is thread-safe: the simulated state and the simulated devices share one lock.
#pragma once

#include "filtergui/vo_devices.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_string.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef uint32_t CDMApi_LogDevId;
typedef uint32_t CDMApi_LogDevId_FilterChanger;
typedef uint32_t CDMApi_LogDevIndex_FilterChanger;

// Application context of FilterChanger_GetGUIText that names a changer for the user.
constexpr int kDMApiAppContext_FilterChangerGUI = 2;
// LogDev_CustomCommand: reads the unit configuration of a device into an int.
constexpr uint32_t kDMApiCommand_ReadConfiguration = 0x18001;

class CVoDMApiBool {
public:
    CVoDMApiBool(bool value = false) : m_bValue(value) {}
    operator bool() const { return m_bValue; }

private:
    bool m_bValue;
};

// A logical device of the device manager. A filter changer's id is also its logical device id.
class VO_DM_API IVoLogicalDevice {
public:
    virtual ~IVoLogicalDevice();
    virtual CDMApi_LogDevId GetId() const = 0;
};

// Positions are 0-based. Unknown ids make every call fail (false, 0, null or an empty text).
class VO_DM_API DMApi {
public:
    static unsigned FilterChanger_GetCount();
    // The id of the changer at index, 0 when there is none.
    static CDMApi_LogDevId_FilterChanger
    FilterChanger_GetId(CDMApi_LogDevIndex_FilterChanger index);
    // The first changer added with exactly this key, 0 when none; an empty key finds nothing.
    static CDMApi_LogDevId_FilterChanger FilterChanger_GetIdByKey(const wchar_t* key);
    static unsigned FilterChanger_GetPositionCount(CDMApi_LogDevId_FilterChanger id);
    // Moves the changer; false for a position outside the changer.
    static CVoDMApiBool FilterChanger_SetPosition(CDMApi_LogDevId_FilterChanger id,
                                                  unsigned position);
    // The name registered for the position, null when it has none. The text stays valid until
    // that position's name changes or the changer is removed; copy it to keep it longer.
    static const wchar_t* FilterChanger_GetFilterName(CDMApi_LogDevId_FilterChanger id,
                                                      unsigned position);
    // True when the changer accepted the name; it may store it altered (read it back). An
    // empty name clears the position; null is refused.
    static CVoDMApiBool FilterChanger_SetFilterName(CDMApi_LogDevId_FilterChanger id,
                                                    unsigned position, const wchar_t* name);
    // Removes a custom filter name from a changer's list; false when the changer or the name
    // is unknown.
    static CVoDMApiBool FilterChanger_DeleteCustomFilter(CDMApi_LogDevId_FilterChanger id,
                                                         const wchar_t* filterName);
    // For kDMApiAppContext_FilterChangerGUI the changer's GUI text (its key unless one was
    // set), for any other context its key.
    static CVoStringW FilterChanger_GetGUIText(CDMApi_LogDevId_FilterChanger id, int appContext);

    // The logical device, null when it no longer exists. The object lives until its changer is
    // removed or the device manager is reset.
    static IVoLogicalDevice* LogDev_GetInstance(CDMApi_LogDevId id);
    // Class name of the physical device behind a logical device; empty when it does not exist.
    static CVoStringW LogDev_GetPhysDevRTTIName(CDMApi_LogDevId id);
    // kDMApiCommand_ReadConfiguration writes the device's configuration through data (an
    // int*) when the device exists and has one. Other commands are not supported: false,
    // nothing written.
    static CVoDMApiBool LogDev_CustomCommand(CDMApi_LogDevId id, uint32_t command, uint32_t value,
                                             void* data, bool flag);
};

// One FilterChanger_SetPosition call as the simulated device manager saw it.
struct SVoSimPositionRequest {
    CDMApi_LogDevId_FilterChanger m_uId;
    unsigned m_uPosition;
    bool m_bAccepted;
};

// Configuration of the simulated device manager. Setters return false for an unknown id.
class VO_DM_API CVoSimDeviceManager {
public:
    // Adds a filter changer with unnamed positions at position 0; returns its id (never 0, and
    // never reused, not even after Reset). Its physical device is "CVoSimFilterChangerDevice".
    static CDMApi_LogDevId_FilterChanger AddFilterChanger(const wchar_t* key, unsigned positions);
    // Removes the changer from the list together with its logical device.
    static bool RemoveFilterChanger(CDMApi_LogDevId_FilterChanger id);
    static bool SetGUIText(CDMApi_LogDevId_FilterChanger id, const wchar_t* text);
    static bool SetPhysicalDeviceClass(CDMApi_LogDevId_FilterChanger id, const wchar_t* name);
    // From now on kDMApiCommand_ReadConfiguration answers value.
    static bool SetConfiguration(CDMApi_LogDevId_FilterChanger id, int value);

    // Names as stored, bypassing refusals and alterations; null or empty clears the position.
    static bool SetPositionName(CDMApi_LogDevId_FilterChanger id, unsigned position,
                                const wchar_t* name);
    // Empty for no name.
    static CVoStringW GetPositionName(CDMApi_LogDevId_FilterChanger id, unsigned position);

    // Moves the changer without recording a request.
    static bool SetCurrentPosition(CDMApi_LogDevId_FilterChanger id, unsigned position);
    // -1 for an unknown changer.
    static int GetCurrentPosition(CDMApi_LogDevId_FilterChanger id);
    // Every FilterChanger_SetPosition call since the last Reset, oldest first.
    static std::vector<SVoSimPositionRequest> GetPositionRequests();

    // FilterChanger_SetFilterName refuses this exact name from now on.
    static bool RefuseFilterName(CDMApi_LogDevId_FilterChanger id, const wchar_t* name);
    // Names longer than maxChars are accepted but stored cut; 0 stores them whole.
    static bool SetStoredNameLength(CDMApi_LogDevId_FilterChanger id, unsigned maxChars);

    // The logical device answers afterQueries more LogDev_GetInstance calls and is then gone,
    // while the changer stays listed and keeps its names.
    static bool RemoveLogicalDevice(CDMApi_LogDevId id, unsigned afterQueries = 0);

    static void AddCustomFilter(CDMApi_LogDevId_FilterChanger id, const wchar_t* filterName);
    static bool HasCustomFilter(CDMApi_LogDevId_FilterChanger id, const wchar_t* filterName);
    // Forgets every device and request.
    static void Reset();
};

// SetFilterName statuses of the simulated filter changer.
enum EVoSimNameStatus : int {
    eVoSimNameAccepted = 0,
    eVoSimNameRefused = 1,
    eVoSimNameBadPosition = 2,
};

struct SVoSimNameWrite {
    int m_nPosition;
    CVoStringW m_strName;
    int m_nStatus;
};

// A filter changer device. Unbound it keeps its own list of names; bound to a changer of the
// simulated device manager it reads and writes that changer's names, as a real driver does.
class VO_DM_API CVoSimFilterChangerDevice : public IVoDeviceFilterChanger {
public:
    CVoSimFilterChangerDevice(const wchar_t* deviceName, const wchar_t* key, EVoFilterType kind,
                              int positions);
    ~CVoSimFilterChangerDevice() override;
    CVoSimFilterChangerDevice(const CVoSimFilterChangerDevice&) = delete;
    CVoSimFilterChangerDevice& operator=(const CVoSimFilterChangerDevice&) = delete;

    CVoStringW GetDeviceName() override;
    CVoStringW GetDeviceKey() override;
    void GetPositionCount(int& count) override;
    int GetCurrentPosition(int& position) override;
    // Empty for no name and for a position outside the list.
    void GetFilterName(int position, CVoStringW& name) override;
    // An EVoSimNameStatus. Refusals of the device and, when bound, of the changer apply.
    int SetFilterName(int position, const wchar_t* name) override;
    // False outside the positions.
    bool IsPositionChangeable(int position) override;
    void GetChangerKind(EVoFilterType& kind) override;

    void SetDeviceName(const wchar_t* name);
    void SetDeviceKey(const wchar_t* key);
    void SetChangerKind(EVoFilterType kind);
    // Keeps the names and flags of the positions that remain; new positions are unnamed and
    // changeable.
    void SetPositionCount(int count);
    // False: GetPositionCount leaves its argument as it was.
    void SetReportsPositionCount(bool reports);
    // GetCurrentPosition writes position and returns status. A failing device still writes
    // it, so a caller that ignores the status is caught.
    void SetCurrentPosition(int position, int status = 0);
    // Stores a name without refusal or alteration; null or empty clears it.
    void SetStoredFilterName(int position, const wchar_t* name);
    void SetPositionChangeable(int position, bool changeable);
    void RefuseFilterName(const wchar_t* name);
    // Names longer than maxChars are accepted but stored cut; 0 stores them whole.
    void SetStoredNameLength(unsigned maxChars);
    // 0 unbinds: the device's own list is used again, as it was before binding.
    void BindToChanger(CDMApi_LogDevId_FilterChanger id);
    // Every SetFilterName call, oldest first.
    std::vector<SVoSimNameWrite> GetNameWrites() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};

struct SVoSimLineNameWrite {
    int m_nLine;
    CVoStringW m_strName;
};

struct SVoSimWavelengthWrite {
    int m_nLine;
    int m_nWavelengthNm;
};

// A multi-laser unit. Writes are recorded whether or not the line exists; only lines inside
// the count keep a name.
class VO_DM_API CVoSimMultiLaserDevice : public IVoDeviceMultiLaser {
public:
    CVoSimMultiLaserDevice(const wchar_t* deviceName, const wchar_t* key, int lines);
    ~CVoSimMultiLaserDevice() override;
    CVoSimMultiLaserDevice(const CVoSimMultiLaserDevice&) = delete;
    CVoSimMultiLaserDevice& operator=(const CVoSimMultiLaserDevice&) = delete;

    CVoStringW GetDeviceName() override;
    CVoStringW GetDeviceKey() override;
    void GetLineCount(int& count) override;
    // Empty for no name and for a line outside the count.
    void GetLineName(int line, CVoStringW& name) override;
    void SetLineName(int line, const wchar_t* name) override;
    void SetLineWavelength(int line, int wavelengthNm) override;

    void SetDeviceName(const wchar_t* name);
    void SetDeviceKey(const wchar_t* key);
    // Keeps the names of the lines that remain.
    void SetLineCount(int count);
    // False: GetLineCount leaves its argument as it was.
    void SetReportsLineCount(bool reports);
    // Stores a name without recording a write.
    void SetStoredLineName(int line, const wchar_t* name);
    // The last wavelength set for the line, -1 when none was.
    int GetLineWavelength(int line) const;
    std::vector<SVoSimLineNameWrite> GetLineNameWrites() const;
    std::vector<SVoSimWavelengthWrite> GetWavelengthWrites() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
