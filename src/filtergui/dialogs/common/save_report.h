// What a dialog that saved the user file tells its user about that save.
#pragma once

#include "filtergui/filter_database.h"

// Why the save did not reach the disk, or which filters were stored under other names because
// another program had stored filters of those names meanwhile; empty when the save went as
// asked (or had nothing to store).
CVoStringW SaveReportText(const SUserFileSaveStatus& status);
// The caption of that report: "Error" when the save did not reach the disk, else "Warning".
const wchar_t* SaveReportCaption(const SUserFileSaveStatus& status);
