#include "core/edit/CAD_AddRoof2D.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/AecRoofCreate.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtNumberSettings.h"
#include "core/util/KtStatus.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeRingArea.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// An open footprint closes where its first segment crosses its last.
constexpr unsigned kCrossingWithinBoth = 0x303;
constexpr unsigned kMinOpenPoints = 5;
// The width of a wide outline counts from its middle; the roof starts just
// outside its outer side.
constexpr double kOuterSideMargin = 1e-6;
// The light in plan: faces turned towards it are drawn darkest.
constexpr double kLightX = 1.0;
constexpr double kLightY = -0.6;
// The fill the faces take: a solid colour, white by default.
constexpr std::int32_t kSolidFill = 1;
constexpr std::int32_t kDefaultFaceColour = 7;
// The pen of the faces' outlines: colour 0, width 0, style 0.
constexpr std::int32_t kFacePenRow = 0;
// One edge slope per footprint vertex.
constexpr int kSlopesPerVertex = 1;
constexpr int kIncludeVertical = 1;
// A normal shorter than this belongs to a face without area.
constexpr double kNoArea = 1e-12;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The footprint as a closed outline: its points, whether it carries vertex
// records, and the start width of its first vertex.
struct Footprint {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    std::uint32_t flags = 0;
    double firstStartWidth = 0;
};

// Two points closer than this in each coordinate are one.
constexpr double kSamePoint = 1e-6;
// Segments whose turn has a sine below this run on in one line.
constexpr double kStraightTurn = 1e-9;

bool SamePoint(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::abs(a.x - b.x) < kSamePoint && std::abs(a.y - b.y) < kSamePoint;
}

// Whether b lies on the way from a on to c, the plan turn at b none.
bool RunsOn(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const double cross = ux * vy - uy * vx;
    return ux * vx + uy * vy > 0 && std::abs(cross) <= kStraightTurn * std::hypot(ux, uy) * std::hypot(vx, vy);
}

// Takes doubled points and the points inside straight runs out of the
// working copy (the picked entity keeps them): they add nothing to the
// outline, and the crossing test would take two edges running on in one
// line for edges that overlap. A bulged segment keeps its ends.
void DropRedundantVertices(Footprint& f)
{
    const bool records = !f.vertices.empty();
    const auto straight = [&](size_t i) {
        return !records || std::abs(f.vertices[i].bulge) < KtGeVertex::kBulgeTol;
    };
    std::vector<size_t> kept;
    kept.reserve(f.points.size());
    const auto redundant = [&](size_t before, size_t at, size_t after) {
        return straight(before) && straight(at) && RunsOn(f.points[before], f.points[at], f.points[after]);
    };
    for (size_t i = 0; i < f.points.size(); ++i) {
        if (!kept.empty() && SamePoint(f.points[kept.back()], f.points[i])) {
            // The segment from the doubled point goes on from its twin.
            if (records)
                f.vertices[kept.back()].bulge = f.vertices[i].bulge;
            continue;
        }
        while (kept.size() >= 2 && redundant(kept[kept.size() - 2], kept.back(), i))
            kept.pop_back();
        kept.push_back(i);
    }
    // Around the closing segment.
    size_t first = 0;
    while (kept.size() - first > 3) {
        const size_t last = kept.back();
        if (SamePoint(f.points[last], f.points[kept[first]]) ||
            redundant(kept[kept.size() - 2], last, kept[first]))
            kept.pop_back();
        else if (redundant(last, kept[first], kept[first + 1]))
            ++first;
        else
            break;
    }
    if (first == 0 && kept.size() == f.points.size())
        return;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    for (size_t k = first; k < kept.size(); ++k) {
        points.push_back(f.points[kept[k]]);
        if (records)
            vertices.push_back(f.vertices[kept[k]]);
    }
    f.points = std::move(points);
    f.vertices = std::move(vertices);
}

