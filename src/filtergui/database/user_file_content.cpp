/*
 * Turns a database's user filters, renamings, stand names and search history into the user file's
 * OpticalFilters tree and back, and merges this process's content with the file's when other
 * processes have written it since. Whole user filters go under CustomFilter and names-only entries
 * of built-in filters under UserName, both chosen by StoredAs. Entries are matched across versions
 * by slot (a base name with its count of earlier namesakes) and compared by 64-bit prints, so
 * content as loaded can be kept as an SContentPrint. MergeContent picks a version per slot with
 * MergeEntries, then CNameClashes renames this process's entries that meet newer names from
 * elsewhere.
 */
#include "user_file_content.h"

#include "filter_rules.h"

#include "filtergui/vo_litevariant.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

// A search history holds a handful of texts; a file claiming more is damaged.
constexpr int kMaxSearchEntries = 1000;

// Two missing spectra are alike, a missing one matches no spectrum, not even an empty one, and
// points compare exactly, so a NaN wavelength never matches, not even itself.
bool SameSpectrum(const CVoOpticalFilterSpectrum* a, const CVoOpticalFilterSpectrum* b) {
    if (!a || !b)
        return a == b;
    if (a->GetCount() != b->GetCount())
        return false;
    for (unsigned i = 0; i < a->GetCount(); ++i) {
        SVoOFSpectrumPoint p, q;
        a->GetPoint(i, p);
        b->GetPoint(i, q);
        if (p.m_eType != q.m_eType || p.m_dWavelength != q.m_dWavelength)
            return false;
    }
    return true;
}

// Compares the stored names (base and user) and every other field.
bool SameFilter(const CVoOpticalFilter& a, const CVoOpticalFilter& b) {
    return a.GetOriginalName() == b.GetOriginalName() &&
           a.GetUserFilterName() == b.GetUserFilterName() && a.GetPlacement() == b.GetPlacement() &&
           a.GetNature() == b.GetNature() && a.GetSpectrumType() == b.GetSpectrumType() &&
           a.GetColor() == b.GetColor() &&
           SameSpectrum(a.GetExcitationSpectrum(), b.GetExcitationSpectrum()) &&
           SameSpectrum(a.GetEmissionSpectrum(), b.GetEmissionSpectrum()) &&
           SameSpectrum(a.GetMirrorSpectrum(), b.GetMirrorSpectrum());
}

bool HasStandNames(const CFilterItem& item) {
    return std::any_of(std::begin(kStandNameColumns), std::end(kStandNameColumns),
                       [&](const SStandNameColumn& c) { return (item.*c.member)[0] != L'\0'; });
}

// Fingerprints for comparing entries without keeping them: every field SameEntry compares is
// mixed in, each with its length, so that no two different entries are likely to agree.
class CPrinter {
public:
    void Add(uint64_t v) {
        m_uHash = (m_uHash ^ v) * 0x9E3779B97F4A7C15ull;
        m_uHash ^= m_uHash >> 29;
    }
    void Add(const wchar_t* text, size_t length) {
        // The length goes in first so that texts split differently print differently: columns "ab"
        // and "c" print unlike "a" and "bc".
        Add(static_cast<uint64_t>(length));
        for (size_t i = 0; i < length; ++i)
            Add(static_cast<uint64_t>(static_cast<uint32_t>(text[i])));
    }
    void Add(const CVoStringW& text) { Add(text.c_str(), static_cast<size_t>(text.GetLength())); }
    void Add(const CVoOpticalFilterSpectrum* spectrum) {
        if (!spectrum) {
            // A missing spectrum mixes in a value that no unsigned count can take.
            Add(~0ull);
            return;
        }
        Add(static_cast<uint64_t>(spectrum->GetCount()));
        for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
            SVoOFSpectrumPoint p;
            spectrum->GetPoint(i, p);
            // -0.0 and 0.0 compare equal; so must their prints.
            const double nm = p.m_dWavelength == 0 ? 0.0 : p.m_dWavelength;
            // NaN equals nothing, not even itself: no two prints of it agree either.
            if (nm != nm) {
                // Each NaN mixes in a fresh number, so two prints with a NaN never agree, just as
                // SameSpectrum never finds them alike; the counter is atomic so that concurrent
                // prints never draw one number.
                static std::atomic<uint64_t> s_uNaN{0};
                Add(++s_uNaN);
            }
            uint64_t bits = 0;
            // The exact bit pattern goes in, so with zero's sign removed two prints agree on a
            // point just when the wavelengths are equal.
            std::memcpy(&bits, &nm, sizeof bits);
            Add(static_cast<uint64_t>(p.m_eType));
            Add(bits);
        }
    }
    // Everything of a filter but its names.
    void AddRest(const CVoOpticalFilter& f) {
        // The order of these fields, and of the names before them, must be the same in RecordPrint
        // and StoredEntryPrint.
        Add(static_cast<uint64_t>(f.GetPlacement()));
        Add(static_cast<uint64_t>(f.GetNature()));
        Add(static_cast<uint64_t>(f.GetSpectrumType()));
        Add(static_cast<uint64_t>(f.GetColor()));
        Add(f.GetExcitationSpectrum());
        Add(f.GetEmissionSpectrum());
        Add(f.GetMirrorSpectrum());
    }
    uint64_t Value() const { return m_uHash ^ (m_uHash >> 31); }

