/*
 * Converts the filter database to text and back. Export walks g_sFilterDatabase and writes each
 * item, or with --user-only each user item, as one CSV line in the column order of kHeader or as
 * one object of a JSON array. Import reads the whole file first, then takes the user-file lock,
 * reloads the database and passes each CSV record from CCsvReader through ParseRow, which checks
 * and converts the fields into an SRow, and Store, which adds the filter. A row that fails throws
 * SBadRow; Import reports it with the record's starting line and goes on, so good rows are kept
 * beside bad ones. The database is saved only when at least one row was stored.
 */
#include "filterdb_transfer.h"

#include "filterdb_commands.h"

#include "filtergui/filtergui.h"
#include "filtergui/vo_utf.h"

#include "database/filter_rules.h"
#include "database/stand_name_rule.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

namespace filterdb {

namespace {

// Exit codes of Import. A failed save and a rejected row share the value 1, so a caller can tell
// them apart only by the messages written to err.
enum EImportExit { eAllStored = 0, eSomeRejected = 1, eNotSaved = 1, eUnreadable = 2 };

// kHeader, CsvFields and EColumn must agree on this order, or an exported file no longer reads
// back through ParseRow.
constexpr size_t kColumnCount = 20;
const char* const kHeader[kColumnCount] = {
    "name",   "base name", "type",   "placement",  "nature",   "spectrum type", "colour",
    "code 1", "code 2",    "code 3", "Ti",         "Di2",      "RE2000",        "LV",
    "90i",    "ZiZ",       "ZAZ",    "excitation", "emission", "mirror"};

// Index of the first column of each group: the three code columns are 7 to 9, the stand columns 10
// to 16 and the spectrum columns 17 to 19 (excitation, emission, mirror).
enum EColumn : size_t {
    eColName = 0,
    eColBaseName = 1,
    eColType = 2,
    eColPlacement = 3,
    eColNature = 4,
    eColSpectrumType = 5,
    eColColour = 6,
    eColCode = 7,
    eColStand = 10,
    eColSpectrum = 17,
};

using StandSetter = bool (*)(const CVoStringW&, const CVoStringW&);

// The setter of each stand-name column, in the order of kStandNameColumns.
constexpr StandSetter kStandSetters[] = {
    &CVoFilterDialog::SetFilterTiName,     &CVoFilterDialog::SetFilterDi2Name,
    &CVoFilterDialog::SetFilterRE2000Name, &CVoFilterDialog::SetFilterLVName,
    &CVoFilterDialog::SetFilter90iName,    &CVoFilterDialog::SetFilterZiZName,
    &CVoFilterDialog::SetFilterZAZName,
};
// The setter at index k serves the stand column kStandNameColumns[k]; the static_assert below
// catches only a difference in length, not a change of order.
constexpr size_t kStandCount = std::size(kStandNameColumns);
static_assert(std::size(kStandSetters) == kStandCount);

// Indexed like the which argument of Spectrum, and used as JSON keys and in rejection messages.
const char* const kSpectrumNames[] = {"excitation", "emission", "mirror"};

// The user file refuses a filter with more points than this, and with it the whole filter.
constexpr unsigned kMaxPoints = 4096;

// 0 gives the excitation spectrum, 1 the emission spectrum and any other value the mirror
// spectrum; a null result means the filter has no such spectrum.
const CVoOpticalFilterSpectrum* Spectrum(const CVoOpticalFilter& f, size_t which) {
    return which == 0   ? f.GetExcitationSpectrum()
           : which == 1 ? f.GetEmissionSpectrum()
                        : f.GetMirrorSpectrum();
}

// Shortest text that reads back as the same double.
std::string Number(double value) {
    char buf[32];
    // With no format argument, std::to_chars writes the shortest form that parses back exactly,
    // and 32 characters hold any double in that form.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Absent spectrum: empty text; present without points: "-".
std::string PointsText(const CVoOpticalFilterSpectrum* spectrum) {
    if (!spectrum)
        return std::string();
    if (spectrum->GetCount() == 0)
        return "-";
    std::string text;
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        SVoOFSpectrumPoint p;
        spectrum->GetPoint(i, p);
        if (i)
            text += ' ';
        // Each point becomes "wavelength/type" and points are separated by single spaces, e.g. 488
        // nm with type 2 gives "488/2", which is the form Points parses back.
        text += Number(p.m_dWavelength) + '/' + std::to_string(static_cast<int>(p.m_eType));
    }
    return text;
}

// The base name only when it differs from the shown one, so that a file written by hand may
// leave the column empty and still read back as written.
std::string BaseNameText(const CVoOpticalFilter& f) {
    return f.GetOriginalName() == f.GetName() ? std::string() : ToUtf8(f.GetOriginalName().c_str());
}

// The fields follow kHeader: identity and enums, colour, the microscope codes, one field for each
// stand-name column, then the three spectra.
std::vector<std::string> CsvFields(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    std::vector<std::string> fields = {ToUtf8(f.GetName().c_str()),
                                       BaseNameText(f),
                                       std::to_string(item.m_eFilterType),
                                       std::to_string(f.GetPlacement()),
                                       std::to_string(f.GetNature()),
                                       std::to_string(f.GetSpectrumType()),
                                       RgbText(f.GetColor())};
    for (const int32_t code : item.m_aiMicroscopeCode)
        fields.push_back(std::to_string(code));
    for (const SStandNameColumn& s : kStandNameColumns)
        fields.push_back(ToUtf8(item.*s.member));
    for (size_t which = 0; which < 3; ++which)
        fields.push_back(PointsText(Spectrum(f, which)));
    return fields;
}

// Mirrors PointsText: an absent spectrum becomes JSON null, a spectrum without points an empty
// array.
nlohmann::ordered_json JsonSpectrum(const CVoOpticalFilterSpectrum* spectrum) {
    if (!spectrum)
        return nullptr;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        SVoOFSpectrumPoint p;
        spectrum->GetPoint(i, p);
        points.push_back({{"wavelength", p.m_dWavelength}, {"type", static_cast<int>(p.m_eType)}});
    }
    return points;
}

// Unlike CSV, the base name is always written, the stand names form an object keyed by family, and
// Import reads none of this format.
nlohmann::ordered_json JsonRecord(const CFilterItem& item) {
    const CVoOpticalFilter& f = item.m_cOpticalFilter;
    nlohmann::ordered_json stands = nlohmann::ordered_json::object();
    for (const SStandNameColumn& s : kStandNameColumns)
        stands[s.family] = ToUtf8(item.*s.member);
    nlohmann::ordered_json record = {
        {"name", ToUtf8(f.GetName().c_str())},
        {"base_name", ToUtf8(f.GetOriginalName().c_str())},
        {"type", static_cast<int>(item.m_eFilterType)},
        {"placement", static_cast<int>(f.GetPlacement())},
        {"nature", static_cast<int>(f.GetNature())},
        {"spectrum_type", static_cast<int>(f.GetSpectrumType())},
        {"colour", RgbText(f.GetColor())},
        {"codes",
         {item.m_aiMicroscopeCode[0], item.m_aiMicroscopeCode[1], item.m_aiMicroscopeCode[2]}},
        {"stand_names", stands}};
    for (size_t which = 0; which < 3; ++which)
        record[kSpectrumNames[which]] = JsonSpectrum(Spectrum(f, which));
    return record;
}

// --- Reading CSV -------------------------------------------------------------------------

struct SRecord {
    // Counted from 1; a quoted field spanning several lines still reports the line where the
    // record began.
    unsigned line = 0; // where the record starts
    std::vector<std::string> fields;
    std::string error; // a record that is not well-formed CSV
    // Set when any field is quoted, so Import can tell a line holding only "" from a blank line.
    bool quoted = false;
};

// RFC 4180 records; CR LF, LF and a lone CR all end a line, inside quotes too, so that the line
// numbers agree with what an editor shows.
class CCsvReader {
public:
    // Only a reference is kept, so the text must outlive the reader. A UTF-8 byte order mark at
    // the start is skipped.
    explicit CCsvReader(const std::string& text) : m_text(text) {
        if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_pos = 3;
    }

