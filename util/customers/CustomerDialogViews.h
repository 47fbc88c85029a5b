#pragma once
// The windows of the customer chooser and editor. The dialogs' logic lives
// here, free of any window toolkit; the window layer installs one object
// that shows them and drives their handlers. While none is installed, every
// run of either dialog is cancelled.
class CDlgChooseCustomer;
class CDlgCustomerData;

class ICustomerDialogViews {
public:
    virtual ~ICustomerDialogViews() = default;
    // Shows the dialog modally; IDOK (1) or IDCANCEL (2).
    virtual int RunCustomerEditor(CDlgCustomerData& dialog) = 0;
    virtual int RunCustomerChooser(CDlgChooseCustomer& dialog) = 0;
};

// Installs views (null: none) and returns the one installed before.
ICustomerDialogViews* SetCustomerDialogViews(ICustomerDialogViews* views);
ICustomerDialogViews* GetCustomerDialogViews();
