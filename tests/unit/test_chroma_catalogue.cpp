// The Chroma catalogue as the rest of the system sees it after a load: record order and
// kinds, how set components and numbered filters relate to their sets, the spectra of the
// records that tell most, and the functions that add single Chroma records.
#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"

#include <gtest/gtest.h>

#include "catalogue_checks.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Size of the catalogue LoadDefault builds. The load test uses it both as the record count before
// the Chroma load and as the index of the first Chroma record.
constexpr unsigned kDefaultRecords = 311;
// Records that one LoadChromaDefault call appends. The figures test splits them as 263 sets + 388
// components + 316 numbered filters + 2 others = 969. The order test therefore expects 969 − 388 =
// 581 listed names.
constexpr unsigned kChromaRecords = 969;

// Shared, lazily loaded database for every test that only reads the catalogue. The function-local
// static is built on the first call and loaded only while it is still empty, so later calls reuse
// the same 969 records. A test that added or removed records through this reference would change
// what every later test sees.
CVoFilterDatabase& Loaded() {
    static CVoFilterDatabase db;
    if (db.GetCount() == 0)
        db.LoadChromaDefault();
    return db;
}

// Copies the record's original name into a std::wstring so it can be compared with wide literals
// and concatenated. The index must be below GetCount().
std::wstring NameAt(CVoFilterDatabase& db, unsigned index) {
    return db[index].m_cOpticalFilter.GetOriginalName().c_str();
}

// "nm/type nm/type ..." as the catalogue writes it; an absent spectrum reads as empty.
std::string Text(const CVoOpticalFilterSpectrum* spectrum) {
    // Example: a band from 450 to 490 nm reads "450/2 490/3", and a single mirror edge at 495
    // reads "495/2". Wavelengths are rounded to whole nanometres by lround, so 449.6 prints as
    // 450.
    std::string text;
    SVoOFSpectrumPoint p;
    // The null check sits in the loop condition. A missing spectrum and a spectrum with no points
    // both stop before the first point and give the same empty text. Otherwise the loop ends at
    // the first index GetPoint rejects.
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i) {
        // The separator goes before every point but the first, so there is never a leading or
        // trailing space. The component test relies on this: a text without any space is a lone
        // point.
        if (!text.empty())
            text += ' ';
        // std::to_string of the point type prints its underlying integer, which is why types show
        // as digits after the slash.
        text += std::to_string(std::lround(p.m_dWavelength)) + '/' + std::to_string(p.m_eType);
    }
    return text;
}

// Excitation, Emission and Mirror each render one spectrum of the record through Text, so a record
// lacking that spectrum compares equal to "".
std::string Excitation(const CFilterItem& item) {
    return Text(item.m_cOpticalFilter.GetExcitationSpectrum());
}
std::string Emission(const CFilterItem& item) {
    return Text(item.m_cOpticalFilter.GetEmissionSpectrum());
}
std::string Mirror(const CFilterItem& item) {
    return Text(item.m_cOpticalFilter.GetMirrorSpectrum());
}

// True when text ends with suffix. The size check runs first, so compare is never asked for a
// position before the start; an empty suffix matches any text.
bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Test-side classification of a record, worked out by KindOf from the record's name and placement
// alone.
enum class EKind { Set, Component, Numbered, Other };

// A set's components end in " (Ex)" or " (Em)"; numbered filters in "(Ex1)", "(Em2)" and so on.
EKind KindOf(const std::wstring& name, EVoOpticalFilterPlacement placement) {
    // The component check runs first. "52018 - (Em)" and the double-spaced "35002v2 - Live/Dead
    // (Ex)" both still end in the five-character suffix with its leading space.
    if (EndsWith(name, L" (Ex)") || EndsWith(name, L" (Em)"))
        return EKind::Component;
    const size_t n = name.size();
    // A numbered name ends in "(Ex" or "(Em", one digit from 1 to 9, and ")". For "52004v2 -
    // FITC/TRITC (Ex1)" the last five characters are "(Ex1)". "(Ex12)" fails because the
    // characters at n - 5 are "Ex1", and "(Ex0)" fails the digit test. The n >= 6 check keeps n -
    // 5 inside the string.
    if (n >= 6 && name[n - 1] == L')' && std::iswdigit(name[n - 2]) && name[n - 2] != L'0' &&
        (name.compare(n - 5, 3, L"(Ex") == 0 || name.compare(n - 5, 3, L"(Em") == 0))
        return EKind::Numbered;
    // Everything else is split by placement alone. So "71002 - INDO (1)" counts as a set when it
    // is a filter block, and "41003 - R and B PE Em)", which lacks an opening bracket, can only
    // land here or among the sets.
    return placement == VO_OFP_FILTERBLOCK ? EKind::Set : EKind::Other;
}

// Reads from the record at index both inputs that KindOf needs.
EKind KindAt(CVoFilterDatabase& db, unsigned index) {
    return KindOf(NameAt(db, index), db[index].m_cOpticalFilter.GetPlacement());
}

// The set a component belongs to: the nearest set before it.
unsigned SetOf(CVoFilterDatabase& db, unsigned component) {
    // The predecrement inside the condition means the component's own index is never examined. If
    // no set is found, the loop stops at index 0 and returns 0 whatever kind that record is; a
    // component at index 0 also yields 0. Callers therefore check the kind of the result.
    unsigned i = component;
    while (i > 0 && KindAt(db, --i) != EKind::Set) {
    }
    return i;
}

// Components the maker lists under a name other than their set's.
const std::map<std::wstring, std::wstring> kOddlyNamedComponents = {
    {L"35002v2 - Live/Dead  (Ex)", L"35002v2 - Live/Dead"},
    {L"52018 - (Em)", L"52018 - CFP/DsRed"},
    {L"59204 FITC/TRITC - ET (Ex)", L"59204 - FITC/TRITC - ET"},
};

// The spectrum a single filter or component hands over, by its placement.
std::string OwnSpectrum(const CFilterItem& item) {
    // Any placement other than excitation, a filter block included, yields the emission side.
    // Callers pass components and numbered filters, whose placement is excitation or emission.
    return item.m_cOpticalFilter.GetPlacement() == VO_OFP_EXCITATION ? Excitation(item)
                                                                     : Emission(item);
}

// Builds a gtest-safe parameter name: ASCII letters and digits are kept, and every other wide
// character becomes '_'. For example, "11000v3 - UV (Ex1)" becomes "11000v3___UV__Ex1_".
std::string TestName(const wchar_t* name) {
    std::string out;
    for (; *name; ++name)
        out += (std::iswalnum(*name) && *name < 128) ? static_cast<char>(*name) : '_';
    return out;
}

