// The plane geometry of the C layer. Square roots and trigonometry go
// through the CAD_Mth layer, which answers 0 for the root of anything at or
// below 1e-12 and exact 0 and 1 for the sine and cosine of 0.
#include "core/geomops/CAD_Geo.h"

#include <cmath>

#include "core/geomops/CAD_GeoNumbers.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Below this a discriminant (or the foci's distance sum over the major
// diameter) counts as zero in the tangent points of an ellipse.
constexpr double kTangentTol = 1e-12;
// Macro output, debug kind: a line written to the macro window only.
constexpr uint32_t kMsgMacroText = CADMSG_MACRO | (KtMsgKind_Debug << 8);

using kt_geo::isZero;
using kt_geo::finite2;
using kt_geo::sqrtOf;

void sinCos(double a, double* s, double* c) { CAD_MthSinCos(a, s, c); }

double arcCos(double x)
{
    // Starts at 0 so that the result is defined even if the call leaves it unwritten.
    double a = 0.0;
    CAD_MthArcCos(x, &a);
    return a;
}

// Angle of the ray from the first point to the second. KtGeAngle::Angle takes y before x, as atan2
// does.
double direction(double fromX, double fromY, double toX, double toY)
{
    return KtGeAngle::Angle(toY - fromY, toX - fromX);
}

double angleTol() { return KtGe::m_tol.equalAngle(); }

// The point at angle a on the circle, with z set to 0, so callers get a flat point whatever height
// they work at.
KtGePoint3d onCircle(const KtGePoint2d& c, double r, double a)
{
    double s = 0.0;
    double co = 1.0;
    sinCos(a, &s, &co);
    return {c.x + r * co, c.y + r * s, 0.0};
}

double dist2d(double ax, double ay, double bx, double by)
{
    // std::sqrt rather than the CAD_Mth root, which would turn a distance of 1e-6 or less into 0.
    double dx = bx - ax;
    double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

// Compares each axis on its own rather than the distance between the points. A NaN coordinate
// makes the points differ.
bool samePoint2d(const AcGePoint3d& a, const AcGePoint2d& b)
{
    return std::fabs(a.x - b.x) < kGeoZero && std::fabs(a.y - b.y) < kGeoZero;
}

} // namespace

// The bulge is the tangent of a quarter of the included angle, positive for counter-clockwise from
// p1 to p2. With p1 (0,0), p2 (2,0) and bulge 1, theta is pi, the centre (1,0), the radius 1, and
// the arc runs from pi to 2 pi through (1,-1). The arc is written on success only.
KtStatus CAD_GeoBulgeToArc(const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge, KtGeCircArc2d* arc)
{
    const KtStatus refused = KtStatusMake(kIdsValueCannotBeZero, kMsgWarning);
    if (!std::isfinite(bulge) || !finite2(p1) || !finite2(p2))
        return refused;
    double theta = 4.0 * std::atan(bulge);
    double ux = p2.x - p1.x;
    double uy = p2.y - p1.y;
    double c2 = ux * ux + uy * uy;
    double sHalf = 0.0;
    double cHalf = 1.0;
    sinCos(theta / 2.0, &sHalf, &cHalf);
    // The chord is 2 r sin(theta/2), so s is the chord over the radius, with a sign. It vanishes
    // for a bulge of 0, which is a straight line, and also for a huge bulge, where theta nears a
    // full turn; both are refused before the division by s.
    double s = 2.0 * sHalf;
    if (isZero(s) || c2 < kGeoZero || !std::isfinite(c2))
        return refused;
    // Half the cotangent of theta/2: the centre's offset from the chord's middle in chord lengths,
    // along the left normal (-uy, ux). It is 0 for a half circle and changes sign for larger arcs,
    // which puts the centre on the other side.
    double k = cHalf / s;
    KtGePoint2d centre(p1.x + ux / 2.0 - k * uy, p1.y + uy / 2.0 + k * ux);
    double radius = sqrtOf(c2) / std::fabs(s);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius))
        return refused;
    double a0 = direction(centre.x, centre.y, p1.x, p1.y);
    double start = a0;
    double end = a0 + theta;
    // A negative bulge is stored as the same curve run counter-clockwise, from p2 to p1. With p1
    // (0,0), p2 (2,0) and bulge -1, a0 is pi, so the start becomes 0 and the end pi. The direction
    // from p1 to p2 is therefore not kept in the arc.
    if (theta < 0.0) {
        start = KtGeAngle::Normal(a0 + theta);
        if (start < 0.0)
            start += kTwoPi;
        end = start - theta;
    }
    arc->Set(centre, radius, start, end, AcGeVector2d(1.0, 0.0), false);
    return KT_STATUS_OK;
}

