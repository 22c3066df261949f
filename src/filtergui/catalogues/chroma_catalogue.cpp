/*
 * Five CVoFilterDatabase members for the Chroma catalogue. Each one returns 0 without reading its
 * arguments or touching the database, so a load through them adds no filters. LoadDSD, LoadCSU_W1
 * and LoadDefault also return 0.
 */
#include "catalogue_table.h"

int CVoFilterDatabase::LoadChromaDefault() {
    return 0;
}

int CVoFilterDatabase::LoadChroma11000() {
    return 0;
}

int CVoFilterDatabase::AddFilterChroma_EX(CVoOpticalFilterSpectrum*, EChromaSeries, CVoStringW,
                                          CVoStringW, CVoStringW, CVoStringW) {
    return 0;
}

int CVoFilterDatabase::AddFilterChroma_EM(CVoOpticalFilterSpectrum*, EChromaSeries, CVoStringW,
                                          CVoStringW, CVoStringW, CVoStringW) {
    return 0;
}

int CVoFilterDatabase::AddFilterChroma_TR(CVoOpticalFilterSpectrum*, CVoOpticalFilterSpectrum*,
                                          CVoOpticalFilterSpectrum*, EChromaSeries, CVoStringW,
                                          CVoStringW, CVoStringW, CVoStringW) {
    return 0;
}
