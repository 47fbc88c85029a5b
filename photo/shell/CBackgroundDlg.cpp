/*
 * Runs a modal dialog that adjusts the picture behind a view's page. A row's slider, edit box and
 * spin button feed one shared set of values, and Recompute turns these into a new picture made
 * from the copy cloned when the dialog opened. The result goes straight into the view, so the user
 * sees it before deciding. Apply drops the copy and marks the document modified, while Cancel
 * moves the copy back into the view. The copy therefore has to exist before the first Recompute
 * and has to last until one of the two ends the dialog.
 */
#include "photo/shell/CBackgroundDlg.h"

#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/cataloguewx/CProgressDlg.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/effects/BitmapFitting.h"
#include "photo/shell/DialogPlacement.h"
#include "photo/shell/LoadResString.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

constexpr int kLineStep = 1; // the further step of a line notification
constexpr int kPageStep = 5; // and of a page notification
constexpr int kProgressPosition = 50;

// Ties one adjustment to the ids of its three controls and to its label.
struct RowText {
    BackgroundValue value;
    int slider;
    int edit;
    int spin;
    const char* label;
};
// The constructor walks this table and m_rows with the same index 0 to 3, so the table needs four
// entries, and their order is the order on the screen.
constexpr RowText kRows[] = {
    {BackgroundValue::Brightness, kIdcBrightnessSlider, kIdcBrightnessEdit, kIdcBrightnessSpin, "&Brightness"},
    {BackgroundValue::Contrast, kIdcContrastSlider, kIdcContrastEdit, kIdcContrastSpin, "&Contrast"},
    {BackgroundValue::Sharpness, kIdcSharpnessSlider, kIdcSharpnessEdit, kIdcSharpnessSpin, "&Sharpness"},
    {BackgroundValue::Colour, kIdcColourSlider, kIdcColourEdit, kIdcColourSpin, "Colo&r"},
};

PfWindow* AsPf(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

// Any answer other than Yes counts as no, including a box closed without an answer.
bool AskYesNo(wxWindow* parent, unsigned textId)
{
    PfMessageRequest request;
    request.text = LoadResString(textId);
    request.caption = LoadResString(kIdsVerdigoImageEditor);
    request.kind = PfMessageKind::Question;
    request.buttons = PfMessageButtons::YesNo;
    request.parent = AsPf(parent);
    return PfMessageBox(request) == PfMessageAnswer::Yes;
}

} // namespace

