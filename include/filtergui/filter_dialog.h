// CVoFilterDialog: the filter changer object and, on its static side, the lookup API that other
// modules use to translate what a microscope stand reports into database names and back.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/vo_devices.h"

#include <atomic>
#include <cstdint>

// Window handles as Win32 declares them, without <windows.h> in this header.
typedef struct HWND__* HWND;

class CVoButtonToolbar;

// Notify messages of the changer dialog.
constexpr unsigned WMU_SELECT_ACTUAL_POSITION = 0x0400 + 1; // WM_USER + 1
constexpr unsigned WMU_SET_POSITION_FILTER = 0x0400 + 2;    // WM_USER + 2

constexpr int kMaxChangerPositions = 100;

class FILTERGUI_API CVoFilterDialog {
public:
    // --- The changer object: one database filter per position of one filter changer.
    explicit CVoFilterDialog(HWND parent);
    ~CVoFilterDialog();
    CVoFilterDialog(const CVoFilterDialog&) = delete;
    CVoFilterDialog& operator=(const CVoFilterDialog&) = delete;

    // Shows the modal dialog: 1 after OK, 2 after Cancel or when it cannot be shown.
    int DoModal();
    int DisableGUI();
    int EnableGUI();
    // The 0-based selection of the open dialog's list; 0 without a dialog window.
    unsigned GetActualPos();
    // index is 1-based.
    bool GetOneFilter(unsigned index, CVoOpticalFilter& filter);
    bool IsFilterSet(CVoStringW name);
    void SetCallback(void (*callback)(void*, void*), void* value1, void* value2);
    void SetChangerName(CVoStringW name);
    void SetChangerPosition(EVoOpticalFilterPlacement placement, bool flag);
    // 1 to 100 positions; the first ones are kept, new ones are empty.
    void SetFiltersCount(unsigned count, bool flag);
    // index is 1-based; the filter is the database filter of that shown name.
    bool SetOneFilterName(unsigned index, const CVoStringW& name);
    void SetSelectionMode(bool single);

    // --- Settings and devices.
    // "<placement word>,<name 1>,...,<name N>"; false (string untouched) without positions.
    bool GetChangerSetting(CVoStringW& setting);
    void SetChangerSetting(const CVoStringW& setting);
    bool UpdateAllFromFilterDevice(IVoDeviceFilterChanger* device);
    bool UpdateNamesFromFilterDevice(IVoDeviceFilterChanger* device);
    bool UpdateFilterDevice(IVoDeviceFilterChanger* device, unsigned logicalDeviceId);
    bool UpdateAllFromMultiLaserDevice(IVoDeviceMultiLaser* device);
    bool UpdateNameFromMultiLaserDevice(IVoDeviceMultiLaser* device);
    bool UpdateMultiLaserDevice(IVoDeviceMultiLaser* device);
    // Replaces oldName by newName on every position of every changer of the device manager.
    bool UpdateFilterChangerUserNames(CVoStringW oldName, CVoStringW newName);
    // Callable from any thread: reports the new position of a changer of that kind.
    static void FilterChangerPositionChanged(EVoFilterType kind, unsigned position);
    static void SetDriverCallback(PVoDriverCallback callback, void* context);
    // Saves the database and tells the driver callback; always 1.
    static uint32_t SaveSettingsToRegistry();

    // Read access for the host application and tests.
    int GetPositionCount() const { return m_nPositionCount; }
    EVoOpticalFilterPlacement GetPlacement() const { return m_ePlacement; }
    EVoFilterType GetChangerType() const { return m_eChangerType; }
    int GetReportedPosition() const { return m_nActualPos.load(); }
    const CVoStringW& GetChangerName() const { return m_strChangerName; }
    const CVoStringW& GetDeviceName() const { return m_strDeviceName; }
    // The position record at a 0-based index; null when out of range.
    CFilterItem* GetPosition(int index);

    // --- Stand names. These never load the database; they find nothing while it is empty.
    // Database name (shown name) of the first record of that placement whose stand name is
    // standName; name is left unchanged when none.
    static bool GetFilterNameByTiName(const CVoStringW& standName,
                                      EVoOpticalFilterPlacement placement, CVoStringW& name);
    static bool GetFilterNameByDi2Name(const CVoStringW& standName,
                                       EVoOpticalFilterPlacement placement, CVoStringW& name);
    static bool GetFilterNameByRE2000Name(const CVoStringW& standName, CVoStringW& name);
    static bool GetFilterNameByLVName(const CVoStringW& standName,
                                      EVoOpticalFilterPlacement placement, CVoStringW& name);
    static bool GetFilterNameBy90iName(const CVoStringW& standName,
                                       EVoOpticalFilterPlacement placement, CVoStringW& name);
    static bool GetFilterNameByZiZName(const CVoStringW& standName,
                                       EVoOpticalFilterPlacement placement, CVoStringW& name);
    static bool GetFilterNameByZAZName(const CVoStringW& standName,
                                       EVoOpticalFilterPlacement placement, CVoStringW& name);