// The bulge is twice the arc's height over its chord. The arc about (1,0) with radius 1 from pi to
// 2 pi has height 1 and chord 2, hence bulge 1. start and end are written even when the answer is
// 0; the bulge is not.
int CAD_GeoArcToBulge(const KtGeCircArc2d& arc, KtGePoint3d* start, KtGePoint3d* end, double* bulge)
{
    const KtGePoint2d& c = arc.Center();
    double a0 = arc.StartAng();
    double a1 = arc.EndAng();
    KtGePoint3d s = onCircle(c, arc.Radius(), a0);
    KtGePoint3d e = onCircle(c, arc.Radius(), a1);
    *start = s;
    *end = e;
    // A full circle, a zero radius or a zero sweep brings the ends together, and no bulge can
    // describe that. The negated test catches NaN as well.
    double chord = dist2d(s.x, s.y, e.x, e.y);
    if (!(chord >= kGeoZero))
        return 0;
    // The halfway angle gives the arc's highest point over the chord, also for arcs beyond a half
    // circle, where the height exceeds the radius and the bulge exceeds 1.
    KtGePoint3d m = onCircle(c, arc.Radius(), (a0 + a1) / 2.0);
    double h = CAD_GeoDistToLine(m, s, e);
    double b = h * 2.0 / chord;
    if (CAD_GeoSideOfLine(s, e, m) < 0)
        b = -b;
    *bulge = b;
    return 1;
}

// 1 when p is right of the direction from a to b, -1 when left, 0 when on the line or not a
// number. For a (0,0), b (1,0), p (0,1), v is -1. CAD_GeoArcToBulge relies on this sign: a
// counter-clockwise arc bows to the right of its chord.
int CAD_GeoSideOfLine(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p)
{
    // Twice the signed area of the triangle a, b, p, not a distance, so for the same offset from
    // the line it grows with the length of ab.
    double v = (a.y - b.y) * (b.x - p.x) - (a.x - b.x) * (b.y - p.y);
    if (!(std::fabs(v) >= kGeoZero))
        return 0;
    return v > 0.0 ? 1 : -1;
}

// Works in all three coordinates. t is the place of p's projection along the segment, 0 at a and 1
// at b; outside that range the nearer end counts. For a segment from 0 to 10 on the x axis and p
// at x = 12, t is 1.2 and the distance to b, 2, is returned.
double CAD_GeoDistToSegment(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    AcGeVector3d u = b - a;
    double n = u.lengthSqrd();
    // Too short to divide by its squared length, so the segment is taken as its middle point.
    if (n <= kGeoDegenerateSquared)
        return p.distanceTo(AcGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0));
    double t = (p - a).dotProduct(u) / n;
    if (t <= 0.0)
        return p.distanceTo(a);
    if (t >= 1.0)
        return p.distanceTo(b);
    return p.distanceTo(a + u * t);
}

// Like CAD_GeoDistToSegment but with t unlimited, so p may project beyond either end.
double CAD_GeoDistToLine(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    AcGeVector3d u = b - a;
    double n = u.lengthSqrd();
    // Without a direction there is no line to measure from. The answer 0 here looks the same as
    // that for a point on the line, so callers that must tell them apart have to check the segment
    // first.
    if (n <= kGeoDegenerateSquared)
        return 0.0;
    double t = (p - a).dotProduct(u) / n;
    return p.distanceTo(a + u * t);
}

double CAD_GeoDistToSegLine(const KtGePoint3d& p, const AcGeLineSeg3d& seg)
{
    return CAD_GeoDistToLine(p, seg.startPoint(), seg.endPoint());
}

int CAD_GeoIsValidLine(const AcGeLineSeg3d& seg)
{
    // Compares the ends in three dimensions. A segment that differs only in z is valid here, while
    // the plane functions such as CAD_GeoPerpendicularFoot see a single point in it and answer 0.
    return seg.startPoint().isEqualTo(seg.endPoint(), AcGeContext::gTol) ? 0 : 1;
}

int CAD_GeoIsValidArc(const KtGeCircArc2d& arc)
{
    // The absolute values let clockwise arcs, with their negative included angle, pass. A NaN
    // fails the comparison and makes the arc invalid.
    return std::fabs(arc.Radius()) >= kGeoZero && std::fabs(double(arc.IncludedAng())) >= kGeoZero ? 1 : 0;
}

int CAD_GeoIsValidCircle(const KtGeCircArc2d& circle) { return std::fabs(circle.Radius()) >= kGeoZero ? 1 : 0; }

int CAD_GeoIsValidEllipse(const KtGeEllipArc3d& ellipse)
{
    return std::fabs(ellipse.majorRadius()) >= kGeoZero && std::fabs(ellipse.minorRadius()) >= kGeoZero ? 1 : 0;
}