private:
    uint64_t m_uHash = 0xCBF29CE484222325ull;
};

// The filter of a names entry holds only the names; the rest is a new filter's.
const CVoOpticalFilter& NamesOnly() {
    // A default filter: ContentOfRecords gives a names entry a fresh filter with only its names
    // set, so taking the rest from this one lets PrintOfRecords print a names entry as
    // ContentOfRecords builds it.
    static const CVoOpticalFilter s_filter;
    return s_filter;
}

// Adds type, every stand column (its length taken by wcslen), base and user name, then the rest,
// in StoredEntryPrint's order, so a record prints like the entry EntryOfRecord would make of it.
uint64_t RecordPrint(const CFilterItem& item, const CVoOpticalFilter& rest) {
    CPrinter p;
    p.Add(static_cast<uint64_t>(static_cast<uint32_t>(item.m_eFilterType)));
    for (const SStandNameColumn& c : kStandNameColumns)
        p.Add(item.*c.member, std::wcslen(item.*c.member));
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    p.Add(f.GetOriginalName());
    p.Add(f.GetUserFilterName());
    p.AddRest(rest);
    return p.Value();
}

// How a save stores a record: whole (a user filter), only its names (a built-in filter renamed
// or given stand names), or not at all.
enum class EStored { eNone, eWhole, eNames };

// A built-in filter whose shown name is its base name and that has no stand names gets no entry.
EStored StoredAs(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    if (item.m_eFilterType == eFilterTypeUser)
        return EStored::eWhole;
    return f.GetName() != f.GetOriginalName() || HasStandNames(item) ? EStored::eNames
                                                                     : EStored::eNone;
}

// The filter is passed apart so that a names entry can carry a filter that holds only names.
SStoredEntry EntryOfRecord(const CFilterItem& item, const CVoOpticalFilter& filter) {
    SStoredEntry entry;
    entry.m_uType = static_cast<uint32_t>(item.m_eFilterType);
    entry.m_cFilter = filter;
    for (size_t i = 0; i < kStoredColumnCount; ++i)
        entry.m_aColumns[i] = item.*kStandNameColumns[i].member;
    return entry;
}

void ReadColumns(const CVoLiteVariantR& r, SStoredEntry& entry) {
    for (size_t i = 0; i < kStoredColumnCount; ++i)
        r.GetCVoStringW(entry.m_aColumns[i], kStandNameColumns[i].fileKey);
}

// The children of the named level that can be entered and whose filter (whole, or only its
// names) loads.
void ReadEntries(CVoLiteVariantR& r, const wchar_t* level,
                 int (*load)(CVoOpticalFilter&, CVoLiteVariantR&),
                 std::vector<SStoredEntry>& entries) {
    // Every LevelBegin and CurrentLevelBegin is closed with LevelEnd whether it succeeded or not,
    // so the reader's levels stay paired; a child whose filter fails to load is left out.
    if (r.LevelBegin(level) == 0) {
        for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
            SStoredEntry e;
            if (r.CurrentLevelBegin() == 0 && load(e.m_cFilter, r) == 0) {
                // A missing type reads as 0.
                e.m_uType = r.Get(L"m_eFilterType", 0);
                ReadColumns(r, e);
                entries.push_back(std::move(e));
            }
            r.LevelEnd();
        }
    }
    r.LevelEnd();
}

