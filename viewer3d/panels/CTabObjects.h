#pragma once
// The workspace bar's "Objects" page: one row per scene object in scene
// order, its text the object's description, its item data the object's
// scene number (never the object), its check box the object's visibility.
#include <wx/listctrl.h>

#include "viewer3d/panels/WorkspaceRules.h"

namespace solidor {

class CWorkspaceBar;

class CTabObjects : public wxListCtrl {
public:
    CTabObjects(wxWindow* parent, CWorkspaceBar& bar, CWorkspaceTarget& target);

    // Empties the list and adds one row per scene object in scene order.
    void Fill();
    // The row whose item data is that scene number; -1 for none.
    long RowOfNumber(int number) const;

private:
    void OnChecked(wxListEvent& event, bool checked);
    void OnSelected(wxListEvent& event);

    CWorkspaceBar& m_bar;
    CWorkspaceTarget& m_target;
};

} // namespace solidor
