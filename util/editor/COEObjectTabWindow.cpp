/*
 * Puts wxWidgets controls in front of the object tab's panes, one notebook page for each pane. A
 * user action goes from a control's event handler into the pane; a change in the pane comes back
 * through its SetOnChange callback, which makes the page reload its controls from the pane. The
 * pages keep references to the panes and unhook their callbacks when destroyed, so the panes must
 * outlive this window. Flags mark the times when the code itself alters a control, so that such
 * changes are not taken for user input.
 */
#include "util/editor/COEObjectTabWindow.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/editor/COEObjectTab.h"
#include "util/shared/CHvUtilFormat.h"

namespace {

// The panes hold UTF-8 text. FromUTF8 gives an empty string when the bytes are not valid UTF-8.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }
std::string S(const wxString& text) { return std::string(text.utf8_str()); }
// Only the pointer's type changes: the object is still a wxWindow, so the handle has to be cast
// back before anything uses it as a window.
PfWindow* pfWindow(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

// Copies the picture unscaled into the top left corner of a width by height bitmap: what is too
// large is cut off, and what it does not cover stays light grey. Alpha is ignored. An empty
// picture gives a plain grey bitmap.
wxBitmap toBitmap(const PfImage& picture, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 240, 240, 240);
    if (picture.Width() > 0 && picture.Height() > 0) {
        const auto& pixels = picture.Pixels();
        const int w = std::min(width, picture.Width());
        const int h = std::min(height, picture.Height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The row step is the picture's full width, not the clipped w: in a picture 300
                // wide, the pixel at x 5, y 2 is number 605.
                const PfRgba& p = pixels[static_cast<size_t>(y) * picture.Width() + x];
                image.SetRGB(x, y, p.r, p.g, p.b);
            }
    }
    return wxBitmap(image);
}

// A text with a pick button: the text's own id is the control's, the
// button asks the pane to pick.
struct EditPicker {
    wxTextCtrl* text = nullptr;
    wxButton* pick = nullptr;
};

// Adds one row to the sizer, so in a grid the text and its button together fill a single cell. The
// caller binds the events of both controls.
EditPicker makePicker(wxWindow* parent, wxSizer* sizer, int id, bool tall, bool editable)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    EditPicker p;
    long style = tall ? wxTE_MULTILINE : 0;
    if (!editable)
        style |= wxTE_READONLY;
    p.text = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(-1, tall ? 60 : -1), style);
    p.pick = new wxButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The text control has taken the id, so the button is told apart by name: id 12 gives
    // "pick12".
    p.pick->SetName(wxString::Format("pick%d", id));
    row->Add(p.text, 1, wxEXPAND);
    row->Add(p.pick, 0, wxLEFT, 2);
    sizer->Add(row, 1, wxEXPAND);
    return p;
}

} // namespace

// ---- The stand-in tabs ------------------------------------------------------------

class COEObjectTabWindow::StandInPage : public wxPanel {
public:
    StandInPage(wxWindow* parent, CSubPane& pane) : wxPanel(parent), m_pane(pane)
    {
        m_text = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(14, 14));
        // The callback captures this page, which is why the destructor replaces it with an empty
        // one.
        pane.SetOnChange([this] { Reload(); });
        Reload();
    }
    ~StandInPage() override { m_pane.SetOnChange({}); }
    void Reload() { m_text->SetLabel(U(m_pane.GetShownText())); }

private:
    CSubPane& m_pane;
    wxStaticText* m_text;
};

// ---- Information ---------------------------------------------------------------------

