// The windows of Select Category (dialog 8117) and Add Object (dialog 8035):
// the grouped category tree, and for Add Object the four edits; and the
// greenhouse chooser's list (dialog 8111).
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "util/pricing/CCatalogueChoosers.h"
#include "util/pricing/CHvSearchWindows.h"

namespace {

// Dialog texts are UTF-8; U and S convert at the border to the controls.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }
std::string S(const wxString& text) { return std::string(text.utf8_str()); }

// Ties a tree item to its node's index. The control owns this object and deletes it with the item.
struct TreeIndex : wxTreeItemData {
    explicit TreeIndex(int i) : index(i) {}
    int index;
};

// Fills the control with the tree; the item of each node by its index.
std::vector<wxTreeItemId> fillTree(wxTreeCtrl* control, const CCategoryTree& tree, bool images)
{
    // Also deletes the TreeIndex objects of the old items, so ids returned by an earlier fill are
    // no longer usable.
    control->DeleteAllItems();
    const wxTreeItemId root = control->AddRoot(wxString());
    std::vector<wxTreeItemId> items;
    for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
        const CCategoryTreeNode& n = tree.m_nodes[i];
        // A parent precedes its children in m_nodes, so its item is already in the vector.
        // Top-level nodes go under the root, which the style hides.
        const wxTreeItemId parent = n.parent == -1 ? root : items[static_cast<size_t>(n.parent)];
        items.push_back(control->AppendItem(parent, U(n.label), images ? 0 : -1, images ? 0 : -1,
                                            new TreeIndex(static_cast<int>(i))));
    }
    // Expanding waits for a second pass because an item has no children yet when it is appended.
    for (size_t i = 0; i < tree.m_nodes.size(); ++i)
        if (tree.m_nodes[i].expanded)
            control->Expand(items[i]);
    return items;
}

// Gives -1 for an invalid item or one without data, such as the hidden root; the selection
// handlers ignore that index through their range tests.
int indexOf(wxTreeCtrl* control, const wxTreeItemId& item)
{
    auto* data = item.IsOk() ? static_cast<TreeIndex*>(control->GetItemData(item)) : nullptr;
    return data ? data->index : -1;
}

constexpr long kTreeStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_THEME;

// Shows a tree that has already been read, and passes selections and OK to the dialog object,
// which must outlive the window.
class CategoryChooserWindow : public CHvUnitDialog {
public:
    CategoryChooserWindow(wxWindow* parent, CCategoryChooser& dialog)
        : CHvUnitDialog(parent, CCategoryChooser::IDD, "Select Category", 288, 249), m_dialog(dialog)
    {
        // From here on the dialog's error boxes belong to this window. The inner cast goes to
        // wxWindow first because the pointer is later turned back into a wxWindow, and it must
        // hold that base's address.
        dialog.m_window = reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this));
        Label("Select the Category under which you wish to place the new object.", 7, 7);
        m_tree = Place(new wxTreeCtrl(this, CCategoryChooser::kIdcTree, wxDefaultPosition, wxDefaultSize, kTreeStyle),
                       7, 22, 274, 197);
        m_items = fillTree(m_tree, dialog.m_tree, false);
        // Done before the event is bound, since the dialog already knows this selection.
        if (dialog.m_selected >= 0)
            m_tree->SelectItem(m_items[static_cast<size_t>(dialog.m_selected)]);
        m_tree->Bind(wxEVT_TREE_SEL_CHANGED,
                     [this](wxTreeEvent& e) { m_dialog.OnTvnSelchangedObjecttree(indexOf(m_tree, e.GetItem())); });
        AddOkCancel(173, 231, 228, [this] { return m_dialog.OnOK().has_value(); });
        m_tree->SetFocus();
    }
    // Makes Owner() fall back to the parent window instead of a destroyed one.
    ~CategoryChooserWindow() override { m_dialog.m_window = nullptr; }

private:
    CCategoryChooser& m_dialog;
    wxTreeCtrl* m_tree = nullptr;
    // Parallel to the dialog's m_nodes: the same index means the same node.
    std::vector<wxTreeItemId> m_items;
};

