// The channel planner, driven as a user drives it: probes checked and unchecked in its list,
// the matrix and the assignment that follow, laser lines as channels of their own, and its end
// codes.
#include "filtergui/channel_planner_dlg.h"
#include "filtergui/filtergui.h"

#include "dialogs/channelplanner/channelplanner_model.h"
#include "resources/resource_ids.h"
#include "changer_test_support.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using changer_test::Fill;
using changer_test::W;

// Copies one cell into a 256-character buffer that starts zeroed, so a cell the list leaves
// unfilled reads as an empty string and longer text is cut to 255 characters.
std::wstring ItemText(HWND list, int row, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(list, row, column, text, 256);
    return text;
}

// Collects one column's text from every row, top to bottom, of the list view with the given
// control id; an empty list gives an empty vector.
std::vector<std::wstring> Column(HWND dlg, int id, int column) {
    const HWND list = GetDlgItem(dlg, id);
    std::vector<std::wstring> texts;
    for (int i = 0; i < ListView_GetItemCount(list); ++i)
        texts.push_back(ItemText(list, i, column));
    return texts;
}

// Reads the matrix's header captions left to right; as the tests expect, the first is "Probe" and
// each later one names a channel.
std::vector<std::wstring> Headers(HWND dlg) {
    const HWND header = ListView_GetHeader(GetDlgItem(dlg, IDC_PLANNER_MATRIX));
    std::vector<std::wstring> texts;
    for (int i = 0; i < Header_GetItemCount(header); ++i) {
        wchar_t text[256] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        Header_GetItem(header, i, &item);
        texts.push_back(text);
    }
    return texts;
}

// The assignment box's lines as the harness reads them, in display order.
std::vector<std::wstring> Assignment(HWND dlg) {
    return ui::ListItems(dlg, IDC_PLANNER_ASSIGNMENT);
}

// A user's click on a probe's check box: the list toggles it and tells the dialog.
void Check(HWND dlg, const std::wstring& probe, bool on = true) {
    // Finds the row by its first-column text; the first row that matches is toggled and the rest
    // are left as they are.
    const HWND list = GetDlgItem(dlg, IDC_PLANNER_PROBES);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        if (ItemText(list, i, 0) == probe) {
            // Setting the state through the list view makes the list send its item-changed
            // notification, just as a click on the check box would, so the dialog recomputes its
            // matrix and assignment.
            ListView_SetCheckState(list, i, on);
            return;
        }
    }
    // The test fails but keeps going; the name is narrowed one character at a time, so only ASCII
    // names print as written.
    ADD_FAILURE() << "no probe " << std::string(probe.begin(), probe.end());
}

// Esc, as the dialog's message loop hands it to the dialog manager.
void Esc(HWND dlg) {
    // The key goes to the focused control when it belongs to the dialog, otherwise to the dialog
    // itself, as the message loop would address it.
    const HWND focus = GetFocus();
    // An lParam of 1 is a repeat count of one with no other key flags.
    MSG msg{focus && IsChild(dlg, focus) ? focus : dlg, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    // IsDialogMessageW returns true only if the dialog manager took the key, and it turns Esc into
    // the dialog's cancel command.
    EXPECT_TRUE(IsDialogMessageW(dlg, &msg));
}

// Converts the model's lines with W so they compare element by element with the texts read from
// the dialog.
std::vector<std::wstring> Lines(const std::vector<CVoStringW>& lines) {
    std::vector<std::wstring> out;
    for (const CVoStringW& line : lines)
        out.push_back(W(line));
    return out;
}

// Every test starts from a turret of six positions; the last, "Empty", gives the planner no
// channel, which leaves five filtering channels.
class ChannelPlannerDialog : public changer_test::ChangerDialog {
protected:
    void SetUp() override {
        ChangerDialog::SetUp();
        Fill(m_turret, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}, {L"Cy5 HYQ"}, {L"B-2A"}, {L"Empty"}});
    }
    // The script is set up before the dialog opens so its steps run against the dialog's window;
    // Finished fails the test if any step did not run. The return value is the dialog's end code:
    // 1 after OK, 0 after Esc.
    int Run(std::vector<ui::Step> steps, CVoFilterDialog* lasers = nullptr) {
        ui::CDialogScript script(std::move(steps));
        const int result = ShowChannelPlannerDialog(0, &m_turret, lasers);
        EXPECT_TRUE(script.Finished());
        return result;
    }
    // The planner's view of the same checks, from the model, for the cells it must show.
    static SPlannerView Expected(std::initializer_list<const wchar_t*> names,
                                 CVoFilterDialog& turret) {
        // In the list's order, as the dialog reads its checks.
        std::vector<unsigned> indices;
        // The outer loop over the model's entries keeps the list's order whatever order the names
        // come in, and a name that matches no entry adds nothing.
        for (const auto& [probe, index] : PlannerProbeEntries())
            for (const wchar_t* name : names)
                if (probe == name)
                    indices.push_back(index);
        // Takes every position in turret order, the empty one included, because the model decides
        // which positions become channels.
        std::vector<const CFilterItem*> positions;
        for (int i = 0; i < turret.GetPositionCount(); ++i)
            positions.push_back(turret.GetPosition(i));
        // The second argument is empty, which matches the dialog runs that pass no lasers.
        return PlannerView(indices, ChangerChannels(positions, {}));
    }

    // Filled in SetUp; Run hands this turret to the dialog.
    CVoFilterDialog m_turret{nullptr};
};