    // Returns false only when no text is left, so a final line end does not produce an empty
    // record. On a malformed record it still returns true with error set, so the caller can report
    // it and read on.
    bool Next(SRecord& record) {
        if (m_pos >= m_text.size())
            return false;
        // Clears the fields and error of the previous record, which the caller passes in again
        // each time.
        record = SRecord();
        record.line = m_line;
        for (;;) {
            std::string field;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                record.quoted = true;
                if (!ReadQuoted(field)) {
                    record.error = "a quoted field is not closed";
                    return true;
                }
                // After a closing quote only a comma or a line end may follow; for "ab"c the rest
                // of the line is skipped and the record reported.
                if (m_pos < m_text.size() && m_text[m_pos] != ',' && !AtLineEnd()) {
                    record.error = "text follows the closing quote of a field";
                    SkipRestOfLine();
                    return true;
                }
            } else {
                // An unquoted field ends at a comma, a line end or the end of the text; it is
                // taken as written, spaces included.
                for (; m_pos < m_text.size() && m_text[m_pos] != ',' && !AtLineEnd(); ++m_pos) {
                    if (m_text[m_pos] == '"') {
                        record.error = "a quote inside a field that does not start with one";
                        SkipRestOfLine();
                        return true;
                    }
                    field += m_text[m_pos];
                }
            }
            // Every record has at least one field: an empty line yields one empty field, which
            // Import treats as blank.
            record.fields.push_back(std::move(field));
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

private:
    bool AtLineEnd() const {
        return m_pos < m_text.size() && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n');
    }
    // Consumes one line end, if there is one, and returns its characters.
    std::string SkipLineEnd() {
        if (!AtLineEnd())
            return std::string();
        // CR LF counts as one line end and bumps m_line once; a lone CR or LF counts as one too.
        const size_t length = m_text.compare(m_pos, 2, "\r\n") == 0 ? 2 : 1;
        m_pos += length;
        ++m_line;
        // Returned so that ReadQuoted keeps a line break inside a quoted field exactly as it is in
        // the file.
        return m_text.substr(m_pos - length, length);
    }
    void SkipRestOfLine() {
        while (m_pos < m_text.size() && !AtLineEnd())
            ++m_pos;
        // Leaves the reader at the start of the next line, so one bad record does not spill into
        // the next.
        SkipLineEnd();
    }
    // From the opening quote to past the closing one; false at the end of the text.
    bool ReadQuoted(std::string& field) {
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '"') {
                // A doubled quote stands for one quote character: "a""b" reads as a"b. A single
                // quote closes the field and leaves m_pos just past it.
                ++m_pos;
                if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                    return true;
                field += '"';
                ++m_pos;
            } else if (AtLineEnd()) {
                field += SkipLineEnd();
            } else {
                field += c;
                ++m_pos;
            }
        }
        // Reached only when the text ends before a closing quote; m_pos then sits at the end, so
        // the next call of Next returns false.
        return false;
    }

