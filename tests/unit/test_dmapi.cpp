// The device manager library as the filter module uses it, the configuration of the simulated
// device manager, and the simulated filter changer and multi-laser devices.
#include "filtergui/vo_dmapi.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// For trace messages; the names used here are ASCII.
std::string Narrow(const wchar_t* text) {
    std::string out;
    // A null pointer gives an empty string; each wide character is cut to one byte.
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// The name FilterChanger_GetFilterName reports, with null kept apart from an empty name.
std::wstring NameOr(CDMApi_LogDevId_FilterChanger id, unsigned position,
                    const wchar_t* ifNull = L"<null>") {
    const wchar_t* name = DMApi::FilterChanger_GetFilterName(id, position);
    return name ? name : ifNull;
}

// Resets the simulated manager before and after each test, because the changers, names and
// recorded requests it holds are reached through static calls and would otherwise carry over into
// the next test.
class DMApiTest : public ::testing::Test {
protected:
    void SetUp() override { CVoSimDeviceManager::Reset(); }
    void TearDown() override { CVoSimDeviceManager::Reset(); }
};

// Ids must be nonzero and distinct, and GetId must return them in the order the changers were
// added. An index past the end gives 0. Key lookup is exact and case-sensitive, and a key used
// twice finds the first changer added. Empty and null keys give 0.
TEST_F(DMApiTest, ChangersAreFoundByIndexAndByExactKey) {
    const auto turret = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    const auto wheel = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    const auto unnamed = CVoSimDeviceManager::AddFilterChanger(L"", 2);
    const auto twin = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 4);

    ASSERT_EQ(4u, DMApi::FilterChanger_GetCount());
    const CDMApi_LogDevId_FilterChanger ids[] = {turret, wheel, unnamed, twin};
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(0u, ids[i]);
        EXPECT_EQ(ids[i], DMApi::FilterChanger_GetId(i));
        for (unsigned j = 0; j < i; ++j)
            EXPECT_NE(ids[j], ids[i]);
    }
    EXPECT_EQ(0u, DMApi::FilterChanger_GetId(4));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetId(0xFFFFFFFFu));

    EXPECT_EQ(turret, DMApi::FilterChanger_GetIdByKey(L"Turret1")); // the first of two
    EXPECT_EQ(wheel, DMApi::FilterChanger_GetIdByKey(L"Wheel1"));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetIdByKey(L"turret1"));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetIdByKey(L"Turret"));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetIdByKey(L""));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetIdByKey(nullptr));

    EXPECT_EQ(6u, DMApi::FilterChanger_GetPositionCount(turret));
    EXPECT_EQ(10u, DMApi::FilterChanger_GetPositionCount(wheel));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetPositionCount(0));

    // A second removal fails. The later changers move up one index, so wheel becomes index 0 and
    // the twin becomes the match for the shared key.
    ASSERT_TRUE(CVoSimDeviceManager::RemoveFilterChanger(turret));
    EXPECT_FALSE(CVoSimDeviceManager::RemoveFilterChanger(turret));
    EXPECT_EQ(3u, DMApi::FilterChanger_GetCount());
    EXPECT_EQ(wheel, DMApi::FilterChanger_GetId(0));
    EXPECT_EQ(twin, DMApi::FilterChanger_GetIdByKey(L"Turret1"));
    EXPECT_EQ(0u, DMApi::FilterChanger_GetPositionCount(turret));

    // A stale id must not reach a changer added later.
    CVoSimDeviceManager::Reset();
    const auto fresh = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    for (auto old : ids)
        EXPECT_NE(old, fresh);
    // The removed wheel's id stays dead even though a new changer has the same key and count.
    EXPECT_EQ(0u, DMApi::FilterChanger_GetPositionCount(wheel));
}

