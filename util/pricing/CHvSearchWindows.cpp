/*
 * Builds modal wxWidgets windows over dialog records that hold the state and make the decisions. A
 * Run method creates its window on the stack, runs it modally and turns the end code into 1 for OK
 * or 2 for anything else. Constructors and event handlers copy values between controls and record,
 * call the record's handlers, then redraw whatever those may have changed. The record has to be
 * initialised before its members are drawn, so all Run methods but the new-folder one call
 * OnInitDialog before building the window. While a window exists, the record's m_window points to
 * it.
 */
#include "util/pricing/CHvSearchWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/dialogs/HvEmbeddedPng.h"
#include "util/pricing/CChoosers.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/CSearch.h"
#include "util/pricing/PricingImage.h"
#include "util/shared/CHvUtilString.h"

extern const unsigned char g_hvSearchBitmap3002[];
extern const unsigned long g_hvSearchBitmap3002_size;

namespace {

// Text in the records is UTF-8. FromUTF8 gives an empty string for malformed input, so a badly
// encoded label shows as blank instead of raising an error.
wxString U(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// The reverse of U. utf8_str may return a temporary buffer, so the bytes are copied into the
// std::string before that buffer goes away.
std::string S(const wxString& text)
{
    return std::string(text.utf8_str());
}

// PfWindow is just an opaque handle here. The cast holds only for pointers that began as
// wxWindow*, which is what bridgeWindow produces, and null stays null.
wxWindow* toolkitWindow(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

// The parameter type matters: passing a dialog first converts it to its wxWindow base, so the
// later cast back in toolkitWindow yields the same pointer.
PfWindow* bridgeWindow(wxWindow* window)
{
    return reinterpret_cast<PfWindow*>(window);
}

// Any code but wxID_OK counts as cancelled, so wxID_CANCEL and unexpected end codes both give 2.
int result(int code)
{
    return code == wxID_OK ? 1 : 2;
}

} // namespace

// ---- Dialogs in dialog units ---------------------------------------------------------

CHvUnitDialog::CHvUnitDialog(wxWindow* parent, int id, const wxString& title, int width, int height, long style)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, style)
{
    // "MS Shell Dlg" 8 on this platform's metric-compatible face.
    SetFont(wxFontInfo(8).FaceName("Liberation Sans"));
    // Dialog units scale with the window's font, so SetFont has to come first. Horizontally a unit
    // is a quarter of the average character width: at 6 pixels per character, a 50 unit button is
    // 50 * 6 / 4 = 75 pixels wide. Controls created later inherit the same font and so match this
    // scale.
    SetClientSize(ConvertDialogToPixels(wxSize(width, height)));
    SetIcon(PricingImageDialogIcon());
}

wxWindow* CHvUnitDialog::Label(const wxString& text, int x, int y, int id)
{
    // The text control is only moved, not sized, and so keeps the best size wxWidgets computed for
    // its text.
    auto* label = new wxStaticText(this, id, text);
    label->Move(ConvertDialogToPixels(wxPoint(x, y)));
    return label;
}

wxButton* CHvUnitDialog::AddOkCancel(int okX, int cancelX, int y, std::function<bool()> ok)
{
    auto* okButton = Place(new wxButton(this, wxID_OK, "OK"), okX, y, 50, 14);
    okButton->SetDefault();
    auto* cancel = Place(new wxButton(this, wxID_CANCEL, "Cancel"), cancelX, y, 50, 14);
    // The callback moves into the handler and lives as long as the button. The event is not
    // skipped, so wxDialog's own OK handling does not follow and the window stays open when ok()
    // returns false.
    okButton->Bind(wxEVT_BUTTON, [this, ok = std::move(ok)](wxCommandEvent&) {
        if (ok())
            Finish(wxID_OK);
    });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); });
    return okButton;
}

