#pragma once
// The drawing's layers as the C-callable layer marks them.
class KtDwg;
class KtSet;
class KtTblDrawing;

// Clears the holds-entities flag (KtLayer::kUsed) of every layer of the
// drawing, then sets it on the layer of every entity of selection set slot
// (and of the members of a group among them). False when the drawing has no
// layer table or no such set; the flags are then left alone.
bool CAD_LayerMarkUsed(KtDwg* drawing, int slot);
// The same over a set that is no slot of the drawing's.
bool KtLayerMarkUsed(KtTblDrawing& drawing, KtSet& set);
// Adds every entity of the drawing's entity lists to set (not the members of
// groups: their groups stand for them). False when memory ran out.
bool KtLayerGatherEntities(KtTblDrawing& drawing, KtSet& set);
