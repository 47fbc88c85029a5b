#include "core/tables/KtMkrGeometry.h"

#include <cmath>

#include "core/render/CAD_Geo.h"
#include "core/tables/CAD_Marker.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
// The curve segments of an ellipse without a drawing to ask.
constexpr int kDefaultEllipseSegments = 20;

KtMkrCurve Seg(double x0, double y0, double x1, double y1)
{
    KtMkrCurve c;
    c.start = {x0, y0};
    c.end = {x1, y1};
    return c;
}

KtMkrCurve Arc(double cx, double cy, double r, double from, double to)
{
    KtMkrCurve c;
    c.arc = true;
    c.centre = {cx, cy};
    c.radius = r;
    c.startAngle = from;
    c.endAngle = to;
    return c;
}

KtMkrCurve Circle(double r)
{
    return Arc(0, 0, r, 0, 2 * kPi);
}

void Diamond(KtMkrShape& s)
{
    s.curves = {Seg(0.5, 0, 0, 0.5), Seg(0, 0.5, -0.5, 0), Seg(-0.5, 0, 0, -0.5), Seg(0, -0.5, 0.5, 0)};
}

void Polygon(KtMkrShape& s, std::vector<KtGePoint2d> points)
{
    s.points = std::move(points);
    s.flags |= KtMkrShape::kPolygon | KtMkrShape::kFilled;
    s.outlineCount = 0;
}

// The shapes of the marker table; -1 leaves the outline count to the
// number of curves.
void Build(KtMkrShape& s)
{
    s.outlineCount = -1;
    switch (s.type) {
    case 0:
        s.curves = {Seg(-0.5, 0, 0.5, 0), Seg(0, -0.5, 0, 0.5), Seg(0.5, 0, -0.5, 0), Seg(0, 0.5, 0, -0.5)};
        s.outlineCount = 2;
        break;
    case 1:
        s.curves = {Seg(-0.5, 0.5, 0.5, -0.5), Seg(-0.5, -0.5, 0.5, 0.5), Seg(0.5, -0.5, -0.5, 0.5),
            Seg(0.5, 0.5, -0.5, -0.5)};
        s.outlineCount = 2;
        break;
    case 2:
        s.curves = {Seg(0.5, -0.5, 0.5, 0.5), Seg(0.5, 0.5, -0.5, 0.5), Seg(-0.5, 0.5, -0.5, -0.5),
            Seg(-0.5, -0.5, 0.5, -0.5)};
        break;
    case 3: Diamond(s); break;
    case 4: s.curves = {Circle(0.5)}; break;
    case 5: Polygon(s, {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}}); break;
    case 6: Polygon(s, {{0.5, 0}, {0, 0.5}, {-0.5, 0}, {0, -0.5}}); break;
    case 7:
        s.curves = {Circle(0.5)};
        s.flags |= KtMkrShape::kFilled;
        break;
    case 8: s.curves = {Arc(0, 0.375, 0.625, 5.6396842, 10.0682793)}; break;
    case 9: s.curves = {Seg(-0.5, 0.5, -0.5, 0), Seg(0.5, 0.5, 0.5, 0), Arc(0, 0.5, 0.5, 0, kPi)}; break;
    case 10: s.curves = {Seg(-0.5, 0, 0, 1), Seg(0, 1, 0, -1), Seg(0, -1, 0.5, 0)}; break;
    case 11: Polygon(s, {{0, 0}, {2, -0.5}, {2, 0.5}}); break;
    case 12: Polygon(s, {{0, 0}, {2, -0.25}, {2, 0.25}}); break;
    case 13: Polygon(s, {{0, 0}, {0.5, 0.5}, {0.5, -0.5}}); break;
    case 14:
        s.curves = {Seg(0.5, 0.5, 0, 0), Seg(0.5, -0.5, 0, 0), Seg(0, 0, 0.5, -0.5)};
        s.outlineCount = 2;
        break;
    case 15:
        s.curves = {Circle(0.5), Seg(-1, 0, 1, 0), Seg(0, -1, 0, 1), Seg(1, 0, -1, 0), Seg(0, 1, 0, -1)};
        s.outlineCount = 3;
        break;
    case 16:
        Diamond(s);
        s.flags |= KtMkrShape::kNoPlot;
        break;
    case 17: s.curves = {Seg(0, 0, 2, 0.5), Seg(0, 0, 2, -0.5)}; break;
    case 18: s.curves = {Seg(-0.5, -0.5, 0.5, 0.5)}; break;
    case 19: s.curves = {Seg(-0.5, 0.5, 0.5, -0.5)}; break;
    case 20:
        Polygon(s, {{0.5, 0}, {0.25, 0.4330127}, {-0.25, 0.4330127}, {-0.5, 0}, {-0.25, -0.4330127},
                       {0.25, -0.4330127}});
        break;
    case 21: s.curves = {Seg(-0.5, 0, 0.5, 0), Circle(0.5)}; break;
    case 22:
        s.curves = {Circle(0.5), Seg(0.25, 0.5, -0.25, -0.5), Seg(-0.25, -0.5, 0.25, 0.5)};
        s.outlineCount = 2;
        break;
    default: break; // 23, the Point, and any other type: nothing
    }
    if (s.outlineCount < 0)
        s.outlineCount = int32_t(s.curves.size());
}

