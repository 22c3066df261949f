// The filter editor's window on the modal host: it reads the controls, asks the model
// (filternewduplicate_model.h) and writes what it answers. The editor object holds all the
// state; this object lives while the dialog runs.
#include "filternewduplicate_model.h"

#include "dialogs/common/modal_dialog_window.h"
#include "dialogs/common/translate.h"
#include "resources/resource_ids.h"

#include "filtergui/filter_new_duplicate_dlg.h"
#include "filtergui/filters_database_dlg.h"
#include "filtergui/vo_baseui.h"

#include <windows.h>

namespace {

constexpr wchar_t kTemplateName[] = L"IDD_FILTR_NEW_DUPL";
constexpr EEditorGroup kGroups[kEditorGroups] = {eGroupExcitation, eGroupMirror, eGroupEmission};
// Row values and band counts are short; their edits take digits only.
constexpr int kFieldRead = 32;

SEditorRect ToEditorRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

class CEditorWindow : public CModalDialog {
public:
    CEditorWindow(CVoFilterNewDuplicateDlg& editor, HWND parent)
        : CModalDialog(&editor), m_e(editor), m_hParent(parent) {}

private:
    bool OnInit() override;
    bool OnCommand(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnDestroy() override;

    void ShowTurretCaptions();
    void CentreOnParent();
    void CreateSpins();
    void ApplyLayout();
    void OnSpinStep(HWND bandsEdit, int step);
    void OnModeRadio(EEditorGroup group, EBandMode mode);
    void OnCheckBox(EEditorGroup group);
    void OnOk();

    // Client rectangle of a control, in the dialog's client coordinates.
    RECT ClientRectOf(HWND control) const;
    void MoveControl(HWND control, int dy);
    // Every window that belongs to a group: its template controls and its spin.
    template <class F> void ForEachControl(EEditorGroup group, F&& action) const;

    SBandGroup ReadGroup(EEditorGroup group) const;
    SEditorInput ReadInput() const;
    void WriteGroup(EEditorGroup group, const SBandGroup& g);
    void WriteLabels(EEditorGroup group, EBandMode mode);
    void WriteEnabling(EEditorGroup group, const SBandGroup& g);
    // A typed band count held to 1..4, shown so, and the rows that it lets take input.
    void HoldBands(EEditorGroup group);
    void FocusEdit(HWND edit);
    CVoStringW TextOf(int id, int limit) const;

    CVoFilterNewDuplicateDlg& m_e;
    HWND m_hParent;
    CVoFilterNewDuplicateDlg* m_pOuterEditor = nullptr;
};

template <class F> void CEditorWindow::ForEachControl(EEditorGroup group, F&& action) const {
    const SEditorGroupControls& c = EditorGroupControls(group);
    for (const int id : {c.frame, c.caption, c.bandsLabel, c.bands, c.fromTo, c.peakRange})
        action(Item(id));
    for (int row = 0; row < kEditorRows; ++row)
        for (const int first : {c.left, c.right, c.leftLabel, c.rightLabel})
            action(Item(first + row));
    if (m_e.m_ahSpin[group])
        action(m_e.m_ahSpin[group]);
}

bool CEditorWindow::OnInit() {
    m_pOuterEditor = CVoFilterNewDuplicateDlg::s_pCurrentEditor;
    CVoFilterNewDuplicateDlg::s_pCurrentEditor = &m_e;
    m_e.m_hWnd = Wnd();
    EnsureDatabaseLoaded();
    const SEditorChanger changer = ChangerOfEditor(m_e);
    wchar_t templateTitle[256] = {};
    GetWindowTextW(Wnd(), templateTitle, 256);
    const SEditorOpening opening =
        OpenEditor(m_e, changer, g_sFilterDatabase, CVoStringW(templateTitle));
    if (opening.turretCaptions)
        ShowTurretCaptions();
    CentreOnParent();
    CreateSpins();
    SendMessageW(Item(IDC_EDITOR_NAME), EM_LIMITTEXT, kEditorNameLimit, 0);
    SetWindowTextW(Item(IDC_EDITOR_NAME), opening.name.c_str());
    SetWindowTextW(Wnd(), opening.title.c_str());
    for (const EEditorGroup group : kGroups)
        WriteGroup(group, opening.groups[group]);
    ApplyLayout();
    return true;
}

bool CEditorWindow::OnCommand(int id, int code) {
    if (id == IDOK || id == IDCANCEL) {
        if (code == BN_CLICKED) {
            if (id == IDOK)
                OnOk();
            else
                EndDialog(Wnd(), 2);
        }
        return true;
    }
    for (const EEditorGroup group : kGroups) {
        const SEditorGroupControls& c = EditorGroupControls(group);
        if (id == c.bands && code == EN_KILLFOCUS)
            HoldBands(group);
        else if ((id == c.fromTo || id == c.peakRange) && code == BN_CLICKED)
            OnModeRadio(group, id == c.fromTo ? eBandsFromTo : eBandsPeakRange);
        else if (id == c.caption && c.captionIsCheckBox && code == BN_CLICKED)
            OnCheckBox(group);
        else
            continue;
        return true;
    }
    return false;
}

bool CEditorWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (message != VO_WM_IECONTROL_UP && message != VO_WM_IECONTROL_DOWN)
        return false;
    OnSpinStep(reinterpret_cast<HWND>(wParam), message == VO_WM_IECONTROL_UP ? 1 : -1);
    result = TRUE;
    return true;
}

void CEditorWindow::OnDestroy() {
    for (HWND& spin : m_e.m_ahSpin)
        spin = nullptr; // destroyed with the dialog
    m_e.m_hWnd = nullptr;
    CVoFilterNewDuplicateDlg::s_pCurrentEditor = m_pOuterEditor;
}

void CEditorWindow::ShowTurretCaptions() {
    const HWND excitation = Item(IDC_EDITOR_EXCITATION_CHECK);
    const HWND emission = Item(IDC_EDITOR_EMISSION_CHECK);
    SetWindowTextW(excitation, TurretExcitationCaption());
    SetWindowTextW(emission, TurretEmissionCaption());
    const RECT reference = ClientRectOf(excitation);
    const int width = reference.right - reference.left;
    for (const HWND box : {excitation, emission}) {
        const SEditorRect wide = WidenedCheckBox(ToEditorRect(ClientRectOf(box)), width);
        SetWindowPos(box, nullptr, 0, 0, wide.right - wide.left, wide.bottom - wide.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CEditorWindow::CentreOnParent() {
    RECT parent{};
    RECT dialog{};
    if (!m_hParent || !GetWindowRect(m_hParent, &parent) || !GetWindowRect(Wnd(), &dialog))
        return;
    const int left = CentredLeft(ToEditorRect(dialog), ToEditorRect(parent));
    SetWindowPos(Wnd(), nullptr, left, dialog.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEditorWindow::CreateSpins() {
    for (const EEditorGroup group : kGroups) {
        const HWND bands = Item(EditorGroupControls(group).bands);
        m_e.m_ahSpin[group] = VO_IEControlCreate(Wnd(), bands, 1, 1, kEditorRows);
        SetWindowTextW(bands, BandCountText(1).c_str());
    }
}

void CEditorWindow::ApplyLayout() {
    const SEditorLayout layout =
        EditorLayout(m_e.m_eChangerPlacement,
                     ToEditorRect(ClientRectOf(Item(EditorGroupControls(eGroupMirror).frame))),
                     ToEditorRect(ClientRectOf(Item(EditorGroupControls(eGroupExcitation).frame))),
                     ToEditorRect(ClientRectOf(Item(EditorGroupControls(eGroupEmission).frame))));
    if (!layout.oneGroup)
        return;
    for (const EEditorGroup group : kGroups) {
        if (layout.hidden[group])
            ForEachControl(group, [](HWND control) { ShowWindow(control, SW_HIDE); });
        else
            ForEachControl(group, [&](HWND control) { MoveControl(control, layout.groupShift); });
    }
    MoveControl(Item(IDOK), layout.buttonShift);
    MoveControl(Item(IDCANCEL), layout.buttonShift);
    RECT window{};
    GetWindowRect(Wnd(), &window);
    const SEditorRect moved = WindowAfterLayout(ToEditorRect(window), layout);
    SetWindowPos(Wnd(), nullptr, 0, 0, moved.right - moved.left, moved.bottom - moved.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEditorWindow::OnSpinStep(HWND bandsEdit, int step) {
    for (const EEditorGroup group : kGroups) {
        if (Item(EditorGroupControls(group).bands) != bandsEdit)
            continue;
        const SBandStep stepped = StepBandCount(TextOf(GetDlgCtrlID(bandsEdit), kFieldRead), step);
        if (stepped.beep)
            MessageBeep(MB_OK);
        SetWindowTextW(bandsEdit, BandCountText(stepped.bands).c_str());
        WriteEnabling(group, ReadGroup(group));
        return;
    }
}

void CEditorWindow::OnModeRadio(EEditorGroup group, EBandMode mode) {
    const SEditorGroupControls& c = EditorGroupControls(group);
    CheckRadioButton(Wnd(), c.fromTo, c.peakRange, mode == eBandsFromTo ? c.fromTo : c.peakRange);
    WriteLabels(group, mode);
}

void CEditorWindow::OnCheckBox(EEditorGroup group) {
    WriteEnabling(group, ReadGroup(group));
}

void CEditorWindow::OnOk() {
    for (const EEditorGroup group : kGroups)
        HoldBands(group);
    const SEditorVerdict verdict = AcceptEditor(m_e, ReadInput(), g_sFilterDatabase);
    if (verdict.nameChanged)
        SetWindowTextW(Item(IDC_EDITOR_NAME), verdict.name.c_str());
    if (verdict.message == eEditorAccepted) {
        EndDialog(Wnd(), 1);
        return;
    }
    VO_MessageBox_(Wnd(), EditorMessageText(verdict.message), Tr(L"Error"), MB_OK | MB_ICONERROR,
                   -1);
    if (verdict.focus == SEditorVerdict::eFocusName)
        FocusEdit(Item(IDC_EDITOR_NAME));
    else if (verdict.focus == SEditorVerdict::eFocusRowLeft)
        FocusEdit(Item(EditorGroupControls(verdict.group).left + verdict.row));
}

RECT CEditorWindow::ClientRectOf(HWND control) const {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, Wnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CEditorWindow::MoveControl(HWND control, int dy) {
    const SEditorRect moved = MovedDown(ToEditorRect(ClientRectOf(control)), dy);
    SetWindowPos(control, nullptr, moved.left, moved.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CVoStringW CEditorWindow::TextOf(int id, int limit) const {
    std::wstring text(static_cast<size_t>(limit) + 1, L'\0');
    const int length = GetDlgItemTextW(Wnd(), id, text.data(), limit + 1);
    text.resize(static_cast<size_t>(length));
    return CVoStringW(text.c_str());
}

SBandGroup CEditorWindow::ReadGroup(EEditorGroup group) const {
    const SEditorGroupControls& c = EditorGroupControls(group);
    SBandGroup g;
    g.checked = !c.captionIsCheckBox || IsDlgButtonChecked(Wnd(), c.caption) == BST_CHECKED;
    g.mode = IsDlgButtonChecked(Wnd(), c.peakRange) == BST_CHECKED ? eBandsPeakRange : eBandsFromTo;
    g.bands = HoldBandCount(TextOf(c.bands, kFieldRead));
    for (int row = 0; row < kEditorRows; ++row) {
        g.rows[row].left = TextOf(c.left + row, kFieldRead);
        g.rows[row].right = TextOf(c.right + row, kFieldRead);
    }
    return g;
}

SEditorInput CEditorWindow::ReadInput() const {
    SEditorInput input;
    input.name = TextOf(IDC_EDITOR_NAME, kEditorNameRead);
    for (const EEditorGroup group : kGroups)
        input.groups[group] = ReadGroup(group);
    return input;
}

void CEditorWindow::WriteGroup(EEditorGroup group, const SBandGroup& g) {
    const SEditorGroupControls& c = EditorGroupControls(group);
    if (c.captionIsCheckBox)
        CheckDlgButton(Wnd(), c.caption, g.checked ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(Wnd(), c.fromTo, c.peakRange, g.mode == eBandsFromTo ? c.fromTo : c.peakRange);
    WriteLabels(group, g.mode);
    SetWindowTextW(Item(c.bands), BandCountText(g.bands).c_str());
    for (int row = 0; row < kEditorRows; ++row) {
        SetWindowTextW(Item(c.left + row), g.rows[row].left.c_str());
        SetWindowTextW(Item(c.right + row), g.rows[row].right.c_str());
    }
    WriteEnabling(group, g);
}

void CEditorWindow::WriteLabels(EEditorGroup group, EBandMode mode) {
    const SEditorGroupControls& c = EditorGroupControls(group);
    const SRowLabels labels = RowLabels(mode);
    for (int row = 0; row < kEditorRows; ++row) {
        SetWindowTextW(Item(c.leftLabel + row), labels.left);
        SetWindowTextW(Item(c.rightLabel + row), labels.right);
    }
}

void CEditorWindow::WriteEnabling(EEditorGroup group, const SBandGroup& g) {
    const SEditorGroupControls& c = EditorGroupControls(group);
    const SGroupEnabling enabling = GroupEnabling(g);
    for (const int id : {c.fromTo, c.peakRange})
        EnableWindow(Item(id), enabling.radios);
    for (const int id : {c.bandsLabel, c.bands})
        EnableWindow(Item(id), enabling.bands);
    if (m_e.m_ahSpin[group])
        EnableWindow(m_e.m_ahSpin[group], enabling.bands);
    for (int row = 0; row < kEditorRows; ++row)
        for (const int first : {c.left, c.right, c.leftLabel, c.rightLabel})
            EnableWindow(Item(first + row), enabling.rows[row]);
}

void CEditorWindow::HoldBands(EEditorGroup group) {
    const int id = EditorGroupControls(group).bands;
    const CVoStringW held = BandCountText(HoldBandCount(TextOf(id, kFieldRead)));
    // Rewriting an unchanged text would move the caret of the edit being typed in.
    if (held != TextOf(id, kFieldRead))
        SetDlgItemTextW(Wnd(), id, held.c_str());
    WriteEnabling(group, ReadGroup(group));
}

void CEditorWindow::FocusEdit(HWND edit) {
    // The dialog manager's own focus move, which also keeps the default button right.
    SendMessageW(Wnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

} // namespace

int CVoFilterNewDuplicateDlg::Run(HWND parent) {
    const DLGTEMPLATE* dialogTemplate = CModalDialog::FindTemplate(kTemplateName);
    if (!dialogTemplate)
        return 2;
    CEditorWindow window(*this, parent);
    return window.Run(*dialogTemplate, parent) == 1 ? 1 : 2;
}
