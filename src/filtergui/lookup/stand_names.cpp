// Translation between stand vocabularies (short names, microscope codes) and database names.
// None of the stand-name functions loads the database: drivers call them while the
// application starts, long before anybody needs the catalogues.
#include "filtergui/filter_dialog.h"

#include "lookup_common.h"

namespace {

using Column = CVoFilterDatabase::ENameColumn;

// kTi begins the stand-name columns. StandColumn indexes kStandNameColumns by each column's
// distance from kTi, so a column passed there must sit at an offset that table covers.
constexpr Column kTi = CVoFilterDatabase::eColumnTi;
constexpr Column kDi2 = CVoFilterDatabase::eColumnDi2;
constexpr Column kRE2000 = CVoFilterDatabase::eColumnRE2000;
constexpr Column kLV = CVoFilterDatabase::eColumnLV;
constexpr Column k90i = CVoFilterDatabase::eColumn90i;
constexpr Column kZiZ = CVoFilterDatabase::eColumnZiZ;
constexpr Column kZAZ = CVoFilterDatabase::eColumnZAZ;

// Reads only: look-ups through a const database keep its name index.
const CVoFilterDatabase& Database() {
    return g_sFilterDatabase;
}

// Returns the fixed-size buffer that the table entry points to as a member of item. SetStand
// writes through this writable overload; NameByStand and StandByName read through the const one
// below.
wchar_t (&StandColumn(CFilterItem& item, Column column))[kStandNameSize] {
    return item.*kStandNameColumns[column - kTi].member;
}
const wchar_t* StandColumn(const CFilterItem& item, Column column) {
    return item.*kStandNameColumns[column - kTi].member;
}

// An empty stand name fails at once, so it never matches an empty column. Otherwise FindName looks
// in the stand column with the given placement, and the matching record's filter name is copied
// into name; name is left as it was on failure.
bool NameByStand(Column column, const CVoStringW& standName, int placement, CVoStringW& name) {
    if (standName.IsEmpty())
        return false;
    unsigned index = 0;
    // index is only meaningful when FindName returns true; the false path returns before index is
    // read.
    if (!Database().FindName(column, standName, index, placement))
        return false;
    name = Database()[index].m_cOpticalFilter.GetName();
    return true;
}

// The record is located by its shown name, and its stand column for that record is copied into
// standName. With needsText false, a record whose column is empty still counts as found, and
// standName ends up empty.
bool StandByName(Column column, const CVoStringW& name, CVoStringW& standName,
                 bool needsText = false) {
    if (name.IsEmpty())
        return false;
    const long long index = FirstByShownName(name);
    if (index < 0)
        return false;
    // standName is overwritten before the needsText check. For example, when needsText is true and
    // the column is empty, standName becomes empty and the function still returns false.
    standName = StandColumn(Database()[static_cast<unsigned>(index)], column);
    return !needsText || !standName.IsEmpty();
}

// The stand column is written into the first record whose shown name matches. This goes through
// g_sFilterDatabase itself, because Database() gives only const access. An empty or unknown name
// changes nothing and returns false.
bool SetStand(Column column, const CVoStringW& name, const CVoStringW& standName) {
    if (name.IsEmpty())
        return false;
    const long long index = FirstByShownName(name);
    if (index < 0)
        return false;
    SetStandNameColumn(StandColumn(g_sFilterDatabase[static_cast<unsigned>(index)], column),
                       standName.c_str());
    return true;
}

// The slot of a microscope kind, or -1 for a kind other than 1, 2, 3.
int Slot(uint32_t kind) {
    // The kind is turned into an index into m_aiMicroscopeCode. For example, kind 1 gives 0 and
    // kind 3 gives 2, while kind 0 or 4 gives -1, and the callers then skip the code array.
    return kind >= 1 && kind <= 3 ? static_cast<int>(kind) - 1 : -1;
}

} // namespace

// Returning a long long lets -1 mean "not found" without clashing with any unsigned index, which
// the callers cast back before indexing.
long long FirstByShownName(const CVoStringW& name) {
    unsigned index = 0;
    if (!Database().FindName(CVoFilterDatabase::eColumnShownName, name, index))
        return -1;
    return index;
}

