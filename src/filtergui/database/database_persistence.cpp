// The user file: user filters whole, the user names and stand names of built-in filters, and
// the browser's search history; and the import of the legacy registry store.
#include "filtergui/filter_database.h"

#include "catalogues/builtin_names.h"

#include "stand_name_rule.h"
#include "user_file_content.h"

#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"
#include "filtergui/vo_translation.h"
#include "filtergui/vo_utf.h"
#include "filtergui/vo_variant.h"

#include "filter_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
    SContentPrint m_cBase;
    // There was no file when this process loaded, so m_cBase is the built-in catalogues'
    // content; it is worked out only when a save finds a file to merge with.
    bool m_bBaseIsBuiltIn = false;
    // The file as this process loaded it, until this process writes it: a save compares it
    // with the file to tell entries that load dropped. After a save m_cBase holds what this
    // process stored, and every entry of the file that it does not hold is another's.
    SContentPrint m_cDisk;
    bool m_bDiskFromLoad = false;
    // The file as this process last read or wrote it: a save that finds it so has nothing to
    // merge.
    bool m_bHaveStamp = false;
    SVoFileStamp m_stamp;
};
std::map<CVoStringW, SFileState> s_files;

// Where a load of the user file collects the prints of the file's entries.
SContentPrint* s_pLoadPrints = nullptr;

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

// The header, whose checksum covers everything after it.
constexpr size_t kStampedBytes = 20;

// Remembers the file at path as the bytes read from or written to it (their size and first
// bytes), when it still is.
void Stamp(SFileState& state, const CVoStringW& path, size_t size, const std::string& head) {
    SVoFileStamp stamp;
    state.m_bHaveStamp = VO_GetFileLayer().Stamp(path.c_str(), kStampedBytes, stamp) &&
                         stamp.m_uSize == size && stamp.m_head == head;
    state.m_stamp = state.m_bHaveStamp ? stamp : SVoFileStamp();
}

// Loads bytes into r, taking them over; false when they do not decode.
bool LoadStamped(SFileState& state, const CVoStringW& path, std::string& bytes,
                 CVoLiteVariantR& r) {
    const size_t size = bytes.size();
    const std::string head = bytes.substr(0, kStampedBytes);
    if (r.LoadFromBytes(std::move(bytes)) != 0)
        return false;
    Stamp(state, path, size, head);
    return true;
}

bool SamePrints(const SContentPrint& a, const SContentPrint& b) {
    const auto same = [](const std::vector<SEntryPrint>& x, const std::vector<SEntryPrint>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const SEntryPrint& p, const SEntryPrint& q) {
                              return p.m_uPrint == q.m_uPrint && p.m_strKey == q.m_strKey;
                          });
    };
    return same(a.m_aCustom, b.m_aCustom) && same(a.m_aNames, b.m_aNames) &&
           a.m_aSearch == b.m_aSearch;
}