// Every name other than the set components, in catalogue order, separated by '|'.
const wchar_t kListedNames[] =
    L"11000v3 - UV (Ex1)|11000v3 - UV (Ex2)|11000v3 - UV|11001v2 - Blue|11002v2 - Green|"
    L"11003v2 - Blue/Violet|11004v2 - Narrow UV|11005v2 - Violet|11006v3 - Gold|"
    L"11007v2 - Wide Green|11008v2 - Narrow Blue/Violet|11009v2 - Photo-Resist|"
    L"11010v2 - Yellow|11011v3 - UV/Violet|11012v2 - Wide Blue|11014v2 - Narrow Blue|"
    L"23001 - RGB Filter Set|31000v2 - DAPI/Hoechst/AMCA|31001 - FITC/RSGFP/Fluo 3|"
    L"31002 - TRITC/DiI/Cy3|31002a - TRITC/DiI/Cy3|31003 - R and B Phycoerythrin|"
    L"31004 - TxRed/Cy3.5|31006 - Allophycocyanin (APC)|31007 - Quinacrine Mustard|"
    L"31010 - Lucifer Yellow|31011 - Acridine Orange (+RNA)|31013v2 - DAPI/Hoechst/AMCA|"
    L"31016 - Hydroxycoumarin|31017 - Chlorophyll Emission|31017a - Chlorophyll LP Emission|"
    L"31018 - NBD / HPTS|31019 - GFP|31020 - Di-8-ANEPPS (non ratio)|"
    L"31021 - Blue GFP BP Emission|31024 - DiA|31026 - Narrow-band GFP|31028 - CTC|"
    L"31036v2 - DEAC|31037 - Pacific Blue|31041 - Blue GFP II|31043 - Sapphire/UV GFP|"
    L"31044v2 - Cyan GFP|31046 - Red|31047v2 - Coumarin|31052 - Cyan/Topaz |31056 - DHE|"
    L"31062v2 - Fast Red|32000 - GFP BP Emission|32001 - GFP LP Emission|32007 - Qdot 605|"
    L"32008 - Qdot 585|32009 - Qdot 565|32010 - Qdot 525|32012 - Qdot 655|32013 - Qdot|"
    L"32015 - Qdot 705|32017 - Qdot 755|32018 - Qdot 850 w/20nm EM|32019 - Qdot 850 w/40nm EM|"
    L"32020 - Qdot 800|32021 - Qdot 800|32204 - Adirondack Green|32206 - Catskill Green|"
    L"32208 - Hops Yellow|32210 - Birch Yellow|32212 - Fort Orange|32214 - Maple Red Orange|"
    L"32216 - Rome Red|32218 - Empire Red|32220 - Macoun Red|32222 - Jonamac Red|"
    L"35001v3 - Green/Orange|35002v2 - Live/Dead|41001 - FITC/RSGFP/Bodipy|41002 - TRITC/DiI|"
    L"41002a - TRITC/DiI|41002b - TRITC|41002c - TRITC|41003 - R and B PE|"
    L"41003 - R and B PE Em)|41004 - Texas Red|41005 - Propidium Iodide|"
    L"41006 - Ethidium Bromide|41007 - Cy3|41007a - Cy3|41008 - Cy5|41009 - Cy7|"
    L"41010 - Resorufin|41011 - Eosin|41012 - FITC/RSGFP|41013 - Allophycocyanin (APC)|"
    L"41014 - wtGFP BP Emission|41015 - wtGFP LP Emission|41017 - Endow GFP BP Emission|"
    L"41018 - Endow GFP LP Emission|41019 - Visual Cy5 (GLF)|41020 - Narrow-band GFP|"
    L"41021 - Cy3.5|41022 - Cy5.5 (Red Shifted)|41023 - Cy5.5|41024 - Cy5 Longpass Emission|"
    L"41025 - Piston GFP Bandpass|41026 - Oregon Green|41027 - Calcium Crimson|"
    L"41028 - Yellow GFP BP|41029 - Yellow GFP LP|41030 - Indo-Cyanine Green|"
    L"41031 - Beta-Lactamase|41032 - Rhodamine LP|41033 - Narrow Excitation Cy5|"
    L"41034 - Rhodamine X|41035 - Narrow Excitation DsRed|41037 - Li-Cor for IR Dye 800|"
    L"41039 -  TRITC, Cy3, TxRed|41041 - Spectrum Gold|41043 - HcRed1|42001 - AmCyan1|"
    L"42002 - ZsGreen1|42003 - ZsYellow1|42004 - AsRed2|42005 - DsRed2|"
    L"43000 - BioPixels w/LP EM|43001 - BioPixels 485|43002 - BioPixels 520|"
    L"43003 - BioPixels 570|43004 - BioPixels 595|43005 - BioPixels 620|49000 - ET-DAPI|"
    L"49001 - ET-CFP|49002 - ET-GFP (FITC/Cy2)|49003 - ET-EYFP|49004 - ET - CY3|"
    L"49005 - ET-DSRed (TRITC/Cy3)|49006 - ET - Cy5|49007 - Cy7 ET|"
    L"49008 - ET - mCherry, Texas Red|49011 - ET - FITC/Alexa Fluor 488/Fluo3/Oregon Green|"
    L"49012 - ET - FITC/GFP LP|49052 - ET CFP/YFP FRET|51000 - DAPI/FITC|51001 - DAPI/TRITC|"
    L"51002 - DAPI/Propidium Iodide|51003 - DAPI/Texas Red|51004v2 - FITC/TRITC|"
    L"51005 - FITC/Propidium Iodide|51006 - FITC/Texas Red|51007 - Cy3/Cy5|51008 - FITC/Cy5|"
    L"51009 - FITC/Cy3|51010 - DAPI/Chlorophyll|51011 - DAPI/Cy3|51012 - DAPI/GFP|"
    L"51013 - DAPI/Cy5|51014 - BFP/GFP|51015 - FITC/DiI|51016 - Lucifer Yellow/DiI|"
    L"51017 - CFP/YFP|51018 - ECFP/DsRed|51019 - EGFP/DsRed|51022 - GFP/mRFP-1|"
    L"52004v2 - FITC/TRITC (Ex1)|52004v2 - FITC/TRITC (Ex2)|52004v2 - FITC/TRITC|"
    L"52005 - FITC/PI (Ex1)|52005 - FITC/PI (Ex2)|52005 - FITC/PI|52006 - FITC/TxRed (Ex1)|"
    L"52006 - FITC/TxRed (Ex2)|52006 - FITC/TxRed|52017 - CFP/YFP (Ex1)|52017 - CFP/YFP (Ex2)|"
    L"52017 - CFP/YFP|52018 - CFP/DsRed (Ex1)|52018 - CFP/DsRed (Ex2)|52018 - CFP/DsRed|"
    L"52019 - EGFP/DsRed (Ex1)|52019 - EGFP/DsRed (Ex2)|52019 - EGFP/DsRed|"
    L"59004 - FITC/TRITC - ET|59017 - CFP/YFP - ET|59022 - GFP/mCherry - ET|"
    L"59204 - FITC/TRITC - ET|59217 - CFP/YFP - ET|59222 - GFP/mCherry - ET (Ex1)|"
    L"59222 - GFP/mCherry - ET (Ex2)|59222 - GFP/mCherry - ET|61000v2 - DAPI/FITC/TRITC|"
    L"61001 - DAPI/FITC/PI|61002 - DAPI/FITC/Texas Red|61003 - DAPI/FITC/Cy5|"
    L"61004 - DAPI/Cy3/Cy5|61005 - FITC/Cy3/Cy5|61006 - FITC/Texas Red/Cy5|"
    L"61008 - CFP/YFP/DsRed|61009 - CFP/YFP/Cy5|61010 - DAPI/FITC/Cy3|"
    L"62000v3 - DAPI/FITC/TRITC (Ex1)|62000v3 - DAPI/FITC/TRITC (Ex2)|"
    L"62000v3 - DAPI/FITC/TRITC (Ex3)|62000v3 - DAPI/FITC/TRITC|62001 - DAPI/FITC/PI (Ex1)|"
    L"62001 - DAPI/FITC/PI (Ex2)|62001 - DAPI/FITC/PI (Ex3)|62001 - DAPI/FITC/PI|"
    L"62002v2 - DAPI/FITC/TxRed (Ex1)|62002v2 - DAPI/FITC/TxRed (Ex2)|"
    L"62002v2 - DAPI/FITC/TxRed (Ex3)|62002v2 - DAPI/FITC/TxRed|"
    L"62007 - Aqua/Gold/Far Red (Ex1)|62007 - Aqua/Gold/Far Red (Ex2)|"
    L"62007 - Aqua/Gold/Far Red (Ex3)|62007 - Aqua/Gold/Far Red|69000 - DAPI/FITC/TRITC - ET|"
    L"69002 - DAPI/FITC/Texas Red - ET|69302 - DAPI/FITC/TxRed - ET (Ex1)|"
    L"69302 - DAPI/FITC/TxRed - ET (Ex2)|69302 - DAPI/FITC/TxRed - ET (Ex3)|"
    L"69302 - DAPI/FITC/TxRed - ET|69308 - CFP/YFP/mCherry - ET (Ex1)|"
    L"69308 - CFP/YFP/mCherry - ET (Ex2)|69308 - CFP/YFP/mCherry - ET (Ex3)|"
    L"69308 - CFP/YFP/mCherry - ET|71000av2 - Fura 2 (Ex1)|71000av2 - Fura 2 (Ex2)|"
    L"71000av2 - Fura 2|71000v2 - Fura 2 (Ex1)|71000v2 - Fura 2 (Ex2)|71000v2 - Fura 2|"
    L"71001 - BCECF (Ex1)|71001 - BCECF (Ex2)|71001 - BCECF|71001a - BCECF (Ex1)|"
    L"71001a - BCECF (Ex2)|71001a - BCECF|71002 - INDO (Ex1)|71002 - INDO (Em1)|"
    L"71002 - INDO (Em2)|71002 - INDO (1)|71002 - INDO (2)|71002a - INDO (Em1)|"
    L"71002a - INDO (Em2)|71002a - INDO|71003 - Fura Red (Ex1)|71003 - Fura Red (Ex2)|"
    L"71003 - Fura Red|71004 - SNAFL (Ex1)|71004 - SNAFL (Ex1)|71004 - SNAFL|"
    L"71005a - SNARF (1)|71005a - SNARF (Em1)|71005a - SNARF (2)|71005a - SNARF (Em2)|"
    L"71005b - SNARF (1)|71005b - SNARF (Em1)|71005b - SNARF (2)|71005b - SNARF (Em2)|"
    L"71005c - SNARF (1)|71005c - SNARF (Em1)|71005c - SNARF (2)|71005c - SNARF (Em2)|"
    L"71006 - Di 4 and 8 ANNEPS|71007 - Cameleons 2 (1)|71007 - Cameleons 2 (Em1)|"
    L"71007 - Cameleons 2 (2)|71007 - Cameleons 2 (Em2)|71007a - Cameleons 2|"
    L"71007a - Cameleons 2 (Em1)|71007a - Cameleons 2 (Em2)|71008 - Beta Lactamase (1)|"
    L"71008 - Beta Lactamase (Em2)|71008 - Beta Lactamase (2)|71008 - Beta Lactamase (Em2)|"
    L"71008a - Beta Lactamase|71008a - Beta Lactamase (Em1)|71008a - Beta Lactamase (Em2)|"
    L"71009 - LS/P Cyan/Topaz (Ex1)|71009 - LS/P Cyan/Topaz (Ex2)|71009 - LS/P Cyan/Topaz|"
    L"71010 - JC1 (Em1)|71010 - JC1 (Em2)|71010 - JC1 (1)|71010 - JC1 (2)|71010a - JC1|"
    L"71010a - JC1 (Em1)|71010a - JC1 (Em2)|71011 - Sapphire/Topaz (Ex1)|"
    L"71011 - Sapphire/Topaz (Ex2)|71011 - Sapphire/Topaz|71012 - pH Sensitive GFP (Ex1)|"
    L"71012 - pH Sensitive GFP (Ex2)|71012 - pH Sensitive GFP|71013 - Pericam (Ex1)|"
    L"71013 - Pericam (Ex2)|71013 - Pericam|71014 - Qdot|71014 - Qdot (Em1)|"
    L"71014 - Qdot (Em2)|71014 - Qdot (Em3)|71014 - Qdot (Em4)|"
    L"72000v2 - FURA2 and BCECF (Ex1)|72000v2 - FURA2 and BCECF (Ex2)|"
    L"72000v2 - FURA2 and BCECF (Ex3)|72000v2 - FURA2 and BCECF (Ex4)|"
    L"72000v2 - FURA2 and BCECF|73000v2 - FURA2/Rhodamine (Ex1)|"
    L"73000v2 - FURA2/Rhodamine (Ex2)|73000v2 - FURA2/Rhodamine (Ex3)|"
    L"73000v2 - FURA2/Rhodamine|74000v2 - FURA2 and Fluo 3 (Ex1)|"
    L"74000v2 - FURA2 and Fluo 3 (Ex2)|74000v2 - FURA2 and Fluo 3 (Ex3)|"
    L"74000v2 - FURA2 and Fluo 3|79000 - ET FURA2 Hybrid (Ex1)|79000 - ET FURA2 Hybrid (Ex2)|"
    L"79000 - ET FURA2 Hybrid|81000v2 - Pinkel #1 (Ex1)|81000v2 - Pinkel #1 (Ex2)|"
    L"81000v2 - Pinkel #1 (Ex3)|81000v2 - Pinkel #1 (Ex4)|81000v2 - Pinkel #1 (Ex5)|"
    L"81000v2 - Pinkel #1|82000v2 - DAPI/FITC/TRITC (Ex1)|82000v2 - DAPI/FITC/TRITC (Ex2)|"
    L"82000v2 - DAPI/FITC/TRITC (Ex3)|82000v2 - DAPI/FITC/TRITC (Ex4)|"
    L"82000v2 - DAPI/FITC/TRITC (Ex5)|82000v2 - DAPI/FITC/TRITC (Ex6)|"
    L"82000v2 - DAPI/FITC/TRITC|82700 - EM filters for 82000 (Em1)|"
    L"82700 - EM filters for 82000 (Em2)|82700 - EM filters for 82000 (Em3)|"
    L"83000v2 - DAPI/FITC/TxRed (Ex1)|83000v2 - DAPI/FITC/TxRed (Ex2)|"
    L"83000v2 - DAPI/FITC/TxRed (Ex3)|83000v2 - DAPI/FITC/TxRed (Ex4)|"
    L"83000v2 - DAPI/FITC/TxRed (Ex5)|83000v2 - DAPI/FITC/TxRed (Ex6)|"
    L"83000v2 - DAPI/FITC/TxRed|83700 - EM filters for 83000 (Em1)|"
    L"83700 - EM filters for 83000 (Em2)|83700 - EM filters for 83000 (Em3)|"
    L"84000v2 - DAPI/FITC/TRITC/Cy5 (Ex1)|84000v2 - DAPI/FITC/TRITC/Cy5 (Ex2)|"
    L"84000v2 - DAPI/FITC/TRITC/Cy5 (Ex3)|84000v2 - DAPI/FITC/TRITC/Cy5 (Ex4)|"
    L"84000v2 - DAPI/FITC/TRITC/Cy5 (Ex5)|84000v2 - DAPI/FITC/TRITC/Cy5|"
    L"84000v2 - DAPI/FITC/TRITC/Cy5 (Em1)|86000v2 - Sedat Quad (Ex1)|"
    L"86000v2 - Sedat Quad (Ex2)|86000v2 - Sedat Quad (Ex3)|86000v2 - Sedat Quad (Ex4)|"
    L"86000v2 - Sedat Quad (Ex5)|86000v2 - Sedat Quad (Em1)|86000v2 - Sedat Quad (Em2)|"
    L"86000v2 - Sedat Quad (Em3)|86000v2 - Sedat Quad (Em4)|86000v2 - Sedat Quad|"
    L"86001 - JP3 - EGFP/YFP (Ex1)|86001 - JP3 - EGFP/YFP (Ex2)|86001 - JP3 - EGFP/YFP (Em1)|"
    L"86001 - JP3 - EGFP/YFP (Em2)|86001 - JP3 - EGFP/YFP|86002v1 - JP4 - CFP/YFP (Ex1)|"
    L"86002v1 - JP4 - CFP/YFP (Ex2)|86002v1 - JP4 - CFP/YFP (Em1)|"
    L"86002v1 - JP4 - CFP/YFP (Em2)|86002v1 - JP4 - CFP/YFP|86002v2 - JP4 - CFP/YFP (Ex1)|"
    L"86002v2 - JP4 - CFP/YFP (Ex2)|86002v2 - JP4 - CFP/YFP (Em1)|"
    L"86002v2 - JP4 - CFP/YFP (Em2)|86002v2 - JP4 - CFP/YFP|86003 - BFP/EGFP (Ex1)|"
    L"86003 - BFP/EGFP (Ex2)|86003 - BFP/EGFP (Em1)|86003 - BFP/EGFP (Em2)|86003 - BFP/EGFP|"
    L"86004v1 - JP5-UVGFP/CFP/YFP (Ex1)|86004v1 - JP5-UVGFP/CFP/YFP (Ex2)|"
    L"86004v1 - JP5-UVGFP/CFP/YFP (Ex3)|86004v1 - JP5-UVGFP/CFP/YFP (Em1)|"
    L"86004v1 - JP5-UVGFP/CFP/YFP (Em2)|86004v1 - JP5-UVGFP/CFP/YFP|"
    L"86004v2 - JP5-UVGFP/CFP/YFP (Ex1)|86004v2 - JP5-UVGFP/CFP/YFP (Ex2)|"
    L"86004v2 - JP5-UVGFP/CFP/YFP (Ex3)|86004v2 - JP5-UVGFP/CFP/YFP (Em1)|"
    L"86004v2 - JP5-UVGFP/CFP/YFP (Em2)|86004v2 - JP5-UVGFP/CFP/YFP|86005 - BFP/YFP (Ex1)|"
    L"86005 - BFP/YFP (Ex2)|86005 - BFP/YFP (Em1)|86005 - BFP/YFP (Em2)|86005 - BFP/YFP|"
    L"86006 - CFP/YFP/DsRed (Ex1)|86006 - CFP/YFP/DsRed (Ex2)|86006 - CFP/YFP/DsRed (Ex3)|"
    L"86006 - CFP/YFP/DsRed (Em1)|86006 - CFP/YFP/DsRed (Em2)|86006 - CFP/YFP/DsRed (Em2)|"
    L"86006 - CFP/YFP/DsRed|86007 - EGFP/DsRed (Ex1)|86007 - EGFP/DsRed (Ex2)|"
    L"86007 - EGFP/DsRed (Em1)|86007 - EGFP/DsRed (Em2)|86007 - EGFP/DsRed|"
    L"86008v1 - CFP/YFP/Cy5 (Ex1)|86008v1 - CFP/YFP/Cy5 (Ex2)|86008v1 - CFP/YFP/Cy5 (Ex3)|"
    L"86008v1 - CFP/YFP/Cy5 (Em1)|86008v1 - CFP/YFP/Cy5 (Em2)|86008v1 - CFP/YFP/Cy5 (Em3)|"
    L"86008v1 - CFP/YFP/Cy5|86008v2 - CFP/YFP/Cy5 (Ex1)|86008v2 - CFP/YFP/Cy5 (Ex2)|"
    L"86008v2 - CFP/YFP/Cy5 (Ex3)|86008v2 - CFP/YFP/Cy5 (Em1)|86008v2 - CFP/YFP/Cy5 (Em2)|"
    L"86008v2 - CFP/YFP/Cy5 (Em3)|86008v2 - CFP/YFP/Cy5 v2|86009 - BFP/GFP/DsRed (Ex1)|"
    L"86009 - BFP/GFP/DsRed (Ex2)|86009 - BFP/GFP/DsRed (Ex3)|86009 - BFP/GFP/DsRed (Em1)|"
    L"86009 - BFP/GFP/DsRed (Em2)|86009 - BFP/GFP/DsRed (Em3)|86009 - BFP/GFP/DsRed|"
    L"86010 - BFP/CFP/YFP/DsRed (Ex1)|86010 - BFP/CFP/YFP/DsRed (Ex2)|"
    L"86010 - BFP/CFP/YFP/DsRed (Ex3)|86010 - BFP/CFP/YFP/DsRed (Ex4)|"
    L"86010 - BFP/CFP/YFP/DsRed (Em1)|86010 - BFP/CFP/YFP/DsRed (Em2)|"
    L"86010 - BFP/CFP/YFP/DsRed (Em3)|86010 - BFP/CFP/YFP/DsRed (Em4)|"
    L"86010 - BFP/CFP/YFP/DsRed|86011 - CFP/DsRed (Ex1)|86011 - CFP/DsRed (Ex2)|"
    L"86011 - CFP/DsRed (Em1)|86011 - CFP/DsRed (Em2)|86011 - CFP/DsRed|"
    L"86012v2 - DAPI/FITC/ (Ex1)|86012v2 - DAPI/FITC/ (Ex2)|86012v2 - DAPI/FITC/ (Ex3)|"
    L"86012v2 - DAPI/FITC/ (Ex4)|86012v2 - DAPI/FITC/ (Ex5)|86012v2 - DAPI/FITC/ (Em1)|"
    L"86012v2 - DAPI/FITC/ (Em2)|86012v2 - DAPI/FITC/ (Em3)|86012v2 - DAPI/FITC/ (Em4)|"
    L"86012v2 - DAPI/FITC/TxRed/Cy|86013v2 - DAPI/FITC/TRITC (Ex1)|"
    L"86013v2 - DAPI/FITC/TRITC (Ex2)|86013v2 - DAPI/FITC/TRITC (Ex3)|"
    L"86013v2 - DAPI/FITC/TRITC (Em1)|86013v2 - DAPI/FITC/TRITC (Em2)|"
    L"86013v2 - DAPI/FITC/TRITC (Em3)|86013v2 - DAPI/FITC/TRITC|"
    L"86014v2 - DAPI/FITC/TxRed (Ex1)|86014v2 - DAPI/FITC/TxRed (Ex2)|"
    L"86014v2 - DAPI/FITC/TxRed (Ex3)|86014v2 - DAPI/FITC/TxRed (Em1)|"
    L"86014v2 - DAPI/FITC/TxRed (Em2)|86014v2 - DAPI/FITC/TxRed (Em3)|"
    L"86014v2 - DAPI/FITC/TxRed|86015 - UV/Sapp.GFP/DsRed (Ex1)|"
    L"86015 - UV/Sapp.GFP/DsRed (Ex2)|86015 - UV/Sapp.GFP/DsRed (Em1)|"
    L"86015 - UV/Sapp.GFP/DsRed (Em2)|86015 - UV/Sapp.GFP/DsRed|86016 - FITC/Cy3/Cy5 (Ex1)|"
    L"86016 - FITC/Cy3/Cy5 (Ex2)|86016 - FITC/Cy3/Cy5 (Ex3)|86016 - FITC/Cy3/Cy5 (Em1)|"
    L"86016 - FITC/Cy3/Cy5 (Em2)|86016 - FITC/Cy3/Cy5 (Em3)|86016 - FITC/Cy3/Cy5|"
    L"86017 - FITC/Texas Red (Ex1)|86017 - FITC/Texas Red (Ex2)|86017 - FITC/Texas Red (Em1)|"
    L"86017 - FITC/Texas Red (Em2)|86017 - FITC/Texas Red|86018 - FITC/Cy3 (Ex1)|"
    L"86018 - FITC/Cy3 (Ex2)|86018 - FITC/Cy3 (Em2)|86018 - FITC/Cy3 (Em2)|86018 - FITC/Cy3|"
    L"86019 - FITC/TRITC v2 (Ex1)|86019 - FITC/TRITC v2 (Ex2)|86019 - FITC/TRITC v2 (Em1)|"
    L"86019 - FITC/TRITC v2 (Em2)|86019 - FITC/TRITC v2|86020 - FITC/Texas Red/Cy5 (Ex1)|"
    L"86020 - FITC/Texas Red/Cy5 (Ex2)|86020 - FITC/Texas Red/Cy5 (Ex3)|"
    L"86020 - FITC/Texas Red/Cy5 (Em1)|86020 - FITC/Texas Red/Cy5 (Em2)|"
    L"86020 - FITC/Texas Red/Cy5 (Em3)|86020 - FITC/Texas Red/Cy5|86021 - GFP/mRFP1 (Ex1)|"
    L"86021 - GFP/mRFP1 (Ex2)|86021 - GFP/mRFP1 (Em1)|86021 - GFP/mRFP1 (Em2)|"
    L"86021 - GFP/mRFP1|86022 - Cy3/Cy5 (Ex1)|86022 - Cy3/Cy5 (Ex2)|86022 - Cy3/Cy5 (Em1)|"
    L"86022 - Cy3/Cy5 (Em2)|86022 - Cy3/Cy5|86023 - FITC/Cy5 (Ex1)|86023 - FITC/Cy5 (Ex2)|"
    L"86023 - FITC/Cy5 (Em1)|86023 - FITC/Cy5 (Em2)|86023 - FITC/Cy5|86024 - ISO/EGFP (Ex1)|"
    L"86024 - ISO/EGFP (Ex2)|86024 - ISO/EGFP (Em1)|86024 - ISO/EGFP (Em2)|86024 - ISO/EGFP|"
    L"86025 - YFP/DsRed (Ex1)|86025 - YFP/DsRed (Ex2)|86025 - YFP/DsRed (Em1)|"
    L"86025 - YFP/DsRed (Em2)|86025 - YFP/DsRed|86026 - YFP/Texas Red (Ex1)|"
    L"86026 - YFP/Texas Red (Ex2)|86026 - YFP/Texas Red (Em1)|86026 - YFP/Texas Red (Em2)|"
    L"86026 - YFP/Texas Red|88000v2 - Quad (Ex1)|88000v2 - Quad (Ex2)|88000v2 - Quad (Ex3)|"
    L"88000v2 - Quad (Ex4)|88000v2 - Quad (Ex5)|88000v2 - Quad|89000 - Sedat Quad - ET (Ex1)|"
    L"89000 - Sedat Quad - ET (Ex2)|89000 - Sedat Quad - ET (Ex3)|"
    L"89000 - Sedat Quad - ET (Ex4)|89000 - Sedat Quad - ET (Ex5)|"
    L"89000 - Sedat Quad - ET (Em1)|89000 - Sedat Quad - ET (Em2)|"
    L"89000 - Sedat Quad - ET (Em3)|89000 - Sedat Quad - ET (Em4)|89000 - Sedat Quad - ET|"
    L"89002 - Dual CFP/YFP - ET (Ex1)|89002 - Dual CFP/YFP - ET (Ex2)|"
    L"89002 - Dual CFP/YFP - ET (Em1)|89002 - Dual CFP/YFP - ET (Em2)|"
    L"89002 - Dual CFP/YFP - ET|89006 - CFP/YFP/mCherry - ET (Ex1)|"
    L"89006 - CFP/YFP/mCherry - ET (Ex2)|89006 - CFP/YFP/mCherry - ET (Ex3)|"
    L"89006 - CFP/YFP/mCherry - ET (Em1)|89006 - CFP/YFP/mCherry - ET (Em2)|"
    L"89006 - CFP/YFP/mCherry - ET (Em3)|89006 - CFP/YFP/mCherry - ET|"
    L"89014 - DAPI/FITC/TxRed - ET (Ex1)|89014 - DAPI/FITC/TxRed - ET (Ex2)|"
    L"89014 - DAPI/FITC/TxRed - ET (Ex3)|89014 - DAPI/FITC/TxRed - ET (Em1)|"
    L"89014 - DAPI/FITC/TxRed - ET (Em2)|89014 - DAPI/FITC/TxRed - ET (Em3)|"
    L"89014 - DAPI/FITC/TxRed - ET|89017 - FITC/Texas Red - ET (Ex1)|"
    L"89017 - FITC/Texas Red - ET (Ex2)|89017 - FITC/Texas Red - ET (Em1)|"
    L"89017 - FITC/Texas Red - ET (Em2)|89017 - FITC/Texas Red - ET|"
    L"89019 - FITC/TRITC - ET (Ex1)|89019 - FITC/TRITC - ET (Ex2)|"
    L"89019 - FITC/TRITC - ET (Em1)|89019 - FITC/TRITC - ET (Em2)|89019 - FITC/TRITC - ET|"
    L"89021 - GFP/mCherry - ET (Ex1)|89021 - GFP/mCherry - ET (Ex2)|"
    L"89021 - GFP/mCherry - ET (Em1)|89021 - GFP/mCherry - ET (Em2)|89021 - GFP/mCherry - ET";

