#pragma once
// The shared context menu of an edit field: undo, cut, copy, paste, delete
// and select all, each offered when the field's state allows it, and the
// choice carried out on the field.
#include <array>

#include "platform/PfGdiTypes.h"

class PfWindow;

// The menu's entries in the order they are shown (a separator after undo
// and before select all).
enum class KtEditMenuItem { Undo, Cut, Copy, Paste, Delete, SelectAll };
inline constexpr int kEditMenuItems = 6;

// What the menu asks of the field.
struct KtEditFieldState {
    bool editable = true;
    bool canUndo = false;
    bool hasSelection = false;
    bool allSelected = false;
    bool empty = true;
    bool clipboardHasText = false;
};

// Which entries are offered, by KtEditMenuItem.
std::array<bool, kEditMenuItems> KtEditMenuEnabled(const KtEditFieldState& state);

// Shows the menu of the edit window at a screen point (x and y -1: below the
// field's caret end, as the menu key opens it) and carries out the choice.
// Nothing for a window that is no edit field.
void CAD_EditContextMenu(PfWindow* edit, int x, int y);
