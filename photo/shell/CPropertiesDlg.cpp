/*
 * Shows the properties of one drawing component in a tabbed dialog and writes the edits back while
 * the dialog is still open. The host loads the component into the sheet, runs the sheet modally
 * and applies the values once more on OK. On the object page a control's new value goes into a
 * page member or straight into the component, and then a commit copies the page's values to the
 * sheet, the sheet applies them to the component and the views are updated. The component must be
 * loaded before the window is created, because its kind and names decide which tabs are built.
 * Cancel takes back nothing that was already committed, so a change is reported separately from
 * the button that closed the dialog.
 */
#include "photo/shell/CPropertiesDlg.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "photo/commands/CInsertServices.h"
#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/effects/PictureRegions.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMyTabCtrl.h"
#include "photo/shell/DialogPlacement.h"
#include "photo/shell/LoadResString.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraViewApp.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

// Marks a value that was never set. Pattern heights, shadow tips, brush sizes and pattern values
// are compared with it before they are used or stored.
constexpr int kUnset = kLumoraUnset;
// The neutral pattern scale value, and the largest of the area and the
// deformed-picture kinds.
constexpr int kNeutralScale = 31;
constexpr int kMaxScale = 61;
constexpr int kMaxPerspectiveScale = 30;
constexpr int kMaxBrushSize = 100;
constexpr int kMaxLineBrushSize = 250;
// Both the slider's range and the test for a stored opacity: LoadFromComponent ignores an opacity
// outside 10 to 100 rather than clamping it.
constexpr int kMinTransparency = 10;
constexpr int kMaxTransparency = 100;
constexpr int kMaxColorLevel = 200;
// The catalogue picture index whose object cannot be replaced.
constexpr int kFixedPictureIndex = 8;
constexpr int kKindPerspective = 6;
constexpr int kKindBrushStroke = 8;

// Null when no application object exists or it is of another class, so the callers test the result
// before using it.
CLumoraEngineApp* App() { return dynamic_cast<CLumoraEngineApp*>(wxTheApp); }

// Coordinates are added in 64 bits and narrowed here, so a sum past the 32-bit range stops at its
// end instead of wrapping: 2147483640 + 31 gives 2147483647.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The number an edit starts with (a sign and digits); none when it starts
// with neither a digit nor a signed digit.
bool LeadingNumber(const std::string& text, int& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars skips no white space itself, so blanks are passed over first. "  12px" then
    // gives 12, and "px" gives no number.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    if (end == first)
        return false;
    // On overflow from_chars leaves v untouched but moves end past the digits, so the test above
    // does not catch this case. The sign picks the end of the range, and a long row of nines
    // finally becomes 2147483647.
    if (error == std::errc::result_out_of_range)
        v = (*first == '-') ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    value = Saturate(v);
    return true;
}

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// A component's rectangle may have its corners in either order. The slider and spin ranges taken
// from it need the smaller value first.
tagRECT Normalized(const tagRECT& r)
{
    return tagRECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
}

// Keeps the shadow spin buttons within 16-bit positions. The sliders get the full coordinates, so
// for a rectangle that ends at 40000 the spin button stops at 32767 while the slider goes on to
// 40000.
int Clamp16(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX)); }

} // namespace

// ---- The colour button and the empty pages -----------------------------------------

CLumoraColorButton::CLumoraColorButton(wxWindow* parent, wxWindowID id) : wxColourPickerCtrl(parent, id, *wxWHITE) {}

PfColorRef CLumoraColorButton::GetColor() const
{
    const wxColour c = GetColour();
    return PfRgb(c.Red(), c.Green(), c.Blue());
}

void CLumoraColorButton::SetColor(PfColorRef colour)
{
    SetColour(wxColour(PfRefRed(colour), PfRefGreen(colour), PfRefBlue(colour)));
}

CObjectDatabaseDlg::CObjectDatabaseDlg(wxWindow* parent) : wxPanel(parent, kIddDatabasePage) {}

CObjectLightingDlg::CObjectLightingDlg(wxWindow* parent) : wxPanel(parent, kIddLightingPage) {}

// ---- The object page ---------------------------------------------------------------

CObjectPropertiesDlg::CObjectPropertiesDlg(CPropertiesDlg& sheet, wxWindow* parent)
    : wxPanel(parent, kIddObjectPage), m_sheet(sheet)
{
    Build();
}

