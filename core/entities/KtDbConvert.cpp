// The conversions of the entity folder's classes: arcs, circles and ellipses
// into polys, fitted curves and ellipses; inserts into copies of their
// symbol's entities; markers. Polys are made through the maker core/polys
// installs (KtPolyEntities.h), so this folder does not link it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

using kt_curves::ArbitraryX;

constexpr double kTwoPi = KtGeAngle::kTwoPi;
constexpr double kPi = KtGeAngle::kPi;
// A pen value that comes from the insert showing the entity.
constexpr std::int32_t kBySymbol = -2;

// A conversion result: a free set holding what it was given, or null when it
// was given nothing.
KtSet* SetOf(std::vector<KtDbEntity*> entities)
{
    if (entities.empty())
        return nullptr;
    auto set = std::make_unique<KtSet>(nullptr, 0, 0);
    set->InitEntArray(entities.size());
    for (KtDbEntity* e : entities)
        set->Add(e);
    return set.release();
}

KtSet* SetOf(KtDbEntity* entity) { return entity ? SetOf(std::vector<KtDbEntity*>{entity}) : nullptr; }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A circle or arc that can be sampled: a finite centre and normal and a
// positive finite radius.
bool Usable(const KtGePoint3d& centre, double radius, const AcGeVector3d& normal)
{
    return Finite(centre) && std::isfinite(radius) && radius > 0.0 && std::isfinite(normal.x)
        && std::isfinite(normal.y) && std::isfinite(normal.z) && normal.length() > 0.0;
}

// The drawing whose variables a free or placed entity follows.
KtDbDrawing* DrawingOf(const KtDbEntity& e)
{
    KtDbDrawing* dwg = e.GetDwg();
    return dwg ? dwg : KtGetEntityAidsHost().ActiveDrawing();
}

// The number of segments sampled curves get, at least 1 and short enough
// that the points fit one poly (MaxVertices).
int SampleSegments(const KtDbEntity& e)
{
    const KtDbDrawing* dwg = DrawingOf(e);
    const int n = dwg ? dwg->EllipseSegments() : 36;
    const int limit = std::max(2, static_cast<int>(KtIni::GetIndex(kMaxVertices))) - 1;
    return std::clamp(n, 1, limit);
}

// The counter-clockwise sweep from start to end, in (0, 2 pi].
double Sweep(double start, double end)
{
    double sweep = std::fmod(end - start, kTwoPi);
    if (sweep <= 0.0)
        sweep += kTwoPi;
    return sweep;
}

// The point at angle a of a circle in the plane of normal, measured from
// the normal's arbitrary X axis.
KtGePoint3d OnCircle(const KtGePoint3d& centre, double radius, const AcGeVector3d& normal, double a)
{
    const AcGeVector3d x = ArbitraryX(normal).normal();
    const AcGeVector3d y = normal.normal().crossProduct(x);
    return KtGePoint3d(centre + x * (radius * std::cos(a)) + y * (radius * std::sin(a)));
}

// A poly record over the given arrays (vertex data when vertices is given).
KtGePoly Record(std::vector<KtGePoint3d>& points, std::vector<KtGeVertex>* vertices, std::uint32_t flags,
    const AcGeVector3d& normal)
{
    KtGePoly poly;
    poly.m_flags = flags | (vertices ? KtGePoly::kHasVertexData : 0u);
    poly.m_count = static_cast<std::uint32_t>(points.size());
    poly.m_points = points.data();
    poly.m_vertices = vertices ? vertices->data() : nullptr;
    poly.setBulgeNormal(normal);
    return poly;
}

// A poly through the points, with like's property; keepPattern false clears
// the pattern. Null when the record is refused.
KtDbEntity* PolyFrom(const KtGePoly& record, const KtDbEntity& like, bool keepPattern)
{
    KtDbEntity* poly = KtMakePolyEntity(record, &like);
    if (poly && !keepPattern)
        poly->SetPattern(0, 0);
    return poly;
}