// Reads poly's geometry into a copy of the caller's; false when the poly
// cannot be a footprint (a curve, an open one without crossing ends, too
// few or non-finite points, holes, crossing edges).
bool ReadFootprint(const KtDbPoly& poly, Footprint& out)
{
    const std::uint32_t count = poly.VertexCount();
    out.points.resize(count);
    out.vertices.resize(count);
    KtGePoly record;
    record.m_points = out.points.data();
    record.m_vertices = out.vertices.data();
    record.m_count = count;
    if (!poly.GetPOLY(record) || record.m_count != count)
        return false;
    out.flags = record.m_flags;
    if (out.flags & (KtGePoly::kSpline | KtGePoly::kFittedCurve))
        return false;
    if (!(out.flags & KtGePoly::kHasVertexData))
        out.vertices.clear();
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p))
            return false;
    if (!(out.flags & KtGePoly::kClosed)) {
        const size_t n = out.points.size();
        if (n < kMinOpenPoints)
            return false;
        KtGePoint3d crossing;
        if (KtGe::Intersect(out.points[0], out.points[1], out.points[n - 2], out.points[n - 1], &crossing)
            != kCrossingWithinBoth)
            return false;
        out.points[0] = KtGePoint3d(crossing.x, crossing.y, 0.0);
        out.points.pop_back();
        if (!out.vertices.empty())
            out.vertices.pop_back();
        out.flags |= KtGePoly::kClosed;
    }
    if (!out.vertices.empty()) {
        out.firstStartWidth = out.vertices[0].startWidth;
        for (size_t i = 1; i < out.vertices.size(); ++i)
            if (out.vertices[i].flags & KtGeVertex::kLoopHeader)
                return false; // a hole
    }
    DropRedundantVertices(out);
    if (out.points.size() < 3)
        return false;
    KtGePoly closed;
    closed.m_flags = out.flags;
    closed.m_count = static_cast<std::uint32_t>(out.points.size());
    closed.m_points = out.points.data();
    closed.m_vertices = out.vertices.empty() ? nullptr : out.vertices.data();
    if (!closed.m_vertices)
        closed.m_flags &= ~KtGePoly::kHasVertexData;
    const KtGePolygon polygon(closed);
    return polygon.NumberHoles() == 0 && !polygon.IsSelfIntersecting();
}

// The footprint grown outward by overhang (s: +1 counter-clockwise, -1
// clockwise); false when it cannot be grown, or when the grown outline
// folds, crosses itself or turns over (a notch narrower than twice the
// overhang, an overhang as deep as the footprint is wide).
bool GrowFootprint(const Footprint& footprint, double s, double overhang, std::vector<KtGePoint3d>& grown)
{
    const std::uint32_t count = static_cast<std::uint32_t>(footprint.points.size());
    // A mitred offset has no more corners than its source.
    const std::uint32_t capacity = 2 * count + 2;
    std::vector<KtGePoint3d> points(capacity);
    std::vector<KtGeVertex> vertices(capacity);
    KtGePoly source;
    source.m_flags = footprint.flags;
    source.m_count = count;
    source.m_points = const_cast<KtGePoint3d*>(footprint.points.data());
    source.m_vertices = footprint.vertices.empty() ? nullptr : const_cast<KtGeVertex*>(footprint.vertices.data());
    if (!source.m_vertices)
        source.m_flags &= ~KtGePoly::kHasVertexData;
    KtGePoly out;
    out.m_points = points.data();
    out.m_vertices = vertices.data();
    out.m_count = capacity;
    if (!CAD_OffsetPoly(source, s * overhang, 1.0, &out, capacity) || out.m_count < 3 || out.m_count > capacity)
        return false;
    grown.assign(points.begin(), points.begin() + out.m_count);
    for (const KtGePoint3d& p : grown)
        if (!Finite(p))
            return false;
    const double area = KtGeTwiceRingArea(grown);
    if (!std::isfinite(area) || area * s <= 0)
        return false;
    const KtGePolygon polygon(grown.data(), static_cast<unsigned>(grown.size()));
    return !polygon.IsSelfIntersecting();
}

