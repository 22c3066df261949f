// Name look-ups of the database through its index.
#include "name_index.h"

#include <cwchar>
#include <iterator>

namespace {

// Names are compared over at most this many characters.
constexpr size_t kCompareLimit = 256;

// Names agree when their first 256 wide characters do; Hash stops at the same limit, so names
// equal here always land in one slot.
bool SameText(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a, b, kCompareLimit) == 0;
}

// Key indexes kStandNameColumns by column - eColumnTi, so the table needs one entry for each
// column from eColumnTi to eColumnZAZ, the last one; a mismatch stops the build.
static_assert(std::size(kStandNameColumns) + CVoFilterDatabase::eColumnTi ==
              CVoFilterDatabase::eColumnZAZ + 1);

// A table never fuller than three quarters.
bool TooFull(unsigned used, size_t slots) {
    // For 64 slots, used 47 passes (48 * 4 = 192, not above 192) and used 48 fails, so at most 48
    // hashes share 64 slots; an empty table is always too full, so its first Insert grows it to
    // 64.
    return (used + 1) * size_t{4} > slots * 3;
}

} // namespace

// Read from the record at call time, so a look-up sees the current names and passes over entries
// left from former ones.
const wchar_t* CVoFilterDatabase::CNameIndex::Key(const CFilterItem& item, unsigned column) {
    switch (column) {
    case eColumnBaseName:
        return item.m_cOpticalFilter.GetOriginalName().c_str();
    case eColumnShownName:
        return item.m_cOpticalFilter.GetName().c_str();
    default:
        return item.*kStandNameColumns[column - eColumnTi].member;
    }
}

// 0 means not indexed: null and empty names get it, and First scans the records for them.
uint64_t CVoFilterDatabase::CNameIndex::Hash(const wchar_t* text) {
    if (!text || !*text)
        return 0;
    // FNV-1a over the characters that a comparison looks at, then a final mix so that the low
    // bits, which pick the slot, depend on every character.
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < kCompareLimit && text[i]; ++i) {
        h ^= static_cast<uint32_t>(text[i]);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    // 0 marks a free slot, so a mix that comes out as 0 becomes 1.
    return h ? h : 1;
}

const CVoFilterDatabase::CNameIndex::SSlot*
CVoFilterDatabase::CNameIndex::SColumn::Find(uint64_t hash) const {
    // Probing ends at a free slot, which always exists since the table stays under three quarters
    // full and slots are never freed; different names with one hash share a chain, and the
    // callers' accept tests tell them apart.
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots[i].hash == hash)
            return &slots[i];
        if (slots[i].hash == 0)
            return nullptr;
    }
}

void CVoFilterDatabase::CNameIndex::SColumn::Grow() {
    // Sizes stay powers of two so that hash & mask picks a slot; nodes stay where they are, since
    // slots refer to them by index.
    std::vector<SSlot> old(slots.size() < 64 ? 64 : slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const SSlot& s : old) {
        if (s.hash == 0)
            continue;
        size_t i = s.hash & mask;
        while (slots[i].hash != 0)
            i = (i + 1) & mask;
        slots[i] = s;
    }
}

// Keeps each chain in ascending record order without repeats, so First can return the first
// accepted record at or after from.
void CVoFilterDatabase::CNameIndex::SColumn::Insert(uint64_t hash, uint32_t record) {
    if (hash == 0)
        return;
    if (TooFull(used, slots.size()))
        Grow();
    const size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (slots[i].hash != 0 && slots[i].hash != hash)
        i = (i + 1) & mask;
    SSlot& slot = slots[i];
    const auto node = static_cast<uint32_t>(nodes.size());
    if (slot.hash == 0) {
        slot.hash = hash;
        slot.head = slot.tail = node;
        ++used;
        nodes.push_back({record, kNone});
        return;
    }
    // Records mostly come in ascending order: they go to the end of the chain.
    if (nodes[slot.tail].record < record) {
        nodes.push_back({record, kNone});
        nodes[slot.tail].next = node;
        slot.tail = node;
        return;
    }
    uint32_t previous = kNone;
    uint32_t n = slot.head;
    // Stops on the tail at the latest, whose record is not below record. For chain 2, 5, 9: record
    // 5 stops on 5 and returns; record 4 goes in between 2 and 5.
    while (nodes[n].record < record) {
        previous = n;
        n = nodes[n].next;
    }
    if (nodes[n].record == record)
        return;
    nodes.push_back({record, n});
    if (previous == kNone)
        slot.head = node;
    else
        nodes[previous].next = node;
}

bool CVoFilterDatabase::CNameIndex::AnyBuilt() const {
    for (const SColumn& c : m_aColumns) {
        if (c.built)
            return true;
    }
    return false;
}

// Skipped when stale, for records not yet covered (Sync enters those) or with no column built
// (Built reads current names); a repeated index does no harm, as Insert drops repeats.
void CVoFilterDatabase::CNameIndex::Touch(unsigned index) {
    if (m_bStale || index >= m_uCovered || !AnyBuilt())
        return;
    m_aTouched.push_back(index);
    // Beyond a quarter of the table it is cheaper to build the columns anew.
    if (m_aTouched.size() > 64 + m_uCovered / 4) {
        m_bStale = true;
        m_aTouched.clear();
    }
}