bool ReadSearchList(CVoLiteVariantR& r, std::vector<CVoStringW>& search) {
    const bool stored = r.LevelBegin(L"DatabaseFilters_SearchList") == 0;
    if (stored) {
        const int size = r.GetInt(L"size", 0);
        unsigned items = 0;
        // Without an items level, search is left as it was passed in.
        if (r.LevelBegin(L"items", &items) == 0) {
            // The list is as long as "size" says, but never longer than the entries that are
            // really there: a damaged size must not allocate without bound.
            const int kept = std::clamp(size, 0, std::min<int>(items, kMaxSearchEntries));
            search.resize(static_cast<size_t>(kept));
            int i = 0;
            for (r.FirstValue(); r.IsNextValue() && i < kept; r.NextValue(), ++i) {
                if (r.CurrentLevelBegin() == 0)
                    r.GetCVoStringW(search[static_cast<size_t>(i)], L"sText");
                r.LevelEnd();
            }
        }
        r.LevelEnd();
    }
    r.LevelEnd();
    // Tells whether the file had a search list at all, even an empty one.
    return stored;
}

// An entry's place among the entries: its base name and how many before it have that name.
using Slot = std::pair<CVoStringW, unsigned>;

template <typename Entry, typename KeyOf>
std::map<Slot, size_t> Slots(const std::vector<Entry>& entries, KeyOf key) {
    std::map<CVoStringW, unsigned> seen;
    std::map<Slot, size_t> slots;
    for (size_t i = 0; i < entries.size(); ++i)
        slots.emplace(Slot{key(entries[i]), seen[key(entries[i])]++}, i);
    return slots;
}

std::map<Slot, size_t> Slots(const std::vector<SStoredEntry>& entries) {
    return Slots(entries, [](const SStoredEntry& e) -> const CVoStringW& { return e.Key(); });
}

std::map<Slot, size_t> Slots(const std::vector<SEntryPrint>& entries) {
    return Slots(entries, [](const SEntryPrint& e) -> const CVoStringW& { return e.m_strKey; });
}

// Computed once, so the merge compares numbers rather than filters.
std::vector<uint64_t> Prints(const std::vector<SStoredEntry>& entries) {
    std::vector<uint64_t> prints;
    prints.reserve(entries.size());
    for (const SStoredEntry& e : entries)
        prints.push_back(EntryPrint(e));
    return prints;
}

// Where an entry of a merge's result comes from, for the rule that settles name clashes.
enum EOrigin {
    // In ours, at a slot that base lacks.
    eAddedHere,
    // In ours and base, with a print unlike base's.
    eChangedHere,
    // Added or changed by another process since this one last took the file in.
    eNewerThere,
    // Unchanged since this process read the file.
    eAsBefore,
};

struct SMerged {
    SStoredEntry entry;
    EOrigin origin;
};