void CHvUnitDialog::Finish(int code)
{
    // EndModal is valid only inside a modal loop. A window shown modelessly keeps the code as its
    // return code instead, and its owner can read it after the window hides.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

// ---- Favourites trees ------------------------------------------------------------------------

wxImageList* HvFavoritesImageList()
{
    // Allocated for the caller, who has to delete it. The masks are on because the strip marks
    // transparency with a colour.
    auto* list = new wxImageList(16, 16, true, 3);
    wxImage strip = HvEmbeddedPng(g_hvSearchBitmap3002, g_hvSearchBitmap3002_size);
    // Pure magenta is the transparent colour. It is set on the whole strip before cutting, so that
    // each piece carries the mask along.
    strip.SetMaskColour(255, 0, 255);
    // Cuts three 16 pixel squares from left to right, at x = 0, 16 and 32, so the strip must be at
    // least 48 pixels wide. The position in the strip becomes the image index that the tree items
    // use.
    for (int i = 0; i < 3; ++i)
        list->Add(wxBitmap(strip.GetSubImage(wxRect(16 * i, 0, 16, 16))));
    return list;
}

namespace {

// Ties a tree item to its place in m_nodes. The control deletes this object together with its
// item. The index holds only as long as the node order does, so a change to the nodes calls for a
// new Fill.
struct NodeData : wxTreeItemData {
    explicit NodeData(int i) : index(i) {}
    int index;
};

} // namespace

// The record must outlive this view, which keeps a reference to it. The tree control is a child of
// the parent window and is destroyed by that window, not by the view.
CHvFavoritesTreeView::CHvFavoritesTreeView(wxWindow* parent, int id, CFavoritesTree& tree, long style)
    : m_tree(tree), m_control(new wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style)),
      m_images(HvFavoritesImageList())
{
    // SetImageList, unlike AssignImageList, leaves ownership with the caller, which is why the
    // destructor deletes the list.
    m_control->SetImageList(m_images);
    m_control->Bind(wxEVT_TREE_SEL_CHANGED, &CHvFavoritesTreeView::OnSelect, this);
    m_control->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { OnExpand(e, true); });
    m_control->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { OnExpand(e, false); });
}

CHvFavoritesTreeView::~CHvFavoritesTreeView()
{
    delete m_images;
}

void CHvFavoritesTreeView::Fill()
{
    m_control->DeleteAllItems();
    // A hidden root holds the top-level folders, so there may be none or several.
    const wxTreeItemId root = m_control->AddRoot("");
    // Item ids by node index, so that children can find their parent's item and the later passes
    // can reach any node.
    std::vector<wxTreeItemId> items(m_tree.m_nodes.size());
    for (size_t i = 0; i < m_tree.m_nodes.size(); ++i) {
        const CFavoritesNode& n = m_tree.m_nodes[i];
        // Parents must come before their children in m_nodes, as items[n.parent] has to be filled
        // already. With parents -1, 0, -1, node 1 goes under node 0, and nodes 0 and 2 go under
        // the hidden root.
        const wxTreeItemId parent = n.parent < 0 ? root : items[n.parent];
        items[i] = m_control->AppendItem(parent, U(n.label), n.Image(), n.Image(), new NodeData(static_cast<int>(i)));
        if (n.bold)
            m_control->SetItemBold(items[i]);
        if (n.parent >= 0)
            m_control->SetItemHasChildren(parent);
    }
    // Expansion needs a second pass because an item without children cannot open. Each Expand
    // raises the expanded event, so OnExpand already runs here and brings the folder image up to
    // date.
    for (size_t i = 0; i < m_tree.m_nodes.size(); ++i)
        if (m_tree.m_nodes[i].expanded && m_control->ItemHasChildren(items[i]))
            m_control->Expand(items[i]);
    // An index of -1 or one past the end selects nothing. Selecting an item raises the change
    // event, and OnSelect then writes the same index back.
    if (m_tree.m_selected >= 0 && m_tree.m_selected < static_cast<int>(items.size()))
        m_control->SelectItem(items[m_tree.m_selected]);
}