// The line as a x + b y + c = 0, without scaling: a^2 + b^2 is the squared length in the plane.
// For (0,1) to (2,1) this gives a = 0, b = -2, c = 2, which is y = 1. A zero-length segment gives
// three zeros and still succeeds.
KtStatus CAD_GeoLineCoefficients(const AcGeLineSeg3d& seg, double* a, double* b, double* c)
{
    AcGePoint3d p1 = seg.startPoint();
    AcGePoint3d p2 = seg.endPoint();
    *a = p2.y - p1.y;
    *b = p1.x - p2.x;
    *c = p2.x * p1.y - p1.x * p2.y;
    return KT_STATUS_OK;
}

// Projects p onto the endless line through the segment, so the foot may lie outside the segment.
// Only x and y of foot are written; its z stays the caller's. For the line y = 1 and p (3,5) the
// foot is (3,1).
int CAD_GeoPerpendicularFoot(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* foot)
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    CAD_GeoLineCoefficients(seg, &a, &b, &c);
    double n = a * a + b * b;
    if (!(n >= kGeoZero))
        return 0;
    // p - ((a p.x + b p.y + c) / n) (a, b), expanded.
    double x = -(a * c + b * (a * p.y - b * p.x)) / n;
    double y = (a * (a * p.y - b * p.x) - b * c) / n;
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    foot->x = x;
    foot->y = y;
    return 1;
}

// The distance includes z, so a point above the segment is not on it.
int CAD_GeoIsPointOnSeg(const KtGePoint3d& p, const AcGeLineSeg3d& seg)
{
    return CAD_GeoDistToSegment(p, seg.startPoint(), seg.endPoint()) < kGeoZero ? 1 : 0;
}

unsigned CAD_GeoIntersectSegs(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, KtGePoint3d* out)
{
    AcGePoint3d q;
    unsigned code = KtGe::Intersect(seg1.startPoint(), seg1.endPoint(), seg2.startPoint(), seg2.endPoint(), &q);
    // out is left alone when there is no intersection or its coordinates are not finite; otherwise
    // the code of KtGe::Intersect is passed on as it came.
    if (code == 0 || !finite2(q))
        return 0;
    out->set(q.x, q.y, 0.0);
    return code;
}

// Returns the number of intersections with the endless line; the segment's ends only give its
// direction. For the line from (0,3) to (10,3) and a circle about (5,0) with radius 5, p1 is (9,3)
// and p2 (1,3): p1 is the one further along the line. Both points are zeroed once the line is
// accepted, so a point that is not found reads as the origin.
int CAD_GeoIntersectLineCircle(const AcGeLineSeg3d& seg, const KtGeCircArc2d& circle, KtGePoint3d* p1,
    KtGePoint3d* p2)
{
    AcGePoint3d s = seg.startPoint();
    AcGePoint3d e = seg.endPoint();
    double dx = e.x - s.x;
    double dy = e.y - s.y;
    double n = dx * dx + dy * dy;
    if (!(n > kGeoDegenerateSquared) || !std::isfinite(n))
        return 0;
    *p1 = KtGePoint3d(0.0, 0.0, 0.0);
    *p2 = KtGePoint3d(0.0, 0.0, 0.0);
    double wx = circle.Center().x - s.x;
    double wy = circle.Center().y - s.y;
    // The cross product over the line's length is the centre's distance from the line; e2 is its
    // square. In the example cr is 30, n is 100 and e2 is 9.
    double cr = dy * wx - dx * wy;
    double e2 = cr * cr / n;
    double t = (dx * wx + dy * wy) / n;
    KtGePoint3d foot(s.x + t * dx, s.y + t * dy, 0.0);
    double r = std::fabs(circle.Radius());
    if (!std::isfinite(e2) || !std::isfinite(r) || !finite2(foot))
        return 0;
    // Touching: the squared distance of the centre equals r^2 to a
    // millionth (relative), so a line 1e-9 off a unit circle touches it.
    double r2 = r * r;
    if (KtGe::IsEqualTo(e2, r2)) {
        *p1 = foot;
        return 1;
    }
    if (r2 < e2)
        return 0;
    // r^2 - e2, without the cancellation of the squares.
    double gap = r - std::sqrt(e2);
    // The factored form keeps its digits when the line passes just inside the circle. If rounding
    // of the root makes the gap 0 or less although r2 is not below e2, the plain difference
    // decides.
    double half2 = gap > 0.0 ? gap * (r + std::sqrt(e2)) : r2 - e2;
    if (!(half2 > 0.0))
        return 0;
    // Not CAD_MthSqrt: it takes a small radicand for zero, and a small
    // circle cuts short chords.
    double k = std::sqrt(half2 / n);
    *p1 = KtGePoint3d(foot.x + k * dx, foot.y + k * dy, 0.0);
    *p2 = KtGePoint3d(foot.x - k * dx, foot.y - k * dy, 0.0);
    return 2;
}

