/*
 * Keeps the filter records in one heap block with m_uCount records in use out of m_uCapacity
 * slots, growing by kGrowth spare slots when more room is needed. Copy assignment and growth build
 * the new block before freeing the old one, so a failed allocation yields eDbNoRoom or an
 * unchanged database rather than an exception. AddFilter derives a filter's colour and its stand
 * name columns from its name and placement, making each name unique against the existing records.
 * Writes through the non-const operator[] and the name setters are reported with NoteChanged,
 * while a deletion invalidates m_pIndex.
 */
#include "filtergui/filter_database.h"

#include "filtergui/vo_dmapi.h"
#include "name_index.h"
#include "stand_name_rule.h"

#include "filter_rules.h"

#include <cwchar>
#include <limits>
#include <new>
#include <utility>

CVoFilterDatabase g_sFilterDatabase;
// Returned by both operator[] overloads for an index they cannot serve, so callers get a reference
// even then.
CFilterItem CVoFilterDatabase::ms_cInvalid;

namespace {

// Spare slots added beyond the requested size on growth: CheckSize(100) with a capacity of 100
// makes a block of 164 slots.
constexpr unsigned kGrowth = 64;

// Allocates count records in reset state and copies the first used of source into them;
// null when that fails.
CFilterItem* CopyBlock(const CFilterItem* source, unsigned used, unsigned count) {
    CFilterItem* block = nullptr;
    try {
        block = new CFilterItem[count];
        for (unsigned i = 0; i < used; ++i)
            block[i] = source[i];
    } catch (...) {
        // Covers both a failed new, where block is still null, and a throwing copy, which frees
        // the partly filled block.
        delete[] block;
        return nullptr;
    }
    return block;
}

// The same, moving the records over: only making the new block can fail, and then source is
// intact.
CFilterItem* MoveBlock(CFilterItem* source, unsigned used, unsigned count) {
    CFilterItem* block = nullptr;
    try {
        block = new CFilterItem[count];
    } catch (...) {
        return nullptr;
    }
    for (unsigned i = 0; i < used; ++i)
        block[i] = std::move(source[i]);
    return block;
}

// The emission spectrum's colour; a filter without emission bands (an exciter, a lone
// mirror) takes the colour of its excitation, then of its mirror, else neutral grey.
uint32_t DerivedColour(const CVoOpticalFilter& f) {
    uint32_t rgb = 0xC0C0C0;
    // The && short-circuits, so the excitation is asked only when the emission gives no colour,
    // and the mirror only when neither does.
    if (!f.GetEmissionSpectrum()->GetRGBColor(rgb) && !f.GetExcitationSpectrum()->GetRGBColor(rgb))
        f.GetMirrorSpectrum()->GetRGBColor(rgb);
    return rgb;
}

} // namespace

CVoFilterDatabase::CVoFilterDatabase() = default;

CVoFilterDatabase::CVoFilterDatabase(const CVoFilterDatabase& other) {
    if (other.m_uCount == 0)
        return;
    // A failed allocation leaves an empty database: nothing may throw out of the module.
    m_pItems = CopyBlock(other.m_pItems, other.m_uCount, other.m_uCount);
    // The counts are set only when the copy succeeded.
    if (m_pItems)
        m_uCount = m_uCapacity = other.m_uCount;
}

CVoFilterDatabase& CVoFilterDatabase::operator=(const CVoFilterDatabase& other) {
    if (this == &other)
        return *this;
    // The copy is made first; when it fails the target keeps its old records and no error is
    // reported.
    CFilterItem* block = nullptr;
    if (other.m_uCount > 0) {
        block = CopyBlock(other.m_pItems, other.m_uCount, other.m_uCount);
        if (!block)
            return *this;
    }
    delete[] m_pItems;
    m_pItems = block;
    m_uCount = m_uCapacity = other.m_uCount;
    // The index describes the old records, so it is dropped.
    m_pIndex.reset();
    return *this;
}

