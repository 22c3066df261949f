// The static lookup API of CVoFilterDialog over the global database.
#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#include <functional>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// W copies a CVoStringW into a std::wstring through c_str, so EXPECT_EQ compares the text and not
// pointers, and a failure prints both strings.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// Every test starts from a global database that holds the maker's own catalogue only, so the
// indices and names of that catalogue are stable whatever else a full load adds.
class Lookup : public testing::Test {
protected:
    // Assigning a fresh database first drops the user records, renames and stand-name edits that
    // an earlier test made, so LoadDefault starts from an empty set every time.
    void SetUp() override {
        g_sFilterDatabase = CVoFilterDatabase();
        g_sFilterDatabase.LoadDefault();
    }
    // The global is emptied after each test as well, so no fixture state reaches the LookupLoading
    // tests, which need an empty database.
    void TearDown() override { g_sFilterDatabase = CVoFilterDatabase(); }

    // Builds a bandpass user filter with a 500 to 550 emission spectrum and null for the remaining
    // spectrum and colour arguments; the result is not stored, so callers pass it to AddNewFilter
    // themselves.
    static CVoOpticalFilter UserFilter(const wchar_t* name, EVoOpticalFilterPlacement placement) {
        CVoOpticalFilterSpectrum em;
        em.AddPoint({VO_OFSP_FROM, 500});
        em.AddPoint({VO_OFSP_TO, 550});
        CVoOpticalFilter f;
        CVoFilterDialog::CreateFilter(&f, name, placement, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                      nullptr, &em, nullptr, nullptr);
        return f;
    }
};

using StandToName = bool (*)(const CVoStringW&, EVoOpticalFilterPlacement, CVoStringW&);

// One row of the stand-name table; lookup holds any GetFilterNameBy...Name function with the
// StandToName signature, so a single loop drives every stand.
struct SStandCase {
    const char* label;
    StandToName lookup;
    const wchar_t* standName;
    EVoOpticalFilterPlacement placement;
    const wchar_t* expected; // nullptr: not found
};

