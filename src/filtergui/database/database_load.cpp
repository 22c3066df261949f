#include "filtergui/filter_database.h"

int CVoFilterDatabase::Load() {
    // The built-in catalogues, always in this order: indices of a fresh load are stable.
    LoadDefault();
    LoadChromaDefault();
    LoadSemrockDefault();
    LoadDSD();
    LoadCSU_W1();
    return LoadUserFile();
}

void EnsureDatabaseLoaded() {
    if (g_sFilterDatabase.GetCount() == 0)
        g_sFilterDatabase.Load();
}