// Returns the number of common points, 0 for equal centres even if the circles coincide. Only x
// and y are written. For circles of radius 5 about (0,0) and (6,0), c is -0.5, the middle point
// (3,0), h is 16, and the points are (3,-4) and (3,4); p1 lies right of the direction from c1 to
// c2.
int CAD_GeoIntersectCircles(const KtGeCircArc2d& c1, const KtGeCircArc2d& c2, KtGePoint3d* p1, KtGePoint3d* p2)
{
    const KtGePoint2d& a = c1.Center();
    const KtGePoint2d& b = c2.Center();
    if (a == b)
        return 0;
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double n = dx * dx + dy * dy;
    double r1 = c1.Radius();
    double r2 = c2.Radius();
    double c = (r2 * r2 - r1 * r1 - n) / (2.0 * n);
    double mx = a.x - c * dx;
    double my = a.y - c * dy;
    // Square of half the common chord: 0 when the circles touch, negative when they are apart or
    // one is inside the other.
    double h = r1 * r1 - c * c * n;
    if (!std::isfinite(h) || !std::isfinite(mx) || !std::isfinite(my))
        return 0;
    if (isZero(h)) {
        p1->x = mx;
        p1->y = my;
        return 1;
    }
    if (h < 0.0)
        return 0;
    double s = sqrtOf(h / n);
    p1->x = mx + s * dy;
    p1->y = my - s * dx;
    p2->x = mx - s * dy;
    p2->y = my + s * dx;
    return 2;
}

// Returns a bit mask rather than a count: 1 for p1 on the arc, 2 for p2, 3 for both. A result of 2
// means only p2 counts. Points off the arc are still written, so callers have to go by the bits.
int CAD_GeoIntersectArcCircle(const KtGeCircArc2d& arc, const KtGeCircArc2d& circle, KtGePoint3d* p1,
    KtGePoint3d* p2)
{
    // The intersection is made with the arc's whole circle, and the arc's sweep is applied to the
    // points afterwards.
    KtGeCircArc2d whole(arc.Center(), arc.Radius());
    int n = CAD_GeoIntersectCircles(whole, circle, p1, p2);
    const KtGePoint2d& c = arc.Center();
    auto onArc = [&](const KtGePoint3d& p) {
        return arc.IsAngleIncluded(direction(c.x, c.y, p.x, p.y), KtGe::m_tol);
    };
    if (n == 1)
        return onArc(*p1) ? 1 : 0;
    if (n != 2)
        return 0;
    return (onArc(*p1) ? 1 : 0) | (onArc(*p2) ? 2 : 0);
}

// Solves the quadratic for the parameter t along the segment and returns a bit mask, 1 for p1 and
// 2 for p2. For (-10,0) to (10,0) and radius 5 about the origin, t is 0.75 and 0.25, giving (5,0)
// and (-5,0). A point outside the segment limit is not written; one off the arc is written but its
// bit stays clear.
int CAD_GeoIntersectSegArc(const AcGeLineSeg3d& seg, const KtGeCircArc2d& arc, KtGePoint3d* p1, KtGePoint3d* p2,
    bool limitToSeg, bool limitToArc)
{
    AcGePoint3d s = seg.startPoint();
    AcGePoint3d e = seg.endPoint();
    const KtGePoint2d& c = arc.Center();
    double dx = e.x - s.x;
    double dy = e.y - s.y;
    double wx = s.x - c.x;
    double wy = s.y - c.y;
    double a = dx * dx + dy * dy;
    if (!(a > kGeoDegenerateSquared) || !std::isfinite(a))
        return 0;
    double b = 2.0 * (dx * wx + dy * wy);
    double cc = wx * wx + wy * wy - arc.Radius() * arc.Radius();
    double disc = b * b - 4.0 * a * cc;
    if (!std::isfinite(disc))
        return 0;
    bool tangent = isZero(disc);
    double t[2] = {0.0, 0.0};
    if (tangent) {
        t[0] = -b / (2.0 * a);
    } else {
        if (disc < 0.0)
            return 0;
        double root = sqrtOf(disc);
        t[0] = (root - b) / (2.0 * a);
        t[1] = (-b - root) / (2.0 * a);
    }
    KtGePoint3d* outs[2] = {p1, p2};
    double angles[2] = {0.0, 0.0};
    int bits = 0;
    for (int i = 0; i < (tangent ? 1 : 2); ++i) {
        // The ends themselves are excluded: an intersection exactly at t = 0 or t = 1 does not
        // count when limited to the segment.
        if (limitToSeg && !(t[i] > 0.0 && t[i] < 1.0))
            continue;
        KtGePoint3d q(s.x + t[i] * dx, s.y + t[i] * dy, 0.0);
        *outs[i] = q;
        angles[i] = direction(c.x, c.y, q.x, q.y);
        if (!limitToArc || arc.IsAngleIncluded(angles[i], KtGe::m_tol))
            bits |= 1 << i;
    }
    // When both points count, they are put in order of their angular difference from the arc's
    // start, so p1 is not necessarily the one with the larger t. A single hit keeps its slot,
    // because its bit names that slot.
    if (bits == 3) {
        double start = arc.StartAng();
        if (double(KtGeAngle::Difference(start, angles[0])) > double(KtGeAngle::Difference(start, angles[1]))) {
            KtGePoint3d tmp = *p1;
            *p1 = *p2;
            *p2 = tmp;
        }
    }
    return bits;
}