// The corners of the regular polygon of n sides inscribed in a circle, the
// first on its arbitrary X axis.
std::vector<KtGePoint3d> RegularCorners(const KtGePoint3d& centre, double radius, const AcGeVector3d& normal, int n)
{
    std::vector<KtGePoint3d> corners;
    if (n < 1)
        return corners;
    corners.reserve(static_cast<std::size_t>(n));
    const double step = kTwoPi / n;
    for (int i = 0; i < n; ++i)
        corners.push_back(OnCircle(centre, radius, normal, i * step));
    return corners;
}

} // namespace

// ---- Arc ---------------------------------------------------------------------------------

KtSet* KtDbArc::Convert(int code, std::uint32_t)
{
    if (!Usable(m_center, m_radius, m_normal) || !std::isfinite(double(m_start)) || !std::isfinite(double(m_end)))
        return nullptr;
    const double start = double(m_start);
    const double sweep = Sweep(start, double(m_end));
    switch (code) {
    case kConvertCurveToPoly: {
        std::vector<KtGePoint3d> points;
        std::vector<KtGeVertex> vertices;
        if (sweep > kPi) {
            // Split at the middle: one bulge never spans more than a half turn.
            const double b = std::tan(sweep / 8.0);
            points = {OnCircle(m_center, m_radius, m_normal, start),
                      OnCircle(m_center, m_radius, m_normal, start + sweep / 2.0),
                      OnCircle(m_center, m_radius, m_normal, start + sweep)};
            vertices = {KtGeVertex(b, 0u), KtGeVertex(b, 0u), KtGeVertex()};
        } else {
            points = {OnCircle(m_center, m_radius, m_normal, start),
                      OnCircle(m_center, m_radius, m_normal, start + sweep)};
            vertices = {KtGeVertex(std::tan(sweep / 4.0), 0u), KtGeVertex()};
        }
        return SetOf(PolyFrom(Record(points, &vertices, 0, m_normal), *this, false));
    }
    case kConvertCurveToFitted: {
        const int n = SampleSegments(*this);
        std::vector<KtGePoint3d> points;
        points.reserve(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= n; ++i)
            points.push_back(OnCircle(m_center, m_radius, m_normal, start + i * (sweep / n)));
        return SetOf(PolyFrom(Record(points, nullptr, KtGePoly::kFittedCurve, m_normal), *this, false));
    }
    case kConvertToEllipse: {
        AcGeCircArc3d arc;
        GetARC(arc);
        auto ellipse = std::make_unique<KtDbEllipse>(AcGeEllipArc3d(arc));
        ellipse->SetProperty(Property());
        return SetOf(ellipse.release());
    }
    default:
        return nullptr;
    }
}

// ---- Circle ------------------------------------------------------------------------------

