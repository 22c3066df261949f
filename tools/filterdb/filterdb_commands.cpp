/*
 * Runs the filterdb command-line tool. Run picks a handler by the first argument, and each handler
 * parses the rest with SArgs and Integer. Malformed input throws SUsageError, which Run turns into
 * the usage text and eUsage. Handlers return eFound or eNotFound and print their results to out.
 * Every command except import relies on Run having loaded the global filter database before
 * dispatch.
 */
#include "filterdb_commands.h"

#include "filterdb_describe.h"
#include "filterdb_probes.h"
#include "filterdb_transfer.h"

#include "dialogs/filtersdatabase/filtersdatabase_model.h"
#include "filtergui/filtergui.h"
#include "filtergui/version.h"
#include "filtergui/vo_utf.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <exception>
#include <optional>

namespace filterdb {

namespace {

// Printed to err whenever the command is unknown, has the wrong argument count, or a handler
// throws SUsageError.
const char kUsage[] = "usage: filterdb list\n"
                      "       filterdb show NAME\n"
                      "       filterdb stand FAMILY SHORTNAME [--placement P]\n"
                      "       filterdb stand-of FAMILY NAME\n"
                      "       filterdb code KIND CODE --placement P\n"
                      "       filterdb colors NAME [--max N]\n"
                      "       filterdb chroma-series PREFIX\n"
                      "       filterdb describe NAME\n"
                      "       filterdb export [--format csv|json] [--user-only]\n"
                      "       filterdb import FILE.csv\n"
                      "       filterdb tree [--placement P] [--device-class NAME] "
                      "[--csu-config V]\n"
                      "       filterdb --version\n"
                      "       filterdb probes [--group G]\n"
                      "       filterdb match PROBE [--cube NAME] [--ex NAME] [--em NAME] "
                      "[--source S]\n"
                      "       filterdb rank PROBE [--top N] [--source S]\n"
                      "       filterdb plan PROBE... --cube NAME... [--source S] "
                      "[--format csv|text]\n"
                      "S: flat or laser:NM\n"
                      "FAMILY: Ti, Di2, RE2000, LV, 90i, ZiZ, ZAZ\n";

using StandToName = bool (*)(const CVoStringW&, EVoOpticalFilterPlacement, CVoStringW&);
using NameToStand = bool (*)(const CVoStringW&, CVoStringW&);

// One stand-name family, linking the family name typed on the command line to its two look-up
// directions.
struct SFamily {
    const char* name;
    StandToName byStand; // null: the family's look-up takes no placement
    NameToStand standOf;
};

// Family searches these in order and needs an exact name. RE2000 has no byStand, so Stand calls
// the RE2000 look-up directly and rejects --placement for it.
constexpr SFamily kFamilies[] = {
    {"Ti", &CVoFilterDialog::GetFilterNameByTiName, &CVoFilterDialog::GetFilterTiName},
    {"Di2", &CVoFilterDialog::GetFilterNameByDi2Name, &CVoFilterDialog::GetFilterDi2Name},
    {"RE2000", nullptr, &CVoFilterDialog::GetFilterRE2000Name},
    {"LV", &CVoFilterDialog::GetFilterNameByLVName, &CVoFilterDialog::GetFilterLVName},
    {"90i", &CVoFilterDialog::GetFilterNameBy90iName, &CVoFilterDialog::GetFilter90iName},
    {"ZiZ", &CVoFilterDialog::GetFilterNameByZiZName, &CVoFilterDialog::GetFilterZiZName},
    {"ZAZ", &CVoFilterDialog::GetFilterNameByZAZName, &CVoFilterDialog::GetFilterZAZName},
};

// Without --placement a stand name is looked for among cubes first, then single filters.
constexpr EVoOpticalFilterPlacement kPlacementOrder[] = {VO_OFP_FILTERBLOCK, VO_OFP_EXCITATION,
                                                         VO_OFP_EMISSION,    VO_OFP_NONE,
                                                         VO_OFP_ILLUMINATOR, VO_OFP_CAMERACHIP};

// The match is exact and case-sensitive, so "ti" is not "Ti". An unknown family throws, so Run
// prints the usage text.
const SFamily& Family(const std::string& name) {
    for (const SFamily& f : kFamilies) {
        if (name == f.name)
            return f;
    }
    throw SUsageError();
}

// Base 0 means "0x10" reads as 16 and "010" as 8. Any trailing character, an empty text, overflow,
// or a value outside [low, high] throws SUsageError. For example, "5x" leaves end at 'x' and is
// rejected.
long long Integer(const std::string& text, long long low, long long high) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so a stale value from earlier code would otherwise
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end || errno || value < low || value > high)
        throw SUsageError();
    return value;
}