// Creates the full set of controls whatever the component is. OnInitDialog afterwards sets ranges
// and values, and hides or disables what does not apply; the code finds the controls again by
// their ids, so an id must stay unique on the page.
void CObjectPropertiesDlg::Build()
{
    auto label = [this](int id, const char* text) { return new wxStaticText(this, id, text); };
    // Builds one line of caption, slider, edit and spin button. The three ids must also be paired
    // in SpinOfEdit and SliderOfEdit, or the parts of the row will not follow each other. The
    // slider's 0 to 100 is only a starting range.
    auto row = [this](wxSizer* to, wxWindow* caption, int sliderId, int editId, int spinId) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        auto* slider = new wxSlider(this, sliderId, 0, 0, 100, wxDefaultPosition, wxSize(160, -1));
        line->Add(slider, 1, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, editId, wxString(), wxDefaultPosition, wxSize(56, -1));
        line->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        auto* spin = new wxSpinButton(this, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        line->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        to->Add(line, 0, wxEXPAND | wxALL, 2);
        for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                                 wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP,
                                 wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
            slider->Bind(type, &CObjectPropertiesDlg::OnSliderScroll, this);
        edit->Bind(wxEVT_TEXT, [this, editId](wxCommandEvent&) { OnEditChanged(editId); });
        // SetValue raises a text event, unlike the ChangeValue used in SetText. A click on the
        // spin button therefore takes the same path as typing and ends in OnEditChanged.
        spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) { edit->SetValue(wxString::Format("%d", e.GetPosition())); });
    };

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* names = new wxFlexGridSizer(2, 4, 8);
    names->Add(label(kIdcCommonName, ""));
    names->Add(label(kIdcBotanicalName, ""));
    names->Add(label(kIdcCategoryText, ""));
    names->Add(label(kIdcPlantSize, ""));
    top->Add(names, 0, wxEXPAND | wxALL, 4);
    top->Add(new wxButton(this, kIdcReplaceObject, "&Replace Object..."), 0, wxALL, 4);

    auto* shadow = new wxStaticBoxSizer(new wxStaticBox(this, kIdcShadowGroup, "Shadow"), wxVERTICAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(new wxCheckBox(this, kIdcViewShadow, "&View Shadow"), 0, wxRIGHT, 8);
    checks->Add(new wxCheckBox(this, kIdcDepthShadow, "&Depth Shadow"));
    shadow->Add(checks, 0, wxALL, 2);
    row(shadow, label(kIdcShadowSizeLabel, "Size:"), kIdcShadowYSlider, kIdcShadowYEdit, kIdcShadowYSpin);
    row(shadow, label(kIdcShadowAngleLabel, "Angle:"), kIdcShadowXSlider, kIdcShadowXEdit, kIdcShadowXSpin);
    top->Add(shadow, 0, wxEXPAND | wxALL, 4);

    auto* pattern = new wxStaticBoxSizer(new wxStaticBox(this, kIdcPatternGroup, "Pattern"), wxVERTICAL);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a group that the next two buttons join, so that choosing one of the three
    // clears the others.
    radios->Add(new wxRadioButton(this, kIdcStretch, "&Stretch", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                wxRIGHT, 8);
    radios->Add(new wxRadioButton(this, kIdcTile, "&Tile"), 0, wxRIGHT, 8);
    radios->Add(new wxRadioButton(this, kIdcMask, "&Mask"));
    pattern->Add(radios, 0, wxALL, 2);
    row(pattern, label(kIdcScaleLabel, "Scale:"), kIdcScaleSlider, kIdcScaleEdit, kIdcScaleSpin);
    auto* colorize = new wxBoxSizer(wxHORIZONTAL);
    colorize->Add(new wxCheckBox(this, kIdcColorize, "&Colorize Pattern"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    colorize->Add(new CLumoraColorButton(this, kIdcColorButton));
    pattern->Add(colorize, 0, wxALL, 2);
    row(pattern, label(kIdcLevelLabel, "Level:"), kIdcLevelSlider, kIdcLevelEdit, kIdcLevelSpin);
    top->Add(pattern, 0, wxEXPAND | wxALL, 4);

    auto* brush = new wxStaticBoxSizer(new wxStaticBox(this, kIdcBrushGroup, "Brush"), wxVERTICAL);
    row(brush, label(kIdcBrushSizeLabel, "Size:"), kIdcBrushSizeSlider, kIdcBrushSizeEdit, kIdcBrushSizeSpin);
    top->Add(brush, 0, wxEXPAND | wxALL, 4);

    row(top, label(wxID_ANY, "Transparency:"), kIdcTransparencySlider, kIdcTransparencyEdit, kIdcTransparencySpin);
    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    flags->Add(new wxCheckBox(this, kIdcIncludeInProposal, "Include In Proposal"), 0, wxRIGHT, 8);
    flags->Add(new wxCheckBox(this, kIdcLockMovement, "Lock Movement"));
    top->Add(flags, 0, wxALL, 4);
    SetSizer(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceObject(); }, kIdcReplaceObject);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnViewShadow(); }, kIdcViewShadow);
    for (int id : {static_cast<int>(kIdcDepthShadow), static_cast<int>(kIdcIncludeInProposal),
                   static_cast<int>(kIdcLockMovement)})
        Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { OnFlag(id); }, id);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnColorize(); }, kIdcColorize);
    // The radio buttons keep no page member: StoreValues reads their state from the controls
    // during the commit.
    for (int id : {static_cast<int>(kIdcStretch), static_cast<int>(kIdcTile), static_cast<int>(kIdcMask)})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Commit(); }, id);
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { Commit(); }, kIdcColorButton);
}

void CObjectPropertiesDlg::ShowItem(int id, bool show)
{
    if (wxWindow* w = Item(id))
        w->Show(show);
}

void CObjectPropertiesDlg::EnableItem(int id, bool enable)
{
    if (wxWindow* w = Item(id))
        w->Enable(enable);
}

// Edits and captions share this setter. For an edit, ChangeValue raises no text event, so text
// filled in by the program does not come back through OnEditChanged as if it were typed; the spin
// button is then moved to the new number.
void CObjectPropertiesDlg::SetText(int id, const std::string& text)
{
    wxWindow* w = Item(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
        edit->ChangeValue(Wx(text));
        SyncSpin(id);
    } else if (w) {
        w->SetLabel(Wx(text));
    }
}

void CObjectPropertiesDlg::SyncSpin(int editId)
{
    // An up-down button steps from the number its edit shows, not from a
    // position of its own: one left at its lower end would answer a click
    // on a transparency of 60 with 11.
    auto* edit = dynamic_cast<wxTextCtrl*>(Item(editId));
    auto* spin = dynamic_cast<wxSpinButton*>(Item(SpinOfEdit(editId)));
    int value = 0;
    // The position is clamped to the range the spin button has at this moment, so a sync made
    // before the range is set can land on the wrong number and has to be repeated afterwards.
    if (edit && spin && LeadingNumber(edit->GetValue().utf8_string(), value))
        spin->SetValue(std::clamp(value, spin->GetMin(), spin->GetMax()));
}

void CObjectPropertiesDlg::EnableShadowControls(bool enable)
{
    for (int id : {kIdcShadowXEdit, kIdcShadowXSpin, kIdcShadowXSlider, kIdcShadowYEdit, kIdcShadowYSpin,
                   kIdcShadowYSlider})
        EnableItem(id, enable);
}

