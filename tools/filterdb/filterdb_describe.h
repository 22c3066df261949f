// filterdb describe NAME: the description panel of a filter as the dialogs show it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace filterdb {

// args[0] is the command's name, args[1] a shown name of the loaded database. Prints the
// classification word, then one line per shown row, "LABEL<TAB>LEFT<TAB>RIGHT", where LABEL is
// the group label beside that row ("Mirror", "Excitation", "Emission", several joined by "/",
// or empty); a label that stands beside a hidden row gets a line with empty texts. 0 found,
// 1 not found; throws SUsageError on other arguments.
int Describe(const std::vector<std::string>& args, std::ostream& out);

} // namespace filterdb