TEST_F(Lookup, StandNameToDatabaseNameHonoursPlacement) {
    // The rows show that placement is part of the key: the same stand name Brght gives three
    // different records for filter block, excitation and emission, and nothing for VO_OFP_NONE;
    // matching is case sensitive, and the catalogue leaves the 90i column unset.
    const SStandCase cases[] = {
        {"TiCube", &CVoFilterDialog::GetFilterNameByTiName, L"Brght", VO_OFP_FILTERBLOCK,
         L"Neutral Density"},
        {"TiExciter", &CVoFilterDialog::GetFilterNameByTiName, L"Brght", VO_OFP_EXCITATION,
         L"Neutral Density (Ex)"},
        {"TiEmitter", &CVoFilterDialog::GetFilterNameByTiName, L"Brght", VO_OFP_EMISSION,
         L"Neutral Density (Em)"},
        {"TiWrongPlacement", &CVoFilterDialog::GetFilterNameByTiName, L"Brght", VO_OFP_NONE,
         nullptr},
        {"TiCaseSensitive", &CVoFilterDialog::GetFilterNameByTiName, L"brght", VO_OFP_FILTERBLOCK,
         nullptr},
        {"ZiZComponent", &CVoFilterDialog::GetFilterNameByZiZName, L"TRITC", VO_OFP_EXCITATION,
         L"TRITC (Ex)"},
        {"Di2Quad", &CVoFilterDialog::GetFilterNameByDi2Name, L"SIM Quad", VO_OFP_FILTERBLOCK,
         L"SIM 405/488/561/640"},
        {"LVOverride", &CVoFilterDialog::GetFilterNameByLVName, L"DAP_1", VO_OFP_FILTERBLOCK,
         L"C-FL-C DAPI"},
        {"ZAZOverride", &CVoFilterDialog::GetFilterNameByZAZName, L"RFP", VO_OFP_FILTERBLOCK,
         L"P2-EFL RFP"},
        {"90iNeverSetByCatalogue", &CVoFilterDialog::GetFilterNameBy90iName, L"DAPI",
         VO_OFP_FILTERBLOCK, nullptr},
        {"EmptyStandName", &CVoFilterDialog::GetFilterNameByTiName, L"", VO_OFP_NONE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The sentinel shows whether a lookup wrote to the output: a miss must leave it as it was,
        // not clear it.
        CVoStringW name(L"untouched");
        // The function must return true exactly when the row gives an expected name.
        EXPECT_EQ(c.expected != nullptr, c.lookup(CVoStringW(c.standName), c.placement, name));
        EXPECT_EQ(c.expected ? c.expected : L"untouched", W(name));
    }
}

TEST_F(Lookup, RE2000AndLVNamesAreFoundOnceSetAndRE2000IgnoresPlacement) {
    CVoStringW name;
    // The RE2000 lookup takes no placement, and B2A is not in the catalogue, so the lookup fails
    // until the setter below runs.
    EXPECT_FALSE(CVoFilterDialog::GetFilterNameByRE2000Name(CVoStringW(L"B2A"), name));
    // The setter is keyed by database name, here the emission variant, and returns true because
    // that record exists.
    EXPECT_TRUE(CVoFilterDialog::SetFilterRE2000Name(CVoStringW(L"B-2A (Em)"), CVoStringW(L"B2A")));
    EXPECT_TRUE(CVoFilterDialog::GetFilterNameByRE2000Name(CVoStringW(L"B2A"), name));
    EXPECT_EQ(L"B-2A (Em)", W(name));
    EXPECT_TRUE(CVoFilterDialog::RE2000NameExists(L"B2A"));
    // The existence check is case sensitive, like the lookups.
    EXPECT_FALSE(CVoFilterDialog::RE2000NameExists(L"b2a"));

    // The 90i column follows the same set-then-find pattern; its existence check is the function
    // named _90zNameExists.
    EXPECT_TRUE(CVoFilterDialog::SetFilter90iName(CVoStringW(L"FITC"), CVoStringW(L"F90")));
    EXPECT_TRUE(
        CVoFilterDialog::GetFilterNameBy90iName(CVoStringW(L"F90"), VO_OFP_FILTERBLOCK, name));
    EXPECT_EQ(L"FITC", W(name));
    EXPECT_TRUE(CVoFilterDialog::_90zNameExists(L"F90"));
}

TEST_F(Lookup, DatabaseNameToStandNameAndTheDi2OnlyRule) {
    CVoStringW stand(L"untouched");
    // Reverse direction, from database name to stand name; each stand column of the same record
    // holds its own text.
    EXPECT_TRUE(CVoFilterDialog::GetFilterTiName(CVoStringW(L"DAPI-FITC"), stand));
    EXPECT_EQ(L"DA-FI", W(stand));
    EXPECT_TRUE(CVoFilterDialog::GetFilterZiZName(CVoStringW(L"DAPI-FITC"), stand));
    EXPECT_EQ(L"D-F", W(stand));
    // The return reports that the record exists, not that the column is set.
    EXPECT_TRUE(CVoFilterDialog::GetFilterLVName(CVoStringW(L"DAPI"), stand)); // empty, found
    EXPECT_EQ(L"", W(stand));
    // The sentinel is restored because the LV call wrote an empty string; unknown and empty names
    // must leave it unchanged.
    stand = L"untouched";
    EXPECT_FALSE(CVoFilterDialog::GetFilterTiName(CVoStringW(L"No such"), stand));
    EXPECT_FALSE(CVoFilterDialog::GetFilterTiName(CVoStringW(L""), stand));
    EXPECT_EQ(L"untouched", W(stand));

    CVoOpticalFilter mine = UserFilter(L"My Cube", VO_OFP_FILTERBLOCK);
    // AddNewFilter returns 0 when it appends the new user record.
    ASSERT_EQ(0u, CVoFilterDialog::AddNewFilter(&mine, false));
    // For this user record the Di2 getter returns false, while the Ti getter below returns true
    // for the same record; the catalogue SIM record, which has a Di2 name, returns true.
    EXPECT_FALSE(CVoFilterDialog::GetFilterDi2Name(CVoStringW(L"My Cube"), stand));
    EXPECT_EQ(L"", W(stand)); // still written
    stand = L"untouched";
    EXPECT_TRUE(CVoFilterDialog::GetFilterTiName(CVoStringW(L"My Cube"), stand));
    EXPECT_EQ(L"", W(stand));
    EXPECT_TRUE(CVoFilterDialog::GetFilterDi2Name(CVoStringW(L"SIM 405/488/561/640"), stand));
    EXPECT_EQ(L"SIM Quad", W(stand));
}

TEST_F(Lookup, SettersCutAt15AndNeedAKnownName) {
    // Stand names are kept to 15 characters: the 20-character ABCDEFGHIJKLMNOPQRST is stored as
    // ABCDEFGHIJKLMNO, and the setter still returns true.
    EXPECT_TRUE(CVoFilterDialog::SetFilterZiZName(CVoStringW(L"DAPI"),
                                                  CVoStringW(L"ABCDEFGHIJKLMNOPQRST")));
    CVoStringW stand;
    CVoFilterDialog::GetFilterZiZName(CVoStringW(L"DAPI"), stand);
    EXPECT_EQ(L"ABCDEFGHIJKLMNO", W(stand));
    // The existence check sees only the shortened text, so a search must use the shortened form.
    EXPECT_TRUE(CVoFilterDialog::ZiZNameExists(L"ABCDEFGHIJKLMNO"));
    // Setters return false for an unknown or empty database name and change nothing.
    EXPECT_FALSE(CVoFilterDialog::SetFilterTiName(CVoStringW(L"No such"), CVoStringW(L"x")));
    EXPECT_FALSE(CVoFilterDialog::SetFilterTiName(CVoStringW(L""), CVoStringW(L"x")));
    // Only the first record of a name is changed; setters do not check uniqueness.
    EXPECT_TRUE(CVoFilterDialog::SetFilterTiName(CVoStringW(L"FITC"), CVoStringW(L"Brght")));
    CVoStringW name;
    // FITC and Neutral Density now share the Ti name Brght at filter-block placement, and the
    // lookup returns the record that comes first.
    EXPECT_TRUE(
        CVoFilterDialog::GetFilterNameByTiName(CVoStringW(L"Brght"), VO_OFP_FILTERBLOCK, name));
    EXPECT_EQ(L"Neutral Density", W(name)); // the earlier record still wins
}

TEST_F(Lookup, MicroscopeCodeOfANameBySlot) {
    // Each row gives a database name, a slot kind, the expected return and the expected code. A
    // known name returns 1 even for kinds 0 and 4 or a record with no code, and then writes -1. An
    // unknown name returns 0 and also writes -1.
    struct {
        const char* label;
        const wchar_t* name;
        uint32_t kind;
        uint32_t result;
        int32_t code;
    } const cases[] = {
        {"FitcSlot1", L"FITC", 1, 1, 17},    {"FitcSlot3", L"FITC", 3, 1, 19},
        {"FitcSlot4", L"FITC", 4, 1, -1},    {"FitcSlot0", L"FITC", 0, 1, -1},
        {"NoCode", L"DAPI (Em)", 2, 1, -1},  {"Unknown", L"No such", 1, 0, -1},
        {"EmptyAtSlot3", L"Empty", 3, 1, 0}, {"BfSlot3", L"BF", 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every row overwrites this sentinel, including the unknown-name row.
        int32_t code = 12345;
        EXPECT_EQ(c.result, CVoFilterDialog::GetFilterMicroscopeCode(c.name, c.kind, &code));
        EXPECT_EQ(c.code, code);
    }
    int32_t code = 12345;
    // Unlike an unknown name, a null or empty name returns 0 and leaves code at 12345.
    EXPECT_EQ(0u, CVoFilterDialog::GetFilterMicroscopeCode(nullptr, 1, &code));
    EXPECT_EQ(0u, CVoFilterDialog::GetFilterMicroscopeCode(L"", 1, &code));
    EXPECT_EQ(12345, code);
    // The output pointer may be null; the call still reports the name as found.
    EXPECT_EQ(1u, CVoFilterDialog::GetFilterMicroscopeCode(L"FITC", 1, nullptr));
}

TEST_F(Lookup, FilterByMicroscopeCodeUsesPlacementAsPartOfTheKey) {
    // Placement, slot kind and code together pick a record. Code 2 in slot 1 gives different
    // records for excitation and emission, and code 1 in slot 1 finds DIA at VO_OFP_NONE but
    // nothing at filter-block placement. Kinds 0 and 4 find nothing.
    struct {
        const char* label;
        EVoOpticalFilterPlacement placement;
        uint32_t kind;
        int32_t code;
        const wchar_t* expected;
    } const cases[] = {
        {"Exciter", VO_OFP_EXCITATION, 1, 2, L"EX340/10"},
        {"Emitter", VO_OFP_EMISSION, 1, 2, L"EM400"},
        {"EmptyPosition", VO_OFP_NONE, 3, 0, L"Empty"},
        {"DiaSlot1", VO_OFP_NONE, 1, 1, L"DIA"},
        {"BfAmongCubes", VO_OFP_FILTERBLOCK, 3, 1, L"BF"},
        {"DiaCodeIsNoCubeCode", VO_OFP_FILTERBLOCK, 1, 1, nullptr},
        {"Slot2Cube", VO_OFP_FILTERBLOCK, 2, 5, L"DAPI"},
        {"SlotOnlyCode", VO_OFP_FILTERBLOCK, 3, 56, L"C-FL-C Cy3 HQ"},
        {"UnusedCode", VO_OFP_EMISSION, 1, 99, nullptr},
        {"KindZero", VO_OFP_NONE, 0, 0, nullptr},
        {"KindFour", VO_OFP_NONE, 4, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The filter name untouched and eFilterTypeZeiss are sentinels: a miss must leave both
        // unchanged, and a catalogue hit sets the type to eFilterTypeDefault.
        CVoOpticalFilter filter(CVoStringW(L"untouched"), VO_OFP_NONE, VO_OFN_ORDINARY,
                                VO_OFST_NONE, 0, nullptr, nullptr, nullptr);
        EFilterType type = eFilterTypeZeiss;
        const uint32_t found = CVoFilterDialog::GetFilterInfoFromMicroscopeCode(
            c.placement, c.kind, c.code, &filter, &type);
        EXPECT_EQ(c.expected ? 1u : 0u, found);
        EXPECT_EQ(c.expected ? c.expected : L"untouched", W(filter.GetName()));
        EXPECT_EQ(c.expected ? eFilterTypeDefault : eFilterTypeZeiss, type);
    }
}

TEST_F(Lookup, OnlyUserFiltersTakeMicroscopeCodes) {
    // A catalogue record refuses a new code: the call returns 0 and the slot-1 code of FITC keeps
    // its catalogue value.
    EXPECT_EQ(0u, CVoFilterDialog::SetFilterMicroscopeCode(L"FITC", 1, 77));
    int32_t code = 0;
    CVoFilterDialog::GetFilterMicroscopeCode(L"FITC", 1, &code);
    EXPECT_EQ(17, code);
    EXPECT_EQ(0u, CVoFilterDialog::SetFilterMicroscopeCode(nullptr, 1, 77));

    CVoOpticalFilter mine = UserFilter(L"My Emitter", VO_OFP_EMISSION);
    CVoFilterDialog::AddNewFilter(&mine, false);
    // Once the user record is added, the setter accepts it and returns 1.
    EXPECT_EQ(1u, CVoFilterDialog::SetFilterMicroscopeCode(L"My Emitter", 2, 77));
    // The return shows only that the record was found; slot 2 still reads 77 afterwards.
    EXPECT_EQ(1u, CVoFilterDialog::SetFilterMicroscopeCode(L"My Emitter", 9, 78)); // no slot
    CVoFilterDialog::GetFilterMicroscopeCode(L"My Emitter", 2, &code);
    EXPECT_EQ(77, code);
    CVoOpticalFilter found;
    EFilterType type = eFilterTypeDefault;
    // The code written to slot 2 is found again by emission placement, slot and code, and the type
    // reports a user record.
    EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfoFromMicroscopeCode(VO_OFP_EMISSION, 2, 77, &found,
                                                                   &type));
    EXPECT_EQ(L"My Emitter", W(found.GetName()));
    EXPECT_EQ(eFilterTypeUser, type);
    // The same slot and code with excitation placement find nothing; null output pointers are
    // accepted.
    EXPECT_EQ(0u, CVoFilterDialog::GetFilterInfoFromMicroscopeCode(VO_OFP_EXCITATION, 2, 77,
                                                                   nullptr, nullptr));
}

TEST_F(Lookup, AddNewFilterAppendsKeepsOrOverwritesInPlaceAndRefusesCatalogueNames) {
    // A null filter gives this error value even when overwrite is requested.
    EXPECT_EQ(0xFFFFFFF7u, CVoFilterDialog::AddNewFilter(nullptr, true));
    // The new record is appended at the end, so its index equals the count before the call.
    const unsigned base = g_sFilterDatabase.GetCount();

    CVoOpticalFilter first = UserFilter(L"Mine", VO_OFP_EMISSION);
    EXPECT_EQ(0u, CVoFilterDialog::AddNewFilter(&first, false));
    ASSERT_EQ(base + 1, g_sFilterDatabase.GetCount());
    const CFilterItem& added = g_sFilterDatabase[base];
    EXPECT_EQ(eFilterTypeUser, added.m_eFilterType);
    // A new user record starts with all three codes at -1 and all seven stand columns empty.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(-1, added.m_aiMicroscopeCode[slot]);
    for (const wchar_t* column :
         {added.m_wcTiName, added.m_wcDi2Name, added.m_wcRE2000Name, added.m_wcLVName,
          added.m_wc90iName, added.m_wcZiZName, added.m_wcZAZName})
        EXPECT_EQ(L"", std::wstring(column));

    // A Ti name and a slot-1 code are set so the overwrite below can be shown to reset them.
    CVoFilterDialog::SetFilterTiName(CVoStringW(L"Mine"), CVoStringW(L"MN"));
    CVoFilterDialog::SetFilterMicroscopeCode(L"Mine", 1, 5);
    CVoOpticalFilter second = UserFilter(L"Mine", VO_OFP_EXCITATION);
    // With overwrite false, a name that already exists keeps the old record: the call still
    // returns 0, the count stays the same and the placement stays emission.
    EXPECT_EQ(0u, CVoFilterDialog::AddNewFilter(&second, false));
    EXPECT_EQ(base + 1, g_sFilterDatabase.GetCount());
    EXPECT_EQ(VO_OFP_EMISSION, g_sFilterDatabase[base].m_cOpticalFilter.GetPlacement());

    // With overwrite true, the record is replaced at the same index, and its stand name and codes
    // go back to their defaults.
    EXPECT_EQ(0u, CVoFilterDialog::AddNewFilter(&second, true));
    EXPECT_EQ(base + 1, g_sFilterDatabase.GetCount());
    EXPECT_EQ(VO_OFP_EXCITATION, g_sFilterDatabase[base].m_cOpticalFilter.GetPlacement());
    EXPECT_EQ(L"", std::wstring(g_sFilterDatabase[base].m_wcTiName)); // reset on overwrite
    EXPECT_EQ(-1, g_sFilterDatabase[base].m_aiMicroscopeCode[0]);

    CVoOpticalFilter fake = UserFilter(L"FITC", VO_OFP_EMISSION);
    // A user filter named like the catalogue record FITC also returns 0, but nothing is stored;
    // the catalogue record keeps its filter-block placement and default type, so a return of 0
    // does not prove a write.
    EXPECT_EQ(0u, CVoFilterDialog::AddNewFilter(&fake, true));
    EXPECT_EQ(base + 1, g_sFilterDatabase.GetCount());
    unsigned index = 0;
    // A return of 0 from FindFilter means a match, and the index is written to index.
    ASSERT_EQ(0, g_sFilterDatabase.FindFilter(CVoStringW(L"FITC"), index, eNameBase));
    EXPECT_EQ(VO_OFP_FILTERBLOCK, g_sFilterDatabase[index].m_cOpticalFilter.GetPlacement());
    EXPECT_EQ(eFilterTypeDefault, g_sFilterDatabase[index].m_eFilterType);
}

TEST_F(Lookup, FilterInfoByShownName) {
    CVoOpticalFilter f;
    EFilterType type = eFilterTypeZeiss;
    // A catalogue name returns 1 and fills both the filter and its type.
    EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfoEx(CVoStringW(L"DAPI"), &f, &type));
    EXPECT_EQ(L"DAPI", W(f.GetName()));
    EXPECT_EQ(eFilterTypeDefault, type);

    type = eFilterTypeZeiss;
    // For an empty name the call returns 0, yet it still sets the type to eFilterTypeDefault. It
    // also resets f, which no longer holds the earlier DAPI name or an emission spectrum.
    EXPECT_EQ(0u, CVoFilterDialog::GetFilterInfoEx(CVoStringW(L""), &f, &type));
    EXPECT_EQ(eFilterTypeDefault, type);
    EXPECT_TRUE(f.GetName().IsEmpty());
    EXPECT_EQ(nullptr, f.GetEmissionSpectrum());

    CVoOpticalFilter mine = UserFilter(L"Mine", VO_OFP_EMISSION);
    CVoFilterDialog::AddNewFilter(&mine, false);
    // The filter pointer may be null when only the type is needed.
    EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfoEx(CVoStringW(L"Mine"), nullptr, &type));
    EXPECT_EQ(eFilterTypeUser, type);

    // The shown name counts: a renamed record is found by its user name only.
    g_sFilterDatabase[12].m_cOpticalFilter.SetUserName(CVoStringW(L"Renamed"));
    // Record 12 now has a user name, and GetFilterInfo and FindFilterInDatabase find it by that
    // shown name.
    EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfo(CVoStringW(L"Renamed"), &f));
    EXPECT_EQ(L"Renamed", W(f.GetName()));
    EXPECT_TRUE(CVoFilterDialog::FindFilterInDatabase(CVoStringW(L"Renamed")));
    EXPECT_FALSE(CVoFilterDialog::FindFilterInDatabase(CVoStringW(L"No such")));

    CVoStringW empty(L"x");
    // The catalogue's empty-position record is named Empty, and the call writes that name and
    // returns 1.
    EXPECT_EQ(1u, CVoFilterDialog::GetEmptyPositionName(empty));
    EXPECT_EQ(L"Empty", W(empty));
}

