/*
 * Moves a device point to the nearest grid position by working in the grid's own plane. The point
 * is mapped to the world, offered to the guides, carried through the inverse UCS, rounded there
 * and carried back. Isometric grids add a second change of coordinates that unskews the plane, so
 * that the rectangular rule serves them too. Near a guide, Guide holds the line or circle in the
 * same coordinates as the point, and Nearest picks among its crossings with the surrounding grid
 * lines.
 */
#include "core/commands/CAD_SnapToGrid.h"

#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeGuides.h"

namespace {

constexpr int kGridRectangular = 0;
constexpr int kGridPolar = 1;
constexpr int kGridIsoTop = 2;
constexpr int kGridIsoRight = 4;
// A direction component, radius or guide answer this small counts as none.
constexpr double kTiny = 1e-6;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The isometric skew of a grid type and its inverse.
void IsoMatrices(int type, KtGeMatrix2d& iso, KtGeMatrix2d& inverse)
{
    // The caller comes here for types 2 to 4 alone, so the default case stands for type 4.
    switch (type) {
    case kGridIsoTop:
        iso = KtGeMatrix2d::kIsoTop;
        inverse = KtGeMatrix2d::kIsoTopInverse;
        break;
    case kGridIsoTop + 1:
        iso = KtGeMatrix2d::kIsoLeft;
        inverse = KtGeMatrix2d::kIsoLeftInverse;
        break;
    default:
        iso = KtGeMatrix2d::kIsoRight;
        inverse = KtGeMatrix2d::kIsoRightInverse;
        break;
    }
}

AcGePoint2d Apply(const AcGeMatrix2d& m, const AcGePoint2d& p)
{
    AcGePoint2d q = p;
    q.transformBy(m);
    return q;
}

// The nearest crossing to a point: the best distance starts at 1e20 and a
// crossing replaces it only when strictly nearer.
class Nearest {
public:
    explicit Nearest(const AcGePoint2d& from) : m_from(from) {}
    void Offer(const AcGePoint2d& q)
    {
        const double d = q.distanceTo(m_from);
        if (d < m_best) {
            m_best = d;
            m_point = q;
            m_found = true;
        }
    }
    // Of two crossings the second is tried first.
    void Offer(int count, const AcGePoint2d& first, const AcGePoint2d& second)
    {
        // Because Offer takes strictly nearer points, trying the second first means it is kept
        // when both are equally far.
        if (count >= 2)
            Offer(second);
        if (count >= 1)
            Offer(first);
    }
    void Cross(const AcGeLine2d& a, const AcGeLine2d& b)
    {
        AcGePoint2d q;
        if (a.intersectWith(b, q))
            Offer(q);
    }
    void Cross(const AcGeCircArc2d& c, const AcGeLine2d& l)
    {
        int n = 0;
        AcGePoint2d q1, q2;
        if (c.intersectWith(l, n, q1, q2))
            Offer(n, q1, q2);
    }
    void Cross(const AcGeCircArc2d& c, const AcGeCircArc2d& d)
    {
        int n = 0;
        AcGePoint2d q1, q2;
        if (c.intersectWith(d, n, q1, q2))
            Offer(n, q1, q2);
    }
    bool Found() const { return m_found; }
    const AcGePoint2d& Point() const { return m_point; }

private:
    AcGePoint2d m_from;
    AcGePoint2d m_point;
    double m_best = 1e20;
    bool m_found = false;
};

AcGeLine2d Vertical(double x) { return AcGeLine2d(AcGePoint2d(x, 0), AcGeVector2d(0, 1)); }
AcGeLine2d Horizontal(double y) { return AcGeLine2d(AcGePoint2d(0, y), AcGeVector2d(1, 0)); }
AcGeLine2d Radial(double angle) { return AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(std::cos(angle), std::sin(angle))); }

// The guide the point lies near, in the plane's coordinates.
struct Guide {
    bool isLine = true;
    AcGeLine2d line;
    AcGeCircArc2d circle;

    void TransformBy(const AcGeMatrix2d& m)
    {
        // The line is rebuilt from two mapped points, so a shift in m moves the line without
        // getting into its direction. The flag isLine must be right before this call.
        if (isLine) {
            const AcGePoint2d a = Apply(m, line.pointOnLine());
            const AcGePoint2d b = Apply(m, line.pointOnLine() + line.direction());
            line.set(a, b);
        } else {
            circle.transformBy(m);
        }
    }
};

