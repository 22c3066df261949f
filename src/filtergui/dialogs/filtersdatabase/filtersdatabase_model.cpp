/*
 * Turns the filter database and the changer's device into plain data for the browser window.
 * BuildBrowserTree makes one pass over the records and sends each admitted record to a root,
 * through CTypeRouting, or into a Chroma series group, through CChromaSeries. The resulting tree
 * of SBrowserNode values is addressed by paths of root, child and grandchild indices, which
 * BrowserNodeAt, FindPreselection and the search code share. BrowserPanelFor looks a selected
 * item's base name up in the database again to fill the panel. The other functions derive the
 * caption, labels, position choices, placement and swatch rectangles from their arguments alone,
 * with no shared state.
 */
#include "filtersdatabase_model.h"

#include "dialogs/common/translate.h"

#include "filtergui/filter_dialog.h"
#include "filtergui/vo_dmapi.h"

#include <algorithm>
#include <cmath>

namespace {

// The roots in the order the tree shows them.
enum ERoot : int { eZeruz, eChroma, eSemrock, eOlympus, eZeiss, eDSD, eCSUW1, eCustom, eRoots };

// One entry per root, indexed by ERoot, so kRoots must keep the enum's order.
struct SRootDef {
    // Untranslated; TR_NOOP only marks it, and BuildBrowserTree translates it with Tr.
    const wchar_t* name;
    // True keeps the root in the tree even with no children; Zeruz and Custom are kept.
    bool keptEmpty;
};

// Custom's name here is replaced in BuildBrowserTree by CustomGroupText, which uses its own
// translation context.
static constexpr SRootDef kRoots[eRoots] = {
    {TR_NOOP(L"Zeruz"), true},    {TR_NOOP(L"Chroma"), false}, {TR_NOOP(L"Semrock"), false},
    {TR_NOOP(L"Olympus"), false}, {TR_NOOP(L"Zeiss"), false},  {TR_NOOP(L"DSD"), false},
    {TR_NOOP(L"CSU-W1"), false},  {TR_NOOP(L"Custom"), true},
};

// Groups that take the records of one type whatever the device.
struct STypeGroup {
    // Chroma is absent on purpose: its records reach the tree only through CChromaSeries.
    EFilterType type;
    ERoot root;
};

static constexpr STypeGroup kTypeGroups[] = {
    {eFilterTypeDefault, eZeruz}, {eFilterTypeOlympus, eOlympus}, {eFilterTypeSemrock, eSemrock},
    {eFilterTypeZeiss, eZeiss},   {eFilterTypeUser, eCustom},
};

// The type a CSU-W1 unit's configuration selects; none: every type.
std::optional<EFilterType> CSUW1Type(int configuration) {
    // Configuration 0 also stands for a unit that was never asked, because RootOf's caller passes
    // value_or(0).
    if (configuration == 0)
        return eFilterTypeCSUW1Mirror514561;
    if (configuration >= 1 && configuration <= 3)
        return eFilterTypeCSUW1;
    if (configuration == 4)
        return eFilterTypeCSUW1Mirror415500;
    return std::nullopt;
}

// The group (or none) each type goes to, for one device.
class CTypeRouting {
public:
    // Builds the table once per tree, so each record costs one array lookup instead of a pass per
    // group.
    CTypeRouting(const CVoStringW& deviceClass, std::optional<int> configuration) {
        for (const STypeGroup& g : kTypeGroups)
            Route(g.type, g.root);
        // An exact comparison, while the CSU-W1 test below accepts the class name anywhere inside
        // the device class.
        if (deviceClass == kDSDDeviceClass)
            Route(eFilterTypeDSD, eDSD);
        if (deviceClass.Find(kCSUW1DeviceClass) >= 0) {
            // Example: configuration 2 routes eFilterTypeCSUW1 to CSU-W1; configuration 7 has no
            // type, so every admitted record is also listed there.
            const std::optional<EFilterType> type = CSUW1Type(configuration.value_or(0));
            if (type)
                Route(*type, eCSUW1);
            else
                m_bEveryTypeToCSUW1 = true;
        }
    }

