// A small host of the module for tests that need several processes over one user file:
//   write NAME BUILTIN  loads, adds user filter NAME, shows BUILTIN as "NAME shown", searches
//                       NAME, saves (exit 1 when the save did not reach the disk)
//   save-only           SaveSettingsToRegistry without loading anything, as a host at shutdown
//   catalogues-only     the default catalogue filled by hand, then saved, without loading
//   dump                loads and prints the user filters, the renamed filters and the history
// Each command prints the save's outcome (saved, untouched, not saved: reason) when it saves.
#include "filtergui/filtergui.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Narrow(const CVoStringW& text) {
    std::string out;
    for (const wchar_t* p = text.c_str(); *p; ++p)
        out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

CVoStringW Wide(const char* text) {
    std::wstring out(text, text + std::strlen(text));
    return CVoStringW(out.c_str());
}

int ReportSave() {
    const SUserFileSaveStatus status = GetLastSaveStatus();
    static const char* const kWords[] = {"saved", "untouched", "not saved"};
    std::printf("%s%s%s\n", kWords[status.m_eResult], status.m_strReason.IsEmpty() ? "" : ": ",
                Narrow(status.m_strReason).c_str());
    return status.m_eResult == eUserFileNotSaved ? 1 : 0;
}

int Write(const char* name, const char* builtIn) {
    EnsureDatabaseLoaded();
    CVoOpticalFilter filter;
    CVoFilterDialog::CreateFilter(&filter, Wide(name).c_str(), VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                  VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
    CVoFilterDialog::AddNewFilter(&filter, false);
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(Wide(builtIn), index, eNameBase) == 0)
        g_sFilterDatabase[index].m_cOpticalFilter.SetUserName(
            Wide((std::string(name) + " shown").c_str()));
    GetSearchList().push_back(Wide(name));
    g_sFilterDatabase.Save();
    return ReportSave();
}

int SaveOnly() {
    CVoFilterDialog::SaveSettingsToRegistry();
    return ReportSave();
}

int CataloguesOnly() {
    g_sFilterDatabase.LoadDefault();
    g_sFilterDatabase.Save();
    return ReportSave();
}

int Dump() {
    EnsureDatabaseLoaded();
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        const CVoOpticalFilter& f = item.m_cOpticalFilter;
        if (item.m_eFilterType == eFilterTypeUser)
            std::printf("user\t%s\n", Narrow(f.GetName()).c_str());
        else if (f.GetName() != f.GetOriginalName())
            std::printf("shown\t%s\t%s\n", Narrow(f.GetOriginalName()).c_str(),
                        Narrow(f.GetName()).c_str());
    }
    for (const CVoStringW& text : GetSearchList())
        std::printf("search\t%s\n", Narrow(text).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    int code = 2;
    if (command == "write" && argc == 4)
        code = Write(argv[2], argv[3]);
    else if (command == "save-only" && argc == 2)
        code = SaveOnly();
    else if (command == "catalogues-only" && argc == 2)
        code = CataloguesOnly();
    else if (command == "dump" && argc == 2)
        code = Dump();
    else
        std::fputs(
            "usage: user_file_host write NAME BUILTIN | save-only | catalogues-only | dump\n",
            stderr);
    std::fflush(stdout);
    return code;
}
