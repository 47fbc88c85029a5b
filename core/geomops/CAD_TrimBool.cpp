// The boolean trim of regions.
#include "core/geomops/CAD_TrimBool.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::int32_t kTypeCurve = 7;
constexpr unsigned kMaxLoops = 20;
constexpr unsigned kMsgTooManyFlags = 0x9820;
constexpr std::uint32_t kResultSimple = 0x400;
constexpr std::uint32_t kResultHoles = 0x800;
constexpr double kBulgeZero = 1e-6;

// False for an unknown mode, with type left unset, so the result has to be tested before type is
// used.
bool ClipType(int mode, KtGePolyBoolean::EClipType& type)
{
    switch (mode) {
    case kTrimBoolIntersect:
        type = KtGePolyBoolean::kIntersection;
        return true;
    case kTrimBoolUnion:
        type = KtGePolyBoolean::kUnion;
        return true;
    case kTrimBoolDifference:
        type = KtGePolyBoolean::kDifference;
        return true;
    default:
        return false;
    }
}

// The reverse of ModeOfCommand, used to look up the command's name for the message about too many
// vertices.
int CommandOfMode(int mode)
{
    switch (mode) {
    case kTrimBoolUnion:
        return kCmdTrimUnion;
    case kTrimBoolIntersect:
        return kCmdTrimIntersect;
    default:
        return kCmdTrimDifference;
    }
}

int ModeOfCommand(int commandId)
{
    switch (commandId) {
    case kCmdTrimUnion:
        return kTrimBoolUnion;
    case kCmdTrimIntersect:
        return kTrimBoolIntersect;
    case kCmdTrimDifference:
        return kTrimBoolDifference;
    // Negative marks a command that is no boolean trim; CAD_TrimBoolMath refuses it.
    default:
        return -1;
    }
}

// Whether a closed outline of count points can hold an area: three points,
// or two joined by at least one arc (a circle or a half disc drawn with two
// vertices).
bool EnclosesArea(std::uint32_t count, const KtGeVertex* vertices)
{
    if (count >= 3)
        return true;
    if (count < 2 || !vertices)
        return false;
    return std::fabs(vertices[0].bulge) >= kBulgeZero || std::fabs(vertices[1].bulge) >= kBulgeZero;
}

bool Finite(const KtGePoly& p)
{
    // The point and area tests come first, so an outline that cannot enclose anything is refused
    // before its corners are read.
    if (!p.m_points || !EnclosesArea(p.m_count, p.hasVertexData() ? p.m_vertices : nullptr))
        return false;
    for (std::uint32_t i = 0; i < p.m_count; ++i) {
        const KtGePoint3d& q = p.m_points[i];
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return false;
        if (p.hasVertexData()) {
            const KtGeVertex& v = p.m_vertices[i];
            if (!std::isfinite(v.bulge))
                return false;
        }
    }
    return true;
}

// Tests the result after it has been turned back from the working plane, as that last step can
// overflow too.
bool FinitePolygon(const KtGePolygon& p)
{
    for (unsigned i = 0; i < p.NumberPoints(); ++i) {
        const KtGePoint3d& q = *p.Point(i);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return false;
    }
    if (const KtGeVertex* v = p.Vertices())
        for (unsigned i = 0; i < p.NumberPoints(); ++i)
            if (!std::isfinite(v[i].bulge) || !std::isfinite(v[i].startWidth) || !std::isfinite(v[i].endWidth))
                return false;
    return true;
}