// The dialog object decides which node is selected and the tree control follows it: each selection
// by the user goes to OnSelChanged, and ShowSelection then brings the control to m_selected.
class AddObjectWindow : public CHvUnitDialog {
public:
    AddObjectWindow(wxWindow* parent, CDlgAddObject& dialog)
        : CHvUnitDialog(parent, CDlgAddObject::IDD, U(dialog.Title()), 277, 275), m_dialog(dialog)
    {
        dialog.m_window = reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this));
        Label("Common Name:", 7, 8);
        Label("Botanical Name:", 7, 26);
        Label("Spanish Name:", 7, 43);
        Label("SKU:", 7, 62);
        auto edit = [this](int id, const std::string& text, int y, int width, size_t limit) {
            auto* t = Place(new wxTextCtrl(this, id, U(text)), 72, y, width, 14);
            // Limits typing to the length to which the dialog's OnOK cuts the text.
            t->SetMaxLength(static_cast<unsigned long>(limit));
            return t;
        };
        m_common = edit(CDlgAddObject::kIdcCommonName, dialog.m_commonText, 6, 198, CDlgAddObject::kNameLimit);
        m_botanical = edit(CDlgAddObject::kIdcBotanicalName, dialog.m_botanicalText, 24, 198, CDlgAddObject::kNameLimit);
        m_spanish = edit(CDlgAddObject::kIdcSpanishName, dialog.m_spanishText, 41, 198, CDlgAddObject::kNameLimit);
        m_sku = edit(CDlgAddObject::kIdcSKU, dialog.m_skuText, 59, 108, CDlgAddObject::kSkuLimit);
        m_tree = Place(new wxTreeCtrl(this, CDlgAddObject::kIdcTree, wxDefaultPosition, wxDefaultSize, kTreeStyle), 7,
                       88, 263, 156);
        // The control takes ownership of the image list and deletes it; fillTree uses its image 0
        // for every node.
        m_tree->AssignImageList(HvFavoritesImageList());
        m_items = fillTree(m_tree, dialog.m_tree, true);
        ShowSelection();
        m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            // SelectItem raises this same event, so without the flag a selection made by
            // ShowSelection would come back as if the user had made it.
            if (m_syncing)
                return;
            m_dialog.OnSelChanged(indexOf(m_tree, e.GetItem()));
            // A refused node gives the selection back; after the event.
            CallAfter([this] { ShowSelection(); });
        });
        // The dialog tests its own copies of the texts, so they are taken from the edits at each
        // press of OK. After a refusal the edits keep what was typed.
        AddOkCancel(162, 220, 253, [this] {
            m_dialog.m_commonText = S(m_common->GetValue());
            m_dialog.m_botanicalText = S(m_botanical->GetValue());
            m_dialog.m_spanishText = S(m_spanish->GetValue());
            m_dialog.m_skuText = S(m_sku->GetValue());
            return m_dialog.OnOK().has_value();
        });
    }
    ~AddObjectWindow() override { m_dialog.m_window = nullptr; }

private:
    void ShowSelection()
    {
        // m_selected is -1 when no preset subcategory was found; the control is then left as it
        // is.
        if (m_dialog.m_selected < 0 || m_dialog.m_selected >= static_cast<int>(m_items.size()))
            return;
        m_syncing = true;
        const wxTreeItemId item = m_items[static_cast<size_t>(m_dialog.m_selected)];
        // For an accepted node the control already matches, and only the scrolling into view
        // remains. After a refusal this moves the highlight back to the last subcategory.
        if (m_tree->GetSelection() != item)
            m_tree->SelectItem(item);
        m_tree->EnsureVisible(item);
        m_syncing = false;
    }

    CDlgAddObject& m_dialog;
    wxTextCtrl* m_common = nullptr;
    wxTextCtrl* m_botanical = nullptr;
    wxTextCtrl* m_spanish = nullptr;
    wxTextCtrl* m_sku = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    std::vector<wxTreeItemId> m_items;
    bool m_syncing = false;
};

