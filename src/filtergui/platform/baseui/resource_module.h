// vo_baseresources.dll, the pictures of the base UI library's buttons.
#pragma once

#include <windows.h>

// The library beside vo_baseui.dll, mapped once for the whole process as data; null when
// missing.
HMODULE VoBaseResources();
// vo_baseui.dll itself.
HMODULE VoBaseUiModule();
