// Shared by the database browser's UI tests: reading the tree as a user sees it, selecting and
// double-clicking its items, and opening the browser either from a changer dialog's browse
// square or directly on a browser object.
#pragma once

#include "filtergui/filtergui.h"
#include "filtergui/filters_database_dlg.h"

#include "changer_test_support.h"
#include "resources/resource_ids.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace browser_test {

using namespace changer_test;

// What the tree items show before a filter's name.
inline const std::wstring kPrefix = L"          ";

inline HWND Tree(HWND dlg) {
    return GetDlgItem(dlg, IDC_DATABASE_TREE);
}

inline std::wstring ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[1024] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 1024;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

inline HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

inline std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent) {
    std::vector<HTREEITEM> items;
    for (HTREEITEM i = parent ? Next(tree, parent, TVGN_CHILD) : Next(tree, nullptr, TVGN_ROOT); i;
         i = Next(tree, i, TVGN_NEXT))
        items.push_back(i);
    return items;
}

inline std::vector<std::wstring> Texts(HWND tree, const std::vector<HTREEITEM>& items) {
    std::vector<std::wstring> texts;
    for (HTREEITEM i : items)
        texts.push_back(ItemText(tree, i));
    return texts;
}

inline std::vector<std::wstring> RootTexts(HWND tree) {
    return Texts(tree, Children(tree, nullptr));
}

inline HTREEITEM Root(HWND tree, const std::wstring& text) {
    for (HTREEITEM r : Children(tree, nullptr)) {
        if (ItemText(tree, r) == text)
            return r;
    }
    return nullptr;
}

// The base names of the filter items under a root (series groups looked into).
inline std::vector<std::wstring> FilterNames(HWND tree, HTREEITEM root) {
    std::vector<std::wstring> names;
    for (HTREEITEM c : Children(tree, root)) {
        const std::vector<HTREEITEM> grandchildren = Children(tree, c);
        for (HTREEITEM g : grandchildren)
            names.push_back(ItemText(tree, g).substr(kPrefix.size()));
        if (grandchildren.empty())
            names.push_back(ItemText(tree, c).substr(kPrefix.size()));
    }
    return names;
}

// The first filter item showing that base name, anywhere.
inline HTREEITEM FindFilterItem(HWND tree, const std::wstring& name) {
    for (HTREEITEM r : Children(tree, nullptr)) {
        for (HTREEITEM c : Children(tree, r)) {
            for (HTREEITEM g : Children(tree, c)) {
                if (ItemText(tree, g) == kPrefix + name)
                    return g;
            }
            if (ItemText(tree, c) == kPrefix + name)
                return c;
        }
    }
    return nullptr;
}

inline HTREEITEM Selected(HWND tree) {
    return Next(tree, nullptr, TVGN_CARET);
}

inline std::wstring SelectedText(HWND dlg) {
    const HTREEITEM s = Selected(Tree(dlg));
    return s ? ItemText(Tree(dlg), s) : L"<none>";
}

// As a click on the item: the tree tells the dialog before and after.
inline void SelectItem(HWND dlg, HTREEITEM item) {
    SendMessageW(Tree(dlg), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

inline void SelectFilter(HWND dlg, const std::wstring& name) {
    const HTREEITEM item = FindFilterItem(Tree(dlg), name);
    ASSERT_NE(nullptr, item) << "no item for " << std::string(name.begin(), name.end());
    SelectItem(dlg, item);
}

// The rectangle of the item's text, in the tree's client area.
inline RECT ItemTextRect(HWND tree, HTREEITEM item) {
    union {
        RECT rect;
        HTREEITEM item;
    } query{};
    query.item = item;
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&query));
    return query.rect;
}

// The mouse on the item's label, its first click selecting it, then the double click.
inline void DoubleClickItem(HWND dlg, HTREEITEM item) {
    const HWND tree = Tree(dlg);
    SelectItem(dlg, item);
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    const RECT r = ItemTextRect(tree, item);
    const POINT at{r.left + 4, (r.top + r.bottom) / 2};
    ui::PointAt(tree, at);
    SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

inline void SetSearchText(HWND dlg, const std::wstring& text) {
    SetWindowTextW(GetDlgItem(dlg, IDC_SEARCH_COMBO), text.c_str());
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_COMBO, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_SEARCH_COMBO)));
}

inline std::vector<std::wstring> ComboItems(HWND dlg, int id) {
    const HWND combo = GetDlgItem(dlg, id);
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Runs the changer dialog of d, clicks the browse square of row and hands the browser to the
// first of steps (the later ones get what the browser opens); after the browser, atChanger
// runs on the changer dialog, which then closes with OK.
inline void RunFromChanger(CVoFilterDialog& d, int row, std::vector<ui::Step> steps,
                           const ui::Step& atChanger = {}) {
    std::vector<ui::Step> all{[&](HWND dlg) {
        ui::SelectRow(dlg, IDC_POSITION_LIST, row, true);
        if (atChanger)
            atChanger(dlg);
        ui::Click(dlg, IDOK);
    }};
    all.insert(all.end(), steps.begin(), steps.end());
    ui::CDialogScript script(std::move(all));
    EXPECT_EQ(1, d.DoModal());
    EXPECT_TRUE(script.Finished()) << script.StepsRun() << " steps ran";
}

// Runs the browser object directly, without a changer window.
inline void RunDirect(CVoFiltersDatabaseDlg& browser, std::vector<ui::Step> steps) {
    ui::CDialogScript script(std::move(steps));
    EXPECT_EQ(2, browser.DoModal(nullptr));
    EXPECT_TRUE(script.Finished()) << script.StepsRun() << " steps ran";
}

inline void Close(HWND dlg) {
    ui::Click(dlg, IDCANCEL);
}

// Answers the question asked on closing with another filter selected: keep the position.
inline void AnswerNo(HWND box) {
    ui::Click(box, IDNO);
}

// The description panel is hidden: labels and both columns of every row.
inline bool PanelHidden(HWND dlg) {
    for (int id : {IDC_MIRROR_LABEL, IDC_EXCITATION_LABEL, IDC_EMISSION_LABEL}) {
        if (ui::Visible(dlg, id))
            return false;
    }
    for (int r = 0; r < DESCRIPTION_ROWS; ++r) {
        if (ui::Visible(dlg, IDC_DESCRIPTION_LEFT + r) ||
            ui::Visible(dlg, IDC_DESCRIPTION_RIGHT + r))
            return false;
    }
    return true;
}

class Browser : public ChangerDialog {
protected:
    void SetUp() override {
        ChangerDialog::SetUp();
        GetSearchList().clear();
    }
    void TearDown() override {
        GetSearchList().clear();
        ChangerDialog::TearDown();
    }
};

} // namespace browser_test
