// The user file: what Save writes, what Load takes back, and that no failure loses the
// user's filters.
#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The conversion goes through c_str, so text after an embedded terminator is dropped.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// Only the emission spectrum is given, with a from point and a to point; the other two spectra are
// null.
CVoOpticalFilter MakeFilter(const wchar_t* name, EVoOpticalFilterPlacement placement,
                            unsigned from = 500, unsigned to = 550) {
    CVoOpticalFilterSpectrum em;
    em.AddPoint({VO_OFSP_FROM, static_cast<double>(from)});
    em.AddPoint({VO_OFSP_TO, static_cast<double>(to)});
    return CVoOpticalFilter(CVoStringW(name), placement, VO_OFN_GREEN, VO_OFST_BANDPASS, 0x00FF00,
                            nullptr, &em, nullptr);
}

// Appends a user filter as AddNewFilter does, to a database of the test's own.
void AddUser(CVoFilterDatabase& db, const CVoOpticalFilter& filter) {
    // Indexing at the count appends the record, which is then reset and typed as a user filter.
    CFilterItem& item = db[db.GetCount()];
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = filter;
}

// Any nonzero code from FindFilter becomes -1; otherwise the result is the found index.
long long Find(CVoFilterDatabase& db, const wchar_t* name, TNameType which = eNameBase) {
    unsigned index = 0;
    return db.FindFilter(CVoStringW(name), index, which) == 0 ? static_cast<long long>(index) : -1;
}

unsigned CountUser(CVoFilterDatabase& db) {
    unsigned n = 0;
    // The comparison yields 0 or 1 and is added to the count.
    for (unsigned i = 0; i < db.GetCount(); ++i)
        n += db[i].m_eFilterType == eFilterTypeUser;
    return n;
}

class Persistence : public testing::Test {
protected:
    // The search list is global, so it is cleared on both sides of every test. TearDown also
    // unsets any file layer.
    void SetUp() override { GetSearchList().clear(); }
    void TearDown() override {
        GetSearchList().clear();
        VO_SetFileLayer(nullptr);
    }
    // A database as a fresh start builds it: catalogues, then the file.
    static CVoFilterDatabase Loaded() {
        // EXPECT rather than ASSERT, so a failed Load is reported and the database is still
        // returned.
        CVoFilterDatabase db;
        EXPECT_EQ(0, db.Load());
        return db;
    }
    // The tests read and write the user file at m_storage.File(), and fresh paths are built under
    // m_storage.Folder().
    CTestStorage m_storage;
};

