// The filter database: one in-memory table of every optical filter the system knows, the
// built-in catalogues and the user's own filters.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_metaformats.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Source of a record.
enum EFilterType : int32_t {
    eFilterTypeDefault = 0,
    eFilterTypeChroma = 1,
    eFilterTypeUser = 2,
    eFilterTypeOlympus = 3,
    eFilterTypeZeiss = 4,
    eFilterTypeDSD = 5,
    eFilterTypeCSUW1 = 6,
    eFilterTypeCSUW1Mirror514561 = 7,
    eFilterTypeCSUW1Mirror415500 = 8,
    eFilterTypeSemrock = 10,
};

// Chroma series, in the order of the browser's series table. Only named in the interface.
enum EChromaSeries : int32_t {
    eChroma11000,
    eChroma31000,
    eChroma32000,
    eChroma33000,
    eChroma35000,
    eChroma41000,
    eChroma42000,
    eChroma43000,
    eChroma49000,
    eChroma51000,
    eChroma52000,
    eChroma59000,
    eChroma61000,
    eChroma62000,
    eChroma69000,
    eChroma71000,
    eChroma72000,
    eChroma73000,
    eChroma74000,
    eChroma79000,
    eChroma81000,
    eChroma82000,
    eChroma83000,
    eChroma84000,
    eChroma86000,
    eChroma88000,
    eChroma89000,
    eChromaMF100,
    eChromaSP100,
    eChromaZ400,
    eChromaZ500,
    eChromaZ600,
    eChroma23000,
};

// Results of the database operations: 0 for success, a negative code for a failure.
enum EDbStatus : int {
    eDbOk = 0,
    eDbNoRoom = -3,    // the record array cannot grow
    eDbNoFilter = -9,  // no filter given, or nothing to import
    eDbNotFound = -13, // no such filter
};

// AddNewFilter's answer when it stores nothing: eDbNoFilter as the unsigned value it returns.
constexpr uint32_t kDbNotStored = static_cast<uint32_t>(eDbNoFilter);

// Which name of a filter a search compares: 0 the base name, 1 the shown name.
enum TNameType : int32_t {
    eNameBase = 0,
    eNameShown = 1,
};

// Characters of a stand-name column, terminator included.
constexpr unsigned kStandNameSize = 16;

// A look-up by name that takes records of any placement.
constexpr int kAnyPlacement = -1;

// One record. A plain value type, copied member by member.
class FILTERGUI_API CFilterItem {
public:
    CFilterItem();

    EFilterType m_eFilterType;
    bool m_bChangeable;
    CVoOpticalFilter m_cOpticalFilter;
    int32_t m_aiMicroscopeCode[3];
    wchar_t m_wcTiName[kStandNameSize];
    wchar_t m_wcDi2Name[kStandNameSize];
    wchar_t m_wcRE2000Name[kStandNameSize];
    wchar_t m_wcLVName[kStandNameSize];
    wchar_t m_wc90iName[kStandNameSize];
    wchar_t m_wcZiZName[kStandNameSize];
    wchar_t m_wcZAZName[kStandNameSize];
};

// Puts a record into reset state: type 0, changeable, codes -1, the shared empty filter,
// all stand names empty.
FILTERGUI_API void ResetFilterItem(CFilterItem& item);

// Clears a stand-name column and writes at most its first 15 characters of name.
FILTERGUI_API void SetStandNameColumn(wchar_t (&column)[kStandNameSize], const wchar_t* name);

// The module-wide empty filter that reset records copy.
FILTERGUI_API CVoOpticalFilter& GetEmptyFilter();

// The database keeps an index of the names of its records (base and shown names, the seven
// stand-name columns) that gives the first record of a name without a scan. Every non-const
// access to a record may change its names, so the index then takes that record again at the
// next look-up; a caller that keeps the reference must write through it before that look-up.
// Read through a const database (or std::as_const) wherever nothing is written.
class FILTERGUI_API CVoFilterDatabase {
public:
    // The columns a name look-up can search.
    enum ENameColumn : int32_t {
        eColumnBaseName,
        eColumnShownName,
        eColumnTi,
        eColumnDi2,
        eColumnRE2000,
        eColumnLV,
        eColumn90i,
        eColumnZiZ,
        eColumnZAZ,
    };

