#pragma once
// What the landscape layer's dialogs ask of their windows: their layouts and
// the ticks of a check list. The window layer installs the calls at start-up
// (core/landscapewx); without them a dialog has no window and a list no tick.
class PfWindow;

struct LvDlgLayoutCalls {
    bool (*greenhouseSave)(PfWindow* dialog, bool unlinked) = nullptr;
    bool (*symbolMismatch)(PfWindow* dialog) = nullptr;
    void (*checkListSet)(PfWindow* dialog, int id, int row, bool checked) = nullptr;
    bool (*checkListGet)(PfWindow* dialog, int id, int row, bool whenAbsent) = nullptr;
};

// Installs calls and returns those installed before.
LvDlgLayoutCalls LvSetDlgLayoutCalls(const LvDlgLayoutCalls& calls);

// Dialog 91 "Greenhouse Save" (buttons OK and "Cancel Save") or, with
// unlinked, dialog 174 "Unlinked Objects" (the one button "Close").
bool LvGreenhouseSaveLayout(PfWindow* dialog, bool unlinked);
// Dialog 175 "Symbol Mismatch".
bool LvSymbolMismatchLayout(PfWindow* dialog);
// The tick of a row of the check list id of a dialog; whenAbsent without
// the list or the row.
void LvCheckListSet(PfWindow* dialog, int id, int row, bool checked);
bool LvCheckListGet(PfWindow* dialog, int id, int row, bool whenAbsent);
