/*
 * Shows the selected object's values in fields, spins and sliders and turns the user's edits into
 * changes on the workspace target. FillFromSelection reads the target into m_page, and
 * PushToControls copies m_page to the controls with m_pushing set, so that handlers ignore any
 * events the copy raises. User input runs the other way, from a handler to one of the Apply
 * functions. A spin beside a field does not apply anything itself but rewrites the field, whose
 * text event does. The maps from id to control are filled during construction and must hold every
 * id PushToControls names.
 */
#include "viewer3d/panels/CTabProperties.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorMenus.h"

namespace solidor {

namespace {

wxString Text(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

std::string TextOf(const wxTextCtrl* field)
{
    return field ? field->GetValue().ToStdString(wxConvUTF8) : std::string();
}

} // namespace

CTabProperties::CTabProperties(wxWindow* parent, CWorkspaceTarget& target)
    : wxScrolledWindow(parent, kIdPropertiesForm, wxDefaultPosition, wxDefaultSize, wxVSCROLL), m_target(target)
{
    SetName(Text(kIdsTabProperties));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 2, 4);
    grid->AddGrowableCol(1);
    AddField(this, grid, kIdFieldSides, kIdSpinSides, "Object Sides:", 0, kSidesMax);
    AddField(this, grid, kIdFieldHorz, kIdSpinHorz, "Position Horz:", -10000, 10000);
    AddField(this, grid, kIdFieldVert, kIdSpinVert, "Position Vert:", -10000, 10000);
    AddField(this, grid, kIdFieldWidth, kIdSpinWidth, "Width:", -10000, 10000);
    AddField(this, grid, kIdFieldHeight, kIdSpinHeight, "Height:", -10000, 10000);
    AddField(this, grid, kIdFieldDepth, kIdSpinDepth, "Depth:", -10000, 10000);
    AddField(this, grid, kIdFieldUpDown, kIdSpinUpDown, "Pos up/dwn:", -10000, 10000);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 4);

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, "Render Type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_renderType = new wxChoice(this, kIdComboRenderType);
    for (const unsigned id : RenderTypeTextIds())
        m_renderType->Append(Text(id));
    m_renderType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The target's SetRenderType takes a depth along with the type, so after a successful
        // change the whole page is read again, not just this choice.
        if (!m_pushing && ApplyRenderTypeIndex(m_target, m_renderType->GetSelection()))
            FillFromSelection();
    });
    typeRow->Add(m_renderType, 1);
    sizer->Add(typeRow, 0, wxEXPAND | wxALL, 4);

    auto* all = new wxFlexGridSizer(2, 2, 4);
    for (const auto& [id, label] : {std::pair{kIdSpinAllHeight, "Change All Height:"},
             std::pair{kIdSpinAllWidth, "Change All Width:"}, std::pair{kIdSpinAllSize, "Change All Size:"}}) {
        all->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* spin = new wxSpinButton(this, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(-10000, 10000);
        spin->SetValue(0);
        // Matches the spin's starting value of 0, so the first click gives a step of one.
        m_changeAllLast[id] = 0;
        // The id is copied by an init capture because a structured binding cannot be captured
        // directly before C++20.
        spin->Bind(wxEVT_SPIN, [this, id = id](wxSpinEvent&) { OnChangeAllSpin(id); });
        m_spins[id] = spin;
        all->Add(spin);
    }
    sizer->Add(all, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* axis = new wxButton(this, kIdButtonAllToAxis, "&All To Axis");
    auto* stereo = new wxButton(this, kIdButtonAllToStereo, "All To &Stereo");
    axis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyAllToAxis(m_target); });
    stereo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyAllToStereo(m_target); });
    buttons->Add(axis, 0, wxRIGHT, 4);
    buttons->Add(stereo);
    sizer->Add(buttons, 0, wxALL, 4);

    AddSlider(this, sizer, kIdSliderLightAngle, "Light Angle", 0, 360);
    AddSlider(this, sizer, kIdSliderShadowIntensity, "Shadow Intensity", 0, 100);
    AddSlider(this, sizer, kIdSliderShadowSize, "Shadow Size", -30, 45);
    AddSlider(this, sizer, kIdSliderBrightness, "Object Brightness", 0, 10);
    AddSlider(this, sizer, kIdSliderRotate, "Rotate Object", 0, 360);
    AddSlider(this, sizer, kIdSliderModelScale, "Imported Model Scale", 1, 50);
    SetSizer(sizer);
    SetScrollRate(0, 8);
    FitInside();
    // Has to come last, since it reaches the fields, spins, sliders and render type choice made
    // above.
    PushToControls();
}

