#pragma once
// The workspace bar's "Properties" page (form 3020): the selected object's
// sides, position, size, render type, rotation and model scale, the
// change-all steps and buttons, and the scene's light, shadow and brightness
// sliders. The selection is taken again at every fill.
#include <map>

#include <wx/scrolwin.h>

#include "viewer3d/panels/WorkspaceRules.h"

class wxChoice;
class wxSizer;
class wxSlider;
class wxSpinButton;
class wxTextCtrl;

namespace solidor {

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

} // namespace solidor
