#pragma once
// The crossings of entities under the cursor: the Intersection snap (the
// crossing nearest the cursor of any two entities there, or of a polyline
// with itself) and the two-point Intersection snap (the user picks one
// entity, then a second one in a nested point command; the crossing of the
// two, also beyond their drawn pieces, is the point).
//
// An entity takes part by its snap curve: a line's segment; an arc's,
// circle's or bulging poly segment's circular arc and an ellipse's arc, all
// as elliptical arcs; a straight poly segment as a segment.
#include "core/render/KtViewTypes.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDbEntity;
class KtDwg;
class KtGePoint3d;
class KtView;

// The crossing lies on both pieces.
inline constexpr int kCrossOnBoth = 771;
// Caller flag of the snap engine: the mouse only moves (hover snapping).
inline constexpr unsigned long kSnapCallerHover = 0x200000;
// Forms of a snap curve.
inline constexpr int kSnapCurveLine = 0;
inline constexpr int kSnapCurveArc = 2;

// One snap curve, in world coordinates.
struct KtSnapCurve {
    int form = kSnapCurveLine;
    AcGeLineSeg3d line;
    KtGeEllipArc3d arc;
};

// The snap curve of entity near point (world), its coordinates mapped by
// placement (null: the identity); skip names a poly segment not to take
// and taken (when given) receives the one taken. 0 for a kind without one.
int CAD_EntGetSnapCurve(KtDwg* drawing, KtDbEntity* entity, const KtGeMatrix3d* placement, KtSnapCurve& curve,
                        const KtGePoint3d& near, int skip, int* taken);

// The crossing of a snap curve with the second entity's piece near point:
// kCrossOnBoth when it lies on both pieces, another nonzero answer when
// only the extended curves cross there (point set in both cases), 0 when
// they do not cross at all.
int CAD_SnapIntersectLine(KtDwg* drawing, const AcGeLineSeg3d& line, KtDbEntity* second, KtGePoint3d& point,
                          const KtGeMatrix3d* placement, int skip);
int CAD_SnapIntersectArc(KtDwg* drawing, const KtGeEllipArc3d& arc, KtDbEntity* second, KtGePoint3d& point,
                         const KtGeMatrix3d* placement, int skip);

// 1 when the first entity's snap curve near point crosses the second
// entity near point on both pieces; point and device then hold the crossing.
int CAD_IntersectEntities(KtView* view, KtDbEntity* first, const KtGeMatrix3d* firstPlacement, KtDbEntity* second,
                          const KtGeMatrix3d* secondPlacement, CPoint& device, KtGePoint3d& point);

// The Intersection snap: nonzero with device and world set to the crossing.
int CAD_SnapIntersection(KtView* view, CPoint& device, KtGePoint3d& world, unsigned long flags);
// The two-point Intersection snap: the first call holds the curve under the
// cursor and asks for the second entity; the held curve is let go on every
// way out.
int CAD_SnapTwoPointIntersection(KtView* view, CPoint& device, KtGePoint3d& world, unsigned long flags);

// While the two-point Intersection snap asks for its second entity: true,
// with the held first curve written to curve (when given).
bool KtSnapHoldsFirstCurve(KtSnapCurve* curve);
