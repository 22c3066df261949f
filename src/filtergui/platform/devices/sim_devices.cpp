/*
 * Simulates two kinds of hardware for tests: a filter changer and a multi-laser. Each keeps its
 * settings in a private SImpl, along with a log of every write made through its device interface.
 * All methods take the device manager's state lock through Lock, so one mutex guards both the
 * devices and the manager's changers. A filter changer can be bound to a manager changer by id;
 * from then on its filter names are read from and written to that changer's slots. Such a write
 * must pass the device's own name policy and then the changer's. Setters configure what a device
 * reports, and the Get...Writes methods return copies of the logs.
 */
#include "filtergui/vo_dmapi.h"

#include "sim_state.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using namespace vo_sim;

namespace {

// The devices share the device manager's lock: a bound device works on the manager's state,
// and device code may call from any thread.
std::unique_lock<std::mutex> Lock() {
    // The lock is moved out to the caller and held until its guard goes out of scope. std::mutex
    // is not recursive, so nothing called while the lock is held may call Lock again.
    return std::unique_lock<std::mutex>(State().m_cLock);
}

size_t Slots(int count) {
    // Negative counts give no slots; for example, SetPositionCount(-2) leaves no names, while
    // GetPositionCount still reports -2.
    return count > 0 ? static_cast<size_t>(count) : 0;
}

bool Inside(int index, size_t size) {
    // Checked as an int first, so a negative index never turns into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace

// ---- Filter changer ------------------------------------------------------------------------

struct CVoSimFilterChangerDevice::SImpl {
    std::wstring m_strName;
    std::wstring m_strKey;
    EVoFilterType m_eKind = eVoFilterTypeNone;
    int m_nCount = 0;
    // When false, GetPositionCount leaves the caller's variable untouched, simulating a device
    // that does not report its count.
    bool m_bReportsCount = true;
    int m_nPosition = 0;
    // GetCurrentPosition returns this as it is; neither it nor m_nPosition is checked against the
    // count.
    int m_nPositionStatus = 0;
    std::vector<std::wstring> m_aNames;
    // One flag per position, kept the same length as m_aNames by SetPositionCount.
    std::vector<bool> m_aChangeable;
    SNamePolicy m_cPolicy;
    // 0 means unbound, in which case m_aNames holds the names.
    CDMApi_LogDevId_FilterChanger m_uBoundId = 0;
    std::vector<SVoSimNameWrite> m_aWrites;

    // The changer whose names the device uses, null when unbound or when it is gone.
    SChanger* Bound() const { return m_uBoundId ? FindChanger(State(), m_uBoundId) : nullptr; }

    // Returns an eVoSimName status. When bound, the position is checked against the changer's
    // slots, not m_nCount, and the name passes both policies in turn. For example, a device limit
    // of 6 and a changer limit of 3 turn L"Yellow1" into L"Yellow" and then L"Yel". A bound id
    // whose changer is gone reports a bad position. When unbound, only the device's own policy
    // applies.
    int WriteName(int position, const wchar_t* name) {
        if (m_uBoundId) {
            SChanger* c = Bound();
            if (!c || !Inside(position, c->m_aNames.size()))
                return eVoSimNameBadPosition;
            std::wstring ours, stored;
            if (!name || !m_cPolicy.Apply(name, ours) || !c->m_cPolicy.Apply(ours, stored))
                return eVoSimNameRefused;
            // An empty result clears the changer's slot.
            c->StoreName(static_cast<unsigned>(position), stored);
            return eVoSimNameAccepted;
        }
        if (!Inside(position, m_aNames.size()))
            return eVoSimNameBadPosition;
        std::wstring stored;
        if (!name || !m_cPolicy.Apply(name, stored))
            return eVoSimNameRefused;
        m_aNames[position] = stored;
        return eVoSimNameAccepted;
    }
};

CVoSimFilterChangerDevice::CVoSimFilterChangerDevice(const wchar_t* deviceName, const wchar_t* key,
                                                     EVoFilterType kind, int positions)
    : m_pImpl(std::make_unique<SImpl>()) {
    m_pImpl->m_strName = Text(deviceName);
    m_pImpl->m_strKey = Text(key);
    m_pImpl->m_eKind = kind;
    // Sizes the names and changeable flags; it takes the lock like any other setter.
    SetPositionCount(positions);
}

CVoSimFilterChangerDevice::~CVoSimFilterChangerDevice() = default;

CVoStringW CVoSimFilterChangerDevice::GetDeviceName() {
    auto guard = Lock();
    return CVoStringW(m_pImpl->m_strName.c_str());
}

CVoStringW CVoSimFilterChangerDevice::GetDeviceKey() {
    auto guard = Lock();
    return CVoStringW(m_pImpl->m_strKey.c_str());
}

void CVoSimFilterChangerDevice::GetPositionCount(int& count) {
    auto guard = Lock();
    if (m_pImpl->m_bReportsCount)
        count = m_pImpl->m_nCount;
}

int CVoSimFilterChangerDevice::GetCurrentPosition(int& position) {
    auto guard = Lock();
    position = m_pImpl->m_nPosition;
    return m_pImpl->m_nPositionStatus;
}

void CVoSimFilterChangerDevice::GetFilterName(int position, CVoStringW& name) {
    auto guard = Lock();
    name.Empty();
    if (m_pImpl->m_uBoundId) {
        const SChanger* c = m_pImpl->Bound();
        // The negative check comes before NameAt, which takes an unsigned position; an
        // out-of-range position or a gone changer leaves the name empty.
        const std::wstring* n = c && position >= 0 ? c->NameAt(position) : nullptr;
        if (n)
            name = n->c_str();
    } else if (Inside(position, m_pImpl->m_aNames.size())) {
        name = m_pImpl->m_aNames[position].c_str();
    }
}

int CVoSimFilterChangerDevice::SetFilterName(int position, const wchar_t* name) {
    auto guard = Lock();
    const int status = m_pImpl->WriteName(position, name);
    // Logged whatever the outcome, with the name as passed before any policy, so tests can compare
    // the requested name with the stored one.
    m_pImpl->m_aWrites.push_back({position, CVoStringW(name), status});
    return status;
}

bool CVoSimFilterChangerDevice::IsPositionChangeable(int position) {
    auto guard = Lock();
    // Positions out of range report not changeable.
    return Inside(position, m_pImpl->m_aChangeable.size()) && m_pImpl->m_aChangeable[position];
}

void CVoSimFilterChangerDevice::GetChangerKind(EVoFilterType& kind) {
    auto guard = Lock();
    kind = m_pImpl->m_eKind;
}

void CVoSimFilterChangerDevice::SetDeviceName(const wchar_t* name) {
    auto guard = Lock();
    m_pImpl->m_strName = Text(name);
}

void CVoSimFilterChangerDevice::SetDeviceKey(const wchar_t* key) {
    auto guard = Lock();
    m_pImpl->m_strKey = Text(key);
}

void CVoSimFilterChangerDevice::SetChangerKind(EVoFilterType kind) {
    auto guard = Lock();
    m_pImpl->m_eKind = kind;
}

void CVoSimFilterChangerDevice::SetPositionCount(int count) {
    auto guard = Lock();
    m_pImpl->m_nCount = count;
    m_pImpl->m_aNames.resize(Slots(count));
    // Shrinking drops names and flags past the new count; growing keeps existing flags and marks
    // the new ones changeable.
    m_pImpl->m_aChangeable.resize(Slots(count), true);
}

void CVoSimFilterChangerDevice::SetReportsPositionCount(bool reports) {
    auto guard = Lock();
    m_pImpl->m_bReportsCount = reports;
}

void CVoSimFilterChangerDevice::SetCurrentPosition(int position, int status) {
    auto guard = Lock();
    m_pImpl->m_nPosition = position;
    m_pImpl->m_nPositionStatus = status;
}

// Sets a name as the hardware would already hold it, bypassing both policies and the write log.
// When bound, StoreName does the upper bounds check.
void CVoSimFilterChangerDevice::SetStoredFilterName(int position, const wchar_t* name) {
    auto guard = Lock();
    if (m_pImpl->m_uBoundId) {
        if (SChanger* c = m_pImpl->Bound(); c && position >= 0)
            c->StoreName(static_cast<unsigned>(position), Text(name));
    } else if (Inside(position, m_pImpl->m_aNames.size())) {
        m_pImpl->m_aNames[position] = Text(name);
    }
}

void CVoSimFilterChangerDevice::SetPositionChangeable(int position, bool changeable) {
    auto guard = Lock();
    if (Inside(position, m_pImpl->m_aChangeable.size()))
        m_pImpl->m_aChangeable[position] = changeable;
}

void CVoSimFilterChangerDevice::RefuseFilterName(const wchar_t* name) {
    auto guard = Lock();
    // Applied by SetFilterName through WriteName, before any policy of a bound changer.
    m_pImpl->m_cPolicy.m_aRefused.push_back(Text(name));
}

void CVoSimFilterChangerDevice::SetStoredNameLength(unsigned maxChars) {
    auto guard = Lock();
    m_pImpl->m_cPolicy.m_uMaxLength = maxChars;
}

void CVoSimFilterChangerDevice::BindToChanger(CDMApi_LogDevId_FilterChanger id) {
    auto guard = Lock();
    // Not checked against the manager; an unknown id makes reads come back empty and writes fail
    // with a bad position.
    m_pImpl->m_uBoundId = id;
}

std::vector<SVoSimNameWrite> CVoSimFilterChangerDevice::GetNameWrites() const {
    auto guard = Lock();
    // Returns a copy, so it can be read after the lock is released.
    return m_pImpl->m_aWrites;
}

// ---- Multi-laser ---------------------------------------------------------------------------

struct CVoSimMultiLaserDevice::SImpl {
    std::wstring m_strName;
    std::wstring m_strKey;
    int m_nCount = 0;
    bool m_bReportsCount = true;
    std::vector<std::wstring> m_aNames;
    // One wavelength per line, where -1 means unset.
    std::vector<int> m_aWavelengths;
    std::vector<SVoSimLineNameWrite> m_aNameWrites;
    std::vector<SVoSimWavelengthWrite> m_aWavelengthWrites;
};

CVoSimMultiLaserDevice::CVoSimMultiLaserDevice(const wchar_t* deviceName, const wchar_t* key,
                                               int lines)
    : m_pImpl(std::make_unique<SImpl>()) {
    m_pImpl->m_strName = Text(deviceName);
    m_pImpl->m_strKey = Text(key);
    SetLineCount(lines);
}

CVoSimMultiLaserDevice::~CVoSimMultiLaserDevice() = default;

CVoStringW CVoSimMultiLaserDevice::GetDeviceName() {
    auto guard = Lock();
    return CVoStringW(m_pImpl->m_strName.c_str());
}

CVoStringW CVoSimMultiLaserDevice::GetDeviceKey() {
    auto guard = Lock();
    return CVoStringW(m_pImpl->m_strKey.c_str());
}

void CVoSimMultiLaserDevice::GetLineCount(int& count) {
    auto guard = Lock();
    // As with the filter changer, the caller's variable is left untouched when counts are not
    // reported.
    if (m_pImpl->m_bReportsCount)
        count = m_pImpl->m_nCount;
}

void CVoSimMultiLaserDevice::GetLineName(int line, CVoStringW& name) {
    auto guard = Lock();
    name.Empty();
    if (Inside(line, m_pImpl->m_aNames.size()))
        name = m_pImpl->m_aNames[line].c_str();
}

void CVoSimMultiLaserDevice::SetLineName(int line, const wchar_t* name) {
    auto guard = Lock();
    // Logged before the bounds check, so writes to lines that do not exist are recorded too while
    // the names stay as they are.
    m_pImpl->m_aNameWrites.push_back({line, CVoStringW(name)});
    if (Inside(line, m_pImpl->m_aNames.size()))
        m_pImpl->m_aNames[line] = Text(name);
}

void CVoSimMultiLaserDevice::SetLineWavelength(int line, int wavelengthNm) {
    auto guard = Lock();
    // Also logged before the bounds check, like names.
    m_pImpl->m_aWavelengthWrites.push_back({line, wavelengthNm});
    if (Inside(line, m_pImpl->m_aWavelengths.size()))
        m_pImpl->m_aWavelengths[line] = wavelengthNm;
}

void CVoSimMultiLaserDevice::SetDeviceName(const wchar_t* name) {
    auto guard = Lock();
    m_pImpl->m_strName = Text(name);
}

void CVoSimMultiLaserDevice::SetDeviceKey(const wchar_t* key) {
    auto guard = Lock();
    m_pImpl->m_strKey = Text(key);
}

void CVoSimMultiLaserDevice::SetLineCount(int count) {
    auto guard = Lock();
    m_pImpl->m_nCount = count;
    m_pImpl->m_aNames.resize(Slots(count));
    // New lines start at -1, and existing values are kept.
    m_pImpl->m_aWavelengths.resize(Slots(count), -1);
}

void CVoSimMultiLaserDevice::SetReportsLineCount(bool reports) {
    auto guard = Lock();
    m_pImpl->m_bReportsCount = reports;
}

void CVoSimMultiLaserDevice::SetStoredLineName(int line, const wchar_t* name) {
    auto guard = Lock();
    // Bypasses the write log, setting the name as the hardware would already hold it.
    if (Inside(line, m_pImpl->m_aNames.size()))
        m_pImpl->m_aNames[line] = Text(name);
}

int CVoSimMultiLaserDevice::GetLineWavelength(int line) const {
    auto guard = Lock();
    // Gives -1 both for an unset line and for one out of range.
    return Inside(line, m_pImpl->m_aWavelengths.size()) ? m_pImpl->m_aWavelengths[line] : -1;
}

std::vector<SVoSimLineNameWrite> CVoSimMultiLaserDevice::GetLineNameWrites() const {
    auto guard = Lock();
    return m_pImpl->m_aNameWrites;
}

std::vector<SVoSimWavelengthWrite> CVoSimMultiLaserDevice::GetWavelengthWrites() const {
    auto guard = Lock();
    return m_pImpl->m_aWavelengthWrites;
}
