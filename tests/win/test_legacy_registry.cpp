// The legacy registry store under HKEY_LOCAL_MACHINE: imported when there is no user file,
// when the file has no search history, or when the key is newer than the file.
#include "filtergui/filtergui.h"
#include "filtergui/vo_litevariant.h"

#include "test_storage.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The whole key is deleted before each store is written and again in TearDown, so each test starts
// with only the subkeys it writes.
constexpr wchar_t kStore[] = L"Software\\Orvane\\FilterDatabase";

struct SLegacyFilter {
    const wchar_t* key;
    // Only subkeys whose RunType is "RVoOpticalFilter" are expected to be imported; the test with
    // "RVoSomethingElse" checks this.
    const wchar_t* runType;
    // When null, no Name value is written, which covers a record without a name.
    const wchar_t* name;
    DWORD placement;
    const wchar_t* emission;
    const wchar_t* di2;
};

// The size is in bytes and includes the terminating null. For example, "abc" is (3 + 1) × 2 = 8
// bytes.
void WriteString(HKEY key, const wchar_t* name, const wchar_t* value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// Each filter becomes a numbered subkey. Every one gets the same spectrum type, bandpass, and the
// stand name "LegTi". An ASSERT failure here returns from this helper only, so the test goes on
// with whatever was written.
void WriteStore(std::initializer_list<SLegacyFilter> filters) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kStore);
    HKEY store = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStore, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &store, nullptr));
    for (const SLegacyFilter& f : filters) {
        HKEY child = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(store, f.key, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &child, nullptr));
        WriteString(child, L"RunType", f.runType);
        if (f.name)
            WriteString(child, L"Name", f.name);
        RegSetValueExW(child, L"Placement", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&f.placement), sizeof(DWORD));
        const DWORD type = VO_OFST_BANDPASS;
        RegSetValueExW(child, L"SpectrumType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&type),
                       sizeof(DWORD));
        WriteString(child, L"Emission", f.emission);
        WriteString(child, L"m_wcDi2Name", f.di2);
        WriteString(child, L"m_wcTiName", L"LegTi");
        RegCloseKey(child);
    }
    RegCloseKey(store);
}

// Moves the user file's last-write time by the given number of days from now.
void SetFileAge(const std::filesystem::path& file, int days) {
    HANDLE h = CreateFileW(file.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart += static_cast<long long>(days) * 24 * 3600 * 10000000LL;
    FILETIME when{t.LowPart, t.HighPart};
    // The null pointers leave the creation and access times as they were; only the last-write time
    // is set.
    SetFileTime(h, nullptr, nullptr, &when);
    CloseHandle(h);
}

// Gives the record's index when FindFilter returns 0, and −1 otherwise. The type is long long so
// that −1 and every unsigned index can both be represented.
long long Find(CVoFilterDatabase& db, const wchar_t* name) {
    unsigned index = 0;
    return db.FindFilter(CVoStringW(name), index, eNameBase) == 0 ? static_cast<long long>(index)
                                                                  : -1;
}

class LegacyRegistry : public testing::Test {
protected:
    // The search history is global. Clearing it keeps one test's history from reaching the next
    // test's Save.
    void SetUp() override { GetSearchList().clear(); }
    void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kStore); }

    // A user file with one user filter and, if asked, a search history.
    void SaveUserFile(bool withSearchList) {
        CVoFilterDatabase db;
        CVoOpticalFilter f;
        CVoFilterDialog::CreateFilter(&f, L"From file", VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                      VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
        // Uses record 0 of a fresh database as the user filter that Save writes.
        CFilterItem& item = db[0];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        item.m_cOpticalFilter = f;
        // A non-empty history makes the saved file contain a search-history level.
        GetSearchList() = {CVoStringW(L"x")};
        db.Save();
        // Overwrites the saved file with only empty OpticalFilters and CustomFilter levels, so it
        // has no search history.
        if (!withSearchList) {
            // Rewrite the file without the search history level.
            CVoLiteVariantW w;
            w.LevelBegin(L"OpticalFilters");
            w.LevelBegin(L"CustomFilter");
            w.LevelEnd();
            w.LevelEnd();
            CVoLiteVariantR r;
            w.Finalize(r);
            r.SaveToFile(m_storage.File().wstring().c_str());
        }
    }
    // The tests treat the file path it gives as the user file that Save writes and Load reads.
    CTestStorage m_storage;
};

