// The user file's content as entries with the base name as their key, so that a save can fold
// in what other processes stored after this one loaded.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/vo_export.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

class CVoLiteVariantR;
class CVoLiteVariantW;

constexpr size_t kStoredColumnCount = std::size(kStandNameColumns);

// One child of "CustomFilter" (a user filter, whole) or of "UserName" (the names of any other
// filter: m_cFilter then holds only its base name and user name).
struct SStoredEntry {
    uint32_t m_uType = 0;
    CVoOpticalFilter m_cFilter;
    // As the file has them: Ti, Di2, RE2000, LV, 90i, ZiZ, ZAZ.
    std::array<CVoStringW, kStoredColumnCount> m_aColumns;

    const CVoStringW& Key() const { return m_cFilter.GetOriginalName(); }
};

struct SUserFileContent {
    std::vector<SStoredEntry> m_aCustom;
    std::vector<SStoredEntry> m_aNames;
    std::vector<CVoStringW> m_aSearch;
    // The file has the search history's level (loading then asks about the legacy store).
    bool m_bSearchListStored = false;
};

FILTERGUI_API bool SameEntry(const SStoredEntry& a, const SStoredEntry& b);

// What a save needs to know of content it compares with rather than writes: each entry's key
// and a fingerprint of everything SameEntry compares (equal entries, equal prints).
struct SEntryPrint {
    CVoStringW m_strKey;
    uint64_t m_uPrint = 0;
};

struct SContentPrint {
    std::vector<SEntryPrint> m_aCustom;
    std::vector<SEntryPrint> m_aNames;
    std::vector<CVoStringW> m_aSearch;
    bool m_bSearchListStored = false;
};

FILTERGUI_API uint64_t EntryPrint(const SStoredEntry& entry);
FILTERGUI_API SContentPrint PrintOf(const SUserFileContent& content);
// The print of an entry as ContentOfTree would take it from the file: its type, its stand
// names and its filter (whole, or only its names) as stored.
FILTERGUI_API uint64_t StoredEntryPrint(uint32_t type,
                                        const std::array<CVoStringW, kStoredColumnCount>& columns,
                                        const CVoOpticalFilter& filter);
// Reads the search history from the level "OpticalFilters" (the reader is in it); false when
// the file has none.
FILTERGUI_API bool ReadSearchHistory(CVoLiteVariantR& r, std::vector<CVoStringW>& search);
// The print of ContentOfRecords(items, count, search), without copying the records.
FILTERGUI_API SContentPrint PrintOfRecords(const CFilterItem* items, unsigned count,
                                           const std::vector<CVoStringW>& search);

// What a save of these records and this search history stores, in database order.
FILTERGUI_API SUserFileContent ContentOfRecords(const CFilterItem* items, unsigned count,
                                                const std::vector<CVoStringW>& search);
// The entries of a file's tree that a load would take (an entry it would skip is left out);
// names exactly as stored.
FILTERGUI_API SUserFileContent ContentOfTree(CVoLiteVariantR& tree);
// The whole tree of the file, "OpticalFilters" and everything below it.
FILTERGUI_API void WriteContent(CVoLiteVariantW& writer, const SUserFileContent& content);
// The same tree as WriteContent(writer, ContentOfRecords(items, count, search)).
FILTERGUI_API void WriteRecords(CVoLiteVariantW& writer, const CFilterItem* items, unsigned count,
                                const std::vector<CVoStringW>& search);

// What a load took the file to hold: its entries as the loaded database holds them, and the
// file's entries that the database could not take (so that the next save drops those, as it
// always did). The search history is the file's.
FILTERGUI_API SUserFileContent ContentAsLoaded(const SUserFileContent& held,
                                               const SUserFileContent& stored);
// The same with prints: held's entries, then those of stored whose key held lacks.
FILTERGUI_API SContentPrint ContentAsLoaded(SContentPrint held, const SContentPrint& stored);

// A filter that a save stored under another name than this process gave it: another process
// had meanwhile stored a filter that shows that name (or has that base name).
struct SMergeRename {
    // A user filter; else the names of a built-in filter.
    bool m_bUserFilter = true;
    CVoStringW m_strBaseName;
    CVoStringW m_strShownName;
    CVoStringW m_strNewBaseName;
    CVoStringW m_strNewUserName;
    CVoStringW m_strNewShownName;
};

// Three-way merge per section and key: base is what this process last took the file to hold,
// ours what it holds now, theirs what the file holds now. An entry that this process added,
// changed or deleted keeps this process's version; any other entry takes the file's (so
// entries that other processes added or changed are kept, and ones they deleted stay
// deleted). Our entries come first, in our order; entries that only the file has follow in its
// order. Search texts that appeared in the file and that this process neither had nor has are
// kept in front of ours (oldest first). With disk, the file as this process loaded it: an entry
// unchanged on both sides keeps this process's form of it, one that the file never held is
// kept, and one that the load dropped stays out.
//
// No two filters of the result share a shown name or a user filter's base name: where an entry
// that this process added or changed meets one that another process added or changed, the
// other's keeps its name and ours takes a free one (FreeFilterName; also free of what
// takenElsewhere reports, such as built-in names); each such entry is listed in renamed.
FILTERGUI_API SUserFileContent MergeContent(
    const SUserFileContent& base, const SUserFileContent& ours, const SUserFileContent& theirs,
    const SUserFileContent* disk = nullptr, std::vector<SMergeRename>* renamed = nullptr,
    const std::function<bool(const CVoStringW&)>& takenElsewhere = {});
// The same merge, knowing base and disk by their prints only.
FILTERGUI_API SUserFileContent MergeContent(
    const SContentPrint& base, const SUserFileContent& ours, const SUserFileContent& theirs,
    const SContentPrint* disk = nullptr, std::vector<SMergeRename>* renamed = nullptr,
    const std::function<bool(const CVoStringW&)>& takenElsewhere = {});

// Gives the entries of content the names that a merge gave them.
FILTERGUI_API void ApplyRenames(SUserFileContent& content,
                                const std::vector<SMergeRename>& renamed);