    // The root of a record of that type; eRoots for none. Chroma is routed by its series.
    ERoot RootOf(EFilterType type) const {
        // Out-of-range types, negative or past kTypes, fall back to eRoots, so the caller skips
        // them.
        const int t = static_cast<int>(type);
        return t >= 0 && t < kTypes ? m_aRoot[t] : eRoots;
    }
    // When set, records are listed under CSU-W1 in addition to their own root, so one filter can
    // appear twice in the tree.
    bool EveryTypeToCSUW1() const { return m_bEveryTypeToCSUW1; }

private:
    // The table covers types 0 up to eFilterTypeSemrock; the initializer below has one eRoots per
    // slot.
    static constexpr int kTypes = eFilterTypeSemrock + 1;

    void Route(EFilterType type, ERoot root) { m_aRoot[static_cast<int>(type)] = root; }

    // Every type starts unrouted; the constructor overwrites only the slots it routes.
    ERoot m_aRoot[kTypes] = {eRoots, eRoots, eRoots, eRoots, eRoots, eRoots,
                             eRoots, eRoots, eRoots, eRoots, eRoots};
    bool m_bEveryTypeToCSUW1 = false;
};

// Chroma records grouped by runs of the same two leading characters.
class CChromaSeries {
public:
    // Holds a reference to the Chroma root, which must outlive this object; series groups are
    // appended to its children.
    explicit CChromaSeries(SBrowserNode& chroma) : m_rChroma(chroma) {}

    void Add(const CVoStringW& name) {
        // Only the first two characters decide the series; a second character is read only when
        // the first is not a terminator.
        const wchar_t first = name.GetAt(0);
        const wchar_t second = first ? name.GetAt(1) : L'\0';
        // A name beginning with two blanks still needs a group when it comes first.
        if (m_rChroma.m_aChildren.empty() || first != m_cFirst || second != m_cSecond) {
            // A change in either character starts a new group, so two runs with the same prefix
            // separated by another prefix give two groups, in database order.
            m_cFirst = first;
            m_cSecond = second;
            StartGroup();
        }
        // The filter always goes into the group started last, which exists because the test above
        // starts one for the first name.
        m_rChroma.m_aChildren.back().m_aChildren.push_back(BrowserFilterNode(name));
    }

private:
    void StartGroup() {
        // A short name gives a short label rather than one holding a terminator.
        CVoStringW label;
        // Example: a name "AB12" gives the label "AB"; a one-character name gives a one-character
        // label.
        if (m_cFirst)
            label += m_cFirst;
        if (m_cSecond)
            label += m_cSecond;
        CVoStringW series;
        // A recognised prefix is shown under its series name; otherwise the raw characters remain
        // the label.
        if (CVoFilterDialog::GetChromaType(&series, label))
            label = series;
        SBrowserNode group;
        group.m_eKind = eBrowserSeriesGroup;
        group.m_strText = label;
        // The data equals the text, so a series group has non-empty data; IsFilterItem still
        // rejects it because it has children.
        group.m_strData = label;
        m_rChroma.m_aChildren.push_back(std::move(group));
    }

    SBrowserNode& m_rChroma;
    wchar_t m_cFirst = L' ';
    wchar_t m_cSecond = L' ';
};

// A record with no placement is admitted to every placement's tree.
bool Admitted(const CVoOpticalFilter& filter, EVoOpticalFilterPlacement placement) {
    const EVoOpticalFilterPlacement own = filter.GetPlacement();
    return own == VO_OFP_NONE || own == placement;
}

} // namespace

SBrowserNode BrowserFilterNode(const CVoStringW& baseName) {
    SBrowserNode node;
    node.m_eKind = eBrowserFilter;
    // The prefix leaves room at the left of the text, where the swatches are drawn; the data keeps
    // the bare base name as the item's key.
    node.m_strText = CVoStringW(kSwatchPrefix) + baseName;
    node.m_strData = baseName;
    return node;
}

