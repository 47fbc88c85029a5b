#pragma once
// The break engine: a gap of the drawing's BreakDistance cut out of an
// entity, centred on the entity's point nearest a given point. A line or an
// open polyline falls into two pieces (or one, where the gap runs past an
// end), an arc into up to two arcs, a circle into one arc, a closed
// polyline into one open polyline; a full ellipse becomes one elliptical
// arc and stays the same entity, an elliptical arc keeps the pieces outside
// the gap (none when the gap covers it).
//
// The pieces are added first and the source deleted only when every piece
// was added: 1 when the gap was cut, 0 when nothing was done, the drawing
// then as it was. A break length that is negative or no finite number does
// nothing.
class KtDbEntity;
class KtDwg;
class KtGePoint3d;

int CAD_TrimBreak(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& point);
