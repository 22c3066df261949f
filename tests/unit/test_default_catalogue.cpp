// The microscope maker's own catalogue as the rest of the system sees it after a load: record
// order and figures, codes, stand names, spectra and colours.
#include "filtergui/filter_database.h"

#include <gtest/gtest.h>

#include "catalogue_checks.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Sentinel for STellingCase::colour. The expected colour is then whatever DerivedColour gives for
// the record, not a fixed value.
constexpr int64_t kDerived = -1;

CVoFilterDatabase& Loaded() {
    // One database is shared by all tests in this file and loaded on first use. Because
    // LoadDefault appends, the empty check stops later calls from loading again. Tests using it
    // must leave it unchanged, since the others read it.
    static CVoFilterDatabase db;
    if (db.GetCount() == 0)
        db.LoadDefault();
    return db;
}

// Copies the original name into a std::wstring so gtest can compare it with wide literals and
// print it.
std::wstring NameAt(CVoFilterDatabase& db, unsigned index) {
    return db[index].m_cOpticalFilter.GetOriginalName().c_str();
}

const CFilterItem* Find(const wchar_t* name) {
    unsigned index = 0;
    // A nonzero FindFilter result means the name was not found. That gives nullptr, which callers
    // assert against before dereferencing.
    if (Loaded().FindFilter(CVoStringW(name), index, eNameBase) != 0)
        return nullptr;
    return &Loaded()[index];
}

// "nm/type nm/type ..." as the catalogue writes it; an absent spectrum reads as empty.
std::string Text(const CVoOpticalFilterSpectrum* spectrum) {
    std::string text;
    SVoOFSpectrumPoint p;
    // Each wavelength is rounded to whole nanometres, so 455.5 nm reads "456", and the type is
    // written as its integer value. A null or empty spectrum gives "".
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(std::lround(p.m_dWavelength)) + '/' + std::to_string(p.m_eType);
    }
    return text;
}

unsigned Points(const CFilterItem& item) {
    // Neutral records must total 0 here. The figures test sums this over main records only.
    unsigned n = 0;
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    for (const CVoOpticalFilterSpectrum* s :
         {f.GetExcitationSpectrum(), f.GetEmissionSpectrum(), f.GetMirrorSpectrum()})
        n += s ? s->GetCount() : 0;
    return n;
}

// A component is the record right after its cube, or right after the cube's " (Ex)" record.
bool IsComponent(CVoFilterDatabase& db, unsigned index) {
    const std::wstring name = NameAt(db, index);
    // Take "DAPI", "DAPI (Ex)", "DAPI (Em)". "DAPI (Ex)" matches here. "DAPI (Em)" matches the
    // second test, which also needs the (Ex) record between them. So an (Em) record straight after
    // its cube is not a component.
    if (index >= 1 && name == NameAt(db, index - 1) + L" (Ex)")
        return true;
    return index >= 2 && name == NameAt(db, index - 2) + L" (Em)" &&
           NameAt(db, index - 1) == NameAt(db, index - 2) + L" (Ex)";
}

// Turns a name into a valid gtest parameter name: ASCII letters and digits stay, and everything
// else becomes '_'. "UV-2E/C" gives "UV_2E_C".
std::string TestName(const wchar_t* name) {
    std::string out;
    for (; *name; ++name)
        out += (std::iswalnum(*name) && *name < 128) ? static_cast<char>(*name) : '_';
    return out;
}

// The main records in catalogue order, separated by '|'.
const wchar_t kMainRecords[] =
    L"Empty|Full|ANALY|ANALY_L1|IR-A|VIS-A|DIA|Neutral Density|BF|DF|DIC|DAPI|FITC|TRITC|"
    L"Cy3|Cy5|Cy7|UV-2E/C|UV-1A|UV-2A|UV-2B|V-1A|V-2A|V-2B|BFP|BV-1A|BV-2A|BV-2B|CFP|B-1A|"
    L"B-2A|B-3A|B-1E|B-2E|B-2E/C|G-1A|G-1B|G-2A|G-2B|G-2E/C|Cy3 HYQ|Y-2E/C|Texas Red HYQ|"
    L"Cy5 HYQ|DAPI-FITC|FITC-TRITC|FITC-Texas Red|DAPI-FITC-TRITC|DAPI-FITC-Texas Red|"
    L"HYQ TRITC (Rhodamine)|FGP(R)-LP|FGP(R)-BP|Piston GFP|YFP HYQ|Red|Green|Blue|CFPHQ|"
    L"GFPHQ|GFP-L|GFP-B|YFPHQ|TxRed|EX340/10|EX350/10|EX360/10|EX365/10|EX380/10|EX395/15|"
    L"EX400/40|EX405/10|EX405/15|EX410/15|EX435/10|EX440/10|EX448/20|EX470/40|EX490/10|"
    L"EX490/15|EX490/20|EX495/15|EX500/17|EX500/20|EX531/40|EX535/50|EX540/25|EX546/10|"
    L"EX560/25|EX565/25|EX565/70|EX570/25|EX620/60|EX710/75|EX330-380|EX340-380|EX380-420|"
    L"EX400-440|EX420-445|EX420-490|EX450-490|EX455-485|EX460-500|EX465-495|EX470-490|"
    L"EX490-500|EX510-560|EX528-553|EX540-580|EX590-650|EM400|EM420|EM435|EM450|EM460|"
    L"EM470|EM480|EM510|EM520|EM580|EM590|EM610|EM405/10|EM455/17|EM460/15|EM460/25|"
    L"EM478/85|EM485/10|EM510/20|EM523/20|EM525/50|EM530/30|EM535/30|EM535/45|EM593/40|"
    L"EM603/30|EM605/55|EM610/75|EM620/55|EM625/53|EM628/32|EM700/75|EM810/90|EM435-485|"
    L"EM460-510|EM500-545|EM510-560|EM515-555|EM520-560|EM573-648|EM578-633|EM600-660|"
    L"EM663-738|C-FL LED385|C-FL LED455|C-FL LED470|C-FL LED505|C-FL LED525|C-FL LED590|"
    L"C-FL LED625|HM Half Mirror|Continuous STORM|Normal STORM|SIM 488/561|SIM 405|"
    L"SIM 457|SIM 488|SIM 488 BA|SIM 515|SIM 532|SIM 561|SIM 561 BA|SIM 640|"
    L"SIM 405/488/561/640|SIM 405 BA|SIM 640 BA|C-FLL-C DAPI-U|C-FLL-C CFP|C-FLL-C FITC|"
    L"C-FLL-C GFP-B|C-FLL-C YFP|C-FLL-C CY3|C-FLL-C CY5|C-FLL-C mCherry|P2-EFL RFP|"
    L"C-FL-C DAPI|C-FL-C FITC|C-FL-C TRITC|C-FL-C TxRed|C-FL-C GFP-B|P-FL-C GFP-B|"
    L"P-FL-C GFP-L|C-FL-C UV-2A|C-FL-C UV-1A|C-FL-C V-2A|C-FL-C BV-2A|C-FL-C B-2A|"
    L"C-FL-C G-2A|C-FL-C CFP HQ|C-FL-C GFP HQ|C-FL-C YFP HQ|C-FL-C DAPI-U HQ|"
    L"C-FL-C FITC HQ|C-FL-C Cy5 HQ|C-FL-C mCherry HQ|C-FL-C Cy3 HQ";

