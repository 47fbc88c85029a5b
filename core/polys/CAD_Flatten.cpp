/*
 * Projects curves and a face list orthogonally onto a plane and builds the drawing entities for
 * the result. A curve goes through two stages: CAD_FlattenProject checks it for non-finite numbers
 * and picks a projection by its kind, then CAD_FlattenEntity turns the curve or position it got
 * into an entity. Arcs try the simplest form first: circular, then elliptical, then the straight
 * shadow of an edge-on arc. A face list skips these stages and goes edge by edge straight to lines
 * in one group.
 */
#include "core/polys/CAD_Flatten.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtSet.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace {

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

CAD_FlatCurve AtPosition(const AcGePoint3d& p)
{
    CAD_FlatCurve flat;
    flat.position = p;
    return flat;
}

// Ends that meet within the tolerance give a position, so a segment running along the plane's
// normal becomes a point instead of a line without length.
CAD_FlatCurve Segment(const AcGePoint3d& a, const AcGePoint3d& b)
{
    if (a.isEqualTo(b))
        return AtPosition(a);
    CAD_FlatCurve flat;
    flat.curve = std::make_unique<AcGeLineSeg3d>(a, b);
    return flat;
}

// An arc seen edge-on lies on one line through its projected centre; its
// shadow runs between the smallest and largest reach along that line over
// the arc's angles (its ends and the turning angles inside them).
CAD_FlatCurve EdgeOnShadow(const AcGeEllipArc3d& arc, const AcGePlane& plane)
{
    const AcGeVector3d n = plane.normal();
    // Takes away the part along n, which leaves the true in-plane vector only because n has unit
    // length.
    auto flat = [&](const AcGeVector3d& v) { return v - n * v.dotProduct(n); };
    const AcGePoint3d c = arc.center().orthoProject(plane);
    const AcGeVector3d u = flat(arc.majorAxis() * arc.majorRadius());
    const AcGeVector3d v = flat(arc.minorAxis() * arc.minorRadius());
    // Edge-on, both flattened axes lie on one line and either may shrink to nothing, so the longer
    // one gives the direction. If that is zero too, the arc is a point.
    const AcGeVector3d longer = u.length() >= v.length() ? u : v;
    if (longer.isZeroLength())
        return AtPosition(c);
    const AcGeVector3d e = longer.normal();
    const double a = u.dotProduct(e), b = v.dotProduct(e);
    // Signed distance from the projected centre along e at angle t.
    auto reach = [&](double t) { return a * std::cos(t) + b * std::sin(t); };
    double t0 = arc.startAng(), t1 = arc.endAng();
    if (arc.isClosed() || t1 - t0 >= KtGeAngle::kTwoPi) {
        t0 = 0.0;
        t1 = KtGeAngle::kTwoPi;
    }
    // An arc passing the zero angle may end below its start: 5 to 1 becomes 5 to about 7.28, so
    // that the test for turning angles between t0 and t1 works.
    while (t1 < t0)
        t1 += KtGeAngle::kTwoPi;
    double lo = std::min(reach(t0), reach(t1)), hi = std::max(reach(t0), reach(t1));
    // The reach peaks at atan2(b, a) and turns again every half circle. With a = 3, b = 4 and
    // angles 0 to pi, the ends reach 3 and -3, but the turn at about 0.927 reaches 5, so the
    // shadow runs from -3 to 5. Ends alone would cut it short.
    const double turn = std::atan2(b, a);
    for (int k = -4; k <= 4; ++k) {
        const double t = turn + k * KtGeAngle::kPi;
        if (t > t0 && t < t1) {
            lo = std::min(lo, reach(t));
            hi = std::max(hi, reach(t));
        }
    }
    return Segment(c + e * lo, c + e * hi);
}

CAD_FlatCurve ProjectEllipse(const AcGeEllipArc3d& arc, const AcGePlane& plane)
{
    KtGeEllipArc3d projected;
    // A refusal here is taken to mean that the arc is seen edge-on and has no ellipse on the
    // plane.
    if (!kt_curves::ProjectOntoPlane(KtGeEllipArc3d(arc), plane, projected))
        return EdgeOnShadow(arc, plane);
    CAD_FlatCurve flat;
    flat.curve = std::make_unique<AcGeEllipArc3d>(projected);
    return flat;
}

CAD_FlatCurve ProjectArc(const AcGeCircArc3d& source, const AcGePlane& plane)
{
    AcGeCircArc3d arc = source;
    // Written as a negation so that zero, negative and NaN radii all end up as the centre point.
    if (!(arc.radius() > 0.0))
        return AtPosition(arc.center().orthoProject(plane));
    if (arc.normal().isParallelTo(plane.normal())) {
        // Seen square on, the arc stays circular; about the opposite normal
        // it runs the other way, so it is rebuilt through its points.
        if (arc.normal().dotProduct(plane.normal()) < 0.0) {
            if (arc.isClosed()) {
                arc.set(arc.center(), plane.normal(), arc.radius());
            } else {
                const AcGePoint3d s = arc.startPoint(), e = arc.endPoint();
                // The point halfway by angle fixes which of the two arcs between s and e is meant;
                // passing e first reverses the direction.
                const AcGePoint3d m = arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
                arc.set(e, m, s);
            }
        }
        CAD_FlatCurve flat;
        // Only the centre moves: the arc's plane is parallel to the target, so reference vector,
        // radius and angles carry over unchanged.
        flat.curve = std::make_unique<AcGeCircArc3d>(arc.center().orthoProject(plane), arc.normal(), arc.refVec(),
                                                     arc.radius(), arc.startAng(), arc.endAng());
        return flat;
    }
    return ProjectEllipse(AcGeEllipArc3d(arc), plane);
}

} // namespace

