// CVoFilterDialog: the filter changer object and, on its static side, the lookup API that other
// modules use to translate what a microscope stand reports into database names and back.
#pragma once

#include "filtergui/filter_database.h"

#include <cstdint>

class FILTERGUI_API CVoFilterDialog {
public:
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
};