// Fills the page from the component and the sheet, in the order of value, range and visibility. It
// also writes defaults into the component where a field was unset or out of range, and those
// writes count as a change even if the user touches nothing.
void CObjectPropertiesDlg::OnInitDialog()
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (!c)
        return;
    // OnEditChanged returns while this is set, so a text event raised during the filling cannot
    // commit members that are only half loaded.
    m_bFilling = true;
    auto* poly = dynamic_cast<CLumoraPoly*>(c);
    const int kind = c->m_nKind;
    const bool linePicture = CPropertiesDlg::IsLinePictureKind(kind);
    const tagRECT r = Normalized(c->m_rect);
    auto slider = [this](int id) { return dynamic_cast<wxSlider*>(Item(id)); };
    auto spin = [this](int id) { return dynamic_cast<wxSpinButton*>(Item(id)); };
    auto check = [this](int id) { return dynamic_cast<wxCheckBox*>(Item(id)); };
    auto radio = [this](int id) { return dynamic_cast<wxRadioButton*>(Item(id)); };
    auto number = [this](int id, int value) { SetText(id, std::to_string(value)); };
    bool stored = false; // the opening wrote a value into the component

    if (c->m_objectData.CommonName.size())
        SetText(kIdcCommonName, c->m_objectData.CommonName);
    if (c->m_objectData.BotanicalName.size())
        SetText(kIdcBotanicalName, c->m_objectData.BotanicalName);

    // Taken from the sheet and not from the component, since LoadFromComponent has already left
    // out an opacity beyond the allowed range.
    m_nTransparency = m_sheet.m_nTransparency;
    slider(kIdcTransparencySlider)->SetRange(kMinTransparency, kMaxTransparency);
    slider(kIdcTransparencySlider)->SetValue(m_nTransparency);
    number(kIdcTransparencyEdit, m_nTransparency);

    CLumoraBrushProperty* brush = c->GetBrushProperty();
    if (poly && !CPropertiesDlg::IsPointListKind(kind)) {
        // Both tests are needed, and both before the next call. LoadFromComponent has normally
        // filled the unset height already and left only its flag as a trace, and PatternValueOf
        // would fill it here, after which the height no longer tells.
        const bool anchorWasUnset = m_sheet.m_bAnchorWasUnset || poly->m_ptPatternHeight.y == kUnset;
        m_nPatternValue = CPropertiesDlg::PatternValueOf(*poly);
        stored = stored || anchorWasUnset;
        if (anchorWasUnset)
            SetText(kIdcBrushGroup, linePicture ? std::string() : LoadResString(kIdsBrushGroup));
        if (kind != kKindPerspective && brush) {
            // Stretch is asked first because StoreValues leaves the pattern mode alone when it
            // turns stretch on. A stretched brush can thus still carry a mask mode and must show
            // as Stretch.
            const int id = brush->GetStretch() ? kIdcStretch : brush->GetPatternMode() != 0 ? kIdcMask : kIdcTile;
            radio(id)->SetValue(true);
        }
        slider(kIdcLevelSlider)->SetRange(0, kMaxColorLevel);
        m_nColorLevel = poly->m_nTintAlpha;
        slider(kIdcLevelSlider)->SetValue(m_nColorLevel);
        number(kIdcLevelEdit, m_nColorLevel);
        m_bColorize = poly->m_bTint ? 1 : 0;
        check(kIdcColorize)->SetValue(m_bColorize != 0);
        dynamic_cast<CLumoraColorButton*>(Item(kIdcColorButton))->SetColor(poly->m_crTint);
        // The perspective kind reuses the pattern radios: Stretch becomes Near, Tile becomes Far,
        // and Mask is hidden. A brush with its tile flag set shows as Far, any other state as
        // Near.
        if (kind == kKindPerspective) {
            SetText(kIdcPatternGroup, "Perspective Mode");
            SetText(kIdcStretch, "Near");
            SetText(kIdcTile, "Far");
            ShowItem(kIdcMask, false);
            radio(brush && brush->GetTile() ? kIdcTile : kIdcStretch)->SetValue(true);
        } else {
            SetText(kIdcPatternGroup, "Pattern");
            SetText(kIdcStretch, "Stretch");
            SetText(kIdcTile, "Tile");
            ShowItem(kIdcMask, true);
        }
    } else {
        // Other components have no pattern scale on this page. The 0 is display only: SetText
        // raises no event, so m_nPatternValue does not take it.
        SetText(kIdcScaleEdit, "0");
        for (int id : {kIdcScaleEdit, kIdcScaleSpin, kIdcScaleSlider, kIdcStretch, kIdcTile, kIdcMask})
            EnableItem(id, false);
    }

    spin(kIdcTransparencySpin)->SetRange(kMinTransparency, kMaxTransparency);
    spin(kIdcScaleSpin)->SetRange(0, kMaxScale);
    spin(kIdcBrushSizeSpin)->SetRange(1, kMaxBrushSize);
    spin(kIdcShadowXSpin)->SetRange(Clamp16(r.left), Clamp16(r.right));
    spin(kIdcShadowYSpin)->SetRange(Clamp16(r.top), Clamp16(r.bottom));

    // A perspective picture ends at 30 although the spin button runs to 61 for each kind.
    // OnEditChanged clamps to the slider's range, so a 45 from the spin button is taken as 30.
    slider(kIdcScaleSlider)->SetRange(0, kind == kKindPerspective ? kMaxPerspectiveScale : kMaxScale);
    if (m_nPatternValue != kUnset) {
        slider(kIdcScaleSlider)->SetValue(m_nPatternValue);
        number(kIdcScaleEdit, m_nPatternValue);
    }
    slider(kIdcBrushSizeSlider)->SetRange(1, linePicture ? kMaxLineBrushSize : kMaxBrushSize);
    // Only a component drawn along a line has an editable brush size, and the sheet's value goes
    // before the component's pen width. The 10 for the others is just shown: StoreValues writes a
    // pen width only under this same condition.
    if (c->m_bAlongLine) {
        m_nBrushSize = m_sheet.m_nBrushSize != kUnset ? m_sheet.m_nBrushSize : c->GetPenWidth();
    } else {
        m_nBrushSize = 10;
        EnableItem(kIdcBrushSizeEdit, false);
        EnableItem(kIdcBrushSizeSlider, false);
    }
    slider(kIdcBrushSizeSlider)->SetValue(m_nBrushSize);
    number(kIdcBrushSizeEdit, m_nBrushSize);

    // A shadow tip that was never set starts at the right edge, half way down. With top 100 and
    // bottom 301 the height is 201, its half 100, and the tip's y becomes 200. This must precede
    // the sliders below, which would otherwise be given the unset mark as a position.
    if (c->m_ptShadowTip.x == kUnset) {
        c->m_ptShadowTip.x = r.right;
        stored = true;
    }
    if (c->m_ptShadowTip.y == kUnset) {
        c->m_ptShadowTip.y = Saturate(std::int64_t{r.top} + (std::int64_t{r.bottom} - r.top) / 2);
        stored = true;
    }
    slider(kIdcShadowXSlider)->SetRange(r.left, r.right);
    slider(kIdcShadowXSlider)->SetValue(c->m_ptShadowTip.x);
    slider(kIdcShadowYSlider)->SetRange(r.top, r.bottom);
    slider(kIdcShadowYSlider)->SetValue(c->m_ptShadowTip.y);
    number(kIdcShadowXEdit, c->m_ptShadowTip.x);
    number(kIdcShadowYEdit, c->m_ptShadowTip.y);

    m_bDepthShadow = c->m_bDepthShadow ? 1 : 0;
    check(kIdcDepthShadow)->SetValue(m_bDepthShadow != 0);
    // Both flags are kept as exactly 0 or 1. Any other stored number is replaced by the default:
    // included in the proposal, and not locked.
    if (c->m_bInProposal != 0 && c->m_bInProposal != 1) {
        c->m_bInProposal = 1;
        stored = true;
    }
    if (c->m_bLocked != 0 && c->m_bLocked != 1) {
        c->m_bLocked = 0;
        stored = true;
    }
    m_bInProposal = c->m_bInProposal;
    m_bLockMovement = c->m_bLocked;
    check(kIdcIncludeInProposal)->SetValue(m_bInProposal != 0);
    check(kIdcLockMovement)->SetValue(m_bLockMovement != 0);

    m_bViewShadow = c->m_bShadow ? 1 : 0;
    check(kIdcViewShadow)->SetValue(m_bViewShadow != 0);
    if (!m_bViewShadow)
        EnableShadowControls(false);

    if (CLumoraEngineApp* app = App())
        SetText(kIdcCategoryText, app->GetObjectCategoryText(c->m_objectData.ObjectID));
    if (!c->m_objectData.PlantSizes.empty())
        SetText(kIdcPlantSize, c->m_objectData.PlantSizes);
    if (c->m_nPictureIndex == kFixedPictureIndex)
        EnableItem(kIdcReplaceObject, false);

    // A component without a common name is treated as a drawn shape and not as a catalogue object:
    // names, replacement and shadow rows disappear. With no object id either, the proposal box is
    // cleared and disabled, while the component's own flag keeps its value.
    if (c->m_objectData.CommonName.empty()) {
        if (c->m_objectData.ObjectID < 1) {
            check(kIdcIncludeInProposal)->SetValue(false);
            EnableItem(kIdcIncludeInProposal, false);
        }
        for (int id : {kIdcCommonName, kIdcBotanicalName, kIdcCategoryText, kIdcPlantSize})
            ShowItem(id, false);
        EnableItem(kIdcReplaceObject, false);
        ShowItem(kIdcReplaceObject, false);
        for (int id : {kIdcViewShadow, kIdcShadowYSlider, kIdcShadowYEdit, kIdcShadowYSpin, kIdcShadowXSlider,
                       kIdcShadowXEdit, kIdcShadowXSpin, kIdcShadowGroup, kIdcShadowSizeLabel, kIdcShadowAngleLabel})
            ShowItem(id, false);
        // The scale rows stay for a shape with a pattern brush, unless it is a brush stroke. In
        // the remaining cases the perspective kind still keeps its slider and its Near and Far
        // buttons, and an outlined shape keeps its brush size.
        if (!(kind != kKindBrushStroke && brush && brush->GetBrushType() == CLumoraBrushProperty::kPattern)) {
            for (int id : {kIdcScaleEdit, kIdcScaleSpin, kIdcScaleLabel})
                ShowItem(id, false);
            if (kind != kKindPerspective)
                for (int id : {kIdcScaleSlider, kIdcStretch, kIdcTile, kIdcMask, kIdcPatternGroup})
                    ShowItem(id, false);
            if (!c->IsOutlined())
                for (int id : {kIdcBrushSizeSlider, kIdcBrushSizeEdit, kIdcBrushSizeSpin, kIdcBrushGroup,
                               kIdcBrushSizeLabel})
                    ShowItem(id, false);
        }
    }
    // Runs after the View Shadow state was applied above and overrides it: polygons of other kinds
    // than perspective cannot have their shadow edited, even if the flag is on.
    if (poly && kind != kKindPerspective) {
        EnableItem(kIdcViewShadow, false);
        EnableShadowControls(false);
    }
    // The tint controls work only on polygons of kind 0 or 3 that have a pattern brush; for
    // everything else they are disabled.
    const bool colorizable = poly && brush && brush->GetBrushType() == CLumoraBrushProperty::kPattern &&
                             (kind == 0 || kind == 3);
    for (int id : {kIdcLevelEdit, kIdcLevelSlider, kIdcColorize, kIdcColorButton})
        EnableItem(id, colorizable);
    // The spin ranges are set after some of the edits were filled.
    for (int id : {kIdcTransparencyEdit, kIdcScaleEdit, kIdcBrushSizeEdit, kIdcShadowXEdit, kIdcShadowYEdit,
                   kIdcLevelEdit})
        SyncSpin(id);
    m_bFilling = false;
    // Tells the sheet about defaults written above, so the caller learns that the component
    // differs from what was loaded even when the dialog is cancelled.
    if (stored)
        m_sheet.MarkChanged();
    // Sizers give no room to hidden windows, so a new layout closes the gaps left by the rows
    // hidden above.
    Layout();
}