// Only 0 to 5 are accepted before the cast, so the enum never receives a value outside that range
// from here.
EVoOpticalFilterPlacement Placement(const std::string& text) {
    return static_cast<EVoOpticalFilterPlacement>(Integer(text, 0, 5));
}

// Splits "--option value" pairs off the positional arguments.
struct SArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;

    // The command name itself lands in positional. For example, "stand Ti B-2A --placement 0"
    // gives positional {stand, Ti, B-2A} and one option (--placement, 0). The word after an option
    // is always taken as its value, even if it starts with "--".
    SArgs(const std::vector<std::string>& args, std::initializer_list<const char*> known) {
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i].rfind("--", 0) != 0) {
                positional.push_back(args[i]);
                continue;
            }
            bool isKnown = false;
            for (const char* k : known)
                isKnown = isKnown || args[i] == k;
            // An unlisted option, or a known one at the very end with no value, is a usage error.
            if (!isKnown || i + 1 >= args.size())
                throw SUsageError();
            options.emplace_back(args[i], args[i + 1]);
            ++i;
        }
    }
    // A repeated option yields its last value. The pointer refers into options, so it stays valid
    // only while this SArgs lives, and it is null when the option is absent.
    const std::string* Option(const char* name) const {
        const std::string* found = nullptr;
        for (const auto& o : options) {
            if (o.first == name)
                found = &o.second;
        }
        return found;
    }
};

CVoStringW Wide(const std::string& text) {
    return CVoStringW(FromUtf8(text).c_str());
}

// Each point prints as wavelength/type, separated by spaces. For example, points (500, 1) and
// (550, 2) give "500/1 550/2", since %g drops the zero fraction. A null spectrum prints as an
// empty string.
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

// Prints one tab-separated line per database entry: index, type, placement and name. An empty
// database prints nothing and still returns eFound.
int List(std::ostream& out) {
    EnsureDatabaseLoaded();
    const CVoFilterDatabase& db = g_sFilterDatabase;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        out << i << '\t' << item.m_eFilterType << '\t' << item.m_cOpticalFilter.GetPlacement()
            << '\t' << ToUtf8(item.m_cOpticalFilter.GetName().c_str()) << '\n';
    }
    return eFound;
}

int Show(const std::string& name, std::ostream& out) {
    EnsureDatabaseLoaded();
    unsigned index = 0;
    // A nonzero result from FindFilter means no entry matched the shown name.
    if (g_sFilterDatabase.FindFilter(CVoStringW(FromUtf8(name).c_str()), index, eNameShown) != 0)
        return eNotFound;
    // as_const selects the const operator[], so showing an entry uses only read access to the
    // global database.
    const CFilterItem& item = std::as_const(g_sFilterDatabase)[index];
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    out << "index: " << index << '\n'
        << "name: " << ToUtf8(f.GetName().c_str()) << '\n'
        << "base name: " << ToUtf8(f.GetOriginalName().c_str()) << '\n'
        << "type: " << item.m_eFilterType << '\n'
        << "placement: " << f.GetPlacement() << '\n'
        << "nature: " << f.GetNature() << '\n'
        << "spectrum type: " << f.GetSpectrumType() << '\n'
        << "colour: " << RgbText(f.GetColor()) << '\n'
        << "codes: " << item.m_aiMicroscopeCode[0] << ' ' << item.m_aiMicroscopeCode[1] << ' '
        << item.m_aiMicroscopeCode[2] << '\n';
    // Each stand-name column is printed through its member pointer, giving one line per family.
    for (const SStandNameColumn& s : kStandNameColumns)
        out << s.family << ": " << ToUtf8(item.*s.member) << '\n';
    out << "excitation: " << Points(f.GetExcitationSpectrum()) << '\n'
        << "emission: " << Points(f.GetEmissionSpectrum()) << '\n'
        << "mirror: " << Points(f.GetMirrorSpectrum()) << '\n';
    return eFound;
}