TEST_F(ChannelPlannerDialog, OpensWithEveryProbeUncheckedAndAChannelPerFilteringPosition) {
    EXPECT_EQ(1, Run({[](HWND dlg) {
                  const std::vector<std::wstring> probes = Column(dlg, IDC_PLANNER_PROBES, 0);
                  // The probe list shows exactly one row per model entry.
                  EXPECT_EQ(PlannerProbeEntries().size(), probes.size());
                  const HWND list = GetDlgItem(dlg, IDC_PLANNER_PROBES);
                  for (int i = 0; i < ListView_GetItemCount(list); ++i)
                      EXPECT_FALSE(ListView_GetCheckState(list, i)) << i;
                  EXPECT_EQ((std::vector<std::wstring>{L"Probe", L"DAPI", L"FITC", L"TRITC",
                                                       L"Cy5 HYQ", L"B-2A"}),
                            Headers(dlg))
                      << "the empty position is no channel";
                  // With no probe checked the matrix has no rows, and the assignment asks for
                  // between two and six probes.
                  EXPECT_EQ(0, ListView_GetItemCount(GetDlgItem(dlg, IDC_PLANNER_MATRIX)));
                  EXPECT_EQ(std::vector<std::wstring>{L"Choose 2 to 6 probes."}, Assignment(dlg));
                  ui::Click(dlg, IDOK);
              }}));
}

TEST_F(ChannelPlannerDialog, CheckedProbesFillTheMatrixAndTheAssignment) {
    // Both views come from the model before the dialog opens, so the dialog is checked against the
    // model's own cells and lines.
    const SPlannerView four = Expected({L"DAPI", L"EGFP", L"mCherry", L"Cy5"}, m_turret);
    const SPlannerView three = Expected({L"DAPI", L"EGFP", L"Cy5"}, m_turret);
    // Four lines, one per probe, confirm that four probes on five channels give a full assignment.
    ASSERT_EQ(4u, four.assignment.size());
    Run({[&](HWND dlg) {
        for (const wchar_t* probe : {L"DAPI", L"EGFP", L"mCherry", L"Cy5"})
            Check(dlg, probe);
        // Rows in the list's order, each probe's cells as the model gives them.
        const HWND matrix = GetDlgItem(dlg, IDC_PLANNER_MATRIX);
        ASSERT_EQ(4, ListView_GetItemCount(matrix));
        // Six columns: the probe name followed by one cell for each of the five channels.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(W(four.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]),
                          ItemText(matrix, r, c))
                    << r << ", " << c;
        EXPECT_EQ(Lines(four.assignment), Assignment(dlg));
        const std::vector<std::wstring> lines = Assignment(dlg);
        // find returning 0 means the line begins with this text; what follows the parenthesis is
        // not checked.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& line) {
            return line.find(L"EGFP: channel FITC (") == 0;
        }));
        EXPECT_EQ(L"Each cell: relative brightness (bleed-through)",
                  ui::Text(dlg, IDC_PLANNER_LEGEND));

        // Unchecking removes the row, and the assignment is worked out again for the three probes
        // that remain.
        Check(dlg, L"mCherry", false);
        EXPECT_EQ(3, ListView_GetItemCount(matrix));
        EXPECT_EQ(Lines(three.assignment), Assignment(dlg));
        ui::Click(dlg, IDOK);
    }});
}

