// The filter changer dialog, driven as a user drives it: list rows, the "..." square, the
// name edit, the Up/Down toolbar, Delete, double click, OK and Cancel.
#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"

#include "dialogs/filterdialog/filter_description.h"
#include "resources/resource_ids.h"
#include "changer_test_support.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace changer_test;

using Items = std::vector<std::wstring>;

// Event codes handed to RecordEvent, in arrival order; OnlyOneDialogIsOpenAtATime clears it before
// use and compares the whole sequence at the end.
std::vector<int> s_events;

// Matches the driver callback signature taken by CVoFilterDialog::SetDriverCallback; it keeps only
// the event code and ignores the event and the user data pointer.
void RecordEvent(SVoDeviceEvent::EEventCode code, SVoDeviceEvent*, void*) {
    s_events.push_back(code);
}

// Row 1 holds FITC, filled as not changeable, so the browse square on it must raise an error box
// instead of the filter browser. Messages and NameAt count positions from 1, so row 1 appears as
// "Position 2" and is read back with NameAt(d, 2).
TEST_F(ChangerDialog, BrowseSquareOfReservedPositionExplainsWhyNothingOpens) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC", false}, {L"TRITC"}});
    std::wstring message, caption;
    ui::CDialogScript script({
        [&](HWND dlg) {
            // The extra true argument makes this selection hit the row's browse square rather than
            // the plain row area used on the next SelectRow.
            ui::SelectRow(dlg, IDC_POSITION_LIST, 1, true);
            EXPECT_EQ(1, ui::ListSelection(dlg, IDC_POSITION_LIST));
            // Elsewhere in a row a click only selects: no second window.
            ui::SelectRow(dlg, IDC_POSITION_LIST, 2);
            ui::Click(dlg, IDOK);
        },
        [&](HWND box) {
            // This second step handles the message box raised by the browse square, so the test
            // can read its text and caption after the dialog closes.
            message = ui::MessageText(box);
            caption = ui::Text(box);
            ui::Click(box, IDOK);
        },
    });
    // DoModal returns 1 for OK and 2 for Cancel, the Win32 IDOK and IDCANCEL values.
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"The filter can not be changed.\r\nPosition 2 is reserved for \"FITC\" filter only.",
              message);
    EXPECT_EQ(L"Error", caption);
    EXPECT_EQ(L"FITC", NameAt(d, 2));
}