// Pairs an edit with its spin button, as SliderOfEdit does with its slider. A new row needs a case
// in both; an edit without one gets 0, and OnEditChanged gives up when no slider is found for it.
int CObjectPropertiesDlg::SpinOfEdit(int editId)
{
    switch (editId) {
    case kIdcTransparencyEdit: return kIdcTransparencySpin;
    case kIdcScaleEdit: return kIdcScaleSpin;
    case kIdcBrushSizeEdit: return kIdcBrushSizeSpin;
    case kIdcShadowXEdit: return kIdcShadowXSpin;
    case kIdcShadowYEdit: return kIdcShadowYSpin;
    case kIdcLevelEdit: return kIdcLevelSpin;
    default: return 0;
    }
}

int CObjectPropertiesDlg::SliderOfEdit(int editId) const
{
    switch (editId) {
    case kIdcTransparencyEdit: return kIdcTransparencySlider;
    case kIdcScaleEdit: return kIdcScaleSlider;
    case kIdcBrushSizeEdit: return kIdcBrushSizeSlider;
    case kIdcShadowXEdit: return kIdcShadowXSlider;
    case kIdcShadowYEdit: return kIdcShadowYSlider;
    case kIdcLevelEdit: return kIdcLevelSlider;
    default: return 0;
    }
}

