// The dialog templates of every language: the same controls, styles and places as the
// English one, with translated captions.
#include "filtergui/filtergui.h"

#include "resources/resource_ids.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "filtergui/vo_gdi.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// One control item as its template stores it; SameLayout compares every field except the title, so
// translated captions may differ while everything else has to match.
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

// The dialog-level fields the tests compare, together with the controls in template order.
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
    // m_begin stays at the start of the resource so that AlignDword can measure padding from
    // there.
    explicit CTemplateReader(const BYTE* data) : m_p(data), m_begin(data) {}

    // Resource data need not be aligned for T, so the value is copied out byte by byte instead of
    // cast; the cursor moves forward by the size of T.
    template <class T> T Read() {
        T value;
        std::memcpy(&value, m_p, sizeof value);
        m_p += sizeof value;
        return value;
    }
    // Reads a zero-terminated UTF-16 string; the terminator is consumed and left out of the
    // result.
    std::wstring String() {
        std::wstring s;
        for (wchar_t c = Read<wchar_t>(); c != 0; c = Read<wchar_t>())
            s += c;
        return s;
    }
    // A string or an ordinal (0xFFFF, value); predefined classes are named by ordinal. Class
    // names are compared in upper case, titles as written.
    std::wstring StringOrOrdinal(bool upperCase = true) {
        // Peeks at the first WORD without moving the cursor, so that a string starting with any
        // other value can still be read whole.
        WORD first;
        std::memcpy(&first, m_p, sizeof first);
        if (first == 0xFFFF) {
            Read<WORD>();
            const WORD ordinal = Read<WORD>();
            static const wchar_t* const kClasses[] = {L"BUTTON",  L"EDIT",      L"STATIC",
                                                      L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
            // Ordinals 0x80 to 0x85 map to the six predefined classes in order, so 0x82 becomes
            // "STATIC"; any other ordinal becomes "#" followed by its decimal value, so 5 gives
            // "#5".
            return ordinal >= 0x80 && ordinal <= 0x85 ? kClasses[ordinal - 0x80]
                                                      : L"#" + std::to_wstring(ordinal);
        }
        std::wstring s = String();
        // Upper-casing turns a class written as "SysTreeView32" into "SYSTREEVIEW32", which is the
        // form the layout test expects.
        if (upperCase)
            std::transform(s.begin(), s.end(), s.begin(), ::towupper);
        return s;
    }
    // Every control item starts on a DWORD boundary counted from the template's start, so an
    // offset of 0x4A is padded to 0x4C.
    void AlignDword() {
        while ((m_p - m_begin) % 4)
            ++m_p;
    }
    void Skip(size_t bytes) { m_p += bytes; }

private:
    const BYTE* m_p;
    const BYTE* m_begin;
};

// Reads the fields in DLGTEMPLATEEX order; values that are read but not stored are only stepped
// over, since every later field's position depends on them.
STemplate Parse(const void* resource) {
    CTemplateReader r(static_cast<const BYTE*>(resource));
    STemplate t;
    // A version of 1 followed by 0xFFFF is what marks an extended template; the older layout would
    // be read wrongly from here on.
    EXPECT_EQ(1, r.Read<WORD>());      // version
    EXPECT_EQ(0xFFFF, r.Read<WORD>()); // extended template
    r.Read<DWORD>();                   // help id
    r.Read<DWORD>();                   // extended style
    t.style = r.Read<DWORD>();
    const WORD count = r.Read<WORD>();
    // The dialog's x and y are skipped, because only its size is compared.
    r.Read<short>();
    r.Read<short>();
    t.cx = r.Read<short>();
    t.cy = r.Read<short>();
    r.StringOrOrdinal(); // menu
    r.StringOrOrdinal(); // class
    t.caption = r.String();
    // The font block is present only when DS_SETFONT is set: point size, weight, italic, character
    // set and typeface, in that order.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Read<WORD>();
        r.Read<WORD>();
        r.Read<BYTE>();
        r.Read<BYTE>();
        t.font = r.String();
    }
    // The item count from the header decides how many control items are read; nothing after the
    // last one is looked at.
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
        // Titles keep their case so that captions can be compared as written.
        c.title = r.StringOrOrdinal(false);
        // A WORD gives the size of the item's creation data, and that many bytes are skipped.
        r.Skip(r.Read<WORD>());
        t.controls.push_back(c);
    }
    return t;
}