CVoStringW CustomGroupText() {
    return VO_GetTranslation(L"Custom", __FILE__, L"(optical) Filters: %s");
}

SBrowserDevice QueryChangerDevice(const CVoStringW& changerKey) {
    SBrowserDevice device;
    const CDMApi_LogDevId_FilterChanger id = DMApi::FilterChanger_GetIdByKey(changerKey.c_str());
    device.m_strClass = DMApi::LogDev_GetPhysDevRTTIName(id);
    if (device.m_strClass.Find(kCSUW1DeviceClass) >= 0) {
        // The command's own result is not used: a unit that does not answer leaves the 0.
        int value = 0;
        // Only meaningful when the class names a CSU-W1 unit; other devices leave m_oConfiguration
        // empty.
        DMApi::LogDev_CustomCommand(id, kDMApiCommand_ReadConfiguration, 0, &value, true);
        device.m_oConfiguration = value;
    }
    return device;
}

std::vector<SBrowserNode> BuildBrowserTree(CVoFilterDatabase& db,
                                           EVoOpticalFilterPlacement placement,
                                           const CVoStringW& deviceClass,
                                           std::optional<int> configuration) {
    SBrowserNode roots[eRoots];
    for (int r = 0; r < eRoots; ++r) {
        roots[r].m_eKind = eBrowserVendorGroup;
        roots[r].m_strText = Tr(kRoots[r].name);
    }
    // Custom differs from the vendor roots: its data is its text, which IsFilterItem and the
    // search compare against.
    roots[eCustom].m_eKind = eBrowserCustomGroup;
    roots[eCustom].m_strText = CustomGroupText();
    roots[eCustom].m_strData = roots[eCustom].m_strText;

    // One walk in index order fills every group as its own pass over the database would.
    const CTypeRouting routing(deviceClass, configuration);
    CChromaSeries chroma(roots[eChroma]);
    // Records are visited in index order, so every group lists its filters in database order.
    for (unsigned i = 0; i < db.GetCount(); ++i) {
        const CFilterItem& item = db[i];
        const CVoOpticalFilter& filter = item.m_cOpticalFilter;
        if (!Admitted(filter, placement))
            continue;
        const CVoStringW& name = filter.GetOriginalName();
        // Chroma records still go through the routing below, which can add them to CSU-W1 as well.
        if (item.m_eFilterType == eFilterTypeChroma)
            chroma.Add(name);
        const ERoot root = routing.RootOf(item.m_eFilterType);
        if (root != eRoots)
            roots[root].m_aChildren.push_back(BrowserFilterNode(name));
        if (routing.EveryTypeToCSUW1())
            roots[eCSUW1].m_aChildren.push_back(BrowserFilterNode(name));
    }

    std::vector<SBrowserNode> tree;
    for (int r = 0; r < eRoots; ++r) {
        // Empty vendor roots are dropped, so a root's tree index need not match its ERoot value.
        if (kRoots[r].keptEmpty || !roots[r].m_aChildren.empty())
            tree.push_back(std::move(roots[r]));
    }
    return tree;
}

const SBrowserNode* BrowserNodeAt(const std::vector<SBrowserNode>& tree, const SBrowserPath& path) {
    const auto at = [](const std::vector<SBrowserNode>& level, int i) -> const SBrowserNode* {
        // Any negative or too large index yields null instead of reaching outside the vector.
        return i >= 0 && static_cast<size_t>(i) < level.size() ? &level[static_cast<size_t>(i)]
                                                               : nullptr;
    };
    const SBrowserNode* node = at(tree, path.m_nRoot);
    if (node && path.m_nChild >= 0)
        node = at(node->m_aChildren, path.m_nChild);
    if (node && path.m_nGrandchild >= 0)
        node = path.m_nChild >= 0 ? at(node->m_aChildren, path.m_nGrandchild) : nullptr;
    return node;
}

