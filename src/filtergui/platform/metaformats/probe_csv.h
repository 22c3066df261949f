// Reading the CSV text of probe spectra: the catalogue's own files and the user's FPbase
// exports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace probe_csv {

struct SLine {
    unsigned number; // 1-based, counting every line of the text
    std::string_view text;
};

// The non-blank lines of text, a leading UTF-8 byte order mark skipped, LF or CR LF ends.
std::vector<SLine> SplitLines(std::string_view text);
// The fields of one line: comma-separated, a field in quotes may hold commas and doubled
// quotes. False when a quote is left open.
bool SplitFields(std::string_view line, std::vector<std::string>& fields);
std::string_view Trim(std::string_view text);
// A decimal number, blanks around it allowed, whatever the C locale says; false for anything
// else, infinities and NaN included.
bool ParseNumber(std::string_view text, double& value);
bool EqualsNoCase(std::string_view a, std::string_view b);


} // namespace probe_csv