    CVoFilterDatabase();
    CVoFilterDatabase(const CVoFilterDatabase& other);
    CVoFilterDatabase& operator=(const CVoFilterDatabase& other);
    virtual ~CVoFilterDatabase();

    unsigned GetCount() const { return m_uCount; }
    unsigned GetCapacity() const { return m_uCapacity; }
    // Grows the table to hold index + 1 records and raises the count to cover index; returns
    // ms_cInvalid when the table cannot grow. Does not reset the record.
    CFilterItem& operator[](unsigned index);
    // The record at index without changing anything; ms_cInvalid when index is not below the
    // count.
    const CFilterItem& operator[](unsigned index) const;
    // 0 when size < capacity, else grows to size + 64 records; -3 when that fails.
    int CheckSize(unsigned size);

    int AddFilter(EFilterType type, const CVoStringW& name, int code1, int code2, int code3,
                  EVoOpticalFilterPlacement placement, EVoOpticalFilterNature nature,
                  EVoOpticalFilterSpctType spectrumType, CVoOpticalFilterSpectrum* excitation,
                  CVoOpticalFilterSpectrum* emission, CVoOpticalFilterSpectrum* mirror,
                  unsigned* colour);
    // First record (from index 0) whose base (which 0) or shown (which 1) name is name:
    // stores its index and returns 0; -13 when none.
    int FindFilter(const CVoStringW& name, unsigned& index, TNameType which) const;
    // The first record at or after from, in index order, whose name in column equals text as a
    // whole string and whose placement is placement (any for kAnyPlacement): true and its
    // index, false (index untouched) when there is none.
    bool FindName(ENameColumn column, const CVoStringW& text, unsigned& index,
                  int placement = kAnyPlacement, unsigned from = 0) const;
    // Removes the record from every filter changer's custom names and from the table.
    // -13 (nothing changed) when index is not below the count.
    int DeleteFilter(unsigned index);

    bool TiNameExists(const CVoStringW& name) const;
    bool Di2NameExists(const CVoStringW& name) const;
    bool RE2000NameExists(const CVoStringW& name) const;
    bool LVNameExists(const CVoStringW& name) const;
    bool _90zNameExists(const CVoStringW& name) const;
    bool ZiZNameExists(const CVoStringW& name) const;
    bool ZAZNameExists(const CVoStringW& name) const;

    // Clear the column of record index and write name (at most 15 characters); an index not
    // below the count changes nothing.
    void SetTiName(unsigned index, const CVoStringW& name);
    void SetDi2Name(unsigned index, const CVoStringW& name); // trailing white space removed
    void SetRE2000Name(unsigned index, const CVoStringW& name);
    void SetLVName(unsigned index, const CVoStringW& name);
    void Set90iName(unsigned index, const CVoStringW& name);
    void SetZiZName(unsigned index, const CVoStringW& name);
    void SetZAZName(unsigned index, const CVoStringW& name);

    // Spectrum building. 0xFFFFFFFF stands for "no point" in the pair helpers.
    void AddPoint(CVoOpticalFilterSpectrum& spectrum, unsigned wavelength,
                  EVoOFSpectrumPointType type);
    void AddPoint_FromTo(CVoOpticalFilterSpectrum& spectrum, unsigned from, unsigned to);
    void AddPoint_PeakRange(CVoOpticalFilterSpectrum& spectrum, unsigned peak, unsigned range);
    void ClearSpectrums(CVoOpticalFilterSpectrum* s1, CVoOpticalFilterSpectrum* s2,
                        CVoOpticalFilterSpectrum* s3, CVoOpticalFilterSpectrum* s4,
                        CVoOpticalFilterSpectrum* s5, CVoOpticalFilterSpectrum* s6,
                        CVoOpticalFilterSpectrum* s7, CVoOpticalFilterSpectrum* s8,
                        CVoOpticalFilterSpectrum* s9, CVoOpticalFilterSpectrum* s10,
                        CVoOpticalFilterSpectrum* s11, CVoOpticalFilterSpectrum* s12,
                        CVoOpticalFilterSpectrum* s13, CVoOpticalFilterSpectrum* s14,
                        CVoOpticalFilterSpectrum* s15);

