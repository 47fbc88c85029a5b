#pragma once
// The transform of a drawing's current selection (set slot 0): one matrix
// moves the selected entities or makes transformed copies of them, the
// matrix and flags are remembered as the drawing's repeat transform, and
// the results become the selection.
#include <vector>

class KtDbEntity;
class KtDwg;
class KtGeMatrix3d;
class KtSet;
class KtSets;

// Flags word of CAD_TranSelectionSet; other bits pass on to
// KtDbEntities::Transform unchanged.
inline constexpr unsigned kTranMove = 0x1;
inline constexpr unsigned kTranCopy = 0x2;
// No drawing entity by entity: the views are redrawn as a whole at the end.
inline constexpr unsigned kTranNoDraw = 0x80;
// Collect the results so that they become the selection (always set).
inline constexpr unsigned kTranCollect = 0x400;
// Open an undo step before transforming; without it the caller owns the step.
inline constexpr unsigned kTranUndoStep = 0x1000;

// Transform kinds the callers pass: scaling, rotation, move, mirror,
// alignment, the scale command's number input (resizes markers, texts and
// inserts by the drawing's TranScaleX and TranScaleY instead of applying
// the matrix), and the direct manipulations (grips, select-move, keys).
inline constexpr int kTranKindDirect = 0;
inline constexpr int kTranKindScale = 1;
inline constexpr int kTranKindRotate = 2;
inline constexpr int kTranKindMove = 3;
inline constexpr int kTranKindMirror = 4;
inline constexpr int kTranKindAlign = 5;
inline constexpr int kTranKindScaleSizes = 6;

// Applies matrix to every selected entity of drawing; with grips the grips
// are rebuilt afterwards. Entities that can be neither transformed nor
// converted stay as they were, with the warning sound.
void CAD_TranSelectionSet(KtDwg* drawing, const KtGeMatrix3d& matrix, unsigned flags, int kind, int grips);
// Resizes one marker, text or symbol insert by the drawing's TranScaleX
// and TranScaleY (in copy mode a resized copy is added); out receives the
// entity resized. 1 on success; 0, the entity unchanged, for another kind
// of entity and for factors that are 0, not finite or give a size that is
// not finite.
int CAD_TranScaleSizes(KtDwg* drawing, unsigned flags, KtDbEntity* entity, KtDbEntity** out);
// The entities selected now, copied so that a walk over them may change the
// selection; false, after the out-of-memory message, when the copy cannot
// be made.
bool CAD_TranSelected(KtSets& sets, std::vector<KtDbEntity*>& entities);
// The results of a walk take the place of what they came from in target
// (when there is one): replaced leaves it and added joins it; the replaced
// entities are deleted either way.
void CAD_TranTakeResults(KtSet* target, KtSet& replaced, KtSet& added);
