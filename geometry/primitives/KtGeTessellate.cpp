/*
 * Turns arcs, ellipses and Bezier segments into points in the caller's array. The circular calls
 * share one walk by angle. The overloads that take an ellipse object reduce it to a centre, major
 * axis end, ratio and geometric angles for MakeEllipticalArc, which checks and walks them. The
 * three-point ellipse has its own walk because it can be sheared. Elliptical calls check before
 * they write, so a false result leaves the array untouched.
 */
#include "geometry/primitives/KtGeTessellate.h"

#include <cmath>

#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
constexpr double kHalfPi = KtGeAngle::kDirectionHalfPi;
constexpr double kThreeHalfPi = KtGeAngle::kDirectionThreeHalfPi;

// Both ends of the sweep get a point, so n points make n - 1 steps: a sweep of pi with n = 5 steps
// by pi/4. One point is handled apart because that division would be by zero.
void walkCircle(const KtGeCircArc2d& arc, double start, double sweep, KtGePoint3d* points, int n)
{
    if (n <= 0)
        return;
    if (n == 1) {
        points[0].SetPolar(arc.Center(), arc.Radius(), start);
        return;
    }
    double step = sweep / (n - 1), a = start;
    for (int k = 0; k < n; ++k, a += step)
        points[k].SetPolar(arc.Center(), arc.Radius(), a);
}

} // namespace

bool KtGeTessellate::MakeArc(const KtGeCircArc2d& arc, KtGePoint3d* points, int n)
{
    walkCircle(arc, arc.StartAng(), double(arc.EndAng()) - double(arc.StartAng()), points, n);
    return true;
}

bool KtGeTessellate::MakeCircle(const KtGeCircArc2d& arc, KtGePoint3d* points, int n)
{
    walkCircle(arc, 0.0, kTwoPi, points, n);
    return true;
}

bool KtGeTessellate::MakeEllipticalArc(const AcGePoint3d& centre, const AcGePoint3d& majorEnd, double ratio,
    double start, double end, KtGePoint3d* points, int n)
{
    if (n <= 0)
        return false;
    AcGeVector3d axis = majorEnd - centre;
    double a = axis.length();
    // Written so that NaN input is refused too.
    if (!(a >= 1e-6))
        return false;
    double b = a * ratio;
    if (!(b >= 0.01 * a))
        return false;
    double alpha = KtGeAngle::Angle(axis.y, axis.x);
    double ca = std::cos(alpha), sa = std::sin(alpha);
    // Steps are equal in the ellipse's parameter, which differs from the geometric angle unless
    // the ratio is 1: at ratio 0.5 the direction of 45 degrees has parameter atan(2), about 63.4
    // degrees.
    double ts = KtGeEllipArc3d::angleToParam(start, ratio);
    double te = KtGeEllipArc3d::angleToParam(end, ratio);
    if (!std::isfinite(ts) || !std::isfinite(te))
        return false;
    // The sweep runs counter-clockwise even when end is numerically behind start: at ratio 1,
    // 3pi/2 to pi/2 gives pi/2 + 2pi - 3pi/2 = pi.
    KtGeAngle sweep = KtGeAngle::Normal(te + kTwoPi - ts);
    if (sweep.IsZero())
        sweep = kTwoPi;
    auto put = [&](KtGePoint3d& p, double t) {
        double ct = std::cos(t), st = std::sin(t);
        p.Set(centre.x + a * ct * ca - b * st * sa, centre.y + a * ct * sa + b * st * ca, centre.z);
    };
    if (n == 1) {
        put(points[0], ts);
        return true;
    }
    double step = double(sweep) / (n - 1), t = ts;
    for (int k = 0; k < n - 1; ++k, t += step)
        put(points[k], t);
    put(points[n - 1], te);
    return true;
}