// Adds exactly three items, label, field and spin, to fill one row of the three-column grid.
void CTabProperties::AddField(wxWindow* parent, wxSizer* grid, int id, int spinId, const char* label, int low, int high)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(70, -1));
    field->SetName(label);
    field->Bind(wxEVT_TEXT, [this, id](wxCommandEvent&) { OnFieldText(id); });
    grid->Add(field, 1, wxEXPAND);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(low, high);
    spin->Bind(wxEVT_SPIN, [this, spinId, id](wxSpinEvent&) { OnFieldSpin(spinId, id); });
    grid->Add(spin);
    m_fields[id] = field;
    m_spins[spinId] = spin;
}

// The slider starts at its low end and shows a real value only after the next PushToControls.
void CTabProperties::AddSlider(wxWindow* parent, wxSizer* sizer, int id, const char* label, int low, int high)
{
    sizer->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 4);
    // Ids above the toolkit's range go through the program's map of them.
    auto* slider = new wxSlider(parent, WxId(id), low, low, high);
    slider->SetName(label);
    slider->Bind(wxEVT_SLIDER, [this, id](wxCommandEvent&) { OnSlider(id); });
    sizer->Add(slider, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    // Keyed by the plain id, not by what WxId returned, so lookups use the same constants as the
    // rest of the page.
    m_sliders[id] = slider;
}

// Null for an id that AddField never registered.
wxTextCtrl* CTabProperties::Field(int id) const
{
    const auto found = m_fields.find(id);
    return found == m_fields.end() ? nullptr : found->second;
}

wxSlider* CTabProperties::Slider(int id) const
{
    const auto found = m_sliders.find(id);
    return found == m_sliders.end() ? nullptr : found->second;
}

void CTabProperties::FillFromSelection()
{
    const std::optional<PropertyObject> selected = m_target.HasView() ? m_target.Selected() : std::nullopt;
    // The qualified name picks the free function of the workspace rules over this method. It gets
    // the old page and returns the new one; the pointer refers to the local optional and is good
    // only until this method returns.
    m_page = solidor::FillFromSelection(
        m_page, selected ? &*selected : nullptr, m_target.Previewing(), m_target.StoredBrightness());
    PushToControls();
}

void CTabProperties::PushToControls()
{
    m_pushing = true;
    const std::pair<int, double> values[] = {{kIdFieldSides, m_page.sides}, {kIdFieldHorz, m_page.horz},
        {kIdFieldVert, m_page.vert}, {kIdFieldWidth, m_page.width}, {kIdFieldHeight, m_page.height},
        {kIdFieldDepth, m_page.depth}, {kIdFieldUpDown, m_page.upDown}};
    const std::map<int, int> spinOf = {{kIdFieldSides, kIdSpinSides}, {kIdFieldHorz, kIdSpinHorz},
        {kIdFieldVert, kIdSpinVert}, {kIdFieldWidth, kIdSpinWidth}, {kIdFieldHeight, kIdSpinHeight},
        {kIdFieldDepth, kIdSpinDepth}, {kIdFieldUpDown, kIdSpinUpDown}};
    for (const auto& [id, value] : values) {
        wxTextCtrl* field = Field(id);
        const wxString text = wxString::FromUTF8(FormatFieldNumber(value));
        // ChangeValue raises no text event, unlike SetValue. Leaving equal text alone also keeps
        // the caret in place in a field the user is typing in.
        if (field->GetValue() != text)
            field->ChangeValue(text);
        const bool on = FieldEnabled(m_page, id);
        field->Enable(on);
        wxSpinButton* spin = m_spins[spinOf.at(id)];
        // The spin holds whole numbers, so the fraction is cut: a width of 12.7 puts it at 12, and
        // the next step up writes 13 into the field.
        spin->SetValue(static_cast<int>(value));
        spin->Enable(on);
    }
    m_renderType->SetSelection(m_page.renderTypeIndex);
    m_renderType->Enable(m_page.renderTypeOn);
    const std::pair<int, int> sliders[] = {{kIdSliderLightAngle, m_page.lightAngle},
        {kIdSliderShadowIntensity, m_page.shadowIntensity}, {kIdSliderShadowSize, m_page.shadowSize},
        {kIdSliderBrightness, m_page.brightness}, {kIdSliderRotate, m_page.rotation},
        {kIdSliderModelScale, m_page.modelScale}};
    for (const auto& [id, value] : sliders) {
        wxSlider* slider = Slider(id);
        slider->SetValue(value);
        slider->Enable(FieldEnabled(m_page, id));
    }
    for (const int id : {kIdSpinAllHeight, kIdSpinAllWidth, kIdSpinAllSize})
        m_spins[id]->Enable(m_page.sceneOn);
    // The buttons are not kept in a map, so they are looked up among the child windows by id.
    for (const int id : {kIdButtonAllToAxis, kIdButtonAllToStereo})
        if (wxWindow* button = FindWindow(id))
            button->Enable(m_page.sceneOn);
    m_pushing = false;
}