// Splits at each '|'. The loop emits the text before each separator, and the tail after the last
// one is always added. Text without '|' gives one element, and two adjacent separators give an
// empty element, so every name must match character for character, double and trailing spaces
// included.
std::vector<std::wstring> Split(const wchar_t* text) {
    std::vector<std::wstring> parts;
    const wchar_t* p = text;
    // end - p is the length of the current name, excluding its separator; p then moves just past
    // the separator.
    for (const wchar_t* end; (end = std::wcschr(p, L'|')) != nullptr; p = end + 1)
        parts.emplace_back(p, end - p);
    parts.emplace_back(p);
    return parts;
}

// Loads the default catalogue first, so the Chroma load has to append behind existing records and
// grow storage that is too small for it.
TEST(ChromaCatalogueLoad, FollowsTheDefaultCatalogueAndGrowsTheTableOnce) {
    CVoFilterDatabase db;
    db.LoadDefault();
    ASSERT_EQ(kDefaultRecords, db.GetCount());
    // Precondition: capacity must start below 311 + 1000, so the growth checked at the end really
    // had to happen during the Chroma load.
    ASSERT_LT(db.GetCapacity(), kDefaultRecords + 1000);
    EXPECT_EQ(0, db.LoadChromaDefault());
    // 311 + 969 = 1280 records in all.
    ASSERT_EQ(kDefaultRecords + kChromaRecords, db.GetCount());
    // The first Chroma record sits at index 311, right after the last default record, and the last
    // record is the final Chroma name.
    EXPECT_EQ(L"11000v3 - UV (Ex1)", NameAt(db, kDefaultRecords));
    EXPECT_EQ(L"89021 - GFP/mCherry - ET", NameAt(db, db.GetCount() - 1));
    // The default record just before the boundary keeps its default type, so the Chroma load
    // leaves earlier records' type untouched.
    EXPECT_EQ(eFilterTypeDefault, db[kDefaultRecords - 1].m_eFilterType);
    // Room for 1000 more was made in one step (size + 64), so no later step was needed.
    EXPECT_EQ(kDefaultRecords + 1000 + 64, db.GetCapacity());
}