// The line from the given point through the centre meets the circle at right angles in two points;
// the one closer to pick is taken, and the near one on a tie.
int CAD_GeoPerpendicularFootCircle(const KtGeCircArc2d& circle, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out)
{
    const KtGePoint2d& c = circle.Center();
    double r = circle.Radius();
    if (!finite2(from) || !finite2(pick) || !std::isfinite(r))
        return 0;
    // At the centre the direction would be a division by zero, hence the separate case below.
    if (!samePoint2d(from, c)) {
        double len = dist2d(c.x, c.y, from.x, from.y);
        double ux = (from.x - c.x) / len;
        double uy = (from.y - c.y) / len;
        KtGePoint3d nearP(c.x + r * ux, c.y + r * uy, 0.0);
        KtGePoint3d farP(c.x - r * ux, c.y - r * uy, 0.0);
        double dn = dist2d(nearP.x, nearP.y, pick.x, pick.y);
        double df = dist2d(farP.x, farP.y, pick.x, pick.y);
        *out = df < dn ? farP : nearP;
        return 1;
    }
    // From the centre every radius is perpendicular, so pick sets the direction: the result lies
    // across the centre from it. With radius 2 about the origin and pick (1,0) it is (-2,0). A
    // pick on the centre gives no direction either.
    if (samePoint2d(pick, c))
        return 0;
    double len = dist2d(pick.x, pick.y, c.x, c.y);
    *out = KtGePoint3d(c.x + r * (c.x - pick.x) / len, c.y + r * (c.y - pick.y) / len, 0.0);
    return 1;
}

int CAD_GeoTangentPointCircle(const KtGeCircArc2d& circle, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out)
{
    const KtGePoint2d& c = circle.Center();
    double r = circle.Radius();
    double d = dist2d(c.x, c.y, from.x, from.y);
    // There is no tangent from inside, and a point exactly on the circle is refused too. This also
    // keeps r / d below 1 for the arc cosine.
    if (!(r < d) || !std::isfinite(d) || !finite2(pick))
        return 0;
    double phi = direction(c.x, c.y, from.x, from.y);
    // The triangle of centre, tangent point and outside point has its right angle at the tangent
    // point, so the cosine of the angle at the centre is r / d. For radius 1 and distance 2 it is
    // 60 degrees, one tangent point on each side of phi.
    double beta = arcCos(r / d);
    KtGePoint3d plus = onCircle(c, r, phi + beta);
    KtGePoint3d minus = onCircle(c, r, phi - beta);
    double dp = dist2d(plus.x, plus.y, pick.x, pick.y);
    double dm = dist2d(minus.x, minus.y, pick.x, pick.y);
    *out = dp < dm ? plus : minus;
    return 1;
}

