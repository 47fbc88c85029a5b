#pragma once
// Registers the window layouts of the planner's own dialogs (the call-out
// dialogs 196 and 185) with the dialog toolkit; the program does it once at
// start-up.
void LvInstallPlannerDialogLayouts();
