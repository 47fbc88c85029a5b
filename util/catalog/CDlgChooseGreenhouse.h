#pragma once
// The chooser of a greenhouse ("Select a Greenhouse"): the list it shows, read
// from the greenhouse database, and the choice the user made. The window
// layer installs the presenter that shows the list; without one the chooser
// answers Cancel.
#include <functional>
#include <string>
#include <vector>

#include "util/db/CSql.h"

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
    explicit CDlgChooseGreenhouse(CWnd* parent);

    std::string m_caption;    // the window title when not empty
    std::string m_nameFilter; // when not empty: only names that contain it
    int m_generatedBy = 4;    // CHvGreenhouse::GeneratedBy; 4 lists every maker

    // The greenhouses the list shows.
    std::vector<Entry> List();

    // Shows the chooser; IDOK with m_chosenID and m_chosenName (without the
    // maker's label) set, or IDCANCEL.
    int DoModal();
    int m_chosenID = -1;
    std::string m_chosenName;

    // The presenter answers IDOK after setting m_chosenID and m_chosenName,
    // or IDCANCEL. Returns the previous one.
    using Presenter = std::function<int(CDlgChooseGreenhouse&)>;
    static Presenter SetPresenter(Presenter presenter);

    // Says "You don't have a greenhouse selected"; the presenter calls it on
    // OK without a selection and keeps the chooser open.
    static void NoSelection();

    // The label of a maker in the list.
    static const char* MakerLabel(int generatedBy);

private:
    CSqlConnection m_connection;
};
