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
// match PROBE [--cube NAME] [--ex NAME] [--em NAME]: the probe's peaks and FWHM and, with a
// filter given, the collection figures; 0, or 1 when the probe or a filter is not found.
int Match(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// rank PROBE [--top N]: the database's filter blocks by relative brightness for the probe,
// "rank<TAB>brightness<TAB>excitation<TAB>emission<TAB>name" (percent); 0, or 1 when the probe
// is not found.
int Rank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace filterdb