    const std::string& m_text;
    size_t m_pos = 0;
    unsigned m_line = 1;
};

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // Only spaces and tabs count as blank here, e.g. " 3\t" gives "3"; other whitespace is kept.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameIgnoringCase(const std::string& text, const char* expected) {
    // ASCII-only case folding: bytes of multibyte UTF-8 characters must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    size_t i = 0;
    for (; i < text.size() && expected[i]; ++i) {
        if (lower(text[i]) != lower(expected[i]))
            return false;
    }
    // Both strings must end together, so "names" does not match "name".
    return i == text.size() && !expected[i];
}

// A header must have all 20 columns, each equal to kHeader apart from case and surrounding spaces
// or tabs; anything else is read as a data row.
bool IsHeader(const SRecord& record) {
    if (record.fields.size() != kColumnCount)
        return false;
    for (size_t i = 0; i < kColumnCount; ++i) {
        if (!SameIgnoringCase(Trimmed(record.fields[i]), kHeader[i]))
            return false;
    }
    return true;
}

// A row that cannot be stored, and why.
struct SBadRow {
    std::string reason;
};

// Thrown instead of returned so that ParseRow and Store can stop at the first problem; Import
// catches it per row.
[[noreturn]] void Reject(std::string reason) {
    throw SBadRow{std::move(reason)};
}

// Keeps a message on its one line and short whatever the value holds.
std::string Quoted(const std::string& text) {
    const std::wstring wide = FromUtf8(text);
    const CVoStringW value(wide.c_str(), static_cast<int>(wide.size()));
    return ToUtf8(QuotedForMessage(value).c_str());
}

template <class T> bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // std::from_chars takes no leading spaces or '+', and the whole text must be used, so "3x" and
    // "" both fail.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