CVoStringW PreselectionTarget(const CVoFiltersDatabaseDlg& browser) {
    const std::vector<SPositionFilterName>& positions = browser.m_aPositions;
    // A position past the list, or a reserved one, falls back to the dialog's selection name.
    if (browser.m_nPosition >= positions.size() ||
        IsReservedPosition(positions[browser.m_nPosition]))
        return browser.m_strSelectName;
    return positions[browser.m_nPosition].m_strName;
}

SBrowserPath FindPreselection(const std::vector<SBrowserNode>& tree, const CVoStringW& target) {
    SBrowserPath found;
    if (target.IsEmpty())
        return found;
    for (size_t r = 0; r < tree.size(); ++r) {
        const std::vector<SBrowserNode>& children = tree[r].m_aChildren;
        for (size_t c = 0; c < children.size(); ++c) {
            const SBrowserNode& child = children[c];
            for (size_t g = 0; g < child.m_aChildren.size(); ++g) {
                // No break: a later grandchild with the same data overwrites the path, so the last
                // match in the subtree wins.
                if (child.m_aChildren[g].m_strData == target)
                    found = {static_cast<int>(r), static_cast<int>(c), static_cast<int>(g)};
            }
            // The child itself is compared after its grandchildren and, on a match, replaces any
            // grandchild path found before.
            if (child.m_strData == target)
                found = {static_cast<int>(r), static_cast<int>(c), -1};
            if (found.IsValid())
                return found;
        }
    }
    return found;
}

bool IsFilterItem(bool hasChildren, const wchar_t* itemData) {
    // The empty Custom root has no children, so its text must be excluded explicitly to keep it
    // from looking like a filter.
    return !hasChildren && itemData && *itemData && CustomGroupText() != itemData;
}

SBrowserPanel NothingSelectedPanel() {
    SBrowserPanel panel;
    panel.m_bHideGroupLabels = true;
    return panel;
}

SBrowserPanel BrowserPanelFor(CVoFilterDatabase& db, bool hasChildren, const wchar_t* itemData) {
    // A group selection returns the default panel, whose labels keep their state.
    if (!IsFilterItem(hasChildren, itemData))
        return SBrowserPanel();
    unsigned index = 0;
    const CVoStringW baseName(itemData);
    // A non-zero result means the name is gone from the database, so everything is hidden as with
    // no selection.
    if (db.FindFilter(baseName, index, eNameBase) != 0)
        return NothingSelectedPanel();
    const CFilterItem& item = db[index];
    SBrowserPanel panel;
    panel.m_bFilter = true;
    // The special rows (BF, DF, DIC, Full, ANALY) are recognised by the base name.
    panel.m_cDescription = DescribeFilter(item.m_cOpticalFilter, baseName);
    panel.m_strName = item.m_cOpticalFilter.GetName();
    panel.m_bNameEnabled = panel.m_cDescription.nameEditEnabled;
    // Catalogue filters of the maker and of Chroma are never edited or deleted.
    const bool userEditable =
        item.m_eFilterType != eFilterTypeDefault && item.m_eFilterType != eFilterTypeChroma;
    panel.m_bEditEnabled = userEditable;
    panel.m_bDeleteEnabled = userEditable;
    // Duplication stays enabled for every type, catalogue filters included.
    panel.m_bDuplicateEnabled = true;
    return panel;
}

CVoStringW BrowserCaption(EVoOpticalFilterPlacement placement) {
    switch (placement) {
    case VO_OFP_FILTERBLOCK:
        return Tr(L"Assign Filter Block");
    case VO_OFP_EMISSION:
        return Tr(L"Assign Emission Filter");
    case VO_OFP_EXCITATION:
        return Tr(L"Assign Excitation Filter");
    // Covers VO_OFP_NONE and every other placement.
    default:
        return Tr(L"Filter Database");
    }
}

bool ReflectionLabels(EVoFilterType kind, CVoStringW& excitationLabel, CVoStringW& emissionLabel) {
    // Other kinds return before either label is written, so the caller's labels stay as they were.
    if (kind != eVoFilterTypeFilterBlockTurret)
        return false;
    excitationLabel = Tr(L"Emission Refl.");
    emissionLabel = Tr(L"Emission Pass.");
    return true;
}