// Runs on each change of the text, so half-typed input reaches the Apply functions too. m_page is
// not updated here; the next FillFromSelection brings the new value in.
void CTabProperties::OnFieldText(int id)
{
    if (m_pushing)
        return;
    const std::string text = TextOf(Field(id));
    if (id == kIdFieldSides)
        ApplySidesText(m_target, text);
    else
        ApplyFieldText(m_target, id, text);
}

void CTabProperties::OnFieldSpin(int spinId, int fieldId)
{
    // The field must be written with SetValue below: ChangeValue would show the number without
    // raising the event that applies it.
    wxSpinButton* spin = m_spins[spinId];
    if (!spin || m_pushing)
        return;
    // The step shows in the field, whose text change does the work.
    Field(fieldId)->SetValue(wxString::Format("%d", spin->GetValue()));
}

// The spin's position has no meaning of its own; only its movement since the last event counts.
// Going from 4 to 6 applies a step of 2, and then back to 5 a step of -1.
void CTabProperties::OnChangeAllSpin(int spinId)
{
    wxSpinButton* spin = m_spins[spinId];
    if (!spin || m_pushing)
        return;
    const int delta = spin->GetValue() - m_changeAllLast[spinId];
    // Stored before the step is applied and whatever the outcome, so a refused step is not added
    // to the next one.
    m_changeAllLast[spinId] = spin->GetValue();
    if (ApplyChangeAll(m_target, spinId, delta))
        FillFromSelection();
}

void CTabProperties::OnSlider(int id)
{
    if (m_pushing)
        return;
    const int value = Slider(id)->GetValue();
    switch (id) {
    case kIdSliderLightAngle:
    case kIdSliderShadowSize:
        // The light is set from both values at once, so whichever slider moved, both are read.
        m_page.lightAngle = Slider(kIdSliderLightAngle)->GetValue();
        m_page.shadowSize = Slider(kIdSliderShadowSize)->GetValue();
        ApplyLight(m_target, m_page.lightAngle, m_page.shadowSize);
        break;
    case kIdSliderShadowIntensity:
        m_page.shadowIntensity = value;
        ApplyShadowIntensity(m_target, value);
        break;
    case kIdSliderBrightness:
        m_page.brightness = value;
        ApplyBrightness(m_target, value);
        break;
    case kIdSliderRotate:
        // The page takes the new angle only when it was applied, so it does not record a rotation
        // no object received.
        if (ApplyRotation(m_target, value))
            m_page.rotation = value;
        break;
    case kIdSliderModelScale:
        // The previous scale is passed along with the new one, so m_page.modelScale must still be
        // the old value during the call. Moving from 10 to 20 and then to 25 passes 20 with 10,
        // then 25 with 20.
        if (ApplyModelScale(m_target, value, m_page.modelScale))
            m_page.modelScale = value;
        break;
    default:
        break;
    }
}

} // namespace solidor
