/*
 * Provides the text helpers for probe CSV files. SplitLines cuts the text into numbered non-blank
 * lines, and SplitFields cuts one line into fields with quoting. Trim strips blanks, ParseNumber
 * reads a decimal number without using the locale, and EqualsNoCase compares ASCII letters without
 * case. The views that SplitLines and Trim return point into the caller's text, so that text must
 * outlive them.
 */
#include "probe_csv.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace probe_csv {

std::vector<SLine> SplitLines(std::string_view text) {
    // The UTF-8 byte order mark is dropped so that it does not become part of the first header
    // title.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<SLine> lines;
    unsigned number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' has end equal to npos: substr takes the rest of the text, and
        // all of it is removed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!Trim(line).empty())
            lines.push_back({number, line});
    }
    return lines;
}

bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    // Quoting can start anywhere in a field, and a doubled quote inside it is one quote: the line
    // "a,""b""" quoted as a whole, "\"a,\"\"b\"\"\"", gives the single field a,"b". Fields are not
    // trimmed.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so an empty line gives one empty field and "a," gives two
    // fields.
    fields.push_back(std::move(field));
    return !quoted;
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool ParseNumber(std::string_view text, double& value) {
    text = Trim(text);
    // from_chars rejects a leading '+', so it is removed here. " +1.5e2 " reads as 150.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // A value out of the double's range makes from_chars report an error, so it is refused like
    // any other unreadable text.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Only the letters A to Z are folded to lower case; every other byte must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}


} // namespace probe_csv