// TRITC at row 2 is not changeable, so no record may move into or out of it, and the list ends
// block the other direction.
TEST_F(ChangerDialog, UpAndDownStopAtReservedNeighboursAndTheEnds) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"TRITC", false}, {L"Cy5"}, {L"B-2A"}});
    // One expected Up/Down state per row. Row 1 cannot go down and row 3 cannot go up because row
    // 2 between them is fixed. Row 2 itself cannot move either way. Rows 0 and 4 stop at the top
    // and the bottom.
    const struct {
        int row;
        bool up;
        bool down;
    } expected[] = {
        {0, false, true}, {1, true, false}, {2, false, false}, {3, false, true}, {4, true, false}};
    ui::CDialogScript script({[&](HWND dlg) {
        for (const auto& e : expected) {
            ui::SelectRow(dlg, IDC_POSITION_LIST, e.row);
            // The row number is streamed into the failure message so a mismatch names the row that
            // failed.
            EXPECT_EQ(e.up, ui::Enabled(dlg, IDC_MOVE_UP)) << "row " << e.row;
            EXPECT_EQ(e.down, ui::Enabled(dlg, IDC_MOVE_DOWN)) << "row " << e.row;
        }
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
}

TEST_F(ChangerDialog, UpAndDownSwapWholeRecords) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}, {L"B-2A"}});
    // Extra fields are put on TRITC before the dialog opens, so the checks after OK can show they
    // moved with the name and did not stay with index 2.
    d.GetPosition(2)->m_eFilterType = eFilterTypeChroma;
    SetStandNameColumn(d.GetPosition(2)->m_wcTiName, L"TR");
    d.GetPosition(2)->m_aiMicroscopeCode[0] = 7;
    ui::CDialogScript script({[&](HWND dlg) {
        ui::SelectRow(dlg, IDC_POSITION_LIST, 2);
        // Up on row 2 swaps it with row 1; the selection and the name edit follow the moved record
        // to row 1.
        ui::Click(dlg, IDC_MOVE_UP);
        EXPECT_EQ((Items{L"DAPI", L"TRITC", L"FITC", L"B-2A"}),
                  ui::ListItems(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(1, ui::ListSelection(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(L"TRITC", ui::Text(dlg, IDC_FILTER_NAME));
        // Two Downs take TRITC from row 1 to row 2, then to row 3, the last row. That is why Down
        // is disabled and Up is enabled afterwards.
        ui::Click(dlg, IDC_MOVE_DOWN);
        ui::Click(dlg, IDC_MOVE_DOWN);
        EXPECT_EQ((Items{L"DAPI", L"FITC", L"B-2A", L"TRITC"}),
                  ui::ListItems(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(3, ui::ListSelection(dlg, IDC_POSITION_LIST));
        EXPECT_FALSE(ui::Enabled(dlg, IDC_MOVE_DOWN));
        EXPECT_TRUE(ui::Enabled(dlg, IDC_MOVE_UP));
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    // GetPosition counts from 0, so index 3 is the last row, where TRITC ended.
    const CFilterItem& moved = *d.GetPosition(3);
    EXPECT_EQ(L"TRITC", W(moved.m_cOpticalFilter.GetName()));
    EXPECT_EQ(eFilterTypeChroma, moved.m_eFilterType);
    EXPECT_EQ(std::wstring(L"TR"), moved.m_wcTiName);
    EXPECT_EQ(7, moved.m_aiMicroscopeCode[0]);
    // Index 2 now holds B-2A, which was filled with the defaults. Its default type and empty name
    // column show that a swap exchanges whole records.
    EXPECT_EQ(eFilterTypeDefault, d.GetPosition(2)->m_eFilterType);
    EXPECT_EQ(std::wstring(), d.GetPosition(2)->m_wcTiName);
}

// FITC at row 1 is fixed, so its name edit starts disabled. Delete on the list both empties the
// row and makes it changeable, which enables Up.
TEST_F(ChangerDialog, DeleteEmptiesThePositionAndMakesItChangeable) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC", false}, {L"TRITC"}});
    ui::CDialogScript script({[&](HWND dlg) {
        const HWND list = GetDlgItem(dlg, IDC_POSITION_LIST);
        ui::SelectRow(dlg, IDC_POSITION_LIST, 1);
        EXPECT_FALSE(ui::Enabled(dlg, IDC_FILTER_NAME));
        ui::PressKey(list, VK_DELETE);
        EXPECT_EQ((Items{L"DAPI", L"Empty", L"TRITC"}), ui::ListItems(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(1, ui::ListSelection(dlg, IDC_POSITION_LIST));
        EXPECT_TRUE(ui::Enabled(dlg, IDC_MOVE_UP));
        ui::SelectRow(dlg, IDC_POSITION_LIST, 2);
        ui::PressKey(list, VK_DELETE);
        // A second Delete on row 2 empties TRITC too; Delete works on a changeable row as well.
        EXPECT_EQ((Items{L"DAPI", L"Empty", L"Empty"}), ui::ListItems(dlg, IDC_POSITION_LIST));
        // Other keys leave the positions alone.
        ui::SelectRow(dlg, IDC_POSITION_LIST, 0);
        // Insert is sent to check that keys other than Delete leave the rows unchanged.
        ui::PressKey(list, VK_INSERT);
        EXPECT_EQ(L"DAPI", ui::ListItems(dlg, IDC_POSITION_LIST)[0]);
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    // After OK the emptied index 1 is changeable in the data and not only in the list. NameAt(d,
    // 2) reads that same index.
    EXPECT_TRUE(d.GetPosition(1)->m_bChangeable);
    EXPECT_EQ(L"Empty", NameAt(d, 2));
}

// The edit starts on row 0 (DAPI). Renaming it to FITC, a name another filter already has, is
// refused: focus stays in the edit and the list keeps its names. Typing DAPI, its own name, is
// accepted and lets focus move to the list.
TEST_F(ChangerDialog, RenameToATakenNameIsRefusedAndToItsOwnNameAccepted) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    std::wstring message, caption;
    ui::CDialogScript script({
        [&](HWND dlg) {
            ui::Type(dlg, IDC_FILTER_NAME, L"FITC");
            ui::Focus(dlg, IDC_POSITION_LIST);
            EXPECT_EQ(GetDlgItem(dlg, IDC_FILTER_NAME), GetFocus());
            EXPECT_EQ(L"FITC", ui::Text(dlg, IDC_FILTER_NAME));
            EXPECT_EQ((Items{L"DAPI", L"FITC"}), ui::ListItems(dlg, IDC_POSITION_LIST));
            ui::Type(dlg, IDC_FILTER_NAME, L"DAPI");
            ui::Focus(dlg, IDC_POSITION_LIST);
            EXPECT_EQ(GetDlgItem(dlg, IDC_POSITION_LIST), GetFocus());
            EXPECT_EQ((Items{L"DAPI", L"FITC"}), ui::ListItems(dlg, IDC_POSITION_LIST));
            ui::Click(dlg, IDOK);
        },
        [&](HWND box) {
            message = ui::MessageText(box);
            caption = ui::Text(box);
            ui::Click(box, IDOK);
        },
    });
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"This user name already exist in databases", message);
    EXPECT_EQ(L"Error", caption);
    unsigned index = 0;
    // FindFilter returns 0 when it finds the name; index then selects the entry checked on the
    // next line. Both base names must still be on their own entries.
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"FITC"), index, eNameBase));
    EXPECT_EQ(L"FITC", W(g_sFilterDatabase[index].m_cOpticalFilter.GetName()));
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"DAPI"), index, eNameBase));
    EXPECT_EQ(L"DAPI", W(g_sFilterDatabase[index].m_cOpticalFilter.GetName()));
}

// A second changer gets DAPI at its position 2, and both rows 1 and 2 of this dialog hold DAPI, so
// one rename must reach three places.
TEST_F(ChangerDialog, RenameReachesOtherChangersAndCancelStillSavesIt) {
    const CDMApi_LogDevId_FilterChanger other = CVoSimDeviceManager::AddFilterChanger(L"Other", 3);
    CVoSimDeviceManager::SetPositionName(other, 2, L"DAPI");
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"FITC"}, {L"DAPI"}, {L"DAPI"}});
    ui::CDialogScript script({[&](HWND dlg) {
        ui::SelectRow(dlg, IDC_POSITION_LIST, 1);
        ui::Type(dlg, IDC_FILTER_NAME, L"My DAPI");
        ui::Focus(dlg, IDC_POSITION_LIST);
        // Every position holding the filter shows its new name.
        EXPECT_EQ((Items{L"FITC", L"My DAPI", L"My DAPI"}), ui::ListItems(dlg, IDC_POSITION_LIST));
        // The dialog is left with Cancel, yet the next checks expect the rename in this dialog, on
        // the other changer and in the stored database.
        ui::Click(dlg, IDCANCEL);
    }});
    EXPECT_EQ(2, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"My DAPI", NameAt(d, 2));
    EXPECT_EQ(L"My DAPI", W(CVoSimDeviceManager::GetPositionName(other, 2)));

    // The global database is replaced with an empty one and loaded again, so the lookup below only
    // succeeds if the new name was written to storage. The shown name leads back to the original
    // name DAPI.
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"My DAPI"), index, eNameShown));
    EXPECT_EQ(L"DAPI", W(g_sFilterDatabase[index].m_cOpticalFilter.GetOriginalName()));
}

