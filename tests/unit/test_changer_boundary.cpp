// The changer object at the module's boundary, driven by hostile callers: position reports from
// other threads while objects come and go, devices that throw out of any operation, wavelengths
// no laser has, and device refusals reported when no dialog is open.
#include "filtergui/filtergui.h"

#include "dialogs/filterdialog/dialog_platform.h"
#include "test_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies the wide text into a std::wstring so gtest can compare the value and print it.
std::wstring W(const CVoStringW& s) {
    return s.c_str();
}

// Every operation of both device interfaces.
enum EOp {
    // eNone matches no call in Call, so a device that was never armed through ThrowOn never
    // throws.
    eNone,
    eName,
    eKey,
    ePositionCount,
    eCurrentPosition,
    eFilterName,
    eSetFilterName,
    eChangeable,
    eKind,
    eLineCount,
    eLineName,
    eSetLineName,
    eSetLineWavelength,
};

// A filter changer and multi-laser unit whose chosen operation throws on its nth call.
class CHostileDevice : public IVoDeviceFilterChanger, public IVoDeviceMultiLaser {
public:
    // The names give both the position count and the line count; current is what
    // GetCurrentPosition hands back.
    CHostileDevice(const wchar_t* name, const wchar_t* key, EVoFilterType kind,
                   std::vector<std::wstring> names, int current)
        : m_name(name), m_key(key), m_kind(kind), m_names(std::move(names)), m_current(current) {}
    // Arms one operation and restarts its counter, so call numbers count from here; only that
    // numbered call throws, and later calls succeed.
    void ThrowOn(EOp op, int call) {
        m_op = op;
        m_call = call;
        m_calls = 0;
    }
    std::vector<int> m_wavelengths; // SetLineWavelength calls, in order

    CVoStringW GetDeviceName() override { return Call(eName, CVoStringW(m_name.c_str())); }
    CVoStringW GetDeviceKey() override { return Call(eKey, CVoStringW(m_key.c_str())); }
    // Position and line counts both come from the size of the names.
    void GetPositionCount(int& count) override { count = Call(ePositionCount, Count()); }
    int GetCurrentPosition(int& position) override {
        position = Call(eCurrentPosition, m_current);
        return 0;
    }
    void GetFilterName(int position, CVoStringW& name) override {
        name = Call(eFilterName, At(position));
    }
    // An out-of-range position is skipped, but the call still goes through Call so the nth write
    // can throw.
    int SetFilterName(int position, const wchar_t* name) override {
        if (Call(eSetFilterName, position >= 0 && position < Count()))
            m_names[position] = name;
        return 0;
    }
    // Zero-based position 1 is fixed and every other one is changeable, so the object holds a
    // reserved middle position.
    bool IsPositionChangeable(int position) override { return Call(eChangeable, position != 1); }
    void GetChangerKind(EVoFilterType& kind) override { kind = Call(eKind, m_kind); }
    void GetLineCount(int& count) override { count = Call(eLineCount, Count()); }
    void GetLineName(int line, CVoStringW& name) override { name = Call(eLineName, At(line)); }
    // Line names are not stored; the call exists only to be counted and thrown on.
    void SetLineName(int line, const wchar_t*) override { Call(eSetLineName, line); }
    // Records each wavelength sent; a throwing call records nothing.
    void SetLineWavelength(int, int nm) override {
        m_wavelengths.push_back(Call(eSetLineWavelength, nm));
    }

private:
    // Every member's result passes through here: calls of the armed operation are counted, and the
    // one whose count equals the chosen number throws instead of returning.
    template <class T> T Call(EOp op, T result) {
        if (op == m_op && ++m_calls == m_call)
            throw std::runtime_error("device failure");
        return result;
    }
    int Count() const { return static_cast<int>(m_names.size()); }
    // Gives empty text for an index outside the names.
    CVoStringW At(int i) const {
        return i >= 0 && i < Count() ? CVoStringW(m_names[i].c_str()) : CVoStringW();
    }

    std::wstring m_name, m_key;
    EVoFilterType m_kind;
    std::vector<std::wstring> m_names;
    int m_current;
    EOp m_op = eNone;
    int m_call = 0;
    int m_calls = 0;
};

