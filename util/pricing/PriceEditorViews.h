#pragma once
// The windows of the price grids and the Price Details dialog. The dialogs'
// logic lives in this folder, free of any window toolkit; the window layer
// installs one object that shows them and drives their handlers. While none
// is installed, every run of these dialogs is cancelled.
class CDlgPriceItemDetails;
class CPriceGridEditor;

class IPriceEditorViews {
public:
    virtual ~IPriceEditorViews() = default;
    // Shows the dialog modally; IDOK (1) or IDCANCEL (2).
    virtual int RunPriceEditor(CPriceGridEditor& dialog) = 0;
    virtual int RunPriceDetails(CDlgPriceItemDetails& dialog) = 0;
};

// Installs views (null: none) and returns the one installed before.
IPriceEditorViews* SetPriceEditorViews(IPriceEditorViews* views);
IPriceEditorViews* GetPriceEditorViews();
