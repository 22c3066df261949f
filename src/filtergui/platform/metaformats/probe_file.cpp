// The user's probe files: FPbase spectrum exports in the storage folder's "Probes" folder.
#include "filtergui/vo_files.h"
#include "filtergui/vo_text.h"
#include "filtergui/vo_utf.h"

#include "probe_catalogue.h"
#include "probe_csv.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The 16 MiB limit that the messages call "16 MB".
constexpr size_t kMaxFileBytes = 16u * 1024 * 1024;

enum ECurve { eExcitation, eAbsorption, eEmission, eCurveKinds };
// The blank in each suffix makes a title read as "<name> ex", "<name> ab" or "<name> em".
constexpr const char* kSuffixes[eCurveKinds] = {" ex", " ab", " em"};

struct SCurveColumn {
    // Both column fields are -1 when the file has no such curve. wavelengthColumn is the last
    // wavelength column to the left of the curve's column in the header.
    int column = -1;
    int wavelengthColumn = -1;
    std::vector<double> x;
    std::vector<double> y;
};

struct SProbeColumns {
    std::string name;
    SCurveColumn curves[eCurveKinds];
};

// A file refused at a line.
struct SRefusal {
    unsigned line;
    std::wstring reason;
};

CVoStringW Wide(std::string_view text) {
    const std::wstring wide = VO_WideFromUtf8(std::string(text));
    // The length is passed explicitly so that the whole converted text is kept.
    return CVoStringW(wide.c_str(), static_cast<int>(wide.size()));
}

// A value in a message: on one line and short, however long the cell or what it holds.
std::wstring Quoted(std::string_view text) {
    return VO_QuotedForMessage(Wide(text)).c_str();
}

// The reason for refusing a file that would hold more than room probes.
std::wstring TooManyProbes(size_t room) {
    // With room 5 the reason reads "more probes than the 5 that the limit of … user probes in all
    // leaves room for". A room at or above the per-file limit gives the per-file message instead.
    if (room >= kVoMaxProbesPerFile)
        return L"more than " + std::to_wstring(kVoMaxProbesPerFile) + L" probes in one file";
    return L"more probes than the " + std::to_wstring(room) + L" that the limit of " +
           std::to_wstring(kVoMaxUserProbes) + L" user probes in all leaves room for";
}

// The probe columns named in the header, in the order of their first column; refused when it
// names more than room probes. Linear in the header's width: a header of a hundred thousand
// columns is refused as fast as it is split.
std::vector<SProbeColumns> ReadHeader(const std::vector<std::string>& header, unsigned line,
                                      size_t room) {
    // Walks the header once. A wavelength column applies to every curve column after it until the
    // next wavelength column, and other columns are ignored.
    std::vector<SProbeColumns> probes;
    std::unordered_map<std::string, size_t> byName;
    int wavelength = -1;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string_view title = probe_csv::Trim(header[i]);
        if (probe_csv::EqualsNoCase(title, "wavelength")) {
            wavelength = static_cast<int>(i);
            continue;
        }
        int kind = 0;
        // Suffixes match without case: "X EM" is the emission curve of probe X.
        while (kind < eCurveKinds &&
               !(title.size() >= 3 &&
                 probe_csv::EqualsNoCase(title.substr(title.size() - 3), kSuffixes[kind])))
            ++kind;
        if (kind == eCurveKinds)
            continue; // a two-photon spectrum, a filter, a light source: not a probe curve
        // Never empty: the title is trimmed, so something stands before the blank.
        const std::string name(probe_csv::Trim(title.substr(0, title.size() - 3)));
        if (wavelength < 0)
            throw SRefusal{line,
                           L"the column " + Quoted(title) + L" comes before any wavelength column"};
        // The first column with a given name creates its probe; later columns with the same name
        // join it. Room is checked only when a new name appears, so room 2 refuses the third
        // distinct name.
        const auto [found, added] = byName.try_emplace(name, probes.size());
        if (added) {
            if (probes.size() >= room)
                throw SRefusal{line, TooManyProbes(room)};
            // Each new name is checked by VO_CheckName. A refused name stops the whole file, and
            // its problem text becomes part of the reason.
            const EVoNameProblem problem = VO_CheckName(Wide(name));
            if (problem != eVoNameAcceptable)
                throw SRefusal{line, L"the probe name " + Quoted(name) + L" " +
                                         VO_WideFromUtf8(VO_NameProblemText(problem))};
            probes.push_back({name, {}});
        }
        // Each probe may have each kind of curve once; a second "X em" column is refused.
        SCurveColumn& curve = probes[found->second].curves[kind];
        if (curve.column >= 0)
            throw SRefusal{line, L"the column " + Quoted(title) + L" is given twice"};
        curve.column = static_cast<int>(i);
        curve.wavelengthColumn = wavelength;
    }
    if (probes.empty())
        throw SRefusal{line, L"no column \"<name> ex\", \"<name> ab\" or \"<name> em\""};
    return probes;
}

// A cell that is not a number refuses the file at this line, quoting the trimmed cell.
double Number(const std::string& cell, unsigned line) {
    double value = 0.0;
    if (!probe_csv::ParseNumber(cell, value))
        throw SRefusal{line, L"not a number: " + Quoted(probe_csv::Trim(cell))};
    return value;
}