// Everything a device member may change in the object.
struct SState {
    std::vector<std::wstring> names;
    std::vector<int> types;
    std::vector<bool> changeable;
    int placement = 0;
    std::wstring changerName, deviceName;
    int changerType = 0;
    int reportedPosition = 0;
    // Two snapshots are equal only when every position field and every changer field match.
    bool operator==(const SState& o) const {
        return names == o.names && types == o.types && changeable == o.changeable &&
               placement == o.placement && changerName == o.changerName &&
               deviceName == o.deviceName && changerType == o.changerType &&
               reportedPosition == o.reportedPosition;
    }
};

// gtest prints this on a mismatch; positions are shown only as a count.
void PrintTo(const SState& s, std::ostream* out) {
    *out << s.names.size() << " positions, placement " << s.placement << ", kind " << s.changerType
         << ", at " << s.reportedPosition;
}

// Snapshots everything a device member may change, reading positions through the zero-based
// GetPosition.
SState StateOf(CVoFilterDialog& d) {
    SState s;
    for (int i = 0; i < d.GetPositionCount(); ++i) {
        const CFilterItem& p = *d.GetPosition(i);
        s.names.push_back(W(p.m_cOpticalFilter.GetName()));
        s.types.push_back(p.m_eFilterType);
        s.changeable.push_back(p.m_bChangeable);
    }
    s.placement = d.GetPlacement();
    s.changerName = W(d.GetChangerName());
    s.deviceName = W(d.GetDeviceName());
    s.changerType = d.GetChangerType();
    s.reportedPosition = d.GetReportedPosition();
    return s;
}

using Member = bool (*)(CVoFilterDialog&, CHostileDevice&);

// Each wrapper puts one device-facing member behind the same signature so the table can name it;
// writes into a changer use logical id 0.
bool AllFromChanger(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateAllFromFilterDevice(&device);
}
bool NamesFromChanger(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateNamesFromFilterDevice(&device);
}
bool IntoChanger(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateFilterDevice(&device, 0);
}
bool AllFromLaser(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateAllFromMultiLaserDevice(&device);
}
bool NamesFromLaser(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateNameFromMultiLaserDevice(&device);
}
bool IntoLaser(CVoFilterDialog& d, CHostileDevice& device) {
    return d.UpdateMultiLaserDevice(&device);
}

struct SThrowCase {
    const char* label;
    Member member;
    bool laser; // the object mirrors a multi-laser unit
    EOp op;
    int call; // the call that throws; later ones are part way through the positions
};

void PrintTo(const SThrowCase& c, std::ostream* out) {
    *out << c.label;
}

// Each row picks a member and the numbered call of one operation that throws; rows with call 2 or
// 3 throw after earlier positions or lines were already read or written, which must still leave
// the object as it was.
constexpr SThrowCase kThrowCases[] = {
    {"AllFromChanger_Name", &AllFromChanger, false, eName, 1},
    {"AllFromChanger_Key", &AllFromChanger, false, eKey, 1},
    {"AllFromChanger_Kind", &AllFromChanger, false, eKind, 1},
    {"AllFromChanger_CurrentPosition", &AllFromChanger, false, eCurrentPosition, 1},
    {"AllFromChanger_PositionCount", &AllFromChanger, false, ePositionCount, 1},
    {"AllFromChanger_SecondPositionCount", &AllFromChanger, false, ePositionCount, 2},
    {"AllFromChanger_ThirdFilterName", &AllFromChanger, false, eFilterName, 3},
    {"AllFromChanger_SecondChangeable", &AllFromChanger, false, eChangeable, 2},
    {"NamesFromChanger_PositionCount", &NamesFromChanger, false, ePositionCount, 1},
    {"NamesFromChanger_SecondFilterName", &NamesFromChanger, false, eFilterName, 2},
    {"NamesFromChanger_ThirdChangeable", &NamesFromChanger, false, eChangeable, 3},
    {"IntoChanger_Name", &IntoChanger, false, eName, 1},
    {"IntoChanger_SecondSetFilterName", &IntoChanger, false, eSetFilterName, 2},
    {"IntoChanger_SecondFilterName", &IntoChanger, false, eFilterName, 2},
    {"AllFromLaser_Name", &AllFromLaser, true, eName, 1},
    {"AllFromLaser_Key", &AllFromLaser, true, eKey, 1},
    {"AllFromLaser_LineCount", &AllFromLaser, true, eLineCount, 1},
    {"AllFromLaser_SecondLineCount", &AllFromLaser, true, eLineCount, 2},
    {"AllFromLaser_SecondLineName", &AllFromLaser, true, eLineName, 2},
    {"NamesFromLaser_LineCount", &NamesFromLaser, true, eLineCount, 1},
    {"NamesFromLaser_ThirdLineName", &NamesFromLaser, true, eLineName, 3},
    {"IntoLaser_SecondLineName", &IntoLaser, true, eSetLineName, 2},
    {"IntoLaser_SecondWavelength", &IntoLaser, true, eSetLineWavelength, 2},
};