// Expects exactly command, family and short name as positional arguments.
int Stand(const std::vector<std::string>& args, std::ostream& out) {
    const SArgs a(args, {"--placement"});
    if (a.positional.size() != 3)
        throw SUsageError();
    const SFamily& family = Family(a.positional[1]);
    const CVoStringW standName = Wide(a.positional[2]);
    const std::string* placement = a.Option("--placement");
    CVoStringW name;
    bool found = false;
    if (!family.byStand) {
        if (placement)
            throw SUsageError();
        found = CVoFilterDialog::GetFilterNameByRE2000Name(standName, name);
    } else if (placement) {
        found = family.byStand(standName, Placement(*placement), name);
    } else {
        // Without --placement the first placement in kPlacementOrder that finds the name wins, and
        // the rest are not tried.
        for (const EVoOpticalFilterPlacement p : kPlacementOrder) {
            if ((found = family.byStand(standName, p, name)))
                break;
        }
    }
    if (!found)
        return eNotFound;
    out << ToUtf8(name.c_str()) << '\n';
    return eFound;
}

int StandOf(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3)
        throw SUsageError();
    const SFamily& family = Family(args[1]);
    CVoStringW standName;
    if (!family.standOf(Wide(args[2]), standName))
        return eNotFound;
    out << ToUtf8(standName.c_str()) << '\n';
    return eFound;
}

// --placement is mandatory here. KIND covers the full unsigned 32-bit range and CODE the full
// signed one.
int Code(const std::vector<std::string>& args, std::ostream& out) {
    const SArgs a(args, {"--placement"});
    const std::string* placement = a.Option("--placement");
    if (a.positional.size() != 3 || !placement)
        throw SUsageError();
    const auto kind = static_cast<uint32_t>(Integer(a.positional[1], 0, 0xFFFFFFFFll));
    const auto code = static_cast<int32_t>(Integer(a.positional[2], INT32_MIN, INT32_MAX));
    CVoOpticalFilter filter;
    if (!CVoFilterDialog::GetFilterInfoFromMicroscopeCode(Placement(*placement), kind, code,
                                                          &filter, nullptr))
        return eNotFound;
    out << ToUtf8(filter.GetName().c_str()) << '\n';
    return eFound;
}

int Colors(const std::vector<std::string>& args, std::ostream& out) {
    const SArgs a(args, {"--max"});
    if (a.positional.size() != 2)
        throw SUsageError();
    const std::string* max = a.Option("--max");
    // Without --max, room is made for 16 colours. With it, 1 to 64 are allowed.
    const int32_t capacity = max ? static_cast<int32_t>(Integer(*max, 1, 64)) : 16;
    CVoOpticalFilter filter;
    if (!CVoFilterDialog::GetFilterInfo(Wide(a.positional[1]), &filter))
        return eNotFound;
    std::vector<uint32_t> colours(static_cast<size_t>(capacity), 0);
    // count goes in as the buffer's capacity, and its value after the call bounds how many colours
    // are printed.
    int32_t count = capacity;
    CVoFilterDialog::GetColorsFromFilter(&filter, colours.data(), count);
    for (int32_t i = 0; i < count; ++i)
        out << (i ? " " : "") << RgbText(colours[static_cast<size_t>(i)]);
    out << '\n';
    return eFound;
}

int ChromaSeries(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2)
        throw SUsageError();
    CVoStringW series;
    // A false result from the look-up is reported as eNotFound, with nothing printed.
    if (!CVoFilterDialog::GetChromaType(&series, Wide(args[1])))
        return eNotFound;
    out << ToUtf8(series.c_str()) << '\n';
    return eFound;
}