int CAD_GeoTangentPointEllipse(const KtGeEllipArc3d& ellipse, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out)
{
    double a = ellipse.majorRadius();
    double b = ellipse.minorRadius();
    if (!finite2(from) || !finite2(pick) || !(a >= kGeoZero) || !(b >= kGeoZero) || !std::isfinite(a))
        return 0;
    AcGePoint3d f1 = ellipse.focus1();
    AcGePoint3d f2 = ellipse.focus2();
    double sum = dist2d(from.x, from.y, f1.x, f1.y) + dist2d(from.x, from.y, f2.x, f2.y);
    // The distances to the foci add up to the major diameter on the ellipse and to less inside it,
    // so only points outside go on.
    if (sum - 2.0 * a < kTangentTol)
        return 0;
    AcGePoint3d centre = ellipse.center();
    double phi = ellipse.majorAngle();
    double sp = 0.0;
    double cp = 1.0;
    // Turns the point into the ellipse's own axes, centre at the origin and major axis along x,
    // where the tangent condition is x cos t / a + y sin t / b = 1.
    sinCos(-phi, &sp, &cp);
    double rx = from.x - centre.x;
    double ry = from.y - centre.y;
    double x = rx * cp - ry * sp;
    double y = rx * sp + ry * cp;
    double t1 = 0.0;
    double t2 = 0.0;
    // On the major axis the sine term drops out, leaving cos t = a / x and two mirrored points.
    // The limits hold a quotient that rounding pushed past 1 or -1. The general case below could
    // not be used, since it divides by y.
    if (isZero(y)) {
        double q = a / x;
        t1 = q > 1.0 ? 0.0 : (q < -1.0 ? kPi : arcCos(q));
        t2 = -t1;
    } else {
        // The condition solved for sin t and put into sin^2 + cos^2 = 1 gives a quadratic v u^2 +
        // w u + u0 in the cosine, with the variable u as its constant term. For a = 2, b = 1 and
        // the point (2,1): v = 8, w = -8, u = 0, so the cosines are 1 and 0 and the tangent points
        // (2,0) and (0,1).
        double v = a * a * y * y + b * b * x * x;
        double w = -2.0 * a * b * b * x;
        double u = a * a * (b * b - y * y);
        double disc = w * w - 4.0 * v * u;
        if (!(disc >= kTangentTol))
            return 0;
        double root = sqrtOf(disc);
        double u1 = (root - w) / (2.0 * v);
        double u2 = (-w - root) / (2.0 * v);
        double dd = b / y;
        double ee = dd * x / a;
        // dd - ee * u1 is the sine that belongs to the cosine u1. Using both in atan2 finds the
        // right quadrant, which an arc cosine alone would leave open.
        t1 = std::atan2(dd - ee * u1, u1);
        t2 = std::atan2(dd - ee * u2, u2);
    }
    double r = 0.0;
    if (!ellipse.evalAngle(pick, r))
        r = 0.0;
    // The choice goes by arc length along the ellipse from pick's angle, not by straight distance
    // as for the circle. If pick has no angle, 0 stands in for it.
    double l1 = ellipse.minArcLength(t1, r);
    double l2 = ellipse.minArcLength(t2, r);
    AcGePoint3d p = ellipse.evalPoint(l1 < l2 ? t1 : t2);
    if (!finite2(p))
        return 0;
    *out = KtGePoint3d(p.x, p.y, 0.0);
    return 1;
}

// Drops p onto the arc's circle and gives the tangent direction there. The sweep is not checked,
// so the point may lie on the missing part of the circle.
KtStatus CAD_GeoArcAngleAtPoint(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* out, KtGeAngle* angle)
{
    const KtGePoint2d& c = arc.Center();
    double phi = direction(c.x, c.y, p.x, p.y);
    KtGePoint3d q = onCircle(c, arc.Radius(), phi);
    // The tangent is a quarter turn from the radius, taken in the arc's direction of travel.
    double a = double(arc.IncludedAng()) < 0.0 ? phi - kPi / 2.0 : phi + kPi / 2.0;
    a = KtGeAngle::Normal(a);
    *out = q;
    KtGePoint3d s = onCircle(c, arc.Radius(), arc.StartAng());
    KtGePoint3d e = onCircle(c, arc.Radius(), arc.EndAng());
    if (s != e) {
        double ds = (q.x - s.x) * (q.x - s.x) + (q.y - s.y) * (q.y - s.y);
        double de = (q.x - e.x) * (q.x - e.x) + (q.y - e.y) * (q.y - e.y);
        // Nearer the end, the direction is reversed, so that it points back along the arc instead
        // of out of it. When the ends coincide, as on a full circle, there is no nearer end and
        // the direction of travel stays.
        if (de < ds)
            a = KtGeAngle::Normal(a + kPi);
    }
    *angle = a;
    return KT_STATUS_OK;
}

KtStatus CAD_GeoSegAngleAtPoint(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* out, KtGeAngle* angle)
{
    AcGePoint3d s = seg.startPoint();
    AcGePoint3d e = seg.endPoint();
    double lx = e.x - s.x;
    double ly = e.y - s.y;
    double l2 = lx * lx + ly * ly;
    if (!(l2 > kGeoDegenerateSquared) || !std::isfinite(l2))
        return 0;
    double d1 = (p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y);
    double d2 = (p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y);
    // The projection of p from squared distances alone. For (0,0) to (4,0) and p (1,2), d1 is 5,
    // d2 is 13 and l2 is 16, so t is 0.25 and the point (1,0). t is not limited to the segment,
    // and the z of out is not written.
    double t = (d1 - d2 + l2) / (2.0 * l2);
    out->x = s.x + t * lx;
    out->y = s.y + t * ly;
    if (angle) {
        double a = direction(s.x, s.y, e.x, e.y);
        // As for arcs, the angle points from the end nearer p towards the other one; at equal
        // distance it runs from start to end.
        if (d2 < d1)
            a = KtGeAngle::Normal(a + kPi);
        *angle = a;
    }
    return KT_STATUS_OK;
}

