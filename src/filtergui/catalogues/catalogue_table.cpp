#include "catalogue_table.h"

namespace catalogue {

namespace {

// Reads a decimal number at text; advances text. False when no digit is there.
bool NextNumber(const char*& text, unsigned& value) {
    const char* start = text;
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<unsigned>(*text - '0');
    return text != start;
}

// Reads "nm/type" at text; advances text. False at the end or on a malformed point. The
// tables hold nothing but digits, slashes and blanks: no signs, no other white space.
bool NextPoint(const char*& text, unsigned& nm, int& type) {
    while (*text == ' ')
        ++text;
    unsigned t = 0;
    if (!NextNumber(text, nm) || *text != '/')
        return false;
    ++text;
    if (!NextNumber(text, t))
        return false;
    type = static_cast<int>(t);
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