// Loads the Chroma catalogue twice into one empty database. The second load must append a second
// identical copy rather than replace or skip records.
TEST(ChromaCatalogueLoad, AppendsTheSameRecordsEachTime) {
    CVoFilterDatabase db;
    EXPECT_EQ(0, db.LoadChromaDefault());
    ASSERT_EQ(kChromaRecords, db.GetCount());
    // From empty, capacity becomes 0 + 1000 + 64 = 1064, the same growth rule the first test sees
    // after the default catalogue.
    EXPECT_EQ(1000u + 64, db.GetCapacity());
    // The second load must still return 0, even though 2 × 969 = 1938 records exceed the 1064
    // slots the first load reserved.
    EXPECT_EQ(0, db.LoadChromaDefault());
    ASSERT_EQ(2 * kChromaRecords, db.GetCount());
    // Record i of the first copy is compared with record i + 969 of the second.
    for (unsigned i = 0; i < kChromaRecords; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NameAt(db, i), NameAt(db, i + kChromaRecords));
        // For a set, OwnSpectrum yields the emission side; the next line adds the mirror.
        EXPECT_EQ(OwnSpectrum(db[i]), OwnSpectrum(db[i + kChromaRecords]));
        EXPECT_EQ(Mirror(db[i]), Mirror(db[i + kChromaRecords]));
    }
}

