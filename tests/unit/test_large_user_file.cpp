// A large user file loads to exactly the records it always loaded to: 20,000 user filters whose
// long stand names loading shortens and makes unique (one group so crowded that the counter
// runs out), filters dropped for a base name that is taken, and name overrides of built-in
// filters, among them catalogue sets that share a name. The whole export is pinned by its
// size and hash, and so is the file saved again; both were taken from the straightforward
// scanning implementation.
#include "filterdb_commands.h"
#include "filterdb_transfer.h"

#include "filtergui/filtergui.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

constexpr unsigned kUserFilters = 20000;

std::wstring Number(unsigned value, unsigned width) {
    std::wstring digits = std::to_wstring(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), L'0');
    return digits;
}

void Put(wchar_t (&column)[kStandNameSize], const std::wstring& text) {
    SetStandNameColumn(column, text.c_str());
}

constexpr EVoOpticalFilterPlacement kPlacements[] = {VO_OFP_EXCITATION, VO_OFP_EMISSION,
                                                     VO_OFP_FILTERBLOCK, VO_OFP_NONE};
constexpr const wchar_t* kSuffixes[] = {L" (Ex)", L" (Em)", L"", L""};

// Every seventh built-in record gets a user name or long stand names that loading shortens
// again; the user names repeat the shown names of others now and then.
void OverrideBuiltIns(CVoFilterDatabase& db) {
    const unsigned builtIn = db.GetCount();
    for (unsigned i = 0; i < builtIn; i += 7) {
        CFilterItem& item = db[i];
        if (i % 14 == 0)
            item.m_cOpticalFilter.SetUserName(
                CVoStringW((L"Renamed " + Number(i % 900, 4)).c_str()));
        Put(item.m_wcTiName, L"Override Ti " + Number(i % 50, 3));
        Put(item.m_wcZiZName, L"Ov" + Number(i % 300, 3) + L" (Em) (Ex)");
        Put(item.m_wcDi2Name, L"Di2 override " + Number(i % 97, 2));
        Put(item.m_wcRE2000Name, L"RE" + Number(i, 13));
        if (i % 3 == 0)
            Put(item.m_wcLVName, L"LV override " + Number(i, 3));
        Put(item.m_wcZAZName, L"ZAZ" + Number(i, 12));
    }
}

void AddUserFilters(CVoFilterDatabase& db) {
    for (unsigned i = 0; i < kUserFilters; ++i) {
        const unsigned kind = i % 4;
        std::wstring base = L"User " + Number(i, 5) + kSuffixes[kind];
        if (i % 97 == 96)
            base = L"User " + Number(i - 4, 5) + kSuffixes[kind]; // taken by a user filter
        if (i % 101 == 100)
            base = L"DAPI"; // taken by a built-in filter
        CVoOpticalFilterSpectrum ex, em;
        ex.AddPoint({VO_OFSP_FROM, 350.0 + i % 200});
        ex.AddPoint({VO_OFSP_TO, 370.0 + i % 200});
        em.AddPoint({VO_OFSP_PEAK, 450.0 + i % 300});
        CFilterItem& item = db[db.GetCount()];
        ResetFilterItem(item);
        item.m_eFilterType = eFilterTypeUser;
        item.m_cOpticalFilter =
            CVoOpticalFilter(CVoStringW(base.c_str()), kPlacements[kind], VO_OFN_ORDINARY,
                             VO_OFST_BANDPASS, 0x010101u * (i % 200), &ex, &em, nullptr);
        if (i % 5 == 0)
            item.m_cOpticalFilter.SetUserName(CVoStringW((L"Shown " + Number(i, 5)).c_str()));
        // Ti: shortened to 7 characters for filters; a group of 270 filters shares the short
        // form, more than the counter has numbers for.
        if (i % 37 == 1)
            Put(item.m_wcTiName, L"Crowded (Em) " + Number(i % 100, 2));
        else
            Put(item.m_wcTiName, L"T" + Number(i / 3, 5) + kSuffixes[kind] + L"tail");
        // Du-Z: shortened to 9 for filters, 5 for cubes; pairs share the short form.
        Put(item.m_wcZiZName, L"Z" + Number(i / 2, 5) + kSuffixes[kind] + L"zzzzzzzz");
        Put(item.m_wcDi2Name, L"Di2 " + Number(i, 5) + L" long ");
        Put(item.m_wcRE2000Name, L"R" + Number(i, 5) + L"-abcdefghi");
        Put(item.m_wcLVName, L"L" + Number(i, 5) + L"-abcdefghi");
        Put(item.m_wc90iName, L"9" + Number(i, 5) + L"-abcdefghi");
        Put(item.m_wcZAZName, L"A" + Number(i % 5000, 5) + L"-abcdefghi");
    }
}

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(LargeUserFile, LoadsToTheSameRecordsAsTheScanningImplementation) {
    CTestStorage storage;
    GetSearchList().clear();
    {
        CVoFilterDatabase db;
        ASSERT_EQ(0, db.Load());
        OverrideBuiltIns(db);
        AddUserFilters(db);
        db.Save();
    }
    g_sFilterDatabase = CVoFilterDatabase();
    EnsureDatabaseLoaded();
    std::ostringstream out;
    ASSERT_EQ(0, filterdb::Export({"export"}, out));
    const std::string csv = out.str();
    // Saved again, the file holds what was loaded: the same bytes as ever.
    g_sFilterDatabase.Save();
    const std::string saved = storage.Bytes();
    g_sFilterDatabase = CVoFilterDatabase();
    GetSearchList().clear();

    // Spot checks that tell what went wrong before the hash says that something did.
    const auto has = [&](const char* text) { return csv.find(text) != std::string::npos; };
    EXPECT_TRUE(has("\nUser 00001 (Em),,2,2,0,1,0x010101,-1,-1,-1,Crowded,"));
    EXPECT_TRUE(has("\nShown 00005,User 00005 (Em),2,2,0,1,0x050505,-1,-1,-1,T000000,"));
    EXPECT_TRUE(has("\nRenamed 0014,DAPI (Ex),0,1,0,1,0x4300A0,-1,-1,-1,Overrid,Di2 override "
                    "14,RE0000000000014,,,Ov014 (Em,"));
    EXPECT_FALSE(has("\nUser 00096 (Ex),"));
    // Once the counter has run out, the crowded group's last filters keep a taken name.
    size_t exhausted = 0;
    for (size_t at = csv.find(",Crowdff,"); at != std::string::npos;
         at = csv.find(",Crowdff,", at + 1))
        ++exhausted;
    EXPECT_EQ(9u, exhausted);
    // The header, 2017 built-in records and the user filters but 400 with a taken base name.
    EXPECT_EQ(1u + 2017u + kUserFilters - 400u,
              static_cast<unsigned>(std::count(csv.begin(), csv.end(), '\n')));
    EXPECT_EQ(3427138u, csv.size());
    EXPECT_EQ(6152236307518761500u, Fnv1a(csv));
    EXPECT_EQ(20952333u, saved.size());
    EXPECT_EQ(5194564639781029392u, Fnv1a(saved));
}

