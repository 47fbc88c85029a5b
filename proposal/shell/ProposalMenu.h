#pragma once
// Menu 1000, the menu of the main window and of every proposal window, as
// data: the window layer builds its menus from it, and the prompts and short
// names of the commands come from the program's string table.
#include <string>
#include <vector>

namespace proposal {

enum class eMenuKind { Item, Separator, Popup, End };

// One row: an item, a separator, the start of a popup (its items follow up
// to the matching End), or the end of a popup.
struct MenuRow {
    eMenuKind kind;
    int id;           // items only
    const char* text; // items and popups, with "&" before the mnemonic
};

const std::vector<MenuRow>& MainMenuRows();

// The popups of the menu bar, in order, with their rows.
struct MenuTree {
    eMenuKind kind = eMenuKind::Item;
    int id = 0;
    std::string text;
    std::vector<MenuTree> children;
};
std::vector<MenuTree> MainMenuTree();

// Accelerator table 1000, which serves the main window and every proposal
// window: keys and the framework's standard commands they give.
enum eAccelModifier : int { kAccelNone = 0, kAccelCtrl = 1, kAccelShift = 2, kAccelAlt = 4 };
enum eAccelKey : int { kKeyInsert = 0x1000, kKeyDelete, kKeyBackspace, kKeyF6 };
struct AccelRow {
    int modifiers;
    int key; // an upper-case letter, or an eAccelKey
    int command;
};
const std::vector<AccelRow>& AcceleratorRows();

// The index of the Reports popup on the menu bar: the third entry, or the
// fourth while a maximised proposal window's system menu takes the first.
int ReportsMenuIndex(bool activeProposalMaximised);

// The status-bar prompt of a command (the text of its string before the line
// break) and its short name (the text after it); empty when it has none.
std::string CommandPrompt(int id);
std::string CommandShortName(int id);

// The text of a string of the program's table; empty when there is none.
std::string LoadProposalString(unsigned id);

} // namespace proposal
