#pragma once
// Hatch to lines (command 240): the hatch of the area the selection bounds
// becomes line entities, gathered in one group that is one undo step.
class AcGeLineSeg3d;
class KtDwg;
class KtProperty;

// The conversion's segment sink while HatchToLines runs: a segment whose
// ends meet is passed over, every other becomes a line of the group with
// the property's settings; false when no line could be made.
bool AddHatchLineEntity(KtDwg* drawing, AcGeLineSeg3d* segment, KtProperty* property);
// Hatch to lines on the drawing's selection with the drawing's hatch
// settings; 1 when lines were added, 0 (with message 8666 when nothing
// could be hatched) when the drawing is unchanged.
int HatchToLines(KtDwg* drawing);
