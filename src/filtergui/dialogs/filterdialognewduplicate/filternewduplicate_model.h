// The rules of the filter editor in plain data, so that they hold the same in the window and in
// tests: what the editor shows when it opens (placement, captions, name, title, the rows its
// spectra fill), the band counts and which rows take input, what OK checks (the name, name
// clashes, the rows) and the filter it builds, and the geometry of the one-group layout of
// excitation and emission changers. The window reads its controls into these structures, calls
// these functions and writes what they return.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/filter_new_duplicate_dlg.h"
#include "filtergui/vo_devices.h"
#include "filtergui/vo_export.h"

// --- The groups and their controls.

// One group per spectrum, in the order of CVoFilterNewDuplicateDlg::m_ahSpin. On screen the
// Mirror group is at the top, then Excitation, then Emission.
enum EEditorGroup : int { eGroupExcitation = 0, eGroupMirror = 1, eGroupEmission = 2 };
constexpr int kEditorGroups = 3;
constexpr int kEditorRows = 4;
// Characters the name edit takes, and characters OK reads of it.
constexpr int kEditorNameLimit = 120;
constexpr int kEditorNameRead = 255;

// Control ids of a group. Row r (0 to 3) of the four row columns is the column's id + r.
struct SEditorGroupControls {
    int frame;
    int caption; // the Mirror label, or the Excitation or Emission check box
    bool captionIsCheckBox;
    int bandsLabel;
    int bands; // the band count's edit; its spin is made at the start
    int fromTo;
    int peakRange;
    int left;
    int right;
    int leftLabel;
    int rightLabel;
};
FILTERGUI_API const SEditorGroupControls& EditorGroupControls(EEditorGroup group);

// --- What a group shows.

enum EBandMode : int { eBandsFromTo = 0, eBandsPeakRange = 1 };

struct SBandRow {
    CVoStringW left;  // From or Peak; in From-To mode an empty field is an open end
    CVoStringW right; // To or Range
};

struct SBandGroup {
    // The check box; the Mirror group has none and counts as checked.
    bool checked = true;
    EBandMode mode = eBandsFromTo;
    // The band count, 1 to 4: rows 1 to bands take input.
    int bands = 1;
    SBandRow rows[kEditorRows];
};

// The translated row labels of a mode: "From" and "     To", or "Peak" and "Range".
struct SRowLabels {
    const wchar_t* left;
    const wchar_t* right;
};
FILTERGUI_API SRowLabels RowLabels(EBandMode mode);

// Which controls of a group take input: an unchecked group none (its check box stays
// enabled); a checked one its radios, its band count and spin, and rows 1 to bands.
struct SGroupEnabling {
    bool radios = false;
    bool bands = false;
    bool rows[kEditorRows] = {};
};
FILTERGUI_API SGroupEnabling GroupEnabling(const SBandGroup& group);

// --- Band counts.

// A spin step (+1 up, -1 down) from the count the bands edit shows: the new count, held to 1..4,
// and whether the step would have left that range (the window beeps). An empty or unreadable
// text counts as 0.
struct SBandStep {
    int bands;
    bool beep;
};
FILTERGUI_API SBandStep StepBandCount(const CVoStringW& shown, int step);
// A count typed into the bands edit, held to 1..4 (empty or unreadable: 1); the window applies
// it when the edit loses the focus and before OK reads it.
FILTERGUI_API int HoldBandCount(const CVoStringW& shown);
// The text of a count ("%d").
FILTERGUI_API CVoStringW BandCountText(int bands);

// --- Opening.

// The filter changer being configured, as the browser's owner tells it.
struct SEditorChanger {
    bool known = false;
    EVoOpticalFilterPlacement placement = VO_OFP_NONE;
    EVoFilterType kind = eVoFilterTypeNone;
};
FILTERGUI_API SEditorChanger ChangerOfEditor(const CVoFilterNewDuplicateDlg& editor);

