#pragma once
// The wx form of the menu records: a wxMenuBar of a bar record and a wxMenu
// of a popup record, made anew on each call (the caller owns the result,
// or the frame that installs it does). Item ids are the command ids; the
// texts keep their "&" mnemonics. The shortcut after a tab is not handed to
// wx: the program's own accelerator tables handle the keys, and a shortcut
// in a GTK menu would run the command a second time.
class PfMenu;
class wxMenu;
class wxMenuBar;
class wxString;

// Appends the items record shows (KtMenuShownPositions) to menu.
void KtWxFillMenu(wxMenu& menu, const PfMenu& record);
// Null for a null record.
wxMenuBar* KtWxMenuBarOf(const PfMenu* menu);
wxMenu* KtWxMenuOf(const PfMenu* menu);
// The label wx shows for a record text (no shortcut; an empty text, which
// GTK cannot show for an item, becomes the command id).
wxString KtWxMenuLabel(const char* text, int id);