// base holds the prints as this process loaded the file, ours the entries it holds now, theirs the
// file's entries now, and disk, when given, the prints of the file's entries as read. This
// process's entries keep their order; entries found only in the file follow.
std::vector<SMerged> MergeEntries(const std::vector<SEntryPrint>& base,
                                  const std::vector<SStoredEntry>& ours,
                                  const std::vector<SStoredEntry>& theirs,
                                  const std::vector<SEntryPrint>* disk) {
    const auto baseSlots = Slots(base);
    const auto ourSlots = Slots(ours);
    const auto theirSlots = Slots(theirs);
    const auto diskSlots = disk ? Slots(*disk) : decltype(baseSlots)();
    const std::vector<uint64_t> ourPrints = Prints(ours);
    const std::vector<uint64_t> theirPrints = Prints(theirs);
    std::vector<SMerged> merged;
    std::map<CVoStringW, unsigned> seen;
    for (size_t i = 0; i < ours.size(); ++i) {
        const SStoredEntry& o = ours[i];
        const Slot slot{o.Key(), seen[o.Key()]++};
        const auto b = baseSlots.find(slot);
        // Added or changed here: this process's version wins.
        if (b == baseSlots.end() || base[b->second].m_uPrint != ourPrints[i]) {
            merged.push_back({o, b == baseSlots.end() ? eAddedHere : eChangedHere});
            continue;
        }
        // Unchanged here: the file's version, or none when another process deleted it. An
        // entry the file still holds as this process loaded it keeps the form this process
        // holds it in (a load shortens overlong stand names, for example).
        const auto t = theirSlots.find(slot);
        // An unchanged entry stays as here when the file never held it or holds it as read, takes
        // the file's version when the file holds another, and is dropped when the file lost it.
        // E.g. base A 5, ours A 5, theirs A 7, disk A 5: theirs is taken as eNewerThere, since 7
        // is not 5.
        const auto d = diskSlots.find(slot);
        if (disk && d == diskSlots.end() && t == theirSlots.end())
            merged.push_back({o, eAsBefore}); // never in the file: nobody deleted it
        else if (disk && t != theirSlots.end() && d != diskSlots.end() &&
                 theirPrints[t->second] == (*disk)[d->second].m_uPrint)
            merged.push_back({o, eAsBefore});
        else if (t != theirSlots.end())
            merged.push_back({theirs[t->second], theirPrints[t->second] == base[b->second].m_uPrint
                                                     ? eAsBefore
                                                     : eNewerThere});
    }
    seen.clear();
    for (size_t i = 0; i < theirs.size(); ++i) {
        const SStoredEntry& t = theirs[i];
        const Slot slot{t.Key(), seen[t.Key()]++};
        // One the file already held when this process read it was dropped by that load (or
        // deleted here) and stays out.
        if (baseSlots.count(slot) || diskSlots.count(slot))
            continue;
        // Another process added it; when this process added one of that name too, both stay.
        const auto o = ourSlots.find(slot);
        // An identical entry that this process added at that slot is already in merged from the
        // first loop; a differing one leaves both.
        if (o == ourSlots.end() || ourPrints[o->second] != theirPrints[i])
            merged.push_back({t, eNewerThere});
    }
    return merged;
}

// Gives the entries that this process added or changed and that meet a newer entry of another
// process under one name (shown name, or a user filter's base name) free names.
class CNameClashes {
public:
    // Claims every base and shown name of both sections, so free names avoid them all; notes the
    // shown names of newer entries from elsewhere, and the base names only of newer user filters,
    // as only those can clash on a base name.
    CNameClashes(std::vector<SMerged>& custom, std::vector<SMerged>& names,
                 const std::function<bool(const CVoStringW&)>& takenElsewhere)
        : m_custom(custom), m_names(names), m_takenElsewhere(takenElsewhere) {
        for (const std::vector<SMerged>* section : {&m_custom, &m_names}) {
            for (const SMerged& m : *section) {
                const CVoOpticalFilter& f = m.entry.m_cFilter;
                Claim(f.GetOriginalName());
                Claim(f.GetName());
                if (m.origin != eNewerThere)
                    continue;
                m_theirShown.insert(FilterNameKey(f.GetName()));
                if (section == &m_custom)
                    m_theirBaseNames.insert(FilterNameKey(f.GetOriginalName()));
            }
        }
    }

    // Renames claim their new shown names as they go, so user filters, settled first, keep theirs
    // and later entries pick other names; names entries without a user name are left alone.
    void Settle(std::vector<SMergeRename>& renamed) {
        for (SMerged& m : m_custom) {
            if (m.origin == eAddedHere || m.origin == eChangedHere)
                SettleUserFilter(m, renamed);
        }
        for (SMerged& m : m_names) {
            // A built-in filter keeps its base name; only a name given here can yield.
            if ((m.origin == eAddedHere || m.origin == eChangedHere) &&
                !m.entry.m_cFilter.GetUserFilterName().IsEmpty() && ShownClashes(m.entry))
                Rename(m.entry, false, m.entry.m_cFilter.GetOriginalName(), FreeShownName(m.entry),
                       renamed);
        }
    }

private:
    void Claim(const CVoStringW& name) { m_claimed.insert(FilterNameKey(name)); }

