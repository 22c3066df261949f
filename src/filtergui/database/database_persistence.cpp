// The user file: user filters whole, the user names and stand names of built-in filters, and
// the browser's search history; and the import of the legacy registry store.
#include "filtergui/filter_database.h"

#include "stand_name_rule.h"
#include "user_file_content.h"

#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"
#include "filtergui/vo_translation.h"
#include "filtergui/vo_utf.h"
#include "filtergui/vo_variant.h"

#include "filter_rules.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxPath = 260;
constexpr wchar_t kFileName[] = L"\\OpticalFilters.bin";
constexpr wchar_t kLegacyStore[] = L"Software/Orvane/FilterDatabase";
constexpr wchar_t kLegacyKey[] = L"Software\\Orvane\\FilterDatabase";
// How long a load waits for another process's save; reading without the lock is safe (a save
// replaces the file in one step), so after that it reads anyway.
constexpr unsigned kLoadWaitMs = 10000;
// How long a save waits before it gives up and reports the file as locked.
constexpr unsigned kSaveWaitMs = 30000;

std::vector<CVoStringW> s_aSearchList;

// What this process knows of one user file (tests switch between storage folders).
struct SFileState {
    // This process loaded the file or wrote it: m_cBase is what it took the file to hold.
    bool m_bKnown = false;
    // It was there but could not be read when this process loaded: a save reads it again and
    // replaces it only once it reads.
    bool m_bUnreadable = false;
    CVoStringW m_strUnreadable;
    // Damaged, and it could not be moved aside yet: the next save must move it first.
    bool m_bDamagedInPlace = false;
    SUserFileContent m_cBase;
    // The file as this process loaded it, until this process writes it: a save compares it
    // with the file to tell entries that load dropped. After a save m_cBase holds what this
    // process stored, and every entry of the file that it does not hold is another's.
    SUserFileContent m_cDisk;
    bool m_bDiskFromLoad = false;
};
std::map<CVoStringW, SFileState> s_files;

SUserFileSaveStatus s_lastSave;

// The user file's lock as LockUserFile holds it for the whole process.
struct SHeldLock {
    CVoStringW m_strPath;
    IVoFileLayer* m_pLayer = nullptr;
    void* m_pLock = nullptr;
    int m_nDepth = 0;
} s_held;

CVoStringW Wide(const std::wstring& text) {
    return CVoStringW(text.c_str());
}

CVoStringW LockPath(const CVoStringW& path) {
    CVoStringW lock(path);
    lock += L".lock";
    return lock;
}

