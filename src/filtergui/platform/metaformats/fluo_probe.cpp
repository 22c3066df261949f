// The probe catalogue: the built-in probes parsed from the embedded data once, then the user's.
#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"
#include "filtergui/vo_fluoprobe.h"
#include "filtergui/vo_translation.h"

#include "embedded_probe_data.h"
#include "probe_catalogue.h"
#include "probe_csv.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// The built-in catalogue as parsed once from the embedded data. groups and groupCounts run in
// parallel: groupCounts[i] is how many probes carry the group name groups[i]. names holds the
// probe names so that user files can be checked against them without scanning the probes.
struct SBuiltIn {
    std::vector<CVoStringW> groups; // built-in groups in order of appearance
    std::vector<unsigned> groupCounts;
    std::vector<CVoFluorescentProbe> probes;
    std::unordered_set<std::wstring> names; // of probes
};

// A linear search by exact name. Null when no embedded file has the name, for instance when a
// row's file cell is blank or misspelled; ReadCatalogueRow then refuses that row.
const SEmbeddedProbeFile* FindEmbedded(std::string_view name) {
    for (unsigned i = 0; i < kEmbeddedProbeFileCount; ++i) {
        if (name == kEmbeddedProbeFiles[i].name)
            return &kEmbeddedProbeFiles[i];
    }
    return nullptr;
}

CVoStringW Wide(std::string_view text) {
    return CVoStringW(VO_WideFromUtf8(std::string(text)).c_str());
}

// The two curves of a spectra file ("wavelength,excitation,emission"; empty cells are no
// value). False when a line does not read.
bool ReadSpectraFile(std::string_view text, CVoOpticalFilterSpectrum& excitation,
                     CVoOpticalFilterSpectrum& emission) {
    // Index 0 is the excitation curve and index 1 the emission curve. Each curve gets only the
    // rows where its own cell is filled, so the two curves may differ in wavelengths and length.
    std::vector<double> x[2], y[2];
    std::vector<std::string> fields;
    const std::vector<probe_csv::SLine> lines = probe_csv::SplitLines(text);
    // Starts at 1 because the first non-blank line is the header, which is skipped unread.
    for (size_t i = 1; i < lines.size(); ++i) {
        double nm = 0.0;
        // Every row needs exactly three fields and a readable wavelength, even when both value
        // cells are blank.
        if (!probe_csv::SplitFields(lines[i].text, fields) || fields.size() != 3 ||
            !probe_csv::ParseNumber(fields[0], nm))
            return false;
        for (int c = 0; c < 2; ++c) {
            double value = 0.0;
            // A blank cell is no value rather than an error: the row "300,,0.2" adds (300, 0.2) to
            // the emission curve only.
            if (probe_csv::Trim(fields[1 + c]).empty())
                continue;
            if (!probe_csv::ParseNumber(fields[1 + c], value))
                return false;
            x[c].push_back(nm);
            y[c].push_back(value);
        }
    }
    // Because of the &&, the emission curve is not set when the excitation curve is refused. The
    // result is false if either curve is refused.
    return excitation.SetTabbedCurve(x[0].data(), y[0].data(), unsigned(x[0].size())) &&
           emission.SetTabbedCurve(x[1].data(), y[1].data(), unsigned(x[1].size()));
}

// One row of probes.csv into probe; false when the row or its spectra do not read.
bool ReadCatalogueRow(const std::vector<std::string>& header,
                      const std::vector<std::string>& fields, CVoFluorescentProbe& probe) {
    // Returns the row's trimmed field under the first header cell equal to name, compared exactly
    // and untrimmed. It returns an empty view when the header lacks the column or the row is
    // shorter, so a missing cell and a blank cell look the same to the callers.
    const auto column = [&](const char* name) -> std::string_view {
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i) {
            if (header[i] == name)
                return probe_csv::Trim(fields[i]);
        }
        return {};
    };
    // The file column names a spectra file by its path relative to data/probes, such as
    // "spectra/egfp.csv".
    const SEmbeddedProbeFile* file = FindEmbedded(column("file"));
    // A row is refused unless it has a name, a group and a spectra file that is embedded.
    if (column("name").empty() || column("group").empty() || !file)
        return false;
    CVoOpticalFilterSpectrum excitation, emission;
    if (!ReadSpectraFile(std::string_view(file->text, file->size), excitation, emission))
        return false;
    probe.SetName(Wide(column("name")));
    probe.SetGroupName(Wide(column("group")));
    // With source_repository "X" and licence "Y" the source reads "X (Y)"; without a licence it is
    // just "X".
    std::string source(column("source_repository"));
    if (!column("licence").empty())
        source += " (" + std::string(column("licence")) + ")";
    probe.SetSource(Wide(source));
    // The excitation curve is flagged as absorption only when the cell says exactly "absorption";
    // any other text, or none, is excitation.
    probe.SetExcitationSpectrum(&excitation, column("excitation_curve") == "absorption");
    probe.SetEmissionSpectrum(&emission);
    double extinction = 0.0, quantumYield = 0.0;
    // ParseNumber leaves its output alone on failure, so a blank or unreadable brightness cell
    // keeps 0.0 and the row is still accepted.
    probe_csv::ParseNumber(column("extinction_coefficient"), extinction);
    probe_csv::ParseNumber(column("quantum_yield"), quantumYield);
    probe.SetBrightnessData(extinction, quantumYield);
    return true;
}