void CHvFavoritesTreeView::OnSelect(wxTreeEvent& event)
{
    // An invalid item, or one without NodeData such as the hidden root, ends as -1, the record's
    // value for no selection.
    auto* data = event.GetItem().IsOk() ? dynamic_cast<NodeData*>(m_control->GetItemData(event.GetItem())) : nullptr;
    m_tree.m_selected = data ? data->index : -1;
}

void CHvFavoritesTreeView::OnExpand(wxTreeEvent& event, bool expanded)
{
    auto* data = dynamic_cast<NodeData*>(m_control->GetItemData(event.GetItem()));
    if (!data)
        return;
    m_tree.SetExpanded(data->index, expanded);
    // Image() is asked after SetExpanded so that it can answer for the new state. Both the normal
    // and the selected icon are replaced, since Fill set both; otherwise a selected folder would
    // keep its old picture.
    const int image = m_tree.m_nodes[data->index].Image();
    m_control->SetItemImage(event.GetItem(), image, wxTreeItemIcon_Normal);
    m_control->SetItemImage(event.GetItem(), image, wxTreeItemIcon_Selected);
}

namespace {

// Hiding the root conceals the anchor item that Fill adds, and lines at the root still join the
// top-level folders. Single selection matches the one m_selected index in the record.
constexpr long kTreeStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN;

// ---- Search --------------------------------------------------------------------------------

class SearchWindow : public CHvUnitDialog {
public:
    // The controls carry the ids that CSearch uses for its boxes. Sync can therefore find a
    // control from a box, and the handlers can pass an event's id straight back to the record.
    SearchWindow(wxWindow* parent, CSearch& data)
        : CHvUnitDialog(parent, CSearch::IDD, HvUtilString(kHvUtilIdsSearch), 343, 364), m_data(data)
    {
        m_data.m_window = bridgeWindow(this);
        using D = CSearch;
        Label("Name", 16, 32);
        m_name = Place(new wxTextCtrl(this, D::kIdcName, U(m_data.m_name)), 39, 30, 115, 12);
        m_name->SetMaxLength(D::kNameLimit);
        // wxRB_GROUP opens a radio group, and the three buttons created next join it. A radio
        // button inserted among them would join too.
        Place(new wxRadioButton(this, D::kIdcContains, "Contains", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 163, 15, 44, 10);
        Place(new wxRadioButton(this, D::kIdcBeginsWith, "Begins With"), 163, 27, 53, 10);
        Place(new wxRadioButton(this, D::kIdcEndsWith, "Ends With"), 163, 39, 48, 10);
        Place(new wxRadioButton(this, D::kIdcMatchExact, "Match Exact"), 163, 51, 55, 10);
        Place(new wxCheckBox(this, D::kIdcAllSizes, "All Sizes"), 235, 14, 41, 10);
        Label("From", 235, 31);
        Label("To", 235, 51);
        wxArrayString heights;
        // The combo rows follow HeightList, so a row number is also the height index kept in
        // m_heightFrom and m_heightTo.
        for (const D::Height& h : D::HeightList())
            heights.Add(h.label);
        m_from = Place(new wxComboBox(this, D::kIdcHeightFrom, "", wxDefaultPosition, wxDefaultSize, heights), 262, 28, 74, 12);
        m_to = Place(new wxComboBox(this, D::kIdcHeightTo, "", wxDefaultPosition, wxDefaultSize, heights), 262, 49, 74, 12);

        Place(new wxStaticBox(this, wxID_ANY, "Categories"), 7, 54, 135, 104);
        Place(new wxCheckBox(this, D::kIdcAllCategories, "All Categories"), 16, 66, 60, 10);
        Place(new wxCheckBox(this, D::kIdcAllPlants, "All Plants"), 79, 66, 45, 10);
        wxArrayString categories;
        for (const auto& e : m_data.m_categories)
            categories.Add(U(e.text));
        m_categories = Place(new wxCheckListBox(this, D::kIdcCategories, wxDefaultPosition, wxDefaultSize, categories), 15, 80, 122, 72);

        Group("Sunlight", 151, 75, 71, 84, D::SunGroup(), {{159, 89}, {159, 102}, {159, 115}, {159, 128}, {159, 141}});
        Group("Flower Color", 231, 75, 105, 84, D::ColorGroup(),
              {{238, 89}, {238, 102}, {238, 115}, {238, 128}, {238, 141}, {285, 89}, {285, 102}, {285, 115}, {285, 128}, {285, 141}});
        Group("Flower Season", 7, 164, 329, 59, D::SeasonGroup(),
              {{15, 180}, {66, 180}, {66, 193}, {66, 206}, {151, 180}, {151, 193}, {151, 206}, {246, 180}, {246, 193}, {246, 206}});
        Place(new wxStaticBox(this, wxID_ANY, "Climate Zone"), 7, 230, 329, 94);
        Place(new wxCheckBox(this, D::kIdcZoneAll, "All"), 14, 248, 60, 10);
        Place(new wxCheckBox(this, D::kIdcCurrentSettings, "Current Settings"), 14, 261, 69, 10);
        const int zoneY[] = {248, 262, 276, 291, 306};
        // Fills two columns of five. Box 7 goes to x = 214 and zoneY[2] = 276. The layout has room
        // for ten: an eleventh would land on box 5.
        for (size_t i = 0; i < D::ZoneGroup().boxes.size(); ++i) {
            const D::Criterion& c = D::ZoneGroup().boxes[i];
            Place(new wxCheckBox(this, c.control, c.caption), i < 5 ? 84 : 214, zoneY[i % 5], 125, 10);
        }
        Place(new wxButton(this, D::kIdcSelectAll, "Select All"), 7, 343, 50, 14);
        Place(new wxButton(this, D::kIdcClearAll, "Clear All"), 63, 343, 50, 14);
        auto* ok = Place(new wxButton(this, wxID_OK, "OK"), 227, 343, 50, 14);
        ok->SetDefault();
        Place(new wxButton(this, wxID_CANCEL, "Cancel"), 286, 343, 50, 14);

        // Command events travel up from the controls to the dialog, so one handler per event kind
        // serves them all.
        Bind(wxEVT_CHECKBOX, &SearchWindow::OnCheck, this);
        Bind(wxEVT_RADIOBUTTON, &SearchWindow::OnRadio, this);
        Bind(wxEVT_BUTTON, &SearchWindow::OnButton, this);
        Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) {
            const int i = e.GetInt();
            if (i >= 0 && i < static_cast<int>(m_data.m_categories.size()))
                m_data.m_categories[i].checked = m_categories->IsChecked(i);
        });
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
            (e.GetId() == CSearch::kIdcHeightFrom ? m_data.m_heightFrom : m_data.m_heightTo) = e.GetSelection();
        });
        // The frame's close box acts like Cancel. The event is not skipped, and Finish only ends
        // the modal loop, because the window is a stack object that must not be destroyed by
        // wxWidgets.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            m_data.m_name = S(m_name->GetValue());
            m_data.OnCancel();
            Finish(wxID_CANCEL);
        });
        // Runs once all controls exist, as it uses the member pointers set above.
        Sync();
        // The name is the first control: the user types it first.
        m_name->SetFocus();
    }
    // The record outlives the window, so the pointer is cleared to keep it from dangling.
    ~SearchWindow() override { m_data.m_window = nullptr; }

