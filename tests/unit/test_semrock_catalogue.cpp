// The Semrock catalogue as the rest of the system sees it: the kinds of record and their order,
// names, the spectra handed from record to record, figures, and its place in a full load.
#include "filtergui/filter_database.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include "catalogue_checks.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Loads the catalogue once into a static database shared by every test in this file; the record
// count guards the load, so later calls return the same records. Tests must only read it.
CVoFilterDatabase& Semrock() {
    static CVoFilterDatabase db;
    if (db.GetCount() == 0)
        db.LoadSemrockDefault();
    return db;
}

std::wstring NameAt(CVoFilterDatabase& db, unsigned index) {
    // The record's original name, as a std::wstring for comparison.
    return db[index].m_cOpticalFilter.GetOriginalName().c_str();
}

int PlacementAt(CVoFilterDatabase& db, unsigned index) {
    // Placement as int, so it compares both with the enum constants and with plain counts.
    return db[index].m_cOpticalFilter.GetPlacement();
}

// "nm/type nm/type ..." as the catalogue writes it; an absent spectrum reads as empty.
std::string Text(const CVoOpticalFilterSpectrum* spectrum) {
    std::string text;
    SVoOFSpectrumPoint p;
    // Walks points until GetPoint refuses an index; a null spectrum gives an empty text. Each
    // point becomes its wavelength rounded to whole nm and its type's enum value, e.g. "409/2".
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(std::lround(p.m_dWavelength)) + '/' + std::to_string(p.m_eType);
    }
    return text;
}

// The three spectra of record i, each in Text form.
std::string Ex(CVoFilterDatabase& db, unsigned i) {
    return Text(db[i].m_cOpticalFilter.GetExcitationSpectrum());
}
std::string Em(CVoFilterDatabase& db, unsigned i) {
    return Text(db[i].m_cOpticalFilter.GetEmissionSpectrum());
}
std::string Mirror(CVoFilterDatabase& db, unsigned i) {
    return Text(db[i].m_cOpticalFilter.GetMirrorSpectrum());
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // Compares on the prefix's length; a text shorter than the prefix does not match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Counts the points in a Text string by their '/' marks, and among them those of type 2 (From) and
// 3 (To), as the catalogue's texts write them.
struct SPointCount {
    unsigned all = 0, from = 0, to = 0;
    void Add(const std::string& text) {
        for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
            ++all;
            from += text[at + 1] == '2';
            to += text[at + 1] == '3';
        }
    }
};

// A filter's name is "<set> (<part number>) (<kind>)", kind "Ex", "Em", "Ex1", "Em2", ...
struct SFilterName {
    std::wstring set, part, kind;
    unsigned number = 0; // 0 for the plain "(Ex)" and "(Em)"
};

// Splits off the last " (...)" as the kind, then the last " (...)" of what remains as the part;
// the set keeps any parentheses of its own. "S (x) (P) (Em2)" gives set "S (x)", part "P", kind
// "Em", number 2. It fails unless the kind is Ex or Em followed by at most one digit, and when the
// set or the part is empty.
bool SplitFilterName(const std::wstring& name, SFilterName& out) {
    const size_t kindAt = name.rfind(L" (");
    if (kindAt == std::wstring::npos || name.back() != L')')
        return false;
    // Skips the " (" and drops the closing ')'.
    const std::wstring kind = name.substr(kindAt + 2, name.size() - kindAt - 3);
    const std::wstring rest = name.substr(0, kindAt);
    const size_t partAt = rest.rfind(L" (");
    if (partAt == std::wstring::npos || rest.back() != L')' || kind.size() < 2 ||
        (kind.compare(0, 2, L"Ex") != 0 && kind.compare(0, 2, L"Em") != 0))
        return false;
    out.set = rest.substr(0, partAt);
    out.part = rest.substr(partAt + 2, rest.size() - partAt - 3);
    out.kind = kind.substr(0, 2);
    out.number = 0;
    if (kind.size() == 3 && std::iswdigit(kind[2]))
        out.number = static_cast<unsigned>(kind[2] - L'0');
    else if (kind.size() != 2)
        return false;
    return !out.set.empty() && !out.part.empty();
}

// One set with its filters: the numbered ones before it, the plain ones after it.
struct SGroup {
    unsigned set = 0;
    std::vector<unsigned> numbered;
    int exciter = -1, emitter = -1;
};