// The main records in catalogue order, each followed by its components when it has any.
std::vector<unsigned> MainIndices() {
    CVoFilterDatabase& db = Loaded();
    std::vector<unsigned> main;
    // Collects only non-component records, so a cube appears once and the halves IsComponent
    // reports are left out.
    for (unsigned i = 0; i < db.GetCount(); ++i)
        if (!IsComponent(db, i))
            main.push_back(i);
    return main;
}

// LoadDefault appends rather than replaces. A second call on a fresh database doubles the count to
// 622 = 2 × 311 and repeats the names in the same order. A local database keeps the shared one
// untouched.
TEST(DefaultCatalogueLoad, AppendsAfterWhatIsThereAndReturnsZero) {
    CVoFilterDatabase db;
    EXPECT_EQ(0, db.LoadDefault());
    ASSERT_EQ(311u, db.GetCount());
    EXPECT_EQ(0, db.LoadDefault());
    ASSERT_EQ(622u, db.GetCount());
    for (unsigned i = 0; i < 311; ++i) {
        SCOPED_TRACE(i);
        // Record i of the first load must have the same name as record i + 311 of the second.
        EXPECT_EQ(NameAt(db, i), NameAt(db, i + 311));
    }
}

TEST(DefaultCatalogueFigures, RecordsPlacementsCodesAndPoints) {
    CVoFilterDatabase& db = Loaded();
    // 311 records: 205 main and 106 components.
    ASSERT_EQ(311u, db.GetCount());
    EXPECT_EQ(L"Empty", NameAt(db, 0));
    EXPECT_EQ(L"Full", NameAt(db, 1));

    unsigned main = 0, components = 0, coded = 0, points = 0;
    // Indexed by the placement value, which must be below 6. The four counts checked below add up
    // to all 311 records.
    unsigned byPlacement[6] = {};
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        EXPECT_EQ(eFilterTypeDefault, item.m_eFilterType) << i;
        const int placement = item.m_cOpticalFilter.GetPlacement();
        ASSERT_TRUE(placement >= 0 && placement < 6) << i;
        ++byPlacement[placement];
        // A record counts as coded if any of its three slots is not -1. Empty's zero codes count
        // too.
        coded += item.m_aiMicroscopeCode[0] != -1 || item.m_aiMicroscopeCode[1] != -1 ||
                 item.m_aiMicroscopeCode[2] != -1;
        // Points are summed over main records only. Each half repeats part of its cube's spectra,
        // so counting halves would count those points twice.
        if (IsComponent(db, i)) {
            ++components;
        } else {
            ++main;
            points += Points(item);
        }
    }
    EXPECT_EQ(205u, main);
    EXPECT_EQ(106u, components);
    EXPECT_EQ(3u, byPlacement[VO_OFP_NONE]);
    EXPECT_EQ(99u, byPlacement[VO_OFP_EXCITATION]);
    EXPECT_EQ(100u, byPlacement[VO_OFP_EMISSION]);
    EXPECT_EQ(109u, byPlacement[VO_OFP_FILTERBLOCK]);
    EXPECT_EQ(125u, coded);
    EXPECT_EQ(718u, points);
}

TEST(DefaultCatalogueOrder, MainRecordsInCatalogueOrder) {
    CVoFilterDatabase& db = Loaded();
    std::vector<std::wstring> expected;
    // Splits kMainRecords at each '|'. The last name has no '|' after it, so its length comes from
    // wcslen and p lands on the terminator, which ends the loop.
    for (const wchar_t* p = kMainRecords; *p;) {
        const wchar_t* end = std::wcschr(p, L'|');
        expected.emplace_back(p, end ? end - p : std::wcslen(p));
        p = end ? end + 1 : p + expected.back().size();
    }
    const std::vector<unsigned> main = MainIndices();
    // The sizes must match before both vectors are indexed together.
    ASSERT_EQ(expected.size(), main.size());
    for (size_t i = 0; i < main.size(); ++i)
        EXPECT_EQ(expected[i], NameAt(db, main[i])) << "main record " << i;
}

// Cubes of the classic range, from "Neutral Density" to "TxRed" apart from the three
// transmitted-light cubes, are followed by their halves; no record after them is.
TEST(DefaultCatalogueComponents, FollowExactlyTheClassicCubesAndCarryTheirHalves) {
    CVoFilterDatabase& db = Loaded();
    const std::set<std::wstring> transmitted = {L"BF", L"DF", L"DIC"};
    // inRange turns on at "Neutral Density" and off only after "TxRed" has been judged, so both
    // ends of the range count as inside it.
    bool inRange = false;
    unsigned cubes = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        if (IsComponent(db, i))
            continue;
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const CFilterItem& cube = db[i];
        inRange = inRange || name == L"Neutral Density";
        // A record should have halves only if it is in range, placed as a filter block, and not
        // BF, DF or DIC. Every other record, including cubes after TxRed, must have none.
        const bool expected = inRange &&
                              cube.m_cOpticalFilter.GetPlacement() == VO_OFP_FILTERBLOCK &&
                              !transmitted.count(name);
        // i + 2 < count guards the reads of db[i + 1] and db[i + 2] below. Since record i is
        // itself main, a component at i + 1 can only be its (Ex) half.
        const bool has = i + 2 < db.GetCount() && IsComponent(db, i + 1);
        inRange = inRange && name != L"TxRed";
        // An ASSERT here stops at the first record whose halves are present when not expected, or
        // missing when expected.
        ASSERT_EQ(expected, has);
        if (!has)
            continue;
        ++cubes;
        const CVoOpticalFilter& c = cube.m_cOpticalFilter;
        const CVoOpticalFilter& ex = db[i + 1].m_cOpticalFilter;
        const CVoOpticalFilter& em = db[i + 2].m_cOpticalFilter;
        // IsComponent already implies the (Ex) name, so only the (Em) name needs its own check.
        EXPECT_EQ(name + L" (Em)", NameAt(db, i + 2));
        EXPECT_EQ(VO_OFP_EXCITATION, ex.GetPlacement());
        EXPECT_EQ(VO_OFP_EMISSION, em.GetPlacement());
        // Both halves must be ordinary, keep the cube's spectrum type, and carry no microscope
        // codes.
        for (unsigned part = i + 1; part <= i + 2; ++part) {
            const CFilterItem& item = db[part];
            EXPECT_EQ(VO_OFN_ORDINARY, item.m_cOpticalFilter.GetNature());
            EXPECT_EQ(c.GetSpectrumType(), item.m_cOpticalFilter.GetSpectrumType());
            for (int code : item.m_aiMicroscopeCode)
                EXPECT_EQ(-1, code);
        }
        // The (Ex) half copies only the cube's excitation, and the (Em) half only its emission and
        // colour. Neither half carries a mirror.
        EXPECT_EQ(Text(c.GetExcitationSpectrum()), Text(ex.GetExcitationSpectrum()));
        EXPECT_EQ("", Text(ex.GetEmissionSpectrum()));
        EXPECT_EQ("", Text(ex.GetMirrorSpectrum()));
        EXPECT_EQ("", Text(em.GetExcitationSpectrum()));
        EXPECT_EQ(Text(c.GetEmissionSpectrum()), Text(em.GetEmissionSpectrum()));
        EXPECT_EQ("", Text(em.GetMirrorSpectrum()));
        EXPECT_EQ(c.GetColor(), em.GetColor());
    }
    // 53 cubes with two halves each give the 106 components counted by the figures test.
    EXPECT_EQ(53u, cubes);
}