// On a rectangular grid of spacing s: the point p on the guide moves to
// where the guide crosses the nearest grid lines.
AcGePoint2d OnRectangular(const Guide& guide, const AcGePoint2d& p, const KtGePoint2d& s)
{
    if (guide.isLine) {
        const AcGeVector2d dir = guide.line.direction();
        // A guide parallel to one family of grid lines never crosses it, so the coordinate across
        // the guide stays and the one along it is rounded. With step 1, a vertical guide takes
        // (2.3, 4.6) to (2.3, 5).
        if (std::fabs(dir.x) < kTiny)
            return AcGePoint2d(p.x, KtGe::RoundOff(p.y, s.y));
        if (std::fabs(dir.y) < kTiny)
            return AcGePoint2d(KtGe::RoundOff(p.x, s.x), p.y);
        // A sloping guide has two candidates. On y = 2x with step 1, the point (1.3, 2.6) gives
        // across (1.5, 3) and up (1, 2); across is nearer, at 0.45 against 0.67, and wins.
        AcGePoint2d across, up;
        if (!guide.line.intersectWith(Horizontal(KtGe::RoundOff(p.y, s.y)), across) ||
            !guide.line.intersectWith(Vertical(KtGe::RoundOff(p.x, s.x)), up))
            return p;
        // The vertical grid line's crossing on a tie.
        return up.distanceTo(p) <= across.distanceTo(p) ? up : across;
    }
    // A circle may miss the nearest grid line altogether, so the lines on both sides are tried in
    // x and in y. If it meets none of the four, the point stays on the guide where it was.
    double xLow = p.x, xHigh = p.x, yLow = p.y, yHigh = p.y;
    KtGe::RoundOut(xLow, xHigh, s.x);
    KtGe::RoundOut(yLow, yHigh, s.y);
    Nearest nearest(p);
    nearest.Cross(guide.circle, Vertical(xLow));
    nearest.Cross(guide.circle, Vertical(xHigh));
    nearest.Cross(guide.circle, Horizontal(yLow));
    nearest.Cross(guide.circle, Horizontal(yHigh));
    return nearest.Found() ? nearest.Point() : p;
}

// On a polar grid of radial spacing r and angular spacing a.
AcGePoint2d OnPolar(const Guide& guide, const AcGePoint2d& p, double r, double a)
{
    double rLow = std::hypot(p.x, p.y), rHigh = rLow;
    KtGe::RoundOut(rLow, rHigh, r);
    double aLow = std::atan2(p.y, p.x), aHigh = aLow;
    KtGe::RoundOut(aLow, aHigh, a);
    // At the origin a line guide has no ring to cross and the point's angle has no meaning, so the
    // point is kept.
    if (guide.isLine && std::fabs(rLow) < kTiny && std::fabs(rHigh) < kTiny)
        return p;
    Nearest nearest(p);
    // Radial gives a full line through the origin, so crossings on the opposite side are offered
    // too; the distance test drops them in favour of nearer ones.
    for (double angle : {aLow, aHigh}) {
        if (guide.isLine)
            nearest.Cross(guide.line, Radial(angle));
        else
            nearest.Cross(guide.circle, Radial(angle));
    }
    for (double radius : {rLow, rHigh}) {
        if (std::fabs(radius) < kTiny)
            continue;
        const AcGeCircArc2d ring(AcGePoint2d(0, 0), std::fabs(radius));
        if (guide.isLine)
            nearest.Cross(ring, guide.line);
        else
            nearest.Cross(guide.circle, ring);
    }
    return nearest.Found() ? nearest.Point() : p;
}

} // namespace