class COEObjectTabWindow::InformationPage : public wxPanel {
public:
    // Builds the controls through small lambdas that also bind their events. The handlers outlive
    // the constructor, so they capture the id and the control pointer by value; only the lambdas
    // themselves, used up here, capture by reference.
    InformationPage(wxWindow* parent, COEInformation& pane) : wxPanel(parent, oe::kTemplateInformation), m_pane(pane)
    {
        pane.SetWindow(pfWindow(this));
        auto* grid = new wxFlexGridSizer(4, 4, 6);
        // Four columns hold two label and control pairs, so columns 1 and 3, the controls, take
        // the spare width. Each field must add exactly two cells: Maximum Height and Display
        // Height fill the first row, Growth Speed and Width the second.
        grid->AddGrowableCol(1, 1);
        grid->AddGrowableCol(3, 1);
        auto label = [&](const char* text) {
            grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
        };
        auto choice = [&](const char* text, int id) {
            label(text);
            auto* c = new wxChoice(this, id);
            grid->Add(c, 1, wxEXPAND);
            m_choices.push_back(c);
            c->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) {
                if (!m_updating)
                    m_pane.OnSelChange(id, e.GetSelection());
            });
        };
        auto combo = [&](const char* text, int id) {
            label(text);
            auto* c = new wxComboBox(this, id);
            grid->Add(c, 1, wxEXPAND);
            m_combos.push_back(c);
            // A combo box reports two kinds of input: a picked entry goes to the pane as an index,
            // typed text as a string.
            c->Bind(wxEVT_COMBOBOX, [this, id](wxCommandEvent& e) {
                if (!m_updating)
                    m_pane.OnSelChange(id, e.GetSelection());
            });
            c->Bind(wxEVT_TEXT, [this, id, c](wxCommandEvent&) {
                if (!m_updating)
                    m_pane.OnEditChange(id, S(c->GetValue()));
            });
        };
        auto edit = [&](const char* text, int id) {
            label(text);
            auto* t = new wxTextCtrl(this, id);
            grid->Add(t, 1, wxEXPAND);
            m_edits.push_back(t);
            t->Bind(wxEVT_TEXT, [this, id, t](wxCommandEvent&) {
                if (!m_updating)
                    m_pane.OnEditChange(id, S(t->GetValue()));
            });
        };
        auto picker = [&](const char* text, int id, bool tall, bool editable) {
            label(text);
            EditPicker p = makePicker(this, grid, id, tall, editable);
            m_pickers.push_back(p.text);
            // Needs no m_updating check, since Reload never causes a button click.
            p.pick->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { m_pane.OnPickerClick(id); });
            // A read-only text changes only through Reload, so it gets no text handler.
            if (editable)
                p.text->Bind(wxEVT_TEXT, [this, id, t = p.text](wxCommandEvent&) {
                    if (!m_updating)
                        m_pane.OnEditChange(id, S(t->GetValue()));
                });
        };
        choice("Maximum Height", COEInformation::kMaximumHeight);
        choice("Display Height", COEInformation::kDisplayHeight);
        choice("Growth Speed", COEInformation::kGrowthSpeed);
        edit("Width", COEInformation::kWidth);
        choice("Classification", COEInformation::kClassification);
        picker("Climate Zones", COEInformation::kClimateZones, false, false);
        picker("Sunlight", COEInformation::kSunlight, false, false);
        picker("Flower Season", COEInformation::kFlowerSeason, false, false);
        picker("Flower Color", COEInformation::kFlowerColor, false, false);
        combo("Color", COEInformation::kColor);
        combo("Soil", COEInformation::kSoil);
        combo("Contributor", COEInformation::kContributor);
        label("Web Site");
        // The combo box and the Go button share one row sizer so that they count as one grid cell;
        // added separately, they would shift the fields after them by a column.
        auto* webRow = new wxBoxSizer(wxHORIZONTAL);
        auto* web = new wxComboBox(this, COEInformation::kWebSite);
        m_combos.push_back(web);
        web->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
            if (!m_updating)
                m_pane.OnSelChange(COEInformation::kWebSite, e.GetSelection());
        });
        web->Bind(wxEVT_TEXT, [this, web](wxCommandEvent&) {
            if (!m_updating)
                m_pane.OnEditChange(COEInformation::kWebSite, S(web->GetValue()));
        });
        m_go = new wxButton(this, COEInformation::kGo, "Go", wxDefaultPosition, wxSize(40, -1));
        m_go->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pane.OnGo(); });
        webRow->Add(web, 1, wxEXPAND);
        webRow->Add(m_go, 0, wxLEFT, 2);
        grid->Add(webRow, 1, wxEXPAND);
        edit("Horticopia ID", COEInformation::kHorticopiaID);
        label("Object ID");
        m_objectID = new wxStaticText(this, COEInformation::kObjectID, wxString());
        grid->Add(m_objectID, 0, wxALIGN_CENTER_VERTICAL);

        // Care Information sits outside the grid, in a sizer that takes the remaining height of
        // the page.
        auto* care = new wxBoxSizer(wxHORIZONTAL);
        care->Add(new wxStaticText(this, wxID_ANY, "Care Information"), 0, wxRIGHT, 8);
        EditPicker c = makePicker(this, care, COEInformation::kCareInformation, true, true);
        m_pickers.push_back(c.text);
        c.pick->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pane.OnPickerClick(COEInformation::kCareInformation); });
        c.text->Bind(wxEVT_TEXT, [this, t = c.text](wxCommandEvent&) {
            if (!m_updating)
                m_pane.OnEditChange(COEInformation::kCareInformation, S(t->GetValue()));
        });

        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(grid, 0, wxEXPAND | wxALL, 8);
        all->Add(care, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizer(all);
        pane.SetOnChange([this] { Reload(); });
        // Must come after all controls exist: Reload uses m_objectID and m_go without a null
        // check.
        Reload();
    }
    // The pane lives on after the page, so both its callback and its window handle, which point
    // here, are cleared.
    ~InformationPage() override
    {
        m_pane.SetOnChange({});
        m_pane.SetWindow(nullptr);
    }

    // Copies the pane's state into the controls. Lists are found by control id, so each control
    // must carry the id under which the pane knows its field.
    void Reload()
    {
        // Setting controls may raise the same events as typing. While this is true the handlers
        // drop them; an early return added below would leave the page deaf to input.
        m_updating = true;
        for (wxChoice* c : m_choices) {
            const COEInformation::List& list = m_pane.GetList(c->GetId());
            // The entries are refilled only when their number differs. Clear also drops the
            // selection, so the selection is set after the refill.
            if (c->GetCount() != list.entries.size()) {
                c->Clear();
                for (const std::string& e : list.entries)
                    c->Append(U(e));
            }
            // A selected value of -1 is wxNOT_FOUND and leaves the choice with nothing selected.
            c->SetSelection(list.selected);
        }
        for (wxComboBox* c : m_combos) {
            const COEInformation::List& list = m_pane.GetList(c->GetId());
            if (c->GetCount() != list.entries.size()) {
                c->Clear();
                for (const std::string& e : list.entries)
                    c->Append(U(e));
            }
            const wxString text = U(list.text);
            // Text is written only if it differs. When a reload follows the user's own typing, the
            // control already holds that text and its caret stays where it is.
            if (c->GetValue() != text)
                c->ChangeValue(text);
        }
        // ChangeValue, unlike SetValue, sends no wxEVT_TEXT.
        for (wxTextCtrl* t : m_edits)
            if (t->GetValue() != U(m_pane.GetText(t->GetId())))
                t->ChangeValue(U(m_pane.GetText(t->GetId())));
        for (wxTextCtrl* t : m_pickers)
            if (t->GetValue() != U(m_pane.GetText(t->GetId())))
                t->ChangeValue(U(m_pane.GetText(t->GetId())));
        m_objectID->SetLabel(U(m_pane.GetText(COEInformation::kObjectID)));
        m_go->Enable(m_pane.IsGoEnabled());
        m_updating = false;
    }