// The lock around one load or save; within LockUserFile's hold it only nests.
class CFileLock {
public:
    CFileLock(const CVoStringW& path, unsigned waitMs) {
        if (s_held.m_nDepth > 0 && s_held.m_strPath == path) {
            ++s_held.m_nDepth;
            m_bNested = true;
            return;
        }
        m_pLock = m_layer.Lock(LockPath(path).c_str(), waitMs);
        if (!m_pLock)
            m_strProblem = Wide(m_layer.LastError());
    }
    ~CFileLock() {
        if (m_bNested)
            --s_held.m_nDepth;
        else if (m_pLock)
            m_layer.Unlock(m_pLock);
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool Held() const { return m_bNested || m_pLock; }
    const CVoStringW& Problem() const { return m_strProblem; }

private:
    IVoFileLayer& m_layer = VO_GetFileLayer();
    void* m_pLock = nullptr;
    bool m_bNested = false;
    CVoStringW m_strProblem;
};

// The path as people read it on this system.
CVoStringW DisplayPath(CVoStringW path) {
#ifndef _WIN32
    path.Replace(L"\\", L"/");
#endif
    return path;
}

// The user file's path; false when there is none to read or write, with the path that would
// have been (when known) in path and the reason in problem.
bool UserFilePath(CVoStringW& path, CVoStringW* problem) {
    wchar_t folder[kMaxPath];
    if (!VO_GetStoragePath(folder, kMaxPath, 1)) {
        CVoStringW why = Wide(VO_GetFileLayer().LastError());
        std::vector<wchar_t> wide(4096);
        if (!VO_GetStoragePath(wide.data(), wide.size(), 0)) {
            path.Empty();
            if (problem)
                *problem = L"there is no storage folder";
            return false;
        }
        path = wide.data();
        path += kFileName;
        if (problem && path.GetLength() >= static_cast<int>(kMaxPath))
            *problem = L"the path is longer than 259 characters";
        else if (problem)
            *problem = CVoStringW(L"the storage folder cannot be created") +
                       (why.IsEmpty() ? CVoStringW() : CVoStringW(L": ") + why);
        return false;
    }
    path = folder;
    path += kFileName;
    if (path.GetLength() >= static_cast<int>(kMaxPath)) {
        if (problem)
            *problem = L"the path is longer than 259 characters";
        return false;
    }
    return true;
}

bool Decodes(const std::string& bytes) {
    CVoLiteVariantR r;
    return r.LoadFromBytes(bytes.data(), bytes.size()) == 0;
}

// Reads the user file into r as a load takes it. A damaged file is moved aside (a backup may
// then take its place); one that is there but cannot be read stays where it is, and a save
// replaces it only after reading it.
void ReadUserFile(const CVoStringW& path, CVoLiteVariantR& r, SFileState& state) {
    const CVoStringW reported = state.m_bUnreadable ? state.m_strUnreadable : CVoStringW();
    state = SFileState();
    state.m_bKnown = true;
    const CFileLock lock(path, kLoadWaitMs);
    std::string bytes;
    std::wstring why;
    EVoReadResult read = VO_ReadFileRecoveringEx(path.c_str(), bytes, &Decodes, &why);
    if (read == eVoReadOk && r.LoadFromBytes(bytes.data(), bytes.size()) != 0) {
        if (VO_MoveFileAside(path.c_str())) {
            read = VO_ReadFileRecoveringEx(path.c_str(), bytes, &Decodes, &why);
            if (read == eVoReadOk)
                r.LoadFromBytes(bytes.data(), bytes.size());
        } else {
            state.m_bDamagedInPlace = true;
        }
    }
    if (read == eVoReadFailed) {
        state.m_bUnreadable = true;
        state.m_strUnreadable = Wide(why);
        if (state.m_strUnreadable == reported && !reported.IsEmpty())
            return; // a reload in the same plight says nothing new
        const std::string message =
            "The user file " + VO_Utf8FromWide(DisplayPath(path).c_str()) + " cannot be read (" +
            VO_Utf8FromWide(state.m_strUnreadable.c_str()) +
            "). It is kept as it is; what this program stores is merged into it once it can be "
            "read again.";
        VO_ReportProblem(message.c_str());
    }
}

SUserFileSaveStatus NotSaved(SUserFileSaveStatus status, const CVoStringW& reason) {
    status.m_eResult = eUserFileNotSaved;
    status.m_strReason = reason;
    return status;
}

// Writes the user file with what the records hold, merged with what other processes stored
// since this one loaded. Entries that had to take other names are listed in renamed.
SUserFileSaveStatus SaveUserFile(const CVoFilterDatabase& db, const CFilterItem* items,
                                 unsigned count, std::vector<SMergeRename>& renamed) {
    SUserFileSaveStatus status;
    // An empty database was never loaded (or was emptied): it holds nothing of the user's.
    if (count == 0)
        return status;
    CVoStringW path;
    CVoStringW problem;
    const bool havePath = UserFilePath(path, &problem);
    status.m_strFile = DisplayPath(path);
    if (!havePath)
        return NotSaved(status, problem);
    SFileState& state = s_files[path];
    // A file that could not be read when it was loaded is read again below: what it holds is
    // merged in like another process's additions, or, while it still cannot be read, it is
    // kept and the save reports why.
    const CFileLock lock(path, kSaveWaitMs);
    if (!lock.Held())
        return NotSaved(status, L"cannot lock OpticalFilters.bin.lock: " + lock.Problem());
    IVoFileLayer& fs = VO_GetFileLayer();
    if (!state.m_bKnown) {
        // Never loaded here: the file's content is not in this database, so storing the
        // database would only lose it.
        for (const wchar_t* suffix : {L"", L".tmp", L".bak"}) {
            if (fs.Exists((path + suffix).c_str()))
                return status;
        }
    }
    std::wstring why;
    if (state.m_bDamagedInPlace) {
        if (fs.Exists(path.c_str()) && !VO_MoveFileAside(path.c_str(), &why))
            return NotSaved(status, L"it is damaged and " + Wide(why));
        state.m_bDamagedInPlace = false;
    }
    SUserFileContent ours = ContentOfRecords(items, count, s_aSearchList);
    std::string bytes;
    CVoLiteVariantR onDisk;
    const EVoReadResult read = VO_ReadFileRecoveringEx(path.c_str(), bytes, &Decodes, &why);
    if (read == eVoReadFailed)
        return NotSaved(status, L"it could not be read, and it is kept: " + Wide(why));
    const bool merge = read == eVoReadOk && onDisk.LoadFromBytes(bytes.data(), bytes.size()) == 0;
    // Damaged since it was loaded: kept aside like any damaged file.
    if (read == eVoReadOk && !merge && !VO_MoveFileAside(path.c_str(), &why))
        return NotSaved(status, L"it is damaged and " + Wide(why));
    CVoLiteVariantW w;
    const auto builtInName = [&db](const CVoStringW& name) {
        unsigned index = 0;
        return db.FindFilter(name, index, eNameBase) == 0 ||
               db.FindFilter(name, index, eNameShown) == 0;
    };
    SUserFileContent written =
        merge
            ? MergeContent(state.m_cBase, ours, ContentOfTree(onDisk),
                           state.m_bDiskFromLoad ? &state.m_cDisk : nullptr, &renamed, builtInName)
            : ours;
    WriteContent(w, written);
    CVoLiteVariantR tree;
    w.Finalize(tree, 0);
    if (!VO_ReplaceFileContents(path.c_str(), tree.SaveToBytes(), &why)) {
        renamed.clear();
        return NotSaved(status, Wide(why));
    }
    // What this process holds is on disk now (under the names the merge gave it); entries
    // only the file has stay other processes'.
    ApplyRenames(ours, renamed);
    state.m_bKnown = true;
    state.m_bUnreadable = false;
    state.m_cBase = std::move(ours);
    state.m_cDisk = SUserFileContent();
    state.m_bDiskFromLoad = false;
    for (const SMergeRename& r : renamed) {
        if (r.m_strNewShownName != r.m_strShownName)
            status.m_aRenamed.emplace_back(r.m_strShownName, r.m_strNewShownName);
    }
    status.m_eResult = eUserFileSaved;
    return status;
}

CVoStringW Read(const CVoLiteVariantR& r, const wchar_t* key) {
    CVoStringW value;
    r.GetCVoStringW(value, key);
    return value;
}

// Every column but Ti, read from the current level as the file has them (ZiZ shortened as the
// rule says).
void ReadOtherColumns(const CVoFilterDatabase& db, const CVoLiteVariantR& r, CFilterItem& item) {
    const EVoOpticalFilterPlacement placement = item.m_cOpticalFilter.GetPlacement();
    for (const SStandNameColumn& column : kStandNameColumns) {
        if (column.member == &CFilterItem::m_wcTiName)
            continue;
        SetStandNameColumn(item.*column.member,
                           LoadedStandName(db, column, Read(r, column.fileKey), placement).c_str());
    }
}

// The Ti name as the file gives it, shortened as the rule says.
CVoStringW TiNameFromFile(const CVoFilterDatabase& db, const CVoLiteVariantR& r,
                          EVoOpticalFilterPlacement placement) {
    const SStandNameColumn& ti = kStandNameColumns[0];
    return LoadedStandName(db, ti, Read(r, ti.fileKey), placement);
}

} // namespace