TEST_F(Lookup, DisplayColoursOfAFilter) {
    // count goes in as the buffer capacity and comes back as the number of colours written; the
    // unused slots are prefilled with 0xAAAAAA so the check at out[count] can show that nothing
    // was written past the count.
    const auto colours = [](const wchar_t* name, int32_t capacity) {
        CVoOpticalFilter f;
        EXPECT_EQ(1u, CVoFilterDialog::GetFilterInfo(CVoStringW(name), &f)) << name;
        uint32_t out[8] = {0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA,
                           0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA};
        int32_t count = capacity;
        EXPECT_EQ(1u, CVoFilterDialog::GetColorsFromFilter(&f, out, count)) << name;
        if (count < 8) {
            EXPECT_EQ(0xAAAAAAu, out[count]) << name; // nothing written past the count
        }
        return std::vector<uint32_t>(out, out + count);
    };
    // Expected colours use the same wavelength-to-RGB conversion as the filter code, so the test
    // compares band choice and not the colour formula.
    const auto rgb = [](double nm) { return VO_RGBFromWavelength(nm); };
    using V = std::vector<uint32_t>;
    // A three-band filter gives one colour per band, and a capacity of 2 keeps only the first two
    // bands.
    EXPECT_EQ((V{rgb(457.5), rgb(525), rgb(600)}), colours(L"DAPI-FITC-TRITC", 8));
    EXPECT_EQ((V{rgb(457.5), rgb(525)}), colours(L"DAPI-FITC-TRITC", 2));
    EXPECT_EQ((V{rgb(670)}), colours(L"Cy5 (Em)", 8));
    EXPECT_EQ((V{rgb(400)}), colours(L"UV-1A", 8));
    // The expected excitation colour is at the middle of the 360 to 370 band: 360 * 0.5 + 370 *
    // 0.5 = 365 nm.
    EXPECT_EQ((V{rgb(360 * 0.5 + 370 * 0.5)}), colours(L"UV-1A (Ex)", 8));
    // The catalogue Empty record gives white, while Full gives no colour at all, with count 0 and
    // a return of 1.
    EXPECT_EQ((V{0xFFFFFF}), colours(L"Empty", 8));
    EXPECT_EQ(V{}, colours(L"Full", 8));
}

