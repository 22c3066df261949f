// The filter editor, driven as a user drives it: what each mode shows, the one-group layout of
// excitation and emission changers, the turret captions, the band counts, the radios and check
// boxes, every refusal of OK, the filter OK builds, and Cancel.
#include "filtergui/filter_new_duplicate_dlg.h"
#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_baseui.h"

#include "resources/resource_ids.h"
#include "changer_test_support.h"
#include "ui_harness.h"
#include "spectrum_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using changer_test::W;

constexpr int kEdit = CVoFilterNewDuplicateDlg::eModeEdit;
constexpr int kNew = CVoFilterNewDuplicateDlg::eModeNew;
constexpr int kDuplicate = CVoFilterNewDuplicateDlg::eModeDuplicate;

// The editor's controls per group, in the order of CVoFilterNewDuplicateDlg::m_ahSpin.
enum EGroup { EX = 0, MI = 1, EM = 2 };
struct SGroupIds {
    int frame, caption, bandsLabel, bands, fromTo, peakRange, left, right, leftLabel, rightLabel;
};
constexpr SGroupIds kIds[] = {
    {IDC_EDITOR_EXCITATION_FRAME, IDC_EDITOR_EXCITATION_CHECK, IDC_EDITOR_EXCITATION_BANDS_LABEL,
     IDC_EDITOR_EXCITATION_BANDS, IDC_EDITOR_EXCITATION_FROMTO, IDC_EDITOR_EXCITATION_PEAKRANGE,
     IDC_EDITOR_EXCITATION_LEFT, IDC_EDITOR_EXCITATION_RIGHT, IDC_EDITOR_EXCITATION_LEFT_LABEL,
     IDC_EDITOR_EXCITATION_RIGHT_LABEL},
    {IDC_EDITOR_MIRROR_FRAME, IDC_EDITOR_MIRROR_LABEL, IDC_EDITOR_MIRROR_BANDS_LABEL,
     IDC_EDITOR_MIRROR_BANDS, IDC_EDITOR_MIRROR_FROMTO, IDC_EDITOR_MIRROR_PEAKRANGE,
     IDC_EDITOR_MIRROR_LEFT, IDC_EDITOR_MIRROR_RIGHT, IDC_EDITOR_MIRROR_LEFT_LABEL,
     IDC_EDITOR_MIRROR_RIGHT_LABEL},
    {IDC_EDITOR_EMISSION_FRAME, IDC_EDITOR_EMISSION_CHECK, IDC_EDITOR_EMISSION_BANDS_LABEL,
     IDC_EDITOR_EMISSION_BANDS, IDC_EDITOR_EMISSION_FROMTO, IDC_EDITOR_EMISSION_PEAKRANGE,
     IDC_EDITOR_EMISSION_LEFT, IDC_EDITOR_EMISSION_RIGHT, IDC_EDITOR_EMISSION_LEFT_LABEL,
     IDC_EDITOR_EMISSION_RIGHT_LABEL},
};

// Every control id of a group.
std::vector<int> GroupControls(int group) {
    const SGroupIds& g = kIds[group];
    std::vector<int> ids = {g.frame, g.caption, g.bandsLabel, g.bands, g.fromTo, g.peakRange};
    for (int row = 0; row < 4; ++row)
        for (const int first : {g.left, g.right, g.leftLabel, g.rightLabel})
            ids.push_back(first + row);
    return ids;
}

using spectrum_text::Describe;
using spectrum_text::Spectrum;

CVoOpticalFilter Filter(const wchar_t* name, const char* excitation, const char* emission,
                        const char* mirror) {
    const CVoOpticalFilterSpectrum ex = Spectrum(excitation ? excitation : "");
    const CVoOpticalFilterSpectrum em = Spectrum(emission ? emission : "");
    const CVoOpticalFilterSpectrum mi = Spectrum(mirror ? mirror : "");
    return CVoOpticalFilter(name, VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY, VO_OFST_BANDPASS, 0xFFFFFF,
                            excitation ? &ex : nullptr, emission ? &em : nullptr,
                            mirror ? &mi : nullptr);
}

// A Peak/Range cube, a From-To cube whose emission is open at the high end, and an exciter.
CVoOpticalFilter PeakRangeCube() {
    return Filter(L"PR Cube", "480/4 30/5", "535/4 40/5", "505/2");
}
CVoOpticalFilter OpenEndCube() {
    return Filter(L"LP Cube", "400/2 420/3 450/2 490/3", "515/2 -1/3", "505/2");
}
CVoOpticalFilter ExciterOnly() {
    return Filter(L"Exciter", "470/2 490/3", nullptr, nullptr);
}

