// The built-in load takes the stand names and colours worked out when the module was built.
// Replaying AddFilter's rule over the whole catalogue, record by record, must give the very
// same records, on every platform (the colours are floating-point work).
#include "filtergui/filtergui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kBuiltInRecords = 2017;

// AddFilter's rule for every record: the catalogues one after the other, each on its own.
CVoFilterDatabase Replayed() {
    CVoFilterDatabase db;
    db.LoadDefault();
    db.LoadChromaDefault();
    db.LoadSemrockDefault();
    db.LoadDSD();
    db.LoadCSU_W1();
    return db;
}

std::wstring W(const CVoStringW& s) {
    return std::wstring(s.c_str(), static_cast<size_t>(s.GetLength()));
}

bool SameSpectrum(const CVoOpticalFilterSpectrum* a, const CVoOpticalFilterSpectrum* b) {
    return (a == nullptr) == (b == nullptr) && (!a || *a == *b);
}

TEST(BuiltInNames, LoadGivesTheRecordsOfAddFiltersRule) {
    const CVoFilterDatabase replayed = Replayed();
    CVoFilterDatabase loaded;
    ASSERT_EQ(0, loaded.LoadBuiltInCatalogues());
    ASSERT_EQ(kBuiltInRecords, replayed.GetCount());
    ASSERT_EQ(kBuiltInRecords, loaded.GetCount());
    const CVoFilterDatabase& got = loaded;
    for (unsigned i = 0; i < kBuiltInRecords; ++i) {
        const CFilterItem& want = replayed[i];
        const CFilterItem& have = got[i];
        const CVoOpticalFilter& w = want.m_cOpticalFilter;
        const CVoOpticalFilter& h = have.m_cOpticalFilter;
        SCOPED_TRACE("record " + std::to_string(i));
        ASSERT_EQ(W(w.GetOriginalName()), W(h.GetOriginalName()));
        EXPECT_EQ(W(w.GetUserFilterName()), W(h.GetUserFilterName()));
        EXPECT_EQ(want.m_eFilterType, have.m_eFilterType);
        EXPECT_EQ(want.m_bChangeable, have.m_bChangeable);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(want.m_aiMicroscopeCode[k], have.m_aiMicroscopeCode[k]);
        EXPECT_EQ(w.GetPlacement(), h.GetPlacement());
        EXPECT_EQ(w.GetNature(), h.GetNature());
        EXPECT_EQ(w.GetSpectrumType(), h.GetSpectrumType());
        EXPECT_EQ(w.GetColor(), h.GetColor());
        EXPECT_TRUE(SameSpectrum(w.GetExcitationSpectrum(), h.GetExcitationSpectrum()));
        EXPECT_TRUE(SameSpectrum(w.GetEmissionSpectrum(), h.GetEmissionSpectrum()));
        EXPECT_TRUE(SameSpectrum(w.GetMirrorSpectrum(), h.GetMirrorSpectrum()));
        EXPECT_EQ(std::wstring(want.m_wcTiName), std::wstring(have.m_wcTiName));
        EXPECT_EQ(std::wstring(want.m_wcDi2Name), std::wstring(have.m_wcDi2Name));
        EXPECT_EQ(std::wstring(want.m_wcRE2000Name), std::wstring(have.m_wcRE2000Name));
        EXPECT_EQ(std::wstring(want.m_wcLVName), std::wstring(have.m_wcLVName));
        EXPECT_EQ(std::wstring(want.m_wc90iName), std::wstring(have.m_wc90iName));
        EXPECT_EQ(std::wstring(want.m_wcZiZName), std::wstring(have.m_wcZiZName));
        EXPECT_EQ(std::wstring(want.m_wcZAZName), std::wstring(have.m_wcZAZName));
        if (testing::Test::HasFailure())
            return; // one record tells enough
    }
}

TEST(BuiltInNames, LoadGrowsTheTableOnce) {
    CVoFilterDatabase db;
    db.LoadBuiltInCatalogues();
    EXPECT_EQ(kBuiltInRecords + 64, db.GetCapacity());
}

// Into a table that holds records already the catalogues follow them by the rule itself,
// made unique against what is there.
TEST(BuiltInNames, AfterOtherRecordsTheRuleApplies) {
    CVoFilterDatabase db;
    db.AddFilter(eFilterTypeUser, CVoStringW(L"Empty"), -1, -1, -1, VO_OFP_NONE, VO_OFN_ORDINARY,
                 VO_OFST_EMPTY, nullptr, nullptr, nullptr, nullptr);
    db.LoadBuiltInCatalogues();
    ASSERT_EQ(kBuiltInRecords + 1, db.GetCount());
    const CVoFilterDatabase& records = db;
    EXPECT_EQ(std::wstring(L"Empty"), std::wstring(records[1].m_cOpticalFilter.GetName().c_str()));
    EXPECT_EQ(std::wstring(L"Emp00"), std::wstring(records[1].m_wcTiName));
    EXPECT_EQ(std::wstring(L"Emp01"), std::wstring(records[1].m_wcZiZName));
    EXPECT_EQ(std::wstring(L"Emp02"), std::wstring(records[1].m_wcDi2Name));
}

} // namespace
