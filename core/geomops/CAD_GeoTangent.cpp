// Tangent circles and regular polygons in the plane. Square roots go
// through CAD_MthSqrt, which answers 0 for anything at or below 1e-12: a
// slightly negative discriminant counts as a touching one.
#include "core/geomops/CAD_GeoTangent.h"

#include <cmath>
#include <cstdint>

#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoNumbers.h"
#include "core/geomops/CAD_GeoOffset.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// The length of the bisectors of the three-line circle, from their vertices.
constexpr double kBisectorLength = 100.0;

using kt_geo::isZero;
using kt_geo::finite2;
using kt_geo::sqrtOf;

double dist(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The coordinates are compared one by one, so the tolerance is a square around the point and not a
// circle.
bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return std::fabs(a.x - b.x) < kGeoZero && std::fabs(a.y - b.y) < kGeoZero;
}

// The direction from a to b, in [0, 2pi).
double dirOf(const AcGePoint3d& a, const AcGePoint3d& b) { return KtGeAngle::Angle(b.y - a.y, b.x - a.x); }

// The turn is measured counter-clockwise from the first angle to the second, so swapping the
// arguments gives the rest of the full turn.
double ccw(double from, double to) { return double(KtGeAngle::Difference(from, to)); }

KtGePoint3d polar(const AcGePoint3d& origin, double length, double angle)
{
    return {origin.x + length * std::cos(angle), origin.y + length * std::sin(angle), 0.0};
}

KtGePoint3d point2(double x, double y) { return {x, y, 0.0}; }

KtGePoint3d centreOf(const KtGeCircArc2d& c) { return point2(c.Center().x, c.Center().y); }

// The ray of a picked line from the crossing I of two lines: pos is I's
// position code on this line (1 before the start, 2 beyond the end, 3 on it).
double rayOf(const AcGeLineSeg3d& line, const KtGePoint3d& crossing, const KtGePoint3d& pick, unsigned pos)
{
    const AcGePoint3d s = line.startPoint();
    const AcGePoint3d e = line.endPoint();
    if (pos == 1)
        return dirOf(s, e);
    if (pos == 2)
        return dirOf(e, s);
    // With the crossing on the line, the pick tells which half is meant. On (0,0) to (10,0)
    // crossed at x = 4, a pick at x = 7 gives the direction to the end and one at x = 1 the
    // direction to the start.
    return dist(pick, s) > dist(crossing, s) ? dirOf(s, e) : dirOf(e, s);
}

// The angle between two rays, at most a half turn.
double between(double ray1, double ray2)
{
    const double e = ccw(ray1, ray2);
    return e > kPi ? kTwoPi - e : e;
}

double bisect(double a, double b)
{
    KtGeAngle u;
    CAD_GeoBisectDirections(a, b, &u);
    return double(u);
}

int setCircle(KtGeCircArc2d* out, const KtGePoint3d& centre, double radius)
{
    // Written as a negated comparison so that a NaN radius fails too. The checks come before the
    // writes, so a refused circle leaves out unchanged.
    if (!finite2(centre) || !std::isfinite(radius) || !(radius >= kGeoZero))
        return 0;
    out->SetCenter(KtGePoint2d(centre.x, centre.y));
    out->SetRadius(radius);
    return 1;
}

// ---- Three curves ------------------------------------------------------------------------

