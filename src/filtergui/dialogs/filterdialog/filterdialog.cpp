// The filter changer object: one database filter per position of one changer.
#include "filtergui/filter_dialog.h"

#include "current_dialog_lock.h"
#include "dialog_platform.h"

#include <algorithm>
#include <cwchar>
#include <new>

std::atomic<CVoFilterDialog*> CVoFilterDialog::s_pCurrentDialog{nullptr};

std::mutex& CurrentDialogLock() {
    static std::mutex s_lock;
    return s_lock;
}

namespace {

// The filter of an empty position. Assigned anew by every constructor, so that a host that
// changed it gets it back.
void ResetEmptyFilter() {
    const CVoOpticalFilterSpectrum none;
    GetEmptyFilter() = CVoOpticalFilter(CVoStringW(L"Empty"), VO_OFP_NONE, VO_OFN_ORDINARY,
                                        VO_OFST_EMPTY, 0xFFFFFF, &none, &none, &none);
}

std::atomic<PErrorMessageSink> s_pErrorMessageSink{&ShowErrorMessageBox};

} // namespace

void ShowErrorMessage(HWND owner, const CVoStringW& text) {
    s_pErrorMessageSink.load()(owner, text);
}

PErrorMessageSink SetErrorMessageSink(PErrorMessageSink sink) {
    return s_pErrorMessageSink.exchange(sink ? sink : &ShowErrorMessageBox);
}

CVoFilterDialog::CVoFilterDialog(HWND parent) : m_hParent(parent) {
    InitDialogControls();
    ResetEmptyFilter();
    // Last: an object whose constructor failed must never become the current one.
    const std::lock_guard<std::mutex> lock(CurrentDialogLock());
    s_pCurrentDialog = this;
}

CVoFilterDialog::~CVoFilterDialog() {
    {
        // Waits for a report that is using this object. Only this object may be unregistered:
        // a newer one stays the current dialog.
        const std::lock_guard<std::mutex> lock(CurrentDialogLock());
        CVoFilterDialog* self = this;
        s_pCurrentDialog.compare_exchange_strong(self, nullptr);
    }
    delete[] m_pPositions;
}

unsigned CVoFilterDialog::GetActualPos() {
    EnsureDatabaseLoaded();
    return SelectedListIndex(m_hWnd);
}

bool CVoFilterDialog::GetOneFilter(unsigned index, CVoOpticalFilter& filter) {
    EnsureDatabaseLoaded();
    if (index < 1 || index > static_cast<unsigned>(m_nPositionCount))
        return false;
    filter = m_pPositions[index - 1].m_cOpticalFilter;
    return true;
}

bool CVoFilterDialog::IsFilterSet(CVoStringW name) {
    for (int i = 0; i < m_nPositionCount; ++i) {
        if (m_pPositions[i].m_cOpticalFilter.GetOriginalName() == name)
            return true;
    }
    return false;
}

void CVoFilterDialog::SetCallback(void (*callback)(void*, void*), void* value1, void* value2) {
    EnsureDatabaseLoaded();
    m_pCallback = callback;
    m_pCallbackValue1 = value1;
    m_pCallbackValue2 = value2;
}

void CVoFilterDialog::SetChangerName(CVoStringW name) {
    EnsureDatabaseLoaded();
    m_strChangerName.Empty();
    if (!name.IsEmpty())
        m_strChangerName = name;
}

void CVoFilterDialog::SetChangerPosition(EVoOpticalFilterPlacement placement, bool flag) {
    EnsureDatabaseLoaded();
    m_ePlacement =
        placement >= VO_OFP_NONE && placement <= VO_OFP_CAMERACHIP ? placement : VO_OFP_NONE;
    m_bPositionFlag = flag;
}

void CVoFilterDialog::SetFiltersCount(unsigned count, bool flag) {
    EnsureDatabaseLoaded();
    const int wanted = static_cast<int>(std::clamp(count, 1u, 100u));
    m_bCountFlag = flag;
    CFilterItem* positions = nullptr;
    try {
        positions = new CFilterItem[wanted];
        const int kept = std::min(wanted, m_nPositionCount);
        std::copy(m_pPositions, m_pPositions + kept, positions);
    } catch (...) {
        delete[] positions;
        return; // out of memory: the old positions stay
    }
    delete[] m_pPositions;
    m_pPositions = positions;
    m_nPositionCount = wanted;
}

bool CVoFilterDialog::SetOneFilterName(unsigned index, const CVoStringW& name) {
    EnsureDatabaseLoaded();
    CVoOpticalFilter filter;
    if (!GetFilterInfo(name, &filter) || index < 1 ||
        index > static_cast<unsigned>(m_nPositionCount))
        return false;
    m_pPositions[index - 1].m_cOpticalFilter = filter;
    return true;
}

void CVoFilterDialog::SetSelectionMode(bool) {}

CFilterItem* CVoFilterDialog::GetPosition(int index) {
    return index >= 0 && index < m_nPositionCount ? &m_pPositions[index] : nullptr;
}
