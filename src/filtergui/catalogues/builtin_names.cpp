// The built-in catalogues loaded into an empty table with the stand names and colours worked
// out when the module was built.
#include "builtin_names.h"

#include <iterator>

namespace catalogue {

// A table of a different length does not compile: a catalogue changed and the file was not
// generated again.
const SBuiltInNames kBuiltInNames[kBuiltInRecords] = {
#include "builtin_names.inc"
};

} // namespace catalogue

int CVoFilterDatabase::LoadBuiltInCatalogues() {
    // The precomputed names are right only when the catalogues start at index 0.
    if (m_uCount == 0 && CheckSize(catalogue::kBuiltInRecords) == 0)
        m_iBuiltInRow = 0;
    LoadDefault();
    LoadChromaDefault();
    LoadSemrockDefault();
    LoadDSD();
    LoadCSU_W1();
    m_iBuiltInRow = -1;
    return 0;
}

void CVoFilterDatabase::ReserveForCatalogue(unsigned count) {
    if (m_iBuiltInRow < 0)
        CheckSize(GetCount() + count);
}

int CVoFilterDatabase::AddCatalogueFilter(EFilterType type, const CVoStringW& name, int code1,
                                          int code2, int code3, EVoOpticalFilterPlacement placement,
                                          EVoOpticalFilterNature nature,
                                          EVoOpticalFilterSpctType spectrumType,
                                          CVoOpticalFilterSpectrum* excitation,
                                          CVoOpticalFilterSpectrum* emission,
                                          CVoOpticalFilterSpectrum* mirror, unsigned* colour) {
    // Once anything is out of step, AddFilter's rule carries on from the same state.
    if (m_iBuiltInRow < 0 || m_iBuiltInRow >= static_cast<int>(catalogue::kBuiltInRecords) ||
        m_uCount >= m_uCapacity) {
        m_iBuiltInRow = -1;
        return AddFilter(type, name, code1, code2, code3, placement, nature, spectrumType,
                         excitation, emission, mirror, colour);
    }
    const catalogue::SBuiltInNames& row = catalogue::kBuiltInNames[m_iBuiltInRow];
    try {
        static const CVoOpticalFilterSpectrum s_cNone;
        CFilterItem& item = m_pItems[m_uCount];
        item.m_eFilterType = type;
        item.m_bChangeable = true;
        item.m_cOpticalFilter =
            CVoOpticalFilter(name, placement, nature, spectrumType, colour ? *colour : row.colour,
                             excitation ? excitation : &s_cNone, emission ? emission : &s_cNone,
                             mirror ? mirror : &s_cNone);
        item.m_aiMicroscopeCode[0] = code1;
        item.m_aiMicroscopeCode[1] = code2;
        item.m_aiMicroscopeCode[2] = code3;
        for (unsigned c = 0; c < std::size(kStandNameColumns); ++c)
            SetStandNameColumn(item.*kStandNameColumns[c].member, row.columns[c]);
    } catch (...) {
        m_iBuiltInRow = -1;
        return eDbNoRoom;
    }
    ++m_iBuiltInRow;
    ++m_uCount;
    return 0;
}
