// Every text a user reads in a dialog fits its control, in every language: the captions of the
// templates and the texts the module writes at run time (description panel, reflection labels,
// row labels of the editor, the probes' figures), measured in the control's own font in each
// state that shows them. A failure names every control that does not fit.
#include "filtergui/filter_new_duplicate_dlg.h"
#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"

#include "browser_test_support.h"
#include "changer_test_support.h"
#include "resources/resource_ids.h"
#include "spectrum_text.h"
#include "ui_harness.h"

#include "filtergui/vo_utf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using spectrum_text::Spectrum;

struct SLanguage {
    const char* name;
    const wchar_t* id;
};

const SLanguage kLanguages[] = {
    {"Czech", L"1029"},      {"German", L"1031"},   {"English", L"1033"}, {"French", L"1036"},
    {"Italian", L"1040"},    {"Japanese", L"1041"}, {"Polish", L"1045"},  {"Russian", L"1049"},
    {"Indonesian", L"1057"}, {"Chinese", L"2052"},  {"Spanish", L"3082"},
};

// User filters whose descriptions use every text of the panel: open ends, peaks with ranges,
// an open range, a lone upper edge of a lowpass, any point, several bands.
struct SUserFilter {
    const wchar_t* name;
    EVoOpticalFilterSpctType type;
    const char* excitation;
    const char* emission;
    const char* mirror;
};

const SUserFilter kUserFilters[] = {
    {L"Fit Bands", VO_OFST_MULTIPLEPASS, "395/2 415/3 470/2 495/3", "515/2 -1/3", "505/2 -1/3"},
    {L"Fit Peaks", VO_OFST_BANDPASS, "480/4 30/5 560/4 -1/5", "535/4 40/5", "505/4"},
    {L"Fit Lowpass", VO_OFST_LOWPASS, "600/3", "-1/2 -1/3", "0/1"},
    {L"Fit Highpass", VO_OFST_HIGHPASS, "850/2", "995/3", nullptr},
};

CVoOpticalFilter Make(const SUserFilter& f) {
    const CVoOpticalFilterSpectrum ex = Spectrum(f.excitation ? f.excitation : "");
    const CVoOpticalFilterSpectrum em = Spectrum(f.emission ? f.emission : "");
    const CVoOpticalFilterSpectrum mi = Spectrum(f.mirror ? f.mirror : "");
    return CVoOpticalFilter(f.name, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, f.type, 0xFFFFFF,
                            f.excitation ? &ex : nullptr, f.emission ? &em : nullptr,
                            f.mirror ? &mi : nullptr);
}

// Built-in filters with the panel's special rows: "Blocked", an empty position, a bright field.
const wchar_t* const kBuiltIn[] = {L"Full", L"Empty", L"DAPI-FITC-TRITC"};

class TextsFit : public changer_test::ChangerDialog, public testing::WithParamInterface<SLanguage> {
protected:
    void SetUp() override {
        ChangerDialog::SetUp();
        GetSearchList().clear();
        for (const SUserFilter& f : kUserFilters) {
            CVoOpticalFilter filter = Make(f);
            ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&filter, false));
        }
        SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", GetParam().id);
    }
    void TearDown() override {
        GetSearchList().clear();
        ChangerDialog::TearDown();
    }

    // Notes every shown control of the dialog whose text does not fit. (The dialog itself may
    // not be shown yet when a step runs: the controls' own style says what it will show.)
    void Measure(HWND dlg, const char* dialog) {
        int shown = 0;
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if ((GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) == 0 || ui::Text(c).empty())
                continue;
            ++shown;
            const std::string misfit = ui::TextMisfit(c);
            if (!misfit.empty())
                m_misfits.insert(std::string(dialog) + ", control " +
                                 std::to_string(GetDlgCtrlID(c)) + " \"" +
                                 VO_Utf8FromWide(ui::Text(c)) + "\": " + misfit);
        }
        EXPECT_GT(shown, 0) << dialog << " shows no text";
    }
    void ExpectAllFit() {
        std::string list;
        for (const std::string& m : m_misfits)
            list += "\n  " + m;
        EXPECT_TRUE(m_misfits.empty())
            << "language " << VO_Utf8FromWide(GetParam().id) << ", texts that do not fit:" << list;
    }

    // A filter block changer holding the user filters and the built-in ones.
    void FillChanger(CVoFilterDialog& d) {
        d.SetFiltersCount(std::size(kUserFilters) + std::size(kBuiltIn), false);
        unsigned index = 1;
        for (const SUserFilter& f : kUserFilters)
            EXPECT_TRUE(d.SetOneFilterName(index++, CVoStringW(f.name)));
        for (const wchar_t* name : kBuiltIn)
            EXPECT_TRUE(d.SetOneFilterName(index++, CVoStringW(name)));
        d.SetChangerPosition(VO_OFP_FILTERBLOCK, false);
        d.SetChangerName(CVoStringW(L"Turret1"));
    }

    // The browser opened from d's first row, each user filter selected in turn.
    void MeasureBrowser(CVoFilterDialog& d, const char* dialog) {
        browser_test::RunFromChanger(d, 0,
                                     {[&](HWND dlg) {
                                          Measure(dlg, dialog);
                                          for (const SUserFilter& f : kUserFilters) {
                                              browser_test::SelectFilter(dlg, f.name);
                                              Measure(dlg, dialog);
                                          }
                                          browser_test::Close(dlg);
                                      },
                                      browser_test::AnswerNo});
    }

    // The editor on a changer of that placement (or on d), with both kinds of row labels.
    void MeasureEditor(CVoFilterDialog& changer, const char* dialog) {
        CVoFiltersDatabaseDlg browser;
        browser.m_pOwner = &changer;
        CVoFilterNewDuplicateDlg editor;
        editor.m_pBrowser = &browser;
        ui::CDialogScript script({[&](HWND dlg) {
            Measure(dlg, dialog);
            for (const int radio : {IDC_EDITOR_EXCITATION_PEAKRANGE, IDC_EDITOR_MIRROR_PEAKRANGE,
                                    IDC_EDITOR_EMISSION_PEAKRANGE})
                ui::Click(dlg, radio);
            Measure(dlg, dialog);
            ui::Click(dlg, IDCANCEL);
        }});
        EXPECT_EQ(2, editor.Run(nullptr));
        EXPECT_TRUE(script.Finished()) << dialog;
    }

    std::set<std::string> m_misfits;
};

