/*
 * Decides what lies under a click or cursor position, and keeps the entities found in order of
 * depth. A constructor turns the device point into a hit point, a pick box and an aperture, in
 * normalised coordinates for a 3-D view and in world coordinates for a plan view. Callers push
 * transforms while they descend into nested geometry, run the isOn tests, and pop again. In a 3-D
 * view the stack is folded into the matrices; in a plan view the tests apply it themselves. The
 * hit tests describe a find in the shared m_result, which AddEntity copies into the sorted list
 * and GetNext later loads back for callers such as isSnap.
 */
#include "core/entities/KtHit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppCommands.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtTransform.h"

namespace {

// The border counts as inside, so a box shrunk to a single point still accepts that exact point.
bool InBox(const KtGeBox2d& box, double x, double y)
{
    return x >= box.Min().x && x <= box.Max().x && y >= box.Min().y && y <= box.Max().y;
}

// The distance of p from the segment a-b (which has length).
double SegmentDistance(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& p)
{
    // Projects p onto the line and clamps the parameter to the segment. For a = (0,0), b = (10,0),
    // p = (13,4), t is 1.3, clamped to 1, and the distance is hypot(3,4) = 5. Equal ends would
    // divide by zero, so the plan-view isOn handles them before calling.
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Twice the signed area of the triangle o-a-b: positive when b lies to the left of the direction
// from o to a, zero when the three are in line.
double Cross(const AcGePoint2d& o, const AcGePoint2d& a, const AcGePoint2d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the closed segments p-q and r-s meet (touching counts).
bool SegmentsMeet(const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r, const AcGePoint2d& s)
{
    // d1 and d2 place p and q against the line r-s, d3 and d4 place r and s against the line p-q.
    // Strictly opposite signs in both pairs mean a proper crossing.
    const double d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Only a range check, so it proves that c is on a-b just when the matching cross product is 0.
    // It catches touching ends: p = (0,0), q = (4,0), r = (2,0), s = (2,3) gives d3 = 0, which
    // fails the strict test above, but r is within p-q.
    auto within = [](const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    return (d1 == 0 && within(r, s, p)) || (d2 == 0 && within(r, s, q)) || (d3 == 0 && within(p, q, r)) ||
           (d4 == 0 && within(p, q, s));
}

enum class Outline { kInside, kOn, kOutside };

// The side of a closed convex outline that p lies on, for either winding.
Outline PointInOutline(const std::vector<AcGePoint2d>& outline, const AcGePoint2d& p)
{
    // The sign of the first edge sets the winding, and every later edge must agree with it. In the
    // counterclockwise unit square, (0.5,0.5) gives -1 for each edge and is inside; (2,0.5) gives
    // -1 and then +1 and is outside. The outline must be convex, and an empty one would come out
    // as inside, so the caller checks the size first.
    int sign = 0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& a = outline[i];
        const AcGePoint2d& b = outline[(i + 1) % n];
        const double c = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
        // c is the distance from the edge's line times the edge's length, so the tolerance applies
        // to that product, not to a plain distance. The negated comparison also sends a NaN here
        // instead of letting it pass as a side.
        if (!(std::fabs(c) >= 1e-6))
            return Outline::kOn;
        const int s = c > 0 ? 1 : -1;
        if (i == 0)
            sign = s;
        else if (s != sign)
            return Outline::kOutside;
    }
    return Outline::kInside;
}

} // namespace

// ---- KtHitResult ------------------------------------------------------------

void KtHitResult::Reset()
{
    entity = nullptr;
    subEntity = nullptr;
    kind = kKindEntity;
    // The first and second points are not cleared, so they mean something only while a vertex or
    // edge number is set.
    vertex = edgeStart = edgeEnd = face = kHitNone;
    onArc = 0;
    depth = 0;
}

// ---- KtHitList --------------------------------------------------------------

KtHitList::KtHitList(const KtHitList& other)
{
    *this = other;
}

KtHitList& KtHitList::operator=(const KtHitList& other)
{
    // The records are owned by the list, and clearing it would destroy the source of a
    // self-assignment before it was copied.
    if (this == &other)
        return *this;
    m_records.clear();
    m_records.reserve(other.m_records.size());
    // Copies each record, so that the two lists share nothing and either may be changed or
    // destroyed alone. The depth order carries over.
    for (const auto& record : other.m_records)
        m_records.push_back(std::make_unique<KtHitResult>(*record));
    return *this;
}

// Keeps the records by falling depth, the largest (nearest in eye space) first, with equal depths
// in order of arrival. With 5, 3 in the list, a 3 goes to the end, a 4 goes between them, and
// another 5 goes directly after the first.
void KtHitList::InsertByDepth(const KtHitResult& record)
{
    // Most records come at a depth no smaller than the last one's (a plan
    // view's are all at one depth): they go at the end without a search, so
    // that thousands of entities under one click do not take a search each.
    if (m_records.empty() || !(m_records.back()->depth < record.depth)) {
        m_records.push_back(std::make_unique<KtHitResult>(record));
        return;
    }
    // The last record is known to be smaller here, so the search always finds a place.
    auto at = std::find_if(m_records.begin(), m_records.end(),
                           [&](const std::unique_ptr<KtHitResult>& r) { return r->depth < record.depth; });
    m_records.insert(at, std::make_unique<KtHitResult>(record));
}

// ---- KtHit: construction ------------------------------------------------------

KtHit::KtHit() : KtHit(nullptr, CPoint(0, 0), kGripCommand, kTestVertices) {}

KtHit::KtHit(KtView* view, const CPoint& point, int command, unsigned flags)
    : m_view(view), m_command(command), m_flags(flags), m_point(point)
{
    // A radius below 0 would turn the pick box inside out, whose sides a
    // segment still crosses: it counts as no aperture at all.
    m_pickRadius = std::max(0, KtIni::GetIndex(kPickRadius));
    // The default constructor comes through here too, so the flags passed in are dropped. Without
    // a view there is no transform stack either: push and pop do nothing and the isOn tests return
    // 0.
    if (!m_view) {
        m_flags = 0;
        m_apertureNC = 0;
        return;
    }
    if (m_view->Is3D()) {
        m_view->MapXYZ_DCtoNC(point, m_hitPoint);
        // kNormalised makes the tests compare in normalised coordinates with the matrices below,
        // which already hold the stack once something is pushed.
        m_flags |= kNormalised | k3DView;
        m_transform = std::make_unique<KtTransform>(3);
        m_eyeMatrix = m_view->ViewMatrixSet();
        m_viewMatrix = KtGeMatrix3d(m_view->ProjectionMatrixSet() * m_view->ViewMatrixSet());
        // The pick radius over the view's pixels per normalised unit, read
        // from the device-to-normalised mapping itself.
        KtGePoint2d o, r;
        m_view->MapXYZ_DCtoNC(CPoint(0, 0), o);
        m_view->MapXYZ_DCtoNC(CPoint(1, 0), r);
        m_apertureNC = m_pickRadius * std::fabs(r.x - o.x);
        // The aperture is the whole width of the box, so half of it goes to each side. With a
        // radius of 10 and 0.0025 units per pixel the aperture is 0.025 and the box reaches 0.0125
        // left and right; the height is scaled by the view's aspect.
        const double hx = m_apertureNC / 2, hy = m_apertureNC / 2 * m_view->Aspect();
        m_box.set(m_hitPoint.x - hx, m_hitPoint.y - hy, m_hitPoint.x + hx, m_hitPoint.y + hy);
        return;
    }
    KtGePoint3d world;
    m_view->MapXYZ_DCtoWC(point, world, 0);
    m_worldPoint.set(world.x, world.y);
    // kTestsTransform tells push and pop to leave the matrices alone, because the plan tests apply
    // the stack to each point.
    m_flags |= kTestsTransform | kPlanView;
    const KtAppCommands* app = KtGetAppCommands();
    if (app && app->Is3D()) {
        m_transform = std::make_unique<KtTransform>(3);
    } else {
        // Remembered so that the copy constructor can make a stack of the same dimension.
        m_flags |= kStack2D;
        m_transform = std::make_unique<KtTransform>(2);
    }
    // World units. The point and segment tests compare a distance with the whole aperture, while
    // the box used for face lists reaches half of it to each side: at radius 10 and 0.5 units per
    // pixel these are 5 and 2.5. The distance comparison is strict, so a radius of 0 hits nothing
    // there.
    m_apertureWC = m_pickRadius * m_view->onePixel();
    // A plan view shows world x and y as they are: its world-to-plan matrix
    // is the identity.
    m_viewMatrix = KtGeMatrix3d();
    const KtGePoint3d plan = m_viewMatrix * KtGePoint3d(world.x, world.y, 0);
    m_hitPoint.Set(plan.x, plan.y);
    const double h = m_apertureWC / 2;
    m_box.set(m_hitPoint.x - h, m_hitPoint.y - h, m_hitPoint.x + h, m_hitPoint.y + h);
}

KtHit::KtHit(const KtHit& other) : KtHit()
{
    // Assignment does not touch the stack, so the copy needs one of its own, of the dimension the
    // source's flags record.
    if (other.m_transform)
        m_transform = std::make_unique<KtTransform>((other.m_flags & kStack2D) ? 2 : 3);
    *this = other;
}

KtHit& KtHit::operator=(const KtHit& other)
{
    if (this == &other)
        return *this;
    m_view = other.m_view;
    m_drawing = other.m_drawing;
    m_command = other.m_command;
    m_flags = other.m_flags;
    m_nested = other.m_nested;
    m_point = other.m_point;
    m_hitPoint = other.m_hitPoint;
    m_box = other.m_box;
    m_worldPoint = other.m_worldPoint;
    m_pickRadius = other.m_pickRadius;
    m_apertureNC = other.m_apertureNC;
    m_apertureWC = other.m_apertureWC;
    m_viewMatrix = other.m_viewMatrix;
    m_eyeMatrix = other.m_eyeMatrix;
    m_result = other.m_result;
    m_results = other.m_results;
    // The position in the list is not copied: GetNext without wrap returns null on the copy until
    // GetReset is called.
    m_cursor = kNoCursor;
    return *this;
}

KtHit::~KtHit() = default;

KtGePoint3d KtHit::GetEye() const
{
    return m_view ? m_view->EyePoint() : KtGePoint3d();
}

KtGePoint3d KtHit::GetTarget() const
{
    return m_view ? m_view->TargetPoint() : KtGePoint3d();
}

// ---- Transform stack ----------------------------------------------------------

void KtHit::Recompute(bool eyeToo)
{
    if (!m_view || !m_transform)
        return;
    // The matrices are built afresh from the view and the whole stack, not updated step by step,
    // so pop can use the same path as push and no rounding builds up. The stack stands rightmost
    // because it must act on the point first.
    const KtGeMatrix3d stack = m_transform->matrix3d();
    if (eyeToo) {
        m_eyeMatrix = KtGeMatrix3d(m_view->ViewMatrixSet() * stack);
        m_viewMatrix = KtGeMatrix3d(m_view->ProjectionMatrixSet() * m_eyeMatrix);
    } else {
        // m_eyeMatrix keeps its earlier value on this path; only the matrix to normalised
        // coordinates takes in the new stack.
        m_viewMatrix = KtGeMatrix3d(m_view->ProjectionMatrixSet() * m_view->ViewMatrixSet() * stack);
    }
}

// Each push needs a matching pop, or later tests run with a transform that belongs to another
// entity.
void KtHit::push(const KtGeInstance& instance)
{
    if (!m_transform)
        return;
    m_transform->push(instance);
    if (!(m_flags & kTestsTransform))
        Recompute(true);
}

void KtHit::push(const KtGeMatrix3d& matrix)
{
    if (!m_transform)
        return;
    m_transform->push(matrix);
    // A plan view's tests apply the stack themselves and compare in plan
    // coordinates: a normalised-space matrix would take them out of the box.
    if (!(m_flags & kTestsTransform))
        Recompute(false);
}

void KtHit::pop()
{
    if (!m_transform)
        return;
    m_transform->pop();
    if (!(m_flags & kTestsTransform))
        Recompute(true);
}

AcGePoint2d KtHit::PlanPoint(const KtGePoint3d& p, int untransformed) const
{
    // untransformed is for points already in world coordinates, which the stack would otherwise
    // move a second time.
    KtGePoint3d q = p;
    // A 3-D stack (a 3-D application's plan view) maps the point whole and
    // keeps x and y; a 2-D one is its 2-D matrix.
    if (!untransformed && m_transform && !m_transform->isIdentity())
        m_transform->MapXYZ_LCtoWC(q);
    return AcGePoint2d(q.x, q.y);
}

// ---- The point and segment tests ------------------------------------------------

int KtHit::isOn(const KtGePoint3d& point, int untransformed)
{
    if (!m_view)
        return 0;
    // The stack is already part of both matrices here, so untransformed has no effect. The
    // eye-space point serves for clipping and depth, the normalised one for the box.
    if (m_flags & kNormalised) {
        const KtGePoint3d q = m_eyeMatrix * point;
        if (m_view->IsClippedEC(q))
            return 0;
        const KtGePoint3d r = m_viewMatrix * point;
        if (!InBox(m_box, r.x, r.y))
            return 0;
        // In a nested test the fields that are not set below keep what an enclosing test stored.
        if (!m_nested)
            m_result.Reset();
        m_result.vertex = 0;
        m_result.firstPoint = point;
        m_result.depth = q.z;
        return 1;
    }
    // A plan view answers only yes or no and leaves m_result as it was.
    const AcGePoint2d p = PlanPoint(point, untransformed);
    return std::hypot(p.x - m_worldPoint.x, p.y - m_worldPoint.y) < m_apertureWC ? 1 : 0;
}

int KtHit::isOn(const KtGePoint3d& start, const KtGePoint3d& end, int pointIfDegenerate, int untransformed)
{
    if (!m_view)
        return 0;
    if (m_flags & kNormalised) {
        KtGePoint3d a = m_eyeMatrix * start, b = m_eyeMatrix * end;
        // Taken before clipping, which overwrites a and b with normalised coordinates. The larger
        // z is the end nearer to the eye.
        const double depth = std::max(a.z, b.z);
        if (!m_view->ClipLineECtoNC(a, b))
            return 0;
        if (!SegHitNCBox(KtGePoint2d(a.x, a.y), KtGePoint2d(b.x, b.y)))
            return 0;
        m_result.Reset();
        // The numbers 0 and 1 simply name the two ends passed in; in the face-list test they are
        // vertex numbers instead.
        m_result.edgeStart = 0;
        m_result.edgeEnd = 1;
        m_result.firstPoint = start;
        m_result.secondPoint = end;
        m_result.depth = depth;
        return 1;
    }
    const AcGePoint2d a = PlanPoint(start, untransformed), b = PlanPoint(end, untransformed);
    // Compared after the transform, because a segment with length can shrink to a point in plan,
    // such as a vertical one. The caller chooses whether that still counts as a hit.
    if (a.isEqualTo(b, AcGeContext::gTol)) {
        if (!pointIfDegenerate)
            return 0;
        return std::hypot(a.x - m_worldPoint.x, a.y - m_worldPoint.y) < m_apertureWC ? 1 : 0;
    }
    return SegmentDistance(a, b, m_worldPoint) < m_apertureWC ? 1 : 0;
}

int KtHit::SegHitNCBox(const KtGePoint2d& a, const KtGePoint2d& b) const
{
    // A cheap rejection by ranges comes first, but overlapping ranges prove nothing yet: for a box
    // from (0,0) to (2,2), the segment (1,4)-(4,1) overlaps in x and y and still passes outside
    // the corner (2,2). The side tests at the end settle such cases.
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const KtGePoint2d& lo = m_box.Min();
    const KtGePoint2d& hi = m_box.Max();
    if (!(lo.x <= maxX) || !(lo.y <= maxY) || !(hi.x >= minX) || !(minY <= hi.y))
        return 0;
    // A segment of no length that passed the range check is a point in the box, to within the
    // tolerance.
    if (a.isEqualTo(b, AcGeContext::gTol))
        return 1;
    // A segment that lies wholly inside the box crosses none of its sides,
    // yet it is under the cursor all the same.
    if (InBox(m_box, a.x, a.y) || InBox(m_box, b.x, b.y))
        return 1;
    const AcGePoint2d bl(lo.x, lo.y), tl(lo.x, hi.y), tr(hi.x, hi.y), br(hi.x, lo.y);
    return SegmentsMeet(a, b, bl, tl) || SegmentsMeet(a, b, tl, tr) || SegmentsMeet(a, b, br, tr) ||
                   SegmentsMeet(a, b, bl, br)
               ? 1
               : 0;
}

// ---- The face-list test -----------------------------------------------------------

int KtHit::isOn(const KtGeHedron& hedron)
{
    if (!m_view)
        return 0;
    // A local copy, so that the edge command's choice of tests does not stick to the object.
    unsigned flags = m_flags;
    if (m_command == kEdgeCommand) {
        flags &= ~kTestFaces;
        flags |= kTestVertices | kTestEdges;
    }
    m_result.Reset();
    m_result.kind = KtHitResult::kKindHedron;
    // Shared by the vertex, edge and face passes when collecting: each must be strictly nearer
    // than what came before, so a vertex wins a tie with an edge, and an edge one with a face.
    // Without kCollect the first hit in that same order returns at once and leaves the depth at 0.
    double best = -std::numeric_limits<double>::infinity();
    int found = 0;
    const bool normalised = (m_flags & kNormalised) != 0;
    const bool collect = (m_flags & kCollect) != 0;

    const KtGeVertex3dPtrList& vertices = hedron.Vertices();
    const std::size_t n = vertices.size();
    std::vector<KtGePoint3d> eye(n);
    std::vector<KtGePoint2d> plane(n);
    std::vector<char> visible(n, 1);
    const KtGeMatrix3d stack = m_transform ? m_transform->matrix3d() : KtGeMatrix3d();
    for (std::size_t i = 0; i < n; ++i) {
        const KtGeVertex3d& v = *vertices[i];
        // Writes each vertex's position into the vertex itself, so that edges and faces can find
        // their projected points without a search. The numbers hold only for this list and this
        // call.
        v.m_index = static_cast<std::int32_t>(i);
        KtGePoint3d p2;
        if (normalised) {
            eye[i] = m_eyeMatrix * v;
            visible[i] = m_view->IsClippedEC(eye[i]) ? 0 : 1;
            p2 = m_viewMatrix * v;
        } else {
            // In a plan view nothing is clipped, every vertex stays visible, and the depth is the
            // vertex's own z before the stack.
            eye[i] = v;
            p2 = m_viewMatrix * (stack * KtGePoint3d(v));
        }
        plane[i].Set(p2.x, p2.y);
    }

    if (flags & kTestVertices) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!visible[i] || !InBox(m_box, plane[i].x, plane[i].y))
                continue;
            if (!collect) {
                m_result.vertex = static_cast<int>(i);
                m_result.firstPoint = *vertices[i];
                return 1;
            }
            if (eye[i].z > best) {
                m_result.vertex = static_cast<int>(i);
                m_result.firstPoint = *vertices[i];
                best = m_result.depth = eye[i].z;
                found = 1;
            }
        }
    }

    // The number of a vertex of an edge or face: -1 for one the list does
    // not hold (a damaged face list), which is then left out.
    auto vertexNumber = [&](const KtGeVertex3d* v) {
        const int i = v ? v->m_index : -1;
        // The number alone is not enough, since it may be left from another list: the vertex found
        // at that position must be the very same object.
        return i >= 0 && static_cast<std::size_t>(i) < n && vertices[static_cast<std::size_t>(i)] == v ? i : -1;
    };

    // The eye in the face list's own coordinates, for the facing tests.
    KtGePoint3d eyeLocal = m_view->EyePoint();
    // Facing is tested against untransformed face planes, so the eye is brought back through the
    // inverse of the stack.
    if (m_transform && !m_transform->isIdentity())
        eyeLocal = KtGeMatrix3d(stack.inverse()) * eyeLocal;
    auto faces = [&](const KtGeFace3d* f) {
        return f && (eyeLocal - f->Center()).dotProduct(f->Plane().normal()) > 0;
    };
    // The pick line, in world coordinates: from the eye through the point in
    // a perspective view, along the view direction in a parallel one.
    const bool threeD = (m_flags & k3DView) != 0;
    AcGePoint3d lineStart = m_view->EyePoint();
    AcGeVector3d lineDir = m_view->ViewDirection();
    if (threeD) {
        KtGePoint3d through;
        m_view->MapXYZ_NCtoWC(m_hitPoint, through);
        // Perspective lines all start at the eye, so only the direction changes. Parallel ones
        // share the view direction, so the start moves instead, to a point on the line through the
        // cursor.
        if (m_view->IsPerspective())
            lineDir = through - m_view->EyePoint();
        else
            lineStart = through - lineDir;
    }
    const bool hasLine = threeD && lineDir.length() > 0;
    if (hasLine)
        lineDir = lineDir.normal();
    // Minus the distance from the eye to where the pick line meets plane.
    auto lineDepth = [&](const AcGePlane& localPlane, double& depth) {
        // Leaves depth as the caller set it when there is no pick line or it misses the plane.
        // Otherwise, with the eye at height 10 looking straight down at a plane at height 4, the
        // distance is 6 and the depth -6, so nearer planes still give larger values.
        if (!hasLine)
            return;
        AcGePlane world = localPlane;
        world.transformBy(stack);
        AcGePoint3d meet;
        if (AcGeLine3d(lineStart, lineDir).intersectWith(world, meet))
            depth = -((meet - m_view->EyePoint()).dotProduct(lineDir));
    };

    if (flags & kTestEdges) {
        for (const KtGeEdge3d* edge : hedron.Edges()) {
            if (!edge->IsVisible())
                continue;
            if (flags & kFrontOnly) {
                // One front face is enough, so outline edges between a front and a back face stay
                // pickable. An edge with no face is skipped under kFrontOnly.
                bool front = false;
                for (const KtGeCoedge3d* c : edge->Coedges())
                    front = front || faces(c->Face());
                if (!front)
                    continue;
            }
            const int s = vertexNumber(edge->StartVertex()), e = vertexNumber(edge->EndVertex());
            if (s < 0 || e < 0)
                continue;
            KtGePoint2d p0 = plane[s], p1 = plane[e];
            // An end outside the view volume has no usable projection, so the edge is clipped in
            // eye space. Copies are passed because the clipping overwrites them and eye[] is
            // needed again for the depth.
            if (!visible[s] || !visible[e]) {
                KtGePoint3d a = eye[s], b = eye[e];
                if (!m_view->ClipLineECtoNC(a, b))
                    continue;
                p0.Set(a.x, a.y);
                p1.Set(b.x, b.y);
            }
            if (!SegHitNCBox(p0, p1))
                continue;
            if (!collect) {
                m_result.edgeStart = s;
                m_result.edgeEnd = e;
                m_result.firstPoint = *edge->StartVertex();
                m_result.secondPoint = *edge->EndVertex();
                return 1;
            }
            // The nearer end is only a first estimate: a long edge may start close to the eye and
            // be picked far away. The plane of its first face gives the depth under the cursor
            // where it can.
            double depth = std::max(eye[s].z, eye[e].z);
            if (!edge->Coedges().empty() && edge->Coedges()[0]->Face())
                lineDepth(edge->Coedges()[0]->Face()->Plane(), depth);
            if (depth > best) {
                m_result.edgeStart = s;
                m_result.edgeEnd = e;
                m_result.firstPoint = *edge->StartVertex();
                m_result.secondPoint = *edge->EndVertex();
                best = m_result.depth = depth;
                found = 1;
            }
        }
    }

    if (flags & kTestFaces) {
        int number = -1;
        std::vector<AcGePoint2d> outline;
        std::vector<KtGePoint3d> eyeLoop;
        for (const KtGeFace3d* face : hedron.Faces()) {
            // Counted before any skip, so that the number reported is always the face's position
            // in Faces().
            ++number;
            // A face seen exactly edge-on is kept here, though it does not count as front for its
            // edges above.
            if ((flags & kFrontOnly) && (eyeLocal - face->Center()).dotProduct(face->Plane().normal()) < 0)
                continue;
            outline.clear();
            eyeLoop.clear();
            bool hidden = false, damaged = false;
            double depth = -std::numeric_limits<double>::infinity();
            for (const KtGeCoedge3d* c : face->Coedges()) {
                const int i = vertexNumber(c->StartVertex());
                // One missing corner drops the whole face, since the remaining corners would
                // enclose a different area.
                if (i < 0) {
                    damaged = true;
                    break;
                }
                outline.push_back(plane[i]);
                eyeLoop.push_back(eye[i]);
                hidden = hidden || !visible[i];
                depth = std::max(depth, eye[i].z);
            }
            if (damaged)
                continue;
            // With a corner out of view, the outline is rebuilt from the loop clipped in eye
            // space. Clipping can add or remove corners, so the projected ones are replaced as a
            // whole.
            if (hidden) {
                KtGePoint2dArray clipped;
                if (m_view->ClipPolygonECtoNC(eyeLoop.data(), static_cast<int>(eyeLoop.size()), clipped) < 3)
                    continue;
                outline.assign(clipped.GetData(), clipped.GetData() + clipped.GetSize());
            }
            if (outline.size() <= 2)
                continue;
            // A point on the border is a miss, like one outside.
            if (PointInOutline(outline, m_hitPoint) != Outline::kInside)
                continue;
            if (!collect) {
                m_result.face = number;
                return 1;
            }
            if (!(depth > best))
                continue;
            lineDepth(face->Plane(), depth);
            m_result.face = number;
            best = m_result.depth = depth;
            found = 1;
        }
    }
    return found;
}

