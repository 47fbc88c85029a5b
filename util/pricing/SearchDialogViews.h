#pragma once
// The windows of the catalogue search, the favourites dialogs and the small
// choosers. The dialogs' logic lives here, free of any window toolkit; the
// window layer installs one object that shows them and drives their
// handlers. While none is installed, every run is cancelled.
class CSearch;
class CAddToFavorites;
class CCreateNewFavoritesFolder;
class CFavoritesBrowse;
class CSelectFavorite;
class CDlgSelectPicker;
class CCareInfoChooser;
class CChooseProject;
class COrganizeFavorites;
class CCategoryChooser;
class CDlgAddObject;

class ISearchDialogViews {
public:
    virtual ~ISearchDialogViews() = default;
    // Each shows its dialog modally: IDOK (1) or IDCANCEL (2).
    virtual int RunSearch(CSearch& dialog) = 0;
    virtual int RunAddToFavorites(CAddToFavorites& dialog) = 0;
    virtual int RunCreateNewFolder(CCreateNewFavoritesFolder& dialog) = 0;
    virtual int RunFavoritesBrowse(CFavoritesBrowse& dialog) = 0;
    virtual int RunSelectFavorite(CSelectFavorite& dialog) = 0;
    virtual int RunSelectPicker(CDlgSelectPicker& dialog) = 0;
    virtual int RunCareInfoChooser(CCareInfoChooser& dialog) = 0;
    virtual int RunChooseProject(CChooseProject& dialog) = 0;
    virtual int RunOrganizeFavorites(COrganizeFavorites& /*dialog*/) { return 2; }
    virtual int RunCategoryChooser(CCategoryChooser& /*dialog*/) { return 2; }
    virtual int RunAddObject(CDlgAddObject& /*dialog*/) { return 2; }
};

// Installs views (null: none) and returns the one installed before.
ISearchDialogViews* SetSearchDialogViews(ISearchDialogViews* views);
ISearchDialogViews* GetSearchDialogViews();
