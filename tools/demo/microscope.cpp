/*
 * Builds the demo's simulated microscope: three filter changers registered with the simulated
 * device manager and bound to devices, plus a laser unit kept only as a device. Each one's setting
 * string is read through a CVoFilterDialog that is never shown. Configure runs a real dialog on
 * one changer and writes the result back into its device. PlanChannels gathers the turret and the
 * lasers into two dialogs for the channel planner. The constructor first makes sure the laser
 * filters exist, because the laser unit's line names use the same names, and the destructor
 * removes what was registered.
 */
#include "microscope.h"

#include <algorithm>
#include <iterator>

namespace {

// The laser unit's lines, one position each, in this order.
constexpr int kLaserLinesNm[] = {405, 488, 561, 640};

CVoStringW LaserFilterName(int wavelengthNm) {
    return CVoStringW::Formatted(L"Laser %d nm", wavelengthNm);
}

// The catalogues have no filter per laser line, so the demo keeps its own as user filters:
// a lone Peak at the line (a line source to the collection figures), which is also the
// wavelength the laser unit is told.
void EnsureLaserFilters() {
    // Tracks whether any filter was added, so the settings are saved only then and not on every
    // run.
    bool added = false;
    for (const int nm : kLaserLinesNm) {
        const CVoStringW name = LaserFilterName(nm);
        // A filter already known by this name is left as it is.
        if (CVoFilterDialog::GetFilterInfo(name, nullptr))
            continue;
        CVoOpticalFilterSpectrum excitation;
        excitation.AddPoint({VO_OFSP_PEAK, static_cast<double>(nm)});
        const uint32_t colour = VO_RGBFromWavelength(nm);
        CVoOpticalFilter filter;
        // A filter counts as added only when CreateFilter succeeds and AddNewFilter returns 0.
        if (CVoFilterDialog::CreateFilter(&filter, name.c_str(), VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                                          VO_OFST_NARROWBANDPASS, &excitation, nullptr, nullptr,
                                          &colour) &&
            CVoFilterDialog::AddNewFilter(&filter, false) == 0)
            added = true;
    }
    if (added)
        CVoFilterDialog::SaveSettingsToRegistry();
}

// Any type not listed here, eVoFilterTypeNone among them, is shown as "Changer".
const wchar_t* KindName(EVoFilterType kind) {
    switch (kind) {
    case eVoFilterTypeExcitationWheel:
        return L"Excitation wheel";
    case eVoFilterTypeEmissionWheel:
        return L"Emission wheel";
    case eVoFilterTypeFilterBlock:
        return L"Filter block";
    case eVoFilterTypeEmissionTurret:
        return L"Emission turret";
    case eVoFilterTypeExcitationTurret:
        return L"Excitation turret";
    case eVoFilterTypeFilterBlockTurret:
        return L"Filter block turret";
    default:
        return L"Changer";
    }
}

} // namespace

CDemoMicroscope::CDemoMicroscope() {
    EnsureLaserFilters();
    // The back() that follows is this turret; its position 5 is the sixth, named Empty.
    AddFilterChanger(L"Cube turret", L"Filter Block Turret", eVoFilterTypeFilterBlockTurret,
                     {L"DAPI", L"FITC", L"TRITC", L"Cy5 HYQ", L"B-2A", L"Empty"});
    // The last turret position holds no cube and must stay free.
    m_aChangers.back()->m_pChanger->SetPositionChangeable(5, false);
    AddFilterChanger(L"Excitation filter wheel", L"Excitation Wheel", eVoFilterTypeExcitationWheel,
                     {L"EX340/10", L"EX380/10", L"EX405/10", L"EX440/10", L"EX470/40", L"EX490/20",
                      L"EX546/10", L"EX565/25", L"EX620/60", L"EX710/75"});
    AddFilterChanger(L"Emission filter wheel", L"Emission Wheel", eVoFilterTypeEmissionWheel,
                     {L"EM400", L"EM460/25", L"EM510/20", L"EM525/50", L"EM535/30", L"EM593/40",
                      L"EM628/32", L"EM700/75"});
    AddLaserUnit(L"Laser unit", L"Multi-Laser Unit");
}

CDemoMicroscope::~CDemoMicroscope() {
    // Only changers with a device manager id are removed; the laser unit's id stays 0.
    for (const auto& changer : m_aChangers) {
        if (changer->m_uId)
            CVoSimDeviceManager::RemoveFilterChanger(changer->m_uId);
    }
}

