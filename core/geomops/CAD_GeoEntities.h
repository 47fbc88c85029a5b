#pragma once
// The plane geometry that reads its input from the drawing's entities: the
// tangent circles of the circle commands, from the picked entities, and the
// parallel neighbours of a polyline segment that the segment move stops at.
// Built into kt2_trim beside the trim engines (they read entities through
// the polyline layer, which stands on kt2_geomops); no state, nothing shown,
// nothing changed in the drawing.
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGePoint3d;

// The circle tangent to three picked entities, each picked at its point:
// lines, arcs (their whole circles), circles and the polyline segment
// nearest the pick (a straight one as a line, a bulged one as its arc's
// circle). 1 with centre and radius of out set (its angles untouched); 0
// when there is no such circle or an entity is of another kind (or its
// segment is not found under the pick).
int CAD_GeoCircleTangent3(KtDwg* drawing, KtDbEntity* const entities[3], const KtGePoint3d picks[3],
    KtGeCircArc2d* out);
// The centre (x and y) of the circle of the radius tangent to two picked
// entities, read as above. 1, or 0 (centre untouched) for no such circle, a
// radius that is not above zero, or an entity of another kind.
int CAD_GeoCircleTangent2(KtDwg* drawing, KtDbEntity* const entities[2], const KtGePoint3d picks[2], double radius,
    KtGePoint3d* centre);
// The stops of moving segment index of a polyline (open or closed, not a
// curve) whose mid point is moved: of the segments of every polyline on the
// same layer that run parallel to it, at least 0.1 away from the moved point
// and with its perpendicular foot on them, the nearest on the right of the
// segment's direction and the nearest on its left. Their feet are written
// to out (room for two), the right one first; the answer is how many (0 for
// an entity that is no polyline, a segment that does not exist, or a
// degenerate one).
int CAD_GeoFindParallelSegs(KtDwg* drawing, const KtGePoint3d& moved, KtDbEntity* entity, int index,
    KtGePoint3d out[2]);
