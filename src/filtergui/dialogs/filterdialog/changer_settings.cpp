// The changer object and the outside world: the setting string, filter changer and
// multi-laser devices, the device manager, position reports and the driver callback.
#include "filtergui/filter_dialog.h"
#include "filtergui/vo_dmapi.h"
#include "filtergui/vo_translation.h"

#include "current_dialog_lock.h"
#include "database/filter_rules.h"
#include "dialog_platform.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Pairs a placement with the word that stands for it in the setting string.
struct SPlacementWord {
    EVoOpticalFilterPlacement placement;
    const wchar_t* word;
};

// Read in both directions. GetChangerSetting writes the word of the current placement, and
// SetChangerSetting maps a word back; an unknown word reads as VO_OFP_NONE.
constexpr SPlacementWord kPlacementWords[] = {
    {VO_OFP_EXCITATION, L"Excitation"},   {VO_OFP_EMISSION, L"Emission"},
    {VO_OFP_FILTERBLOCK, L"FilterBlock"}, {VO_OFP_ILLUMINATOR, L"Illuminator"},
    {VO_OFP_CAMERACHIP, L"CameraChip"},
};

// Placement of the filters a changer of that kind holds.
EVoOpticalFilterPlacement PlacementOfKind(EVoFilterType kind) {
    switch (kind) {
    case eVoFilterTypeExcitationWheel:
    case eVoFilterTypeExcitationTurret:
        return VO_OFP_EXCITATION;
    case eVoFilterTypeEmissionWheel:
    case eVoFilterTypeEmissionTurret:
        return VO_OFP_EMISSION;
    case eVoFilterTypeFilterBlock:
    case eVoFilterTypeFilterBlockTurret:
        return VO_OFP_FILTERBLOCK;
    default:
        return VO_OFP_NONE; // an unknown kind fits no particular position
    }
}

// Names are compared on at most this many characters.
constexpr size_t kNameCompare = 256;

bool SameName(const wchar_t* a, const wchar_t* b) {
    // A null name counts as empty, so two nulls, or a null and an empty name, are equal.
    return std::wcsncmp(a ? a : L"", b ? b : L"", kNameCompare) == 0;
}

bool IsHiddenDevice(const CVoStringW& deviceName) {
    // A device name that begins with "$*" marks a hidden device, whose changer gets an empty name
    // in the Update functions.
    return deviceName.Find(L"$*") == 0;
}

// A position as a device names it: the database filter of that name, or empty.
void FillPosition(CFilterItem& position, const CVoStringW& name, bool changeable) {
    // The position is reset first, so a name not found by GetFilterInfoEx leaves it empty instead
    // of keeping the previous filter. The changeable flag is set either way.
    ResetFilterItem(position);
    EFilterType type = eFilterTypeDefault;
    CVoOpticalFilter filter;
    if (CVoFilterDialog::GetFilterInfoEx(name, &filter, &type)) {
        position.m_cOpticalFilter = filter;
        position.m_eFilterType = type;
    }
    position.m_bChangeable = changeable;
}

// The driver callback of the whole module and its context.
PVoDriverCallback s_pDriverCallback = nullptr;
// One callback and context for the whole module, replaced by each SetDriverCallback.
void* s_pDriverContext = nullptr;

void SendEvent(SVoDeviceEvent::EEventCode code, SVoDeviceEvent* event, int line) {
    // Without a callback the event is dropped.
    if (!s_pDriverCallback)
        return;
    try {
        s_pDriverCallback(code, event, s_pDriverContext);
    } catch (...) {
        // The application's callback must not take the module down with it.
        VO_Assert("true", __FILE__, line);
    }
}

} // namespace

bool CVoFilterDialog::GetChangerSetting(CVoStringW& setting) {
    // A changer without positions gives no setting: setting is left untouched and false is
    // returned.
    if (m_nPositionCount <= 0)
        return false;
    // For placement Emission and positions named A and B the setting becomes "Emission,A,B".
    for (const SPlacementWord& p : kPlacementWords) {
        if (p.placement == m_ePlacement)
            setting = p.word;
    }
    for (int i = 0; i < m_nPositionCount; ++i) {
        setting += L",";
        setting += m_pPositions[i].m_cOpticalFilter.GetName();
    }
    return true;
}

