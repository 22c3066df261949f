// Helpers for tests of the user file, and a user file as a user's session leaves it (a user filter,
// a renamed built-in filter and a search history), and the check that a database holds all of it.
#pragma once

#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

inline void PointStorageAt(const std::filesystem::path& folder) {
#ifdef _WIN32
    SetEnvironmentVariableW(L"FILTERGUI_STORAGE_DIR", folder.wstring().c_str());
#else
    setenv("FILTERGUI_STORAGE_DIR", folder.string().c_str(), 1);
#endif
}

inline void AddUser(CVoFilterDatabase& db, const wchar_t* name) {
    CVoOpticalFilter f;
    CVoFilterDialog::CreateFilter(&f, name, VO_OFP_EMISSION, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                  nullptr, nullptr, nullptr, nullptr);
    CFilterItem& item = db[db.GetCount()];
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = f;
}

inline std::set<std::wstring> UserFilters(CVoFilterDatabase& db) {
    std::set<std::wstring> names;
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        if (db[i].m_eFilterType == eFilterTypeUser)
            names.insert(db[i].m_cOpticalFilter.GetName().c_str());
    }
    return names;
}

inline std::wstring ShownName(CVoFilterDatabase& db, const wchar_t* baseName) {
    unsigned index = 0;
    if (db.FindFilter(CVoStringW(baseName), index, eNameBase) != 0)
        return L"<none>";
    return db[index].m_cOpticalFilter.GetName().c_str();
}

// The bytes of a session's file, written by this process in a scratch folder, so that the
// folder the test then puts them in is one that this process never loaded or saved.
inline std::string SessionFileBytes(const std::filesystem::path& storage) {
    const std::filesystem::path scratch =
        storage.parent_path() / (storage.filename().string() + "-s");
    std::filesystem::create_directories(scratch);
    PointStorageAt(scratch);
    {
        CVoFilterDatabase db;
        db.Load();
        AddUser(db, L"Mine");
        unsigned dapi = 0;
        db.FindFilter(CVoStringW(L"DAPI"), dapi, eNameBase);
        db[dapi].m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei"));
        GetSearchList() = {CVoStringW(L"gfp")};
        db.Save();
        GetSearchList().clear();
    }
    std::ifstream in(scratch / "OpticalFilters.bin", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    PointStorageAt(storage);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return bytes;
}

// The database holds everything of the session above.
inline void ExpectSession(CVoFilterDatabase& db) {
    EXPECT_EQ(L"Mine", ShownName(db, L"Mine"));
    EXPECT_EQ(L"Nuclei", ShownName(db, L"DAPI"));
    ASSERT_EQ(1u, GetSearchList().size());
    EXPECT_EQ(std::wstring(L"gfp"), GetSearchList()[0].c_str());
}