// A row's position in the list box equals its index in the dialog's m_list, so the list box
// selection can be passed to OnOK directly.
class GreenhouseChooserWindow : public CHvUnitDialog {
public:
    GreenhouseChooserWindow(wxWindow* parent, CDlgChooseGreenhouse& dialog)
        : CHvUnitDialog(parent, CDlgChooseGreenhouse::IDD, U(dialog.Caption()), 267, 156), m_dialog(dialog)
    {
        dialog.m_window = reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this));
        // Unsorted: the rows keep the order the database gave them.
        m_list = Place(new wxListBox(this, CDlgChooseGreenhouse::kIdcList, wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxLB_SINGLE | wxLB_NEEDED_SB),
                       7, 7, 253, 119);
        for (const CDlgChooseGreenhouse::Entry& e : dialog.m_list)
            m_list->Append(U(e.label));
        // Without a selected row GetSelection gives wxNOT_FOUND, which is -1, and the dialog's
        // OnOK receives that value.
        AddOkCancel(157, 210, 135, [this] { return m_dialog.OnOK(m_list->GetSelection()); });
        m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            // As OK: after the click, as a posted command would be.
            CallAfter([this] {
                // A double click closes the window only if OnOK accepts the row, just as the
                // button does.
                if (m_dialog.OnOK(m_list->GetSelection()))
                    Finish(wxID_OK);
            });
        });
        m_list->SetFocus();
    }
    ~GreenhouseChooserWindow() override { m_dialog.m_window = nullptr; }

private:
    CDlgChooseGreenhouse& m_dialog;
    wxListBox* m_list = nullptr;
};

} // namespace

wxDialog* HvCreateGreenhouseChooserWindow(wxWindow* parent, CDlgChooseGreenhouse& dialog)
{
    return new GreenhouseChooserWindow(parent, dialog);
}

// The window copies the entries while it is constructed, so the dialog's list has to be filled
// before this call.
int CHvGreenhouseChooserViews::RunChooseGreenhouse(CDlgChooseGreenhouse& dialog)
{
    GreenhouseChooserWindow window(reinterpret_cast<wxWindow*>(dialog.Parent()), dialog);
    return window.ShowModal() == wxID_OK ? CDlgChooseGreenhouse::IDOK : CDlgChooseGreenhouse::IDCANCEL;
}

// Unlike RunCategoryChooser, this doesn't call OnInitDialog: the window shows whatever the tree
// holds, so a caller that wants the rows has to read them first. The same goes for
// HvCreateAddObjectWindow and its edits.
wxDialog* HvCreateCategoryChooserWindow(wxWindow* parent, CCategoryChooser& dialog)
{
    return new CategoryChooserWindow(parent, dialog);
}

wxDialog* HvCreateAddObjectWindow(wxWindow* parent, CDlgAddObject& dialog)
{
    return new AddObjectWindow(parent, dialog);
}

int CHvSearchDialogViews::RunCategoryChooser(CCategoryChooser& dialog)
{
    // Must come before the window, whose constructor copies the tree and selection. An SQL error
    // here is shown over the parent, as m_window isn't set yet.
    dialog.OnInitDialog();
    CategoryChooserWindow window(reinterpret_cast<wxWindow*>(dialog.m_parent), dialog);
    return window.ShowModal() == wxID_OK ? CCategoryChooser::IDOK : CCategoryChooser::IDCANCEL;
}

int CHvSearchDialogViews::RunAddObject(CDlgAddObject& dialog)
{
    // Fills the edit texts as well as the tree, and both are read by the window's constructor.
    dialog.OnInitDialog();
    AddObjectWindow window(reinterpret_cast<wxWindow*>(dialog.m_parent), dialog);
    // Anything but wxID_OK counts as cancel. The toolkit's ids are translated here, so the dialog
    // classes need only their own.
    return window.ShowModal() == wxID_OK ? CDlgAddObject::IDOK : CDlgAddObject::IDCANCEL;
}