int threeLines(const KtGeoTangentCurve* lines[3], KtGeCircArc2d* out)
{
    KtGePoint3d crossing[3];
    unsigned codes[3] = {0, 0, 0};
    int crossed = 0;
    int parallel = -1;
    for (int k = 0; k < 3; ++k) {
        // crossing[k] belongs to lines k and k + 1, wrapping round: first with second, second with
        // third, third with first. A code of 0 means that the pair is parallel.
        codes[k] = CAD_GeoIntersectSegs(lines[k]->line, lines[(k + 1) % 3]->line, &crossing[k]);
        if (codes[k] != 0)
            ++crossed;
        else
            parallel = k;
    }
    if (crossed == 2) {
        // The pair (A, B) with B after A in the order 1, 2, 3; the circle lies
        // between them, on the side of the third line where B was picked.
        const KtGeoTangentCurve& a = *lines[parallel];
        const KtGeoTangentCurve& b = *lines[(parallel + 1) % 3];
        const KtGeoTangentCurve& t = *lines[(parallel + 2) % 3];
        // The circle fits between the two parallels, so its radius is half their distance;
        // coincident lines leave no room and are refused below.
        const double r = CAD_GeoDistToSegLine(KtGePoint3d(a.line.startPoint()), b.line) / 2.0;
        if (!(r >= kGeoZero))
            return 0;
        // The centre is where the middle line between the parallels meets the third line moved by
        // r towards the pick on b. For y = 0 and y = 4 with b picked at (6,4) and a third line x =
        // 0, r is 2 and the lines y = 2 and x = 2 meet at the centre (2,2).
        AcGeLineSeg3d centreLine;
        AcGeLineSeg3d third;
        KtGePoint3d centre;
        if (!CAD_GeoOffsetSegToSide(b.line, r, a.pick, &centreLine) ||
            !CAD_GeoOffsetSegToSide(t.line, r, b.pick, &third) || !CAD_GeoIntersectSegs(centreLine, third, &centre))
            return 0;
        return setCircle(out, centre, r);
    }
    if (crossed != 3)
        return 0;
    KtGePoint3d feet[3];
    // The picks are dropped onto their lines so that the directions taken from the corners below
    // run exactly along the lines.
    for (int i = 0; i < 3; ++i) {
        feet[i] = point2(lines[i]->pick.x, lines[i]->pick.y);
        if (!CAD_GeoPerpendicularFoot(lines[i]->line, lines[i]->pick, &feet[i]))
            return 0;
    }
    const KtGePoint3d& i12 = crossing[0];
    const KtGePoint3d& i23 = crossing[1];
    // A pick on a corner gives its line no direction from there.
    if (samePoint(feet[0], i12) || samePoint(feet[1], i12) || samePoint(feet[1], i23) || samePoint(feet[2], i23))
        return 0;
    // beta points from the first corner along the middle line. alpha is the turn from there to the
    // first line, and gamma the turn at the second corner from the third line to the middle one.
    // For corners (0,0) and (4,0) of a 3-4-5 triangle with its right angle at (0,0) and picks on
    // the sides, beta is 0, alpha 90 and gamma about 36.87 degrees.
    const double beta = dirOf(i12, feet[1]);
    const double alpha = ccw(dirOf(i12, feet[1]), dirOf(i12, feet[0]));
    const double gamma = ccw(dirOf(i23, feet[2]), dirOf(i23, feet[1]));
    // The bisectors only need the right direction: a crossing beyond their ends still has a
    // non-zero code and is accepted, so the fixed length does not limit the size of the circle. In
    // the 3-4-5 triangle they leave at 45 and about 161.57 degrees and meet at (1,1), which gives
    // radius 1.
    const AcGeLineSeg3d first(i12, polar(i12, kBisectorLength, beta + alpha / 2.0));
    const AcGeLineSeg3d second(i23, polar(i23, kBisectorLength, beta + kPi - gamma / 2.0));
    KtGePoint3d centre;
    if (!CAD_GeoIntersectSegs(first, second, &centre))
        return 0;
    const AcGeLineSeg3d& middle = lines[1]->line;
    return setCircle(out, centre, CAD_GeoDistToLine(centre, KtGePoint3d(middle.startPoint()),
                                      KtGePoint3d(middle.endPoint())));
}

// The crossing of two picked lines and their rays from it; false for
// parallel lines.
bool cornerOf(const KtGeoTangentCurve& l1, const KtGeoTangentCurve& l2, KtGePoint3d* crossing, double* ray1,
    double* ray2)
{
    // The second byte of the code holds the crossing's position on l1 and the low byte its
    // position on l2. 0x103 therefore means before the start of l1 and on l2.
    const unsigned code = CAD_GeoIntersectSegs(l1.line, l2.line, crossing);
    if (code == 0)
        return false;
    *ray1 = rayOf(l1.line, *crossing, l1.pick, (code >> 8) & 3u);
    *ray2 = rayOf(l2.line, *crossing, l2.pick, code & 3u);
    return true;
}

int setCentre(KtGePoint3d* centre, const KtGePoint3d& got)
{
    // Only x and y are written, so the caller's z stays, and on failure the whole point does.
    if (!finite2(got))
        return 0;
    centre->x = got.x;
    centre->y = got.y;
    return 1;
}

