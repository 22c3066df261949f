// The probes and filters dialog's window on the modal host: it fills its lists from the model
// (probesandfilters_model.h), and on every change of the choice asks the model what to show and
// hands that to the graph control and the two text lines.
#include "probesandfilters_model.h"

#include "dialogs/common/display_scale.h"
#include "dialogs/common/modal_dialog_window.h"
#include "dialogs/common/translate.h"
#include "resources/resource_ids.h"

#include "filtergui/probes_and_filters_dlg.h"
#include "filtergui/vo_graphcontrol.h"

#include <windows.h>

#include <cstring>

// The dialog object: the graph control (owned by its window) and the help topic.
class CVoProbesAndFiltersDlg {
public:
    virtual ~CVoProbesAndFiltersDlg() = default;

    // Set by CreateGraph once the control's window exists and cleared in OnDestroy; DrawGraph does
    // nothing while it is null.
    CVoGraphControl* m_pGraph = nullptr;
    CVoStringW m_strHelpTopic;
};

namespace {

constexpr wchar_t kTemplateName[] = L"IDD_PROBESANDFILTERS";
// The filter lists and the placements that fill them share positions: entry i of one belongs to
// entry i of the other, in the order CollectFilters expects.
constexpr int kFilterLists[3] = {IDC_PROBES_TURRET, IDC_PROBES_EXCITATION, IDC_PROBES_EMISSION};
constexpr EVoOpticalFilterPlacement kFilterPlacements[3] = {VO_OFP_FILTERBLOCK, VO_OFP_EXCITATION,
                                                            VO_OFP_EMISSION};
constexpr UINT kHelpDisplayTopic = 0; // HH_DISPLAY_TOPIC

// Whether "Filters" is checked when the dialog opens; "Close" stores it, Esc leaves it.
bool s_bFiltersChecked = true;

using HtmlHelpFunction = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

// The help viewer is loaded when help is first asked for, and stays for the process.
HtmlHelpFunction HtmlHelpW() {
    // The lambda runs once, on the first call. Its result is kept for every later call, including
    // nullptr when the viewer or its entry point cannot be found, and the library is never freed.
    static const HtmlHelpFunction function = []() -> HtmlHelpFunction {
        const HMODULE viewer = LoadLibraryW(L"hhctrl.ocx");
        if (!viewer)
            return nullptr;
        const FARPROC address = GetProcAddress(viewer, "HtmlHelpW");
        HtmlHelpFunction typed = nullptr;
        static_assert(sizeof typed == sizeof address);
        // Copying the bytes turns the untyped FARPROC into the HtmlHelpW signature; the
        // static_assert checks that the two pointers have the same size.
        std::memcpy(&typed, &address, sizeof typed);
        return typed;
    }();
    return function;
}

class CProbesWindow : public CModalDialog {
public:
    explicit CProbesWindow(CVoProbesAndFiltersDlg& dialog) : CModalDialog(&dialog), m_d(dialog) {}

private:
    bool OnInit() override;
    bool OnCommand(int id, int code) override;
    void OnDestroy() override;
    void OnDpiChanged() override { ShowClearPicture(); }
    // The clear button's picture in the size drawn nearest to the display scale.
    void ShowClearPicture();

    void FillList(int id, const std::vector<SProbesListEntry>& entries);
    void FillProbeList();
    void OnSearchChanged();
    void EnableFilterLists(bool enable);
    void CreateGraph();
    void UpdateGraph();
    void DrawGraph(const SProbeGraph& graph);
    void OpenHelp();

    // The selected entry's item data; kProbesNoItem without a selection.
    uint32_t SelectedData(int id) const;
    bool FiltersChecked() const { return IsDlgButtonChecked(Wnd(), IDC_PROBES_FILTERS_CHECK); }