// A group as the user sees it: "on"/"off" (the Mirror group "-"), the first row's labels, the
// band count, the rows as left:right, and which row edits take input (+) or not (-).
std::wstring GroupView(HWND dlg, int group) {
    const SGroupIds& g = kIds[group];
    std::wstring view = group == MI ? L"-" : IsDlgButtonChecked(dlg, g.caption) ? L"on" : L"off";
    view += L" " + ui::Text(dlg, g.leftLabel) + L"/" + ui::Text(dlg, g.rightLabel);
    const bool peakRange = IsDlgButtonChecked(dlg, g.peakRange) == BST_CHECKED;
    const bool fromTo = IsDlgButtonChecked(dlg, g.fromTo) == BST_CHECKED;
    if (peakRange == fromTo)
        view += L" <radios?>";
    view += L" " + ui::Text(dlg, g.bands) + L" [";
    for (int row = 0; row < 4; ++row)
        view +=
            (row ? L" " : L"") + ui::Text(dlg, g.left + row) + L":" + ui::Text(dlg, g.right + row);
    view += L"] ";
    for (int row = 0; row < 4; ++row) {
        const bool left = ui::Enabled(dlg, g.left + row);
        view += left != ui::Enabled(dlg, g.right + row) ? L'?' : left ? L'+' : L'-';
    }
    return view;
}

// Everything the user typed: the name, the band counts and every row edit.
std::vector<std::wstring> Typed(HWND dlg) {
    std::vector<std::wstring> texts = {ui::Text(dlg, IDC_EDITOR_NAME)};
    for (const SGroupIds& g : kIds) {
        texts.push_back(ui::Text(dlg, g.bands));
        for (int row = 0; row < 4; ++row) {
            texts.push_back(ui::Text(dlg, g.left + row));
            texts.push_back(ui::Text(dlg, g.right + row));
        }
    }
    return texts;
}

void Up(HWND dlg, int group, int times = 1) {
    for (int i = 0; i < times; ++i)
        ui::PressKey(GetDlgItem(dlg, kIds[group].bands), VK_UP);
}
void Down(HWND dlg, int group, int times = 1) {
    for (int i = 0; i < times; ++i)
        ui::PressKey(GetDlgItem(dlg, kIds[group].bands), VK_DOWN);
}
void TypeRow(HWND dlg, int group, int row, const wchar_t* left, const wchar_t* right) {
    ui::Type(dlg, kIds[group].left + row, left);
    ui::Type(dlg, kIds[group].right + row, right);
}

int FocusedId(HWND dlg) {
    const HWND focus = GetFocus();
    return focus && GetParent(focus) == dlg ? GetDlgCtrlID(focus) : -1;
}

// An editor opened from a browser whose owner is the changer being configured.
class EditorDialog : public changer_test::ChangerDialog {
protected:
    void SetUp() override {
        ChangerDialog::SetUp();
        for (CVoOpticalFilter f : {PeakRangeCube(), OpenEndCube(), ExciterOnly()})
            ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&f, false));
        m_browser.m_pOwner = &m_changer;
        m_editor.m_pBrowser = &m_browser;
        OnChanger(VO_OFP_FILTERBLOCK);
    }
    void OnChanger(EVoOpticalFilterPlacement placement) {
        m_changer.SetChangerPosition(placement, false);
    }
    // Runs the editor with the script; the script must finish.
    int Run(std::vector<ui::Step> steps, HWND parent = nullptr) {
        ui::CDialogScript script(std::move(steps));
        const int result = m_editor.Run(parent);
        EXPECT_TRUE(script.Finished());
        return result;
    }

    CVoFilterDialog m_changer{nullptr};
    CVoFiltersDatabaseDlg m_browser;
    CVoFilterNewDuplicateDlg m_editor;
};

struct SModeCase {
    const char* name;
    CVoOpticalFilter (*filter)();
    int mode;
    const wchar_t* suffix;
    const wchar_t* title;
    const wchar_t* nameEdit;
    const wchar_t* excitation;
    const wchar_t* mirror;
    const wchar_t* emission;
};

void PrintTo(const SModeCase& c, std::ostream* out) {
    *out << c.name;
}

CVoOpticalFilter Blank() {
    return CVoOpticalFilter();
}