TEST_F(Persistence, SavedTreeHasTheDocumentedLayout) {
    CVoFilterDatabase db = Loaded();
    AddUser(db, MakeFilter(L"My GFP", VO_OFP_EMISSION));
    db.SetTiName(db.GetCount() - 1, CVoStringW(L"MyG"));
    const long long dapi = Find(db, L"DAPI");
    db[static_cast<unsigned>(dapi)].m_cOpticalFilter.SetUserName(CVoStringW(L"Nuclei"));
    GetSearchList() = {CVoStringW(L"gfp"), CVoStringW(L"dapi")};
    db.Save();

    CVoLiteVariantR r;
    // The saved file is read as a tree: OpticalFilters holding CustomFilter, UserName and
    // DatabaseFilters_SearchList levels.
    ASSERT_EQ(0, r.LoadFromFile(m_storage.File().wstring().c_str()));
    ASSERT_EQ(0, r.LevelBegin(L"OpticalFilters"));
    unsigned count = 0;
    ASSERT_EQ(0, r.LevelBegin(L"CustomFilter", &count));
    EXPECT_EQ(1u, count);
    r.FirstValue();
    ASSERT_EQ(0, r.CurrentLevelBegin());
    EXPECT_EQ(2u, r.Get(L"m_eFilterType", 0));
    CVoStringW text;
    r.GetCVoStringW(text, L"m_wcTiName");
    EXPECT_EQ(L"MyG", W(text));
    CVoOpticalFilter loaded;
    EXPECT_EQ(0, CVoOpticalFilter::LoadFromLiteVariant(loaded, r));
    EXPECT_EQ(L"My GFP", W(loaded.GetName()));
    ASSERT_NE(nullptr, loaded.GetEmissionSpectrum());
    EXPECT_EQ(2u, loaded.GetEmissionSpectrum()->GetCount());
    r.LevelEnd();
    r.LevelEnd();
    // Every built-in record carries derived stand names, so each has an entry.
    ASSERT_EQ(0, r.LevelBegin(L"UserName", &count));
    // Only built-in records have UserName entries, so the count equals all records minus the user
    // ones.
    EXPECT_EQ(db.GetCount() - CountUser(db), count);
    bool foundDapi = false;
    // Each entry is opened as its own level and closed again whether or not it is DAPI's.
    for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
        if (r.CurrentLevelBegin() == 0 &&
            CVoOpticalFilter::LoadUserNameFromLiteVariant(loaded, r) == 0 &&
            loaded.GetOriginalName() == L"DAPI") {
            foundDapi = true;
            EXPECT_EQ(L"Nuclei", W(loaded.GetName()));
            EXPECT_EQ(0u, r.Get(L"m_eFilterType", 99));
            r.GetCVoStringW(text, L"m_wcZiZName");
            EXPECT_EQ(L"DAPI", W(text));
        }
        r.LevelEnd();
    }
    EXPECT_TRUE(foundDapi);
    r.LevelEnd();
    ASSERT_EQ(0, r.LevelBegin(L"DatabaseFilters_SearchList"));
    EXPECT_EQ(2, r.GetInt(L"size", 0));
    ASSERT_EQ(0, r.LevelBegin(L"items", &count));
    EXPECT_EQ(2u, count);
    r.FirstValue();
    // Moving to the second item checks that entries keep the order of the search list.
    r.NextValue();
    ASSERT_EQ(0, r.CurrentLevelBegin());
    r.GetCVoStringW(text, L"sText");
    EXPECT_EQ(L"dapi", W(text));
}

TEST_F(Persistence, RoundTripRestoresUserFiltersOverridesAndSearchList) {
    {
        CVoFilterDatabase db = Loaded();
        AddUser(db, MakeFilter(L"Mine A", VO_OFP_FILTERBLOCK));
        AddUser(db, MakeFilter(L"Mine B", VO_OFP_EXCITATION, 420, 440));
        // The shown name and the LV name are stored against FITC's base name, which is how they
        // find the record again after Load.
        const unsigned fitc = static_cast<unsigned>(Find(db, L"FITC"));
        db[fitc].m_cOpticalFilter.SetUserName(CVoStringW(L"Green cube"));
        db.SetLVName(fitc, CVoStringW(L"FitLV"));
        GetSearchList() = {CVoStringW(L"one"), CVoStringW(L"two"), CVoStringW(L"three")};
        db.Save();
    }
    GetSearchList().clear();
    CVoFilterDatabase db = Loaded();
    EXPECT_EQ(2u, CountUser(db));
    const long long b = Find(db, L"Mine B");
    ASSERT_GE(b, 0);
    const CFilterItem& item = db[static_cast<unsigned>(b)];
    EXPECT_EQ(VO_OFP_EXCITATION, item.m_cOpticalFilter.GetPlacement());
    EXPECT_EQ(VO_OFN_GREEN, item.m_cOpticalFilter.GetNature());
    EXPECT_EQ(0x00FF00u, item.m_cOpticalFilter.GetColor());
    SVoOFSpectrumPoint p;
    ASSERT_TRUE(item.m_cOpticalFilter.GetEmissionSpectrum()->GetPoint(0, p));
    EXPECT_EQ(420.0, p.m_dWavelength);
    EXPECT_EQ(nullptr, item.m_cOpticalFilter.GetExcitationSpectrum()); // absent stays absent
    // User filters are expected to come back without a microscope code.
    EXPECT_EQ(-1, item.m_aiMicroscopeCode[0]);

    const long long fitc = Find(db, L"Green cube", eNameShown);
    ASSERT_GE(fitc, 0);
    EXPECT_EQ(L"FITC", W(db[static_cast<unsigned>(fitc)].m_cOpticalFilter.GetOriginalName()));
    EXPECT_EQ(L"FitLV", std::wstring(db[static_cast<unsigned>(fitc)].m_wcLVName));
    EXPECT_EQ(17,
              db[static_cast<unsigned>(fitc)].m_aiMicroscopeCode[0]); // codes from the catalogue
    ASSERT_EQ(3u, GetSearchList().size());
    EXPECT_EQ(L"three", W(GetSearchList()[2]));
}

