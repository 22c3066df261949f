/*
 * Finds the module holding this code and maps the resource library beside it once, as data only.
 * Its pictures can then be loaded without running any of its code.
 */
#include "resource_module.h"

#include <string>

HMODULE VoBaseUiModule() {
    HMODULE module = nullptr;
    // Looks the module up by an address inside it and keeps its reference count unchanged, so the
    // handle is never freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&VoBaseUiModule), &module);
    return module;
}

HMODULE VoBaseResources() {
    static const HMODULE module = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(VoBaseUiModule(), path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return HMODULE{};
        std::wstring file(path, length);
        // With no separator, npos + 1 wraps to 0 and the whole text is erased, leaving only the
        // library's bare name.
        file.erase(file.find_last_of(L"\\/") + 1);
        file += L"vo_baseresources.dll";
        return LoadLibraryExW(file.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }();
    return module;
}