const SModeCase kModes[] = {
    {"NewProposesNewAndShowsBlankGroups", Blank, kNew, L"Filter Block",
     L"New User Filter - Filter Block", L"New", L"on From/     To 1 [: : : :] +---",
     L"- From/     To 1 [: : : :] +---", L"on From/     To 1 [: : : :] +---"},
    {"NewFromAFilterFillsNothing", PeakRangeCube, kNew, L"", L"New User Filter", L"PR Cube_1",
     L"on From/     To 1 [: : : :] +---", L"- From/     To 1 [: : : :] +---",
     L"on From/     To 1 [: : : :] +---"},
    {"EditPeakRange", PeakRangeCube, kEdit, L"", L"Edit Filter", L"PR Cube",
     L"on Peak/Range 1 [480:30 : : :] +---", L"- From/     To 1 [505: : : :] +---",
     L"on Peak/Range 1 [535:40 : : :] +---"},
    {"DuplicatePeakRange", PeakRangeCube, kDuplicate, L"Chroma", L"Duplicate Filter - Chroma",
     L"PR Cube_1", L"on Peak/Range 1 [480:30 : : :] +---", L"- From/     To 1 [505: : : :] +---",
     L"on Peak/Range 1 [535:40 : : :] +---"},
    {"EditOpenEnd", OpenEndCube, kEdit, L"", L"Edit Filter", L"LP Cube",
     L"on From/     To 2 [400:420 450:490 : :] ++--", L"- From/     To 1 [505: : : :] +---",
     L"on From/     To 1 [515: : : :] +---"},
    {"DuplicateOpenEnd", OpenEndCube, kDuplicate, L"", L"Duplicate Filter", L"LP Cube_1",
     L"on From/     To 2 [400:420 450:490 : :] ++--", L"- From/     To 1 [505: : : :] +---",
     L"on From/     To 1 [515: : : :] +---"},
    {"DuplicateWithoutEmissionUnchecksIt", ExciterOnly, kDuplicate, L"", L"Duplicate Filter",
     L"Exciter_1", L"on From/     To 1 [470:490 : : :] +---", L"- From/     To 1 [: : : :] +---",
     L"off From/     To 1 [: : : :] ----"},
};

class EditorModes : public EditorDialog, public testing::WithParamInterface<SModeCase> {};

TEST_P(EditorModes, ShowTheirTitleNameAndBands) {
    const SModeCase& c = GetParam();
    m_editor.m_eMode = c.mode;
    m_editor.m_cEditFilter = c.filter();
    m_editor.m_strTitleSuffix = c.suffix;
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  EXPECT_EQ(c.title, ui::Text(dlg));
                  EXPECT_EQ(c.nameEdit, ui::Text(dlg, IDC_EDITOR_NAME));
                  EXPECT_EQ(c.excitation, GroupView(dlg, EX));
                  EXPECT_EQ(c.mirror, GroupView(dlg, MI));
                  EXPECT_EQ(c.emission, GroupView(dlg, EM));
                  EXPECT_EQ(L"Excitation", ui::Text(dlg, IDC_EDITOR_EXCITATION_CHECK));
                  EXPECT_EQ(L"Emission", ui::Text(dlg, IDC_EDITOR_EMISSION_CHECK));
                  ui::Click(dlg, IDCANCEL);
              }}));
}

INSTANTIATE_TEST_SUITE_P(Table, EditorModes, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<SModeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditorDialog, FiveBandsShowAsFourAndOkKeepsFour) {
    m_editor.m_eMode = kEdit;
    m_editor.m_cEditFilter =
        Filter(L"Five", "400/2 410/3 420/2 430/3 440/2 450/3 460/2 470/3 480/2 490/3", nullptr, "");
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  EXPECT_EQ(L"on From/     To 4 [400:410 420:430 440:450 460:470] ++++",
                            GroupView(dlg, EX));
                  ui::Click(dlg, IDOK);
              }}));
    EXPECT_EQ("400/2 410/3 420/2 430/3 440/2 450/3 460/2 470/3",
              Describe(m_editor.m_cEditFilter.GetExcitationSpectrum()));
}

// While it is open the editor is the current one and knows its window, which sits centred
// under the browser's window.
TEST_F(EditorDialog, WhileOpenItIsCurrentAndCentredOnTheBrowser) {
    const HWND browser = CreateWindowExW(0, L"STATIC", L"Browser", WS_POPUP | WS_VISIBLE, 40, 30,
                                         700, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, browser);
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                         EXPECT_EQ(&m_editor, CVoFilterNewDuplicateDlg::s_pCurrentEditor);
                         EXPECT_EQ(dlg, m_editor.m_hWnd);
                         RECT window{};
                         GetWindowRect(dlg, &window);
                         EXPECT_NEAR(40 + 700 / 2, (window.left + window.right) / 2, 1);
                         ui::Click(dlg, IDCANCEL);
                     }},
                     browser));
    EXPECT_EQ(nullptr, CVoFilterNewDuplicateDlg::s_pCurrentEditor);
    EXPECT_EQ(nullptr, m_editor.m_hWnd);
    DestroyWindow(browser);
}