KtSet* KtDbCircle::Convert(int code, std::uint32_t)
{
    if (!Usable(m_center, m_radius, m_normal))
        return nullptr;
    switch (code) {
    case kConvertCurveToPoly: {
        // Two half circles.
        std::vector<KtGePoint3d> points{OnCircle(m_center, m_radius, m_normal, 0.0),
                                        OnCircle(m_center, m_radius, m_normal, kPi)};
        std::vector<KtGeVertex> vertices{KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
        return SetOf(PolyFrom(Record(points, &vertices, KtGePoly::kClosed, m_normal), *this, true));
    }
    case kConvertCurveToFitted: {
        std::vector<KtGePoint3d> corners = RegularCorners(m_center, m_radius, m_normal, SampleSegments(*this));
        const std::uint32_t flags = KtGePoly::kFittedCurve | KtGePoly::kClosed;
        return SetOf(PolyFrom(Record(corners, nullptr, flags, m_normal), *this, true));
    }
    case kConvertToEllipse: {
        AcGeCircArc3d circle;
        GetCIRCLE(circle);
        auto ellipse = std::make_unique<KtDbEllipse>(AcGeEllipArc3d(circle));
        ellipse->SetProperty(Property());
        return SetOf(ellipse.release());
    }
    default:
        return nullptr;
    }
}

// ---- Ellipse -----------------------------------------------------------------------------

KtSet* KtDbEllipse::Convert(int code, std::uint32_t)
{
    const bool closed = isClosed() != 0;
    switch (code) {
    case kConvertCurveToPoly: {
        const KtGePoint3d majorEnd(m_center + m_majorAxis);
        return SetOf(KtMakeEllipticalArcPolyEntity(m_center, majorEnd, m_ratio, m_start, m_end, closed, *this));
    }
    case kConvertCurveToFitted: {
        KtGeEllipArc3d arc;
        if (get(arc) != KT_STATUS_OK)
            return nullptr;
        KtGePoint3dArray outline;
        const int count = arc.GetEllipseOutline(outline, SampleSegments(*this));
        if (count < 2)
            return nullptr;
        std::vector<KtGePoint3d> points(outline.GetData(), outline.GetData() + count);
        const std::uint32_t flags = KtGePoly::kFittedCurve | (closed ? KtGePoly::kClosed : 0u);
        return SetOf(PolyFrom(Record(points, nullptr, flags, m_normal), *this, true));
    }
    default:
        return nullptr;
    }
}

// ---- Insert ------------------------------------------------------------------------------

KtSet* KtDbInsert::Convert(int code, std::uint32_t)
{
    if (code != kConvertInsert && code != kConvertInsert2D && code != kConvertInsert3D)
        return nullptr;
    if (!m_definition)
        return nullptr;
    const bool want3D = code == kConvertInsert3D || (KtGetEntityAidsHost().Is3D() && code != kConvertInsert2D);
    auto usable = [](KtDbList* list) { return list && list->GetCount() > 0; };
    KtDbList* list = m_definition->GetEntList(want3D ? kSymList3D : kSymList2D);
    if (!usable(list) && code == kConvertInsert)
        list = m_definition->GetEntList(want3D ? kSymList2D : kSymList3D);
    if (!usable(list))
        return nullptr;
    KtDbDrawing* dwg = DrawingOf(*this);
    if (!dwg)
        return nullptr;
    std::int32_t colour = 0, width = 0, style = 0;
    dwg->GetActuals(Pen(), &colour, &width, &style);
    const bool keepBySymbol = KtIni::GetBool(kKeepBySymbolOnExplode);
    // The drawing's current transform is the identity until views keep one.
    const KtGeMatrix3d placement = blockTransform();

    std::vector<KtDbEntity*> parts;
    parts.reserve(static_cast<std::size_t>(list->GetCount()));
    for (KtDbEntity* e : list->Entities()) {
        std::unique_ptr<KtDbEntity> copy = e->Copy();
        if (!copy)
            continue;
        copy->SetLayer(Layer());
        if (!keepBySymbol) {
            // Only a pen with a value by symbol changes: merging the others
            // would only add rows to the pen table.
            std::int32_t c = 0, w = 0, s = 0;
            if (dwg->GetActuals(e->Pen(), &c, &w, &s) && (c == kBySymbol || w == kBySymbol || s == kBySymbol)) {
                if (c == kBySymbol)
                    c = colour;
                if (w == kBySymbol)
                    w = width;
                if (s == kBySymbol)
                    s = style;
                copy->SetPen(dwg->Merge(c, w, s), false);
            }
        }
        copy->TransformBy(placement);
        parts.push_back(copy.release());
    }
    return SetOf(std::move(parts));
}

// ---- Marker ------------------------------------------------------------------------------

int KtDbMarker::CanExplode()
{
    if (KtGetCurveServices().InLandscape() || m_type == kTypeAlwaysValid)
        return 0;
    return 1;
}

KtSet* KtDbMarker::Convert(int code, std::uint32_t)
{
    if (code != kConvertMarkerToSymbol || m_type == kTypeAlwaysValid)
        return nullptr;
    // The marker shape table keeps no shape definitions yet: without one a
    // marker has nothing to become.
    return nullptr;
}

KtSet* KtDbMarker::Explode(std::uint32_t flags) { return Convert(kConvertMarkerToSymbol, flags); }
