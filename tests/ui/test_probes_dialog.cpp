// The probes and filters dialog, driven as a user drives it: its lists, the search, the
// "Filters" check box and its memory across openings, and what the graph control is given and
// paints.
#include "filtergui/filtergui.h"
#include "filtergui/probes_and_filters_dlg.h"
#include "filtergui/vo_graphcontrol.h"

#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"
#include "resources/resource_ids.h"
#include "changer_test_support.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using changer_test::W;

// Turret entry used by several tests; Choose needs it as an exact entry of IDC_PROBES_TURRET.
constexpr const wchar_t* kCube = L"31019 - GFP";

// The graph control of the open dialog (its window keeps the object in its user data).
CVoGraphControl* GraphOf(HWND dlg) {
    // Null when the dialog has no graph item. The pointer is only usable while the dialog's window
    // exists.
    const HWND graph = GetDlgItem(dlg, IDC_PROBES_GRAPH);
    return graph ? reinterpret_cast<CVoGraphControl*>(GetWindowLongPtrW(graph, GWLP_USERDATA))
                 : nullptr;
}

// The graph's lines in order: the curve they show by their colour, "+fill" when filled.
std::wstring Lines(HWND dlg) {
    // Builds for example "ex+fill em+fill probe probe mirror ex em". Colours are compared as exact
    // ARGB values, so any colour outside the four maps to "?". Hidden lines get "(hidden)", and a
    // failing GetLineInfo ends the result with a marker naming that index.
    CVoGraphControl* graph = GraphOf(dlg);
    if (!graph)
        return L"<no graph>";
    std::wstring lines;
    for (int i = 0; i < graph->GetLineCount(); ++i) {
        SVoGraphLineInfo info;
        if (!graph->GetLineInfo(i, info))
            return L"<no line " + std::to_wstring(i) + L">";
        const uint32_t argb = info.m_cColor.ToArgb();
        const wchar_t* name = argb == 0xFFFF0000   ? L"ex"
                              : argb == 0xFF008000 ? L"em"
                              : argb == 0xFFFFFFFF ? L"probe"
                              : argb == 0xFF00BFFF ? L"mirror"
                                                   : L"?";
        // A space is added only between entries, never before the first.
        lines += (i ? L" " : L"") + std::wstring(name) + (info.m_bFilled ? L"+fill" : L"") +
                 (info.m_bVisible ? L"" : L"(hidden)");
    }
    return lines;
}