int twoLinesCircle(const KtGeoTangentCurve& l1, const KtGeoTangentCurve& l2, const KtGeoTangentCurve& c,
    KtGeCircArc2d* out)
{
    KtGePoint3d crossing;
    double ray1 = 0.0;
    double ray2 = 0.0;
    if (!cornerOf(l1, l2, &crossing, &ray1, &ray2))
        return 0;
    // A circle touching both lines has its centre on the bisector; at distance t from the crossing
    // its radius is t * s. k is the squared cosine of the half angle and becomes the leading
    // coefficient below. When s or k is zero the two rays lie on one line and there is no corner
    // to fit into.
    const double s = std::sin(between(ray1, ray2) / 2.0);
    const double k = 1.0 - s * s;
    if (isZero(k) || isZero(s))
        return 0;
    const double u = bisect(ray1, ray2);
    const double ux = std::cos(u);
    const double uy = std::sin(u);
    const KtGePoint3d centre = centreOf(c.circle);
    const double dx = centre.x - crossing.x;
    const double dy = centre.y - crossing.y;
    const double radius = c.circle.Radius();
    const double du = dx * ux + dy * uy;
    // A pick beyond the circle's centre, seen from the crossing: the new
    // circle touches it from inside.
    const bool inside = dist(c.pick, crossing) > dist(centre, crossing);
    // q comes from setting the distance between the centres to R + t * s, or to R - t * s when the
    // picked circle is touched from inside, and squaring. This leaves k * t * t + q * t + (dx * dx
    // + dy * dy - R * R) = 0.
    const double q = inside ? -2.0 * (du - radius * s) : -2.0 * (du + radius * s);
    const double root = sqrtOf(q * q - 4.0 * k * (dx * dx + dy * dy - radius * radius));
    // The smaller root is preferred and the larger one used only if that is negative. For the x
    // and y axes as rays and a circle of radius 1 at (5,5), q is about -15.556 and root is 12, so
    // t is about 3.556 and the new radius about 2.515; the centres are then 3.515 apart, which is
    // 1 + 2.515.
    double t = (-root - q) / (2.0 * k);
    if (t < 0.0)
        t = (root - q) / (2.0 * k);
    if (!(t > 0.0))
        return 0;
    return setCircle(out, point2(crossing.x + t * ux, crossing.y + t * uy), t * s);
}

// The signed side of p against the x axis of a frame (positive to its left).
double leftOf(double ax, double ay, const KtGePoint3d& origin, const KtGePoint3d& p)
{
    // With (ax, ay) a unit vector this is the actual distance from the axis, signed.
    return ax * (p.y - origin.y) - ay * (p.x - origin.x);
}

int lineTwoCircles(const KtGeoTangentCurve& l, const KtGeoTangentCurve& k1, const KtGeoTangentCurve& k2,
    KtGeCircArc2d* out)
{
    const KtGePoint3d c1 = centreOf(k1.circle);
    const KtGePoint3d c2 = centreOf(k2.circle);
    KtGePoint3d f1 = c1;
    KtGePoint3d f2 = c2;
    if (!CAD_GeoPerpendicularFoot(l.line, c1, &f1) || !CAD_GeoPerpendicularFoot(l.line, c2, &f2))
        return 0;
    const double h = dist(f1, f2);
    // The frame's x axis runs from F1 to F2 (along the line when the feet
    // coincide); its y axis is turned towards the first centre (the second's
    // when the first lies on the line), so that the centres' heights d1 and
    // d2 are measured on the side where the circles are.
    const double a = isZero(h) ? dirOf(l.line.startPoint(), l.line.endPoint()) : dirOf(f1, f2);
    const double ax = std::cos(a);
    const double ay = std::sin(a);
    double d1 = dist(c1, f1);
    double d2 = dist(c2, f2);
    // Only the signs matter: opposite ones mean that the centres lie on different sides of the
    // line, and the second height turns negative.
    const double s1 = KtGe::DotProduct(c1, l.line.startPoint(), l.line.endPoint());
    const double s2 = KtGe::DotProduct(c2, l.line.startPoint(), l.line.endPoint());
    if (s1 * s2 < -kGeoZero)
        d2 = -d2;
    const double towards = isZero(d1) ? leftOf(ax, ay, f2, c2) : leftOf(ax, ay, f1, c1);
    const double ys = towards < 0.0 ? -1.0 : 1.0;
    double r1 = k1.circle.Radius();
    double r2 = k2.circle.Radius();
    // A pick inside its circle makes the radius negative. The one equation, distance = y + r, then
    // covers contact from inside as well as from outside.
    if (r1 > dist(k1.pick, c1))
        r1 = -r1;
    if (r2 > dist(k2.pick, c2))
        r2 = -r2;
    // In the frame the centres are (0, d1) and (h, d2), and the new circle has centre (x, y) and
    // radius y because it touches the x axis. Eliminating y from the two distance equations leaves
    // ca * x * x + cb * x + cl = 0.
    const double ca = r2 - r1 + d2 - d1;
    const double cb = 2.0 * h * (r1 + d1);
    const double kk = d1 * d1 - r1 * r1;
    const double cl = ca * kk - (r1 + d1) * (h * h + d2 * d2 - d1 * d1 - r2 * r2 + r1 * r1);
    double x = 0.0;
    double y = 0.0;
    // Equal sums d + r cancel the square term. With both heights 5, both radii 1 and h = 6, cb is
    // 72 and cl is -216, so x = 3 and y = (9 + 25 - 1) / 12 = 2.75; the distance to either centre
    // is 3.75 = 2.75 + 1.
    if (isZero(ca)) {
        if (isZero(cb))
            return 0;
        x = -cl / cb;
        y = ((x - h) * (x - h) + d2 * d2 - r2 * r2) / (2.0 * (d2 + r2));
    } else {
        const double disc = cb * cb - 4.0 * ca * cl;
        if (disc < kGeoZero)
            return 0;
        const double root = std::sqrt(disc);
        const double x1 = (root - cb) / (2.0 * ca);
        const double x2 = -(cb + root) / (2.0 * ca);
        // Of the two solutions the one touching the line nearer to F1 is taken, so the order of
        // the circles can matter.
        x = std::fabs(x2) < std::fabs(x1) ? x2 : x1;
        y = (x * x + kk) / (2.0 * (d1 + r1));
    }
    // ys turns the height back to the real side of the line before the frame's axes are applied;
    // the radius is its magnitude.
    const double yy = ys * y;
    return setCircle(out, point2(f1.x + x * ax - yy * ay, f1.y + x * ay + yy * ax), std::fabs(y));
}