void CVoFilterDatabase::CNameIndex::Enter(const CVoFilterDatabase& db, uint32_t record) {
    const CFilterItem& item = db.m_pItems[record];
    for (unsigned c = 0; c < kColumns; ++c) {
        if (m_aColumns[c].built)
            m_aColumns[c].Insert(Hash(Key(item, c)), record);
    }
}

void CVoFilterDatabase::CNameIndex::Sync(const CVoFilterDatabase& db) {
    const unsigned count = db.m_uCount;
    if (!m_bStale && count == m_uCovered && m_aTouched.empty())
        return;
    // After a shrink, entries may point past the end; the dropped columns are rebuilt from records
    // [0, count) on their next look-up.
    if (m_bStale || count < m_uCovered) {
        for (SColumn& c : m_aColumns)
            c = SColumn();
        m_aTouched.clear();
        m_bStale = false;
        m_uCovered = count;
        return;
    }
    if (AnyBuilt()) {
        for (const uint32_t record : m_aTouched)
            Enter(db, record);
        for (uint32_t record = m_uCovered; record < count; ++record)
            Enter(db, record);
        // Entries of records that changed their names stay behind; a column that has gathered
        // too many is dropped and built anew when needed.
        for (SColumn& c : m_aColumns) {
            // With 1000 records, a column of more than 3024 nodes is dropped.
            if (c.built && c.nodes.size() > 2 * size_t{count} + 1024)
                c = SColumn();
        }
    }
    m_aTouched.clear();
    m_uCovered = count;
}

// Needs Sync first, which sets m_uCovered; the slots are sized so that the build never grows: 100
// records get 256, since 128 is too full (101 * 4 = 404 > 384).
const CVoFilterDatabase::CNameIndex::SColumn&
CVoFilterDatabase::CNameIndex::Built(const CVoFilterDatabase& db, unsigned column) {
    SColumn& c = m_aColumns[column];
    if (!c.built) {
        c.nodes.reserve(m_uCovered);
        size_t slots = 64;
        while (TooFull(m_uCovered, slots))
            slots *= 2;
        c.slots.resize(slots);
        for (uint32_t record = 0; record < m_uCovered; ++record)
            c.Insert(Hash(Key(db.m_pItems[record], column)), record);
        c.built = true;
    }
    return c;
}

CVoFilterDatabase::CNameIndex& CVoFilterDatabase::Index() const {
    if (!m_pIndex)
        m_pIndex = std::make_unique<CNameIndex>();
    return *m_pIndex;
}

void CVoFilterDatabase::NoteChanged(unsigned index) const {
    if (m_pIndex)
        m_pIndex->Touch(index);
}

// Any which other than eNameShown searches base names; on failure index is left untouched.
int CVoFilterDatabase::FindFilter(const CVoStringW& name, unsigned& index, TNameType which) const {
    const unsigned column = which == eNameShown ? eColumnShownName : eColumnBaseName;
    const wchar_t* wanted = name.c_str();
    const uint32_t found = CNameIndex::First(*this, column, wanted, 0, [&](unsigned i) {
        return SameText(CNameIndex::Key(m_pItems[i], column), wanted);
    });
    if (found == CNameIndex::kNone)
        return eDbNotFound;
    index = found;
    return 0;
}

// Matches whole strings, unlike FindFilter's 256 characters; equal strings still hash alike, so
// the index narrows the candidates. An empty text scans the records from from.
bool CVoFilterDatabase::FindName(ENameColumn column, const CVoStringW& text, unsigned& index,
                                 int placement, unsigned from) const {
    if (column < eColumnBaseName || column > eColumnZAZ)
        return false;
    const uint32_t found = CNameIndex::First(*this, column, text.c_str(), from, [&](unsigned i) {
        const CFilterItem& item = m_pItems[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        if (placement != kAnyPlacement && f.GetPlacement() != placement)
            return false;
        switch (column) {
        case eColumnBaseName:
            return f.GetOriginalName() == text;
        case eColumnShownName:
            return f.GetName() == text;
        default:
            return text == CNameIndex::Key(item, column);
        }
    });
    if (found == CNameIndex::kNone)
        return false;
    index = found;
    return true;
}

// Compares 256 characters as FindFilter does, from record 0, with any placement.
bool CVoFilterDatabase::NameExists(ENameColumn column, const CVoStringW& name) const {
    const wchar_t* wanted = name.c_str();
    return CNameIndex::First(*this, column, wanted, 0, [&](unsigned i) {
               return SameText(CNameIndex::Key(m_pItems[i], column), wanted);
           }) != CNameIndex::kNone;
}

bool CVoFilterDatabase::TiNameExists(const CVoStringW& name) const {
    return NameExists(eColumnTi, name);
}
bool CVoFilterDatabase::Di2NameExists(const CVoStringW& name) const {
    return NameExists(eColumnDi2, name);
}
bool CVoFilterDatabase::RE2000NameExists(const CVoStringW& name) const {
    return NameExists(eColumnRE2000, name);
}
bool CVoFilterDatabase::LVNameExists(const CVoStringW& name) const {
    return NameExists(eColumnLV, name);
}
// Asks about the eColumn90i column.
bool CVoFilterDatabase::_90zNameExists(const CVoStringW& name) const {
    return NameExists(eColumn90i, name);
}
bool CVoFilterDatabase::ZiZNameExists(const CVoStringW& name) const {
    return NameExists(eColumnZiZ, name);
}
bool CVoFilterDatabase::ZAZNameExists(const CVoStringW& name) const {
    return NameExists(eColumnZAZ, name);
}