// DAPI is given the user name Nuclei before the dialog opens, and another changer shows that name.
// Clearing the edit must restore the base name DAPI in the list, in the edit and on the other
// changer.
TEST_F(ChangerDialog, ClearedNameShowsTheBaseNameOnEveryChanger) {
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"DAPI"), index, eNameBase));
    g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei"));
    const CDMApi_LogDevId_FilterChanger other = CVoSimDeviceManager::AddFilterChanger(L"Other", 2);
    CVoSimDeviceManager::SetPositionName(other, 1, L"Nuclei");
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"FITC"}, {L"Nuclei"}});
    ui::CDialogScript script({[&](HWND dlg) {
        ui::SelectRow(dlg, IDC_POSITION_LIST, 1);
        ui::Type(dlg, IDC_FILTER_NAME, L"");
        ui::Focus(dlg, IDC_POSITION_LIST);
        EXPECT_EQ((Items{L"FITC", L"DAPI"}), ui::ListItems(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(L"DAPI", ui::Text(dlg, IDC_FILTER_NAME));
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"DAPI", NameAt(d, 2));
    EXPECT_EQ(L"DAPI", W(CVoSimDeviceManager::GetPositionName(other, 1)));
}

// Row 0 (FITC) is selected by default, so the typed name applies to position 1. Focus never leaves
// the edit, yet OK must still commit the rename and save it.
TEST_F(ChangerDialog, EnterInTheNameEditRenamesBeforeTheDialogCloses) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"FITC"}, {L"DAPI"}});
    ui::CDialogScript script({[&](HWND dlg) {
        ui::Type(dlg, IDC_FILTER_NAME, L"My FITC");
        // Enter reaches the dialog as the default button's command, the focus still in the edit.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"My FITC", NameAt(d, 1));
    // The database is reloaded so the lookup checks stored data and not the copy in memory.
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    unsigned index = 0;
    EXPECT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"My FITC"), index, eNameShown));
}