int Enumerated(const std::string& column, const std::string& field, int high) {
    int value = 0;
    // The field is trimmed first; bounds are inclusive, so with high 5 the placement "6" is
    // rejected while "5" passes.
    if (!ParseWhole(Trimmed(field), value) || value < 0 || value > high)
        Reject(column + ": " + Quoted(field) + " is not a whole number from 0 to " +
               std::to_string(high));
    return value;
}

EVoOpticalFilterNature Nature(const std::string& field) {
    const int value = Enumerated("nature", field, VO_OFN_BLUE);
    // Values inside the range that are not one of the five named natures are rejected as well.
    if (value != VO_OFN_ORDINARY && value != VO_OFN_NEUTRALDENSITY && value != VO_OFN_RED &&
        value != VO_OFN_GREEN && value != VO_OFN_BLUE)
        Reject("nature: " + Quoted(field) + " is not 0, 1, 2, 4 or 8");
    return static_cast<EVoOpticalFilterNature>(value);
}

// Empty: the colour of the emission spectrum, as CreateFilter derives it.
std::optional<uint32_t> Colour(const std::string& field) {
    const std::string text = Trimmed(field);
    if (text.empty())
        return std::nullopt;
    uint32_t rgb = 0;
    // The 0x or 0X prefix is required and at least one digit must follow it; the check below
    // rejects more than six digits.
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = prefixed ? text.substr(2) : std::string();
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, rgb, 16);
    if (!prefixed || digits.size() > 6 || result.ec != std::errc() || result.ptr != end)
        Reject("colour: " + Quoted(field) + " is not 0xRRGGBB");
    // Swaps red and blue into the stored layout with red in the low byte: "0x112233" gives
    // 0x332211, the reverse of RgbText.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Empty: absent; "-": present without points.
std::optional<CVoOpticalFilterSpectrum> Points(const std::string& column,
                                               const std::string& field) {
    const std::string text = Trimmed(field);
    if (text.empty())
        return std::nullopt;
    CVoOpticalFilterSpectrum spectrum;
    if (text == "-")
        return spectrum;
    // Points are separated by runs of spaces or tabs; each token must hold exactly one
    // wavelength/type pair, e.g. "400/1  500/2" gives two points in that order.
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        const std::string token = text.substr(pos, end - pos);
        pos = text.find_first_not_of(" \t", end);
        if (pos == std::string::npos)
            pos = text.size();
        const size_t slash = token.find('/');
        double wavelength = 0;
        int type = -1;
        if (slash == std::string::npos || !ParseWhole(token.substr(0, slash), wavelength) ||
            !ParseWhole(token.substr(slash + 1), type) || type < VO_OFSP_INVALID ||
            type > VO_OFSP_RANGE)
            Reject(column + ": " + Quoted(token) + " is not wavelength/type (type 0 to 5)");
        if (!IsAcceptableWavelength(wavelength))
            Reject(column + ": " + Quoted(token) + " has a wavelength outside 0 to " +
                   std::to_string(static_cast<int>(kMaxWavelengthNm)) + " nm (-1 for an open end)");
        // Counts the points already added, so the point that would be one past kMaxPoints rejects
        // the whole row.
        if (spectrum.GetCount() >= kMaxPoints)
            Reject(column + ": more than " + std::to_string(kMaxPoints) + " points");
        spectrum.AddPoint({static_cast<EVoOFSpectrumPointType>(type), wavelength});
    }
    return spectrum;
}

// Longest stand name that loading the user file keeps as it is: the load shortens longer Ti
// and ZiZ names of some placements.
size_t StandLimit(size_t stand, EVoOpticalFilterPlacement placement) {
    const unsigned kept = LoadedStandNameLength(kStandNameColumns[stand], placement);
    // A result of 0 means the load keeps the name whatever its length, so only kStandNameSize - 1
    // applies.
    return kept ? kept : kStandNameSize - 1;
}

struct SRow {
    std::wstring name;
    std::wstring baseName;
    EVoOpticalFilterPlacement placement = VO_OFP_NONE;
    EVoOpticalFilterNature nature = VO_OFN_ORDINARY;
    EVoOpticalFilterSpctType spectrumType = VO_OFST_NONE;
    // Empty means CreateFilter derives the colour from the emission spectrum.
    std::optional<uint32_t> colour;
    std::array<std::wstring, kStandCount> stands;
    // Empty optional: the filter lacks that spectrum; a spectrum without points is a different,
    // present state.
    std::array<std::optional<CVoOpticalFilterSpectrum>, 3> spectra;
};

