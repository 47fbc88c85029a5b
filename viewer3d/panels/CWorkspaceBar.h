#pragma once
// The workspace bar: a notebook with the "Properties" page (the selected
// object's sides, position, size, render type, rotation and model scale,
// and the scene's light, shadow and brightness) and the "Objects" page (every
// scene object with a visibility check box). The pages act on the active
// view's scene through a CWorkspaceTarget and keep no object of it: the
// list holds scene numbers, the page takes the selection again at every
// refresh.
#include <map>
#include <memory>

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "viewer3d/panels/WorkspaceRules.h"

class wxChoice;
class wxImageList;
class wxNotebook;
class wxSlider;
class wxSpinButton;
class wxTextCtrl;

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

class CTabProperties : public wxScrolledWindow {
public:
    CTabProperties(wxWindow* parent, CWorkspaceTarget& target);

    // Shows the selection of the active view (taken again now).
    void FillFromSelection();
    // Puts the page's values into its controls without running their handlers.
    void PushToControls();

    wxTextCtrl* Field(int id) const;
    wxSlider* Slider(int id) const;
    wxChoice* RenderType() const { return m_renderType; }
    const PropertyPage& Page() const { return m_page; }

private:
    void AddField(wxWindow* parent, wxSizer* grid, int id, int spinId, const char* label, int low, int high);
    void AddSlider(wxWindow* parent, wxSizer* sizer, int id, const char* label, int low, int high);
    void OnFieldText(int id);
    void OnFieldSpin(int spinId, int fieldId);
    void OnChangeAllSpin(int spinId);
    void OnSlider(int id);

    CWorkspaceTarget& m_target;
    PropertyPage m_page;
    std::map<int, wxTextCtrl*> m_fields;
    std::map<int, wxSpinButton*> m_spins;
    std::map<int, wxSlider*> m_sliders;
    std::map<int, int> m_changeAllLast;
    wxChoice* m_renderType = nullptr;
    bool m_pushing = false;
};

class CWorkspaceBar : public wxPanel {
public:
    CWorkspaceBar(wxWindow* parent, int id, CWorkspaceTarget& target);
    ~CWorkspaceBar() override;

    void RefreshPanel(int lock);
    void FillObjectList();
    // The kit's second document hook: the bar has nothing to change.
    void UpdateDocumentState() {}

    wxNotebook* Tabs() const { return m_tabs; }
    CTabProperties* Properties() const { return m_properties; }
    CTabObjects* Objects() const { return m_objects; }
    // Set while the list is being filled or its selection set: its events are not the user's.
    bool filling = false;

private:
    CWorkspaceTarget& m_target;
    wxNotebook* m_tabs = nullptr;
    CTabProperties* m_properties = nullptr;
    CTabObjects* m_objects = nullptr;
    std::unique_ptr<wxImageList> m_images;
};

} // namespace solidor
