// Translates the name a microscope stand reports into the database's filter and prints the
// display colours of its bands:
//   lookup_colors [FAMILY-TI-NAME [PLACEMENT]]      (default: Brght 3, a filter block)
#include <filtergui/filtergui.h>
#include <filtergui/version.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const CVoStringW standName(argc > 1 ? argv[1] : L"Brght");
    const auto placement =
        static_cast<EVoOpticalFilterPlacement>(argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 3);

    // The stand-name look-ups never load the database; a filter information call does.
    CVoStringW empty;
    CVoFilterDialog::GetEmptyPositionName(empty);

    CVoStringW name;
    if (!CVoFilterDialog::GetFilterNameByTiName(standName, placement, name)) {
        std::fprintf(stderr, "no filter is called %s on a Ti stand\n",
                     Utf8(standName.c_str()).c_str());
        return 1;
    }
    CVoOpticalFilter filter;
    EFilterType type = eFilterTypeDefault;
    if (CVoFilterDialog::GetFilterInfoEx(name, &filter, &type) != 1) {
        std::fprintf(stderr, "%s is not in the database\n", Utf8(name.c_str()).c_str());
        return 1;
    }
    uint32_t colours[16] = {};
    int32_t count = 16;
    CVoFilterDialog::GetColorsFromFilter(&filter, colours, count);

    std::printf("filtergui %s\n%s -> %s:", FILTERGUI_VERSION, Utf8(standName.c_str()).c_str(),
                Utf8(name.c_str()).c_str());
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t c = colours[i];
        // Stored with red in the low byte; printed the usual way round.
        std::printf(" 0x%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    std::printf("\n");
    return 0;
}