// LoadChroma11000 returns 0 and adds no record, whether the database is empty or already holds the
// full Chroma catalogue.
TEST(ChromaCatalogueLoad, Chroma11000AddsNothing) {
    CVoFilterDatabase empty;
    EXPECT_EQ(0, empty.LoadChroma11000());
    EXPECT_EQ(0u, empty.GetCount());
    CVoFilterDatabase db;
    db.LoadChromaDefault();
    EXPECT_EQ(0, db.LoadChroma11000());
    EXPECT_EQ(kChromaRecords, db.GetCount());
}

// Checks the fields that every loaded Chroma record must share, using the shared lazily loaded
// database.
TEST(ChromaCatalogueRecords, ChromaTypeNoCodesOrdinaryDerivedColourAndStandNames) {
    CVoFilterDatabase& db = Loaded();
    ASSERT_EQ(kChromaRecords, db.GetCount());
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        SCOPED_TRACE(NameAt(db, i));
        EXPECT_EQ(eFilterTypeChroma, item.m_eFilterType);
        // Every microscope code slot holds -1.
        for (int code : item.m_aiMicroscopeCode)
            EXPECT_EQ(-1, code);
        EXPECT_EQ(VO_OFN_ORDINARY, item.m_cOpticalFilter.GetNature());
        // DerivedColour comes from catalogue_checks.h. The stored colour must equal what it
        // computes for the record.
        EXPECT_EQ(DerivedColour(item), item.m_cOpticalFilter.GetColor());
        // The Ti and ZAZ names must match each other, while the RE2000, LV and 90i names stay
        // empty.
        EXPECT_EQ(std::wstring(item.m_wcTiName), std::wstring(item.m_wcZAZName));
        EXPECT_EQ(L"", std::wstring(item.m_wcRE2000Name));
        EXPECT_EQ(L"", std::wstring(item.m_wcLVName));
        EXPECT_EQ(L"", std::wstring(item.m_wc90iName));
    }
}

// Compares the catalogue, with its components removed, against kListedNames entry by entry. Any
// inserted, dropped, renamed or reordered record shows up at its own position in the failure
// output.
TEST(ChromaCatalogueOrder, EveryNameButTheComponentsInCatalogueOrder) {
    CVoFilterDatabase& db = Loaded();
    const std::vector<std::wstring> expected = Split(kListedNames);
    std::vector<std::wstring> actual;
    for (unsigned i = 0; i < db.GetCount(); ++i)
        if (KindAt(db, i) != EKind::Component)
            actual.push_back(NameAt(db, i));
    // Sizes are asserted first, so the loop below never indexes past either vector; 581 names are
    // expected.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(expected[i], actual[i]) << "listed name " << i;
}

