/*
 * Implements the filter editor's rules as plain functions over the structures the window reads
 * from and writes to its controls. Typed fields become numbers through ReadField and FieldValue.
 * GroupFromSpectrum turns a filter's spectra into rows, and SpectrumFromGroup turns rows back into
 * points. When OK is pressed, AcceptEditor runs CheckEditorName, then ValidateRows (CheckRow and
 * CheckBandRules for each row), then BuildEditedFilter, and then recolours the filter. OpenEditor
 * must run first, because it stores the changer placement and, in Edit mode, the edited name in
 * the editor, and AcceptEditor reads both back from there.
 */
#include "dialogs/filterdialognewduplicate/filternewduplicate_model.h"

#include "database/filter_rules.h"
#include "dialogs/common/translate.h"

#include "filtergui/filter_dialog.h"
#include "filtergui/filters_database_dlg.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {


// Indexed by EEditorGroup, so the entries must stay in the order Excitation, Mirror, Emission.
// Only the Mirror entry has a plain label as its caption, so its captionIsCheckBox is false.
constexpr SEditorGroupControls kGroupControls[kEditorGroups] = {
    {IDC_EDITOR_EXCITATION_FRAME, IDC_EDITOR_EXCITATION_CHECK, true,
     IDC_EDITOR_EXCITATION_BANDS_LABEL, IDC_EDITOR_EXCITATION_BANDS, IDC_EDITOR_EXCITATION_FROMTO,
     IDC_EDITOR_EXCITATION_PEAKRANGE, IDC_EDITOR_EXCITATION_LEFT, IDC_EDITOR_EXCITATION_RIGHT,
     IDC_EDITOR_EXCITATION_LEFT_LABEL, IDC_EDITOR_EXCITATION_RIGHT_LABEL},
    {IDC_EDITOR_MIRROR_FRAME, IDC_EDITOR_MIRROR_LABEL, false, IDC_EDITOR_MIRROR_BANDS_LABEL,
     IDC_EDITOR_MIRROR_BANDS, IDC_EDITOR_MIRROR_FROMTO, IDC_EDITOR_MIRROR_PEAKRANGE,
     IDC_EDITOR_MIRROR_LEFT, IDC_EDITOR_MIRROR_RIGHT, IDC_EDITOR_MIRROR_LEFT_LABEL,
     IDC_EDITOR_MIRROR_RIGHT_LABEL},
    {IDC_EDITOR_EMISSION_FRAME, IDC_EDITOR_EMISSION_CHECK, true, IDC_EDITOR_EMISSION_BANDS_LABEL,
     IDC_EDITOR_EMISSION_BANDS, IDC_EDITOR_EMISSION_FROMTO, IDC_EDITOR_EMISSION_PEAKRANGE,
     IDC_EDITOR_EMISSION_LEFT, IDC_EDITOR_EMISSION_RIGHT, IDC_EDITOR_EMISSION_LEFT_LABEL,
     IDC_EDITOR_EMISSION_RIGHT_LABEL},
};

// Indexed by EEditorMessage, so the entries must keep that enum's order. The empty entry 0 stands
// for eEditorAccepted and is never handed out. The strings are only marked here and are translated
// by Tr when EditorMessageText looks them up.
constexpr const wchar_t* kMessages[] = {
    L"",
    TR_NOOP(L"The name can't be empty"),
    TR_NOOP(L"Wrong name"),
    TR_NOOP(L"This name already exist in databases"),
    TR_NOOP(L"Bad values!"),
    TR_NOOP(L"Wavelength value is too big"),
    TR_NOOP(L"The wavelength can't be less than the previous values."),
    TR_NOOP(L"The previous value is infinity, it is not allowed to define next value!"),
    TR_NOOP(L"The wavelength is not defined!"),
};

// Band counts run from 1 to the number of editor rows, so a count can never address a row that
// does not exist.
constexpr int kMinBands = 1;
constexpr int kMaxBands = kEditorRows;
// Above this a From or To value is refused, whatever the wavelength rule allows.
constexpr double kMaxBandEdge = 1000.0;