// What the full layout of a filter block changer measures, in the dialog's client coordinates.
struct SFullLayout {
    RECT frames[3];
    RECT firstLeft[3];
    RECT ok, cancel, name;
    RECT window;
    RECT excitationCheck;
};

class EditorPlacement : public EditorDialog {
protected:
    SFullLayout MeasureFullLayout() {
        SFullLayout full{};
        Run({[&](HWND dlg) {
            for (int g = 0; g < 3; ++g) {
                full.frames[g] = ui::ControlRect(dlg, kIds[g].frame);
                full.firstLeft[g] = ui::ControlRect(dlg, kIds[g].left);
                for (const int id : GroupControls(g))
                    EXPECT_TRUE(ui::Visible(dlg, id)) << id;
            }
            full.ok = ui::ControlRect(dlg, IDOK);
            full.cancel = ui::ControlRect(dlg, IDCANCEL);
            full.name = ui::ControlRect(dlg, IDC_EDITOR_NAME);
            full.excitationCheck = ui::ControlRect(dlg, IDC_EDITOR_EXCITATION_CHECK);
            GetWindowRect(dlg, &full.window);
            ui::Click(dlg, IDCANCEL);
        }});
        return full;
    }
};

TEST_F(EditorPlacement, ExcitationAndEmissionChangersShowOneGroupWhereTheMirrorWas) {
    const SFullLayout full = MeasureFullLayout();
    const LONG rise = full.frames[EM].top - full.frames[MI].top;
    ASSERT_GT(rise, 0);
    const struct {
        EVoOpticalFilterPlacement placement;
        int kept;
    } cases[] = {{VO_OFP_EXCITATION, EX}, {VO_OFP_EMISSION, EM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        OnChanger(c.placement);
        EXPECT_EQ(
            2, Run({[&](HWND dlg) {
                for (int g = 0; g < 3; ++g) {
                    for (const int id : GroupControls(g))
                        EXPECT_EQ(g == c.kept, ui::Visible(dlg, id)) << "group " << g << ", " << id;
                    const LONG spinStyle = GetWindowLongW(m_editor.m_ahSpin[g], GWL_STYLE);
                    EXPECT_EQ(g == c.kept, (spinStyle & WS_VISIBLE) != 0) << g;
                }
                const RECT frame = ui::ControlRect(dlg, kIds[c.kept].frame);
                EXPECT_EQ(full.frames[MI].top, frame.top);
                EXPECT_EQ(full.frames[MI].left, frame.left);
                const LONG shift = full.frames[MI].top - full.frames[c.kept].top;
                EXPECT_EQ(full.firstLeft[c.kept].top + shift,
                          ui::ControlRect(dlg, kIds[c.kept].left).top);
                // The spin goes along with its edit.
                RECT spin{};
                GetWindowRect(m_editor.m_ahSpin[c.kept], &spin);
                MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&spin), 2);
                const RECT bands = ui::ControlRect(dlg, kIds[c.kept].bands);
                EXPECT_LE(std::abs(spin.top - bands.top), 2);
                EXPECT_LE(std::abs(spin.left - bands.right), 2);

                EXPECT_EQ(full.ok.top - rise, ui::ControlRect(dlg, IDOK).top);
                EXPECT_EQ(full.cancel.top - rise, ui::ControlRect(dlg, IDCANCEL).top);
                EXPECT_EQ(full.ok.left, ui::ControlRect(dlg, IDOK).left);
                const RECT name = ui::ControlRect(dlg, IDC_EDITOR_NAME);
                EXPECT_EQ(full.name.top, name.top);
                RECT window{};
                GetWindowRect(dlg, &window);
                EXPECT_EQ(full.window.bottom - full.window.top - rise, window.bottom - window.top);
                EXPECT_EQ(full.window.right - full.window.left, window.right - window.left);
                // Nothing left below the buttons but the dialog's margin.
                RECT client{};
                GetClientRect(dlg, &client);
                EXPECT_GT(client.bottom, ui::ControlRect(dlg, IDOK).bottom);
                ui::Click(dlg, IDCANCEL);
            }}));
    }
}