// Names start as null, belong to one changer and one position, and can be overwritten. A null name
// is refused and keeps the old text, while an empty name is accepted and clears the position back
// to null. A position at or past the count, and id 0, are refused.
TEST_F(DMApiTest, NamesAreSetReadAndClearedPerPosition) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 3);
    const auto other = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 3);
    for (unsigned p = 0; p < 3; ++p)
        EXPECT_EQ(nullptr, DMApi::FilterChanger_GetFilterName(id, p));

    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(id, 0, L"DAPI"));
    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(id, 2, L"FITC"));
    EXPECT_EQ(L"DAPI", NameOr(id, 0));
    EXPECT_EQ(L"<null>", NameOr(id, 1));
    EXPECT_EQ(L"FITC", NameOr(id, 2));
    EXPECT_EQ(L"<null>", NameOr(other, 0));
    EXPECT_EQ(L"FITC", W(CVoSimDeviceManager::GetPositionName(id, 2)));

    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(id, 0, L"TRITC"));
    EXPECT_EQ(L"TRITC", NameOr(id, 0));
    EXPECT_FALSE(DMApi::FilterChanger_SetFilterName(id, 0, nullptr));
    EXPECT_EQ(L"TRITC", NameOr(id, 0));
    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(id, 0, L""));
    EXPECT_EQ(nullptr, DMApi::FilterChanger_GetFilterName(id, 0));

    EXPECT_FALSE(DMApi::FilterChanger_SetFilterName(id, 3, L"Cy5"));
    EXPECT_FALSE(DMApi::FilterChanger_SetFilterName(id, 0xFFFFFFFFu, L"Cy5"));
    EXPECT_EQ(nullptr, DMApi::FilterChanger_GetFilterName(id, 3));
    EXPECT_FALSE(DMApi::FilterChanger_SetFilterName(0, 0, L"Cy5"));
    EXPECT_EQ(nullptr, DMApi::FilterChanger_GetFilterName(0, 0));

    // The configuration writes bypass FilterChanger_SetFilterName but land in the same list.
    EXPECT_TRUE(CVoSimDeviceManager::SetPositionName(id, 1, L"Cy5"));
    EXPECT_EQ(L"Cy5", NameOr(id, 1));
    // A null configuration write clears the name; GetPositionName then yields an empty string
    // rather than null.
    EXPECT_TRUE(CVoSimDeviceManager::SetPositionName(id, 1, nullptr));
    EXPECT_EQ(nullptr, DMApi::FilterChanger_GetFilterName(id, 1));
    EXPECT_FALSE(CVoSimDeviceManager::SetPositionName(id, 3, L"Cy5"));
    EXPECT_EQ(L"", W(CVoSimDeviceManager::GetPositionName(id, 1)));
}

// The pointer from GetFilterName must keep its text while 64 changers are added, the odd-numbered
// ones are removed again, and position 1 of the same changer is rewritten every round.
TEST_F(DMApiTest, NamePointerSurvivesChangesElsewhere) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 2);
    ASSERT_TRUE(DMApi::FilterChanger_SetFilterName(id, 0, L"DAPI"));
    const wchar_t* kept = DMApi::FilterChanger_GetFilterName(id, 0);
    ASSERT_NE(nullptr, kept);

    // Other changers and other positions change; the text of position 0 must stay where it is.
    for (int i = 0; i < 64; ++i) {
        const auto more = CVoSimDeviceManager::AddFilterChanger(L"Wheel", 4);
        DMApi::FilterChanger_SetFilterName(more, 0, L"a name long enough to need the heap");
        DMApi::FilterChanger_SetFilterName(id, 1, std::to_wstring(i).c_str());
        if (i % 2)
            CVoSimDeviceManager::RemoveFilterChanger(more);
    }
    EXPECT_EQ(std::wstring(L"DAPI"), kept);
}

// Refused names and the stored length are set per changer, and id 0 is rejected for both. With a
// length of 6, longer names are cut to their first 6 characters, so "Texas Red" is stored as
// "Texas " and "Long Pass 525" as "Long P". "Exact6" fits whole, and "dapi" passes because refusal
// is case-sensitive.
TEST_F(DMApiTest, ChangerRefusesOrAltersNamesAsConfigured) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 2);
    const auto plain = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 2);
    ASSERT_TRUE(CVoSimDeviceManager::RefuseFilterName(id, L"DAPI"));
    ASSERT_TRUE(CVoSimDeviceManager::RefuseFilterName(id, L"Long Pass 520"));
    ASSERT_TRUE(CVoSimDeviceManager::SetStoredNameLength(id, 6));
    EXPECT_FALSE(CVoSimDeviceManager::RefuseFilterName(0, L"DAPI"));
    EXPECT_FALSE(CVoSimDeviceManager::SetStoredNameLength(0, 6));

    struct SCase {
        const wchar_t* name;
        bool accepted;
        const wchar_t* stored; // what position 0 holds afterwards
    };
    const SCase cases[] = {
        {L"Before", true, L"Before"},
        {L"DAPI", false, L"Before"},
        {L"dapi", true, L"dapi"},
        {L"Exact6", true, L"Exact6"},
        {L"Texas Red", true, L"Texas "},
        // Refusal looks at the name as given, not at its cut form.
        {L"Long Pass 520", false, L"Texas "},
        {L"Long Pass 525", true, L"Long P"},
        {L"", true, L"<null>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << Narrow(c.name));
        EXPECT_EQ(c.accepted, static_cast<bool>(DMApi::FilterChanger_SetFilterName(id, 0, c.name)));
        EXPECT_EQ(c.stored, NameOr(id, 0));
        // Position 1 is never written, so it stays null through every case.
        EXPECT_EQ(L"<null>", NameOr(id, 1));
        // Refusals belong to one changer.
        EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(plain, 0, c.name));
        // The plain changer has no refusals and no length, so every name is stored whole and the
        // empty one clears to null.
        EXPECT_EQ(*c.name ? c.name : L"<null>", NameOr(plain, 0));
    }

    // A stored length of 0 turns cutting off again.
    ASSERT_TRUE(CVoSimDeviceManager::SetStoredNameLength(id, 0));
    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(id, 0, L"Texas Red"));
    EXPECT_EQ(L"Texas Red", NameOr(id, 0));
}