// Groups records [first, first + count) into sets; every record out of place is a failure.
std::vector<SGroup> Groups(CVoFilterDatabase& db, unsigned first, unsigned count) {
    std::vector<SGroup> groups;
    std::vector<unsigned> pending;
    std::wstring pendingSet;
    unsigned pendingEx = 0, pendingEm = 0;
    for (unsigned i = first; i < first + count; ++i) {
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(testing::Message() << "record " << i);
        // A filter block closes a group: it takes the pending numbered filters, which must carry
        // its name, and restarts their numbering.
        if (PlacementAt(db, i) == VO_OFP_FILTERBLOCK) {
            EXPECT_TRUE(pending.empty() || pendingSet == name) << "numbered filters of another set";
            groups.push_back({i, pending});
            pending.clear();
            pendingEx = pendingEm = 0;
            continue;
        }
        SFilterName f;
        if (!SplitFilterName(name, f)) {
            ADD_FAILURE() << "not a filter name";
            continue;
        }
        // The kind alone fixes the placement: Ex must be excitation, Em emission.
        const int placement = f.kind == L"Ex" ? VO_OFP_EXCITATION : VO_OFP_EMISSION;
        EXPECT_EQ(placement, PlacementAt(db, i));
        // Numbered filters must count 1, 2, ... separately for Ex and Em within one set.
        if (f.number != 0) {
            if (pending.empty())
                pendingSet = f.set;
            EXPECT_EQ(pendingSet, f.set);
            EXPECT_EQ(f.number, f.kind == L"Ex" ? ++pendingEx : ++pendingEm) << "numbering";
            pending.push_back(i);
            continue;
        }
        // A plain filter must follow a set, with no numbered filters still waiting for theirs.
        if (groups.empty() || !pending.empty()) {
            ADD_FAILURE() << "plain filter not after its set";
            continue;
        }
        SGroup& g = groups.back();
        EXPECT_EQ(NameAt(db, g.set), f.set);
        // A plain Ex stands right after its set; a plain Em stands right after the set or after
        // its plain Ex; each kind appears at most once per set.
        if (f.kind == L"Ex") {
            EXPECT_TRUE(g.exciter == -1 && g.emitter == -1 && i == g.set + 1);
            g.exciter = static_cast<int>(i);
        } else {
            EXPECT_EQ(-1, g.emitter);
            EXPECT_EQ(i, g.set + 1 + (g.exciter != -1));
            g.emitter = static_cast<int>(i);
        }
    }
    // Numbered filters at the end with no set to close them are out of place too.
    EXPECT_TRUE(pending.empty()) << "numbered filters after the last set";
    return groups;
}