    // Appends the built-in catalogues, then the user's filters, name overrides and search
    // history from the user file, and imports the legacy registry store when it is newer.
    // 0, or -3 when the table cannot grow.
    int Load();
    // Writes the user file: user filters whole, user names and stand names of the others, the
    // search history. Always 0 (a failed save leaves the previous file whole).
    int Save();
    int SaveFiltersToVariant();
    // 0 when the legacy registry store is to be imported (newer than the user file), -9 not.
    int LoadFiltersFromReg();
    // The microscope maker's own catalogue: 311 records of type 0.
    int LoadDefault();
    // Chroma filter sets and filters: 969 records of type 1.
    int LoadChromaDefault();
    // Kept in the interface; adds nothing.
    int LoadChroma11000();
    // One Chroma record named "<number> - <description>"; series, extra1 and extra2 are unused.
    int AddFilterChroma_EX(CVoOpticalFilterSpectrum* spectrum, EChromaSeries series,
                           CVoStringW number, CVoStringW description, CVoStringW extra1,
                           CVoStringW extra2);
    int AddFilterChroma_EM(CVoOpticalFilterSpectrum* spectrum, EChromaSeries series,
                           CVoStringW number, CVoStringW description, CVoStringW extra1,
                           CVoStringW extra2);
    int AddFilterChroma_TR(CVoOpticalFilterSpectrum* excitation, CVoOpticalFilterSpectrum* mirror,
                           CVoOpticalFilterSpectrum* emission, EChromaSeries series,
                           CVoStringW number, CVoStringW description, CVoStringW extra1,
                           CVoStringW extra2);
    // Semrock filter sets and filters: 689 records of type 10.
    int LoadSemrockDefault();
    // The confocal units' filters: DSD (type 5) and CSU-W1 (types 6 to 8).
    int LoadDSD();
    int LoadCSU_W1();

    // The built-in catalogues in their fixed order, as Load appends them first. Into an empty
    // table the records take the stand names and colours worked out when the module was built.
    int LoadBuiltInCatalogues();

    static CFilterItem ms_cInvalid;

private:
    class CNameIndex;

    // Members that write records below the count directly call this afterwards.
    void NoteChanged(unsigned index) const;
    CNameIndex& Index() const;
    // AddFilter for the catalogues: takes the precomputed names and colour during
    // LoadBuiltInCatalogues, else applies AddFilter's rule.
    int AddCatalogueFilter(EFilterType type, const CVoStringW& name, int code1, int code2,
                           int code3, EVoOpticalFilterPlacement placement,
                           EVoOpticalFilterNature nature, EVoOpticalFilterSpctType spectrumType,
                           CVoOpticalFilterSpectrum* excitation, CVoOpticalFilterSpectrum* emission,
                           CVoOpticalFilterSpectrum* mirror, unsigned* colour);
    // Room for count more catalogue records, unless LoadBuiltInCatalogues made it already.
    void ReserveForCatalogue(unsigned count);
    int LoadUserFile();
    void LoadCustomFilter(CVoLiteVariantR& reader);
    void LoadNameOverride(CVoLiteVariantR& reader);
    int ImportLegacyStore();
    bool NameExists(ENameColumn column, const CVoStringW& name) const;
    void SetName(unsigned index, wchar_t (CFilterItem::*column)[kStandNameSize],
                 const CVoStringW& name);

    CFilterItem* m_pItems = nullptr;
    unsigned m_uCount = 0;
    unsigned m_uCapacity = 0;
    // Built on the first look-up, never copied with the records.
    mutable std::unique_ptr<CNameIndex> m_pIndex;
    // The next row of the precomputed catalogue names while LoadBuiltInCatalogues fills an
    // empty table; -1 otherwise.
    int m_iBuiltInRow = -1;
};

extern FILTERGUI_API CVoFilterDatabase g_sFilterDatabase;