TEST_P(TextsFit, ChangerWithEveryKindOfDescription) {
    CVoFilterDialog d(nullptr);
    FillChanger(d);
    ui::CDialogScript script({[&](HWND dlg) {
        for (int row = 0; row < static_cast<int>(std::size(kUserFilters) + std::size(kBuiltIn));
             ++row) {
            ui::SelectRow(dlg, IDC_POSITION_LIST, row);
            Measure(dlg, "changer");
        }
        ui::Click(dlg, IDCANCEL);
    }});
    d.DoModal();
    EXPECT_TRUE(script.Finished());
    ExpectAllFit();
}

TEST_P(TextsFit, BrowserWithAFilterSelected) {
    CVoFilterDialog block(nullptr);
    FillChanger(block);
    MeasureBrowser(block, "browser");
    // A turret's browser names the emission's two parts instead of excitation and emission.
    CVoSimFilterChangerDevice device(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret, 2);
    device.SetStoredFilterName(0, L"DAPI");
    device.SetStoredFilterName(1, L"FITC");
    CVoFilterDialog turret(nullptr);
    ASSERT_TRUE(turret.UpdateAllFromFilterDevice(&device));
    MeasureBrowser(turret, "browser of a turret");
    ExpectAllFit();
}

TEST_P(TextsFit, EditorInEveryLayout) {
    const struct {
        const char* dialog;
        EVoOpticalFilterPlacement placement;
    } layouts[] = {{"editor, filter block", VO_OFP_FILTERBLOCK},
                   {"editor, excitation", VO_OFP_EXCITATION},
                   {"editor, emission", VO_OFP_EMISSION}};
    for (const auto& layout : layouts) {
        CVoFilterDialog changer(nullptr);
        changer.SetChangerPosition(layout.placement, false);
        MeasureEditor(changer, layout.dialog);
    }
    CVoSimFilterChangerDevice device(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret, 2);
    device.SetStoredFilterName(0, L"DAPI");
    device.SetStoredFilterName(1, L"FITC");
    CVoFilterDialog turret(nullptr);
    ASSERT_TRUE(turret.UpdateAllFromFilterDevice(&device));
    MeasureEditor(turret, "editor, turret");
    ExpectAllFit();
}

// A user's pick in a drop-down list: the selection moves and the dialog hears of it.
void Choose(HWND dlg, int id, const wchar_t* text) {
    const HWND list = GetDlgItem(dlg, id);
    const LRESULT at = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text));
    ASSERT_NE(at, CB_ERR) << VO_Utf8FromWide(text);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST_P(TextsFit, ProbesDialogWithAProbeAndFilters) {
    ui::CDialogScript script({[&](HWND dlg) {
        Measure(dlg, "probes");
        // With a probe and a cube chosen.
        Choose(dlg, IDC_PROBES_TURRET, L"31019 - GFP");
        Choose(dlg, IDC_PROBES_LIST, L"EGFP");
        Measure(dlg, "probes");
        ui::Click(dlg, IDOK);
    }});
    ShowProbestAndFiltersDialog(0, L"");
    EXPECT_TRUE(script.Finished());
    ExpectAllFit();
}

// The planner over a turret, with a panel checked so that the legend and assignment are shown.
TEST_P(TextsFit, ChannelPlannerWithAPanel) {
    CVoFilterDialog turret(nullptr);
    changer_test::Fill(turret, {{L"DAPI"}, {L"FITC"}, {L"TRITC"}, {L"Cy5 HYQ"}});
    ui::CDialogScript script({[&](HWND dlg) {
        Measure(dlg, "planner");
        const HWND list = GetDlgItem(dlg, IDC_PLANNER_PROBES);
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            wchar_t name[128] = {};
            ListView_GetItemText(list, i, 0, name, 128);
            if (std::wstring(name) == L"EGFP" || std::wstring(name) == L"mCherry")
                ListView_SetCheckState(list, i, TRUE);
        }
        Measure(dlg, "planner");
        ui::Click(dlg, IDOK);
    }});
    ShowChannelPlannerDialog(0, &turret);
    EXPECT_TRUE(script.Finished());
    ExpectAllFit();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<SLanguage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