// One record as listed, checked field by field. colour kDerived means DerivedColour's value, and
// each spectrum string is in Text's format, with "" for none.
struct STellingCase {
    const wchar_t* name;
    int code1, code2, code3;
    EVoOpticalFilterPlacement placement;
    EVoOpticalFilterNature nature;
    EVoOpticalFilterSpctType type;
    int64_t colour;
    const char* excitation;
    const char* emission;
    const char* mirror;
    // Stand names the catalogue sets; nullptr where it leaves AddFilter's.
    const wchar_t* ti = nullptr;
    const wchar_t* di2 = nullptr;
    const wchar_t* ziz = nullptr;
    const wchar_t* zaz = nullptr;
    // Unlike the other stand names, lv is always compared: nullptr here means the LV name must be
    // empty.
    const wchar_t* lv = nullptr;
};

// A sample across the families, including halves such as "DAPI (Ex)" and "TRITC (Em)". Each is
// looked up by name rather than by position.
const STellingCase kTellingCases[] = {
    {L"Empty", 0, 0, 0, VO_OFP_NONE, VO_OFN_ORDINARY, VO_OFST_EMPTY, 0xFFFFFF, "", "", ""},
    {L"Full", -1, -1, -1, VO_OFP_NONE, VO_OFN_ORDINARY, VO_OFST_FULL, 0x000000, "", "", ""},
    {L"ANALY", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_FULL, 0xC0C0C0, "", "", ""},
    {L"DIA", 1, 1, -1, VO_OFP_NONE, VO_OFN_ORDINARY, VO_OFST_EMPTY, 0xFFFFFF, "", "", ""},
    {L"Neutral Density", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_NEUTRALDENSITY, VO_OFST_EMPTY,
     0xC0C0C0, "", "", "", L"Brght", nullptr, L"Brght", L"Brght"},
    {L"Neutral Density (Ex)", -1, -1, -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_EMPTY,
     0xC0C0C0, "", "", "", L"Brght", nullptr, L"Brght"},
    {L"Neutral Density (Em)", -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_EMPTY, 0xC0C0C0,
     "", "", "", L"Brght", nullptr, L"Brght"},
    {L"BF", -1, -1, 1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0xC0C0C0, "", "", ""},
    {L"DAPI", -1, 5, 7, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "340/2 380/3", "435/2 485/3", "400/2"},
    {L"DAPI (Ex)", -1, -1, -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "340/2 380/3", "", ""},
    {L"DAPI (Em)", -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "",
     "435/2 485/3", ""},
    {L"FITC", 17, 17, 19, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "465/2 495/3", "515/2 555/3", "505/2"},
    {L"TRITC", -1, 25, 27, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "528/2 553/3", "578/2 633/3", "565/2", nullptr, nullptr, L"TRITC"},
    {L"TRITC (Ex)", -1, -1, -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "528/2 553/3", "", "", nullptr, nullptr, L"TRITC"},
    {L"TRITC (Em)", -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "",
     "578/2 633/3", "", nullptr, nullptr, L"TRITC"},
    {L"Cy5", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "625/2 650/3", "670/4", "625/2"},
    {L"Cy7", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "743/4",
     "767/4", "743/2"},
    {L"UV-2E/C", 5, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "340/2 380/3", "435/2 485/3", "400/2", L"UV2Ec", nullptr, L"UV2Ec", L"UV2Ec"},
    {L"UV-2E/C (Em)", -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "",
     "435/2 485/3", "", L"UV2Ec", nullptr, L"UV2Ec"},
    {L"DAPI-FITC-TRITC", 32, 32, 34, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_MULTIPLEPASS,
     kDerived, "380/2 400/3 470/2 490/3 545/2 565/3", "450/2 465/3 510/2 540/3 580/2 620/3",
     "425/2 470/3 500/2 540/3 570/2", L"D-F-T", nullptr, L"D-F-T", L"D-F-T"},
    {L"Red", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_RED, VO_OFST_BANDPASS, kDerived, "622/2 780/3",
     "622/2 780/3", ""},
    {L"Blue", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_BLUE, VO_OFST_BANDPASS, kDerived,
     "455/2 492/3", "455/2 492/3", ""},
    {L"EX340/10", 2, -1, -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "335/2 345/3", "", ""},
    {L"EX400/40", -1, -1, -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "380/2 420/3", "", ""},
    {L"EM400", 2, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "", "400/4",
     ""},
    {L"EM405/10", 14, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived, "",
     "400/2 410/3", ""},
    {L"C-FL LED455", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "438/2 458/3", "470/2", "461/2", L"L-455", nullptr, L"L-455"},
    {L"HM Half Mirror", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_MULTIPLEPASS,
     0xC0C0C0, "", "", ""},
    {L"SIM 405/488/561/640", -1, -1, -1, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_MULTIPLEPASS,
     kDerived, "395/2 412/3 484/2 496/3 557/2 567/3 629/2 645/3", "",
     "429/2 473/3 507/2 546/3 578/2 612/3 665/2 773/3", L"S-Qad", L"SIM Quad"},
    {L"C-FL-C DAPI", -1, -1, 44, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, kDerived,
     "361/2 389/3", "430/2 490/3", "415/2", L"DAP_1", L"DAPI_1", L"DAP_1", L"DAP_1", L"DAP_1"},
};

// gtest prints a parameter through this overload when a case fails, so the message names the
// record instead of dumping the struct's bytes.
void PrintTo(const STellingCase& c, std::ostream* os) {
    *os << TestName(c.name);
}

class DefaultCatalogueTelling : public testing::TestWithParam<STellingCase> {};