TEST_F(LegacyRegistry, WithoutAUserFileTheStoreIsImported) {
    WriteStore(
        {{L"0", L"RVoOpticalFilter", L"Legacy One", VO_OFP_EMISSION, L"500/2 550/3", L"Leg Di2   "},
         {L"1", L"RVoSomethingElse", L"Not a filter", VO_OFP_EMISSION, L"", L""},
         {L"2", L"RVoOpticalFilter", nullptr, VO_OFP_EMISSION, L"", L""},
         {L"3", L"RVoOpticalFilter", L"Bad points", VO_OFP_EMISSION, L"500/x", L""}});
    CVoFilterDatabase db;
    ASSERT_EQ(0, db.Load());
    const long long one = Find(db, L"Legacy One");
    ASSERT_GE(one, 0);
    const CFilterItem& item = db[static_cast<unsigned>(one)];
    EXPECT_EQ(eFilterTypeUser, item.m_eFilterType);
    // The trailing spaces of the Di2 value are removed on import.
    EXPECT_EQ(L"Leg Di2", std::wstring(item.m_wcDi2Name));
    EXPECT_EQ(L"LegTi", std::wstring(item.m_wcTiName));
    // "500/2 550/3" gives two emission points.
    EXPECT_EQ(2u, item.m_cOpticalFilter.GetEmissionSpectrum()->GetCount());
    EXPECT_EQ(-1, Find(db, L"Not a filter"));
    EXPECT_EQ(-1, Find(db, L"Bad points"));
}

TEST_F(LegacyRegistry, AnImportedFilterReplacesTheFilterOfABuiltInRecordOfItsName) {
    WriteStore({{L"0", L"RVoOpticalFilter", L"FITC", VO_OFP_EMISSION, L"600/2 650/3", L""}});
    CVoFilterDatabase db;
    db.Load();
    // The cast assumes FITC is found; a −1 here would become a very large index.
    const CFilterItem& fitc = db[static_cast<unsigned>(Find(db, L"FITC"))];
    EXPECT_EQ(VO_OFP_EMISSION, fitc.m_cOpticalFilter.GetPlacement());
    // The record stays what it was: type, codes and stand names are not the store's.
    EXPECT_EQ(eFilterTypeDefault, fitc.m_eFilterType);
    EXPECT_EQ(17, fitc.m_aiMicroscopeCode[0]);
    EXPECT_EQ(L"FITC", std::wstring(fitc.m_wcTiName));
}

TEST_F(LegacyRegistry, WithASearchHistoryOnlyANewerKeyIsImported) {
    WriteStore({{L"0", L"RVoOpticalFilter", L"Legacy One", VO_OFP_EMISSION, L"500/2 550/3", L""}});
    SaveUserFile(true);
    SetFileAge(m_storage.File(), +1); // the file is newer than the key
    CVoFilterDatabase db;
    // The file has a search history and is a day newer than the key, so the import is refused with
    // −9 and Load keeps only the file's filters.
    EXPECT_EQ(-9, db.LoadFiltersFromReg());
    db.Load();
    EXPECT_EQ(-1, Find(db, L"Legacy One"));
    EXPECT_GE(Find(db, L"From file"), 0);

    // Four hundred days back makes the key newer, so the import runs and the filters from both
    // sources are present.
    SetFileAge(m_storage.File(), -400); // now the key is newer
    CVoFilterDatabase newer;
    EXPECT_EQ(0, newer.LoadFiltersFromReg());
    newer.Load();
    EXPECT_GE(Find(newer, L"Legacy One"), 0);
    EXPECT_GE(Find(newer, L"From file"), 0);
}

TEST_F(LegacyRegistry, ANewerKeyReimportsOverUserFiltersKeepingTheirUserNames) {
    // The key's record has the same original name but excitation placement, so the checks below
    // can tell which source won.
    WriteStore({{L"0", L"RVoOpticalFilter", L"From file", VO_OFP_EXCITATION, L"", L""}});
    {
        CVoFilterDatabase db;
        CVoOpticalFilter f;
        CVoFilterDialog::CreateFilter(&f, L"From file", VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                      VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
        f.SetUserName(CVoStringW(L"Renamed"));
        CFilterItem& item = db[0];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        item.m_cOpticalFilter = f;
        GetSearchList() = {CVoStringW(L"x")};
        db.Save();
    }
    // The file is made older than the key, so Load imports the key over the saved user filter.
    SetFileAge(m_storage.File(), -400);
    CVoFilterDatabase db;
    db.Load();
    const long long index = Find(db, L"From file");
    ASSERT_GE(index, 0);
    const CVoOpticalFilter& f = db[static_cast<unsigned>(index)].m_cOpticalFilter;
    // The placement comes from the key, but the user name "Renamed" from the file is kept.
    EXPECT_EQ(VO_OFP_EXCITATION, f.GetPlacement());
    EXPECT_EQ(L"Renamed", std::wstring(f.GetName().c_str()));
    unsigned copies = 0;
    // Counts records with that original name, to check that the import replaced the user filter
    // instead of adding a second one.
    for (unsigned i = 0; i < db.GetCount(); ++i)
        copies += db[i].m_cOpticalFilter.GetOriginalName() == L"From file";
    EXPECT_EQ(1u, copies);
}

} // namespace
