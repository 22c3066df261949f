// The module's own handle, kept at attach; every resource call uses it.
#pragma once

#include <windows.h>

HINSTANCE FilterGuiModule();
