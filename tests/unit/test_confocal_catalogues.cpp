// The confocal units' catalogues as the rest of the system sees them: the DSD unit's filter
// sets with their shared mirrors, the CSU-W1's mirrors and emission filters with their types,
// and where both stand in a full load.
#include "filtergui/filter_database.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include "catalogue_checks.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring NameAt(CVoFilterDatabase& db, unsigned index) {
    return db[index].m_cOpticalFilter.GetOriginalName().c_str();
}

// "nm/type nm/type ..."; an absent spectrum reads as empty.
std::string Text(const CVoOpticalFilterSpectrum* spectrum) {
    std::string text;
    SVoOFSpectrumPoint p;
    // Each point becomes its wavelength rounded to whole nanometres, a slash and the integer value
    // of its type, so 500.4 nm with type value 2 reads "500/2". The loop stops at the first index
    // GetPoint refuses, and a null spectrum never enters it.
    for (unsigned i = 0; spectrum && spectrum->GetPoint(i, p); ++i) {
        // The separator goes before every point but the first, so the text has no leading or
        // trailing space.
        if (!text.empty())
            text += ' ';
        text += std::to_string(std::lround(p.m_dWavelength)) + '/' + std::to_string(p.m_eType);
    }
    return text;
}

// A missing spectrum counts as zero points, so totals can add all three kinds without null checks.
unsigned Count(const CVoOpticalFilterSpectrum* s) {
    return s ? s->GetCount() : 0;
}

// Adds the points a record stores across its excitation, emission and mirror spectra, with absent
// spectra counting zero.
unsigned Points(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    return Count(f.GetExcitationSpectrum()) + Count(f.GetEmissionSpectrum()) +
           Count(f.GetMirrorSpectrum());
}

// Columns every confocal record must share: all microscope codes -1, ordinary nature,
// multiple-pass spectrum type, and the colour DerivedColour gives for that record rather than a
// fixed value.
void ExpectFixedColumns(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    for (int code : item.m_aiMicroscopeCode)
        EXPECT_EQ(-1, code);
    EXPECT_EQ(VO_OFN_ORDINARY, f.GetNature());
    EXPECT_EQ(VO_OFST_MULTIPLEPASS, f.GetSpectrumType());
    EXPECT_EQ(DerivedColour(item), f.GetColor());
}

// One dye's expected pair of records. Each string is in Text's format, and an empty string means
// no points.
struct SDsdPair {
    const wchar_t* dye;
    const char* excitation;
    const char* emission;
    const char* mirror;
};

// The pairs in catalogue order; RFP, YFP, FITC and TxRed share the mirror of a dye before them.
const SDsdPair kDsdPairs[] = {
    {L"GFP", "500/2 550/3", "500/2 550/3", "493/2 530/3 574/2 679/3"},
    {L"RFP", "546/2 566/3", "580/2 653/3", "493/2 530/3 574/2 679/3"},
    {L"CFP", "422/2 432/3", "457/2 487/3", "440/2 485/3 520/2 570/3"},
    {L"YFP", "488/2 512/3", "517/2 567/3", "440/2 485/3 520/2 570/3"},
    {L"DAPI", "398/2 413/3", "432/2 482/3", "436/2 468/3 514/2 540/3 604/2 642/3"},
    {L"FITC", "484/2 504/3", "516/2 556/3", "436/2 468/3 514/2 540/3 604/2 642/3"},
    {L"TxRed", "562/2 587/3", "608/2 648/3", "436/2 468/3 514/2 540/3 604/2 642/3"},
    {L"DAPI/FITC/TRITC/Cy5", "381/2 392/3 475/2 495/3 547/2 572/3 632/2 647/3",
     "420/2 460/3 510/2 531/3 590/2 624/3 677/2 722/3",
     "410/2 460/3 504/2 531/3 582/2 624/3 669/2 722/3"},
    {L"Cy3/Cy5", "516/2 552/3 619/2 650/3", "565/2 589/3 665/2 715/3", "560/2 591/3 659/2 718/3"},
};