// ---- Three circles -----------------------------------------------------------------------

struct Apollonius {
    // The same index stands for one circle in all three arrays, and in the sigma and rho arrays
    // passed along with them.
    KtGePoint3d c[3];
    double r[3];
    KtGePoint3d pick[3];
};

struct Candidate {
    KtGePoint3d centre;
    // Stored as a magnitude, so the sign of the root it came from is lost and valid has to check
    // the kind of contact again.
    double radius;
};

bool valid(const Apollonius& p, const int sigma[3], const Candidate& k)
{
    if (!finite2(k.centre) || !std::isfinite(k.radius) || isZero(k.radius))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (samePoint(k.centre, p.c[i]))
            return false;
        const double d = dist(k.centre, p.c[i]);
        // A sigma of +1 asks for contact from outside (distance = sum of radii), -1 for contact
        // from inside (their difference). For radii 2 and 3 a distance of 5 gives outer 0 and
        // inner 4, and a distance of 1 the reverse. The test only asks which kind fits better, so
        // it relies on the candidate having been solved from the tangency equations.
        const double outer = std::fabs(d - (k.radius + p.r[i]));
        const double inner = std::fabs(d - std::fabs(k.radius - p.r[i]));
        if (sigma[i] >= 0 ? outer > inner : inner > outer)
            return false;
    }
    return true;
}

// The distance of the tangent points from the picks, summed.
double pickDistance(const Apollonius& p, const int sigma[3], const Candidate& k)
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        // f scales the step from the new centre to the given one so that it ends on the contact
        // point. Radii 2 and 3 from outside give 0.4 of a distance of 5, which is 2. From inside f
        // is -2 at distance 1, so the point lies 2 away on the opposite side.
        const double f = k.radius / (k.radius + sigma[i] * p.r[i]);
        const KtGePoint3d t = point2(k.centre.x + f * (p.c[i].x - k.centre.x), k.centre.y + f * (p.c[i].y - k.centre.y));
        sum += dist(t, p.pick[i]);
    }
    // Equal radii with contact from inside divide by zero; such a sum becomes the largest value
    // and loses to a finite one.
    return std::isfinite(sum) ? sum : HUGE_VAL;
}

// Of up to two candidates the valid one, or of two valid ones the one whose
// tangent points lie nearer the picks (the second on a tie).
bool choose(const Apollonius& p, const int sigma[3], const Candidate* ks, int n, Candidate* out)
{
    // Both arrays are sized for two, so n must not exceed 2.
    bool ok[2] = {false, false};
    for (int i = 0; i < n; ++i)
        ok[i] = valid(p, sigma, ks[i]);
    if (n == 2 && ok[0] && ok[1]) {
        *out = pickDistance(p, sigma, ks[0]) < pickDistance(p, sigma, ks[1]) ? ks[0] : ks[1];
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (ok[i]) {
            *out = ks[i];
            return true;
        }
    }
    return false;
}

