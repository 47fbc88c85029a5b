#pragma once
// The customer editor ("Edit Customer", dialog 8118): one customer's fields in
// public members that its caller fills before the run and reads after OK,
// the country and state lists, and the checks OK makes, the customer
// number's uniqueness among them. Its window is shown by the installed
// customer views; the logic here has no window toolkit.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/sql/CSql.h"

class CDlgCustomerData {
public:
    enum : int { IDD = 8118, IDOK = 1, IDCANCEL = 2 };
    // Control ids of the dialog.
    enum eControl : int {
        kIdcFirstName = 7182,
        kIdcLastName = 7183,
        kIdcCustomerNumber = 7184,
        kIdcAddress1 = 7185,
        kIdcAddress2 = 7186,
        kIdcCity = 7187,
        kIdcSalesPerson = 7188,
        kIdcComments = 7189,
        kIdcState = 7190,
        kIdcWebSite = 7191,
        kIdcCompany = 7192,
        kIdcPhone = 7193,
        kIdcCellPhone = 7194,
        kIdcFax = 7195,
        kIdcZip = 7196,
        kIdcEmail = 7197,
        kIdcResidential = 7198,
        kIdcTaxExempt = 7199,
        kIdcCountry = 7283,
        kIdcMiddleName = 7424,
        kIdcTermsLabel = 7463,
        kIdcTerms = 7464,
    };

    // Connects to the quote database of the shared settings; a failure to
    // open is thrown to the caller.
    explicit CDlgCustomerData(PfWindow* parent);

    std::string m_strCustomerName; // built on OK
    std::string m_strFirstName;
    std::string m_strMiddleName;
    std::string m_strLastName;
    std::string m_strCompany;
    std::string m_strAddress1;
    std::string m_strAddress2;
    std::string m_strCity;
    std::string m_strStateOrProvince;
    std::string m_strZipOrPostalCode;
    std::string m_strPhone;
    std::string m_strCellPhone;
    std::string m_strFax;
    std::string m_strEmail;
    std::string m_strWebSite;
    std::string m_strSalesPerson;
    std::string m_strTerms; // carried through unchanged
    bool m_bCustomerType = false; // residential customer
    bool m_bTaxExempt = false;
    std::string m_strComments;
    bool m_bNewCustomer = false;
    int m_iCustomerID = -1;
    std::string m_strCustomerNumber;
    std::string m_strCountry;

    // A text field of the dialog: its control, the most characters it takes
    // and the member it edits (the state is a combo with a limit too).
    struct TextField {
        int control;
        size_t limit;
        std::string CDlgCustomerData::*member;
    };
    static const std::vector<TextField>& TextFields();

    // The window title: "Add New Customer" for a new customer.
    std::string Caption() const;
    // The countries (204) and the US postal codes (59) of the two combos.
    static const std::vector<std::string>& Countries();
    static const std::vector<std::string>& States();
    // The index of the first country that begins with the stored one, without
    // regard to case; -1 when none does or the stored one is empty.
    static int MatchCountry(const std::string& stored);

    // Every member cut to its field's limit, counted in characters.
    void ApplyLimits();
    // After the window copied its controls into the members (the country as
    // the combo's text): builds the display name and checks the fields in
    // order. 0 when the dialog may close with OK; otherwise the check's box
    // was shown and the control to focus is returned.
    int OnOK();

    // Shows the dialog through the installed views.
    int DoModal();

    PfWindow* m_parent;
    // The dialog's own window while it is shown: the owner of its boxes.
    PfWindow* m_window = nullptr;

private:
    void ShowError(unsigned title, unsigned text);
    CSqlConnection m_connection;
};

// text cut to at most count characters (UTF-8 code points), never inside one.
std::string CutToCharacters(const std::string& text, size_t count);