CAD_FlatCurve CAD_FlattenProject(const AcGeCurve3d& curve, const AcGePlane& plane)
{
    if (!Finite(plane.normal()) || !Finite(plane.pointOnPlane()))
        return {};
    // The kind decides the downcast, so each case must name exactly the class it casts to. Each
    // case also checks its own numbers before any projection uses them.
    switch (curve.kind()) {
    case AcGeCurveKind::kLineSeg: {
        const auto& seg = static_cast<const AcGeLineSeg3d&>(curve);
        if (!Finite(seg.startPoint()) || !Finite(seg.endPoint()))
            return {};
        return Segment(seg.startPoint().orthoProject(plane), seg.endPoint().orthoProject(plane));
    }
    case AcGeCurveKind::kCircArc: {
        const auto& arc = static_cast<const AcGeCircArc3d&>(curve);
        if (!Finite(arc.center()) || !Finite(arc.normal()) || !std::isfinite(arc.radius())
            || !std::isfinite(arc.startAng()) || !std::isfinite(arc.endAng()))
            return {};
        return ProjectArc(arc, plane);
    }
    case AcGeCurveKind::kEllipArc: {
        const auto& arc = static_cast<const AcGeEllipArc3d&>(curve);
        if (!Finite(arc.center()) || !Finite(arc.majorAxis()) || !Finite(arc.minorAxis())
            || !std::isfinite(arc.majorRadius()) || !std::isfinite(arc.minorRadius())
            || !std::isfinite(arc.startAng()) || !std::isfinite(arc.endAng()))
            return {};
        return ProjectEllipse(arc, plane);
    }
    default:
        return {};
    }
}

KtSet* CAD_FlattenHedron(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property)
{
    if (!hedron)
        return nullptr;
    try {
        auto group = std::make_unique<KtDbGroup>();
        auto set = std::make_unique<KtSet>();
        const KtGeVertex3dPtrList& vertices = hedron->Vertices();
        std::vector<AcGePoint3d> flat;
        flat.reserve(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Overwrites the index stored in each vertex, even though the face list is const, so
            // that edges can find their projected end points without a search.
            vertices[i]->m_index = static_cast<std::int32_t>(i);
            flat.push_back(vertices[i]->orthoProject(plane));
        }
        auto flatOf = [&](const KtGeVertex3d* v) {
            const std::size_t i = static_cast<std::size_t>(v->m_index);
            // The index is trusted only if the list holds this very vertex at that place; any
            // other vertex is projected on its own.
            return i < flat.size() && vertices[i] == v ? flat[i] : v->orthoProject(plane);
        };
        for (const KtGeEdge3d* edge : hedron->Edges()) {
            if (!edge || !edge->StartVertex() || !edge->EndVertex())
                continue;
            const AcGePoint3d a = flatOf(edge->StartVertex()), b = flatOf(edge->EndVertex());
            // Edges parallel to the normal shrink to a point and are dropped. If every edge goes,
            // the set still holds an empty group.
            if (!Finite(a) || !Finite(b) || a.isEqualTo(b))
                continue;
            auto line = std::make_unique<KtDbLine>(KtGePoint3d(a), KtGePoint3d(b));
            line->SetProperty(property);
            group->GetEntList()->Add(line.release(), true);
        }
        group->SetProperty(property);
        set->Add(group.release());
        // The caller gets a raw pointer and with it the ownership of the set.
        return set.release();
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return nullptr;
    }
}

// A curve wins over a position when both are set; an empty or non-finite position gives null.
std::unique_ptr<KtDbEntity> CAD_FlattenEntity(const CAD_FlatCurve& flat, const KtProperty& property)
{
    try {
        if (flat.curve)
            return CAD_EntFromGeCurve(*flat.curve, property);
        if (!flat.position || !Finite(*flat.position))
            return nullptr;
        auto marker = std::make_unique<KtDbMarker>();
        marker->setMarkerType(KtDbMarker::kTypeAlwaysValid);
        marker->setPosition(KtGePoint3d(*flat.position));
        marker->SetProperty(property);
        return marker;
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return nullptr;
    }
}

// Takes the curve as it stands, without projecting it, so a caller wanting it on a plane must run
// CAD_FlattenProject first.
std::unique_ptr<KtDbEntity> CAD_FlattenEntity(const AcGeCurve3d& curve, const KtProperty& property)
{
    try {
        return CAD_EntFromGeCurve(curve, property);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return nullptr;
    }
}

KtSet* CAD_FlattenServices::HedronFlatten(const KtGeHedron* hedron, const AcGePlane& plane,
                                          const KtProperty& property)
{
    return CAD_FlattenHedron(hedron, plane, property);
}