TEST_P(DefaultCatalogueTelling, RecordAsListed) {
    const STellingCase& c = GetParam();
    const CFilterItem* item = Find(c.name);
    // The ASSERT ends the case on a missing name before item is dereferenced.
    ASSERT_NE(nullptr, item);
    const CVoOpticalFilter& f = item->m_cOpticalFilter;
    EXPECT_EQ(c.code1, item->m_aiMicroscopeCode[0]);
    EXPECT_EQ(c.code2, item->m_aiMicroscopeCode[1]);
    EXPECT_EQ(c.code3, item->m_aiMicroscopeCode[2]);
    EXPECT_EQ(c.placement, f.GetPlacement());
    EXPECT_EQ(c.nature, f.GetNature());
    EXPECT_EQ(c.type, f.GetSpectrumType());
    // kDerived selects DerivedColour as the expected value; any other value is compared directly.
    EXPECT_EQ(c.colour == kDerived ? DerivedColour(*item) : c.colour, f.GetColor());
    EXPECT_EQ(c.excitation, Text(f.GetExcitationSpectrum()));
    EXPECT_EQ(c.emission, Text(f.GetEmissionSpectrum()));
    EXPECT_EQ(c.mirror, Text(f.GetMirrorSpectrum()));
    // Compares a stand name only where the case lists one. Unlisted names are left as AddFilter
    // derived them.
    auto expectSet = [](const wchar_t* expected, const wchar_t* column, const char* stand) {
        if (expected) {
            EXPECT_EQ(std::wstring(expected), std::wstring(column)) << stand;
        }
    };
    expectSet(c.ti, item->m_wcTiName, "Ti");
    expectSet(c.di2, item->m_wcDi2Name, "Di2");
    expectSet(c.ziz, item->m_wcZiZName, "ZiZ");
    expectSet(c.zaz, item->m_wcZAZName, "ZAZ");
    EXPECT_EQ(std::wstring(c.lv ? c.lv : L""), std::wstring(item->m_wcLVName));
}

// Each instance is named by TestName of its record, so Empty runs as
// Table/DefaultCatalogueTelling.RecordAsListed/Empty. gtest needs these names to be distinct.
INSTANTIATE_TEST_SUITE_P(Table, DefaultCatalogueTelling, testing::ValuesIn(kTellingCases),
                         [](const auto& info) { return TestName(info.param.name); });

// Expected codes for slots 1 to 3 and the placement of a record named in kCodes.
struct SCodeCase {
    const wchar_t* name;
    EVoOpticalFilterPlacement placement;
    int codes[3];
};

// kAny is just VO_OFP_NONE and is compared exactly like the others. It marks Empty and DIA, the
// listed records without a placement.
constexpr auto kAny = VO_OFP_NONE;
constexpr auto kCube = VO_OFP_FILTERBLOCK;
constexpr auto kEx = VO_OFP_EXCITATION;
constexpr auto kEm = VO_OFP_EMISSION;