// Text set with SetGUIText is only returned when the second argument is 2. Arguments 0 and 3, and
// changers without such text, fall back to the changer's key, and id 0 gives empty text. The
// physical class is the configured one, or CVoSimFilterChangerDevice when none is set.
TEST_F(DMApiTest, GUITextAndPhysicalDeviceClass) {
    const auto named = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    const auto bare = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    ASSERT_TRUE(CVoSimDeviceManager::SetGUIText(named, L"Filter Turret (upper)"));
    ASSERT_TRUE(CVoSimDeviceManager::SetPhysicalDeviceClass(named, L"CVoDSDDevice"));
    EXPECT_FALSE(CVoSimDeviceManager::SetGUIText(0, L"x"));
    EXPECT_FALSE(CVoSimDeviceManager::SetPhysicalDeviceClass(0, L"x"));

    EXPECT_EQ(L"Filter Turret (upper)", W(DMApi::FilterChanger_GetGUIText(named, 2)));
    EXPECT_EQ(L"Turret1", W(DMApi::FilterChanger_GetGUIText(named, 0)));
    EXPECT_EQ(L"Turret1", W(DMApi::FilterChanger_GetGUIText(named, 3)));
    EXPECT_EQ(L"Wheel1", W(DMApi::FilterChanger_GetGUIText(bare, 2)));
    EXPECT_EQ(L"", W(DMApi::FilterChanger_GetGUIText(0, 2)));

    EXPECT_EQ(L"CVoDSDDevice", W(DMApi::LogDev_GetPhysDevRTTIName(named)));
    EXPECT_EQ(L"CVoSimFilterChangerDevice", W(DMApi::LogDev_GetPhysDevRTTIName(bare)));
    EXPECT_EQ(L"", W(DMApi::LogDev_GetPhysDevRTTIName(0)));
}

// Before a configuration is set, the read fails and leaves the output alone. Once it is set,
// command 0x18001 on this changer writes the configured value, including 0. Every failing call
// must leave the output value untouched.
TEST_F(DMApiTest, ConfigurationCommandAnswersOnlyWhenConfigured) {
    const auto unit = CVoSimDeviceManager::AddFilterChanger(L"W1 Dichroic", 5);
    const auto plain = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    ASSERT_TRUE(CVoSimDeviceManager::SetPhysicalDeviceClass(unit, L"CVoSpinningDisc_W1Device"));
    EXPECT_FALSE(CVoSimDeviceManager::SetConfiguration(0, 1));

    const int untouched = 77;
    int value = untouched;
    EXPECT_FALSE(
        DMApi::LogDev_CustomCommand(unit, kDMApiCommand_ReadConfiguration, 0, &value, true));
    EXPECT_EQ(untouched, value);

    for (int configured : {4, 0, 2}) {
        SCOPED_TRACE(configured);
        ASSERT_TRUE(CVoSimDeviceManager::SetConfiguration(unit, configured));
        value = untouched;
        EXPECT_TRUE(DMApi::LogDev_CustomCommand(unit, 0x18001, 0, &value, true));
        EXPECT_EQ(configured, value);

        struct SCall {
            CDMApi_LogDevId id;
            uint32_t command;
        };
        // Other commands on the configured changer fail, as do the same command on the
        // unconfigured changer and on id 0.
        for (const SCall& call : {SCall{unit, 0x18002}, SCall{unit, 0x8001}, SCall{unit, 0},
                                  SCall{plain, 0x18001}, SCall{0, 0x18001}}) {
            SCOPED_TRACE(testing::Message() << "command " << call.command << " id " << call.id);
            value = untouched;
            EXPECT_FALSE(DMApi::LogDev_CustomCommand(call.id, call.command, 0, &value, true));
            EXPECT_EQ(untouched, value);
        }
        // A null output pointer makes the call fail.
        EXPECT_FALSE(DMApi::LogDev_CustomCommand(unit, 0x18001, 0, nullptr, true));
    }
}

