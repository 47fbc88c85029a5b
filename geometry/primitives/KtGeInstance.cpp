#include "geometry/primitives/KtGeInstance.h"

#include <cmath>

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
