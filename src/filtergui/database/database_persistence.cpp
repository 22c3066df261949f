// The user file: user filters whole, the user names and stand names of built-in filters, and
// the browser's search history; and the import of the legacy registry store.
#include "filtergui/filter_database.h"

#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"
#include "filtergui/vo_variant.h"

#include <algorithm>

namespace {

constexpr size_t kMaxPath = 260;
constexpr wchar_t kFileName[] = L"\\OpticalFilters.bin";
constexpr wchar_t kLegacyStore[] = L"Software/Orvane/FilterDatabase";
constexpr wchar_t kLegacyKey[] = L"Software\\Orvane\\FilterDatabase";
constexpr unsigned kUniqueTries = 256;
// A search history holds a handful of texts; a file claiming more is damaged.
constexpr int kMaxSearchEntries = 1000;

std::vector<CVoStringW> s_aSearchList;

// Set when an unreadable user file could not be moved aside: saving would destroy it.
bool s_bUserFileBlocked = false;

using Column = wchar_t (CFilterItem::*)[kStandNameSize];

struct SColumnKey {
    Column column;
    const wchar_t* key;
};

// The seven stand-name columns in the order they are stored.
constexpr SColumnKey kColumns[] = {
    {&CFilterItem::m_wcTiName, L"m_wcTiName"},         {&CFilterItem::m_wcDi2Name, L"m_wcDi2Name"},
    {&CFilterItem::m_wcRE2000Name, L"m_wcRE2000Name"}, {&CFilterItem::m_wcLVName, L"m_wcLVName"},
    {&CFilterItem::m_wc90iName, L"m_wc90iName"},       {&CFilterItem::m_wcZiZName, L"m_wcZiZName"},
    {&CFilterItem::m_wcZAZName, L"m_wcZAZName"},
};

void WriteColumns(CVoLiteVariantW& w, const CFilterItem& item) {
    for (const SColumnKey& c : kColumns)
        w.Set(item.*c.column, c.key);
}

bool HasStandNames(const CFilterItem& item) {
    return std::any_of(std::begin(kColumns), std::end(kColumns),
                       [&](const SColumnKey& c) { return (item.*c.column)[0] != L'\0'; });
}

CVoStringW Read(const CVoLiteVariantR& r, const wchar_t* key) {
    CVoStringW value;
    r.GetCVoStringW(value, key);
    return value;
}

template <class Exists> CVoStringW Unique(CVoStringW name, Exists exists) {
    for (unsigned k = 0; k < kUniqueTries && exists(name); ++k) {
        name = name.Left(name.GetLength() >= 2 ? name.GetLength() - 2 : 0);
        name.AppendFormat(L"%02x", k);
    }
    return name;
}

CVoStringW Shortened(const CVoStringW& name, const wchar_t* suffix, int length) {
    CVoStringW s(name);
    s.Replace(suffix, L"");
    return s.Left(length);
}

// A Ti name from the file: an exciter's or emitter's long name is shortened as AddFilter
// derives it and made unique again.
CVoStringW TiNameFromFile(const CVoFilterDatabase& db, const CVoStringW& read,
                          EVoOpticalFilterPlacement placement) {
    const auto exists = [&](const CVoStringW& s) { return db.TiNameExists(s); };
    if (placement == VO_OFP_EMISSION && read.GetLength() > 7)
        return Unique(Shortened(read, L" (Em)", 7), exists);
    if (placement == VO_OFP_EXCITATION && read.GetLength() > 7)
        return Unique(Shortened(read, L" (Ex)", 7), exists);
    return read;
}

CVoStringW ZiZNameFromFile(const CVoFilterDatabase& db, const CVoStringW& read,
                           EVoOpticalFilterPlacement placement) {
    const auto exists = [&](const CVoStringW& s) { return db.ZiZNameExists(s); };
    if (placement == VO_OFP_FILTERBLOCK && read.GetLength() > 5)
        return Unique(read.Left(5), exists);
    if (placement == VO_OFP_EMISSION && read.GetLength() > 9)
        return Unique(Shortened(read, L" (Em)", 9), exists);
    if (placement == VO_OFP_EXCITATION && read.GetLength() > 9)
        return Unique(Shortened(read, L" (Ex)", 9), exists);
    return read;
}

// Every column but Ti, read from the current level as the file has them.
void ReadOtherColumns(const CVoFilterDatabase& db, const CVoLiteVariantR& r, CFilterItem& item) {
    const EVoOpticalFilterPlacement placement = item.m_cOpticalFilter.GetPlacement();
    SetStandNameColumn(item.m_wcRE2000Name, Read(r, L"m_wcRE2000Name").c_str());
    SetStandNameColumn(item.m_wcLVName, Read(r, L"m_wcLVName").c_str());
    SetStandNameColumn(item.m_wc90iName, Read(r, L"m_wc90iName").c_str());
    SetStandNameColumn(item.m_wcZiZName,
                       ZiZNameFromFile(db, Read(r, L"m_wcZiZName"), placement).c_str());
    SetStandNameColumn(item.m_wcZAZName, Read(r, L"m_wcZAZName").c_str());
    SetStandNameColumn(item.m_wcDi2Name, Read(r, L"m_wcDi2Name").c_str());
}

} // namespace