TEST_F(Lookup, DisplayColoursRejectBadArgumentsAndNeverLeaveAColourUnwritten) {
    CVoOpticalFilter f;
    uint32_t out[2] = {0x123456, 0x123456};
    int32_t count = 2;
    // A null filter, a null buffer, and a capacity of zero or below each return 0.
    EXPECT_EQ(0u, CVoFilterDialog::GetColorsFromFilter(nullptr, out, count));
    EXPECT_EQ(0u, CVoFilterDialog::GetColorsFromFilter(&f, nullptr, count));
    count = 0;
    EXPECT_EQ(0u, CVoFilterDialog::GetColorsFromFilter(&f, out, count));
    count = -3;
    EXPECT_EQ(0u, CVoFilterDialog::GetColorsFromFilter(&f, out, count));

    struct {
        EVoOpticalFilterSpctType type;
        uint32_t colour;
        uint32_t expected;
    } const noSpectrum[] = {{VO_OFST_FULL, 0x445566, 0x000000},
                            {VO_OFST_EMPTY, 0x445566, 0xFFFFFF},
                            {VO_OFST_BANDPASS, 0x445566, 0x445566}};
    for (const auto& c : noSpectrum) {
        const CVoOpticalFilter bare(CVoStringW(L"bare"), VO_OFP_FILTERBLOCK, VO_OFN_ORDINARY,
                                    c.type, c.colour, nullptr, nullptr, nullptr);
        out[0] = 0x123456;
        count = 2;
        EXPECT_EQ(1u, CVoFilterDialog::GetColorsFromFilter(&bare, out, count));
        EXPECT_EQ(1, count);
        EXPECT_EQ(c.expected, out[0]);
    }
}

