#pragma once
// The alcove engine: a stretch of a line or of a straight polyline segment
// (the mouth, p1 to p2) replaced by three sides that run from p1 to the back
// corner p3, on to p4 and back to p2. A line becomes an open polyline; a
// polyline gains the corners in place, a corner whose side wall continues
// the neighbouring edge in a straight line being merged into that edge.
//
// 1 when the alcove was cut, 0 when nothing was done (another kind of
// entity, a bulged segment, a polyline without room for the new vertices
// under the MaxVertices setting, a mouth or wall of no length); the drawing
// is then as it was. The new outline is added before the line is deleted.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeAngle;
class KtGePoint3d;

int CAD_TrimAlcove(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& p1, const KtGePoint3d& p2,
    const KtGePoint3d& p3, const KtGePoint3d& p4);

// The back line of an alcove whose opening runs from F to T (opening), for
// the to point T and the depth point D, the side walls leaving the opening
// at wallAngle: with d = |T D| and o = d tan(pi/2 - wallAngle), the back runs
// from F + o u + d n to T - o u + d n, u the opening's direction and n its
// left normal; a depth point right of the opening mirrors the back to the
// right. The back is left as it was for an opening of no length or a value
// that is no finite number.
void CAD_GeoAlcoveBack(const AcGeLineSeg3d* opening, const KtGePoint3d* to, const KtGePoint3d* depth,
    const KtGeAngle& wallAngle, AcGeLineSeg3d* back);