std::vector<CVoStringW>& GetSearchList() {
    return s_aSearchList;
}

bool GetUserFilePath(CVoStringW& path) {
    wchar_t folder[kMaxPath];
    if (!VO_GetStoragePath(folder, kMaxPath, 1))
        return false;
    CVoStringW full(folder);
    full += kFileName;
    if (static_cast<size_t>(full.GetLength()) >= kMaxPath)
        return false;
    path = full;
    return true;
}

int CVoFilterDatabase::Save() {
    SaveFiltersToVariant();
    return 0;
}

int CVoFilterDatabase::SaveFiltersToVariant() {
    try {
        CVoStringW path;
        if (!GetUserFilePath(path))
            return 0;
        if (s_bUserFileBlocked) {
            // The unreadable file is still in the way: move it now or keep it untouched.
            if (VO_GetFileLayer().Exists(path.c_str()) && !VO_MoveFileAside(path.c_str()))
                return 0;
            s_bUserFileBlocked = false;
        }
        CVoLiteVariantW w;
        w.LevelBegin(L"OpticalFilters");
        w.LevelBegin(L"CustomFilter");
        for (unsigned i = 0; i < m_uCount; ++i) {
            const CFilterItem& item = m_pItems[i];
            if (item.m_eFilterType != eFilterTypeUser)
                continue;
            w.LevelBegin(L"");
            w.Set(static_cast<uint32_t>(item.m_eFilterType), L"m_eFilterType");
            CVoOpticalFilter::SaveToLiteVariant(w, item.m_cOpticalFilter);
            WriteColumns(w, item);
            w.LevelEnd();
        }
        w.LevelEnd();
        w.LevelBegin(L"UserName");
        for (unsigned i = 0; i < m_uCount; ++i) {
            const CFilterItem& item = m_pItems[i];
            const CVoOpticalFilter& f = item.m_cOpticalFilter;
            if (item.m_eFilterType == eFilterTypeUser ||
                (f.GetName() == f.GetOriginalName() && !HasStandNames(item)))
                continue;
            w.LevelBegin(L"");
            w.Set(static_cast<uint32_t>(item.m_eFilterType), L"m_eFilterType");
            WriteColumns(w, item);
            CVoOpticalFilter::SaveUserNameToLiteVariant(w, f);
            w.LevelEnd();
        }
        w.LevelEnd();
        w.LevelBegin(L"DatabaseFilters_SearchList");
        w.Set(static_cast<int32_t>(s_aSearchList.size()), L"size");
        w.LevelBegin(L"items");
        for (const CVoStringW& text : s_aSearchList) {
            w.LevelBegin(L"");
            w.Set(text, L"sText");
            w.LevelEnd();
        }
        w.LevelEnd();
        w.LevelEnd();
        w.LevelEnd();
        CVoLiteVariantR r;
        w.Finalize(r, 0);
        r.SaveToFile(path.c_str(), true, false, false);
    } catch (...) {
        // Out of memory while building the tree: nothing was written, the old file stays.
    }
    return 0;
}

