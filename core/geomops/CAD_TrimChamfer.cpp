// The chamfer engine.
#include "core/geomops/CAD_TrimChamfer.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoNumbers.h"
#include "core/geomops/CAD_Poly.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/geomops/CAD_TrimPolyCopy.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr int kTypeLine = 1;
constexpr int kTypePolyOpen = 4;
constexpr int kTypePolyRegular = 5;
constexpr int kTypePolyIrregular = 6;
constexpr int kPolylineClass = 3;
constexpr std::uint32_t kRegularFlags = 0x300;

bool isPolyType(int type) { return type >= kTypePolyOpen && type <= kTypePolyIrregular; }
using kt_geo::finite2;

// A straight piece: a line, or a straight segment of an open or closed
// polyline.
bool readPiece(KtDwg* dwg, const KtDbEntity* entity, int segment, AcGeLineSeg3d* seg)
{
    const int type = CAD_EntGetType(entity);
    if (type == kTypeLine) {
        KtDwgAddDrawing add(*dwg);
        return CAD_EntGetLine(&add, entity, seg) == KT_STATUS_OK;
    }
    if (!isPolyType(type))
        return false;
    const auto* poly = dynamic_cast<const KtDbPoly*>(entity);
    double bulge = 0.0;
    if (!poly || !poly->GetSegment(segment, *seg, bulge))
        return false;
    return std::fabs(bulge) < kGeoZero;
}

bool carriesVertexData(const KtDbEntity* entity)
{
    KtTrimPolyCopy copy;
    return copy.Read(entity, 0) && copy.Poly().hasVertexData();
}

// The chamfer beside two separate entities: a two-point polyline between two
// polylines, else a line. A zero-length chamfer (both distances 0) is no
// entity and no failure: the two pieces meet at their corner.
bool addChamfer(KtDwg* dwg, bool bothPolys, bool withRecords, const AcGeLineSeg3d& chamfer,
    const KtProperty& property)
{
    KtDwgAddDrawing add(*dwg);
    KtDbEntity* made = nullptr;
    KtStatus status = KT_STATUS_OK;
    if (bothPolys) {
        KtGePoint3d points[2] = {KtGePoint3d(chamfer.startPoint()), KtGePoint3d(chamfer.endPoint())};
        KtGeVertex vertices[2];
        KtGePoly poly;
        poly.m_count = 2;
        poly.m_points = points;
        if (withRecords) {
            poly.m_flags |= KtGePoly::kHasVertexData;
            poly.m_vertices = vertices;
        }
        status = CAD_EntAddPoly(&add, &poly, nullptr, &property, &made);
    } else {
        status = CAD_EntAddLine(&add, &chamfer, nullptr, &property, &made);
    }
    if (made) {
        CAD_TrimRender(dwg, made);
        return true;
    }
    return status == kEntStatusZeroLengthLine || status == kEntStatusInvalidPoly
        ? chamfer.startPoint().isEqualTo(chamfer.endPoint())
        : false;
}

// Two segments of one polyline: the chamfer becomes a vertex pair of it.
int chamferInPoly(KtTrimPass& pass, KtDbEntity* entity, int i, int j, const AcGeLineSeg3d& chamfer)
{
    if (i == j)
        return pass.Fail();
    int r = i;
    int s = j;
    KtGePoint3d p1(chamfer.startPoint());
    KtGePoint3d p2(chamfer.endPoint());
    if (j < i) {
        r = j;
        s = i;
        const KtGePoint3d t = p1;
        p1 = p2;
        p2 = t;
    }
    KtTrimPolyCopy copy;
    if (!copy.Read(entity, 2))
        return pass.Fail();
    KtGePoly& poly = copy.Poly();
    const int n = copy.Count();
    const bool closed = poly.isClosed();
    const int last = closed ? n - 1 : n - 2;
    // The first and last segment of an open polyline meet where it would
    // close. In a closed one they are neighbours anyway, unless the last is
    // a hole's closing side: then they lie on different loops.
    const bool ends = !closed && r == 0 && s == last && n >= 4;
    if (!ends && !poly.areSegmentsAdjacent(r, s))
        return pass.Fail();
    const bool consecutive = s == r + 1 && poly.findNextVertex(r) == s;
    const bool closes = !consecutive && !closed;
    // The chamfer adds a vertex; closing an open polyline gives one back.
    if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + (closes ? 0 : 1)))
        return pass.Fail();
    if (p1.isEqualTo(p2)) {
        // Both distances 0: a sharp corner needs no vertex pair. Only the
        // first and last segment of an open polyline change: it closes at
        // their crossing.
        if (!closes)
            return pass.Fail();
        copy.Point(r) = p1;
        poly.m_count -= 1;
        poly.m_flags |= KtGePoly::kClosed;
    } else if (consecutive) {
        const KtGeVertex record = copy.Vertex(s);
        if (!CAD_PolyInsertPoint(&poly, s, p1, &record, copy.Capacity()))
            return pass.Fail();
        copy.Point(s + 1) = p2;
    } else {
        const KtGeVertex record = copy.Vertex(r);
        if (!CAD_PolyInsertPoint(&poly, r, p2, &record, copy.Capacity()))
            return pass.Fail();
        copy.Point(r + 1) = p1;
        // The former first point of the loop now follows the new one.
        copy.Vertex(r + 1).flags &= ~KtGeVertex::kLoopHeader;
        if (closes) {
            poly.m_count -= 1;
            poly.m_flags |= KtGePoly::kClosed;
        }
    }
    if (CAD_EntGetType(entity) == kTypePolyRegular)
        poly.m_flags &= ~kRegularFlags;
    if (!CAD_TrimWritePoly(pass.Dwg(), entity, poly))
        return pass.Fail();
    return pass.Commit();
}

} // namespace