bool Unchanged(const SFileState& state, const CVoStringW& path) {
    SVoFileStamp now;
    return state.m_bHaveStamp && !state.m_bUnreadable &&
           VO_GetFileLayer().Stamp(path.c_str(), kStampedBytes, now) && now == state.m_stamp;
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
    if (read == eVoReadOk && !LoadStamped(state, path, bytes, r)) {
        if (VO_MoveFileAside(path.c_str())) {
            read = VO_ReadFileRecoveringEx(path.c_str(), bytes, &Decodes, &why);
            if (read == eVoReadOk)
                LoadStamped(state, path, bytes, r);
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
// builtInBase gives the content of the built-in catalogues alone.
SUserFileSaveStatus SaveUserFile(const CVoFilterDatabase& db, const CFilterItem* items,
                                 unsigned count, std::vector<SMergeRename>& renamed,
                                 const std::function<SContentPrint()>& builtInBase) {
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
    CVoLiteVariantW w;
    SContentPrint stored;
    bool writtenAsHeld = true;
    if (Unchanged(state, path)) {
        // Nobody wrote the file since this process last read or wrote it: there is nothing to
        // merge, and the records are written as they are.
        WriteRecords(w, items, count, s_aSearchList);
        stored = PrintOfRecords(items, count, s_aSearchList);
    } else {
        SUserFileContent ours = ContentOfRecords(items, count, s_aSearchList);
        std::string bytes;
        CVoLiteVariantR onDisk;
        const EVoReadResult read = VO_ReadFileRecoveringEx(path.c_str(), bytes, &Decodes, &why);
        if (read == eVoReadFailed)
            return NotSaved(status, L"it could not be read, and it is kept: " + Wide(why));
        const bool merge = read == eVoReadOk && onDisk.LoadFromBytes(std::move(bytes)) == 0;
        // Damaged since it was loaded: kept aside like any damaged file.
        if (read == eVoReadOk && !merge && !VO_MoveFileAside(path.c_str(), &why))
            return NotSaved(status, L"it is damaged and " + Wide(why));
        if (merge) {
            const auto builtInName = [&db](const CVoStringW& name) {
                unsigned index = 0;
                return db.FindFilter(name, index, eNameBase) == 0 ||
                       db.FindFilter(name, index, eNameShown) == 0;
            };
            if (state.m_bBaseIsBuiltIn)
                state.m_cBase = builtInBase();
            const SUserFileContent merged = MergeContent(
                state.m_cBase, ours, ContentOfTree(onDisk),
                state.m_bDiskFromLoad ? &state.m_cDisk : nullptr, &renamed, builtInName);
            WriteContent(w, merged);
            ApplyRenames(ours, renamed);
            // The file holds what the records write only when nothing of others' is in it.
            writtenAsHeld = SamePrints(PrintOf(merged), PrintOf(ours));
        } else {
            WriteContent(w, ours);
        }
        // What this process holds is on disk now (under the names the merge gave it); entries
        // only the file has stay other processes'.
        stored = PrintOf(ours);
    }
    const std::string written = w.TakeBytes();
    if (written.empty()) {
        renamed.clear();
        return NotSaved(status, L"the filters are more than the file can hold");
    }
    if (!VO_ReplaceFileContents(path.c_str(), written, &why)) {
        renamed.clear();
        return NotSaved(status, Wide(why));
    }
    state.m_bKnown = true;
    state.m_bUnreadable = false;
    state.m_cBase = std::move(stored);
    state.m_bBaseIsBuiltIn = false;
    state.m_cDisk = SContentPrint();
    state.m_bDiskFromLoad = false;
    if (writtenAsHeld)
        Stamp(state, path, written.size(), written.substr(0, kStampedBytes));
    else
        state.m_bHaveStamp = false;
    for (const SMergeRename& r : renamed) {
        if (r.m_strNewShownName != r.m_strShownName)
            status.m_aRenamed.emplace_back(r.m_strShownName, r.m_strNewShownName);
    }
    status.m_eResult = eUserFileSaved;
    return status;
}

using StoredColumns = std::array<CVoStringW, kStoredColumnCount>;

// The stand names as the file gives them.
StoredColumns ReadColumns(const CVoLiteVariantR& r) {
    StoredColumns columns;
    for (size_t i = 0; i < kStoredColumnCount; ++i)
        r.GetCVoStringW(columns[i], kStandNameColumns[i].fileKey);
    return columns;
}

// Sets the record's stand names from the file's, shortened as the rule says; Ti only when
// withTi.
void SetColumns(const CVoFilterDatabase& db, const StoredColumns& columns, bool withTi,
                CFilterItem& item) {
    const EVoOpticalFilterPlacement placement = item.m_cOpticalFilter.GetPlacement();
    for (size_t i = 0; i < kStoredColumnCount; ++i) {
        const SStandNameColumn& column = kStandNameColumns[i];
        if (column.member == &CFilterItem::m_wcTiName && !withTi)
            continue;
        SetStandNameColumn(item.*column.member,
                           LoadedStandName(db, column, columns[i], placement).c_str());
    }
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
        const auto builtInBase = [] {
            CVoFilterDatabase builtIn;
            builtIn.LoadBuiltInCatalogues();
            SContentPrint base = PrintOfRecords(builtIn.m_pItems, builtIn.m_uCount, {});
            base.m_bSearchListStored = false;
            return base;
        };
        s_lastSave = SaveUserFile(*this, m_pItems, m_uCount, renamed, builtInBase);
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
    const uint32_t type = r.Get(L"m_eFilterType", 0);
    const StoredColumns columns = ReadColumns(r);
    s_pLoadPrints->m_aCustom.push_back({item.m_cOpticalFilter.GetOriginalName(),
                                        StoredEntryPrint(type, columns, item.m_cOpticalFilter)});
    item.m_eFilterType = static_cast<EFilterType>(type);
    SetColumns(*this, columns, true, item);
    unsigned existing = 0;
    if (FindFilter(item.m_cOpticalFilter.GetOriginalName(), existing, eNameBase) == 0)
        return; // a built-in filter of that name wins
    ++m_uCount;
}

void CVoFilterDatabase::LoadNameOverride(CVoLiteVariantR& r) {
    CVoOpticalFilter names;
    if (CVoOpticalFilter::LoadUserNameFromLiteVariant(names, r) != 0)
        return;
    const StoredColumns columns = ReadColumns(r);
    s_pLoadPrints->m_aNames.push_back(
        {names.GetOriginalName(), StoredEntryPrint(r.Get(L"m_eFilterType", 0), columns, names)});
    const CVoStringW& base = names.GetOriginalName();
    for (unsigned i = 0; FindName(eColumnBaseName, base, i, kAnyPlacement, i); ++i) {
        CFilterItem& item = m_pItems[i];
        item.m_cOpticalFilter.SetUserName(names.GetName());
        // Chroma records keep the Ti names of their catalogue.
        SetColumns(*this, columns, item.m_eFilterType != eFilterTypeChroma, item);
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
    // The file's entries as it holds them, taken while the records are loaded from it.
    SContentPrint stored;
    s_pLoadPrints = &stored;
    const bool inFile = r.LevelBegin(L"OpticalFilters", nullptr) == 0;
    if (inFile) {
        unsigned children = 0;
        if (r.LevelBegin(L"CustomFilter", &children) == 0) {
            if (m_uCount > 0xFFFFFFFFu - children || CheckSize(m_uCount + children) != 0) {
                s_pLoadPrints = nullptr;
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
        stored.m_bSearchListStored = ReadSearchHistory(r, stored.m_aSearch);
    }
    r.LevelEnd();
    s_pLoadPrints = nullptr;
    // What the file holds as this database now holds it (before the legacy store adds what
    // is not in the file yet), so that a save can tell what this process changed. Without a
    // file, and with only the built-in catalogues loaded, that is worked out when needed.
    if (state) {
        state->m_bBaseIsBuiltIn = !inFile && m_uCount == catalogue::kBuiltInRecords;
        state->m_cBase =
            state->m_bBaseIsBuiltIn
                ? SContentPrint()
                : ContentAsLoaded(PrintOfRecords(m_pItems, m_uCount, stored.m_aSearch), stored);
        state->m_cDisk = std::move(stored);
        state->m_bDiskFromLoad = true;
    }
    const SContentPrint& file = state ? state->m_cDisk : stored;
    if (file.m_bSearchListStored) {
        s_aSearchList = file.m_aSearch;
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