// The distinct set names in catalogue order, separated by '|'.
const wchar_t kSetNames[] =
    L"96369 - LED-DAPI-A (DAPI)|96370 - DAPI-3060A (DAPI)|96371 - CFP-2432C (CFP)|"
    L"96372 - GFP-4050B (GFP)|96373 - YFP-2427B (YFP)|96374 - LED-TRITC-A (TRITC)|"
    L"96375 - mCherry-C (mCherry)|96376 - LED-Cy5-5070A (Cy5)|96377 - Cy7-B (Cy7)|"
    L"DAPI-1160B (DAPI)|DAPI-5060C (DAPI)|GFP-1828A (GFP)|GFP-3035D (GFP)|LED-FITC-A (FITC)|"
    L"FITC-3540C (FITC)|TRITC-B (TRITC)|Cy3-4040C (Cy3)|TXRED-4040C (TexasRed)|"
    L"LED-mCherry-A (mCherry)|Cy5-4040C (Cy5)|TRP-A (Tryptophan)|"
    L"BUV395-3018A (BD Horizon Brilliant\u2122 UV 395)|DAPI-11LP-A (DAPI)|DAPI-50LP-A (DAPI)|"
    L"BV421-3824A (BD Horizon Brilliant\u2122 421)|DyLight405-C (DyLight405-C)|"
    L"Sirius-A (Sirius)|BV480-2432A (BD Horizon Brilliant\u2122 480)|CFP-2432C (CFP)|"
    L"FURA2-C (FURA2)|GFP-30LP-B (GFP)|GFP-4050B (GFP)|FITC-2024B (FITC)|FITC-5050A (FITC)|"
    L"LuciferYellow-C (LuciferYellow)|SYBRGold-A (SYBRGold)|YFP-2427B (YFP)|DiA-A (DiA-A)|"
    L"mCherry-40LP-A (mCherry)|mCherry-C (mCherry)|Cy6-C (Cy6)|Cy7-B (Cy7)|"
    L"IRDye800-33LP-A (IRDYE800)|ICG-B (ICG)|SpAqua-C (SpectrumAqua)|SpGr-B (SpectrumGreen)|"
    L"SpGold-B (SpectrumGold)|SpOr-B (SpectrumOrange)|SpRed-B (SpectrumRed)|"
    L"DA-SpAq/SpGr/SpOr-A (DAPI or SpectrumAqua / SpectrumGreen / SpectrumOrange - Combination "
    L"Set)|"
    L"DA/SpGr/SpRed-C (DAPI / SpectrumGreen / SpectrumRed - Combination Set)|"
    L"QD525-C (QDot 525)|QD605-C (QDot 605)|QD625-C (QDot 625)|QD655-C (QDot 655)|"
    L"QDLP-C (Qdot Longpass)|FRET-BFP/GFP-B (FRET BFP/GFP)|FRET-CFP/YFP-C (FRET CFP/YFP)|"
    L"FRET-GFP/RFP-D (FRET GFP/RFP)|FRET-Cy3/Cy5-A (FRET Cy3/Cy5)|"
    L"CFW-LP01-Clinical (CalcoFluor White)|CFW-BP01-Clinical (CalcoFluor White)|"
    L"BFP-A-Basic (BFP)|CFP-A-Basic (CFP)|WGFP-A-Basic (wtGFP)|GFP-A-Basic (GFP)|"
    L"FITC-A-Basic (FITC)|FITC-LP01-Clinical (FITC)|YFP-A-Basic (YFP)|TRITC-A-Basic (TRITC)|"
    L"Cy4-A-Basic (Cy4)|TXRED-A-Basic (TexasRed)|Cy5-A-Basic (Cy5)|LED-DAPI-B (DAPI)|"
    L"LED-CFP-A (CFP)|LED-mTFP-A (mTFP)|LED-YFP-A (YFP)|LED-Venus-A (Venus)|"
    L"LED-TRITC-A (TRITC)|LED-Cy5-A (Cy5)|LED-Cy7-A (Cy7)|"
    L"LED-CFP/YFP/mCherry-A (CFP / YFP / mCherry - Full Multiband Triple)|"
    L"LED-DA/FI/TR/Cy5-A (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)|"
    L"LED-DA/FI/TR/Cy5-B (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)|"
    L"LED-DA/FI/TX-3X-A (DAPI / FITC / TexasRed - Pinkel Triple)|"
    L"LED-CFP/YFP/mCherry-3X-A (CFP / YFP / mCherry - Pinkel Triple)|"
    L"LED-mTFP/Venus/mCherry-3X-A (mTFP / Venus / mCherry - Pinkel Triple)|"
    L"LED-DA/FI/TR/Cy5-4X-A (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)|"
    L"LED-DA/FI/TR/Cy5-4X-B (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)|"
    L"LED-DA/FI/TR/Cy5/Cy7-5X-A (DAPI / FITC / TRITC / Cy5 / Cy7 - Pinkel Penta)|"
    L"LED-DA/FI/TX-3X3M-A (DAPI / FITC / TexasRed - Sedat Triple)|"
    L"LED-CFP/YFP/mCherry-3X3M-A (CFP / YFP / mCherry - Sedat Triple)|"
    L"LED-DA/FI/TR/Cy5-4X4M-A (DAPI / FITC / TRITC / Cy5 - Sedat Quad)|"
    L"DA/FI-A (DAPI / FITC - Full Multiband Dual)|CFP/YFP-A (CFP / YFP - Full Multiband Dual)|"
    L"GFP/DsRed-A (GFP / DsRed - Full Multiband Dual)|"
    L"FITC/TXRED-A (FITC / TexasRed - Full Multiband Dual)|"
    L"Cy3/Cy5-A (Cy3 / Cy5 - Full Multiband Dual)|"
    L"DA/FI/TR-A (DAPI / FITC / TRITC - Full Multiband Triple)|"
    L"DA/FI/TX-B (DAPI / FITC / TexasRed - Full Multiband Triple)|"
    L"DA/FI/TR/Cy5-A (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)|"
    L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual)|CFP/YFP-2X-A (CFP / YFP - Pinkel Dual)|"
    L"GFP/DSRED-2X-A (GFP / DsRed - Pinkel Dual)|GFP/HcRed-2X-A (GFP / HcRed - Pinkel Dual)|"
    L"FITC/TXRED-2X-B (FITC / TexasRed - Pinkel Dual)|Cy3/Cy5-2X-B (Cy3 / Cy5 - Pinkel Dual)|"
    L"BFP/GFP/HcRed-3X-A (BFP / GFP / HcRed - Pinkel Triple)|"
    L"CFP/YFP/HcRed-3X-A (CFP / YFP / HcRed - Pinkel Triple)|"
    L"DA/FI/TR-3X-A (DAPI / FITC / TRITC - Pinkel Triple)|"
    L"DA/FI/TX-3X-C (DAPI / FITC / TexasRed - Pinkel Triple)|"
    L"DA/FI/TR/Cy5-4X-B (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)|"
    L"DA/FI/TR/Cy5/Cy7-5X-A (DAPI / FITC / TRITC / Cy5 / Cy7 - Pinkel Penta)|"
    L"DA/FI-2X2M-B (DAPI / FITC - Sedat Dual)|CFP/YFP-2X2M-B (CFP / YFP - Sedat Dual)|"
    L"GFP/DsRed-2X2M-C (GFP / DsRed - Sedat Dual)|"
    L"FITC/TXRED-2X2M-B (FITC / TexasRed - Sedat Dual)|"
    L"Cy3/Cy5-2X2M-B (Cy3 / Cy5 - Sedat Dual)|"
    L"DA/FI/TR-3X3M-C (DAPI / FITC / TRITC - Sedat Triple)|"
    L"DA/FI/TX-3X3M-C (DAPI / FITC / TexasRed - Sedat Triple)|"
    L"DA/FI/TR/Cy5-4X4M-C (DAPI / FITC / TRITC / Cy5 - Sedat Quad)|"
    L"DA/FI/TR/Cy5/Cy7-5X5M-B (DAPI / FITC / TRITC / Cy5 / Cy7 - Sedat Penta)|"
    L"LF405-B (405 nm Laser Fluorophores)|"
    L"LF405-C (405 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF405/LP-B (405 nm Longpass Laser Fluorophores)|"
    L"LF405/LP-C (405 nm Longpass TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF442-B (442 nm Laser Fluorophores)|"
    L"LF442-C (442 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF488-C (488 nm Laser Fluorophores)|"
    L"LF488-D (488 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF488/LP-C (488 nm Longpass Laser Fluorophores)|"
    L"LF488/LP-D (488 nm Longpass TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF514-B (514 nm Laser Fluorophores)|"
    L"LF514-C (514 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF561-B (561 nm Laser Fluorophores)|LF561/LP-C (561 nm Longpass Laser Fluorophores)|"
    L"LF561/LP-D (561 nm Longpass TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF594-C (594 nm Laser Fluorophores)|"
    L"LF594-D (594 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF594/LP-C (594 nm Longpass Laser Fluorophores)|"
    L"LF594/LP-D (594 nm Longpass TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF635-B (635 nm Laser Fluorophores)|"
    L"LF635-C (635 nm TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF635/LP-B (635 nm Longpass Laser Fluorophores)|"
    L"LF635/LP-C (635 nm Longpass TIRF / Super-Resolution Laser Fluorophores)|"
    L"LF488/561-A (488/561 nm Fluorophores - Full Multiband Dual Laser )|"
    L"LF488/561-B (488/561 nm Fluorophores - Full Multiband Dual TIRF / Super-Resolution Laser )|"
    L"LF405/488/594-A (405/488/594 nm Fluorophores - Full Multiband Triple Laser )|"
    L"LF405/488/532/635-A (405/488/532/635 nm Fluorophores - Full Multiband Quad Laser)|"
    L"LF405/488/532/635-B (405/488/532/635 nm Fluorophores - Full Multiband Quad TIRF / "
    L"Super-Resolution Laser )|"
    L"LF405/488/561/635-A (405/488/561/635 nm Fluorophores - Full Multiband Quad Laser )|"
    L"LF405/488/561/635-B (405/488/561/635 nm Fluorophores - Full Multiband Quad TIRF / "
    L"Super-Resolution Laser )|"
    L"LF488/561-2X-B (488/561 nm Fluorophores - Pinkel Dual Laser )|"
    L"LF488/561-2X-C (488/561 nm Fluorophores - Pinkel Dual TIRF / Super-Resolution Laser )|"
    L"LF405/488/594-3X-B (405/488/594 nm Fluorophores - Pinkel Triple Laser )|"
    L"LF442/514/561-3X-A (442/514/561 nm Fluorophores - Pinkel Triple Laser )|"
    L"LF405/488/532/635-4X-A (405/488/532/635 nm Fluorophores - Pinkel Quad Laser)|"
    L"LF405/488/532/635-4X-B (405/488/532/635 nm Fluorophores - Pinkel Quad TIRF / "
    L"Super-Resolution Laser Fluorophores)|"
    L"LF405/488/543/635-4X-A (405/488/543/635 nm Fluorophores - Pinkel Quad Laser )|"
    L"LF405/488/561/635-4X-A (405/488/561/635 nm Fluorophores - Pinkel Quad Laser )|"
    L"LF405/488/561/635-4X-B (405/488/561/635 nm Fluorophores - Pinkel Quad TIRF / "
    L"Super-Resolution Laser )|"
    L"LF488/561-2X2M-B (488/561 nm Fluorophores - Sedat Dual Laser )|"
    L"LF488/561-2X2M-C (488/561 nm Fluorophores - Sedat Dual TIRF / Super-Resolution Laser )|"
    L"LF405/488/561/635-4X4M-A (405/488/561/635 nm Fluorophores - Sedat Quad Laser )|"
    L"LF405/488/561/635-4X4M-B (405/488/561/635 nm Fluorophores - Sedat Quad TIRF / "
    L"Super-Resolution Laser )";