void CDemoMicroscope::AddFilterChanger(const wchar_t* title, const wchar_t* key, EVoFilterType kind,
                                       const std::vector<const wchar_t*>& names) {
    auto changer = std::make_unique<SDemoChanger>();
    changer->m_strTitle = title;
    changer->m_nPositions = static_cast<int>(names.size());
    // The changer is registered first, because its GUI text and position names are set through its
    // id.
    changer->m_uId = CVoSimDeviceManager::AddFilterChanger(key, names.size());
    CVoSimDeviceManager::SetGUIText(changer->m_uId, title);
    for (size_t p = 0; p < names.size(); ++p)
        CVoSimDeviceManager::SetPositionName(changer->m_uId, static_cast<unsigned>(p), names[p]);
    // Bound, the device reads and writes the device manager's names, as a real driver does.
    changer->m_pChanger = std::make_unique<CVoSimFilterChangerDevice>(
        title, key, kind, static_cast<int>(names.size()));
    changer->m_pChanger->BindToChanger(changer->m_uId);
    // The kind's name, followed by the enum's number in brackets.
    changer->m_strKind = CVoStringW::Formatted(L"%s (%d)", KindName(kind), static_cast<int>(kind));
    // The setting string is read before the changer joins the list, so the window's first fill
    // already shows it.
    ReadSetting(*changer);
    m_aChangers.push_back(std::move(changer));
}

void CDemoMicroscope::AddLaserUnit(const wchar_t* title, const wchar_t* key) {
    auto changer = std::make_unique<SDemoChanger>();
    changer->m_strTitle = title;
    changer->m_strKind = L"Multi-laser unit";
    changer->m_nPositions = static_cast<int>(std::size(kLaserLinesNm));
    changer->m_pLaser = std::make_unique<CVoSimMultiLaserDevice>(title, key, changer->m_nPositions);
    // Each line is named by the same LaserFilterName as the user filters added in
    // EnsureLaserFilters.
    for (int line = 0; line < changer->m_nPositions; ++line)
        changer->m_pLaser->SetStoredLineName(line, LaserFilterName(kLaserLinesNm[line]).c_str());
    ReadSetting(*changer);
    m_aChangers.push_back(std::move(changer));
}

int CDemoMicroscope::GetCurrentPosition(size_t index) const {
    // at() throws std::out_of_range on a bad index; GetChanger does not check its index.
    const SDemoChanger& changer = *m_aChangers.at(index);
    return changer.m_uId ? CVoSimDeviceManager::GetCurrentPosition(changer.m_uId) : -1;
}

void CDemoMicroscope::ReadSetting(SDemoChanger& changer) {
    // An ownerless dialog serves only to turn the device's state into a setting string. When
    // GetChangerSetting fails, m_strSetting keeps its value, which is empty on the first read.
    CVoFilterDialog reader(nullptr);
    if (changer.m_pLaser)
        reader.UpdateAllFromMultiLaserDevice(changer.m_pLaser.get());
    else
        reader.UpdateAllFromFilterDevice(changer.m_pChanger.get());
    CVoStringW setting;
    if (reader.GetChangerSetting(setting))
        changer.m_strSetting = setting;
}

SConfigureResult CDemoMicroscope::Configure(size_t index, HWND owner) {
    SDemoChanger& changer = *m_aChangers.at(index);
    CVoFilterDialog dialog(owner);
    if (changer.m_pLaser) {
        dialog.UpdateAllFromMultiLaserDevice(changer.m_pLaser.get());
    } else {
        // The dialog opens on the position the changer stands at.
        changer.m_pChanger->SetCurrentPosition(
            std::max(0, CVoSimDeviceManager::GetCurrentPosition(changer.m_uId)));
        dialog.UpdateAllFromFilterDevice(changer.m_pChanger.get());
    }
    SConfigureResult result;
    result.m_nDialogResult = dialog.DoModal();
    // Anything but OK leaves the device and the setting string untouched, with m_bWritten false.
    if (result.m_nDialogResult != 1)
        return result;
    result.m_bWritten = changer.m_pLaser
                            ? dialog.UpdateMultiLaserDevice(changer.m_pLaser.get())
                            : dialog.UpdateFilterDevice(changer.m_pChanger.get(), changer.m_uId);
    CVoStringW setting;
    // The setting string is refreshed after every OK, even when m_bWritten is false.
    if (dialog.GetChangerSetting(setting))
        changer.m_strSetting = setting;
    return result;
}

int CDemoMicroscope::PlanChannels(HWND owner) const {
    // Neither dialog is shown here; they only carry the devices' state to the planner.
    CVoFilterDialog turret(nullptr), lasers(nullptr);
    for (const auto& changer : m_aChangers) {
        if (changer->m_pLaser) {
            lasers.UpdateAllFromMultiLaserDevice(changer->m_pLaser.get());
            continue;
        }
        EVoFilterType kind = eVoFilterTypeNone;
        changer->m_pChanger->GetChangerKind(kind);
        // Only a filter block turret feeds the planner; the excitation and emission wheels are
        // skipped.
        if (kind == eVoFilterTypeFilterBlockTurret)
            turret.UpdateAllFromFilterDevice(changer->m_pChanger.get());
    }
    return ShowChannelPlannerDialog(reinterpret_cast<uintptr_t>(owner), &turret, &lasers);
}
