#include "geometry/primitives/KtGeCircArc.h"

#include <cmath>
#include <utility>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGeTurns.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// The quarter turn of the axis walk, as the system has always used it.
constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;

using kt_turns::kNoTurns;
using kt_turns::nearTurns;

} // namespace

KtGeCircArc2d::KtGeCircArc2d(const AcGePoint2d& centre, double radius) : m_center(centre), m_radius(radius) {}

KtGeCircArc2d::KtGeCircArc2d(const AcGePoint2d& centre, double radius, const KtGeAngle& start,
    const KtGeAngle& end, const AcGeVector2d& refVec, bool clockwise)
    : m_center(centre), m_radius(radius), m_start(start), m_end(end), m_refVec(refVec), m_clockwise(clockwise)
{
}

KtGeCircArc2d::KtGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, double bulge)
    : m_radius(0.0), m_start(0.0), m_end(0.0)
{
    // Degenerate input leaves this: radius 0 at the origin, no sweep.
    Set(p1, p2, bulge);
}

KtGeCircArc2d::KtGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3)
{
    Set(p1, p2, p3);
}

KtGeCircArc2d::KtGeCircArc2d(const KtGeCircArc2d& other)
    : m_center(other.m_center), m_radius(other.m_radius), m_start(other.m_start), m_end(other.m_end)
{
}