bool CVoFilterDialog::GetFilterNameByTiName(const CVoStringW& standName,
                                            EVoOpticalFilterPlacement placement, CVoStringW& name) {
    // Each exported function runs its helper through Guarded. Any exception, such as an allocation
    // failure while copying a name, becomes false instead of leaving the module.
    return Guarded(false, [&] { return NameByStand(kTi, standName, placement, name); });
}
bool CVoFilterDialog::GetFilterNameByDi2Name(const CVoStringW& standName,
                                             EVoOpticalFilterPlacement placement,
                                             CVoStringW& name) {
    return Guarded(false, [&] { return NameByStand(kDi2, standName, placement, name); });
}
bool CVoFilterDialog::GetFilterNameByRE2000Name(const CVoStringW& standName, CVoStringW& name) {
    // This column is searched with kAnyPlacement, so callers of this one give no placement.
    return Guarded(false, [&] { return NameByStand(kRE2000, standName, kAnyPlacement, name); });
}
bool CVoFilterDialog::GetFilterNameByLVName(const CVoStringW& standName,
                                            EVoOpticalFilterPlacement placement, CVoStringW& name) {
    return Guarded(false, [&] { return NameByStand(kLV, standName, placement, name); });
}
bool CVoFilterDialog::GetFilterNameBy90iName(const CVoStringW& standName,
                                             EVoOpticalFilterPlacement placement,
                                             CVoStringW& name) {
    return Guarded(false, [&] { return NameByStand(k90i, standName, placement, name); });
}
bool CVoFilterDialog::GetFilterNameByZiZName(const CVoStringW& standName,
                                             EVoOpticalFilterPlacement placement,
                                             CVoStringW& name) {
    return Guarded(false, [&] { return NameByStand(kZiZ, standName, placement, name); });
}
bool CVoFilterDialog::GetFilterNameByZAZName(const CVoStringW& standName,
                                             EVoOpticalFilterPlacement placement,
                                             CVoStringW& name) {
    return Guarded(false, [&] { return NameByStand(kZAZ, standName, placement, name); });
}

bool CVoFilterDialog::GetFilterTiName(const CVoStringW& name, CVoStringW& standName) {
    // The record's stand column may be empty, and this still returns true with an empty standName.
    return Guarded(false, [&] { return StandByName(kTi, name, standName); });
}
bool CVoFilterDialog::GetFilterDi2Name(const CVoStringW& name, CVoStringW& standName) {
    // A Di2 stand shows nothing for an empty column, so only a real name counts as found.
    return Guarded(false, [&] { return StandByName(kDi2, name, standName, true); });
}
bool CVoFilterDialog::GetFilterRE2000Name(const CVoStringW& name, CVoStringW& standName) {
    return Guarded(false, [&] { return StandByName(kRE2000, name, standName); });
}
bool CVoFilterDialog::GetFilterLVName(const CVoStringW& name, CVoStringW& standName) {
    return Guarded(false, [&] { return StandByName(kLV, name, standName); });
}
bool CVoFilterDialog::GetFilter90iName(const CVoStringW& name, CVoStringW& standName) {
    return Guarded(false, [&] { return StandByName(k90i, name, standName); });
}
bool CVoFilterDialog::GetFilterZiZName(const CVoStringW& name, CVoStringW& standName) {
    return Guarded(false, [&] { return StandByName(kZiZ, name, standName); });
}
bool CVoFilterDialog::GetFilterZAZName(const CVoStringW& name, CVoStringW& standName) {
    return Guarded(false, [&] { return StandByName(kZAZ, name, standName); });
}

// A setter changes only the first record that has this shown name; any later records with the same
// shown name keep their old stand names.
bool CVoFilterDialog::SetFilterTiName(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kTi, name, standName); });
}
bool CVoFilterDialog::SetFilterDi2Name(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kDi2, name, standName); });
}
bool CVoFilterDialog::SetFilterRE2000Name(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kRE2000, name, standName); });
}
bool CVoFilterDialog::SetFilterLVName(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kLV, name, standName); });
}
bool CVoFilterDialog::SetFilter90iName(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(k90i, name, standName); });
}
bool CVoFilterDialog::SetFilterZiZName(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kZiZ, name, standName); });
}
bool CVoFilterDialog::SetFilterZAZName(const CVoStringW& name, const CVoStringW& standName) {
    return Guarded(false, [&] { return SetStand(kZAZ, name, standName); });
}

