// The catalogue's data files, compiled in from data/probes by cmake/embed_probes.cmake.
#pragma once

#include <cstddef>

struct SEmbeddedProbeFile {
    const char* name; // relative to data/probes: "probes.csv", "spectra/egfp.csv", ...
    const char* text; // the file's bytes, CR removed
    size_t size;
};

extern const SEmbeddedProbeFile kEmbeddedProbeFiles[];
extern const unsigned kEmbeddedProbeFileCount;