private:
    // The first place belongs to the All box and the rest to the criteria in order. Five places
    // hold All and four criteria; criteria beyond the places get no control.
    void Group(const char* title, int x, int y, int w, int h, const CSearch::Group& group,
               std::vector<std::pair<int, int>> places)
    {
        Place(new wxStaticBox(this, wxID_ANY, title), x, y, w, h);
        Place(new wxCheckBox(this, group.allControl, "All"), places[0].first, places[0].second, 45, 10);
        for (size_t i = 0; i < group.boxes.size() && i + 1 < places.size(); ++i)
            Place(new wxCheckBox(this, group.boxes[i].control, group.boxes[i].caption), places[i + 1].first,
                  places[i + 1].second, 60, 10);
    }
    // Redraws all controls but the name from the record. Setting values from code raises no
    // command events in wxWidgets, so this cannot call the handlers again.
    void Sync()
    {
        for (const auto& [id, box] : m_data.m_boxes) {
            wxWindow* w = FindWindow(id);
            // A check box takes either state. A radio button is only ever switched on, since that
            // switches off the others in its group.
            if (auto* cb = dynamic_cast<wxCheckBox*>(w))
                cb->SetValue(box.checked);
            else if (auto* rb = dynamic_cast<wxRadioButton*>(w); rb && box.checked)
                rb->SetValue(true);
            if (w)
                w->Enable(box.enabled);
        }
        for (size_t i = 0; i < m_data.m_categories.size(); ++i)
            m_categories->Check(static_cast<unsigned>(i), m_data.m_categories[i].checked);
        m_categories->Enable(m_data.m_categoriesEnabled);
        // A negative index means no height is chosen and clears the combo's selection.
        m_from->SetSelection(m_data.m_heightFrom >= 0 ? m_data.m_heightFrom : wxNOT_FOUND);
        m_to->SetSelection(m_data.m_heightTo >= 0 ? m_data.m_heightTo : wxNOT_FOUND);
        m_from->Enable(m_data.m_heightsEnabled);
        m_to->Enable(m_data.m_heightsEnabled);
    }
    void OnCheck(wxCommandEvent& e)
    {
        // The new state is stored before OnClicked so that the record's rules work on it. Those
        // rules may change other boxes as well, hence the full Sync afterwards.
        m_data.At(e.GetId()).checked = e.IsChecked();
        m_data.OnClicked(e.GetId());
        Sync();
    }
    void OnRadio(wxCommandEvent& e)
    {
        // The event comes from the button that was just chosen, so its state is known without
        // asking the control.
        m_data.At(e.GetId()).checked = true;
        m_data.OnClicked(e.GetId());
        Sync();
    }
    void OnButton(wxCommandEvent& e)
    {
        switch (e.GetId()) {
        case wxID_OK:
            // Typing in the name field is not tracked, so the text is fetched here, before OnOK
            // looks at the record.
            m_data.m_name = S(m_name->GetValue());
            if (m_data.OnOK())
                Finish(wxID_OK);
            else
                Sync();
            return;
        case wxID_CANCEL:
            m_data.m_name = S(m_name->GetValue());
            m_data.OnCancel();
            Finish(wxID_CANCEL);
            return;
        default:
            // Select All and Clear All arrive here. The window is redrawn only if the record
            // reports that it handled the id.
            if (m_data.OnClicked(e.GetId()))
                Sync();
        }
    }
    CSearch& m_data;
    wxTextCtrl* m_name;
    wxComboBox* m_from;
    wxComboBox* m_to;
    wxCheckListBox* m_categories;
};

