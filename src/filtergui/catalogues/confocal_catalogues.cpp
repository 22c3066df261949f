// Filters of the two confocal units: the DSD unit's filter sets (type 5) and the CSU-W1's
// dichroic mirrors and emission filters (types 6 to 8). All records are multi-pass (type 6)
// and take their colour from the emission spectrum. Band edges of a part c/w are c -/+ w/2,
// cut to whole nanometres.
#include "catalogue_table.h"

namespace {

// One dye of the DSD unit, added twice: as "<dye> (Ex,Em,DM)" with all three spectra and as
// "<dye> (Em,DM)" without the excitation.
struct SDsdPair {
    const wchar_t* dye;
    const char* excitation;
    const char* emission;
    // nullptr: the dye shares the mirror of the pair before it.
    const char* mirror;
};

static constexpr SDsdPair kDsdCatalogue[] = {
    {L"GFP", "500/2 550/3", "500/2 550/3", "493/2 530/3 574/2 679/3"},
    {L"RFP", "546/2 566/3", "580/2 653/3", nullptr},
    {L"CFP", "422/2 432/3", "457/2 487/3", "440/2 485/3 520/2 570/3"},
    {L"YFP", "488/2 512/3", "517/2 567/3", nullptr},
    {L"DAPI", "398/2 413/3", "432/2 482/3", "436/2 468/3 514/2 540/3 604/2 642/3"},
    {L"FITC", "484/2 504/3", "516/2 556/3", nullptr},
    {L"TxRed", "562/2 587/3", "608/2 648/3", nullptr},
    {L"DAPI/FITC/TRITC/Cy5", "381/2 392/3 475/2 495/3 547/2 572/3 632/2 647/3",
     "420/2 460/3 510/2 531/3 590/2 624/3 677/2 722/3",
     "410/2 460/3 504/2 531/3 582/2 624/3 669/2 722/3"},
    {L"Cy3/Cy5", "516/2 552/3 619/2 650/3", "565/2 589/3 665/2 715/3", "560/2 591/3 659/2 718/3"},
};

// One CSU-W1 record; its points go to the mirror of a dichroic (placement 3) and to the
// emission of an emission filter (placement 2).
struct SCsuW1Record {
    const wchar_t* name;
    EFilterType type;
    EVoOpticalFilterPlacement placement;
    const char* points;
};

constexpr auto kDichroic = VO_OFP_FILTERBLOCK;
constexpr auto kEmitter = VO_OFP_EMISSION;

// Dichroics list their reflection band around each laser line; emission filters their
// transmission windows. The "DM A" long-pass mirrors hold their edge as a single To point.
static constexpr SCsuW1Record kCsuW1Catalogue[] = {
    {L"Di01-T405/488/532/647-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "400/2 410/3 486/2 491/3 531/2 533/3 633/2 647/3"},
    {L"Di01-T405/488/561-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "400/2 410/3 486/2 491/3 560/2 563/3"},
    {L"Di01-T405/488/568/647-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "400/2 410/3 486/2 491/3 567/2 569/3 633/2 647/3"},
    {L"Di01-T442/505/635-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "441/2 443/3 504/2 506/3 633/2 637/3"},
    {L"Di01-T442/514/647-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "441/2 443/3 513/2 515/3 640/2 648/3"},
    {L"Di01-T445/514/593-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "440/2 450/3 513/2 515/3 592/2 594/3"},
    {L"Di01-T445/515/561-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "440/2 450/3 514/2 516/3 560/2 563/3"},
    {L"Di01-T457/514/647-13x15x0.5", eFilterTypeCSUW1, kDichroic,
     "456/2 458/3 513/2 515/3 640/2 648/3"},
    {L"Di01-T473/561-13x15x0.5", eFilterTypeCSUW1, kDichroic, "471/2 475/3 560/2 563/3"},
    {L"Di01-T488-13x15x0.5", eFilterTypeCSUW1, kDichroic, "405/2 488/3"},
    {L"Di01-T488/532-13x15x0.5", eFilterTypeCSUW1, kDichroic, "486/2 491/3 531/2 533/3"},
    {L"Di01-T488/568-13x15x0.5", eFilterTypeCSUW1, kDichroic, "486/2 491/3 567/2 569/3"},
    {L"Em01-R405/488/635-25", eFilterTypeCSUW1, kEmitter, "420/2 470/3 505/2 610/3 660/2 740/3"},
    {L"Em01-R405/568-25", eFilterTypeCSUW1, kEmitter, "420/2 550/3 585/2 740/3"},
    {L"Em01-R442/514/647-15", eFilterTypeCSUW1, kEmitter, "455/2 505/3 525/2 635/3 660/2 740/3"},
    {L"Em01-R442/647-25", eFilterTypeCSUW1, kEmitter, "460/2 630/3 665/2 740/3"},
    {L"Em01-R488-25", eFilterTypeCSUW1, kEmitter, "500/2 740/3"},
    {L"Em01-R514-25", eFilterTypeCSUW1, kEmitter, "526/2 740/3"},
    {L"EM B447/60", eFilterTypeCSUW1, kEmitter, "417/2 477/3"},
    {L"EM B482/35", eFilterTypeCSUW1, kEmitter, "464/2 499/3"},
    {L"EM B520/35", eFilterTypeCSUW1, kEmitter, "502/2 537/3"},
    {L"EM B525/50", eFilterTypeCSUW1, kEmitter, "500/2 550/3"},
    {L"EM B528/38", eFilterTypeCSUW1, kEmitter, "509/2 547/3"},
    {L"EM B578/105", eFilterTypeCSUW1, kEmitter, "525/2 630/3"},
    {L"EM B617/73", eFilterTypeCSUW1, kEmitter, "580/2 653/3"},
    {L"EM B685/40", eFilterTypeCSUW1, kEmitter, "665/2 705/3"},
    {L"DM A561LP", eFilterTypeCSUW1Mirror514561, kDichroic, "561/3"},
    {L"DM A514LP", eFilterTypeCSUW1Mirror514561, kDichroic, "514/3"},
    {L"DM A415LP", eFilterTypeCSUW1Mirror415500, kDichroic, "415/3"},
    {L"DM A500LP", eFilterTypeCSUW1Mirror415500, kDichroic, "500/3"},
};

constexpr unsigned CountPoints(const char* text) {
    unsigned count = 0;
    for (; text && *text; ++text)
        count += *text == '/';
    return count;
}

constexpr unsigned DsdPoints() {
    unsigned points = 0;
    for (const SDsdPair& p : kDsdCatalogue)
        points += CountPoints(p.excitation) + CountPoints(p.emission) + CountPoints(p.mirror);
    return points;
}

constexpr unsigned CsuW1Points() {
    unsigned points = 0;
    for (const SCsuW1Record& r : kCsuW1Catalogue)
        points += CountPoints(r.points);
    return points;
}

constexpr unsigned CsuW1OfType(EFilterType type) {
    unsigned count = 0;
    for (const SCsuW1Record& r : kCsuW1Catalogue)
        count += r.type == type;
    return count;
}

static_assert(sizeof(kDsdCatalogue) / sizeof(kDsdCatalogue[0]) == 9 && DsdPoints() == 78);
// The first pair cannot share a mirror: there is none before it.
static_assert(kDsdCatalogue[0].mirror != nullptr);
static_assert(sizeof(kCsuW1Catalogue) / sizeof(kCsuW1Catalogue[0]) == 30 && CsuW1Points() == 110);
static_assert(CsuW1OfType(eFilterTypeCSUW1) == 26 &&
              CsuW1OfType(eFilterTypeCSUW1Mirror514561) == 2 &&
              CsuW1OfType(eFilterTypeCSUW1Mirror415500) == 2);

} // namespace

int CVoFilterDatabase::LoadDSD() {
    CVoOpticalFilterSpectrum excitation, emission, mirror;
    for (const SDsdPair& p : kDsdCatalogue) {
        // A shared mirror stays in the working spectrum from the pair before.
        ClearSpectrums(&excitation, &emission, p.mirror ? &mirror : nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
        catalogue::AppendPoints(*this, excitation, p.excitation);
        catalogue::AppendPoints(*this, emission, p.emission);
        catalogue::AppendPoints(*this, mirror, p.mirror);
        const CVoStringW dye(p.dye);
        AddCatalogueFilter(eFilterTypeDSD, dye + L" (Ex,Em,DM)", -1, -1, -1, VO_OFP_FILTERBLOCK,
                           VO_OFN_ORDINARY, VO_OFST_MULTIPLEPASS, &excitation, &emission, &mirror,
                           nullptr);
        AddCatalogueFilter(eFilterTypeDSD, dye + L" (Em,DM)", -1, -1, -1, VO_OFP_FILTERBLOCK,
                           VO_OFN_ORDINARY, VO_OFST_MULTIPLEPASS, nullptr, &emission, &mirror,
                           nullptr);
    }
    return 0;
}

int CVoFilterDatabase::LoadCSU_W1() {
    CVoOpticalFilterSpectrum excitation, emission, mirror;
    for (const SCsuW1Record& r : kCsuW1Catalogue) {
        ClearSpectrums(&excitation, &emission, &mirror, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        catalogue::AppendPoints(*this, r.placement == kDichroic ? mirror : emission, r.points);
        AddCatalogueFilter(r.type, CVoStringW(r.name), -1, -1, -1, r.placement, VO_OFN_ORDINARY,
                           VO_OFST_MULTIPLEPASS, &excitation, &emission, &mirror, nullptr);
    }
    return 0;
}
