// The filter editor's rules without its window: proposed names, name checks and clashes, row
// validation, rows from spectra and spectra from rows, band counts, opening, OK and the
// one-group layout.
#include "dialogs/filterdialognewduplicate/filternewduplicate_model.h"

#include "database/filter_rules.h"

#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"
#include "spectrum_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Returns the text through c_str, so EXPECT_EQ compares wide strings by content and gtest prints
// them readably on failure; the copy ends at the first null character.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

using spectrum_text::Describe;
using spectrum_text::Spectrum;

// One editor row as two literals; whether they are From/To or Peak/Range depends on the mode of
// the group that holds them.
struct SRowText {
    const wchar_t* left;
    const wchar_t* right;
};

// Sets the band count to the number of rows given and copies them into rows 0, 1, … in order; rows
// not given keep their default. The loop writes without a bound check, so a list must fit in
// group.rows.
SBandGroup Group(EBandMode mode, std::initializer_list<SRowText> rows, bool checked = true) {
    SBandGroup group;
    group.mode = mode;
    group.checked = checked;
    group.bands = static_cast<int>(rows.size());
    int r = 0;
    for (const SRowText& row : rows) {
        group.rows[r].left = row.left;
        group.rows[r].right = row.right;
        ++r;
    }
    return group;
}

// Short aliases so each case table keeps one row per line.
constexpr EBandMode FT = eBandsFromTo;
constexpr EBandMode PR = eBandsPeakRange;

