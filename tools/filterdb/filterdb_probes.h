// filterdb's probe commands: the probe catalogue and the collection figures of a light path.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace filterdb {

// args[0] is the command's name. Each first reads the user's probe files again and reports
// every refused one on err as "FILE:LINE: reason". Throw SUsageError on bad arguments.
// probes [--group G]: one line per probe, "index<TAB>group<TAB>name<TAB>excitation
// peak<TAB>emission peak"; 0, or 1 when no probe is in group G.
int Probes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// match PROBE [--cube NAME] [--ex NAME] [--em NAME] [--source flat|laser:NM]: the probe's peaks
// and FWHM and, with a filter given, the source and the collection figures
// (collection_figures.h); a figure that needs a band of unknown width is "-" with the filter
// named. 0, or 1 when the probe or a filter is not found.
int Match(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// rank PROBE [--top N] [--source flat|laser:NM]: a header line, then the database's filter
// blocks by brightness for the probe, "rank<TAB>brightness<TAB>excitation<TAB>emission<TAB>name"
// (efficiencies in percent; the brightness absolute when the probe has its EC and QY, else
// relative in percent, as the header says); cubes with a band of unknown width are left out.
// 0, or 1 when the probe is not found.
int Rank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// plan PROBE... --cube NAME... [--source flat|laser:NM] [--format csv|text]: 2 to 6 probes over
// the named cubes (channelplanner_model.h). Text: the source, the signal matrix and the
// bleed-through matrix (a title line, a header of channels, one row per probe, "-" where a width
// is unknown), then "assignment" and per probe "probe<TAB>channel<TAB>signal<TAB>ratio". CSV:
// one row per probe and channel. 0, or 1 when a probe or cube is not found or no assignment is
// possible.
int Plan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace filterdb
