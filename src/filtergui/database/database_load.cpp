#include "filtergui/filter_database.h"

int CVoFilterDatabase::Load() {
    // The built-in catalogues, always in one order: indices of a fresh load are stable.
    LoadBuiltInCatalogues();
    return LoadUserFile();
}

void EnsureDatabaseLoaded() {
    if (g_sFilterDatabase.GetCount() == 0)
        g_sFilterDatabase.Load();
}
