#include "core/entities/CAD_Hit.h"

#include <algorithm>
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtWalkDrawing.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtTransform.h"

namespace {

// The tests run on the user-interface thread only; the matrix is theirs.
KtGeMatrix2d& CurrentMatrix()
{
    static KtGeMatrix2d matrix;
    return matrix;
}

// Steps walker 0 of the request's drawing, testing each entity that
// selected lets through.
template <typename Selected>
int Walk(KtHit* hit, KtDbEntity** entity, Selected selected)
{
    if (entity)
        *entity = nullptr;
    KtDbDrawing* drawing = hit ? hit->Drawing() : nullptr;
    KtWalkDrawing* walks = drawing ? drawing->Walks() : nullptr;
    if (!walks)
        return 0;
    const bool collect = (hit->Flags() & KtHit::kCollect) != 0 && !hit->Nested();
    int found = 0;
    while (KtDbEntity* candidate = walks->GetNext(0)) {
        if (!selected(drawing, candidate) || !candidate->IsSelectable(hit->CommandId(), hit->Nested()))
            continue;
        // Each entity of the top level records its own hit from scratch.
        if (!hit->Nested())
            hit->CurrentResult().Reset();
        if (!candidate->isHit(*hit))
            continue;
        found = 1;
        if (!collect) {
            if (entity)
                *entity = candidate;
            return 1;
        }
        hit->AddEntity(candidate);
    }
    return found;
}

constexpr double kTwoPi = 6.283185307179586;

// The distance of p from a circular arc; a circle has a sweep of 2 pi.
double CircularDistance(const AcGeEllipArc3d& curve, const AcGePoint3d& p)
{
    const AcGeVector3d u = curve.majorAxis().normal(), v = curve.minorAxis().normal();
    const AcGeVector3d d = p - curve.center();
    const double x = d.dotProduct(u), y = d.dotProduct(v);
    const double h2 = std::max(0.0, d.lengthSqrd() - x * x - y * y);
    const double sweep = curve.endAng() - curve.startAng();
    double angle = std::atan2(y, x) - curve.startAng();
    angle -= kTwoPi * std::floor(angle / kTwoPi);
    if (sweep >= kTwoPi - 1e-12 || angle <= sweep) {
        const double radial = std::hypot(x, y) - curve.majorRadius();
        return std::sqrt(radial * radial + h2);
    }
    return std::min(p.distanceTo(curve.startPoint()), p.distanceTo(curve.endPoint()));
}

// Whether p lies inside the closed ellipse, seen along its normal.
bool InsideEllipse(const AcGeEllipArc3d& curve, const AcGePoint3d& p)
{
    const double a = curve.majorRadius(), b = curve.minorRadius();
    if (!(a > 0) || !(b > 0))
        return false;
    const AcGeVector3d d = p - curve.center();
    const double x = d.dotProduct(curve.majorAxis().normal()) / a;
    const double y = d.dotProduct(curve.minorAxis().normal()) / b;
    return x * x + y * y <= 1.0;
}

} // namespace

int CAD_HitChords(KtHit& hit, const std::vector<KtGePoint3d>& points, bool closed)
{
    const std::size_t n = points.size();
    if (n < 2)
        return 0;
    auto chord = [&](const KtGePoint3d& a, const KtGePoint3d& b) {
        if (!hit.isOn(a, b))
            return false;
        hit.CurrentResult().onArc = 1;
        return true;
    };
    if (closed && chord(points[n - 1], points[0]))
        return 1;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (chord(points[i], points[i + 1]))
            return 1;
    return 0;
}

bool CAD_HitCentreOrBody(KtHit& hit, const KtGePoint3d& centre, const KtGeHedron* body, int& result)
{
    if (hit.isOn(centre)) {
        hit.CurrentResult().onArc = 1;
        result = 1;
        return true;
    }
    if (!body)
        return false;
    result = hit.isOn(*body);
    return true;
}