void CObjectPropertiesDlg::OnSliderScroll(wxScrollEvent& event)
{
    auto* slider = dynamic_cast<wxSlider*>(event.GetEventObject());
    if (!slider)
        return;
    const wxEventType type = event.GetEventType();
    int value = slider->GetValue();
    // A line step goes one unit further than the slider's own, a page step
    // five units further.
    if (type == wxEVT_SCROLL_LINEUP)
        value -= 1;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        value += 1;
    else if (type == wxEVT_SCROLL_PAGEUP)
        value -= 5;
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        value += 5;
    else if (type == wxEVT_SCROLL_THUMBTRACK)
        value = event.GetPosition();
    // The extra step may leave the range: a page step down at a transparency of 100 asks for 105
    // and is brought back to 100. Setting the slider by program raises no scroll event, so the
    // handler does not call itself.
    value = std::clamp(value, slider->GetMin(), slider->GetMax());
    if (slider->GetValue() != value)
        slider->SetValue(value);
    SliderValueChanged(slider->GetId(), value);
}

// Takes a slider's value, shows it in the row's edit and commits. Shadow positions go directly
// into the component because the page keeps no copy of them; the other values wait in members for
// StoreValues. An unknown slider commits nothing.
void CObjectPropertiesDlg::SliderValueChanged(int sliderId, int value)
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (!c)
        return;
    // Keeps the edit's handler quiet while its text is replaced, so one slider move makes one
    // commit.
    m_bFilling = true;
    switch (sliderId) {
    case kIdcTransparencySlider:
        m_nTransparency = value;
        SetText(kIdcTransparencyEdit, std::to_string(value));
        break;
    case kIdcScaleSlider:
        m_nPatternValue = value;
        SetText(kIdcScaleEdit, std::to_string(value));
        break;
    case kIdcBrushSizeSlider:
        m_nBrushSize = value;
        SetText(kIdcBrushSizeEdit, std::to_string(value));
        break;
    case kIdcShadowXSlider:
        c->m_ptShadowTip.x = value;
        SetText(kIdcShadowXEdit, std::to_string(value));
        break;
    case kIdcShadowYSlider:
        c->m_ptShadowTip.y = value;
        SetText(kIdcShadowYEdit, std::to_string(value));
        break;
    case kIdcLevelSlider:
        // The level leaves the switch on its own path. At 0 the edit shows 0, but the last
        // positive level stays in force and nothing is committed.
        SetText(kIdcLevelEdit, std::to_string(value));
        m_bFilling = false;
        // A level of 0 is not taken.
        if (value > 0) {
            m_nColorLevel = value;
            Commit();
        }
        return;
    default:
        m_bFilling = false;
        return;
    }
    m_bFilling = false;
    Commit();
}

// Takes a number typed into an edit or stepped by its spin button, moves the slider to it and
// commits. The level's edit is left out, so the level is changed through its slider alone.
void CObjectPropertiesDlg::OnEditChanged(int editId)
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (m_bFilling || !c || editId == kIdcLevelEdit)
        return;
    auto* edit = dynamic_cast<wxTextCtrl*>(Item(editId));
    auto* slider = dynamic_cast<wxSlider*>(Item(SliderOfEdit(editId)));
    if (!edit || !slider)
        return;
    int value = 0;
    // An empty edit or a lone minus sign is normal in the middle of typing; the last value stays
    // in force until there is a number to read.
    if (!LeadingNumber(edit->GetValue().utf8_string(), value))
        return;
    SyncSpin(editId);
    switch (editId) {
    case kIdcScaleEdit:
        // A scale outside 0 to 61 is ignored altogether, not pulled to the nearer end. The brush
        // size is treated the same way outside 1 to 250, but a size within that can still be
        // reduced below: 180 becomes 100 when the slider ends at 100.
        if (m_nPatternValue == kUnset || value < 0 || value > kMaxScale)
            return;
        break;
    case kIdcBrushSizeEdit:
        if (m_nBrushSize == kUnset || value < 1 || value > kMaxLineBrushSize)
            return;
        break;
    case kIdcShadowXEdit:
        if (c->m_ptShadowTip.x == kUnset)
            return;
        break;
    case kIdcShadowYEdit:
        if (c->m_ptShadowTip.y == kUnset)
            return;
        break;
    default:
        break;
    }
    // The value is taken as the slider shows it: a typed number outside the
    // slider's range (a transparency of 5 or of 1e9) ends at its nearer end.
    value = std::clamp(value, slider->GetMin(), slider->GetMax());
    // Nothing to commit when the slider already stands there, which spares a redraw for text such
    // as "060" after "60". The edit's own text is not rewritten.
    if (slider->GetValue() == value)
        return;
    slider->SetValue(value);
    switch (editId) {
    case kIdcTransparencyEdit: m_nTransparency = value; break;
    case kIdcScaleEdit: m_nPatternValue = value; break;
    case kIdcBrushSizeEdit: m_nBrushSize = value; break;
    case kIdcShadowXEdit: c->m_ptShadowTip.x = value; break;
    case kIdcShadowYEdit: c->m_ptShadowTip.y = value; break;
    default: break;
    }
    Commit();
}

