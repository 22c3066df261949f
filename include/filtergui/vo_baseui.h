// The base UI library: system colours (and, on Windows, the controls the dialogs use).
#pragma once

#include "filtergui/vo_export.h"

#include <cstdint>

// The system colour of a Win32 colour index (COLOR_*), as 0x00BBGGRR. On Windows this is the
// live GetSysColor value; elsewhere the Windows 10 default scheme. Unknown indices give 0.
VO_BASEUI_API uint32_t VO_GetSysColor(int index);