// Reads the probes.csv index. Its first non-blank line is the header and each later line is one
// probe. Groups are recorded in their order of first appearance. A missing index asserts and
// yields an empty catalogue.
SBuiltIn ParseBuiltIn() {
    SBuiltIn b;
    const SEmbeddedProbeFile* index = FindEmbedded("probes.csv");
    if (!index) {
        VO_Assert("probes.csv embedded", __FILE__, __LINE__);
        return b;
    }
    const std::vector<probe_csv::SLine> lines =
        probe_csv::SplitLines(std::string_view(index->text, index->size));
    std::vector<std::string> header, fields;
    // An empty index, or a header with an unclosed quote, gives an empty catalogue without an
    // assert.
    if (lines.empty() || !probe_csv::SplitFields(lines[0].text, header))
        return b;
    for (size_t i = 1; i < lines.size(); ++i) {
        CVoFluorescentProbe probe;
        if (!probe_csv::SplitFields(lines[i].text, fields) ||
            !ReadCatalogueRow(header, fields, probe)) {
            // The data are checked by the tests; a broken row is left out, not guessed at.
            VO_Assert("catalogue row reads", __FILE__, __LINE__);
            continue;
        }
        // Finds the group's slot or appends a new one. Rows in groups A, B, A give groups [A, B]
        // and counts [2, 1].
        size_t group = 0;
        while (group < b.groups.size() && b.groups[group] != probe.GetGroupName())
            ++group;
        if (group == b.groups.size()) {
            b.groups.push_back(probe.GetGroupName());
            b.groupCounts.push_back(0);
        }
        ++b.groupCounts[group];
        // A duplicate name is stored once in the set, but both probes are kept in the list.
        b.names.insert(probe.GetName().c_str());
        b.probes.push_back(std::move(probe));
    }
    return b;
}

// A function-local static is initialised on the first call, and the language makes that
// initialisation thread-safe. If ParseBuiltIn throws, the static stays uninitialised and the next
// call tries again, which is why the public methods wrap their calls in try.
const SBuiltIn& BuiltIn() {
    static const SBuiltIn builtIn = ParseBuiltIn();
    return builtIn;
}

// Used to refuse user probes that would reuse a built-in name.
bool IsBuiltInName(const CVoStringW& name) {
    return BuiltIn().names.count(name.c_str()) != 0;
}

// The user folder is the storage path followed by "/Probes". When VO_GetStoragePath fails there
// are no user probes, and no error is reported.
std::vector<CVoFluorescentProbe> ReadStorageProbes(std::vector<SVoProbeFileError>* errors) {
    constexpr size_t kMaxPath = 4096;
    wchar_t folder[kMaxPath];
    if (!VO_GetStoragePath(folder, kMaxPath, 0))
        return {};
    return ReadUserProbeFolder(std::wstring(folder) + L"/Probes", &IsBuiltInName, errors);
}

// An exception while reading, such as running out of memory, becomes an empty list. The static in
// UserProbes is then still initialised and is not retried on later calls.
std::vector<CVoFluorescentProbe> FirstUserProbes() {
    try {
        return ReadStorageProbes(nullptr);
    } catch (const std::exception&) {
        return {};
    }
}

// Loaded on the first call. The reference is mutable so that ReloadUserProbes can replace the
// whole list.
std::vector<CVoFluorescentProbe>& UserProbes() {
    static std::vector<CVoFluorescentProbe> probes = FirstUserProbes();
    return probes;
}

// Maps one flat index onto the built-in probes first and then the user probes. With 10 built-in
// and 3 user probes, index 11 gives user[1] and index 13 gives null.
const CVoFluorescentProbe* ProbeAt(unsigned index) {
    const SBuiltIn& b = BuiltIn();
    if (index < b.probes.size())
        return &b.probes[index];
    const std::vector<CVoFluorescentProbe>& user = UserProbes();
    index -= static_cast<unsigned>(b.probes.size());
    return index < user.size() ? &user[index] : nullptr;
}

} // namespace

CVoFluorescentProbe::~CVoFluorescentProbe() = default;

// The spectra are optional, and each getter returns null when no spectrum has been set; otherwise
// it points into the probe's own copy.
CVoOpticalFilterSpectrum* CVoFluorescentProbe::GetExcitationSpectrum() {
    return m_cExcitation ? &*m_cExcitation : nullptr;
}
CVoOpticalFilterSpectrum* CVoFluorescentProbe::GetEmissionSpectrum() {
    return m_cEmission ? &*m_cEmission : nullptr;
}
const CVoOpticalFilterSpectrum* CVoFluorescentProbe::GetExcitationSpectrum() const {
    return m_cExcitation ? &*m_cExcitation : nullptr;
}
const CVoOpticalFilterSpectrum* CVoFluorescentProbe::GetEmissionSpectrum() const {
    return m_cEmission ? &*m_cEmission : nullptr;
}

