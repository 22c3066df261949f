/*
 * Implements the probe commands over the probe catalogue (CVoFluoProbeBase) and the global filter
 * database. Each command checks its arguments first, so a usage error throws before the user's
 * probe files are reloaded and their refusals reported on err. It then finds the probe, by exact
 * name or else ignoring case, and the filters, by exact name and placement. Match, Rank and Plan
 * pass what they found to the collection-figures and channel-planner models and format the
 * optional results, printing "-" wherever a figure is absent.
 */
#include "filterdb_probes.h"
#include "filterdb_commands.h"
#include "filterdb_transfer.h"

#include "dialogs/channelplanner/channelplanner_model.h"
#include "dialogs/probesandfiltersdlg/collection_figures.h"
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

    // Skips args[0], the command's name. An argument starting with "--" must be a known option
    // that is not repeated and has a following value, which is taken as is even if it also starts
    // with "--". Every other argument is positional: exactly one (the probe) when needsProbe, none
    // otherwise. E.g. {"rank","--top","5","Cy5"} gives probe "Cy5" and options {"--top": "5"}.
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
    // Null when the option was not given; the pointer refers into options, so it lives as long as
    // this object.
    const std::string* Option(const char* name) const {
        const auto found = options.find(name);
        return found == options.end() ? nullptr : &found->second;
    }
};

// Each refused file becomes one line, "FILE:LINE: reason", with ":LINE" left out when the line is
// 0.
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

// snprintf cuts anything longer than 63 characters, so the buffer always ends in a terminator.
std::string Fixed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "-" when there is no spectrum or its peak cannot be found; otherwise the peak rounded to whole
// nanometres.
std::string Peak(const CVoOpticalFilterSpectrum* spectrum) {
    double peak, lower, upper;
    if (!spectrum || spectrum->GetPeakAndFwhm(peak, lower, upper) != 0)
        return "-";
    return Fixed("%.0f", peak);
}

// The index of the probe named name: exactly, else ignoring case; ~0u when none.
unsigned FindProbeIndex(const std::string& name) {
    const CVoStringW wanted(FromUtf8(name).c_str());
    unsigned found = ~0u;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoStringW n, second, group;
        // Probes whose name cannot be read are skipped.
        if (CVoFluoProbeBase::GetProbeName(i, n, second, group) != 0)
            continue;
        // An exact match ends the search at once, while only the first case-insensitive match is
        // kept as a fallback. So "cy5" finds "Cy5" unless a probe is named exactly "cy5" further
        // on.
        if (n == wanted) {
            found = i;
            break;
        }
        if (found == ~0u && n.CompareNoCase(wanted.c_str()) == 0)
            found = i;
    }
    return found;
}

bool FindProbe(const std::string& name, CVoFluorescentProbe& probe, std::ostream& err) {
    const unsigned found = FindProbeIndex(name);
    // An unknown name and a probe that fails to load get the same message.
    if (found == ~0u || CVoFluoProbeBase::GetProbe(found, probe) != 0) {
        err << "filterdb: no probe named " << name << '\n';
        return false;
    }
    return true;
}

// Only a case-sensitive name match with the wanted placement counts, and the first in database
// order wins; the pointer refers into g_sFilterDatabase.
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

// A filter block that may filter both sides: the ones a probe can be ranked by (read before
// its spectra are).
bool MayBeFluorescenceCube(const CVoOpticalFilter& f) {
    // Only placement and spectrum type are checked, so full and empty filter blocks are dropped
    // before any spectrum is read.
    return f.GetPlacement() == VO_OFP_FILTERBLOCK && f.GetSpectrumType() != VO_OFST_FULL &&
           f.GetSpectrumType() != VO_OFST_EMPTY;
}

std::string Percent(const std::optional<double>& fraction) {
    // "-" when absent, else one decimal and " %", e.g. 0.4567 gives "45.7 %".
    return fraction ? Fixed("%.1f", 100.0 * *fraction) + " %" : "-";
}

std::string Number(const std::optional<double>& value, bool percent) {
    if (!value)
        return "-";
    // For table columns: with percent the value is scaled by 100 but no sign is added.
    return percent ? Fixed("%.1f", 100.0 * *value) : Fixed("%.1f", *value);
}

