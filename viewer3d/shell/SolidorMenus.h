#pragma once
// Menus 128 (no project open) and 129 (a project open), tool bar 128 and
// accelerator table 128 as data, with the wx ids of the command ids.
#include <string>
#include <vector>

#include <wx/accel.h>

class wxMenuBar;
struct PfButtonSheet;

namespace solidor {

// wx menu ids must lie below 0x7FFF: the command ranges above it move into
// free ranges below, one to one.
int WxId(int command);
int CommandOf(int wxId);

struct MenuNode {
    std::string text;              // "" with id 0: a separator
    int id = 0;                    // 0 for a popup
    std::vector<MenuNode> children; // a popup's items
};

const std::vector<MenuNode>& MenuTable(int menuId);
wxMenuBar* BuildMenuBar(int menuId);

struct ToolButton {
    int id; // 0: a separator
    const char* tip;
};
const std::vector<ToolButton>& ToolBarTable();
// The tool bar's drawn button pictures and the list of their commands, as
// the program embeds them.
const PfButtonSheet& ToolBarSheet();

std::vector<wxAcceleratorEntry> AcceleratorEntries();

// Every command id that menus 128 and 129, tool bar 128 and accelerators 128
// carry, once each, in ascending order; the recent files are not among them.
std::vector<int> FrameCommandIds();

// The text of a command's menu item without "&" and the shortcut; empty when
// no menu holds it.
std::string CommandName(int id);

// The commands whose work is built here: the others are greyed and, when
// reached, say that they are not built yet.
bool IsBuiltCommand(int id);

} // namespace solidor