void CVoFilterDialog::SetChangerSetting(const CVoStringW& setting) {
    // The database must be loaded before position names are looked up in it.
    EnsureDatabaseLoaded();
    // A setting without a comma is ignored entirely, placement included.
    const int comma = setting.Find(L',');
    if (comma < 0)
        return;
    const CVoStringW word = setting.Left(comma);
    m_ePlacement = VO_OFP_NONE;
    for (const SPlacementWord& p : kPlacementWords) {
        if (word == p.word)
            m_ePlacement = p.placement;
    }
    // Names are split at every ",": a name holding a comma cannot be stored in this format.
    int start = comma + 1;
    // Fields fill positions in order. Fields past m_nPositionCount are ignored, and positions past
    // the last field keep their filter. For example, "Emission,A,,B" with three positions sets A
    // at 0, leaves 1 as it was, and sets B at 2.
    for (int k = 0; k < m_nPositionCount && start <= setting.GetLength(); ++k) {
        int end = setting.Find(L',', start);
        if (end < 0)
            end = setting.GetLength();
        const CVoStringW field = setting.Mid(start, end - start);
        start = end + 1;
        CVoFilterDatabase& db = g_sFilterDatabase;
        // An empty field, or a name absent from the database, leaves that position's filter
        // unchanged; the first database match is taken.
        for (unsigned i = 0; !field.IsEmpty() && i < db.GetCount(); ++i) {
            if (db[i].m_cOpticalFilter.GetName() == field) {
                m_pPositions[k].m_cOpticalFilter = db[i].m_cOpticalFilter;
                break;
            }
        }
    }
}

// What a device call may change in the object, kept so that a device that throws leaves the
// object as it was before the call. Restoring only swaps and stores: it cannot fail.
struct CVoFilterDialog::SDeviceSync {
    // Takes a deep copy of the positions array and copies every other member a device call may
    // change, reading the atomics by value.
    explicit SDeviceSync(CVoFilterDialog& d)
        : m_d(d), m_positions(Copy(d.m_pPositions, d.m_nPositionCount)),
          m_count(d.m_nPositionCount), m_countFlag(d.m_bCountFlag), m_placement(d.m_ePlacement),
          m_placementFlag(d.m_bPositionFlag), m_kind(d.m_eChangerType.load()),
          m_actualPos(d.m_nActualPos.load()), m_changerName(d.m_strChangerName),
          m_deviceName(d.m_strDeviceName), m_mirrors(d.m_bMirrorsDevice) {}

    // The saved array is swapped back in, and the changed one goes to m_positions, which frees it
    // with the snapshot. The strings are swapped rather than assigned.
    void Restore() noexcept {
        CFilterItem* changed = m_d.m_pPositions;
        m_d.m_pPositions = m_positions.release();
        m_positions.reset(changed);
        m_d.m_nPositionCount = m_count;
        m_d.m_bCountFlag = m_countFlag;
        m_d.m_ePlacement = m_placement;
        m_d.m_bPositionFlag = m_placementFlag;
        m_d.m_eChangerType = m_kind;
        m_d.m_nActualPos = m_actualPos;
        std::swap(m_d.m_strChangerName, m_changerName);
        std::swap(m_d.m_strDeviceName, m_deviceName);
        m_d.m_bMirrorsDevice = m_mirrors;
    }

    // Runs body, a device call of d. An exception out of the caller's device is reported
    // with the line of the member it left, and the member fails without changing anything.
    template <class Body> static bool Guard(CVoFilterDialog& d, int line, Body body) noexcept {
        // If taking the snapshot throws, before stays null and nothing is restored, since body has
        // not run yet.
        std::unique_ptr<SDeviceSync> before;
        try {
            before = std::make_unique<SDeviceSync>(d);
            return body();
        } catch (...) {
            if (before)
                before->Restore();
            VO_Assert("true", __FILE__, line);
            return false;
        }
    }

    // Marks the object as mirroring the device, then asks for the count. A count different from
    // the object's gives false and fills no position; otherwise each position is filled from the
    // device's name and changeable flag.
    static bool ReadChangerNames(CVoFilterDialog& d, IVoDeviceFilterChanger* device) {
        d.m_bMirrorsDevice = true;
        int count = 0;
        device->GetPositionCount(count);
        if (count != d.m_nPositionCount)
            return false;
        for (int i = 0; i < d.m_nPositionCount; ++i) {
            CVoStringW name;
            device->GetFilterName(i, name);
            FillPosition(d.m_pPositions[i], name, device->IsPositionChangeable(i));
        }
        return true;
    }

    // As ReadChangerNames for a multi-laser device, every line being changeable.
    static bool ReadLineNames(CVoFilterDialog& d, IVoDeviceMultiLaser* device) {
        d.m_bMirrorsDevice = true;
        int count = 0;
        device->GetLineCount(count);
        if (count != d.m_nPositionCount)
            return false;
        for (int i = 0; i < d.m_nPositionCount; ++i) {
            CVoStringW name;
            device->GetLineName(i, name);
            FillPosition(d.m_pPositions[i], name, true);
        }
        return true;
    }

private:
    // A null array copies as null; otherwise count items are copied element by element.
    static std::unique_ptr<CFilterItem[]> Copy(const CFilterItem* positions, int count) {
        if (!positions)
            return nullptr;
        std::unique_ptr<CFilterItem[]> copy(new CFilterItem[count]);
        std::copy(positions, positions + count, copy.get());
        return copy;
    }

