// The microscope maker's own filters: cubes, excitation and emission filters, analyzers and the
// special entries "Empty" and "Full". Records carry filter type 0, the microscope codes the
// stands report and the short names under which the stands show them.
#include "catalogue_table.h"

#include <cstdint>

namespace {

using catalogue::EStand;

// Most cubes of the classic range are also listed as their excitation and emission filters
// alone, so that a wheel position can hold one half of a cube.
enum class EComponents : uint8_t {
    // The row becomes one filter only. This covers every standalone EX and EM row, the special
    // entries, and the C-FL-C, C-FLL-C, C-FL LED, SIM and STORM cubes, so LoadDefault reaches its
    // continue right after naming the cube.
    None,
    // The components take over the cube's Ti and ZiZ names (not ZAZ), if it has any.
    Plain,
    // The cube keeps its derived names; the ZiZ name of both components is the cube's name.
    ZiZIsCubeName,
};

// One catalogue row. LoadDefault turns it into one filter, or into three (the cube, then "<name>
// (Ex)", then "<name> (Em)") when components is not None. CountFigures walks the same rows at
// compile time, so adding, removing or changing a row means updating the static_asserts below.
struct SDefaultRecord {
    // Shown name of the cube. Components are named by appending " (Ex)" or " (Em)", e.g. "FITC
    // (Ex)". With ZiZIsCubeName it is also their ZiZ name.
    const wchar_t* name;
    // Microscope codes, passed as they stand to AddCatalogueFilter; -1 means no code. A row counts
    // as coded when any of the three differs from -1, so "Empty" with 0, 0, 0 is coded. Components
    // always get -1, -1, -1.
    int code1, code2, code3;
    // Also an index into SFigures::byPlacement, which has four slots. A placement outside 0 to 3
    // stops CountFigures from being a constant expression, so the build fails.
    EVoOpticalFilterPlacement placement;
    // Applies to the cube only. Its components are always added as kOrdinary, so "Red (Ex)" is
    // ordinary although the Red cube is kRed.
    EVoOpticalFilterNature nature;
    // Shared by the cube and both of its components.
    EVoOpticalFilterSpctType spectrumType;
    // Chooses whether two component filters follow the cube and which stand names they take; see
    // EComponents.
    EComponents components;
    // Any other value is narrowed to unsigned and passed by pointer to the cube and its
    // components. 0, as in "Full", is a colour like the rest.
    int64_t colour; // kDerived: AddFilter takes it from the emission spectrum
    // Points as "nm/type ..."; nullptr: the spectrum is not handed to AddFilter, "": it is,
    // empty.
    const char* excitation;
    // Same rule as excitation. "SIM 488/561" passes "", so AddFilter gets an empty emission
    // spectrum. "EX340/10" passes nullptr, so AddFilter gets none.
    const char* emission;
    // nullptr for "Red", "Green" and "Blue", whose cubes go in without a mirror spectrum. Most
    // other cubes give a single edge point here, e.g. "400/2".
    const char* mirror;
    // Up to five stand names for the cube. Unused slots stay EStand::None, which ApplyStandName
    // skips. For Plain components only the Ti and ZiZ slots are passed on.
    catalogue::SStandName stands[5] = {}; // applied in this order
};

// Lies outside 0 to 0xFFFFFF, the range of the explicit colours in the table, so it cannot clash
// with one. For such rows LoadDefault passes a null colour pointer.
constexpr int64_t kDerived = -1;

// Short aliases keep each row to one or two lines. The four placements are also the indices of
// SFigures::byPlacement, checked by the static_asserts below.
constexpr auto kAny = VO_OFP_NONE;
constexpr auto kEx = VO_OFP_EXCITATION;
constexpr auto kEm = VO_OFP_EMISSION;
constexpr auto kCube = VO_OFP_FILTERBLOCK;

// Natures: kNeutral, kRed, kGreen and kBlue each mark a single row; every other row is kOrdinary.
constexpr auto kOrdinary = VO_OFN_ORDINARY;
constexpr auto kNeutral = VO_OFN_NEUTRALDENSITY;
constexpr auto kRed = VO_OFN_RED;
constexpr auto kGreen = VO_OFN_GREEN;
constexpr auto kBlue = VO_OFN_BLUE;

// Spectrum types: kBlocked marks "Full" and the four analyzer rows, and kOpen marks "Empty", "DIA"
// and "Neutral Density". None of those rows carries points.
constexpr auto kBandpass = VO_OFST_BANDPASS;
constexpr auto kMultipass = VO_OFST_MULTIPLEPASS;
constexpr auto kBlocked = VO_OFST_FULL;
constexpr auto kOpen = VO_OFST_EMPTY;

// Helpers that tag a short name with its stand for SDefaultRecord::stands; only the five stands
// this table uses have one.
constexpr catalogue::SStandName Ti(const wchar_t* name) {
    return {EStand::Ti, name};
}
constexpr catalogue::SStandName Di2(const wchar_t* name) {
    return {EStand::Di2, name};
}
constexpr catalogue::SStandName LV(const wchar_t* name) {
    return {EStand::LV, name};
}
constexpr catalogue::SStandName ZiZ(const wchar_t* name) {
    return {EStand::ZiZ, name};
}
constexpr catalogue::SStandName ZAZ(const wchar_t* name) {
    return {EStand::ZAZ, name};
}

// Aliases for the components column. For example, kPartsZiZ on "TRITC" gives "TRITC (Ex)" and
// "TRITC (Em)" the ZiZ name "TRITC".
constexpr auto kNoParts = EComponents::None;
constexpr auto kParts = EComponents::Plain;
constexpr auto kPartsZiZ = EComponents::ZiZIsCubeName;

// Wavelengths: a band is "from/2 to/3", a long-pass edge a lone "edge/2", a line "peak/4".
// Where a maker's name gives centre and width (EX340/10), the band is centre -/+ width/2,
// halves rounded up.
static constexpr SDefaultRecord kDefaultCatalogue[] = {
    {L"Empty", 0, 0, 0, kAny, kOrdinary, kOpen, kNoParts, 0xFFFFFF, nullptr, nullptr, nullptr},
    {L"Full", -1, -1, -1, kAny, kOrdinary, kBlocked, kNoParts, 0x000000, nullptr, nullptr, nullptr},
    {L"ANALY", -1, -1, -1, kCube, kOrdinary, kBlocked, kNoParts, 0xC0C0C0, nullptr, nullptr,
     nullptr},
    {L"ANALY_L1", -1, -1, -1, kCube, kOrdinary, kBlocked, kNoParts, 0xC0C0C0, nullptr, nullptr,
     nullptr},
    {L"IR-A", -1, -1, -1, kCube, kOrdinary, kBlocked, kNoParts, 0xC0C0C0, nullptr, nullptr,
     nullptr},
    {L"VIS-A", -1, -1, -1, kCube, kOrdinary, kBlocked, kNoParts, 0xC0C0C0, nullptr, nullptr,
     nullptr},
    {L"DIA", 1, 1, -1, kAny, kOrdinary, kOpen, kNoParts, 0xFFFFFF, nullptr, nullptr, nullptr},
    {L"Neutral Density", -1, -1, -1, kCube, kNeutral, kOpen, kParts, 0xC0C0C0, nullptr, nullptr,
     nullptr, Ti(L"Brght"), ZiZ(L"Brght"), ZAZ(L"Brght")},
    {L"BF", -1, -1, 1, kCube, kOrdinary, kBandpass, kNoParts, 0xC0C0C0, "", "", ""},
    {L"DF", -1, -1, 2, kCube, kOrdinary, kBandpass, kNoParts, 0xC0C0C0, "", "", ""},
    {L"DIC", -1, -1, 3, kCube, kOrdinary, kBandpass, kNoParts, 0xC0C0C0, "", "", ""},
    {L"DAPI", -1, 5, 7, kCube, kOrdinary, kBandpass, kParts, kDerived, "340/2 380/3", "435/2 485/3",
     "400/2"},
    {L"FITC", 17, 17, 19, kCube, kOrdinary, kBandpass, kParts, kDerived, "465/2 495/3",
     "515/2 555/3", "505/2"},
    {L"TRITC", -1, 25, 27, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "528/2 553/3",
     "578/2 633/3", "565/2"},
    {L"Cy3", -1, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "511/2 551/3",
     "573/2 613/3", "562/2"},
    {L"Cy5", -1, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "625/2 650/3", "670/4",
     "625/2"},
    {L"Cy7", -1, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "743/4", "767/4", "743/2"},
    {L"UV-2E/C", 5, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "340/2 380/3",
     "435/2 485/3", "400/2", Ti(L"UV2Ec"), ZiZ(L"UV2Ec"), ZAZ(L"UV2Ec")},
    {L"UV-1A", 2, 2, 4, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "360/2 370/3", "400/2",
     "400/2"},
    {L"UV-2A", 3, 3, 5, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "330/2 380/3", "420/2",
     "400/2"},
    {L"UV-2B", 4, 4, 6, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "330/2 380/3", "435/2",
     "400/2"},
    {L"V-1A", 6, 6, 8, kCube, kOrdinary, kBandpass, kParts, kDerived, "400/2 410/3", "450/2",
     "430/2"},
    {L"V-2A", 7, 7, 9, kCube, kOrdinary, kBandpass, kParts, kDerived, "380/2 420/3", "450/2",
     "430/2"},
    {L"V-2B", 8, 8, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "380/2 425/3", "475/2",
     "430/2"},
    {L"BFP", -1, 33, 35, kCube, kOrdinary, kBandpass, kParts, kDerived, "379/2 401/3",
     "435/2 485/3", "416/2"},
    {L"BV-1A", 9, 9, 11, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "430/2 440/3", "470/2",
     "455/2"},
    {L"BV-2A", 10, 10, 12, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "400/2 440/3", "470/2",
     "455/2"},
    {L"BV-2B", 11, 11, 13, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "400/2 440/3", "515/2",
     "455/2"},
    {L"CFP", -1, 34, 36, kCube, kOrdinary, kBandpass, kParts, kDerived, "425/2 445/3",
     "460/2 510/3", "450/2"},
    {L"B-1A", 12, 12, 14, kCube, kOrdinary, kBandpass, kParts, kDerived, "470/2 490/3", "520/2",
     "505/2"},
    {L"B-2A", 14, 14, 16, kCube, kOrdinary, kBandpass, kParts, kDerived, "450/2 490/3", "520/2",
     "505/2"},
    {L"B-3A", 16, 16, 18, kCube, kOrdinary, kBandpass, kParts, kDerived, "420/2 490/3", "520/2",
     "510/2"},
    {L"B-1E", 13, 13, 15, kCube, kOrdinary, kBandpass, kParts, kDerived, "470/2 490/3",
     "520/2 560/3", "505/2"},
    {L"B-2E", 15, 15, 17, kCube, kOrdinary, kBandpass, kParts, kDerived, "450/2 490/3",
     "520/2 560/3", "505/2"},
    {L"B-2E/C", -1, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "465/2 495/3",
     "515/2 555/3", "505/2", Ti(L"B-2Ec"), ZiZ(L"B-2Ec"), ZAZ(L"B-2Ec")},
    {L"G-1A", 20, 20, 22, kCube, kOrdinary, kBandpass, kParts, kDerived, "541/2 551/3", "580/2",
     "575/2"},
    {L"G-1B", 21, 21, 23, kCube, kOrdinary, kBandpass, kParts, kDerived, "541/2 551/3", "590/2",
     "575/2"},
    {L"G-2A", 22, 22, 24, kCube, kOrdinary, kBandpass, kParts, kDerived, "510/2 560/3", "590/2",
     "565/2"},
    {L"G-2B", 23, 23, 25, kCube, kOrdinary, kBandpass, kParts, kDerived, "510/2 560/3", "610/2",
     "575/2"},
    {L"G-2E/C", 25, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "528/2 553/3",
     "590/2 650/3", "565/2", Ti(L"G-2Ec"), ZiZ(L"G-2Ec"), ZAZ(L"G-2Ec")},
    {L"Cy3 HYQ", 24, 24, 26, kCube, kOrdinary, kBandpass, kParts, kDerived, "530/2 560/3",
     "573/2 648/3", "570/2", Ti(L"Cy3hq"), ZiZ(L"Cy3hq"), ZAZ(L"Cy3hq")},
    {L"Y-2E/C", -1, -1, -1, kCube, kOrdinary, kBandpass, kParts, kDerived, "540/2 580/3",
     "600/2 660/3", "595/2", Ti(L"Y-2Ec"), ZiZ(L"Y-2Ec"), ZAZ(L"Y-2Ec")},
    {L"Texas Red HYQ", 26, 26, 28, kCube, kOrdinary, kBandpass, kParts, kDerived, "532/2 587/3",
     "608/2 683/3", "595/2", Ti(L"TxRhq"), ZiZ(L"TxRhq"), ZAZ(L"TxRhq")},
    {L"Cy5 HYQ", 27, 27, 29, kCube, kOrdinary, kBandpass, kParts, kDerived, "590/2 650/3",
     "663/2 738/3", "660/2", Ti(L"Cy5hq"), ZiZ(L"Cy5hq"), ZAZ(L"Cy5hq")},
    {L"DAPI-FITC", 30, 30, 32, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "380/2 400/3 470/2 490/3", "450/2 465/3 510/2 540/3", "425/2 470/3 500/2", Ti(L"DA-FI"),
     ZiZ(L"D-F"), ZAZ(L"D-F")},
    {L"FITC-TRITC", 29, 29, 31, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "470/2 490/3 545/2 565/3", "510/2 540/3 580/2 620/3", "500/2 540/3 570/2", Ti(L"FI-TR"),
     ZiZ(L"F-T"), ZAZ(L"F-T")},
    {L"FITC-Texas Red", 28, 28, 30, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "470/2 490/3 560/2 590/3", "510/2 540/3 610/2 650/3", "500/2 545/3 595/2", Ti(L"FI-Tx"),
     ZiZ(L"F-R"), ZAZ(L"F-R")},
    {L"DAPI-FITC-TRITC", 32, 32, 34, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "380/2 400/3 470/2 490/3 545/2 565/3", "450/2 465/3 510/2 540/3 580/2 620/3",
     "425/2 470/3 500/2 540/3 570/2", Ti(L"D-F-T"), ZiZ(L"D-F-T"), ZAZ(L"D-F-T")},
    {L"DAPI-FITC-Texas Red", 31, 31, 33, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "380/2 400/3 470/2 490/3 560/2 590/3", "450/2 465/3 510/2 540/3 610/2 650/3",
     "425/2 470/3 500/2 545/3 595/2", Ti(L"D-FTx"), ZiZ(L"D-F-R"), ZAZ(L"D-F-R")},
    {L"HYQ TRITC (Rhodamine)", -1, -1, -1, kCube, kOrdinary, kMultipass, kParts, kDerived,
     "530/2 560/3", "590/2 650/3", "570/2", Ti(L"HqTRI"), ZiZ(L"HqTRI"), ZAZ(L"HqTRI")},
    {L"FGP(R)-LP", 18, 18, 20, kCube, kOrdinary, kMultipass, kParts, kDerived, "460/2 500/3",
     "510/2", "505/2", Ti(L"FGP-L"), ZiZ(L"FGP-L"), ZAZ(L"FGP-L")},
    {L"FGP(R)-BP", 19, 19, 21, kCube, kOrdinary, kMultipass, kParts, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2", Ti(L"FGP-B"), ZiZ(L"FGP-B"), ZAZ(L"FGP-B")},
    {L"Piston GFP", -1, -1, -1, kCube, kOrdinary, kMultipass, kParts, kDerived, "450/2 490/3",
     "500/2 550/3", "495/2", Ti(L"PGFP"), ZiZ(L"PGFP"), ZAZ(L"PGFP")},
    {L"YFP HYQ", -1, 35, 37, kCube, kOrdinary, kMultipass, kParts, kDerived, "490/2 510/3",
     "520/2 550/3", "515/2", Ti(L"YFPhq"), ZiZ(L"YFPhq"), ZAZ(L"YFPhq")},
    {L"Red", -1, -1, -1, kCube, kRed, kBandpass, kParts, kDerived, "622/2 780/3", "622/2 780/3",
     nullptr},
    {L"Green", -1, -1, -1, kCube, kGreen, kBandpass, kPartsZiZ, kDerived, "492/2 577/3",
     "492/2 577/3", nullptr},
    {L"Blue", -1, -1, -1, kCube, kBlue, kBandpass, kParts, kDerived, "455/2 492/3", "455/2 492/3",
     nullptr},
    {L"CFPHQ", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "426/2 446/3",
     "460/2 500/3", "455/2"},
    {L"GFPHQ", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "455/2 485/3",
     "500/2 545/3", "495/2"},
    {L"GFP-L", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "460/2 500/3", "510/2",
     "505/2"},
    {L"GFP-B", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2"},
    {L"YFPHQ", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "490/2 510/3",
     "520/2 550/3", "515/2"},
    {L"TxRed", -1, -1, -1, kCube, kOrdinary, kBandpass, kPartsZiZ, kDerived, "540/2 580/3",
     "600/2 660/3", "595/2"},
    {L"EX340/10", 2, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "335/2 345/3", nullptr,
     nullptr},
    {L"EX350/10", 3, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "345/2 355/3", nullptr,
     nullptr},
    {L"EX360/10", 4, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "355/2 365/3", nullptr,
     nullptr},
    {L"EX365/10", 5, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "360/2 370/3", nullptr,
     nullptr},
    {L"EX380/10", 6, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "375/2 385/3", nullptr,
     nullptr},
    {L"EX395/15", 7, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "388/2 403/3", nullptr,
     nullptr},
    {L"EX400/40", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "380/2 420/3", nullptr,
     nullptr},
    {L"EX405/10", 8, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "400/2 410/3", nullptr,
     nullptr},
    {L"EX405/15", 9, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "398/2 413/3", nullptr,
     nullptr},
    {L"EX410/15", 10, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "403/2 418/3", nullptr,
     nullptr},
    {L"EX435/10", 11, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "430/2 440/3", nullptr,
     nullptr},
    {L"EX440/10", 12, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "435/2 445/3", nullptr,
     nullptr},
    {L"EX448/20", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "438/2 458/3", nullptr,
     nullptr},
    {L"EX470/40", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "450/2 490/3", nullptr,
     nullptr},
    {L"EX490/10", 13, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "485/2 495/3", nullptr,
     nullptr},
    {L"EX490/15", 14, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "483/2 498/3", nullptr,
     nullptr},
    {L"EX490/20", 15, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "480/2 500/3", nullptr,
     nullptr},
    {L"EX495/15", 16, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "488/2 503/3", nullptr,
     nullptr},
    {L"EX500/17", 17, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "492/2 509/3", nullptr,
     nullptr},
    {L"EX500/20", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "490/2 510/3", nullptr,
     nullptr},
    {L"EX531/40", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "511/2 551/3", nullptr,
     nullptr},
    {L"EX535/50", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "510/2 560/3", nullptr,
     nullptr},
    {L"EX540/25", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "528/2 553/3", nullptr,
     nullptr},
    {L"EX546/10", 18, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "541/2 551/3", nullptr,
     nullptr},
    {L"EX560/25", 19, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "548/2 573/3", nullptr,
     nullptr},
    {L"EX565/25", 20, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "553/2 578/3", nullptr,
     nullptr},
    {L"EX565/70", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "530/2 600/3", nullptr,
     nullptr},
    {L"EX570/25", 21, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "558/2 583/3", nullptr,
     nullptr},
    {L"EX620/60", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "590/2 650/3", nullptr,
     nullptr},
    {L"EX710/75", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "673/2 748/3", nullptr,
     nullptr},
    {L"EX330-380", 22, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "330/2 380/3",
     nullptr, nullptr},
    {L"EX340-380", 23, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "340/2 380/3",
     nullptr, nullptr},
    {L"EX380-420", 24, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "380/2 420/3",
     nullptr, nullptr},
    {L"EX400-440", 25, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "400/2 440/3",
     nullptr, nullptr},
    {L"EX420-445", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "420/2 445/3",
     nullptr, nullptr},
    {L"EX420-490", 26, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "420/2 490/3",
     nullptr, nullptr},
    {L"EX450-490", 27, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "450/2 490/3",
     nullptr, nullptr},
    {L"EX455-485", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "455/2 485/3",
     nullptr, nullptr},
    {L"EX460-500", 28, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "460/2 500/3",
     nullptr, nullptr},
    {L"EX465-495", 29, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "465/2 495/3",
     nullptr, nullptr},
    {L"EX470-490", 30, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "470/2 490/3",
     nullptr, nullptr},
    {L"EX490-500", -1, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "490/2 500/3",
     nullptr, nullptr},
    {L"EX510-560", 31, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "510/2 560/3",
     nullptr, nullptr},
    {L"EX528-553", 32, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "528/2 553/3",
     nullptr, nullptr},
    {L"EX540-580", 33, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "540/2 580/3",
     nullptr, nullptr},
    {L"EX590-650", 34, -1, -1, kEx, kOrdinary, kBandpass, kNoParts, kDerived, "590/2 650/3",
     nullptr, nullptr},
    {L"EM400", 2, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "400/4", nullptr},
    {L"EM420", 3, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "420/4", nullptr},
    {L"EM435", 4, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "435/4", nullptr},
    {L"EM450", 5, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "450/4", nullptr},
    {L"EM460", 6, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "460/4", nullptr},
    {L"EM470", 7, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "470/4", nullptr},
    {L"EM480", 8, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "480/4", nullptr},
    {L"EM510", 9, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "510/4", nullptr},
    {L"EM520", 10, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "520/4",
     nullptr},
    {L"EM580", 11, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "580/4",
     nullptr},
    {L"EM590", 12, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "590/4",
     nullptr},
    {L"EM610", 13, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "610/4",
     nullptr},
    {L"EM405/10", 14, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "400/2 410/3",
     nullptr},
    {L"EM455/17", 15, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "447/2 464/3",
     nullptr},
    {L"EM460/15", 16, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "453/2 468/3",
     nullptr},
    {L"EM460/25", 17, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "448/2 473/3",
     nullptr},
    {L"EM478/85", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "436/2 521/3",
     nullptr},
    {L"EM485/10", 18, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "480/2 490/3",
     nullptr},
    {L"EM510/20", 19, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "500/2 520/3",
     nullptr},
    {L"EM523/20", 20, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "513/2 533/3",
     nullptr},
    {L"EM525/50", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "500/2 550/3",
     nullptr},
    {L"EM530/30", 21, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "515/2 545/3",
     nullptr},
    {L"EM535/30", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "520/2 550/3",
     nullptr},
    {L"EM535/45", 22, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "513/2 558/3",
     nullptr},
    {L"EM593/40", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "573/2 613/3",
     nullptr},
    {L"EM603/30", 23, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "588/2 618/3",
     nullptr},
    {L"EM605/55", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "578/2 633/3",
     nullptr},
    {L"EM610/75", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "573/2 648/3",
     nullptr},
    {L"EM620/55", 24, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "593/2 648/3",
     nullptr},
    {L"EM625/53", 25, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "599/2 652/3",
     nullptr},
    {L"EM628/32", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "612/2 644/3",
     nullptr},
    {L"EM700/75", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "663/2 738/3",
     nullptr},
    {L"EM810/90", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr, "765/2 855/3",
     nullptr},
    {L"EM435-485", 26, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "435/2 485/3", nullptr},
    {L"EM460-510", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "460/2 510/3", nullptr},
    {L"EM500-545", -1, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "500/2 545/3", nullptr},
    {L"EM510-560", 27, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "510/2 560/3", nullptr},
    {L"EM515-555", 28, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "515/2 555/3", nullptr},
    {L"EM520-560", 29, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "520/2 560/3", nullptr},
    {L"EM573-648", 30, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "573/2 648/3", nullptr},
    {L"EM578-633", 31, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "578/2 633/3", nullptr},
    {L"EM600-660", 32, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "600/2 660/3", nullptr},
    {L"EM663-738", 33, -1, -1, kEm, kOrdinary, kBandpass, kNoParts, kDerived, nullptr,
     "663/2 738/3", nullptr},
    {L"C-FL LED385", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "375/2 395/3",
     "410/2", "400/2", Ti(L"L-385"), ZiZ(L"L-385")},
    {L"C-FL LED455", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "438/2 458/3",
     "470/2", "461/2", Ti(L"L-455"), ZiZ(L"L-455")},
    {L"C-FL LED470", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "458/2 482/3",
     "500/2", "490/2", Ti(L"L-470"), ZiZ(L"L-470")},
    {L"C-FL LED505", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "490/2 515/3",
     "530/2", "520/2", Ti(L"L-505"), ZiZ(L"L-505")},
    {L"C-FL LED525", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "510/2 535/3",
     "550/2", "540/2", Ti(L"L-525"), ZiZ(L"L-525")},
    {L"C-FL LED590", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "575/2 600/3",
     "615/2", "605/2", Ti(L"L-590"), ZiZ(L"L-590")},
    {L"C-FL LED625", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "610/2 640/3",
     "660/2", "645/2", Ti(L"L-625"), ZiZ(L"L-625")},
    {L"HM Half Mirror", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, 0xC0C0C0, "", "", ""},
    {L"Continuous STORM", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived,
     "400/2 410/3 557/2 567/3 635/2 655/3", "575/2 630/3 665/2 735/3", "572/2 630/3 660/2"},
    {L"Normal STORM", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived,
     "400/2 410/3 484/2 496/3 557/2 567/3 635/2 655/3",
     "420/2 475/3 505/2 550/3 575/2 630/3 665/2 735/3",
     "415/2 475/3 500/2 550/3 570/2 630/3 660/2"},
    {L"SIM 488/561", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived,
     "484/2 496/3 557/2 567/3", "", "503/2 547/3 575/2 630/3", Ti(L"S-4/5")},
    {L"SIM 405", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "395/2 412/3",
     "425/2 475/3", "418/2", Ti(L"S-405")},
    {L"SIM 457", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "452/2 462/3",
     "475/2 515/3", "467/2", Ti(L"S-457")},
    {L"SIM 488", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "484/2 496/3",
     "500/2 550/3", "499/2", Ti(L"S-488")},
    {L"SIM 488 BA", -1, -1, -1, kEm, kOrdinary, kMultipass, kNoParts, kDerived, nullptr,
     "500/2 550/3", nullptr, Ti(L"EM488S")},
    {L"SIM 515", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "510/2 520/3",
     "530/2 575/3", "525/2", Ti(L"S-515")},
    {L"SIM 532", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "527/2 537/3",
     "545/2 600/3", "540/2", Ti(L"S-532")},
    {L"SIM 561", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "557/2 567/3",
     "575/2 630/3", "570/2", Ti(L"S-561")},
    {L"SIM 561 BA", -1, -1, -1, kEm, kOrdinary, kMultipass, kNoParts, kDerived, nullptr,
     "575/2 630/3", nullptr, Ti(L"EM561S")},
    {L"SIM 640", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "629/2 645/3",
     "660/2 740/3", "652/2", Ti(L"S-640")},
    {L"SIM 405/488/561/640", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived,
     "395/2 412/3 484/2 496/3 557/2 567/3 629/2 645/3", "",
     "429/2 473/3 507/2 546/3 578/2 612/3 665/2 773/3", Ti(L"S-Qad"), Di2(L"SIM Quad")},
    {L"SIM 405 BA", -1, -1, -1, kEm, kOrdinary, kMultipass, kNoParts, kDerived, nullptr,
     "429/2 473/3", nullptr, Ti(L"S-405"), Di2(L"SIM 405 BA")},
    {L"SIM 640 BA", -1, -1, -1, kEm, kOrdinary, kMultipass, kNoParts, kDerived, nullptr,
     "665/2 773/3", nullptr, Ti(L"S-640"), Di2(L"SIM 640 BA")},
    {L"C-FLL-C DAPI-U", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "340/2 380/3",
     "435/2 485/3", "400/2", Di2(L"DAPI-U_L1")},
    {L"C-FLL-C CFP", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "426/2 446/3",
     "460/2 500/3", "455/2", Di2(L"CFP_L1")},
    {L"C-FLL-C FITC", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "465/2 495/3",
     "515/2 555/3", "505/2", Di2(L"FITC_L1")},
    {L"C-FLL-C GFP-B", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2", Di2(L"GFP-B_L1")},
    {L"C-FLL-C YFP", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "490/2 510/3",
     "520/2 550/3", "515/2", Di2(L"YFP_L1")},
    {L"C-FLL-C CY3", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "530/2 560/3",
     "573/2 648/3", "570/2", Di2(L"Cy3_L1")},
    {L"C-FLL-C CY5", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived, "590/2 650/3",
     "663/2 738/3", "660/2", Di2(L"Cy5_L1")},
    {L"C-FLL-C mCherry", -1, -1, -1, kCube, kOrdinary, kMultipass, kNoParts, kDerived,
     "540/2 580/3", "593/2 668/3", "585/2", Di2(L"mCherry_L1")},
    {L"P2-EFL RFP", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "530/2 560/3",
     "590/2 650/3", "570/2", ZAZ(L"RFP")},
    {L"C-FL-C DAPI", -1, -1, 44, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "361/2 389/3",
     "430/2 490/3", "415/2", ZiZ(L"DAP_1"), Ti(L"DAP_1"), LV(L"DAP_1"), ZAZ(L"DAP_1"),
     Di2(L"DAPI_1")},
    {L"C-FL-C FITC", -1, -1, 45, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "465/2 495/3",
     "515/2 555/3", "505/2", ZiZ(L"FIT_1"), Ti(L"FIT_1"), LV(L"FIT_1"), ZAZ(L"FIT_1"),
     Di2(L"FITC_1")},
    {L"C-FL-C TRITC", -1, -1, 46, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "528/2 553/3",
     "578/2 633/3", "565/2", ZiZ(L"TRI_1"), Ti(L"TRI_1"), LV(L"TRI_1"), ZAZ(L"TRI_1"),
     Di2(L"TRITC_1")},
    {L"C-FL-C TxRed", -1, -1, 47, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "540/2 580/3",
     "600/2 660/3", "595/2", ZiZ(L"TxR_1"), Ti(L"TxR_1"), LV(L"TxR_1"), ZAZ(L"TxR_1"),
     Di2(L"TexasRed_1")},
    {L"C-FL-C GFP-B", -1, -1, 48, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2", ZiZ(L"GFP_1"), Ti(L"GFP_1"), LV(L"GFP_1"), ZAZ(L"GFP_1"),
     Di2(L"GFP-B_1")},
    {L"P-FL-C GFP-B", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2"},
    {L"P-FL-C GFP-L", -1, -1, -1, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "460/2 500/3",
     "510/2", "505/2"},
    {L"C-FL-C UV-2A", -1, -1, 38, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "330/2 380/3",
     "420/2", "400/2", ZiZ(L"UV2_1"), Ti(L"UV2_1"), LV(L"UV2_1"), ZAZ(L"UV2_1"), Di2(L"UV-2A_1")},
    {L"C-FL-C UV-1A", -1, -1, 39, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "360/2 370/3",
     "420/2", "380/2", ZiZ(L"UV1_1"), Ti(L"UV1_1"), LV(L"UV1_1"), ZAZ(L"UV1_1"), Di2(L"UV-1A_1")},
    {L"C-FL-C V-2A", -1, -1, 40, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "380/2 420/3",
     "450/2", "430/2", ZiZ(L"V2A_1"), Ti(L"V2A_1"), LV(L"V2A_1"), ZAZ(L"V2A_1"), Di2(L"V-2A_1")},
    {L"C-FL-C BV-2A", -1, -1, 41, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "400/2 440/3",
     "470/2", "455/2", ZiZ(L"BV2_1"), Ti(L"BV2_1"), LV(L"BV2_1"), ZAZ(L"BV2_1"), Di2(L"BV-2A_1")},
    {L"C-FL-C B-2A", -1, -1, 42, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "450/2 490/3",
     "520/2", "505/2", ZiZ(L"B2A_1"), Ti(L"B2A_1"), LV(L"B2A_1"), ZAZ(L"B2A_1"), Di2(L"B-2A_1")},
    {L"C-FL-C G-2A", -1, -1, 43, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "510/2 560/3",
     "590/2", "565/2", ZiZ(L"G2A_1"), Ti(L"G2A_1"), LV(L"G2A_1"), ZAZ(L"G2A_1"), Di2(L"G-2A_1")},
    {L"C-FL-C CFP HQ", -1, -1, 49, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "426/2 446/3",
     "460/2 500/3", "455/2", ZiZ(L"CFP_H"), Ti(L"CFP_H"), LV(L"CFP_H"), ZAZ(L"CFP_H"),
     Di2(L"CFP_H1")},
    {L"C-FL-C GFP HQ", -1, -1, 50, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "455/2 485/3",
     "500/2 545/3", "495/2", ZiZ(L"GFP_H"), Ti(L"GFP_H"), LV(L"GFP_H"), ZAZ(L"GFP_H"),
     Di2(L"GFP_H1")},
    {L"C-FL-C YFP HQ", -1, -1, 51, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "490/2 510/3",
     "520/2 550/3", "515/2", ZiZ(L"YFP_H"), Ti(L"YFP_H"), LV(L"YFP_H"), ZAZ(L"YFP_H"),
     Di2(L"YFP_H1")},
    {L"C-FL-C DAPI-U HQ", -1, -1, 52, kCube, kOrdinary, kBandpass, kNoParts, kDerived,
     "340/2 380/3", "435/2 485/3", "400/2", ZiZ(L"DAP_H"), Ti(L"DAP_H"), LV(L"DAP_H"),
     ZAZ(L"DAP_H"), Di2(L"DAPI-U_H1")},
    {L"C-FL-C FITC HQ", -1, -1, 53, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "460/2 500/3",
     "510/2 560/3", "505/2", ZiZ(L"FIT_H"), Ti(L"FIT_H"), LV(L"FIT_H"), ZAZ(L"FIT_H"),
     Di2(L"FITC_H1")},
    {L"C-FL-C Cy5 HQ", -1, -1, 54, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "590/2 650/3",
     "663/2 738/3", "660/2", ZiZ(L"Cy5_H"), Ti(L"Cy5_H"), LV(L"Cy5_H"), ZAZ(L"Cy5_H"),
     Di2(L"Cy5_H1")},
    {L"C-FL-C mCherry HQ", -1, -1, 55, kCube, kOrdinary, kBandpass, kNoParts, kDerived,
     "540/2 580/3", "593/2 668/3", "585/2", ZiZ(L"mCh_H"), Ti(L"mCh_H"), LV(L"mCh_H"),
     ZAZ(L"mCh_H"), Di2(L"mCherry_H1")},
    {L"C-FL-C Cy3 HQ", -1, -1, 56, kCube, kOrdinary, kBandpass, kNoParts, kDerived, "530/2 560/3",
     "573/2 648/3", "570/2", ZiZ(L"Cy3_H"), Ti(L"Cy3_H"), LV(L"Cy3_H"), ZAZ(L"Cy3_H"),
     Di2(L"Cy3_H1")},
};

// Counts '/' characters; each point holds exactly one, so "425/2 470/3 500/2" gives 3. A null or
// empty text gives 0. Unlike catalogue::CountPoints it does not parse, but it is constexpr and so
// usable in the static_asserts.
constexpr unsigned CountPoints(const char* text) {
    unsigned count = 0;
    for (; text && *text; ++text)
        count += *text == '/';
    return count;
}

// Figures the rest of the system relies on (record indices, lookups by placement and code).
struct SFigures {
    // records is the number of filters LoadDefault adds, 1 or 3 per row. points is the number of
    // AddPoint calls, since each text is appended once per row and components reuse the spectra.
    // coded counts rows with any code other than -1.
    unsigned records = 0, points = 0, coded = 0;
    // Added filters per placement, indexed by the placement value. Each component is counted under
    // kEx or kEm, whatever its cube's placement.
    unsigned byPlacement[4] = {};
};

// Walks the table the way LoadDefault does, but without a database. Example, the DAPI row
// (kParts): records += 3, points += 2 + 2 + 1 = 5, coded += 1 because code2 is 5, and byPlacement
// gains one each under kCube, kEx and kEm.
constexpr SFigures CountFigures() {
    SFigures f;
    for (const SDefaultRecord& r : kDefaultCatalogue) {
        // Plain and ZiZIsCubeName rows both add the cube plus its two components.
        const unsigned copies = r.components == EComponents::None ? 1 : 3;
        f.records += copies;
        f.points += CountPoints(r.excitation) + CountPoints(r.emission) + CountPoints(r.mirror);
        // The bool adds 0 or 1, so a row with several codes still counts once.
        f.coded += r.code1 != -1 || r.code2 != -1 || r.code3 != -1;
        f.byPlacement[r.placement] += 1;
        // Matches the two component adds in LoadDefault: one excitation filter and one emission
        // filter per such row.
        if (copies == 3) {
            f.byPlacement[kEx] += 1;
            f.byPlacement[kEm] += 1;
        }
    }
    return f;
}

// Computed once at compile time; the asserts below read it.
constexpr SFigures kFigures = CountFigures();
// Row count. Together with 311 records this means 53 rows have components (205 + 2 × 53 = 311).
static_assert(sizeof(kDefaultCatalogue) / sizeof(kDefaultCatalogue[0]) == 205);
// points and coded must match the table exactly, so a changed point text or code moves them.
static_assert(kFigures.records == 311 && kFigures.points == 718 && kFigures.coded == 125);
// The four counts sum to 311, so every added filter falls under one of these placements. Taking
// away the 53 component pairs leaves 46 excitation rows, 47 emission rows and 109 cube rows.
static_assert(kFigures.byPlacement[kAny] == 3 && kFigures.byPlacement[kCube] == 109 &&
              kFigures.byPlacement[kEx] == 99 && kFigures.byPlacement[kEm] == 100);

// Names the filter just added, at GetCount() - 1, so LoadDefault calls it right after each
// successful component add. Called earlier, it would name the cube or the other component instead.
void AddComponentStandNames(CVoFilterDatabase& db, const SDefaultRecord& cube) {
    const unsigned index = db.GetCount() - 1;
    // ZiZIsCubeName ignores the row's stands: "TRITC (Ex)" gets only the ZiZ name "TRITC".
    if (cube.components == EComponents::ZiZIsCubeName) {
        db.SetZiZName(index, CVoStringW(cube.name));
        return;
    }
    // Plain copies only the Ti and ZiZ slots, in table order: "DAPI-FITC (Ex)" gets Ti "DA-FI" and
    // ZiZ "D-F", but not ZAZ "D-F". A Plain row without stands, such as "DAPI", leaves its
    // components without stand names.
    for (const catalogue::SStandName& s : cube.stands)
        if (s.stand == EStand::Ti || s.stand == EStand::ZiZ)
            catalogue::ApplyStandName(db, index, s);
}

} // namespace

// Adds every row of kDefaultCatalogue in table order with filter type eFilterTypeDefault, so the
// record indices follow the table and the counts checked above. Returns 0 both when all rows are
// in and when AddCatalogueFilter reports non-zero. A non-zero result stops the load and keeps the
// filters added so far.
int CVoFilterDatabase::LoadDefault() {
    // Working spectra shared by all rows. Each row rebuilds them, and its components reuse them.
    CVoOpticalFilterSpectrum excitation, emission, mirror;
    // Declared outside the loop so that colourOrNull stays valid across the cube's add and both
    // component adds of the same row.
    unsigned colour = 0;
    for (const SDefaultRecord& r : kDefaultCatalogue) {
        // AppendPoints only appends, so without this clear a row would inherit the previous row's
        // points. Only the first three of the fifteen spectrum slots are used here.
        ClearSpectrums(&excitation, &emission, &mirror, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // A null text and "" both leave the spectrum empty; they differ only in whether
        // AddCatalogueFilter receives it below.
        catalogue::AppendPoints(*this, excitation, r.excitation);
        catalogue::AppendPoints(*this, emission, r.emission);
        catalogue::AppendPoints(*this, mirror, r.mirror);
        // Reset per row, so a kDerived row never passes on the colour of the row before.
        unsigned* colourOrNull = nullptr;
        if (r.colour != kDerived) {
            // Narrowing keeps the value, since every explicit colour in the table lies between 0
            // and 0xFFFFFF; e.g. 0xC0C0C0 stays 0xC0C0C0.
            colour = static_cast<unsigned>(r.colour);
            colourOrNull = &colour;
        }
        // Built once and reused as the base of both component names.
        const CVoStringW name(r.name);
        // A spectrum goes in only when its text is non-null. "EX340/10" hands over the excitation
        // alone, "BF" hands over three empty spectra, and "Empty" hands over none.
        if (AddCatalogueFilter(eFilterTypeDefault, name, r.code1, r.code2, r.code3, r.placement,
                               r.nature, r.spectrumType, r.excitation ? &excitation : nullptr,
                               r.emission ? &emission : nullptr, r.mirror ? &mirror : nullptr,
                               colourOrNull) != 0)
            return 0; // the table cannot grow; what is in stays
        // Must run before the component adds, because the names go to GetCount() - 1, which is the
        // cube only at this point.
        for (const catalogue::SStandName& s : r.stands)
            catalogue::ApplyStandName(*this, GetCount() - 1, s);
        // Rows with components fall through and get two more filters.
        if (r.components == EComponents::None)
            continue;
        // The components reuse the cube's working spectra as they are.
        if (AddCatalogueFilter(eFilterTypeDefault, name + L" (Ex)", -1, -1, -1, kEx, kOrdinary,
                               r.spectrumType, &excitation, nullptr, nullptr, colourOrNull) != 0)
            return 0;
        // Names "<name> (Ex)", which holds the cube's excitation spectrum, codes -1, kOrdinary and
        // the cube's colour pointer. For example, "Neutral Density (Ex)" gets the cleared, empty
        // excitation spectrum and 0xC0C0C0, plus Ti "Brght" and ZiZ "Brght".
        AddComponentStandNames(*this, r);
        // The emission half carries only the cube's emission spectrum. A failed add stops here and
        // leaves the cube and its "(Ex)" filter in place.
        if (AddCatalogueFilter(eFilterTypeDefault, name + L" (Em)", -1, -1, -1, kEm, kOrdinary,
                               r.spectrumType, nullptr, &emission, nullptr, colourOrNull) != 0)
            return 0;
        // Same stand names as the excitation half, now on "<name> (Em)".
        AddComponentStandNames(*this, r);
    }
    // Reached after all 205 rows, which is 311 filters when every add succeeds.
    return 0;
}
