#pragma once
// The chooser of a greenhouse ("Select a Greenhouse"): the list it shows, read
// from the greenhouse database, and the choice the user made. The window
// bridge's list chooser shows the list; without a window layer the chooser
// answers Cancel.
#include <string>
#include <vector>

#include "util/sql/CSql.h"

class CDlgChooseGreenhouse {
public:
    enum : int { IDOK = 1, IDCANCEL = 2 };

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

    // Shows the labels of the list; IDOK with m_chosenID and m_chosenName
    // (without the maker's label) set, or IDCANCEL. OK without a selection
    // says "You don't have a greenhouse selected" and keeps the chooser open.
    int DoModal();
    int m_chosenID = -1;
    std::string m_chosenName;

    // The label of a maker in the list.
    static const char* MakerLabel(int generatedBy);

private:
    // Appends the rows as they are read; a failure is thrown.
    void ReadList(std::vector<Entry>& out);
    PfWindow* m_parent;
    CSqlConnection m_connection;
};