    CVoFilterDialog& m_d;
    std::unique_ptr<CFilterItem[]> m_positions;
    int32_t m_count;
    bool m_countFlag;
    EVoOpticalFilterPlacement m_placement;
    bool m_placementFlag;
    EVoFilterType m_kind;
    int32_t m_actualPos;
    CVoStringW m_changerName;
    CVoStringW m_deviceName;
    bool m_mirrors;
};

bool CVoFilterDialog::UpdateAllFromFilterDevice(IVoDeviceFilterChanger* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__, [&] {
        m_strDeviceName = device->GetDeviceName();
        // A hidden device leaves the changer without a name; any other device is named by its
        // device key.
        SetChangerName(IsHiddenDevice(m_strDeviceName) ? CVoStringW() : device->GetDeviceKey());
        EVoFilterType kind = m_eChangerType;
        device->GetChangerKind(kind);
        m_eChangerType = kind;
        EVoOpticalFilterPlacement placement = PlacementOfKind(kind);
        // This device name forces the filter-block placement, whatever kind the device reports.
        if (m_strDeviceName == L"Ti Filter Block2")
            placement = VO_OFP_FILTERBLOCK;
        int position = 0;
        // The position is taken only when the call returns 0; otherwise m_nActualPos keeps its
        // value.
        if (device->GetCurrentPosition(position) == 0)
            m_nActualPos = position;
        // Passes the position on to the open dialog, if its changer is of the same kind.
        FilterChangerPositionChanged(m_eChangerType, static_cast<unsigned>(m_nActualPos.load()));
        SetChangerPosition(placement, false);
        int count = 0;
        device->GetPositionCount(count);
        // A negative or zero count gives zero positions.
        SetFiltersCount(count > 0 ? static_cast<unsigned>(count) : 0u, false);
        // The names are read after SetFiltersCount, so the count check in ReadChangerNames
        // compares against the new count.
        return SDeviceSync::ReadChangerNames(*this, device);
    });
}

bool CVoFilterDialog::UpdateNamesFromFilterDevice(IVoDeviceFilterChanger* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__,
                              [&] { return SDeviceSync::ReadChangerNames(*this, device); });
}

bool CVoFilterDialog::UpdateFilterDevice(IVoDeviceFilterChanger* device, unsigned logicalDeviceId) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__, [&] {
        const CVoStringW deviceName = device->GetDeviceName();
        // For these two device names, the loop checks before each position that the logical device
        // still exists.
        const bool duZ = deviceName == L"Du-Z Filter Block1" || deviceName == L"Du-Z Filter Block2";
        CVoStringW errors;
        for (int p = 0; p < m_nPositionCount; ++p) {
            if (duZ && logicalDeviceId != 0 && !DMApi::LogDev_GetInstance(logicalDeviceId))
                break; // the unit went away: positions done so far keep their result
            CVoStringW name = m_pPositions[p].m_cOpticalFilter.GetName();
            int status = 0;
            CVoStringW stored;
            // With a logical device id the name goes through the device manager, whose false
            // becomes a nonzero status. Either way the stored name is read back to compare.
            if (logicalDeviceId != 0) {
                status =
                    DMApi::FilterChanger_SetFilterName(logicalDeviceId, p, name.c_str()) ? 0 : 21;
                stored = DMApi::FilterChanger_GetFilterName(logicalDeviceId, p);
            } else {
                status = device->SetFilterName(p, name.c_str());
                device->GetFilterName(p, stored);
            }
            // A position asked to hold "Empty" that reads back empty counts as matching.
            if (name == L"Empty" && stored.IsEmpty())
                name.Empty();
            // A position passes only when the write reports status 0 and the name read back equals
            // the one sent.
            if (status == 0 && name == stored)
                continue;
            errors.AppendFormat(
                VO_GetTranslation(L"Filter %s cannot be registered to position %d.\r\n", __FILE__),
                name, p + 1);
        }
        // Errors of all positions are collected and shown in one message after the loop.
        if (errors.IsEmpty())
            return true;
        // Usually the dialog has closed by now: the user must still learn why the device shows
        // something else.
        const HWND dialog = m_hWnd;
        // When the dialog's window no longer exists, the message goes to its parent.
        ShowErrorMessage(dialog ? dialog : m_hParent, errors);
        return false;
    });
}

bool CVoFilterDialog::UpdateAllFromMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__, [&] {
        m_strDeviceName = device->GetDeviceName();
        int count = 0;
        device->GetLineCount(count);
        SetChangerName(IsHiddenDevice(m_strDeviceName) ? CVoStringW() : device->GetDeviceKey());
        m_eChangerType = eVoFilterTypeExcitationWheel;
        FilterChangerPositionChanged(eVoFilterTypeExcitationWheel, 0);
        SetChangerPosition(VO_OFP_EXCITATION, false);
        SetFiltersCount(count > 0 ? static_cast<unsigned>(count) : 0u, false);
        return SDeviceSync::ReadLineNames(*this, device);
    });
}