// A region's outline: a spline or fitted polyline by its computed curve, any
// other by its own geometry. The points are copied, so the curve's cache can
// go at once.
bool Outline(KtDbPoly* region, std::vector<KtGePoint3d>& points, std::vector<KtGeVertex>& vertices, KtGePoly& out)
{
    // Only the vertices are cleared here; points is expected to come in empty, since the curve
    // branch takes an empty vector as the sign that no curve was computed. On success out points
    // into both vectors, which must outlive it and not be resized.
    vertices.clear();
    if (CAD_EntGetType(region) == kTypeCurve) {
        std::uint32_t count = 0;
        const KtGePoint3d* curve = region->GetCurvePts(0.0, count);
        if (curve && count)
            points.assign(curve, curve + count);
        region->ClearCurvePts();
        if (points.empty())
            return false;
        // The sampled points already follow the arcs, so the curve's outline needs no vertex
        // records, only the closed flag.
        out = KtGePoly();
        out.m_flags = KtGePoly::kClosed;
    } else {
        KtGePoly poly;
        if (!region->GetPOLY(poly) || !poly.m_points)
            return false;
        points.assign(poly.m_points, poly.m_points + poly.m_count);
        if (poly.hasVertexData())
            vertices.assign(poly.m_vertices, poly.m_vertices + poly.m_count);
        out = poly;
    }
    // out was copied from the region's own record, so its count and pointers are now turned to the
    // copies.
    out.m_count = static_cast<std::uint32_t>(points.size());
    out.m_points = points.data();
    out.m_vertices = vertices.empty() ? nullptr : vertices.data();
    // Keeps the flag in step with the array, as hasVertexData() decides whether records are read.
    if (vertices.empty())
        out.m_flags &= ~KtGePoly::kHasVertexData;
    return true;
}

int VertexLimit()
{
    const std::int64_t limit = CAD_TrimMaxVertices();
    // Clamped before narrowing: a setting of 5,000,000,000 becomes 2,147,483,647 and does not wrap
    // to another number.
    return limit > 0x7fffffff ? 0x7fffffff : static_cast<int>(limit);
}

} // namespace

int CAD_GeoPolyBoolean(KtDwg* dwg, const KtGePoly& first, const KtGePoly& second, int mode, int reconstructArcs,
    KtGePolygon& out)
{
    KtGePolyBoolean::EClipType type;
    if (!dwg || !ClipType(mode, type) || !Finite(first) || !Finite(second))
        return 0;
    const int limit = VertexLimit();
    // Also keeps a negative limit from turning into a huge unsigned one below.
    if (limit <= 0)
        return 0;
    KtGePolyBoolean boolean;
    boolean.SetMaxPolyLoops(kMaxLoops);
    boolean.SetMaxPolyPoints(static_cast<unsigned>(limit));
    const KtDbDrawing* host = dwg->EntityHost();
    const int segments = host ? host->EllipseSegments() : 36;
    // Held between 2 and 4096: 1 becomes 2, and 5000 becomes 4096.
    boolean.SetMaxBulgeSegments(static_cast<unsigned>(segments < 2 ? 2 : segments > 4096 ? 4096 : segments));
    boolean.SetReconstructArcs(reconstructArcs ? 1 : 0);

    // The boolean is worked out in the plane of the current UCS normal, and the result is turned
    // back with the inverse matrix.
    AcGeMatrix3d toPlane;
    KtGePolygon::Make3dTo2dMatrix(dwg->UCSNormal(), toPlane);
    KtGePolygon a(first), b(second);
    if (b.NumberPoints() == 0 || a.NumberPoints() == 0)
        return 0;
    a *= toPlane;
    b *= toPlane;
    // Both outlines are flattened to the height of the second one's first point. With heights 5
    // and 2 in the plane's coordinates, the result lies at 2, so the first region is projected
    // onto the second's level.
    const double height = b.Point(0)->z;
    for (KtGePolygon* p : {&a, &b})
        for (unsigned i = 0; i < p->NumberPoints(); ++i)
            p->Point(i)->z = height;
    KtGePolygon result;
    const int done = boolean.Process(type, a, b, result);
    if (!done || result.NumberPoints() == 0)
        return 0;
    // Gives points made by the boolean the common height as well, before the way back.
    for (unsigned i = 0; i < result.NumberPoints(); ++i)
        result.Point(i)->z = height;
    result *= toPlane.inverse();
    if (!FinitePolygon(result))
        return 0;
    // Assigned only after the last test, so a refused call leaves out as it was.
    out = result;
    return done;
}

// On success the point and vertex arrays in out are allocated with new[] and belong to the caller,
// who has to release them with delete[]. On 0, out is not touched. Arcs are not rebuilt here,
// unlike in CAD_TrimBoolRegions.
int CAD_GeoPolyBooleanToPoly(KtDwg* dwg, const KtGePoly& first, const KtGePoly& second, int mode, KtGePoly* out)
{
    if (!out)
        return 0;
    KtGePolygon result;
    if (!CAD_GeoPolyBoolean(dwg, first, second, mode, 0, result))
        return 0;
    const unsigned n = result.NumberPoints();
    auto* points = new KtGePoint3d[n];
    for (unsigned i = 0; i < n; ++i)
        points[i] = *result.Point(i);
    KtGeVertex* vertices = nullptr;
    std::uint32_t flags = kResultSimple;
    if (const KtGeVertex* v = result.Vertices()) {
        vertices = new KtGeVertex[n];
        for (unsigned i = 0; i < n; ++i)
            vertices[i] = v[i];
        flags = (result.NumberHoles() > 0 ? kResultHoles : kResultSimple) | KtGePoly::kHasVertexData;
    }
    *out = KtGePoly();
    out->m_flags = flags;
    out->m_count = n;
    out->m_points = points;
    out->m_vertices = vertices;
    return 1;
}