// For example, 0 becomes 1 and 7 becomes 4.
int HeldBands(int bands) {
    return std::clamp(bands, kMinBands, kMaxBands);
}

// A field as typed: empty, a whole number (digits only, blanks around it ignored), or
// something else (pasted text: the edits stop only typed non-digits).
struct SField {
    enum EKind { eEmpty, eNumber, eUnreadable } kind = eEmpty;
    double value = 0.0;
};

// For example, "  42 " reads as the number 42, while "4.5" and "-3" are unreadable because '.' and
// '-' are not digits.
SField ReadField(const CVoStringW& text) {
    CVoStringW trimmed = text;
    trimmed.Trim();
    SField field;
    if (trimmed.IsEmpty())
        return field;
    for (int i = 0; i < trimmed.GetLength(); ++i) {
        const wchar_t c = trimmed.GetAt(i);
        if (c < L'0' || c > L'9')
            return {SField::eUnreadable, 0.0};
        // Runs on to infinity for absurd lengths, which the wavelength rule refuses.
        field.value = field.value * 10.0 + (c - L'0');
    }
    field.kind = SField::eNumber;
    return field;
}

// The value a readable field stands for in a mode: an empty one is an open end in From-To
// mode and 0 in Peak/Range mode.
double FieldValue(const SField& field, EBandMode mode) {
    // An unreadable field also falls through to this line, but CheckRow refuses such fields before
    // their value is used.
    if (field.kind == SField::eNumber)
        return field.value;
    return mode == eBandsFromTo ? VO_OF_OPEN_END : 0.0;
}

// The first record (in index order) whose shown or base name is name.
bool FirstRecordNamed(const CVoFilterDatabase& db, const CVoStringW& name, unsigned& index) {
    // FindFilter reports a match by returning 0. When both the base name and the shown name match,
    // the lower index wins: a base match at 5 and a shown match at 2 give 2.
    unsigned byBase = 0;
    unsigned byShown = 0;
    const bool base = db.FindFilter(name, byBase, eNameBase) == 0;
    const bool shown = db.FindFilter(name, byShown, eNameShown) == 0;
    if (!base && !shown)
        return false;
    index = !base ? byShown : !shown ? byBase : std::min(byBase, byShown);
    return true;
}

// The index passed in comes from FirstRecordNamed, so it is always below the record count.
EVoOpticalFilterPlacement PlacementOfRecord(const CVoFilterDatabase& db, unsigned index) {
    // Indexing below the count neither grows nor changes the table.
    return const_cast<CVoFilterDatabase&>(db)[index].m_cOpticalFilter.GetPlacement();
}

// Only From, To and Range points can be open ends, so an open-end value on a Peak point is still
// printed. The format rounds, so 532.6 is shown as "533".
CVoStringW FormatWavelength(const SVoOFSpectrumPoint& point) {
    const bool openable = point.m_eType == VO_OFSP_FROM || point.m_eType == VO_OFSP_TO ||
                          point.m_eType == VO_OFSP_RANGE;
    if (openable && point.m_dWavelength == VO_OF_OPEN_END)
        return CVoStringW();
    return CVoStringW::Formatted(L"%.0lf", point.m_dWavelength);
}

// Integer division as the rows' centres are computed: whole nanometres.
long long Centre(double from, double to) {
    // For example, from 500 to 551 gives 500 + 51/2 = 525, because the integer division drops the
    // half.
    const auto f = static_cast<long long>(from);
    const auto t = static_cast<long long>(to);
    return f + (t - f) / 2;
}

SRowFault Fault(EEditorMessage message, EEditorGroup group, int row, bool focusLeft) {
    SRowFault fault;
    fault.message = message;
    fault.group = group;
    fault.row = row;
    fault.focusLeft = focusLeft;
    return fault;
}