// ---- Favourites -------------------------------------------------------------------------------

class AddToFavoritesWindow : public CHvUnitDialog {
public:
    // The tree view can take this window as its parent in the initialiser list because the base
    // dialog is complete by then. It still has to be placed in the body.
    AddToFavoritesWindow(wxWindow* parent, CAddToFavorites& data)
        : CHvUnitDialog(parent, CAddToFavorites::IDD, HvUtilString(kHvUtilIdsAddToFavorites), 253, 226), m_data(data),
          m_tree(this, CAddToFavorites::kIdcTree, data.m_tree, kTreeStyle)
    {
        m_data.m_window = bridgeWindow(this);
        wxWindow* label = Label("Common Name:", 7, 7);
        m_name = Place(new wxStaticText(this, CAddToFavorites::kIdcCommonName, U(m_data.m_commonName)), 63, 7, 183, 10);
        // The label is as wide as its text and may run into the name. If it ends at pixel 100 and
        // the name starts at 95, the name moves to 106. The gap of 6 is in pixels, not dialog
        // units.
        if (label->GetRect().GetRight() + 6 > m_name->GetPosition().x)
            m_name->Move(label->GetRect().GetRight() + 6, m_name->GetPosition().y);
        Place(new wxButton(this, CAddToFavorites::kIdcAddFolder, "Add Folder"), 196, 22, 50, 14);
        Place(m_tree.Control(), 7, 47, 239, 149);
        m_ok = AddOkCancel(139, 196, 205, [this] { return m_data.OnOK().has_value(); });
        m_ok->Enable(m_data.m_okEnabled);
        m_tree.Fill();
        FindWindow(CAddToFavorites::kIdcAddFolder)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The user may give up on adding a folder, so the node count tells whether anything
            // was added. Only then is the tree rebuilt, which also renews the node indices held by
            // the items.
            const size_t before = m_data.m_tree.m_nodes.size();
            m_data.OnAddFolder();
            if (m_data.m_tree.m_nodes.size() != before)
                m_tree.Fill();
        });
    }
    ~AddToFavoritesWindow() override { m_data.m_window = nullptr; }