// Without --source this returns a default-constructed SLightSource; a value that ParseLightSource
// refuses is a usage error.
SLightSource SourceOption(const SProbeArgs& a) {
    const std::string* text = a.Option("--source");
    if (!text)
        return SLightSource();
    const std::optional<SLightSource> source = ParseLightSource(*text);
    if (!source)
        throw SUsageError();
    return *source;
}

std::string SourceText(const SLightSource& source) {
    if (source.IsFlat())
        return "flat";
    // Only the first laser line is printed, with %g, e.g. lines {488} give "laser 488 nm".
    return "laser " + Fixed("%g", source.lines.front()) + " nm";
}

} // namespace

int Probes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--group"}, false);
    ReportProbeFiles(err);
    const std::string* group = a.Option("--group");
    unsigned listed = 0;
    for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
        CVoFluorescentProbe probe;
        // Probes that fail to load are skipped and not counted.
        if (CVoFluoProbeBase::GetProbe(i, probe) != 0)
            continue;
        const std::string groupName = ToUtf8(probe.GetGroupName().c_str());
        if (group && groupName != *group)
            continue;
        // The index is the catalogue index, the same one FindProbeIndex returns.
        out << i << '\t' << groupName << '\t' << ToUtf8(probe.GetName().c_str()) << '\t'
            << Peak(probe.GetExcitationSpectrum()) << '\t' << Peak(probe.GetEmissionSpectrum())
            << '\n';
        ++listed;
    }
    return listed ? eFound : eNotFound;
}

int Match(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--cube", "--ex", "--em", "--source"}, true);
    const SLightSource source = SourceOption(a);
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
    // Filters are gathered in cube, excitation, emission order, each one optional. The first that
    // is not found ends the command with 1 before anything is written to out.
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
        // FWHM is the width between the lower and upper half-maximum points, e.g. 495 and 535 give
        // "40 nm".
        if (c.spectrum && c.spectrum->GetPeakAndFwhm(peak, lower, upper) == 0)
            out << "peak " << Fixed("%.0f", peak) << " nm, FWHM " << Fixed("%.0f", upper - lower)
                << " nm\n";
        else
            out << "-\n";
    }
    const std::optional<SCollectionFigures> figures =
        CollectionFigures(PlaceProbeOnGrid(probe), filters, source);
    // When CollectionFigures gives nothing, the output stops after the two curve lines and the
    // result is still 0.
    if (figures) {
        // The name of the filter whose band width is unknown is appended to every "-" figure, so
        // the reader sees why it is missing.
        const std::string why =
            figures->unknownWidthFilter.IsEmpty()
                ? ""
                : " (" + ToUtf8(figures->unknownWidthFilter.c_str()) + ": a band of unknown width)";
        const auto figure = [&why](const std::optional<double>& value, const std::string& text) {
            return value ? text : "-" + why;
        };
        // A path that supplies its own laser line, with no source asked for, is reported as such
        // instead of as "flat".
        out << "source: "
            << (figures->lineSource && source.IsFlat() ? "laser line of the path"
                                                       : SourceText(source))
            << '\n'
            << "excitation efficiency: "
            << figure(figures->excitation, Percent(figures->excitation)) << '\n'
            << "emission efficiency: " << figure(figures->emission, Percent(figures->emission))
            << '\n';
        // A relative brightness is printed as a percent. An absolute one is printed as a number,
        // followed by the probe's extinction coefficient and quantum yield.
        if (figures->relative)
            out << "relative brightness: "
                << figure(figures->brightness, Percent(figures->brightness)) << '\n';
        else
            out << "brightness: "
                << figure(figures->brightness, Number(figures->brightness, false) + " (EC " +
                                                   Fixed("%.0f", probe.GetExtinctionCoefficient()) +
                                                   " M^-1 cm^-1, QY " +
                                                   Fixed("%.2f", probe.GetQuantumYield()) + ")")
                << '\n';
    }
    return eFound;
}