TEST_F(EditorPlacement, TurretCheckBoxesReadAsEmissionPartsInThreeTimesTheWidth) {
    const SFullLayout full = MeasureFullLayout();
    const LONG width = full.excitationCheck.right - full.excitationCheck.left;
    CVoSimFilterChangerDevice device(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret, 2);
    device.SetStoredFilterName(0, L"DAPI");
    device.SetStoredFilterName(1, L"FITC");
    CVoFilterDialog turret(nullptr);
    ASSERT_TRUE(turret.UpdateAllFromFilterDevice(&device));
    m_browser.m_pOwner = &turret;
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  EXPECT_EQ(L"Emission Reflecting from Mirror",
                            ui::Text(dlg, IDC_EDITOR_EXCITATION_CHECK));
                  EXPECT_EQ(L"Emission Passing through Mirror",
                            ui::Text(dlg, IDC_EDITOR_EMISSION_CHECK));
                  for (const int id : {IDC_EDITOR_EXCITATION_CHECK, IDC_EDITOR_EMISSION_CHECK}) {
                      const RECT box = ui::ControlRect(dlg, id);
                      EXPECT_EQ(3 * width, box.right - box.left) << id;
                      EXPECT_EQ(full.excitationCheck.left, box.left) << id;
                  }
                  // All three groups: a turret holds filter blocks.
                  EXPECT_TRUE(ui::Visible(dlg, IDC_EDITOR_MIRROR_FRAME));
                  ui::Click(dlg, IDCANCEL);
              }}));
}

TEST_F(EditorDialog, SpinStepsHoldTheCountToOneToFour) {
    const struct {
        int group;
        bool up;
        const wchar_t* bands;
        const wchar_t* rows;
    } steps[] = {
        {EX, true, L"2", L"++--"},  {EX, true, L"3", L"+++-"},  {EX, true, L"4", L"++++"},
        {EX, true, L"4", L"++++"},  {EX, false, L"3", L"+++-"}, {EX, false, L"2", L"++--"},
        {EX, false, L"1", L"+---"}, {EX, false, L"1", L"+---"}, {MI, false, L"1", L"+---"},
        {MI, true, L"2", L"++--"},  {EM, true, L"2", L"++--"},  {EM, true, L"3", L"+++-"},
    };
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  for (const auto& s : steps) {
                      (s.up ? Up : Down)(dlg, s.group, 1);
                      const std::wstring view = GroupView(dlg, s.group);
                      EXPECT_EQ(s.bands, ui::Text(dlg, kIds[s.group].bands)) << view;
                      EXPECT_EQ(s.rows, view.substr(view.size() - 4)) << view;
                  }
                  // A click on the arrows of the spin itself.
                  const HWND spin = m_editor.m_ahSpin[EX];
                  RECT client{};
                  GetClientRect(spin, &client);
                  ui::ClickAt(spin, {client.right / 2, client.bottom / 4});
                  EXPECT_EQ(L"2", ui::Text(dlg, IDC_EDITOR_EXCITATION_BANDS));
                  EXPECT_EQ(L"on From/     To 2 [: : : :] ++--", GroupView(dlg, EX));
                  EXPECT_EQ(L"- From/     To 2 [: : : :] ++--", GroupView(dlg, MI));
                  ui::Click(dlg, IDCANCEL);
              }}));
}

TEST_F(EditorDialog, TypedCountIsHeldWhenTheEditIsLeft) {
    const struct {
        const wchar_t* typed;
        const wchar_t* held;
        const wchar_t* rows;
    } cases[] = {
        {L"7", L"4", L"++++"}, {L"0", L"1", L"+---"}, {L"3", L"3", L"+++-"}, {L"", L"1", L"+---"}};
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  for (const auto& c : cases) {
                      ui::Type(dlg, IDC_EDITOR_EMISSION_BANDS, c.typed);
                      ui::Focus(dlg, IDC_EDITOR_NAME);
                      EXPECT_EQ(c.held, ui::Text(dlg, IDC_EDITOR_EMISSION_BANDS)) << c.typed;
                      const std::wstring view = GroupView(dlg, EM);
                      EXPECT_EQ(c.rows, view.substr(view.size() - 4)) << c.typed;
                  }
                  ui::Click(dlg, IDCANCEL);
              }}));
}

