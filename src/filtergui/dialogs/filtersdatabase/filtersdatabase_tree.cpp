/*
 * Keeps a tree-view control in step with a list of browser nodes. Each SItem mirrors one node: it
 * holds the control's handle and an owned name buffer, and that buffer's pointer is the item's
 * lParam. m_aNodes and m_aItems therefore keep the same shape, and one path (root, child,
 * grandchild) indexes both. Fill inserts items recursively, while add, rename and remove first
 * change the nodes through the model's helpers and then change the matching SItem and control
 * item. Subclass puts TreePaintProc in front of the control's own procedure so that painting goes
 * through a memory bitmap, and CustomDraw, fed by the dialog's notifications, draws colour
 * swatches after each filter item whose base name is in the database.
 */
#include "filtersdatabase_tree.h"

#include "filtersdatabase_actions.h"

#include "filtergui/filter_database.h"
#include "filtergui/vo_baseui.h"
#include "filtergui/vo_gdi.h"
#include "filtergui/vo_translation.h"

#include <algorithm>
#include <cwchar>

namespace {

// Item buffers hold at least this many characters, a longer name whole.
constexpr size_t kItemBuffer = 256;

// The tree's own window procedure, kept while TreePaintProc stands in front of it.
WNDPROC s_pfnTreeWndProc = nullptr;

// Narrows a vector index to the int that an SBrowserPath field holds; the value is not
// range-checked.
int I(size_t i) {
    return static_cast<int>(i);
}

} // namespace

// The buffer is value-initialised to zeros and is at least kItemBuffer long, so copying length
// characters always leaves a terminator. For example, a 10-character name gets 256 slots with slot
// 10 zero, and a 300-character name gets 301 slots.
std::unique_ptr<wchar_t[]> CBrowserTree::NameBuffer(const CVoStringW& name) {
    const size_t length = static_cast<size_t>(name.GetLength());
    const size_t size = std::max(kItemBuffer, length + 1);
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]());
    std::wmemcpy(buffer.get(), name.c_str(), length);
    return buffer;
}

