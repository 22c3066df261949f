// The database global is one object shared by the module and its callers: what the module
// loads through EnsureDatabaseLoaded is what a caller sees through the imported variable,
// and the exported symbols resolve to that same object.
#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

void* ExportedSymbol(const char* name) {
#ifdef _WIN32
    HMODULE module = GetModuleHandleW(L"filtergui.dll");
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
#else
    return dlsym(RTLD_DEFAULT, name);
#endif
}

TEST(DllBoundary, ExportedGlobalsAreTheObjectsTheModuleUses) {
    EXPECT_EQ(static_cast<void*>(&g_sFilterDatabase), ExportedSymbol("g_sFilterDatabase"));
    EXPECT_EQ(static_cast<void*>(&CVoFilterDatabase::ms_cInvalid),
              ExportedSymbol("_ZN17CVoFilterDatabase11ms_cInvalidE"));
}

TEST(DllBoundary, EnsureDatabaseLoadedFillsTheImportedGlobalOnce) {
    EnsureDatabaseLoaded();
    const unsigned count = g_sFilterDatabase.GetCount();
    ASSERT_GE(count, 311u);
    EXPECT_EQ(L"Empty", std::wstring(g_sFilterDatabase[0].m_cOpticalFilter.GetName().c_str()));
    EnsureDatabaseLoaded();
    EXPECT_EQ(count, g_sFilterDatabase.GetCount());

    // A database emptied by deletion is loaded afresh.
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    EXPECT_EQ(count, g_sFilterDatabase.GetCount());
}

} // namespace