    // Stand name of the first record whose shown name is name (true even when empty, except
    // for Di2, which is true only for a non-empty name).
    static bool GetFilterTiName(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilterDi2Name(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilterRE2000Name(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilterLVName(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilter90iName(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilterZiZName(const CVoStringW& name, CVoStringW& standName);
    static bool GetFilterZAZName(const CVoStringW& name, CVoStringW& standName);

    // Write the stand name (at most 15 characters) of the first record whose shown name is
    // name. Neither checks uniqueness nor saves.
    static bool SetFilterTiName(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilterDi2Name(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilterRE2000Name(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilterLVName(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilter90iName(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilterZiZName(const CVoStringW& name, const CVoStringW& standName);
    static bool SetFilterZAZName(const CVoStringW& name, const CVoStringW& standName);

    static bool TiNameExists(const wchar_t* standName);
    static bool Di2NameExists(const wchar_t* standName);
    static bool RE2000NameExists(const wchar_t* standName);
    static bool LVNameExists(const wchar_t* standName);
    static bool _90zNameExists(const wchar_t* standName);
    static bool ZiZNameExists(const wchar_t* standName);
    static bool ZAZNameExists(const wchar_t* standName);

    // --- Microscope codes; kind 1, 2 or 3 selects the slot.
    // 1 and the slot's code (-1 for another kind) for a known name; 0 otherwise.
    static uint32_t GetFilterMicroscopeCode(const wchar_t* name, uint32_t kind, int32_t* code);
    // Sets the code of a user filter (type 2) only; loads the database.
    static uint32_t SetFilterMicroscopeCode(const wchar_t* name, uint32_t kind, int32_t code);
    // The first record of that placement with that code; loads the database.
    static uint32_t GetFilterInfoFromMicroscopeCode(EVoOpticalFilterPlacement placement,
                                                    uint32_t kind, int32_t code,
                                                    CVoOpticalFilter* filter, EFilterType* type);

    // --- Filter information. GetFilterInfo(Ex), GetEmptyPositionName and AddNewFilter load
    // the database; the others never do.
    static uint32_t GetFilterInfo(const CVoStringW& name, CVoOpticalFilter* filter);
    static uint32_t GetFilterInfoEx(const CVoStringW& name, CVoOpticalFilter* filter,
                                    EFilterType* type);
    static bool FindFilterInDatabase(CVoStringW name);
    static uint32_t GetEmptyPositionName(CVoStringW& name);
    // Display colours of the filter's bands; count is the capacity in, the colours written out.
    static uint32_t GetColorsFromFilter(const CVoOpticalFilter* filter, uint32_t* colours,
                                        int32_t& count);
    // The Chroma series ("41000", "Z500", ...) that begins with prefix.
    static bool GetChromaType(CVoStringW* series, CVoStringW prefix);
    static uint32_t CreateFilter(CVoOpticalFilter* filter, const wchar_t* name,
                                 EVoOpticalFilterPlacement placement, EVoOpticalFilterNature nature,
                                 EVoOpticalFilterSpctType spectrumType,
                                 const CVoOpticalFilterSpectrum* excitation,
                                 const CVoOpticalFilterSpectrum* emission,
                                 const CVoOpticalFilterSpectrum* mirror, const uint32_t* colour);
    // Stores a user filter: appends it, or with overwrite replaces the user filter of that
    // name; 0xFFFFFFF7 for a null filter, else 0.
    static uint32_t AddNewFilter(CVoOpticalFilter* filter, bool overwrite);

    // The most recently constructed object: it receives position reports. Set and cleared
    // under the lock that a report holds while it uses the object.
    static std::atomic<CVoFilterDialog*> s_pCurrentDialog;

private:
    friend class CFilterDialogWindow;
    // The device side: reading and writing devices, restoring the object when one throws.
    struct SDeviceSync;
    int SendGuiEvent(SVoDeviceEvent::EEventCode code, int line);

    // Read by position reports from device threads.
    std::atomic<HWND> m_hWnd{nullptr};
    HWND m_hParent = nullptr;
    CFilterItem* m_pPositions = nullptr;
    int32_t m_nPositionCount = 0;
    bool m_bCountFlag = false;
    bool m_bParentEnabled = true;
    std::atomic<EVoFilterType> m_eChangerType{eVoFilterTypeNone};
    // Written by device threads, read by the dialog.
    std::atomic<int32_t> m_nActualPos{0};
    EVoOpticalFilterPlacement m_ePlacement = VO_OFP_NONE;
    bool m_bPositionFlag = false;
    CVoStringW m_strChangerName;
    CVoStringW m_strDeviceName;
    void (*m_pCallback)(void*, void*) = nullptr;
    void* m_pCallbackValue1 = nullptr;
    void* m_pCallbackValue2 = nullptr;
    bool m_bMirrorsDevice = false;
    CVoButtonToolbar* m_pToolbar = nullptr;
};