int CAD_GeoSnapSegEnd(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* out, double d)
{
    if (!(d >= 0.0) || !finite2(p))
        return 0;
    AcGePoint3d s = seg.startPoint();
    AcGePoint3d e = seg.endPoint();
    // The box widened by d bounds how far p may lie beyond the ends; the line distance tested
    // further down would accept a point anywhere along the endless line.
    if (p.x < std::fmin(s.x, e.x) - d || p.x > std::fmax(s.x, e.x) + d || p.y < std::fmin(s.y, e.y) - d
        || p.y > std::fmax(s.y, e.y) + d)
        return 0;
    double ux = e.x - s.x;
    double uy = e.y - s.y;
    double n = ux * ux + uy * uy;
    if (!(n >= kGeoZero))
        return 0;
    double cr = (p.x - s.x) * uy - (p.y - s.y) * ux;
    // Squared distance from the line against d squared, which avoids a root.
    if (cr * cr / n > d * d)
        return 0;
    double t = ((p.x - s.x) * ux + (p.y - s.y) * uy) / n;
    *out = t < 0.5 ? KtGePoint3d(s) : KtGePoint3d(e);
    return 1;
}

int CAD_GeoSnapArcEnd(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* out, double d)
{
    if (!(d >= 0.0) || !finite2(p))
        return 0;
    const KtGePoint2d& c = arc.Center();
    double r = arc.Radius();
    double reach = std::fabs(r) + d;
    if (p.x < c.x - reach || p.x > c.x + reach || p.y < c.y - reach || p.y > c.y + reach)
        return 0;
    double q2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
    if (q2 < (r - d) * (r - d) || q2 > (r + d) * (r + d))
        return 0;
    double a0 = arc.StartAng();
    double inc = arc.IncludedAng();
    double a1 = a0 + inc;
    KtGePoint3d s = onCircle(c, r, a0);
    KtGePoint3d e = onCircle(c, r, a1);
    if (dist2d(p.x, p.y, s.x, s.y) < kGeoZero || dist2d(p.x, p.y, e.x, e.y) < kGeoZero)
        return 1;
    // A full circle has no distinct ends; its point at angle 0 is used.
    if (std::fabs(inc) >= kTwoPi - angleTol()) {
        *out = KtGePoint3d(c.x + r, c.y, 0.0);
        return 1;
    }
    double phi = direction(c.x, c.y, p.x, p.y);
    double m = (a0 + a1) / 2.0;
    bool takeStart = false;
    // The end angle may leave the range 0 to 2 pi while phi is compared within it, so there are
    // three cases: no passage through 0, passage counter-clockwise and passage clockwise. In each,
    // phi is first rejected in the gap of the arc and then compared with the middle angle m.
    if (a1 >= 0.0 && a1 <= kTwoPi) {
        if (inc > 0.0) {
            if (phi < a0 || phi > a1)
                return 0;
            takeStart = phi < m;
        } else {
            if (phi > a0 || phi < a1)
                return 0;
            takeStart = phi >= m;
        }
    } else if (a1 > kTwoPi) {
        // For 350 to 380 degrees the gap is 20 to 350. A phi of 10 lies below the start, becomes
        // 370, is past the middle 365 and so takes the end.
        if (a1 - kTwoPi < phi && phi < a0)
            return 0;
        if (phi < a0)
            phi += kTwoPi;
        takeStart = phi < m;
    } else {
        // The mirror case: from 10 to -20 degrees the gap is 10 to 340. A phi of 350 becomes -10,
        // which is below the middle -5, so the end is taken.
        if (a0 < phi && phi < a1 + kTwoPi)
            return 0;
        if (phi > a0)
            phi -= kTwoPi;
        takeStart = phi >= m;
    }
    *out = takeStart ? s : e;
    return 1;
}

double CAD_GeoDistToCircle(double* dist, const KtGePoint3d& p, const KtGeCircArc2d& circle)
{
    const KtGePoint2d& c = circle.Center();
    double dx = p.x - c.x;
    double dy = p.y - c.y;
    *dist = std::fabs(sqrtOf(dx * dx + dy * dy) - circle.Radius());
    return *dist;
}

// The return value tells where the nearest point is: 0 on the curve itself, 1 at the start, -1 at
// the end, which also wins a tie.
int CAD_GeoDistToArc(double* dist, const KtGePoint3d& p, const KtGeCircArc2d& arc)
{
    const KtGePoint2d& c = arc.Center();
    double phi = direction(c.x, c.y, p.x, p.y);
    if (CAD_GeoIsAngleOffArc(arc, phi) == 1) {
        KtGePoint3d s = onCircle(c, arc.Radius(), arc.StartAng());
        KtGePoint3d e = onCircle(c, arc.Radius(), arc.EndAng());
        double ds = p.distanceTo(s);
        double de = p.distanceTo(e);
        *dist = ds < de ? ds : de;
        return ds < de ? 1 : -1;
    }
    CAD_GeoDistToCircle(dist, p, arc);
    return 0;
}