private:
    CAddToFavorites& m_data;
    CHvFavoritesTreeView m_tree;
    wxStaticText* m_name;
    wxButton* m_ok;
};

// Unlike the other windows here, this one calls the record's OnInitDialog itself, so whoever
// creates it must not call it first.
class CreateFolderWindow : public CHvUnitDialog {
public:
    CreateFolderWindow(wxWindow* parent, CCreateNewFavoritesFolder& data)
        : CHvUnitDialog(parent, CCreateNewFavoritesFolder::IDD, HvUtilString(kHvUtilIdsCreateNewFolder), 252, 78),
          m_data(data)
    {
        m_data.m_window = bridgeWindow(this);
        auto* text = Place(new wxStaticText(this, wxID_ANY, U(HvUtilString(kHvUtilIdsCreateFolderExplanation))), 7, 7, 238, 22);
        // Wrap expects pixels, so the 238 unit width of the text area is converted first.
        text->Wrap(ConvertDialogToPixels(wxSize(238, 0)).x);
        Label("Folder Name:", 7, 35);
        m_edit = Place(new wxTextCtrl(this, CCreateNewFavoritesFolder::kIdcName, ""), 57, 33, 188, 14);
        m_edit->SetMaxLength(CCreateNewFavoritesFolder::kNameLimit);
        m_ok = AddOkCancel(140, 195, 57, [this] {
            // Hands over the current text once more, so OnOK judges exactly what the field shows.
            // If it refuses, the window stays open, and the field regains the focus when the
            // record asks for it.
            m_data.OnTextChanged(S(m_edit->GetValue()));
            if (m_data.OnOK())
                return true;
            if (m_data.m_focusName)
                m_edit->SetFocus();
            return false;
        });
        // Has to precede the next line, which reads the OK state that the record starts with.
        m_data.OnInitDialog();
        m_ok->Enable(m_data.m_okEnabled);
        // The record decides after each edit whether the text is acceptable, and the OK button
        // follows its answer.
        m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_data.OnTextChanged(S(m_edit->GetValue()));
            m_ok->Enable(m_data.m_okEnabled);
        });
        m_edit->SetFocus();
    }
    ~CreateFolderWindow() override { m_data.m_window = nullptr; }

private:
    CCreateNewFavoritesFolder& m_data;
    wxTextCtrl* m_edit;
    wxButton* m_ok;
};