bool CVoFilterDialog::TiNameExists(const wchar_t* standName) {
    // The check is left to the database's own method, and a throw while building the CVoStringW
    // from the raw pointer yields false.
    return Guarded(false, [&] { return g_sFilterDatabase.TiNameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::Di2NameExists(const wchar_t* standName) {
    return Guarded(false, [&] { return g_sFilterDatabase.Di2NameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::RE2000NameExists(const wchar_t* standName) {
    return Guarded(false,
                   [&] { return g_sFilterDatabase.RE2000NameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::LVNameExists(const wchar_t* standName) {
    return Guarded(false, [&] { return g_sFilterDatabase.LVNameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::_90zNameExists(const wchar_t* standName) {
    return Guarded(false, [&] { return g_sFilterDatabase._90zNameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::ZiZNameExists(const wchar_t* standName) {
    return Guarded(false, [&] { return g_sFilterDatabase.ZiZNameExists(CVoStringW(standName)); });
}
bool CVoFilterDialog::ZAZNameExists(const wchar_t* standName) {
    return Guarded(false, [&] { return g_sFilterDatabase.ZAZNameExists(CVoStringW(standName)); });
}

uint32_t CVoFilterDialog::GetFilterMicroscopeCode(const wchar_t* name, uint32_t kind,
                                                  int32_t* code) {
    // Returns 1 when a record with the shown name exists, and 0 otherwise. The code is given only
    // when kind maps to a slot.
    return Guarded(0u, [&]() -> uint32_t {
        if (!name || !*name)
            return 0;
        // -1 is written only once the name is known to be non-empty. A null or empty name returns
        // 0 and leaves *code as the caller set it.
        if (code)
            *code = -1;
        const long long index = FirstByShownName(CVoStringW(name));
        if (index < 0)
            return 0;
        // With an unknown kind the record still counts as found and 1 is returned, but *code stays
        // -1. For example, kind 2 reads m_aiMicroscopeCode[1].
        const int slot = Slot(kind);
        if (code && slot >= 0)
            *code = Database()[static_cast<unsigned>(index)].m_aiMicroscopeCode[slot];
        return 1;
    });
}

uint32_t CVoFilterDialog::SetFilterMicroscopeCode(const wchar_t* name, uint32_t kind,
                                                  int32_t code) {
    return Guarded(0u, [&]() -> uint32_t {
        // Unlike the look-ups above, this function and the reverse look-up load the catalogues
        // first.
        EnsureDatabaseLoaded();
        if (!name)
            return 0;
        const CVoStringW wanted(name);
        const auto shown = CVoFilterDatabase::eColumnShownName;
        // On each pass FindName is given i both as the place to search from and as the place for
        // the match. Records that are not user filters are passed over, and the first user record
        // that matches ends the loop.
        for (unsigned i = 0; Database().FindName(shown, wanted, i, kAnyPlacement, i); ++i) {
            if (Database()[i].m_eFilterType != eFilterTypeUser)
                continue;
            // With an unknown kind the user record is found and 1 is returned, but no code is
            // stored.
            if (const int slot = Slot(kind); slot >= 0)
                g_sFilterDatabase[i].m_aiMicroscopeCode[slot] = code;
            return 1;
        }
        return 0;
    });
}

uint32_t CVoFilterDialog::GetFilterInfoFromMicroscopeCode(EVoOpticalFilterPlacement placement,
                                                          uint32_t kind, int32_t code,
                                                          CVoOpticalFilter* filter,
                                                          EFilterType* type) {
    return Guarded(0u, [&]() -> uint32_t {
        EnsureDatabaseLoaded();
        // An unknown kind gives 0 after the database has been loaded but before any record is
        // scanned.
        const int slot = Slot(kind);
        if (slot < 0)
            return 0;
        const CVoFilterDatabase& db = Database();
        // A linear scan, so the first record in database order that matches both placement and
        // code wins, even when later records carry the same code.
        for (unsigned i = 0; i < db.GetCount(); ++i) {
            const CFilterItem& item = db[i];
            if (item.m_cOpticalFilter.GetPlacement() != placement ||
                item.m_aiMicroscopeCode[slot] != code)
                continue;
            // Both outputs are optional, and a null pointer simply skips that copy; the return
            // value alone reports the match.
            if (filter)
                *filter = item.m_cOpticalFilter;
            if (type)
                *type = item.m_eFilterType;
            return 1;
        }
        return 0;
    });
}