// Tallies each record's kind, and the spectrum type of sets and numbered filters, while checking
// the placement and spectrum rules for each kind.
TEST(ChromaCatalogueFigures, KindsPlacementsAndSpectrumTypes) {
    CVoFilterDatabase& db = Loaded();
    std::map<EKind, unsigned> kinds;
    std::map<int, unsigned> setTypes, numberedTypes;
    unsigned excitationFilters = 0, emissionFilters = 0;
    // A set, so the final check demands exactly these names and nothing else.
    std::set<std::wstring> others;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const EKind kind = KindAt(db, i);
        ++kinds[kind];
        switch (kind) {
        case EKind::Set:
            ++setTypes[f.GetSpectrumType()];
            break;
        case EKind::Numbered:
        // Components and numbered filters share the single-filter checks. Only numbered filters
        // are tallied and have their placement tied to their name.
        case EKind::Component:
            // A single filter holds its own spectrum only.
            EXPECT_NE(VO_OFP_FILTERBLOCK, f.GetPlacement());
            EXPECT_EQ("", Mirror(item));
            EXPECT_EQ("",
                      f.GetPlacement() == VO_OFP_EXCITATION ? Emission(item) : Excitation(item));
            if (kind == EKind::Numbered) {
                ++numberedTypes[f.GetSpectrumType()];
                // KindOf guaranteed that the last five characters start with "(Ex" or "(Em", so
                // the suffix alone decides whether the placement must be excitation or emission.
                const bool ex = name.compare(name.size() - 5, 3, L"(Ex") == 0;
                EXPECT_EQ(ex ? VO_OFP_EXCITATION : VO_OFP_EMISSION, f.GetPlacement());
                (ex ? excitationFilters : emissionFilters) += 1;
            }
            break;
        // Other records must each be an emission bandpass that holds only an emission spectrum.
        case EKind::Other:
            others.insert(name);
            EXPECT_EQ(VO_OFP_EMISSION, f.GetPlacement());
            EXPECT_EQ(VO_OFST_BANDPASS, f.GetSpectrumType());
            EXPECT_EQ("", Excitation(item));
            EXPECT_EQ("", Mirror(item));
            EXPECT_NE("", Emission(item));
            break;
        }
    }
    // 263 + 388 + 316 + 2 others = 969, the whole load.
    EXPECT_EQ(263u, kinds[EKind::Set]);
    EXPECT_EQ(388u, kinds[EKind::Component]);
    EXPECT_EQ(316u, kinds[EKind::Numbered]);
    // 191 excitation + 125 emission = 316 numbered filters.
    EXPECT_EQ(191u, excitationFilters);
    EXPECT_EQ(125u, emissionFilters);
    // 176 bandpass + 87 multi-pass = 263 sets. Because the maps are compared whole, no set may
    // carry any other type.
    EXPECT_EQ((std::map<int, unsigned>{{VO_OFST_BANDPASS, 176}, {VO_OFST_MULTIPLEPASS, 87}}),
              setTypes);
    // 282 + 2 + 32 = 316 numbered filters.
    EXPECT_EQ((std::map<int, unsigned>{{VO_OFST_BANDPASS, 282},
                                       {VO_OFST_NARROWBANDPASS, 2},
                                       {VO_OFST_MULTIPLEPASS, 32}}),
              numberedTypes);
    // Only these two names may fall into Other.
    EXPECT_EQ((std::set<std::wstring>{L"23001 - RGB Filter Set", L"41003 - R and B PE Em)"}),
              others);
}

// A component follows its set and repeats the set's filter under the set's type, apart from
// the kits whose exciter is not the set's and the components the maker names oddly. Single
// edges read as short-pass and long-pass, and the components of the triple-band sets listed
// as band-pass as multi-pass.
TEST(ChromaCatalogueComponents, FollowTheirSetAndRepeatItsFilter) {
    CVoFilterDatabase& db = Loaded();
    // repeating counts components whose spectrum equals the set's matching side and that are not
    // oddly named; every other component counts as differing.
    unsigned repeating = 0, differing = 0;
    // Keyed by (set type, component type), counted only where the two differ.
    std::map<std::pair<int, int>, unsigned> retyped;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        if (KindAt(db, i) != EKind::Component)
            continue;
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const CFilterItem& component = db[i];
        // If the nearest record found is not a set, the whole test stops, since ASSERT returns
        // from the test body.
        const unsigned s = SetOf(db, i);
        ASSERT_EQ(EKind::Set, KindAt(db, s));
        // Every record between the set and the component must be another component, so a set's
        // components form one unbroken run right after it.
        for (unsigned between = s + 1; between < i; ++between)
            EXPECT_EQ(EKind::Component, KindAt(db, between))
                << "components come right after their set";
        const std::wstring setName = NameAt(db, s);
        // Oddly named components are checked against the set name stored in the map, not against
        // the set name plus suffix.
        const auto odd = kOddlyNamedComponents.find(name);
        const bool ex = component.m_cOpticalFilter.GetPlacement() == VO_OFP_EXCITATION;
        if (odd != kOddlyNamedComponents.end()) {
            EXPECT_EQ(odd->second, setName);
        } else {
            EXPECT_EQ(setName + (ex ? L" (Ex)" : L" (Em)"), name);
        }
        // The component's spectrum is its own side, picked by placement, and it must not be empty.
        const std::string own = OwnSpectrum(component);
        EXPECT_NE("", own) << "a component is a filter";
        // The matching side of the set: its excitation for an exciter component, its emission
        // otherwise.
        const std::string ofSet = ex ? Excitation(db[s]) : Emission(db[s]);
        // Oddly named components always count as differing, even when their spectrum matches the
        // set's.
        if (own == ofSet && odd == kOddlyNamedComponents.end())
            ++repeating;
        else
            ++differing;

        const int type = component.m_cOpticalFilter.GetSpectrumType();
        const int setType = db[s].m_cOpticalFilter.GetSpectrumType();
        // Example: "11001v2 - Blue (Em)" is high-pass under a bandpass set, which adds one to the
        // (bandpass, high-pass) entry.
        if (type != setType)
            ++retyped[{setType, type}];
        // A lone point has no space in its text. A lone point ending in "/3" is the upper edge, as
        // in "460/3" for "32007 - Qdot 605 (Ex)"; Band(450, 490) shows the same type on the upper
        // point of "450/2 490/3".
        const bool singleTo = own.find(' ') == std::string::npos &&
                              EndsWith(std::wstring(own.begin(), own.end()), L"/3");
        // Likewise, a lone point ending in "/2" is a lower edge, as "515/2" for "11001v2 - Blue
        // (Em)".
        const bool singleFrom = own.find(' ') == std::string::npos &&
                                EndsWith(std::wstring(own.begin(), own.end()), L"/2");
        // Both directions are checked: an excitation component with a lone "/3" point must be
        // low-pass, and no other component may be low-pass.
        EXPECT_EQ(ex && singleTo, type == VO_OFST_LOWPASS);
        // The same two-way rule ties emission components with a lone "/2" point to high-pass.
        EXPECT_EQ(!ex && singleFrom, type == VO_OFST_HIGHPASS);
    }
    // 369 repeating + 19 differing = all 388 components.
    EXPECT_EQ(369u, repeating);
    EXPECT_EQ(19u, differing);
    // 22 + 15 + 21 = 58 retyped components, and every one of them sits under a bandpass set.
    EXPECT_EQ(
        (std::map<std::pair<int, int>, unsigned>{{{VO_OFST_BANDPASS, VO_OFST_LOWPASS}, 22},
                                                 {{VO_OFST_BANDPASS, VO_OFST_HIGHPASS}, 15},
                                                 {{VO_OFST_BANDPASS, VO_OFST_MULTIPLEPASS}, 21}}),
        retyped);
}

// Where a set's exciters or emitters are numbered filters right before it, the set holds
// nothing on that side and gets no component for it.
TEST(ChromaCatalogueNumbered, ASetDoesNotRepeatTheFiltersBeforeIt) {
    CVoFilterDatabase& db = Loaded();
    // noExcitation and noEmission count every set with that side empty, whatever the reason. The
    // other two count only sets that have matching numbered filters before them.
    unsigned setsWithExciters = 0, setsWithEmitters = 0, noExcitation = 0, noEmission = 0;
    for (unsigned s = 0; s < db.GetCount(); ++s) {
        if (KindAt(db, s) != EKind::Set)
            continue;
        const std::wstring name = NameAt(db, s);
        SCOPED_TRACE(name);
        // Each bool adds as 0 or 1.
        noExcitation += Excitation(db[s]).empty();
        noEmission += Emission(db[s]).empty();
        bool exciters = false, emitters = false;
        // Walks back over the unbroken run of numbered filters directly before the set, stopping
        // at index 0 or at the first record of another kind.
        for (unsigned i = s; i > 0 && KindAt(db, i - 1) == EKind::Numbered; --i) {
            const std::wstring filter = NameAt(db, i - 1);
            // A filter of this set is the set name plus exactly six characters, such as " (Ex1)"
            // after "52004v2 - FITC/TRITC". "71002 - INDO (Ex1)" does not pass for the set "71002
            // - INDO (1)", whose name is two characters longer than the shared stem, so it is
            // skipped.
            if (filter.size() != name.size() + 6 || filter.compare(0, name.size(), name) != 0)
                continue; // another set's, or a name the maker shortened
            (db[i - 1].m_cOpticalFilter.GetPlacement() == VO_OFP_EXCITATION ? exciters : emitters) =
                true;
        }
        // Then scans the run of components right after the set and notes which sides they cover.
        bool exComponent = false, emComponent = false;
        for (unsigned i = s + 1; i < db.GetCount() && KindAt(db, i) == EKind::Component; ++i)
            (db[i].m_cOpticalFilter.GetPlacement() == VO_OFP_EXCITATION ? exComponent
                                                                        : emComponent) = true;
        // Exciters before the set mean the set must hold no excitation and have no excitation
        // component; emitters impose the same rule on the emission side.
        if (exciters) {
            ++setsWithExciters;
            EXPECT_EQ("", Excitation(db[s]));
            EXPECT_FALSE(exComponent);
        }
        if (emitters) {
            ++setsWithEmitters;
            EXPECT_EQ("", Emission(db[s]));
            EXPECT_FALSE(emComponent);
        }
    }
    // 88 sets lack excitation and 47 lack emission; one set can be counted in both.
    EXPECT_EQ(88u, noExcitation);
    EXPECT_EQ(47u, noEmission);
    // Only lower bounds are checked here, because filters whose names do not pass the
    // six-character match are not counted.
    EXPECT_GT(setsWithExciters, 60u);
    EXPECT_GT(setsWithEmitters, 30u);
}

