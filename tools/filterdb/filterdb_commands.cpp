#include "filterdb_commands.h"

#include "filtergui/filtergui.h"

#include <cstdio>
#include <exception>

namespace filterdb {

namespace {

const char kUsage[] = "usage: filterdb list\n"
                      "       filterdb show NAME\n";

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendWide(std::wstring& out, uint32_t cp) {
    if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<wchar_t>(cp);
    }
}

std::string Rgb(uint32_t colour) {
    // Stored with red in the low byte; shown the way people write colours.
    const uint32_t rgb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(rgb));
    return buf;
}

std::string Points(const CVoOpticalFilterSpectrum* spectrum) {
    std::string out;
    if (!spectrum)
        return out;
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        SVoOFSpectrumPoint p;
        spectrum->GetPoint(i, p);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%g/%d", i ? " " : "", p.m_dWavelength,
                      static_cast<int>(p.m_eType));
        out += buf;
    }
    return out;
}

int List(std::ostream& out) {
    EnsureDatabaseLoaded();
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        out << i << '\t' << item.m_eFilterType << '\t' << item.m_cOpticalFilter.GetPlacement()
            << '\t' << ToUtf8(item.m_cOpticalFilter.GetName().c_str()) << '\n';
    }
    return eFound;
}

int Show(const std::string& name, std::ostream& out) {
    EnsureDatabaseLoaded();
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(CVoStringW(FromUtf8(name).c_str()), index, eNameShown) != 0)
        return eNotFound;
    const CFilterItem& item = g_sFilterDatabase[index];
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    out << "index: " << index << '\n'
        << "name: " << ToUtf8(f.GetName().c_str()) << '\n'
        << "base name: " << ToUtf8(f.GetOriginalName().c_str()) << '\n'
        << "type: " << item.m_eFilterType << '\n'
        << "placement: " << f.GetPlacement() << '\n'
        << "nature: " << f.GetNature() << '\n'
        << "spectrum type: " << f.GetSpectrumType() << '\n'
        << "colour: " << Rgb(f.GetColor()) << '\n'
        << "codes: " << item.m_aiMicroscopeCode[0] << ' ' << item.m_aiMicroscopeCode[1] << ' '
        << item.m_aiMicroscopeCode[2] << '\n';
    const struct {
        const char* label;
        const wchar_t* column;
    } stands[] = {{"Ti", item.m_wcTiName},         {"Di2", item.m_wcDi2Name},
                  {"RE2000", item.m_wcRE2000Name}, {"LV", item.m_wcLVName},
                  {"90i", item.m_wc90iName},       {"ZiZ", item.m_wcZiZName},
                  {"ZAZ", item.m_wcZAZName}};
    for (const auto& s : stands)
        out << s.label << ": " << ToUtf8(s.column) << '\n';
    out << "excitation: " << Points(f.GetExcitationSpectrum()) << '\n'
        << "emission: " << Points(f.GetEmissionSpectrum()) << '\n'
        << "mirror: " << Points(f.GetMirrorSpectrum()) << '\n';
    return eFound;
}

} // namespace

std::string ToUtf8(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        uint32_t cp = static_cast<uint32_t>(*text);
        if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 && text[1] >= 0xDC00 &&
            text[1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(text[1]) - 0xDC00);
            ++text;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra ? 0 : 1)) {
            AppendWide(out, 0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        AppendWide(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() == 1 && args[0] == "list")
            return List(out);
        if (args.size() == 2 && args[0] == "show")
            return Show(args[1], out);
    } catch (const std::exception& e) {
        err << "filterdb: " << e.what() << '\n';
        return eUsage;
    }
    err << kUsage;
    return eUsage;
}

} // namespace filterdb