bool collinear(const Apollonius& p, const int sigma[3], const double rho[3], Candidate* out)
{
    const double v2x = p.c[1].x - p.c[0].x, v2y = p.c[1].y - p.c[0].y;
    const double v3x = p.c[2].x - p.c[0].x, v3y = p.c[2].y - p.c[0].y;
    const double n2 = std::hypot(v2x, v2y);
    const double n3 = std::hypot(v3x, v3y);
    if (isZero(n2) && isZero(n3))
        return false;
    // The axis is taken towards the farther of the two centres, which gives the more exact
    // direction and still works when the other coincides with the first.
    const double th = n3 > n2 ? KtGeAngle::Angle(v3y, v3x) : KtGeAngle::Angle(v2y, v2x);
    const double ux = std::cos(th);
    const double uy = std::sin(th);
    const double xs[3] = {0.0, v2x * ux + v2y * uy, v3x * ux + v3y * uy};
    double ca[3], cb[3], cc[3];
    for (int j = 1; j < 3; ++j) {
        // Subtracting the equation of circle j from that of the first removes y and both squares,
        // leaving ca * x + cb * r = cc. Index 0 of these arrays stays unset and must not be read.
        ca[j] = 2.0 * (xs[0] - xs[j]);
        cb[j] = 2.0 * (rho[0] - rho[j]);
        cc[j] = (xs[0] * xs[0] - rho[0] * rho[0]) - (xs[j] * xs[j] - rho[j] * rho[j]);
    }
    const double det = ca[1] * cb[2] - ca[2] * cb[1];
    if (isZero(det))
        return false;
    const double r = (ca[1] * cc[2] - ca[2] * cc[1]) / det;
    // Dividing by the larger coefficient avoids a zero one, which occurs when that centre
    // coincides with the first.
    const int j = std::fabs(ca[2]) > std::fabs(ca[1]) ? 2 : 1;
    const double x = (cc[j] - cb[j] * r) / ca[j];
    // The solutions are mirror images about the line of centres. For centres at 0, 5 and 10 with
    // radii 2, 1 and 2, all touched from outside, r is 11, x is 5 and y2 is 169 - 25 = 144, so the
    // centres lie 12 to either side.
    const double y2 = (r + rho[0]) * (r + rho[0]) - (x - xs[0]) * (x - xs[0]);
    double ys[2] = {0.0, 0.0};
    int n = 1;
    if (!isZero(y2)) {
        if (y2 < 0.0)
            return false;
        ys[0] = std::sqrt(y2);
        ys[1] = -ys[0];
        n = 2;
    }
    Candidate ks[2];
    for (int i = 0; i < n; ++i)
        ks[i] = {point2(p.c[0].x + x * ux - ys[i] * uy, p.c[0].y + x * uy + ys[i] * ux), std::fabs(r)};
    return choose(p, sigma, ks, n, out);
}

