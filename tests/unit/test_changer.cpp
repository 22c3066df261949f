// The filter changer object without its window: positions, the setting string, devices, the
// device manager, position reports and the driver callback.
#include "filtergui/filtergui.h"

#include "dialogs/filterdialog/dialog_platform.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Copies the wide text into a std::wstring so gtest can compare the value and print it on a
// mismatch.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

std::wstring NameAt(CVoFilterDialog& d, unsigned index) {
    CVoOpticalFilter f;
    return d.GetOneFilter(index, f) ? W(f.GetName()) : L"<none>";
}

// Holds the texts passed to the sink installed in SetUp, in the order they were raised; SetUp
// clears it so each test sees only its own messages.
std::vector<std::wstring> s_errorMessages;

// Matches the error-message sink's signature; it drops the owner window and keeps only the text.
void RecordErrorMessage(HWND, const CVoStringW& text) {
    s_errorMessages.push_back(W(text));
}

class Changer : public testing::Test {
protected:
    void SetUp() override {
        // Reset the simulated devices and reload the filter database so no changer, logical device
        // or added filter from an earlier test is seen here.
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
        // Refused names are reported in a message box, which no one here would answer.
        s_errorMessages.clear();
        SetErrorMessageSink(&RecordErrorMessage);
    }
    void TearDown() override {
        // Remove the sink and the driver callback before the test's locals go away, so a later
        // test never calls a callback whose context log no longer exists.
        SetErrorMessageSink(nullptr);
        CVoFilterDialog::SetDriverCallback(nullptr, nullptr);
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
    }
    // The save test checks through Exists that saved settings reached this storage.
    CTestStorage m_storage;
};

TEST_F(Changer, PositionCountIsClampedAndKeepsTheFirstPositions) {
    CVoFilterDialog d(nullptr);
    const struct {
        unsigned requested;
        int expected;
    } clamps[] = {{0, 1}, {250, 100}, {100, 100}, {1, 1}, {7, 7}};
    for (const auto& c : clamps) {
        d.SetFiltersCount(c.requested, false);
        EXPECT_EQ(c.expected, d.GetPositionCount()) << c.requested;
    }
    d.SetFiltersCount(4, false);
    for (unsigned i = 1; i <= 4; ++i)
        ASSERT_TRUE(d.SetOneFilterName(i, CVoStringW(L"DAPI")));
    // GetPosition is zero-based while the name setters are one-based, so this fixes the record
    // behind one-based position 2; growing must keep that whole record, not only the names.
    d.GetPosition(1)->m_bChangeable = false;
    d.SetFiltersCount(8, true);
    EXPECT_EQ(L"DAPI", NameAt(d, 4));
    EXPECT_EQ(L"Empty", NameAt(d, 5));
    EXPECT_FALSE(d.GetPosition(1)->m_bChangeable); // whole records are kept
    // Zero-based 7 is the eighth position, added by the growth, and new positions start
    // changeable.
    EXPECT_TRUE(d.GetPosition(7)->m_bChangeable);
    // Shrinking drops the tail and keeps the head: one-based position 3 still holds its DAPI.
    d.SetFiltersCount(3, false);
    EXPECT_EQ(3, d.GetPositionCount());
    EXPECT_EQ(L"DAPI", NameAt(d, 3));
}

TEST_F(Changer, PositionsAreOneBasedForCallers) {
    CVoFilterDialog d(nullptr);
    d.SetFiltersCount(2, false);
    CVoOpticalFilter f;
    EXPECT_FALSE(d.GetOneFilter(0, f));
    EXPECT_FALSE(d.GetOneFilter(3, f));
    EXPECT_TRUE(d.SetOneFilterName(1, CVoStringW(L"FITC")));
    EXPECT_TRUE(d.GetOneFilter(1, f));
    EXPECT_EQ(L"FITC", W(f.GetName()));
    EXPECT_FALSE(d.SetOneFilterName(0, CVoStringW(L"FITC")));
    EXPECT_FALSE(d.SetOneFilterName(3, CVoStringW(L"FITC")));
    // A name must exist in the database; an unknown one is refused even at a valid position.
    EXPECT_FALSE(d.SetOneFilterName(2, CVoStringW(L"No such filter")));
    EXPECT_TRUE(d.IsFilterSet(CVoStringW(L"FITC")));
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(d.IsFilterSet(CVoStringW(L"fitc")));

    // A placement cast from 7 is not kept; the object reports VO_OFP_NONE instead.
    d.SetChangerPosition(static_cast<EVoOpticalFilterPlacement>(7), true);
    EXPECT_EQ(VO_OFP_NONE, d.GetPlacement());
    d.SetChangerPosition(VO_OFP_CAMERACHIP, false);
    EXPECT_EQ(VO_OFP_CAMERACHIP, d.GetPlacement());
    d.SetChangerName(CVoStringW(L"Turret"));
    // An empty name after a non-empty one is stored, clearing it rather than being ignored.
    d.SetChangerName(CVoStringW(L""));
    EXPECT_TRUE(d.GetChangerName().IsEmpty());
    EXPECT_EQ(0u, d.GetActualPos()); // no window
}