TEST_F(DMApiTest, LogicalDeviceVanishesWhileTheChangerStaysListed) {
    const auto duz = CVoSimDeviceManager::AddFilterChanger(L"Du-Z Filter Block1", 4);
    const auto other = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    ASSERT_TRUE(CVoSimDeviceManager::SetConfiguration(duz, 1));

    // Repeated lookups of one id return the same instance, whose GetId matches. Id 0 gives null.
    IVoLogicalDevice* device = DMApi::LogDev_GetInstance(duz);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(duz, device->GetId());
    EXPECT_EQ(device, DMApi::LogDev_GetInstance(duz));
    ASSERT_NE(nullptr, DMApi::LogDev_GetInstance(other));
    EXPECT_EQ(other, DMApi::LogDev_GetInstance(other)->GetId());
    EXPECT_EQ(nullptr, DMApi::LogDev_GetInstance(0));

    // Gone after two more answers, as when the device is switched off during a write.
    ASSERT_TRUE(CVoSimDeviceManager::RemoveLogicalDevice(duz, 2));
    EXPECT_FALSE(CVoSimDeviceManager::RemoveLogicalDevice(0));
    // After RemoveLogicalDevice with a count of 2, the instance is still returned by exactly the
    // next two lookups, and every later lookup gives null.
    EXPECT_EQ(device, DMApi::LogDev_GetInstance(duz));
    EXPECT_EQ(device, DMApi::LogDev_GetInstance(duz));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, DMApi::LogDev_GetInstance(duz));
    // Once the instance is gone, the class name is empty and custom commands fail without touching
    // their output.
    EXPECT_EQ(L"", W(DMApi::LogDev_GetPhysDevRTTIName(duz)));
    int value = 9;
    EXPECT_FALSE(DMApi::LogDev_CustomCommand(duz, 0x18001, 0, &value, true));
    EXPECT_EQ(9, value);

    // Only the logical device goes; the changer keeps its index, its key and its writable names,
    // and the other changer is unaffected.
    EXPECT_EQ(2u, DMApi::FilterChanger_GetCount());
    EXPECT_EQ(duz, DMApi::FilterChanger_GetId(0));
    EXPECT_EQ(duz, DMApi::FilterChanger_GetIdByKey(L"Du-Z Filter Block1"));
    EXPECT_TRUE(DMApi::FilterChanger_SetFilterName(duz, 1, L"FITC"));
    EXPECT_EQ(L"FITC", NameOr(duz, 1));
    EXPECT_NE(nullptr, DMApi::LogDev_GetInstance(other));

    const auto gone = CVoSimDeviceManager::AddFilterChanger(L"Du-Z Filter Block2", 4);
    // Without a count, the logical device is gone at the first lookup.
    ASSERT_TRUE(CVoSimDeviceManager::RemoveLogicalDevice(gone));
    EXPECT_EQ(nullptr, DMApi::LogDev_GetInstance(gone));
}

