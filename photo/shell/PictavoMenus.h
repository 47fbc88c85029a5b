#pragma once
// The image editor's menus 128, 130, 135 and 138 and accelerator table 135,
// kept as one data table (resources/pictavo/menus.txt) built into the
// program, and turned here into wx menu bars, popups and accelerator tables.
#include <string>
#include <string_view>
#include <vector>

class wxMenu;
class wxMenuBar;
class wxAcceleratorTable;
class wxAcceleratorEntry;

namespace pictavo {

enum class eMenuNode { Item, Separator, Popup };

struct MenuNode {
    eMenuNode kind = eMenuNode::Item;
    int id = 0;         // items only
    std::string text;   // "&" before the mnemonic, a tab before the shortcut shown
    bool grayed = false;
    bool checked = false;
    std::vector<MenuNode> children; // popups only
};

struct MenuResource {
    int id = 0;
    std::vector<MenuNode> popups; // the top-level popups in order
};

// A key of an accelerator table.
enum eAccelFlag : int { kAccelNormal = 0, kAccelCtrl = 1, kAccelShift = 2, kAccelAlt = 4 };
enum eAccelSpecialKey : int { kKeyBackspace = 0x1000, kKeyDelete, kKeyEscape, kKeyInsert, kKeyEnter };
struct AccelRow {
    int table = 0;
    int flags = kAccelNormal;
    int key = 0; // an upper-case letter or an eAccelSpecialKey
    int command = 0;
    std::string keyText; // as the table writes it: "Ctrl+Z"
};

struct MenuTable {
    std::vector<MenuResource> menus;
    std::vector<AccelRow> accelerators;
    std::string error; // empty when the table read whole
};

// Reads the table text; a malformed line stops the reading with its number in error.
MenuTable ParseMenuTable(std::string_view text);
// The table built into the program, read once.
const MenuTable& PictavoMenuTable();
// A menu of the built-in table; null when it has none of that id.
const MenuResource* FindMenu(int id);
// The rows of accelerator table `table`, in order.
std::vector<AccelRow> AcceleratorRows(int table);

// Placeholder of the "&Toolbars" submenus, filled with menu 130's list.
inline constexpr int kIdToolbarsPlaceholder = 32702;
inline constexpr int kIdrMenuMain = 128;
inline constexpr int kIdrMenuToolbars = 130;
inline constexpr int kIdrMenuProject = 135;
inline constexpr int kIdrMenuUndo = 138;
inline constexpr int kIdrAccelProject = 135;

// wx menu ids must lie below 0x7FFF: the command ranges above it move into
// free ranges below, one to one.
struct WxIdRange {
    int first, last, wxFirst;
};
inline constexpr WxIdRange kWxIdRanges[] = {
    {32767, 33299, 20000}, {40000, 40099, 21000}, {57600, 57699, 22000}, {59392, 59449, 23000},
};
constexpr int WxId(int command)
{
    for (const WxIdRange& r : kWxIdRanges)
        if (command >= r.first && command <= r.last)
            return r.wxFirst + (command - r.first);
    return command;
}
constexpr int CommandOf(int wxId)
{
    for (const WxIdRange& r : kWxIdRanges)
        if (wxId >= r.wxFirst && wxId <= r.wxFirst + (r.last - r.first))
            return r.first + (wxId - r.wxFirst);
    return wxId;
}

// The wx menus: the placeholder becomes the toolbar list of menu 130.
wxMenuBar* BuildMenuBar(int menuId);
wxMenu* BuildPopup(const MenuNode& popup);
// The first popup of a menu (130, 138) as a wx menu.
wxMenu* BuildFirstSubmenu(int menuId);

// Whether id is the toggle of one of the main frame's tool bars that are
// not built yet (their panes stay hidden; the Toolbars list shows them
// greyed, marked "not built yet").
bool IsToolbarNotBuilt(int id);
std::vector<wxAcceleratorEntry> AcceleratorEntries(int table);
wxAcceleratorTable BuildAcceleratorTable(int table);

// The text of a command's menu item without "&" and the shortcut; empty
// when no menu holds it.
std::string CommandName(int id);

} // namespace pictavo