// The format is the placement word followed by one name per position, comma separated: FilterBlock
// with B-2A and an untouched second position gives FilterBlock,B-2A,Empty.
TEST_F(Changer, SettingStringRoundTrip) {
    CVoFilterDialog d(nullptr);
    d.SetFiltersCount(2, false);
    d.SetChangerPosition(VO_OFP_FILTERBLOCK, false);
    d.SetOneFilterName(1, CVoStringW(L"B-2A"));
    // Starts with text so the check shows the getter replaces the string rather than appending to
    // it.
    CVoStringW setting(L"old");
    ASSERT_TRUE(d.GetChangerSetting(setting));
    EXPECT_EQ(L"FilterBlock,B-2A,Empty", W(setting));

    // A second object with the same count reads the string back to the same placement and names.
    CVoFilterDialog back(nullptr);
    back.SetFiltersCount(2, false);
    back.SetChangerSetting(setting);
    EXPECT_EQ(VO_OFP_FILTERBLOCK, back.GetPlacement());
    EXPECT_EQ(L"B-2A", NameAt(back, 1));
    EXPECT_EQ(L"Empty", NameAt(back, 2));
}

TEST_F(Changer, SettingStringReadingRules) {
    // In the table the first field is the placement word, matched case-sensitively; a string with
    // no comma changes nothing, names fill positions from 1, extra names are dropped, and an
    // unknown or empty name leaves that position as it was, so Emission,No such,,TRITC gives DAPI,
    // DAPI, TRITC.
    const struct {
        const char* label;
        const wchar_t* setting;
        EVoOpticalFilterPlacement placement;
        std::vector<std::wstring> names; // three positions, preset to DAPI
    } cases[] = {
        {"NoCommaIgnored", L"Emission", VO_OFP_CAMERACHIP, {L"DAPI", L"DAPI", L"DAPI"}},
        {"UnknownWord", L"Wheel,FITC", VO_OFP_NONE, {L"FITC", L"DAPI", L"DAPI"}},
        {"LowerCaseWord", L"emission,FITC", VO_OFP_NONE, {L"FITC", L"DAPI", L"DAPI"}},
        {"EmptyFirstField", L",FITC,TRITC", VO_OFP_NONE, {L"FITC", L"TRITC", L"DAPI"}},
        {"MoreNamesThanPositions",
         L"Excitation,FITC,TRITC,Cy5,Cy7",
         VO_OFP_EXCITATION,
         {L"FITC", L"TRITC", L"Cy5"}},
        {"FewerNames", L"Illuminator,FITC", VO_OFP_ILLUMINATOR, {L"FITC", L"DAPI", L"DAPI"}},
        {"UnknownAndEmptyNamesKeep",
         L"Emission,No such,,TRITC",
         VO_OFP_EMISSION,
         {L"DAPI", L"DAPI", L"TRITC"}},
        // A name holding "," is two fields: the stored format cannot carry it.
        {"CommaInNameSplits",
         L"Emission,FITC-TRITC,x,FITC",
         VO_OFP_EMISSION,
         {L"FITC-TRITC", L"DAPI", L"FITC"}},
    };
    // Every case starts from three DAPI positions at camera-chip placement, so a skipped field
    // shows as DAPI and a rejected placement word as VO_OFP_NONE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CVoFilterDialog d(nullptr);
        d.SetFiltersCount(3, false);
        d.SetChangerPosition(VO_OFP_CAMERACHIP, false);
        for (unsigned i = 1; i <= 3; ++i)
            d.SetOneFilterName(i, CVoStringW(L"DAPI"));
        d.SetChangerSetting(CVoStringW(c.setting));
        EXPECT_EQ(c.placement, d.GetPlacement());
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(c.names[i], NameAt(d, i + 1)) << i;
    }
}