TEST_F(DMApiTest, PositionMovesAreRecorded) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    const auto other = CVoSimDeviceManager::AddFilterChanger(L"Wheel1", 10);
    // A new changer starts at position 0; id 0 reports -1.
    EXPECT_EQ(0, CVoSimDeviceManager::GetCurrentPosition(id));
    EXPECT_EQ(-1, CVoSimDeviceManager::GetCurrentPosition(0));

    EXPECT_TRUE(DMApi::FilterChanger_SetPosition(id, 3));
    // Position 6 equals the count of 6, so it is refused.
    EXPECT_FALSE(DMApi::FilterChanger_SetPosition(id, 6));
    EXPECT_TRUE(DMApi::FilterChanger_SetPosition(other, 9));
    EXPECT_FALSE(DMApi::FilterChanger_SetPosition(0, 1));
    EXPECT_EQ(3, CVoSimDeviceManager::GetCurrentPosition(id));
    EXPECT_EQ(9, CVoSimDeviceManager::GetCurrentPosition(other));

    // Configuration moves are not requests.
    EXPECT_TRUE(CVoSimDeviceManager::SetCurrentPosition(id, 5));
    EXPECT_FALSE(CVoSimDeviceManager::SetCurrentPosition(id, 6));
    EXPECT_EQ(5, CVoSimDeviceManager::GetCurrentPosition(id));

    // Every SetPosition call is logged in call order, whether accepted or not, including the call
    // on id 0. The two configuration moves do not appear in the log.
    const std::vector<SVoSimPositionRequest> requests = CVoSimDeviceManager::GetPositionRequests();
    const SVoSimPositionRequest expected[] = {
        {id, 3, true}, {id, 6, false}, {other, 9, true}, {0, 1, false}};
    ASSERT_EQ(std::size(expected), requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].m_uId, requests[i].m_uId);
        EXPECT_EQ(expected[i].m_uPosition, requests[i].m_uPosition);
        EXPECT_EQ(expected[i].m_bAccepted, requests[i].m_bAccepted);
    }

    // Reset also empties the request log.
    CVoSimDeviceManager::Reset();
    EXPECT_TRUE(CVoSimDeviceManager::GetPositionRequests().empty());
}

TEST_F(DMApiTest, CustomFilterIsDeletedOncePerChanger) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 6);
    CVoSimDeviceManager::AddCustomFilter(id, L"Mine");
    CVoSimDeviceManager::AddCustomFilter(id, L"Keep");

    // Deletion matches names case-sensitively and refuses a null name and id 0. A filter can be
    // deleted once, and the other filter is kept.
    EXPECT_FALSE(DMApi::FilterChanger_DeleteCustomFilter(id, L"mine"));
    EXPECT_FALSE(DMApi::FilterChanger_DeleteCustomFilter(id, nullptr));
    EXPECT_FALSE(DMApi::FilterChanger_DeleteCustomFilter(0, L"Mine"));
    EXPECT_TRUE(DMApi::FilterChanger_DeleteCustomFilter(id, L"Mine"));
    EXPECT_FALSE(DMApi::FilterChanger_DeleteCustomFilter(id, L"Mine"));
    EXPECT_FALSE(CVoSimDeviceManager::HasCustomFilter(id, L"Mine"));
    EXPECT_TRUE(CVoSimDeviceManager::HasCustomFilter(id, L"Keep"));
}

// Device code calls from its own threads while the user interface thread writes names.
TEST_F(DMApiTest, ConcurrentNameAndPositionWritesStayConsistent) {
    // Thread A writes the even positions 0, 2, 4 and 6 through DMApi. Thread B writes the odd
    // positions through the driver bound to the same changer.
    constexpr unsigned kPositions = 8;
    constexpr int kRounds = 2000;
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", kPositions);
    CVoSimFilterChangerDevice driver(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret,
                                     kPositions);
    driver.BindToChanger(id);

    // Each thread owns half of the positions, so its name pointers are never changed under it.
    // Both add and remove changers, so the list itself changes under the other's lookups.
    int mismatchesA = 0;
    int mismatchesB = 0;
    std::thread a([&] {
        for (int i = 0; i < kRounds; ++i) {
            const unsigned p = 2 * (i % (kPositions / 2));
            const std::wstring name = L"A" + std::to_wstring(i);
            DMApi::FilterChanger_SetFilterName(id, p, name.c_str());
            const wchar_t* back = DMApi::FilterChanger_GetFilterName(id, p);
            // Counts a name that reads back as null or as different text.
            mismatchesA += !back || name != back;
            DMApi::FilterChanger_SetPosition(id, p);
            const auto scratch = CVoSimDeviceManager::AddFilterChanger(L"ScratchA", 1);
            CVoSimDeviceManager::RemoveFilterChanger(scratch);
        }
    });
    std::thread b([&] {
        for (int i = 0; i < kRounds; ++i) {
            const int p = 2 * (i % (kPositions / 2)) + 1;
            const std::wstring name = L"B" + std::to_wstring(i);
            mismatchesB += driver.SetFilterName(p, name.c_str()) != eVoSimNameAccepted;
            CVoStringW back;
            driver.GetFilterName(p, back);
            mismatchesB += name != back.c_str();
            DMApi::FilterChanger_SetPosition(id, static_cast<unsigned>(p));
            const auto scratch = CVoSimDeviceManager::AddFilterChanger(L"ScratchB", 1);
            CVoSimDeviceManager::RemoveFilterChanger(scratch);
        }
    });
    a.join();
    b.join();

    EXPECT_EQ(0, mismatchesA);
    EXPECT_EQ(0, mismatchesB);
    // Each thread makes one accepted SetPosition call per round, so 2 × 2000 = 4000 requests are
    // logged.
    EXPECT_EQ(2u * kRounds, CVoSimDeviceManager::GetPositionRequests().size());
    // Every scratch changer was removed again, so only the shared changer is left.
    EXPECT_EQ(1u, DMApi::FilterChanger_GetCount());
    for (unsigned p = 0; p < kPositions; ++p) {
        SCOPED_TRACE(p);
        // Position p is written in the rounds where i % 4 equals p / 2, and the last such round
        // below 2000 is 1996 + p / 2. For example, position 5 must end as "B1998" and position 0
        // as "A1996".
        const int last = kRounds - kPositions / 2 + static_cast<int>(p / 2);
        EXPECT_EQ((p % 2 ? L"B" : L"A") + std::to_wstring(last), NameOr(id, p));
    }
    // Only thread B goes through the driver, so it logs exactly one name write per round.
    EXPECT_EQ(static_cast<size_t>(kRounds), driver.GetNameWrites().size());
}

