// The browser's tree view: it shows the groups and filters that the model lists, keeps that
// list beside its items (so that a search walks plain data, not the control), paints through a
// memory bitmap and draws the colour swatches of filter items. Every item's data is a buffer of
// its own holding the whole name, at least 256 characters long, freed with the items.
#pragma once

#include "dialogs/common/display_scale.h"

#include "filtersdatabase_model.h"

#include "filtergui/filters_database_dlg.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

class CBrowserTree {
public:
    explicit CBrowserTree(CVoFiltersDatabaseDlg& browser) : m_d(browser) {}
    CBrowserTree(const CBrowserTree&) = delete;
    CBrowserTree& operator=(const CBrowserTree&) = delete;

    void Attach(HWND tree) { m_hTree = tree; }
    HWND Handle() const { return m_hTree; }

    // Shows nodes whole, in their order: one insertion per item, with redrawing off.
    void Fill(std::vector<SBrowserNode> nodes);
    // Deletes every item with m_bClearingTree set, then frees their buffers.
    void Clear();
    const std::vector<SBrowserNode>& Nodes() const { return m_aNodes; }

    // The caret item's place; invalid when nothing is selected.
    SBrowserPath SelectedPath() const;
    // Makes the item at path the caret item (the tree tells the dialog); false when there is
    // no such item.
    bool Select(const SBrowserPath& path);
    // The base name of the selected filter item; empty when the selection is no filter item.
    CVoStringW SelectedFilterName() const;
    // Whether the selection has children, and its item data (null for none); false when nothing
    // is selected.
    bool SelectedItem(bool& hasChildren, const wchar_t*& itemData) const;
    // The base name of the filter item under a point of the tree's client area (icon, label or
    // state icon); empty for anything else.
    CVoStringW FilterNameAt(POINT client) const;

    // A filter item for name at the end of the "Custom" group, selected; false when there is
    // no such group.
    bool AddCustomFilter(const CVoStringW& name);
    // The selected filter item shows and keys name, in its place.
    bool RenameSelected(const CVoStringW& name);
    // Deletes the selected item; the control moves the selection as it decides.
    bool RemoveSelected();

    // Takes over the tree's painting (memory bitmap, no background erasing).
    void Subclass();
    void Unsubclass();
    // NM_CUSTOMDRAW from the tree: swatches after each filter item is painted.
    LRESULT CustomDraw(const NMTVCUSTOMDRAW& draw) const;
    // The swatches of filter in rect: one per colour, at most five.
    static void DrawColorSwatches(HDC dc, const RECT& rect, const CVoOpticalFilter& filter,
                                  const CDisplayScale& scale);

private:
    struct SItem {
        HTREEITEM m_hItem = nullptr;
        std::unique_ptr<wchar_t[]> m_pData; // null for a vendor group
        std::vector<SItem> m_aChildren;
    };

    SItem Insert(HTREEITEM parent, const SBrowserNode& node);
    const SItem* ItemAt(const SBrowserPath& path) const;
    SBrowserPath PathOf(HTREEITEM item) const;
    static std::unique_ptr<wchar_t[]> NameBuffer(const CVoStringW& name);
    static LRESULT CALLBACK TreePaintProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);
    static void PaintTree(HWND tree, HDC target);

    CVoFiltersDatabaseDlg& m_d;
    HWND m_hTree = nullptr;
    // What the items show, and the items themselves, in the same shape.
    std::vector<SBrowserNode> m_aNodes;
    std::vector<SItem> m_aItems;
};
