#include "filterdb_probes.h"
#include "filterdb_commands.h"
#include "filterdb_transfer.h"

#include "dialogs/probesandfiltersdlg/probesandfilters_model.h"
#include "filtergui/filtergui.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace filterdb {

namespace {

// One positional argument and "--option value" pairs of the known options.
struct SProbeArgs {
    std::string probe;
    std::map<std::string, std::string> options;

    SProbeArgs(const std::vector<std::string>& args, std::initializer_list<const char*> known,
               bool needsProbe) {
        std::vector<std::string> positional;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i].rfind("--", 0) != 0) {
                positional.push_back(args[i]);
                continue;
            }
            const bool isKnown = std::any_of(known.begin(), known.end(),
                                             [&](const char* k) { return args[i] == k; });
            if (!isKnown || i + 1 >= args.size() || options.count(args[i]))
                throw SUsageError();
            options[args[i]] = args[i + 1];
            ++i;
        }
        if (positional.size() != (needsProbe ? 1u : 0u))
            throw SUsageError();
        if (needsProbe)
            probe = positional[0];
    }
    const std::string* Option(const char* name) const {
        const auto found = options.find(name);
        return found == options.end() ? nullptr : &found->second;
    }
};

void ReportProbeFiles(std::ostream& err) {
    std::vector<SVoProbeFileError> errors;
    CVoFluoProbeBase::ReloadUserProbes(&errors);
    for (const SVoProbeFileError& e : errors) {
        err << ToUtf8(e.m_strFile.c_str());
        if (e.m_uLine != 0)
            err << ':' << e.m_uLine;
        err << ": " << ToUtf8(e.m_strReason.c_str()) << '\n';
    }
}

std::string Fixed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Peak(const CVoOpticalFilterSpectrum* spectrum) {
    double peak, lower, upper;
    if (!spectrum || spectrum->GetPeakAndFwhm(peak, lower, upper) != 0)
        return "-";
    return Fixed("%.0f", peak);
}

// The probe named name: exactly, else ignoring case; false when none.
bool FindProbe(const std::string& name, CVoFluorescentProbe& probe, std::ostream& err) {
    const CVoStringW wanted(FromUtf8(name).c_str());
    unsigned found = ~0u;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoStringW n, second, group;
        if (CVoFluoProbeBase::GetProbeName(i, n, second, group) != 0)
            continue;
        if (n == wanted) {
            found = i;
            break;
        }
        if (found == ~0u && n.CompareNoCase(wanted.c_str()) == 0)
            found = i;
    }
    if (found == ~0u || CVoFluoProbeBase::GetProbe(found, probe) != 0) {
        err << "filterdb: no probe named " << name << '\n';
        return false;
    }
    return true;
}

const CFilterItem* FindFilter(const std::string& name, EVoOpticalFilterPlacement placement) {
    const CVoStringW wanted(FromUtf8(name).c_str());
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        if (item.m_cOpticalFilter.GetPlacement() == placement &&
            item.m_cOpticalFilter.GetName() == wanted)
            return &item;
    }
    return nullptr;
}

// A filter block that filters both sides: the ones a probe can be ranked by.
bool IsFluorescenceCube(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    const auto hasPoints = [](const CVoOpticalFilterSpectrum* s) {
        return s && s->GetTabbedPointCount() > 0;
    };
    return f.GetPlacement() == VO_OFP_FILTERBLOCK && f.GetSpectrumType() != VO_OFST_FULL &&
           f.GetSpectrumType() != VO_OFST_EMPTY && hasPoints(f.GetExcitationSpectrum()) &&
           hasPoints(f.GetEmissionSpectrum());
}

std::string Percent(double fraction) {
    return Fixed("%.1f", 100.0 * fraction);
}

} // namespace