std::vector<std::wstring> SetNames() {
    std::vector<std::wstring> names;
    // Splits kSetNames at each '|'; the last name has no '|' after it and runs to the terminator,
    // where p then stops the loop.
    for (const wchar_t* p = kSetNames; *p;) {
        const wchar_t* end = std::wcschr(p, L'|');
        names.emplace_back(p, end ? end - p : std::wcslen(p));
        p = end ? end + 1 : p + names.back().size();
    }
    return names;
}

TEST(SemrockCatalogueLoad, AppendsAfterWhatIsThereReservingRoomAndReturnsZero) {
    CVoFilterDatabase db;
    db.AddFilter(eFilterTypeUser, CVoStringW(L"Mine"), -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY,
                 VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    // Loading appends after the user record already there: 1 + 689 records, with the first left
    // unchanged.
    EXPECT_EQ(0, db.LoadSemrockDefault());
    ASSERT_EQ(690u, db.GetCount());
    // Room for a thousand more was taken at once: 1 + 1000, plus the growth step of 64.
    EXPECT_EQ(1065u, db.GetCapacity());
    EXPECT_EQ(L"Mine", NameAt(db, 0));
    EXPECT_EQ(eFilterTypeUser, db[0].m_eFilterType);
    EXPECT_EQ(L"96369 - LED-DAPI-A (DAPI)", NameAt(db, 1));
    // Every loaded record lines up with the shared database's, shifted by the one record in front.
    for (unsigned i = 1; i < db.GetCount(); ++i)
        EXPECT_EQ(NameAt(Semrock(), i - 1), NameAt(db, i)) << i;
}

TEST(SemrockCatalogueOrder, SetsStandBetweenTheirNumberedAndTheirPlainFilters) {
    CVoFilterDatabase& db = Semrock();
    const std::vector<SGroup> groups = Groups(db, 0, db.GetCount());
    ASSERT_FALSE(HasFailure());
    // 185 sets in all; the very first record is itself a set with no numbered filters before it.
    ASSERT_EQ(185u, groups.size());
    EXPECT_EQ(0u, groups.front().set);
    EXPECT_TRUE(groups.front().numbered.empty());
    // The catalogue ends with a set whose filters all stand before it.
    const SGroup& last = groups.back();
    EXPECT_EQ(db.GetCount() - 1, last.set);
    EXPECT_EQ(L"LF405/488/561/635-4X4M-B (405/488/561/635 nm Fluorophores - Sedat Quad TIRF / "
              L"Super-Resolution Laser )",
              NameAt(db, last.set));
    // The last record is a set preceded by eight numbered filters.
    EXPECT_EQ(8u, last.numbered.size());
}

TEST(SemrockCatalogueOrder, DistinctSetNamesInCatalogueOrderTwentyOfThemTwice) {
    CVoFilterDatabase& db = Semrock();
    // Collects set names in order of first appearance and counts the copies: 165 distinct names
    // plus 20 second copies make the 185 sets.
    std::vector<std::wstring> distinct;
    std::map<std::wstring, unsigned> copies;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        if (PlacementAt(db, i) != VO_OFP_FILTERBLOCK)
            continue;
        const std::wstring name = NameAt(db, i);
        if (copies[name]++ == 0)
            distinct.push_back(name);
    }
    const std::vector<std::wstring> expected = SetNames();
    ASSERT_EQ(165u, expected.size());
    ASSERT_EQ(expected.size(), distinct.size());
    for (size_t i = 0; i < distinct.size(); ++i)
        EXPECT_EQ(expected[i], distinct[i]) << "set " << i;
    unsigned twice = 0;
    for (const auto& c : copies) {
        EXPECT_LE(c.second, 2u);
        twice += c.second == 2;
    }
    EXPECT_EQ(20u, twice);
}

