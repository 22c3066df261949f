// The changer object and the outside world: the setting string, filter changer and
// multi-laser devices, the device manager, position reports and the driver callback.
#include "filtergui/filter_dialog.h"
#include "filtergui/vo_dmapi.h"
#include "filtergui/vo_translation.h"

#include "dialog_platform.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

struct SPlacementWord {
    EVoOpticalFilterPlacement placement;
    const wchar_t* word;
};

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

constexpr size_t kNameCompare = 256;

bool SameName(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a ? a : L"", b ? b : L"", kNameCompare) == 0;
}

bool IsHiddenDevice(const CVoStringW& deviceName) {
    return deviceName.Find(L"$*") == 0;
}

// A position as a device names it: the database filter of that name, or empty.
void FillPosition(CFilterItem& position, const CVoStringW& name, bool changeable) {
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
void* s_pDriverContext = nullptr;

void SendEvent(SVoDeviceEvent::EEventCode code, SVoDeviceEvent* event, int line) {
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
    if (m_nPositionCount <= 0)
        return false;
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
    EnsureDatabaseLoaded();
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
    for (int k = 0; k < m_nPositionCount && start <= setting.GetLength(); ++k) {
        int end = setting.Find(L',', start);
        if (end < 0)
            end = setting.GetLength();
        const CVoStringW field = setting.Mid(start, end - start);
        start = end + 1;
        CVoFilterDatabase& db = g_sFilterDatabase;
        for (unsigned i = 0; !field.IsEmpty() && i < db.GetCount(); ++i) {
            if (db[i].m_cOpticalFilter.GetName() == field) {
                m_pPositions[k].m_cOpticalFilter = db[i].m_cOpticalFilter;
                break;
            }
        }
    }
}

bool CVoFilterDialog::UpdateAllFromFilterDevice(IVoDeviceFilterChanger* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    m_strDeviceName = device->GetDeviceName();
    SetChangerName(IsHiddenDevice(m_strDeviceName) ? CVoStringW() : device->GetDeviceKey());
    EVoFilterType kind = m_eChangerType;
    device->GetChangerKind(kind);
    m_eChangerType = kind;
    EVoOpticalFilterPlacement placement = PlacementOfKind(kind);
    if (m_strDeviceName == L"Ti Filter Block2")
        placement = VO_OFP_FILTERBLOCK;
    int position = 0;
    if (device->GetCurrentPosition(position) == 0)
        m_nActualPos = position;
    FilterChangerPositionChanged(m_eChangerType, static_cast<unsigned>(m_nActualPos.load()));
    SetChangerPosition(placement, false);
    int count = 0;
    device->GetPositionCount(count);
    SetFiltersCount(count > 0 ? static_cast<unsigned>(count) : 0u, false);
    return UpdateNamesFromFilterDevice(device);
}

bool CVoFilterDialog::UpdateNamesFromFilterDevice(IVoDeviceFilterChanger* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    m_bMirrorsDevice = true;
    int count = 0;
    device->GetPositionCount(count);
    if (count != m_nPositionCount)
        return false;
    for (int i = 0; i < m_nPositionCount; ++i) {
        CVoStringW name;
        device->GetFilterName(i, name);
        FillPosition(m_pPositions[i], name, device->IsPositionChangeable(i));
    }
    return true;
}

bool CVoFilterDialog::UpdateFilterDevice(IVoDeviceFilterChanger* device, unsigned logicalDeviceId) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    const CVoStringW deviceName = device->GetDeviceName();
    const bool duZ = deviceName == L"Du-Z Filter Block1" || deviceName == L"Du-Z Filter Block2";
    CVoStringW errors;
    for (int p = 0; p < m_nPositionCount; ++p) {
        if (duZ && logicalDeviceId != 0 && !DMApi::LogDev_GetInstance(logicalDeviceId))
            break; // the unit went away: positions done so far keep their result
        CVoStringW name = m_pPositions[p].m_cOpticalFilter.GetName();
        int status = 0;
        CVoStringW stored;
        if (logicalDeviceId != 0) {
            status = DMApi::FilterChanger_SetFilterName(logicalDeviceId, p, name.c_str()) ? 0 : 21;
            stored = DMApi::FilterChanger_GetFilterName(logicalDeviceId, p);
        } else {
            status = device->SetFilterName(p, name.c_str());
            device->GetFilterName(p, stored);
        }
        if (name == L"Empty" && stored.IsEmpty())
            name.Empty();
        if (status == 0 && name == stored)
            continue;
        errors.AppendFormat(
            VO_GetTranslation(L"Filter %s cannot be registered to position %d.\r\n", __FILE__),
            name, p + 1);
    }
    if (errors.IsEmpty())
        return true;
    if (m_hWnd)
        ShowErrorMessage(m_hWnd, errors);
    return false;
}