std::vector<CVoStringW>& GetSearchList() {
    return s_aSearchList;
}

bool GetUserFilePath(CVoStringW& path) {
    CVoStringW full;
    if (!UserFilePath(full, nullptr))
        return false;
    path = full;
    return true;
}

SUserFileSaveStatus GetLastSaveStatus() {
    return s_lastSave;
}

bool LockUserFile(CVoStringW* problem, CVoStringW* file) {
    CVoStringW path;
    const bool havePath = UserFilePath(path, problem);
    if (file)
        *file = DisplayPath(path);
    if (!havePath)
        return false;
    if (s_held.m_nDepth > 0) {
        if (s_held.m_strPath != path) {
            if (problem)
                *problem = L"another user file is locked already";
            return false;
        }
        ++s_held.m_nDepth;
        return true;
    }
    IVoFileLayer& layer = VO_GetFileLayer();
    void* lock = layer.Lock(LockPath(path).c_str(), kSaveWaitMs);
    if (!lock) {
        if (problem)
            *problem = L"cannot lock OpticalFilters.bin.lock: " + Wide(layer.LastError());
        return false;
    }
    s_held.m_strPath = path;
    s_held.m_pLayer = &layer;
    s_held.m_pLock = lock;
    s_held.m_nDepth = 1;
    return true;
}