// ---- Simulated devices ---------------------------------------------------------------------

class SimDeviceTest : public DMApiTest {};

// Name, key and kind read back as they were given or set.
TEST_F(SimDeviceTest, FilterChangerReportsWhatItWasGiven) {
    CVoSimFilterChangerDevice dev(L"Ti Filter Block2", L"TiTurret", eVoFilterTypeExcitationWheel,
                                  4);
    EXPECT_EQ(L"Ti Filter Block2", W(dev.GetDeviceName()));
    EXPECT_EQ(L"TiTurret", W(dev.GetDeviceKey()));
    EXPECT_EQ(0, dev.GetDeviceName().Compare(L"Ti Filter Block2"));
    EVoFilterType kind = eVoFilterTypeNone;
    dev.GetChangerKind(kind);
    EXPECT_EQ(eVoFilterTypeExcitationWheel, kind);

    dev.SetDeviceName(L"$*Hidden");
    dev.SetDeviceKey(L"Other");
    dev.SetChangerKind(eVoFilterTypeFilterBlock);
    EXPECT_EQ(L"$*Hidden", W(dev.GetDeviceName()));
    EXPECT_EQ(L"Other", W(dev.GetDeviceKey()));
    dev.GetChangerKind(kind);
    EXPECT_EQ(eVoFilterTypeFilterBlock, kind);

    int count = -5;
    dev.GetPositionCount(count);
    EXPECT_EQ(4, count);
    // Once SetReportsPositionCount(false) is called, GetPositionCount leaves its argument as it
    // was.
    dev.SetReportsPositionCount(false);
    count = -5;
    dev.GetPositionCount(count);
    EXPECT_EQ(-5, count);

    int position = -5;
    // GetCurrentPosition returns 0 by default. The second argument of SetCurrentPosition sets what
    // it returns next, here 7 alongside position 2.
    EXPECT_EQ(0, dev.GetCurrentPosition(position));
    EXPECT_EQ(0, position);
    dev.SetCurrentPosition(3);
    EXPECT_EQ(0, dev.GetCurrentPosition(position));
    EXPECT_EQ(3, position);
    dev.SetCurrentPosition(2, 7);
    EXPECT_EQ(7, dev.GetCurrentPosition(position));
    EXPECT_EQ(2, position);
}

