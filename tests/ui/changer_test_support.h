// Shared by the changer dialog's UI tests: a fixture with a fresh database and storage folder
// in English, and a changer filled position by position.
#pragma once

#include "filtergui/filtergui.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>

namespace changer_test {

// Copies into std::wstring, which gtest can compare and print.
inline std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

struct SPosition {
    const wchar_t* name;
    bool changeable = true;
};

inline void Fill(CVoFilterDialog& d, std::initializer_list<SPosition> positions,
                 EVoOpticalFilterPlacement placement = VO_OFP_FILTERBLOCK) {
    d.SetFiltersCount(static_cast<unsigned>(positions.size()), false);
    unsigned index = 1;
    for (const SPosition& p : positions) {
        EXPECT_TRUE(d.SetOneFilterName(index, CVoStringW(p.name))) << W(CVoStringW(p.name));
        // SetOneFilterName counts positions from 1 and GetPosition from 0: the second position is
        // SetOneFilterName(2, …) and then GetPosition(1).
        d.GetPosition(static_cast<int>(index) - 1)->m_bChangeable = p.changeable;
        ++index;
    }
    d.SetChangerPosition(placement, false);
    d.SetChangerName(CVoStringW(L"Turret1"));
}

inline std::wstring NameAt(CVoFilterDialog& d, unsigned index) {
    CVoOpticalFilter f;
    return d.GetOneFilter(index, f) ? W(f.GetName()) : L"<none>";
}

class ChangerDialog : public testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", L"1033");
        CVoSimDeviceManager::Reset();
        // The database is emptied and then loaded, so every test begins with a fresh load, in
        // English, from its own storage folder.
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"FILTERGUI_LANGUAGE", nullptr);
        // The driver callback is removed so that one a test set cannot reach the next test.
        CVoFilterDialog::SetDriverCallback(nullptr, nullptr);
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
    }
    // Members are built before SetUp runs, so the storage variable already points at this test's
    // folder when SetUp loads the database.
    CTestStorage m_storage;
};

} // namespace changer_test