// The param carries the vector's address; returning TRUE lets the enumeration continue to the next
// language.
BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
    return TRUE;
}

// Returns FALSE for every message so the default handling applies; these dialogs are only created
// to be measured and read.
INT_PTR CALLBACK PassiveDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Sorted, so the tests run the languages in a fixed order whatever order the enumeration reports.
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

// Returns the first control with that id, or null when there is none.
const SControl* ControlWithId(const STemplate& t, DWORD id) {
    for (const SControl& c : t.controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// One table row per template: its English caption, size and number of controls, and the control
// whose title every translation must change.
struct STemplateCase {
    const char* name;
    const wchar_t* resource;
    const wchar_t* englishCaption;
    short cx;
    short cy;
    size_t controls;
    // A button whose caption every language translates.
    DWORD translatedButton = IDCANCEL;
};

// The probes-and-filters dialog is checked on IDOK, since the default, IDCANCEL, is not the button
// its row names.
const STemplateCase kTemplates[] = {
    {"FilterTurret", L"IDD_FILTER_TURRET", L"Filters Settings", 368, 223, 33},
    {"FiltersDatabase", L"IDD_FILTRS_DATABASE", L"Filter Cube Database", 424, 260, 43},
    {"FilterNewDupl", L"IDD_FILTR_NEW_DUPL", L"User Filter", 276, 282, 70},
    {"ProbesAndFilters", L"IDD_PROBESANDFILTERS", L"Matching Fluorescent Probes and Filters", 325,
     316, 19, IDOK},
};

// Returns null when the module has no template of that name for that language.
const void* LoadTemplate(HMODULE module, const wchar_t* name, WORD language) {
    const HRSRC found = FindResourceExW(module, RT_DIALOG, name, language);
    return found ? LockResource(LoadResource(module, found)) : nullptr;
}

class DialogTemplates : public testing::TestWithParam<STemplateCase> {
protected:
    // The tree view of the browser is a common control.
    static void SetUpTestSuite() {
        // The tree-view class is registered once, before any dialog is built; a template naming an
        // unregistered class fails to create.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
};

TEST_P(DialogTemplates, EveryLanguageHasTheEnglishLayoutTranslated) {
    const STemplateCase& c = GetParam();
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    ASSERT_NE(nullptr, module);
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module, RT_DIALOG, c.resource, &CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    std::sort(languages.begin(), languages.end());
    // Exactly these eleven language ids are expected, and the sort makes the comparison
    // independent of enumeration order.
    ASSERT_EQ((std::vector<WORD>{1029, 1031, 1033, 1036, 1040, 1041, 1045, 1049, 1057, 2052, 3082}),
              languages);

    // English (1033) is the reference against which every other language is compared.
    const STemplate english = Parse(LoadTemplate(module, c.resource, 1033));
    EXPECT_EQ(c.englishCaption, english.caption);
    EXPECT_EQ(L"MS Shell Dlg 2", english.font);
    EXPECT_EQ(8, english.pointSize);
    EXPECT_EQ(c.cx, english.cx);
    EXPECT_EQ(c.cy, english.cy);
    EXPECT_EQ(c.controls, english.controls.size());

    // The loop includes English as well, so English also goes through the creation check below.
    for (const WORD language : languages) {
        const void* resource = LoadTemplate(module, c.resource, language);
        const STemplate t = Parse(resource);
        const std::string where = "language " + std::to_string(language);
        EXPECT_EQ(english.style, t.style) << where;
        EXPECT_EQ(english.font, t.font) << where;
        EXPECT_EQ(english.pointSize, t.pointSize) << where;
        EXPECT_EQ(english.cx, t.cx) << where;
        EXPECT_EQ(english.cy, t.cy) << where;
        ASSERT_EQ(english.controls.size(), t.controls.size()) << where;
        // Controls are paired by position, so translations must also keep the English order of the
        // controls.
        for (size_t i = 0; i < t.controls.size(); ++i)
            EXPECT_TRUE(english.controls[i].SameLayout(t.controls[i]))
                << where << ", control " << english.controls[i].id;
        // Only translations must change the caption and the chosen button's title; English is
        // compared with itself above.
        if (language != 1033) {
            EXPECT_NE(english.caption, t.caption) << where;
            EXPECT_NE(ControlWithId(english, c.translatedButton)->title,
                      ControlWithId(t, c.translatedButton)->title)
                << where;
        }
        // And the window system can make a dialog of it.
        const HWND dialog = CreateDialogIndirectParamW(
            module, static_cast<const DLGTEMPLATE*>(resource), nullptr, &PassiveDialog, 0);
        EXPECT_NE(nullptr, dialog) << where;
        if (dialog) {
            // The created window's caption must equal the parsed caption, which shows the parser
            // read the same string the window manager used.
            EXPECT_EQ(t.caption, ui::Text(dialog)) << where;
            DestroyWindow(dialog);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DialogTemplates, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<STemplateCase>& info) {
                             // Each instance of the test is named after its table row.
                             return std::string(info.param.name);
                         });

// The browser's controls as its layout table gives them, in dialog units; the labels, the Set
// button and the list beside it are wider or moved so that every language's text fits.
struct SExpectedControl {
    DWORD id;
    const wchar_t* windowClass;
    DWORD style; // bits that must be set besides WS_CHILD and WS_VISIBLE
    short x, y, cx, cy;
    const wchar_t* title;
};

// WS_BORDER and WS_HSCROLL are part of the tree's style because, for the tree class, every
// expected bit is tested only as a flag that must be set.
constexpr DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                             TVS_FULLROWSELECT | TVS_DISABLEDRAGDROP | WS_BORDER | WS_HSCROLL;

TEST(DialogTemplateLayout, BrowserControlsSitWhereTheLayoutTableSays) {
    std::vector<SExpectedControl> expected = {
        {1200, L"STATIC", SS_RIGHT, 2, 10, 30, 10, L"Search:"},
        {1053, L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 33, 8, 101, 527, L""},
        {1001, L"STATIC", SS_LEFT, 137, 8, 70, 14, L""},
        {1069, L"SYSTREEVIEW32", kTreeStyle, 7, 27, 199, 226, L""},
        {1573, L"BUTTON", BS_PUSHBUTTON, 213, 8, 48, 13, L"New..."},
        {1574, L"BUTTON", BS_PUSHBUTTON, 265, 8, 48, 13, L"Edit..."},
        {1572, L"BUTTON", BS_PUSHBUTTON, 317, 8, 48, 13, L"Delete"},
        {1571, L"BUTTON", BS_PUSHBUTTON, 369, 8, 48, 13, L"Duplicate..."},
        {2602, L"STATIC", SS_ETCHEDHORZ, 214, 28, 205, 1, L""},
        {1073, L"STATIC", SS_RIGHT, 212, 38, 43, 10, L"Filter Name:"},
        {1054, L"EDIT", WS_BORDER, 256, 37, 157, 12, L""},
        {2601, L"STATIC", SS_ETCHEDHORZ, 214, 54, 205, 1, L""},
        {1034, L"STATIC", SS_LEFT, 230, 64, 45, 10, L"Mirror"},
        {1033, L"STATIC", SS_LEFT, 230, 78, 45, 10, L"Excitation"},
        {1035, L"STATIC", SS_LEFT, 230, 92, 45, 10, L"Emission"},
    };
    // Twelve rows, 14 dialog units apart from y = 64, so row 11 sits at 218; left labels take ids
    // 1201 to 1212 and right labels 1213 to 1224.
    for (short row = 0; row < 12; ++row) {
        const short y = static_cast<short>(64 + 14 * row);
        expected.push_back({1201u + row, L"STATIC", SS_LEFT, 289, y, 59, 10, L"Range"});
        expected.push_back({1213u + row, L"STATIC", SS_LEFT, 352, y, 59, 10, L"Range"});
    }
    // A combo box's cy in a template is the height of its dropped list, which is why it is far
    // taller than the buttons beside it.
    expected.push_back({1074, L"BUTTON", BS_PUSHBUTTON, 213, 240, 40, 13, L"Set ->"});
    expected.push_back({1055, L"COMBOBOX", CBS_DROPDOWNLIST, 256, 240, 52, 111, L""});
    expected.push_back({IDOK, L"BUTTON", BS_DEFPUSHBUTTON, 314, 240, 50, 13, L"OK"});
    expected.push_back({IDCANCEL, L"BUTTON", BS_PUSHBUTTON, 367, 240, 50, 13, L"Close"});

    const STemplate t =
        Parse(LoadTemplate(GetModuleHandleW(L"filtergui.dll"), L"IDD_FILTRS_DATABASE", 1033));
    // Only these four window-style bits are required; any others the template sets are allowed.
    EXPECT_EQ(DWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU),
              t.style & (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // All 43 expected ids are distinct, so equal counts together with every id being found leave
    // no room for an extra control.
    ASSERT_EQ(expected.size(), t.controls.size());
    for (const SExpectedControl& e : expected) {
        const SControl* c = ControlWithId(t, e.id);
        ASSERT_NE(nullptr, c) << e.id;
        EXPECT_EQ(e.windowClass, c->windowClass) << e.id;
        // The low bits of buttons, combos, edits and statics hold a kind, compared whole; the
        // other bits are flags that must be set.
        const DWORD kindMask = c->windowClass == L"SYSTREEVIEW32" ? 0 : 0x1F;
        EXPECT_EQ(e.style & kindMask, c->style & kindMask) << e.id;
        // The expected flag bits must form a subset of the actual ones; extra flags in the
        // template pass.
        EXPECT_EQ(e.style & ~kindMask, c->style & e.style & ~kindMask) << e.id;
        EXPECT_EQ((std::vector<short>{e.x, e.y, e.cx, e.cy}),
                  (std::vector<short>{c->x, c->y, c->cx, c->cy}))
            << e.id;
        EXPECT_EQ(e.title, c->title) << e.id;
    }
}

// The editor's ids, per group: frame, caption (label or check box), bands edit, the two radios,
// and the first of four left edits, right edits, left labels and right labels.
struct SEditorGroupIds {
    const char* group;
    DWORD frame, caption, bands, fromTo, peakRange, left, right, leftLabel, rightLabel;
};

// Rows are in top-to-bottom order: Mirror, Excitation, Emission.
constexpr SEditorGroupIds kEditorGroups[] = {
    {"Mirror", 1059, 1034, 1072, 1088, 1089, 1161, 1078, 1205, 1217},
    {"Excitation", 1001, 2201, 1055, 1086, 1087, 1157, 1074, 1201, 1213},
    {"Emission", 1061, 2203, 1056, 1090, 1091, 1165, 1082, 1209, 1221},
};

const STemplate& EnglishEditor() {
    // The template is parsed once, on first use, and the same copy serves every later call.
    static const STemplate t = [] {
        const HMODULE module = GetModuleHandleW(L"filtergui.dll");
        const HRSRC found = FindResourceExW(module, RT_DIALOG, L"IDD_FILTR_NEW_DUPL", 1033);
        return Parse(LockResource(LoadResource(module, found)));
    }();
    return t;
}

TEST(EditorTemplate, EveryGroupHasItsControlsAndRowsTakeDigitsOnly) {
    const STemplate& t = EnglishEditor();
    // The style argument lists bits that must be set, and 0 checks only the class; an ASSERT
    // inside the lambda returns from the lambda only, so the remaining controls are still checked.
    const auto expect = [&](DWORD id, const wchar_t* windowClass, DWORD style, const char* group) {
        const SControl* c = ControlWithId(t, id);
        ASSERT_NE(nullptr, c) << group << ", control " << id;
        EXPECT_EQ(windowClass, c->windowClass) << group << ", control " << id;
        EXPECT_EQ(style, c->style & style) << group << ", control " << id;
    };
    for (const SEditorGroupIds& g : kEditorGroups) {
        expect(g.frame, L"BUTTON", BS_GROUPBOX, g.group);
        // Only the Mirror group's caption is a plain label; the other two groups' captions are
        // check boxes.
        expect(g.caption, g.caption == 1034 ? L"STATIC" : L"BUTTON",
               g.caption == 1034 ? 0 : BS_AUTOCHECKBOX, g.group);
        expect(g.bands, L"EDIT", ES_NUMBER, g.group);
        // WS_GROUP on the first radio starts each group's pair, so the arrow keys move only
        // between that group's two radios.
        expect(g.fromTo, L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, g.group);
        expect(g.peakRange, L"BUTTON", BS_AUTORADIOBUTTON, g.group);
        for (DWORD row = 0; row < 4; ++row) {
            expect(g.left + row, L"EDIT", ES_NUMBER | WS_TABSTOP, g.group);
            expect(g.right + row, L"EDIT", ES_NUMBER | WS_TABSTOP, g.group);
            expect(g.leftLabel + row, L"STATIC", 0, g.group);
            expect(g.rightLabel + row, L"STATIC", 0, g.group);
        }
    }
    expect(1200, L"STATIC", 0, "name");
    expect(1054, L"EDIT", ES_AUTOHSCROLL, "name");
    // The name edit must take letters, so it carries no ES_NUMBER.
    EXPECT_EQ(0u, ControlWithId(t, 1054)->style & ES_NUMBER);

    // The captions the user reads first, as the English dialog shows them.
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    const HWND dialog = CreateDialogIndirectParamW(
        module,
        static_cast<const DLGTEMPLATE*>(LockResource(
            LoadResource(module, FindResourceExW(module, RT_DIALOG, L"IDD_FILTR_NEW_DUPL", 1033)))),
        nullptr, &PassiveDialog, 0);
    ASSERT_NE(nullptr, dialog);
    // The leading blanks are part of the expected text and are compared exactly.
    EXPECT_EQ(L"  Mirror", ui::Text(dialog, 1034));
    EXPECT_EQ(L"Excitation", ui::Text(dialog, 2201));
    EXPECT_EQ(L"Emission", ui::Text(dialog, 2203));
    EXPECT_EQ(L"Filter Name:", ui::Text(dialog, 1200));
    EXPECT_EQ(L"From", ui::Text(dialog, 1201));
    EXPECT_EQ(L"     To", ui::Text(dialog, 1213));
    DestroyWindow(dialog);
}

// The width a control's caption needs in its own font, in pixels.
int CaptionWidth(HWND control, const std::wstring& text) {
    const HDC dc = GetDC(control);
    // Selects the control's own font, since a device context starts with the system font; the old
    // object is restored before the context is released.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// Under the default font every caption fits its control in every language, and so do the
// longer captions of a turret changer's check boxes in three times the check box's width.
TEST(EditorTemplate, NoCaptionIsClippedInAnyLanguage) {
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module, RT_DIALOG, L"IDD_FILTR_NEW_DUPL", &CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    ASSERT_FALSE(languages.empty());
    for (const WORD language : languages) {
        const HRSRC found = FindResourceExW(module, RT_DIALOG, L"IDD_FILTR_NEW_DUPL", language);
        const HWND dialog = CreateDialogIndirectParamW(
            module, static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found))),
            nullptr, &PassiveDialog, 0);
        ASSERT_NE(nullptr, dialog) << language;
        // The harness returns an empty string when the control's text fits it.
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            EXPECT_EQ("", ui::TextMisfit(c))
                << "language " << language << ", control " << GetDlgCtrlID(c);
        // 2201 is the Excitation group's check box in kEditorGroups.
        const HWND box = GetDlgItem(dialog, 2201);
        RECT client{};
        GetClientRect(box, &client);
        // Three times the client width, less the check mark's width and a 4-pixel gap, is the room
        // left for the widened check box's text.
        const int widened = 3 * client.right - GetSystemMetrics(SM_CXMENUCHECK) - 4;
        for (const wchar_t* caption :
             {L"Emission Reflecting from Mirror", L"Emission Passing through Mirror"})
            EXPECT_LE(CaptionWidth(box, caption), widened) << "language " << language;
        DestroyWindow(dialog);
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
        // The dialogs are created from the turret template rather than the editor template, so the
        // label ids are looked up there.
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
            // Text as wide as the client area or narrower fits on one line; anything wider wraps.
            EXPECT_LE(extent.cx, client.right) << "language " << language << ", control " << id;
        }
        DestroyWindow(dialog);
    }
}

} // namespace
