#pragma once
// The chooser of a greenhouse ("Select a Greenhouse"): the list it shows, read
// from the greenhouse database, and the choice the user made. The window
// layer installs the views that show it (dialog 8111); while none is
// installed the chooser says it is not built yet and answers Cancel.
#include <string>
#include <vector>

#include "util/sql/CSql.h"

class CDlgChooseGreenhouse;

class IGreenhouseChooserViews {
public:
    virtual ~IGreenhouseChooserViews() = default;
    // Shows the chooser modally over its m_list: IDOK (1) or IDCANCEL (2).
    virtual int RunChooseGreenhouse(CDlgChooseGreenhouse& dialog) = 0;
};

// Installs views (null: none) and returns the one installed before.
IGreenhouseChooserViews* SetGreenhouseChooserViews(IGreenhouseChooserViews* views);
IGreenhouseChooserViews* GetGreenhouseChooserViews();

class CDlgChooseGreenhouse {
public:
    enum : int { IDOK = 1, IDCANCEL = 2 };
    enum : int { IDD = 8111, kIdcList = 7112 };
    static constexpr const char* kCaption = "Select a Greenhouse";

    struct Entry {
        int id = -1;
        std::string name;  // as stored
        std::string label; // the name with its maker's label when the list shows every maker
    };

    // Opens its own connection to the greenhouse database of the shared
    // settings; a failure to open is thrown.
    explicit CDlgChooseGreenhouse(PfWindow* parent);

    std::string m_caption;    // the window title when not empty
    std::string m_nameFilter; // when not empty: only names that contain it
    int m_generatedBy = 4;    // CHvGreenhouse::GeneratedBy; 4 lists every maker

    void SetTitle(const std::string& title) { m_caption = title; }
    void SetGeneratedBy(int origin) { m_generatedBy = origin; }
    void SetNameFilter(const std::string& text) { m_nameFilter = text; }
    int GetGreenhouseID() const { return m_chosenID; }
    const std::string& GetGreenhouseName() const { return m_chosenName; }

    // The greenhouses the list shows; a database failure is thrown.
    std::vector<Entry> List();

    // Reads the list into m_list and shows it; IDOK with m_chosenID and
    // m_chosenName (without the maker's label) set, or IDCANCEL.
    int DoModal();
    int m_chosenID = -1;
    std::string m_chosenName;

    // What the window shows and hands back.
    std::vector<Entry> m_list; // in the order the database gave the rows
    PfWindow* m_window = nullptr; // the shown window, the owner of its messages
    PfWindow* Parent() const { return m_parent; }
    std::string Caption() const { return m_caption.empty() ? kCaption : m_caption; }
    // OK (or a double click) with the row of m_list selected, -1 for none:
    // true when the chooser may close with the row's greenhouse chosen; with
    // no row it says "You don't have a greenhouse selected" and stays open.
    bool OnOK(int row);

    // The label of a maker in the list.
    static const char* MakerLabel(int generatedBy);

private:
    // Appends the rows as they are read; a failure is thrown.
    void ReadList(std::vector<Entry>& out);
    PfWindow* m_parent;
    CSqlConnection m_connection;
};