void CObjectPropertiesDlg::OnViewShadow()
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (!c)
        return;
    // Turns the stored flag over and does not read the check box. The two agree because
    // OnInitDialog set the box from this flag and each click changes both; code that changes one
    // alone would leave them opposite. OnFlag and OnColorize rely on the same rule.
    c->m_bShadow = c->m_bShadow ? 0 : 1;
    m_bViewShadow = c->m_bShadow;
    EnableShadowControls(c->m_bShadow != 0);
    Commit();
}

void CObjectPropertiesDlg::OnFlag(int checkId)
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (!c)
        return;
    // Any id other than the first two is taken as the lock flag, so a further check box bound to
    // this handler needs its own branch here.
    std::int32_t* flag = checkId == kIdcDepthShadow ? &c->m_bDepthShadow
                         : checkId == kIdcIncludeInProposal ? &c->m_bInProposal
                                                            : &c->m_bLocked;
    *flag = *flag ? 0 : 1;
    Commit();
}

void CObjectPropertiesDlg::OnColorize()
{
    m_bColorize = m_bColorize ? 0 : 1;
    Commit();
}

void CObjectPropertiesDlg::OnReplaceObject()
{
    CLumoraComponent* c = m_sheet.GetComponent();
    CLumoraEngineApp* app = App();
    if (!c)
        return;
    CObjectData record;
    int pictureIndex = 1;
    // A chooser installed on the sheet goes before the application's catalogue. An empty path
    // means that nothing was chosen, and is also the result when there is neither chooser nor
    // application.
    const std::string path = m_sheet.m_chooseObject ? m_sheet.m_chooseObject(record, &pictureIndex)
                             : app                  ? app->ChooseCatalogueObject(record, &pictureIndex, 0)
                                                    : std::string();
    if (path.empty())
        return;
    // The picture is read before anything changes, so a file that does not
    // load leaves the component and its record as they were.
    std::unique_ptr<PfBitmap> picture = CLumoraComponent::LoadPictureFile(path);
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        PfMessageBox(LoadResString(kIdsNotAValidImageFile) + "\n" + path, PfMessageKind::Warning);
        return;
    }
    // The picture waits in the page's members until the commit below, when StoreValues moves it to
    // the sheet and ApplyToComponent gives it to the component.
    m_bPictureReplaced = 1;
    m_strNewPicture = path;
    m_pNewPicture = std::move(picture);
    // A plant size already entered outlives the replacement. The new record's size is used only
    // when the old one was empty, so the old text must be saved before CopyFrom.
    const std::string plantSize = c->m_objectData.PlantSizes;
    c->m_objectData.CopyFrom(&record);
    if (!plantSize.empty())
        c->m_objectData.PlantSizes = plantSize;
    c->m_nPictureIndex = pictureIndex;
    // A plain light also takes the display data of its new object. The reader gets a copy that
    // starts from the current data, and the copy is then written back as a whole; the new ObjectID
    // must already be in place for the lookup.
    if (auto* light = dynamic_cast<CLumoraLight*>(c); light && light->m_nLightType == CLumoraLight::kTypePlain) {
        CDisplayLightData shape;
        shape.CopyFrom(&light->m_displayLight);
        CInsertServices::Get().ReadLightingRecord(c->m_objectData.ObjectID, shape);
        light->m_displayLight.CopyFrom(&shape);
    }
    Commit();
}

// Copies the page's state to the sheet, and the brush, tint and pen settings directly to the
// component. It draws nothing; ApplyAndRedraw has to follow.
void CObjectPropertiesDlg::StoreValues()
{
    CLumoraComponent* c = m_sheet.GetComponent();
    if (!c)
        return;
    m_sheet.m_nTransparency = m_nTransparency;
    if (auto* poly = dynamic_cast<CLumoraPoly*>(c)) {
        // An unset value never replaces a set one: the sheet's value stays, and the polygon's
        // height is written only if one of the two is known.
        if (m_nPatternValue != kUnset)
            m_sheet.m_nPatternValue = m_nPatternValue;
        if (m_sheet.m_nPatternValue != kUnset)
            CPropertiesDlg::StorePatternValue(*poly, m_sheet.m_nPatternValue);
        if (CLumoraBrushProperty* brush = c->GetBrushProperty()) {
            auto selected = [this](int id) {
                auto* r = dynamic_cast<wxRadioButton*>(Item(id));
                // A hidden radio button counts as not chosen. Where the pattern rows are hidden
                // none of the branches below runs, and the brush keeps the mode it had.
                return r && r->IsShown() && r->GetValue();
            };
            if (selected(kIdcStretch)) {
                brush->SetStretch(1);
                brush->SetTile(0);
            } else if (selected(kIdcTile)) {
                brush->SetStretch(0);
                brush->SetPatternMode(0);
                brush->SetTile(1);
            } else if (selected(kIdcMask)) {
                brush->SetStretch(0);
                brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
            }
        }
        poly->m_nTintAlpha = m_nColorLevel;
        poly->m_bTint = m_bColorize;
        if (auto* button = dynamic_cast<CLumoraColorButton*>(Item(kIdcColorButton)))
            poly->m_crTint = button->GetColor();
    }
    // The same condition as in OnInitDialog, which keeps the displayed 10 out of components that
    // are not drawn along a line.
    if (c->m_bAlongLine && m_nBrushSize != kUnset) {
        m_sheet.m_nBrushSize = m_nBrushSize;
        c->SetPenWidth(m_nBrushSize);
    }
    // Hands a replaced picture over once. The bitmap is moved and the page's flag cleared, so
    // later commits do not pass on an empty pointer as a new picture. The labels and the database
    // page are refreshed here, as the record changed with the picture.
    if (m_bPictureReplaced) {
        m_sheet.m_strNewPicture = m_strNewPicture;
        m_sheet.m_pNewPicture = std::move(m_pNewPicture);
        m_sheet.m_bPictureReplaced = 1;
        SetText(kIdcCommonName, c->m_objectData.CommonName);
        SetText(kIdcBotanicalName, c->m_objectData.BotanicalName);
        if (CLumoraEngineApp* app = App())
            SetText(kIdcCategoryText, app->GetObjectCategoryText(c->m_objectData.ObjectID));
        m_bPictureReplaced = 0;
        m_sheet.RefreshDatabasePage();
    }
}