void UnlockUserFile() {
    if (s_held.m_nDepth == 0 || --s_held.m_nDepth > 0)
        return;
    s_held.m_pLayer->Unlock(s_held.m_pLock);
    s_held = SHeldLock();
}

int CVoFilterDatabase::Save() {
    SaveFiltersToVariant();
    return 0;
}

int CVoFilterDatabase::SaveFiltersToVariant() {
    s_lastSave = SUserFileSaveStatus();
    s_lastSave.m_eResult = eUserFileNotSaved;
    try {
        std::vector<SMergeRename> renamed;
        s_lastSave = SaveUserFile(*this, m_pItems, m_uCount, renamed);
        // The records take the names they were stored under, so that this process and the
        // file go on naming them alike.
        for (const SMergeRename& r : renamed) {
            for (unsigned i = 0; FindName(eColumnBaseName, r.m_strBaseName, i, kAnyPlacement, i);
                 ++i) {
                CVoOpticalFilter& f = m_pItems[i].m_cOpticalFilter;
                if ((m_pItems[i].m_eFilterType == eFilterTypeUser) != r.m_bUserFilter ||
                    f.GetName() != r.m_strShownName)
                    continue;
                f.SetName(r.m_strNewBaseName);
                f.SetUserName(r.m_strNewUserName);
                NoteChanged(i);
                break;
            }
        }
    } catch (...) {
        // Out of memory while building the tree: nothing was written, the old file stays.
        try {
            s_lastSave.m_strReason = L"out of memory";
        } catch (...) {
        }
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
    SetStandNameColumn(item.m_wcTiName, TiNameFromFile(*this, r, placement).c_str());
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
            SetStandNameColumn(item.m_wcTiName, TiNameFromFile(*this, r, placement).c_str());
        ReadOtherColumns(*this, r, item);
        NoteChanged(i);
    }
}

int CVoFilterDatabase::LoadUserFile() {
    CVoLiteVariantR r;
    CVoStringW path;
    SFileState* state = nullptr;
    if (UserFilePath(path, nullptr)) {
        state = &s_files[path];
        ReadUserFile(path, r, *state);
    }
    const SUserFileContent stored = ContentOfTree(r);
    if (state) {
        state->m_cBase = stored;
        state->m_cDisk = stored;
        state->m_bDiskFromLoad = true;
    }
    if (r.LevelBegin(L"OpticalFilters", nullptr) == 0) {
        unsigned children = 0;
        if (r.LevelBegin(L"CustomFilter", &children) == 0) {
            if (m_uCount > 0xFFFFFFFFu - children || CheckSize(m_uCount + children) != 0) {
                r.LevelEnd();
                r.LevelEnd();
                return eDbNoRoom;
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
        r.LevelEnd();
    }
    // What the file holds as this database now holds it (before the legacy store adds what
    // is not in the file yet), so that a save can tell what this process changed.
    if (state)
        state->m_cBase =
            ContentAsLoaded(ContentOfRecords(m_pItems, m_uCount, stored.m_aSearch), stored);
    if (stored.m_bSearchListStored) {
        s_aSearchList = stored.m_aSearch;
        if (LoadFiltersFromReg() != 0)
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
        return eDbNoRoom;
    for (unsigned i = 0; i < children; ++i) {
        const CVoVariant& child = store.GetChild(i);
        if (child.GetRunType() != L"RVoOpticalFilter")
            continue;
        CFilterItem& item = m_pItems[m_uCount];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        if (CVoOpticalFilter::LoadFromVariant(item.m_cOpticalFilter, child) != 0)
            continue;
        for (const SStandNameColumn& c : kStandNameColumns) {
            CVoStringW name = child.GetString(CVoStringW(c.fileKey), CVoStringW());
            if (c.member == &CFilterItem::m_wcDi2Name)
                name.TrimRight();
            SetStandNameColumn(item.*c.member, name.c_str());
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
        return eDbNoFilter;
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
        return key > 0 ? 0 : eDbNoFilter;
    if (key == 0)
        return eDbNoFilter;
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
