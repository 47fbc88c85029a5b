// The window of Organize Favorites (dialog 8026): the favourites tree with
// label editing, dragging and a context menu, the four buttons, the
// information text and the picture of the selected entry.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/COrganizeFavorites.h"

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Ties a tree item to its node's index in Nodes(). The tree control owns the object and deletes it
// with the item.
struct IndexData : wxTreeItemData {
    explicit IndexData(int i) : index(i) {}
    int index;
};

// Gives a bitmap of exactly the asked size: plain white for an empty picture, otherwise the
// picture stretched to fit, without keeping its proportions. Alpha is dropped.
wxBitmap pictureBitmap(const PfImage& picture, const wxSize& size)
{
    wxImage image(size.x, size.y);
    image.SetRGB(wxRect(0, 0, size.x, size.y), 255, 255, 255);
    if (picture.Width() > 0 && picture.Height() > 0) {
        wxImage shown(picture.Width(), picture.Height());
        const auto& pixels = picture.Pixels();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                // Pixels lie row by row: at width 148, x 3 and y 2 the index is 2 * 148 + 3 = 299.
                const PfRgba& p = pixels[static_cast<size_t>(y) * picture.Width() + x];
                shown.SetRGB(x, y, p.r, p.g, p.b);
            }
        shown.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        image = shown;
    }
    return wxBitmap(image);
}

class OrganizeWindow : public CHvUnitDialog {
public:
    OrganizeWindow(wxWindow* parent, COrganizeFavorites& dialog)
        : CHvUnitDialog(parent, COrganizeFavorites::IDD, "Organize Favorites", 308, 311), m_dialog(dialog)
    {
        // From here on the dialog's messages belong to this window instead of its parent. The cast
        // goes through wxWindow* first, because the pointer is only good if it is read back as
        // that same type.
        dialog.m_window = reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this));
        Place(new wxStaticText(this, wxID_ANY,
                               "To create a new folder, click on the Create Folder button. To rename a folder, "
                               "select the folder and click on the Rename Folder button. To delete a folder or item, "
                               "select the folder or item and click on the Delete button."),
              7, 7, 159, 41)
            ->Wrap(ConvertDialogToPixels(wxSize(159, 0)).x);
        m_create = Place(new wxButton(this, COrganizeFavorites::kIdcCreateFolder, "&Create Folder"), 7, 62, 74, 14);
        m_rename = Place(new wxButton(this, COrganizeFavorites::kIdcRenameFolder, "&Rename Folder"), 92, 62, 74, 14);
        m_move = Place(new wxButton(this, COrganizeFavorites::kIdcMoveToFolder, "&Move To Folder..."), 7, 82, 74, 14);
        m_remove = Place(new wxButton(this, COrganizeFavorites::kIdcRemove, "&Remove"), 92, 82, 74, 14);
        Place(new wxStaticBox(this, wxID_ANY, wxString()), 7, 100, 161, 183);
        m_info = Place(new wxStaticText(this, COrganizeFavorites::kIdcInfo, wxString()), 14, 110, 146, 48);
        m_pictureSize = ConvertDialogToPixels(wxSize(115, 115));
        m_picture = Place(new wxStaticBitmap(this, COrganizeFavorites::kIdcPicture, pictureBitmap({}, m_pictureSize)),
                          29, 162, 115, 115);
        // The control's single root is hidden, so that several top-level folders can stand side by
        // side. Label editing is switched on here and limited to folders by the veto below.
        m_tree = Place(new wxTreeCtrl(this, COrganizeFavorites::kIdcTree, wxDefaultPosition, wxDefaultSize,
                                      wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT |
                                          wxTR_SINGLE | wxBORDER_THEME),
                       177, 7, 124, 276);
        // The control takes ownership of the list; Node::Image() supplies the positions in it.
        m_tree->AssignImageList(HvFavoritesImageList());
        auto* close = Place(new wxButton(this, wxID_OK, "Close"), 251, 290, 50, 14);
        close->SetDefault();

        m_create->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_dialog.OnCreateFolder(); }); });
        m_rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Rename(); });
        m_move->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_dialog.OnMoveToFolder(); }); });
        m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_dialog.OnDelete(); }); });
        m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            // Fill and Menu select items themselves; passing those events on would run the
            // dialog's queries again.
            if (m_filling)
                return;
            m_dialog.OnSelChanged(IndexOf(e.GetItem()));
            ShowSelection();
        });
        m_tree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { Expanded(e, true); });
        m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { Expanded(e, false); });
        m_tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this](wxTreeEvent& e) {
            if (!m_dialog.OnBeginLabelEdit(IndexOf(e.GetItem())))
                e.Veto();
        });
        // An accepted text is put in the item by the control itself, so the tree needs no rebuild.
        // A veto restores the old label.
        m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& e) {
            if (!m_dialog.OnEndLabelEdit(IndexOf(e.GetItem()), std::string(e.GetLabel().utf8_str()),
                                         e.IsEditCancelled()))
                e.Veto();
        });
        m_tree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& e) {
            const int node = IndexOf(e.GetItem());
            if (m_dialog.OnBeginDrag(node)) {
                m_dragged = node;
                e.Allow();
            }
        });
        m_tree->Bind(wxEVT_TREE_END_DRAG, [this](wxTreeEvent& e) {
            const int node = m_dragged;
            m_dragged = -1;
            const int target = e.GetItem().IsOk() ? IndexOf(e.GetItem()) : -1;
            // The drop is put off until this event is done, since Act deletes and rebuilds the
            // items the control is still working with. The node index is carried along by value:
            // m_dragged is cleared already.
            if (node >= 0)
                CallAfter([this, node, target] { Act([this, node, target] { m_dialog.OnDrop(node, target); }); });
        });
        m_tree->Bind(wxEVT_TREE_ITEM_MENU, [this](wxTreeEvent& e) { Menu(e); });
        Fill();
        ShowSelection();
    }
    // The dialog outlives this window and must not keep pointing to it.
    ~OrganizeWindow() override { m_dialog.m_window = nullptr; }