void CVoFilterDatabase::LoadCustomFilter(CVoLiteVariantR& r) {
    CFilterItem& item = m_pItems[m_uCount];
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    if (CVoOpticalFilter::LoadFromLiteVariant(item.m_cOpticalFilter, r) != 0)
        return;
    item.m_eFilterType = static_cast<EFilterType>(r.Get(L"m_eFilterType", 0));
    const EVoOpticalFilterPlacement placement = item.m_cOpticalFilter.GetPlacement();
    SetStandNameColumn(item.m_wcTiName,
                       TiNameFromFile(*this, Read(r, L"m_wcTiName"), placement).c_str());
    ReadOtherColumns(*this, r, item);
    unsigned existing = 0;
    if (FindFilter(item.m_cOpticalFilter.GetOriginalName(), existing, eNameBase) == 0)
        return; // a built-in filter of that name wins
    ++m_uCount;
}

void CVoFilterDatabase::LoadNameOverride(CVoLiteVariantR& r) {
    CVoOpticalFilter names;
    if (CVoOpticalFilter::LoadUserNameFromLiteVariant(names, r) != 0)
        return;
    const CVoStringW& base = names.GetOriginalName();
    for (unsigned i = 0; FindName(eColumnBaseName, base, i, kAnyPlacement, i); ++i) {
        CFilterItem& item = m_pItems[i];
        item.m_cOpticalFilter.SetUserName(names.GetName());
        const EVoOpticalFilterPlacement placement = item.m_cOpticalFilter.GetPlacement();
        // Chroma records keep the Ti names of their catalogue.
        if (item.m_eFilterType != eFilterTypeChroma)
            SetStandNameColumn(item.m_wcTiName,
                               TiNameFromFile(*this, Read(r, L"m_wcTiName"), placement).c_str());
        ReadOtherColumns(*this, r, item);
        NoteChanged(i);
    }
}

int CVoFilterDatabase::LoadUserFile() {
    CVoLiteVariantR r;
    CVoStringW path;
    if (GetUserFilePath(path)) {
        if (r.LoadFromFile(path.c_str(), false, false) == CVoLiteVariantR::kUnreadable) {
            // Never let a later save replace the user's filters: keep the file aside, then
            // take what an interrupted save may have left (the backup) instead.
            if (VO_MoveFileAside(path.c_str()))
                r.LoadFromFile(path.c_str(), false, false);
            else
                s_bUserFileBlocked = true;
        }
    }
    bool searchListLoaded = false;
    if (r.LevelBegin(L"OpticalFilters", nullptr) == 0) {
        unsigned children = 0;
        if (r.LevelBegin(L"CustomFilter", &children) == 0) {
            if (m_uCount > 0xFFFFFFFFu - children || CheckSize(m_uCount + children) != 0) {
                r.LevelEnd();
                r.LevelEnd();
                return -3;
            }
            for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
                if (r.CurrentLevelBegin() == 0 && m_uCount < m_uCapacity)
                    LoadCustomFilter(r);
                r.LevelEnd();
            }
        }
        r.LevelEnd();
        if (r.LevelBegin(L"UserName", nullptr) == 0) {
            for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
                if (r.CurrentLevelBegin() == 0)
                    LoadNameOverride(r);
                r.LevelEnd();
            }
        }
        r.LevelEnd();
        unsigned items = 0;
        if (r.LevelBegin(L"DatabaseFilters_SearchList", nullptr) == 0) {
            searchListLoaded = true;
            const int size = r.GetInt(L"size", 0);
            s_aSearchList.clear();
            if (r.LevelBegin(L"items", &items) == 0) {
                // The list is as long as "size" says, but never longer than the entries that
                // are really there: a damaged size must not allocate without bound.
                const int kept = std::clamp(size, 0, std::min<int>(items, kMaxSearchEntries));
                s_aSearchList.resize(static_cast<size_t>(kept));
                int i = 0;
                for (r.FirstValue(); r.IsNextValue() && i < kept; r.NextValue(), ++i) {
                    if (r.CurrentLevelBegin() == 0)
                        r.GetCVoStringW(s_aSearchList[static_cast<size_t>(i)], L"sText");
                    r.LevelEnd();
                }
            }
            r.LevelEnd();
        }
        r.LevelEnd();
        r.LevelEnd();
        if (searchListLoaded && LoadFiltersFromReg() != 0)
            return 0;
    }
    return ImportLegacyStore();
}