// A name stored at position 3, past the count of 3, is dropped.
TEST_F(SimDeviceTest, FilterChangerNamesAndFlagsFollowThePositionCount) {
    CVoSimFilterChangerDevice dev(L"Wheel", L"Wheel1", eVoFilterTypeEmissionWheel, 3);
    dev.SetStoredFilterName(0, L"DAPI");
    dev.SetStoredFilterName(2, L"FITC");
    dev.SetStoredFilterName(3, L"Outside");
    dev.SetPositionChangeable(1, false);

    CVoStringW name(L"stale");
    dev.GetFilterName(0, name);
    EXPECT_EQ(L"DAPI", W(name));
    dev.GetFilterName(1, name);
    EXPECT_EQ(L"", W(name));
    // Positions outside the count read as empty, even when the string held other text before, and
    // report as not changeable.
    for (int outside : {-1, 3, 1000}) {
        SCOPED_TRACE(outside);
        name = L"stale";
        dev.GetFilterName(outside, name);
        EXPECT_EQ(L"", W(name));
        EXPECT_FALSE(dev.IsPositionChangeable(outside));
    }
    EXPECT_TRUE(dev.IsPositionChangeable(0));
    EXPECT_FALSE(dev.IsPositionChangeable(1));

    // Shrinking to 2 drops the name at position 2, so it is not restored when growing back to 4.
    // New positions are empty and changeable, while position 1 keeps its unchangeable flag.
    dev.SetPositionCount(2);
    dev.SetPositionCount(4);
    int count = 0;
    dev.GetPositionCount(count);
    EXPECT_EQ(4, count);
    const wchar_t* expected[] = {L"DAPI", L"", L"", L""};
    const bool changeable[] = {true, false, true, true};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        dev.GetFilterName(p, name);
        EXPECT_EQ(expected[p], W(name));
        EXPECT_EQ(changeable[p], dev.IsPositionChangeable(p));
    }
}

// A null or refused name gives the refused status and keeps the old text. Names are cut to 5
// characters, so "Texas Red" becomes "Texas". Positions past the end and negative positions give
// the bad-position status, and an empty name is accepted and stored as empty.
TEST_F(SimDeviceTest, FilterChangerSetFilterNameStatuses) {
    CVoSimFilterChangerDevice dev(L"Wheel", L"Wheel1", eVoFilterTypeEmissionWheel, 2);
    dev.RefuseFilterName(L"DAPI");
    dev.SetStoredNameLength(5);

    struct SCase {
        int position;
        const wchar_t* name;
        int status;
        const wchar_t* stored; // position 0 afterwards
    };
    const SCase cases[] = {
        {0, L"FITC", eVoSimNameAccepted, L"FITC"},
        {0, L"DAPI", eVoSimNameRefused, L"FITC"},
        {0, nullptr, eVoSimNameRefused, L"FITC"},
        {0, L"Texas Red", eVoSimNameAccepted, L"Texas"},
        {2, L"Cy5", eVoSimNameBadPosition, L"Texas"},
        {-1, L"Cy5", eVoSimNameBadPosition, L"Texas"},
        {0, L"", eVoSimNameAccepted, L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].status, dev.SetFilterName(cases[i].position, cases[i].name));
        CVoStringW name;
        dev.GetFilterName(0, name);
        EXPECT_EQ(cases[i].stored, W(name));
        dev.GetFilterName(1, name);
        EXPECT_EQ(L"", W(name));
    }

    // Every call is logged, refused and bad-position ones included, with a null name logged as
    // empty.
    const std::vector<SVoSimNameWrite> writes = dev.GetNameWrites();
    ASSERT_EQ(std::size(cases), writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].position, writes[i].m_nPosition);
        EXPECT_EQ(cases[i].name ? cases[i].name : L"", W(writes[i].m_strName));
        EXPECT_EQ(cases[i].status, writes[i].m_nStatus);
    }
}