TEST_F(Persistence, UserFilterNamedLikeABuiltInIsNotLoaded) {
    {
        CVoFilterDatabase db;
        db.LoadDefault();
        // A user filter with a built-in base name is saved but must be skipped on Load. The count
        // stays 1 and DAPI keeps its catalogue placement.
        AddUser(db, MakeFilter(L"DAPI", VO_OFP_EMISSION));
        AddUser(db, MakeFilter(L"Unique one", VO_OFP_EMISSION));
        db.Save();
    }
    CVoFilterDatabase db = Loaded();
    EXPECT_EQ(1u, CountUser(db));
    EXPECT_EQ(VO_OFP_FILTERBLOCK,
              db[static_cast<unsigned>(Find(db, L"DAPI"))].m_cOpticalFilter.GetPlacement());
}

TEST_F(Persistence, OverridesFollowBaseNamesAndOnlyDifferingRecordsAreWritten) {
    {
        CVoFilterDatabase db;
        db.LoadDefault();
        // A default record that is not in the catalogues: its override is stored, but Load has no
        // record to attach it to.
        db.AddFilter(eFilterTypeDefault, CVoStringW(L"Vanishing"), -1, -1, -1, VO_OFP_NONE,
                     VO_OFN_ORDINARY, VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr);
        db[db.GetCount() - 1].m_cOpticalFilter.SetUserName(CVoStringW(L"Gone soon"));
        // Renamed and named back, with no stand names: nothing to store for it.
        db[0].m_cOpticalFilter.SetUserName(CVoStringW(L"Empty"));
        db.SetTiName(0, CVoStringW(L""));
        db.SetDi2Name(0, CVoStringW(L""));
        db.SetZiZName(0, CVoStringW(L""));
        db.SetZAZName(0, CVoStringW(L""));
        db.Save();
    }
    CVoLiteVariantR r;
    ASSERT_EQ(0, r.LoadFromFile(m_storage.File().wstring().c_str()));
    r.LevelBegin(L"OpticalFilters");
    unsigned count = 99;
    r.LevelBegin(L"UserName", &count);
    // Every default record has derived stand names, so all of them but "Empty" are written.
    EXPECT_EQ(311u, count);

    CVoFilterDatabase db = Loaded();
    EXPECT_EQ(-1, Find(db, L"Gone soon", eNameShown));   // its record is not in the catalogues
    EXPECT_EQ(L"Empty", std::wstring(db[0].m_wcTiName)); // "Empty" was not stored: derived name
}

TEST_F(Persistence, LongStandNamesOfUserFiltersAreShortenedAndMadeUnique) {
    {
        CVoFilterDatabase db;
        AddUser(db, MakeFilter(L"Long emitter (Em)", VO_OFP_EMISSION));
        db.SetTiName(0, CVoStringW(L"DAPI (Em)xyz"));
        db.SetZiZName(0, CVoStringW(L"DAPI (Em)12345"));
        AddUser(db, MakeFilter(L"Long cube", VO_OFP_FILTERBLOCK));
        db.SetTiName(1, CVoStringW(L"LongTiOfCube"));
        db.SetZiZName(1, CVoStringW(L"TRITCxyz"));
        db.Save();
    }
    CVoFilterDatabase db = Loaded();
    const CFilterItem& em = db[static_cast<unsigned>(Find(db, L"Long emitter (Em)"))];
    // " (Em)" goes, then 7 characters: "DAPIxyz" is free.
    EXPECT_EQ(L"DAPIxyz", std::wstring(em.m_wcTiName));
    // 9 characters "DAPI12345" are free as well.
    EXPECT_EQ(L"DAPI12345", std::wstring(em.m_wcZiZName));
    const CFilterItem& cube = db[static_cast<unsigned>(Find(db, L"Long cube"))];
    EXPECT_EQ(L"LongTiOfCube", std::wstring(cube.m_wcTiName)); // cubes keep their Ti name
    // "TRITC" is taken (by the components of the TRITC cube): made unique with a counter.
    EXPECT_EQ(L"TRI00", std::wstring(cube.m_wcZiZName));
}