TEST_F(Lookup, ChromaSeriesByPrefix) {
    struct {
        const wchar_t* prefix;
        const wchar_t* series;
    } const cases[] = {{L"41", L"41000"}, {L"SP", L"SP100"}, {L"Z5", L"Z500"},    {L"23", L"23000"},
                       {L"89", L"89000"}, {L"99", nullptr},  {L"410001", nullptr}};
    // Each known prefix maps to its series name. Unknown prefixes return false and leave the
    // output alone, and so does 410001, even though it starts with 41.
    for (const auto& c : cases) {
        CVoStringW series(L"untouched");
        // The prefix is narrowed one character at a time for the failure message, which works for
        // these ASCII prefixes.
        EXPECT_EQ(c.series != nullptr,
                  CVoFilterDialog::GetChromaType(&series, CVoStringW(c.prefix)))
            << std::string(c.prefix, c.prefix + wcslen(c.prefix));
        EXPECT_EQ(c.series ? c.series : L"untouched", W(series));
    }
}

TEST_F(Lookup, CreateFilterBuildsWithoutTouchingTheDatabase) {
    const unsigned count = g_sFilterDatabase.GetCount();
    // A null target returns 0 and builds nothing.
    EXPECT_EQ(0u,
              CVoFilterDialog::CreateFilter(nullptr, L"x", VO_OFP_NONE, VO_OFN_ORDINARY,
                                            VO_OFST_BANDPASS, nullptr, nullptr, nullptr, nullptr));
    CVoOpticalFilterSpectrum em;
    em.AddPoint({VO_OFSP_PEAK, 670});
    CVoOpticalFilter f;
    const uint32_t grey = 0xC0C0C0;
    // When given, the colour pointer sets the colour as is, and the excitation spectrum is created
    // empty even though null was passed for it.
    ASSERT_EQ(1u,
              CVoFilterDialog::CreateFilter(&f, L"Grey", VO_OFP_EMISSION, VO_OFN_RED,
                                            VO_OFST_NARROWBANDPASS, nullptr, &em, nullptr, &grey));
    EXPECT_EQ(0xC0C0C0u, f.GetColor());
    EXPECT_EQ(VO_OFN_RED, f.GetNature());
    ASSERT_NE(nullptr, f.GetExcitationSpectrum());
    EXPECT_EQ(0u, f.GetExcitationSpectrum()->GetCount());
    // Without a colour argument, the filter colour is what the emission spectrum's GetRGBColor
    // gives.
    ASSERT_EQ(1u, CVoFilterDialog::CreateFilter(&f, L"Derived", VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                                VO_OFST_BANDPASS, nullptr, &em, nullptr, nullptr));
    uint32_t expected = 0;
    em.GetRGBColor(expected);
    EXPECT_EQ(expected, f.GetColor());
    // Neither call changes the global database.
    EXPECT_EQ(count, g_sFilterDatabase.GetCount());
}

