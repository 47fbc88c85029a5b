#pragma once
// The catalogue editor's window. The editor's logic lives in this folder,
// free of any window toolkit; the window layer installs one object that shows
// it and hands it the user's actions. While none is installed, every run of
// the editor is cancelled.
class COEMainDialog;

class ICatalogueEditorViews {
public:
    virtual ~ICatalogueEditorViews() = default;
    // Shows the editor modally; IDOK (1) or IDCANCEL (2).
    virtual int RunCatalogueEditor(COEMainDialog& editor) = 0;
};

// Installs views (null: none) and returns the one installed before.
ICatalogueEditorViews* SetCatalogueEditorViews(ICatalogueEditorViews* views);
ICatalogueEditorViews* GetCatalogueEditorViews();
