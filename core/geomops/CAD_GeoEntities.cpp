// Tangent circles of picked entities and the parallel stops of a segment.
#include "core/geomops/CAD_GeoEntities.h"

#include <cmath>
#include <cstdint>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoTangent.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr int kTypeLine = 1;
constexpr int kTypeArc = 2;
constexpr int kTypeCircle = 3;
constexpr int kTypeFirstPoly = 4; // open, regular and irregular closed polylines
constexpr int kTypeLastPoly = 6;
// Two segments are parallel when the sine between them is at most this.
constexpr double kParallelSine = 0.01;
// Segments nearer the moved point than this are taken for the segment's own line.
constexpr double kNearestStop = 0.1;
constexpr double kNoStop = 1e20;

bool isPoly(int type) { return type >= kTypeFirstPoly && type <= kTypeLastPoly; }

// One picked entity as the tangent solvers take it.
bool readCurve(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeoTangentCurve* out)
{
    if (!entity || !dwg)
        return false;
    KtDwgAddDrawing add(*dwg);
    out->pick = KtGePoint3d(pick.x, pick.y, 0.0);
    const int type = CAD_EntGetType(entity);
    KtGeCircArc2d arc;
    switch (type) {
    case kTypeLine:
        out->isLine = true;
        return CAD_EntGetLine(&add, entity, &out->line) == KT_STATUS_OK;
    case kTypeArc:
    case kTypeCircle:
        if ((type == kTypeArc ? CAD_EntGetArc(&add, entity, &arc) : CAD_EntGetCircle(&add, entity, &arc)) !=
            KT_STATUS_OK)
            return false;
        out->isLine = false;
        out->circle = KtGeCircArc2d(arc.Center(), arc.Radius());
        return true;
    default:
        break;
    }
    if (!isPoly(type))
        return false;
    KtGePoint3d start, end;
    double bulge = 0.0;
    if (!CAD_EntPickPolySeg(dwg, &pick, entity, nullptr, &start, &end, &bulge, kPolySegNone) ||
        !std::isfinite(bulge))
        return false;
    if (KtGe::IsZero(bulge, kGeoZero)) {
        out->isLine = true;
        out->line.set(start, end);
        return true;
    }
    if (CAD_GeoBulgeToArc(start, end, bulge, &arc) != KT_STATUS_OK)
        return false;
    out->isLine = false;
    out->circle = KtGeCircArc2d(arc.Center(), arc.Radius());
    return true;
}

bool readPoly(KtDbEntity* entity, KtGePoly* poly)
{
    // The record borrows the entity's own arrays: nothing is copied.
    return entity && isPoly(CAD_EntGetType(entity)) && CAD_EntGetPolyPtr(entity, poly) == KT_STATUS_OK &&
           CAD_EntGetPoly(nullptr, entity, poly) == KT_STATUS_OK && poly->m_points && poly->m_count >= 2;
}

// The segment from vertex i to the vertex that ends it; false past the end.
bool segmentOf(const KtGePoly& poly, int i, AcGeLineSeg3d* seg)
{
    if (i < 0 || i >= int(poly.m_count))
        return false;
    const int next = poly.findNextVertex(i);
    if (next < 0 || next >= int(poly.m_count))
        return false;
    const KtGePoint3d& a = poly.m_points[i];
    const KtGePoint3d& b = poly.m_points[next];
    seg->set(KtGePoint3d(a.x, a.y, 0.0), KtGePoint3d(b.x, b.y, 0.0));
    return true;
}

} // namespace

int CAD_GeoCircleTangent3(KtDwg* drawing, KtDbEntity* const entities[3], const KtGePoint3d picks[3],
    KtGeCircArc2d* out)
{
    KtGeoTangentCurve curves[3];
    for (int i = 0; i < 3; ++i)
        if (!readCurve(drawing, entities[i], picks[i], &curves[i]))
            return 0;
    return CAD_GeoTangentCircle3(curves, out);
}

int CAD_GeoCircleTangent2(KtDwg* drawing, KtDbEntity* const entities[2], const KtGePoint3d picks[2], double radius,
    KtGePoint3d* centre)
{
    KtGeoTangentCurve curves[2];
    for (int i = 0; i < 2; ++i)
        if (!readCurve(drawing, entities[i], picks[i], &curves[i]))
            return 0;
    return CAD_GeoTangentCircle2(curves, radius, centre);
}

int CAD_GeoFindParallelSegs(KtDwg* drawing, const KtGePoint3d& moved, KtDbEntity* entity, int index,
    KtGePoint3d out[2])
{
    KtGePoly poly;
    AcGeLineSeg3d s;
    if (!drawing || !readPoly(entity, &poly) || !segmentOf(poly, index, &s))
        return 0;
    const std::int32_t layer = entity->Layer();
    const AcGePoint3d ss = s.startPoint();
    const AcGePoint3d se = s.endPoint();
    const AcGeVector2d u(ss.x - se.x, ss.y - se.y);
    KtGePoint3d m;
    if (CAD_GeoSegAngleAtPoint(s, KtGePoint3d(moved.x, moved.y, 0.0), &m, nullptr) != KT_STATUS_OK || !std::isfinite(m.x) ||
        !std::isfinite(m.y))
        return 0;
    m.z = 0.0;
    const AcGeTol tol(AcGeContext::gTol.equalPoint(), kParallelSine);
    double best[2] = {kNoStop, kNoStop}; // right, left
    KtGePoint3d feet[2];
    for (KtDbEntity* e : *drawing->GetListMain()) {
        KtGePoly other;
        if (!e || e->Layer() != layer || !readPoly(e, &other))
            continue;
        for (int i = 0; i < int(other.m_count); ++i) {
            AcGeLineSeg3d t;
            if ((e == entity && i == index) || !segmentOf(other, i, &t))
                continue;
            const AcGePoint3d ts = t.startPoint();
            const AcGePoint3d te = t.endPoint();
            if (!AcGeVector2d(ts.x - te.x, ts.y - te.y).isParallelTo(u, tol))
                continue;
            const double side = (ts.x - ss.x) * (se.y - ss.y) - (ts.y - ss.y) * (se.x - ss.x);
            const double d = CAD_GeoDistToSegLine(m, t);
            if (!(d >= kNearestStop))
                continue;
            KtGePoint3d foot = m;
            if (!CAD_GeoPerpendicularFoot(t, m, &foot))
                continue;
            foot.z = 0.0;
            if ((KtGe::Intersect(m, foot, ts, te) & 3u) != 3u)
                continue;
            const int k = side > 0.0 ? 0 : 1;
            if (d < best[k]) {
                best[k] = d;
                feet[k] = foot;
            }
        }
    }
    int n = 0;
    for (int k = 0; k < 2; ++k)
        if (best[k] < kNoStop)
            out[n++] = feet[k];
    return n;
}
