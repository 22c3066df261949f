// The module keeps its own handle (its dialog templates are found through it) and nothing
// else: no loading and no UI happen while the loader lock is held.
#include <windows.h>

#include "module.h"

namespace {
HINSTANCE g_hModule = nullptr;
}

HINSTANCE FilterGuiModule() {
    return g_hModule;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_hModule = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