// 1 when the angle is outside the sweep, 0 inside. The angle has to be given within 0 to 2 pi, as
// the limits are brought into that range. An angle within the tolerance of either end counts as
// outside, so CAD_GeoDistToArc reports that end there.
int CAD_GeoIsAngleOffArc(const KtGeCircArc2d& arc, double angle)
{
    double inc = arc.IncludedAng();
    if (std::fabs(inc) >= kTwoPi)
        return 0;
    if (inc == 0.0)
        return 1;
    double lo = arc.StartAng();
    double hi = lo + inc;
    if (inc < 0.0) {
        double t = lo;
        lo = hi;
        hi = t;
    }
    if (hi > kTwoPi)
        hi -= kTwoPi;
    if (lo < 0.0)
        lo += kTwoPi;
    double t = angleTol();
    // After the shifts, hi at or below lo means the sweep passes through 0, and then either
    // condition is enough. For start 350 and sweep 20 degrees, lo is 350 and hi is 10, so 5 is
    // inside by the second one.
    bool inside = hi > lo ? (lo + t < angle && angle < hi - t) : (angle > lo + t || angle < hi - t);
    return inside ? 0 : 1;
}

int CAD_GeoNot3D()
{
    return CAD_MsgDispatch(kMsgMacroText, kMsgIdFormat, "3D operations not yet implemented");
}

// Finds the end nearer p once p is within the tolerance of the arc; end is written on success
// only.
bool CAD_GeoPickArcEnd(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* end, double tolerance)
{
    const KtGePoint2d& c = arc.Center();
    const double r = arc.Radius();
    if (!(tolerance >= 0.0) || !std::isfinite(tolerance) || !finite2(p) || !std::isfinite(c.x) || !std::isfinite(c.y)
        || !std::isfinite(r))
        return false;
    const double inc = arc.IncludedAng();
    const KtGePoint3d s = onCircle(c, r, arc.StartAng());
    const KtGePoint3d e = onCircle(c, r, arc.StartAng() + inc);
    const double ds = dist2d(p.x, p.y, s.x, s.y);
    const double de = dist2d(p.x, p.y, e.x, e.y);
    // Decides this before measuring, because a full circle is measured all round, without ends.
    const bool full = std::fabs(inc) >= kTwoPi - angleTol();
    double reach = 0.0;
    if (full)
        CAD_GeoDistToCircle(&reach, p, arc);
    else
        CAD_GeoDistToArc(&reach, p, arc);
    if (!(reach <= tolerance))
        return false;
    // A point on the start takes the start before the distances are compared, even if the end lies
    // equally close.
    if (full)
        *end = onCircle(c, r, 0.0);
    else if (ds < kGeoZero)
        *end = s;
    else
        *end = ds < de ? s : e;
    return true;
}

// Builds the line from the foot on the geometry to second. The type must match what geometry
// really points to, since the casts rest on it alone. first only chooses between the two feet of
// an arc or circle. line is set on success only.
KtStatus CAD_GeoPerpendicularLine(KtView*, const void* geometry, int type, const KtGePoint3d& first,
    const KtGePoint3d& second, AcGeLineSeg3d* line, const KtSave*)
{
    const KtStatus invalid = KtStatusMake(kIdsSelectedEntityTypeIsInvalidForThis, kMsgWarning);
    if (!geometry || !line || !finite2(second))
        return invalid;
    KtGePoint3d foot;
    bool found = false;
    switch (type) {
    case kGeoPerpLine:
        found = CAD_GeoPerpendicularFoot(*static_cast<const AcGeLineSeg3d*>(geometry), second, &foot) != 0;
        break;
    case kGeoPerpArc:
    case kGeoPerpCircle:
        // The arc is treated as its whole circle: the foot may lie outside its sweep.
        found = CAD_GeoPerpendicularFootCircle(*static_cast<const KtGeCircArc2d*>(geometry), second, first, &foot)
            != 0;
        break;
    case kGeoPerpEllipse: {
        const auto& ellipse = *static_cast<const KtGeEllipArc3d*>(geometry);
        if (!CAD_GeoIsValidEllipse(ellipse))
            break;
        const AcGePoint3d q = ellipse.closestPointTo(AcGePoint3d(second.x, second.y, second.z));
        foot.set(q.x, q.y, 0.0);
        found = true;
        break;
    }
    default:
        break;
    }
    // Gives the foot the height of second, so the line is level. A point already on the geometry
    // would give a line without length and is refused below.
    foot.z = second.z;
    if (!found || !finite2(foot) || dist2d(foot.x, foot.y, second.x, second.y) < kGeoZero)
        return invalid;
    line->set(foot, second);
    return KT_STATUS_OK;
}