// Which functions load the database on demand and which never do.
TEST(LookupLoading, StandNameFunctionsNeverLoadButInformationFunctionsDo) {
    // Each case empties the global database, runs one call and then checks the count: at least 311
    // records for calls that load, none for calls that do not. FindFilterInDatabase does not load,
    // whereas GetFilterInfoEx loads even for an empty name.
    struct {
        const char* label;
        bool loads;
        std::function<void()> call;
    } const cases[] = {
        {"GetFilterNameByTiName", false,
         [] {
             CVoStringW n;
             CVoFilterDialog::GetFilterNameByTiName(CVoStringW(L"Brght"), VO_OFP_FILTERBLOCK, n);
         }},
        {"GetFilterNameByRE2000Name", false,
         [] {
             CVoStringW n;
             CVoFilterDialog::GetFilterNameByRE2000Name(CVoStringW(L"x"), n);
         }},
        {"GetFilterZAZName", false,
         [] {
             CVoStringW n;
             CVoFilterDialog::GetFilterZAZName(CVoStringW(L"DAPI"), n);
         }},
        {"SetFilterLVName", false,
         [] { CVoFilterDialog::SetFilterLVName(CVoStringW(L"DAPI"), CVoStringW(L"x")); }},
        {"Di2NameExists", false, [] { CVoFilterDialog::Di2NameExists(L"x"); }},
        {"GetFilterMicroscopeCode", false,
         [] {
             int32_t c = 0;
             CVoFilterDialog::GetFilterMicroscopeCode(L"FITC", 1, &c);
         }},
        {"FindFilterInDatabase", false,
         [] { CVoFilterDialog::FindFilterInDatabase(CVoStringW(L"FITC")); }},
        {"GetChromaType", false,
         [] {
             CVoStringW s;
             CVoFilterDialog::GetChromaType(&s, CVoStringW(L"41"));
         }},
        {"GetColorsFromFilter", false,
         [] {
             CVoOpticalFilter f;
             uint32_t c[2];
             int32_t n = 2;
             CVoFilterDialog::GetColorsFromFilter(&f, c, n);
         }},
        {"CreateFilter", false,
         [] {
             CVoOpticalFilter f;
             CVoFilterDialog::CreateFilter(&f, L"x", VO_OFP_NONE, VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                           nullptr, nullptr, nullptr, nullptr);
         }},
        {"SetFilterMicroscopeCode", true,
         [] { CVoFilterDialog::SetFilterMicroscopeCode(L"FITC", 1, 3); }},
        {"GetFilterInfoFromMicroscopeCode", true,
         [] {
             CVoFilterDialog::GetFilterInfoFromMicroscopeCode(VO_OFP_NONE, 3, 0, nullptr, nullptr);
         }},
        {"GetFilterInfo", true,
         [] { CVoFilterDialog::GetFilterInfo(CVoStringW(L"DAPI"), nullptr); }},
        {"GetFilterInfoExEmptyName", true,
         [] { CVoFilterDialog::GetFilterInfoEx(CVoStringW(L""), nullptr, nullptr); }},
        {"GetEmptyPositionName", true,
         [] {
             CVoStringW n;
             CVoFilterDialog::GetEmptyPositionName(n);
         }},
        {"AddNewFilter", true,
         [] {
             CVoOpticalFilter f(CVoStringW(L"Brand new"), VO_OFP_NONE, VO_OFN_ORDINARY,
                                VO_OFST_BANDPASS, 0, nullptr, nullptr, nullptr);
             CVoFilterDialog::AddNewFilter(&f, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The reset for each case stops a load by an earlier case from hiding a case that fails to
        // load.
        g_sFilterDatabase = CVoFilterDatabase();
        c.call();
        if (c.loads)
            EXPECT_GE(g_sFilterDatabase.GetCount(), 311u);
        else
            EXPECT_EQ(0u, g_sFilterDatabase.GetCount());
    }
    // The global is left empty, as the fixture's TearDown does.
    g_sFilterDatabase = CVoFilterDatabase();
}

TEST(LookupLoading, AnEmptyDatabaseFindsNothingWithoutLoading) {
    // Without the fixture the database is emptied by hand. Lookups, existence checks and setters
    // then fail, and GetFilterMicroscopeCode returns 0 but still writes -1 to code.
    g_sFilterDatabase = CVoFilterDatabase();
    CVoStringW name(L"untouched");
    EXPECT_FALSE(
        CVoFilterDialog::GetFilterNameByTiName(CVoStringW(L"Brght"), VO_OFP_FILTERBLOCK, name));
    EXPECT_FALSE(CVoFilterDialog::TiNameExists(L"Brght"));
    EXPECT_FALSE(CVoFilterDialog::SetFilterTiName(CVoStringW(L"DAPI"), CVoStringW(L"x")));
    int32_t code = 7;
    EXPECT_EQ(0u, CVoFilterDialog::GetFilterMicroscopeCode(L"FITC", 3, &code));
    EXPECT_EQ(-1, code);
    EXPECT_EQ(L"untouched", W(name));
}

} // namespace