// The rules of a row after the first in Peak/Range mode and of every row in From-To mode.
SRowFault CheckBandRules(const SBandGroup& g, EEditorGroup group, int row, double f, double t) {
    const auto fault = [&](EEditorMessage message, bool focusLeft) {
        return Fault(message, group, row, focusLeft);
    };
    // Row 0 has no predecessor, so every rule that compares with a previous row is skipped for it.
    const SBandRow* previous = row > 0 ? &g.rows[row - 1] : nullptr;
    if (g.mode == eBandsPeakRange) {
        if (previous && f <= FieldValue(ReadField(previous->left), g.mode))
            return fault(eRowBadValues, true);
        return {};
    }
    if (f > kMaxBandEdge || t > kMaxBandEdge)
        return fault(eRowTooBig, true);
    if (!previous) {
        if (f != VO_OF_OPEN_END && t != VO_OF_OPEN_END && t < f)
            return fault(eRowBelowPrevious, true);
        return {};
    }
    const double fp = FieldValue(ReadField(previous->left), g.mode);
    const double tp = FieldValue(ReadField(previous->right), g.mode);
    // The focus stays where it is for this refusal and for eRowUndefined, since no single edit of
    // this row is to blame.
    if (tp == VO_OF_OPEN_END)
        return fault(eRowAfterInfinity, false);
    const long long previousCentre =
        fp == VO_OF_OPEN_END ? static_cast<long long>(tp) : Centre(fp, tp);
    if (f == VO_OF_OPEN_END)
        return fault(eRowUndefined, false);
    // A row with an open To is placed at its From, so 600 with an empty To has centre 600.
    const long long centre = t == VO_OF_OPEN_END ? static_cast<long long>(f) : Centre(f, t);
    if (centre <= previousCentre)
        return fault(eRowBelowPrevious, true);
    return {};
}

// One row; the first Mirror row is checked only for what a spectrum cannot hold.
SRowFault CheckRow(const SBandGroup& g, EEditorGroup group, int row) {
    const SField left = ReadField(g.rows[row].left);
    const SField right = ReadField(g.rows[row].right);
    if (left.kind == SField::eUnreadable || right.kind == SField::eUnreadable)
        return Fault(eRowBadValues, group, row, true);
    const double f = FieldValue(left, g.mode);
    const double t = FieldValue(right, g.mode);
    if (group != eGroupMirror || row > 0) {
        const SRowFault fault = CheckBandRules(g, group, row, f, t);
        if (fault.message != eEditorAccepted)
            return fault;
    }
    if (!IsAcceptableWavelength(f) || !IsAcceptableWavelength(t))
        return Fault(eRowTooBig, group, row, true);
    return {};
}

} // namespace

const SEditorGroupControls& EditorGroupControls(EEditorGroup group) {
    // An out-of-range group value is clamped to a valid entry rather than reading past the table.
    return kGroupControls[std::clamp(static_cast<int>(group), 0, kEditorGroups - 1)];
}

SRowLabels RowLabels(EBandMode mode) {
    if (mode == eBandsPeakRange)
        return {Tr(L"Peak"), Tr(L"Range")};
    // The leading blanks in "     To" are part of the text passed to Tr, so any translation entry
    // must use the same string.
    return {Tr(L"From"), Tr(L"     To")};
}

// The rows are enabled through HeldBands, so a count of 9 enables all four rows and a count of 2
// enables rows 0 and 1.
SGroupEnabling GroupEnabling(const SBandGroup& group) {
    SGroupEnabling enabling;
    if (!group.checked)
        return enabling;
    enabling.radios = true;
    enabling.bands = true;
    for (int row = 0; row < kEditorRows; ++row)
        enabling.rows[row] = row < HeldBands(group.bands);
    return enabling;
}

// For example, "4" with a step of +1 wants 5, is held at 4 and beeps. An empty field stepped by +1
// gives 1 with no beep, and stepped by -1 wants -1, gives 1 and beeps.
SBandStep StepBandCount(const CVoStringW& shown, int step) {
    const SField field = ReadField(shown);
    // Anything far out of range only needs to stay far out of range.
    const double current = field.kind == SField::eNumber ? std::min(field.value, 1000.0) : 0.0;
    const int wanted = static_cast<int>(current) + step;
    const int bands = HeldBands(wanted);
    return {bands, bands != wanted};
}

