#pragma once
// The desktop's icon theme as a source of tool button pictures for the
// standard commands (new, open, save, cut, copy, paste, undo, zoom, ...).
// One table (resources/button-themes.txt) names, for each program's command
// id, the theme's icon name; the theme is searched as the desktop does it:
// the user's icon folder, then the data folders' "icons", the chosen theme
// first, then the themes it inherits, then "hicolor". Only PNG files of
// exactly the size asked for count: a bar never shows a scaled icon.
// No window toolkit here, so every program reaches it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/PfImage.h"

// Where a theme is looked for: the base folders, in order, and the theme
// chosen on the desktop.
struct PfIconThemeSearch {
    std::vector<std::string> bases;
    std::string theme;
};

// The desktop's search: $HOME/.icons, each of $XDG_DATA_DIRS (by default
// /usr/local/share and /usr/share) with "/icons", and the theme named by
// gtk-icon-theme-name in $XDG_CONFIG_HOME/gtk-3.0/settings.ini (by default
// ~/.config), "Adwaita" when none is set.
PfIconThemeSearch PfDesktopIconThemeSearch();

// The theme's icon name of a program's command ("document-new" for the
// planner's 111), empty when the table has none. The programs are "kt2" (the
// drawing core's command ids, the planner's and the symbol editor's),
// "pictavo", "solidor", "proposal", "catalogue" and "prices".
std::string PfButtonThemeName(std::string_view program, int command);

// The icon name's picture of size × size pixels from the theme; false (out
// left empty) when no theme of the chain has one of that size.
bool PfIconThemeFind(const PfIconThemeSearch& where, std::string_view name, int size, PfImage& out);

// PfIconThemeFind over the desktop's search (read once) for the table's name
// of a program's command.
bool PfButtonThemePicture(std::string_view program, int command, int size, PfImage& out);

// A program's drawn button pictures: a PNG sheet of square cells in a row,
// in the order of a list of decimal command ids, one a line ("#" starts a
// comment), both as the program embeds them.
struct PfButtonSheet {
    const unsigned char* png = nullptr;
    unsigned long pngSize = 0;
    const unsigned char* list = nullptr;
    unsigned long listSize = 0;
};

// The drawn picture of command from sheet (its cells' size); false, out left
// empty, when the list has no such command or the sheet holds no such cell.
bool PfButtonSheetPicture(const PfButtonSheet& sheet, int command, PfImage& out);

// A program's button picture of command at size pixels: the desktop theme's
// where the table names one and the theme has it at that size, the sheet's
// drawn picture otherwise.
bool PfButtonPicture(std::string_view program, const PfButtonSheet& sheet, int command, int size, PfImage& out);