class BrowseWindow : public CHvUnitDialog {
public:
    // An empty title falls back to the standard text. The thin border variant has no caption bar,
    // so its title does not show; the other has a caption but no close box.
    BrowseWindow(wxWindow* parent, CFavoritesBrowse& data)
        : CHvUnitDialog(parent, CFavoritesBrowse::IDD,
                        U(data.Title().empty() ? HvUtilString(kHvUtilIdsBrowseForFolder) : data.Title()), 193, 154,
                        data.ThinBorder() ? (wxBORDER_SIMPLE | wxCLIP_SIBLINGS) : wxCAPTION),
          m_data(data), m_tree(this, CFavoritesBrowse::kIdcTree, data.m_tree, kTreeStyle)
    {
        m_data.m_window = bridgeWindow(this);
        Place(new wxStaticText(this, CFavoritesBrowse::kIdcPrompt, U(m_data.Prompt())), 7, 7, 153, 8);
        Place(m_tree.Control(), 7, 22, 179, 103);
        AddOkCancel(80, 136, 133, [this] { return m_data.OnOK().has_value(); });
        m_tree.Fill();
        // A given placement is used as pixels, without conversion from dialog units. Otherwise the
        // default position stands.
        if (m_data.HasPlacement())
            Move(m_data.Placement().x, m_data.Placement().y);
    }
    ~BrowseWindow() override { m_data.m_window = nullptr; }

private:
    CFavoritesBrowse& m_data;
    CHvFavoritesTreeView m_tree;
};

// Picks one entry from the tree. OK closes the window only when the record's OnOK returns a value;
// an empty result keeps it open.
class SelectFavoriteWindow : public CHvUnitDialog {
public:
    SelectFavoriteWindow(wxWindow* parent, CSelectFavorite& data)
        : CHvUnitDialog(parent, CSelectFavorite::IDD, HvUtilString(kHvUtilIdsSelectFavorite), 195, 260), m_data(data),
          m_tree(this, CSelectFavorite::kIdcTree, data.m_tree, kTreeStyle)
    {
        m_data.m_window = bridgeWindow(this);
        Place(m_tree.Control(), 7, 7, 181, 224);
        AddOkCancel(79, 138, 239, [this] { return m_data.OnOK().has_value(); });
        m_tree.Fill();
    }
    ~SelectFavoriteWindow() override { m_data.m_window = nullptr; }

private:
    CSelectFavorite& m_data;
    CHvFavoritesTreeView m_tree;
};

// ---- Small choosers -----------------------------------------------------------------------------

// A list dialog of the choosers: the list fills the window above OK and Cancel.
class ListWindow : public CHvUnitDialog {
public:
    // Knows no record. The Run methods add the list, bind the events, and set and clear the
    // record's m_window themselves.
    ListWindow(wxWindow* parent, int id, const std::string& title)
        : CHvUnitDialog(parent, id, U(title), 186, 180)
    {
        // The choosers validate nothing: OK always closes.
        AddOkCancel(74, 129, 159, [] { return true; });
    }
};

} // namespace

// ---- Views ------------------------------------------------------------------------------------

int CHvSearchDialogViews::RunSearch(CSearch& dialog)
{
    dialog.OnInitDialog();
    SearchWindow window(toolkitWindow(dialog.m_parent), dialog);
    return result(window.ShowModal());
}

int CHvSearchDialogViews::RunAddToFavorites(CAddToFavorites& dialog)
{
    dialog.OnInitDialog();
    AddToFavoritesWindow window(toolkitWindow(dialog.m_parent), dialog);
    return result(window.ShowModal());
}

int CHvSearchDialogViews::RunCreateNewFolder(CCreateNewFavoritesFolder& dialog)
{
    // No OnInitDialog call here: the window's constructor makes it once the edit field exists.
    CreateFolderWindow window(toolkitWindow(dialog.m_parent), dialog);
    return result(window.ShowModal());
}

int CHvSearchDialogViews::RunFavoritesBrowse(CFavoritesBrowse& dialog)
{
    dialog.OnInitDialog();
    BrowseWindow window(toolkitWindow(dialog.m_parent), dialog);
    return result(window.ShowModal());
}

int CHvSearchDialogViews::RunSelectFavorite(CSelectFavorite& dialog)
{
    dialog.OnInitDialog();
    SelectFavoriteWindow window(toolkitWindow(dialog.m_parent), dialog);
    return result(window.ShowModal());
}

