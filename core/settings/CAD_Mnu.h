#pragma once
// The recent-file items of the menus: drawings under the command ids 123 to
// 130, symbol libraries under 301 to 308, each labelled "&<n> <path>" with
// the display path (from CAD_FileRelativePos) and every "&" of the path
// doubled so that it shows as itself.
class PfMenu;

inline constexpr int kIdRecentFile1 = 123;    // .. 130
inline constexpr int kIdRecentLibrary1 = 301; // .. 308

// Labels the items 123 to 130 from "File1".."File8"; 1.
int CAD_MnuUpdateRecentFiles(PfMenu* menu);
// Outside a landscape program, labels 301 to 308 from "SymbolLibrary1"..; 1.
int CAD_MnuSetRecentFiles(PfMenu* menu);
// Puts a symbol library at the top of the recent list and relabels the
// main menu's items; 1, or 0 without a main-window menu.
int CAD_MnuAddRecentFile(const char* path);
// The handler of the recent-library items (id 301 to 308): with open, the
// library must exist (else message 8739 and 0) and is opened; the entry moves
// to the top (the ones before it follow, the rest stay), the list is written
// and the items relabelled; 1. The first entry moves nothing (1); without a
// main-window menu nothing is written (0).
int CAD_MnuPickRecentFile(int id, int open);
