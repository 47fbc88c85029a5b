#pragma once
// The window layouts of the landscape layer's own dialogs, built in code.
class PfWindow;

// Dialog 91 "Greenhouse Save" (buttons OK and "Cancel Save") or, with
// unlinked, dialog 174 "Unlinked Objects" (the one button "Close").
bool LvGreenhouseSaveLayout(PfWindow* dialog, bool unlinked);
// Dialog 175 "Symbol Mismatch".
bool LvSymbolMismatchLayout(PfWindow* dialog);
// The tick of a row of the check list id of a dialog; whenAbsent without
// the list or the row.
void LvCheckListSet(PfWindow* dialog, int id, int row, bool checked);
bool LvCheckListGet(PfWindow* dialog, int id, int row, bool whenAbsent);