// While bound, the device reads and writes the manager's names and ignores its own stored ones.
// The manager's refusals and stored length apply to writes made through the device.
TEST_F(SimDeviceTest, BoundFilterChangerSharesTheManagersNames) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"Turret1", 3);
    CVoSimFilterChangerDevice dev(L"Turret", L"Turret1", eVoFilterTypeFilterBlockTurret, 3);
    dev.SetStoredFilterName(0, L"Own");
    dev.SetStoredNameLength(8);
    dev.BindToChanger(id);
    ASSERT_TRUE(CVoSimDeviceManager::RefuseFilterName(id, L"DAPI"));
    ASSERT_TRUE(CVoSimDeviceManager::SetStoredNameLength(id, 6));

    CVoStringW name;
    dev.GetFilterName(0, name);
    EXPECT_EQ(L"", W(name));
    ASSERT_TRUE(DMApi::FilterChanger_SetFilterName(id, 1, L"FITC"));
    dev.GetFilterName(1, name);
    EXPECT_EQ(L"FITC", W(name));

    EXPECT_EQ(eVoSimNameAccepted, dev.SetFilterName(2, L"Cy5"));
    EXPECT_EQ(L"Cy5", NameOr(id, 2));
    EXPECT_EQ(eVoSimNameRefused, dev.SetFilterName(2, L"DAPI"));
    EXPECT_EQ(L"Cy5", NameOr(id, 2));
    // Both cut: the device's to 8, then the manager's to 6.
    EXPECT_EQ(eVoSimNameAccepted, dev.SetFilterName(2, L"Texas Red"));
    EXPECT_EQ(L"Texas ", NameOr(id, 2));
    EXPECT_EQ(eVoSimNameBadPosition, dev.SetFilterName(3, L"Cy5"));
    // SetStoredFilterName on a bound device writes into the manager's list.
    dev.SetStoredFilterName(0, L"Stored");
    EXPECT_EQ(L"Stored", NameOr(id, 0));

    // Binding to 0 unbinds the device, which then shows its own names again: "Own" at 0 and
    // nothing at 2.
    dev.BindToChanger(0);
    dev.GetFilterName(0, name);
    EXPECT_EQ(L"Own", W(name));
    dev.GetFilterName(2, name);
    EXPECT_EQ(L"", W(name));

    // Bound to a removed changer, the device reads empty names and reports every write as a bad
    // position.
    dev.BindToChanger(id);
    ASSERT_TRUE(CVoSimDeviceManager::RemoveFilterChanger(id));
    name = L"stale";
    dev.GetFilterName(1, name);
    EXPECT_EQ(L"", W(name));
    EXPECT_EQ(eVoSimNameBadPosition, dev.SetFilterName(1, L"FITC"));
}

TEST_F(SimDeviceTest, MultiLaserRecordsNamesAndWavelengths) {
    CVoSimMultiLaserDevice laser(L"Laser Unit", L"LU1", 3);
    EXPECT_EQ(L"Laser Unit", W(laser.GetDeviceName()));
    EXPECT_EQ(L"LU1", W(laser.GetDeviceKey()));
    int count = -5;
    laser.GetLineCount(count);
    EXPECT_EQ(3, count);
    // Once SetReportsLineCount(false) is called, GetLineCount leaves its argument as it was.
    laser.SetReportsLineCount(false);
    count = -5;
    laser.GetLineCount(count);
    EXPECT_EQ(-5, count);

    laser.SetStoredLineName(0, L"405 nm");
    CVoStringW name(L"stale");
    laser.GetLineName(0, name);
    EXPECT_EQ(L"405 nm", W(name));
    laser.GetLineName(1, name);
    EXPECT_EQ(L"", W(name));
    name = L"stale";
    laser.GetLineName(3, name);
    EXPECT_EQ(L"", W(name));
    // Stored names are not logged as writes; only SetLineName calls are.
    EXPECT_TRUE(laser.GetLineNameWrites().empty());

    laser.SetLineName(1, L"488 nm");
    laser.SetLineWavelength(1, 488);
    laser.SetLineName(5, L"Ghost");
    laser.SetLineWavelength(-1, 640);
    laser.SetLineWavelength(1, 489);
    laser.GetLineName(1, name);
    EXPECT_EQ(L"488 nm", W(name));
    EXPECT_EQ(-1, laser.GetLineWavelength(0));
    EXPECT_EQ(489, laser.GetLineWavelength(1));
    EXPECT_EQ(-1, laser.GetLineWavelength(5));

    const auto names = laser.GetLineNameWrites();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ(1, names[0].m_nLine);
    EXPECT_EQ(L"488 nm", W(names[0].m_strName));
    EXPECT_EQ(5, names[1].m_nLine);
    const auto waves = laser.GetWavelengthWrites();
    ASSERT_EQ(3u, waves.size());
    const SVoSimWavelengthWrite expected[] = {{1, 488}, {-1, 640}, {1, 489}};
    for (size_t i = 0; i < waves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].m_nLine, waves[i].m_nLine);
        EXPECT_EQ(expected[i].m_nWavelengthNm, waves[i].m_nWavelengthNm);
    }

    laser.SetLineCount(1);
    laser.SetLineCount(2);
    laser.GetLineName(0, name);
    EXPECT_EQ(L"405 nm", W(name));
    laser.GetLineName(1, name);
    EXPECT_EQ(L"", W(name));
    EXPECT_EQ(-1, laser.GetLineWavelength(1));
}

} // namespace