bool CVoFilterDialog::UpdateAllFromMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    m_strDeviceName = device->GetDeviceName();
    int count = 0;
    device->GetLineCount(count);
    SetChangerName(IsHiddenDevice(m_strDeviceName) ? CVoStringW() : device->GetDeviceKey());
    m_eChangerType = eVoFilterTypeExcitationWheel;
    FilterChangerPositionChanged(eVoFilterTypeExcitationWheel, 0);
    SetChangerPosition(VO_OFP_EXCITATION, false);
    SetFiltersCount(count > 0 ? static_cast<unsigned>(count) : 0u, false);
    return UpdateNameFromMultiLaserDevice(device);
}

bool CVoFilterDialog::UpdateNameFromMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    m_bMirrorsDevice = true;
    int count = 0;
    device->GetLineCount(count);
    if (count != m_nPositionCount)
        return false;
    for (int i = 0; i < m_nPositionCount; ++i) {
        CVoStringW name;
        device->GetLineName(i, name);
        FillPosition(m_pPositions[i], name, true);
    }
    return true;
}

bool CVoFilterDialog::UpdateMultiLaserDevice(IVoDeviceMultiLaser* device) {
    EnsureDatabaseLoaded();
    if (!device)
        return false;
    for (int i = 0; i < m_nPositionCount; ++i) {
        const CVoOpticalFilter& filter = m_pPositions[i].m_cOpticalFilter;
        const CVoStringW& name = filter.GetName();
        if (name.IsEmpty() || name == L"Empty")
            continue;
        device->SetLineName(i, name.c_str());
        if (const CVoOpticalFilterSpectrum* ex = filter.GetExcitationSpectrum()) {
            double lower = 0.0, upper = 0.0;
            ex->GetWavelenghtRange(lower, upper);
            device->SetLineWavelength(i, static_cast<int>((lower + upper) * 0.5));
        }
    }
    return true;
}

bool CVoFilterDialog::UpdateFilterChangerUserNames(CVoStringW oldName, CVoStringW newName) {
    const unsigned changers = DMApi::FilterChanger_GetCount();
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

void CVoFilterDialog::FilterChangerPositionChanged(EVoFilterType kind, unsigned position) {
    CVoFilterDialog* current = s_pCurrentDialog.load();
    if (!current || current->m_eChangerType != kind)
        return;
    current->m_nActualPos = static_cast<int32_t>(position);
    if (current->m_hWnd)
        NotifyWindow(current->m_hWnd, WMU_SELECT_ACTUAL_POSITION);
}

void CVoFilterDialog::SetDriverCallback(PVoDriverCallback callback, void* context) {
    s_pDriverCallback = callback;
    s_pDriverContext = context;
}

uint32_t CVoFilterDialog::SaveSettingsToRegistry() {
    g_sFilterDatabase.Save();
    SendEvent(SVoDeviceEvent::eSettingsSaved, nullptr, 2035);
    return 1;
}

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
    return SendGuiEvent(SVoDeviceEvent::eDisableGUI, 1001);
}

int CVoFilterDialog::EnableGUI() {
    return SendGuiEvent(SVoDeviceEvent::eEnableGUI, 1023);
}
