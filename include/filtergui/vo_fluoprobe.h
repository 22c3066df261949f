// The metaformats library's fluorescent probe catalogue.
//
// The built-in probes (their spectra are carried inside the library) come first, in groups
// ("DNA stains", "Alexa Fluor dyes", ...), followed by the user's own probes in the last group,
// "Custom". Probe indices run over the whole catalogue: built-in ones first, then the user's.
//
// User probes are CSV files in the spectrum export format of FPbase, in the folder "Probes" of
// the storage folder (VO_GetStoragePath), read in the order of their file names:
// - UTF-8, a leading byte order mark skipped, LF or CR LF line ends, blank lines skipped; a
//   field may be quoted ("...", a quote doubled inside) but not across lines.
// - The first line names the columns. A column "wavelength" (any case) holds the wavelengths
//   (nm) of the columns to its right up to the next "wavelength" column. A column
//   "<name> ex" is the excitation spectrum of probe <name>, "<name> ab" its absorption
//   spectrum (used as the excitation spectrum when there is no "ex" column), "<name> em" its
//   emission spectrum; the suffixes in any case. Other columns (two-photon spectra, filters)
//   are passed over. A file may hold several probes.
// - Each further line gives a wavelength and the values at it; an empty cell means no value
//   at that wavelength. Wavelengths rise strictly; values are relative (any scale: each curve
//   is scaled to a highest value of 1 when read) and a negative value (measurement noise)
//   counts as 0.
// - A probe name follows the rule of filter names (VO_CheckName: at most 255 UTF-16 units, no
//   control character, DEL, U+2028 or U+2029).
// A file is taken whole or not at all. It is refused, with the line that shows the fault, when
// it cannot be read or is larger than 16 MB, has no probe column, a probe column left of every
// wavelength column or given twice, more than kVoMaxProbesPerFile probes, a probe name that
// breaks the rule, a line with more fields than the header, a cell that is not a finite
// number, a wavelength that is not above 0 or does not rise, a value without a wavelength, a
// probe curve with fewer than two values or none above 0, or a probe name that the catalogue
// (or an earlier file) has already. Once files have given kVoMaxUserProbes probes, a file
// that would add more is refused too. A reason quotes at most kVoMaxQuotedChars characters of
// a value.
#pragma once

#include "filtergui/vo_metaformats.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Bounds on the user's probes: per file, and in all files together.
constexpr size_t kVoMaxProbesPerFile = 1000;
constexpr size_t kVoMaxUserProbes = 10000;

class VO_MF_API CVoFluorescentProbe {
public:
    CVoFluorescentProbe() = default;
    CVoFluorescentProbe(const CVoFluorescentProbe&) = default;
    CVoFluorescentProbe& operator=(const CVoFluorescentProbe&) = default;
    virtual ~CVoFluorescentProbe();

    const CVoStringW& GetName() const { return m_strName; }
    const CVoStringW& GetGroupName() const { return m_strGroup; }
    // Where the spectra come from: the source repository and its licence for a built-in
    // probe, the file name for a user's probe.
    const CVoStringW& GetSource() const { return m_strSource; }
    // The probe's spectra as measured curves, or null when it has none.
    CVoOpticalFilterSpectrum* GetExcitationSpectrum();
    CVoOpticalFilterSpectrum* GetEmissionSpectrum();
    const CVoOpticalFilterSpectrum* GetExcitationSpectrum() const;
    const CVoOpticalFilterSpectrum* GetEmissionSpectrum() const;
    // The excitation spectrum is an absorption spectrum.
    bool IsAbsorption() const { return m_bAbsorption; }
    // M^-1 cm^-1 and 0..1; 0 when unknown.
    double GetExtinctionCoefficient() const { return m_dExtinction; }
    double GetQuantumYield() const { return m_dQuantumYield; }

    void SetName(const CVoStringW& name) { m_strName = name; }
    void SetGroupName(const CVoStringW& group) { m_strGroup = group; }
    void SetSource(const CVoStringW& source) { m_strSource = source; }
    // A null spectrum removes it.
    void SetExcitationSpectrum(const CVoOpticalFilterSpectrum* spectrum, bool absorption);
    void SetEmissionSpectrum(const CVoOpticalFilterSpectrum* spectrum);
    void SetBrightnessData(double extinction, double quantumYield);

private:
    CVoStringW m_strName;
    CVoStringW m_strGroup;
    CVoStringW m_strSource;
    std::optional<CVoOpticalFilterSpectrum> m_cExcitation;
    std::optional<CVoOpticalFilterSpectrum> m_cEmission;
    bool m_bAbsorption = false;
    double m_dExtinction = 0.0;
    double m_dQuantumYield = 0.0;
};

// A user's probe file that was refused: its name (without the folder), the line (1-based,
// counting every line of the file) and why, in English.
struct SVoProbeFileError {
    CVoStringW m_strFile;
    unsigned m_uLine = 0;
    CVoStringW m_strReason;
};

// The catalogue, read on first use (the built-in part parsed once, whichever thread comes
// first) and shared by the whole process. Indices and groups out of range fail with -1.
class VO_MF_API CVoFluoProbeBase {
public:
    // Every group, "Custom" (the last) included even while it holds no probe.
    static unsigned GetGroupCount();
    static int GetGroupName(unsigned group, CVoStringW& name);
    static unsigned GetProbeCountInGroup(unsigned group);
    static unsigned GetCount();
    // name, second text (GetSource) and group name of a probe; 0 on success.
    static int GetProbeName(unsigned index, CVoStringW& name, CVoStringW& secondText,
                            CVoStringW& groupName);
    // A copy of the probe; 0 on success.
    static int GetProbe(unsigned index, CVoFluorescentProbe& probe);

    // Reads the folder "Probes" of the storage folder again, replacing the user's probes, and
    // returns how many there are now; the refused files are appended to errors when given.
    // The first use of the catalogue reads the folder too, keeping no errors. Not to be called
    // while another thread reads the catalogue.
    static unsigned ReloadUserProbes(std::vector<SVoProbeFileError>* errors);
    // Reads one file's bytes into probes of group "Custom" (source: fileName). 0 on success;
    // -1 with errorLine and reason set when the file is refused (probes then untouched).
    // Names already in the catalogue are refused too; the bound in all is not applied.
    static int ReadProbeFile(const std::string& bytes, const CVoStringW& fileName,
                             std::vector<CVoFluorescentProbe>& probes, unsigned& errorLine,
                             CVoStringW& reason);
};