    CVoProbesAndFiltersDlg& m_d;
};

bool CProbesWindow::OnInit() {
    // The group list is filled and its first entry (All) selected before the probe list, because
    // FillProbeList does nothing without a group selection.
    FillList(IDC_PROBES_GROUP, ProbeGroupEntries());
    SendMessageW(Item(IDC_PROBES_GROUP), CB_SETCURSEL, 0, 0);
    CheckDlgButton(Wnd(), IDC_PROBES_FILTERS_CHECK,
                   s_bFiltersChecked ? BST_CHECKED : BST_UNCHECKED);
    EnableFilterLists(s_bFiltersChecked);
    // The edit box takes at most kProbeSearchMaxChars characters, which fits the buffer that
    // FillProbeList reads it into.
    SendMessageW(Item(IDC_PROBES_SEARCH), EM_LIMITTEXT, kProbeSearchMaxChars, 0);
    FillProbeList();
    // Each filter list starts on None, so the first drawing shows the probe alone.
    for (int i = 0; i < 3; ++i) {
        FillList(kFilterLists[i], FilterEntries(g_sFilterDatabase, kFilterPlacements[i]));
        SendMessageW(Item(kFilterLists[i]), CB_SETCURSEL, 0, 0);
    }
    // The graph must exist before UpdateGraph; otherwise DrawGraph finds no control and nothing is
    // drawn.
    CreateGraph();
    UpdateGraph();
    ShowClearPicture();
    return true;
}

void CProbesWindow::ShowClearPicture() {
    const std::wstring name = CDisplayScale::Of(Wnd()).PictureName(L"TRASH");
    VO_SetButtonBitmapFromPool(Wnd(), IDC_PROBES_CLEAR,
                               CVoBitmapPool::AddImageBaseUI(name.c_str()));
}

bool CProbesWindow::OnCommand(int id, int code) {
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED) {
            // Only Close stores the checkbox state for the next opening; cancelling leaves the
            // stored state unchanged.
            s_bFiltersChecked = FiltersChecked();
            EndDialog(Wnd(), 1);
        }
        return true;
    case IDCANCEL:
        if (code == BN_CLICKED)
            EndDialog(Wnd(), 0);
        return true;
    case IDC_PROBES_HELP:
        if (code == BN_CLICKED)
            OpenHelp();
        return true;
    case IDC_PROBES_CLEAR:
        if (code == BN_CLICKED) {
            SetDlgItemTextW(Wnd(), IDC_PROBES_SEARCH, L"");
            SetFocus(Item(IDC_PROBES_SEARCH));
        }
        return true;
    case IDC_PROBES_FILTERS_CHECK:
        if (code == BN_CLICKED) {
            // Unchecking disables the lists but keeps their selections, so checking again restores
            // the same light path; CollectFilters reads the checkbox, not whether the lists are
            // enabled.
            EnableFilterLists(FiltersChecked());
            UpdateGraph();
        }
        return true;
    case IDC_PROBES_SEARCH:
        if (code == EN_CHANGE)
            OnSearchChanged();
        return true;
    case IDC_PROBES_GROUP:
        if (code == CBN_SELCHANGE) {
            // A new group is refilled with its first probe selected before the graph follows.
            FillProbeList();
            UpdateGraph();
        }
        return true;
    case IDC_PROBES_LIST:
    case IDC_PROBES_TURRET:
    case IDC_PROBES_EXCITATION:
    case IDC_PROBES_EMISSION:
        if (code == CBN_SELCHANGE)
            UpdateGraph();
        return true;
    default:
        // Any other id is reported as not handled here.
        return false;
    }
}

void CProbesWindow::OnDestroy() {
    VO_DestroyButtonBitmapFromPool(Wnd(), IDC_PROBES_CLEAR);
    m_d.m_pGraph = nullptr; // goes with its window
}

void CProbesWindow::FillList(int id, const std::vector<SProbesListEntry>& entries) {
    const HWND list = Item(id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const SProbesListEntry& entry : entries) {
        const LRESULT at =
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        // CB_ADDSTRING gives a negative value on failure, and otherwise the index where the text
        // landed, which need not equal the entry's position; the item data therefore goes to that
        // returned index.
        if (at >= 0)
            SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), entry.data);
    }
}

void CProbesWindow::FillProbeList() {
    if (SendMessageW(Item(IDC_PROBES_GROUP), CB_GETCURSEL, 0, 0) == CB_ERR)
        return;
    wchar_t search[kProbeSearchMaxChars + 1] = {};
    // The size includes the terminating zero; a longer text would be cut to kProbeSearchMaxChars
    // characters.
    GetDlgItemTextW(Wnd(), IDC_PROBES_SEARCH, search, kProbeSearchMaxChars + 1);
    FillList(IDC_PROBES_LIST, ProbeEntries(SelectedData(IDC_PROBES_GROUP), CVoStringW(search)));
    // The first matching probe is selected. If nothing matches, nothing is selected, and
    // UpdateGraph then leaves the graph unchanged.
    SendMessageW(Item(IDC_PROBES_LIST), CB_SETCURSEL, 0, 0);
}

void CProbesWindow::OnSearchChanged() {
    const HWND list = Item(IDC_PROBES_LIST);
    // Redraw is suspended while the list is emptied and refilled on each edit, then the whole list
    // is invalidated so that it repaints once.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    FillProbeList();
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateGraph();
}

void CProbesWindow::EnableFilterLists(bool enable) {
    for (const int id : kFilterLists)
        EnableWindow(Item(id), enable);
}