bool CVoFilterDialog::UpdateNameFromMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__,
                              [&] { return SDeviceSync::ReadLineNames(*this, device); });
}

bool CVoFilterDialog::UpdateMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    return SDeviceSync::Guard(*this, __LINE__, [&] {
        for (int i = 0; i < m_nPositionCount; ++i) {
            const CVoOpticalFilter& filter = m_pPositions[i].m_cOpticalFilter;
            const CVoStringW& name = filter.GetName();
            // Positions without a name, or named "Empty", are not written to the device.
            if (name.IsEmpty() || name == L"Empty")
                continue;
            device->SetLineName(i, name.c_str());
            if (const CVoOpticalFilterSpectrum* ex = filter.GetExcitationSpectrum()) {
                double lower = 0.0, upper = 0.0;
                ex->GetWavelenghtRange(lower, upper);
                // A centre that no laser has (a filter from an older file) is not sent.
                int centre = 0;
                // The line's wavelength is the centre of the excitation range: 485 to 495 gives
                // 490. It is sent only when WholeNanometres accepts that centre.
                if (WholeNanometres((lower + upper) * 0.5, centre))
                    device->SetLineWavelength(i, centre);
            }
        }
        return true;
    });
}

bool CVoFilterDialog::UpdateFilterChangerUserNames(CVoStringW oldName, CVoStringW newName) {
    const unsigned changers = DMApi::FilterChanger_GetCount();
    // Renames a filter in every changer that the device manager knows, at every position whose
    // name matches by SameName; the result is always true.
    for (unsigned c = 0; c < changers; ++c) {
        const CDMApi_LogDevId_FilterChanger id = DMApi::FilterChanger_GetId(c);
        // Every position the changer has: none skipped, none invented.
        const unsigned positions = DMApi::FilterChanger_GetPositionCount(id);
        for (unsigned p = 0; p < positions; ++p) {
            if (SameName(DMApi::FilterChanger_GetFilterName(id, p), oldName.c_str()))
                DMApi::FilterChanger_SetFilterName(id, p, newName.c_str());
        }
    }
    return true;
}

// The body is a function-try-block, so an exception from the lock or the notification is reported
// and never passed to the caller.
void CVoFilterDialog::FilterChangerPositionChanged(EVoFilterType kind, unsigned position) try {
    HWND window = nullptr;
    {
        // The lock holds while the current dialog is read and its position is stored.
        const std::lock_guard<std::mutex> lock(CurrentDialogLock());
        CVoFilterDialog* current = s_pCurrentDialog.load();
        // Only an open dialog whose changer is of the given kind takes the position.
        if (!current || current->m_eChangerType != kind)
            return;
        current->m_nActualPos = static_cast<int32_t>(position);
        window = current->m_hWnd;
    }
    // Sent outside the lock, so that no window procedure runs under it. A window that closed
    // meanwhile is no window any more: the system drops the message.
    if (window)
        NotifyWindow(window, WMU_SELECT_ACTUAL_POSITION);
} catch (...) {
    VO_Assert("true", __FILE__, __LINE__);
}

void CVoFilterDialog::SetDriverCallback(PVoDriverCallback callback, void* context) {
    // Passing a null callback stops all events of the module.
    s_pDriverCallback = callback;
    s_pDriverContext = context;
}

uint32_t CVoFilterDialog::SaveSettingsToRegistry() {
    // The database is saved first, then eSettingsSaved goes to the callback; the result is always
    // 1.
    g_sFilterDatabase.Save();
    SendEvent(SVoDeviceEvent::eSettingsSaved, nullptr, 2035);
    return 1;
}

// Every GUI event carries a record that is zero except for whether the parent is enabled; the
// result is always 0.
int CVoFilterDialog::SendGuiEvent(SVoDeviceEvent::EEventCode code, int line) {
    // Only the fields the framework expects from us are written; the rest of the record is
    // the framework's.
    SVoDeviceEvent event;
    std::memset(&event, 0, sizeof event);
    event.m_uParentEnabled = m_bParentEnabled ? 1 : 0;
    event.m_nReserved = 0;
    std::memset(event.m_aData, 0, sizeof event.m_aData);
    SendEvent(code, &event, line);
    return 0;
}

int CVoFilterDialog::DisableGUI() {
    // DisableGUI and EnableGUI differ only in the event code they send.
    return SendGuiEvent(SVoDeviceEvent::eDisableGUI, 1001);
}

int CVoFilterDialog::EnableGUI() {
    return SendGuiEvent(SVoDeviceEvent::eEnableGUI, 1023);
}