// A user's pick in a drop-down list: the selection moves and the dialog hears of it.
void Choose(HWND dlg, int id, const std::wstring& text) {
    const HWND list = GetDlgItem(dlg, id);
    // A start index of -1 searches the whole list from its beginning. CB_FINDSTRINGEXACT matches
    // the whole entry without regard to case.
    const LRESULT at = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    // An ASSERT here returns only from Choose, not from the test. The message narrows each wide
    // character to char, which reads right only for ASCII names.
    ASSERT_NE(at, CB_ERR) << "no \"" << std::string(text.begin(), text.end()) << "\" in " << id;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE a real user pick would raise is
    // sent by hand.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The entries of a drop-down list and its selection (-1 for none).
std::vector<std::wstring> Items(HWND dlg, int id) {
    const HWND list = GetDlgItem(dlg, id);
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // One extra character is allocated for the terminator. The string is then cut to the
        // length CB_GETLBTEXT returns, which excludes the terminator.
        std::wstring text(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1,
                          L'\0');
        text.resize(static_cast<size_t>(
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}
int Selection(HWND dlg, int id) {
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected.
    return static_cast<int>(SendMessageW(GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0));
}

// Esc, as the dialog's message loop hands it to the dialog manager.
void Esc(HWND dlg) {
    const HWND focus = GetFocus();
    // The key goes to the focused control if it is inside the dialog, otherwise to the dialog
    // itself. IsDialogMessageW turns Esc into the dialog's cancel command and returns true when it
    // took the message.
    MSG msg{focus && IsChild(dlg, focus) ? focus : dlg, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dlg, &msg));
}

std::wstring Selected(HWND dlg, int id) {
    const int at = Selection(dlg, id);
    return at < 0 ? L"<none>" : Items(dlg, id)[static_cast<size_t>(at)];
}

std::wstring Lower(std::wstring s) {
    // towlower works per character under the current C locale.
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

class ProbesDialog : public changer_test::ChangerDialog {
protected:
    // Runs the dialog with the script; the script must finish.
    int Run(std::vector<ui::Step> steps) {
        // The script must exist before the dialog opens, because ShowProbestAndFiltersDialog
        // blocks until the dialog closes. The tests read 1 as closed by OK and 0 as closed by Esc.
        ui::CDialogScript script(std::move(steps));
        const int result = ShowProbestAndFiltersDialog(0, L"");
        EXPECT_TRUE(script.Finished());
        return result;
    }
    // Closes with Esc, which FiltersIsKeptByCloseButNotByEsc shows leaves the remembered check
    // state alone, so probing does not change it.
    bool FiltersCheckedOnOpening() {
        bool checked = false;
        Run({[&](HWND dlg) {
            checked = IsDlgButtonChecked(dlg, IDC_PROBES_FILTERS_CHECK) == BST_CHECKED;
            Esc(dlg);
        }});
        return checked;
    }
};

TEST_F(ProbesDialog, ListsShowGroupsProbesAndTheFiltersOfEachPlacement) {
    EXPECT_EQ(
        1, Run({[](HWND dlg) {
            // The expected groups are "All", then each group whose name lookup returns 0 and that
            // holds at least one probe, in group index order.
            std::vector<std::wstring> groups = {L"All"};
            for (unsigned g = 0; g < CVoFluoProbeBase::GetGroupCount(); ++g) {
                CVoStringW name;
                if (CVoFluoProbeBase::GetGroupName(g, name) == 0 &&
                    CVoFluoProbeBase::GetProbeCountInGroup(g) != 0)
                    groups.push_back(W(name));
            }
            EXPECT_EQ(groups, Items(dlg, IDC_PROBES_GROUP));
            EXPECT_EQ(0, Selection(dlg, IDC_PROBES_GROUP));

            const std::vector<std::wstring> probes = Items(dlg, IDC_PROBES_LIST);
            EXPECT_EQ(CVoFluoProbeBase::GetCount(), probes.size());
            // Probes must be listed in case-insensitive order, and the first one must be selected.
            EXPECT_TRUE(std::is_sorted(probes.begin(), probes.end(),
                                       [](const std::wstring& a, const std::wstring& b) {
                                           return lstrcmpiW(a.c_str(), b.c_str()) < 0;
                                       }));
            EXPECT_EQ(0, Selection(dlg, IDC_PROBES_LIST));

            const int lists[] = {IDC_PROBES_TURRET, IDC_PROBES_EXCITATION, IDC_PROBES_EMISSION};
            const EVoOpticalFilterPlacement placements[] = {VO_OFP_FILTERBLOCK, VO_OFP_EXCITATION,
                                                            VO_OFP_EMISSION};
            // Each filter list holds "None" followed by the database filters of its placement, in
            // database order, and "None" starts selected.
            for (int k = 0; k < 3; ++k) {
                std::vector<std::wstring> expected = {L"None"};
                for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
                    // std::as_const selects the const operator[], so reading the global database
                    // cannot go through a mutating overload.
                    const CVoOpticalFilter& f =
                        std::as_const(g_sFilterDatabase)[i].m_cOpticalFilter;
                    if (f.GetPlacement() == placements[k])
                        expected.push_back(W(f.GetName()));
                }
                EXPECT_GT(expected.size(), 1u) << lists[k];
                EXPECT_EQ(expected, Items(dlg, lists[k])) << lists[k];
                EXPECT_EQ(L"None", Selected(dlg, lists[k]));
            }
            // With a probe but no filter, the graph shows just two probe lines and the figures
            // field stays empty.
            EXPECT_EQ(L"probe probe", Lines(dlg)) << "no filter chosen";
            EXPECT_NE(L"", ui::Text(dlg, IDC_PROBES_PEAKS));
            EXPECT_EQ(L"", ui::Text(dlg, IDC_PROBES_FIGURES)) << "no light path";
            EXPECT_NE(0,
                      SendMessageW(GetDlgItem(dlg, IDC_PROBES_CLEAR), BM_GETIMAGE, IMAGE_BITMAP, 0))
                << "the clear button shows its picture";
            ui::Click(dlg, IDOK);
        }}));
}

TEST_F(ProbesDialog, AnEmptyDatabaseOffersOnlyNoneAndIsNotLoaded) {
    // An empty database must still give a working dialog. Closing with Esc returns 0 and leaves
    // the database empty.
    g_sFilterDatabase = CVoFilterDatabase();
    EXPECT_EQ(
        0, Run({[](HWND dlg) {
            for (const int id : {IDC_PROBES_TURRET, IDC_PROBES_EXCITATION, IDC_PROBES_EMISSION})
                EXPECT_EQ(std::vector<std::wstring>{L"None"}, Items(dlg, id)) << id;
            Choose(dlg, IDC_PROBES_LIST, L"EGFP");
            EXPECT_EQ(L"probe probe", Lines(dlg));
            Esc(dlg);
        }}));
    EXPECT_EQ(0u, g_sFilterDatabase.GetCount());
}

TEST_F(ProbesDialog, SearchIgnoresCaseAndANameThatMatchesNothingKeepsGraphAndText) {
    Run({[](HWND dlg) {
        Choose(dlg, IDC_PROBES_TURRET, kCube);
        // The search is typed in lower case, and every listed name must contain it regardless of
        // case.
        ui::Type(dlg, IDC_PROBES_SEARCH, L"egfp");
        const std::vector<std::wstring> found = Items(dlg, IDC_PROBES_LIST);
        ASSERT_FALSE(found.empty());
        for (const std::wstring& name : found)
            EXPECT_NE(std::wstring::npos, Lower(name).find(L"egfp")) << W(CVoStringW(name.c_str()));
        EXPECT_NE(found.end(), std::find(found.begin(), found.end(), L"EGFP"));
        EXPECT_EQ(0, Selection(dlg, IDC_PROBES_LIST));

        Choose(dlg, IDC_PROBES_LIST, L"EGFP");
        const std::wstring peaks = ui::Text(dlg, IDC_PROBES_PEAKS);
        const std::wstring figures = ui::Text(dlg, IDC_PROBES_FIGURES);
        const std::wstring lines = Lines(dlg);
        EXPECT_NE(std::wstring::npos, peaks.find(L"Excitation Peak: 48")) << W(peaks.c_str());
        EXPECT_NE(L"", figures);

        // A search that matches nothing empties the list, yet the peaks, figures and graph keep
        // showing the last chosen probe.
        ui::Type(dlg, IDC_PROBES_SEARCH, L"no probe has this name");
        EXPECT_TRUE(Items(dlg, IDC_PROBES_LIST).empty());
        EXPECT_EQ(peaks, ui::Text(dlg, IDC_PROBES_PEAKS));
        EXPECT_EQ(figures, ui::Text(dlg, IDC_PROBES_FIGURES));
        EXPECT_EQ(lines, Lines(dlg));

        // The clear button empties the search, puts the focus back in it and restores the full
        // probe list.
        ui::Click(dlg, IDC_PROBES_CLEAR);
        EXPECT_EQ(L"", ui::Text(dlg, IDC_PROBES_SEARCH));
        EXPECT_EQ(GetDlgItem(dlg, IDC_PROBES_SEARCH), GetFocus());
        EXPECT_EQ(CVoFluoProbeBase::GetCount(), Items(dlg, IDC_PROBES_LIST).size());
        Esc(dlg);
    }});
}

TEST_F(ProbesDialog, ChosenFiltersJoinTheGraphOnlyWhileFiltersIsChecked) {
    Run({[](HWND dlg) {
        Choose(dlg, IDC_PROBES_LIST, L"EGFP");
        Choose(dlg, IDC_PROBES_TURRET, kCube);
        // With a probe and a turret filter chosen, the graph shows two filled lines, two probe
        // lines, then the mirror, ex and em lines.
        EXPECT_EQ(L"ex+fill em+fill probe probe mirror ex em", Lines(dlg));
        EXPECT_NE(L"", ui::Text(dlg, IDC_PROBES_FIGURES));

        // Unchecking Filters drops every filter line and disables the three filter lists but keeps
        // their selections; checking it again brings both back.
        ui::Click(dlg, IDC_PROBES_FILTERS_CHECK);
        EXPECT_EQ(L"probe probe", Lines(dlg));
        EXPECT_EQ(kCube, Selected(dlg, IDC_PROBES_TURRET)) << "the choice stays";
        for (const int id : {IDC_PROBES_TURRET, IDC_PROBES_EXCITATION, IDC_PROBES_EMISSION})
            EXPECT_FALSE(ui::Enabled(dlg, id)) << id;

        ui::Click(dlg, IDC_PROBES_FILTERS_CHECK);
        EXPECT_EQ(L"ex+fill em+fill probe probe mirror ex em", Lines(dlg));
        for (const int id : {IDC_PROBES_TURRET, IDC_PROBES_EXCITATION, IDC_PROBES_EMISSION})
            EXPECT_TRUE(ui::Enabled(dlg, id)) << id;
        Esc(dlg);
    }});
}

TEST_F(ProbesDialog, FiltersIsKeptByCloseButNotByEsc) {
    // The order of runs matters: each run depends on the state the previous one left. The last run
    // checks the box again and closes with OK, so the check state ends where it began.
    ASSERT_TRUE(FiltersCheckedOnOpening()) << "checked at first";
    const auto uncheckAnd = [](bool close) {
        return [close](HWND dlg) {
            ui::Click(dlg, IDC_PROBES_FILTERS_CHECK);
            if (close)
                ui::Click(dlg, IDOK);
            else
                Esc(dlg);
        };
    };
    EXPECT_EQ(0, Run({uncheckAnd(false)}));
    EXPECT_TRUE(FiltersCheckedOnOpening()) << "Esc forgets";
    EXPECT_EQ(1, Run({uncheckAnd(true)}));
    EXPECT_FALSE(FiltersCheckedOnOpening()) << "Close remembers";
    bool listsEnabled = true;
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  listsEnabled = ui::Enabled(dlg, IDC_PROBES_TURRET);
                  ui::Click(dlg, IDC_PROBES_FILTERS_CHECK);
                  ui::Click(dlg, IDOK);
              }}));
    EXPECT_FALSE(listsEnabled) << "opened unchecked, the lists are off";
    EXPECT_TRUE(FiltersCheckedOnOpening());
}