// For example, "0" becomes 1 and "12" becomes 4.
int HoldBandCount(const CVoStringW& shown) {
    const SField field = ReadField(shown);
    if (field.kind != SField::eNumber)
        return kMinBands;
    return HeldBands(static_cast<int>(std::min(field.value, 1000.0)));
}

CVoStringW BandCountText(int bands) {
    return CVoStringW::Formatted(L"%d", bands);
}

SEditorChanger ChangerOfEditor(const CVoFilterNewDuplicateDlg& editor) {
    SEditorChanger changer;
    // Without a browser or its owner, the changer stays unknown with its default placement and
    // kind, and OpenEditor then leaves the editor's placement unchanged.
    if (!editor.m_pBrowser || !editor.m_pBrowser->m_pOwner)
        return changer;
    const CVoFilterDialog& owner = *editor.m_pBrowser->m_pOwner;
    changer.known = true;
    changer.placement = owner.GetPlacement();
    changer.kind = owner.GetChangerType();
    return changer;
}

SEditorOpening OpenEditor(CVoFilterNewDuplicateDlg& editor, const SEditorChanger& changer,
                          const CVoFilterDatabase& db, const CVoStringW& windowTitle) {
    SEditorOpening opening;
    // The placement is stored in the editor because CheckEditorName and BuildEditedFilter read it
    // later through AcceptEditor.
    if (changer.known)
        editor.m_eChangerPlacement = changer.placement;
    opening.turretCaptions = changer.known && changer.kind == eVoFilterTypeFilterBlockTurret;
    const CVoOpticalFilter& filter = editor.m_cEditFilter;
    opening.name = filter.GetName();
    // A proposed name is only made when a changer is known. In Edit mode it is overwritten just
    // below by the filter's own name.
    if (editor.m_bProposeName && changer.known)
        opening.name = ProposeFreeName(opening.name, db);
    opening.title = EditorTitle(editor.m_eMode, windowTitle, editor.m_strTitleSuffix);
    if (editor.m_eMode == CVoFilterNewDuplicateDlg::eModeEdit) {
        // CheckEditorName later accepts this name unchanged, so that an edited filter does not
        // clash with itself.
        editor.m_strEditedName = filter.GetName();
        opening.name = filter.GetName();
    }
    // In New mode the groups keep their defaults: checked, From-To, one band and empty rows.
    if (editor.m_eMode == CVoFilterNewDuplicateDlg::eModeEdit ||
        editor.m_eMode == CVoFilterNewDuplicateDlg::eModeDuplicate) {
        opening.groups[eGroupExcitation] =
            GroupFromSpectrum(eGroupExcitation, filter.GetExcitationSpectrum());
        opening.groups[eGroupMirror] = GroupFromSpectrum(eGroupMirror, filter.GetMirrorSpectrum());
        opening.groups[eGroupEmission] =
            GroupFromSpectrum(eGroupEmission, filter.GetEmissionSpectrum());
    }
    return opening;
}

const wchar_t* TurretExcitationCaption() {
    return Tr(L"Emission Reflecting from Mirror");
}

const wchar_t* TurretEmissionCaption() {
    return Tr(L"Emission Passing through Mirror");
}

CVoStringW ProposeFreeName(const CVoStringW& shownName, const CVoFilterDatabase& db) {
    // Numbered from the starting name itself, so that an empty name gives New, New_1, ...
    const CVoStringW start = shownName.IsEmpty() ? CVoStringW(Tr(L"New")) : shownName;
    // FreeFilterName receives a test that counts a name as taken when any record has it as base or
    // shown name.
    return FreeFilterName(start, [&db](const CVoStringW& name) {
        unsigned index = 0;
        return FirstRecordNamed(db, name, index);
    });
}

