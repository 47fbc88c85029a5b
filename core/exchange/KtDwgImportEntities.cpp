// The readers of the simple entity kinds and the dispatcher's table.
#include <cmath>
#include <cstring>

#include "core/dxf/AcDbDatabase.h"
#include "core/entities/KtProperty.h"
#include "core/exchange/KtDwgImportDispatch.h"
#include "core/exchange/KtDwgImportState.h"
#include "core/geomops/KtMakePoly.h"
#include "core/document/KtDwg.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/KtDwgPolyDrawing.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"

namespace {

// Serves also as the shortest usable length of a ray direction, a circle or arc normal and an
// ellipse's major axis.
constexpr double kTolerance = 1e-10;     // points equal within it
// Compared with the radius after scaling, so it is in drawing units.
constexpr double kZeroRadius = 1e-6;
constexpr double kFullCircle = 1e-6;     // an arc this much longer than its start is a circle
constexpr std::uint32_t kShowErrors = 0x20;
// The marker shape a point entity becomes; a leader's arrowhead takes its shape from the drawing's
// variables instead.
constexpr int kMarkerPoint = 23;

// Needed ahead of the distance tests: a comparison with NaN is false, so Same would call a NaN
// point different from the others and let it through.
bool Finite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const AcGeVector3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Compares axis by axis, not by distance, and a difference of exactly the tolerance still counts
// as equal.
bool Same(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance &&
           std::fabs(a.z - b.z) <= kTolerance;
}

// A created entity counts; a refused one shows its message.
int Created(KtStatus status)
{
    if (CAD_MsgIsErr(kShowErrors, status))
        return 0;
    return 1;
}

// Shared by lines, rays and construction lines. The callers pass points already flattened and
// scaled, so the test for coinciding ends applies to the line as it would be drawn. A degenerate
// line gives 0 without a message.
int AddLine(KtDwg& dwg, const AcGePoint3d& a, const AcGePoint3d& b, KtProperty& property)
{
    if (!Finite(a) || !Finite(b) || Same(a, b))
        return 0;
    KtDwgAddDrawing add(dwg);
    const AcGeLineSeg3d line(a, b);
    return Created(CAD_EntAddLine(&add, &line, nullptr, &property, nullptr));
}

int ReadLine(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& line = static_cast<const AcDbLine&>(entity);
    return AddLine(dwg, DwgImportFlatten(line.startPoint()), DwgImportFlatten(line.endPoint()), property);
}

// A ray has no end, so it becomes a line of limited length. Only the x and y of the unit direction
// are used, so one that leaves the plane comes out shorter: direction (0.6, 0, 0.8) at scale 1
// ends 6 units from its base, not 10.
int ReadRay(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& ray = static_cast<const AcDbRay&>(entity);
    AcGeVector3d dir = ray.unitDir();
    if (!Finite(dir) || dir.length() <= kTolerance)
        return 0;
    dir = dir.normal();
    const AcGePoint3d base = DwgImportFlatten(ray.basePoint());
    // The base is already flattened at this point, so the length has to be scaled here: at scale
    // 25.4 the line is 254 drawing units long.
    const double length = 10.0 * DwgImportState().scale;
    const AcGePoint3d end(base.x + dir.x * length, base.y + dir.y * length, 0.0);
    return AddLine(dwg, base, end, property);
}

// Becomes a line through the base point, reaching ten times the direction vector to each side:
// base (5, 0) with direction (1, 0) runs from (-5, 0) to (15, 0) in file units. The offsets are
// added before DwgImportFlatten, so no scale appears here, unlike in ReadRay. A zero direction
// makes both ends equal, and AddLine turns that away.
int ReadXline(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& xline = static_cast<const AcDbXline&>(entity);
    const AcGeVector3d dir = xline.unitDir();
    if (!Finite(dir))
        return 0;
    const AcGePoint3d base = xline.basePoint();
    return AddLine(dwg, DwgImportFlatten(base - dir * 10.0), DwgImportFlatten(base + dir * 10.0), property);
}

// The radius scaled; zero becomes one file unit.
double ImportRadius(double radius)
{
    const double scaled = radius * DwgImportState().scale;
    // Scale 25.4 turns radius 2 into 50.8 and radius 0 into 25.4. Since the scaled value is
    // tested, a tiny scale can trigger this too: radius 0.0005 at scale 0.001 gives 5e-7 and
    // becomes 0.001.
    return std::fabs(scaled) <= kZeroRadius ? DwgImportState().scale : scaled;
}

// Expects a unit normal and a radius that went through ImportRadius; neither is checked again
// here. ReadArc also comes here for an arc without a sweep.
int AddCircle(KtDwg& dwg, const AcGePoint3d& centre, const AcGeVector3d& normal, double radius, KtProperty& property)
{
    KtDwgAddDrawing add(dwg);
    const AcGeCircArc3d circle(centre, normal, radius);
    return Created(CAD_EntAddCircle3d(&add, &circle, nullptr, &property, nullptr));
}

// A circle or arc whose normal points down (a mirrored one of another
// program, extrusion (0, 0, -1)) is the same curve about the opposite normal
// run the other way: the drawing's arcs count their angles about a normal
// that points up, as its plan views draw them.
bool PointsDown(const AcGeVector3d& normal) { return normal.z < 0.0; }

int ReadCircle(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& circle = static_cast<const AcDbCircle&>(entity);
    const AcGePoint3d centre = DwgImportFlatten(circle.center());
    AcGeVector3d normal = circle.normal();
    if (!Finite(centre) || !Finite(normal) || normal.length() <= kTolerance || !std::isfinite(circle.radius()))
        return 0;
    // Normalising must follow the length test above, because a zero vector has no direction to
    // keep.
    normal = normal.normal();
    // Turning the normal is enough for a circle: it has no start or end angle that would need
    // negating, as an arc's do.
    if (PointsDown(normal))
        normal = -normal;
    return AddCircle(dwg, centre, normal, ImportRadius(circle.radius()), property);
}

int ReadArc(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& arc = static_cast<const AcDbArc&>(entity);
    const AcGePoint3d centre = DwgImportFlatten(arc.center());
    AcGeVector3d normal = arc.normal();
    const double start = arc.startAngle();
    const double end = arc.endAngle();
    if (!Finite(centre) || !Finite(normal) || normal.length() <= kTolerance || !std::isfinite(arc.radius()) ||
        !std::isfinite(start) || !std::isfinite(end))
        return 0;
    normal = normal.normal();
    const double radius = ImportRadius(arc.radius());
    // Equal angles mean the whole circle, not an empty arc. An end below the start is not caught
    // here: start 5, end 1 stays an arc that runs through the zero angle.
    if (end >= start && end - start <= kFullCircle)
        return AddCircle(dwg, centre, normal, radius, property);
    AcGeVector3d xAxis, yAxis;
    // Taken from the file's own normal, before any flip, because the file's angles count from this
    // x axis. The axis derived from the opposite normal need not be the same one, and the arc
    // would then sit in the wrong place.
    KtGe::ArbitraryAxes(normal, xAxis, yAxis);
    KtDwgAddDrawing add(dwg);
    // About the opposite normal the same reference axis sees the angles
    // negated, so the arc runs from -end to -start.
    const AcGeCircArc3d geometry = PointsDown(normal)
        ? AcGeCircArc3d(centre, -normal, xAxis, radius, -end, -start)
        : AcGeCircArc3d(centre, normal, xAxis, radius, start, end);
    return Created(CAD_EntAddArc3d(&add, &geometry, nullptr, &property, nullptr));
}

int ReadEllipse(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& ellipse = static_cast<const AcDbEllipse&>(entity);
    const AcGePoint3d centre = DwgImportFlatten(ellipse.center());
    const double scale = DwgImportState().scale;
    // The major axis is a vector from the centre, not a point, so it is only scaled and does not
    // go through DwgImportFlatten.
    const AcGeVector3d major = ellipse.majorAxis() * scale;
    const double ratio = ellipse.radiusRatio();
    const AcGeVector3d normal = ellipse.normal();
    const double majorRadius = major.length();
    // The ratio is minor to major radius and must lie above 0 and at most 1; a ratio of 1 is
    // accepted and gives equal radii. Bad geometry is reported here, whereas the line, circle and
    // arc readers return 0 silently for theirs.
    if (!Finite(centre) || !Finite(major) || !Finite(normal) || !std::isfinite(ratio) || ratio <= 0.0 ||
        ratio > 1.0 || majorRadius <= kTolerance || normal.length() <= kTolerance) {
        // The ellipse cannot be made ("Memory allocation failed.").
        CAD_MsgDispatch(0x9820, 8662);
        return 0;
    }
    // The order of the cross product puts the minor axis a quarter turn counterclockwise from the
    // major one about the normal: normal (0, 0, 1) and major (4, 0, 0) give (0, 1, 0). Swapping
    // the operands would reverse the sense in which the angles run. With ratio 0.5 the radii are 4
    // and 2.
    const AcGeVector3d minor = normal.normal().crossProduct(major).normal();
    const AcGeEllipArc3d arc(centre, major.normal(), minor, majorRadius, majorRadius * ratio, ellipse.startAngle(),
        ellipse.endAngle());
    KtDwgAddDrawing add(dwg);
    return Created(CAD_EntAddEllipse(&add, &arc, nullptr, &property, nullptr));
}

// Used for point entities and for leader arrowheads. The position must already be flattened; the
// rotation is handed on as a KtGeAngle.
int AddMarker(KtDwg& dwg, int shape, const AcGePoint3d& at, double rotation, KtProperty& property)
{
    if (!Finite(at) || !std::isfinite(rotation))
        return 0;
    KtGeMarker marker;
    marker.m_type = shape;
    marker.SetPosition(at);
    marker.SetRotation(KtGeAngle(rotation));
    KtDwgAddDrawing add(dwg);
    return Created(CAD_EntAddMarker(&add, &marker, nullptr, &property, nullptr));
}

int ReadPoint(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& point = static_cast<const AcDbPoint&>(entity);
    return AddMarker(dwg, kMarkerPoint, DwgImportFlatten(point.position()), point.ecsRotation(), property);
}

// Checks every vertex before the polygon is opened, so a bad one leaves nothing half built. Fewer
// than two points give 0. The flags decide whether the result is closed, a spline or a plain open
// path.
int AddPoly(KtDwg& dwg, const std::vector<AcGePoint3d>& points, unsigned flags, const KtProperty& property)
{
    if (points.size() < 2)
        return 0;
    for (const AcGePoint3d& p : points)
        if (!Finite(p))
            return 0;
    KtDwgPolyDrawing drawing(dwg);
    KtMakePoly make;
    make.open(&drawing, flags, &property, 1);
    for (const AcGePoint3d& p : points)
        make.add(KtGePoint3d(p));
    // The polygon counts as created only if closing it succeeds; adding points alone proves
    // nothing.
    return make.close() ? 1 : 0;
}

// A solid's or trace's fill: pattern 1 (solid) with the palette row
// nearest the entity's own colour, line style 0.
void SolidFill(KtDwg& dwg, const AcDbEntity& entity, KtProperty& property)
{
    DwgEntityProperty(dwg, entity, property, true);
    // Comes after the property transfer so that line style 0 stands whatever the transfer wrote.
    property.SetPenStyle(&dwg, 0);
}

// Common to solids and traces: reads all four corners, then lists them in the given order as a
// closed, filled polygon. If one corner cannot be read the entity gives 0, and the property is not
// yet touched.
int ReadCorners(const AcDbEntity& entity, KtProperty& property, KtDwg& dwg, const int (&order)[4], bool dropThird)
{
    const auto& corners = static_cast<const AcDbCornersEntity&>(entity);
    AcGePoint3d p[4];
    for (int i = 0; i < 4; ++i)
        if (corners.getPointAt(i, p[i]) != Acad::eOk)
            return 0;
    std::vector<AcGePoint3d> points;
    for (int i : order) {
        // A triangular solid repeats its third corner as the fourth. Corners (0,0), (4,0), (0,3),
        // (0,3) are listed as 0, 1, 3, and the repeated corner 2 is left out, giving three
        // vertices. The comparison uses file coordinates, before flattening.
        if (dropThird && i == 2 && Same(p[2], p[3]))
            continue;
        points.push_back(DwgImportFlatten(p[i]));
    }
    SolidFill(dwg, entity, property);
    return AddPoly(dwg, points, KtGePoly::kClosed, property);
}

int ReadSolid(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    // The file stores the corners in a zigzag, so the last two are swapped to walk the outline:
    // (0,0), (1,0), (0,1), (1,1) becomes (0,0), (1,0), (1,1), (0,1). Plain order would make a bow
    // tie.
    static const int order[4] = {0, 1, 3, 2};
    return ReadCorners(entity, property, dwg, order, true);
}

int ReadTrace(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    // The same outline as a solid's, walked the other way round. Coinciding corners are kept, so a
    // trace always passes four points on.
    static const int order[4] = {0, 2, 3, 1};
    return ReadCorners(entity, property, dwg, order, false);
}

int ReadLeader(const AcDbEntity& entity, KtProperty& property, AcDbDatabase&, KtDwg& dwg)
{
    const auto& leader = static_cast<const AcDbLeader&>(entity);
    std::vector<AcGePoint3d> points;
    for (const AcGePoint3d& p : leader.vertices())
        points.push_back(DwgImportFlatten(p));
    int made = AddPoly(dwg, points, leader.isSplined() ? KtGePoly::kSpline : 0u, property);
    // The arrowhead is a separate marker, added only once the path exists, so a refused path does
    // not leave a lone arrowhead behind.
    if (made && leader.hasArrowHead() && points.size() >= 2) {
        const int shape = dwg.Variables().LeaderMarker;
        // Points from the second vertex back to the first as the base of the angle, measured from
        // tip to tail: a leader from (0,0) to (0,5) gives a rotation of pi/2.
        const double rotation = std::atan2(points[1].y - points[0].y, points[1].x - points[0].x);
        // The result is ignored on purpose of the count: the leader counts as one created entity
        // even when its marker is refused.
        AddMarker(dwg, shape, points[0], rotation, property);
    }
    return made;
}

// The name and the reader of a row belong together: readers cast the entity to their class without
// checking, so a wrong pairing would read the wrong type. Only Reader rows carry a function, so
// the handling must be looked at before calling it.
const KtDwgImportRoute kRoutes[] = {
    {"AcDbLine", KtDwgImportHandling::Reader, &ReadLine},
    {"AcDbRay", KtDwgImportHandling::Reader, &ReadRay},
    {"AcDbXline", KtDwgImportHandling::Reader, &ReadXline},
    {"AcDbArc", KtDwgImportHandling::Reader, &ReadArc},
    {"AcDbCircle", KtDwgImportHandling::Reader, &ReadCircle},
    {"AcDbEllipse", KtDwgImportHandling::Reader, &ReadEllipse},
    {"AcDbLeader", KtDwgImportHandling::Reader, &ReadLeader},
    {"AcDbPoint", KtDwgImportHandling::Reader, &ReadPoint},
    {"AcDbSolid", KtDwgImportHandling::Reader, &ReadSolid},
    {"AcDbTrace", KtDwgImportHandling::Reader, &ReadTrace},
    {"AcDb2dPolyline", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDb3dPolyline", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbPolyline", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbSpline", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbPolyFaceMesh", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbPolygonMesh", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbText", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbMText", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbAttributeDefinition", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDb2LineAngularDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDb3PointAngularDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbAlignedDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbDiametricDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbOrdinateDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbRadialDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbRotatedDimension", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbHatch", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbMline", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbBlockReference", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbMInsertBlock", KtDwgImportHandling::NotBuilt, nullptr},
    {"AcDbFace", KtDwgImportHandling::Dropped, nullptr},
    {"AcDb3dSolid", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbBody", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbRegion", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbBlockBegin", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbBlockEnd", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbFaceRecord", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbFcf", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbOleFrame", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbOle2Frame", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbSequenceEnd", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbShape", KtDwgImportHandling::Accepted, nullptr},
    {"AcDb2dVertex", KtDwgImportHandling::Accepted, nullptr},
    {"AcDb3dPolylineVertex", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbPolyFaceMeshVertex", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbPolygonMeshVertex", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbViewport", KtDwgImportHandling::Accepted, nullptr},
    {"AcDbProxyEntity", KtDwgImportHandling::Accepted, nullptr},
};

} // namespace

std::span<const KtDwgImportRoute> DwgImportRoutes()
{
    return kRoutes;
}

// Compares the whole name, case included, and does not try base classes. The pointer leads into
// the static table: it stays valid and must not be freed.
const KtDwgImportRoute* DwgImportRouteOf(const char* className)
{
    if (!className)
        return nullptr;
    for (const KtDwgImportRoute& route : kRoutes)
        if (std::strcmp(route.className, className) == 0)
            return &route;
    return nullptr;
}