// The faces of the roof over outline, every edge at angle from the eave;
// false when the generator computes none, reports an error, or gives a
// point that is not a number.
bool ComputeFaces(const std::vector<KtGePoint3d>& outline, double angle, std::vector<std::vector<KtGePoint3d>>& faces)
{
    const int n = static_cast<int>(outline.size());
    AecRoofCreate roof;
    if (!roof.RoofCreate(n))
        return false;
    for (int k = 0; k <= n; ++k) {
        // The last point closes the outline on its first; the generator
        // drops it as a double.
        const KtGePoint3d& p = outline[static_cast<size_t>(k % n)];
        if (!roof.AddPoint(_RoofPoint{p.x, p.y, p.z}, k, kSlopesPerVertex) ||
            !roof.AddSlope(angle, kRoofEaveHeight))
            return false;
    }
    if (roof.CalcRoof() != 1 || roof.getError() != kAecRoofErrNone || !roof.initRoofOk())
        return false;
    _PlateRoof plate{};
    while (roof.GetRoofPlate(plate, kIncludeVertical)) {
        if (!plate.points || plate.n < 2)
            continue;
        std::vector<KtGePoint3d> face;
        face.reserve(static_cast<size_t>(plate.n) + 1);
        for (int i = 0; i <= plate.n; ++i) {
            const _RoofPoint& q = plate.points[i];
            const KtGePoint3d p(q.x, q.y, q.z);
            if (!Finite(p))
                return false;
            face.push_back(p);
        }
        faces.push_back(std::move(face));
    }
    return roof.getError() == kAecRoofErrNone;
}

// The unit normal of a face by Newell's sums over all its points (upwards
// for a counter-clockwise face); false for a face without area.
bool FaceNormal(const std::vector<KtGePoint3d>& face, double& nx, double& ny)
{
    double x = 0, y = 0, z = 0;
    const size_t n = face.size();
    for (size_t i = 0; i < n; ++i) {
        const KtGePoint3d& a = face[i];
        const KtGePoint3d& b = face[(i + 1) % n];
        x += (a.y - b.y) * (a.z + b.z);
        y += (a.z - b.z) * (a.x + b.x);
        z += (a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!std::isfinite(length) || length < kNoArea)
        return false;
    nx = x / length;
    ny = y / length;
    return true;
}

// The face property from the caller's: a solid fill (colour 7 when the
// property had another fill, or none was given) and the pen of colour 0.
KtProperty FaceProperty(KtDwg& drawing, const KtProperty* property)
{
    KtProperty out;
    if (property) {
        out = *property;
        if (out.PatternMethod() != kSolidFill)
            out.SetPattern(kSolidFill, kDefaultFaceColour);
    } else {
        out.SetToDefault(&drawing);
        out.SetPattern(kSolidFill, kDefaultFaceColour);
    }
    out.SetPen(&drawing, kFacePenRow, kFacePenRow, kFacePenRow);
    return out;
}

// Whether the cleaned copy holds other geometry than the footprint.
bool Differs(const KtDbPoly& a, const KtDbPoly& b)
{
    if (a.VertexCount() != b.VertexCount() || a.PolyFlags() != b.PolyFlags())
        return true;
    const KtGePoint3d* pa = a.Points();
    const KtGePoint3d* pb = b.Points();
    for (std::uint32_t i = 0; pa && pb && i < a.VertexCount(); ++i)
        if (pa[i] != pb[i])
            return true;
    return false;
}

} // namespace

double KtRoofShadeFactor(double nx, double ny)
{
    return (KtGeAngle::kPi / 2 - (nx * kLightX + ny * kLightY)) / KtGeAngle::kPi;
}

std::uint32_t KtRoofShade(std::uint32_t rgb, double factor)
{
    const auto scaled = [factor](std::uint32_t byte) {
        return static_cast<std::uint32_t>(static_cast<double>(byte) * factor);
    };
    return scaled(rgb & 0xFF) | (scaled((rgb >> 8) & 0xFF) << 8) | (scaled((rgb >> 16) & 0xFF) << 16);
}

double KtRoofDefaultOverhang()
{
    return KtNumberSetting(kMeasurementSystem) != 0 ? kRoofOverhangInches : kRoofOverhangMetric;
}