SRow ParseRow(const SRecord& record) {
    // A reader error is reported before the field count, since a malformed record may have any
    // number of fields.
    if (!record.error.empty())
        Reject(record.error);
    const std::vector<std::string>& f = record.fields;
    if (f.size() != kColumnCount)
        Reject("expected " + std::to_string(kColumnCount) + " fields, found " +
               std::to_string(f.size()));
    // UTF-8 and NUL are checked for every column before any value is converted, so later steps may
    // convert freely.
    for (size_t i = 0; i < kColumnCount; ++i) {
        if (!VO_IsUtf8(f[i]))
            Reject(std::string(kHeader[i]) + ": not valid UTF-8");
        if (f[i].find('\0') != std::string::npos)
            Reject(std::string(kHeader[i]) + ": contains a NUL character");
    }
    SRow row;
    if (IsBlank(f[eColName]))
        Reject("the name is empty");
    row.name = FromUtf8(f[eColName]);
    // An empty base name means the same as the name; one made only of spaces or tabs is refused
    // instead.
    if (!f[eColBaseName].empty() && IsBlank(f[eColBaseName]))
        Reject("the base name is blank");
    row.baseName = f[eColBaseName].empty() ? row.name : FromUtf8(f[eColBaseName]);
    // Both the shown name and the base name must pass the database's filter-name rule.
    for (const EColumn column : {eColName, eColBaseName}) {
        const std::wstring& name = column == eColName ? row.name : row.baseName;
        const ENameProblem problem =
            CheckFilterName(CVoStringW(name.c_str(), static_cast<int>(name.size())));
        if (problem != eVoNameAcceptable)
            Reject(std::string(kHeader[column]) + ": " + Quoted(ToUtf8(name.c_str())) + ' ' +
                   NameProblemText(problem));
    }
    const std::string type = Trimmed(f[eColType]);
    // An empty type is taken as a user filter; the number is compared as text after trimming, so
    // "02" is refused.
    if (!type.empty() && type != std::to_string(eFilterTypeUser))
        Reject("type: only user filters (type 2) can be imported, not " + Quoted(f[eColType]));
    // Placement is parsed before the stand names because StandLimit depends on it.
    row.placement =
        static_cast<EVoOpticalFilterPlacement>(Enumerated("placement", f[eColPlacement], 5));
    row.nature = Nature(f[eColNature]);
    row.spectrumType = static_cast<EVoOpticalFilterSpctType>(
        Enumerated("spectrum type", f[eColSpectrumType], VO_OFST_EMPTY));
    row.colour = Colour(f[eColColour]);
    for (size_t k = 0; k < 3; ++k) {
        const std::string code = Trimmed(f[eColCode + k]);
        if (!code.empty() && code != "-1")
            Reject(std::string(kHeader[eColCode + k]) + ": user filters keep no microscope " +
                   "codes; only -1 or empty, not " + Quoted(f[eColCode + k]));
    }
    for (size_t k = 0; k < kStandCount; ++k) {
        row.stands[k] = FromUtf8(f[eColStand + k]);
        // A stand name is shown in lists and sent to devices like a filter name: same rule.
        const CVoStringW stand(row.stands[k].c_str(), static_cast<int>(row.stands[k].size()));
        // An empty stand name is allowed and simply leaves that stand unnamed.
        const ENameProblem problem = stand.IsEmpty() ? eVoNameAcceptable : CheckFilterName(stand);
        if (problem != eVoNameAcceptable)
            Reject(std::string(kStandNameColumns[k].family) + ": " + Quoted(f[eColStand + k]) +
                   ' ' + NameProblemText(problem));
        const size_t limit = StandLimit(k, row.placement);
        // The length is counted in wide characters after conversion, the unit the limit is given
        // in.
        if (row.stands[k].size() > limit)
            Reject(std::string(kStandNameColumns[k].family) + ": " + Quoted(f[eColStand + k]) +
                   " is longer than " + std::to_string(limit) + " characters");
    }
    for (size_t k = 0; k < 3; ++k)
        row.spectra[k] = Points(kSpectrumNames[k], f[eColSpectrum + k]);
    return row;
}