// Inserts node as the last child of parent, then its children under the new handle, depth first,
// and returns an SItem tree of the same shape. Vendor groups get no buffer, so their lParam is
// null. The text pointer only has to live during the send. lParam points into the buffer that the
// returned SItem owns, and moving a unique_ptr keeps that address.
CBrowserTree::SItem CBrowserTree::Insert(HTREEITEM parent, const SBrowserNode& node) {
    SItem item;
    if (node.m_eKind != eBrowserVendorGroup)
        item.m_pData = NameBuffer(node.m_strData);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<wchar_t*>(node.m_strText.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(item.m_pData.get());
    // Only nodes that report a state image get state image 1; the others have no state image.
    if (node.HasStateImage()) {
        insert.item.state = INDEXTOSTATEIMAGEMASK(1);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
    }
    // TVM_INSERTITEMW returns the new item's handle, which the children are then inserted under.
    item.m_hItem = reinterpret_cast<HTREEITEM>(
        SendMessageW(m_hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    item.m_aChildren.reserve(node.m_aChildren.size());
    for (const SBrowserNode& child : node.m_aChildren)
        item.m_aChildren.push_back(Insert(item.m_hItem, child));
    return item;
}

// Keeps nodes by value as m_aNodes and then builds m_aItems from them in the same order. m_aItems
// is appended to, not reset. The control does not redraw during the insertions and is invalidated
// once at the end.
void CBrowserTree::Fill(std::vector<SBrowserNode> nodes) {
    m_aNodes = std::move(nodes);
    SendMessageW(m_hTree, WM_SETREDRAW, FALSE, 0);
    m_aItems.reserve(m_aNodes.size());
    for (const SBrowserNode& node : m_aNodes)
        m_aItems.push_back(Insert(TVI_ROOT, node));
    SendMessageW(m_hTree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_hTree, nullptr, TRUE);
}

// While the flag is set, OnNotify swallows the notifications the control sends as its items go.
// The buffers that the lParams point at are freed only after TVM_DELETEITEM has returned.
void CBrowserTree::Clear() {
    m_d.m_bClearingTree = true;
    SendMessageW(m_hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    m_aItems.clear();
    m_aNodes.clear();
    m_d.m_bClearingTree = false;
}

// Resolves a path level by level: a negative index stops the descent, and an index out of range
// gives null. A grandchild index without a child index is refused, so {0,-1,2} gives null while
// {0,-1,-1} gives root 0.
const CBrowserTree::SItem* CBrowserTree::ItemAt(const SBrowserPath& path) const {
    const auto at = [](const std::vector<SItem>& level, int i) -> const SItem* {
        return i >= 0 && static_cast<size_t>(i) < level.size() ? &level[static_cast<size_t>(i)]
                                                               : nullptr;
    };
    const SItem* item = at(m_aItems, path.m_nRoot);
    if (item && path.m_nChild >= 0)
        item = at(item->m_aChildren, path.m_nChild);
    if (item && path.m_nGrandchild >= 0)
        item = path.m_nChild >= 0 ? at(item->m_aChildren, path.m_nGrandchild) : nullptr;
    return item;
}

// Searches the three levels in order and returns the first item whose handle matches; a null or
// unknown handle gives the default path.
SBrowserPath CBrowserTree::PathOf(HTREEITEM handle) const {
    if (!handle)
        return {};
    for (size_t r = 0; r < m_aItems.size(); ++r) {
        const SItem& root = m_aItems[r];
        if (root.m_hItem == handle)
            return {I(r), -1, -1};
        for (size_t c = 0; c < root.m_aChildren.size(); ++c) {
            const SItem& child = root.m_aChildren[c];
            if (child.m_hItem == handle)
                return {I(r), I(c), -1};
            for (size_t g = 0; g < child.m_aChildren.size(); ++g) {
                if (child.m_aChildren[g].m_hItem == handle)
                    return {I(r), I(c), I(g)};
            }
        }
    }
    return {};
}

SBrowserPath CBrowserTree::SelectedPath() const {
    return PathOf(
        reinterpret_cast<HTREEITEM>(SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// Selecting through the control makes it send TVN_SELCHANGED to the dialog, which refreshes the
// panel. A path that resolves to nothing sends no message and returns false.
bool CBrowserTree::Select(const SBrowserPath& path) {
    const SItem* item = ItemAt(path);
    if (!item)
        return false;
    SendMessageW(m_hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item->m_hItem));
    return true;
}

// Reads the caret item's lParam (its name buffer, or null for a vendor group) and asks the control
// itself, not m_aItems, whether the item has a first child.
bool CBrowserTree::SelectedItem(bool& hasChildren, const wchar_t*& itemData) const {
    const auto selected =
        reinterpret_cast<HTREEITEM>(SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!selected)
        return false;
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = selected;
    SendMessageW(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    itemData = reinterpret_cast<const wchar_t*>(item.lParam);
    hasChildren =
        SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(selected)) != 0;
    return true;
}

// IsFilterItem judges from the children and the data; the name is returned as a copy, so it stays
// valid after the item changes.
CVoStringW CBrowserTree::SelectedFilterName() const {
    bool hasChildren = false;
    const wchar_t* data = nullptr;
    if (!SelectedItem(hasChildren, data) || !IsFilterItem(hasChildren, data))
        return CVoStringW();
    return CVoStringW(data);
}

// TVHT_ONITEM covers the icon, label and state icon; a hit on the indent, the button or empty
// space gives an empty name.
CVoStringW CBrowserTree::FilterNameAt(POINT client) const {
    TVHITTESTINFO hit{};
    hit.pt = client;
    SendMessageW(m_hTree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (!hit.hItem || !(hit.flags & TVHT_ONITEM))
        return CVoStringW();
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hit.hItem;
    SendMessageW(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const auto* data = reinterpret_cast<const wchar_t*>(item.lParam);
    const bool hasChildren = SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CHILD,
                                          reinterpret_cast<LPARAM>(hit.hItem)) != 0;
    return IsFilterItem(hasChildren, data) ? CVoStringW(data) : CVoStringW();
}

// AddCustomFilterNode appends the node to the Custom group in m_aNodes and returns its path. The
// matching SItem is inserted under the group's handle from that same node, which keeps both lists
// the same shape. Selecting it afterwards notifies the dialog.
bool CBrowserTree::AddCustomFilter(const CVoStringW& name) {
    const SBrowserPath path = AddCustomFilterNode(m_aNodes, name);
    if (!path.IsValid())
        return false;
    SItem& group = m_aItems[static_cast<size_t>(path.m_nRoot)];
    group.m_aChildren.push_back(
        Insert(group.m_hItem, m_aNodes[static_cast<size_t>(path.m_nRoot)].m_aChildren.back()));
    return Select(path);
}

// RenameFilterNode changes the node in m_aNodes. The item then gets a fresh buffer holding name as
// its key, and it shows the renamed node's text rather than name itself.
bool CBrowserTree::RenameSelected(const CVoStringW& name) {
    const SBrowserPath path = SelectedPath();
    if (!RenameFilterNode(m_aNodes, path, name))
        return false;
    // ItemAt returns a const pointer into m_aItems, which this non-const method owns and may
    // change.
    SItem& item = const_cast<SItem&>(*ItemAt(path));
    item.m_pData = NameBuffer(name);
    const SBrowserNode& node = *BrowserNodeAt(m_aNodes, path);
    TVITEMW change{};
    change.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    change.hItem = item.m_hItem;
    change.pszText = const_cast<wchar_t*>(node.m_strText.c_str());
    change.lParam = reinterpret_cast<LPARAM>(item.m_pData.get());
    SendMessageW(m_hTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
    return true;
}

// Deletes the control's item together with its subtree. It then erases the matching SItem, whose
// children and buffers go with it, and removes the node through RemoveBrowserNode, so both lists
// keep the same shape.
bool CBrowserTree::RemoveSelected() {
    const SBrowserPath path = SelectedPath();
    const SItem* item = ItemAt(path);
    if (!item)
        return false;
    // The buffer stays until the item is gone: the tree reports the deletion with it.
    SendMessageW(m_hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item->m_hItem));
    // Picks the vector that holds the item and the item's index within it. For example, {2,3,-1}
    // erases child 3 of root 2, and {2,3,1} erases grandchild 1 of that child.
    std::vector<SItem>* level = &m_aItems;
    int at = path.m_nRoot;
    if (path.m_nChild >= 0) {
        level = &m_aItems[static_cast<size_t>(path.m_nRoot)].m_aChildren;
        at = path.m_nChild;
    }
    if (path.m_nGrandchild >= 0) {
        level = &(*level)[static_cast<size_t>(path.m_nChild)].m_aChildren;
        at = path.m_nGrandchild;
    }
    level->erase(level->begin() + at);
    RemoveBrowserNode(m_aNodes, path);
    return true;
}

// The previous window procedure is kept in the file-level s_pfnTreeWndProc, which TreePaintProc
// forwards every unhandled message to.
void CBrowserTree::Subclass() {
    SetWindowLongPtrW(m_hTree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_d));
    s_pfnTreeWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        m_hTree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CBrowserTree::TreePaintProc)));
}

// Does nothing unless Subclass has run; otherwise it restores the saved procedure and clears it.
void CBrowserTree::Unsubclass() {
    if (!s_pfnTreeWndProc)
        return;
    SetWindowLongPtrW(m_hTree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnTreeWndProc));
    s_pfnTreeWndProc = nullptr;
}

// The tree paints into a bitmap of its client size, which goes to the target in one block, so
// no half-painted state is ever seen.
void CBrowserTree::PaintTree(HWND tree, HDC target) {
    RECT client{};
    GetClientRect(tree, &client);
    const CVoMemoryDC memory(target);
    const CVoBitmap bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    // When either the memory DC or the bitmap could not be made, the control paints straight into
    // target.
    if (!memory || !bitmap) {
        CallWindowProcW(s_pfnTreeWndProc, tree, WM_PAINT, reinterpret_cast<WPARAM>(target), 0);
        return;
    }
    const CVoSelectObject selected(memory.Get(), bitmap.Get());
    // Erasing is suppressed in TreePaintProc, so the bitmap is filled with the window colour here
    // before the control paints over it.
    FillRect(memory.Get(), &client, VO_GetSysColorBrush(COLOR_WINDOW));
    CallWindowProcW(s_pfnTreeWndProc, tree, WM_PAINT, reinterpret_cast<WPARAM>(memory.Get()), 0);
    BitBlt(target, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
}

// WM_ERASEBKGND returns 1, so the control never erases, and PaintTree fills the background
// instead. WM_PAINT paints into the HDC in wParam when one is given, and otherwise through
// BeginPaint and EndPaint. WM_PRINTCLIENT is painted the same way. Every other message goes to the
// saved procedure. Exceptions are caught here so that none crosses into the system's message
// dispatch.
LRESULT CALLBACK CBrowserTree::TreePaintProc(HWND tree, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    try {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            if (wParam) {
                PaintTree(tree, reinterpret_cast<HDC>(wParam));
            } else {
                PAINTSTRUCT paint{};
                const HDC dc = BeginPaint(tree, &paint);
                PaintTree(tree, dc);
                EndPaint(tree, &paint);
            }
            return 0;
        case WM_PRINTCLIENT:
            PaintTree(tree, reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return CallWindowProcW(s_pfnTreeWndProc, tree, message, wParam, lParam);
        }
    } catch (...) {
        VO_Assert("no exception leaves the tree's window procedure", __FILE__, __LINE__);
        return 0;
    }
}

// At prepaint it asks for per-item notifications. At item prepaint it asks for the post-paint
// notification only for filter items. At item post-paint it looks up the base name (FindFilter
// returns 0 when the name is found) and draws that record's swatches after the label's prefix.
LRESULT CBrowserTree::CustomDraw(const NMTVCUSTOMDRAW& draw) const {
    const NMCUSTOMDRAW& cd = draw.nmcd;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
        const auto item = reinterpret_cast<HTREEITEM>(cd.dwItemSpec);
        const bool hasChildren =
            SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)) != 0;
        return IsFilterItem(hasChildren, reinterpret_cast<const wchar_t*>(cd.lItemlParam))
                   ? CDRF_NOTIFYPOSTPAINT
                   : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPOSTPAINT: {
        const auto* name = reinterpret_cast<const wchar_t*>(cd.lItemlParam);
        unsigned index = 0;
        if (!name || g_sFilterDatabase.FindFilter(CVoStringW(name), index, eNameBase) != 0)
            return CDRF_DODEFAULT;
        // TVM_GETITEMRECT takes the item in the rectangle's place.
        union {
            RECT rect;
            HTREEITEM item;
        } query{};
        query.item = reinterpret_cast<HTREEITEM>(cd.dwItemSpec);
        // wParam TRUE asks for the text rectangle only, not the whole row; if the rectangle can't
        // be had, nothing is drawn.
        if (!SendMessageW(m_hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&query)))
            return CDRF_DODEFAULT;
        // Measured in the font the items are written in, which the tree may have taken out of
        // the context again by the time it reports the item as painted.
        SIZE prefix{};
        {
            // WM_GETFONT gives null when the control uses the system font, and then the font
            // currently in the DC is measured instead.
            const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_hTree, WM_GETFONT, 0, 0));
            const CVoSelectObject itemFont(cd.hdc,
                                           font ? font : GetCurrentObject(cd.hdc, OBJ_FONT));
            GetTextExtentPoint32W(cd.hdc, kSwatchPrefix,
                                  static_cast<int>(std::wcslen(kSwatchPrefix)), &prefix);
        }
        const RECT& text = query.rect;
        // The tree paints into memory: the DPI is the tree's.
        const CDisplayScale scale = CDisplayScale::Of(m_hTree);
        // SwatchArea places the swatches within the label rectangle from the prefix width and the
        // tree's scale.
        const SBrowserRect area =
            SwatchArea({text.left, text.top, text.right, text.bottom}, prefix.cx, scale);
        DrawColorSwatches(cd.hdc, RECT{area.left, area.top, area.right, area.bottom},
                          g_sFilterDatabase[index].m_cOpticalFilter, scale);
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// FilterSwatches gives each swatch's rectangle and colour, with the button-face colour passed as
// the background. The DC is saved for the whole drawing. Each swatch is filled with its own new
// solid brush and outlined by a pen scale(1) wide in the window-text colour.
void CBrowserTree::DrawColorSwatches(HDC dc, const RECT& rect, const CVoOpticalFilter& filter,
                                     const CDisplayScale& scale) {
    const std::vector<SBrowserSwatch> swatches =
        FilterSwatches(filter, {rect.left, rect.top, rect.right, rect.bottom},
                       VO_GetSysColor(COLOR_BTNFACE), scale);
    const CVoSaveDC saved(dc);
    // The outline lies inside each swatch, so that neighbours share it at every scale.
    const CVoPen pen(CreatePen(PS_INSIDEFRAME, scale(1), VO_GetSysColor(COLOR_WINDOWTEXT)));
    const CVoSelectObject selectPen(dc, pen.Get());
    SetBkMode(dc, TRANSPARENT);
    for (const SBrowserSwatch& s : swatches) {
        const CVoBrush brush(CreateSolidBrush(s.m_uColour));
        const CVoSelectObject selectBrush(dc, brush.Get());
        Rectangle(dc, s.m_cRect.left, s.m_cRect.top, s.m_cRect.right, s.m_cRect.bottom);
    }
}