// Each line costs as much as its own fields, however wide the header is.
void ReadValues(const std::vector<probe_csv::SLine>& lines, size_t columns,
                std::vector<SProbeColumns>& probes) {
    // Lookup tables by column index are built once, so that each line costs only its own fields.
    // Every curve's wavelength column is at least 0 here, because ReadHeader refuses a curve
    // column that comes before any wavelength column.
    std::vector<SCurveColumn*> curveAt(columns, nullptr);
    std::vector<bool> isWavelength(columns, false);
    for (SProbeColumns& probe : probes) {
        for (SCurveColumn& curve : probe.curves) {
            if (curve.column < 0)
                continue;
            curveAt[curve.column] = &curve;
            isWavelength[curve.wavelengthColumn] = true;
        }
    }
    // Starts at 0 so that, together with the check that a wavelength is above 0, the first
    // wavelength in each column is always accepted.
    std::vector<double> lastWavelength(columns, 0.0); // of the lines read so far
    std::vector<double> wavelength(columns, 0.0);     // of this line, where filled
    std::vector<bool> filled(columns, false);
    std::vector<std::string> fields;
    for (size_t i = 1; i < lines.size(); ++i) {
        const unsigned line = lines[i].number;
        if (!probe_csv::SplitFields(lines[i].text, fields))
            throw SRefusal{line, L"a quote is not closed"};
        if (fields.size() > columns)
            throw SRefusal{line, L"more fields than the header has"};
        // A row shorter than the header is allowed; its missing cells count as blank.
        for (size_t c = 0; c < fields.size(); ++c) {
            // A blank wavelength cell leaves that row without a wavelength in that column. The row
            // is not refused for it.
            filled[c] = isWavelength[c] && !probe_csv::Trim(fields[c]).empty();
            if (!filled[c])
                continue;
            wavelength[c] = Number(fields[c], line);
            if (wavelength[c] <= 0.0)
                throw SRefusal{line, L"a wavelength not above 0"};
            // Wavelengths must rise strictly within each wavelength column, skipping the rows
            // where that column is blank.
            if (wavelength[c] <= lastWavelength[c])
                throw SRefusal{line, L"the wavelengths do not rise"};
            lastWavelength[c] = wavelength[c];
        }
        for (size_t c = 0; c < fields.size(); ++c) {
            SCurveColumn* curve = curveAt[c];
            if (!curve || probe_csv::Trim(fields[c]).empty())
                continue;
            const size_t wc = static_cast<size_t>(curve->wavelengthColumn);
            // The check on fields.size() comes first, because filled still holds a value from an
            // earlier, longer row for columns this row does not reach.
            if (wc >= fields.size() || !filled[wc])
                throw SRefusal{line, L"a value without a wavelength"};
            curve->x.push_back(wavelength[wc]);
            // Negative values are clamped to 0 rather than refused.
            curve->y.push_back(std::max(0.0, Number(fields[c], line)));
        }
    }
}

CVoOpticalFilterSpectrum Spectrum(const SCurveColumn& curve, const std::string& title,
                                  unsigned headerLine) {
    // A curve needs at least two values and a value above 0. Both refusals point at the header
    // line, since the curve is named there.
    if (curve.x.size() < 2)
        throw SRefusal{headerLine, L"the curve " + Quoted(title) + L" has fewer than two values"};
    const double highest = *std::max_element(curve.y.begin(), curve.y.end());
    if (highest <= 0.0)
        throw SRefusal{headerLine, L"the curve " + Quoted(title) + L" has no value above 0"};
    // Values are relative: scaled to a highest value of 1, a curve near the largest double
    // can be summed and integrated without overflowing.
    std::vector<double> y(curve.y.size());
    // y values 2 and 4 become 0.5 and 1.
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = curve.y[i] / highest;
    CVoOpticalFilterSpectrum spectrum;
    spectrum.SetTabbedCurve(curve.x.data(), y.data(), static_cast<unsigned>(curve.x.size()));
    return spectrum;
}

} // namespace