private:
    COEInformation& m_pane;
    std::vector<wxChoice*> m_choices;
    std::vector<wxComboBox*> m_combos;
    std::vector<wxTextCtrl*> m_edits;
    std::vector<wxTextCtrl*> m_pickers;
    wxStaticText* m_objectID = nullptr;
    wxButton* m_go = nullptr;
    bool m_updating = false;
};

// ---- Images ------------------------------------------------------------------------

class COEObjectTabWindow::ImagesPage : public wxPanel {
public:
    // Builds a column of picture button, Default box and favorites button for each slot. Array
    // indexes and control ids count from 0, the pane's slots from 1: i = 2 uses m_buttons[2], id
    // kImage1 + 2 and slot 3.
    ImagesPage(wxWindow* parent, COEImages& pane) : wxPanel(parent, oe::kTemplateImages), m_pane(pane)
    {
        pane.SetWindow(pfWindow(this));
        // Lets the pane ask for a picture without knowing wxWidgets: it passes a request and gets
        // back a path and season, or nullopt.
        pane.SetPictureChooser([this](const COEImages::PictureRequest& r) { return Choose(r); });
        auto* grid = new wxGridSizer(2, 3, 8, 8);
        for (int i = 0; i < COEImages::kSlots; ++i) {
            const int slot = i + 1;
            auto* column = new wxBoxSizer(wxVERTICAL);
            m_buttons[i] = new wxBitmapButton(this, COEImages::kImage1 + i,
                                              toBitmap(PfImage(), COEImages::kPictureWidth, COEImages::kPictureHeight));
            m_buttons[i]->Bind(wxEVT_BUTTON, [this, slot](wxCommandEvent&) { m_pane.SetImage(slot); });
            m_defaults[i] = new wxCheckBox(this, COEImages::kDefault1 + i, "Default");
            m_defaults[i]->Bind(wxEVT_CHECKBOX, [this, slot](wxCommandEvent&) {
                m_pane.MakeDefault(slot);
                // The box has already toggled itself by the time this runs. Reloading puts all
                // boxes back to what the pane holds, whether or not it accepted the new default.
                Reload();
            });
            m_favorites[i] = new wxButton(this, COEImages::kAddToFavorites1 + i, "Add To Favorites");
            m_favorites[i]->Bind(wxEVT_BUTTON, [this, slot](wxCommandEvent&) { m_pane.AddToFavorites(slot); });
            column->Add(m_buttons[i], 0, wxALIGN_CENTER_HORIZONTAL);
            column->Add(m_defaults[i], 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 2);
            column->Add(m_favorites[i], 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 2);
            grid->Add(column, 0, wxALIGN_CENTER_HORIZONTAL);
        }
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(grid, 0, wxALL, 8);
        SetSizer(all);
        pane.SetOnChange([this] { Reload(); });
        Reload();
    }
    // All three links lead back to this page; a chooser left in place would open its dialog on a
    // destroyed parent.
    ~ImagesPage() override
    {
        m_pane.SetOnChange({});
        m_pane.SetPictureChooser({});
        m_pane.SetWindow(nullptr);
    }
    void Reload()
    {
        for (int i = 0; i < COEImages::kSlots; ++i) {
            const COEImages::Slot& s = m_pane.GetSlot(i + 1);
            m_buttons[i]->SetBitmapLabel(toBitmap(s.picture, COEImages::kPictureWidth, COEImages::kPictureHeight));
            m_defaults[i]->Enable(s.enabled);
            // SetValue sends no checkbox event, so this does not call MakeDefault again.
            m_defaults[i]->SetValue(s.isDefault);
            m_favorites[i]->Enable(s.enabled);
        }
    }

private:
    // The file dialog with the season list below its files.
    std::optional<COEImages::PictureChoice> Choose(const COEImages::PictureRequest& r)
    {
        wxString filter;
        {
            // "text|pattern|text|pattern" as the dialog reads it.
            filter = U(r.filter);
        }
        wxFileDialog dialog(this, U(r.title), U(r.folder), U(r.fileName), filter,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        // Stays -1 if the dialog never creates the season list, which tells the pane that no
        // season was chosen.
        m_seasonChoice = -1;
        // Points at the caller's request, which is valid only during this call, hence the reset
        // after ShowModal.
        m_request = &r;
        dialog.SetExtraControlCreator(&ImagesPage::SeasonHookProc);
        s_page = this;
        const int result = dialog.ShowModal();
        s_page = nullptr;
        m_request = nullptr;
        if (result != wxID_OK)
            return std::nullopt;
        return COEImages::PictureChoice{S(dialog.GetPath()), m_seasonChoice};
    }
    // Called by the file dialog to make its extra control. SetExtraControlCreator takes a plain
    // function pointer, which cannot carry a page, so the page comes from s_page; without one the
    // list stays empty.
    static wxWindow* SeasonHookProc(wxWindow* parent)
    {
        auto* panel = new wxPanel(parent);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(panel, wxID_ANY, "Season:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        auto* list = new wxChoice(panel, 7214);
        ImagesPage* page = s_page;
        if (page && page->m_request) {
            for (const COEImages::Season& s : page->m_request->seasons)
                list->Append(U(s.text));
            list->SetSelection(page->m_request->season);
            // wxEVT_CHOICE fires only when the user picks, so the preset has to be stored here.
            // With a preset of 2, leaving the list alone returns 2 and picking the first entry
            // returns 0.
            page->m_seasonChoice = page->m_request->season;
            list->Bind(wxEVT_CHOICE, [page](wxCommandEvent& e) { page->m_seasonChoice = e.GetSelection(); });
        }
        row->Add(list, 1);
        panel->SetSizer(row);
        return panel;
    }

    static ImagesPage* s_page;
    COEImages& m_pane;
    const COEImages::PictureRequest* m_request = nullptr;
    int m_seasonChoice = -1;
    wxBitmapButton* m_buttons[COEImages::kSlots] = {};
    wxCheckBox* m_defaults[COEImages::kSlots] = {};
    wxButton* m_favorites[COEImages::kSlots] = {};
};

COEObjectTabWindow::ImagesPage* COEObjectTabWindow::ImagesPage::s_page = nullptr;

// ---- The notebook ---------------------------------------------------------------------

COEObjectTabWindow::COEObjectTabWindow(wxWindow* parent, COEObjectTab& tab, const wxPoint& place, const wxSize& size)
    : wxPanel(parent, oe::kTemplateObjectTab, place, size), m_tab(tab)
{
    // The notebook is the parent of every page, as AddPage requires, and destroys them with
    // itself.
    m_notebook = new wxNotebook(this, kTabControl, wxPoint(0, 0), size);
    m_standIns[0] = new StandInPage(m_notebook, tab.General());
    m_information = new InformationPage(m_notebook, tab.Information());
    m_images = new ImagesPage(m_notebook, tab.Images());
    m_standIns[1] = new StandInPage(m_notebook, tab.CADSymbols());
    m_standIns[2] = new StandInPage(m_notebook, tab.Prices());
    // Pages are added in eTab order, so a notebook index is also a tab index; ShowTab and
    // OnPageChanged pass it on unconverted.
    for (int i = 0; i < COEObjectTab::kTabCount; ++i)
        m_notebook->AddPage(Page(i), U(COEObjectTab::TabText(i)), i == tab.GetSelectedTab());
    // Bound only after the pages are in, so a selection event raised while adding them does not
    // reach the tab as a user's choice.
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &COEObjectTabWindow::OnPageChanged, this);
}

// Child windows are destroyed later, by the base class, so the pages are still there while the tab
// commits its pending grid edits.
COEObjectTabWindow::~COEObjectTabWindow() { m_tab.OnDestroy(); }

wxWindow* COEObjectTabWindow::Page(int index) const
{
    switch (index) {
    case COEObjectTab::kTabInformation:
        return m_information;
    case COEObjectTab::kTabImages:
        return m_images;
    case COEObjectTab::kTabCADSymbols:
        return m_standIns[1];
    case COEObjectTab::kTabPricing:
        return m_standIns[2];
    default:
        return m_standIns[0];
    }
}

// Brings the notebook to the tab the logic has selected, the reverse way of OnPageChanged. Nothing
// happens if they already agree.
void COEObjectTabWindow::ShowTab()
{
    const int selected = m_tab.GetSelectedTab();
    if (m_notebook->GetSelection() != selected) {
        // ChangeSelection is documented to send no page events; the flag also keeps any that do
        // arrive from going back into OnSelChange.
        m_syncing = true;
        m_notebook->ChangeSelection(static_cast<size_t>(selected));
        m_syncing = false;
    }
}

void COEObjectTabWindow::OnPageChanged(wxBookCtrlEvent& event)
{
    // Notebook events travel up through parent windows, so one from a notebook nested in a page
    // would arrive here too, with an index that means nothing to this tab.
    if (!m_syncing && event.GetEventObject() == m_notebook)
        m_tab.OnSelChange(event.GetSelection());
    // Lets other handlers, including the notebook's own processing, see the event as well.
    event.Skip();
}