// Without names that loading shortens, a file goes round unchanged: loaded, saved (as the file
// it was loaded from, so written straight from the records) and loaded again, it gives the same
// records, and saved again the same bytes.
TEST(LargeUserFile, LoadSaveLoadKeepsTenThousandFiltersAndTheirBytes) {
    CTestStorage storage;
    GetSearchList().clear();
    {
        CVoFilterDatabase db;
        ASSERT_EQ(0, db.Load());
        db.CheckSize(db.GetCount() + 10000);
        for (unsigned i = 0; i < 10000; ++i) {
            CVoOpticalFilterSpectrum ex, em, mirror;
            ex.AddPoint({VO_OFSP_FROM, 350.0 + i % 200});
            ex.AddPoint({VO_OFSP_TO, 370.5 + i % 200});
            em.AddPoint({i % 3 ? VO_OFSP_PEAK : VO_OFSP_FROM, 450.0 + i % 300});
            mirror.AddPoint({VO_OFSP_PEAK, 400.25 + i % 100});
            CFilterItem& item = db[db.GetCount()];
            ResetFilterItem(item);
            item.m_eFilterType = eFilterTypeUser;
            item.m_cOpticalFilter =
                CVoOpticalFilter(CVoStringW((L"Round trip " + Number(i, 5) + L" \u00B5m").c_str()),
                                 kPlacements[i % 4], VO_OFN_ORDINARY, VO_OFST_BANDPASS,
                                 0x010203u * (i % 97), &ex, &em, i % 2 ? &mirror : nullptr);
            if (i % 3 == 0)
                item.m_cOpticalFilter.SetUserName(CVoStringW((L"Shown " + Number(i, 5)).c_str()));
            // Short enough that loading never shortens them.
            Put(item.m_wcTiName, L"T" + Number(i % 1000, 3));
            Put(item.m_wcDi2Name, L"D" + Number(i % 1000, 3));
        }
        GetSearchList().push_back(CVoStringW(L"round"));
        db.Save();
    }
    std::string exports[2];
    std::string files[2];
    for (int round = 0; round < 2; ++round) {
        g_sFilterDatabase = CVoFilterDatabase();
        GetSearchList().clear();
        EnsureDatabaseLoaded();
        std::ostringstream out;
        ASSERT_EQ(0, filterdb::Export({"export"}, out));
        exports[round] = out.str();
        g_sFilterDatabase.Save();
        EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
        files[round] = storage.Bytes();
    }
    // (The first file may differ: a load gives a built-in filter's stored names to every
    // catalogue record of that base name, so more of them are stored from then on.)
    EXPECT_TRUE(files[0] == files[1]) << files[0].size() << " bytes, then " << files[1].size();
    EXPECT_EQ(exports[0], exports[1]);
    EXPECT_NE(std::string::npos, exports[0].find("\nShown 09999,Round trip 09999 \xC2\xB5m,"));
    g_sFilterDatabase = CVoFilterDatabase();
    GetSearchList().clear();
}

} // namespace