TEST_F(Changer, SettingStringWritingNeedsPositionsAndKeepsTextForOtherPlacements) {
    CVoFilterDialog d(nullptr);
    CVoStringW setting(L"untouched");
    // A new object has no positions: the getter returns false and leaves its argument untouched.
    EXPECT_FALSE(d.GetChangerSetting(setting));
    EXPECT_EQ(L"untouched", W(setting));
    d.SetFiltersCount(1, false);
    CVoStringW empty;
    ASSERT_TRUE(d.GetChangerSetting(empty)); // placement 0: no word
    EXPECT_EQ(L",Empty", W(empty));
}

TEST_F(Changer, ReadingAFilterChangerDevice) {
    CVoSimFilterChangerDevice device(L"Ti Filter Block2", L"TiTurret", eVoFilterTypeExcitationWheel,
                                     3);
    // The device is zero-based: index 1 holds a name missing from the database, and index 2 is
    // both fixed and current.
    device.SetStoredFilterName(0, L"FITC");
    device.SetStoredFilterName(1, L"Not in the database");
    device.SetStoredFilterName(2, L"Cy5");
    device.SetPositionChangeable(2, false);
    device.SetCurrentPosition(2);
    CVoFilterDialog d(nullptr);
    ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
    EXPECT_EQ(VO_OFP_FILTERBLOCK, d.GetPlacement()); // the name wins over the kind
    EXPECT_EQ(L"TiTurret", W(d.GetChangerName()));
    EXPECT_EQ(L"Ti Filter Block2", W(d.GetDeviceName()));
    // The reported position equals the device's current value, 2, unchanged.
    EXPECT_EQ(2, d.GetReportedPosition());
    EXPECT_EQ(3, d.GetPositionCount());
    EXPECT_EQ(L"FITC", NameAt(d, 1));
    // The unknown name becomes Empty with the default filter type, and GetPosition indexes match
    // the device's because both are zero-based.
    EXPECT_EQ(L"Empty", NameAt(d, 2));
    EXPECT_EQ(eFilterTypeDefault, d.GetPosition(1)->m_eFilterType);
    EXPECT_FALSE(d.GetPosition(2)->m_bChangeable);
    EXPECT_TRUE(d.GetPosition(0)->m_bChangeable);

    // A device name starting with $* leaves the changer name empty, and the placement then follows
    // the emission-wheel kind.
    CVoSimFilterChangerDevice hidden(L"$*Internal", L"SecretKey", eVoFilterTypeEmissionWheel, 2);
    CVoFilterDialog h(nullptr);
    ASSERT_TRUE(h.UpdateAllFromFilterDevice(&hidden));
    EXPECT_TRUE(h.GetChangerName().IsEmpty());
    EXPECT_EQ(VO_OFP_EMISSION, h.GetPlacement());

    // A count that no longer matches makes the name reader refuse.
    hidden.SetPositionCount(4);
    EXPECT_FALSE(h.UpdateNamesFromFilterDevice(&hidden));
    // The refused read leaves the object's count at its earlier 2.
    EXPECT_EQ(2, h.GetPositionCount());
    // Null devices are refused by both readers.
    EXPECT_FALSE(h.UpdateAllFromFilterDevice(nullptr));
    EXPECT_FALSE(h.UpdateNamesFromFilterDevice(nullptr));
}

TEST_F(Changer, WritingNamesIntoADeviceReportsEveryRefusedPosition) {
    CVoSimFilterChangerDevice device(L"Wheel", L"EmWheel", eVoFilterTypeEmissionWheel, 4);
    CVoFilterDialog d(nullptr);
    ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
    d.SetOneFilterName(1, CVoStringW(L"FITC"));
    d.SetOneFilterName(2, CVoStringW(L"TRITC"));
    d.SetOneFilterName(4, CVoStringW(L"DAPI"));
    // Position 3 stays "Empty": a device that keeps no name for it counts as success.
    device.RefuseFilterName(L"TRITC");
    // The write fails as a whole, yet exactly one message is raised, naming one-based position 2,
    // and the loop goes on to later positions.
    EXPECT_FALSE(d.UpdateFilterDevice(&device, 0));
    EXPECT_EQ(std::vector<std::wstring>{L"Filter TRITC cannot be registered to position 2.\r\n"},
              s_errorMessages);
    CVoStringW name;
    // Device indexes are zero-based: index 0 is the object's position 1 and index 3 its position
    // 4.
    device.GetFilterName(0, name);
    EXPECT_EQ(L"FITC", W(name));
    device.GetFilterName(3, name);
    EXPECT_EQ(L"DAPI", W(name)); // later positions are still written

    // Once the refused name is replaced, the same write succeeds.
    d.SetOneFilterName(2, CVoStringW(L"Cy5"));
    EXPECT_TRUE(d.UpdateFilterDevice(&device, 0));
    EXPECT_FALSE(d.UpdateFilterDevice(nullptr, 0));
}