CVoStringW EditorTitle(int mode, const CVoStringW& windowTitle, const CVoStringW& suffix) {
    CVoStringW title;
    switch (mode) {
    case CVoFilterNewDuplicateDlg::eModeNew:
        title = Tr(L"New User Filter");
        break;
    case CVoFilterNewDuplicateDlg::eModeEdit:
        title = Tr(L"Edit Filter");
        break;
    case CVoFilterNewDuplicateDlg::eModeDuplicate:
        title = Tr(L"Duplicate Filter");
        break;
    default:
        title = windowTitle;
        break;
    }
    // An empty suffix would leave a dangling " - ".
    if (!suffix.IsEmpty()) {
        title += L" - ";
        // The suffix is translated with this file as its context.
        title += VO_GetTranslation(suffix.c_str(), __FILE__);
    }
    return title;
}

SBandGroup GroupFromSpectrum(EEditorGroup group, const CVoOpticalFilterSpectrum* spectrum) {
    SBandGroup g;
    // An absent or empty Excitation or Emission spectrum leaves its group unchecked. The Mirror
    // group stays checked, since it has no check box.
    if (!spectrum || spectrum->GetCount() == 0) {
        g.checked = group == eGroupMirror;
        return g;
    }
    const unsigned count = spectrum->GetCount();
    const auto pointAt = [&](unsigned i) {
        SVoOFSpectrumPoint point;
        spectrum->GetPoint(i, point);
        return point;
    };
    int row = 0;
    // Each pass fills one row. Points after the fourth row are dropped.
    for (unsigned i = 0; i < count && row < kEditorRows; ++i, ++row) {
        const SVoOFSpectrumPoint point = pointAt(i);
        SBandRow& r = g.rows[row];
        const bool peakRange = point.m_eType == VO_OFSP_PEAK || point.m_eType == VO_OFSP_RANGE;
        // The mode is reset for every point, so the last row read decides the mode of the whole
        // group.
        g.mode = peakRange ? eBandsPeakRange : eBandsFromTo;
        // A Peak takes a following Range into its row, a From a following To.
        const EVoOFSpectrumPointType partner = point.m_eType == VO_OFSP_PEAK   ? VO_OFSP_RANGE
                                               : point.m_eType == VO_OFSP_FROM ? VO_OFSP_TO
                                                                               : VO_OFSP_INVALID;
        // A point with no partner, such as a lone To or Range, fills only the right field of its
        // own row.
        if (partner == VO_OFSP_INVALID) {
            r.right = FormatWavelength(point);
            continue;
        }
        r.left = FormatWavelength(point);
        // For example, the points Peak 500, Range 20, Peak 600 give rows "500"/"20" and "600"/"".
        if (i + 1 < count && pointAt(i + 1).m_eType == partner)
            r.right = FormatWavelength(pointAt(++i));
    }
    g.bands = std::max(row, kMinBands);
    return g;
}

const wchar_t* EditorMessageText(EEditorMessage message) {
    const int index = static_cast<int>(message);
    // Values outside the table, and eEditorAccepted, give an empty text.
    if (index <= 0 || index >= static_cast<int>(std::size(kMessages)))
        return L"";
    return Tr(kMessages[index]);
}

const wchar_t* PlacementNameSuffix(EVoOpticalFilterPlacement placement) {
    switch (placement) {
    case VO_OFP_EXCITATION:
        return L" (Ex)";
    case VO_OFP_EMISSION:
        return L" (Em)";
    case VO_OFP_FILTERBLOCK:
        return L" (Mirror)";
    default:
        return nullptr;
    }
}

