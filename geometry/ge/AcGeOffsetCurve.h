#pragma once
// A curve that runs at a fixed distance beside a base curve: each point is
// the base point moved along the unit normal z x tangent (to the left of the
// direction of travel) by the offset distance; a negative distance moves to
// the right. The curve keeps its own copy of the base, so the base given at
// construction need not outlive it.
#include <memory>

#include "geometry/ge/AcGeCurve.h"

class AcGeOffsetCurve2d : public AcGeCurve2d {
public:
    // Without a base curve: every operation answers the origin.
    AcGeOffsetCurve2d() = default;
    AcGeOffsetCurve2d(const AcGeCurve2d& baseCurve, double offsetDistance);

    // False (and nothing changed) for a base kind that cannot be copied.
    bool setCurve(const AcGeCurve2d& baseCurve);
    AcGeOffsetCurve2d& setOffsetDistance(double d)
    {
        m_distance = d;
        return *this;
    }
    const AcGeCurve2d* curve() const { return m_base.get(); }
    double offsetDistance() const { return m_distance; }

    AcGeCurveKind kind() const override { return AcGeCurveKind::kOffsetCurve; }
    // Where the base tangent vanishes the point is the base point itself.
    void evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    void getInterval(AcGeInterval& range) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

private:
    std::shared_ptr<const AcGeCurve2d> m_base;
    double m_distance = 0.0;
};
