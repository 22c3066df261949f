// The changer dialog tells its user when closing could not store the filters, or stored some
// under other names because another program had stored filters of those names meanwhile.
#include "filtergui/filtergui.h"
#include "filtergui/vo_litevariant.h"

#include "database/user_file_content.h"
#include "changer_test_support.h"
#include "ui_harness.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace changer_test;

// What the user sees when the dialog closes with OK: the message box's caption and text, or
// nothing.
struct SClosing {
    bool shown = false;
    std::wstring caption;
    std::wstring text;
};

SClosing CloseWithOk() {
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    SClosing closing;
    ui::CDialogScript script({
        [&](HWND dlg) { ui::Click(dlg, IDOK); },
        [&](HWND box) {
            closing.shown = true;
            closing.caption = ui::Text(box);
            closing.text = ui::MessageText(box);
            ui::Click(box, IDOK);
        },
    });
    EXPECT_EQ(1, d.DoModal());
    return closing;
}

TEST_F(ChangerDialog, ClosingTellsOfAFileThatCannotBeReadAndSavesOnceItCan) {
    AddUser(g_sFilterDatabase, L"Kept");
    g_sFilterDatabase.Save();
    // Another program holds the file without sharing it while this one loads.
    HANDLE holder = CreateFileW(m_storage.File().wstring().c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    AddUser(g_sFilterDatabase, L"Added");

    const SClosing held = CloseWithOk();
    EXPECT_TRUE(held.shown);
    EXPECT_EQ(L"Error", held.caption);
    EXPECT_NE(std::wstring::npos, held.text.find(L"OpticalFilters.bin")) << held.text;
    EXPECT_NE(std::wstring::npos, held.text.find(L"could not be read")) << held.text;

    CloseHandle(holder);
    const SClosing released = CloseWithOk();
    EXPECT_FALSE(released.shown) << released.text;
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    unsigned index = 0;
    EXPECT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"Kept"), index, eNameBase));
    EXPECT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"Added"), index, eNameBase));
}

TEST_F(ChangerDialog, ClosingTellsWhichFiltersTookNewNames) {
    g_sFilterDatabase.Save();
    // Another program stores a filter named X after this one loaded.
    CVoLiteVariantR file;
    ASSERT_EQ(0, file.LoadFromFile(m_storage.File().wstring().c_str()));
    SUserFileContent other = ContentOfTree(file);
    SStoredEntry x;
    x.m_uType = eFilterTypeUser;
    CVoFilterDialog::CreateFilter(&x.m_cFilter, L"X", VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    other.m_aCustom.push_back(x);
    CVoLiteVariantW w;
    WriteContent(w, other);
    CVoLiteVariantR tree;
    w.Finalize(tree);
    ASSERT_EQ(0, tree.SaveToFile(m_storage.File().wstring().c_str()));
    AddUser(g_sFilterDatabase, L"X");

    const SClosing closing = CloseWithOk();
    EXPECT_TRUE(closing.shown);
    EXPECT_EQ(L"Warning", closing.caption);
    EXPECT_NE(std::wstring::npos, closing.text.find(L"\nX -> X_1")) << closing.text;
    EXPECT_FALSE(CloseWithOk().shown); // told once
}

} // namespace