SNameCheck CheckEditorName(const CVoStringW& typed, const CVoFilterDatabase& db,
                           EVoOpticalFilterPlacement placement, int mode,
                           const CVoStringW& editedName) {
    SNameCheck check;
    // Only the first kEditorNameRead characters are checked and stored.
    check.name = typed.Left(kEditorNameRead);
    if (check.name.IsEmpty()) {
        check.message = eEditorNameEmpty;
        return check;
    }
    const wchar_t first = check.name.GetAt(0);
    if (first == L'-' || first == L' ') {
        check.message = eEditorNameWrong;
        return check;
    }
    const wchar_t* suffix = PlacementNameSuffix(placement);
    // Every pass lengthens the name, so the scan ends once no record is that long.
    for (;;) {
        // This test runs on every pass, so in Edit mode a suffixed name that equals the edited
        // filter's own name is also accepted.
        if (mode == CVoFilterNewDuplicateDlg::eModeEdit && check.name == editedName)
            return check;
        unsigned index = 0;
        if (!FirstRecordNamed(db, check.name, index))
            return check;
        if (!suffix || PlacementOfRecord(db, index) == placement) {
            check.message = eEditorNameExists;
            return check;
        }
        check.name += suffix;
        check.suffixed = true;
    }
}

SRowFault ValidateRows(const SEditorInput& input) {
    // The Mirror group is checked whatever its flag says. Checking stops at the first refused row.
    for (const EEditorGroup group : {eGroupExcitation, eGroupMirror, eGroupEmission}) {
        const SBandGroup& g = input.groups[group];
        if (!g.checked && group != eGroupMirror)
            continue;
        for (int row = 0; row < HeldBands(g.bands); ++row) {
            const SRowFault fault = CheckRow(g, group, row);
            if (fault.message != eEditorAccepted)
                return fault;
        }
    }
    return {};
}

CVoOpticalFilterSpectrum SpectrumFromGroup(const SBandGroup& group) {
    const bool fromTo = group.mode == eBandsFromTo;
    CVoOpticalFilterSpectrum spectrum;
    // Each row gives two points, left first. Rows beyond the held band count are ignored.
    for (int row = 0; row < HeldBands(group.bands); ++row) {
        const SBandRow& r = group.rows[row];
        spectrum.AddPoint(
            {fromTo ? VO_OFSP_FROM : VO_OFSP_PEAK, FieldValue(ReadField(r.left), group.mode)});
        spectrum.AddPoint(
            {fromTo ? VO_OFSP_TO : VO_OFSP_RANGE, FieldValue(ReadField(r.right), group.mode)});
    }
    return spectrum;
}

void BuildEditedFilter(CVoOpticalFilter& filter, int mode, const CVoStringW& name,
                       EVoOpticalFilterPlacement placement, const SEditorInput& input) {
    // Resetting the filter first means the spectrum queries below see the new filter, not the one
    // being duplicated.
    if (mode == CVoFilterNewDuplicateDlg::eModeNew ||
        mode == CVoFilterNewDuplicateDlg::eModeDuplicate) {
        const CVoOpticalFilterSpectrum none;
        filter = CVoOpticalFilter(name, placement, VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0xFFFFFF,
                                  &none, &none, &none);
    }
    // A checked group gets its spectrum even where the filter had none; an unchecked one
    // empties the spectrum it had.
    const auto band = [&](EEditorGroup group, const CVoOpticalFilterSpectrum* had) {
        // An unchecked group with no earlier spectrum gives no value, and the constructor below
        // then receives null for that spectrum.
        std::optional<CVoOpticalFilterSpectrum> spectrum;
        if (input.groups[group].checked)
            spectrum = SpectrumFromGroup(input.groups[group]);
        else if (had)
            spectrum.emplace();
        return spectrum;
    };
    const std::optional<CVoOpticalFilterSpectrum> excitation =
        band(eGroupExcitation, filter.GetExcitationSpectrum());
    const std::optional<CVoOpticalFilterSpectrum> emission =
        band(eGroupEmission, filter.GetEmissionSpectrum());
    std::optional<CVoOpticalFilterSpectrum> mirror;
    if (filter.GetMirrorSpectrum())
        mirror = SpectrumFromGroup(input.groups[eGroupMirror]);
    // The user name is taken before the filter is rebuilt, because the constructor call below
    // takes no user name.
    const CVoStringW userName = filter.GetUserFilterName();
    // The original name is kept. After a New or Duplicate reset it is the name given to the
    // constructor above.
    filter = CVoOpticalFilter(filter.GetOriginalName(), placement, filter.GetNature(),
                              filter.GetSpectrumType(), filter.GetColor(),
                              excitation ? &*excitation : nullptr, emission ? &*emission : nullptr,
                              mirror ? &*mirror : nullptr);
    filter.SetUserName(userName);
}

