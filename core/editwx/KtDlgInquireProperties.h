#pragma once
// The " Info" dialogs over a filled property list: dialog 53 for an entity
// ("Inquire Again", "Close" and the entity's action button) and dialog 55
// for the selection, the drawing and the symbol counts ("Close"; the symbol
// list sorts by a click on a column's header). Both are resizable and keep
// at least the size they open with.
class KtInquireList;

// Shows rows modally over the main window; answers 1 for "Inquire Again",
// 2 for "Close" (also Escape and the window's close box).
int KtInquirePropertiesWindow(KtInquireList& rows);
