// The title button's menus of the content views: the category menu of the
// plant, groundcover, paver and miscellaneous pages, the grouped menu of the
// lighting and user pages and the outdoor living page's menu.
#include <wx/window.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/CUIMenu.h"

namespace pictavo {

namespace {

// Runs the menu at the pointer, in owner's client coordinates.
const CUIMenuItem* TrackAtCursor(CUIMenu& menu, wxWindow* owner)
{
    if (!owner)
        return nullptr;
    const wxPoint at = owner->ScreenToClient(wxGetMousePosition());
    return menu.TrackItems(at.x, at.y, owner);
}

// The subcategory menu of a page shown at the pointer; its choice fills the view.
void RunSubcategoryMenu(CContentView& view, const CUIMenuItemArray& items)
{
    CUIMenu menu(items);
    const CUIMenuItem* chosen = TrackAtCursor(menu, &view);
    if (chosen && chosen->nID > 0)
        view.FillSubcategory(chosen->nID);
}

void Subcategories(int categoryId, PfArray<int>& ids, PfArray<std::string>& names)
{
    CContentShell& shell = CContentShell::Get();
    CCatalogueReads reads(shell.GetCatalogue(), shell.HasCategoryDisplayNames());
    reads.GetSubcategories(categoryId, ids, names, false);
}

} // namespace

void CContentView::ShowCategoryMenu(const std::vector<unsigned>& categories)
{
    CContentShell& shell = CContentShell::Get();
    PfArray<int> set;
    for (unsigned category : categories)
        set.Add(static_cast<int>(category));
    CUIMenuItemArray items;
    BuildCategoryMenuItems(shell.GetCatalogue(), shell.HasCategoryDisplayNames(), set, items);
    RemoveLinkableItems(items);
    CUIMenu menu(items);
    auto* bar = dynamic_cast<CContentBar*>(GetParent());
    const CUIMenuItem* chosen = TrackAtCursor(menu, GetParent());
    if (!chosen)
        return;
    FillSubcategory(chosen->nSubcategoryID);
    // The quick-design pane's pattern placing reads what was chosen.
    if (bar && bar->m_bQuickDesign) {
        bar->m_strToolName = chosen->strText;
        if (!categories.empty())
            bar->m_nToolCategory = static_cast<int>(categories.front());
    }
}

void CContentView::ShowGroupedSubcategoryMenu(int categoryId)
{
    PfArray<int> ids;
    PfArray<std::string> names;
    Subcategories(categoryId, ids, names);
    RunSubcategoryMenu(*this, GroupedSubcategoryMenuItems(ids, names));
}

void CContentView::ShowOutdoorLivingMenu(int categoryId)
{
    PfArray<int> ids;
    PfArray<std::string> names;
    Subcategories(categoryId, ids, names);
    RunSubcategoryMenu(*this, OutdoorLivingMenuItems(ids, names));
}

} // namespace pictavo
