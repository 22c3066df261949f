#include "catalogue_table.h"

int CVoFilterDatabase::LoadSemrockDefault() {
    return 0;
}