private:
    int IndexOf(const wxTreeItemId& item) const
    {
        auto* data = item.IsOk() ? static_cast<IndexData*>(m_tree->GetItemData(item)) : nullptr;
        return data ? data->index : -1;
    }
    void Expanded(wxTreeEvent& e, bool expanded)
    {
        if (m_filling)
            return;
        const int node = IndexOf(e.GetItem());
        m_dialog.OnExpanded(node, expanded);
        m_tree->SetItemImage(e.GetItem(), m_dialog.Nodes()[node].Image());
    }
    // The tree as the dialog holds it.
    void Fill()
    {
        // Deleting, expanding and selecting items can raise the same events as the user's clicks.
        // The flag keeps them from the dialog, whose selection and expanded states are the source
        // here and must not change meanwhile.
        m_filling = true;
        m_tree->DeleteAllItems();
        const wxTreeItemId root = m_tree->AddRoot(wxString());
        wxTreeItemId selected;
        struct Step {
            wxTreeItemId parent;
            int node;
        };
        std::vector<Step> todo;
        std::vector<std::pair<wxTreeItemId, int>> expand;
        // Pushed in reverse, so that the stack hands them out in their own order: tops 0 and 5 go
        // in as 5, 0 and come out as 0, 5. The children below are pushed the same way, and each
        // parent's item exists before its children need it.
        for (auto it = m_dialog.Tops().rbegin(); it != m_dialog.Tops().rend(); ++it)
            todo.push_back({root, *it});
        while (!todo.empty()) {
            const Step s = todo.back();
            todo.pop_back();
            const COrganizeFavorites::Node& n = m_dialog.Nodes()[s.node];
            const wxTreeItemId item = m_tree->AppendItem(s.parent, U(n.label), n.Image(), n.Image(),
                                                         new IndexData(s.node));
            if (n.parent == -1)
                m_tree->SetItemBold(item);
            if (!n.children.empty())
                m_tree->SetItemHasChildren(item);
            if (n.expanded)
                expand.emplace_back(item, s.node);
            if (s.node == m_dialog.GetSelected())
                selected = item;
            for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
                todo.push_back({item, *c});
        }
        // Expanding waits until the items are in place, because an item can only open once its
        // children have been added.
        for (const auto& [item, node] : expand)
            m_tree->Expand(item);
        if (selected.IsOk()) {
            m_tree->SelectItem(selected);
            m_tree->EnsureVisible(selected);
        }
        m_filling = false;
    }
    void ShowSelection()
    {
        m_create->Enable(m_dialog.m_createEnabled);
        m_rename->Enable(m_dialog.m_renameEnabled);
        m_move->Enable(m_dialog.m_moveEnabled);
        m_remove->Enable(m_dialog.m_removeEnabled);
        m_info->SetLabel(U(m_dialog.m_info));
        m_picture->SetBitmap(pictureBitmap(m_dialog.m_picture, m_pictureSize));
    }
    // For actions that may change the tree. It is rebuilt even if the user cancelled, and item IDs
    // taken before the call are void afterwards; node indices are not.
    template <class F>
    void Act(F action)
    {
        action();
        Fill();
        ShowSelection();
    }
    // Only opens the label editor. The two label events then decide whether it may start and
    // whether the text is stored.
    void Rename()
    {
        const wxTreeItemId item = m_tree->GetSelection();
        if (!item.IsOk())
            return;
        m_tree->SetFocus();
        m_tree->EditLabel(item);
    }
    void Menu(wxTreeEvent& e)
    {
        const int node = IndexOf(e.GetItem());
        const int menu = m_dialog.OnContextMenu(node);
        if (menu == COrganizeFavorites::kMenuNone)
            return;
        // OnContextMenu has already made this node the dialog's selection; the flag stops the
        // control's event from doing it a second time.
        m_filling = true;
        m_tree->SelectItem(e.GetItem());
        m_filling = false;
        ShowSelection();
        wxMenu popup;
        if (menu == COrganizeFavorites::kMenuFolder) {
            popup.Append(COrganizeFavorites::kCmdRename, "&Rename");
            popup.Append(COrganizeFavorites::kCmdAddFolder, "&Add Folder...");
            popup.Append(COrganizeFavorites::kCmdDeleteFolder, "&Delete");
        } else {
            popup.Append(COrganizeFavorites::kCmdDeleteFavorite, "Delete");
        }
        // A menu closed without a choice gives an ID that none of the cases match.
        const int chosen = m_tree->GetPopupMenuSelectionFromUser(popup, e.GetPoint());
        switch (chosen) {
        case COrganizeFavorites::kCmdRename:
            Rename();
            break;
        case COrganizeFavorites::kCmdAddFolder:
            Act([this] { m_dialog.OnCreateFolder(); });
            break;
        // One handler serves both, as OnDelete tells folder from entry by the selected node.
        case COrganizeFavorites::kCmdDeleteFolder:
        case COrganizeFavorites::kCmdDeleteFavorite:
            Act([this] { m_dialog.OnDelete(); });
            break;
        default:
            break;
        }
    }

    COrganizeFavorites& m_dialog;
    wxButton* m_create = nullptr;
    wxButton* m_rename = nullptr;
    wxButton* m_move = nullptr;
    wxButton* m_remove = nullptr;
    wxStaticText* m_info = nullptr;
    wxStaticBitmap* m_picture = nullptr;
    wxSize m_pictureSize;
    wxTreeCtrl* m_tree = nullptr;
    bool m_filling = false;
    int m_dragged = -1;
};

} // namespace

// The dialog must have run OnInitDialog, since the constructor fills the tree at once, and it must
// outlive the window, whose destructor writes to it.
wxDialog* HvCreateOrganizeFavoritesWindow(wxWindow* parent, COrganizeFavorites& dialog)
{
    return new OrganizeWindow(parent, dialog);
}

int CHvSearchDialogViews::RunOrganizeFavorites(COrganizeFavorites& dialog)
{
    // Loading comes before the window exists, so a load error is shown over the parent.
    dialog.OnInitDialog();
    OrganizeWindow window(reinterpret_cast<wxWindow*>(dialog.m_parent), dialog);
    return window.ShowModal() == wxID_OK ? COrganizeFavorites::IDOK : COrganizeFavorites::IDCANCEL;
}