int WidenedLabelWidth(int width) {
    // Example: 100 gives 130 and 75 gives 97.5, which rounds to 98.
    return static_cast<int>(std::lround(width * 1.3));
}

bool IsReservedPosition(const SPositionFilterName& position) {
    return position.m_strName == kReservedPositionMarker;
}

SBrowserPositionChoice PositionChoices(const std::vector<SPositionFilterName>& positions,
                                       uint32_t position) {
    SBrowserPositionChoice choice;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (IsReservedPosition(positions[i]))
            continue;
        // The selected index counts entries, not positions: with positions A, reserved and B,
        // position 2 is entry 1.
        if (i == position)
            choice.m_nSelected = static_cast<int>(choice.m_aEntries.size());
        // Formatted apart from the word, so that a translation holding % stays text.
        const CVoStringW number = CVoStringW::Formatted(L" %d", static_cast<int>(i) + 1);
        choice.m_aEntries.push_back({Tr(L"Position") + number, static_cast<uint32_t>(i)});
    }
    // A reserved or missing position leaves -1 after the loop, so the first entry is chosen if any
    // exists.
    if (choice.m_nSelected < 0 && !choice.m_aEntries.empty())
        choice.m_nSelected = 0;
    return choice;
}

SBrowserRect PlaceBrowser(const SBrowserRect& owner, const SBrowserRect& browser, int virtualWidth,
                          int fullScreenHeight) {
    const int width = browser.Width();
    const int height = browser.Height();
    // The corner sits at the horizontal centre: an owner from 100 to 500 gives x = 300.
    int x = owner.right - (owner.right - owner.left) / 2;
    int y = owner.top + (owner.bottom - owner.top) / 2;
    // Example: width 400 and virtualWidth 600 give 700 > 600, so x becomes 200; the rectangle is
    // only moved left or up.
    if (x + width > virtualWidth)
        x = virtualWidth - width;
    if (y + height > fullScreenHeight)
        y = fullScreenHeight - height;
    return {x, y, x + width, y + height};
}

SBrowserRect SwatchArea(const SBrowserRect& textRect, int prefixWidth, const CDisplayScale& scale) {
    // The inset scales with the display, 2 pixels at 96 DPI.
    const int inset = scale(2);
    return {textRect.left + inset, textRect.top + inset, textRect.left + prefixWidth - inset,
            textRect.bottom - inset};
}

std::vector<SBrowserSwatch> ColorSwatches(const SBrowserRect& area, const uint32_t* colours,
                                          int count, uint32_t buttonFace,
                                          const CDisplayScale& scale) {
    // Without colours one swatch of buttonFace fills the whole area.
    if (!colours || count < 1)
        return {{area, buttonFace}};
    count = std::min(count, kMaxColorSwatches);
    if (count == 1)
        return {{area, colours[0]}};
    // Example: an area 50 wide with 5 colours gives step 10; each swatch spans 10 plus scale(1),
    // so neighbours overlap by the outline and share a border.
    const int step = area.Width() / count;
    std::vector<SBrowserSwatch> swatches;
    for (int i = 0; i < count; ++i) {
        const int left = area.left + i * step;
        swatches.push_back({{left, area.top, left + step + scale(1), area.bottom}, colours[i]});
    }
    return swatches;
}

std::vector<SBrowserSwatch> FilterSwatches(const CVoOpticalFilter& filter, const SBrowserRect& area,
                                           uint32_t buttonFace, const CDisplayScale& scale) {
    uint32_t colours[kMaxColorSwatches] = {};
    // count starts at the buffer's capacity; if GetColorsFromFilter reports failure, 0 selects the
    // single buttonFace swatch.
    int32_t count = kMaxColorSwatches;
    if (!CVoFilterDialog::GetColorsFromFilter(&filter, colours, count))
        count = 0;
    return ColorSwatches(area, colours, count, buttonFace, scale);
}
