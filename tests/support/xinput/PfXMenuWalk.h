#pragma once
// Every enabled row of every menu of a program's menu bar chosen by real
// input, as a person tries a program's menus one after another: the bar's
// titles are clicked, the rows reached with the arrow keys (which pass over
// greyed rows and separators) and chosen with Return, a submenu walked into.
// After each row the walk waits for what the row did: a new window (a dialog,
// a message box), or a change of the main window's picture against the
// picture it showed after the same rows were reached and left with Escape.
// A row that did none of these within the quiet time is silent.
//
// What a row opened is closed again by Escape (else as the close button
// does) before the next row, and Escape is given to the main window, which
// ends a command the row started.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/xinput/PfXInput.h"

struct PfXMenuWalkRow {
    // The titles and rows that lead to it, as read from the screen:
    // "File > New...".
    std::string path;
    enum class eOutcome { Window, Change, Silent, Skipped, Lost, Quiet } outcome = eOutcome::Silent;
};

struct PfXMenuWalkOptions {
    // Rows not chosen, by the words read on them: the rows that end the
    // program. Given the row's words (letters and digits, lower case).
    std::function<bool(const std::string& words)> skip;
    // Run after a row's windows are closed and the main window had its
    // Escape: puts the program back where the next row expects it.
    std::function<void()> tidy;
    // How long a row may take to show what it did once the program has read
    // the Return.
    int quietMs = 4000;
    // Rows whose job leaves the program's state as it stands where the walk
    // meets them (a redraw of an unchanged view), by their words: each is
    // still chosen, and counted as quiet, not silent.
    std::function<bool(const std::string& words)> quiet;
    // Where the rows' pictures are read (a folder of the test's own).
    std::string scratch;
    // The titles walked, by their place along the bar (from 0) and their
    // words; all of them when not given. A long bar's walk is parted so.
    std::function<bool(size_t place, const std::string& words)> title;
};

class PfXMenuWalk {
public:
    PfXMenuWalk(PfXInput& input, PfXWindow main, PfXMenuWalkOptions options);

    // Walks the whole menu bar; false with Error() when the walk itself
    // could not go on (a popup did not open, the program stopped answering).
    bool Run();
    const std::vector<PfXMenuWalkRow>& Rows() const { return m_rows; }
    // The paths of the silent rows, one a line.
    std::string Silent() const;
    // The paths walked, with what each did, one a line.
    std::string Report() const;
    const std::string& Error() const { return m_error; }

    // The menu bar's titles found in the main window's picture: the centre x
    // of each word group along the bar's row (their words read as well when
    // read is given).
    std::vector<int> Titles(bool read = false);
    // The titles' words the last Titles(true) read, in the same order.
    const std::vector<std::string>& TitleNames() const { return m_titleNames; }

    // Letters and digits of text, lower case.
    static std::string Words(const std::string& text);

private:
    struct Band {
        int top = -1, bottom = -1;
        bool found() const { return top >= 0; }
    };
    // The shown popups (menus), the menu first and its submenus after it.
    std::vector<PfXWindow> Popups() const;
    std::vector<PfXWindow> Windows() const;
    Band Highlight(const PfImage& popup) const;
    // The words of a popup's highlighted row, dark on light.
    static PfImage RowInk(const PfImage& popup, const Band& band);
    // A part of shot with its words made dark on light.
    static PfImage Ink(const PfImage& shot, int x, int y, int width, int height, bool lightOnDark);
    // The words of each part, as OCR reads them ("?" for none).
    std::vector<std::string> ReadAll(const std::vector<PfImage>& parts) const;
    bool CloseMenus();
    // Opens title and reaches the rows of path (band tops, one per level);
    // the popup of the last level shows with its row highlighted. False when
    // a row is gone (greyed since).
    // A row of a popup: the top of its highlight, and how many enabled
    // rows come before it.
    struct Step {
        int top = 0, index = 0;
    };
    bool Open(int titleX, const std::vector<Step>& path);
    bool OpenOnce(int titleX, const std::vector<Step>& path);
    bool DropMenu(int titleX);
    bool Reach(size_t level, const Step& step);
    bool WalkLevel(int titleX, const std::vector<Step>& path, const std::string& prefix);
    bool TryRow(int titleX, const std::vector<Step>& path, const std::string& name);
    void CloseNewWindows(const std::vector<PfXWindow>& before);
    bool Fail(const std::string& what);
    // Tells the row's outcome on the test's error stream as it comes.
    void Told(const PfXMenuWalkRow& row) const;
    PfImage Main();

    PfXInput& m_input;
    PfXWindow m_main;
    PfXMenuWalkOptions m_options;
    std::vector<PfXMenuWalkRow> m_rows;
    std::string m_error;
    int m_menuBarY = 0;
    // The title whose menu was dropped last; -1 for none.
    int m_lastTitleX = -1;
    std::vector<std::string> m_titleNames;
    // The popups shown when Popups() last looked, in the order they came.
    mutable std::vector<PfXWindow> m_popupOrder;
};
