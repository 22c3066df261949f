#include "filtersdatabase_search.h"

#include "dialogs/common/translate.h"

#include <cwchar>

namespace {

// History entries are compared over at most this many characters.
constexpr size_t kCompareLimit = 256;

// The shown name of the record with that base name; null when there is none. One look-up
// through the database's own search: the search never scans the records itself.
const CVoStringW* ShownName(CVoFilterDatabase& db, const CVoStringW& baseName) {
    unsigned index = 0;
    if (db.FindFilter(baseName, index, eNameBase) != 0)
        return nullptr;
    return &db[index].m_cOpticalFilter.GetName();
}

// One search text, prepared once for every item it is tested against.
class CSearchMatcher {
public:
    CSearchMatcher(CVoFilterDatabase& db, const CVoStringW& text)
        : m_rDb(db), m_strText(CutSearchText(text)), m_strCustom(CustomGroupText()) {}

    bool IsEmpty() const { return m_strText.IsEmpty(); }

    // Only filter items are tested: a node without children whose data is a name other than
    // the "Custom" group's (the test the window makes on its items).
    bool Matches(const SBrowserNode& node) const {
        if (!node.m_aChildren.empty() || node.m_strData.IsEmpty() || node.m_strData == m_strCustom)
            return false;
        return MatchesName(node.m_strData);
    }

    bool MatchesName(const CVoStringW& baseName) const {
        if (m_strText.IsEmpty())
            return false;
        if (baseName.FindNoCase(m_strText.c_str()) >= 0)
            return true;
        const CVoStringW* shown = ShownName(m_rDb, baseName);
        return shown && shown->FindNoCase(m_strText.c_str()) >= 0;
    }

private:
    CVoFilterDatabase& m_rDb;
    CVoStringW m_strText;
    CVoStringW m_strCustom;
};

// The selection as the walk compares it: a path that designates nothing is no selection.
SBrowserPath Selection(const std::vector<SBrowserNode>& tree, const SBrowserPath& selected) {
    return BrowserNodeAt(tree, selected) ? selected : SBrowserPath();
}

int I(size_t i) {
    return static_cast<int>(i);
}

bool SameEntry(const CVoStringW& a, const CVoStringW& b) {
    return std::wcsncmp(a.c_str(), b.c_str(), kCompareLimit) == 0;
}

} // namespace

CVoStringW CutSearchText(const CVoStringW& text) {
    return text.GetLength() > kMaxSearchText ? text.Left(kMaxSearchText) : text;
}

bool SearchMatches(CVoFilterDatabase& db, const CVoStringW& baseName, const CVoStringW& text) {
    return CSearchMatcher(db, text).MatchesName(baseName);
}

SBrowserPath FindNextMatch(CVoFilterDatabase& db, const std::vector<SBrowserNode>& tree,
                           const SBrowserPath& selected, const CVoStringW& text) {
    const CSearchMatcher matcher(db, text);
    const SBrowserPath s = Selection(tree, selected);
    if (matcher.IsEmpty() || !s.IsValid())
        return {};
    // Items before the selection are walked over without being tested.
    bool passed = false;
    for (size_t r = 0; r < tree.size(); ++r) {
        if (s == SBrowserPath{I(r), -1, -1})
            passed = true;
        const std::vector<SBrowserNode>& children = tree[r].m_aChildren;
        for (size_t c = 0; c < children.size(); ++c) {
            const SBrowserPath child{I(r), I(c), -1};
            if (s == child)
                passed = true;
            const std::vector<SBrowserNode>& grandchildren = children[c].m_aChildren;
            for (size_t g = 0; g < grandchildren.size(); ++g) {
                const SBrowserPath grandchild{I(r), I(c), I(g)};
                if (s == grandchild)
                    passed = true;
                else if (passed && matcher.Matches(grandchildren[g]))
                    return grandchild;
            }
            if (passed && !(s == child) && matcher.Matches(children[c]))
                return child;
        }
    }
    return {};
}

SBrowserPath FindPreviousMatch(CVoFilterDatabase& db, const std::vector<SBrowserNode>& tree,
                               const SBrowserPath& selected, const CVoStringW& text) {
    const CSearchMatcher matcher(db, text);
    const SBrowserPath s = Selection(tree, selected);
    if (matcher.IsEmpty() || s == SBrowserPath{0, -1, -1})
        return {};
    SBrowserPath last;
    for (size_t r = 0; r < tree.size(); ++r) {
        if (s == SBrowserPath{I(r), -1, -1})
            return last;
        const std::vector<SBrowserNode>& children = tree[r].m_aChildren;
        for (size_t c = 0; c < children.size(); ++c) {
            const std::vector<SBrowserNode>& grandchildren = children[c].m_aChildren;
            for (size_t g = 0; g < grandchildren.size(); ++g) {
                const SBrowserPath grandchild{I(r), I(c), I(g)};
                if (s == grandchild)
                    return last;
                if (matcher.Matches(grandchildren[g]))
                    last = grandchild;
            }
            const SBrowserPath child{I(r), I(c), -1};
            if (s == child)
                return last;
            if (matcher.Matches(children[c]))
                last = child;
        }
    }
    return last;
}

CVoStringW NoResultsMessage(const CVoStringW& text) {
    return CVoStringW::Formatted(Tr(L"No results found for '%s'"), text);
}

void RememberSearchText(std::vector<CVoStringW>& history, const CVoStringW& text, unsigned limit) {
    const CVoStringW entry = CutSearchText(text);
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (SameEntry(*it, entry)) {
            history.erase(it);
            break;
        }
    }
    if (!history.empty() && history.size() >= limit)
        history.erase(history.begin());
    history.push_back(entry);
}

std::vector<CVoStringW> SearchComboEntries(const std::vector<CVoStringW>& history) {
    return std::vector<CVoStringW>(history.rbegin(), history.rend());
}