// What the editor shows when it opens.
struct SEditorOpening {
    // A filter block turret (changer kind 5): the check boxes read "Emission Reflecting from
    // Mirror" and "Emission Passing through Mirror" and are three times as wide.
    bool turretCaptions = false;
    // For the name edit.
    CVoStringW name;
    CVoStringW title;
    SBandGroup groups[kEditorGroups];
};
// Opening the editor as the caller filled it, in a window whose template title is
// windowTitle. It also takes the changer's placement into editor.m_eChangerPlacement (when the
// changer is known) and, in Edit mode, the filter's shown name into editor.m_strEditedName.
FILTERGUI_API SEditorOpening OpenEditor(CVoFilterNewDuplicateDlg& editor,
                                        const SEditorChanger& changer, const CVoFilterDatabase& db,
                                        const CVoStringW& windowTitle);

// The translated captions of the check boxes on a filter block turret.
FILTERGUI_API const wchar_t* TurretExcitationCaption();
FILTERGUI_API const wchar_t* TurretEmissionCaption();

// A name that no record has as base name or user name: the shown name (an empty one becomes the
// translated "New"), else that name formatted with "%s_%u" and 1, 2, ...
FILTERGUI_API CVoStringW ProposeFreeName(const CVoStringW& shownName, const CVoFilterDatabase& db);

// The title per mode ("New User Filter", "Edit Filter", "Duplicate Filter"; any other mode
// keeps windowTitle), then " - " and the translated suffix unless the suffix is empty.
FILTERGUI_API CVoStringW EditorTitle(int mode, const CVoStringW& windowTitle,
                                     const CVoStringW& suffix);

// The rows a spectrum fills, for Edit and Duplicate: at most four rows of Peak/Range or
// From-To, written with "%.0lf", an open From, To or Range as an empty field; the band count
// is the number of rows filled (at least 1). An Excitation or Emission spectrum that is absent
// or has no points gives an unchecked From-To group; a Mirror one the untouched group.
FILTERGUI_API SBandGroup GroupFromSpectrum(EEditorGroup group,
                                           const CVoOpticalFilterSpectrum* spectrum);

// --- OK.

enum EEditorMessage : int {
    eEditorAccepted = 0,
    eEditorNameEmpty,        // "The name can't be empty"
    eEditorNameWrong,        // "Wrong name"
    eEditorNameExists,       // "This name already exist in databases"
    eRowBadValues,     // "Bad values!"
    eRowTooBig,        // "Wavelength value is too big"
    eRowBelowPrevious, // "The wavelength can't be less than the previous values."
    eRowAfterInfinity, // "The previous value is infinity, it is not allowed to define next value!"
    eRowUndefined,     // "The wavelength is not defined!"
};
// The translated text of a refusal; "" for eEditorAccepted.
FILTERGUI_API const wchar_t* EditorMessageText(EEditorMessage message);

// The suffix a clashing name gets on a changer of that placement: " (Ex)", " (Em)",
// " (Mirror)"; null for placements 0, 4 and 5, whose clashes are refused.
FILTERGUI_API const wchar_t* PlacementNameSuffix(EVoOpticalFilterPlacement placement);

struct SNameCheck {
    EEditorMessage message = eEditorAccepted;
    // The name as checked last, with the suffixes the clash scan added.
    CVoStringW name;
    // name is not what was typed: the name edit shows it, accepted or not.
    bool suffixed = false;
};
// The checks of the name (at most kEditorNameRead characters of typed): not empty, not starting
// with '-' or a blank, and no record whose shown or base name equals it, except the edited
// filter's own name in Edit mode. The first clashing record decides: of the changer's placement,
// the name exists; of another, the name gets the placement's suffix and the scan starts again.
FILTERGUI_API SNameCheck CheckEditorName(const CVoStringW& typed, const CVoFilterDatabase& db,
                                         EVoOpticalFilterPlacement placement, int mode,
                                         const CVoStringW& editedName);

// The first row refused, and where the focus goes.
struct SRowFault {
    EEditorMessage message = eEditorAccepted;
    EEditorGroup group = eGroupExcitation;
    int row = 0; // 0-based
    // The row's left edit takes the focus; otherwise it stays where it is.
    bool focusLeft = false;
};