bool triple(const Apollonius& p, const int sigma[3], Candidate* out)
{
    double rho[3];
    for (int i = 0; i < 3; ++i)
        rho[i] = sigma[i] * p.r[i];
    const double x1 = p.c[0].x, y1 = p.c[0].y;
    const double x2 = p.c[1].x, y2 = p.c[1].y;
    const double x3 = p.c[2].x, y3 = p.c[2].y;
    // The tested value is the determinant det below, so the division there is not reached for
    // centres on one line.
    if (isZero(4.0 * ((x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3))))
        return collinear(p, sigma, rho, out);
    // With C1 as origin: 2 X.(Cj - C1) = aj + bj r for j = 2, 3.
    const double m11 = 2.0 * (x2 - x1), m12 = 2.0 * (y2 - y1);
    const double m21 = 2.0 * (x3 - x1), m22 = 2.0 * (y3 - y1);
    const double a1 = rho[0] * rho[0] - rho[1] * rho[1] + (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    const double a2 = rho[0] * rho[0] - rho[2] * rho[2] + (x3 - x1) * (x3 - x1) + (y3 - y1) * (y3 - y1);
    const double b1 = 2.0 * (rho[0] - rho[1]);
    const double b2 = 2.0 * (rho[0] - rho[2]);
    const double det = m11 * m22 - m12 * m21;
    // Cramer's rule gives the centre as a linear function of the radius: P is its constant part
    // and Q its change per unit of r, both relative to C1.
    const double px = (a1 * m22 - a2 * m12) / det, py = (m11 * a2 - m21 * a1) / det;
    const double qx = (b1 * m22 - b2 * m12) / det, qy = (m11 * b2 - m21 * b1) / det;
    // |X - C1| = r + rho1 with X = P + Q r.
    const double qa = qx * qx + qy * qy - 1.0;
    const double qb = 2.0 * (px * qx + py * qy - rho[0]);
    const double qc = px * px + py * py - rho[0] * rho[0];
    double rs[2] = {0.0, 0.0};
    int n = 1;
    // When Q has length 1 the square term vanishes and the equation is linear, with one root at
    // most.
    if (isZero(qa)) {
        if (isZero(qb))
            return false;
        rs[0] = -qc / qb;
    } else {
        const double disc = qb * qb - 4.0 * qa * qc;
        if (isZero(disc)) {
            rs[0] = -qb / (2.0 * qa);
        } else {
            if (disc < 0.0)
                return false;
            const double root = std::sqrt(disc);
            rs[0] = -(qb + root) / (2.0 * qa);
            rs[1] = -(qb - root) / (2.0 * qa);
            n = 2;
        }
    }
    Candidate ks[2];
    // A negative root becomes a circle of its magnitude, whose contacts are of the other kind;
    // choose drops it through valid where that does not suit sigma. Adding x1 and y1 returns from
    // the origin at C1.
    for (int i = 0; i < n; ++i)
        ks[i] = {point2(x1 + px + qx * rs[i], y1 + py + qy * rs[i]), std::fabs(rs[i])};
    return choose(p, sigma, ks, n, out);
}

int threeCircles(const KtGeoTangentCurve* circles[3], KtGeCircArc2d* out)
{
    Apollonius p;
    int sides[3];
    for (int i = 0; i < 3; ++i) {
        p.c[i] = centreOf(circles[i]->circle);
        p.r[i] = circles[i]->circle.Radius();
        p.pick[i] = circles[i]->pick;
        // The pick decides the kind of contact: strictly inside its circle gives -1, on it or
        // outside gives 1.
        sides[i] = p.r[i] > dist(p.pick[i], p.c[i]) ? -1 : 1;
    }
    // The picks' own sides first, then the third's turned, the second's, ...
    for (int m = 0; m < 8; ++m) {
        // Each bit of m turns one side: m = 5 (binary 101) turns the first and the third. The
        // first combination with a valid circle wins, so the order of the loop is the order of
        // preference.
        const int sigma[3] = {(m & 4) ? -sides[0] : sides[0], (m & 2) ? -sides[1] : sides[1],
            (m & 1) ? -sides[2] : sides[2]};
        Candidate k;
        if (triple(p, sigma, &k))
            return setCircle(out, k.centre, k.radius);
    }
    return 0;
}

// ---- Two curves and a radius -------------------------------------------------------------

int twoLines(const KtGeoTangentCurve& l1, const KtGeoTangentCurve& l2, double radius, KtGePoint3d* centre)
{
    KtGePoint3d crossing;
    double ray1 = 0.0;
    double ray2 = 0.0;
    if (!cornerOf(l1, l2, &crossing, &ray1, &ray2))
        return 0;
    const double s = std::sin(between(ray1, ray2) / 2.0);
    if (isZero(s))
        return 0;
    // The centre lies on the bisector at radius / s from the corner. For a right angle and radius
    // 2 that is about 2.828 at 45 degrees to either ray, which is 2 from each line.
    return setCentre(centre, polar(crossing, radius / s, bisect(ray1, ray2)));
}

int lineCircle(const KtGeoTangentCurve& c, const KtGeoTangentCurve& l, double radius, KtGePoint3d* centre)
{
    // Centres of circles touching the line lie on a parallel at the given radius, and those
    // touching the circle lie on a concentric one. The wanted centre is a crossing of the two.
    AcGeLineSeg3d line;
    if (!CAD_GeoOffsetSegToSide(l.line, radius, c.pick, &line))
        return 0;
    // An inward offset past the centre keeps its magnitude.
    KtGeCircArc2d circle(c.circle.Center(), c.circle.Radius());
    // The result is ignored on purpose: it is 0 for a negative radius, but circle then already
    // holds the usable magnitude. Radius 5 with a new radius of 8 and a pick inside gives a
    // concentric circle of radius 3.
    CAD_GeoOffsetArc(c.circle, radius, c.pick, &circle);
    KtGePoint3d q1, q2;
    const int n = CAD_GeoIntersectLineCircle(line, circle, &q1, &q2);
    if (n == 0)
        return 0;
    KtGePoint3d got = q1;
    if (n == 2) {
        const double d1 = dist(q1, c.pick);
        const double d2 = dist(q2, c.pick);
        const double r = c.circle.Radius();
        // Here the new circle is larger and encloses the picked one, so the contact point lies on
        // the far side from the new centre. The crossing farther from the pick is therefore the
        // matching one.
        const bool farther = r > circle.Radius() && radius > r;
        got = (farther ? d1 > d2 : d1 < d2) ? q1 : q2;
    }
    return setCentre(centre, got);
}

int twoCircles(const KtGeoTangentCurve& k1, const KtGeoTangentCurve& k2, double radius, KtGePoint3d* centre)
{
    const KtGePoint3d c1 = centreOf(k1.circle);
    const KtGePoint3d c2 = centreOf(k2.circle);
    if (samePoint(c1, c2))
        return 0;
    const double r1 = k1.circle.Radius();
    const double r2 = k2.circle.Radius();
    const double l = dist(c1, c2);
    // Even stretched along the line of centres, the new circle would not bridge the gap between
    // the two.
    if (r1 + r2 + 2.0 * radius < l)
        return 0;
    const bool out1 = !(r1 > dist(k1.pick, c1));
    const bool out2 = !(r2 > dist(k2.pick, c2));
    const bool inside1 = !out1 && radius > r1;
    const double d = 2.0 * radius;
    // A pick inside still counts as contact from outside when the diameter lies between r1 + r2 -
    // l and r1 + l - r2. For both radii 5 and l = 8 these bounds are 2 and 8: a radius of 2
    // (diameter 4) gives rho1 = 7, while a radius of 0.5 gives 4.5.
    const bool outer1 = (d < r1 + l - r2 && d > r1 + r2 - l) || out1;
    const double rho1 = outer1 ? radius + r1 : std::fabs(r1 - radius);
    // The second circle's kind depends on outer1, so it has to be settled after the first.
    const bool outer2 = out2 || (outer1 && d < r2 + l - r1) || (!outer1 && r1 - r2 + l > d && d > r1 + r2 - l);
    const double rho2 = outer2 ? radius + r2 : std::fabs(r2 - radius);
    double phi = 0.0;
    // The two centres and the new one form a triangle with sides l, rho1 and rho2. phi is its
    // angle at c1, opposite rho2; no such triangle means no circle.
    if (!CAD_GeoTriangleAngle(rho2, rho1, l, &phi))
        return 0;
    if (isZero(phi))
        phi = rho1 + rho2 > l ? kPi : 0.0;
    const double p = dirOf(c1, c2);
    const double delta = ccw(p, dirOf(c1, k1.pick));
    // The new centre goes to the side of the line of centres where the first pick lies (delta up
    // to a half turn is the left). When the new circle encloses the first one, its centre lies
    // opposite the contact point, so the side is swapped.
    return setCentre(centre, polar(c1, rho1, (delta > kPi) == inside1 ? p + phi : p - phi));
}

// A circle of no size (or none that is a number) touches nothing.
bool usable(const KtGeoTangentCurve* curves, int n)
{
    for (int i = 0; i < n; ++i) {
        const double r = curves[i].circle.Radius();
        // Only circles are checked; a line's radius is read but does not count.
        if (!curves[i].isLine && (!std::isfinite(r) || !(r >= kGeoZero) || !finite2(centreOf(curves[i].circle))))
            return false;
    }
    return true;
}

} // namespace