int CAD_TrimPairAllowed(const KtDbEntity* first, const KtDbEntity* second)
{
    if (first == second)
        return 1;
    auto closedPoly = [](const KtDbEntity* e) {
        const int type = CAD_EntGetType(e);
        return type == kTypePolyRegular || type == kTypePolyIrregular;
    };
    return closedPoly(first) || closedPoly(second) ? 0 : 1;
}

int CAD_GeoChamferLine(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double d1, double d2, AcGeLineSeg3d* chamfer)
{
    if (!chamfer || !std::isfinite(d1) || !std::isfinite(d2) || !finite2(pick1) || !finite2(pick2))
        return 0;
    KtGePoint3d c;
    if (CAD_GeoIntersectSegs(seg1, seg2, &c) == 0 || !finite2(c))
        return 0;
    KtGePoint3d f1 = pick1;
    KtGePoint3d f2 = pick2;
    if (!CAD_GeoPerpendicularFoot(seg1, pick1, &f1) || !CAD_GeoPerpendicularFoot(seg2, pick2, &f2))
        return 0;
    const AcGePoint2d c2(c.x, c.y);
    const double phi1 = KtGeAngle::Angle(c2, AcGePoint2d(f1.x, f1.y));
    const double phi2 = KtGeAngle::Angle(c2, AcGePoint2d(f2.x, f2.y));
    const KtGePoint3d p1(AcGePoint3d(c.x, c.y, 0.0), d1, phi1);
    const KtGePoint3d p2(AcGePoint3d(c.x, c.y, 0.0), d2, phi2);
    if (!finite2(p1) || !finite2(p2))
        return 0;
    chamfer->set(AcGePoint3d(p1.x, p1.y, 0.0), AcGePoint3d(p2.x, p2.y, 0.0));
    return 1;
}

int CAD_TrimChamferMath(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2)
{
    if (!dwg || !first || !second)
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return pass.Fail();
    if (!CAD_TrimPairAllowed(first, second))
        return pass.Fail();
    AcGeLineSeg3d seg1, seg2;
    if (!readPiece(dwg, first, firstSegment, &seg1) || !readPiece(dwg, second, secondSegment, &seg2))
        return pass.Fail();
    AcGeLineSeg3d chamfer;
    if (!CAD_GeoChamferLine(seg1, seg2, pick1, pick2, dwg->ChamferDistance1(), dwg->ChamferDistance2(), &chamfer))
        return pass.Fail();
    if (first == second)
        return chamferInPoly(pass, first, firstSegment, secondSegment, chamfer);

    const KtProperty property = CAD_TrimSourceProperty(first);
    const bool bothPolys = CAD_EntGetTypeClass(nullptr, CAD_EntGetType(first)) == kPolylineClass &&
        CAD_EntGetTypeClass(nullptr, CAD_EntGetType(second)) == kPolylineClass;
    const bool withRecords = bothPolys && (carriesVertexData(first) || carriesVertexData(second));
    KtDbEntity* one = first;
    KtDbEntity* two = second;
    // Both distances 0: the chamfer shrinks to the corner, and each piece is
    // cut there by the other's line, as two lines meeting in a corner.
    const bool atCorner = chamfer.startPoint().isEqualTo(chamfer.endPoint());
    if (!CAD_TrimToLine(dwg, atCorner ? seg2 : chamfer, &one, firstSegment, pick1, nullptr) || !one)
        return pass.Fail();
    if (!CAD_TrimToLine(dwg, atCorner ? seg1 : chamfer, &two, secondSegment, pick2, nullptr) || !two)
        return pass.Fail();
    if (!addChamfer(dwg, bothPolys, withRecords, chamfer, property))
        return pass.Fail();
    return pass.Commit();
}
