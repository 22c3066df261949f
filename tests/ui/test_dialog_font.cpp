// The dialogs' font is the one Windows users see: "MS Shell Dlg 2" is drawn as Tahoma, and the
// Japanese and Chinese templates have a glyph for every character. A font has no CJK glyphs of
// its own; Windows (and the prefixes the tests run in) draw them from the fonts linked to it
// (FontLink\SystemLink), at the time of drawing. So a character counts when the control's font
// or a linked font that is really installed has a glyph for it, and, drawn with the control's
// font, it does not come out as the box of a missing glyph.
#include "ui_harness.h"

#include "filtergui/vo_utf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "filtergui/vo_gdi.h"

#include <string>
#include <utility>
#include <vector>

namespace {

INT_PTR CALLBACK PassiveDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

HWND OpenTemplate(const wchar_t* name, WORD language) {
    const HMODULE module = GetModuleHandleW(L"filtergui.dll");
    const HRSRC found = FindResourceExW(module, RT_DIALOG, name, language);
    if (!found)
        return nullptr;
    return CreateDialogIndirectParamW(
        module, static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found))), nullptr,
        &PassiveDialog, 0);
}

// The family that a font selected into dc really is (GetTextFace repeats a substituted name).
std::wstring Family(HDC dc) {
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size == 0)
        return {};
    std::vector<BYTE> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    GetOutlineTextMetricsW(dc, size, metrics);
    return reinterpret_cast<const wchar_t*>(buffer.data() +
                                            reinterpret_cast<size_t>(metrics->otmpFamilyName));
}

// The faces linked to a family, as "file,face" entries of the system's font links.
std::vector<std::wstring> LinkedFaces(const std::wstring& family) {
    std::vector<std::wstring> faces;
    wchar_t value[4096] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                     family.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return faces;
    for (const wchar_t* entry = value; *entry; entry += wcslen(entry) + 1) {
        const wchar_t* comma = wcschr(entry, L',');
        if (comma && comma[1])
            faces.emplace_back(comma + 1, wcscspn(comma + 1, L","));
    }
    return faces;
}

// Whether the font selected into dc has a glyph for c.
bool HasGlyph(HDC dc, wchar_t c) {
    WORD glyph = 0xFFFF;
    return GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
}

// The pixels of c drawn in black on white with the font, as the controls draw text.
std::vector<uint32_t> Drawn(HDC dc, HFONT font, wchar_t c) {
    constexpr int kSize = 40;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const CVoGdiObject<HBITMAP> bitmap(
        CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HDC memory = CreateCompatibleDC(dc);
    std::vector<uint32_t> pixels;
    {
        const CVoSelectObject selectBitmap(memory, bitmap.Get());
        const CVoSelectObject selectFont(memory, font);
        RECT all{0, 0, kSize, kSize};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        DrawTextW(memory, &c, 1, &all, DT_NOPREFIX | DT_SINGLELINE);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        pixels.assign(p, p + kSize * kSize);
    }
    DeleteDC(memory);
    return pixels;
}

TEST(DialogFont, IsTahomaAsOnWindows) {
    const HWND dialog = OpenTemplate(L"IDD_FILTER_TURRET", 1033);
    ASSERT_NE(nullptr, dialog);
    const CVoWindowDC dc(dialog);
    const CVoSelectObject font(dc.Get(),
                               reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    EXPECT_EQ(L"Tahoma", Family(dc.Get()));
    DestroyWindow(dialog);
}

struct SScript {
    const char* name;
    WORD language;
};

class CjkTemplates : public testing::TestWithParam<SScript> {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
};

// The characters of text that neither the font nor an installed linked font has, or that
// come out as the box of a missing glyph when drawn with the font.
std::wstring MissingGlyphs(HDC dc, HFONT font, const std::wstring& text) {
    const CVoSelectObject selected(dc, font);
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    // The chain the font is drawn with: itself, then each linked font that is installed.
    std::vector<CVoGdiObject<HFONT>> linked;
    for (const std::wstring& face : LinkedFaces(Family(dc))) {
        LOGFONTW l = logical;
        wcsncpy(l.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        CVoGdiObject<HFONT> f(CreateFontIndirectW(&l));
        const CVoSelectObject probe(dc, f.Get());
        if (Family(dc) == face)
            linked.push_back(std::move(f));
    }
    const std::vector<uint32_t> box = Drawn(dc, font, L'\xE000');
    std::wstring missing;
    for (const wchar_t c : text) {
        if (c < L' ')
            continue;
        bool found = HasGlyph(dc, c);
        for (const CVoGdiObject<HFONT>& f : linked) {
            const CVoSelectObject probe(dc, f.Get());
            found = found || HasGlyph(dc, c);
        }
        if (!found || Drawn(dc, font, c) == box)
            missing += c;
    }
    return missing;
}

TEST_P(CjkTemplates, EveryCharacterHasAGlyphInTheDialogFontOrALinkedOne) {
    const WORD language = GetParam().language;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const CVoGdiObject<HFONT> captionFont(CreateFontIndirectW(&metrics.lfCaptionFont));
    std::string missing;
    for (const wchar_t* name : {L"IDD_FILTER_TURRET", L"IDD_FILTRS_DATABASE", L"IDD_FILTR_NEW_DUPL",
                                L"IDD_PROBESANDFILTERS"}) {
        const HWND dialog = OpenTemplate(name, language);
        ASSERT_NE(nullptr, dialog) << VO_Utf8FromWide(name);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        const CVoWindowDC dc(dialog);
        // The title in the caption font, the controls' texts in the dialog's font.
        std::vector<std::pair<HWND, HFONT>> texts = {{dialog, captionFont.Get()}};
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            texts.emplace_back(c, font);
        for (const auto& [window, textFont] : texts) {
            const std::wstring text = ui::Text(window);
            const std::wstring lacking = MissingGlyphs(dc.Get(), textFont, text);
            if (!lacking.empty())
                missing += "\n  " + VO_Utf8FromWide(name) + ", control " +
                           std::to_string(window == dialog ? 0 : GetDlgCtrlID(window)) + " \"" +
                           VO_Utf8FromWide(text) + "\": " + VO_Utf8FromWide(lacking);
        }
        DestroyWindow(dialog);
    }
    EXPECT_TRUE(missing.empty()) << "language " << language
                                 << ", characters drawn as boxes:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Languages, CjkTemplates,
                         testing::Values(SScript{"Japanese", 1041}, SScript{"Chinese", 2052}),
                         [](const testing::TestParamInfo<SScript>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