// The default catalogue and a few user filters, made once.
const CVoFilterDatabase& Database() {
    // The lambda runs once, on the first call, and every test then reads the same const database.
    // The user names are chosen for the name cases: New and New_1 are both taken, so a proposal
    // for New skips to New_2. Gap and Gap_2 leave Gap_1 free. Cy9 and "Cy9 (Ex)" force a second
    // suffix.
    static const CVoFilterDatabase db = [] {
        CVoFilterDatabase d;
        d.LoadDefault();
        const struct {
            const wchar_t* name;
            EVoOpticalFilterPlacement placement;
        } users[] = {
            {L"New", VO_OFP_FILTERBLOCK}, {L"New_1", VO_OFP_EXCITATION},  {L"Gap", VO_OFP_NONE},
            {L"Gap_2", VO_OFP_NONE},      {L"Old", VO_OFP_EMISSION},      {L"Lamp", VO_OFP_NONE},
            {L"Cy9", VO_OFP_FILTERBLOCK}, {L"Cy9 (Ex)", VO_OFP_EMISSION},
        };
        // Each extra filter is a user record with no excitation, emission or mirror spectrum; only
        // its name and placement matter to these tests.
        for (const auto& u : users)
            d.AddFilter(eFilterTypeUser, u.name, -1, -1, -1, u.placement, VO_OFN_ORDINARY,
                        VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
        // Old keeps its base name but shows "Shown", so both strings count as taken; the Old and
        // Shown proposal cases and the UserNameClashes case rely on this.
        unsigned index = 0;
        d.FindFilter(L"Old", index, eNameBase);
        d[index].m_cOpticalFilter.SetUserName(L"Shown");
        return d;
    }();
    return db;
}

// A taken name gets the first free "_n" counted up from 1. Gap gives Gap_1 even though Gap_2
// exists. A free name comes back unchanged. An empty shown name is proposed as New_2, the same as
// "New". Base names and user names both count: Old (shown as Shown) gives Old_1, and Shown gives
// Shown_1.
TEST(EditorNames, ProposesTheFirstFreeName) {
    const struct {
        const wchar_t* shown;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"New_2"},
        {L"New", L"New_2"},
        {L"Gap", L"Gap_1"},
        {L"Shown", L"Shown_1"},
        {L"Old", L"Old_1"},
        {L"FITC", L"FITC_1"},
        {L"My Filter", L"My Filter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, W(ProposeFreeName(c.shown, Database()))) << W(c.shown);
}

// typed is the name in the edit box, placement is the changer's placement, mode is the editor
// mode, and edited is the name of the record being edited. The last three fields are what
// CheckEditorName must return.
struct SNameCase {
    const char* name;
    std::wstring typed;
    EVoOpticalFilterPlacement placement;
    int mode;
    const wchar_t* edited;
    EEditorMessage message;
    std::wstring checked; // the name after the scan
    bool suffixed;
};

// gtest prints only the case name in failure messages instead of dumping the struct.
void PrintTo(const SNameCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorNameCheck : public testing::TestWithParam<SNameCase> {};

// CheckEditorName may change the name: for some placements a clash makes it append the placement
// suffix and check again, so the result carries both the verdict and the name it ended on.
TEST_P(EditorNameCheck, RefusesOrSuffixesAsTheChangerNeeds) {
    const SNameCase& c = GetParam();
    const SNameCheck check =
        CheckEditorName(c.typed.c_str(), Database(), c.placement, c.mode, c.edited);
    EXPECT_EQ(c.message, check.message);
    EXPECT_EQ(c.checked, W(check.name));
    EXPECT_EQ(c.suffixed, check.suffixed);
}

// The editor's mode values, taken from the dialog class, so the tables stay in step with it.
constexpr int kEdit = CVoFilterNewDuplicateDlg::eModeEdit;
constexpr int kNew = CVoFilterNewDuplicateDlg::eModeNew;
constexpr int kDuplicate = CVoFilterNewDuplicateDlg::eModeDuplicate;

// The table sets out the rules. A leading dash or blank is refused as a wrong name. A clash with a
// record at the changer's own placement is refused as typed. For excitation, emission and mirror
// placements, a clash at another placement appends " (Ex)", " (Em)" or " (Mirror)" and scans again
// from the start. Cy9 becomes "Cy9 (Ex)", which is also taken, so it ends as "Cy9 (Ex) (Ex)".
// Other placements never add a suffix. In Edit mode only the record's own name is allowed to
// match. Only the first 255 characters are read.
const SNameCase kNameCases[] = {
    {"Empty", L"", VO_OFP_FILTERBLOCK, kNew, L"", eEditorNameEmpty, L"", false},
    {"LeadingDash", L"-FITC", VO_OFP_FILTERBLOCK, kNew, L"", eEditorNameWrong, L"-FITC", false},
    {"LeadingBlank", L" FITC", VO_OFP_FILTERBLOCK, kNew, L"", eEditorNameWrong, L" FITC", false},
    {"FreeName", L"My Filter", VO_OFP_EXCITATION, kNew, L"", eEditorAccepted, L"My Filter", false},
    {"SamePlacementExists", L"FITC", VO_OFP_FILTERBLOCK, kDuplicate, L"", eEditorNameExists,
     L"FITC", false},
    {"ExcitationSuffixAlsoExists", L"FITC", VO_OFP_EXCITATION, kNew, L"", eEditorNameExists,
     L"FITC (Ex)", true},
    {"EmissionSuffixAlsoExists", L"FITC", VO_OFP_EMISSION, kNew, L"", eEditorNameExists,
     L"FITC (Em)", true},
    {"SuffixedNameIsFree", L"Lamp", VO_OFP_EMISSION, kNew, L"", eEditorAccepted, L"Lamp (Em)",
     true},
    {"MirrorSuffix", L"Lamp", VO_OFP_FILTERBLOCK, kNew, L"", eEditorAccepted, L"Lamp (Mirror)",
     true},
    {"ScanRestartsAfterEachSuffix", L"Cy9", VO_OFP_EXCITATION, kNew, L"", eEditorAccepted,
     L"Cy9 (Ex) (Ex)", true},
    {"UserNameClashes", L"Shown", VO_OFP_EMISSION, kNew, L"", eEditorNameExists, L"Shown", false},
    {"NoSuffixForPlacementNone", L"FITC", VO_OFP_NONE, kNew, L"", eEditorNameExists, L"FITC",
     false},
    {"NoSuffixForIlluminator", L"FITC", VO_OFP_ILLUMINATOR, kNew, L"", eEditorNameExists, L"FITC",
     false},
    {"NoSuffixForCameraChip", L"FITC", VO_OFP_CAMERACHIP, kNew, L"", eEditorNameExists, L"FITC",
     false},
    {"EditKeepingItsName", L"FITC", VO_OFP_EXCITATION, kEdit, L"FITC", eEditorAccepted, L"FITC",
     false},
    {"EditTakingAnotherName", L"FITC", VO_OFP_FILTERBLOCK, kEdit, L"Lamp", eEditorNameExists,
     L"FITC", false},
    {"DuplicateOfItsOwnNameClashes", L"FITC", VO_OFP_FILTERBLOCK, kDuplicate, L"FITC",
     eEditorNameExists, L"FITC", false},
    {"ReadsAt255Characters", std::wstring(300, L'x'), VO_OFP_NONE, kNew, L"", eEditorAccepted,
     std::wstring(255, L'x'), false},
};

// The generator turns each case's name into its test name; gtest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EditorNameCheck, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<SNameCase>& info) {
                             return std::string(info.param.name);
                         });

// Pins the exact texts the user sees. Accepted maps to an empty string and not to null. Placements
// with no suffix return null, which is what stops CheckEditorName from appending one.
TEST(EditorNames, SuffixesAndMessagesAreTheSystemsTexts) {
    EXPECT_STREQ(L" (Ex)", PlacementNameSuffix(VO_OFP_EXCITATION));
    EXPECT_STREQ(L" (Em)", PlacementNameSuffix(VO_OFP_EMISSION));
    EXPECT_STREQ(L" (Mirror)", PlacementNameSuffix(VO_OFP_FILTERBLOCK));
    for (const auto placement : {VO_OFP_NONE, VO_OFP_ILLUMINATOR, VO_OFP_CAMERACHIP})
        EXPECT_EQ(nullptr, PlacementNameSuffix(placement)) << placement;
    const struct {
        EEditorMessage message;
        const wchar_t* text;
    } texts[] = {
        {eEditorAccepted, L""},
        {eEditorNameEmpty, L"The name can't be empty"},
        {eEditorNameWrong, L"Wrong name"},
        {eEditorNameExists, L"This name already exist in databases"},
        {eRowBadValues, L"Bad values!"},
        {eRowTooBig, L"Wavelength value is too big"},
        {eRowBelowPrevious, L"The wavelength can't be less than the previous values."},
        {eRowAfterInfinity,
         L"The previous value is infinity, it is not allowed to define next value!"},
        {eRowUndefined, L"The wavelength is not defined!"},
    };
    for (const auto& t : texts)
        EXPECT_STREQ(t.text, EditorMessageText(t.message)) << t.message;
}

// The three groups go into ValidateRows. The other fields are the expected first fault: the
// message, the group and row that take focus, and whether focus lands on the left field.
struct SRowsCase {
    const char* name;
    SBandGroup excitation, mirror, emission;
    EEditorMessage message;
    EEditorGroup group;
    int row;
    bool focusLeft;
};

void PrintTo(const SRowsCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorRows : public testing::TestWithParam<SRowsCase> {};

// The location is compared only on a refusal; accepted cases fill it with EX, 0 and false just to
// complete the row.
TEST_P(EditorRows, FirstRefusedRowInCheckingOrder) {
    const SRowsCase& c = GetParam();
    SEditorInput input;
    input.groups[eGroupExcitation] = c.excitation;
    input.groups[eGroupMirror] = c.mirror;
    input.groups[eGroupEmission] = c.emission;
    // Checking goes group by group (excitation, mirror, emission) and row by row, and stops at the
    // first fault, so each case fails in exactly one place.
    const SRowFault fault = ValidateRows(input);
    EXPECT_EQ(c.message, fault.message) << W(EditorMessageText(fault.message));
    if (c.message != eEditorAccepted) {
        EXPECT_EQ(c.group, fault.group);
        EXPECT_EQ(c.row, fault.row);
        EXPECT_EQ(c.focusLeft, fault.focusLeft);
    }
}

// kBlank is a checked group with one empty row. kOff is unchecked and holds rows that would be
// refused (1200 too big, "x" not a number), which shows that unchecked groups are never read.
const SBandGroup kBlank = Group(FT, {{L"", L""}});
const SBandGroup kOff = Group(FT, {{L"1200", L"x"}, {L"1", L"1"}}, false);
constexpr EEditorGroup EX = eGroupExcitation;
constexpr EEditorGroup MI = eGroupMirror;
constexpr EEditorGroup EM = eGroupEmission;

// Each row's centre must lie above the previous row's centre. An empty From in the first row uses
// its To, and an empty To uses its From. Row 400–450 (centre 425) followed by 420–430 (also 425)
// is refused, while ""–450 then 440–470 (centre 455) passes. An empty To ends the bands, so any
// later row is refused. An empty From after the first row is undefined. Outside the mirror, 1200
// is too big. The first mirror row is only held to the overall limit. Peaks must rise strictly,
// and an empty peak reads as 0.
const SRowsCase kRowsCases[] = {
    {"RisingBands", Group(FT, {{L"400", L"450"}, {L"460", L"500"}}), kBlank, kOff, eEditorAccepted,
     EX, 0, false},
    {"CentreNotAbovePrevious", Group(FT, {{L"400", L"450"}, {L"420", L"430"}}), kBlank, kOff,
     eRowBelowPrevious, EX, 1, true},
    {"OpenToThenASecondRow", Group(FT, {{L"400", L""}, {L"500", L"600"}}), kBlank, kOff,
     eRowAfterInfinity, EX, 1, false},
    {"OpenFromInALaterRow", Group(FT, {{L"400", L"450"}, {L"", L"600"}}), kBlank, kOff,
     eRowUndefined, EX, 1, false},
    {"OpenFromBeforeUsesPreviousTo", Group(FT, {{L"", L"450"}, {L"440", L"470"}}), kBlank, kOff,
     eEditorAccepted, EX, 0, false},
    {"OpenToInALaterRowUsesItsFrom", Group(FT, {{L"400", L"450"}, {L"425", L""}}), kBlank, kOff,
     eRowBelowPrevious, EX, 1, true},
    {"FirstRowToBelowFrom", Group(FT, {{L"450", L"400"}}), kBlank, kOff, eRowBelowPrevious, EX, 0,
     true},
    {"TooBigInExcitation", Group(FT, {{L"1200", L"1300"}}), kBlank, kOff, eRowTooBig, EX, 0, true},
    {"TooBigInEmission", kOff, kBlank, Group(FT, {{L"400", L"450"}, {L"460", L"1200"}}), eRowTooBig,
     EM, 1, true},
    {"TooBigInASecondMirrorRow", kOff, Group(FT, {{L"400", L"450"}, {L"1200", L""}}), kOff,
     eRowTooBig, MI, 1, true},
    {"FirstMirrorRowIsNotRuled", kOff, Group(FT, {{L"1200", L"1100"}}), kOff, eEditorAccepted, MI,
     0, false},
    {"SecondMirrorRowAgainstTheFirst", kOff, Group(FT, {{L"1200", L"1300"}, {L"400", L"500"}}),
     kOff, eRowBelowPrevious, MI, 1, true},
    {"FirstMirrorRowBeyondAnySpectrum", kOff, Group(FT, {{L"200000", L""}}), kOff, eRowTooBig, MI,
     0, true},
    {"PeaksMustRise", Group(PR, {{L"500", L"20"}, {L"500", L"30"}}), kBlank, kOff, eRowBadValues,
     EX, 1, true},
    {"RisingPeaksWithAnyRange", Group(PR, {{L"500", L"2000"}, {L"510", L""}}), kBlank, kOff,
     eEditorAccepted, EX, 0, false},
    {"EmptyPeaksReadAsZero", Group(PR, {{L"", L"10"}, {L"", L"10"}}), kBlank, kOff, eRowBadValues,
     EX, 1, true},
    {"RangeBeyondAnySpectrum", Group(PR, {{L"500", L"200000"}}), kBlank, kOff, eRowTooBig, EX, 0,
     true},
    {"PastedLetters", Group(FT, {{L"4a0", L"450"}}), kBlank, kOff, eRowBadValues, EX, 0, true},
    {"UncheckedGroupsAreSkipped", kOff, kBlank, kOff, eEditorAccepted, EX, 0, false},
    {"OnlyRowsUpToTheBandCount",
     [] {
         // The second row would be refused, but with the band count cut to 1 it is never checked.
         SBandGroup g = Group(FT, {{L"400", L"450"}, {L"9999", L"x"}});
         g.bands = 1;
         return g;
     }(),
     kBlank, kOff, eEditorAccepted, EX, 0, false},
    {"ExcitationBeforeMirror", Group(FT, {{L"1200", L""}}), Group(FT, {{L"1", L"2"}, {L"", L""}}),
     kOff, eRowTooBig, EX, 0, true},
    {"MirrorBeforeEmission", kOff, Group(FT, {{L"400", L"450"}, {L"", L"500"}}),
     Group(FT, {{L"1200", L""}}), eRowUndefined, MI, 1, false},
};

// Same naming as the name cases.
INSTANTIATE_TEST_SUITE_P(Cases, EditorRows, testing::ValuesIn(kRowsCases),
                         [](const testing::TestParamInfo<SRowsCase>& info) {
                             return std::string(info.param.name);
                         });

// Only -1 is accepted among negatives; it is the value written for an open end, as in "400/2
// -1/3". Beyond that, 0 to 100000 inclusive passes. -0.5, -2, anything over 100000, NaN and
// infinity all fail.
TEST(EditorRows, AcceptableWavelengths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double nm;
        bool acceptable;
    } cases[] = {{-1.0, true},  {0.0, true},   {488.0, true}, {100000.0, true}, {100000.5, false},
                 {-0.5, false}, {-2.0, false}, {nan, false},  {inf, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.acceptable, IsAcceptableWavelength(c.nm)) << c.nm;
}

// points is a spectrum in spectrum_text's "value/code" form. The other fields are the group
// GroupFromSpectrum should return: whether it is checked, its mode, its band count and the text of
// each row.
struct SFillCase {
    const char* name;
    EEditorGroup group;
    const char* points; // nullptr: no spectrum
    bool checked;
    EBandMode mode;
    int bands;
    std::vector<SRowText> rows;
};

void PrintTo(const SFillCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorFill : public testing::TestWithParam<SFillCase> {};

// An empty spectrum object is built even when points is null, but null is what gets passed, so the
// "no spectrum" and "empty spectrum" cases stay distinct.
TEST_P(EditorFill, RowsFromASpectrum) {
    const SFillCase& c = GetParam();
    const CVoOpticalFilterSpectrum spectrum = c.points ? Spectrum(c.points) : Spectrum("");
    const SBandGroup g = GroupFromSpectrum(c.group, c.points ? &spectrum : nullptr);
    EXPECT_EQ(c.checked, g.checked);
    EXPECT_EQ(c.mode, g.mode);
    EXPECT_EQ(c.bands, g.bands);
    // Every row up to kEditorRows is compared; rows past the expected list must be empty, so stale
    // text would fail the test.
    for (int row = 0; row < kEditorRows; ++row) {
        const SRowText expected =
            row < static_cast<int>(c.rows.size()) ? c.rows[row] : SRowText{L"", L""};
        EXPECT_EQ(expected.left, W(g.rows[row].left)) << "row " << row;
        EXPECT_EQ(expected.right, W(g.rows[row].right)) << "row " << row;
    }
}

// Ten points making five From/To bands, one more than the editor's rows can show.
const char kFiveBands[] = "400/2 410/3 420/2 430/3 440/2 450/3 460/2 470/3 480/2 490/3";

// A -1 point shows as an empty field. A lone To gets an empty From, and each lone From gets its
// own row. Values are rounded to whole nanometres (400.6 shows as 401, 450.4 as 450). The last
// point sets the mode, so the mixed case shows in From/To with its peak and range values placed in
// the first row's fields. Only four bands are kept. With no points, the group shows one empty row;
// excitation and emission are then unchecked, but the mirror stays checked.
const SFillCase kFillCases[] = {
    {"PeakAndRange", EX, "525/4 50/5", true, PR, 1, {{L"525", L"50"}}},
    {"FromAndOpenTo", EM, "400/2 -1/3", true, FT, 1, {{L"400", L""}}},
    {"OpenFromAndTo", EX, "-1/2 420/3", true, FT, 1, {{L"", L"420"}}},
    {"LoneTo", EM, "600/3", true, FT, 1, {{L"", L"600"}}},
    {"LoneFroms", EM, "500/2 600/2", true, FT, 2, {{L"500", L""}, {L"600", L""}}},
    {"PeaksWithoutRange", EX, "500/4 600/4", true, PR, 2, {{L"500", L""}, {L"600", L""}}},
    {"OpenRange", EX, "500/4 -1/5", true, PR, 1, {{L"500", L""}}},
    {"RoundedToWholeNanometres", EX, "400.6/2 450.4/3", true, FT, 1, {{L"401", L"450"}}},
    {"LastPointChoosesTheMode",
     EX,
     "500/4 50/5 600/2 650/3",
     true,
     FT,
     2,
     {{L"500", L"50"}, {L"600", L"650"}}},
    {"FiveBandsShowFour",
     MI,
     kFiveBands,
     true,
     FT,
     4,
     {{L"400", L"410"}, {L"420", L"430"}, {L"440", L"450"}, {L"460", L"470"}}},
    {"NoExcitationSpectrum", EX, nullptr, false, FT, 1, {}},
    {"EmptyEmissionSpectrum", EM, "", false, FT, 1, {}},
    {"EmptyMirrorSpectrum", MI, "", true, FT, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorFill, testing::ValuesIn(kFillCases),
                         [](const testing::TestParamInfo<SFillCase>& info) {
                             return std::string(info.param.name);
                         });

// Spectra written as the editor writes them come back unchanged through its rows; one with more
// than four bands keeps its first four.
TEST(EditorFill, RowsGiveTheSpectrumBack) {
    const struct {
        const char* points;
        const char* expected;
    } cases[] = {
        {"400/2 450/3 460/2 500/3", "400/2 450/3 460/2 500/3"},
        {"400/2 -1/3", "400/2 -1/3"},
        {"-1/2 420/3", "-1/2 420/3"},
        {"525/4 50/5 600/4 20/5", "525/4 50/5 600/4 20/5"},
        {kFiveBands, "400/2 410/3 420/2 430/3 440/2 450/3 460/2 470/3"},
        {"500/4 -1/5", "500/4 0/5"}, // an empty Range field is 0
    };
    for (const auto& c : cases) {
        const CVoOpticalFilterSpectrum spectrum = Spectrum(c.points);
        // Round trip through the rows. A spectrum with four bands or fewer comes back point for
        // point, and kFiveBands loses its fifth band because the rows hold only four.
        const CVoOpticalFilterSpectrum back =
            SpectrumFromGroup(GroupFromSpectrum(eGroupExcitation, &spectrum));
        EXPECT_EQ(c.expected, Describe(&back)) << c.points;
    }
}

// The shown text is read as a number (empty reads as 0), the step is added, and the result is
// clamped to 1..4. A beep means the clamp changed the result: "1" minus 1 gives 0 and so becomes 1
// with a beep, and "9" minus 1 gives 8 and so becomes 4 with a beep.
TEST(EditorBands, StepsAndTypedCountsStayWithinOneToFour) {
    const struct {
        const wchar_t* shown;
        int step;
        int bands;
        bool beep;
    } steps[] = {{L"1", +1, 2, false}, {L"3", +1, 4, false}, {L"4", +1, 4, true},
                 {L"2", -1, 1, false}, {L"1", -1, 1, true},  {L"", +1, 1, false},
                 {L"", -1, 1, true},   {L"9", +1, 4, true},  {L"9", -1, 4, true}};
    for (const auto& s : steps) {
        const SBandStep step = StepBandCount(s.shown, s.step);
        EXPECT_EQ(s.bands, step.bands) << W(s.shown) << " " << s.step;
        EXPECT_EQ(s.beep, step.beep) << W(s.shown) << " " << s.step;
        EXPECT_EQ(CVoStringW::Formatted(L"%d", s.bands), BandCountText(step.bands));
    }
    // Typed counts are clamped the same way. Empty or non-numeric text gives 1, and a value too
    // big for an int still gives 4.
    const struct {
        const wchar_t* typed;
        int bands;
    } typed[] = {{L"0", 1}, {L"3", 3}, {L"5", 4}, {L"", 1}, {L"x", 1}, {L"99999999999999", 4}};
    for (const auto& t : typed)
        EXPECT_EQ(t.bands, HoldBandCount(t.typed)) << W(t.typed);
}

// In a checked group the radios and the band box are enabled, and rows are enabled up to the band
// count, at most four, even with a count of 9. An unchecked group disables everything regardless
// of its count.
TEST(EditorBands, RowsTakeInputUpToTheCountOfACheckedGroup) {
    const struct {
        bool checked;
        int bands;
        bool rows[kEditorRows];
    } cases[] = {{true, 1, {true, false, false, false}},
                 {true, 3, {true, true, true, false}},
                 {true, 4, {true, true, true, true}},
                 {true, 9, {true, true, true, true}},
                 {false, 4, {false, false, false, false}}};
    for (const auto& c : cases) {
        SBandGroup g;
        g.checked = c.checked;
        g.bands = c.bands;
        const SGroupEnabling e = GroupEnabling(g);
        EXPECT_EQ(c.checked, e.radios) << c.bands;
        EXPECT_EQ(c.checked, e.bands) << c.bands;
        for (int row = 0; row < kEditorRows; ++row)
            EXPECT_EQ(c.rows[row], e.rows[row]) << c.checked << " " << c.bands << " " << row;
    }
    // The To label's leading spaces are part of the label text.
    EXPECT_STREQ(L"From", RowLabels(eBandsFromTo).left);
    EXPECT_STREQ(L"     To", RowLabels(eBandsFromTo).right);
    EXPECT_STREQ(L"Peak", RowLabels(eBandsPeakRange).left);
    EXPECT_STREQ(L"Range", RowLabels(eBandsPeakRange).right);
}

// A null argument means the filter gets no spectrum of that kind. Each spectrum object is still
// built, so the pointers passed in stay valid until the constructor returns.
CVoOpticalFilter FilterWith(const wchar_t* name, const char* excitation, const char* emission,
                            const char* mirror) {
    const CVoOpticalFilterSpectrum ex = Spectrum(excitation ? excitation : "");
    const CVoOpticalFilterSpectrum em = Spectrum(emission ? emission : "");
    const CVoOpticalFilterSpectrum mi = Spectrum(mirror ? mirror : "");
    return CVoOpticalFilter(name, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0x123456,
                            excitation ? &ex : nullptr, emission ? &em : nullptr,
                            mirror ? &mi : nullptr);
}

// Each row sets a mode and a title suffix and lists the expected title, shown name and excitation
// group. The filter given has emission and mirror spectra but no excitation spectrum.
TEST(EditorOpening, TitleNameAndGroupsPerMode) {
    // A known excitation-wheel changer; its placement is written into the editor on every opening.
    const SEditorChanger excitationWheel{true, VO_OFP_EXCITATION, eVoFilterTypeExcitationWheel};
    const struct {
        const char* name;
        int mode;
        bool propose;
        const wchar_t* suffix;
        const wchar_t* title;
        const wchar_t* shownName;
        bool excitationChecked;
        EBandMode excitationMode;
    } cases[] = {
        {"New", kNew, true, L"Turret", L"New User Filter - Turret", L"FITC_1", true, FT},
        {"Edit", kEdit, false, L"", L"Edit Filter", L"FITC", false, FT},
        {"EditIgnoresTheProposal", kEdit, true, L"", L"Edit Filter", L"FITC", false, FT},
        {"Duplicate", kDuplicate, true, L"", L"Duplicate Filter", L"FITC_1", false, FT},
        {"UnknownModeKeepsTheTitle", 7, false, L"X", L"User Filter - X", L"FITC", true, FT},
    };
    for (const auto& c : cases) {
        // A new editor for each case, because OpenEditor writes m_eChangerPlacement and
        // m_strEditedName back into it.
        CVoFilterNewDuplicateDlg editor;
        editor.m_eMode = c.mode;
        editor.m_bProposeName = c.propose;
        editor.m_strTitleSuffix = c.suffix;
        editor.m_cEditFilter = FilterWith(L"FITC", nullptr, "515/2 555/3", "505/2");
        const SEditorOpening o = OpenEditor(editor, excitationWheel, Database(), L"User Filter");
        EXPECT_EQ(c.title, W(o.title)) << c.name;
        EXPECT_EQ(c.shownName, W(o.name)) << c.name;
        EXPECT_EQ(VO_OFP_EXCITATION, editor.m_eChangerPlacement) << c.name;
        EXPECT_EQ(c.mode == kEdit ? L"FITC" : L"", W(editor.m_strEditedName)) << c.name;
        EXPECT_FALSE(o.turretCaptions) << c.name;
        EXPECT_EQ(c.excitationChecked, o.groups[EX].checked) << c.name;
        EXPECT_EQ(c.excitationMode, o.groups[EX].mode) << c.name;
        // Only Edit and Duplicate fill the groups from the filter. Because the filter has no
        // excitation spectrum, excitation is then unchecked, while New leaves it checked and
        // empty. Only Edit records the edited name, and Edit never takes a proposal even when
        // m_bProposeName is set.
        const bool filled = c.mode == kEdit || c.mode == kDuplicate;
        EXPECT_EQ(filled ? L"515" : L"", W(o.groups[EM].rows[0].left)) << c.name;
        EXPECT_EQ(filled ? L"505" : L"", W(o.groups[MI].rows[0].left)) << c.name;
        EXPECT_TRUE(o.groups[EM].checked && o.groups[MI].checked) << c.name;
    }
}

// With no known changer, the editor keeps its placement and proposes no name, even though "New" is
// taken. A known turret sets the placement, proposes New_2 and switches to the turret captions.
TEST(EditorOpening, TheChangerDecidesPlacementCaptionsAndTheProposal) {
    CVoFilterNewDuplicateDlg editor;
    editor.m_eChangerPlacement = VO_OFP_ILLUMINATOR;
    editor.m_cEditFilter = FilterWith(L"New", nullptr, nullptr, nullptr);
    SEditorOpening o = OpenEditor(editor, SEditorChanger{}, Database(), L"");
    EXPECT_EQ(VO_OFP_ILLUMINATOR, editor.m_eChangerPlacement) << "no changer: kept";
    EXPECT_EQ(L"New", W(o.name)) << "no changer: no proposal";

    o = OpenEditor(editor, {true, VO_OFP_FILTERBLOCK, eVoFilterTypeFilterBlockTurret}, Database(),
                   L"");
    EXPECT_TRUE(o.turretCaptions);
    EXPECT_EQ(VO_OFP_FILTERBLOCK, editor.m_eChangerPlacement);
    EXPECT_EQ(L"New_2", W(o.name));
    EXPECT_STREQ(L"Emission Reflecting from Mirror", TurretExcitationCaption());
    EXPECT_STREQ(L"Emission Passing through Mirror", TurretEmissionCaption());

    // ChangerOfEditor is known only when the editor has a browser and that browser has an owner
    // dialog; placement and kind then come from that dialog.
    CVoFilterDialog changer(nullptr);
    changer.SetChangerPosition(VO_OFP_EMISSION, false);
    CVoFiltersDatabaseDlg browser;
    editor.m_pBrowser = &browser;
    EXPECT_FALSE(ChangerOfEditor(editor).known) << "a browser without its changer";
    browser.m_pOwner = &changer;
    const SEditorChanger known = ChangerOfEditor(editor);
    EXPECT_TRUE(known.known);
    EXPECT_EQ(VO_OFP_EMISSION, known.placement);
    EXPECT_EQ(changer.GetChangerType(), known.kind);
}

// Builds the editor's input: the typed name and the three groups, each in its own slot.
SEditorInput Input(const wchar_t* name, SBandGroup excitation, SBandGroup mirror,
                   SBandGroup emission) {
    SEditorInput input;
    input.name = name;
    input.groups[EX] = excitation;
    input.groups[MI] = mirror;
    input.groups[EM] = emission;
    return input;
}

// New mode takes the typed name, the changer's placement and a bandpass type. The blank mirror row
// is still written, and its empty From and To come out as open ends (-1).
TEST(EditorOk, BuildsTheNewFilterWithItsColour) {
    CVoFilterNewDuplicateDlg editor;
    editor.m_eMode = kNew;
    editor.m_eChangerPlacement = VO_OFP_FILTERBLOCK;
    const SEditorVerdict v =
        AcceptEditor(editor,
                     Input(L"Mine", Group(FT, {{L"400", L"450"}, {L"460", L"500"}}), kBlank,
                           Group(PR, {{L"590", L"40"}})),
                     Database());
    ASSERT_EQ(eEditorAccepted, v.message);
    EXPECT_FALSE(v.nameChanged);
    EXPECT_EQ(L"Mine", W(editor.m_strFilterName));
    const CVoOpticalFilter& f = editor.m_cEditFilter;
    EXPECT_EQ(L"Mine", W(f.GetName()));
    EXPECT_EQ(VO_OFP_FILTERBLOCK, f.GetPlacement());
    EXPECT_EQ(VO_OFST_BANDPASS, f.GetSpectrumType());
    EXPECT_EQ("400/2 450/3 460/2 500/3", Describe(f.GetExcitationSpectrum()));
    EXPECT_EQ("590/4 40/5", Describe(f.GetEmissionSpectrum()));
    EXPECT_EQ("-1/2 -1/3", Describe(f.GetMirrorSpectrum()));
    EXPECT_EQ(0xFF00FFu, f.GetColor()) << "red from the peak, blue from the range";
}

// Edit keeps the record's original name. An unchecked excitation group leaves an empty spectrum
// rather than the old one. The colour is computed from the emission spectrum built from the rows.
TEST(EditorOk, EditKeepsTheRecordsIdentityAndItsMissingMirror) {
    CVoFilterNewDuplicateDlg editor;
    editor.m_eMode = kEdit;
    editor.m_eChangerPlacement = VO_OFP_EMISSION;
    editor.m_strEditedName = L"FITC";
    editor.m_cEditFilter = FilterWith(L"FITC", "465/2 495/3", "515/2 555/3", nullptr);
    const SEditorVerdict v =
        AcceptEditor(editor,
                     Input(L"FITC", Group(FT, {{L"1", L"2"}}, false), Group(FT, {{L"505", L""}}),
                           Group(FT, {{L"520", L""}})),
                     Database());
    ASSERT_EQ(eEditorAccepted, v.message);
    const CVoOpticalFilter& f = editor.m_cEditFilter;
    EXPECT_EQ(L"FITC", W(f.GetOriginalName()));
    EXPECT_EQ(VO_OFP_EMISSION, f.GetPlacement());
    EXPECT_EQ("", Describe(f.GetExcitationSpectrum())) << "unchecked: emptied";
    EXPECT_EQ("520/2 -1/3", Describe(f.GetEmissionSpectrum()));
    EXPECT_EQ("", Describe(f.GetMirrorSpectrum())) << "the mirror rows are not taken";
    EXPECT_EQ(ColorFromSpectrum(f.GetEmissionSpectrum()), f.GetColor());
}

// A refused OK writes nothing into the editor's name or filter. The verdict says where focus goes:
// the name box for a name fault, the left field for a row below the previous one, and nowhere for
// a row after an open end.
TEST(EditorOk, ARefusalSaysWhereTheFocusGoesAndBuildsNothing) {
    const CVoOpticalFilter original = FilterWith(L"FITC", "465/2 495/3", "515/2 555/3", "505/2");
    CVoFilterNewDuplicateDlg editor;
    editor.m_eMode = kDuplicate;
    editor.m_eChangerPlacement = VO_OFP_EXCITATION;
    editor.m_cEditFilter = original;

    // In Duplicate mode at an excitation placement, FITC clashes and is suffixed, but "FITC (Ex)"
    // is taken too, so the suffixed name comes back with nameChanged set for the dialog to show.
    SEditorVerdict v = AcceptEditor(editor, Input(L"FITC", kBlank, kBlank, kBlank), Database());
    EXPECT_EQ(eEditorNameExists, v.message);
    EXPECT_TRUE(v.nameChanged);
    EXPECT_EQ(L"FITC (Ex)", W(v.name));
    EXPECT_EQ(SEditorVerdict::eFocusName, v.focus);
    EXPECT_TRUE(editor.m_strFilterName.IsEmpty());

    v = AcceptEditor(
        editor, Input(L"Fresh", Group(FT, {{L"400", L"450"}, {L"420", L"430"}}), kBlank, kBlank),
        Database());
    EXPECT_EQ(eRowBelowPrevious, v.message);
    EXPECT_EQ(SEditorVerdict::eFocusRowLeft, v.focus);
    EXPECT_EQ(EX, v.group);
    EXPECT_EQ(1, v.row);

    v = AcceptEditor(editor,
                     Input(L"Fresh", Group(FT, {{L"400", L""}, {L"500", L"600"}}), kBlank, kBlank),
                     Database());
    EXPECT_EQ(eRowAfterInfinity, v.message);
    EXPECT_EQ(SEditorVerdict::eFocusNone, v.focus);
    EXPECT_EQ(L"FITC", W(editor.m_cEditFilter.GetName())) << "the filter is untouched";
    EXPECT_EQ("465/2 495/3", Describe(editor.m_cEditFilter.GetExcitationSpectrum()));
}

// Rectangles as the dialog lays them out: mirror on top, then excitation, then emission.
TEST(EditorLayout, OneGroupMovesUpToTheMirrorsPlace) {
    const SEditorRect mirror{12, 45, 470, 171};
    const SEditorRect excitation{12, 182, 470, 308};
    const SEditorRect emission{12, 318, 470, 444};
    const struct {
        EVoOpticalFilterPlacement placement;
        bool oneGroup;
        EEditorGroup kept;
    } cases[] = {{VO_OFP_EXCITATION, true, EX},   {VO_OFP_EMISSION, true, EM},
                 {VO_OFP_NONE, false, EX},        {VO_OFP_FILTERBLOCK, false, EX},
                 {VO_OFP_ILLUMINATOR, false, EX}, {VO_OFP_CAMERACHIP, false, EX}};
    // With an excitation or emission placement, only that group is kept; it moves up to the
    // mirror's top and keeps its height. For excitation the group shift is 45 − 182 = −137. The
    // buttons and the window bottom both rise by the 318 − 45 = 273 between the emission and
    // mirror tops, so the bottom goes from 600 to 327. Other placements change nothing.
    for (const auto& c : cases) {
        const SEditorLayout l = EditorLayout(c.placement, mirror, excitation, emission);
        EXPECT_EQ(c.oneGroup, l.oneGroup) << c.placement;
        const SEditorRect window{100, 50, 600, 600};
        if (!c.oneGroup) {
            EXPECT_EQ(0, l.groupShift);
            EXPECT_EQ(0, l.buttonShift);
            EXPECT_EQ(window.bottom, WindowAfterLayout(window, l).bottom);
            for (int g = 0; g < kEditorGroups; ++g)
                EXPECT_FALSE(l.hidden[g]) << c.placement << " " << g;
            continue;
        }
        EXPECT_EQ(c.kept, l.kept);
        for (int g = 0; g < kEditorGroups; ++g)
            EXPECT_EQ(g != c.kept, l.hidden[g]) << c.placement << " " << g;
        const SEditorRect& kept = c.kept == EX ? excitation : emission;
        const SEditorRect moved = MovedDown(kept, l.groupShift);
        EXPECT_EQ(mirror.top, moved.top);
        EXPECT_EQ(kept.bottom - kept.top, moved.bottom - moved.top);
        EXPECT_EQ(-(emission.top - mirror.top), l.buttonShift);
        const SEditorRect shrunk = WindowAfterLayout(window, l);
        EXPECT_EQ(window.top, shrunk.top);
        EXPECT_EQ(window.bottom - (emission.top - mirror.top), shrunk.bottom);
    }
}

// CentredLeft centres the first rectangle's width within the second: 100 + (500 − 200) / 2 = 250.
// The result can be negative: 0 + (300 − 400) / 2 = −50. Widening by 100 moves the right edge from
// 120 to 320 and leaves the other edges as they were.
TEST(EditorLayout, CentringAndTurretCheckBoxes) {
    EXPECT_EQ(250, CentredLeft({0, 0, 200, 100}, {100, 10, 600, 300}));
    EXPECT_EQ(-50, CentredLeft({0, 0, 400, 100}, {0, 10, 300, 300}));
    const SEditorRect widened = WidenedCheckBox({20, 40, 120, 57}, 100);
    EXPECT_EQ(20, widened.left);
    EXPECT_EQ(320, widened.right);
    EXPECT_EQ(40, widened.top);
    EXPECT_EQ(57, widened.bottom);
}

// Pins the control IDs each group uses. The mirror group's caption is a plain label, while the
// other two groups' captions are the check boxes that GroupEnabling follows.
TEST(EditorControls, GroupsUseTheTemplatesIds) {
    EXPECT_EQ(1059, EditorGroupControls(MI).frame);
    EXPECT_EQ(1034, EditorGroupControls(MI).caption);
    EXPECT_FALSE(EditorGroupControls(MI).captionIsCheckBox);
    EXPECT_EQ(1072, EditorGroupControls(MI).bands);
    EXPECT_EQ(2201, EditorGroupControls(EX).caption);
    EXPECT_EQ(1055, EditorGroupControls(EX).bands);
    EXPECT_EQ(1157, EditorGroupControls(EX).left);
    EXPECT_EQ(1213, EditorGroupControls(EX).rightLabel);
    EXPECT_EQ(2203, EditorGroupControls(EM).caption);
    EXPECT_EQ(1090, EditorGroupControls(EM).fromTo);
    EXPECT_EQ(1082, EditorGroupControls(EM).right);
}

} // namespace