// The browser groups the records by the series of their first two characters.
TEST(ChromaCatalogueSeries, EveryRecordFallsIntoAListedSeries) {
    CVoFilterDatabase& db = Loaded();
    std::set<std::wstring> found;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        CVoStringW series;
        // GetChromaType takes the first two characters of the name and writes a series label. It
        // must accept every record; ASSERT_TRUE ends the whole test at the first prefix it
        // rejects.
        ASSERT_TRUE(CVoFilterDialog::GetChromaType(&series, CVoStringW(name.substr(0, 2).c_str())));
        found.insert(series.c_str());
    }
    // The 27 series the catalogue covers. Set equality also fails if a listed series is never
    // produced.
    const std::set<std::wstring> expected = {
        L"11000", L"23000", L"31000", L"32000", L"35000", L"41000", L"42000", L"43000", L"49000",
        L"51000", L"52000", L"59000", L"61000", L"62000", L"69000", L"71000", L"72000", L"73000",
        L"74000", L"79000", L"81000", L"82000", L"83000", L"84000", L"86000", L"88000", L"89000"};
    EXPECT_EQ(expected, found);
}

// One expected record for the parameterised test: the name to look up, its placement and spectrum
// type, and each spectrum as Text renders it, with "" meaning absent or empty.
struct STellingCase {
    const wchar_t* name;
    EVoOpticalFilterPlacement placement;
    EVoOpticalFilterSpctType type;
    const char* excitation;
    const char* emission;
    const char* mirror;
};

// The rows cover numbered exciters before a set that holds only its mirror, and a set with both
// components. They also include a lone-edge component, the Other record spanning three bands, a
// multi-pass set with its emission component, narrow-band filters, and the last record.
const STellingCase kTellingCases[] = {
    {L"11000v3 - UV (Ex1)", VO_OFP_EXCITATION, VO_OFST_BANDPASS, "325/2 375/3", "", ""},
    {L"11000v3 - UV (Ex2)", VO_OFP_EXCITATION, VO_OFST_BANDPASS, "420/2", "", ""},
    {L"11000v3 - UV", VO_OFP_FILTERBLOCK, VO_OFST_BANDPASS, "", "", "400/2"},
    {L"11001v2 - Blue", VO_OFP_FILTERBLOCK, VO_OFST_BANDPASS, "450/2 490/3", "515/2", "495/2"},
    {L"11001v2 - Blue (Ex)", VO_OFP_EXCITATION, VO_OFST_BANDPASS, "450/2 490/3", "", ""},
    {L"11001v2 - Blue (Em)", VO_OFP_EMISSION, VO_OFST_HIGHPASS, "", "515/2", ""},
    {L"23001 - RGB Filter Set", VO_OFP_EMISSION, VO_OFST_BANDPASS, "",
     "450/2 490/3 515/2 555/3 600/2 660/3", ""},
    {L"32007 - Qdot 605 (Ex)", VO_OFP_EXCITATION, VO_OFST_LOWPASS, "460/3", "", ""},
    {L"52004v2 - FITC/TRITC (Ex1)", VO_OFP_EXCITATION, VO_OFST_BANDPASS, "476/2 491/3", "", ""},
    {L"52004v2 - FITC/TRITC (Ex2)", VO_OFP_EXCITATION, VO_OFST_BANDPASS, "542/2 567/3", "", ""},
    {L"52004v2 - FITC/TRITC", VO_OFP_FILTERBLOCK, VO_OFST_MULTIPLEPASS, "",
     "505/2 535/3 580/2 630/3", "505/2 545/3 580/2"},
    {L"52004v2 - FITC/TRITC (Em)", VO_OFP_EMISSION, VO_OFST_MULTIPLEPASS, "",
     "505/2 535/3 580/2 630/3", ""},
    {L"71000av2 - Fura 2 (Ex1)", VO_OFP_EXCITATION, VO_OFST_NARROWBANDPASS, "340/4", "", ""},
    {L"71000av2 - Fura 2 (Ex2)", VO_OFP_EXCITATION, VO_OFST_NARROWBANDPASS, "380/4", "", ""},
    {L"89021 - GFP/mCherry - ET", VO_OFP_FILTERBLOCK, VO_OFST_MULTIPLEPASS, "", "",
     "496/2 547/3 595/2 677/3"},
};

// gtest finds this overload by argument-dependent lookup in this namespace. A failing case then
// prints its readable name rather than the struct's bytes.
void PrintTo(const STellingCase& c, std::ostream* os) {
    *os << TestName(c.name);
}

// Empty fixture that only binds the parameter type STellingCase.
class ChromaCatalogueTelling : public testing::TestWithParam<STellingCase> {};

TEST_P(ChromaCatalogueTelling, RecordAsListed) {
    const STellingCase& c = GetParam();
    CVoFilterDatabase& db = Loaded();
    unsigned index = 0;
    // FindFilter returns 0 when it finds the name, matched as eNameBase, and writes the record's
    // index into index. The assert stops the case otherwise, so db[index] is never read with an
    // unset index.
    ASSERT_EQ(0, db.FindFilter(CVoStringW(c.name), index, eNameBase));
    const CFilterItem& item = db[index];
    EXPECT_EQ(c.placement, item.m_cOpticalFilter.GetPlacement());
    EXPECT_EQ(c.type, item.m_cOpticalFilter.GetSpectrumType());
    EXPECT_EQ(c.excitation, Excitation(item));
    EXPECT_EQ(c.emission, Emission(item));
    EXPECT_EQ(c.mirror, Mirror(item));
}

// Instantiates one test per table row, named by TestName. gtest needs these names to be distinct
// and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ChromaCatalogueTelling, testing::ValuesIn(kTellingCases),
                         [](const auto& info) { return TestName(info.param.name); });

// The points read as bands: From/To pairs, lone edges and lines, ascending, between the UV
// and the near infrared.
void ExpectWellFormed(const CVoOpticalFilterSpectrum* spectrum, const char* which) {
    SCOPED_TRACE(which);
    std::vector<SVoOFSpectrumPoint> points;
    SVoOFSpectrumPoint p;
    // Copies every point out first, so the checks below can look one point ahead.
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i)
        points.push_back(p);
    // last starts at 0, so the first point only has to meet the range check to pass the ascending
    // one.
    double last = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double w = points[i].m_dWavelength;
        // The range is 300 to 1100 nm, inclusive at both ends.
        EXPECT_TRUE(w >= 300 && w <= 1100) << w;
        // Every point must be strictly above the previous one, the first point of each pair
        // included.
        EXPECT_GT(w, last) << "bands ascend";
        last = w;
        // A From followed by a To forms one band; the To is consumed here and must lie above its
        // From. For "505/2 535/3 580/2 630/3" this pairs 505–535 and 580–630, and 580 must then
        // exceed 535.
        if (points[i].m_eType == VO_OFSP_FROM && i + 1 < points.size() &&
            points[i + 1].m_eType == VO_OFSP_TO) {
            last = points[++i].m_dWavelength;
            EXPECT_GT(last, w);
        } else if (points[i].m_eType == VO_OFSP_TO) {
            // A To not preceded by its From is accepted only as the spectrum's single point.
            EXPECT_EQ(1u, points.size()) << "a To without its From is a short-pass edge alone";
        } else {
            // Anything else must be a From with no To after it, such as a lone edge, or a peak.
            EXPECT_TRUE(points[i].m_eType == VO_OFSP_FROM || points[i].m_eType == VO_OFSP_PEAK);
        }
    }
}

// Wavelength of the first point, which ExpectWellFormed requires to be the lowest. -1 marks a
// missing or empty spectrum, below any real point, since real points start at 300 nm.
double Lowest(const CVoOpticalFilterSpectrum* spectrum) {
    SVoOFSpectrumPoint p;
    return spectrum && spectrum->GetPoint(0, p) ? p.m_dWavelength : -1;
}

