#pragma once
// The owner-drawn menu items of a frame. Menus are drawn by the toolkit
// until the owner-drawn items land: every call leaves the menu as it is.
class wxMenu;
class wxDC;

class KtODMenuItemArray {
public:
    // Makes the popup's items owner-drawn (the toolkit draws them here).
    void SetMenuOwnerDraw(wxMenu* /*menu*/, int /*flags*/) {}
    // A popup closed; its owner-drawn items are given back.
    void UnInitSysMenuPopup(wxMenu* /*menu*/) {}
    // The size of an item; false: the toolkit measures it.
    bool MeasureItem(wxDC* /*dc*/, int /*id*/) { return false; }
    // Draws an item; false: the toolkit draws it.
    bool DrawItem(int /*id*/) { return false; }
    // The item a mnemonic key picks; 0: the toolkit's own answer.
    long MenuChar(int /*key*/, wxMenu* /*menu*/) { return 0; }
};