TEST_F(EditorDialog, TypedCountIsHeldBeforeOkReadsIt) {
    m_editor.m_cEditFilter = Filter(L"", nullptr, nullptr, nullptr);
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  ui::Type(dlg, IDC_EDITOR_NAME, L"Held");
                  Up(dlg, EX);
                  TypeRow(dlg, EX, 0, L"400", L"450");
                  TypeRow(dlg, EX, 1, L"420", L"430"); // refused if it were read
                  ui::Type(dlg, IDC_EDITOR_EXCITATION_BANDS, L"0");
                  // Enter: the dialog manager's command, the focus staying in the count.
                  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
              }}));
    EXPECT_EQ("400/2 450/3", Describe(m_editor.m_cEditFilter.GetExcitationSpectrum()));
}

TEST_F(EditorDialog, RadiosSwitchTheRowLabels) {
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  ui::Click(dlg, IDC_EDITOR_MIRROR_PEAKRANGE);
                  for (int row = 0; row < 4; ++row) {
                      EXPECT_EQ(L"Peak", ui::Text(dlg, IDC_EDITOR_MIRROR_LEFT_LABEL + row));
                      EXPECT_EQ(L"Range", ui::Text(dlg, IDC_EDITOR_MIRROR_RIGHT_LABEL + row));
                  }
                  EXPECT_EQ(L"on From/     To 1 [: : : :] +---", GroupView(dlg, EX));
                  ui::Click(dlg, IDC_EDITOR_MIRROR_FROMTO);
                  EXPECT_EQ(L"- From/     To 1 [: : : :] +---", GroupView(dlg, MI));
                  EXPECT_EQ(L"     To", ui::Text(dlg, IDC_EDITOR_MIRROR_RIGHT_LABEL + 3));
                  ui::Click(dlg, IDCANCEL);
              }}));
}

TEST_F(EditorDialog, CheckBoxesTakeTheirGroupOutAndBackWithItsCount) {
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  const SGroupIds& g = kIds[EM];
                  Up(dlg, EM, 2);
                  ui::Click(dlg, g.caption);
                  EXPECT_EQ(L"off From/     To 3 [: : : :] ----", GroupView(dlg, EM));
                  for (const int id : {g.fromTo, g.peakRange, g.bands})
                      EXPECT_FALSE(ui::Enabled(dlg, id)) << id;
                  EXPECT_FALSE(IsWindowEnabled(m_editor.m_ahSpin[EM]));
                  EXPECT_TRUE(ui::Enabled(dlg, g.caption));
                  EXPECT_EQ(L"on From/     To 1 [: : : :] +---", GroupView(dlg, EX));
                  ui::Click(dlg, g.caption);
                  EXPECT_EQ(L"on From/     To 3 [: : : :] +++-", GroupView(dlg, EM));
                  for (const int id : {g.fromTo, g.peakRange, g.bands})
                      EXPECT_TRUE(ui::Enabled(dlg, id)) << id;
                  EXPECT_TRUE(IsWindowEnabled(m_editor.m_ahSpin[EM]));
                  ui::Click(dlg, IDCANCEL);
              }}));
}

struct SRefusalCase {
    const char* name;
    EVoOpticalFilterPlacement placement;
    std::function<void(HWND)> input;
    const wchar_t* message;
    // The control that has the focus after the box: -1 where it was when OK was pressed.
    int focus;
    // The name edit afterwards, when OK rewrote it.
    const wchar_t* suffixedName;
};

void PrintTo(const SRefusalCase& c, std::ostream* out) {
    *out << c.name;
}

void Named(HWND dlg, const wchar_t* name) {
    ui::Type(dlg, IDC_EDITOR_NAME, name);
}

