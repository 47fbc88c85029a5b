#pragma once
// Single command items of context menus, with the command's menu text and
// its enabled state, on the menu records of core/views/KtMenu.h.
class PfMenu;

// Appends a command item (or a separator for MF_SEPARATOR): its menu text,
// grayed when the command is disabled now. FALSE, adding nothing, for a
// null menu or a command without menu text.
int CAD_MnuAppend(PfMenu* menu, int id, unsigned flags);
// Inserts a command item with its menu text (or a separator) before the
// item addressed by position, by MF_BYPOSITION in flags, or by command id.
// FALSE for a null menu, a command without menu text or an address not found.
int CAD_MnuInsert(PfMenu* menu, int id, unsigned position, unsigned flags);
// Destroys a menu with all its popups; nothing for a null menu. The menu
// must stand on its own (not be a popup of another menu).
void CAD_MnuDestroy(PfMenu* menu);