CBackgroundDlg::CBackgroundDlg(CDocView* view, wxWindow* parent)
    : wxDialog(parent, kIddBackground, "Background Image Processing"), m_pView(view)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticText(this, wxID_ANY,
                                   "Drag the sliders to modify the background image properties.  Applying will "
                                   "permanently change the background image.");
    intro->Wrap(420);
    top->Add(intro, 0, wxALL | wxEXPAND, 8);
    // Four columns per row: label, slider, edit box, spin button. The slider's column is the one
    // that grows.
    auto* grid = new wxFlexGridSizer(4, 4, 4);
    grid->AddGrowableCol(1);
    for (int i = 0; i < 4; ++i) {
        const RowText& text = kRows[i];
        // The handlers below keep this reference. It stays valid because it points into the member
        // array m_rows and not at a local of the loop.
        Row& row = m_rows[i];
        row.value = text.value;
        const BackgroundRange range = BackgroundValueRange(text.value);
        row.slider = new wxSlider(this, text.slider, 0, range.low, range.high, wxDefaultPosition, wxSize(260, -1));
        row.edit = new wxTextCtrl(this, text.edit, "0", wxDefaultPosition, wxSize(60, -1));
        row.spin = new wxSpinButton(this, text.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The spin button takes the slider's range, so neither can leave it: -100 to 100 for
        // brightness, 0 to 3 for sharpness.
        row.spin->SetRange(range.low, range.high);
        grid->Add(new wxStaticText(this, wxID_ANY, text.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row.slider, 1, wxEXPAND);
        grid->Add(row.edit, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row.spin, 0, wxALIGN_CENTER_VERTICAL);
        // Six scroll events share one handler, which tells them apart by their type.
        row.slider->Bind(wxEVT_SCROLL_LINEUP, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.slider->Bind(wxEVT_SCROLL_LINEDOWN, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.slider->Bind(wxEVT_SCROLL_PAGEUP, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.slider->Bind(wxEVT_SCROLL_PAGEDOWN, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.slider->Bind(wxEVT_SCROLL_THUMBTRACK, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.slider->Bind(wxEVT_SCROLL_CHANGED, [this, &row](wxScrollEvent& e) { OnSliderScroll(row, e); });
        row.edit->Bind(wxEVT_TEXT, [this, &row](wxCommandEvent&) { OnEditChange(row); });
        // SetValue sends a text event, so a spin click goes on through OnEditChange, which updates
        // the slider and the stored value and recomputes.
        row.spin->Bind(wxEVT_SPIN, [&row](wxSpinEvent& e) { row.edit->SetValue(std::to_string(e.GetPosition())); });
    }
    top->Add(grid, 0, wxALL | wxEXPAND, 8);
    top->Add(new wxButton(this, kIdcBackgroundReset, "&Reset"), 0, wxLEFT | wxRIGHT, 8);
    m_resize = new wxCheckBox(this, kIdcResizeToScreen, "Resize Background Image to Screen Dimentions");
    top->Add(m_resize, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* apply = new wxButton(this, kIdcBackgroundApply, "&Apply");
    apply->SetDefault();
    buttons->Add(apply, 0, wxALL, 4);
    buttons->Add(new wxButton(this, kIdcBackgroundCancel, "&Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    // With these two ids the toolkit treats Apply as the dialog's OK button and maps Escape to
    // Cancel.
    SetAffirmativeId(kIdcBackgroundApply);
    SetEscapeId(kIdcBackgroundCancel);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, kIdcBackgroundApply);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, kIdcBackgroundCancel);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kIdcBackgroundReset);
    // Closing the window takes the path of Cancel, so the unchanged picture is put back then too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    m_resize->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnResizeToScreen(); });
    // Called last because it uses the rows, the check box and the Apply button made above.
    OnInitDialog();
}

CBackgroundDlg::~CBackgroundDlg() = default;

int CBackgroundDlg::DoModal() { return ShowModal(); }

// Zeroes the rows, takes the copy of the background and decides which controls start enabled. With
// no view or no background the copy stays null, and Recompute then only repaints.
void CBackgroundDlg::OnInitDialog()
{
    for (Row& row : m_rows)
        ShowValue(row, 0);
    m_values = CBackgroundValues();
    if (m_pView && m_pView->GetBackground())
        m_unchanged = m_pView->GetBackground()->Clone();
    const wxRect area = wxGetClientDisplayRect();
    m_screen = area.GetSize();
    // A project that already has components keeps its background size. Without components the
    // picture must reach the screen in both directions: on a 1920 x 1040 area 4000 x 3000 enables
    // the box, 4000 x 900 does not.
    const bool noComponents = !m_pView || !m_pView->GetDocument() || m_pView->GetDocument()->GetComponents().empty();
    m_resize->Enable(noComponents && m_unchanged && m_unchanged->Width() >= m_screen.x &&
                     m_unchanged->Height() >= m_screen.y);
    // Apply stays off until Recompute has put a picture with a nonzero value into the view.
    FindWindow(kIdcBackgroundApply)->Enable(false);
    PlaceAtMainWindowRight(*this);
}

// Brings the three controls of a row to one value without starting a recompute: ChangeValue,
// unlike SetValue, sends no text event, so OnEditChange is not entered.
void CBackgroundDlg::ShowValue(Row& row, int value)
{
    row.slider->SetValue(value);
    row.edit->ChangeValue(std::to_string(value));
    row.spin->SetValue(value);
}

// Dragging updates the numbers and the stored value at once, but the picture waits for the final
// change event.
void CBackgroundDlg::OnSliderScroll(Row& row, wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    int further = 0;
    if (type == wxEVT_SCROLL_LINEUP)
        further = -kLineStep;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        further = kLineStep;
    else if (type == wxEVT_SCROLL_PAGEUP)
        further = -kPageStep;
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        further = kPageStep;
    // The further step is added to where the slider stands and the sum is clamped. Brightness at
    // 98 with a page step down gives 98 + 5 = 103, which becomes 100.
    const int position = ClampBackgroundValue(row.value, static_cast<long long>(row.slider->GetValue()) + further);
    ShowValue(row, position);
    m_values[row.value] = position;
    // Only letting go of the slider (or the key) recomputes the picture.
    if (type == wxEVT_SCROLL_CHANGED)
        Recompute();
}

// Handles typing as well as spin clicks. The typed text itself is left alone: 150 typed for
// brightness sets slider, spin button and value to 100 while the box still reads 150.
void CBackgroundDlg::OnEditChange(Row& row)
{
    const std::string text = row.edit->GetValue().utf8_string();
    // An emptied box is a number about to be typed, so the last value stays in force.
    if (text.empty())
        return;
    // A number typed outside the range is taken at the range's end.
    const int value = ClampBackgroundValue(row.value, LeadingNumber(text));
    // Skips the costly recompute when the text changes but the number does not, as when 5 becomes
    // 05.
    if (row.slider->GetValue() == value && m_values[row.value] == value)
        return;
    row.slider->SetValue(value);
    row.spin->SetValue(value);
    m_values[row.value] = value;
    Recompute();
}

void CBackgroundDlg::Repaint()
{
    if (m_pView && m_pView->GetWindow())
        m_pView->GetWindow()->InvalidateAll(true);
}

// Starts from the unchanged copy, so adjustments do not pile up: brightness 20 followed by 10
// gives the original at 10, not at 30. The view's picture is replaced only once a new one has been
// made.
void CBackgroundDlg::Recompute()
{
    if (!m_pView)
        return;
    if (!m_unchanged) {
        Repaint();
        return;
    }
    CProgressDlg progress(LoadResString(kIdsModifyingBackgroundImage), AsPf(this));
    progress.Show();
    progress.m_progress.SetPos(kProgressPosition);
    progress.SetText(LoadResString(kIdsPleaseWait));
    std::unique_ptr<PfBitmap> adjusted = AdjustBackground(*m_unchanged, m_values);
    wxWindow* apply = FindWindow(kIdcBackgroundApply);
    if (!adjusted) {
        apply->Enable(false);
        return;
    }
    // With all values back at zero there is nothing to apply. m_bModified stays set all the same,
    // because the view holds a recomputed picture that Cancel must still replace.
    if (m_values.AnySet()) {
        m_bModified = true;
        apply->Enable(true);
    } else {
        apply->Enable(false);
    }
    m_pView->m_background = std::move(adjusted);
    progress.End();
    progress.DestroyWindow();
    Repaint();
}

// ShowValue raises no text events, so the four rows are zeroed with a single recompute at the end,
// which also turns Apply off.
void CBackgroundDlg::OnReset()
{
    for (Row& row : m_rows)
        ShowValue(row, 0);
    m_values = CBackgroundValues();
    Recompute();
}

// The view already shows the adjusted picture, so applying means giving up the way back. Without a
// Yes the dialog stays open with its values and its copy.
void CBackgroundDlg::OnApply()
{
    if (!AskYesNo(this, kIdsApplyingModificationsToBackground))
        return;
    m_unchanged.reset();
    // The project holds another photo now: Save writes it, and closing
    // without saving asks first.
    if (m_pView && m_pView->GetDocument())
        m_pView->GetDocument()->SetModifiedFlag(true);
    EndModal(kIdcBackgroundApply);
}

void CBackgroundDlg::OnCancel()
{
    // The move hands the copy to the view and leaves m_unchanged null. If nothing was recomputed
    // the view still has its own picture, and the copy goes with the dialog.
    if (m_bModified && m_pView && m_unchanged) {
        m_pView->m_background = std::move(m_unchanged);
        Repaint();
    }
    EndModal(kIdcBackgroundCancel);
}

void CBackgroundDlg::OnResizeToScreen()
{
    // The box never stays ticked.
    m_resize->SetValue(false);
    m_nResizeCheck = 0;
    if (!m_pView || !AskYesNo(this, kIdsResizingBackgroundImage))
        return;
    const PfBitmap* current = m_pView->GetBackground();
    if (current) {
        // A 4000 x 3000 picture on a 1920 x 1080 area has 1824 x 1026 to fit into. The height
        // decides with a factor of 0.342, giving 1368 x 1026.
        const tagSIZE size = BackgroundFitSize(current->Width(), current->Height(), m_screen.x, m_screen.y);
        if (size.cx != current->Width() || size.cy != current->Height()) {
            // The resize works on a clone, so a failure leaves the view's picture as it was. A
            // result of 0 counts as success.
            std::unique_ptr<PfBitmap> picture = current->Clone();
            if (picture && ResizeImageInPlace(picture, size.cx, size.cy, false) == 0) {
                m_pView->SetBackgroundPicture(picture.get());
                if (CLumoraEngineDoc* document = m_pView->GetDocument())
                    document->UpdatePageSize();
                Repaint();
            }
        }
    }
    EndModal(kIdcBackgroundApply);
}

} // namespace pictavo