// Every record with any code other than -1. The test requires every record missing from this list
// to hold -1 in all three slots.
const SCodeCase kCodes[] = {
    {L"Empty", kAny, {0, 0, 0}},
    {L"DIA", kAny, {1, 1, -1}},
    {L"BF", kCube, {-1, -1, 1}},
    {L"DF", kCube, {-1, -1, 2}},
    {L"DIC", kCube, {-1, -1, 3}},
    {L"DAPI", kCube, {-1, 5, 7}},
    {L"FITC", kCube, {17, 17, 19}},
    {L"TRITC", kCube, {-1, 25, 27}},
    {L"UV-2E/C", kCube, {5, -1, -1}},
    {L"UV-1A", kCube, {2, 2, 4}},
    {L"UV-2A", kCube, {3, 3, 5}},
    {L"UV-2B", kCube, {4, 4, 6}},
    {L"V-1A", kCube, {6, 6, 8}},
    {L"V-2A", kCube, {7, 7, 9}},
    {L"V-2B", kCube, {8, 8, -1}},
    {L"BFP", kCube, {-1, 33, 35}},
    {L"BV-1A", kCube, {9, 9, 11}},
    {L"BV-2A", kCube, {10, 10, 12}},
    {L"BV-2B", kCube, {11, 11, 13}},
    {L"CFP", kCube, {-1, 34, 36}},
    {L"B-1A", kCube, {12, 12, 14}},
    {L"B-2A", kCube, {14, 14, 16}},
    {L"B-3A", kCube, {16, 16, 18}},
    {L"B-1E", kCube, {13, 13, 15}},
    {L"B-2E", kCube, {15, 15, 17}},
    {L"G-1A", kCube, {20, 20, 22}},
    {L"G-1B", kCube, {21, 21, 23}},
    {L"G-2A", kCube, {22, 22, 24}},
    {L"G-2B", kCube, {23, 23, 25}},
    {L"G-2E/C", kCube, {25, -1, -1}},
    {L"Cy3 HYQ", kCube, {24, 24, 26}},
    {L"Texas Red HYQ", kCube, {26, 26, 28}},
    {L"Cy5 HYQ", kCube, {27, 27, 29}},
    {L"DAPI-FITC", kCube, {30, 30, 32}},
    {L"FITC-TRITC", kCube, {29, 29, 31}},
    {L"FITC-Texas Red", kCube, {28, 28, 30}},
    {L"DAPI-FITC-TRITC", kCube, {32, 32, 34}},
    {L"DAPI-FITC-Texas Red", kCube, {31, 31, 33}},
    {L"FGP(R)-LP", kCube, {18, 18, 20}},
    {L"FGP(R)-BP", kCube, {19, 19, 21}},
    {L"YFP HYQ", kCube, {-1, 35, 37}},
    {L"C-FL-C UV-2A", kCube, {-1, -1, 38}},
    {L"C-FL-C UV-1A", kCube, {-1, -1, 39}},
    {L"C-FL-C V-2A", kCube, {-1, -1, 40}},
    {L"C-FL-C BV-2A", kCube, {-1, -1, 41}},
    {L"C-FL-C B-2A", kCube, {-1, -1, 42}},
    {L"C-FL-C G-2A", kCube, {-1, -1, 43}},
    {L"C-FL-C DAPI", kCube, {-1, -1, 44}},
    {L"C-FL-C FITC", kCube, {-1, -1, 45}},
    {L"C-FL-C TRITC", kCube, {-1, -1, 46}},
    {L"C-FL-C TxRed", kCube, {-1, -1, 47}},
    {L"C-FL-C GFP-B", kCube, {-1, -1, 48}},
    {L"C-FL-C CFP HQ", kCube, {-1, -1, 49}},
    {L"C-FL-C GFP HQ", kCube, {-1, -1, 50}},
    {L"C-FL-C YFP HQ", kCube, {-1, -1, 51}},
    {L"C-FL-C DAPI-U HQ", kCube, {-1, -1, 52}},
    {L"C-FL-C FITC HQ", kCube, {-1, -1, 53}},
    {L"C-FL-C Cy5 HQ", kCube, {-1, -1, 54}},
    {L"C-FL-C mCherry HQ", kCube, {-1, -1, 55}},
    {L"C-FL-C Cy3 HQ", kCube, {-1, -1, 56}},
    {L"EX340/10", kEx, {2, -1, -1}},
    {L"EX350/10", kEx, {3, -1, -1}},
    {L"EX360/10", kEx, {4, -1, -1}},
    {L"EX365/10", kEx, {5, -1, -1}},
    {L"EX380/10", kEx, {6, -1, -1}},
    {L"EX395/15", kEx, {7, -1, -1}},
    {L"EX405/10", kEx, {8, -1, -1}},
    {L"EX405/15", kEx, {9, -1, -1}},
    {L"EX410/15", kEx, {10, -1, -1}},
    {L"EX435/10", kEx, {11, -1, -1}},
    {L"EX440/10", kEx, {12, -1, -1}},
    {L"EX490/10", kEx, {13, -1, -1}},
    {L"EX490/15", kEx, {14, -1, -1}},
    {L"EX490/20", kEx, {15, -1, -1}},
    {L"EX495/15", kEx, {16, -1, -1}},
    {L"EX500/17", kEx, {17, -1, -1}},
    {L"EX546/10", kEx, {18, -1, -1}},
    {L"EX560/25", kEx, {19, -1, -1}},
    {L"EX565/25", kEx, {20, -1, -1}},
    {L"EX570/25", kEx, {21, -1, -1}},
    {L"EX330-380", kEx, {22, -1, -1}},
    {L"EX340-380", kEx, {23, -1, -1}},
    {L"EX380-420", kEx, {24, -1, -1}},
    {L"EX400-440", kEx, {25, -1, -1}},
    {L"EX420-490", kEx, {26, -1, -1}},
    {L"EX450-490", kEx, {27, -1, -1}},
    {L"EX460-500", kEx, {28, -1, -1}},
    {L"EX465-495", kEx, {29, -1, -1}},
    {L"EX470-490", kEx, {30, -1, -1}},
    {L"EX510-560", kEx, {31, -1, -1}},
    {L"EX528-553", kEx, {32, -1, -1}},
    {L"EX540-580", kEx, {33, -1, -1}},
    {L"EX590-650", kEx, {34, -1, -1}},
    {L"EM400", kEm, {2, -1, -1}},
    {L"EM420", kEm, {3, -1, -1}},
    {L"EM435", kEm, {4, -1, -1}},
    {L"EM450", kEm, {5, -1, -1}},
    {L"EM460", kEm, {6, -1, -1}},
    {L"EM470", kEm, {7, -1, -1}},
    {L"EM480", kEm, {8, -1, -1}},
    {L"EM510", kEm, {9, -1, -1}},
    {L"EM520", kEm, {10, -1, -1}},
    {L"EM580", kEm, {11, -1, -1}},
    {L"EM590", kEm, {12, -1, -1}},
    {L"EM610", kEm, {13, -1, -1}},
    {L"EM405/10", kEm, {14, -1, -1}},
    {L"EM455/17", kEm, {15, -1, -1}},
    {L"EM460/15", kEm, {16, -1, -1}},
    {L"EM460/25", kEm, {17, -1, -1}},
    {L"EM485/10", kEm, {18, -1, -1}},
    {L"EM510/20", kEm, {19, -1, -1}},
    {L"EM523/20", kEm, {20, -1, -1}},
    {L"EM530/30", kEm, {21, -1, -1}},
    {L"EM535/45", kEm, {22, -1, -1}},
    {L"EM603/30", kEm, {23, -1, -1}},
    {L"EM620/55", kEm, {24, -1, -1}},
    {L"EM625/53", kEm, {25, -1, -1}},
    {L"EM435-485", kEm, {26, -1, -1}},
    {L"EM510-560", kEm, {27, -1, -1}},
    {L"EM515-555", kEm, {28, -1, -1}},
    {L"EM520-560", kEm, {29, -1, -1}},
    {L"EM573-648", kEm, {30, -1, -1}},
    {L"EM578-633", kEm, {31, -1, -1}},
    {L"EM600-660", kEm, {32, -1, -1}},
    {L"EM663-738", kEm, {33, -1, -1}},
};

TEST(DefaultCatalogueCodes, EveryListedCodeAndNoneElsewhere) {
    std::map<std::wstring, const SCodeCase*> listed;
    // Keyed by name. A name repeated in kCodes would keep only its last entry.
    for (const SCodeCase& c : kCodes)
        listed[c.name] = &c;
    CVoFilterDatabase& db = Loaded();
    std::set<std::wstring> seen;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const auto it = listed.find(name);
        const int none[3] = {-1, -1, -1};
        // Unlisted names expect -1 in every slot.
        const int* expected = it == listed.end() ? none : it->second->codes;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(expected[slot], item.m_aiMicroscopeCode[slot]) << "slot " << slot + 1;
        if (it != listed.end()) {
            EXPECT_EQ(it->second->placement, item.m_cOpticalFilter.GetPlacement());
            // A listed name may occur only once in the database, and seen also feeds the final
            // count.
            EXPECT_TRUE(seen.insert(name).second) << "listed name appears twice";
        }
    }
    // seen reaching the size of listed shows that every listed name was found.
    EXPECT_EQ(listed.size(), seen.size());
}

// Stand names the catalogue writes over AddFilter's derived ones; nullptr: left as derived.
struct SStandCase {
    // The defaults let entries give only the leading columns, in the order Ti, Di2, ZiZ, ZAZ, LV.
    // So {name, ti} leaves the rest nullptr.
    const wchar_t* name = nullptr;
    const wchar_t* ti = nullptr;
    const wchar_t* di2 = nullptr;
    const wchar_t* ziz = nullptr;
    const wchar_t* zaz = nullptr;
    const wchar_t* lv = nullptr;
};

