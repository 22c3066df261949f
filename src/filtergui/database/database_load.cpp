#include "filtergui/filter_database.h"

int CVoFilterDatabase::Load() {
    LoadDefault();
    return 0;
}

void EnsureDatabaseLoaded() {
    if (g_sFilterDatabase.GetCount() == 0)
        g_sFilterDatabase.Load();
}