bool KtGeTessellate::MakeEllipse(const AcGeEllipArc2d& ellipse, KtGePoint3d* points, int n)
{
    AcGePoint3d centre(ellipse.center().x, ellipse.center().y, 0.0);
    AcGeVector2d m = ellipse.majorAxis() * ellipse.majorRadius();
    AcGePoint3d majorEnd(centre.x + m.x, centre.y + m.y, 0.0);
    double ratio = ellipse.majorRadius() != 0.0 ? ellipse.minorRadius() / ellipse.majorRadius() : 0.0;
    double s = ellipse.startAng(), e = ellipse.endAng();
    // Clockwise parameters are negated and exchanged: 0 to pi/2 becomes -pi/2 to 0, so the walk
    // can run counter-clockwise and the first point written is the one at endAng.
    if (ellipse.isClockWise()) {
        double t = s;
        s = -e;
        e = -t;
    }
    return MakeEllipticalArc(centre, majorEnd, ratio, KtGeEllipArc3d::paramToAngle(s, ratio),
        KtGeEllipArc3d::paramToAngle(e, ratio), points, n);
}

bool KtGeTessellate::MakeEllipse(const KtGeEllipArc3d& ellipse, KtGePoint3d* points, int n)
{
    AcGePoint3d majorEnd = ellipse.center() + ellipse.majorAxis() * ellipse.majorRadius();
    double ratio = ellipse.radiusRatio();
    return MakeEllipticalArc(ellipse.center(), majorEnd, ratio,
        KtGeEllipArc3d::paramToAngle(ellipse.startAng(), ratio), KtGeEllipArc3d::paramToAngle(ellipse.endAng(), ratio),
        points, n);
}

bool KtGeTessellate::MakeEllipse(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, bool oblique,
    KtGePoint3d* points, int n)
{
    if (n <= 0)
        return false;
    double step = kTwoPi / n;
    AcGePoint3d c((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0.0);
    AcGeVector3d d = p2 - p1;
    double a = d.length() / 2;
    if (!(a >= 1e-6))
        return false;
    // Distance from p3 to the line p1-p2.
    double b = 0.0;
    if (2.0 * a >= 1e-6) {
        double sq = (p3 - p1).crossProduct(d).lengthSqrd() / d.lengthSqrd();
        b = sq > 1e-12 ? std::sqrt(sq) : 0.0;
    }
    if (!(b >= 0.01 * a))
        return false;
    double alpha = KtGeAngle::Angle(d.y, d.x);
    double k = 0.0;
    // The shear k slides points along the major axis in proportion to v. For p1 (-2, 0), p2 (2, 0)
    // and p3 (1, 1), a = 2, b = 1 and k = sqrt(2 - 1) / 1 = 1, so t = pi/2 gives u = 1, v = 1,
    // which is p3. With p3 in the second or fourth quadrant about the major axis, k must be
    // negative.
    if (oblique) {
        double dx = p3.x - c.x, dy = p3.y - c.y;
        double d2 = dx * dx + dy * dy + p3.z * p3.z;
        k = d2 - b * b > 0.0 ? std::sqrt(d2 - b * b) / b : 0.0;
        double phi = KtGeAngle::Normal(KtGeAngle::Angle(dy, dx) - alpha);
        bool positive = phi <= kHalfPi || (phi > KtGeAngle::kPi && phi <= kThreeHalfPi);
        if (!positive)
            k = -k;
    }
    double ca = std::cos(alpha), sa = std::sin(alpha), t = alpha;
    for (int j = 0; j < n; ++j, t += step) {
        double st = std::sin(t);
        double u = a * std::cos(t) + k * b * st, v = b * st;
        points[j].Set(c.x + u * ca - v * sa, c.y + u * sa + v * ca, 0.0);
    }
    return true;
}

bool KtGeTessellate::MakeBezier(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
    const AcGePoint3d& p3, KtGePoint3d* points, int n)
{
    if (n <= 0)
        return true;
    double step = n > 1 ? 1.0 / (n - 1) : 0.0, t = 0.0;
    for (int j = 0; j < n; ++j, t += step) {
        // De Casteljau's scheme overwrites q, so each point starts from fresh copies. At t = 0.5,
        // x values 0, 0, 4, 4 become 0, 2, 4, then 1, 3, then 2.
        AcGePoint3d q[4] = {p0, p1, p2, p3};
        for (int round = 3; round > 0; --round)
            for (int i = 0; i < round; ++i)
                q[i].set((1.0 - t) * q[i].x + t * q[i + 1].x, (1.0 - t) * q[i].y + t * q[i + 1].y,
                    (1.0 - t) * q[i].z + t * q[i + 1].z);
        points[j] = q[0];
    }
    return true;
}