TEST(SemrockCatalogueFigures, RecordsKindsAndPointsAdded) {
    CVoFilterDatabase& db = Semrock();
    ASSERT_EQ(689u, db.GetCount());
    const std::vector<SGroup> groups = Groups(db, 0, db.GetCount());
    ASSERT_FALSE(HasFailure());

    // byPlacement is indexed by the placement value 1..3 asserted below; slot 0 stays unused.
    unsigned byPlacement[4] = {}, plainEx = 0, plainEm = 0, numberedEx = 0, numberedEm = 0;
    unsigned mostEx = 0, mostEm = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const int placement = PlacementAt(db, i);
        ASSERT_TRUE(placement >= 1 && placement <= 3) << i;
        ++byPlacement[placement];
        SFilterName f;
        if (placement == VO_OFP_FILTERBLOCK || !SplitFilterName(NameAt(db, i), f))
            continue;
        const bool ex = f.kind == L"Ex";
        (f.number == 0 ? (ex ? plainEx : plainEm) : (ex ? numberedEx : numberedEm)) += 1;
        unsigned& most = ex ? mostEx : mostEm;
        most = f.number > most ? f.number : most;
    }
    // 185 + 284 + 220 = 689 records; exciters split into 142 plain and 142 numbered, emitters into
    // 167 plain and 53 numbered, and the numbering reaches Ex6 and Em5.
    EXPECT_EQ(185u, byPlacement[VO_OFP_FILTERBLOCK]);
    EXPECT_EQ(284u, byPlacement[VO_OFP_EXCITATION]);
    EXPECT_EQ(220u, byPlacement[VO_OFP_EMISSION]);
    EXPECT_EQ(142u, plainEx);
    EXPECT_EQ(167u, plainEm);
    EXPECT_EQ(142u, numberedEx);
    EXPECT_EQ(53u, numberedEm);
    EXPECT_EQ(6u, mostEx);
    EXPECT_EQ(5u, mostEm);

    // Points the builder added: those of the numbered filters and of the sets, less what a set
    // took over from the last numbered filter; the plain filters add none.
    SPointCount added;
    // Each group adds its numbered filters' points and the set's. Where the set's spectrum of the
    // last numbered filter's kind is not empty, it starts with that filter's points, which are
    // subtracted so they count once.
    for (const SGroup& g : groups) {
        for (unsigned n : g.numbered)
            added.Add(Ex(db, n) + ' ' + Em(db, n));
        added.Add(Ex(db, g.set) + ' ' + Em(db, g.set) + ' ' + Mirror(db, g.set));
        if (g.numbered.empty())
            continue;
        const unsigned last = g.numbered.back();
        const bool lastIsExciter = PlacementAt(db, last) == VO_OFP_EXCITATION;
        const std::string carried = lastIsExciter ? Ex(db, last) : Em(db, last);
        const std::string taken = lastIsExciter ? Ex(db, g.set) : Em(db, g.set);
        if (taken.empty())
            continue;
        SPointCount less;
        less.Add(carried);
        added.all -= less.all;
        added.from -= less.from;
        added.to -= less.to;
    }
    // Every point counted is either From or To, as 1907 = 958 + 949 shows.
    EXPECT_EQ(1907u, added.all);
    EXPECT_EQ(958u, added.from);
    EXPECT_EQ(949u, added.to);
}

