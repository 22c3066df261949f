// Fuzz target of the user file's three-way merge. The input is a script: a base content, then
// the edits of this process (ours) and of another one (theirs) that both started from it. Each
// side keeps the database's rules on its own (base names unique, no two filters showing one
// name), and names come from a small set so that the two sides collide. The merge must keep
// what each side stored and must not make two filters show one name.
#include "database/user_file_content.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Free names of the editor's rule among them, so that a merge that renames meets them taken.
// Every one is within the name rule's length, so that comparing whole strings is what the
// database's comparison over 256 units gives.
const wchar_t* const kNames[] = {L"A", L"B", L"C", L"A_1", L"A_2", L"B_1", L"New", L"New_1"};
constexpr unsigned kNameCount = static_cast<unsigned>(std::size(kNames));

// The script's bytes; past its end every byte reads as 0.
class CScript {
public:
    CScript(const uint8_t* data, size_t size) : m_pData(data), m_uLeft(size) {}
    unsigned Next() {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pData++;
    }

private:
    const uint8_t* m_pData;
    size_t m_uLeft;
};

// A filter's content (everything but its names) from one byte: few enough kinds that two
// entries often hold the same, enough that a change is seen.
void SetContent(SStoredEntry& e, unsigned version) {
    const CVoStringW base = e.m_cFilter.GetOriginalName();
    const CVoStringW user = e.m_cFilter.GetUserFilterName();
    CVoOpticalFilterSpectrum excitation;
    excitation.AddPoint({VO_OFSP_FROM, 400.0 + 10.0 * (version % 8)});
    excitation.AddPoint({VO_OFSP_TO, 450.0 + 10.0 * (version % 8)});
    e.m_cFilter =
        CVoOpticalFilter(base, static_cast<EVoOpticalFilterPlacement>(1 + version % 3),
                         VO_OFN_ORDINARY, VO_OFST_BANDPASS, version, &excitation, nullptr, nullptr);
    e.m_cFilter.SetUserName(user);
    e.m_uType = eFilterTypeUser;
    e.m_aColumns = {};
    if (version & 0x40)
        e.m_aColumns[0] = L"Ti";
}

bool ShowsName(const std::vector<SStoredEntry>& entries, const CVoStringW& name,
               const SStoredEntry* except = nullptr) {
    for (const SStoredEntry& e : entries) {
        if (&e != except && e.m_cFilter.GetName() == name)
            return true;
    }
    return false;
}

bool HasBaseName(const std::vector<SStoredEntry>& entries, const CVoStringW& name) {
    for (const SStoredEntry& e : entries) {
        if (e.Key() == name)
            return true;
    }
    return false;
}

// A new filter, as the editor makes one: its name is neither a base nor a shown name yet.
void Add(std::vector<SStoredEntry>& entries, unsigned name, unsigned version) {
    const CVoStringW n = kNames[name % kNameCount];
    if (HasBaseName(entries, n) || ShowsName(entries, n))
        return;
    SStoredEntry e;
    e.m_cFilter.SetName(n);
    SetContent(e, version);
    entries.push_back(e);
}

// A user name (0: none, back to the base name), refused as the browser refuses it when another
// filter shows that name.
void Rename(std::vector<SStoredEntry>& entries, SStoredEntry& e, unsigned name) {
    const unsigned pick = name % (kNameCount + 1);
    const CVoStringW user = pick == 0 ? CVoStringW(L"") : CVoStringW(kNames[pick - 1]);
    const CVoStringW shown = user.IsEmpty() ? e.Key() : user;
    if (!ShowsName(entries, shown, &e))
        e.m_cFilter.SetUserName(user);
}

std::vector<SStoredEntry> ReadBase(CScript& s) {
    std::vector<SStoredEntry> entries;
    for (unsigned count = s.Next() % 7; count > 0; --count) {
        const unsigned name = s.Next(), user = s.Next(), version = s.Next();
        Add(entries, name, version);
        if (!entries.empty())
            Rename(entries, entries.back(), user);
    }
    return entries;
}

// One process's edits of base: additions, changes, deletions and renames.
std::vector<SStoredEntry> ReadEdits(CScript& s, const std::vector<SStoredEntry>& base) {
    std::vector<SStoredEntry> entries = base;
    for (unsigned count = s.Next() % 9; count > 0; --count) {
        const unsigned kind = s.Next() % 4, target = s.Next(), name = s.Next(), version = s.Next();
        if (kind == 0) {
            Add(entries, name, version);
            continue;
        }
        if (entries.empty())
            continue;
        SStoredEntry& e = entries[target % entries.size()];
        if (kind == 1)
            SetContent(e, version);
        else if (kind == 2)
            entries.erase(entries.begin() + (target % entries.size()));
        else
            Rename(entries, e, name);
    }
    return entries;
}