int CHvSearchDialogViews::RunSelectPicker(CDlgSelectPicker& dialog)
{
    dialog.OnInitDialog();
    ListWindow window(toolkitWindow(dialog.m_parent), CDlgSelectPicker::IDD,
                      dialog.Title().empty() ? HvUtilString(kHvUtilIdsSelectClimateZones) : dialog.Title());
    dialog.m_window = bridgeWindow(&window);
    wxArrayString texts;
    for (const auto& e : dialog.m_entries)
        texts.Add(U(e.text));
    auto* list = window.Place(new wxCheckListBox(&window, CDlgSelectPicker::kIdcList, wxDefaultPosition, wxDefaultSize, texts),
                              7, 7, 172, 145);
    for (size_t i = 0; i < dialog.m_entries.size(); ++i)
        list->Check(static_cast<unsigned>(i), dialog.m_entries[i].ticked);
    // The captures by reference are valid because the modal loop ends before this function
    // returns. Each tick is written to its entry at once rather than on OK.
    list->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent& e) {
        const int i = e.GetInt();
        if (i >= 0 && i < static_cast<int>(dialog.m_entries.size()))
            dialog.m_entries[i].ticked = list->IsChecked(i);
    });
    const int code = window.ShowModal();
    // Runs after OK and Cancel alike, while m_window still points to the existing window.
    dialog.OnDestroy();
    dialog.m_window = nullptr;
    return result(code);
}

int CHvSearchDialogViews::RunCareInfoChooser(CCareInfoChooser& dialog)
{
    dialog.OnInitDialog();
    ListWindow window(toolkitWindow(dialog.m_parent), CCareInfoChooser::IDD, HvUtilString(kHvUtilIdsChooseCareInformation));
    dialog.m_window = bridgeWindow(&window);
    window.Place(new wxStaticBox(&window, wxID_ANY, "Care Information"), 7, 104, 172, 48);
    auto* shown = window.Place(new wxStaticText(&window, CCareInfoChooser::kIdcChosen, U(dialog.m_shown)), 12, 114, 162, 34);
    wxArrayString texts;
    for (const std::string& e : dialog.m_entries)
        texts.Add(U(e));
    auto* list = window.Place(new wxListBox(&window, CCareInfoChooser::kIdcList, wxDefaultPosition, wxDefaultSize, texts),
                              7, 7, 172, 92);
    // A negative value means no row is chosen yet, and the list opens without a selection.
    if (dialog.m_selected >= 0)
        list->SetSelection(dialog.m_selected);
    list->Bind(wxEVT_LISTBOX, [&](wxCommandEvent& e) {
        // OnSelChange comes first, as the label is then refreshed from m_shown.
        dialog.OnSelChange(e.GetSelection());
        shown->SetLabel(U(dialog.m_shown));
    });
    const int code = window.ShowModal();
    dialog.m_window = nullptr;
    return result(code);
}

int CHvSearchDialogViews::RunChooseProject(CChooseProject& dialog)
{
    dialog.OnInitDialog();
    ListWindow window(toolkitWindow(dialog.m_parent), CChooseProject::IDD, HvUtilString(kHvUtilIdsChooseAProject));
    dialog.m_window = bridgeWindow(&window);
    wxArrayString texts;
    for (const auto& e : dialog.m_entries)
        texts.Add(U(e.text));
    auto* list = window.Place(new wxListBox(&window, CChooseProject::kIdcList, wxDefaultPosition, wxDefaultSize, texts),
                              7, 7, 172, 145);
    // Rows were added in the order of m_entries, so the row number passed on is also the entry's
    // index.
    list->Bind(wxEVT_LISTBOX, [&](wxCommandEvent& e) { dialog.OnSelChange(e.GetSelection()); });
    const int code = window.ShowModal();
    dialog.m_window = nullptr;
    return result(code);
}