int Probes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--group"}, false);
    ReportProbeFiles(err);
    const std::string* group = a.Option("--group");
    unsigned listed = 0;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoFluorescentProbe probe;
        if (CVoFluoProbeBase::GetProbe(i, probe) != 0)
            continue;
        const std::string groupName = ToUtf8(probe.GetGroupName().c_str());
        if (group && groupName != *group)
            continue;
        out << i << '\t' << groupName << '\t' << ToUtf8(probe.GetName().c_str()) << '\t'
            << Peak(probe.GetExcitationSpectrum()) << '\t' << Peak(probe.GetEmissionSpectrum())
            << '\n';
        ++listed;
    }
    return listed ? eFound : eNotFound;
}

int Match(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--cube", "--ex", "--em"}, true);
    ReportProbeFiles(err);
    CVoFluorescentProbe probe;
    if (!FindProbe(a.probe, probe, err))
        return eNotFound;
    const struct {
        const char* option;
        EVoOpticalFilterPlacement placement;
        const char* what;
    } paths[] = {{"--cube", VO_OFP_FILTERBLOCK, "filter block"},
                 {"--ex", VO_OFP_EXCITATION, "excitation filter"},
                 {"--em", VO_OFP_EMISSION, "emission filter"}};
    std::vector<const CFilterItem*> filters;
    for (const auto& p : paths) {
        const std::string* name = a.Option(p.option);
        if (!name)
            continue;
        const CFilterItem* item = FindFilter(*name, p.placement);
        if (!item) {
            err << "filterdb: no " << p.what << " named " << *name << '\n';
            return eNotFound;
        }
        filters.push_back(item);
    }

    out << "probe: " << ToUtf8(probe.GetName().c_str()) << '\n'
        << "group: " << ToUtf8(probe.GetGroupName().c_str()) << '\n';
    const struct {
        const char* label;
        const CVoOpticalFilterSpectrum* spectrum;
    } curves[] = {{"excitation", probe.GetExcitationSpectrum()},
                  {"emission", probe.GetEmissionSpectrum()}};
    for (const auto& c : curves) {
        double peak, lower, upper;
        out << c.label << ": ";
        if (c.spectrum && c.spectrum->GetPeakAndFwhm(peak, lower, upper) == 0)
            out << "peak " << Fixed("%.0f", peak) << " nm, FWHM " << Fixed("%.0f", upper - lower)
                << " nm\n";
        else
            out << "-\n";
    }
    const std::optional<SCollectionFigures> figures =
        CollectionFigures(PlaceProbeOnGrid(probe), filters);
    if (figures) {
        out << "excitation efficiency: " << Percent(figures->excitation) << " %\n"
            << "emission efficiency: " << Percent(figures->emission) << " %\n"
            << "relative brightness: " << Percent(figures->brightness) << " %\n";
    }
    return eFound;
}

int Rank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--top"}, true);
    unsigned long top = 10;
    if (const std::string* text = a.Option("--top")) {
        char* end = nullptr;
        errno = 0;
        top = std::strtoul(text->c_str(), &end, 10);
        if (text->empty() || *end || errno || top == 0 || top > 100000 || (*text)[0] == '-')
            throw SUsageError();
    }
    ReportProbeFiles(err);
    CVoFluorescentProbe probe;
    if (!FindProbe(a.probe, probe, err))
        return eNotFound;
    const std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(probe);

    struct SRanked {
        unsigned index;
        SCollectionFigures figures;
    };
    std::vector<SRanked> ranked;
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        if (!IsFluorescenceCube(item))
            continue;
        if (const std::optional<SCollectionFigures> f = CollectionFigures(onGrid, {&item}))
            ranked.push_back({i, *f});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const SRanked& x, const SRanked& y) {
        return x.figures.brightness > y.figures.brightness;
    });
    for (size_t r = 0; r < ranked.size() && r < top; ++r) {
        const SRanked& e = ranked[r];
        out << r + 1 << '\t' << Percent(e.figures.brightness) << '\t'
            << Percent(e.figures.excitation) << '\t' << Percent(e.figures.emission) << '\t'
            << ToUtf8(g_sFilterDatabase[e.index].m_cOpticalFilter.GetName().c_str()) << '\n';
    }
    return eFound;
}

} // namespace filterdb
