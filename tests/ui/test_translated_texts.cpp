// Texts the module builds at run time come from the catalogue of the user's language: a
// window title and a message box, read back from the real windows.
#include "changer_test_support.h"
#include "resources/resource_ids.h"
#include "ui_harness.h"

#include <ostream>
#include <string>

namespace {

using namespace changer_test;

// One case per language: the id put into FILTERGUI_LANGUAGE, the expected start of the dialog's
// title (the test appends Turret1 to it), and the expected text and caption of the refusal's
// message box.
struct STranslatedCase {
    const char* name;
    const wchar_t* language;
    const wchar_t* titleStart;
    const wchar_t* refusal;
    const wchar_t* caption;
};

// gtest prints a parameter through a PrintTo it finds beside the type, so a failing case is shown
// by its name instead of the struct's bytes.
void PrintTo(const STranslatedCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatedTexts : public ChangerDialog,
                        public testing::WithParamInterface<STranslatedCase> {};

TEST_P(TranslatedTexts, TitleAndMessageBoxSpeakTheUsersLanguage) {
    const STranslatedCase& c = GetParam();
    // The language is set before the dialog is made and shown, so every text it builds is looked
    // up in that catalogue.
    SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", c.language);
    CVoFilterDialog d(nullptr);
    Fill(d, {{L"DAPI"}, {L"FITC"}});
    std::wstring title, message, caption;
    // Two steps in order: the changer dialog, then the message box that refuses the duplicate
    // name; any further window finds no step left and fails the test.
    ui::CDialogScript script({
        [&](HWND dlg) {
            title = ui::Text(dlg);
            // The first position may not take the name that the second one shows.
            ui::Type(dlg, IDC_FILTER_NAME, L"FITC");
            // Leaving the edit is when the typed name is taken; the refusal box then gets the
            // second step, and this step continues only after that box is closed.
            ui::Focus(dlg, IDC_POSITION_LIST);
            // Typing the original name back and leaving the edit again lets Cancel end the dialog
            // without a second refusal.
            ui::Type(dlg, IDC_FILTER_NAME, L"DAPI");
            ui::Focus(dlg, IDC_POSITION_LIST);
            ui::Click(dlg, IDCANCEL);
        },
        [&](HWND box) {
            message = ui::MessageText(box);
            caption = ui::Text(box);
            ui::Click(box, IDOK);
        },
    });
    d.DoModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(std::wstring(c.titleStart) + L"Turret1", title);
    EXPECT_EQ(c.refusal, message);
    EXPECT_EQ(c.caption, caption);
}

// The Dutch case expects the English texts, since 1043 is given no texts of its own here.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslatedTexts,
    testing::Values(
        STranslatedCase{"English", L"1033", L"Filter Block Settings - ",
                        L"This user name already exist in databases", L"Error"},
        STranslatedCase{"German", L"1031", L"Filterw\u00FCrfel-Einstellungen - ",
                        L"Dieser benutzerdefinierte Name existiert bereits in den Datenbanken",
                        L"Fehler"},
        STranslatedCase{"Japanese", L"1041",
                        L"\u30D5\u30A3\u30EB\u30BF\u30FC\u30AD\u30E5\u30FC\u30D6\u8A2D\u5B9A - ",
                        L"\u3053\u306E\u30E6\u30FC\u30B6\u30FC\u5B9A\u7FA9\u540D\u306F\u65E2\u306B"
                        L"\u30C7\u30FC\u30BF\u30D9\u30FC\u30B9\u306B\u5B58\u5728\u3057\u307E\u3059",
                        L"\u30A8\u30E9\u30FC"},
        STranslatedCase{"DutchFallsBackToEnglish", L"1043", L"Filter Block Settings - ",
                        L"This user name already exist in databases", L"Error"}),
    [](const testing::TestParamInfo<STranslatedCase>& info) {
        // Case names become valid test names, so "Dutch Falls" would become "Dutch_Falls".
        return ui::CaseName(info.param.name);
    });

} // namespace
