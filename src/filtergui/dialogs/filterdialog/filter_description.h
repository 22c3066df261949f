// The description panel beside the filter lists of the changer dialog and the database browser:
// a classification word and up to twelve rows of two texts spelling out the pass bands of a
// filter's mirror, excitation and emission spectra. Computed here as plain data; the dialogs
// copy it into their controls.
//
// The rows are filled in order by one cursor shared by the three groups (mirror, excitation,
// emission). A point writes the row at the cursor; a row is counted once it is complete, so a
// row that was begun but not completed (a lone Invalid or Any Point, a From waiting for its To)
// lies at the cursor and is not shown.
//
// Twelve rows are all the panel has: once the cursor reaches the twelfth complete row, nothing
// more is described, neither the rest of that spectrum nor the groups after it, and a group
// whose spectrum gets no row has its label hidden. So nothing is written past row 11 and the
// cursor never passes kDescriptionRows.
#pragma once

#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_string.h"

constexpr unsigned kDescriptionRows = 12;

struct SFilterDescription {
    // The translated classification word of the spectrum type ("Bandpass", ..., "???").
    CVoStringW word;
    // Rows never written are empty: the host sets all twelve texts of each column, so that no
    // text of an earlier filter stays in a control.
    CVoStringW left[kDescriptionRows];
    CVoStringW right[kDescriptionRows];
    // Rows 0 to rows - 1 are shown, the others hidden.
    unsigned rows = 0;
    // Whether each group label is shown. The mirror label keeps its place beside row 0; the
    // other two are moved to the row where their spectrum's description starts.
    bool mirrorLabel = false;
    bool excitationLabel = false;
    bool emissionLabel = false;
    int excitationRow = -1; // -1 while the label is hidden
    int emissionRow = -1;
    // Full and Empty filters are not renamed.
    bool nameEditEnabled = true;
};

// Full and Empty filters keep their names: the name edit is disabled for them.
bool IsRenamable(EVoOpticalFilterSpctType type);

// The panel for filter, found in the database under shownName (the name the special entries
// BF, DF, DIC, Full and ANALY are recognised by).
SFilterDescription DescribeFilter(const CVoOpticalFilter& filter, const CVoStringW& shownName);

// Describes the first count points of spectrum (never more than it has) into the rows of out
// from cursor on, advancing cursor past every completed row. word is the translated
// classification word, which decides how lone and open band edges are written. Stops when the
// cursor reaches kDescriptionRows. Always 0.
int DescribeSpectrumPoints(unsigned count, const CVoOpticalFilterSpectrum& spectrum,
                           unsigned& cursor, const CVoStringW& word, SFilterDescription& out);