// What OK read from the controls.
struct SEditorInput {
    CVoStringW name;
    SBandGroup groups[kEditorGroups];
};

// The rows in the order OK checks them: the checked Excitation group's rows 1 to n, the Mirror
// group's rows 1 to n, the checked Emission group's rows 1 to n. Each row: text that is not a
// whole number (pasted) is "Bad values!"; then the band rules (not for the first Mirror row);
// then any value IsAcceptableWavelength refuses is "Wavelength value is too big".
FILTERGUI_API SRowFault ValidateRows(const SEditorInput& input);

// A group's n rows as points: From (left) and To (right), or Peak and Range, per row. An empty
// field gives -1.0 in From-To mode and 0 in Peak/Range mode. Only for validated rows.
FILTERGUI_API CVoOpticalFilterSpectrum SpectrumFromGroup(const SBandGroup& group);

// The filter OK builds into filter: New and Duplicate start from a new filter named name
// (nature 0, spectrum type 1, colour 0xFFFFFF, three empty spectra); the placement becomes
// placement; checked Excitation and Emission groups (also where the filter had no such
// spectrum) and the Mirror group (only when the filter has a mirror spectrum) replace their
// spectra, an unchecked group empties its spectrum. Not recoloured.
FILTERGUI_API void BuildEditedFilter(CVoOpticalFilter& filter, int mode, const CVoStringW& name,
                                     EVoOpticalFilterPlacement placement,
                                     const SEditorInput& input);

// OK as a whole.
struct SEditorVerdict {
    enum EFocus : int { eFocusNone, eFocusName, eFocusRowLeft };
    EEditorMessage message = eEditorAccepted;
    // Write name into the name edit (a suffix was added).
    bool nameChanged = false;
    CVoStringW name;
    // eFocusName: the name edit with all its text selected; eFocusRowLeft: the left edit of row
    // row of group group.
    EFocus focus = eFocusNone;
    EEditorGroup group = eGroupExcitation;
    int row = 0;
};
// Checks the name, sets editor.m_strFilterName, checks the rows and, when all are accepted,
// builds editor.m_cEditFilter and recolours it: the dialog then ends with 1. Otherwise the
// dialog shows the message (caption "Error") and stays open.
FILTERGUI_API SEditorVerdict AcceptEditor(CVoFilterNewDuplicateDlg& editor,
                                          const SEditorInput& input, const CVoFilterDatabase& db);

// --- Geometry, in pixels: controls in the dialog's client coordinates, windows in screen
// coordinates.

struct SEditorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The horizontal position that puts the dialog's centre on the browser's; the top stays.
FILTERGUI_API int CentredLeft(const SEditorRect& dialog, const SEditorRect& browser);

// The check box as widened for the turret captions: three times excitationWidth.
FILTERGUI_API SEditorRect WidenedCheckBox(const SEditorRect& box, int excitationWidth);

// Placements 1 and 2 show one group where the Mirror group is: Excitation for 1, Emission for
// 2. Every control of the other two groups is hidden, every control of the kept group moves by
// groupShift, and OK, Cancel and the window's bottom move by buttonShift (both up, negative).
// The name row stays. Any other placement keeps the template's layout.
struct SEditorLayout {
    bool oneGroup = false;
    EEditorGroup kept = eGroupExcitation;
    bool hidden[kEditorGroups] = {};
    int groupShift = 0;
    int buttonShift = 0;
};
// From the tops of the three group frames.
FILTERGUI_API SEditorLayout EditorLayout(EVoOpticalFilterPlacement placement,
                                         const SEditorRect& mirrorFrame,
                                         const SEditorRect& excitationFrame,
                                         const SEditorRect& emissionFrame);
FILTERGUI_API SEditorRect MovedDown(const SEditorRect& rect, int dy);
// The window's rectangle with its bottom moved by the layout's buttonShift.
FILTERGUI_API SEditorRect WindowAfterLayout(const SEditorRect& window, const SEditorLayout& layout);