    bool Taken(const CVoStringW& name) const {
        // Compared through FilterNameKey, that is over 256 units as the database compares;
        // takenElsewhere may be empty.
        return m_claimed.count(FilterNameKey(name)) || (m_takenElsewhere && m_takenElsewhere(name));
    }

    bool ShownClashes(const SStoredEntry& e) const {
        return m_theirShown.count(FilterNameKey(e.m_cFilter.GetName())) > 0;
    }

    // The current name is claimed, so the first candidate that can be free is name_1, then name_2,
    // and so on, as FreeFilterName tries them.
    CVoStringW FreeShownName(const SStoredEntry& e) const {
        return FreeFilterName(e.m_cFilter.GetName(),
                              [this](const CVoStringW& n) { return Taken(n); });
    }

    // A filter added here takes a free base name when its base name clashes or when it has no user
    // name; otherwise a shown clash gives it a new user name. E.g. "Cy5" added here without a user
    // name, meeting a newer "Cy5": its base name becomes "Cy5_1" when that is free. A filter
    // changed here whose base name alone clashes stays as it is.
    void SettleUserFilter(SMerged& m, std::vector<SMergeRename>& renamed) {
        const CVoOpticalFilter& f = m.entry.m_cFilter;
        const bool baseClashes = m_theirBaseNames.count(FilterNameKey(f.GetOriginalName())) > 0;
        const bool shownClashes = ShownClashes(m.entry);
        if (!baseClashes && !shownClashes)
            return;
        // A filter new here is stored under a free name of its own; one that other processes
        // knew keeps its base name (its identity) and shows another name.
        CVoStringW baseName = f.GetOriginalName();
        CVoStringW userName = f.GetUserFilterName();
        const bool newHere = m.origin == eAddedHere;
        if (newHere && (baseClashes || userName.IsEmpty())) {
            baseName = FreeFilterName(baseName, [this](const CVoStringW& n) { return Taken(n); });
            Claim(baseName);
        }
        if (shownClashes && !(newHere && userName.IsEmpty()))
            userName = FreeShownName(m.entry);
        if (baseName != f.GetOriginalName() || userName != f.GetUserFilterName())
            Rename(m.entry, true, baseName, userName, renamed);
    }

    void Rename(SStoredEntry& e, bool userFilter, const CVoStringW& baseName,
                const CVoStringW& userName, std::vector<SMergeRename>& renamed) {
        // The old base and shown names are kept so ApplyRenames can find the entry in another
        // copy; the new shown name is read back after the setters and claimed.
        SMergeRename r;
        r.m_bUserFilter = userFilter;
        r.m_strBaseName = e.m_cFilter.GetOriginalName();
        r.m_strShownName = e.m_cFilter.GetName();
        e.m_cFilter.SetName(baseName);
        e.m_cFilter.SetUserName(userName);
        r.m_strNewBaseName = baseName;
        r.m_strNewUserName = userName;
        r.m_strNewShownName = e.m_cFilter.GetName();
        Claim(r.m_strNewShownName);
        renamed.push_back(std::move(r));
    }

    std::vector<SMerged>& m_custom;
    std::vector<SMerged>& m_names;
    // Held by reference: the object must not outlive the function it was built from, as in
    // MergeContent, where it lives for one statement.
    const std::function<bool(const CVoStringW&)>& m_takenElsewhere;
    std::set<CVoStringW> m_claimed;
    std::set<CVoStringW> m_theirShown;
    std::set<CVoStringW> m_theirBaseNames;
};

std::vector<SStoredEntry> Entries(std::vector<SMerged>&& merged) {
    std::vector<SStoredEntry> entries;
    entries.reserve(merged.size());
    for (SMerged& m : merged)
        entries.push_back(std::move(m.entry));
    return entries;
}