CVoFilterDatabase::~CVoFilterDatabase() {
    delete[] m_pItems;
}

// Returns 0 at once when size is below m_uCapacity, otherwise moves the records in use into a
// block of size + kGrowth slots, whose other slots start in reset state.
int CVoFilterDatabase::CheckSize(unsigned size) {
    if (size < m_uCapacity)
        return 0;
    // Keeps size + kGrowth from wrapping around.
    if (size > std::numeric_limits<unsigned>::max() - kGrowth)
        return eDbNoRoom;
    const unsigned capacity = size + kGrowth;
    CFilterItem* block = MoveBlock(m_pItems, m_uCount, capacity);
    if (!block)
        return eDbNoRoom;
    // The old block, now holding moved-from records, is freed only after the move succeeded.
    delete[] m_pItems;
    m_pItems = block;
    m_uCapacity = capacity;
    return 0;
}

// Writing past the end extends the database: index 10 with 4 records makes m_uCount 11, and slots
// 4 to 9 keep whatever the block holds there; an index already in use is reported through
// NoteChanged, since the caller may change it.
CFilterItem& CVoFilterDatabase::operator[](unsigned index) {
    // The max check keeps index + 1 from wrapping to 0.
    if (index == std::numeric_limits<unsigned>::max() || CheckSize(index + 1) != 0)
        return ms_cInvalid;
    if (index >= m_uCount)
        m_uCount = index + 1;
    else
        NoteChanged(index);
    return m_pItems[index];
}

const CFilterItem& CVoFilterDatabase::operator[](unsigned index) const {
    // Unlike the non-const overload, an index out of range never grows the database.
    return index < m_uCount ? m_pItems[index] : ms_cInvalid;
}

int CVoFilterDatabase::AddFilter(EFilterType type, const CVoStringW& name, int code1, int code2,
                                 int code3, EVoOpticalFilterPlacement placement,
                                 EVoOpticalFilterNature nature,
                                 EVoOpticalFilterSpctType spectrumType,
                                 CVoOpticalFilterSpectrum* excitation,
                                 CVoOpticalFilterSpectrum* emission,
                                 CVoOpticalFilterSpectrum* mirror, unsigned* colour) {
    // Any exception inside becomes eDbNoRoom; since m_uCount rises only as the last step, a
    // failure leaves the count unchanged.
    try {
        // Here m_uCount + 1 would wrap to 0.
        if (m_uCount == std::numeric_limits<unsigned>::max())
            return eDbNoRoom;
        if (const int rc = CheckSize(m_uCount + 1); rc != 0)
            return rc;
        // The filter takes its own copies of the spectra, and its colour from them.
        static const CVoOpticalFilterSpectrum s_cNone;
        CVoOpticalFilter filter(name, placement, nature, spectrumType, 0,
                                excitation ? excitation : &s_cNone, emission ? emission : &s_cNone,
                                mirror ? mirror : &s_cNone);
        // An explicit colour wins; otherwise DerivedColour picks one from the copied spectra.
        filter.SetColor(colour ? *colour : DerivedColour(filter));

        CFilterItem& item = m_pItems[m_uCount];
        // The slot may still hold a record left behind by DeleteFilter, so it is reset before
        // filling.
        ResetFilterItem(item);
        item.m_eFilterType = type;
        item.m_cOpticalFilter = std::move(filter);
        item.m_aiMicroscopeCode[0] = code1;
        item.m_aiMicroscopeCode[1] = code2;
        item.m_aiMicroscopeCode[2] = code3;

        CVoStringW ti, zi, di2;
        // Each placement has its own lengths: excitation and emission get a 7-unit short name for
        // Ti, a 9-unit one for ZiZ and the name cut at 10 units for Di2; filter blocks cut Ti and
        // ZiZ to 5 units; other placements keep the whole name, which SetStandNameColumn later
        // limits to the column size.
        switch (placement) {
        case VO_OFP_EXCITATION:
        case VO_OFP_EMISSION:
            zi = ShortStandName(name, placement, 9);
            ti = ShortStandName(name, placement, 7);
            di2 = CutAtCharacter(name, 10);
            break;
        case VO_OFP_FILTERBLOCK:
            ti = zi = CutAtCharacter(name, 5);
            di2 = CutAtCharacter(name, 10);
            break;
        default:
            ti = zi = di2 = name;
            break;
        }
        di2.TrimRight();

        unsigned k = 0;
        MakeUniqueStandName(ti, k, [this](const CVoStringW& s) { return TiNameExists(s); });
        MakeUniqueStandName(zi, k, [this](const CVoStringW& s) { return ZiZNameExists(s); });
        MakeUniqueStandName(di2, k, [this](const CVoStringW& s) { return Di2NameExists(s); });

        SetStandNameColumn(item.m_wcTiName, ti.c_str());
        SetStandNameColumn(item.m_wcZAZName, ti.c_str());
        SetStandNameColumn(item.m_wcDi2Name, di2.c_str());
        SetStandNameColumn(item.m_wcZiZName, zi.c_str());
        // Counting the record only now keeps a half-built slot out of the database if anything
        // above throws.
        ++m_uCount;
        return 0;
    } catch (...) {
        return eDbNoRoom;
    }
}

