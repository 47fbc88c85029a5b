#pragma once
// The hit walks: every entity a walk of the request's drawing yields, or
// every entity of the user's selection, asked in turn whether it lies under
// the request's point; and the two helpers the entities' own tests share,
// mapping a point into the space the request compares in and carrying a box
// through a transform.
#include <vector>

#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtGeHedron;
class KtHit;

// Tests the entities that walker 0 of the request's drawing yields from
// where it stands, each one its IsSelectable(command, nested) allows.
// Without collecting (kCollect clear, or nested) the first hit ends the walk
// and goes to entity; collecting at the top level adds every hit entity to
// the request and runs to the walk's end. Nonzero when any entity was hit.
// entity may be null; it is cleared when nothing was hit.
int CAD_HitWalk(KtHit* hit, KtDbEntity** entity);
// The same over the entities of the drawing's user selection, in the order
// walker 0 yields them.
int CAD_HitWalkSelection(KtHit* hit, KtDbEntity** entity);
// The point in the space the segment tests compare in: a 3D view's
// normalised coordinates (x and y of the request's full view matrix), or a
// plan view's x and y through the current 2-D matrix of the poly test.
void CAD_HitProjectPoint(KtHit* hit, const KtGePoint3d* point, KtGePoint2d* out);
// Replaces box by the box around its four corners mapped by matrix.
void CAD_HitTransformBox(KtGeBox2d* box, const KtGeMatrix2d* matrix);

// ---- Shared by the curves' own tests -----------------------------------------
// Points a 3-D view samples a circle or an arc with.
inline constexpr int kHitCircleSamples = 32;
// The tests of the chords between consecutive points (closed: first the
// chord from the last point back to the first); a hit sets on arc.
int CAD_HitChords(KtHit& hit, const std::vector<KtGePoint3d>& points, bool closed);
// Where a 3-D test of a curve about centre begins: a click on the centre
// hits the curve (on arc set), and a thick curve's body, when it has one,
// alone decides. True when either decided, the answer in result; else the
// curve's own chords decide.
bool CAD_HitCentreOrBody(KtHit& hit, const KtGePoint3d& centre, const KtGeHedron* body, int& result);
// A plan view's test of a curve of the drawing plane: mapped by the
// request's transform when that is not the identity, the curve is hit when
// the hit point (z 0) lies within the aperture of it; with kCentres also
// when it lies that close to the centre; with kInside and closed also when
// it lies inside.
int CAD_HitPlanEllipse(KtHit& hit, AcGeEllipArc3d curve, bool closed);
// The same for the circle or arc about centre (its z taken as 0) of radius,
// from start to end.
int CAD_HitPlanCircArc(KtHit& hit, const KtGePoint3d& centre, double radius, double start, double end, bool closed);
// A point, or a box's four corners (the box around them), mapped by the
// request's transform unless that is the identity: a plan view's 2-D stack
// by its 2-D matrix, a 3-D application's stack whole, keeping x and y.
KtGePoint3d CAD_HitMapPoint(const KtHit& hit, const KtGePoint3d& point);
void CAD_HitMapBox(const KtHit& hit, KtGeBox2d& box);
// Whether the request's transform is the identity (or it has none).
bool CAD_HitIsIdentity(const KtHit& hit);

// The current 2-D matrix of the poly test (identity until one is set): a
// poly test of a plan view that applies the request's stack itself sets it
// for the span of its test.
const KtGeMatrix2d& CAD_HitCurrentMatrix2d();
void CAD_HitSetCurrentMatrix2d(const KtGeMatrix2d& matrix);

// Sets the current 2-D matrix for as long as it lives and puts back the one
// before on every exit.
class KtHitMatrixScope {
public:
    explicit KtHitMatrixScope(const KtGeMatrix2d& matrix);
    ~KtHitMatrixScope();
    KtHitMatrixScope(const KtHitMatrixScope&) = delete;
    KtHitMatrixScope& operator=(const KtHitMatrixScope&) = delete;

private:
    KtGeMatrix2d m_before;
};