int Rank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SProbeArgs a(args, {"--top", "--source"}, true);
    unsigned long top = 10;
    // strtoul would wrap "-3" to a huge value, hence the explicit sign check. "", "5x", "0",
    // values above 100000 and overflow are also refused.
    if (const std::string* text = a.Option("--top")) {
        char* end = nullptr;
        errno = 0;
        top = std::strtoul(text->c_str(), &end, 10);
        if (text->empty() || *end || errno || top == 0 || top > 100000 || (*text)[0] == '-')
            throw SUsageError();
    }
    const SLightSource source = SourceOption(a);
    ReportProbeFiles(err);
    CVoFluorescentProbe probe;
    if (!FindProbe(a.probe, probe, err))
        return eNotFound;
    // Placement on the grid happens once, and every candidate cube is scored against it.
    const std::optional<SProbeOnGrid> onGrid = PlaceProbeOnGrid(probe);

    struct SRanked {
        unsigned index;
        SCollectionFigures figures;
    };
    std::vector<SRanked> ranked;
    // The header says relative when the probe cannot be placed on the grid or lacks a positive
    // extinction coefficient or quantum yield. Without a grid placement the loop does not run, so
    // only the header is printed and the result is 0.
    const bool relative = !onGrid || !(onGrid->extinction > 0.0 && onGrid->quantumYield > 0.0);
    for (unsigned i = 0; onGrid && i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        if (!MayBeFluorescenceCube(item.m_cOpticalFilter))
            continue;
        // Each spectrum is read into its curve once, here.
        const SPathFilter cube = ReadPathFilter(item);
        // Both sides must be present, so a block that filters only one side is not ranked.
        if (!cube.excitation.IsPresent() || !cube.emission.IsPresent())
            continue;
        // Each block is scored as a path of that one filter.
        const std::optional<SCollectionFigures> f = PathFigures(*onGrid, {cube}, source);
        if (!f || !f->brightness)
            continue; // a band of unknown width: no figure to rank by
        ranked.push_back({i, *f});
    }
    // Ranks by brightness from highest to lowest; stable_sort keeps database order among ties.
    // Dereferencing brightness is sound because entries without it were skipped.
    std::stable_sort(ranked.begin(), ranked.end(), [](const SRanked& x, const SRanked& y) {
        return *x.figures.brightness > *y.figures.brightness;
    });
    out << "rank\t" << (relative ? "relative brightness %" : "brightness")
        << "\texcitation %\temission %\tname\n";
    // --top only limits the printed rows, and ranks start at 1.
    for (size_t r = 0; r < ranked.size() && r < top; ++r) {
        const SRanked& e = ranked[r];
        out << r + 1 << '\t' << Number(e.figures.brightness, relative) << '\t'
            << Number(e.figures.excitation, true) << '\t' << Number(e.figures.emission, true)
            << '\t' << ToUtf8(g_sFilterDatabase[e.index].m_cOpticalFilter.GetName().c_str())
            << '\n';
    }
    return eFound;
}