void CProbesWindow::CreateGraph() {
    CVoGraphControl* graph = CreateGraphControl();
    if (!graph)
        return;
    graph->SetLeftMouseMode(CVoGraphControl::eMouseCursor);
    RECT place{};
    GetWindowRect(Item(IDC_PROBES_GRAPH_PLACE), &place);
    // GetWindowRect gives screen coordinates; mapping the rectangle's two corners into the dialog
    // places the graph exactly over the placeholder control.
    MapWindowPoints(nullptr, Wnd(), reinterpret_cast<POINT*>(&place), 2);
    if (!graph->Create(Wnd(), place.left, place.top, place.right - place.left,
                       place.bottom - place.top, IDC_PROBES_GRAPH)) {
        delete graph; // still the caller's until its window exists
        return;
    }
    m_d.m_pGraph = graph;
}

void CProbesWindow::UpdateGraph() {
    // Without a selected probe there is nothing to show, so the graph and texts keep their last
    // state.
    if (SendMessageW(Item(IDC_PROBES_LIST), CB_GETCURSEL, 0, 0) == CB_ERR)
        return;
    // The three lists are read in turret, excitation, emission order, the order CollectFilters
    // expects.
    uint32_t selected[3];
    for (int i = 0; i < 3; ++i)
        selected[i] = SelectedData(kFilterLists[i]);
    const std::optional<SProbeView> view =
        UpdateProbeView(SelectedData(IDC_PROBES_LIST),
                        CollectFilters(g_sFilterDatabase, FiltersChecked(), selected));
    if (!view)
        return;
    DrawGraph(view->graph);
    if (view->peakText)
        SetDlgItemTextW(Wnd(), IDC_PROBES_PEAKS, view->peakText->c_str());
    if (view->figuresText)
        SetDlgItemTextW(Wnd(), IDC_PROBES_FIGURES, view->figuresText->c_str());
}

void CProbesWindow::DrawGraph(const SProbeGraph& graph) {
    CVoGraphControl* const g = m_d.m_pGraph;
    if (!g)
        return;
    // Fresh lines each time, so that no fill or style of an earlier probe stays on a line.
    g->FreeData();
    // A cleared graph is only freed and redrawn, which leaves an empty control.
    if (!graph.cleared) {
        const int points = static_cast<int>(graph.grid.size());
        g->SetInterpolationMethod(kProbeGraphInterpolation);
        g->SetLineCount(static_cast<int>(graph.lines.size()));
        g->SetDrawSpectralStrip(true);
        g->SetHorizontalMetricsData(graph.grid.data(), points);
        g->SetMinValueFirstAxis(0.0);
        // The first axis runs from 0 to M, the probe's highest value; filter curves were scaled to
        // M as well.
        g->SetMaxValueFirstAxis(graph.maxValue);
        g->SetXAxisCalibration(kProbeGraphCalibration, kProbeGraphCalibration, kProbeGraphUnit);
        for (size_t i = 0; i < graph.lines.size(); ++i) {
            const SProbeGraphLine& line = graph.lines[i];
            const int n = static_cast<int>(i);
            // The line number is the position in graph.lines, whose order the model fixes.
            g->SetLineData(n, line.values.data(), static_cast<int>(line.values.size()));
            g->SetLineVisible(n, true);
            g->SetLineColor(n, SVoColor::FromArgb(line.colour));
            if (line.styled)
                g->SetLineStyle(n, line.style, line.width);
            if (line.filled)
                g->SetFillLineArea(n, true, line.fillAlpha);
        }
    }
    g->Redraw(1, 0, 0);
}

void CProbesWindow::OpenHelp() {
    if (const HtmlHelpFunction help = HtmlHelpW())
        help(nullptr, m_d.m_strHelpTopic.c_str(), kHelpDisplayTopic, 0);
}

uint32_t CProbesWindow::SelectedData(int id) const {
    const HWND list = Item(id);
    const LRESULT at = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return kProbesNoItem;
    // FillList stored each entry's data here, so the result is a group, probe or database index,
    // or kProbesNoItem for All and None.
    return static_cast<uint32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

} // namespace

// Returns 1 after Close and 0 after cancel. It returns 2 when the template is missing, when the
// run gives any other result, or when an exception is caught.
int ShowProbestAndFiltersDialog(uint64_t owner, const wchar_t* helpTopic) {
    try {
        CVoProbesAndFiltersDlg dialog;
        // A null topic becomes an empty string, so OpenHelp always has a string to pass.
        dialog.m_strHelpTopic = CVoStringW(helpTopic ? helpTopic : L"");
        const DLGTEMPLATE* dialogTemplate = CModalDialog::FindTemplate(kTemplateName);
        if (!dialogTemplate)
            return 2;
        CProbesWindow window(dialog);
        // The owner arrives as an integer handle and is turned back into an HWND for the run.
        const INT_PTR result =
            window.Run(*dialogTemplate, reinterpret_cast<HWND>(static_cast<uintptr_t>(owner)));
        return result == 1 ? 1 : result == 0 ? 0 : 2;
    } catch (...) {
        VO_Assert("no exception leaves ShowProbestAndFiltersDialog", __FILE__, __LINE__);
        return 2;
    }
}