int CAD_HitPlanCircArc(KtHit& hit, const KtGePoint3d& centre, double radius, double start, double end, bool closed)
{
    const AcGeCircArc3d plan(AcGePoint3d(centre.x, centre.y, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, radius,
                             start, end);
    return CAD_HitPlanEllipse(hit, AcGeEllipArc3d(plan), closed);
}

int CAD_HitPlanEllipse(KtHit& hit, AcGeEllipArc3d curve, bool closed)
{
    const KtTransform* transform = hit.Transform();
    if (transform && !transform->isIdentity())
        curve.transformBy(transform->matrix3d());
    const AcGePoint3d p(hit.WorldPoint().x, hit.WorldPoint().y, 0.0);
    const double aperture = hit.WorldAperture();
    const double distance = curve.isCircular() ? CircularDistance(curve, p) : curve.distanceTo(p);
    KtHitResult& result = hit.CurrentResult();
    if (distance < aperture) {
        result.onArc = 1;
        return 1;
    }
    if ((hit.Flags() & KtHit::kCentres) && p.distanceTo(curve.center()) < aperture) {
        result.onArc = 1;
        result.firstPoint = KtGePoint3d(curve.center());
        result.secondPoint = result.firstPoint;
        return 1;
    }
    return closed && (hit.Flags() & KtHit::kInside) && InsideEllipse(curve, p) ? 1 : 0;
}

bool CAD_HitIsIdentity(const KtHit& hit)
{
    return !hit.Transform() || hit.Transform()->isIdentity();
}

KtGePoint3d CAD_HitMapPoint(const KtHit& hit, const KtGePoint3d& point)
{
    KtGePoint3d q = point;
    if (!CAD_HitIsIdentity(hit))
        hit.Transform()->MapXYZ_LCtoWC(q);
    return q;
}

void CAD_HitMapBox(const KtHit& hit, KtGeBox2d& box)
{
    if (CAD_HitIsIdentity(hit))
        return;
    const KtGePoint2d lo = box.Min(), hi = box.Max();
    const KtGePoint3d corners[4] = {KtGePoint3d(lo.x, lo.y, 0), KtGePoint3d(hi.x, lo.y, 0), KtGePoint3d(hi.x, hi.y, 0),
                                    KtGePoint3d(lo.x, hi.y, 0)};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const KtGePoint3d p = CAD_HitMapPoint(hit, corners[i]);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    box.set(minX, minY, maxX, maxY);
}

int CAD_HitWalk(KtHit* hit, KtDbEntity** entity)
{
    return Walk(hit, entity, [](KtDbDrawing*, KtDbEntity*) { return true; });
}

int CAD_HitWalkSelection(KtHit* hit, KtDbEntity** entity)
{
    return Walk(hit, entity, [](KtDbDrawing* drawing, KtDbEntity* candidate) { return drawing->UserFind(candidate); });
}

void CAD_HitProjectPoint(KtHit* hit, const KtGePoint3d* point, KtGePoint2d* out)
{
    if (!point || !out)
        return;
    if (hit && (hit->Flags() & KtHit::kNormalised)) {
        const KtGePoint3d p = hit->ViewMatrix() * *point;
        out->Set(p.x, p.y);
        return;
    }
    KtGePoint2d p(point->x, point->y);
    p.transformBy(CurrentMatrix());
    *out = p;
}

void CAD_HitTransformBox(KtGeBox2d* box, const KtGeMatrix2d* matrix)
{
    if (!box || !matrix)
        return;
    const KtGePoint2d lo = box->Min(), hi = box->Max();
    KtGePoint2d corners[4] = {KtGePoint2d(lo.x, lo.y), KtGePoint2d(hi.x, lo.y), KtGePoint2d(hi.x, hi.y),
                              KtGePoint2d(lo.x, hi.y)};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        corners[i].transformBy(*matrix);
        if (i == 0 || corners[i].x < minX)
            minX = corners[i].x;
        if (i == 0 || corners[i].y < minY)
            minY = corners[i].y;
        if (i == 0 || corners[i].x > maxX)
            maxX = corners[i].x;
        if (i == 0 || corners[i].y > maxY)
            maxY = corners[i].y;
    }
    box->set(minX, minY, maxX, maxY);
}

const KtGeMatrix2d& CAD_HitCurrentMatrix2d()
{
    return CurrentMatrix();
}

void CAD_HitSetCurrentMatrix2d(const KtGeMatrix2d& matrix)
{
    CurrentMatrix() = matrix;
}

KtHitMatrixScope::KtHitMatrixScope(const KtGeMatrix2d& matrix) : m_before(CurrentMatrix())
{
    CurrentMatrix() = matrix;
}

KtHitMatrixScope::~KtHitMatrixScope()
{
    CurrentMatrix() = m_before;
}