TEST(SemrockCatalogueColumns, FixedValuesAndColourFromTheEmission) {
    CVoFilterDatabase& db = Semrock();
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        const CFilterItem& item = db[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        // Every record is of the catalogue's type, with every microscope code -1, ordinary and
        // band-pass, and with the colour DerivedColour gives for it.
        EXPECT_EQ(eFilterTypeSemrock, item.m_eFilterType);
        for (int code : item.m_aiMicroscopeCode)
            EXPECT_EQ(-1, code);
        EXPECT_EQ(VO_OFN_ORDINARY, f.GetNature());
        EXPECT_EQ(VO_OFST_BANDPASS, f.GetSpectrumType());
        EXPECT_EQ(DerivedColour(item), f.GetColor());
    }
}

// Each spectrum is a run of bands in ascending order, a mirror's last band possibly open
// (a lone From): points appended to leftovers of an earlier record would break the order.
TEST(SemrockCatalogueSpectra, BandsAscendWithoutLeftovers) {
    CVoFilterDatabase& db = Semrock();
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        const CVoOpticalFilterSpectrum* spectra[] = {
            f.GetExcitationSpectrum(), f.GetEmissionSpectrum(), f.GetMirrorSpectrum()};
        for (const CVoOpticalFilterSpectrum* s : spectra) {
            SCOPED_TRACE(testing::Message() << "record " << i << ": " << Text(s));
            SVoOFSpectrumPoint p;
            // Starting from 0, every wavelength must exceed the one before, so a first point at 0
            // also fails; the points must alternate From, To, From, ...
            double previous = 0;
            // Stops at the first index GetPoint refuses; a null spectrum is skipped.
            for (unsigned k = 0; s && s->GetPoint(k, p); ++k) {
                EXPECT_EQ(k % 2 == 0 ? VO_OFSP_FROM : VO_OFSP_TO, p.m_eType);
                EXPECT_GT(p.m_dWavelength, previous);
                previous = p.m_dWavelength;
            }
        }
    }
}

// What a part number says about its bands: "FF01-387/11" one band of centre 387 and width 11,
// "FF01-433/530" two bands centred at 433 and 530, "FF02-409/LP" a long pass from 409,
// "LL01-488" a laser line.
struct SPartNumber {
    std::vector<unsigned> centres;
    unsigned width = 0;
    bool longPass = false;
};

// Reads the number after the first '-' and after each following '/'; an "LP" in such a place sets
// longPass instead. wcstoul stops at the first non-digit, so "FF01-387/11" yields 387 and 11. Two
// numbers with the second under 200 are a centre and a width; any other count, or a second number
// of 200 or more, gives centres only.
SPartNumber ReadPartNumber(const std::wstring& part) {
    SPartNumber r;
    std::vector<unsigned> numbers;
    // Without a '-' the loop never runs and the result is empty.
    for (size_t at = part.find(L'-'); at != std::wstring::npos; at = part.find(L'/', at)) {
        ++at;
        if (part.compare(at, 2, L"LP") == 0)
            r.longPass = true;
        else
            numbers.push_back(static_cast<unsigned>(std::wcstoul(part.c_str() + at, nullptr, 10)));
    }
    if (numbers.size() == 2 && numbers[1] < 200) {
        r.centres = {numbers[0]};
        r.width = numbers[1];
    } else {
        r.centres = numbers;
    }
    return r;
}

// Every filter holds the bands its part number names and nothing else: a numbered filter built
// on an earlier one's leftovers, or a plain filter that reuses the wrong spectrum, would not.
TEST(SemrockCatalogueSpectra, FilterBandsMatchTheirPartNumbers) {
    CVoFilterDatabase& db = Semrock();
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const int placement = PlacementAt(db, i);
        SFilterName f;
        if (placement == VO_OFP_FILTERBLOCK || !SplitFilterName(NameAt(db, i), f))
            continue;
        // The spectrum checked is the one on the filter's own side.
        const CVoOpticalFilter& filter = db[i].m_cOpticalFilter;
        const CVoOpticalFilterSpectrum* s = placement == VO_OFP_EXCITATION
                                                ? filter.GetExcitationSpectrum()
                                                : filter.GetEmissionSpectrum();
        SCOPED_TRACE(testing::Message() << "record " << i << ": " << Text(s));
        ASSERT_TRUE(s != nullptr);
        const SPartNumber part = ReadPartNumber(f.part);
        // Two points, a From and a To, per named centre.
        ASSERT_EQ(2 * part.centres.size(), s->GetCount());
        for (unsigned k = 0; k < part.centres.size(); ++k) {
            SVoOFSpectrumPoint from, to;
            ASSERT_TRUE(s->GetPoint(2 * k, from) && s->GetPoint(2 * k + 1, to));
            // "FF01-387/11" built as 382..393: |382 + 393 - 774| = 1 is within 2, and the width 11
            // lies between 11 and 11 + (11 + 9) / 10 + 1 = 14.
            const double c = part.centres[k], lo = from.m_dWavelength, hi = to.m_dWavelength;
            if (part.width != 0) {
                // Centre within a nanometre; the width as named, or up to a tenth wider where
                // the catalogue follows a data sheet's wider edges.
                EXPECT_LE(std::fabs(lo + hi - 2 * c), 2.0);
                EXPECT_GE(hi - lo, part.width);
                EXPECT_LE(hi - lo, part.width + (part.width + 9) / 10 + 1);
            } else if (part.longPass) {
                // A long pass opens at exactly its named wavelength.
                EXPECT_EQ(c, lo);
            } else {
                // A laser's long-pass edge sits a little above its line.
                EXPECT_TRUE(lo - 15 <= c && c <= hi) << c;
            }
        }
    }
}