const SRefusalCase kRefusals[] = {
    {"EmptyName", VO_OFP_FILTERBLOCK, [](HWND dlg) { Named(dlg, L""); }, L"The name can't be empty",
     IDC_EDITOR_NAME, nullptr},
    {"LeadingBlank", VO_OFP_FILTERBLOCK, [](HWND dlg) { Named(dlg, L" Mine"); }, L"Wrong name",
     IDC_EDITOR_NAME, nullptr},
    {"LeadingDash", VO_OFP_FILTERBLOCK, [](HWND dlg) { Named(dlg, L"-Mine"); }, L"Wrong name",
     IDC_EDITOR_NAME, nullptr},
    {"NameOfAFilterBlock", VO_OFP_FILTERBLOCK, [](HWND dlg) { Named(dlg, L"FITC"); },
     L"This name already exist in databases", IDC_EDITOR_NAME, nullptr},
    {"ExcitationSuffixTakenToo", VO_OFP_EXCITATION, [](HWND dlg) { Named(dlg, L"FITC"); },
     L"This name already exist in databases", IDC_EDITOR_NAME, L"FITC (Ex)"},
    {"TooBig", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         TypeRow(dlg, EX, 0, L"1200", L"1300");
     },
     L"Wavelength value is too big", IDC_EDITOR_EXCITATION_LEFT, nullptr},
    {"CentreNotAbovePrevious", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         Up(dlg, EX);
         TypeRow(dlg, EX, 0, L"400", L"450");
         TypeRow(dlg, EX, 1, L"420", L"430");
     },
     L"The wavelength can't be less than the previous values.", IDC_EDITOR_EXCITATION_LEFT + 1,
     nullptr},
    {"FirstRowBackwards", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         TypeRow(dlg, EM, 0, L"500", L"450");
     },
     L"The wavelength can't be less than the previous values.", IDC_EDITOR_EMISSION_LEFT, nullptr},
    {"RowAfterAnOpenEnd", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         Up(dlg, EX);
         TypeRow(dlg, EX, 0, L"400", L"");
         TypeRow(dlg, EX, 1, L"460", L"500");
     },
     L"The previous value is infinity, it is not allowed to define next value!", -1, nullptr},
    {"RowWithoutFrom", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         Up(dlg, EX);
         TypeRow(dlg, EX, 0, L"400", L"450");
         TypeRow(dlg, EX, 1, L"", L"500");
     },
     L"The wavelength is not defined!", -1, nullptr},
    {"PeakNotAbovePrevious", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         ui::Click(dlg, IDC_EDITOR_EMISSION_PEAKRANGE);
         Up(dlg, EM);
         TypeRow(dlg, EM, 0, L"500", L"30");
         TypeRow(dlg, EM, 1, L"480", L"30");
     },
     L"Bad values!", IDC_EDITOR_EMISSION_LEFT + 1, nullptr},
    {"SecondMirrorRowTooBig", VO_OFP_FILTERBLOCK,
     [](HWND dlg) {
         Named(dlg, L"Mine");
         Up(dlg, MI);
         TypeRow(dlg, MI, 0, L"1200", L"1250");
         TypeRow(dlg, MI, 1, L"1300", L"1350");
     },
     L"Wavelength value is too big", IDC_EDITOR_MIRROR_LEFT + 1, nullptr},
};

class EditorRefusals : public EditorDialog, public testing::WithParamInterface<SRefusalCase> {};

// The box says why, and the dialog stays open with what the user typed and the focus where
// the fault is.
TEST_P(EditorRefusals, ExplainAndKeepTheInput) {
    const SRefusalCase& c = GetParam();
    OnChanger(c.placement);
    std::wstring message, caption;
    EXPECT_EQ(2, Run({
                     [&](HWND dlg) {
                         c.input(dlg);
                         std::vector<std::wstring> typed = Typed(dlg);
                         ui::Focus(dlg, IDOK);
                         ui::Click(dlg, IDOK);
                         // The box has been answered: the dialog is still open.
                         ASSERT_TRUE(IsWindow(dlg));
                         EXPECT_EQ(c.focus == -1 ? IDOK : c.focus, FocusedId(dlg));
                         if (c.focus == IDC_EDITOR_NAME) {
                             DWORD start = 0, end = 0;
                             SendDlgItemMessageW(dlg, IDC_EDITOR_NAME, EM_GETSEL,
                                                 reinterpret_cast<WPARAM>(&start),
                                                 reinterpret_cast<LPARAM>(&end));
                             EXPECT_EQ(0u, start);
                             EXPECT_EQ(ui::Text(dlg, IDC_EDITOR_NAME).size(), end);
                         }
                         if (c.suffixedName)
                             typed[0] = c.suffixedName;
                         EXPECT_EQ(typed, Typed(dlg));
                         ui::Click(dlg, IDCANCEL);
                     },
                     [&](HWND box) {
                         message = ui::MessageText(box);
                         caption = ui::Text(box);
                         ui::Click(box, IDOK);
                     },
                 }));
    EXPECT_EQ(c.message, message);
    EXPECT_EQ(L"Error", caption);
    EXPECT_EQ(L"", W(m_editor.m_cEditFilter.GetName())) << "Cancel after the refusal";
}