int Plan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> probeNames, cubeNames;
    SLightSource source;
    bool csv = false, sourceGiven = false, formatGiven = false;
    // Uses its own parser because --cube may repeat. A second --source or --format, a format other
    // than csv or text, any other option, or an option without a value all fall through to
    // SUsageError.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            probeNames.push_back(a);
            continue;
        }
        if (i + 1 >= args.size())
            throw SUsageError();
        const std::string& value = args[++i];
        if (a == "--cube") {
            cubeNames.push_back(value);
        } else if (a == "--source" && !sourceGiven) {
            const std::optional<SLightSource> parsed = ParseLightSource(value);
            if (!parsed)
                throw SUsageError();
            source = *parsed;
            sourceGiven = true;
        } else if (a == "--format" && !formatGiven && (value == "csv" || value == "text")) {
            csv = value == "csv";
            formatGiven = true;
        } else {
            throw SUsageError();
        }
    }
    // The probe count must lie within the planner's limits, and at least one cube must be named.
    if (probeNames.size() < kPlannerMinProbes || probeNames.size() > kPlannerMaxProbes ||
        cubeNames.empty())
        throw SUsageError();
    ReportProbeFiles(err);

    std::vector<SPlannerProbe> probes;
    for (const std::string& name : probeNames) {
        const unsigned index = FindProbeIndex(name);
        // PlannerProbe may refuse a probe that exists, and that gets the same message as an
        // unknown name.
        const std::optional<SPlannerProbe> probe =
            index == ~0u ? std::nullopt : PlannerProbe(index);
        if (!probe) {
            err << "filterdb: no probe named " << name << " with both spectra\n";
            return eNotFound;
        }
        probes.push_back(*probe);
    }
    std::vector<const CFilterItem*> cubes;
    for (const std::string& name : cubeNames) {
        const CFilterItem* item = FindFilter(name, VO_OFP_FILTERBLOCK);
        if (!item) {
            err << "filterdb: no filter block named " << name << '\n';
            return eNotFound;
        }
        cubes.push_back(item);
    }
    // Channels are derived from the cubes under the source, and the plan is built from the probes
    // against those channels.
    const std::vector<SPlannerChannel> channels = CubeChannels(cubes, source);
    const SChannelPlan plan = PlanChannels(probes, channels);
    const auto name = [](const CVoStringW& n) { return ToUtf8(n.c_str()); };
    const auto number = [](const std::optional<double>& v, bool percent) {
        return v ? Fixed("%.1f", percent ? 100.0 * *v : *v) : std::string("-");
    };
    // Gives -1 when there is no assignment, so no CSV row is marked as assigned.
    const auto assigned = [&plan](size_t p) {
        return plan.assignment.empty() ? -1 : plan.assignment[p];
    };

    if (csv) {
        WriteCsvLine(out,
                     {"probe", "channel", plan.relative ? "relative brightness %" : "brightness",
                      "bleed-through %", "assigned", "signal-to-bleed-through"});
        for (size_t p = 0; p < probes.size(); ++p)
            for (size_t c = 0; c < channels.size(); ++c) {
                const bool mine = assigned(p) == static_cast<int>(c);
                // Every probe and channel pair gets a row, but only the assigned pair carries the
                // signal-to-bleed-through ratio.
                WriteCsvLine(out, {name(probes[p].name), name(channels[c].name),
                                   number(plan.signal[p][c], plan.relative),
                                   number(plan.bleed[p][c], true), mine ? "yes" : "no",
                                   mine ? ToUtf8(RatioText(plan.ratio[p]).c_str()) : ""});
            }
        // CSV writes every row even when no assignment exists, and only the exit code tells that
        // case apart.
        return plan.assignment.empty() ? eNotFound : eFound;
    }

    // values are indexed [probe][channel]: one row per probe, one column per channel, under a
    // header of channel names.
    const auto matrix = [&](const char* title,
                            const std::vector<std::vector<std::optional<double>>>& values,
                            bool percent) {
        out << title << "\nprobe";
        for (const SPlannerChannel& c : channels)
            out << '\t' << name(c.name);
        out << '\n';
        for (size_t p = 0; p < probes.size(); ++p) {
            out << name(probes[p].name);
            for (size_t c = 0; c < channels.size(); ++c)
                out << '\t' << number(values[p][c], percent);
            out << '\n';
        }
    };
    // The source line appears even without --source, using the default source.
    out << "source: " << SourceText(source) << '\n';
    matrix(plan.relative ? "relative brightness %" : "brightness (EC x QY)", plan.signal,
           plan.relative);
    matrix("bleed-through % (share of the probe's best channel)", plan.bleed, true);
    out << "assignment\n";
    // An empty assignment still prints both matrices, then the reason, and returns 1.
    if (plan.assignment.empty()) {
        out << "none: fewer usable channels than probes\n";
        return eNotFound;
    }
    for (size_t p = 0; p < probes.size(); ++p) {
        // Each probe's assigned channel index picks its signal cell and channel name.
        const size_t c = static_cast<size_t>(plan.assignment[p]);
        out << name(probes[p].name) << '\t' << name(channels[c].name) << '\t'
            << number(plan.signal[p][c], plan.relative) << '\t'
            << ToUtf8(RatioText(plan.ratio[p]).c_str()) << '\n';
    }
    return eFound;
}

} // namespace filterdb