int CVoFilterDatabase::DeleteFilter(unsigned index) {
    if (index >= m_uCount)
        return eDbNotFound;
    try {
        // Every filter changer drops its custom entry under this name, cut at 255 units, before
        // the record itself is removed.
        const CVoStringW name = CutAtCharacter(m_pItems[index].m_cOpticalFilter.GetName(), 255);
        const unsigned changers = DMApi::FilterChanger_GetCount();
        for (unsigned i = 0; i < changers; ++i)
            DMApi::FilterChanger_DeleteCustomFilter(DMApi::FilterChanger_GetId(i), name.c_str());
        // The freed last slot keeps its content: copy it first, the only step that can fail.
        CFilterItem last = m_pItems[m_uCount - 1];
        for (unsigned i = index; i + 1 < m_uCount; ++i)
            m_pItems[i] = std::move(m_pItems[i + 1]);
        // The shift moved out of this slot; the copy restores its former content.
        m_pItems[m_uCount - 1] = std::move(last);
    } catch (...) {
        return eDbNoRoom;
    }
    // The count and the index change only after the shift succeeded.
    --m_uCount;
    if (m_pIndex)
        m_pIndex->Invalidate();
    return 0;
}

// Writes one stand name column chosen by member pointer, cut to the column size; an index past
// m_uCount is ignored instead of growing the database as operator[] would.
void CVoFilterDatabase::SetName(unsigned index, wchar_t (CFilterItem::*column)[kStandNameSize],
                                const CVoStringW& name) {
    if (index < m_uCount) {
        SetStandNameColumn(m_pItems[index].*column, name.c_str());
        NoteChanged(index);
    }
}

void CVoFilterDatabase::SetTiName(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wcTiName, name);
}
void CVoFilterDatabase::SetDi2Name(unsigned index, const CVoStringW& name) {
    // Di2 names are stored trimmed on the right, as AddFilter stores them.
    CVoStringW trimmed(name);
    SetName(index, &CFilterItem::m_wcDi2Name, trimmed.TrimRight());
}
void CVoFilterDatabase::SetRE2000Name(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wcRE2000Name, name);
}
void CVoFilterDatabase::SetLVName(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wcLVName, name);
}
void CVoFilterDatabase::Set90iName(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wc90iName, name);
}
void CVoFilterDatabase::SetZiZName(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wcZiZName, name);
}
void CVoFilterDatabase::SetZAZName(unsigned index, const CVoStringW& name) {
    SetName(index, &CFilterItem::m_wcZAZName, name);
}