void CAD_GeoBisectDirections(const KtGeAngle& a, const KtGeAngle& b, KtGeAngle* out)
{
    // The shorter way round is halved: 350 and 10 degrees give 0, and so do 10 and 350, which are
    // measured from the second. Exactly opposite directions take the second branch, so there the
    // order of the arguments decides the side.
    const double d = ccw(a, b);
    *out = d < kPi ? KtGeAngle(double(a) + d / 2.0) : KtGeAngle(double(b) + ccw(b, a) / 2.0);
}

int CAD_GeoTriangleAngle(double a, double b, double c, double* angle)
{
    const double s = (a + b + c) / 2.0;
    // t is the squared radius of the inscribed circle, and the angle opposite a follows from
    // tan(angle / 2) = sqrt(t) / (s - a). For a = 5, b = 3, c = 4, s is 6 and t is 1, giving 2 *
    // atan(1), a right angle. Flat or impossible triangles give a t near or below zero, and three
    // zero sides a NaN; both are refused.
    const double t = (s - a) * (s - b) * (s - c) / s;
    if (!std::isfinite(t) || t < kGeoZero)
        return 0;
    const double got = 2.0 * std::atan(std::sqrt(t) / (s - a));
    if (!std::isfinite(got))
        return 0;
    *angle = got;
    return 1;
}