// Main records only. Their halves are checked against these entries by the component rule in the
// test below.
const SStandCase kStandNames[] = {
    {L"Neutral Density", L"Brght", nullptr, L"Brght", L"Brght"},
    {L"UV-2E/C", L"UV2Ec", nullptr, L"UV2Ec", L"UV2Ec"},
    {L"B-2E/C", L"B-2Ec", nullptr, L"B-2Ec", L"B-2Ec"},
    {L"G-2E/C", L"G-2Ec", nullptr, L"G-2Ec", L"G-2Ec"},
    {L"Cy3 HYQ", L"Cy3hq", nullptr, L"Cy3hq", L"Cy3hq"},
    {L"Y-2E/C", L"Y-2Ec", nullptr, L"Y-2Ec", L"Y-2Ec"},
    {L"Texas Red HYQ", L"TxRhq", nullptr, L"TxRhq", L"TxRhq"},
    {L"Cy5 HYQ", L"Cy5hq", nullptr, L"Cy5hq", L"Cy5hq"},
    {L"DAPI-FITC-TRITC", L"D-F-T", nullptr, L"D-F-T", L"D-F-T"},
    {L"HYQ TRITC (Rhodamine)", L"HqTRI", nullptr, L"HqTRI", L"HqTRI"},
    {L"FGP(R)-LP", L"FGP-L", nullptr, L"FGP-L", L"FGP-L"},
    {L"FGP(R)-BP", L"FGP-B", nullptr, L"FGP-B", L"FGP-B"},
    {L"Piston GFP", L"PGFP", nullptr, L"PGFP", L"PGFP"},
    {L"YFP HYQ", L"YFPhq", nullptr, L"YFPhq", L"YFPhq"},
    {L"DAPI-FITC", L"DA-FI", nullptr, L"D-F", L"D-F"},
    {L"FITC-TRITC", L"FI-TR", nullptr, L"F-T", L"F-T"},
    {L"FITC-Texas Red", L"FI-Tx", nullptr, L"F-R", L"F-R"},
    {L"DAPI-FITC-Texas Red", L"D-FTx", nullptr, L"D-F-R", L"D-F-R"},
    {L"C-FL LED385", L"L-385", nullptr, L"L-385"},
    {L"C-FL LED455", L"L-455", nullptr, L"L-455"},
    {L"C-FL LED470", L"L-470", nullptr, L"L-470"},
    {L"C-FL LED505", L"L-505", nullptr, L"L-505"},
    {L"C-FL LED525", L"L-525", nullptr, L"L-525"},
    {L"C-FL LED590", L"L-590", nullptr, L"L-590"},
    {L"C-FL LED625", L"L-625", nullptr, L"L-625"},
    {L"SIM 488/561", L"S-4/5"},
    {L"SIM 405", L"S-405"},
    {L"SIM 457", L"S-457"},
    {L"SIM 488", L"S-488"},
    {L"SIM 488 BA", L"EM488S"},
    {L"SIM 515", L"S-515"},
    {L"SIM 532", L"S-532"},
    {L"SIM 561", L"S-561"},
    {L"SIM 561 BA", L"EM561S"},
    {L"SIM 640", L"S-640"},
    {L"SIM 405/488/561/640", L"S-Qad", L"SIM Quad"},
    {L"SIM 405 BA", L"S-405", L"SIM 405 BA"},
    {L"SIM 640 BA", L"S-640", L"SIM 640 BA"},
    {L"C-FLL-C DAPI-U", nullptr, L"DAPI-U_L1"},
    {L"C-FLL-C CFP", nullptr, L"CFP_L1"},
    {L"C-FLL-C FITC", nullptr, L"FITC_L1"},
    {L"C-FLL-C GFP-B", nullptr, L"GFP-B_L1"},
    {L"C-FLL-C YFP", nullptr, L"YFP_L1"},
    {L"C-FLL-C CY3", nullptr, L"Cy3_L1"},
    {L"C-FLL-C CY5", nullptr, L"Cy5_L1"},
    {L"C-FLL-C mCherry", nullptr, L"mCherry_L1"},
    {L"P2-EFL RFP", nullptr, nullptr, nullptr, L"RFP"},
    {L"C-FL-C DAPI", L"DAP_1", L"DAPI_1", L"DAP_1", L"DAP_1", L"DAP_1"},
    {L"C-FL-C FITC", L"FIT_1", L"FITC_1", L"FIT_1", L"FIT_1", L"FIT_1"},
    {L"C-FL-C TRITC", L"TRI_1", L"TRITC_1", L"TRI_1", L"TRI_1", L"TRI_1"},
    {L"C-FL-C TxRed", L"TxR_1", L"TexasRed_1", L"TxR_1", L"TxR_1", L"TxR_1"},
    {L"C-FL-C GFP-B", L"GFP_1", L"GFP-B_1", L"GFP_1", L"GFP_1", L"GFP_1"},
    {L"C-FL-C UV-2A", L"UV2_1", L"UV-2A_1", L"UV2_1", L"UV2_1", L"UV2_1"},
    {L"C-FL-C UV-1A", L"UV1_1", L"UV-1A_1", L"UV1_1", L"UV1_1", L"UV1_1"},
    {L"C-FL-C V-2A", L"V2A_1", L"V-2A_1", L"V2A_1", L"V2A_1", L"V2A_1"},
    {L"C-FL-C BV-2A", L"BV2_1", L"BV-2A_1", L"BV2_1", L"BV2_1", L"BV2_1"},
    {L"C-FL-C B-2A", L"B2A_1", L"B-2A_1", L"B2A_1", L"B2A_1", L"B2A_1"},
    {L"C-FL-C G-2A", L"G2A_1", L"G-2A_1", L"G2A_1", L"G2A_1", L"G2A_1"},
    {L"C-FL-C CFP HQ", L"CFP_H", L"CFP_H1", L"CFP_H", L"CFP_H", L"CFP_H"},
    {L"C-FL-C GFP HQ", L"GFP_H", L"GFP_H1", L"GFP_H", L"GFP_H", L"GFP_H"},
    {L"C-FL-C YFP HQ", L"YFP_H", L"YFP_H1", L"YFP_H", L"YFP_H", L"YFP_H"},
    {L"C-FL-C DAPI-U HQ", L"DAP_H", L"DAPI-U_H1", L"DAP_H", L"DAP_H", L"DAP_H"},
    {L"C-FL-C FITC HQ", L"FIT_H", L"FITC_H1", L"FIT_H", L"FIT_H", L"FIT_H"},
    {L"C-FL-C Cy5 HQ", L"Cy5_H", L"Cy5_H1", L"Cy5_H", L"Cy5_H", L"Cy5_H"},
    {L"C-FL-C mCherry HQ", L"mCh_H", L"mCherry_H1", L"mCh_H", L"mCh_H", L"mCh_H"},
    {L"C-FL-C Cy3 HQ", L"Cy3_H", L"Cy3_H1", L"Cy3_H", L"Cy3_H", L"Cy3_H"},
};

// Cubes that keep their derived names while both halves show the cube's name on a ZiZ stand.
const std::set<std::wstring> kZiZNamedCubes = {
    L"TRITC", L"UV-1A", L"UV-2A", L"UV-2B", L"BV-1A", L"BV-2A", L"BV-2B",
    L"Green", L"CFPHQ", L"GFPHQ", L"GFP-L", L"GFP-B", L"YFPHQ", L"TxRed",
};