TEST_F(Changer, WritingThroughTheDeviceManagerAndAVanishingDuZUnit) {
    const auto id = CVoSimDeviceManager::AddFilterChanger(L"DuZ", 3);
    CVoSimFilterChangerDevice device(L"Du-Z Filter Block1", L"DuZ", eVoFilterTypeFilterBlock, 3);
    // Binding ties the device to the logical changer added above, so writes made with that id land
    // in the manager's record for it.
    device.BindToChanger(id);
    CVoFilterDialog d(nullptr);
    ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
    for (unsigned i = 1; i <= 3; ++i)
        d.SetOneFilterName(i, CVoStringW(L"B-2A"));
    CVoSimDeviceManager::SetStoredNameLength(id, 3); // stores "B-2": a mismatch
    EXPECT_FALSE(d.UpdateFilterDevice(&device, id));
    // With length 0 the full name is stored, as the check on index 2 below shows.
    CVoSimDeviceManager::SetStoredNameLength(id, 0);
    EXPECT_TRUE(d.UpdateFilterDevice(&device, id));
    EXPECT_EQ(L"B-2A", W(CVoSimDeviceManager::GetPositionName(id, 2)));

    // The unit goes away after the first position: the loop stops, nothing is reported.
    d.SetOneFilterName(1, CVoStringW(L"FITC"));
    d.SetOneFilterName(2, CVoStringW(L"FITC"));
    // With the removal set after one position, index 0 is rewritten and index 1 keeps B-2A, yet
    // the write still returns true.
    CVoSimDeviceManager::RemoveLogicalDevice(id, 1);
    EXPECT_TRUE(d.UpdateFilterDevice(&device, id));
    EXPECT_EQ(L"FITC", W(CVoSimDeviceManager::GetPositionName(id, 0)));
    EXPECT_EQ(L"B-2A", W(CVoSimDeviceManager::GetPositionName(id, 1)));
}

TEST_F(Changer, MultiLaserLinesAndTheirWavelengths) {
    // A narrow excitation filter from 488 to 489 nm is registered under the name the laser
    // reports, so reading the unit finds it in the database.
    CVoOpticalFilterSpectrum ex;
    ex.AddPoint({VO_OFSP_FROM, 488});
    ex.AddPoint({VO_OFSP_TO, 489});
    CVoOpticalFilter line;
    CVoFilterDialog::CreateFilter(&line, L"Laser 488", VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                                  VO_OFST_NARROWBANDPASS, &ex, nullptr, nullptr, nullptr);
    CVoFilterDialog::AddNewFilter(&line, false);

    CVoSimMultiLaserDevice laser(L"Lasers", L"LU", 3);
    laser.SetStoredLineName(0, L"Laser 488");
    laser.SetStoredLineName(1, L"Unknown line");
    CVoFilterDialog d(nullptr);
    ASSERT_TRUE(d.UpdateAllFromMultiLaserDevice(&laser));
    // Reading a laser unit sets excitation placement and the excitation-wheel kind, whatever the
    // positions hold.
    EXPECT_EQ(VO_OFP_EXCITATION, d.GetPlacement());
    EXPECT_EQ(eVoFilterTypeExcitationWheel, d.GetChangerType());
    EXPECT_EQ(3, d.GetPositionCount());
    EXPECT_EQ(L"Laser 488", NameAt(d, 1));
    // An unknown line name becomes Empty, and laser positions stay changeable.
    EXPECT_EQ(L"Empty", NameAt(d, 2));
    EXPECT_TRUE(d.GetPosition(1)->m_bChangeable);

    d.SetOneFilterName(3, CVoStringW(L"EM400")); // no excitation spectrum points
    ASSERT_TRUE(d.UpdateMultiLaserDevice(&laser));
    // The 488 to 489 nm range is sent as its centre, 488.5, truncated to 488.
    EXPECT_EQ(488, laser.GetLineWavelength(0));
    EXPECT_EQ(-1, laser.GetLineWavelength(1)); // "Empty" is not written
    const auto writes = laser.GetLineNameWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(2, writes[1].m_nLine);
    EXPECT_EQ(L"EM400", W(writes[1].m_strName));
    EXPECT_FALSE(d.UpdateMultiLaserDevice(nullptr));
}

