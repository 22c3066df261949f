#include "catalogue_table.h"

#include <cstdlib>

namespace catalogue {

namespace {

// Reads "nm/type" at text; advances text. False at the end or on a malformed point.
bool NextPoint(const char*& text, unsigned& nm, int& type) {
    while (*text == ' ')
        ++text;
    if (!*text)
        return false;
    char* end = nullptr;
    nm = static_cast<unsigned>(std::strtoul(text, &end, 10));
    if (end == text || *end != '/')
        return false;
    text = end + 1;
    type = static_cast<int>(std::strtol(text, &end, 10));
    if (end == text)
        return false;
    text = end;
    return true;
}

} // namespace

void AppendPoints(CVoFilterDatabase& db, CVoOpticalFilterSpectrum& spectrum, const char* text) {
    if (!text)
        return;
    unsigned nm = 0;
    int type = 0;
    while (NextPoint(text, nm, type))
        db.AddPoint(spectrum, nm, static_cast<EVoOFSpectrumPointType>(type));
}

unsigned CountPoints(const char* text) {
    if (!text)
        return 0;
    unsigned nm = 0, count = 0;
    int type = 0;
    while (NextPoint(text, nm, type))
        ++count;
    return count;
}

void ApplyStandName(CVoFilterDatabase& db, unsigned index, const SStandName& s) {
    const CVoStringW name(s.name);
    switch (s.stand) {
    case EStand::Ti:
        db.SetTiName(index, name);
        break;
    case EStand::Di2:
        db.SetDi2Name(index, name);
        break;
    case EStand::RE2000:
        db.SetRE2000Name(index, name);
        break;
    case EStand::LV:
        db.SetLVName(index, name);
        break;
    case EStand::_90i:
        db.Set90iName(index, name);
        break;
    case EStand::ZiZ:
        db.SetZiZName(index, name);
        break;
    case EStand::ZAZ:
        db.SetZAZName(index, name);
        break;
    case EStand::None:
        break;
    }
}

} // namespace catalogue