int CAD_GeoPolygonRegFromEdge(const KtGePoint3d& p1, const KtGePoint3d& p2, KtGePoint3d* right, KtGePoint3d* left,
    int sides)
{
    const double l = dist(p1, p2);
    if (sides < 2 || !std::isfinite(l) || isZero(l))
        return 0;
    // rho is the radius of the circle through the corners, and k the distance from the edge's
    // middle to the centre in units of the edge length. A hexagon with edge (0,0) to (2,0) has rho
    // = 2 and k about 0.866, so the left centre is about (1, 1.732). Two sides give k = 0 and both
    // centres fall on the middle of the edge.
    const double rho = (l / 2.0) / std::sin(kPi / sides);
    const double k = sqrtOf((rho * rho - l * l / 4.0) / (l * l));
    const double mx = (p1.x + p2.x) / 2.0;
    const double my = (p1.y + p2.y) / 2.0;
    const double ux = p2.x - p1.x;
    const double uy = p2.y - p1.y;
    if (!std::isfinite(k))
        return 0;
    right->x = mx + k * uy;
    right->y = my - k * ux;
    left->x = mx - k * uy;
    left->y = my + k * ux;
    return 1;
}

KtStatus CAD_GeoRegularPolygonCenter(const KtGePoly& poly, KtGePoint3d* centre)
{
    const KtStatus problem = KtStatusMake(kIdsGeometricProblemProbablyIgnored, kMsgWarning);
    const int n = int(poly.m_count);
    if (n < 3 || !poly.m_points)
        return problem;
    const KtGePoint3d* v = poly.m_points;
    auto mid = [&](int i, int j) { return point2((v[i].x + v[j].x) / 2.0, (v[i].y + v[j].y) / 2.0); };
    const int h = n / 2;
    AcGeLineSeg3d first;
    AcGeLineSeg3d second;
    // With an odd count an axis runs from an edge's middle to the opposite corner: for n = 5, edge
    // 0-1 pairs with corner 3 and edge 1-2 with corner 4. With an even count it joins the middles
    // of opposite edges. The remainder wraps the index where it reaches n, as for n = 3 or 4.
    if (n % 2) {
        first.set(mid(0, 1), point2(v[h + 1].x, v[h + 1].y));
        second.set(mid(1, 2), point2(v[(h + 2) % n].x, v[(h + 2) % n].y));
    } else {
        first.set(mid(0, 1), mid(h, h + 1));
        second.set(mid(1, 2), mid(h + 1, (h + 2) % n));
    }
    KtGePoint3d c;
    // Only these two axes are crossed, so the answer is a centre only if the polygon is really
    // regular. On a warning the caller's centre stays unchanged.
    if (!CAD_GeoIntersectSegs(first, second, &c))
        return problem;
    *centre = c;
    return KT_STATUS_OK;
}

int CAD_GeoTangentCircle3(const KtGeoTangentCurve curves[3], KtGeCircArc2d* out)
{
    const KtGeoTangentCurve* lines[3] = {nullptr, nullptr, nullptr};
    const KtGeoTangentCurve* circles[3] = {nullptr, nullptr, nullptr};
    int nl = 0;
    int nc = 0;
    if (!usable(curves, 3))
        return 0;
    // Lines and circles keep their input order within each group, which matters because threeLines
    // treats the second line as the middle one and lineTwoCircles measures from the first circle.
    for (int i = 0; i < 3; ++i) {
        if (curves[i].isLine)
            lines[nl++] = &curves[i];
        else
            circles[nc++] = &curves[i];
    }
    switch (nl) {
    case 3: return threeLines(lines, out);
    case 2: return twoLinesCircle(*lines[0], *lines[1], *circles[0], out);
    case 1: return lineTwoCircles(*lines[0], *circles[0], *circles[1], out);
    default: return threeCircles(circles, out);
    }
}

int CAD_GeoTangentCircle2(const KtGeoTangentCurve curves[2], double radius, KtGePoint3d* centre)
{
    if (!std::isfinite(radius) || !(radius >= kGeoZero) || !usable(curves, 2))
        return 0;
    const bool l1 = curves[0].isLine;
    const bool l2 = curves[1].isLine;
    if (l1 && l2)
        return twoLines(curves[0], curves[1], radius, centre);
    // lineCircle takes the circle first, so the curves are swapped when the line comes first.
    if (l1 != l2)
        return l1 ? lineCircle(curves[1], curves[0], radius, centre) : lineCircle(curves[0], curves[1], radius, centre);
    return twoCircles(curves[0], curves[1], radius, centre);
}