void Store(const SRow& row) {
    const CVoStringW name(row.name.c_str());
    const CVoStringW baseName(row.baseName.c_str());
    // Both names are checked against the database as loaded under the lock plus the rows this
    // import has stored so far.
    if (CVoFilterDialog::FindFilterInDatabase(name))
        Reject("a filter named " + Quoted(ToUtf8(name.c_str())) + " exists already");
    // Loading drops a user filter whose base name another filter has.
    if (IsBaseNameTaken(g_sFilterDatabase, baseName))
        Reject("base name " + Quoted(ToUtf8(baseName.c_str())) + " is taken already");

    // Hands CreateFilter a pointer into the row's optional, or null for an absent spectrum.
    const auto given = [&](size_t k) { return row.spectra[k] ? &*row.spectra[k] : nullptr; };
    CVoOpticalFilter filter;
    CVoFilterDialog::CreateFilter(&filter, baseName.c_str(), row.placement, row.nature,
                                  row.spectrumType, given(0), given(1), given(2),
                                  row.colour ? &*row.colour : nullptr);
    // CreateFilter gives the filter all three spectra; an empty column means it has none.
    if (!row.spectra[0] || !row.spectra[1] || !row.spectra[2])
        filter = CVoOpticalFilter(baseName, row.placement, row.nature, row.spectrumType,
                                  filter.GetColor(), given(0), given(1), given(2));
    // The filter is built under the base name; a differing shown name is set afterwards.
    if (name != baseName)
        filter.SetUserName(name);
    // AddNewFilter grows the table by 64 records at a time, moving it whole each time: make
    // room in proportion instead, so that a long file imports in linear time.
    if (g_sFilterDatabase.GetCount() + 1 >= g_sFilterDatabase.GetCapacity())
        g_sFilterDatabase.CheckSize(g_sFilterDatabase.GetCount() * 3 / 2);
    CVoFilterDialog::AddNewFilter(&filter, false);
    // The add gives no result here, so success is checked by looking the filter up by name.
    if (!CVoFilterDialog::FindFilterInDatabase(name))
        Reject("the database cannot take another filter");
    for (size_t k = 0; k < kStandCount; ++k) {
        if (!row.stands[k].empty())
            kStandSetters[k](name, CVoStringW(row.stands[k].c_str()));
    }
}

// The user file's lock for the life of the object (when it can be had).
class CUserFileHold {
public:
    // The strings are declared before m_bHeld and so are built before LockUserFile writes into
    // them.
    CUserFileHold() : m_bHeld(LockUserFile(&m_strProblem, &m_strFile)) {}
    ~CUserFileHold() {
        if (m_bHeld)
            UnlockUserFile();
    }
    // Not copyable, so the lock is released exactly once.
    CUserFileHold(const CUserFileHold&) = delete;
    CUserFileHold& operator=(const CUserFileHold&) = delete;
    bool Held() const { return m_bHeld; }
    // "USERFILE: reason" when the lock could not be had.
    std::string Problem() const {
        return ToUtf8(m_strFile.c_str()) + ": " + ToUtf8(m_strProblem.c_str());
    }

private:
    CVoStringW m_strProblem;
    CVoStringW m_strFile;
    bool m_bHeld;
};

std::FILE* OpenForReading(const std::string& path) {
#ifdef _WIN32
    // On Windows the UTF-8 path is widened for _wfopen so names outside the local code page open;
    // binary mode keeps CR bytes for the reader's line counting.
    return _wfopen(FromUtf8(path).c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

bool ReadFile(const std::string& path, std::string& text, std::string& problem) {
    // Cleared so that strerror reports the error of this open rather than an earlier one.
    errno = 0;
    std::FILE* file = OpenForReading(path);
    if (!file) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t count = 0;
    // Reads the whole file in 64 KiB blocks, appending to text; a short read ends the loop and
    // ferror tells an error from the end of the file.
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    const bool ok = !std::ferror(file);
    if (!ok)
        problem = std::strerror(errno);
    std::fclose(file);
    return ok;
}

} // namespace

void WriteCsvLine(std::ostream& out, const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        const std::string& field = fields[i];
        // A field is quoted only when it holds a comma, quote, CR or LF; leading spaces are
        // written bare.
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            // Doubles each quote: say "hi" is written as "say ""hi""".
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    out << line << '\n';
}

std::string RgbText(uint32_t colour) {
    // Moves red from the low byte to the top of the number: a stored 0x332211 prints as
    // "0x112233".
    const uint32_t rgb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(rgb));
    return buf;
}

