// Semrock filter sets and their single filters. Every record carries filter type 10, spectrum
// type 1 (multi-band sets too) and the colour AddFilter derives from the emission spectrum.
//
// Filter records are named after their set: "<set> (<part number>) (Ex)", "(Em)", or "(Ex1)"..
// "(Ex6)" and "(Em1)".."(Em5)" where a set has several. Band edges of a part c/w are c -/+ w/2,
// halves rounded up; long-pass parts and dichroics transmit up to 950 nm.
#include "catalogue_table.h"

#include <cstdint>

namespace {

// Role of a numbered slot. None marks an unused slot and ends the list for the loader. Exciter
// sends the points to the excitation spectrum under an "(ExN)" name. Emitter sends them to the
// emission spectrum under an "(EmN)" name.
enum class EKind : uint8_t { None, Exciter, Emitter };

// A numbered filter of a multi-band set; these stand before their set.
struct SNumberedFilter {
    // Defaults to None, so every slot a table row leaves out of its brace list reads as unused.
    EKind kind = EKind::None;
    // Wide part number, printed in the first parentheses of the filter's record name. It is null
    // only in unused slots.
    const wchar_t* partNumber = nullptr;
    // Band points, in the same "nm/type" text as the set's spectra. A band is a type-2 point
    // followed by a type-3 point. For example FF01-387/11 is 387 -/+ 5.5, rounded up to 382 and
    // 393, which is written "382/2 393/3".
    const char* points = nullptr;
};

// Slots per set. The largest set listed fills all ten, with five numbered exciters and five
// numbered emitters. A row that lists an eleventh entry does not compile, because the array has no
// room for it.
constexpr unsigned kMaxNumbered = 10;

// One row of the table. The loader turns it into records in a fixed order: its numbered filters,
// then the set record, then its plain "(Ex)" and "(Em)" filters. The three point texts may be
// nullptr. A nullptr text adds nothing to CountPoints.
struct SSemrockSet {
    // Set name. It is the set record's name and the prefix of every filter record the row makes.
    // Twenty rows reuse the name of an earlier row, and each such row adds further records under
    // the same names.
    const wchar_t* name;
    // Points ("nm/type ...") the set adds to the working spectra. A set that follows its
    // numbered filters adds them to what the last of those left.
    const char* excitation;
    // Emission points. They are nullptr in the rows whose emitters are all numbered. When such a
    // set is added, the working emission spectrum already holds the points of the last numbered
    // emitter.
    const char* emission;
    // Dichroic points. They are passed only to the set record; no single-filter record is ever
    // made for the mirror. Numbered filters never fill the mirror, and each one clears it, so the
    // set's mirror holds only this text.
    const char* mirror;
    // Part numbers of the plain "(Ex)" and "(Em)" filters after the set, which reuse its
    // spectra; nullptr: none. A set without a plain exciter has its exciters only as numbered
    // filters and passes no excitation spectrum.
    const wchar_t* exciter;
    // Plain emitter's part number. When it is null, the set still passes its emission spectrum,
    // but no "(Em)" record follows the set.
    const wchar_t* emitter;
    // Numbered filters in load order. The loader stops at the first None, so filled slots must
    // come before all unused ones; numberedInOrder enforces this. The "= {}" leaves every slot
    // None in rows that give only the six leading fields.
    SNumberedFilter numbered[kMaxNumbered] = {};
};

// Builds an exciter slot so rows can list numbered filters in one line each. The loader numbers
// exciters in the order they appear in the row, starting at 1.
constexpr SNumberedFilter Ex(const wchar_t* partNumber, const char* points) {
    // Brace-returns the three fields in declaration order: kind, part number and points.
    return {EKind::Exciter, partNumber, points};
}
// Emitter counterpart of Ex. Emitters are numbered separately from exciters, so a row with three
// of each yields Ex1 to Ex3 and Em1 to Em3, whatever the order in which the two kinds are
// interleaved.
constexpr SNumberedFilter Em(const wchar_t* partNumber, const char* points) {
    // Same brace order as Ex, with the kind set to Emitter.
    return {EKind::Emitter, partNumber, points};
}

// Rows load in this order, and record order follows it. Editing, adding or removing a row changes
// the totals that the static_asserts after CountFigures check. The build stops until those numbers
// are updated to match the table.
static constexpr SSemrockSet kSemrockCatalogue[] = {
    // The microscope maker's kit, as its data sheets give it: edges about a tenth wider than the
    // part numbers say and the mirror as a bare edge. Each set follows again with the mirror's
    // transmission band.
    {L"96369 - LED-DAPI-A (DAPI)", "379/2 405/3", "414/2 480/3", "409/2", L"FF01-392/23",
     L"FF02-447/60"},
    {L"96369 - LED-DAPI-A (DAPI)", "379/2 405/3", "414/2 480/3", "409/2 950/3", L"FF01-392/23",
     L"FF02-447/60"},
    {L"96370 - DAPI-3060A (DAPI)", "363/2 397/3", "414/2 480/3", "409/2", L"FF01-380/30",
     L"FF02-447/60"},
    {L"96370 - DAPI-3060A (DAPI)", "363/2 397/3", "414/2 480/3", "409/2 950/3", L"FF01-380/30",
     L"FF02-447/60"},
    {L"96371 - CFP-2432C (CFP)", "424/2 452/3", "465/2 501/3", "458/2", L"FF02-438/24",
     L"FF01-483/32"},
    {L"96371 - CFP-2432C (CFP)", "424/2 452/3", "465/2 501/3", "458/2 950/3", L"FF02-438/24",
     L"FF01-483/32"},
    {L"96372 - GFP-4050B (GFP)", "444/2 488/3", "497/2 553/3", "495/2", L"FF01-466/40",
     L"FF03-525/50"},
    {L"96372 - GFP-4050B (GFP)", "444/2 488/3", "497/2 553/3", "495/2 950/3", L"FF01-466/40",
     L"FF03-525/50"},
    {L"96373 - YFP-2427B (YFP)", "486/2 514/3", "527/2 557/3", "520/2", L"FF01-500/24",
     L"FF01-542/27"},
    {L"96373 - YFP-2427B (YFP)", "486/2 514/3", "527/2 557/3", "520/2 950/3", L"FF01-500/24",
     L"FF01-542/27"},
    {L"96374 - LED-TRITC-A (TRITC)", "540/2 558/3", "570/2 610/3", "570/2", L"FF01-549/15",
     L"FF01-590/36"},
    {L"96374 - LED-TRITC-A (TRITC)", "540/2 558/3", "570/2 610/3", "570/2 950/3", L"FF01-549/15",
     L"FF01-590/36"},
    {L"96375 - mCherry-C (mCherry)", "540/2 584/3", "599/2 683/3", "593/2", L"FF01-562/40",
     L"FF01-641/75"},
    {L"96375 - mCherry-C (mCherry)", "540/2 584/3", "599/2 683/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-641/75"},
    {L"96376 - LED-Cy5-5070A (Cy5)", "590/2 646/3", "661/2 739/3", "652/2", L"FF01-618/50",
     L"FF01-700/70"},
    {L"96376 - LED-Cy5-5070A (Cy5)", "590/2 646/3", "661/2 739/3", "652/2 950/3", L"FF01-618/50",
     L"FF01-700/70"},
    {L"96377 - Cy7-B (Cy7)", "666/2 750/3", "764/2 854/3", "757/2", L"FF01-708/75", L"FF01-809/81"},
    {L"96377 - Cy7-B (Cy7)", "666/2 750/3", "764/2 854/3", "757/2 950/3", L"FF01-708/75",
     L"FF01-809/81"},
    // Single-band sets. Where a set is listed twice, the second entry has the data sheet's
    // wider edges.
    {L"DAPI-1160B (DAPI)", "382/2 393/3", "417/2 477/3", "409/2 950/3", L"FF01-387/11",
     L"FF02-447/60"},
    {L"DAPI-1160B (DAPI)", "380/2 394/3", "414/2 480/3", "409/2 950/3", L"FF01-387/11",
     L"FF02-447/60"},
    {L"DAPI-5060C (DAPI)", "352/2 402/3", "417/2 477/3", "409/2 950/3", L"FF01-377/50",
     L"FF02-447/60"},
    {L"DAPI-5060C (DAPI)", "349/2 405/3", "414/2 480/3", "409/2 950/3", L"FF01-377/50",
     L"FF02-447/60"},
    {L"GFP-1828A (GFP)", "473/2 491/3", "506/2 534/3", "496/2 950/3", L"FF01-482/18",
     L"FF01-520/28"},
    {L"GFP-3035D (GFP)", "457/2 487/3", "503/2 538/3", "495/2 950/3", L"FF02-472/30",
     L"FF01-520/35"},
    {L"GFP-3035D (GFP)", "455/2 489/3", "500/2 540/3", "495/2 950/3", L"FF02-472/30",
     L"FF01-520/35"},
    {L"LED-FITC-A (FITC)", "461/2 488/3", "503/2 548/3", "495/2 950/3", L"FF01-474/27",
     L"FF01-525/45"},
    {L"FITC-3540C (FITC)", "465/2 500/3", "516/2 556/3", "506/2 950/3", L"FF01-482/35",
     L"FF01-536/40"},
    {L"FITC-3540C (FITC)", "462/2 502/3", "514/2 558/3", "506/2 950/3", L"FF01-482/35",
     L"FF01-536/40"},
    {L"TRITC-B (TRITC)", "532/2 554/3", "573/2 613/3", "562/2 950/3", L"FF01-543/22",
     L"FF01-593/40"},
    {L"TRITC-B (TRITC)", "530/2 556/3", "571/2 615/3", "562/2 950/3", L"FF01-543/22",
     L"FF01-593/40"},
    {L"Cy3-4040C (Cy3)", "511/2 551/3", "573/2 613/3", "562/2 950/3", L"FF01-531/40",
     L"FF01-593/40"},
    {L"Cy3-4040C (Cy3)", "509/2 553/3", "571/2 615/3", "562/2 950/3", L"FF01-531/40",
     L"FF01-593/40"},
    {L"TXRED-4040C (TexasRed)", "542/2 582/3", "604/2 644/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-624/40"},
    {L"TXRED-4040C (TexasRed)", "540/2 584/3", "602/2 646/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-624/40"},
    {L"LED-mCherry-A (mCherry)", "568/2 589/3", "604/2 679/3", "596/2 950/3", L"FF01-578/21",
     L"FF01-641/75"},
    {L"Cy5-4040C (Cy5)", "608/2 648/3", "672/2 712/3", "660/2 950/3", L"FF02-628/40",
     L"FF01-692/40"},
    {L"Cy5-4040C (Cy5)", "606/2 650/3", "670/2 714/3", "660/2 950/3", L"FF02-628/40",
     L"FF01-692/40"},
    {L"TRP-A (Tryptophan)", "270/2 290/3", "335/2 379/3", "310/2 950/3", L"FF01-280/20",
     L"FF01-357/44"},
    {L"BUV395-3018A (BD Horizon Brilliant\u2122 UV 395)", "335/2 365/3", "386/2 404/3",
     "376/2 950/3", L"FF01-350/30", L"FF01-395/18"},
    {L"DAPI-11LP-A (DAPI)", "382/2 393/3", "409/2 950/3", "409/2 950/3", L"FF01-387/11",
     L"FF02-409/LP"},
    {L"DAPI-50LP-A (DAPI)", "352/2 402/3", "409/2 950/3", "409/2 950/3", L"FF01-377/50",
     L"FF02-409/LP"},
    {L"BV421-3824A (BD Horizon Brilliant\u2122 421)", "371/2 409/3", "420/2 444/3", "414/2 950/3",
     L"FF01-390/38", L"FF01-432/24"},
    {L"DyLight405-C (DyLight405-C)", "381/2 399/3", "420/2 460/3", "409/2 950/3", L"FF01-390/18",
     L"FF01-440/40"},
    {L"Sirius-A (Sirius)", "349/2 372/3", "412/2 438/3", "395/2 950/3", L"FF01-360/23",
     L"FF01-425/26"},
    {L"BV480-2432A (BD Horizon Brilliant\u2122 480)", "426/2 450/3", "467/2 499/3", "458/2 950/3",
     L"FF02-438/24", L"FF01-483/32"},
    {L"CFP-2432C (CFP)", "426/2 450/3", "467/2 499/3", "458/2 950/3", L"FF02-438/24",
     L"FF01-483/32"},
    {L"CFP-2432C (CFP)", "424/2 452/3", "465/2 501/3", "458/2 950/3", L"FF02-438/24",
     L"FF01-483/32"},
    {L"FURA2-C (FURA2)",
     nullptr,
     "468/2 552/3",
     "409/2 950/3",
     L"FF01-387/11",
     L"FF02-510/84",
     {Ex(L"FF01-340/26", "327/2 353/3"), Ex(L"FF01-387/11", "382/2 393/3")}},
    {L"GFP-30LP-B (GFP)", "457/2 487/3", "496/2 950/3", "495/2 950/3", L"FF02-472/30",
     L"FF01-496/LP"},
    {L"GFP-4050B (GFP)", "446/2 486/3", "500/2 550/3", "495/2 950/3", L"FF01-466/40",
     L"FF03-525/50"},
    {L"FITC-2024B (FITC)", "475/2 495/3", "512/2 536/3", "506/2 950/3", L"FF01-485/20",
     L"FF01-524/24"},
    {L"FITC-5050A (FITC)", "450/2 500/3", "515/2 565/3", "506/2 950/3", L"FF01-475/50",
     L"FF01-540/50"},
    {L"LuciferYellow-C (LuciferYellow)", "422/2 432/3", "516/2 556/3", "458/2 950/3",
     L"FF01-427/10", L"FF01-536/40"},
    {L"SYBRGold-A (SYBRGold)", "465/2 500/3", "524/2 550/3", "506/2 950/3", L"FF01-482/35",
     L"FF01-537/26"},
    {L"YFP-2427B (YFP)", "488/2 512/3", "529/2 556/3", "520/2 950/3", L"FF01-500/24",
     L"FF01-542/27"},
    {L"YFP-2427B (YFP)", "486/2 514/3", "527/2 557/3", "520/2 950/3", L"FF01-500/24",
     L"FF01-542/27"},
    {L"DiA-A (DiA-A)", "432/2 482/3", "581/2 654/3", "510/2 950/3", L"FF01-457/50", L"FF02-617/73"},
    {L"mCherry-40LP-A (mCherry)", "542/2 582/3", "593/2 950/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-593/LP"},
    {L"mCherry-C (mCherry)", "542/2 582/3", "604/2 679/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-641/75"},
    {L"mCherry-C (mCherry)", "540/2 584/3", "599/2 683/3", "593/2 950/3", L"FF01-562/40",
     L"FF01-641/75"},
    {L"Cy6-C (Cy6)", "635/2 675/3", "696/2 736/3", "685/2 950/3", L"FF01-655/40", L"FF01-716/40"},
    {L"Cy7-B (Cy7)", "671/2 746/3", "769/2 850/3", "757/2 950/3", L"FF01-708/75", L"FF01-809/81"},
    {L"IRDye800-33LP-A (IRDYE800)", "751/2 784/3", "810/2 950/3", "801/2 950/3", L"FF01-767/33",
     L"FF01-810/LP"},
    {L"ICG-B (ICG)", "749/2 790/3", "814/2 851/3", "801/2 950/3", L"FF01-769/41", L"FF01-832/37"},
    {L"SpAqua-C (SpectrumAqua)", "426/2 443/3", "472/2 489/3", "452/2 950/3", L"FF01-434/17",
     L"FF01-480/17"},
    {L"SpGr-B (SpectrumGreen)", "484/2 504/3", "517/2 537/3", "506/2 950/3", L"FF01-494/20",
     L"FF01-527/20"},
    {L"SpGold-B (SpectrumGold)", "524/2 544/3", "565/2 580/3", "552/2 950/3", L"FF01-534/20",
     L"FF01-572/15"},
    {L"SpOr-B (SpectrumOrange)", "541/2 551/3", "571/2 600/3", "560/2 950/3", L"FF01-546/10",
     L"FF01-585/29"},
    {L"SpRed-B (SpectrumRed)", "576/2 596/3", "612/2 644/3", "605/2 950/3", L"FF01-586/20",
     L"FF01-628/32"},
    // Combination sets: single emitters, then single and multi-band exciters; the set passes the
    // bands of the last exciter.
    {L"DA-SpAq/SpGr/SpOr-A (DAPI or SpectrumAqua / SpectrumGreen / SpectrumOrange - Combination "
     L"Set)",
     nullptr,
     "456/2 484/3 517/2 537/3 571/2 600/3",
     "400/2 420/3 450/2 478/3 510/2 536/3 558/2 610/3",
     L"FF01-434/494/546",
     nullptr,
     {Em(L"FF01-470/28", "456/2 484/3"), Em(L"FF01-527/20", "517/2 537/3"),
      Em(L"FF01-585/29", "571/2 600/3"), Ex(L"FF01-387/11", "382/2 393/3"),
      Ex(L"FF01-434/17", "426/2 443/3"), Ex(L"FF01-494/20", "484/2 504/3"),
      Ex(L"FF01-546/10", "541/2 551/3"),
      Ex(L"FF01-387/494/546", "382/2 393/3 484/2 504/3 541/2 551/3"),
      Ex(L"FF01-434/494/546", "426/2 443/3 484/2 504/3 541/2 551/3")}},
    {L"DA/SpGr/SpRed-C (DAPI / SpectrumGreen / SpectrumRed - Combination Set)",
     nullptr,
     "417/2 477/3 517/2 537/3 612/2 644/3",
     "417/2 477/3 517/2 537/3 612/2 644/3",
     L"FF01-387/494/586",
     nullptr,
     {Em(L"FF02-447/60", "417/2 477/3"), Em(L"FF01-527/20", "517/2 537/3"),
      Em(L"FF01-628/32", "612/2 644/3"), Ex(L"FF01-387/11", "382/2 393/3"),
      Ex(L"FF01-387/494/586", "382/2 393/3 484/2 504/3 576/2 596/3")}},
    // Single-band sets.
    {L"QD525-C (QDot 525)", "415/2 455/3", "518/2 533/3", "510/2 950/3", L"FF01-435/40",
     L"FF01-525/15"},
    {L"QD605-C (QDot 605)", "415/2 455/3", "598/2 613/3", "510/2 950/3", L"FF01-435/40",
     L"FF01-605/15"},
    {L"QD625-C (QDot 625)", "415/2 455/3", "612/2 638/3", "510/2 950/3", L"FF01-435/40",
     L"FF01-625/26"},
    {L"QD655-C (QDot 655)", "415/2 455/3", "648/2 663/3", "510/2 950/3", L"FF01-435/40",
     L"FF01-655/15"},
    {L"QDLP-C (Qdot Longpass)", "415/2 455/3", "515/2 950/3", "510/2 950/3", L"FF01-435/40",
     L"FF01-515/LP"},
    {L"FRET-BFP/GFP-B (FRET BFP/GFP)", "381/2 399/3", "500/2 550/3", "416/2 950/3", L"FF01-390/18",
     L"FF03-525/50"},
    {L"FRET-CFP/YFP-C (FRET CFP/YFP)", "426/2 450/3", "529/2 556/3", "458/2 950/3", L"FF02-438/24",
     L"FF01-542/27"},
    {L"FRET-GFP/RFP-D (FRET GFP/RFP)", "457/2 487/3", "589/2 625/3", "495/2 950/3", L"FF02-472/30",
     L"FF01-607/36"},
    {L"FRET-Cy3/Cy5-A (FRET Cy3/Cy5)", "511/2 551/3", "662/2 691/3", "562/2 950/3", L"FF01-531/40",
     L"FF01-676/29"},
    {L"CFW-LP01-Clinical (CalcoFluor White)", "335/2 379/3", "409/2 950/3", "409/2 950/3",
     L"FF01-357/44", L"FF02-409/LP"},
    {L"CFW-BP01-Clinical (CalcoFluor White)", "335/2 379/3", "420/2 460/3", "409/2 950/3",
     L"FF01-357/44", L"FF01-440/40"},
    {L"BFP-A-Basic (BFP)", "370/2 410/3", "430/2 475/3", "416/2 950/3", L"FF01-390/40",
     L"FF01-452/45"},
    {L"CFP-A-Basic (CFP)", "426/2 443/3", "459/2 499/3", "458/2 950/3", L"FF01-434/17",
     L"FF01-479/40"},
    {L"WGFP-A-Basic (wtGFP)", "380/2 420/3", "489/2 531/3", "458/2 950/3", L"FF01-400/40",
     L"FF01-510/42"},
    {L"GFP-A-Basic (GFP)", "452/2 487/3", "506/2 545/3", "497/2 950/3", L"FF01-469/35",
     L"FF01-525/39"},
    {L"FITC-A-Basic (FITC)", "465/2 500/3", "509/2 552/3", "506/2 950/3", L"FF01-482/35",
     L"FF01-530/43"},
    {L"FITC-LP01-Clinical (FITC)", "465/2 500/3", "515/2 950/3", "506/2 950/3", L"FF01-482/35",
     L"FF01-515/LP"},
    {L"YFP-A-Basic (YFP)", "489/2 505/3", "524/2 546/3", "516/2 950/3", L"FF01-497/16",
     L"FF01-535/22"},
    {L"TRITC-A-Basic (TRITC)", "532/2 552/3", "594/2 646/3", "570/2 950/3", L"FF01-542/20",
     L"FF01-620/52"},
    {L"Cy4-A-Basic (Cy4)", "553/2 577/3", "589/2 625/3", "585/2 950/3", L"FF01-565/24",
     L"FF01-607/36"},
    {L"TXRED-A-Basic (TexasRed)", "542/2 576/3", "596/2 665/3", "585/2 950/3", L"FF01-559/34",
     L"FF01-630/69"},
    {L"Cy5-A-Basic (Cy5)", "608/2 648/3", "672/2 712/3", "660/2 950/3", L"FF02-628/40",
     L"FF01-692/40"},
    {L"LED-DAPI-B (DAPI)", "373/2 387/3", "414/2 450/3", "409/2 950/3", L"FF01-380/14",
     L"FF01-432/36"},
    {L"LED-CFP-A (CFP)", "435/2 455/3", "470/2 495/3", "458/2 950/3", L"FF01-445/20",
     L"FF01-482/25"},
    {L"LED-mTFP-A (mTFP)", "435/2 455/3", "484/2 504/3", "458/2 950/3", L"FF01-445/20",
     L"FF01-494/20"},
    {L"LED-YFP-A (YFP)", "498/2 520/3", "532/2 556/3", "526/2 950/3", L"FF01-509/22",
     L"FF01-544/24"},
    {L"LED-Venus-A (Venus)", "488/2 512/3", "529/2 556/3", "520/2 950/3", L"FF01-500/24",
     L"FF01-542/27"},
    {L"LED-TRITC-A (TRITC)", "542/2 557/3", "572/2 608/3", "570/2 950/3", L"FF01-549/15",
     L"FF01-590/36"},
    {L"LED-Cy5-A (Cy5)", "626/2 644/3", "659/2 701/3", "652/2 950/3", L"FF01-635/18",
     L"FF01-680/42"},
    {L"LED-Cy7-A (Cy7)", "734/2 747/3", "778/2 810/3", "757/2 950/3", L"FF01-740/13",
     L"FF01-794/32"},
    // Multi-band sets: full multiband (one multi-band exciter), Pinkel (single exciters, listed
    // before the set, which passes no excitation) and Sedat (single exciters and emitters).
    {L"LED-CFP/YFP/mCherry-A (CFP / YFP / mCherry - Full Multiband Triple)",
     "431/2 445/3 502/2 520/3 582/2 604/3", "460/2 490/3 530/2 560/3 610/2 670/3",
     "460/2 490/3 530/2 560/3 610/2 670/3", L"FF01-438/511/593", L"FF01-475/545/640"},
    {L"LED-DA/FI/TR/Cy5-A (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)",
     "384/2 400/3 466/2 482/3 547/2 561/3 629/2 641/3",
     "418/2 446/3 504/2 526/3 582/2 608/3 700/2 760/3",
     "418/2 446/3 504/2 526/3 582/2 608/3 700/2 760/3", L"FF01-392/474/554/635",
     L"FF01-432/515/595/730"},
    {L"LED-DA/FI/TR/Cy5-B (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)",
     "382/2 393/3 475/2 495/3 547/2 572/3 643/2 656/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3", L"FF01-387/485/559/649",
     L"FF01-440/521/607/700"},
    {L"LED-DA/FI/TX-3X-A (DAPI / FITC / TexasRed - Pinkel Triple)",
     nullptr,
     "418/2 446/3 508/2 538/3 612/2 644/3",
     "418/2 446/3 508/2 538/3 612/2 644/3",
     nullptr,
     L"FF01-432/523/628",
     {Ex(L"FF01-392/23", "381/2 404/3"), Ex(L"FF01-474/27", "461/2 488/3"),
      Ex(L"FF01-575/25", "563/2 588/3")}},
    {L"LED-CFP/YFP/mCherry-3X-A (CFP / YFP / mCherry - Pinkel Triple)",
     nullptr,
     "465/2 495/3 530/2 560/3 610/2 680/3",
     "465/2 495/3 530/2 560/3 610/2 680/3",
     nullptr,
     L"FF01-480/545/645",
     {Ex(L"FF01-445/20", "435/2 455/3"), Ex(L"FF01-509/22", "498/2 520/3"),
      Ex(L"FF01-578/21", "568/2 589/3")}},
    {L"LED-mTFP/Venus/mCherry-3X-A (mTFP / Venus / mCherry - Pinkel Triple)",
     nullptr,
     "470/2 500/3 525/2 550/3 605/2 650/3",
     "470/2 500/3 525/2 550/3 605/2 650/3",
     nullptr,
     L"FF01-485/537/627",
     {Ex(L"FF01-445/20", "435/2 455/3"), Ex(L"FF01-513/13", "507/2 520/3"),
      Ex(L"FF01-578/21", "568/2 589/3")}},
    {L"LED-DA/FI/TR/Cy5-4X-A (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)",
     nullptr,
     "418/2 446/3 504/2 526/3 582/2 608/3 700/2 760/3",
     "418/2 446/3 504/2 526/3 582/2 608/3 700/2 760/3",
     nullptr,
     L"FF01-432/515/595/730",
     {Ex(L"FF01-392/23", "381/2 404/3"), Ex(L"FF01-474/27", "461/2 488/3"),
      Ex(L"FF01-554/23", "543/2 566/3"), Ex(L"FF01-635/18", "626/2 644/3")}},
    {L"LED-DA/FI/TR/Cy5-4X-B (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)",
     nullptr,
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     nullptr,
     L"FF01-440/521/607/700",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Ex(L"FF01-650/13", "644/2 657/3")}},
    {L"LED-DA/FI/TR/Cy5/Cy7-5X-A (DAPI / FITC / TRITC / Cy5 / Cy7 - Pinkel Penta)",
     nullptr,
     "418/2 446/3 504/2 526/3 582/2 608/3 660/2 702/3 769/2 850/3",
     "418/2 446/3 504/2 526/3 582/2 608/3 660/2 702/3 769/2 850/3",
     nullptr,
     L"FF01-432/515/595/681/809",
     {Ex(L"FF01-392/23", "381/2 404/3"), Ex(L"FF01-474/27", "461/2 488/3"),
      Ex(L"FF01-554/23", "543/2 566/3"), Ex(L"FF01-635/18", "626/2 644/3"),
      Ex(L"FF01-740/13", "734/2 747/3")}},
    {L"LED-DA/FI/TX-3X3M-A (DAPI / FITC / TexasRed - Sedat Triple)",
     nullptr,
     nullptr,
     "414/2 450/3 503/2 538/3 604/2 644/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-392/23", "381/2 404/3"), Ex(L"FF01-474/27", "461/2 488/3"),
      Ex(L"FF01-575/25", "563/2 588/3"), Em(L"FF01-432/36", "414/2 450/3"),
      Em(L"FF01-520/35", "503/2 538/3"), Em(L"FF01-624/40", "604/2 644/3")}},
    {L"LED-CFP/YFP/mCherry-3X3M-A (CFP / YFP / mCherry - Sedat Triple)",
     nullptr,
     nullptr,
     "470/2 495/3 532/2 556/3 604/2 679/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-445/20", "435/2 455/3"), Ex(L"FF01-509/22", "498/2 520/3"),
      Ex(L"FF01-578/21", "568/2 589/3"), Em(L"FF01-482/25", "470/2 495/3"),
      Em(L"FF01-544/24", "532/2 556/3"), Em(L"FF01-641/75", "604/2 679/3")}},
    {L"LED-DA/FI/TR/Cy5-4X4M-A (DAPI / FITC / TRITC / Cy5 - Sedat Quad)",
     nullptr,
     nullptr,
     "414/2 450/3 500/2 530/3 580/2 611/3 659/2 701/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-392/23", "381/2 404/3"), Ex(L"FF01-474/27", "461/2 488/3"),
      Ex(L"FF01-554/23", "543/2 566/3"), Ex(L"FF01-635/18", "626/2 644/3"),
      Em(L"FF01-432/36", "414/2 450/3"), Em(L"FF01-515/30", "500/2 530/3"),
      Em(L"FF01-595/31", "580/2 611/3"), Em(L"FF01-680/42", "659/2 701/3")}},
    {L"DA/FI-A (DAPI / FITC - Full Multiband Dual)", "382/2 393/3 475/2 495/3",
     "414/2 452/3 510/2 550/3", "414/2 452/3 510/2 550/3", L"FF01-387/485", L"FF01-433/530"},
    {L"CFP/YFP-A (CFP / YFP - Full Multiband Dual)", "404/2 429/3 492/2 510/3",
     "453/2 476/3 529/2 556/3", "453/2 476/3 529/2 556/3", L"FF01-416/501", L"FF01-464/542"},
    {L"GFP/DsRed-A (GFP / DsRed - Full Multiband Dual)", "451/2 485/3 541/2 565/3",
     "501/2 524/3 585/2 676/3", "501/2 524/3 585/2 676/3", L"FF01-468/553", L"FF01-512/630"},
    {L"FITC/TXRED-A (FITC / TexasRed - Full Multiband Dual)", "460/2 498/3 572/2 599/3",
     "510/2 539/3 612/2 645/3", "510/2 539/3 612/2 645/3", L"FF01-479/585", L"FF01-524/628"},
    {L"Cy3/Cy5-A (Cy3 / Cy5 - Full Multiband Dual)", "516/2 552/3 620/2 651/3",
     "565/2 589/3 665/2 715/3", "565/2 589/3 665/2 715/3", L"FF01-534/635", L"FF01-577/690"},
    {L"DA/FI/TR-A (DAPI / FITC / TRITC - Full Multiband Triple)",
     "382/2 393/3 475/2 495/3 547/2 572/3", "430/2 462/3 502/2 544/3 582/2 619/3",
     "430/2 462/3 502/2 544/3 582/2 619/3", L"FF01-387/485/559", L"FF01-446/523/600"},
    {L"DA/FI/TX-B (DAPI / FITC / TexasRed - Full Multiband Triple)",
     "399/2 416/3 484/2 504/3 566/2 586/3", "440/2 474/3 514/2 546/3 612/2 644/3",
     "440/2 474/3 514/2 546/3 612/2 644/3", L"FF01-407/494/576", L"FF01-457/530/628"},
    {L"DA/FI/TR/Cy5-A (DAPI / FITC / TRITC / Cy5 - Full Multiband Quad)",
     "382/2 393/3 475/2 495/3 547/2 572/3 643/2 656/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3", L"FF01-387/485/559/649",
     L"FF01-440/521/607/700"},
    {L"DA/FI-2X-B (DAPI / FITC - Pinkel Dual)",
     nullptr,
     "414/2 452/3 510/2 550/3",
     "414/2 452/3 510/2 550/3",
     nullptr,
     L"FF01-433/530",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF02-485/20", "475/2 495/3")}},
    {L"CFP/YFP-2X-A (CFP / YFP - Pinkel Dual)",
     nullptr,
     "453/2 476/3 529/2 556/3",
     "453/2 476/3 529/2 556/3",
     nullptr,
     L"FF01-464/542",
     {Ex(L"FF01-427/10", "422/2 432/3"), Ex(L"FF01-504/12", "498/2 510/3")}},
    {L"GFP/DSRED-2X-A (GFP / DsRed - Pinkel Dual)",
     nullptr,
     "501/2 524/3 585/2 676/3",
     "501/2 524/3 585/2 676/3",
     nullptr,
     L"FF01-512/630",
     {Ex(L"FF01-470/22", "459/2 481/3"), Ex(L"FF01-556/20", "546/2 566/3")}},
    {L"GFP/HcRed-2X-A (GFP / HcRed - Pinkel Dual)",
     nullptr,
     "501/2 524/3 625/2 675/3",
     "501/2 524/3 625/2 675/3",
     nullptr,
     L"FF01-512/650",
     {Ex(L"FF01-470/22", "459/2 481/3"), Ex(L"FF01-589/18", "580/2 598/3")}},
    {L"FITC/TXRED-2X-B (FITC / TexasRed - Pinkel Dual)",
     nullptr,
     "510/2 539/3 612/2 645/3",
     "510/2 539/3 612/2 645/3",
     nullptr,
     L"FF01-524/628",
     {Ex(L"FF01-482/18", "473/2 491/3"), Ex(L"FF01-575/25", "563/2 588/3")}},
    {L"Cy3/Cy5-2X-B (Cy3 / Cy5 - Pinkel Dual)",
     nullptr,
     "565/2 589/3 665/2 715/3",
     "565/2 589/3 665/2 715/3",
     nullptr,
     L"FF01-577/690",
     {Ex(L"FF01-534/20", "524/2 544/3"), Ex(L"FF01-635/18", "626/2 644/3")}},
    {L"BFP/GFP/HcRed-3X-A (BFP / GFP / HcRed - Pinkel Triple)",
     nullptr,
     "408/2 443/3 506/2 548/3 665/2 705/3",
     "408/2 443/3 506/2 548/3 665/2 705/3",
     nullptr,
     L"FF01-425/527/685",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-470/22", "459/2 481/3"),
      Ex(L"FF01-589/18", "580/2 598/3")}},
    {L"CFP/YFP/HcRed-3X-A (CFP / YFP / HcRed - Pinkel Triple)",
     nullptr,
     "453/2 476/3 529/2 556/3 618/2 660/3",
     "453/2 476/3 529/2 556/3 618/2 660/3",
     nullptr,
     L"FF01-464/542/639",
     {Ex(L"FF01-427/10", "422/2 432/3"), Ex(L"FF01-504/12", "498/2 510/3"),
      Ex(L"FF01-589/15", "582/2 597/3")}},
    {L"DA/FI/TR-3X-A (DAPI / FITC / TRITC - Pinkel Triple)",
     nullptr,
     "430/2 462/3 502/2 544/3 582/2 619/3",
     "430/2 462/3 502/2 544/3 582/2 619/3",
     nullptr,
     L"FF01-446/523/600",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3")}},
    {L"DA/FI/TX-3X-C (DAPI / FITC / TexasRed - Pinkel Triple)",
     nullptr,
     "440/2 474/3 514/2 546/3 612/2 644/3",
     "440/2 474/3 514/2 546/3 612/2 644/3",
     nullptr,
     L"FF01-457/530/628",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-494/20", "484/2 504/3"),
      Ex(L"FF01-575/25", "563/2 588/3")}},
    {L"DA/FI/TR/Cy5-4X-B (DAPI / FITC / TRITC / Cy5 - Pinkel Quad)",
     nullptr,
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 678/2 723/3",
     nullptr,
     L"FF01-440/521/607/700",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Ex(L"FF01-650/13", "644/2 657/3")}},
    {L"DA/FI/TR/Cy5/Cy7-5X-A (DAPI / FITC / TRITC / Cy5 / Cy7 - Pinkel Penta)",
     nullptr,
     "420/2 460/3 511/2 532/3 590/2 624/3 677/2 711/3 769/2 850/3",
     "420/2 460/3 511/2 532/3 590/2 624/3 677/2 711/3 769/2 850/3",
     nullptr,
     L"FF01-440/521/607/694/809",
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Ex(L"FF01-650/13", "644/2 657/3"),
      Ex(L"FF01-740/13", "734/2 747/3")}},
    {L"DA/FI-2X2M-B (DAPI / FITC - Sedat Dual)",
     nullptr,
     nullptr,
     "420/2 460/3 503/2 538/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF02-485/20", "475/2 495/3"),
      Em(L"FF01-440/40", "420/2 460/3"), Em(L"FF01-520/35", "503/2 538/3")}},
    {L"CFP/YFP-2X2M-B (CFP / YFP - Sedat Dual)",
     nullptr,
     nullptr,
     "457/2 487/3 529/2 556/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-427/10", "422/2 432/3"), Ex(L"FF01-504/12", "498/2 510/3"),
      Em(L"FF01-472/30", "457/2 487/3"), Em(L"FF01-542/27", "529/2 556/3")}},
    {L"GFP/DsRed-2X2M-C (GFP / DsRed - Sedat Dual)",
     nullptr,
     nullptr,
     "503/2 538/3 581/2 654/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-470/22", "459/2 481/3"), Ex(L"FF01-556/20", "546/2 566/3"),
      Em(L"FF01-520/35", "503/2 538/3"), Em(L"FF02-617/73", "581/2 654/3")}},
    {L"FITC/TXRED-2X2M-B (FITC / TexasRed - Sedat Dual)",
     nullptr,
     nullptr,
     "512/2 536/3 604/2 644/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-482/18", "473/2 491/3"), Ex(L"FF01-575/25", "563/2 588/3"),
      Em(L"FF01-524/24", "512/2 536/3"), Em(L"FF01-624/40", "604/2 644/3")}},
    {L"Cy3/Cy5-2X2M-B (Cy3 / Cy5 - Sedat Dual)",
     nullptr,
     nullptr,
     "573/2 613/3 672/2 712/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-534/20", "524/2 544/3"), Ex(L"FF01-635/18", "626/2 644/3"),
      Em(L"FF01-593/40", "573/2 613/3"), Em(L"FF01-692/40", "672/2 712/3")}},
    {L"DA/FI/TR-3X3M-C (DAPI / FITC / TRITC - Sedat Triple)",
     nullptr,
     nullptr,
     "415/2 455/3 510/2 540/3 589/2 625/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Em(L"FF01-435/40", "415/2 455/3"),
      Em(L"FF01-525/30", "510/2 540/3"), Em(L"FF01-607/36", "589/2 625/3")}},
    {L"DA/FI/TX-3X3M-C (DAPI / FITC / TexasRed - Sedat Triple)",
     nullptr,
     nullptr,
     "432/2 482/3 509/2 552/3 612/2 644/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-494/20", "484/2 504/3"),
      Ex(L"FF01-575/25", "563/2 588/3"), Em(L"FF01-457/50", "432/2 482/3"),
      Em(L"FF01-530/43", "509/2 552/3"), Em(L"FF01-628/32", "612/2 644/3")}},
    {L"DA/FI/TR/Cy5-4X4M-C (DAPI / FITC / TRITC / Cy5 - Sedat Quad)",
     nullptr,
     nullptr,
     "420/2 460/3 510/2 540/3 589/2 625/3 672/2 696/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Ex(L"FF01-650/13", "644/2 657/3"),
      Em(L"FF01-440/40", "420/2 460/3"), Em(L"FF01-525/30", "510/2 540/3"),
      Em(L"FF01-607/36", "589/2 625/3"), Em(L"FF01-684/24", "672/2 696/3")}},
    {L"DA/FI/TR/Cy5/Cy7-5X5M-B (DAPI / FITC / TRITC / Cy5 / Cy7 - Sedat Penta)",
     nullptr,
     nullptr,
     "420/2 460/3 510/2 540/3 589/2 625/3 672/2 696/3 769/2 850/3",
     nullptr,
     nullptr,
     {Ex(L"FF01-387/11", "382/2 393/3"), Ex(L"FF01-485/20", "475/2 495/3"),
      Ex(L"FF01-560/25", "548/2 573/3"), Ex(L"FF01-650/13", "644/2 657/3"),
      Ex(L"FF01-740/13", "734/2 747/3"), Em(L"FF01-440/40", "420/2 460/3"),
      Em(L"FF01-525/30", "510/2 540/3"), Em(L"FF01-607/36", "589/2 625/3"),
      Em(L"FF01-684/24", "672/2 696/3"), Em(L"FF01-809/81", "769/2 850/3")}},
    // Laser sets: clean-up filter, laser dichroic, emitter; then the multi-laser sets.
    {L"LF405-B (405 nm Laser Fluorophores)", "402/2 408/3", "430/2 475/3", "410/2 950/3",
     L"LL01-405", L"FF01-452/45"},
    {L"LF405-C (405 nm TIRF / Super-Resolution Laser Fluorophores)", "402/2 408/3", "430/2 475/3",
     "410/2 950/3", L"LL01-405", L"FF01-452/45"},
    {L"LF405/LP-B (405 nm Longpass Laser Fluorophores)", "402/2 408/3", "413/2 950/3",
     "410/2 950/3", L"LL01-405", L"BLP01-405R"},
    {L"LF405/LP-C (405 nm Longpass TIRF / Super-Resolution Laser Fluorophores)", "402/2 408/3",
     "413/2 950/3", "410/2 950/3", L"LL01-405", L"BLP01-405R"},
    {L"LF442-B (442 nm Laser Fluorophores)", "439/2 445/3", "467/2 499/3", "452/2 950/3",
     L"LL01-442", L"FF01-483/32"},
    {L"LF442-C (442 nm TIRF / Super-Resolution Laser Fluorophores)", "439/2 445/3", "467/2 499/3",
     "452/2 950/3", L"LL01-442", L"FF01-483/32"},
    {L"LF488-C (488 nm Laser Fluorophores)", "485/2 491/3", "500/2 550/3", "496/2 950/3",
     L"LL01-488", L"FF03-525/50"},
    {L"LF488-D (488 nm TIRF / Super-Resolution Laser Fluorophores)", "485/2 491/3", "500/2 550/3",
     "496/2 950/3", L"LL01-488", L"FF03-525/50"},
    {L"LF488/LP-C (488 nm Longpass Laser Fluorophores)", "485/2 491/3", "500/2 950/3",
     "496/2 950/3", L"LL01-488", L"BLP01-488R"},
    {L"LF488/LP-D (488 nm Longpass TIRF / Super-Resolution Laser Fluorophores)", "485/2 491/3",
     "500/2 950/3", "496/2 950/3", L"LL01-488", L"BLP01-488R"},
    {L"LF514-B (514 nm Laser Fluorophores)", "511/2 517/3", "526/2 575/3", "525/2 950/3",
     L"LL01-514", L"FF01-550/49"},
    {L"LF514-C (514 nm TIRF / Super-Resolution Laser Fluorophores)", "511/2 517/3", "526/2 575/3",
     "525/2 950/3", L"LL01-514", L"FF01-550/49"},
    {L"LF561-B (561 nm Laser Fluorophores)", "558/2 564/3", "582/2 636/3", "572/2 950/3",
     L"LL02-561", L"FF01-609/54"},
    {L"LF561/LP-C (561 nm Longpass Laser Fluorophores)", "558/2 564/3", "575/2 950/3",
     "572/2 950/3", L"LL02-561", L"BLP02-561R"},
    {L"LF561/LP-D (561 nm Longpass TIRF / Super-Resolution Laser Fluorophores)", "558/2 564/3",
     "575/2 950/3", "572/2 950/3", L"LL02-561", L"BLP02-561R"},
    {L"LF594-C (594 nm Laser Fluorophores)", "591/2 597/3", "619/2 676/3", "605/2 950/3",
     L"LL01-594", L"FF01-647/57"},
    {L"LF594-D (594 nm TIRF / Super-Resolution Laser Fluorophores)", "591/2 597/3", "619/2 676/3",
     "605/2 950/3", L"LL01-594", L"FF01-647/57"},
    {L"LF594/LP-C (594 nm Longpass Laser Fluorophores)", "591/2 597/3", "607/2 950/3",
     "605/2 950/3", L"LL01-594", L"BLP01-594R"},
    {L"LF594/LP-D (594 nm Longpass TIRF / Super-Resolution Laser Fluorophores)", "591/2 597/3",
     "607/2 950/3", "605/2 950/3", L"LL01-594", L"BLP01-594R"},
    {L"LF635-B (635 nm Laser Fluorophores)", "630/2 636/3", "658/2 695/3", "645/2 950/3",
     L"LL01-633", L"FF01-676/37"},
    {L"LF635-C (635 nm TIRF / Super-Resolution Laser Fluorophores)", "630/2 636/3", "658/2 695/3",
     "645/2 950/3", L"LL01-633", L"FF01-676/37"},
    {L"LF635/LP-B (635 nm Longpass Laser Fluorophores)", "630/2 636/3", "647/2 950/3",
     "645/2 950/3", L"LL01-633", L"BLP01-633R"},
    {L"LF635/LP-C (635 nm Longpass TIRF / Super-Resolution Laser Fluorophores)", "630/2 636/3",
     "647/2 950/3", "645/2 950/3", L"LL01-633", L"BLP01-633R"},
    {L"LF488/561-A (488/561 nm Fluorophores - Full Multiband Dual Laser )",
     "473/2 491/3 559/2 568/3", "503/2 543/3 584/2 636/3", "503/2 543/3 584/2 636/3",
     L"FF01-482/563", L"FF01-523/610"},
    {L"LF488/561-B (488/561 nm Fluorophores - Full Multiband Dual TIRF / Super-Resolution Laser )",
     "473/2 491/3 559/2 568/3", "503/2 543/3 584/2 636/3", "503/2 543/3 584/2 636/3",
     L"FF01-482/563", L"FF01-523/610"},
    {L"LF405/488/594-A (405/488/594 nm Fluorophores - Full Multiband Triple Laser )",
     "381/2 399/3 473/2 491/3 580/2 595/3", "430/2 475/3 506/2 534/3 619/2 676/3",
     "430/2 475/3 506/2 534/3 619/2 676/3", L"FF01-390/482/587", L"FF01-452/520/647"},
    {L"LF405/488/532/635-A (405/488/532/635 nm Fluorophores - Full Multiband Quad Laser)",
     "381/2 399/3 473/2 491/3 523/2 541/3 633/2 647/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3", L"FF01-390/482/532/640",
     L"FF01-446/510/581/703"},
    {L"LF405/488/532/635-B (405/488/532/635 nm Fluorophores - Full Multiband Quad TIRF / "
     L"Super-Resolution Laser )",
     "381/2 399/3 473/2 491/3 523/2 541/3 633/2 647/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3", L"FF01-390/482/532/640",
     L"FF01-446/510/581/703"},
    {L"LF405/488/561/635-A (405/488/561/635 nm Fluorophores - Full Multiband Quad Laser )",
     "381/2 399/3 473/2 491/3 559/2 568/3 633/2 647/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3", L"FF01-390/482/563/640",
     L"FF01-446/523/600/677"},
    {L"LF405/488/561/635-B (405/488/561/635 nm Fluorophores - Full Multiband Quad TIRF / "
     L"Super-Resolution Laser )",
     "381/2 399/3 473/2 491/3 559/2 568/3 633/2 647/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3", L"FF01-390/482/563/640",
     L"FF01-446/523/600/677"},
    {L"LF488/561-2X-B (488/561 nm Fluorophores - Pinkel Dual Laser )",
     nullptr,
     "503/2 543/3 584/2 636/3",
     "503/2 543/3 584/2 636/3",
     nullptr,
     L"FF01-523/610",
     {Ex(L"LL01-488", "485/2 491/3"), Ex(L"LL02-561", "558/2 564/3")}},
    {L"LF488/561-2X-C (488/561 nm Fluorophores - Pinkel Dual TIRF / Super-Resolution Laser )",
     nullptr,
     "503/2 543/3 584/2 636/3",
     "503/2 543/3 584/2 636/3",
     nullptr,
     L"FF01-523/610",
     {Ex(L"LL01-488", "485/2 491/3"), Ex(L"LL02-561", "558/2 564/3")}},
    {L"LF405/488/594-3X-B (405/488/594 nm Fluorophores - Pinkel Triple Laser )",
     nullptr,
     "430/2 475/3 506/2 534/3 619/2 676/3",
     "430/2 475/3 506/2 534/3 619/2 676/3",
     nullptr,
     L"FF01-452/520/647",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL01-594", "591/2 597/3")}},
    {L"LF442/514/561-3X-A (442/514/561 nm Fluorophores - Pinkel Triple Laser )",
     nullptr,
     "474/2 496/3 524/2 550/3 602/2 653/3",
     "474/2 496/3 524/2 550/3 602/2 653/3",
     nullptr,
     L"FF01-485/537/627",
     {Ex(L"LL01-442", "439/2 445/3"), Ex(L"LL01-514", "511/2 517/3"),
      Ex(L"LL02-561", "558/2 564/3")}},
    {L"LF405/488/532/635-4X-A (405/488/532/635 nm Fluorophores - Pinkel Quad Laser)",
     nullptr,
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     nullptr,
     L"FF01-446/510/581/703",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL01-532", "529/2 535/3"), Ex(L"LL01-633", "630/2 636/3")}},
    {L"LF405/488/532/635-4X-B (405/488/532/635 nm Fluorophores - Pinkel Quad TIRF / "
     L"Super-Resolution Laser Fluorophores)",
     nullptr,
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     nullptr,
     L"FF01-446/510/581/703",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL01-532", "529/2 535/3"), Ex(L"LL01-633", "630/2 636/3")}},
    {L"LF405/488/543/635-4X-A (405/488/543/635 nm Fluorophores - Pinkel Quad Laser )",
     nullptr,
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     "430/2 462/3 500/2 520/3 549/2 613/3 661/2 746/3",
     nullptr,
     L"FF01-446/510/581/703",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL01-543", "540/2 546/3"), Ex(L"LL01-633", "630/2 636/3")}},
    {L"LF405/488/561/635-4X-A (405/488/561/635 nm Fluorophores - Pinkel Quad Laser )",
     nullptr,
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     nullptr,
     L"FF01-446/523/600/677",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL02-561", "558/2 564/3"), Ex(L"LL01-633", "630/2 636/3")}},
    {L"LF405/488/561/635-4X-B (405/488/561/635 nm Fluorophores - Pinkel Quad TIRF / "
     L"Super-Resolution Laser )",
     nullptr,
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     "430/2 462/3 502/2 544/3 583/2 618/3 664/2 691/3",
     nullptr,
     L"FF01-446/523/600/677",
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL02-561", "558/2 564/3"), Ex(L"LL01-633", "630/2 636/3")}},
    {L"LF488/561-2X2M-B (488/561 nm Fluorophores - Sedat Dual Laser )",
     nullptr,
     nullptr,
     "500/2 550/3 582/2 636/3",
     nullptr,
     nullptr,
     {Ex(L"LL01-488", "485/2 491/3"), Ex(L"LL02-561", "558/2 564/3"),
      Em(L"FF03-525/50", "500/2 550/3"), Em(L"FF01-609/54", "582/2 636/3")}},
    {L"LF488/561-2X2M-C (488/561 nm Fluorophores - Sedat Dual TIRF / Super-Resolution Laser )",
     nullptr,
     nullptr,
     "500/2 550/3 582/2 636/3",
     nullptr,
     nullptr,
     {Ex(L"LL01-488", "485/2 491/3"), Ex(L"LL02-561", "558/2 564/3"),
      Em(L"FF03-525/50", "500/2 550/3"), Em(L"FF01-609/54", "582/2 636/3")}},
    {L"LF405/488/561/635-4X4M-A (405/488/561/635 nm Fluorophores - Sedat Quad Laser )",
     nullptr,
     nullptr,
     "430/2 475/3 500/2 550/3 573/2 613/3 658/2 695/3",
     nullptr,
     nullptr,
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL02-561", "558/2 564/3"), Ex(L"LL01-633", "630/2 636/3"),
      Em(L"FF01-452/45", "430/2 475/3"), Em(L"FF03-525/50", "500/2 550/3"),
      Em(L"FF01-593/40", "573/2 613/3"), Em(L"FF01-676/37", "658/2 695/3")}},
    {L"LF405/488/561/635-4X4M-B (405/488/561/635 nm Fluorophores - Sedat Quad TIRF / "
     L"Super-Resolution Laser )",
     nullptr,
     nullptr,
     "430/2 475/3 500/2 550/3 573/2 613/3 658/2 695/3",
     nullptr,
     nullptr,
     {Ex(L"LL01-405", "402/2 408/3"), Ex(L"LL01-488", "485/2 491/3"),
      Ex(L"LL02-561", "558/2 564/3"), Ex(L"LL01-633", "630/2 636/3"),
      Em(L"FF01-452/45", "430/2 475/3"), Em(L"FF03-525/50", "500/2 550/3"),
      Em(L"FF01-593/40", "573/2 613/3"), Em(L"FF01-676/37", "658/2 695/3")}},
};

// Points of one type (2 From, 3 To; 0 any) in a spectrum text.
constexpr unsigned CountPoints(const char* text, char type = 0) {
    // Each point is written "nm/type", so counting slashes counts points.
    unsigned count = 0;
    // A null text gives zero. This lets CountFigures pass the nullptr spectra and the unused slots
    // of a row without a check.
    for (; text && *text; ++text)
        if (*text == '/' && (type == 0 || text[1] == type))
            ++count;
    // Example: "409/2 950/3" gives 2 for type 0, 1 for '2' and 1 for '3'. The type is the
    // character right after the slash, so callers pass the characters '2' and '3', not the
    // integers.
    return count;
}

// Compile-time equality of two wide strings. Both must be non-null, as each is read before any
// test. It is used only to find rows whose name repeats an earlier row's name.
constexpr bool SameName(const wchar_t* a, const wchar_t* b) {
    // The loop body is empty; the header advances both pointers while the characters match and a
    // has not ended.
    for (; *a && *a == *b; ++a, ++b) {
    }
    // Returns true only if both strings stopped at their terminators together. If one is a proper
    // prefix of the other, the loop stops with a terminator facing a non-zero character, and the
    // result is false.
    return *a == *b;
}

// Totals over the whole table, computed at compile time. The static_asserts use them to check the
// table against the records the loader will add.
struct SFigures {
    // records counts every AddCatalogueFilter call the loader will make. points, from and to count
    // slashes in all set texts and all numbered point texts together.
    unsigned records = 0, points = 0, from = 0, to = 0;
    // The first two count rows with a plain exciter or a plain emitter. The last two are numbered
    // exciters and emitters summed over all rows.
    unsigned plainExciters = 0, plainEmitters = 0, numberedExciters = 0, numberedEmitters = 0;
    // mostExciters and mostEmitters are the largest per-row counts; they bound the digit that
    // FilterName appends. repeatedSets counts rows whose name matches some earlier row, with each
    // row counted at most once.
    unsigned mostExciters = 0, mostEmitters = 0, repeatedSets = 0;
    // The loader would skip a filled slot that follows an unused one without any error, so this
    // flag turns such a row into a build failure.
    bool numberedInOrder = true; // no gap before the last numbered filter of a set
};

// Replays the loader's walk over the table without touching any database. Its totals therefore
// match what LoadSemrockDefault adds, provided the two walks keep the same rules.
constexpr SFigures CountFigures() {
    SFigures f;
    // Row count from the array size; the first assert pins it at 185.
    const unsigned sets = sizeof(kSemrockCatalogue) / sizeof(kSemrockCatalogue[0]);
    for (unsigned i = 0; i < sets; ++i) {
        const SSemrockSet& s = kSemrockCatalogue[i];
        // The three set texts of the row. A nullptr among them adds nothing, through CountPoints.
        for (const char* text : {s.excitation, s.emission, s.mirror}) {
            f.points += CountPoints(text);
            f.from += CountPoints(text, '2');
            f.to += CountPoints(text, '3');
        }
        // Per-row counts of numbered filters. They feed the record total, the maxima and the sums
        // below.
        unsigned exciters = 0, emitters = 0;
        // Set at the first unused slot. Unlike the loader, this loop keeps going, so a filled slot
        // after the gap can still be seen.
        bool ended = false;
        for (const SNumberedFilter& n : s.numbered) {
            if (n.kind == EKind::None) {
                // Mark the gap and move on, so every later slot is still checked.
                ended = true;
                continue;
            }
            // Once a gap has been seen, any filled slot clears the flag, and it never turns true
            // again.
            f.numberedInOrder = f.numberedInOrder && !ended;
            (n.kind == EKind::Exciter ? exciters : emitters) += 1;
            // Numbered points count toward the same totals as the set texts.
            f.points += CountPoints(n.points);
            f.from += CountPoints(n.points, '2');
            f.to += CountPoints(n.points, '3');
        }
        // Sums across rows, checked against 142 exciters and 53 emitters.
        f.numberedExciters += exciters;
        f.numberedEmitters += emitters;
        // Running maxima of the per-row counts. For example, the combination set with six numbered
        // exciters sets mostExciters to 6.
        f.mostExciters = exciters > f.mostExciters ? exciters : f.mostExciters;
        f.mostEmitters = emitters > f.mostEmitters ? emitters : f.mostEmitters;
        // The comparison yields a bool that converts to 0 or 1, so each non-null part number adds
        // one.
        f.plainExciters += s.exciter != nullptr;
        f.plainEmitters += s.emitter != nullptr;
        // Mirrors the loader: one set record, one per numbered filter and one per plain part.
        // Summed over the table: 185 + 142 + 53 + 142 + 167 = 689, as asserted.
        f.records += 1 + exciters + emitters + (s.exciter != nullptr) + (s.emitter != nullptr);
        // Compares with every earlier row. The cost grows with the square of the table size, but
        // it is paid only at compile time.
        for (unsigned j = 0; j < i; ++j)
            if (SameName(kSemrockCatalogue[j].name, s.name)) {
                ++f.repeatedSets;
                // Stops at the first match, so a name seen three times counts as two repeats, not
                // three.
                break;
            }
    }
    // Returned by value into the constexpr kFigures.
    return f;
}

// A constexpr variable needs a constant expression, so any step of CountFigures that cannot run at
// compile time fails the build here.
constexpr SFigures kFigures = CountFigures();
// Each assert pins one figure of the table. A failed assert means the table and these numbers
// disagree, so both must change together.
static_assert(sizeof(kSemrockCatalogue) / sizeof(kSemrockCatalogue[0]) == 185);
// The 689 records stay below the 1000 that LoadSemrockDefault reserves. Twenty rows carry a name
// already used by an earlier row: nine from the kit pairs and eleven from the single-band
// duplicates.
static_assert(kFigures.records == 689 && kFigures.repeatedSets == 20);
// 185 - 167 = 18 rows have no plain emitter, and each of them lists numbered emitters instead.
static_assert(kFigures.plainExciters == 142 && kFigures.plainEmitters == 167);
// Numbered exciters far outnumber numbered emitters, because many rows list only their exciters as
// numbered filters.
static_assert(kFigures.numberedExciters == 142 && kFigures.numberedEmitters == 53);
// points equals from + to (958 + 949 = 1907). from exceeds to by 9, which matches the nine kit
// mirrors given as a bare edge with no To point.
static_assert(kFigures.points == 1907 && kFigures.from == 958 && kFigures.to == 949);
// Numbers are one digit: "(Ex1)" to "(Ex6)", "(Em1)" to "(Em5)".
static_assert(kFigures.mostExciters == 6 && kFigures.mostEmitters == 5);
// Guards the early break in the loader's slot loop.
static_assert(kFigures.numberedInOrder);

// Builds a single filter's record name from the set name, the part number, the kind and an
// optional one-digit number.
CVoStringW FilterName(const CVoStringW& set, const wchar_t* partNumber, const wchar_t* kind,
                      unsigned number) {
    // Works on a copy, so the caller's set name stays unchanged for the next filter of the same
    // row.
    CVoStringW name = set;
    // The part number goes in the first parentheses after the set name; the kind and digit go in
    // the second.
    name += L" (";
    name += partNumber;
    name += L") (";
    name += kind;
    // Number 0 marks a plain filter and adds no digit. Otherwise L'0' + number gives one digit for
    // 1 to 9. Example: set "FURA2-C (FURA2)", part FF01-340/26, kind Ex and number 1 yield
    // "FURA2-C (FURA2) (FF01-340/26) (Ex1)".
    if (number != 0)
        name += static_cast<wchar_t>(L'0' + number);
    // Closes the kind group with a single wide character.
    name += L')';
    return name;
}

} // namespace

// Adds every row of the table to the database as records of the same filter type, in table order,
// and returns 0 after the last row.
int CVoFilterDatabase::LoadSemrockDefault() {
    // The argument exceeds the 689 records that the static_asserts count for this table.
    ReserveForCatalogue(1000);
    // Working spectra shared across all rows and filters. They are cleared before each numbered
    // filter, and before each row without numbered filters. Both rules run before a row appends
    // its own points, so no row sees points from an earlier row.
    CVoOpticalFilterSpectrum excitation, emission, mirror;
    // Clears only the three working spectra; every other ClearSpectrums argument is nullptr.
    const auto clear = [&] {
        ClearSpectrums(&excitation, &emission, &mirror, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Each row yields its numbered filters first, then the set, then its plain filters. Within the
    // catalogue, records therefore appear in table order.
    for (const SSemrockSet& s : kSemrockCatalogue) {
        // Converted once per row and reused as the set record's name and as the prefix of every
        // filter name.
        const CVoStringW name(s.name);
        // Per-row counters. They give the "(ExN)" and "(EmN)" digits, and together they decide
        // whether the set starts from cleared spectra.
        unsigned exciters = 0, emitters = 0;
        for (const SNumberedFilter& n : s.numbered) {
            // Filled slots all come before unused ones, which numberedInOrder checks, so the first
            // unused slot ends the row's list.
            if (n.kind == EKind::None)
                break;
            // Each numbered filter starts from cleared spectra, so its record carries only its own
            // points. The last filter's points stay in the working spectra for the set that
            // follows.
            clear();
            if (n.kind == EKind::Exciter) {
                // Points go into excitation only. The record passes no emission and no mirror
                // spectrum.
                catalogue::AppendPoints(*this, excitation, n.points);
                // The pre-increment numbers exciters from 1. A number of 0 would drop the digit,
                // and the name would read like a plain "(Ex)" filter.
                AddCatalogueFilter(eFilterTypeSemrock,
                                   FilterName(name, n.partNumber, L"Ex", ++exciters), -1, -1, -1,
                                   VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                   &excitation, nullptr, nullptr, nullptr);
            } else {
                // Emitter path: points go to emission, and the record passes only that spectrum.
                catalogue::AppendPoints(*this, emission, n.points);
                AddCatalogueFilter(eFilterTypeSemrock,
                                   FilterName(name, n.partNumber, L"Em", ++emitters), -1, -1, -1,
                                   VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr,
                                   &emission, nullptr, nullptr);
            }
        }
        // A set right after its numbered filters builds on what the last of them left.
        if (exciters + emitters == 0)
            clear();
        // For rows with numbered filters, this appends to what is left over. In FURA2-C the last
        // exciter leaves 382 to 393 in excitation, and the row's own excitation is nullptr. The
        // set and its plain FF01-387/11 exciter then both carry that band.
        catalogue::AppendPoints(*this, excitation, s.excitation);
        // If the row's last numbered filter was an exciter, its clear also emptied emission. The
        // set's emission then holds only the row's own emission points.
        catalogue::AppendPoints(*this, emission, s.emission);
        // Every numbered filter clears the mirror and none fills it, so the mirror always holds
        // just this row's mirror text.
        catalogue::AppendPoints(*this, mirror, s.mirror);
        // The set record passes excitation only when the row names a plain exciter. Emission and
        // mirror are always passed. Rows whose exciters are all numbered therefore pass no
        // excitation, whatever the last numbered exciter left behind.
        AddCatalogueFilter(eFilterTypeSemrock, name, -1, -1, -1, VO_OFP_FILTERBLOCK,
                           VO_OFN_ORDINARY, VO_OFST_BANDPASS, s.exciter ? &excitation : nullptr,
                           &emission, &mirror, nullptr);
        // The plain exciter reuses the set's working excitation. That is why it is added after all
        // three appends and before the next row or numbered filter clears them.
        if (s.exciter)
            AddCatalogueFilter(eFilterTypeSemrock, FilterName(name, s.exciter, L"Ex", 0), -1, -1,
                               -1, VO_OFP_EXCITATION, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                               &excitation, nullptr, nullptr, nullptr);
        // The plain emitter likewise reuses the working emission. Number 0 gives the plain "(Em)"
        // suffix.
        if (s.emitter)
            AddCatalogueFilter(eFilterTypeSemrock, FilterName(name, s.emitter, L"Em", 0), -1, -1,
                               -1, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr,
                               &emission, nullptr, nullptr);
    }
    // No other result is returned; the return value is 0 after every row has been added.
    return 0;
}