// A group by its text, a filter by its base name, each level two blanks further in.
void PrintBrowserNode(const SBrowserNode& node, size_t depth, std::ostream& out) {
    const CVoStringW& text = node.m_eKind == eBrowserFilter ? node.m_strData : node.m_strText;
    out << std::string(2 * depth, ' ') << ToUtf8(text.c_str()) << '\n';
    for (const SBrowserNode& child : node.m_aChildren)
        PrintBrowserNode(child, depth + 1, out);
}

// Takes no positional argument besides the command. Missing options become VO_OFP_NONE, an empty
// device class and no configuration, and the tree is built from the database that Run loaded.
int Tree(const std::vector<std::string>& args, std::ostream& out) {
    const SArgs a(args, {"--placement", "--device-class", "--csu-config"});
    if (a.positional.size() != 1)
        throw SUsageError();
    const std::string* placement = a.Option("--placement");
    const std::string* deviceClass = a.Option("--device-class");
    const std::string* configText = a.Option("--csu-config");
    std::optional<int> configuration;
    // Any int32 value is accepted, including 0 and negative numbers, because an absent option is
    // told apart by the empty optional, not by a special value.
    if (configText)
        configuration = static_cast<int>(Integer(*configText, INT32_MIN, INT32_MAX));
    const std::vector<SBrowserNode> tree =
        BuildBrowserTree(g_sFilterDatabase, placement ? Placement(*placement) : VO_OFP_NONE,
                         deviceClass ? Wide(*deviceClass) : CVoStringW(), configuration);
    for (const SBrowserNode& root : tree)
        PrintBrowserNode(root, 0, out);
    return eFound;
}

} // namespace

// Thin wrappers, so the handlers here and in the other filterdb files convert text the same way.
std::string ToUtf8(const wchar_t* text) {
    return VO_Utf8FromWide(text);
}

std::wstring FromUtf8(const std::string& text) {
    return VO_WideFromUtf8(text);
}

// Returns the handler's code, or eUsage after printing usage or an error message to err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --version is answered before any database load, and only when it is the sole argument.
    if (args.size() == 1 && args[0] == "--version") {
        out << "filterdb " << FILTERGUI_VERSION << '\n';
        return eFound;
    }
    try {
        // The stand-name look-ups never load the database themselves (drivers call them before
        // anything is loaded); the tool always works on the loaded database. An import loads
        // it once it holds the user file's lock.
        if (args.empty() || args[0] != "import")
            EnsureDatabaseLoaded();
        // list and show match only on their exact argument counts. For example, "list extra"
        // matches no command below and ends in the usage text.
        if (args.size() == 1 && args[0] == "list")
            return List(out);
        if (args.size() == 2 && args[0] == "show")
            return Show(args[1], out);
        // With no arguments the command is empty, so nothing matches and the usage text is
        // printed.
        const std::string command = args.empty() ? std::string() : args[0];
        if (command == "stand")
            return Stand(args, out);
        if (command == "stand-of")
            return StandOf(args, out);
        if (command == "code")
            return Code(args, out);
        if (command == "colors")
            return Colors(args, out);
        if (command == "chroma-series")
            return ChromaSeries(args, out);
        if (command == "describe")
            return Describe(args, out);
        if (command == "export")
            return Export(args, out);
        if (command == "import")
            return Import(args, err);
        if (command == "tree")
            return Tree(args, out);
        if (command == "probes")
            return Probes(args, out, err);
        if (command == "match")
            return Match(args, out, err);
        if (command == "rank")
            return Rank(args, out, err);
        if (command == "plan")
            return Plan(args, out, err);
    } catch (const SUsageError&) {
    } catch (const std::exception& e) {
        // Any other exception prints its message alone, without the usage text, and still returns
        // eUsage.
        err << "filterdb: " << e.what() << '\n';
        return eUsage;
    }
    // Reached by an unknown command, a wrong argument count for list or show, or a caught
    // SUsageError.
    err << kUsage;
    return eUsage;
}

} // namespace filterdb
