// Moving filters in and out of the database as text: export as CSV or JSON, import of user
// filters from CSV in the columns that export writes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace filterdb {

// Thrown by a command whose arguments do not fit its syntax; Run then prints the usage.
struct SUsageError {};

// A stored colour (red in the low byte) as people write it: "0xRRGGBB".
std::string RgbText(uint32_t colour);
// One RFC 4180 record: a field holding a comma, a quote, CR or LF is quoted, quotes doubled.
void WriteCsvLine(std::ostream& out, const std::vector<std::string>& fields);

// args[0] is the command's name. Export always returns 0; Import returns 0 when every row was
// stored, 1 when some were not (each reported on err as "FILE:LINE: reason") or when the user
// file could not be saved (reported as "USERFILE: reason"), 2 when the file cannot be read.
int Export(const std::vector<std::string>& args, std::ostream& out);
int Import(const std::vector<std::string>& args, std::ostream& err);

} // namespace filterdb