// The order matters: ApplyAndRedraw works from the sheet's members, so without the store first it
// would apply the previous values.
void CObjectPropertiesDlg::Commit()
{
    StoreValues();
    m_sheet.ApplyAndRedraw();
}

// ---- The dialog ----------------------------------------------------------------------

CPropertiesDlg::CPropertiesDlg(wxWindow* parent) : m_pParent(parent) {}

CPropertiesDlg::~CPropertiesDlg() = default;

// For these kinds the pattern height holds the scale value itself. For other polygons it is a
// coordinate, and the value is its distance from the top of the rectangle.
bool CPropertiesDlg::IsLinePictureKind(int kind) { return kind == 13 || kind == 15 || kind == 16 || kind == 6; }

// These kinds get no object page. OnInitDialog gives such a polygon the lighting page instead, and
// no pattern value is loaded for them.
bool CPropertiesDlg::IsPointListKind(int kind) { return kind == 10 || kind == 11 || kind == 12 || kind == 18; }

// Reads the scale value and, as a side effect, fills in an unset height; a caller that needs to
// know it was unset must look first. With the top at 200 an unset height becomes 231 and gives 31,
// and a stored 210 gives 10. Line pictures start at 0.
int CPropertiesDlg::PatternValueOf(CLumoraPoly& polygon)
{
    const int top = std::min(polygon.m_rect.top, polygon.m_rect.bottom);
    int value = 0;
    if (IsLinePictureKind(polygon.m_nKind)) {
        if (polygon.m_ptPatternHeight.y == kUnset)
            polygon.m_ptPatternHeight.y = 0;
        value = polygon.m_ptPatternHeight.y;
    } else {
        if (polygon.m_ptPatternHeight.y == kUnset)
            polygon.m_ptPatternHeight.y = Saturate(std::int64_t{top} + kNeutralScale);
        value = Saturate(std::int64_t{polygon.m_ptPatternHeight.y} - top);
    }
    // A perspective value beyond its limit reads as 0, not as 30. The stored height is left alone
    // until the value is written back.
    if (polygon.m_nKind == kKindPerspective && value > kMaxPerspectiveScale)
        value = 0;
    return value;
}

// The inverse of PatternValueOf: with the top at 200 a value of 40 is stored as 240, and for a
// line picture as plain 40. Both must treat the kinds alike, or a value would shift each time it
// is loaded and stored.
void CPropertiesDlg::StorePatternValue(CLumoraPoly& polygon, int value)
{
    const int top = std::min(polygon.m_rect.top, polygon.m_rect.bottom);
    polygon.m_ptPatternHeight.y = IsLinePictureKind(polygon.m_nKind) ? value : Saturate(std::int64_t{value} + top);
}

// Copies the component's current values into the sheet and remembers the component. A null
// component changes nothing, and an opacity outside 10 to 100 leaves the sheet's transparency as
// it was.
void CPropertiesDlg::LoadFromComponent(CLumoraComponent* component)
{
    if (!component)
        return;
    if (component->m_nOpacity >= kMinTransparency && component->m_nOpacity <= kMaxTransparency)
        m_nTransparency = component->m_nOpacity;
    if (auto* poly = dynamic_cast<CLumoraPoly*>(component); poly && !IsPointListKind(poly->m_nKind)) {
        // Recorded before PatternValueOf fills the height. The object page reads this flag later,
        // and the write itself already counts as a change.
        m_bAnchorWasUnset = poly->m_ptPatternHeight.y == kUnset;
        m_nPatternValue = PatternValueOf(*poly);
        if (m_bAnchorWasUnset)
            m_bChanged = true;
    }
    if (component->m_bAlongLine)
        m_nBrushSize = component->GetPenWidth();
    m_pComponent = component;
}

// Writes the sheet's values into the component. It runs at each commit and again after OK, so
// repeating it must do no harm: opacity and pattern height are simply set again, and the picture
// part runs only while a replacement is pending.
void CPropertiesDlg::ApplyToComponent(CLumoraComponent* component)
{
    if (!component)
        return;
    component->m_nOpacity = m_nTransparency;
    if (auto* poly = dynamic_cast<CLumoraPoly*>(component); poly && m_nPatternValue != kUnset)
        StorePatternValue(*poly, m_nPatternValue);
    if (m_bPictureReplaced && !m_strNewPicture.empty()) {
        // The component receives a clone, so the sheet keeps its own bitmap. Without one in memory
        // the file is read again, and if that gives nothing the component stays with the picture
        // it had.
        std::unique_ptr<PfBitmap> loaded =
            m_pNewPicture ? m_pNewPicture->Clone() : CLumoraComponent::LoadPictureFile(m_strNewPicture);
        if (loaded)
            component->SetPicture(std::move(loaded));
        if (const PfBitmap* picture = component->GetPicture()) {
            auto* light = dynamic_cast<CLumoraLight*>(component);
            // A plain light can be hit over its whole picture rectangle. Other components get a
            // region derived from the bitmap, and keep their old region when none could be made.
            if (light && light->m_nLightType == CLumoraLight::kTypePlain) {
                component->SetRegion(PfRegion(PfRect{0, 0, picture->Width(), picture->Height()}));
            } else if (std::unique_ptr<PfRegion> region =
                           CreateRegionFromBitmap(picture, static_cast<PfColorRef>(-1), 0)) {
                component->SetRegion(*region);
            }
        }
        ::CDocView* view = m_pView;
        if (!view)
            if (CLumoraEngineApp* app = App())
                view = app->GetActiveView();
        // When the view accepts the picture for its cache, the component gives up its own copy,
        // and the shared pattern picture and the brush's pattern file are cleared too. This
        // applies only to objects with a positive id, and the picture must be offered before it is
        // released.
        if (component->GetPicture() && component->m_objectData.ObjectID > 0 && view &&
            view->OfferCachedPicture(component->m_objectData.ObjectID, component->m_nPictureIndex,
                                     *component->GetPicture())) {
            component->SetPicture(nullptr);
            CLumoraViewApp::Get().m_pattern.picture.reset();
            if (CLumoraBrushProperty* brush = component->GetBrushProperty())
                brush->SetPatternFile(std::string());
        }
    }
    // Cleared whether or not a picture was set, so that the call after OK does not replace picture
    // and region a second time.
    m_bPictureReplaced = 0;
}