TEST(SemrockCatalogueSpectra, FiltersAndSetsHandSpectraOnAsBuilt) {
    CVoFilterDatabase& db = Semrock();
    const std::vector<SGroup> groups = Groups(db, 0, db.GetCount());
    ASSERT_FALSE(HasFailure());
    unsigned carriedExcitation = 0, withoutExcitation = 0;
    for (const SGroup& g : groups) {
        SCOPED_TRACE(NameAt(db, g.set));
        // A numbered filter holds its own spectrum only.
        for (size_t k = 0; k < g.numbered.size(); ++k) {
            const unsigned n = g.numbered[k];
            const bool ex = PlacementAt(db, n) == VO_OFP_EXCITATION;
            EXPECT_EQ("", ex ? Em(db, n) : Ex(db, n));
            EXPECT_EQ("", Mirror(db, n));
            const std::string own = ex ? Ex(db, n) : Em(db, n);
            EXPECT_NE("", own);
        }
        // Sets whose exciters stand only as numbered filters pass no excitation.
        EXPECT_EQ(g.exciter == -1, Ex(db, g.set).empty());
        // 43 sets have no plain exciter and so no excitation spectrum.
        withoutExcitation += g.exciter == -1;
        // Every set passes emission and has a mirror.
        EXPECT_NE("", Em(db, g.set));
        EXPECT_NE("", Mirror(db, g.set));
        // A set right after its numbered filters starts from what the last of them left.
        if (!g.numbered.empty()) {
            const unsigned last = g.numbered.back();
            // A carried excitation is checked only where the set has a plain exciter, since
            // without one the set's excitation is empty.
            if (PlacementAt(db, last) == VO_OFP_EXCITATION && g.exciter != -1) {
                EXPECT_TRUE(StartsWith(Ex(db, g.set), Ex(db, last)));
                ++carriedExcitation;
            } else if (PlacementAt(db, last) == VO_OFP_EMISSION) {
                EXPECT_TRUE(StartsWith(Em(db, g.set), Em(db, last)));
            }
        }
        // The plain filters reuse the set's spectra.
        if (g.exciter != -1) {
            EXPECT_EQ(Ex(db, g.set), Ex(db, g.exciter));
            EXPECT_EQ("", Em(db, g.exciter));
            EXPECT_EQ("", Mirror(db, g.exciter));
        }
        if (g.emitter != -1) {
            EXPECT_EQ(Em(db, g.set), Em(db, g.emitter));
            EXPECT_EQ("", Ex(db, g.emitter));
            EXPECT_EQ("", Mirror(db, g.emitter));
        }
    }
    EXPECT_EQ(43u, withoutExcitation);
    // At least one set must show a carried excitation, so the check above is not left untested.
    EXPECT_GE(carriedExcitation, 1u);
}

TEST(SemrockCatalogueDoubles, SecondCopyDiffersAndLookUpFindsTheFirst) {
    CVoFilterDatabase& db = Semrock();
    std::map<std::wstring, std::vector<unsigned>> sets;
    // Indices of every filter block, grouped by name.
    for (unsigned i = 0; i < db.GetCount(); ++i)
        if (PlacementAt(db, i) == VO_OFP_FILTERBLOCK)
            sets[NameAt(db, i)].push_back(i);
    unsigned doubled = 0;
    for (const auto& s : sets) {
        if (s.second.size() != 2)
            continue;
        ++doubled;
        SCOPED_TRACE(s.first);
        const unsigned a = s.second[0], b = s.second[1];
        // The two copies differ in at least one of their three spectra.
        EXPECT_NE(Ex(db, a) + '|' + Em(db, a) + '|' + Mirror(db, a),
                  Ex(db, b) + '|' + Em(db, b) + '|' + Mirror(db, b));
        // 12345 is above every index of the 689 records, so the check below fails unless the
        // lookup writes the first copy's index.
        unsigned found = 12345;
        ASSERT_EQ(0, db.FindFilter(CVoStringW(s.first.c_str()), found, eNameBase));
        EXPECT_EQ(a, found);
    }
    EXPECT_EQ(20u, doubled);
    // The first record comes again later, its mirror now closed at 950 nm.
    ASSERT_EQ(2u, sets[L"96369 - LED-DAPI-A (DAPI)"].size());
    const unsigned second = sets[L"96369 - LED-DAPI-A (DAPI)"][1];
    EXPECT_EQ("409/2", Mirror(db, 0));
    EXPECT_EQ("409/2 950/3", Mirror(db, second));
}

