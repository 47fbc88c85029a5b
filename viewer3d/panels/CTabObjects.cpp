/*
 * Keeps a checkable list of the scene's objects in step with the workspace target in both
 * directions. Fill rebuilds the rows under the bar's filling flag, which makes both handlers
 * ignore the events the rebuild raises. Outside a fill, a check goes to the target by row
 * position, a selection by the number in the row's item data.
 */
#include "viewer3d/panels/CTabObjects.h"

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/panels/CWorkspaceBar.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

wxString Text(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

} // namespace

CTabObjects::CTabObjects(wxWindow* parent, CWorkspaceBar& bar, CWorkspaceTarget& target)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES),
      m_bar(bar), m_target(target)
{
    SetName(Text(kIdsTabObjects));
    EnableCheckBoxes(true);
    AppendColumn("", wxLIST_FORMAT_LEFT, 150);
    Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnChecked(e, true); });
    Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) { OnChecked(e, false); });
    Bind(wxEVT_LIST_ITEM_SELECTED, &CTabObjects::OnSelected, this);
    // The arrow keys stay with the view: the list does not take them.
    Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        // An event that is not skipped ends here, so the list's own row movement does not run.
        if (key != WXK_UP && key != WXK_DOWN && key != WXK_LEFT && key != WXK_RIGHT)
            e.Skip();
    });
}

void CTabObjects::Fill()
{
    // Must be set before the first change: CheckItem raises the checked events, which would
    // otherwise be written back to the scene as user input.
    m_bar.filling = true;
    DeleteAllItems();
    if (m_target.HasView()) {
        const std::vector<ObjectItem> items = m_target.Objects();
        for (size_t i = 0; i < items.size(); ++i) {
            const long row = InsertItem(static_cast<long>(i), wxString::FromUTF8(items[i].description));
            SetItemData(row, items[i].number);
            CheckItem(row, items[i].visible);
        }
    }
    m_bar.filling = false;
    Refresh();
}

long CTabObjects::RowOfNumber(int number) const
{
    for (long row = 0; row < GetItemCount(); ++row)
        if (static_cast<int>(GetItemData(row)) == number)
            return row;
    return -1;
}

void CTabObjects::OnChecked(wxListEvent& event, bool checked)
{
    if (m_bar.filling)
        return;
    ApplyItemCheck(m_target, static_cast<int>(event.GetIndex()), checked);
}

void CTabObjects::OnSelected(wxListEvent& event)
{
    if (m_bar.filling)
        return;
    const int number = static_cast<int>(GetItemData(event.GetIndex()));
    // When the scene no longer has that number, nothing was selected and there is nothing to
    // redraw.
    if (m_target.SelectNumber(number)) {
        m_target.Repaint();
        m_bar.RefreshPanel(0);
    }
}

} // namespace solidor
