#pragma once
// The customer chooser ("Choose Customer", dialog 8115): the customers of the
// quote database one letter page at a time, sorted by name or number, with
// adding, editing and deleting through the customer editor, and the choice
// of one customer for a proposal. Its window is shown by the installed
// customer views and calls the handlers below; the logic has no toolkit.
#include <optional>
#include <string>
#include <vector>

#include "platform/PfWindow.h"

class CDlgChooseCustomer {
public:
    enum : int { IDD = 8115, IDOK = 1, IDCANCEL = 2 };
    // The modes set through SetCustomerID besides a proposal's customer.
    enum : int { kPickCustomer = -2, kManageList = -1 };
    enum eControl : int {
        kIdcList = 7002,
        kIdcAdd = 7003,
        kIdcDelete = 7004,
        kIdcEdit = 7005,
        kIdcLetterZero = 7462,
        kIdcLetterA = 7432,
    };
    // Customer numbers hold at most this many characters.
    static constexpr size_t kNumberLimit = 20;

    CDlgChooseCustomer(int companyID, PfWindow* parent);

    void SetCustomerID(int id) { m_iCustomerID = id; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    int GetCustomerID() const { return m_iCustomerID; }
    const std::string& GetCustomerNumber() const { return m_strCustomerNumber; }
    const std::string& GetTitle() const { return m_strTitle; }
    bool IsManageOnly() const { return m_iCustomerID == kManageList; }

    struct Row {
        std::string name;   // display name
        std::string number; // customer number
        int id = 0;
        bool selected = false;
        bool focused = false;
    };
    std::vector<Row> m_rows;
    int m_iSortColumn = 0;
    bool m_bAscending = true;
    std::string m_strLetter = "a";

    // ---- Handlers the window calls --------------------------------------------
    // Chooses the first page and fills the list.
    void OnInitDialog();
    void FillList();
    void SortList(int column);
    void OnHeaderClick(int column);
    // A letter tab by control id; false for an id that is no tab.
    bool OnLetterButton(int control);
    // IDOK or IDCANCEL to close with, or none to stay open.
    std::optional<int> OnOK();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    int DoModal();

    // ---- Rules -----------------------------------------------------------------
    // The 27 tabs: "0", then "a" to "z", with their controls.
    static const std::vector<std::pair<std::string, int>>& LetterTabs();
    static std::string LetterOfControl(int control);
    // The tooltip of a control, empty for none.
    static std::string TooltipText(int control);
    // The next customer number after text: the last character counts up,
    // "z", "Z" and "9" carry, "-" is passed over.
    static std::string IncrementCustomerNumber(const std::string& text);
    // The number proposed for a new customer among the numbers there are:
    // the successor of the largest numeric one (else of the largest text),
    // skipping taken ones; "1" when there are none; none when it would not
    // fit the field.
    static std::optional<std::string> NextCustomerNumber(const std::vector<std::string>& numbers);
    // The page a display name opens on: its first character in lower case,
    // "0" for "1" up to but not including "A".
    static std::string PageOfFirstName(const std::string& name);
    // The page after adding or editing: "0" for any character before "A".
    static std::string PageAfterChange(const std::string& name);
    // The page's statement and its parameters for the name column.
    struct PageQuery {
        std::string sql;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    static PageQuery LetterPageQuery(const std::string& letter, const std::string& nameColumn);

    PfWindow* m_parent;
    // The window while it is shown: the owner of its boxes.
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    void ShowError(unsigned title, unsigned text);
    int m_iCompanyID;
    int m_iCustomerID = 0;
    std::string m_strCustomerNumber;
    std::string m_strTitle;
};