INSTANTIATE_TEST_SUITE_P(Table, EditorRefusals, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<SRefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditorDialog, OkBuildsTheNewFilterWithItsColour) {
    m_editor.m_cEditFilter = PeakRangeCube(); // New starts from a new filter all the same
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  Named(dlg, L"Mine");
                  Up(dlg, EX);
                  TypeRow(dlg, EX, 0, L"400", L"450");
                  TypeRow(dlg, EX, 1, L"460", L"500");
                  ui::Click(dlg, IDC_EDITOR_EMISSION_PEAKRANGE);
                  TypeRow(dlg, EM, 0, L"590", L"40");
                  ui::Click(dlg, IDOK);
              }}));
    EXPECT_EQ(L"Mine", W(m_editor.m_strFilterName));
    const CVoOpticalFilter& f = m_editor.m_cEditFilter;
    EXPECT_EQ(L"Mine", W(f.GetName()));
    EXPECT_EQ(VO_OFP_FILTERBLOCK, f.GetPlacement());
    EXPECT_EQ(VO_OFST_BANDPASS, f.GetSpectrumType());
    EXPECT_EQ("400/2 450/3 460/2 500/3", Describe(f.GetExcitationSpectrum()));
    EXPECT_EQ("590/4 40/5", Describe(f.GetEmissionSpectrum()));
    EXPECT_EQ("-1/2 -1/3", Describe(f.GetMirrorSpectrum()));
    EXPECT_EQ(0xFF00FFu, f.GetColor()) << "red from the peak, blue from the range";
}

TEST_F(EditorDialog, OkOnAnExcitationChangerSuffixesAForeignName) {
    OnChanger(VO_OFP_EXCITATION);
    m_editor.m_eMode = kDuplicate;
    m_editor.m_cEditFilter = PeakRangeCube();
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  EXPECT_FALSE(ui::Visible(dlg, IDC_EDITOR_EMISSION_FRAME));
                  Named(dlg, L"LP Cube");
                  ui::Click(dlg, IDOK);
              }}));
    EXPECT_EQ(L"LP Cube (Ex)", W(m_editor.m_strFilterName));
    EXPECT_EQ(VO_OFP_EXCITATION, m_editor.m_cEditFilter.GetPlacement());
    EXPECT_EQ("480/4 30/5", Describe(m_editor.m_cEditFilter.GetExcitationSpectrum()));
}

TEST_F(EditorDialog, EditKeepingTheNameBuildsOpenEndsAndAnUncheckedGroupEmpties) {
    m_editor.m_eMode = kEdit;
    m_editor.m_cEditFilter = OpenEndCube();
    EXPECT_EQ(1, Run({[&](HWND dlg) {
                  // The first mirror row is not held to the band rules.
                  TypeRow(dlg, MI, 0, L"1200", L"");
                  TypeRow(dlg, EX, 1, L"450", L"");
                  ui::Click(dlg, IDC_EDITOR_EMISSION_CHECK);
                  ui::Click(dlg, IDOK);
              }}));
    EXPECT_EQ(L"LP Cube", W(m_editor.m_strFilterName));
    const CVoOpticalFilter& f = m_editor.m_cEditFilter;
    EXPECT_EQ(L"LP Cube", W(f.GetName()));
    EXPECT_EQ("400/2 420/3 450/2 -1/3", Describe(f.GetExcitationSpectrum()));
    EXPECT_EQ("", Describe(f.GetEmissionSpectrum()));
    EXPECT_EQ("1200/2 -1/3", Describe(f.GetMirrorSpectrum()));
}

TEST_F(EditorDialog, CancelChangesNothing) {
    m_editor.m_eMode = kEdit;
    m_editor.m_cEditFilter = OpenEndCube();
    const unsigned records = g_sFilterDatabase.GetCount();
    EXPECT_EQ(2, Run({[&](HWND dlg) {
                  Named(dlg, L"Other");
                  TypeRow(dlg, EX, 0, L"300", L"310");
                  ui::Click(dlg, IDC_EDITOR_EXCITATION_PEAKRANGE);
                  ui::Click(dlg, IDC_EDITOR_EMISSION_CHECK);
                  ui::Click(dlg, IDCANCEL);
              }}));
    const CVoOpticalFilter& f = m_editor.m_cEditFilter;
    EXPECT_EQ(L"LP Cube", W(f.GetName()));
    EXPECT_EQ("400/2 420/3 450/2 490/3", Describe(f.GetExcitationSpectrum()));
    EXPECT_EQ("515/2 -1/3", Describe(f.GetEmissionSpectrum()));
    EXPECT_EQ("505/2", Describe(f.GetMirrorSpectrum()));
    EXPECT_EQ(0xFFFFFFu, f.GetColor());
    EXPECT_EQ(L"", W(m_editor.m_strFilterName));
    EXPECT_EQ(records, g_sFilterDatabase.GetCount());
}

} // namespace