int CVoFilterDatabase::ImportLegacyStore() {
    auto* serializer = static_cast<IVoSerializer*>(
        CVoRTTI::CreateAndQuery("CVoSerializerRegistryNew", "IVoSerializer", __FILE__));
    if (!serializer)
        return 0;
    CVoVariant store(CVoStringW(L"FilterDatabase"));
    const int loaded =
        serializer->Load(store, CVoVariant(CVoStringW(kLegacyStore), CVoStringW(L"registry"), 0));
    CVoRTTI::Release(serializer);
    if (loaded != 0)
        return 0;
    const unsigned children = store.GetChildCount();
    if (m_uCount > 0xFFFFFFFFu - children || CheckSize(m_uCount + children) != 0)
        return -3;
    for (unsigned i = 0; i < children; ++i) {
        const CVoVariant& child = store.GetChild(i);
        if (child.GetRunType() != L"RVoOpticalFilter")
            continue;
        CFilterItem& item = m_pItems[m_uCount];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        if (CVoOpticalFilter::LoadFromVariant(item.m_cOpticalFilter, child) != 0)
            continue;
        for (const SColumnKey& c : kColumns) {
            CVoStringW name = child.GetString(CVoStringW(c.key), CVoStringW());
            if (c.column == &CFilterItem::m_wcDi2Name)
                name.TrimRight();
            SetStandNameColumn(item.*c.column, name.c_str());
        }
        unsigned existing = 0;
        if (FindFilter(item.m_cOpticalFilter.GetOriginalName(), existing, eNameBase) == 0) {
            // The imported filter replaces the one of that name but keeps its user name.
            CVoOpticalFilter& target = m_pItems[existing].m_cOpticalFilter;
            const CVoStringW userName = target.GetUserFilterName();
            target = item.m_cOpticalFilter;
            target.SetUserName(userName);
            NoteChanged(existing);
            continue;
        }
        ++m_uCount;
    }
    return 0;
}

int CVoFilterDatabase::LoadFiltersFromReg() {
    SVoFileTime keyTime;
    const int key = VO_GetRegistryKeyTime(kLegacyKey, &keyTime);
    if (key < 0)
        return -9;
    SVoFileTime fileTime;
    bool haveFileTime = false;
    CVoStringW path;
    if (GetUserFilePath(path)) {
        if (HVoFile file = VO_OpenFile(path.c_str())) {
            haveFileTime = VO_GetFileTimes(file, nullptr, nullptr, &fileTime);
            VO_CloseFile(file);
        }
    }
    if (!haveFileTime)
        return key > 0 ? 0 : -9;
    if (key == 0)
        return -9;
    const int keyFields[] = {keyTime.year, keyTime.month,  keyTime.day,
                             keyTime.hour, keyTime.minute, keyTime.second};
    const int fileFields[] = {fileTime.year, fileTime.month,  fileTime.day,
                              fileTime.hour, fileTime.minute, fileTime.second};
    for (int i = 0; i < 6; ++i) {
        if (keyFields[i] != fileFields[i])
            return keyFields[i] < fileFields[i] ? -9 : 0;
    }
    return 0;
}