// Stores a copy of the spectrum, and null clears it. The absorption flag is kept only together
// with a spectrum, so clearing the spectrum also clears the flag.
void CVoFluorescentProbe::SetExcitationSpectrum(const CVoOpticalFilterSpectrum* spectrum,
                                                bool absorption) {
    if (spectrum)
        m_cExcitation = *spectrum;
    else
        m_cExcitation.reset();
    m_bAbsorption = spectrum && absorption;
}

void CVoFluorescentProbe::SetEmissionSpectrum(const CVoOpticalFilterSpectrum* spectrum) {
    if (spectrum)
        m_cEmission = *spectrum;
    else
        m_cEmission.reset();
}

void CVoFluorescentProbe::SetBrightnessData(double extinction, double quantumYield) {
    m_dExtinction = extinction;
    m_dQuantumYield = quantumYield;
}

// The count is the built-in groups plus one for the custom group, which is counted even when there
// are no user probes. It is 0 only when building the catalogue throws.
unsigned CVoFluoProbeBase::GetGroupCount() {
    try {
        return static_cast<unsigned>(BuiltIn().groups.size()) + 1;
    } catch (const std::exception&) {
        return 0;
    }
}

// A group equal to the number of built-in groups is the custom group. Anything beyond that gives
// -1, and name is left unchanged.
int CVoFluoProbeBase::GetGroupName(unsigned group, CVoStringW& name) {
    try {
        const SBuiltIn& b = BuiltIn();
        if (group > b.groups.size())
            return -1;
        name = group < b.groups.size() ? b.groups[group] : CVoStringW(kCustomGroup);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// The custom group, the last one, counts the user probes; a group past it counts 0.
unsigned CVoFluoProbeBase::GetProbeCountInGroup(unsigned group) {
    try {
        const SBuiltIn& b = BuiltIn();
        if (group < b.groups.size())
            return b.groupCounts[group];
        return group == b.groups.size() ? static_cast<unsigned>(UserProbes().size()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The flat count covers exactly the indexes that ProbeAt accepts.
unsigned CVoFluoProbeBase::GetCount() {
    try {
        return static_cast<unsigned>(BuiltIn().probes.size() + UserProbes().size());
    } catch (const std::exception&) {
        return 0;
    }
}

// secondText gets the source. For built-in probes this is "repository (licence)"; for user probes
// it is the file name.
int CVoFluoProbeBase::GetProbeName(unsigned index, CVoStringW& name, CVoStringW& secondText,
                                   CVoStringW& groupName) {
    try {
        const CVoFluorescentProbe* probe = ProbeAt(index);
        if (!probe)
            return -1;
        name = probe->GetName();
        secondText = probe->GetSource();
        groupName = probe->GetGroupName();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// The probe is copied out, so the caller's copy stays valid after ReloadUserProbes replaces the
// list.
int CVoFluoProbeBase::GetProbe(unsigned index, CVoFluorescentProbe& probe) {
    try {
        const CVoFluorescentProbe* found = ProbeAt(index);
        if (!found)
            return -1;
        probe = *found;
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// The folder is read into a fresh vector, which replaces the list only once reading completes. An
// exception therefore leaves the earlier list in place. The count returned is the list's size
// afterwards.
unsigned CVoFluoProbeBase::ReloadUserProbes(std::vector<SVoProbeFileError>* errors) {
    try {
        std::vector<CVoFluorescentProbe> fresh = ReadStorageProbes(errors);
        UserProbes() = std::move(fresh);
    } catch (const std::exception&) {
        // Out of memory while reading: the probes read before stay.
    }
    return static_cast<unsigned>(UserProbes().size());
}

// Checks one file's bytes against the built-in names and the current user names, and returns its
// probes without adding them to the catalogue. The room passed is kVoMaxProbesPerFile, not what
// remains under kVoMaxUserProbes.
int CVoFluoProbeBase::ReadProbeFile(const std::string& bytes, const CVoStringW& fileName,
                                    std::vector<CVoFluorescentProbe>& probes, unsigned& errorLine,
                                    CVoStringW& reason) {
    try {
        std::unordered_set<std::wstring> userNames;
        for (const CVoFluorescentProbe& p : UserProbes())
            userNames.insert(p.GetName().c_str());
        const auto taken = [&](const CVoStringW& name) {
            return IsBuiltInName(name) || userNames.count(name.c_str()) != 0;
        };
        std::vector<CVoFluorescentProbe> read;
        std::wstring why;
        if (!ParseUserProbeFile(bytes, fileName, taken, kVoMaxProbesPerFile, read, errorLine,
                                why)) {
            reason = why.c_str();
            return -1;
        }
        probes = std::move(read);
        return 0;
    } catch (const std::exception&) {
        errorLine = 0;
        reason = L"out of memory";
        return -1;
    }
}
