/*
 * Builds the options dialog and carries six settings between the preference store and the dialog's
 * fields. The constructor loads the fields before it makes the controls, and the init event loads
 * all but the white background again and copies the fields to the controls. From then on a click
 * changes a field directly and the controls are not read back, so control and field have to agree
 * when the dialog opens. OK writes the fields to the store, two of them to the shared cache as
 * well; Cancel only closes.
 */
#include "viewer3d/shell/COptionsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "viewer3d/shell/CSolidorPreferences.h"
#include "viewer3d/shell/SolidorIds.h"

namespace solidor {

namespace {

// The index in this table is also the offset from kIdcGrid10, so the control ids must be
// consecutive and in this order: 40 has index 3 and belongs to kIdcGrid10 + 3.
constexpr int kGridSizes[] = {10, 20, 30, 40, 50, 60};

} // namespace

COptionsDlg::COptionsDlg(wxWindow* parent, CSolidorPreferences& preferences, CachedPreferences& cache)
    : wxDialog(parent, kIddOptions, "3D Editor Options"), m_preferences(preferences), m_cache(cache)
{
    LoadMembers(true);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* render = new wxStaticBoxSizer(wxVERTICAL, this, "3D Rendering System");
    render->Add(new wxRadioButton(render->GetStaticBox(), kIdcDirectX, "&DirectX", wxDefaultPosition,
                    wxDefaultSize, wxRB_GROUP), 0, wxALL, 4);
    render->Add(new wxRadioButton(render->GetStaticBox(), kIdcOpenGL, "&OpenGL"), 0, wxALL, 4);
    row->Add(render, 1, wxALL | wxEXPAND, 6);
    auto* grid = new wxStaticBoxSizer(wxVERTICAL, this, "Terrain Grid Size");
    // wxRB_GROUP on the first button opens a group that the next five join, so picking one size
    // clears the others.
    for (int i = 0; i < 6; ++i)
        grid->Add(new wxRadioButton(grid->GetStaticBox(), kIdcGrid10 + i, wxString::Format("%d", kGridSizes[i]),
                      wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0), 0, wxALL, 2);
    row->Add(grid, 1, wxALL | wxEXPAND, 6);
    top->Add(row, 0, wxEXPAND);
    top->Add(new wxCheckBox(this, kIdcShadows, "&View Object Shadows"), 0, wxALL, 6);
    top->Add(new wxCheckBox(this, kIdcTransparentGround, "&Transparent Ground Bitmaps"), 0, wxALL, 6);
    top->Add(new wxCheckBox(this, kIdcWhiteBackground, "&White Background"), 0, wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);

    // Command events climb from the controls to the dialog, so one binding per event type serves
    // them all and the id tells them apart. SetValue sends no such event, so filling the controls
    // at init does not run OnClicked.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { OnClicked(e.GetId()); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnClicked(e.GetId()); });
    // These handlers do not call Skip, so wxDialog's own button handling does not run and OnOK and
    // OnCancel have to end the modal loop themselves.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
}

void COptionsDlg::LoadMembers(bool withWhiteBackground)
{
    m_bShadows = m_preferences.GetShowShadows();
    m_bTransparentGround = m_preferences.GetTransparentGroundBitmap();
    // Any non-zero stored value becomes 1 and DirectX takes the opposite, so exactly one of the
    // two flags is set.
    m_bOpenGL = m_preferences.GetUseOpenGL() ? 1 : 0;
    m_bDirectX = m_bOpenGL ? 0 : 1;
    m_nGridSize = m_preferences.GetTerrainGridSize();
    if (withWhiteBackground)
        m_bWhiteBackground = m_preferences.GetWhiteBackground();
}

// Null when no radio button with that id is found, which the caller tests. A stored 45 selects the
// button for 30, but m_nGridSize stays 45, and OK writes 45 back unless a size is clicked.
wxRadioButton* COptionsDlg::GridButton(int size) const
{
    for (int i = 0; i < 6; ++i)
        if (kGridSizes[i] == size)
            return dynamic_cast<wxRadioButton*>(FindWindow(kIdcGrid10 + i));
    // Any other stored size shows as 30.
    return dynamic_cast<wxRadioButton*>(FindWindow(kIdcGrid10 + 2));
}

bool COptionsDlg::OnInitDialog()
{
    // The white background field is left as the constructor or later clicks set it.
    LoadMembers(false);
    if (auto* b = dynamic_cast<wxRadioButton*>(FindWindow(kIdcDirectX)))
        b->SetValue(m_bDirectX != 0);
    if (auto* b = dynamic_cast<wxRadioButton*>(FindWindow(kIdcOpenGL)))
        b->SetValue(m_bOpenGL != 0);
    if (auto* c = dynamic_cast<wxCheckBox*>(FindWindow(kIdcShadows)))
        c->SetValue(m_bShadows != 0);
    if (auto* c = dynamic_cast<wxCheckBox*>(FindWindow(kIdcTransparentGround)))
        c->SetValue(m_bTransparentGround != 0);
    if (auto* c = dynamic_cast<wxCheckBox*>(FindWindow(kIdcWhiteBackground)))
        c->SetValue(m_bWhiteBackground != 0);
    if (wxRadioButton* b = GridButton(m_nGridSize))
        b->SetValue(true);
    return true;
}

void COptionsDlg::OnClicked(int id)
{
    switch (id) {
    case kIdcDirectX: m_bDirectX = 1; m_bOpenGL = 0; break;
    case kIdcOpenGL: m_bOpenGL = 1; m_bDirectX = 0; break;
    // The check box fields are flipped, not read from the control. The ! also brings them to 0 or
    // 1: a stored 2 becomes 0 at the first click and 1 at the second.
    case kIdcShadows: m_bShadows = !m_bShadows; break;
    case kIdcTransparentGround: m_bTransparentGround = !m_bTransparentGround; break;
    case kIdcWhiteBackground: m_bWhiteBackground = !m_bWhiteBackground; break;
    default:
        // The range test keeps the index inside the table as long as kIdcGrid60 is kIdcGrid10 + 5;
        // offset 4 gives 50. Other ids change nothing.
        if (id >= kIdcGrid10 && id <= kIdcGrid60)
            m_nGridSize = kGridSizes[id - kIdcGrid10];
        break;
    }
}

void COptionsDlg::OnOK()
{
    m_preferences.SetShowShadows(m_bShadows);
    m_cache.showShadows = m_bShadows;
    m_preferences.SetTransparentGroundBitmap(m_bTransparentGround);
    m_cache.transparentGroundBitmap = m_bTransparentGround;
    m_preferences.SetUseOpenGL(m_bOpenGL);
    m_preferences.SetTerrainGridSize(m_nGridSize);
    m_preferences.SetWhiteBackground(m_bWhiteBackground);
    // EndModal is valid only inside ShowModal, so a dialog shown modelessly stays open here.
    if (IsModal())
        EndModal(wxID_OK);
}

void COptionsDlg::OnCancel()
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}

} // namespace solidor