// Seven probes exceed the six allowed, so the dialog shows the range message rather than an
// assignment.
TEST_F(ChannelPlannerDialog, MoreThanSixProbesOrTooFewChannelsGiveNoAssignment) {
    Run({[](HWND dlg) {
        for (const wchar_t* probe :
             {L"DAPI", L"EGFP", L"mCherry", L"Cy5", L"Cy3", L"Alexa Fluor 488", L"Cy7"})
            Check(dlg, probe);
        EXPECT_EQ(std::vector<std::wstring>{L"Choose 2 to 6 probes."}, Assignment(dlg));
        // Six probes are now within range, but the turret has only five channels, so the shortage
        // message appears.
        Check(dlg, L"Cy7", false);
        EXPECT_EQ(std::vector<std::wstring>{L"There are fewer usable channels than probes."},
                  Assignment(dlg))
            << "six probes, five channels";
        ui::Click(dlg, IDOK);
    }});
}

// Each laser is stored as a narrow band-pass excitation filter with a single peak point at its
// wavelength; it must be added to the filters before Fill can place it by name.
TEST_F(ChannelPlannerDialog, LaserLinesAreChannelsOfTheirOwn) {
    CVoFilterDialog lasers(nullptr);
    for (const int nm : {405, 488}) {
        CVoOpticalFilterSpectrum line;
        line.AddPoint({VO_OFSP_PEAK, static_cast<double>(nm)});
        CVoOpticalFilter filter;
        const CVoStringW name = CVoStringW::Formatted(L"Laser %d nm", nm);
        ASSERT_TRUE(CVoFilterDialog::CreateFilter(&filter, name.c_str(), VO_OFP_EXCITATION,
                                                  VO_OFN_ORDINARY, VO_OFST_NARROWBANDPASS, &line,
                                                  nullptr, nullptr, nullptr));
        ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&filter, false));
    }
    Fill(lasers, {{L"Laser 405 nm"}, {L"Laser 488 nm"}}, VO_OFP_EXCITATION);
    Run({[](HWND dlg) {
            const std::vector<std::wstring> headers = Headers(dlg);
            // The 488 nm line adds a channel after FITC and after B-2A; the 405 nm line adds none.
            EXPECT_EQ(
                (std::vector<std::wstring>{L"Probe", L"DAPI", L"FITC", L"FITC + Laser 488 nm",
                                           L"TRITC", L"Cy5 HYQ", L"B-2A", L"B-2A + Laser 488 nm"}),
                headers);
            Check(dlg, L"EGFP");
            Check(dlg, L"mCherry");
            // Two checked probes give two assignment lines.
            EXPECT_EQ(2u, Assignment(dlg).size());
            ui::Click(dlg, IDOK);
        }},
        &lasers);
}

TEST_F(ChannelPlannerDialog, EscEndsWithZeroAndNoChangerMeansNoChannels) {
    // Esc ends the dialog with 0.
    EXPECT_EQ(0, Run({[](HWND dlg) { Esc(dlg); }}));
    // This script is installed before the bare call below, so its step runs in that dialog.
    ui::CDialogScript script({[](HWND dlg) {
        // With no changer the matrix has only the probe column, and any two probes are more than
        // the zero channels available.
        EXPECT_EQ(std::vector<std::wstring>{L"Probe"}, Headers(dlg));
        Check(dlg, L"EGFP");
        Check(dlg, L"mCherry");
        EXPECT_EQ(std::vector<std::wstring>{L"There are fewer usable channels than probes."},
                  Assignment(dlg));
        ui::Click(dlg, IDOK);
    }});
    // Called without Run because there is no turret to pass.
    EXPECT_EQ(1, ShowChannelPlannerDialog(0, nullptr));
    EXPECT_TRUE(script.Finished());
}

} // namespace