// A record checked by exact name, with its placement and spectrum texts.
struct STellingRecord {
    const wchar_t* name;
    EVoOpticalFilterPlacement placement;
    // nullptr: not checked
    const char* excitation;
    const char* emission;
    const char* mirror;
};

// The first set's plain exciter and emitter carry exactly the set's spectra. In the second set
// listed, the exciters stand only as numbered filters, so the set passes no excitation, its
// emission equals its mirror, and its plain Em reuses that emission.
const STellingRecord kTellingRecords[] = {
    {L"96369 - LED-DAPI-A (DAPI)", VO_OFP_FILTERBLOCK, "379/2 405/3", "414/2 480/3", "409/2"},
    {L"96369 - LED-DAPI-A (DAPI) (FF01-392/23) (Ex)", VO_OFP_EXCITATION, "379/2 405/3", "", ""},
    {L"96369 - LED-DAPI-A (DAPI) (FF02-447/60) (Em)", VO_OFP_EMISSION, "", "414/2 480/3", ""},
    {L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual) (FF01-387/11) (Ex1)", VO_OFP_EXCITATION,
     "382/2 393/3", "", ""},
    {L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual) (FF02-485/20) (Ex2)", VO_OFP_EXCITATION,
     "475/2 495/3", "", ""},
    {L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual)", VO_OFP_FILTERBLOCK, "", "414/2 452/3 510/2 550/3",
     "414/2 452/3 510/2 550/3"},
    {L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual) (FF01-433/530) (Em)", VO_OFP_EMISSION, "",
     "414/2 452/3 510/2 550/3", ""},
    {L"FURA2-C (FURA2)", VO_OFP_FILTERBLOCK, "382/2 393/3", nullptr, nullptr},
};

// Failure messages name the record rather than dump its bytes.
void PrintTo(const STellingRecord& r, std::ostream* os) {
    *os << testing::PrintToString(std::wstring(r.name));
}

class SemrockTellingRecord : public testing::TestWithParam<STellingRecord> {};

TEST_P(SemrockTellingRecord, HasItsPlacementAndSpectra) {
    const STellingRecord& r = GetParam();
    CVoFilterDatabase& db = Semrock();
    unsigned index = 0;
    // The lookup by base name gives the first of two copies where a name is doubled.
    ASSERT_EQ(0, db.FindFilter(CVoStringW(r.name), index, eNameBase));
    EXPECT_EQ(r.placement, PlacementAt(db, index));
    if (r.excitation) {
        EXPECT_EQ(r.excitation, Ex(db, index));
    }
    if (r.emission) {
        EXPECT_EQ(r.emission, Em(db, index));
    }
    if (r.mirror) {
        EXPECT_EQ(r.mirror, Mirror(db, index));
    }
}

// Test names may hold only ASCII letters, digits and underscores, so every other character of the
// record's name becomes '_'; the < 128 check keeps iswalnum from accepting non-ASCII letters.
std::string TestName(const testing::TestParamInfo<STellingRecord>& info) {
    std::string out;
    for (const wchar_t* c = info.param.name; *c; ++c)
        out += (*c < 128 && std::iswalnum(*c)) ? static_cast<char>(*c) : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SemrockTellingRecord, testing::ValuesIn(kTellingRecords),
                         TestName);

TEST(SemrockCatalogueInFullLoad, FollowsTheLastChromaRecord) {
    CTestStorage storage;
    CVoFilterDatabase db;
    // A full load; the catalogue's block is located by its first record of the catalogue's type.
    ASSERT_EQ(0, db.Load());
    unsigned chroma = 0, first = db.GetCount();
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        chroma += db[i].m_eFilterType == eFilterTypeChroma;
        if (first == db.GetCount() && db[i].m_eFilterType == eFilterTypeSemrock)
            first = i;
    }
    ASSERT_LT(first, db.GetCount());
    // The block starts after 311 records plus every record of the type counted in chroma, and the
    // record just before it is of that type, or of the default type when there are none.
    EXPECT_EQ(311u + chroma, first);
    EXPECT_EQ(chroma != 0 ? eFilterTypeChroma : eFilterTypeDefault, db[first - 1].m_eFilterType);
    EXPECT_EQ(L"96369 - LED-DAPI-A (DAPI)", NameAt(db, first));
    // 689 records of the catalogue's type follow in one run, and the record after them is of
    // another type.
    ASSERT_LT(first + 689, db.GetCount());
    for (unsigned i = first; i < first + 689; ++i)
        ASSERT_EQ(eFilterTypeSemrock, db[i].m_eFilterType) << i;
    EXPECT_NE(eFilterTypeSemrock, db[first + 689].m_eFilterType);
    unsigned found = 0;
    // A lookup by name finds the block's first record.
    ASSERT_EQ(0, db.FindFilter(CVoStringW(L"96369 - LED-DAPI-A (DAPI)"), found, eNameBase));
    EXPECT_EQ(first, found);
}

} // namespace