// One stand-name column of a record: its member, its key in the user file, the stand family's
// name as the tools write it, whether a name there must be unique (and how that is checked),
// and how many characters a name read from the user file keeps for an excitation or emission
// filter and for a filter block (0: as read, up to the column's width).
struct SStandNameColumn {
    wchar_t (CFilterItem::*member)[kStandNameSize];
    const wchar_t* fileKey;
    const char* family;
    bool (CVoFilterDatabase::*exists)(const CVoStringW&) const;
    unsigned singleFilterLength;
    unsigned filterBlockLength;
};

// The seven columns, in the order of the user file, of the name look-up's columns
// (CVoFilterDatabase::ENameColumn from eColumnTi on) and of filterdb's tables.
inline constexpr SStandNameColumn kStandNameColumns[] = {
    {&CFilterItem::m_wcTiName, L"m_wcTiName", "Ti", &CVoFilterDatabase::TiNameExists, 7, 0},
    {&CFilterItem::m_wcDi2Name, L"m_wcDi2Name", "Di2", &CVoFilterDatabase::Di2NameExists, 0, 0},
    {&CFilterItem::m_wcRE2000Name, L"m_wcRE2000Name", "RE2000",
     &CVoFilterDatabase::RE2000NameExists, 0, 0},
    {&CFilterItem::m_wcLVName, L"m_wcLVName", "LV", &CVoFilterDatabase::LVNameExists, 0, 0},
    {&CFilterItem::m_wc90iName, L"m_wc90iName", "90i", &CVoFilterDatabase::_90zNameExists, 0, 0},
    {&CFilterItem::m_wcZiZName, L"m_wcZiZName", "ZiZ", &CVoFilterDatabase::ZiZNameExists, 9, 5},
    {&CFilterItem::m_wcZAZName, L"m_wcZAZName", "ZAZ", &CVoFilterDatabase::ZAZNameExists, 0, 0},
};

// The database browser's search history, oldest first; stored in the user file.
FILTERGUI_API std::vector<CVoStringW>& GetSearchList();

// The user file's path: the storage folder and "OpticalFilters.bin". False when it does not
// fit the 260 characters a path may have (then there is no user file).
FILTERGUI_API bool GetUserFilePath(CVoStringW& path);

// How the last save of the user file in this process ended. Save itself always returns 0
// (callers rely on that); a tool that must tell its user asks here.
enum EUserFileSave : int32_t {
    // The file holds what the database holds.
    eUserFileSaved = 0,
    // Nothing to store: the database is empty, or this process never loaded the file that is
    // there; the file stays as it is.
    eUserFileUntouched = 1,
    // The save did not reach the disk; m_strReason says why.
    eUserFileNotSaved = 2,
};

struct SUserFileSaveStatus {
    EUserFileSave m_eResult = eUserFileUntouched;
    // The user file's path as the system writes it; empty when there is none.
    CVoStringW m_strFile;
    CVoStringW m_strReason;
    // Filters stored under another shown name than the one this process gave them, because
    // another process had stored a filter of that name meanwhile: (wanted, stored).
    std::vector<std::pair<CVoStringW, CVoStringW>> m_aRenamed;
};

FILTERGUI_API SUserFileSaveStatus GetLastSaveStatus();

// Holds the user file's lock (OpticalFilters.bin.lock) for this process until UnlockUserFile,
// so that no other process saves between a load and the save after it; this process's own
// loads and saves go on under it. Calls nest. Waits up to 30 s for another holder. False,
// with the reason in problem, when the lock cannot be had; file receives the user file's path
// as the system writes it (empty when there is none).
FILTERGUI_API bool LockUserFile(CVoStringW* problem = nullptr, CVoStringW* file = nullptr);
FILTERGUI_API void UnlockUserFile();

// Loads g_sFilterDatabase when it holds no record.
FILTERGUI_API void EnsureDatabaseLoaded();

// Display colour of a spectrum: blue, green and red channels switched on by the bands'
// wavelengths (below 500, 500 to 580, from 580 nm); the system highlight colour when empty.
FILTERGUI_API uint32_t ColorFromSpectrum(const CVoOpticalFilterSpectrum* spectrum);
// Rebuilds the filter with the colour of its emission spectrum; -9 for a null filter.
FILTERGUI_API int RecolorFilter(CVoOpticalFilter* filter);
