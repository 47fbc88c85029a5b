#pragma once
// Registers the layouts of the planner's own dialogs ("Defaults" 120,
// "Layout Irrigation" 203, "Create Sprinkler" 204, the call-out dialogs 196
// and 185 and the kit dialog 184) with the dialog toolkit; a program calls
// it once at start-up.
void LvInstallPlannerDialogLayouts();
