#include "catalogue_table.h"

int CVoFilterDatabase::LoadDSD() {
    return 0;
}

int CVoFilterDatabase::LoadCSU_W1() {
    return 0;
}