const SStoredEntry* EntryWithKey(const std::vector<SStoredEntry>& entries, const CVoStringW& key) {
    for (const SStoredEntry& e : entries) {
        if (e.Key() == key)
            return &e;
    }
    return nullptr;
}

// Equal but for the base and the user name.
bool SameContent(const SStoredEntry& a, const SStoredEntry& b) {
    SStoredEntry renamed = a;
    renamed.m_cFilter.SetName(b.m_cFilter.GetOriginalName());
    renamed.m_cFilter.SetUserName(b.m_cFilter.GetUserFilterName());
    return SameEntry(renamed, b);
}

// An entry that this side added or changed since base.
bool Stored(const std::vector<SStoredEntry>& base, const SStoredEntry& e) {
    const SStoredEntry* b = EntryWithKey(base, e.Key());
    return !b || !SameEntry(*b, e);
}

std::string Narrow(const CVoStringW& text) {
    std::string out;
    for (const wchar_t* p = text.c_str(); *p; ++p)
        out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

std::string Describe(const SStoredEntry& e) {
    const CVoOpticalFilter& f = e.m_cFilter;
    return Narrow(e.Key()) + (f.GetUserFilterName().IsEmpty() ? "" : "/" + Narrow(f.GetName())) +
           " v" + std::to_string(f.GetColor());
}

std::string Describe(const std::vector<SStoredEntry>& entries) {
    std::string out;
    for (const SStoredEntry& e : entries)
        out += " [" + Describe(e) + "]";
    return out;
}

// The properties of the merge of the custom filters; an empty text when they hold, else the
// first that fails. Ours' additions and changes are kept, possibly under other names (a
// collision stores ours under a free name); theirs' additions, and their changes of entries
// that ours left as they were, are kept whole; no two filters share a base name (a load keeps
// only the first) or a shown name.
std::string MergeViolation(const std::vector<SStoredEntry>& base,
                           const std::vector<SStoredEntry>& ours,
                           const std::vector<SStoredEntry>& theirs,
                           const std::vector<SStoredEntry>& merged) {
    std::vector<bool> used(merged.size(), false);
    const auto take = [&](const SStoredEntry& wanted, bool anyName) {
        for (size_t i = 0; i < merged.size(); ++i) {
            if (!used[i] &&
                (anyName ? SameContent(wanted, merged[i]) : SameEntry(wanted, merged[i]))) {
                used[i] = true;
                return true;
            }
        }
        return false;
    };
    for (const SStoredEntry& t : theirs) {
        const SStoredEntry* b = EntryWithKey(base, t.Key());
        const SStoredEntry* o = EntryWithKey(ours, t.Key());
        const bool oursTouched = b && (!o || !SameEntry(*o, *b));
        const bool oursHasIt = o && SameEntry(*o, t);
        if (Stored(base, t) && !oursTouched && !oursHasIt && !take(t, false))
            return "theirs' " + Describe(t) + " is lost";
    }
    for (const SStoredEntry& o : ours) {
        if (Stored(base, o) && !take(o, true))
            return "ours' " + Describe(o) + " is lost";
    }
    for (size_t i = 0; i < merged.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (merged[i].Key() == merged[j].Key())
                return "two filters have the base name " + Narrow(merged[i].Key());
            if (merged[i].m_cFilter.GetName() == merged[j].m_cFilter.GetName())
                return "two filters show the name " + Narrow(merged[i].m_cFilter.GetName());
        }
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScript script(data, size);
    const bool withDisk = script.Next() & 1;
    SUserFileContent base, ours, theirs;
    base.m_aCustom = ReadBase(script);
    ours.m_aCustom = ReadEdits(script, base.m_aCustom);
    theirs.m_aCustom = ReadEdits(script, base.m_aCustom);
    // The file as this process last read or wrote it is then what it took the file to hold.
    const SUserFileContent merged = MergeContent(base, ours, theirs, withDisk ? &base : nullptr);
    const std::string violation =
        MergeViolation(base.m_aCustom, ours.m_aCustom, theirs.m_aCustom, merged.m_aCustom);
    if (!violation.empty()) {
        std::fprintf(stderr, "merge: %s\n  base:  %s\n  ours:  %s\n  theirs:%s\n  merged:%s\n",
                     violation.c_str(), Describe(base.m_aCustom).c_str(),
                     Describe(ours.m_aCustom).c_str(), Describe(theirs.m_aCustom).c_str(),
                     Describe(merged.m_aCustom).c_str());
        abort();
    }
    return 0;
}