bool Contains(const std::vector<CVoStringW>& list, const CVoStringW& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Unchanged here, the file's list wins. Otherwise texts new in the file come first, then this
// process's list: base [a, b], ours [c, a, b], theirs [d, a] give [d, c, a, b], b staying because
// this process still holds it.
std::vector<CVoStringW> MergeSearch(const std::vector<CVoStringW>& base,
                                    const std::vector<CVoStringW>& ours,
                                    const std::vector<CVoStringW>& theirs) {
    if (ours == base)
        return theirs;
    std::vector<CVoStringW> merged;
    for (const CVoStringW& t : theirs) {
        if (!Contains(base, t) && !Contains(ours, t) && !Contains(merged, t))
            merged.push_back(t);
    }
    merged.insert(merged.end(), ours.begin(), ours.end());
    return merged;
}

} // namespace

// A full comparison, where equal prints only make agreement likely.
bool SameEntry(const SStoredEntry& a, const SStoredEntry& b) {
    return a.m_uType == b.m_uType && a.m_aColumns == b.m_aColumns &&
           SameFilter(a.m_cFilter, b.m_cFilter);
}

uint64_t EntryPrint(const SStoredEntry& entry) {
    return StoredEntryPrint(entry.m_uType, entry.m_aColumns, entry.m_cFilter);
}

uint64_t StoredEntryPrint(uint32_t type, const std::array<CVoStringW, kStoredColumnCount>& columns,
                          const CVoOpticalFilter& filter) {
    CPrinter p;
    p.Add(static_cast<uint64_t>(type));
    for (const CVoStringW& column : columns)
        p.Add(column);
    p.Add(filter.GetOriginalName());
    p.Add(filter.GetUserFilterName());
    p.AddRest(filter);
    return p.Value();
}

bool ReadSearchHistory(CVoLiteVariantR& r, std::vector<CVoStringW>& search) {
    return ReadSearchList(r, search);
}

SContentPrint PrintOf(const SUserFileContent& content) {
    SContentPrint print;
    for (const SStoredEntry& e : content.m_aCustom)
        print.m_aCustom.push_back({e.Key(), EntryPrint(e)});
    for (const SStoredEntry& e : content.m_aNames)
        print.m_aNames.push_back({e.Key(), EntryPrint(e)});
    print.m_aSearch = content.m_aSearch;
    print.m_bSearchListStored = content.m_bSearchListStored;
    return print;
}