TEST_F(Changer, ARenameReachesEveryPositionOfEveryChanger) {
    const auto a = CVoSimDeviceManager::AddFilterChanger(L"A", 12);
    const auto b = CVoSimDeviceManager::AddFilterChanger(L"B", 2);
    // Index 11 is the last of changer A's twelve positions, so the rename reaches the end of each
    // changer.
    CVoSimDeviceManager::SetPositionName(a, 11, L"FITC");
    CVoSimDeviceManager::SetPositionName(a, 3, L"FITCx");
    CVoSimDeviceManager::SetPositionName(b, 0, L"FITC");
    CVoFilterDialog d(nullptr);
    EXPECT_TRUE(d.UpdateFilterChangerUserNames(CVoStringW(L"FITC"), CVoStringW(L"Green")));
    EXPECT_EQ(L"Green", W(CVoSimDeviceManager::GetPositionName(a, 11)));
    // FITCx only starts with the old name and is left alone: matching is on the whole name.
    EXPECT_EQ(L"FITCx", W(CVoSimDeviceManager::GetPositionName(a, 3)));
    EXPECT_EQ(L"Green", W(CVoSimDeviceManager::GetPositionName(b, 0)));
}

TEST_F(Changer, PositionReportsGoToTheNewestObjectOfThatKind) {
    CVoFilterDialog older(nullptr);
    CVoSimFilterChangerDevice wheel(L"Wheel", L"W", eVoFilterTypeEmissionWheel, 4);
    {
        CVoFilterDialog d(nullptr);
        d.UpdateAllFromFilterDevice(&wheel);
        // Reading a device leaves d as the current object that position reports go to.
        EXPECT_EQ(&d, CVoFilterDialog::s_pCurrentDialog.load());
        CVoFilterDialog::FilterChangerPositionChanged(eVoFilterTypeEmissionWheel, 3);
        EXPECT_EQ(3, d.GetReportedPosition());
        // A report for another kind leaves the object's position as it was.
        CVoFilterDialog::FilterChangerPositionChanged(eVoFilterTypeExcitationWheel, 1);
        EXPECT_EQ(3, d.GetReportedPosition());
    }
    // Destroying the newest object clears the pointer rather than falling back to the older one,
    // so the next report reaches nobody.
    EXPECT_EQ(nullptr, CVoFilterDialog::s_pCurrentDialog.load());
    CVoFilterDialog::FilterChangerPositionChanged(eVoFilterTypeEmissionWheel, 2); // nobody
    EXPECT_EQ(0, older.GetReportedPosition());
}

// Filled by Record: one code per event, the parent-enabled value of each event that came with a
// record, whether every event had one, and whether Record should throw.
struct SEventLog {
    std::vector<int> codes;
    std::vector<uint64_t> parentEnabled;
    bool recordGiven = true;
    bool throwing = false;
};

// Driver callback that logs each event, checks that the reserved field and every data byte are
// zero, and throws after logging when the log asks it to.
void Record(SVoDeviceEvent::EEventCode code, SVoDeviceEvent* event, void* context) {
    auto* log = static_cast<SEventLog*>(context);
    log->codes.push_back(code);
    if (event) {
        log->parentEnabled.push_back(event->m_uParentEnabled);
        EXPECT_EQ(0, event->m_nReserved);
        for (uint8_t byte : event->m_aData)
            EXPECT_EQ(0, byte);
    } else {
        log->recordGiven = false;
    }
    // Throws only after logging, so the event is still counted when the callers swallow the
    // exception.
    if (log->throwing)
        throw std::runtime_error("driver failure");
}

TEST_F(Changer, EventsReachTheDriverCallbackAndItsExceptionsStayOutside) {
    CVoFilterDialog d(nullptr);
    EXPECT_EQ(0, d.DisableGUI()); // no callback: nothing happens
    SEventLog log;
    CVoFilterDialog::SetDriverCallback(&Record, &log);
    EXPECT_EQ(0, d.DisableGUI());
    EXPECT_EQ(0, d.EnableGUI());
    EXPECT_EQ(1u, CVoFilterDialog::SaveSettingsToRegistry());
    // One code per call, in call order; both GUI events carry a record with parent-enabled 1.
    EXPECT_EQ((std::vector<int>{6, 7, 4}), log.codes);
    EXPECT_EQ((std::vector<uint64_t>{1, 1}), log.parentEnabled);
    EXPECT_FALSE(log.recordGiven); // the save event carries no record
    EXPECT_TRUE(m_storage.Exists());

    // From here on the callback throws: EnableGUI and SaveSettingsToRegistry must return their
    // usual values, and stderr must hold both expected line references.
    log.throwing = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, d.EnableGUI());
    EXPECT_EQ(1u, CVoFilterDialog::SaveSettingsToRegistry());
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, reported.find("line 1023"));
    EXPECT_NE(std::string::npos, reported.find("line 2035"));
}

} // namespace
