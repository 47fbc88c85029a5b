#pragma once
// The windows of the catalogue search, the favourites dialogs and the small
// choosers on wxWidgets. Each shows its dialog's members, hands every click
// to the dialog's handlers and redraws from what the handlers leave; one
// CHvSearchDialogViews object is installed by each program at start-up.
#include <functional>

#include <wx/dialog.h>

#include "util/catalog/CDlgChooseGreenhouse.h"
#include "util/pricing/SearchDialogViews.h"

class CFavoritesTree;
class wxButton;
class wxImageList;
class wxTreeCtrl;
class wxTreeEvent;

class CHvSearchDialogViews : public ISearchDialogViews {
public:
    int RunSearch(CSearch& dialog) override;
    int RunAddToFavorites(CAddToFavorites& dialog) override;
    int RunCreateNewFolder(CCreateNewFavoritesFolder& dialog) override;
    int RunFavoritesBrowse(CFavoritesBrowse& dialog) override;
    int RunSelectFavorite(CSelectFavorite& dialog) override;
    int RunSelectPicker(CDlgSelectPicker& dialog) override;
    int RunCareInfoChooser(CCareInfoChooser& dialog) override;
    int RunChooseProject(CChooseProject& dialog) override;
    int RunOrganizeFavorites(COrganizeFavorites& dialog) override;
    int RunCategoryChooser(CCategoryChooser& dialog) override;
    int RunAddObject(CDlgAddObject& dialog) override;
};

// The greenhouse chooser's window (dialog 8111): the list box in the order
// of the rows, a double click on a row acting as OK.
class CHvGreenhouseChooserViews : public IGreenhouseChooserViews {
public:
    int RunChooseGreenhouse(CDlgChooseGreenhouse& dialog) override;
};

// The Organize Favorites window over a dialog whose OnInitDialog ran, not
// yet shown; its owner destroys it.
class COrganizeFavorites;
wxDialog* HvCreateOrganizeFavoritesWindow(wxWindow* parent, COrganizeFavorites& dialog);
// The same for Select Category and Add Object.
wxDialog* HvCreateCategoryChooserWindow(wxWindow* parent, CCategoryChooser& dialog);
wxDialog* HvCreateAddObjectWindow(wxWindow* parent, CDlgAddObject& dialog);
// The same for the greenhouse chooser over its m_list.
wxDialog* HvCreateGreenhouseChooserWindow(wxWindow* parent, CDlgChooseGreenhouse& dialog);

// A dialog laid out in dialog units, as the layouts give them.
class CHvUnitDialog : public wxDialog {
public:
    CHvUnitDialog(wxWindow* parent, int id, const wxString& title, int width, int height,
                  long style = wxDEFAULT_DIALOG_STYLE);
    // Places a control at x, y with width and height in dialog units.
    template <class T>
    T* Place(T* control, int x, int y, int width, int height)
    {
        control->SetSize(wxRect(ConvertDialogToPixels(wxPoint(x, y)), ConvertDialogToPixels(wxSize(width, height))));
        return control;
    }
    // A label at x, y in dialog units, as wide as its text needs (this
    // platform's face is wider than the one the layouts were drawn for).
    wxWindow* Label(const wxString& text, int x, int y, int id = wxID_ANY);
    // OK (the default button) and Cancel, 50 by 14 units at y: OK closes the
    // dialog when ok() agrees, Cancel closes it. The OK button.
    wxButton* AddOkCancel(int okX, int cancelX, int y, std::function<bool()> ok);
    // Ends a modal run with code; a window shown without a modal loop hides.
    void Finish(int code);
};

// The image list of the favourites trees: closed folder, open folder, entry.
wxImageList* HvFavoritesImageList();

// A favourites tree shown in a tree control: every node as an item, the
// selection, expansion and images kept in step with the tree record.
class CHvFavoritesTreeView {
public:
    CHvFavoritesTreeView(wxWindow* parent, int id, CFavoritesTree& tree, long style);
    ~CHvFavoritesTreeView();
    wxTreeCtrl* Control() const { return m_control; }
    // Rebuilds the items from the record.
    void Fill();

private:
    void OnSelect(wxTreeEvent& event);
    void OnExpand(wxTreeEvent& event, bool expanded);
    CFavoritesTree& m_tree;
    wxTreeCtrl* m_control;
    wxImageList* m_images;
};