// Adds the combined region as a new entity and leaves both sources in the drawing; removing them
// is left to the caller, as CAD_TrimBoolMath does.
int CAD_TrimBoolRegions(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int mode, KtDbEntity** out)
{
    if (out)
        *out = nullptr;
    if (!dwg || !first || !second)
        return 0;
    // Declared before a and b are filled because those records point into these vectors until the
    // boolean is done.
    std::vector<KtGePoint3d> p1, p2;
    std::vector<KtGeVertex> v1, v2;
    KtGePoly a, b;
    if (!Outline(first, p1, v1, a) || !Outline(second, p2, v2, b))
        return 0;
    KtGePolygon result;
    if (!CAD_GeoPolyBoolean(dwg, a, b, mode, 1, result))
        return 0;
    const unsigned n = result.NumberPoints();
    // The boolean can return a sliver of two points; without an arc it has no area and is not
    // worth an entity.
    if (!EnclosesArea(n, result.Vertices()))
        return 0;
    if (static_cast<std::int64_t>(n) > CAD_TrimMaxVertices()) {
        // The result would be cut off at the vertex limit: not made at all.
        char name[32] = "";
        if (KtAppCommands* commands = KtGetAppCommands())
            commands->GetCommandString(CommandOfMode(mode), 0, name, sizeof name, nullptr, 5);
        CAD_MsgDispatch(kMsgTooManyFlags, kIdsCannotPerformTooManyVertices, name);
        return 0;
    }
    std::vector<KtGePoint3d> points(result.Points(), result.Points() + n);
    std::vector<KtGeVertex> vertices;
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed;
    if (const KtGeVertex* v = result.Vertices()) {
        vertices.assign(v, v + n);
        record.m_flags |= KtGePoly::kHasVertexData;
    }
    record.m_flags |= result.NumberHoles() > 0 ? kResultHoles : kResultSimple;
    record.m_count = n;
    record.m_points = points.data();
    record.m_vertices = vertices.empty() ? nullptr : vertices.data();

    // The new region takes the second region's properties, whatever the mode; the highlight bit is
    // removed so that it does not start out highlighted.
    KtProperty property(second->Property());
    property.SetMode(property.Mode() & ~KtProperty::kModeHighlight);
    KtDwgAddDrawing adder(*dwg);
    KtDbEntity* made = nullptr;
    if (CAD_EntAddPoly(&adder, &record, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return 0;
    if (out)
        *out = made;
    return 1;
}

int CAD_TrimBoolMath(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int commandId, KtDbEntity** out)
{
    if (out)
        *out = nullptr;
    const int mode = ModeOfCommand(commandId);
    // A region cannot be combined with itself: both sources are deleted below, which would delete
    // the same entity twice.
    if (!dwg || !first || !second || first == second || mode < 0)
        return 0;
    // Opened before the new region is added, so a later failure can take that region back along
    // with the deletions.
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDbEntity* made = nullptr;
    if (!CAD_TrimBoolRegions(dwg, first, second, mode, &made) || !made)
        return pass.Fail();
    // Both sources are erased and deleted only once the new region exists.
    CAD_TrimErase(dwg, first);
    CAD_TrimErase(dwg, second);
    first->Delete(0);
    second->Delete(0);
    // The clean-up runs with the sources already deleted, so its failure has to go through the
    // pass to bring them back.
    if (!CAD_CleanPoly(dwg, made, 1, 0))
        return pass.Fail(); // the clean-up left nothing to take the regions' place
    CAD_TrimRender(dwg, made);
    // Handed out only after the clean-up succeeded; on the failures above the caller's pointer
    // stays null.
    if (out)
        *out = made;
    return pass.Commit();
}