// Prints each record as ContentOfRecords would store it, without building the entries: whole user
// filters with their own filter, names entries with NamesOnly for the rest; the search list counts
// as stored.
SContentPrint PrintOfRecords(const CFilterItem* items, unsigned count,
                             const std::vector<CVoStringW>& search) {
    SContentPrint print;
    for (unsigned i = 0; i < count; ++i) {
        const CFilterItem& item = items[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        const EStored stored = StoredAs(item);
        if (stored == EStored::eWhole)
            print.m_aCustom.push_back({f.GetOriginalName(), RecordPrint(item, f)});
        else if (stored == EStored::eNames)
            print.m_aNames.push_back({f.GetOriginalName(), RecordPrint(item, NamesOnly())});
    }
    print.m_aSearch = search;
    print.m_bSearchListStored = true;
    return print;
}

SUserFileContent ContentOfRecords(const CFilterItem* items, unsigned count,
                                  const std::vector<CVoStringW>& search) {
    SUserFileContent content;
    for (unsigned i = 0; i < count; ++i) {
        const CFilterItem& item = items[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        const EStored stored = StoredAs(item);
        if (stored == EStored::eWhole) {
            content.m_aCustom.push_back(EntryOfRecord(item, f));
        } else if (stored == EStored::eNames) {
            // A fresh filter with only base and user name set; the rest stays as a new filter has
            // it.
            CVoOpticalFilter names;
            names.SetName(f.GetOriginalName());
            names.SetUserName(f.GetUserFilterName());
            content.m_aNames.push_back(EntryOfRecord(item, names));
        }
    }
    content.m_aSearch = search;
    content.m_bSearchListStored = true;
    return content;
}

SUserFileContent ContentOfTree(CVoLiteVariantR& r) {
    SUserFileContent content;
    // Without an OpticalFilters level the content is empty and marked as having no search list;
    // LevelEnd runs in either case.
    if (r.LevelBegin(L"OpticalFilters") == 0) {
        ReadEntries(r, L"CustomFilter", &CVoOpticalFilter::LoadFromLiteVariant, content.m_aCustom);
        ReadEntries(r, L"UserName", &CVoOpticalFilter::LoadUserNameFromLiteVariant,
                    content.m_aNames);
        content.m_bSearchListStored = ReadSearchList(r, content.m_aSearch);
    }
    r.LevelEnd();
    return content;
}

namespace {

// One child of "CustomFilter" (whole is true) or of "UserName"; column(i) gives the stand name
// of kStandNameColumns[i].
template <typename Column>
void WriteEntry(CVoLiteVariantW& w, uint32_t type, const CVoOpticalFilter& filter, bool whole,
                Column column) {
    // An unnamed child; a whole entry writes its filter before the stand names, a names entry its
    // names after them.
    w.LevelBegin(L"");
    w.Set(type, L"m_eFilterType");
    if (whole)
        CVoOpticalFilter::SaveToLiteVariant(w, filter);
    for (size_t i = 0; i < kStoredColumnCount; ++i)
        w.Set(column(i), kStandNameColumns[i].fileKey);
    if (!whole)
        CVoOpticalFilter::SaveUserNameToLiteVariant(w, filter);
    w.LevelEnd();
}

template <typename CustomEntries, typename NameEntries>
void WriteTree(CVoLiteVariantW& w, CustomEntries custom, NameEntries names,
               const std::vector<CVoStringW>& search) {
    w.LevelBegin(L"OpticalFilters");
    w.LevelBegin(L"CustomFilter");
    custom();
    w.LevelEnd();
    w.LevelBegin(L"UserName");
    names();
    w.LevelEnd();
    w.LevelBegin(L"DatabaseFilters_SearchList");
    // The size written equals the number of items written, so ReadSearchList keeps them all, up to
    // its limit of 1000.
    w.Set(static_cast<int32_t>(search.size()), L"size");
    w.LevelBegin(L"items");
    for (const CVoStringW& text : search) {
        w.LevelBegin(L"");
        w.Set(text, L"sText");
        w.LevelEnd();
    }
    w.LevelEnd();
    w.LevelEnd();
    w.LevelEnd();
}

void WriteEntries(CVoLiteVariantW& w, const std::vector<SStoredEntry>& entries, bool whole) {
    for (const SStoredEntry& e : entries)
        WriteEntry(w, e.m_uType, e.m_cFilter, whole,
                   [&e](size_t i) -> const CVoStringW& { return e.m_aColumns[i]; });
}

// The records of one section, as ContentOfRecords would take them.
void WriteRecordEntries(CVoLiteVariantW& w, const CFilterItem* items, unsigned count, bool whole) {
    for (unsigned n = 0; n < count; ++n) {
        const CFilterItem& item = items[n];
        if (StoredAs(item) != (whole ? EStored::eWhole : EStored::eNames))
            continue;
        WriteEntry(
            w, static_cast<uint32_t>(item.m_eFilterType), item.m_cOpticalFilter, whole,
            [&item](size_t i) -> const wchar_t* { return item.*kStandNameColumns[i].member; });
    }
}

} // namespace

void WriteContent(CVoLiteVariantW& w, const SUserFileContent& content) {
    WriteTree(
        w, [&] { WriteEntries(w, content.m_aCustom, true); },
        [&] { WriteEntries(w, content.m_aNames, false); }, content.m_aSearch);
}

// Writes the records straight into the tree without first building an SUserFileContent.
void WriteRecords(CVoLiteVariantW& w, const CFilterItem* items, unsigned count,
                  const std::vector<CVoStringW>& search) {
    WriteTree(
        w, [&] { WriteRecordEntries(w, items, count, true); },
        [&] { WriteRecordEntries(w, items, count, false); }, search);
}

// Adds to held each stored entry whose base name held lacks altogether, so an entry the load
// dropped still counts as known, while held's own entries keep their form. E.g. held [A] and
// stored [A, B, A] give [A, B].
SUserFileContent ContentAsLoaded(const SUserFileContent& held, const SUserFileContent& stored) {
    SUserFileContent base = held;
    const auto addUntaken = [](std::vector<SStoredEntry>& to,
                               const std::vector<SStoredEntry>& from) {
        std::set<CVoStringW> taken;
        for (const SStoredEntry& e : to)
            taken.insert(e.Key());
        for (const SStoredEntry& e : from) {
            if (!taken.count(e.Key()))
                to.push_back(e);
        }
    };
    addUntaken(base.m_aCustom, stored.m_aCustom);
    addUntaken(base.m_aNames, stored.m_aNames);
    base.m_aSearch = stored.m_aSearch;
    base.m_bSearchListStored = stored.m_bSearchListStored;
    return base;
}

SContentPrint ContentAsLoaded(SContentPrint held, const SContentPrint& stored) {
    const auto addUntaken = [](std::vector<SEntryPrint>& to, const std::vector<SEntryPrint>& from) {
        const auto view = [](const CVoStringW& s) {
            return std::wstring_view(s.c_str(), static_cast<size_t>(s.GetLength()));
        };
        std::unordered_set<std::wstring_view> taken;
        taken.reserve(to.size());
        for (const SEntryPrint& e : to)
            taken.insert(view(e.m_strKey));
        // Additions are gathered apart and appended after the look-ups, so the vector whose keys
        // the views point into does not grow while the set is in use.
        std::vector<SEntryPrint> added;
        for (const SEntryPrint& e : from) {
            if (!taken.count(view(e.m_strKey)))
                added.push_back(e);
        }
        to.insert(to.end(), added.begin(), added.end());
    };
    addUntaken(held.m_aCustom, stored.m_aCustom);
    addUntaken(held.m_aNames, stored.m_aNames);
    held.m_aSearch = stored.m_aSearch;
    held.m_bSearchListStored = stored.m_bSearchListStored;
    return held;
}

// Each section is merged by slot, then name clashes are settled across both sections at once,
// since a shown name can clash between a user filter and a renamed built-in one; the result always
// holds a search list, and the renames are handed out only when asked for.
SUserFileContent MergeContent(const SContentPrint& base, const SUserFileContent& ours,
                              const SUserFileContent& theirs, const SContentPrint* disk,
                              std::vector<SMergeRename>* renamed,
                              const std::function<bool(const CVoStringW&)>& takenElsewhere) {
    std::vector<SMerged> custom = MergeEntries(base.m_aCustom, ours.m_aCustom, theirs.m_aCustom,
                                               disk ? &disk->m_aCustom : nullptr);
    std::vector<SMerged> names = MergeEntries(base.m_aNames, ours.m_aNames, theirs.m_aNames,
                                              disk ? &disk->m_aNames : nullptr);
    std::vector<SMergeRename> renames;
    CNameClashes(custom, names, takenElsewhere).Settle(renames);
    SUserFileContent merged;
    merged.m_aCustom = Entries(std::move(custom));
    merged.m_aNames = Entries(std::move(names));
    merged.m_aSearch = MergeSearch(base.m_aSearch, ours.m_aSearch, theirs.m_aSearch);
    merged.m_bSearchListStored = true;
    if (renamed)
        *renamed = std::move(renames);
    return merged;
}

SUserFileContent MergeContent(const SUserFileContent& base, const SUserFileContent& ours,
                              const SUserFileContent& theirs, const SUserFileContent* disk,
                              std::vector<SMergeRename>* renamed,
                              const std::function<bool(const CVoStringW&)>& takenElsewhere) {
    const SContentPrint diskPrint = disk ? PrintOf(*disk) : SContentPrint();
    return MergeContent(PrintOf(base), ours, theirs, disk ? &diskPrint : nullptr, renamed,
                        takenElsewhere);
}

void ApplyRenames(SUserFileContent& content, const std::vector<SMergeRename>& renamed) {
    for (const SMergeRename& r : renamed) {
        // Finds the first entry of the section with the old base and shown names; a rename whose
        // entry is not found is skipped.
        auto& entries = r.m_bUserFilter ? content.m_aCustom : content.m_aNames;
        const auto e = std::find_if(entries.begin(), entries.end(), [&](const SStoredEntry& x) {
            return x.Key() == r.m_strBaseName && x.m_cFilter.GetName() == r.m_strShownName;
        });
        if (e == entries.end())
            continue;
        e->m_cFilter.SetName(r.m_strNewBaseName);
        e->m_cFilter.SetUserName(r.m_strNewUserName);
    }
}