class ChangerBoundary : public testing::Test {
protected:
    void SetUp() override {
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
        EnsureDatabaseLoaded();
        // The previous sink is kept so TearDown restores it instead of leaving this fixture's
        // Record installed.
        m_previousSink = SetErrorMessageSink(&Record);
        s_messages.clear();
    }
    void TearDown() override {
        SetErrorMessageSink(m_previousSink);
        CVoSimDeviceManager::Reset();
        g_sFilterDatabase = CVoFilterDatabase();
    }

    struct SMessage {
        HWND owner;
        std::wstring text;
    };
    static void Record(HWND owner, const CVoStringW& text) {
        s_messages.push_back({owner, W(text)});
    }
    // Static because the sink is a plain function pointer with no context to carry a member.
    static std::vector<SMessage> s_messages;
    PErrorMessageSink m_previousSink = nullptr;
    CTestStorage m_storage;
};

std::vector<ChangerBoundary::SMessage> ChangerBoundary::s_messages;

class DeviceThatThrows : public ChangerBoundary, public testing::WithParamInterface<SThrowCase> {};

TEST_P(DeviceThatThrows, LeavesTheObjectAsItWasAndTheModule) {
    const SThrowCase& c = GetParam();
    CVoFilterDialog d(nullptr);
    // The object as a device filled it: 3 positions, the middle one reserved.
    CHostileDevice first(L"Turret", L"Before", eVoFilterTypeFilterBlockTurret,
                         {L"DAPI", L"FITC", L"TRITC"}, 1);
    // The object is filled through the same interface the case exercises, so laser rows start from
    // a laser-read object.
    ASSERT_TRUE(c.laser ? d.UpdateAllFromMultiLaserDevice(&first)
                        : d.UpdateAllFromFilterDevice(&first));
    const SState before = StateOf(d);

    // The hostile device differs in name, key, kind, names and current position, so any partial
    // update changes the snapshot.
    CHostileDevice hostile(L"Other", L"After", eVoFilterTypeEmissionWheel,
                           {L"Cy5", L"B-2A", L"DAPI"}, 2);
    hostile.ThrowOn(c.op, c.call);
    testing::internal::CaptureStderr();
    const bool result = c.member(d, hostile);
    const std::string reported = testing::internal::GetCapturedStderr();

    // A throw must give false, an unchanged object, a report on stderr from changer_settings.cpp,
    // and no refused-name message.
    EXPECT_FALSE(result);
    EXPECT_EQ(before, StateOf(d));
    EXPECT_NE(std::string::npos, reported.find("changer_settings.cpp, line ")) << reported;
    EXPECT_TRUE(s_messages.empty()); // a failure of the device, not a refused name
}