TEST_F(Persistence, SearchListSizeGovernsButNeverExceedsTheStoredEntries) {
    struct {
        const char* label;
        int size;
        std::vector<std::wstring> items;
        std::vector<std::wstring> expected;
    } const cases[] = {
        {"EntriesBeyondSizeIgnored", 2, {L"a", L"b", L"c"}, {L"a", L"b"}},
        {"Exact", 3, {L"a", L"b", L"c"}, {L"a", L"b", L"c"}},
        {"NegativeSize", -5, {L"a"}, {}},
        {"HugeSize", 2000000000, {L"a", L"b"}, {L"a", L"b"}},
        {"SizeZero", 0, {L"a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CVoLiteVariantW w;
        w.LevelBegin(L"OpticalFilters");
        w.LevelBegin(L"DatabaseFilters_SearchList");
        w.Set(static_cast<int32_t>(c.size), L"size");
        w.LevelBegin(L"items");
        for (const auto& text : c.items) {
            w.LevelBegin(L"");
            w.Set(text.c_str(), L"sText");
            w.LevelEnd();
        }
        CVoLiteVariantR tree;
        w.Finalize(tree);
        ASSERT_EQ(0, tree.SaveToFile(m_storage.File().wstring().c_str()));
        // "old" shows that Load replaces the list even when the result is empty.
        GetSearchList() = {CVoStringW(L"old")};
        // Only Load's effect on the search list matters here; the database is discarded.
        Loaded();
        std::vector<std::wstring> got;
        for (const auto& s : GetSearchList())
            got.push_back(W(s));
        EXPECT_EQ(c.expected, got);
    }
}

TEST_F(Persistence, DeletedUserFiltersAreGoneAndDeletedBuiltInsComeBack) {
    {
        CVoFilterDatabase db = Loaded();
        AddUser(db, MakeFilter(L"Temporary", VO_OFP_EMISSION));
        db.Save();
    }
    {
        CVoFilterDatabase db = Loaded();
        ASSERT_GE(Find(db, L"Temporary"), 0);
        db.DeleteFilter(static_cast<unsigned>(Find(db, L"Temporary")));
        // Deleting a built-in record and saving does not remove it for good: Load rebuilds it from
        // the catalogues.
        db.DeleteFilter(static_cast<unsigned>(Find(db, L"FITC")));
        db.Save();
    }
    CVoFilterDatabase db = Loaded();
    EXPECT_EQ(-1, Find(db, L"Temporary"));
    EXPECT_GE(Find(db, L"FITC"), 0);
}

TEST_F(Persistence, NoFileAndAPathThatDoesNotFitGiveTheCataloguesOnly) {
    CVoFilterDatabase fresh = Loaded();
    EXPECT_EQ(0u, CountUser(fresh));

    // A storage folder so deep that the file's path does not fit: no file is read or written.
    std::filesystem::path deep = m_storage.Folder();
    // The folder is deepened until its path alone is at least 250 characters.
    while (deep.wstring().size() < 250)
        deep /= "deeper-folder";
    std::filesystem::create_directories(deep);
#ifdef _WIN32
    // The storage folder comes from this environment variable, so GetUserFilePath must fail for
    // it.
    SetEnvironmentVariableW(L"FILTERGUI_STORAGE_DIR", deep.wstring().c_str());
#else
    setenv("FILTERGUI_STORAGE_DIR", deep.string().c_str(), 1);
#endif
    CVoStringW path;
    EXPECT_FALSE(GetUserFilePath(path));
    AddUser(fresh, MakeFilter(L"Nowhere", VO_OFP_EMISSION));
    fresh.Save();
    // Save must write no file when the path cannot be built.
    EXPECT_FALSE(std::filesystem::exists(deep / "OpticalFilters.bin"));
}

} // namespace
