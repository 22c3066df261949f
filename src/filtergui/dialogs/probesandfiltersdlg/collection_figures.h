// The collection figures of a light path for one probe, defined the way the public spectra
// viewers define them, so that a user who checks a figure against theirs finds the same number.
// Over the probe's common grid, by the trapezoidal rule, transmission as a fraction:
//
//   excitation efficiency = integral(E x Pex) / integral(E), Pex scaled to a highest value of 1,
//     E = source x every exciter x the reflection of every mirror: the share of the light
//     reaching the sample that the probe can absorb;
//   emission efficiency = integral(Pem x Tem x Tmirror) / integral(Pem): the share of the
//     probe's emission that reaches the camera;
//   brightness = excitation x emission x EC x QY / 1000 when the probe has both its extinction
//     coefficient (EC, per molar per cm) and quantum yield (QY); otherwise the relative brightness
//     excitation x emission.
//
// Mirrors. A mirror's bands are the wavelengths it transmits (reflection 1 - T), the way the
// vendor catalogues and user filters write them; the CSU-W1 dichroics list what they reflect
// (their laser lines, the short side of a long-pass), so their transmission is 1 - band.
// A spectrum that a filter lacks, or one without points, filters nothing on either side.
//
// Sources. Flat by default. A laser line (given, or an excitation spectrum that is nothing but
// lone Peak points, as a laser unit's line is written) makes E a set of lines: the excitation
// efficiency is then the mean of Pex at the lines, weighted by what the rest of the path lets
// through at each. Light that nothing lets through excites nothing: 0.
//
// Widths. A lone Peak in an emission or mirror spectrum, or beside bands in an excitation
// spectrum, is a band of unknown width. A figure that needs it is not given (never a near-zero
// number), and the figures name the filter to say why.
#pragma once

#include "filtergui/filter_database.h"
#include "filtergui/vo_export.h"
#include "filtergui/vo_fluoprobe.h"

#include <optional>
#include <string>
#include <vector>

struct SProbeOnGrid;

// Where the excitation light comes from: flat (no lines), or laser lines in nm.
struct SLightSource {
    std::vector<double> lines;
    bool IsFlat() const { return lines.empty(); }
};
// "flat" or "laser:NM" (NM a wavelength above 0, at most 100000); empty when the text is
// neither.
FILTERGUI_API std::optional<SLightSource> ParseLightSource(const std::string& text);

// One spectrum of a filter as the figures use it, read once: its transmission curve and the
// lone Peak points it holds.
struct SPathSpectrum {
    std::vector<double> x, y;      // the tabulated curve; empty: filters nothing
    std::vector<double> lonePeaks; // Peak points without a Range after them
    bool hasBands = false;         // bands of known width besides the lone peaks
    bool IsPresent() const { return !x.empty(); }
    bool IsLinesOnly() const { return !lonePeaks.empty() && !hasBands; }
};
FILTERGUI_API SPathSpectrum ReadPathSpectrum(const CVoOpticalFilterSpectrum* spectrum);

// One filter of a light path, its three spectra read once.
struct SPathFilter {
    CVoStringW name;
    SPathSpectrum excitation, emission, mirror;
    bool mirrorReflects = false; // the mirror's bands are what it reflects
};
FILTERGUI_API SPathFilter ReadPathFilter(const CFilterItem& item);
FILTERGUI_API std::vector<SPathFilter>
ReadPathFilters(const std::vector<const CFilterItem*>& items);

// Fractions 0..1, except an absolute brightness.
struct SCollectionFigures {
    std::optional<double> excitation; // empty: a width is unknown
    std::optional<double> emission;
    std::optional<double> brightness;
    bool relative = true;    // brightness is excitation x emission
    bool lineSource = false; // excitation by laser lines
    // The filter whose band has no known width, when a figure is missing for that.
    CVoStringW unknownWidthFilter;
};

// Empty without filters, without both probe curves, or when a probe curve has no area or no
// finite one; the figures given are always finite.
FILTERGUI_API std::optional<SCollectionFigures>
CollectionFigures(const std::optional<SProbeOnGrid>& probe,
                  const std::vector<const CFilterItem*>& filters,
                  const SLightSource& source = SLightSource());
// The same on filters read before (rank and the planner read each filter once).
FILTERGUI_API std::optional<SCollectionFigures> PathFigures(const SProbeOnGrid& probe,
                                                            const std::vector<SPathFilter>& filters,
                                                            const SLightSource& source);

// What the excitation path lets through at nm towards the sample: its exciters and the
// reflection of its mirrors (0 where a line exciter has no line).
FILTERGUI_API double PathPassesAt(const std::vector<SPathFilter>& filters, double nm);

// Whether a catalogue writes its mirrors' reflecting bands rather than transmitting ones.
FILTERGUI_API bool MirrorBandsReflect(EFilterType type);

// A fraction as "85.7 %", an absolute brightness as "28.4", a missing one as "–".
FILTERGUI_API CVoStringW PercentText(const std::optional<double>& fraction);
FILTERGUI_API CVoStringW BrightnessText(const SCollectionFigures& figures);
// The line under the peak text; empty text without figures.
FILTERGUI_API CVoStringW CollectionText(const std::optional<SCollectionFigures>& figures);
