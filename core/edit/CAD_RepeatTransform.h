#pragma once
// Applies a drawing's remembered transform to its selection again.
class KtDwg;

// Once, or with ask the number of times the user types (a whole number;
// a fraction is cut towards zero), each pass on the previous pass's
// results, all in one undo step. Nothing happens without a selection or a
// remembered transform, on cancel, for 0, a negative count, a text that is
// no number or a count past the largest int. A confirmed Escape stops after
// the pass under way, keeping the passes done.
void CAD_RepeatTransform(KtDwg* drawing, int ask);
// The repeat count a typed text gives, or 0 when it gives none.
int CAD_RepeatTransformCount(const char* text);
