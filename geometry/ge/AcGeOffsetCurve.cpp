/*
 * Evaluates a curve running at a signed distance to the left of a base curve, with the base's own
 * parameter. The base is a private copy made by type; when none could be made, the queries fall
 * back to default values.
 */
#include "geometry/ge/AcGeOffsetCurve.h"

#include <cmath>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"

namespace {

// The cast guards against a kind that does not match the object's type; a mismatch gives null.
template <class T>
std::shared_ptr<const AcGeCurve2d> copyAs(const AcGeCurve2d& c)
{
    const auto* typed = dynamic_cast<const T*>(&c);
    if (typed == nullptr)
        return nullptr;
    return std::make_shared<const T>(*typed);
}

std::shared_ptr<const AcGeCurve2d> copyOf(const AcGeCurve2d& c)
{
    switch (c.kind()) {
    case AcGeCurveKind::kLine:
        return copyAs<AcGeLine2d>(c);
    case AcGeCurveKind::kLineSeg:
        return copyAs<AcGeLineSeg2d>(c);
    case AcGeCurveKind::kCircArc:
        return copyAs<AcGeCircArc2d>(c);
    case AcGeCurveKind::kEllipArc:
        return copyAs<AcGeEllipArc2d>(c);
    case AcGeCurveKind::kOffsetCurve:
        return copyAs<AcGeOffsetCurve2d>(c);
    }
    return nullptr;
}

AcGeVector2d leftOf(const AcGeVector2d& v) { return {-v.y, v.x}; }

} // namespace

AcGeOffsetCurve2d::AcGeOffsetCurve2d(const AcGeCurve2d& baseCurve, double offsetDistance)
    : m_base(copyOf(baseCurve)), m_distance(offsetDistance)
{
}

// An unsupported curve leaves the previous base in place.
bool AcGeOffsetCurve2d::setCurve(const AcGeCurve2d& baseCurve)
{
    auto copy = copyOf(baseCurve);
    if (copy == nullptr)
        return false;
    m_base = std::move(copy);
    return true;
}

void AcGeOffsetCurve2d::evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    if (m_base == nullptr) {
        p = AcGePoint2d();
        if (d1 != nullptr)
            *d1 = AcGeVector2d();
        if (d2 != nullptr)
            *d2 = AcGeVector2d();
        return;
    }
    AcGePoint2d base;
    AcGeVector2d t, dt;
    m_base->evaluate(param, base, &t, &dt);
    const double s = t.length();
    const bool turns = s > 0.0 && std::isfinite(s);
    // Tangent (2, 0) and distance 3 give (0, 2) * 3 / 2 = (0, 3). Without a usable tangent the
    // base point itself is returned.
    p = turns ? base + leftOf(t) * (m_distance / s) : base;
    if (d1 != nullptr) {
        // The derivative of the unit normal: the part of t' across t, turned
        // left and scaled by 1/|t|.
        *d1 = t;
        // On a counter-clockwise circle of radius 2 with t = (0, 2), t' = (-2, 0) and distance 1,
        // this adds (0, -1), leaving (0, 1), the speed on radius 1.
        if (turns)
            *d1 += leftOf(dt - t * (t.dotProduct(dt) / (s * s))) * (m_distance / s);
    }
    if (d2 != nullptr) {
        // The base's third derivative is not offered, so the second
        // derivative comes from the first by a central difference.
        const double h = 1e-5 * (1.0 + std::fabs(param));
        AcGePoint2d q;
        AcGeVector2d before, after;
        // Passing null for the second derivative ends the recursion after one level.
        evaluate(param - h, q, &before, nullptr);
        evaluate(param + h, q, &after, nullptr);
        *d2 = (after - before) / (2.0 * h);
    }
}

void AcGeOffsetCurve2d::getInterval(AcGeInterval& range) const
{
    if (m_base == nullptr) {
        range = AcGeInterval(0.0, 0.0);
        return;
    }
    m_base->getInterval(range);
}

// Closure is decided by the base alone; the distance is not considered.
bool AcGeOffsetCurve2d::isClosed(const AcGeTol& tol) const
{
    return m_base != nullptr && m_base->isClosed(tol);
}
