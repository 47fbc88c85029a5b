#pragma once
// The join engine: entities that touch end to end become one polyline.
// Lines, arcs, open polylines (neither spline nor fitted) and elliptical
// arcs (through their polyline form) join; a full ellipse, a circle, a
// closed polyline and every other kind do not. The new polyline carries the
// property of the first entity of the pair.
//
// Every entry is all or nothing: what it changed before a failure is rolled
// back and the answer is 0. The entries run inside the caller's undo step.
class KtDbEntity;
class KtDwg;
class KtGePoint3d;

// Builds the joined polyline and adds it to the drawing; the two entities
// stay. 1 with the polyline in out (may be null; null also when the
// clean-up left nothing of it), else 0 with nothing added.
int CAD_TrimJoinBuild(KtDwg* dwg, KtDbEntity* entity1, KtDbEntity* entity2, KtDbEntity** out, int clean);
// As CAD_TrimJoinBuild, then the two entities are erased and deleted. 1
// when joined.
int CAD_TrimJoin(KtDwg* dwg, KtDbEntity* entity1, KtDbEntity* entity2, KtDbEntity** out, int clean);
// Joins the picked entity with everything that continues it at its free
// ends, pass by pass, stopping at a branch (two entities at one end). True
// when at least one join was made; the joins before a failed one stay.
bool CAD_TrimJoinChain(KtDwg* dwg, KtDbEntity* picked);
// 1 when the entity has an end at the point (each coordinate within 1e-6).
int CAD_TrimJoinTouches(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& point);
// The entity's two ends (a full ellipse gives its start twice); false for a
// kind with no two ends to offer.
bool CAD_TrimJoinEnds(KtDwg* dwg, KtDbEntity* entity, KtGePoint3d* end0, KtGePoint3d* end1);