TEST_F(ProbesDialog, GraphPaintsTheStripAndTheFilledPassThrough) {
    Run({[](HWND dlg) {
        Choose(dlg, IDC_PROBES_LIST, L"EGFP");
        Choose(dlg, IDC_PROBES_TURRET, kCube);
        CVoGraphControl* graph = GraphOf(dlg);
        ASSERT_NE(nullptr, graph);
        // The graph must cover its placeholder control, with the same right edge.
        EXPECT_EQ(ui::ControlRect(dlg, IDC_PROBES_GRAPH_PLACE).right,
                  ui::ControlRect(dlg, IDC_PROBES_GRAPH).right)
            << "covers the place of the template";
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(graph->GetPlotArea(left, top, right, bottom));
        const ui::SCapture pixels = ui::Capture(graph->GetHandle());
        // The strip under the plot: each column in the colour of its wavelength on the grid.
        const std::vector<SProbesListEntry> egfp = ProbeEntries(kProbesNoItem, CVoStringW(L"EGFP"));
        ASSERT_FALSE(egfp.empty());
        // An empty second argument gives the view for the probe alone; its grid supplies the
        // wavelengths at both ends of the x axis.
        const std::optional<SProbeView> view = UpdateProbeView(egfp.front().data, {});
        ASSERT_TRUE(view && !view->graph.grid.empty());
        const double first = view->graph.grid.front();
        const double last = view->graph.grid.back();
        for (const double share : {0.25, 0.5, 0.75}) {
            // Wavelength is linear across the plot. With left 10 and right 411 the span is 400, so
            // share 0.25 gives x 110 and nm = first + (last - first) × 100 / 400, a quarter of the
            // way. The strip is read 3 pixels below the plot.
            const int x = left + static_cast<int>(share * (right - 1 - left));
            const double nm = first + (last - first) * (x - left) / (right - 1 - left);
            EXPECT_EQ(VO_RGBFromWavelength(nm), pixels.At(x, bottom + 3)) << nm << " nm";
        }
        // Red and green at half opacity over the black plot: the two pass-through areas.
        int red = 0, green = 0;
        // Counts pixels with red between 101 and 159 and no green, and pixels with green between
        // 51 and 79 and no red. Each area must exceed 200 pixels.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const COLORREF c = pixels.At(x, y);
                red += GetRValue(c) > 100 && GetRValue(c) < 160 && GetGValue(c) == 0;
                green += GetGValue(c) > 50 && GetGValue(c) < 80 && GetRValue(c) == 0;
            }
        }
        EXPECT_GT(red, 200);
        EXPECT_GT(green, 200);
        Esc(dlg);
    }});
}