int Export(const std::vector<std::string>& args, std::ostream& out) {
    bool json = false;
    bool userOnly = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--user-only") {
            userOnly = true;
        } else if (args[i] == "--format" && i + 1 < args.size() &&
                   (args[i + 1] == "csv" || args[i + 1] == "json")) {
            // --format must be followed by csv or json; anything else, a missing value included,
            // is a usage error.
            json = args[++i] == "json";
        } else {
            throw SUsageError();
        }
    }
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    if (!json)
        WriteCsvLine(out, std::vector<std::string>(kHeader, kHeader + kColumnCount));
    for (unsigned i = 0; i < g_sFilterDatabase.GetCount(); ++i) {
        const CFilterItem& item = g_sFilterDatabase[i];
        if (userOnly && item.m_eFilterType != eFilterTypeUser)
            continue;
        if (json)
            records.push_back(JsonRecord(item));
        else
            WriteCsvLine(out, CsvFields(item));
    }
    if (json)
        out << records.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
    return 0;
}

int Import(const std::vector<std::string>& args, std::ostream& err) {
    // Exactly one argument, a path; a path beginning with "--" is taken as a misplaced option.
    if (args.size() != 2 || args[1].rfind("--", 0) == 0)
        throw SUsageError();
    const std::string& path = args[1];
    std::string text;
    std::string problem;
    // The file is read before the lock is taken, so an unreadable file never waits for or holds
    // the lock.
    if (!ReadFile(path, text, problem)) {
        err << "filterdb: cannot read " << path << ": " << problem << '\n';
        return eUnreadable;
    }
    // Held from the load to the save, so that the checks against the database see every
    // other import's filters and no other process saves in between. Without it (after the
    // lock's wait, or with no place for the user file) nothing is imported.
    const CUserFileHold hold;
    if (!hold.Held()) {
        err << hold.Problem() << '\n';
        return eNotSaved;
    }
    // Reloaded from scratch under the lock so that name checks see what other processes saved up
    // to now.
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    CCsvReader reader(text);
    SRecord record;
    bool first = true;
    bool stored = false;
    bool rejected = false;
    while (reader.Next(record)) {
        // Blank lines are skipped and do not count as the first record; a lone "" is quoted and so
        // is treated as a row.
        if (record.error.empty() && record.fields.size() == 1 && !record.quoted &&
            IsBlank(record.fields[0]))
            continue;
        // Only the first non-blank record may be the header; a header-like line later on is
        // rejected as a row.
        const bool header = first && record.error.empty() && IsHeader(record);
        first = false;
        if (header)
            continue;
        try {
            Store(ParseRow(record));
            stored = true;
        } catch (const SBadRow& bad) {
            // Each failure is reported as path:line: reason, with the line where the record began.
            err << path << ':' << record.line << ": " << bad.reason << '\n';
            rejected = true;
        }
    }
    // Nothing is saved when no row was stored, so a file of rejected rows leaves the user file
    // untouched.
    if (stored) {
        g_sFilterDatabase.Save();
        const SUserFileSaveStatus status = GetLastSaveStatus();
        // The save may store a filter under another name when another process took the name
        // meanwhile; each such rename is reported.
        for (const auto& [wanted, stored] : status.m_aRenamed)
            err << ToUtf8(status.m_strFile.c_str()) << ": another process stored a filter named "
                << ToUtf8(QuotedForMessage(wanted).c_str()) << " meanwhile; the imported one is "
                << "stored as " << ToUtf8(QuotedForMessage(stored).c_str()) << '\n';
        if (status.m_eResult == eUserFileNotSaved) {
            err << ToUtf8(status.m_strFile.c_str()) << ": " << ToUtf8(status.m_strReason.c_str())
                << '\n';
            return eNotSaved;
        }
    }
    // Rows that were stored stay saved even when others were rejected; the exit code only says
    // whether all went in.
    return rejected ? eSomeRejected : eAllStored;
}

} // namespace filterdb
