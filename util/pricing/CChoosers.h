#pragma once
// The small choosers: several values of one kind of catalogue information
// ("Select Climate Zones", dialog 8034), a care-information text already used
// in the catalogue ("Choose Care Information", 8116), and a project saved by
// the planner or the image editor ("Choose a Project", 8016). Their windows
// are shown by the installed search views and call the handlers below; the
// logic has no toolkit.
#include <optional>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/sql/CSql.h"

class CDlgSelectPicker {
public:
    enum : int { IDD = 8034, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcList = 7023 };
    // The kinds of information (Info.InfoType) the picker is opened for.
    enum eKind : int { kClimateZones = 1, kFlowerSeasons = 2, kFlowerColors = 3, kSunlight = 4 };

    // Opens the connection to the object database; a failure is thrown.
    explicit CDlgSelectPicker(PfWindow* parent);

    void SetTitle(const char* text) { m_title = text ? text : ""; }
    // The kind and the preset values, separated by ","; empty pieces are
    // passed over and blanks stay part of a value.
    void SetItemData(int kind, const char* values);
    // After the window closed: the ticked values joined by ",".
    std::string GetItemData() const;

    struct Entry {
        std::string value; // the translated InfoName
        std::string text;  // what the list shows: " " and the value
        bool ticked = false;
    };
    std::vector<Entry> m_entries;
    const std::string& Title() const { return m_title; }
    const std::vector<std::string>& Selection() const { return m_selection; }

    // ---- Handlers the window calls ---------------------------------------------
    void OnInitDialog();
    // The window goes: the selection becomes the ticked values in list order.
    void OnDestroy();
    int DoModal();

    // A preset text split as SetItemData splits it.
    static std::vector<std::string> SplitValues(const std::string& values);

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_kind = 0;
    std::vector<std::string> m_selection;
    std::string m_title;
};

class CCareInfoChooser {
public:
    enum : int { IDD = 8116, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcList = 7166, kIdcChosen = 7168 };

    explicit CCareInfoChooser(PfWindow* parent);

    void SetText(const char* text) { m_text = text ? text : ""; }
    const std::string& GetText() const { return m_text; }

    // The list, sorted as the list box sorts it (ignoring case), the
    // selected entry (-1: none) and what the static text shows.
    std::vector<std::string> m_entries;
    int m_selected = -1;
    std::string m_shown;

    void OnInitDialog();
    // The user selected entry index.
    void OnSelChange(int index);
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    int AddSorted(const std::string& text);
    CSqlConnection m_connection;
    std::string m_text;
};

class CChooseProject {
public:
    enum : int { IDD = 8016, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcList = 7257 };

    // Opens the connection to the greenhouse database; a failure is thrown.
    explicit CChooseProject(PfWindow* parent);

    int GetGreenhouseID() const { return m_greenhouseID; }
    const std::string& GetProjectName() const { return m_projectName; }

    struct Entry {
        std::string text;
        int greenhouseID = 0;
    };
    // Sorted by text as the list box sorts it.
    std::vector<Entry> m_entries;

    void OnInitDialog();
    void OnSelChange(int index);
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_greenhouseID = 0;
    std::string m_projectName;
};