// Works from m_result, so it must follow a hit on this same face list, or a GetNext that loaded
// such a record. A vertex is taken as it is; for an edge the end nearer to the hit point is
// chosen, its end vertex on a tie. A face alone gives 0 and leaves out unchanged. The point
// returned is in the list's own coordinates, without the stack.
int KtHit::isSnap(const KtGeHedron& hedron, int mode, KtGePoint3d& out) const
{
    if (mode != 1)
        return 0;
    if (m_result.vertex != kHitNone) {
        const KtGeVertex3d* v = hedron.Vertex(m_result.vertex);
        if (!v)
            return 0;
        out = *v;
        return 1;
    }
    if (m_result.edgeStart == kHitNone || m_result.edgeEnd == kHitNone)
        return 0;
    const KtGeVertex3d* a = hedron.Vertex(m_result.edgeStart);
    const KtGeVertex3d* b = hedron.Vertex(m_result.edgeEnd);
    if (!a || !b)
        return 0;
    // In a normalised view m_viewMatrix already includes the stack, and applying it here as well
    // would transform the ends twice.
    const KtGeMatrix3d stack =
        (!(m_flags & kNormalised) && m_transform) ? m_transform->matrix3d() : KtGeMatrix3d();
    const KtGePoint3d pa = m_viewMatrix * (stack * KtGePoint3d(*a));
    const KtGePoint3d pb = m_viewMatrix * (stack * KtGePoint3d(*b));
    const double da = std::hypot(pa.x - m_hitPoint.x, pa.y - m_hitPoint.y);
    const double db = std::hypot(pb.x - m_hitPoint.x, pb.y - m_hitPoint.y);
    out = da < db ? KtGePoint3d(*a) : KtGePoint3d(*b);
    return 1;
}

