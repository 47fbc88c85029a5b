#pragma once
// The property bar and the drawing's current properties: the layer it
// shows, a property chosen on it carried over to the selection, and every
// control reloaded from a drawing.
#include "core/util/KtStatus.h"

class KtDwg;

// The property bar shows layer (a handle of drawing's layer table) and the
// By-Layer pen swatches are set again. Nothing with application flag 0x800
// or 0x200000, for the no-value layer, or for a drawing that is not the
// active one. The drawing's current layer is not changed.
void CAD_PropBarSetLayer(KtDwg* drawing, int layer);
// The entities of selection set 0 (or, without a selection and outside
// direct selection, the edit bar's entity) take value of the property table
// names: 2 layer, 7 pen colour, 9 line style, 10 hatch, 21 pen width, 30
// solid fill colour, 36 fill method, 82 texture, 113 bitmap fill, 114
// gradient colour, 123 gradient type. Each changed entity marks the
// document modified; Escape held between two entities asks whether to stop
// (what was changed stays changed). The caller's undo step covers it.
void CAD_PropBarApplyToSelection(KtDwg* drawing, int table, int value);
// The active command takes drawing's lock and snap state, and every
// property-bar control shows drawing's current value; KT_STATUS_OK. A
// drawing that is not the active one changes nothing.
KtStatus CAD_PropBarUpdate(KtDwg* drawing);

// The property bar as the application's current-property setters reach it;
// KtBarsInstall installs it.
void KtPropBarCurrentInstall();
void KtPropBarCurrentRemove();
