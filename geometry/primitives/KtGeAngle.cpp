/*
 * Folds, compares and converts angles held as plain radians. A value is stored as given, so two
 * angles a whole turn apart stay different until Normalize, NormalizeStartEnd, Difference or
 * Compare brings them together. The global tolerance is read through angleTol at each call, while
 * Difference uses a fixed 1e-6. The direction overloads end in Angle(y, x) or subtract two of its
 * results, except the signed one for two vectors.
 */
#include "geometry/primitives/KtGeAngle.h"

#include <cmath>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeTurns.h"

namespace {

double angleTol() { return KtGe::m_tol.equalAngle(); }

// Loops below add or subtract whole turns one at a time, as the rules say;
// a value many turns away is first brought near by one remainder, so that no
// input (1e300, infinity) can make them run long. NaN passes through.
using kt_turns::nearTurns;

} // namespace

bool operator==(const KtGeAngle& a, const KtGeAngle& b)
{
    return std::fabs(double(a) - double(b)) < angleTol();
}

bool operator!=(const KtGeAngle& a, const KtGeAngle& b) { return !(a == b); }
bool operator<=(const KtGeAngle& a, const KtGeAngle& b) { return double(b) + angleTol() >= double(a); }
bool operator>=(const KtGeAngle& a, const KtGeAngle& b) { return double(a) + angleTol() >= double(b); }

bool KtGeAngle::IsEqualTo(const KtGeAngle& b, const KtGeTol& tol) const
{
    return std::fabs(m_value - b.m_value) < tol.equalAngle();
}

bool KtGeAngle::IsZero() const { return std::fabs(m_value) < angleTol(); }

bool KtGeAngle::Is360() const
{
    double t = angleTol(), a = std::fabs(m_value);
    return a > kTwoPi - t || a < t;
}

double KtGeAngle::Sine() const { return std::sin(m_value); }
double KtGeAngle::Cosine() const { return std::cos(m_value); }
AcGeVector2d KtGeAngle::Vector(double a) { return {std::cos(a), std::sin(a)}; }

KtGeAngle& KtGeAngle::Normalize()
{
    m_value = Normal(m_value);
    return *this;
}

// fmod keeps the sign of a, so only a result below minus the tolerance gains a turn: -pi/2 becomes
// 3pi/2, but a value a hair below zero stays there instead of jumping to almost 2pi.
KtGeAngle KtGeAngle::Normal(double a)
{
    double x = std::fmod(a, kTwoPi);
    if (x < -angleTol())
        x += kTwoPi;
    return x;
}

// Only the start is held to [0, 2pi); the end may pass 2pi, as -pi/2 to pi/2 becomes 3pi/2 to
// 5pi/2. If either value is not finite, both stay untouched.
void KtGeAngle::NormalizeStartEnd(KtGeAngle& start, KtGeAngle& end)
{
    double s = start.m_value, e = end.m_value, t = angleTol();
    if (!std::isfinite(s) || !std::isfinite(e))
        return;
    s = nearTurns(s, 0.0);
    while (s < 0.0)
        s += kTwoPi;
    // A start just short of a full turn drops slightly below zero here; the clamp after it makes
    // that 0.
    while (s + t >= kTwoPi)
        s -= kTwoPi;
    if (s < 0.0)
        s = 0.0;
    e = nearTurns(e, s);
    while (e > s + kTwoPi)
        e -= kTwoPi;
    while (KtGeAngle(e) <= KtGeAngle(s))
        e += kTwoPi;
    if (e > s + kTwoPi)
        e = s + kTwoPi;
    start.m_value = s;
    end.m_value = e;
}

KtGeAngle KtGeAngle::Difference(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return NAN;
    auto bring = [](double v) {
        v = nearTurns(v, 0.0);
        while (v < 0.0)
            v += kTwoPi;
        while (v + 1e-6 > kTwoPi)
            v -= kTwoPi;
        return v;
    };
    a = bring(a);
    b = bring(b);
    if (std::fabs(b - a) < 1e-6)
        return 0.0;
    // From 3pi/2 to pi/2 the sweep wraps: pi/2 + (2pi - 3pi/2) = pi.
    return a < b ? b - a : b + (kTwoPi - a);
}

// Folds by one turn only, so a and b must lie within 3pi of each other for the result to reach
// [-pi, pi].
bool KtGeAngle::Compare(double a, double b, double& difference)
{
    double d = a - b;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    difference = d;
    return std::fabs(d) < angleTol();
}

double KtGeAngle::Angle(double y, double x)
{
    double t = angleTol();
    // The tolerance is applied to the components as lengths, so a vector tiny in both gives 0.
    if (std::fabs(x) < t) {
        if (std::fabs(y) < t)
            return 0.0;
        return y > 0.0 ? kDirectionHalfPi : kDirectionThreeHalfPi;
    }
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += kTwoPi;
    if (std::fabs(a - kTwoPi) < t)
        return 0.0;
    return a;
}

double KtGeAngle::Angle(const AcGeVector2d& v) { return Angle(v.y, v.x); }

double KtGeAngle::Angle(const AcGePoint2d& p, const AcGePoint2d& q) { return Angle(q.y - p.y, q.x - p.x); }

double KtGeAngle::Angle(const AcGeLineSeg2d& segment) { return Angle(segment.startPoint(), segment.endPoint()); }

double KtGeAngle::Angle(const AcGePoint2d& vertex, const AcGePoint2d& p, const AcGePoint2d& q)
{
    double b = Angle(vertex, q) - Angle(vertex, p);
    if (b < 0.0)
        b += kTwoPi;
    return b;
}

double KtGeAngle::Angle(const AcGeVector2d& u, const AcGeVector2d& w)
{
    return std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y);
}

KtGeAngle& KtGeAngle::Orient(bool enable, uint32_t typeWord)
{
    if (!enable || (typeWord & 0x30000u) == 0)
        return *this;
    if (typeWord & 0x4000000u) {
        m_value = -m_value;
        return *this;
    }
    // As a bearing, 0 gives pi/2 and pi gives 3pi/2; fabs lifts the slight negative that Normal
    // can leave.
    m_value = std::fabs(double(Normal(1.5707963267948966 - m_value)));
    return *this;
}

KtGeAngle& KtGeAngle::SetOrientation(const KtGeAngle&, bool enable, uint32_t typeWord)
{
    return Orient(enable, typeWord);
}
