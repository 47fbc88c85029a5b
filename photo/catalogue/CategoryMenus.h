#pragma once
// The entries of the content explorer's category and subcategory menus,
// made from the catalogue without a window: entries with a level (1 the top
// menu, deeper ones submenus under the entry before them), a command id and
// the subcategory an entry stands for. The window side shows them.
#include <string>
#include <vector>

#include "platform/PfArray.h"

namespace pictavo {

class CHvDatabase_ex;

struct CUIMenuItem {
    CUIMenuItem() = default;
    CUIMenuItem(std::string text, int level, int reserved, int subcategoryId)
        : strText(std::move(text)), nLevel(level), nReserved(reserved), nSubcategoryID(subcategoryId) {}

    int GetLevel() const { return nLevel; }
    void SetLevel(int level) { nLevel = level; }
    const std::string& GetText() const { return strText; }
    int GetSubcategoryID() const { return nSubcategoryID; }
    bool IsSeparator() const { return strText.empty(); }
    bool operator==(const CUIMenuItem&) const = default;

    int nID = 0;           // the command the entry gives when chosen
    std::string strText;   // empty: a separator
    int nLevel = 0;
    int nReserved = 0;
    int nSubcategoryID = 0; // 0 for a category's header
};
using CUIMenuItemArray = std::vector<CUIMenuItem>;

// Empties items and appends a level-1 entry per subcategory of the category
// in table order, command ids from 1.
void AddSubcategoryMenuItems(CHvDatabase_ex* catalogue, int categoryId, CUIMenuItemArray& items);
// The entries of a set of categories: one category's subcategories flat;
// several as a header per category with its subcategories one level down,
// command ids growing by ten per entry already listed. displayNames: the
// catalogue's categories carry display names.
void BuildCategoryMenuItems(CHvDatabase_ex* catalogue, bool displayNames, const PfArray<int>& categories,
                            CUIMenuItemArray& items);

// Whether the text names linkable light strings or electrical wire.
bool ContainsLinkableWord(const std::string& text);
// Removes every entry whose text holds a linkable word.
void RemoveLinkableItems(CUIMenuItemArray& items);

// A subcategory name "Group/Entry": the group is the text before the first
// "/", the entry the text after it. Names without "/" have no group.
bool IsGroupedName(const std::string& name);
std::string GroupEntryText(const std::string& name);
// The groups of the names in order of finding: a group contained in one found
// earlier forms none of its own.
std::vector<std::string> SubcategoryGroups(const PfArray<std::string>& names);

// The lighting and user pages' menu: the names without "/" and without a
// linkable word as top entries, then (when there are groups) a separator and
// a submenu per group of every grouped name containing the group's text.
// Command ids are subcategory ids.
CUIMenuItemArray GroupedSubcategoryMenuItems(const PfArray<int>& ids, const PfArray<std::string>& names);
// The outdoor living page's menu: per group, its grouped names as top
// entries; names without "/" are not offered.
CUIMenuItemArray OutdoorLivingMenuItems(const PfArray<int>& ids, const PfArray<std::string>& names);

} // namespace pictavo