// The box of a counter-clockwise arc: its ends and the axis points it passes.
void AddArc(KtGeExtent& extent, const KtMkrCurve& c)
{
    auto at = [&](double a) { return AcGePoint2d(c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)); };
    extent += at(c.startAngle);
    extent += at(c.endAngle);
    for (int quarter = -8; quarter <= 8; ++quarter) {
        const double a = quarter * kPi / 2;
        if (a > c.startAngle && a < c.endAngle)
            extent += at(a);
    }
}

} // namespace

KtMkrGeometry::KtMkrGeometry(int type, uint32_t flags)
{
    m_shape.type = type;
    m_shape.flags = flags;
    Build(m_shape);
}

KtGeBox2d KtMkrGeometry::GetBox() const
{
    if (m_shape.type < 0 || m_shape.type >= kMarkerShapeCount)
        return KtGeBox2d();
    KtGeBox2d box;
    CAD_MarkerBox(m_shape.type, box);
    return box;
}

bool KtMkrGeometry::GetExtent(KtGeExtent& extent) const
{
    if (m_shape.flags & KtMkrShape::kPolygon) {
        if (m_shape.points.empty())
            return false;
        for (const KtGePoint2d& p : m_shape.points)
            extent += static_cast<const AcGePoint2d&>(p);
        return true;
    }
    if (m_shape.type == 7 && !m_shape.curves.empty()) {
        const KtMkrCurve& circle = m_shape.curves.front();
        const KtTblDrawing* dwg = KtTblDrawing::Active();
        const int segments = dwg ? int(dwg->Variables().EllipseSegments) : kDefaultEllipseSegments;
        KtGePoint3dArray corners;
        if (CAD_GeoRegularPolygon(nullptr, KtGePoint3d(circle.centre.x, circle.centre.y, 0),
                KtGePoint3d(circle.centre.x + circle.radius, circle.centre.y, 0), 0, segments * 8 / 3, corners)) {
            for (int i = 0; i < corners.GetSize(); ++i)
                extent += static_cast<const AcGePoint3d&>(corners[i]);
            return true;
        }
    }
    for (const KtMkrCurve& c : m_shape.curves) {
        if (c.arc) {
            AddArc(extent, c);
        } else {
            extent += static_cast<const AcGePoint2d&>(c.start);
            extent += static_cast<const AcGePoint2d&>(c.end);
        }
    }
    return true;
}

KtTblObject* KtMkrGeometryMake(int type, uint32_t flags)
{
    return new KtMkrGeometry(type, flags);
}