// LoadDSD must append. A user record is added first and must stay at index 0 while the DSD records
// follow it.
TEST(DSDCatalogue, PairsInOrderWithTheirSpectraAndSharedMirrors) {
    CVoFilterDatabase db;
    db.AddFilter(eFilterTypeUser, CVoStringW(L"Mine"), -1, -1, -1, VO_OFP_EMISSION, VO_OFN_ORDINARY,
                 VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    // Zero is the result the loader must give on success.
    EXPECT_EQ(0, db.LoadDSD());
    // One user record plus two records per dye gives 1 + 2 × 9 = 19. The ASSERT stops the test
    // before any index past the end is read.
    ASSERT_EQ(1u + 2 * std::size(kDsdPairs), db.GetCount());
    EXPECT_EQ(L"Mine", NameAt(db, 0));
    unsigned points = 0;
    for (unsigned k = 0; k < std::size(kDsdPairs); ++k) {
        const SDsdPair& p = kDsdPairs[k];
        SCOPED_TRACE(testing::Message() << "pair " << k);
        // Pair k sits at 1 + 2k (with excitation) and 2 + 2k (without). For CFP, k = 2, that is
        // indices 5 and 6.
        const unsigned full = 1 + 2 * k, noEx = full + 1;
        EXPECT_EQ(std::wstring(p.dye) + L" (Ex,Em,DM)", NameAt(db, full));
        EXPECT_EQ(std::wstring(p.dye) + L" (Em,DM)", NameAt(db, noEx));
        // Both records of a pair share type, placement, fixed columns, emission and mirror. Only
        // the full record holds excitation points.
        for (unsigned i : {full, noEx}) {
            const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
            EXPECT_EQ(eFilterTypeDSD, db[i].m_eFilterType);
            EXPECT_EQ(VO_OFP_FILTERBLOCK, f.GetPlacement());
            ExpectFixedColumns(db[i]);
            EXPECT_EQ(i == full ? p.excitation : "", Text(f.GetExcitationSpectrum()));
            EXPECT_EQ(p.emission, Text(f.GetEmissionSpectrum()));
            EXPECT_EQ(p.mirror, Text(f.GetMirrorSpectrum()));
        }
        // A pair adds its points once: the second record reuses them, and a shared mirror is
        // what the pair before added.
        const CVoOpticalFilter& f = db[full].m_cOpticalFilter;
        points += Count(f.GetExcitationSpectrum()) + Count(f.GetEmissionSpectrum());
        // Only the previous pair's mirror is compared, which is enough because pairs sharing a
        // mirror are adjacent in kDsdPairs. Trace: GFP adds 2 + 2 + 4 = 8, RFP adds 2 + 2 = 4, and
        // the nine pairs give 8+4+8+4+10+4+4+24+12 = 78.
        if (k == 0 || std::strcmp(p.mirror, kDsdPairs[k - 1].mirror) != 0)
            points += Count(f.GetMirrorSpectrum());
    }
    EXPECT_EQ(78u, points);
}

// One expected CSU-W1 record in catalogue order. The type separates the plain records from the two
// mirror sets.
struct SCsuW1Record {
    const wchar_t* name;
    EFilterType type;
    EVoOpticalFilterPlacement placement;
    // nullptr: not fixed here, only its form is checked
    const char* points;
};

// The table holds twelve Di01-T dichroics, six Em01-R emission filters, eight EM B band-pass
// filters and four DM mirrors. That is 30 records, the count the full-load test also relies on.
const SCsuW1Record kCsuW1Records[] = {
    {L"Di01-T405/488/532/647-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK,
     "400/2 410/3 486/2 491/3 531/2 533/3 633/2 647/3"},
    {L"Di01-T405/488/561-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T405/488/568/647-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T442/505/635-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T442/514/647-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T445/514/593-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T445/515/561-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T457/514/647-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T473/561-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T488-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, "405/2 488/3"},
    {L"Di01-T488/532-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Di01-T488/568-13x15x0.5", eFilterTypeCSUW1, VO_OFP_FILTERBLOCK, nullptr},
    {L"Em01-R405/488/635-25", eFilterTypeCSUW1, VO_OFP_EMISSION,
     "420/2 470/3 505/2 610/3 660/2 740/3"},
    {L"Em01-R405/568-25", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"Em01-R442/514/647-15", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"Em01-R442/647-25", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"Em01-R488-25", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"Em01-R514-25", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B447/60", eFilterTypeCSUW1, VO_OFP_EMISSION, "417/2 477/3"},
    {L"EM B482/35", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B520/35", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B525/50", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B528/38", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B578/105", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B617/73", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"EM B685/40", eFilterTypeCSUW1, VO_OFP_EMISSION, nullptr},
    {L"DM A561LP", eFilterTypeCSUW1Mirror514561, VO_OFP_FILTERBLOCK, "561/3"},
    {L"DM A514LP", eFilterTypeCSUW1Mirror514561, VO_OFP_FILTERBLOCK, "514/3"},
    {L"DM A415LP", eFilterTypeCSUW1Mirror415500, VO_OFP_FILTERBLOCK, "415/3"},
    {L"DM A500LP", eFilterTypeCSUW1Mirror415500, VO_OFP_FILTERBLOCK, "500/3"},
};

// Numbers in a part name after its prefix: "Di01-T405/488/561-13x15x0.5" gives 405, 488, 561;
// "EM B482/35" gives 482, 35.
std::vector<unsigned> NamedNumbers(const wchar_t* name, const wchar_t* prefix) {
    std::vector<unsigned> numbers;
    // Parsing starts right after the prefix's length. The prefix itself is not compared, so
    // callers must pass the one the name actually begins with.
    const wchar_t* p = name + std::wcslen(prefix);
    while (true) {
        wchar_t* end = nullptr;
        // wcstoul stops at the first non-digit and reports it in end. A '/' there means another
        // number follows; anything else ends the list, such as the '-' of a Di01-T size suffix or
        // the string's terminator.
        numbers.push_back(static_cast<unsigned>(std::wcstoul(p, &end, 10)));
        if (*end != L'/')
            break;
        p = end + 1;
    }
    return numbers;
}

// LoadCSU_W1 on an empty database must give exactly the table, record for record and in order.
TEST(CSUW1Catalogue, RecordsInOrderWithTypesPlacementsAndBands) {
    CVoFilterDatabase db;
    EXPECT_EQ(0, db.LoadCSU_W1());
    // The ASSERT stops the test before kCsuW1Records is indexed past its end.
    ASSERT_EQ(std::size(kCsuW1Records), db.GetCount());
    unsigned points = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const SCsuW1Record& r = kCsuW1Records[i];
        const CVoOpticalFilter& f = db[i].m_cOpticalFilter;
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(r.name, NameAt(db, i));
        EXPECT_EQ(r.type, db[i].m_eFilterType);
        EXPECT_EQ(r.placement, f.GetPlacement());
        ExpectFixedColumns(db[i]);
        // Only the spectrum of its kind holds points: the mirror of a dichroic, the emission of
        // an emission filter.
        const bool dichroic = r.placement == VO_OFP_FILTERBLOCK;
        // own is the dichroic's mirror spectrum or the emission filter's emission spectrum. The
        // other two spectra must be empty.
        const CVoOpticalFilterSpectrum* own =
            dichroic ? f.GetMirrorSpectrum() : f.GetEmissionSpectrum();
        EXPECT_EQ("", Text(f.GetExcitationSpectrum()));
        EXPECT_EQ("", Text(dichroic ? f.GetEmissionSpectrum() : f.GetMirrorSpectrum()));
        const std::string text = Text(own);
        // Points sums all three spectra, but only own may hold any, so the 110 at the end is the
        // total of the own spectra.
        points += Points(db[i]);
        // Records without fixed points still go through the name-based form checks below.
        if (r.points) {
            EXPECT_EQ(r.points, text);
        }
        const std::wstring name = r.name;
        if (name.compare(0, 6, L"Di01-T") == 0) {
            // One reflection band per laser line, in ascending order, around or below it.
            const std::vector<unsigned> lines = NamedNumbers(r.name, L"Di01-T");
            // A dichroic named for n lines must hold 2n points. Di01-T488 holds 405 then 488, one
            // band containing its 488 line. The ASSERT stops before GetPoint reads indices own
            // lacks.
            ASSERT_EQ(2 * lines.size(), own->GetCount()) << text;
            for (unsigned k = 0; k < lines.size(); ++k) {
                SVoOFSpectrumPoint from, to;
                own->GetPoint(2 * k, from);
                own->GetPoint(2 * k + 1, to);
                EXPECT_EQ(VO_OFSP_FROM, from.m_eType);
                EXPECT_EQ(VO_OFSP_TO, to.m_eType);
                // Band k must bracket line k: its From at or below the line, its To at or above
                // it.
                EXPECT_LE(from.m_dWavelength, lines[k]) << text;
                EXPECT_GE(to.m_dWavelength, lines[k]) << text;
            }
        } else if (name.compare(0, 6, L"Em01-R") == 0) {
            // Windows that pass light between and beyond the laser lines, never a line itself.
            const std::vector<unsigned> lines = NamedNumbers(r.name, L"Em01-R");
            ASSERT_EQ(2 * lines.size(), own->GetCount()) << text;
            // previous starts at 0 so the first point passes the ascending check. At each odd k it
            // still holds that window's From.
            double previous = 0;
            for (unsigned k = 0; k < own->GetCount(); ++k) {
                SVoOFSpectrumPoint p;
                own->GetPoint(k, p);
                EXPECT_EQ(k % 2 == 0 ? VO_OFSP_FROM : VO_OFSP_TO, p.m_eType);
                EXPECT_GT(p.m_dWavelength, previous);
                for (unsigned line : lines) {
                    // At each To, no named line may lie in [From, To]. For Em01-R405/488/635, the
                    // windows 420–470, 505–610 and 660–740 miss 405, 488 and 635.
                    if (k % 2 == 1) {
                        EXPECT_FALSE(previous <= line && line <= p.m_dWavelength) << line;
                    }
                }
                previous = p.m_dWavelength;
            }
        } else if (name.compare(0, 4, L"EM B") == 0) {
            // A bandpass of the named centre and width.
            const std::vector<unsigned> cw = NamedNumbers(r.name, L"EM B");
            // The name must give exactly a centre and a width, as in "EM B447/60".
            ASSERT_EQ(2u, cw.size());
            SVoOFSpectrumPoint from, to;
            ASSERT_EQ(2u, own->GetCount()) << text;
            own->GetPoint(0, from);
            own->GetPoint(1, to);
            // From + To must be within 1 nm of twice the centre, and To − From within 1 nm of the
            // width. EM B447/60 holds 417 and 477: 417 + 477 = 894 = 2 × 447, and 477 − 417 = 60.
            EXPECT_LE(std::fabs(from.m_dWavelength + to.m_dWavelength - 2.0 * cw[0]), 1.0);
            EXPECT_LE(std::fabs(to.m_dWavelength - from.m_dWavelength - cw[1]), 1.0);
        }
    }
    EXPECT_EQ(110u, points);
}

// Full Load must place the 18 DSD records right after the last Semrock record, then the 30 CSU-W1
// records, with nothing after them.
TEST(ConfocalCataloguesInFullLoad, FollowSemrockInOrderAndEndTheBuiltInRecords) {
    CTestStorage storage;
    CVoFilterDatabase db;
    ASSERT_EQ(0, db.Load());
    // Counts Chroma records and finds the highest index typed Semrock, so Semrock records need not
    // be contiguous.
    unsigned lastSemrock = 0, chroma = 0;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        chroma += db[i].m_eFilterType == eFilterTypeChroma;
        if (db[i].m_eFilterType == eFilterTypeSemrock)
            lastSemrock = i;
    }
    // Zero would mean no Semrock record past index 0, which would leave the offsets below
    // meaningless.
    ASSERT_NE(0u, lastSemrock);
    // Nine DSD pairs give 18 records before the CSU-W1 block starts.
    const unsigned dsd = lastSemrock + 1, csu = dsd + 18;
    // The 30 CSU-W1 records must be the last ones, so nothing may follow them.
    ASSERT_EQ(csu + 30, db.GetCount());
    EXPECT_EQ(L"GFP (Ex,Em,DM)", NameAt(db, dsd));
    for (unsigned i = dsd; i < csu; ++i)
        EXPECT_EQ(eFilterTypeDSD, db[i].m_eFilterType) << i;
    EXPECT_EQ(L"Di01-T405/488/532/647-13x15x0.5", NameAt(db, csu));
    for (unsigned i = csu; i < db.GetCount(); ++i) {
        // This range check relies on the enum placing both CSU-W1 mirror types between
        // eFilterTypeCSUW1 and eFilterTypeCSUW1Mirror415500.
        EXPECT_GE(db[i].m_eFilterType, eFilterTypeCSUW1) << i;
        EXPECT_LE(db[i].m_eFilterType, eFilterTypeCSUW1Mirror415500) << i;
    }
    EXPECT_EQ(L"DM A500LP", NameAt(db, db.GetCount() - 1));
    // Held here as well as in the Chroma catalogue's own tests: all five catalogues together.
    EXPECT_EQ(969u, chroma);
    // The total pins every catalogue at once, so a record added to or dropped from any of them
    // fails here.
    EXPECT_EQ(2017u, db.GetCount());
}

TEST(ConfocalCataloguesInFullLoad, LookUpsFindTheConfocalRecords) {
    CTestStorage storage;
    CVoFilterDatabase db;
    ASSERT_EQ(0, db.Load());
    unsigned index = 0;
    // FindFilter returns 0 on a hit and writes the record's index. The ASSERT keeps a failed
    // lookup from reading a stale index.
    ASSERT_EQ(0, db.FindFilter(CVoStringW(L"RFP (Ex,Em,DM)"), index, eNameBase));
    // RFP's mirror is the one it shares with GFP, which comes before it.
    EXPECT_EQ("493/2 530/3 574/2 679/3", Text(db[index].m_cOpticalFilter.GetMirrorSpectrum()));
    ASSERT_EQ(0, db.FindFilter(CVoStringW(L"GFP (Em,DM)"), index, eNameBase));
    EXPECT_EQ(eFilterTypeDSD, db[index].m_eFilterType);
    EXPECT_EQ(VO_OFP_FILTERBLOCK, db[index].m_cOpticalFilter.GetPlacement());
    // The (Em,DM) record found by name must have no excitation points.
    EXPECT_EQ("", Text(db[index].m_cOpticalFilter.GetExcitationSpectrum()));
    const std::pair<const wchar_t*, EFilterType> mirrors[] = {
        {L"DM A561LP", eFilterTypeCSUW1Mirror514561},
        {L"DM A514LP", eFilterTypeCSUW1Mirror514561},
        {L"DM A415LP", eFilterTypeCSUW1Mirror415500},
        {L"DM A500LP", eFilterTypeCSUW1Mirror415500},
    };
    for (const auto& m : mirrors) {
        SCOPED_TRACE(testing::Message() << m.first);
        // Each of the four DM mirrors must be found by name and carry its own mirror-set type.
        ASSERT_EQ(0, db.FindFilter(CVoStringW(m.first), index, eNameBase));
        EXPECT_EQ(m.second, db[index].m_eFilterType);
    }
}

} // namespace