KtGeCircArc2d& KtGeCircArc2d::operator=(const KtGeCircArc2d& other)
{
    m_center = other.m_center;
    m_radius = other.m_radius;
    m_start = other.m_start;
    m_end = other.m_end;
    m_refVec.set(1.0, 0.0);
    m_clockwise = false;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::Set(const AcGePoint2d& centre, double radius, const KtGeAngle& start,
    const KtGeAngle& end, const AcGeVector2d& refVec, bool clockwise)
{
    m_center = centre;
    m_radius = radius;
    m_start = start;
    m_end = end;
    m_refVec = refVec;
    m_clockwise = clockwise;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::Set(const AcGePoint2d& p1, const AcGePoint2d& p2, double bulge)
{
    double theta = 4.0 * std::atan(bulge);
    double s = 2.0 * std::sin(theta / 2), c = std::cos(theta / 2);
    AcGeVector2d d = p2 - p1;
    // Written so that NaN input also counts as degenerate.
    if (!(std::fabs(s) >= 1e-6) || !(d.x * d.x + d.y * d.y >= 1e-6))
        return *this;
    m_center.Set(p1.x + d.x / 2 + (c / s) * -d.y, p1.y + d.y / 2 + (c / s) * d.x);
    m_radius = d.length() / std::fabs(s);
    m_start = KtGeAngle::Angle(m_center, p1);
    m_end = m_start + theta;
    m_refVec.set(1.0, 0.0);
    m_clockwise = false;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::Set(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3)
{
    const KtGePoint2d q1(p1), q3(p3);
    bool full = q1.IsEqualTo(q3, KtGe::m_tol);
    if (full) {
        m_center = KtGe::Center(p1, p2);
        m_radius = p1.distanceTo(m_center);
    } else {
        // Perpendicular bisectors y = m.y + k (x - m.x); a chord with equal
        // end heights has a vertical bisector and is passed over.
        const AcGePoint2d* chords[3][2] = {{&p1, &p3}, {&p1, &p2}, {&p3, &p2}};
        double k[2] = {0, 0};
        AcGePoint2d mid[2];
        int usable = 0;
        for (auto& chord : chords) {
            const AcGePoint2d &a = *chord[0], &b = *chord[1];
            if (usable == 2 || KtGe::IsEqualTo(a.y, b.y))
                continue;
            k[usable] = -(b.x - a.x) / (b.y - a.y);
            mid[usable] = KtGe::Center(a, b);
            ++usable;
        }
        if (usable < 2 || KtGe::IsEqualTo(k[0], k[1])) {
            m_radius = 0.0;
            return *this;
        }
        double x = (mid[1].y - mid[0].y + k[0] * mid[0].x - k[1] * mid[1].x) / (k[0] - k[1]);
        m_center.Set(x, mid[0].y + k[0] * (x - mid[0].x));
        m_radius = p1.distanceTo(m_center);
    }
    KtGeAngle start = KtGeAngle::Angle(m_center, p1);
    KtGeAngle end;
    if (full) {
        end = start + kTwoPi;
    } else {
        double a3 = KtGeAngle::Angle(m_center, p3);
        end = a3 > start ? a3 : a3 + kTwoPi;
    }
    SetAngles(start, end);
    if (!IsAngleIncluded(KtGeAngle::Angle(m_center, p2), KtGe::m_tol))
        SetToComplement();
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::Set(const AcGePoint2d& centre, double radius)
{
    m_center = centre;
    m_radius = radius;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::SetStartAngle(const KtGeAngle& a)
{
    m_start = KtGeAngle::Normal(a);
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::SetIncludedAngle(const KtGeAngle& a)
{
    m_end = m_start + a;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::SetAngles(const KtGeAngle& start, const KtGeAngle& end)
{
    m_start = KtGeAngle::Normal(start);
    m_end = KtGeAngle::Normal(end);
    if (m_end <= m_start)
        m_end += kTwoPi;
    return *this;
}

KtGeCircArc2d& KtGeCircArc2d::SetToComplement()
{
    KtGeAngle included = m_end - m_start;
    m_start = KtGeAngle::Normal(m_end);
    m_end = m_start + kTwoPi - included;
    return *this;
}

bool KtGeCircArc2d::IsClosed() const { return KtGeAngle(m_end - m_start).Is360(); }

KtGePoint2d KtGeCircArc2d::StartPoint() const { return KtGePoint2d(m_center, m_radius, m_start); }
KtGePoint2d KtGeCircArc2d::EndPoint() const { return KtGePoint2d(m_center, m_radius, m_end); }

KtGeAngle KtGeCircArc2d::AngleOf(const AcGePoint2d& p, const KtGeAngle& from) const
{
    double a = std::atan2(p.y - m_center.y, p.x - m_center.x);
    if (!std::isfinite(double(from)))
        return a;
    // Where a turn is below the resolution of from, from is the answer.
    if (std::fabs(double(from)) > kNoTurns)
        return from;
    // nearTurns leaves up to 64 turns to walk.
    a = nearTurns(a, from);
    for (int i = 0; i < 70 && KtGeAngle(a) >= from + kTwoPi; ++i)
        a -= kTwoPi;
    for (int i = 0; i < 70 && a < double(from); ++i)
        a += kTwoPi;
    return a;
}

bool KtGeCircArc2d::IsAngleIncluded(const KtGeAngle& angle, const KtGeTol& tol) const
{
    KtGeAngle sweep = m_end - m_start;
    if (sweep >= kTwoPi)
        return true;
    if (std::fabs(double(sweep)) < 1e-6 || double(m_end) <= double(m_start))
        return false;
    double a = angle;
    if (a < double(m_start))
        a += kTwoPi;
    double t = tol.equalAngle();
    return double(m_start) + t < a && a < double(m_end) - t;
}

bool KtGeCircArc2d::IntersectWith(const AcGeLinearEnt2d& line, int& count, AcGePoint2d& p1, AcGePoint2d& p2,
    const KtGeTol& tol) const
{
    AcGePoint2d P = line.pointOnLine();
    AcGeVector2d D = line.vector();
    double dd = D.dotProduct(D);
    if (!(dd > 0.0))
        return false;
    AcGeVector2d w = m_center - P;
    AcGePoint2d foot = P + D * (w.dotProduct(D) / dd);
    double cross = w.crossProduct(D);
    double q = cross * cross / dd;
    double r2 = m_radius * m_radius;
    if (std::fabs(q - r2) < tol.equalVector()) {
        count = 1;
        p1 = foot;
        return true;
    }
    if (!(q <= r2))
        return false;
    double h = std::sqrt((r2 - q) / dd);
    p1 = foot + D * h;
    p2 = foot - D * h;
    count = 2;
    return true;
}

KtGeExtent KtGeCircArc2d::extent() const
{
    KtGeExtent e;
    e += AcGePoint2d(StartPoint());
    e += AcGePoint2d(EndPoint());
    double k = std::trunc(double(m_start) / kQuarter);
    // Four axis points cover a whole turn: a sweep of more than a turn adds
    // nothing after them, so the walk stops there whatever the angles hold.
    for (int i = 1; i <= 5; ++i) {
        double q = (k + i) * kQuarter;
        if (!(KtGeAngle(q) <= m_end))
            break;
        e += AcGePoint2d(KtGePoint2d(m_center, m_radius, q));
    }
    return e;
}

void KtGeCircArc2d::TransformBy(const KtGeMatrix3d& m)
{
    // The image is read off the images of the arc's own directions: the
    // radius vectors to the start and the end (in the plane z = 0, so the
    // matrix's z column never enters) and the plane's orientation. Reading
    // them off the matrix's determinant, scale factor and rotation instead
    // goes wrong for every matrix that turns the plane over (a rotation
    // about an axis in the plane, an instance whose normal points down),
    // and for scalings that stretch z.
    const auto& e = m.entry;
    auto image = [&e](double angle) {
        double c = std::cos(angle), s = std::sin(angle);
        return AcGeVector3d(e[0][0] * c + e[0][1] * s, e[1][0] * c + e[1][1] * s, e[2][0] * c + e[2][1] * s);
    };
    const double start = m_start, end = m_end, included = end - start;
    AcGeVector3d toStart = image(start), toEnd = image(end);
    // The z of the image normal (the images of the x and y axes crossed):
    // below zero the image, seen from above, runs the other way round, so it
    // starts at the image of the old end.
    const bool turnedOver = e[0][0] * e[1][1] - e[1][0] * e[0][1] < 0.0;
    if (turnedOver)
        std::swap(toStart, toEnd);
    m_center.transformBy(m);
    // The length of the image of a radius vector in the arc's plane; a
    // scaling that differs within the plane makes an ellipse, which this
    // class cannot hold, and the start's radius is kept.
    m_radius *= toStart.length();
    const double newStart = std::atan2(toStart.y, toStart.x);
    // The image sweep is the one nearest the old sweep that ends in the
    // direction of the other end's image: the old sweep itself where the
    // matrix keeps angles, so full circles and sweeps of any sign survive.
    double sweep = included;
    if (std::isfinite(included)) {
        double reached = std::atan2(toEnd.y, toEnd.x) - newStart;
        double off = std::remainder(reached - included, kTwoPi);
        if (std::fabs(off) > 1e-12)
            sweep = included + off;
    }
    m_start = KtGeAngle::Normal(newStart);
    m_end = m_start + sweep;
}