void CPropertiesDlg::ApplyAndRedraw()
{
    if (!m_pComponent)
        return;
    m_bChanged = true;
    m_pComponent->m_nOpacity = m_nTransparency;
    ApplyToComponent(m_pComponent);
    m_pComponent->UpdateViews();
}

// The database page exists only if the component had a common name when the dialog was built,
// hence the test.
void CPropertiesDlg::RefreshDatabasePage()
{
    if (m_pDatabasePage)
        m_pDatabasePage->OnInitDialog();
}

// The constructor only keeps the parent; window and controls are made here, once, which leaves
// room to load the component in between. A second call finds the handle and returns without
// building the tabs twice.
bool CPropertiesDlg::CreateWindow()
{
    if (GetHandle())
        return true;
    if (!Create(m_pParent, kIddProperties, "Properties", wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE))
        return false;
    OnInitDialog();
    return true;
}

void CPropertiesDlg::OnInitDialog()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pTab = new CMyTabCtrl(this, kIdcPropertiesTab);
    top->Add(m_pTab, 1, wxEXPAND | wxALL, 6);
    CLumoraComponent* c = m_pComponent;
    const int kind = c ? c->m_nKind : 0;
    // The pages are children of the tab control, which destroys them with itself; the pointers
    // kept here do not own them. Without a component the kind counts as 0, so the object page is
    // still made but stays unfilled.
    if (!IsPointListKind(kind)) {
        m_pObjectPage = new CObjectPropertiesDlg(*this, m_pTab);
        m_pTab->AddTab(m_pObjectPage, Wx(LoadResString(kIdsTabObject)), 0);
    }
    if (c && !c->m_objectData.CommonName.empty()) {
        m_pDatabasePage = new CObjectDatabaseDlg(m_pTab);
        m_pTab->AddTab(m_pDatabasePage, Wx(LoadResString(kIdsTabDatabase)), 1);
    }
    // A light gets this page next to its object page, while a point-list polygon gets it in place
    // of one.
    if ((dynamic_cast<CLumoraPoly*>(c) && IsPointListKind(kind)) || dynamic_cast<CLumoraLight*>(c)) {
        m_pLightingPage = new CObjectLightingDlg(m_pTab);
        m_pTab->AddTab(m_pLightingPage, Wx(LoadResString(kIdsTabLighting)), 2);
    }
    m_bPictureReplaced = 0;
    if (m_pObjectPage)
        m_pObjectPage->OnInitDialog();
    // Esc and the close box end the dialog as Cancel; there is no Cancel
    // button.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    // Turns off the toolkit's own Escape handling, so the key hook below is what ends the dialog.
    // The hook sees keys before the focused control does and must skip the others, or typing in
    // the edits would stop working.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && IsModal())
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // Ending the modal loop returns Cancel to the host. When the dialog is not modal there is
        // no loop to end, and the event goes on to the default handling.
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
    // Fitting comes after all tabs and the button are in the sizer, and before the placement, so
    // that the dialog is moved with its final size.
    SetSizerAndFit(top);
    PlaceAtMainWindowRight(*this);
}

// A window that could not be created is reported as Cancel, so callers need no separate failure
// case.
int CPropertiesDlg::DoModal()
{
    if (!CreateWindow())
        return wxID_CANCEL;
    return ShowModal();
}

void CPropertiesDlg::MarkChanged() { m_bChanged = true; }

// ---- The host ------------------------------------------------------------------------

void CPropertiesHost::InstallForProgram()
{
    // The address is handed out, so the host has to live as long as the program. Being a local
    // static, it is built at the first call and is the same object in later ones.
    static CPropertiesHost host;
    CLumoraPropertiesHost::Install(&host);
}

CLumoraViewBase* CPropertiesHost::ActionView(CDocView* view) { return view; }

bool CPropertiesHost::SetLastAction(CDocView* view, CLumoraAction* action)
{
    // Without a view the action is not passed on, and false tells the caller so.
    if (!view)
        return false;
    view->SetLastAction(action);
    return true;
}

CLumoraPropertiesResult CPropertiesHost::RunPropertiesDialog(CDocView* view, CLumoraComponent& component)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CPropertiesDlg dialog(parent);
    dialog.m_pView = view;
    // Must come before the dialog runs: the tabs and the first values are built from what is
    // loaded here.
    dialog.LoadFromComponent(&component);
    CLumoraPropertiesResult result;
    result.ok = RunModal(dialog) == wxID_OK;
    if (result.ok)
        dialog.ApplyToComponent(&component);
    // Reported apart from ok, because edits reach the component while the dialog is open. After a
    // slider was moved and the dialog cancelled, ok is false and changed is true.
    result.changed = dialog.HasChanged();
    return result;
}

bool CPropertiesHost::RunTextDialog(CDocView*, std::string& text)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CTextDlg dialog(parent);
    dialog.m_strText = text;
    // The dialog edits its own copy, so the caller's text stays untouched unless OK was pressed.
    if (RunTextModal(dialog) != wxID_OK)
        return false;
    text = dialog.m_strText;
    return true;
}

} // namespace pictavo
