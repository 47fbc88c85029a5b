#pragma once
// Converting and exploding the selection, and the pieces conversions make
// segment by segment.
//
// The driver applies one conversion to every entity of the drawing's
// current selection and replaces each entity that converts by its results,
// all as one undo step named by the command. The run is all or nothing: when
// adding a result or deleting a source fails part-way, everything the run
// did is rolled back and the drawing is as it was. Results join the list
// that held their source, each with a new unique id, highlighted, and become
// the selection together with the entities that did not convert.
#include <cstdint>

class AcGeLineSeg3d;
struct KtDbClass;
class KtDwg;
class KtGePoint3d;
class KtProperty;
class KtSet;

// With a target class every entity is asked for ConvertTo(target, 2);
// otherwise command 96 asks for Explode(0) and any other command for
// Convert(command, 2). 1 when at least one entity was converted; otherwise
// the selection stays as it was, "Unable to explode any further" (command
// 96) or "Unable to convert entity" is shown, and 0.
int CAD_ConvertSelection(KtDwg* dwg, int command, const KtDbClass* target);
// CAD_ConvertSelection with command 96 and no target.
int CAD_ExplodeSelection(KtDwg* dwg);

// Adds to set the arc of the segment from p1 to p2 with that bulge, with the
// property; 0 (nothing added) when the bulge gives no arc.
int CAD_ConvertBulgeSegment(KtSet& set, const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge,
    const KtProperty& property);

// What the hatch generator's callback adds its lines to: one per call of
// the generator, never shared between runs.
struct KtConvertHatchContext {
    KtSet* result = nullptr;
};
// The hatch generator's callback: one line of the segment with the property
// into the context's result. 1, or 0 for a degenerate segment or no result.
int CAD_ConvertHatchSegment(KtConvertHatchContext& context, const AcGeLineSeg3d& segment, const KtProperty& property);
