#pragma once
// The wx form of the menu records: a wxMenuBar of a bar record and a wxMenu
// of a popup record, made anew on each call (the caller owns the result,
// or the frame that installs it does). Item ids are the command ids; the
// texts keep their "&" mnemonics. The shortcut after a tab is not handed to
// wx as an accelerator: the program's own accelerator tables handle the
// keys, and a shortcut in a GTK menu would run the command a second time.
// It is shown at the row's right as GTK shows accelerators.
//
// Given the owning window's owner-drawn items, each menu's items get their
// records there (they go with the menu) and each command item its picture,
// painted in its look into its image box. A checked item with a picture is
// a plain item showing its checked look in the picture; one without stays
// a check item.
class KtODMenuItemArray;
class PfMenu;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxString;

// Appends the items record shows (KtMenuShownPositions) to menu; a menu made
// here with owner-drawn items gets its records and pictures made anew.
void KtWxFillMenu(wxMenu& menu, const PfMenu& record);
// Null for a null record.
wxMenuBar* KtWxMenuBarOf(const PfMenu* menu, KtODMenuItemArray* items = nullptr);
wxMenu* KtWxMenuOf(const PfMenu* menu, KtODMenuItemArray* items = nullptr);
// Whether an item shows a checked state: a check item, or an item whose
// picture shows its checked look.
bool KtWxMenuItemCheckable(wxMenuItem* item);
// Checks or clears such an item (a picture item's look follows at the next
// KtWxRefreshMenuPictures).
void KtWxMenuItemCheck(wxMenuItem* item, bool checked);
// At a popup's opening: the pictures take the items' states again.
void KtWxRefreshMenuPictures(wxMenu* menu);
// The label wx shows for a record text (no shortcut; an empty text, which
// GTK cannot show for an item, becomes the command id).
wxString KtWxMenuLabel(const char* text, int id);
