#pragma once
// The geometry library's tolerance set: the platform's point and vector
// tolerances plus the tolerance of angle comparisons.
#include "geometry/ge/AcGeTol.h"

class KtGeTol : public AcGeTol {
public:
    // The platform's defaults for points and vectors, 1e-6 radians for angles.
    constexpr KtGeTol() = default;
    constexpr KtGeTol(double equalPoint, double equalVector, double equalAngle)
        : AcGeTol(equalPoint, equalVector), m_equalAngle(equalAngle) {}

    constexpr double equalAngle() const { return m_equalAngle; }
    void setEqualAngle(double value) { m_equalAngle = value; }

private:
    double m_equalAngle = 1e-6;
};