// Every record, components included: the catalogue's names where it sets them; elsewhere
// the derived ones, which show as equal Ti and ZAZ names and no LV name.
TEST(DefaultCatalogueStandNames, OverridesAndTheComponentRule) {
    // Copied into a map so a half can look up its cube's entry by name.
    std::map<std::wstring, SStandCase> cases;
    for (const SStandCase& c : kStandNames)
        cases[c.name] = c;
    CVoFilterDatabase& db = Loaded();
    // cube holds the name of the latest main record. Halves come right after their cube, so while
    // reading them it names their cube.
    std::wstring cube;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        // Starts as all nullptr, so nothing is compared except LV, which must then be empty.
        SStandCase expected = {};
        if (!IsComponent(db, i)) {
            cube = name;
            if (cases.count(name))
                expected = cases[name];
        } else if (kZiZNamedCubes.count(cube)) {
            // A half of a cube in kZiZNamedCubes must show the cube's full name on ZiZ; "TRITC
            // (Ex)" expects ZiZ "TRITC". cube outlives this iteration, so the pointer stays valid.
            expected.ziz = cube.c_str();
        } else if (cases.count(cube)) {
            // A half of an overridden cube takes the cube's Ti and ZiZ names but must differ from
            // its ZAZ name. "Neutral Density (Ex)" has Ti and ZiZ "Brght" and a ZAZ other than
            // "Brght".
            expected.ti = cases[cube].ti;
            expected.ziz = cases[cube].ziz;
            if (cases[cube].zaz) {
                EXPECT_NE(std::wstring(cases[cube].zaz), std::wstring(item.m_wcZAZName));
            }
        }
        auto expectColumn = [](const wchar_t* want, const wchar_t* column, const char* stand) {
            if (want) {
                EXPECT_EQ(std::wstring(want), std::wstring(column)) << stand;
            }
        };
        expectColumn(expected.ti, item.m_wcTiName, "Ti");
        expectColumn(expected.di2, item.m_wcDi2Name, "Di2");
        expectColumn(expected.ziz, item.m_wcZiZName, "ZiZ");
        expectColumn(expected.zaz, item.m_wcZAZName, "ZAZ");
        // LV is checked on every record, halves included, and must be empty unless a main record's
        // entry sets it.
        EXPECT_EQ(std::wstring(expected.lv ? expected.lv : L""), std::wstring(item.m_wcLVName));
        // Where the catalogue sets neither Ti nor ZAZ, the derived names for those two stands must
        // agree.
        if (!expected.ti && !expected.zaz) {
            EXPECT_EQ(std::wstring(item.m_wcTiName), std::wstring(item.m_wcZAZName));
        }
        // The RE2000 and 90i columns stay empty on every record.
        EXPECT_EQ(L"", std::wstring(item.m_wcRE2000Name));
        EXPECT_EQ(L"", std::wstring(item.m_wc90iName));
    }
}

TEST(DefaultCatalogueColours, ExplicitForExactlyTheNeutralRecords) {
    // The neutral records and their fixed colours. Every other record must take DerivedColour's
    // value.
    const std::map<std::wstring, uint32_t> explicitColours = {
        {L"Empty", 0xFFFFFF},
        {L"DIA", 0xFFFFFF},
        {L"Full", 0x000000},
        {L"ANALY", 0xC0C0C0},
        {L"ANALY_L1", 0xC0C0C0},
        {L"IR-A", 0xC0C0C0},
        {L"VIS-A", 0xC0C0C0},
        {L"Neutral Density", 0xC0C0C0},
        {L"Neutral Density (Ex)", 0xC0C0C0},
        {L"Neutral Density (Em)", 0xC0C0C0},
        {L"BF", 0xC0C0C0},
        {L"DF", 0xC0C0C0},
        {L"DIC", 0xC0C0C0},
        {L"HM Half Mirror", 0xC0C0C0},
    };
    CVoFilterDatabase& db = Loaded();
    unsigned found = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const auto it = explicitColours.find(name);
        if (it != explicitColours.end()) {
            ++found;
            EXPECT_EQ(it->second, item.m_cOpticalFilter.GetColor());
            // The neutral records must hold no points in any spectrum.
            EXPECT_EQ(0u, Points(item)) << "a neutral record has no bands";
        } else {
            EXPECT_EQ(DerivedColour(item), item.m_cOpticalFilter.GetColor());
        }
    }
    // found must reach the map's size, so a listed name missing from the catalogue fails here.
    EXPECT_EQ(explicitColours.size(), found);
}

TEST(DefaultCatalogueColours, RedGreenBlueFilterTheirOwnBandBothWays) {
    const std::pair<const wchar_t*, EVoOpticalFilterNature> cases[] = {
        {L"Red", VO_OFN_RED}, {L"Green", VO_OFN_GREEN}, {L"Blue", VO_OFN_BLUE}};
    for (const auto& [name, nature] : cases) {
        SCOPED_TRACE(testing::Message() << TestName(name));
        const CFilterItem* item = Find(name);
        ASSERT_NE(nullptr, item);
        const CVoOpticalFilter& f = item->m_cOpticalFilter;
        EXPECT_EQ(nature, f.GetNature());
        EXPECT_NE("", Text(f.GetExcitationSpectrum()));
        // The same band stands as both excitation and emission, and there is no mirror.
        EXPECT_EQ(Text(f.GetExcitationSpectrum()), Text(f.GetEmissionSpectrum()));
        EXPECT_EQ("", Text(f.GetMirrorSpectrum()));
    }
}

// A wavelength written in a maker's name, as a whole-nanometre band or line.
std::string BandFromName(const std::wstring& label) {
    // label is the name with its EX or EM prefix removed. Centre/width rounds half up: "455/17"
    // gives 446.5 → 447 and 463.5 → 464, so "447/2 464/3". From-to "330-380" gives "330/2 380/3",
    // and a lone "400" gives "400/4".
    const size_t slash = label.find(L'/'), dash = label.find(L'-');
    // The slash is tested first, so a label holding both '/' and '-' is read as centre/width.
    if (slash != std::wstring::npos) {
        const double centre = std::stod(label.substr(0, slash));
        const double width = std::stod(label.substr(slash + 1));
        const long from = std::lround(std::floor(centre - width / 2 + 0.5));
        const long to = std::lround(std::floor(centre + width / 2 + 0.5));
        return std::to_string(from) + "/2 " + std::to_string(to) + "/3";
    }
    if (dash != std::wstring::npos)
        return std::to_string(std::stoi(label.substr(0, dash))) + "/2 " +
               std::to_string(std::stoi(label.substr(dash + 1))) + "/3";
    // std::stoi throws on a label without a leading number, and gtest reports that exception as a
    // test failure.
    return std::to_string(std::stoi(label)) + "/4";
}

