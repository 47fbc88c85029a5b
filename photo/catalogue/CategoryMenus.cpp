#include "photo/catalogue/CategoryMenus.h"

#include <algorithm>
#include <cctype>

#include "photo/catalogue/CHvDatabase_ex.h"
#include "photo/catalogue/CatalogueColumns.h"

namespace pictavo {

namespace {

constexpr const char* kLinkableWords[] = {"light strings", "linkable",    "electrical wire",
                                          "luminarie",     "collegabili", "materiale elettrico"};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The category's name for its header, display name first when the catalogue
// has them; false when no query answered with a row.
bool HeaderName(CHvDatabase_ex& db, bool displayNames, int categoryId, std::string& name)
{
    static constexpr const char* kCategory = "Select Category from Categories where CategoryID = %d";
    int handle = -1;
    const bool was = db.m_bReportErrors;
    db.m_bReportErrors = false;
    if (displayNames)
        handle = db.openTable(FormatQuery("Select DisplayName from Categories where CategoryID = %d", {categoryId}));
    if (handle < 0)
        handle = db.openTable(FormatQuery(kCategory, {categoryId}));
    db.m_bReportErrors = was;
    if (handle < 0)
        return false;
    if (db.RecordCount(handle) > 0 && db.Value(handle, 0, 0, 2).empty()) {
        db.deleteLastTable();
        handle = db.openTable(FormatQuery(kCategory, {categoryId}));
        if (handle < 0)
            return false;
    }
    const bool found = db.RecordCount(handle) > 0;
    if (found)
        name = db.Value(handle, 0, 0, 2);
    db.deleteLastTable();
    return found;
}

} // namespace

void AddSubcategoryMenuItems(CHvDatabase_ex* catalogue, int categoryId, CUIMenuItemArray& items)
{
    items.clear();
    if (!catalogue)
        return;
    CHvOpenTable t(*catalogue, FormatQuery("Select * from Subcategories where CategoryID = %d", {categoryId}));
    for (int row = 0; row < t.Rows(); ++row) {
        const std::string id = t.Text(kSubSubcategoryID, row);
        CUIMenuItem item(t.Text(kSubSubcategory, row), 1, 0, id.empty() ? -1 : CatalogueInt(id));
        item.nID = row + 1;
        items.push_back(std::move(item));
    }
}

void BuildCategoryMenuItems(CHvDatabase_ex* catalogue, bool displayNames, const PfArray<int>& categories,
                            CUIMenuItemArray& items)
{
    items.clear();
    if (!catalogue)
        return;
    struct Kept {
        int id;
        std::string name;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < categories.GetSize(); ++i) {
        std::string name;
        if (HeaderName(*catalogue, displayNames, categories[i], name))
            kept.push_back({categories[i], name});
    }
    if (kept.size() == 1) {
        AddSubcategoryMenuItems(catalogue, categories[0], items);
        return;
    }
    for (const Kept& k : kept) {
        items.emplace_back(k.name, 1, 0, 0);
        CUIMenuItemArray subs;
        AddSubcategoryMenuItems(catalogue, k.id, subs);
        const int already = static_cast<int>(items.size());
        for (size_t j = 0; j < subs.size(); ++j) {
            CUIMenuItem item = subs[j];
            item.SetLevel(2);
            item.nID = static_cast<int>(j) + 1 + 10 * (already + static_cast<int>(j));
            items.push_back(std::move(item));
        }
    }
}

bool ContainsLinkableWord(const std::string& text)
{
    const std::string lower = Lower(text);
    return std::any_of(std::begin(kLinkableWords), std::end(kLinkableWords),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

void RemoveLinkableItems(CUIMenuItemArray& items)
{
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const CUIMenuItem& item) { return ContainsLinkableWord(item.strText); }),
                items.end());
}

bool IsGroupedName(const std::string& name)
{
    return name.find('/') != std::string::npos;
}

std::string GroupEntryText(const std::string& name)
{
    const size_t slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<std::string> SubcategoryGroups(const PfArray<std::string>& names)
{
    std::vector<std::string> groups;
    for (int i = 0; i < names.GetSize(); ++i) {
        const std::string& name = names[i];
        if (!IsGroupedName(name))
            continue;
        const std::string group = name.substr(0, name.find('/'));
        const bool known = std::any_of(groups.begin(), groups.end(),
                                       [&](const std::string& g) { return g.find(group) != std::string::npos; });
        if (!known)
            groups.push_back(group);
    }
    return groups;
}

namespace {

// For each group in order, every grouped name containing its text, at level.
void AppendGroupMembers(const std::vector<std::string>& groups, const PfArray<int>& ids,
                        const PfArray<std::string>& names, int level, bool headers, CUIMenuItemArray& items)
{
    const int count = std::min(ids.GetSize(), names.GetSize());
    for (const std::string& group : groups) {
        if (headers)
            items.emplace_back(group, level - 1, 0, 0);
        for (int i = 0; i < count; ++i) {
            if (!IsGroupedName(names[i]) || names[i].find(group) == std::string::npos)
                continue;
            CUIMenuItem item(GroupEntryText(names[i]), level, 0, ids[i]);
            item.nID = ids[i];
            items.push_back(std::move(item));
        }
    }
}

} // namespace

CUIMenuItemArray GroupedSubcategoryMenuItems(const PfArray<int>& ids, const PfArray<std::string>& names)
{
    CUIMenuItemArray items;
    const int count = std::min(ids.GetSize(), names.GetSize());
    for (int i = 0; i < count; ++i) {
        if (IsGroupedName(names[i]) || ContainsLinkableWord(names[i]))
            continue;
        CUIMenuItem item(names[i], 1, 0, ids[i]);
        item.nID = ids[i];
        items.push_back(std::move(item));
    }
    const std::vector<std::string> groups = SubcategoryGroups(names);
    if (groups.empty())
        return items;
    items.emplace_back(std::string(), 1, 0, 0);
    AppendGroupMembers(groups, ids, names, 2, true, items);
    return items;
}

CUIMenuItemArray OutdoorLivingMenuItems(const PfArray<int>& ids, const PfArray<std::string>& names)
{
    CUIMenuItemArray items;
    AppendGroupMembers(SubcategoryGroups(names), ids, names, 1, false, items);
    return items;
}

} // namespace pictavo
