#pragma once
// The selection's entry points for the other commands: the Delete key of a
// drawing command, and the AutoSelect switch.
class KtView;

// With a selection: the edit bar is cleared, the selection deleted, the grips
// cleared and direct selection restarted. Without: the entity shown in the
// edit bar, if any, is deleted and the bar cleared; the command goes on, its
// next entity in an undo step of its own. 1.
int CAD_CmdDeleteSelection(KtView* view);
// Switches the AutoSelect setting; switched off, the edit bar lets go of its
// entity.
void CAD_CmdToggleAutoSelect();