// The figures line as the field computes it: EGFP through GFP-B, then an emitter given as a
// lone wavelength, whose width nobody knows.
TEST_F(ProbesDialog, FiguresLineGivesBrightnessAndSaysWhyAFigureIsMissing) {
    Run({[](HWND dlg) {
        Choose(dlg, IDC_PROBES_LIST, L"EGFP");
        Choose(dlg, IDC_PROBES_TURRET, L"GFP-B");
        // The exact text of the figures line is compared, so any change to its rounding or wording
        // breaks this test.
        EXPECT_EQ(L"Excitation efficiency: 85.7 %, emission efficiency: 56.1 %, brightness (EC x "
                  L"QY): 16.1",
                  ui::Text(dlg, IDC_PROBES_FIGURES));
        // Adding an emitter with no known width replaces the figures that depend on it with an en
        // dash and names the cause in parentheses.
        Choose(dlg, IDC_PROBES_EMISSION, L"EM520");
        EXPECT_EQ(L"Excitation efficiency: 85.7 %, emission efficiency: \u2013, brightness (EC x "
                  L"QY): \u2013 (EM520: a band of unknown width)",
                  ui::Text(dlg, IDC_PROBES_FIGURES));
        Esc(dlg);
    }});
}

TEST_F(ProbesDialog, HelpWithoutAHelpFileLeavesTheDialogRunning) {
    ui::CDialogScript script({[](HWND dlg) {
        // The help file path does not exist; after two clicks the dialog must still be open and
        // must close normally with OK, returning 1.
        ui::Click(dlg, IDC_PROBES_HELP);
        ui::Click(dlg, IDC_PROBES_HELP);
        EXPECT_TRUE(IsWindow(dlg));
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, ShowProbestAndFiltersDialog(0, L"no-such-help.chm::/probes.htm"));
    EXPECT_TRUE(script.Finished());
}

} // namespace
