// The dialog templates of every language: the same controls, styles and places as the
// English one, with translated captions.
#include "filtergui/filtergui.h"

#include "resources/resource_ids.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "filtergui/vo_gdi.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct SControl {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::wstring windowClass;
    std::wstring title;

    bool SameLayout(const SControl& o) const {
        return style == o.style && exStyle == o.exStyle && x == o.x && y == o.y && cx == o.cx &&
               cy == o.cy && id == o.id && windowClass == o.windowClass;
    }
};

struct STemplate {
    DWORD style = 0;
    short cx = 0, cy = 0;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring font;
    std::vector<SControl> controls;
};

// Reads the parts of a DLGTEMPLATEEX a layout consists of.
class CTemplateReader {
public:
    explicit CTemplateReader(const BYTE* data) : m_p(data), m_begin(data) {}

    template <class T> T Read() {
        T value;
        std::memcpy(&value, m_p, sizeof value);
        m_p += sizeof value;
        return value;
    }
    std::wstring String() {
        std::wstring s;
        for (wchar_t c = Read<wchar_t>(); c != 0; c = Read<wchar_t>())
            s += c;
        return s;
    }
    // A string or an ordinal (0xFFFF, value); predefined classes are named by ordinal.
    std::wstring StringOrOrdinal() {
        WORD first;
        std::memcpy(&first, m_p, sizeof first);
        if (first == 0xFFFF) {
            Read<WORD>();
            const WORD ordinal = Read<WORD>();
            static const wchar_t* const kClasses[] = {L"BUTTON",  L"EDIT",      L"STATIC",
                                                      L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
            return ordinal >= 0x80 && ordinal <= 0x85 ? kClasses[ordinal - 0x80]
                                                      : L"#" + std::to_wstring(ordinal);
        }
        std::wstring s = String();
        std::transform(s.begin(), s.end(), s.begin(), ::towupper);
        return s;
    }
    void AlignDword() {
        while ((m_p - m_begin) % 4)
            ++m_p;
    }
    void Skip(size_t bytes) { m_p += bytes; }

private:
    const BYTE* m_p;
    const BYTE* m_begin;
};

STemplate Parse(const void* resource) {
    CTemplateReader r(static_cast<const BYTE*>(resource));
    STemplate t;
    EXPECT_EQ(1, r.Read<WORD>());      // version
    EXPECT_EQ(0xFFFF, r.Read<WORD>()); // extended template
    r.Read<DWORD>();                   // help id
    r.Read<DWORD>();                   // extended style
    t.style = r.Read<DWORD>();
    const WORD count = r.Read<WORD>();
    r.Read<short>();
    r.Read<short>();
    t.cx = r.Read<short>();
    t.cy = r.Read<short>();
    r.StringOrOrdinal(); // menu
    r.StringOrOrdinal(); // class
    t.caption = r.String();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Read<WORD>();
        r.Read<WORD>();
        r.Read<BYTE>();
        r.Read<BYTE>();
        t.font = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword();
        SControl c;
        r.Read<DWORD>(); // help id
        c.exStyle = r.Read<DWORD>();
        c.style = r.Read<DWORD>();
        c.x = r.Read<short>();
        c.y = r.Read<short>();
        c.cx = r.Read<short>();
        c.cy = r.Read<short>();
        c.id = r.Read<DWORD>();
        c.windowClass = r.StringOrOrdinal();
        c.title = r.StringOrOrdinal();
        r.Skip(r.Read<WORD>());
        t.controls.push_back(c);
    }
    return t;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
    return TRUE;
}

INT_PTR CALLBACK PassiveDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The languages of the changer dialog's template in the module, in ascending order.
std::vector<WORD> TurretLanguages(HMODULE module) {
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module, RT_DIALOG, L"IDD_FILTER_TURRET", &CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    std::sort(languages.begin(), languages.end());
    return languages;
}

const DLGTEMPLATE* TurretTemplate(HMODULE module, WORD language) {
    const HRSRC found = FindResourceExW(module, RT_DIALOG, L"IDD_FILTER_TURRET", language);
    return static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
}

const SControl* ControlWithId(const STemplate& t, DWORD id) {
    for (const SControl& c : t.controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

TEST(DialogTemplates, EveryLanguageHasTheEnglishLayoutTranslated) {
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    ASSERT_NE(nullptr, module);
    const std::vector<WORD> languages = TurretLanguages(module);
    ASSERT_EQ((std::vector<WORD>{1029, 1031, 1033, 1036, 1040, 1041, 1045, 1049, 1057, 2052, 3082}),
              languages);

    const STemplate english = Parse(TurretTemplate(module, 1033));
    EXPECT_EQ(L"Filters Settings", english.caption);
    EXPECT_EQ(L"MS Shell Dlg 2", english.font);
    EXPECT_EQ(8, english.pointSize);
    EXPECT_EQ(368, english.cx);
    EXPECT_EQ(223, english.cy);
    EXPECT_EQ(33u, english.controls.size());

    for (const WORD language : languages) {
        const DLGTEMPLATE* resource = TurretTemplate(module, language);
        const STemplate t = Parse(resource);
        const std::string where = "language " + std::to_string(language);
        EXPECT_EQ(english.style, t.style) << where;
        EXPECT_EQ(english.font, t.font) << where;
        EXPECT_EQ(english.pointSize, t.pointSize) << where;
        EXPECT_EQ(english.cx, t.cx) << where;
        EXPECT_EQ(english.cy, t.cy) << where;
        ASSERT_EQ(english.controls.size(), t.controls.size()) << where;
        for (size_t i = 0; i < t.controls.size(); ++i)
            EXPECT_TRUE(english.controls[i].SameLayout(t.controls[i]))
                << where << ", control " << english.controls[i].id;
        if (language != 1033) {
            EXPECT_NE(english.caption, t.caption) << where;
            EXPECT_NE(ControlWithId(english, IDCANCEL)->title, ControlWithId(t, IDCANCEL)->title)
                << where;
        }
        // And the window system can make a dialog of it.
        const HWND dialog =
            CreateDialogIndirectParamW(module, resource, nullptr, &PassiveDialog, 0);
        EXPECT_NE(nullptr, dialog) << where;
        if (dialog) {
            EXPECT_EQ(t.caption, ui::Text(dialog)) << where;
            DestroyWindow(dialog);
        }
    }
}

// A label that is too narrow for its text wraps at a blank and shows only its first word.
TEST(DialogTemplates, LabelsHoldTheirTextOnOneLineInEveryLanguage) {
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    ASSERT_NE(nullptr, module);
    const std::vector<WORD> languages = TurretLanguages(module);
    ASSERT_FALSE(languages.empty());
    const int labels[] = {IDC_FILTER_NAME_LABEL, IDC_MIRROR_LABEL, IDC_EXCITATION_LABEL,
                          IDC_EMISSION_LABEL};
    for (const WORD language : languages) {
        const HWND dialog = CreateDialogIndirectParamW(module, TurretTemplate(module, language),
                                                       nullptr, &PassiveDialog, 0);
        ASSERT_NE(nullptr, dialog) << language;
        for (const int id : labels) {
            const HWND label = GetDlgItem(dialog, id);
            const std::wstring text = ui::Text(dialog, id);
            const CVoWindowDC dc(label);
            const CVoSelectObject font(
                dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
            SIZE extent{};
            GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
            RECT client{};
            GetClientRect(label, &client);
            EXPECT_LE(extent.cx, client.right) << "language " << language << ", control " << id;
        }
        DestroyWindow(dialog);
    }
}

} // namespace