// ---- Results ------------------------------------------------------------------------

void KtHit::AddEntity(KtDbEntity* entity)
{
    // The list stores a copy, so the next test may overwrite m_result freely. The cursor is not
    // adjusted; call GetReset after adding and before walking the list.
    m_result.entity = entity;
    m_results.InsertByDepth(m_result);
}

KtDbEntity* KtHit::GetEntity(int index) const
{
    if (index < 0)
        return nullptr;
    const KtHitResult* record = m_results.GetAt(static_cast<std::size_t>(index));
    return record ? record->entity : nullptr;
}

// For two records, the cursor goes 0, 1 and then kNoCursor as GetNext hands them out. After that
// GetNext(0) returns null, while GetNext(1) starts again with the first.
void KtHit::GetReset()
{
    m_cursor = m_results.IsEmpty() ? kNoCursor : 0;
}

KtDbEntity* KtHit::GetNext(int wrap)
{
    if (m_results.IsEmpty())
        return nullptr;
    if (m_cursor == kNoCursor) {
        if (!wrap)
            return nullptr;
        m_cursor = 0;
    }
    const KtHitResult* record = m_results.GetAt(m_cursor);
    // Loads the record back as the current result, so that isSnap and other readers see the vertex
    // or edge of the entity being returned.
    m_result = *record;
    ++m_cursor;
    if (m_cursor >= m_results.GetCount())
        m_cursor = kNoCursor;
    return record->entity;
}

KtHitResult* KtHit::GetCurrentHitResult() const
{
    if (m_results.IsEmpty())
        return nullptr;
    // kNoCursor normally means that GetNext has just handed out the last record, so that one is
    // current. It also holds before the first GetReset, when the last record is returned as well.
    if (m_cursor == kNoCursor)
        return m_results.GetAt(m_results.GetCount() - 1);
    // Directly after GetReset no record lies before the cursor.
    return m_cursor == 0 ? nullptr : m_results.GetAt(m_cursor - 1);
}