// Every refusal is thrown as an SRefusal and caught at the end, which fills line and reason.
// probes is assigned only on success, so a refused file adds nothing. Other exceptions, such as
// running out of memory, pass to the caller.
bool ParseUserProbeFile(std::string_view bytes, const CVoStringW& fileName,
                        const std::function<bool(const CVoStringW&)>& nameTaken, size_t room,
                        std::vector<CVoFluorescentProbe>& probes, unsigned& line,
                        std::wstring& reason) {
    try {
        if (bytes.size() > kMaxFileBytes)
            throw SRefusal{0, L"the file is larger than 16 MB"};
        const std::vector<probe_csv::SLine> lines = probe_csv::SplitLines(bytes);
        if (lines.empty())
            throw SRefusal{1, L"the file is empty"};
        const unsigned headerLine = lines[0].number;
        std::vector<std::string> header;
        if (!probe_csv::SplitFields(lines[0].text, header))
            throw SRefusal{headerLine, L"a quote is not closed"};
        std::vector<SProbeColumns> columns =
            ReadHeader(header, headerLine, std::min(room, kVoMaxProbesPerFile));
        ReadValues(lines, header.size(), columns);

        std::vector<CVoFluorescentProbe> read;
        // Two spellings in the file can become one name (bytes that are not UTF-8 read as
        // U+FFFD).
        std::unordered_set<std::wstring> seen;
        for (const SProbeColumns& c : columns) {
            CVoFluorescentProbe probe;
            const CVoStringW name = Wide(c.name);
            // Names are checked against one another and against nameTaken. Either kind of clash
            // gives the same message and refuses the whole file.
            if (!seen.insert(name.c_str()).second || nameTaken(name))
                throw SRefusal{headerLine, L"a probe named " + Quoted(c.name) +
                                               L" is in the catalogue already"};
            probe.SetName(name);
            probe.SetGroupName(kCustomGroup);
            probe.SetSource(fileName);
            // An "ex" curve is preferred, and the "ab" curve is used only when there is no "ex"
            // column. A probe with only an emission curve gets no excitation spectrum.
            const bool absorption = c.curves[eExcitation].column < 0;
            const SCurveColumn& excitation = c.curves[absorption ? eAbsorption : eExcitation];
            if (excitation.column >= 0) {
                const CVoOpticalFilterSpectrum s =
                    Spectrum(excitation, c.name + kSuffixes[absorption ? eAbsorption : eExcitation],
                             headerLine);
                probe.SetExcitationSpectrum(&s, absorption);
            }
            if (c.curves[eEmission].column >= 0) {
                const CVoOpticalFilterSpectrum s =
                    Spectrum(c.curves[eEmission], c.name + kSuffixes[eEmission], headerLine);
                probe.SetEmissionSpectrum(&s);
            }
            read.push_back(std::move(probe));
        }
        probes = std::move(read);
        return true;
    } catch (const SRefusal& refusal) {
        line = refusal.line;
        reason = refusal.reason;
        return false;
    }
}

// Lists the regular files ending in ".csv" and sorts them by name, comparing wide characters
// without folding case. Each file is then parsed with the room that remains. Probes from accepted
// files block their names for later files, so when two files share a name the earlier one in sort
// order wins.
std::vector<CVoFluorescentProbe>
ReadUserProbeFolder(const std::wstring& folder,
                    const std::function<bool(const CVoStringW&)>& builtInName,
                    std::vector<SVoProbeFileError>* errors) {
    namespace fs = std::filesystem;
#ifdef _WIN32
    const fs::path dir(folder);
#else
    const fs::path dir(VO_Utf8FromWide(folder));
#endif
    struct SEntry {
        std::wstring name;
        fs::path path;
        bool operator<(const SEntry& other) const { return name < other.name; }
    };
    std::vector<SEntry> files;
    std::error_code ec;
    // An error from the directory iterator ends the listing quietly: a missing folder gives no
    // files and no errors.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
#ifdef _WIN32
        const std::wstring name = it->path().filename().wstring();
#else
        const std::wstring name = VO_WideFromUtf8(it->path().filename().string());
#endif
        // The length test leaves out a file named just ".csv". The extension matches without case.
        if (name.size() > 4 &&
            probe_csv::EqualsNoCase(VO_Utf8FromWide(name.substr(name.size() - 4)), ".csv"))
            files.push_back({name, it->path()});
    }
    std::sort(files.begin(), files.end());

    std::vector<CVoFluorescentProbe> probes;
    std::unordered_set<std::wstring> names; // of probes
    const auto taken = [&](const CVoStringW& name) {
        return builtInName(name) || names.count(name.c_str()) != 0;
    };
    for (const SEntry& file : files) {
        const CVoStringW fileName(file.name.c_str());
        std::vector<CVoFluorescentProbe> read;
        unsigned line = 0;
        std::wstring reason;
        std::error_code sizeError;
        // Room shrinks as files are accepted. Once it reaches 0, each later file is reported
        // without being read.
        const size_t room = kVoMaxUserProbes - probes.size();
        // When the size cannot be read, the file is still read, and ParseUserProbeFile's own size
        // check applies.
        const auto size = room ? fs::file_size(file.path, sizeError) : 0;
        std::string bytes;
        bool ok = false;
        if (room == 0)
            reason = std::to_wstring(kVoMaxUserProbes) + L" user probes are read already";
        else if (!sizeError && size > kMaxFileBytes)
            reason = L"the file is larger than 16 MB";
        else if (VO_GetFileLayer().ReadAll(folder + L"/" + file.name, bytes) != eVoReadOk)
            reason = L"the file cannot be read";
        else
            ok = ParseUserProbeFile(bytes, fileName, taken, room, read, line, reason);
        // Acceptance is all or nothing per file: a refused file contributes no probes, and is
        // reported only when errors is given.
        if (ok) {
            for (CVoFluorescentProbe& p : read) {
                names.insert(p.GetName().c_str());
                probes.push_back(std::move(p));
            }
        } else if (errors) {
            errors->push_back({fileName, line, CVoStringW(reason.c_str())});
        }
    }
    return probes;
}