// EX and EM records are single filters whose one band is what their name says.
TEST(DefaultCatalogueFamilies, ExcitationAndEmissionFiltersMatchTheirNames) {
    CVoFilterDatabase& db = Loaded();
    unsigned checked = 0;
    for (unsigned i : MainIndices()) {
        const std::wstring name = NameAt(db, i);
        // rfind from position 0 tests only for a prefix, so "EX340/10" and "EM400" match but a
        // name with EX later in it does not.
        const bool ex = name.rfind(L"EX", 0) == 0, em = name.rfind(L"EM", 0) == 0;
        if (!ex && !em)
            continue;
        SCOPED_TRACE(name);
        ++checked;
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        EXPECT_EQ(ex ? VO_OFP_EXCITATION : VO_OFP_EMISSION, f.GetPlacement());
        EXPECT_EQ(VO_OFN_ORDINARY, f.GetNature());
        EXPECT_EQ(VO_OFST_BANDPASS, f.GetSpectrumType());
        // EX340/10 must hold "335/2 345/3" as excitation only, and EM400 must hold "400/4" as
        // emission only.
        const std::string band = BandFromName(name.substr(2));
        EXPECT_EQ(ex ? band : "", Text(f.GetExcitationSpectrum()));
        EXPECT_EQ(em ? band : "", Text(f.GetEmissionSpectrum()));
        EXPECT_EQ("", Text(f.GetMirrorSpectrum()));
    }
    // 46 EX records and 43 EM records.
    EXPECT_EQ(46u + 43u, checked);
}

// Spectrum type by family: the classic cubes are band-pass apart from the combinations and
// special sets; the LED and C-FL-C cubes band-pass; mirrors, STORM, SIM and C-FLL-C multi-pass.
TEST(DefaultCatalogueFamilies, SpectrumTypesOfTheCubes) {
    // The classic-range cubes that must be multiple-pass. Every other classic cube must be
    // band-pass.
    const std::set<std::wstring> classicMultipass = {
        L"DAPI-FITC",       L"FITC-TRITC",          L"FITC-Texas Red",
        L"DAPI-FITC-TRITC", L"DAPI-FITC-Texas Red", L"HYQ TRITC (Rhodamine)",
        L"FGP(R)-LP",       L"FGP(R)-BP",           L"Piston GFP",
        L"YFP HYQ"};
    CVoFilterDatabase& db = Loaded();
    // classic turns on at DAPI. afterClassic turns on only after TxRed has been checked, so TxRed
    // is judged as classic.
    bool classic = false, afterClassic = false;
    for (unsigned i : MainIndices()) {
        const std::wstring name = NameAt(db, i);
        SCOPED_TRACE(name);
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        classic = classic || name == L"DAPI";
        bool multipassFamily = false;
        for (const wchar_t* prefix :
             {L"HM ", L"Continuous STORM", L"Normal STORM", L"SIM ", L"C-FLL-C "})
            multipassFamily = multipassFamily || name.rfind(prefix, 0) == 0;
        auto expected = f.GetSpectrumType(); // the single filters are checked elsewhere
        // Records before DAPI keep expected equal to their own type, so they are not tested. After
        // TxRed, only filter blocks and the prefix families are.
        if (classic && !afterClassic)
            expected = classicMultipass.count(name) ? VO_OFST_MULTIPLEPASS : VO_OFST_BANDPASS;
        else if (afterClassic && (multipassFamily || f.GetPlacement() == VO_OFP_FILTERBLOCK))
            expected = multipassFamily ? VO_OFST_MULTIPLEPASS : VO_OFST_BANDPASS;
        EXPECT_EQ(expected, f.GetSpectrumType());
        afterClassic = afterClassic || name == L"TxRed";
    }
    // The SIM barrier records join the multiple-pass family by prefix, yet they are emission
    // filters with emission points and no excitation.
    for (const wchar_t* barrier : {L"SIM 488 BA", L"SIM 561 BA", L"SIM 405 BA", L"SIM 640 BA"}) {
        const CFilterItem* item = Find(barrier);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(VO_OFP_EMISSION, item->m_cOpticalFilter.GetPlacement());
        EXPECT_EQ("", Text(item->m_cOpticalFilter.GetExcitationSpectrum()));
        EXPECT_NE("", Text(item->m_cOpticalFilter.GetEmissionSpectrum()));
    }
}

// The points read as bands: From/To pairs with From below To, lone From edges, lone peaks,
// ascending and inside the visible and near-infrared range.
void ExpectWellFormed(const CVoOpticalFilterSpectrum* spectrum, const char* which) {
    SCOPED_TRACE(which);
    // The points are copied out first so each one can look ahead to the next.
    std::vector<SVoOFSpectrumPoint> points;
    SVoOFSpectrumPoint p;
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i)
        points.push_back(p);
    // last starts at 0 so the first point passes the ascending check.
    double last = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double w = points[i].m_dWavelength;
        // Each point must lie between 300 and 1100 nm inclusive and above the point before it.
        EXPECT_TRUE(w >= 300 && w <= 1100) << w;
        EXPECT_GT(w, last) << "bands ascend";
        last = w;
        // A From followed by a To is one band. i skips past the To, last moves to it, and the To
        // must lie above its From.
        if (points[i].m_eType == VO_OFSP_FROM && i + 1 < points.size() &&
            points[i + 1].m_eType == VO_OFSP_TO) {
            last = points[++i].m_dWavelength;
            EXPECT_GT(last, w);
        } else {
            // Any other point must stand alone as a From edge or a peak. A To reaching this branch
            // has no From before it.
            EXPECT_TRUE(points[i].m_eType == VO_OFSP_FROM || points[i].m_eType == VO_OFSP_PEAK)
                << "a To without its From";
        }
    }
}

// The first point's wavelength, which ExpectWellFormed requires to be the lowest. Gives -1 for a
// missing or empty spectrum.
double Lowest(const CVoOpticalFilterSpectrum* spectrum) {
    SVoOFSpectrumPoint p;
    return spectrum && spectrum->GetPoint(0, p) ? p.m_dWavelength : -1;
}

// Excitation below the mirror edge below emission: what makes a cube usable at all.
TEST(DefaultCatalogueSpectra, BandsAreWellFormedAndCubesSeparateLight) {
    CVoFilterDatabase& db = Loaded();
    for (unsigned i : MainIndices()) {
        SCOPED_TRACE(NameAt(db, i));
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        // Every main record, multiple-pass ones included, must have well-formed points in all
        // three spectra.
        ExpectWellFormed(f.GetExcitationSpectrum(), "excitation");
        ExpectWellFormed(f.GetEmissionSpectrum(), "emission");
        ExpectWellFormed(f.GetMirrorSpectrum(), "mirror");
        const double ex = Lowest(f.GetExcitationSpectrum()), em = Lowest(f.GetEmissionSpectrum()),
                     mirror = Lowest(f.GetMirrorSpectrum());
        // Only band-pass records with points in all three spectra are ordered. A -1 from Lowest
        // leaves a record out.
        if (f.GetSpectrumType() == VO_OFST_BANDPASS && ex > 0 && em > 0 && mirror > 0) {
            // For DAPI, excitation starts at 340, the mirror at 400 and emission at 435, so 340 ≤
            // 400 ≤ 435.
            EXPECT_LE(ex, mirror);
            EXPECT_LE(mirror, em);
            EXPECT_LT(ex, em);
        }
    }
}

} // namespace
