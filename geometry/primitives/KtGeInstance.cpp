/*
 * Builds placements and carries them through transformations. TransformBy turns the placement into
 * a 2D matrix, multiplies, and reads position, scale factors and rotation back out of the product,
 * so these three are replaced together.
 */
#include "geometry/primitives/KtGeInstance.h"

#include <cmath>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"

const KtGeInstance KtGeInstance::kIdentity{};

KtGeInstance::KtGeInstance(double x, double y, double fx, double fy, const KtGeAngle& rotation)
    : m_position(x, y, 0.0), m_scale(fx, fy, 1.0), m_rotation(rotation)
{
}

KtGeInstance& KtGeInstance::Set(double x, double y, double fx, double fy, const KtGeAngle& rotation)
{
    m_position.x = x;
    m_position.y = y;
    m_scale = {fx, fy, 1.0};
    m_rotation = rotation;
    return *this;
}

bool KtGeInstance::IsValid() const
{
    return std::fabs(m_scale.sx) >= 1e-6 && std::fabs(m_scale.sy) >= 1e-6 && std::fabs(m_scale.sz) >= 1e-6;
}

KtGeBox2d KtGeInstance::MarkerBox() const
{
    // Position (10, 5) with scale factors (1, 3) gives the corners (8, -1) and (12, 11).
    double dx = 2.0 * m_scale.sx, dy = 2.0 * m_scale.sy;
    return KtGeBox2d(m_position.x - dx, m_position.y - dy, m_position.x + dx, m_position.y + dy);
}

KtGeInstance& KtGeInstance::TransformBy(const AcGeMatrix3d& m)
{
    KtGeMatrix2d p = KtGeMatrix2d(m) * KtGeMatrix2d::instance(*this);
    AcGePoint2d o;
    AcGeVector2d ex, ey;
    p.getCoordSystem(o, ex, ey);
    // Lengths carry no sign, so a mirror has to be found from the angle between the axes. Scale
    // factors (-1, 1) under the identity give ex = (-1, 0): its angle pi plus the half turn folds
    // to 0, and fx becomes -1 again.
    double fx = ex.length();
    double fy = ey.length();
    double rotation = KtGeAngle::Angle(ex);
    if (KtGeAngle::Angle(o, o + ex, o + ey) > KtGeAngle::kPi) {
        rotation += KtGeAngle::kPi;
        fx = -fx;
    }
    // fmod keeps the sign of its argument, hence the added turn; a tiny negative value can then
    // round up to exactly 2pi, which the last test sends to 0.
    rotation = std::fmod(rotation, KtGeAngle::kTwoPi);
    if (rotation < 0.0)
        rotation += KtGeAngle::kTwoPi;
    if (rotation >= KtGeAngle::kTwoPi)
        rotation = 0.0;
    m_rotation = rotation;
    m_position.Set(o.x, o.y, 0.0);
    m_scale = {fx, fy, 1.0};
    return *this;
}