// Excitation below the mirror's first window below the emission: what makes a set usable.
TEST(ChromaCatalogueSpectra, BandsAreWellFormedAndSetsSeparateLight) {
    CVoFilterDatabase& db = Loaded();
    unsigned complete = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        SCOPED_TRACE(NameAt(db, i));
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        // All three spectra of each record are checked, whatever its kind.
        ExpectWellFormed(f.GetExcitationSpectrum(), "excitation");
        ExpectWellFormed(f.GetEmissionSpectrum(), "emission");
        ExpectWellFormed(f.GetMirrorSpectrum(), "mirror");
        if (KindAt(db, i) != EKind::Set)
            continue;
        // Every set must carry a mirror spectrum.
        EXPECT_NE("", Mirror(db[i])) << "every set has its dichroic";
        const double ex = Lowest(f.GetExcitationSpectrum()), em = Lowest(f.GetEmissionSpectrum()),
                     mirror = Lowest(f.GetMirrorSpectrum());
        // Only sets holding both sides are compared; sets missing one get -1 from Lowest and are
        // skipped. For "11001v2 - Blue", 450 < 495 and 495 <= 515.
        if (ex > 0 && em > 0) {
            ++complete;
            EXPECT_LT(ex, mirror);
            EXPECT_LE(mirror, em);
        }
    }
    // At least 151 sets must hold both sides.
    EXPECT_GT(complete, 150u);
}

// The functions other modules call to add one Chroma record.
struct SAddCase {
    const char* label;
    // Gives the three add functions one signature: database, excitation, emission and mirror
    // spectra, series and two extra texts. It returns the call's result code.
    std::function<int(CVoFilterDatabase&, CVoOpticalFilterSpectrum*, CVoOpticalFilterSpectrum*,
                      CVoOpticalFilterSpectrum*, EChromaSeries, CVoStringW, CVoStringW)>
        add;
    // Placement that the new record must get.
    EVoOpticalFilterPlacement placement;
    bool excitation, emission, mirror; // which of the given spectra the record holds
};

// The number "49002" and the description "100% ET-GFP" are the same in every case, so the record
// name does not depend on which function is called.
const SAddCase kAddCases[] = {
    {"EX",
     [](CVoFilterDatabase& db, CVoOpticalFilterSpectrum* ex, CVoOpticalFilterSpectrum*,
        CVoOpticalFilterSpectrum*, EChromaSeries series, CVoStringW extra1, CVoStringW extra2) {
         // EX passes only the excitation spectrum on.
         return db.AddFilterChroma_EX(ex, series, L"49002", L"100% ET-GFP", extra1, extra2);
     },
     VO_OFP_EXCITATION, true, false, false},
    {"EM",
     [](CVoFilterDatabase& db, CVoOpticalFilterSpectrum*, CVoOpticalFilterSpectrum* em,
        CVoOpticalFilterSpectrum*, EChromaSeries series, CVoStringW extra1, CVoStringW extra2) {
         // EM passes only the emission spectrum on.
         return db.AddFilterChroma_EM(em, series, L"49002", L"100% ET-GFP", extra1, extra2);
     },
     VO_OFP_EMISSION, false, true, false},
    {"TR",
     [](CVoFilterDatabase& db, CVoOpticalFilterSpectrum* ex, CVoOpticalFilterSpectrum* em,
        CVoOpticalFilterSpectrum* mi, EChromaSeries series, CVoStringW extra1, CVoStringW extra2) {
         // TR takes the mirror second and the emission third, so the lambda reorders its own
         // parameters to match.
         return db.AddFilterChroma_TR(ex, mi, em, series, L"49002", L"100% ET-GFP", extra1, extra2);
     },
     VO_OFP_FILTERBLOCK, true, true, true},
};

// Builds a spectrum holding one band through the database's AddPoint_FromTo; Band(db, 450, 490)
// reads "450/2 490/3". With 0xFFFFFFFF as the upper bound, the tests expect only the lower point,
// "495/2".
CVoOpticalFilterSpectrum Band(CVoFilterDatabase& db, unsigned from, unsigned to) {
    CVoOpticalFilterSpectrum s;
    db.AddPoint_FromTo(s, from, to);
    return s;
}

TEST(ChromaCatalogueAdd, OneRecordNamedByNumberAndDescription) {
    for (const SAddCase& c : kAddCases) {
        SCOPED_TRACE(c.label);
        CVoFilterDatabase db;
        // A user record goes in first, so the added Chroma record must land at index 1, after it.
        db.AddFilter(eFilterTypeUser, L"first", 1, 2, 3, VO_OFP_NONE, VO_OFN_ORDINARY,
                     VO_OFST_EMPTY, nullptr, nullptr, nullptr, nullptr);
        CVoOpticalFilterSpectrum ex = Band(db, 450, 490), em = Band(db, 500, 550),
                                 mi = Band(db, 495, 0xFFFFFFFF);
        // Each add returns 0 on success.
        EXPECT_EQ(0, c.add(db, &ex, &em, &mi, eChroma49000, L"", L""));
        ASSERT_EQ(2u, db.GetCount());
        const CFilterItem& item = db[1];
        // The name joins the number and description with " - ".
        EXPECT_EQ(L"49002 - 100% ET-GFP", NameAt(db, 1));
        EXPECT_EQ(eFilterTypeChroma, item.m_eFilterType);
        for (int code : item.m_aiMicroscopeCode)
            EXPECT_EQ(-1, code);
        EXPECT_EQ(c.placement, item.m_cOpticalFilter.GetPlacement());
        EXPECT_EQ(VO_OFN_ORDINARY, item.m_cOpticalFilter.GetNature());
        // Every add yields a bandpass record, the filter-block one included.
        EXPECT_EQ(VO_OFST_BANDPASS, item.m_cOpticalFilter.GetSpectrumType());
        // The record holds only the spectra its function takes, as the flags in kAddCases state;
        // the other spectra read as empty.
        EXPECT_EQ(c.excitation ? "450/2 490/3" : "", Excitation(item));
        EXPECT_EQ(c.emission ? "500/2 550/3" : "", Emission(item));
        EXPECT_EQ(c.mirror ? "495/2" : "", Mirror(item));
        EXPECT_EQ(DerivedColour(item), item.m_cOpticalFilter.GetColor());
    }
}

TEST(ChromaCatalogueAdd, SeriesAndExtraTextsMakeNoDifference) {
    for (const SAddCase& c : kAddCases) {
        SCOPED_TRACE(c.label);
        // plain gets an ordinary call. other gets a different series and non-empty extra texts,
        // one holding percent signs.
        CVoFilterDatabase plain, other;
        // The same spectrum objects feed both databases, so any difference can only come from
        // series or texts.
        CVoOpticalFilterSpectrum ex = Band(plain, 450, 490), em = Band(plain, 500, 550),
                                 mi = Band(plain, 495, 0xFFFFFFFF);
        ASSERT_EQ(0, c.add(plain, &ex, &em, &mi, eChroma49000, L"", L""));
        ASSERT_EQ(0, c.add(other, &ex, &em, &mi, eChromaZ600, L"ET470/40x", L"%s %d"));
        // other must still hold exactly one record.
        ASSERT_EQ(1u, other.GetCount());
        const CFilterItem &a = plain[0], &b = other[0];
        // Name, type, placement, spectrum type, colour, spectra and the Ti, Di2 and ZiZ names must
        // all come out the same. So neither the series nor the extra texts reach any of them.
        EXPECT_EQ(NameAt(plain, 0), NameAt(other, 0));
        EXPECT_EQ(a.m_eFilterType, b.m_eFilterType);
        EXPECT_EQ(a.m_cOpticalFilter.GetPlacement(), b.m_cOpticalFilter.GetPlacement());
        EXPECT_EQ(a.m_cOpticalFilter.GetSpectrumType(), b.m_cOpticalFilter.GetSpectrumType());
        EXPECT_EQ(a.m_cOpticalFilter.GetColor(), b.m_cOpticalFilter.GetColor());
        EXPECT_EQ(Excitation(a), Excitation(b));
        EXPECT_EQ(Emission(a), Emission(b));
        EXPECT_EQ(Mirror(a), Mirror(b));
        EXPECT_EQ(std::wstring(a.m_wcTiName), std::wstring(b.m_wcTiName));
        EXPECT_EQ(std::wstring(a.m_wcDi2Name), std::wstring(b.m_wcDi2Name));
        EXPECT_EQ(std::wstring(a.m_wcZiZName), std::wstring(b.m_wcZiZName));
    }
}

TEST(ChromaCatalogueAdd, NoSpectrumGivesAnEmptyOne) {
    for (const SAddCase& c : kAddCases) {
        SCOPED_TRACE(c.label);
        CVoFilterDatabase db;
        // Null pointers for all three spectra must still add one record and return 0.
        EXPECT_EQ(0, c.add(db, nullptr, nullptr, nullptr, eChroma11000, L"", L""));
        ASSERT_EQ(1u, db.GetCount());
        // That record's spectra read as empty, but its placement still follows the function
        // called.
        EXPECT_EQ("", Excitation(db[0]));
        EXPECT_EQ("", Emission(db[0]));
        EXPECT_EQ("", Mirror(db[0]));
        EXPECT_EQ(c.placement, db[0].m_cOpticalFilter.GetPlacement());
    }
}

} // namespace