// A second dialog is requested while d is open. Its DoModal returns 2 at once, with no script step
// for a window of its own.
TEST_F(ChangerDialog, OnlyOneDialogIsOpenAtATime) {
    CVoFilterDialog::SetDriverCallback(&RecordEvent, nullptr);
    s_events.clear();
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}});
    {
        ui::CDialogScript script({[&](HWND dlg) {
            CVoFilterDialog second(nullptr);
            second.SetFiltersCount(1, false);
            EXPECT_EQ(2, second.DoModal());
            ui::Click(dlg, IDCANCEL);
        }});
        EXPECT_EQ(2, d.DoModal());
        EXPECT_TRUE(script.Finished());
    }
    // Closed, it can be opened again.
    ui::CDialogScript again({[&](HWND dlg) { ui::Click(dlg, IDOK); }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(again.Finished());
    // The codes come as one 6, 7 pair for each time d is shown. The refused second dialog adds no
    // codes.
    EXPECT_EQ((std::vector<int>{6, 7, 6, 7}), s_events);
}

// The six stored names fill the dialog through UpdateAllFromFilterDevice, so row 4 holds B-2A.
TEST_F(ChangerDialog, PositionReportFromAnotherThreadSelectsTheRow) {
    CVoSimFilterChangerDevice device(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret, 6);
    const wchar_t* names[] = {L"DAPI", L"FITC", L"TRITC", L"Cy5", L"B-2A", L"DAPI-FITC"};
    for (int i = 0; i < 6; ++i)
        device.SetStoredFilterName(i, names[i]);
    CVoFilterDialog d(nullptr);
    ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
    ui::CDialogScript script({[&](HWND dlg) {
        // Each report runs FilterChangerPositionChanged on a new thread and joins it. The dialog
        // then has to pick up the change while this thread pumps messages.
        const auto report = [](EVoFilterType kind, unsigned position) {
            std::thread([=] {
                CVoFilterDialog::FilterChangerPositionChanged(kind, position);
            }).join();
        };
        // A report for a different changer type must leave the selection on row 0. The pump always
        // runs to its limit here, so a wrong reaction has time to appear.
        report(eVoFilterTypeExcitationWheel, 2); // another changer's report
        ui::PumpUntil([] { return false; }, 200);
        EXPECT_EQ(0, ui::ListSelection(dlg, IDC_POSITION_LIST));
        report(eVoFilterTypeFilterBlockTurret, 4);
        // The turret report selects row 4 and updates the name edit and GetActualPos; after the
        // dialog closes GetActualPos reads 0 again.
        EXPECT_TRUE(ui::PumpUntil([&] { return ui::ListSelection(dlg, IDC_POSITION_LIST) == 4; }));
        EXPECT_EQ(L"B-2A", ui::Text(dlg, IDC_FILTER_NAME));
        EXPECT_EQ(4u, d.GetActualPos());
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(0u, d.GetActualPos());
}

// Two turrets exist, and only the first one added may receive the move request. The changer
// settings are read before and after to prove a double click changes no configuration.
TEST_F(ChangerDialog, DoubleClickMovesTheChangerOnly) {
    const CDMApi_LogDevId_FilterChanger turret =
        CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    CVoSimDeviceManager::AddFilterChanger(L"Turret2", 6);
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}, {L"Cy5"}, {L"B-2A"}, {L"Empty"}});
    CVoStringW before;
    d.GetChangerSetting(before);
    ui::CDialogScript script({[&](HWND dlg) {
        ui::DoubleClickRow(dlg, IDC_POSITION_LIST, 3);
        EXPECT_EQ(3, ui::ListSelection(dlg, IDC_POSITION_LIST));
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    // Exactly one request: turret1 to position 3, the row that was double clicked. The simulated
    // turret reports that position afterwards.
    const std::vector<SVoSimPositionRequest> requests = CVoSimDeviceManager::GetPositionRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(turret, requests[0].m_uId);
    EXPECT_EQ(3u, requests[0].m_uPosition);
    EXPECT_EQ(3, CVoSimDeviceManager::GetCurrentPosition(turret));
    CVoStringW after;
    d.GetChangerSetting(after);
    EXPECT_EQ(W(before), W(after));
}

// Row 1 is fixed and typed eFilterTypeUser. A filter chosen in the browser still replaces its
// filter, while the type and the fixed flag stay as they were.
TEST_F(ChangerDialog, BrowserChoicePutsTheFilterOnThePosition) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC", false}, {L"TRITC"}});
    d.GetPosition(1)->m_eFilterType = eFilterTypeUser;
    CVoFiltersDatabaseDlg browser;
    ASSERT_TRUE(CVoFilterDialog::GetFilterInfo(CVoStringW(L"DAPI-FITC-TRITC"), &browser.m_cFilter));
    ui::CDialogScript script({[&](HWND dlg) {
        // WMU_SET_POSITION_FILTER carries the row index in wParam and the browser dialog's address
        // in lParam; the filter is read from its m_cFilter.
        const LPARAM choice = reinterpret_cast<LPARAM>(&browser);
        // With three rows the valid indices are 0 to 2, so index 3 must change nothing.
        SendMessageW(dlg, WMU_SET_POSITION_FILTER, 3, choice); // no such position
        EXPECT_EQ((Items{L"DAPI", L"FITC", L"TRITC"}), ui::ListItems(dlg, IDC_POSITION_LIST));
        SendMessageW(dlg, WMU_SET_POSITION_FILTER, 1, choice);
        EXPECT_EQ((Items{L"DAPI", L"DAPI-FITC-TRITC", L"TRITC"}),
                  ui::ListItems(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(1, ui::ListSelection(dlg, IDC_POSITION_LIST));
        EXPECT_EQ(L"DAPI-FITC-TRITC", ui::Text(dlg, IDC_FILTER_NAME));
        // The expected panel comes from DescribeFilter for the same filter and name, so the dialog
        // must show the first left line it computes.
        const SFilterDescription panel = DescribeFilter(browser.m_cFilter, L"DAPI-FITC-TRITC");
        EXPECT_EQ(W(panel.left[0]), ui::Text(dlg, IDC_DESCRIPTION_LEFT));
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"DAPI-FITC-TRITC", NameAt(d, 2));
    EXPECT_EQ(eFilterTypeUser, d.GetPosition(1)->m_eFilterType);
    EXPECT_FALSE(d.GetPosition(1)->m_bChangeable);
}

// The rows cover a combined filter, a single one, Full, Empty, BF and B-2A. For each row
// DescribeFilter gives the expected panel that the controls must match.
TEST_F(ChangerDialog, DescriptionPanelShowsTheSelectedFilter) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI-FITC-TRITC"}, {L"FITC"}, {L"Full"}, {L"Empty"}, {L"BF"}, {L"B-2A"}});
    ui::CDialogScript script({[&](HWND dlg) {
        for (int row = 0; row < d.GetPositionCount(); ++row) {
            ui::SelectRow(dlg, IDC_POSITION_LIST, row);
            const CVoOpticalFilter& filter = d.GetPosition(row)->m_cOpticalFilter;
            const SFilterDescription panel = DescribeFilter(filter, filter.GetName());
            const std::string where = "row " + std::to_string(row);
            for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
                // Only the first panel.rows description lines are visible, but the text of every
                // line is compared, hidden ones included.
                const bool shown = r < static_cast<int>(panel.rows);
                EXPECT_EQ(shown, ui::Visible(dlg, IDC_DESCRIPTION_LEFT + r)) << where << " " << r;
                EXPECT_EQ(shown, ui::Visible(dlg, IDC_DESCRIPTION_RIGHT + r)) << where << " " << r;
                EXPECT_EQ(W(panel.left[r]), ui::Text(dlg, IDC_DESCRIPTION_LEFT + r)) << where;
                EXPECT_EQ(W(panel.right[r]), ui::Text(dlg, IDC_DESCRIPTION_RIGHT + r)) << where;
            }
            EXPECT_EQ(panel.mirrorLabel, ui::Visible(dlg, IDC_MIRROR_LABEL)) << where;
            // The excitation and emission labels, when shown, must sit level with the top of the
            // left description line that their panel row points to.
            const struct {
                int id;
                bool shown;
                int row;
            } labels[] = {{IDC_EXCITATION_LABEL, panel.excitationLabel, panel.excitationRow},
                          {IDC_EMISSION_LABEL, panel.emissionLabel, panel.emissionRow}};
            for (const auto& label : labels) {
                EXPECT_EQ(label.shown, ui::Visible(dlg, label.id)) << where;
                if (label.shown) {
                    EXPECT_EQ(ui::ControlRect(dlg, IDC_DESCRIPTION_LEFT + label.row).top,
                              ui::ControlRect(dlg, label.id).top)
                        << where;
                }
            }
            EXPECT_EQ(panel.nameEditEnabled, ui::Enabled(dlg, IDC_FILTER_NAME)) << where;
        }
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
}

// Pairs a filter placement with the dialog title it should produce. The name is used for the test
// case name and for printing.
struct STitleCase {
    EVoOpticalFilterPlacement placement;
    const wchar_t* title;
    const char* name;
};

// googletest finds this overload for printing parameter values, so failure messages show only the
// case name.
void PrintTo(const STitleCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangerDialogTitle : public ChangerDialog, public testing::WithParamInterface<STitleCase> {};

// Fill opens the dialog for the given placement. Only the filter block placement gives "Filter
// Block Settings"; every other placement gives "Filters Settings" with the same changer name.
TEST_P(ChangerDialogTitle, NamesThePlacementAndTheChanger) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}}, GetParam().placement);
    std::wstring title;
    ui::CDialogScript script({[&](HWND dlg) {
        title = ui::Text(dlg);
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_EQ(GetParam().title, title);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ChangerDialogTitle,
    testing::Values(STitleCase{VO_OFP_FILTERBLOCK, L"Filter Block Settings - Turret1",
                               "FilterBlock"},
                    STitleCase{VO_OFP_EXCITATION, L"Filters Settings - Turret1", "Excitation"},
                    STitleCase{VO_OFP_EMISSION, L"Filters Settings - Turret1", "Emission"},
                    STitleCase{VO_OFP_NONE, L"Filters Settings - Turret1", "None"}),
    [](const testing::TestParamInfo<STitleCase>& info) { return ui::CaseName(info.param.name); });

// Pairs a FILTERGUI_LANGUAGE value with the Cancel button text expected from the dialog template
// for it.
struct SLanguageCase {
    const wchar_t* language;
    const wchar_t* cancel;
    const char* name;
};

void PrintTo(const SLanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangerDialogLanguage : public ChangerDialog,
                              public testing::WithParamInterface<SLanguageCase> {};

// The language is set through the environment before the dialog is built, and the Cancel caption
// shows which template was loaded. The values are Windows locale IDs: 1033 English, 1031 German,
// 1049 Russian, 2052 Chinese and 1043 Dutch. Dutch expects the English text.
TEST_P(ChangerDialogLanguage, TemplateFollowsTheUserLanguage) {
    SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", GetParam().language);
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}});
    std::wstring cancel;
    ui::CDialogScript script({[&](HWND dlg) {
        cancel = ui::Text(dlg, IDCANCEL);
        ui::Click(dlg, IDOK);
    }});
    EXPECT_EQ(1, d.DoModal());
    EXPECT_EQ(GetParam().cancel, cancel);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ChangerDialogLanguage,
    testing::Values(SLanguageCase{L"1033", L"Cancel", "English"},
                    SLanguageCase{L"1031", L"Abbrechen", "German"},
                    SLanguageCase{L"1049", L"\x041E\x0442\x043C\x0435\x043D\x0430", "Russian"},
                    SLanguageCase{L"2052", L"\x53D6\x6D88", "Chinese"},
                    SLanguageCase{L"1043", L"Cancel", "Dutch_falls_back_to_English"}),
    [](const testing::TestParamInfo<SLanguageCase>& info) {
        return ui::CaseName(info.param.name);
    });

} // namespace