int CAD_AddRoof2D(KtDwg* drawing, KtDbEntity* footprint, const KtProperty* property, const double* overhang,
                  KtGeAngle angle, bool ungrouped)
{
    auto* poly = dynamic_cast<KtDbPoly*>(footprint);
    if (!drawing || !poly)
        return kRoofNotAdded;
    const double slope = static_cast<double>(angle);
    if (!std::isfinite(slope))
        return kRoofNotAdded;

    // The clean-up works on a copy: a footprint that is refused stays as it
    // was; an accepted one takes the cleaned geometry in the roof's step.
    std::unique_ptr<KtDbEntity> copyOwner = poly->Copy();
    auto* cleaned = dynamic_cast<KtDbPoly*>(copyOwner.get());
    if (!cleaned)
        return kRoofNotAdded;
    cleaned->SetDwg(nullptr);
    // The clean-up deletes a polyline of which nothing remains: such a
    // footprint is refused before, so that the copy stays this function's.
    KtGePoly before;
    if (!cleaned->GetPOLY(before) || !CAD_CleanPolyGeometry(before, 0).remains)
        return kRoofNotAdded;
    if (!CAD_CleanPoly(nullptr, cleaned, 0, 0))
        return kRoofNotAdded;

    Footprint shape;
    if (!ReadFootprint(*cleaned, shape))
        return kRoofNotAdded;

    double o = overhang ? *overhang : KtRoofDefaultOverhang();
    if (!shape.vertices.empty())
        o += shape.firstStartWidth / 2 + kOuterSideMargin;
    if (!std::isfinite(o))
        return kRoofNotAdded;

    const double area = KtGeTwiceRingArea(shape.points);
    if (!std::isfinite(area) || area == 0)
        return kRoofNotAdded;
    const double s = area > 0 ? 1.0 : -1.0;
    std::vector<KtGePoint3d> grown;
    if (!GrowFootprint(shape, s, o, grown))
        return kRoofNotAdded;

    std::vector<std::vector<KtGePoint3d>> faces;
    if (!ComputeFaces(grown, slope, faces) || faces.empty())
        return kRoofNotAdded;

    KtProperty faceProperty = FaceProperty(*drawing, property);
    KtTbl_PALETTE* palette = KtTblPaletteOf(drawing);
    PfColorRef base = palette ? palette->GetRGB(faceProperty.PatternIndex()) : kColorNone;
    if (base == kColorNone) {
        // A colour row the palette does not hold: the faces are shades of white.
        faceProperty.SetPattern(kSolidFill, kDefaultFaceColour);
        base = palette ? palette->GetRGB(kDefaultFaceColour) : kColorNone;
        if (base == kColorNone)
            base = PfRgb(255, 255, 255);
    }

    // The polygons first: a face that cannot be made is skipped, and when
    // none can be made nothing is added.
    std::vector<std::unique_ptr<KtDbPoly>> made;
    const KtGeMatrix3d flatten = KtGeMatrix3d::scaling(1.0, 1.0, 0.0, AcGePoint3d(0, 0, 0));
    for (std::vector<KtGePoint3d>& face : faces) {
        double nx = 0, ny = 0;
        if (!FaceNormal(face, nx, ny))
            continue;
        nx *= s;
        ny *= s;
        const double factor = KtRoofShadeFactor(nx, ny);
        KtProperty shaded = faceProperty;
        const int row = palette ? palette->FindClosestRow(KtRoofShade(base, factor)) : -1;
        if (row >= 0)
            shaded.SetPattern(kSolidFill, row);
        KtGePoly record;
        record.m_flags = KtGePoly::kClosed;
        record.m_count = static_cast<std::uint32_t>(face.size());
        record.m_points = face.data();
        record.m_width = 0;
        auto entity = std::make_unique<KtDbPoly>();
        if (entity->SetPOLY(record) != KT_STATUS_OK)
            continue;
        entity->SetProperty(shaded);
        entity->TransformBy(flatten);
        made.push_back(std::move(entity));
    }
    KtDbDrawing* host = drawing->EntityHost();
    if (made.empty() || !host)
        return kRoofNotAdded;

    if (Differs(*poly, *cleaned)) {
        // The whole record (count and flags too), borrowing the copy's arrays.
        KtGePoly record;
        if (!cleaned->GetPOLY(record))
            return kRoofNotAdded;
        KtDwgAddDrawing adder(*drawing);
        if (CAD_EntSetPoly(&adder, poly, &record) != KT_STATUS_OK)
            return kRoofNotAdded;
    }

    KtDbList* list = nullptr;
    if (!ungrouped) {
        auto* group = new KtDbGroup;
        group->SetProperty(faceProperty);
        group->AddToDwg(host, nullptr, 0);
        list = group->GetEntList();
    }
    for (std::unique_ptr<KtDbPoly>& entity : made)
        entity.release()->AddToDwg(host, list, 0);
    return kRoofAdded;
}