// Each instance is named by its row's label.
INSTANTIATE_TEST_SUITE_P(Table, DeviceThatThrows, testing::ValuesIn(kThrowCases),
                         [](const testing::TestParamInfo<SThrowCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ChangerBoundary, LaserWavelengthsOutsideAnyOpticsAreNotSent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case gives the excitation edges and the wavelengths the laser receives: the range
    // centre is sent truncated, so 99999 to 100001 gives 100000, while the 1e300 and 200000 to
    // 200002 cases send nothing.
    const struct {
        double from, to;
        std::vector<int> sent;
    } cases[] = {
        {488, 489, {488}},
        {99999, 100001, {100000}},
        {1e300, 1e300, {}},
        {200000, 200002, {}},
        // Negative edges are open ends, and NaN is no point: the range is 0 to the open end
        // (-1) or nothing (0 to 0), whose centre truncates to 0.
        {-1e300, -1e300, {0}},
        {-3, -2, {0}},
        {nan, nan, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        CVoFilterDialog d(nullptr);
        d.SetFiltersCount(1, false);
        CVoOpticalFilterSpectrum ex;
        ex.AddPoint({VO_OFSP_FROM, c.from});
        ex.AddPoint({VO_OFSP_TO, c.to});
        // Put on the position directly: AddNewFilter refuses such a filter.
        d.GetPosition(0)->m_cOpticalFilter =
            CVoOpticalFilter(CVoStringW(L"Line"), VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                             VO_OFST_NARROWBANDPASS, 0, &ex, nullptr, nullptr);
        // A single empty line name gives one line; the write returns true even when no wavelength
        // is sent.
        CHostileDevice laser(L"Lasers", L"LU", eVoFilterTypeExcitationWheel, {L""}, 0);
        EXPECT_TRUE(d.UpdateMultiLaserDevice(&laser));
        EXPECT_EQ(c.sent, laser.m_wavelengths);
    }
}

TEST_F(ChangerBoundary, RefusedNamesAreReportedWithoutADialogToTheParent) {
    // Both a null and a non-null parent are tried, to show the owner is passed through as given.
    const HWND parents[] = {nullptr, reinterpret_cast<HWND>(0x1234)};
    for (const HWND parent : parents) {
        s_messages.clear();
        CVoSimFilterChangerDevice device(L"Wheel", L"EmWheel", eVoFilterTypeEmissionWheel, 3);
        CVoFilterDialog d(parent);
        ASSERT_TRUE(d.UpdateAllFromFilterDevice(&device));
        d.SetOneFilterName(1, CVoStringW(L"FITC"));
        d.SetOneFilterName(2, CVoStringW(L"TRITC"));
        device.RefuseFilterName(L"TRITC");
        EXPECT_FALSE(d.UpdateFilterDevice(&device, 0));
        ASSERT_EQ(1u, s_messages.size());
        // The message's owner is the object's parent handle exactly, null included.
        EXPECT_EQ(parent, s_messages[0].owner);
        EXPECT_EQ(L"Filter TRITC cannot be registered to position 2.\r\n", s_messages[0].text);
    }
}

// Device threads report positions while the owner's thread creates and destroys objects: a
// report must never touch an object that is going away (AddressSanitizer checks natively).
TEST(ChangerPositionReports, RaceNoObjectThatComesAndGoes) {
    std::atomic<bool> stop{false};
    std::atomic<unsigned> reports{0};
    std::vector<std::thread> reporters;
    // Two reporter threads run until stop is set, counting every report they make.
    for (int t = 0; t < 2; ++t) {
        reporters.emplace_back([&] {
            // A new object's kind is none until a device sets it: every report reaches it.
            for (unsigned p = 0; !stop.load(); ++p) {
                CVoFilterDialog::FilterChangerPositionChanged(eVoFilterTypeNone, p % 7);
                ++reports;
            }
        });
    }
    // Objects are created and destroyed at least 5000 times and until 1000 reports have been made,
    // with the break below as the upper bound.
    for (int i = 0; i < 5000 || reports.load() < 1000; ++i) {
        auto d = std::make_unique<CVoFilterDialog>(nullptr);
        d.reset();
        if (i > 200000)
            break; // the reporters never got to run: nothing more to learn
    }
    stop = true;
    for (std::thread& t : reporters)
        t.join();
    // Once every object is gone the current pointer must be null, and enough reports must have run
    // alongside.
    EXPECT_EQ(nullptr, CVoFilterDialog::s_pCurrentDialog.load());
    EXPECT_GE(reports.load(), 1000u);
}

} // namespace