int CAD_SnapToGrid(KtView* view, CPoint& device, KtGePoint3d& world)
{
    KtGePoint3d mapped;
    if (!KtSnapPlainMapping(view, device, mapped))
        return kGridSnapNone;
    world = mapped;
    KtDwg* dwg = KtSnapDrawing(view);
    if (!dwg)
        return kGridSnapNone;
    const KtVar& var = dwg->Variables();

    int guide = KtGeGuides::kNone;
    AcGePoint3d onGuide;
    Guide near;
    if (KtGeGuides* guides = dwg->Guides()) {
        // The pick radius is in pixels; times the size of one pixel it becomes a world distance,
        // so the catch range looks the same at any zoom.
        const double distance = KtIni::GetIndex(kPickRadius) * view->onePixel();
        guide = guides->isAutoSnap(0, mapped, distance, onGuide, near.line, near.circle);
    }
    // A crossing returns before the grid type and spacings are looked at, so it is found even when
    // the grid itself cannot be used.
    if (guide == KtGeGuides::kIntersection && Finite(onGuide)) {
        world = KtGePoint3d(onGuide.x, onGuide.y, onGuide.z);
        view->MapXYZ_WCtoDC(world, device, 0);
        return kGridSnapCrossing;
    }

    const int type = var.GridType;
    if (type < kGridRectangular || type > kGridIsoRight)
        return kGridSnapNone;
    const KtGeMatrix3d ucs = dwg->UCS();
    const KtGeMatrix3d toPlane(ucs.inverse());
    const KtGePoint2d& s = var.GridSnap;
    // Without finite steps there is no grid: near a guide too the point stays
    // as mapped rather than somewhere along the guide.
    const bool polar = type == kGridPolar;
    // A polar grid takes s.x as its ring step and never reads s.y, so s.y is tested for the other
    // types alone.
    if (!std::isfinite(s.x) || (!polar && !std::isfinite(s.y)) ||
        (polar && !std::isfinite(double(var.GridSnapAngle))))
        return kGridSnapNone;
    KtGeMatrix2d iso, isoInverse;
    if (type >= kGridIsoTop)
        IsoMatrices(type, iso, isoInverse);

    KtGePoint3d p;
    // Point and guide must go through the same change of coordinates before they are compared; the
    // isometric case unskews both and skews the result back.
    if (guide == KtGeGuides::kSnapLine || guide == KtGeGuides::kCircle) {
        p = toPlane * KtGePoint3d(onGuide.x, onGuide.y, onGuide.z);
        near.isLine = guide == KtGeGuides::kSnapLine;
        near.TransformBy(KtGeMatrix2d(toPlane));
        AcGePoint2d q(p.x, p.y);
        if (type == kGridRectangular) {
            q = OnRectangular(near, q, s);
        } else if (type == kGridPolar) {
            q = OnPolar(near, q, s.x, double(var.GridSnapAngle));
        } else {
            near.TransformBy(isoInverse);
            q = Apply(iso, OnRectangular(near, Apply(isoInverse, q), s));
        }
        p.x = q.x;
        p.y = q.y;
    } else {
        p = toPlane * mapped;
        if (type == kGridRectangular) {
            p.x = KtGe::RoundOff(p.x, s.x);
            p.y = KtGe::RoundOff(p.y, s.y);
            // In a plan view the point drops onto the grid plane. In 3D the height is rounded with
            // the x step, as GridSnap has no third one.
            p.z = view->Is3D() ? KtGe::RoundOff(p.z, s.x) : 0.0;
        } else if (type == kGridPolar) {
            // Radius and angle are rounded apart. With ring step 1 and angle step 15 degrees, (3,
            // 4.1) has radius 5.08 and angle 53.8 degrees, which become 5 and 60 degrees, so the
            // point is (2.5, 4.33). The angle step is in radians, as atan2 gives them.
            const double r = KtGe::RoundOff(std::hypot(p.x, p.y), s.x);
            const double a = KtGe::RoundOff(std::atan2(p.y, p.x), double(var.GridSnapAngle));
            p.x = r * std::cos(a);
            p.y = r * std::sin(a);
        } else {
            AcGePoint2d q = Apply(isoInverse, AcGePoint2d(p.x, p.y));
            q.set(KtGe::RoundOff(q.x, s.x), KtGe::RoundOff(q.y, s.y));
            q = Apply(iso, q);
            p.x = q.x;
            p.y = q.y;
        }
    }
    // Spacings or angles that are no finite numbers round to no number:
    // the point then stays as mapped.
    const KtGePoint3d found = ucs * p;
    if (!Finite(found))
        return kGridSnapNone;
    world = found;
    view->MapXYZ_WCtoDC(world, device, 0);
    return kGridSnapPoint;
}