SEditorVerdict AcceptEditor(CVoFilterNewDuplicateDlg& editor, const SEditorInput& input,
                            const CVoFilterDatabase& db) {
    SEditorVerdict verdict;
    const SNameCheck name = CheckEditorName(input.name, db, editor.m_eChangerPlacement,
                                            editor.m_eMode, editor.m_strEditedName);
    verdict.name = name.name;
    // The changed name is reported even when the name is refused, so the name edit can show the
    // suffix that was added.
    verdict.nameChanged = name.suffixed;
    if (name.message != eEditorAccepted) {
        verdict.message = name.message;
        verdict.focus = SEditorVerdict::eFocusName;
        return verdict;
    }
    // The filter name is stored before the rows are checked, so it is set even when a row is
    // refused afterwards.
    editor.m_strFilterName = name.name;
    const SRowFault fault = ValidateRows(input);
    if (fault.message != eEditorAccepted) {
        verdict.message = fault.message;
        verdict.focus =
            fault.focusLeft ? SEditorVerdict::eFocusRowLeft : SEditorVerdict::eFocusNone;
        verdict.group = fault.group;
        verdict.row = fault.row;
        return verdict;
    }
    // The filter is built only once the name and every row have passed, and the recolouring
    // follows the build.
    BuildEditedFilter(editor.m_cEditFilter, editor.m_eMode, name.name, editor.m_eChangerPlacement,
                      input);
    RecolorFilter(&editor.m_cEditFilter);
    return verdict;
}

int CentredLeft(const SEditorRect& dialog, const SEditorRect& browser) {
    const int browserWidth = browser.right - browser.left;
    const int dialogWidth = dialog.right - dialog.left;
    // For example, a browser from 100 to 700 (600 wide) and a dialog 400 wide give 100 + 100 =
    // 200. An odd difference in widths is truncated.
    return browser.left + (browserWidth - dialogWidth) / 2;
}

SEditorRect WidenedCheckBox(const SEditorRect& box, int excitationWidth) {
    SEditorRect widened = box;
    // The left edge is kept, so the box grows to the right only.
    widened.right = box.left + 3 * excitationWidth;
    return widened;
}

SEditorLayout EditorLayout(EVoOpticalFilterPlacement placement, const SEditorRect& mirrorFrame,
                           const SEditorRect& excitationFrame, const SEditorRect& emissionFrame) {
    SEditorLayout layout;
    if (placement != VO_OFP_EXCITATION && placement != VO_OFP_EMISSION)
        return layout;
    layout.oneGroup = true;
    layout.kept = placement == VO_OFP_EXCITATION ? eGroupExcitation : eGroupEmission;
    for (int group = 0; group < kEditorGroups; ++group)
        layout.hidden[group] = group != layout.kept;
    const SEditorRect& kept = layout.kept == eGroupExcitation ? excitationFrame : emissionFrame;
    // For example, with the Mirror frame's top at 10, Excitation at 120 and Emission at 230, the
    // Excitation placement gives a groupShift of -110 and a buttonShift of -220.
    layout.groupShift = mirrorFrame.top - kept.top;
    // The buttons always move by the Emission frame's offset, whichever group is kept, because
    // Emission is the lowest group on screen.
    layout.buttonShift = mirrorFrame.top - emissionFrame.top;
    return layout;
}

SEditorRect MovedDown(const SEditorRect& rect, int dy) {
    return {rect.left, rect.top + dy, rect.right, rect.bottom + dy};
}

SEditorRect WindowAfterLayout(const SEditorRect& window, const SEditorLayout& layout) {
    SEditorRect moved = window;
    // Only the bottom moves, so the window keeps its top edge and becomes shorter.
    moved.bottom += layout.buttonShift;
    return moved;
}
