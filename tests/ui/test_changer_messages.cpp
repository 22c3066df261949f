// What the user is told at the changer's boundary: names the device refuses, also after the
// dialog has closed, and names no filter may have.
#include "filtergui/filtergui.h"

#include "resources/resource_ids.h"
#include "changer_test_support.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace changer_test;

// Which owner window the refused-name box should get when the dialog is not shown.
enum EParent { eNoParent, eLiveParent, eDestroyedParent };

struct SOwnerCase {
    const char* label;
    EParent parent;
};

void PrintTo(const SOwnerCase& c, std::ostream* out) {
    *out << c.label;
}

// Each case creates, keeps or removes a parent window before the device update runs.
constexpr SOwnerCase kOwnerCases[] = {
    {"NoParent", eNoParent},
    {"LiveParent", eLiveParent},
    // A parent that went away must not keep the message from showing.
    {"DestroyedParent", eDestroyedParent},
};

class RefusedNameWithoutDialog : public ChangerDialog,
                                 public testing::WithParamInterface<SOwnerCase> {};

// UpdateFilterDevice is called without DoModal, so the message box is the only window the script
// handles.
TEST_P(RefusedNameWithoutDialog, IsShownOwnedByTheParent) {
    HWND parent = nullptr;
    if (GetParam().parent != eNoParent)
        parent = CreateWindowExW(0, L"STATIC", L"Host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    if (GetParam().parent == eDestroyedParent)
        DestroyWindow(parent);
    // A live parent must own the box. With no parent, or a destroyed one, the box must have no
    // owner.
    const HWND expectedOwner = GetParam().parent == eLiveParent ? parent : nullptr;

    CVoSimFilterChangerDevice device(L"Wheel", L"EmWheel", eVoFilterTypeEmissionWheel, 3);
    CVoFilterDialog d(parent);
    ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
    // Positions 1 and 3 get names, and the device then refuses Cy5, so the update fails on
    // position 3 alone.
    d.SetOneFilterName(1, CVoStringW(L"FITC"));
    d.SetOneFilterName(3, CVoStringW(L"Cy5"));
    device.RefuseFilterName(L"Cy5");
    std::wstring message, caption;
    // Set to -1 first, so a script step that never ran cannot pass as a box with no owner.
    HWND owner = reinterpret_cast<HWND>(-1);
    ui::CDialogScript script({[&](HWND box) {
        message = ui::MessageText(box);
        caption = ui::Text(box);
        owner = GetWindow(box, GW_OWNER);
        ui::Click(box, IDOK);
    }});
    EXPECT_FALSE(d.UpdateFilterDevice(&device, 0));
    EXPECT_TRUE(script.Finished());
    // The message names the refused filter and its position, and each line ends in CR LF.
    EXPECT_EQ(L"Filter Cy5 cannot be registered to position 3.\r\n", message);
    EXPECT_EQ(L"Error", caption);
    EXPECT_EQ(expectedOwner, owner);
    if (GetParam().parent == eLiveParent)
        DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedNameWithoutDialog, testing::ValuesIn(kOwnerCases),
                         [](const testing::TestParamInfo<SOwnerCase>& info) {
                             return std::string(info.param.label);
                         });

// The tab in "Green\tone" is refused as a control character: focus stays in the edit and the list
// keeps FITC. Typing FITC again, the row's own name, is accepted before OK.
TEST_F(ChangerDialog, RenameToANameWithAControlCharacterIsRefused) {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    std::wstring message;
    ui::CDialogScript script({
        [&](HWND dlg) {
            ui::SelectRow(dlg, IDC_POSITION_LIST, 1);
            ui::Type(dlg, IDC_FILTER_NAME, L"Green\tone");
            ui::Focus(dlg, IDC_POSITION_LIST);
            EXPECT_EQ(GetDlgItem(dlg, IDC_FILTER_NAME), GetFocus());
            EXPECT_EQ((std::vector<std::wstring>{L"DAPI", L"FITC"}),
                      ui::ListItems(dlg, IDC_POSITION_LIST));
            ui::Type(dlg, IDC_FILTER_NAME, L"FITC");
            ui::Click(dlg, IDOK);
        },
        [&](HWND box) {
            message = ui::MessageText(box);
            ui::Click(box, IDOK);
        },
    });
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(L"A filter name holds at most 255 characters and no line breaks or other control "
              L"characters.",
              message);
    // Row 1 still holds FITC in the dialog, and the database keeps FITC as its base name.
    EXPECT_EQ(L"FITC", NameAt(d, 2));
    unsigned index = 0;
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"FITC"), index, eNameBase));
    EXPECT_EQ(L"FITC", W(g_sFilterDatabase[index].m_cOpticalFilter.GetName()));
}

} // namespace
