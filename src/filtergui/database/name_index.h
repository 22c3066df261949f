// The index of a database's names. For each column (base name, shown name, the seven stand
// names) a hash table leads from the hash of a name to the records carrying it, in ascending
// index order. A look-up checks every entry against the record itself, so an entry whose record
// has taken another name since is simply passed over; a record that may have changed is entered
// again, under its names of the moment, before the next look-up. Columns are built on their
// first look-up, so a database that is only loaded and copied never pays for them.
#pragma once

#include "filtergui/filter_database.h"

#include <cstdint>
#include <vector>

class CVoFilterDatabase::CNameIndex {
public:
    static constexpr unsigned kColumns = eColumnZAZ + 1;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // The first record at or after from whose name in column has the same first 256 characters
    // as key (key's hash, that is) and that accept(record) takes; kNone when there is none. Names
    // with no text are not indexed: for them the records are scanned.
    template <class Accept>
    static uint32_t First(const CVoFilterDatabase& db, unsigned column, const wchar_t* key,
                          unsigned from, Accept accept);

    // The record at index may have changed its names.
    void Touch(unsigned index);
    // Records moved or went away: every column is built anew when it is next needed.
    void Invalidate() { m_bStale = true; }

    // The text a column holds for a record.
    static const wchar_t* Key(const CFilterItem& item, unsigned column);

private:
    struct SNode {
        uint32_t record;
        uint32_t next;
    };
    struct SSlot {
        uint64_t hash = 0; // 0: free
        uint32_t head = kNone;
        uint32_t tail = kNone;
    };
    struct SColumn {
        bool built = false;
        unsigned used = 0;
        std::vector<SSlot> slots; // open addressing; the size is a power of two
        std::vector<SNode> nodes;

        const SSlot* Find(uint64_t hash) const;
        void Insert(uint64_t hash, uint32_t record);
        void Grow();
    };

    static uint64_t Hash(const wchar_t* text);
    // Enters records appended since the last look-up and those touched meanwhile.
    void Sync(const CVoFilterDatabase& db);
    const SColumn& Built(const CVoFilterDatabase& db, unsigned column);
    void Enter(const CVoFilterDatabase& db, uint32_t record);
    bool AnyBuilt() const;

    SColumn m_aColumns[kColumns];
    // Records [0, m_uCovered) are in every built column.
    unsigned m_uCovered = 0;
    std::vector<uint32_t> m_aTouched;
    bool m_bStale = false;
};

template <class Accept>
uint32_t CVoFilterDatabase::CNameIndex::First(const CVoFilterDatabase& db, unsigned column,
                                              const wchar_t* key, unsigned from, Accept accept) {
    const uint64_t hash = Hash(key);
    if (hash == 0) {
        for (unsigned i = from; i < db.m_uCount; ++i) {
            if (accept(i))
                return i;
        }
        return kNone;
    }
    CNameIndex& index = db.Index();
    index.Sync(db);
    const SColumn& c = index.Built(db, column);
    const SSlot* slot = c.Find(hash);
    for (uint32_t n = slot ? slot->head : kNone; n != kNone; n = c.nodes[n].next) {
        const uint32_t record = c.nodes[n].record;
        if (record >= from && record < db.m_uCount && accept(record))
            return record;
    }
    return kNone;
}
